#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/FirstComponent.h"

namespace platform {
class Camera;
class TextLabel;
class UiRect;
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
  void OnEnable() override;
  void OnDisable() override;
  void Reflect(platform::Fields& f) override;

  // The enabled ones, in the order they were first enabled (the squad's counter first): what
  // the label spacing reads each frame instead of searching the scene.
  static std::vector<FollowWorldForEnemy*> Enabled(platform::Runtime& rt);
  // Its object's rectangle and label, looked up every frame.
  platform::UiRect* Rect();
  platform::TextLabel* Label();

 private:
  uint64_t firstEnabled_ = 0;  // 0 until enabled once
  platform::FirstComponent<platform::UiRect> rect_;
  platform::FirstComponent<platform::TextLabel> label_;
};

}  // namespace game
