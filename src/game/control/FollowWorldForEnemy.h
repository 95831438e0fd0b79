#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {
class Camera;
}  // namespace platform

namespace game {

// A UI element that snaps onto the projection of the anchor chosen for the level being played,
// every frame.
class FollowWorldForEnemy : public platform::Behaviour {
  SQ_COMPONENT(FollowWorldForEnemy)
 public:
  platform::Ref<platform::SceneObject> lookAt;
  platform::Vec3 offset;
  std::vector<platform::Ref<platform::SceneObject>> offsetsLevels;
  platform::Ref<platform::Camera> cam;

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Fields& f) override;
};

}  // namespace game
