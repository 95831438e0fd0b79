// Carried by each level object: when the level manager activates the level, it writes the level
// index to the store, resets the level-scoped keys that behaviours read before they write them,
// and sets the rig up for this level (pace, squad size, steering, end point, camera).
//
// Steering: the input filter's scale follows the screen's width, so the finger's path across
// the screen, not the time it takes, sets how far the squad moves: with `steerSpeed` metres per
// unit of factor, a drag across a third of the screen moves the squad 24 x `steerSpeed` metres.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {
class DragController;
class FollowPlayer;
class LevelProgress;
class MouseInput;
class Formation;
class MGameManager;
class RunningPlayer;
}  // namespace game

namespace content {

class LevelSetup : public platform::Behaviour {
  SQ_COMPONENT(LevelSetup)
 public:
  int levelIndex = 0;
  float speed = 8;
  int squadStart = 5;
  float steerSpeed = 0.21f;
  float length = 200;
  int theme = 0;
  // The health of this level's first tower, 0 when it has none.
  int towerHealth = 0;
  platform::Vec3 cameraOffset{0, 9, -10};
  platform::Ref<game::RunningPlayer> leader;
  platform::Ref<game::Formation> formation;
  platform::Ref<game::DragController> drag;
  platform::Ref<game::MouseInput> input;
  platform::Ref<game::LevelProgress> progress;
  platform::Ref<platform::SceneObject> endPoint;
  platform::Ref<game::FollowPlayer> follow;
  platform::Ref<platform::SceneObject> camera;
  // Archer levels: the ring crowd's centre, which the gameplay manager watches as the squad,
  // in place of the runner squad, which stays out of the level.
  platform::Ref<platform::SceneObject> ringCentre;
  platform::Ref<platform::SceneObject> squad;
  platform::Ref<game::MGameManager> gameManager;

  void OnCreate() override;
  void Reflect(platform::Fields& f) override;
};

}  // namespace content
