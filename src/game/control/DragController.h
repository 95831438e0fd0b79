// The drag area: shifts its target sideways on each drag event by the steering factor, unless a
// side wall blocks that direction; it also holds the squad's motion switches.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class DragController : public platform::Behaviour {
  SQ_COMPONENT(DragController)
 public:
  static DragController* Instance(platform::Runtime& rt) { return rt.Slot<DragController>().Get(); }

  platform::Ref<platform::SceneObject> player;
  float speed = 1;
  float orgSpeed = 1;

  // The squad's motion switches. Each starts false with the level scene; no one clears them.
  // clang-format off
  //   flag             raised by                           polled by                              cleared by
  //   isRunning        OnPointerDown (below),              RunningPlayer (carries the squad),     OnTriggerEnableGiantFight,
  //                    MGameManager.PlayButtonPressed,     RunningAgents (run animation),         Crowd.ChangeAnimationTo-
  //                    Crowd.ChangeAnimationToRunning      LevelProgress, the headless player's   Attacking and -GiantAttacking
  //                                                        bot, the web page's state
  //   isFightingGiant  OnTriggerEnableGiantFight           RunningAgents (the giant fight)        no one
  //   isThrowing       FormationController (the pyramid    AnimAgentsController (the throw)       no one
  //                    stands in place)
  // clang-format on
  // The side walls' canMoveLeft/canMoveRight: SideWall lowers and raises them, OnPointerDrag reads
  // them. A new writer or reader of a flag goes into this table with its change.
  bool isRunning = false;
  bool isFightingGiant = false;
  platform::Vec3 onPointerDownPos;
  bool isThrowing = false;
  bool canMoveRight = true;
  bool canMoveLeft = true;

  void OnCreate() override;
  void OnPointerDown(platform::Vec2 screen) override;
  void OnPointerDrag(platform::Vec2 screen) override;
  void OnPointerUp(platform::Vec2 screen) override;
  void ResetControllerSpeed() { speed = orgSpeed; }
  void Reflect(platform::Fields& f) override;
};

}  // namespace game
