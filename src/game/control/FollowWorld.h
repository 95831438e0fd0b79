// A UI element pinned to a world point: glides toward the screen projection of an object once
// per physics step.
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class Camera;
class UiRect;
}  // namespace platform

namespace game {

class FollowWorld : public platform::Behaviour {
  SQ_COMPONENT(FollowWorld)
 public:
  platform::Ref<platform::SceneObject> lookAt;
  platform::Vec3 offset;
  platform::Ref<platform::Camera> cam;
  platform::Ref<platform::UiRect> rectT;

  void OnStart() override;
  void OnPhysicsStep() override;
  void Reflect(platform::Fields& f) override;
};

}  // namespace game
