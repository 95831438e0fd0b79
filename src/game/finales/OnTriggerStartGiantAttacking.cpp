/*
 * Switches the giant from walking to attacking when an object tagged MyPlayer enters, using the
 * animation controller found in OnStart. i is the pause: while it is 1 further entries are
 * ignored, and the delayed ChangeI sets it back to 0.
 */
#include "game/finales/OnTriggerStartGiantAttacking.h"

#include "platform/animation/AnimationController.h"
#include "platform/navigation/NavAgent.h"

namespace game {

void OnTriggerStartGiantAttacking::OnStart() {
  if (giant) anim = giant->GetComponent<platform::AnimationController>();
}

void OnTriggerStartGiantAttacking::OnContactEnter(platform::SceneObject& other) {
  if (!other.CompareTag("MyPlayer") || i != 0) return;
  if (giant)
    if (auto* agent = giant->GetComponent<platform::NavAgent>()) agent->speed = 1.5f;
  if (anim) {
    anim->SetBool("isWalking", false);
    anim->SetBool("isAttacking", true);
  }
  i = 1;
  // Ignored entries never get here, so a stream of runners cannot prolong the pause.
  DelayedCall(&OnTriggerStartGiantAttacking::ChangeI, 2.0f);
}

void OnTriggerStartGiantAttacking::Reflect(platform::Fields& f) {
  f("giant", giant);
  f("anim", anim);
  f("i", i);
  f.Method("ChangeI", &OnTriggerStartGiantAttacking::ChangeI);
}

}  // namespace game
