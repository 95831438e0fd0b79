// UI elements pinned to world points: FollowWorld glides toward the screen projection of an
// object once per physics step; FollowWorldForEnemy snaps onto the projection of the anchor
// chosen for the level being played, every frame.
#pragma once

#include <vector>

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
