// A UI label pinned to a world point at the size it would have standing there: each frame it
// snaps onto the screen projection of `lookAt` + `offset`, its text `worldHeight` world units
// tall, so a near label reads large and a far one small. Too small to read (under 3 pixels) or
// behind the camera's near plane, its text is switched off.
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class Camera;
}  // namespace platform

namespace game {

class FollowWorldSized : public platform::Behaviour {
  SQ_COMPONENT(FollowWorldSized)
 public:
  platform::Ref<platform::SceneObject> lookAt;
  platform::Vec3 offset;
  float worldHeight = 1;
  platform::Ref<platform::Camera> cam;

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Fields& f) override;
};

}  // namespace game
