/*
 * Polls the leader each frame and sets the attack animation when isShooting is first seen.
 * isTriggered then ends the polling, so the leader's later state has no effect.
 */
#include "game/ranged/EnemySHootingController.h"

#include "game/control/RunningPlayer.h"
#include "platform/animation/AnimationController.h"

namespace game {

void EnemySHootingController::OnStart() {
  anim = GetComponent<platform::AnimationController>();
}

void EnemySHootingController::OnFrame() {
  if (isTriggered) return;
  RunningPlayer* leader = RunningPlayer::Instance(RT());
  // A missing leader only postpones the switch to a later frame.
  if (!leader || !leader->isShooting) return;
  if (anim) anim->SetBool("isAttacking", true);
  isTriggered = true;
}

void EnemySHootingController::Reflect(platform::Fields& f) {
  f("anim", anim);
  f("isTriggered", isTriggered);
}

}  // namespace game
