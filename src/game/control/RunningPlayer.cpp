/*
 * Moves the leader forward on each physics step while the drag controller says the squad is
 * running, and turns it to the end point. ResetSpeed slows it for a while, with CallAgain
 * restoring the speed saved at start.
 */
#include "game/control/RunningPlayer.h"

#include "game/control/DragController.h"
#include "platform/animation/AnimationController.h"

namespace game {

void RunningPlayer::OnStart() {
  Slot<RunningPlayer>() = this;
  orgSpeed = speed;
  anim = GetComponent<platform::AnimationController>();
}

void RunningPlayer::OnPhysicsStep() {
  if (!_dragController || !_dragController->isRunning) return;
  // The counter goes up only on running steps, so the animation flag is set on the first three of
  // them, at counts 0, 1 and 2.
  if (oneTimeUsage <= 2 && anim) anim->SetBool("isRunning", true);
  Owner().Translate({0, 0, speed * RT().StepDuration()});
  // Facing the end point after every step heads the leader there from wherever steering put it.
  if (endPoint) Owner().LookAt(endPoint->Position());
  ++oneTimeUsage;
}

void RunningPlayer::ResetSpeed() {
  dyingSoundPlaying = false;
  // Taken from orgSpeed, not from speed, so repeated calls don't compound: 6 becomes 4 each time.
  speed = orgSpeed / 1.5f;
  DelayedCall(&RunningPlayer::CallAgain, 1.0f);
}

void RunningPlayer::Reflect(platform::Fields& f) {
  f("_dragController", _dragController);
  f("speed", speed);
  f("orgSpeed", orgSpeed);
  f("endPoint", endPoint);
  f("oneTimeUsage", oneTimeUsage);
  f("anim", anim);
  f("isFinding", isFinding);
  f("isFightingFininished", isFightingFininished);
  f("activeSecondCrowd", activeSecondCrowd);
  f("dyingSoundPlaying", dyingSoundPlaying);
  f("isShooting", isShooting);
  f("isAttackingTower", isAttackingTower);
  f("towerFightFinished", towerFightFinished);
  f("firstTime", firstTime);
  f.Method("ResetSpeed", &RunningPlayer::ResetSpeed);
  f.Method("CallAgain", &RunningPlayer::CallAgain);
}

}  // namespace game
