// A UI label pinned to a world point at the size it would have standing there: each frame it
// snaps onto the screen projection of `lookAt` + `offset`, its text `worldHeight` world units
// tall, so a near label reads large and a far one small. Too small to read (under 3 pixels), too
// large (over a sixth of the screen's height, passing the camera) or behind the camera's near
// plane, its text is switched off.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/FirstComponent.h"

namespace platform {
class Camera;
class TextLabel;
class UiRect;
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

 private:
  platform::FirstComponent<platform::UiRect> rect_;
  platform::FirstComponent<platform::TextLabel> label_;
};

}  // namespace game
