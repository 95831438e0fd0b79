/*
 * Finds the runner's animation and agent at start, then polls the leader each frame until
 * isFinding goes up. On that frame it switches to the running animation, sends the agent toward
 * the squad and latches isFighting, so the order is given once.
 */
#include "game/encounters/EnemyController.h"

#include "game/control/RunningPlayer.h"
#include "game/squad/Formation.h"
#include "platform/animation/AnimationController.h"
#include "platform/navigation/NavAgent.h"

namespace game {

void EnemyController::OnStart() {
  anim = GetComponent<platform::AnimationController>();
  agent = GetComponent<platform::NavAgent>();
}

void EnemyController::OnFrame() {
  RunningPlayer* leader = RunningPlayer::Instance(RT());
  // A missing leader counts as no fight: the runner keeps waiting and looks again next frame.
  if (!leader || !leader->isFinding || isFighting) return;
  if (anim) {
    anim->SetBool("isIdle", false);
    anim->SetBool("isRunning", true);
  }
  if (agent) {
    agent->SetEnabled(true);
    Formation* squad = Formation::Instance(RT());
    // Aimed once: the runner heads for where the squad is now, not where it goes.
    if (squad && agent->IsOnNavMesh()) agent->SetDestination(squad->Owner().Position());
  }
  // Latched whichever of the optional parts above were present.
  isFighting = true;
}

void EnemyController::Reflect(platform::Fields& f) {
  f("anim", anim);
  f("agent", agent);
  f("isFighting", isFighting);
}

}  // namespace game
