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

  // The flag board: how encounters talk. Every flag starts false with the level scene (the leader
  // is built again with it); a flag no one clears stays up for the rest of the run.
  // clang-format off
  //   flag                  raised by                       polled by               cleared by
  //   isFinding             OnTriggerCrowdEnemyFight entry  EnemyController,        OnTriggerCrowdEnemyFight
  //                                                         RunningAgents (charge)  .DestroyFunction
  //   isFightingFininished  OnTriggerKillGiant (the giant   RunningAgents (jump)    no one
  //                         dies)
  //   activeSecondCrowd     OnTriggerCrowdEnemyFight        MGameManager (brings    no one
  //                         .DestroyFunction                the second crowd in)
  //   dyingSoundPlaying     OnTriggerActivateFightTrigger   DyingSound (volume)     ResetSpeed,
  //                         .CallFUnction                                           RunningAgents.CanPlay
  //   isShooting            TowerFightTrigger entry,        LauncherShootingEnemy   TowerFightTrigger
  //                         OnTriggerEnableTower entry      (timed fire)            .DestroyFunction
  //   isAttackingTower      TowerFightTrigger entry         RunningAgents (storm)   TowerFightTrigger
  //                                                                                 .DestroyFunction
  //   towerFightFinished    TowerFightTrigger               RunningAgents (stop     no one
  //                         .DestroyFunction                at the tower)
  //   firstTime             RunningAgents (first hit        RunningAgents (the      no one
  //                         on the tower)                   same hit)
  // clang-format on
  // ResetSpeed's callers: OnTriggerCrowdEnemyFight, TowerFightTrigger, FormationForEnemy and
  // FightingManager. A new writer or reader of a flag goes into this table with its change.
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
