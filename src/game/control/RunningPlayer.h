// The leader: carries the squad toward the end point each physics step while the squad runs,
// and holds the board of encounter flags that triggers set and others poll.
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class AnimationController;
}

namespace game {

class DragController;

class RunningPlayer : public platform::Behaviour {
  SQ_COMPONENT(RunningPlayer)
 public:
  static RunningPlayer* Instance(platform::Runtime& rt) { return rt.Slot<RunningPlayer>().Get(); }

  platform::Ref<DragController> _dragController;
  float speed = 0;
  float orgSpeed = 0;
  platform::Ref<platform::SceneObject> endPoint;
  int oneTimeUsage = 0;
  platform::Ref<platform::AnimationController> anim;
  bool isFinding = false;
  bool isFightingFininished = false;
  bool activeSecondCrowd = false;
  bool dyingSoundPlaying = false;
  bool isShooting = false;
  bool isAttackingTower = false;
  bool towerFightFinished = false;
  bool firstTime = false;

  void OnStart() override;
  void OnPhysicsStep() override;
  // Two thirds of the starting speed for a second, then full speed.
  void ResetSpeed();
  void Reflect(platform::Fields& f) override;

 private:
  void CallAgain() { speed = orgSpeed; }
};

}  // namespace game
