/*
 * Drives the giant's chase and its switch to attacking. Enabling it starts the run animation and
 * two timers, one for the health trigger and one that changes the target. OnFrame renews the
 * navigation target: the squad object at first, then the squad's last child. A runner's contact
 * changes animation and speed but does not end the pursuit.
 */
#include "game/finales/GiantController.h"

#include "game/squad/Formation.h"
#include "game/util/Refs.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/SoundSource.h"
#include "platform/navigation/NavAgent.h"

namespace game {

void GiantController::OnEnable() {
  // Without a Formation in the scene OnFrame sets no destination.
  _formation = FindObjectOfType<Formation>();
  if (anim) anim->SetBool("isRunning", true);
  DelayedCall(&GiantController::EnableHealthTrigger, 0.2f);
  DelayedCall(&GiantController::ChangeGiantDestination, 5.0f);
}

void GiantController::EnableHealthTrigger() {
  SetActiveIf(healthTrigger, true);
}

void GiantController::OnFrame() {
  if (!agent || !agent->IsOnNavMesh() || !_formation) return;
  platform::SceneObject& squad = _formation->Owner();
  // With no runners left the previous destination stands; the check also keeps the child index
  // below from becoming -1.
  if (squad.ChildCount() == 0) return;
  platform::Vec3 to =
      fightingRandomAgents ? squad.Child(squad.ChildCount() - 1)->Position() : squad.Position();
  agent->SetDestination(to);
}

void GiantController::OnContactEnter(platform::SceneObject& other) {
  // Everything below runs again for each runner touched. Only the spawned effect adds something
  // new; the other calls set the same values again.
  if (!other.CompareTag("MyPlayer")) return;
  if (dieParticlePlayer && !isParticleEnabled)
    RT().Spawn(*dieParticlePlayer, Owner().Position() + platform::Vec3{0, 2.75f, 0},
               dieParticlePlayer->Rotation(), &Owner());
  if (swoosh) swoosh->SetEnabled(true);
  if (agent) agent->speed = 5;
  if (anim) {
    anim->SetBool("isRunning", false);
    anim->SetBool("isAttacking", true);
  }
}

void GiantController::Reflect(platform::Fields& f) {
  f("agent", agent);
  f("anim", anim);
  f("_formation", _formation);
  f("healthTrigger", healthTrigger);
  f("dieParticlePlayer", dieParticlePlayer);
  f("fightingRandomAgents", fightingRandomAgents);
  f("swoosh", swoosh);
  f("isParticleEnabled", isParticleEnabled);
  f.Method("EnableHealthTrigger", &GiantController::EnableHealthTrigger);
  f.Method("ChangeGiantDestination", &GiantController::ChangeGiantDestination);
}

}  // namespace game
