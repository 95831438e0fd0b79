/*
 * Wakes an enemy squad on a tagged contact: enables its EnemyController components, activates
 * fightTrigger, then latches isTriggered. Any object leaving clears the latch, so a later entry
 * runs both steps again.
 */
#include "game/encounters/OnTriggerActivateFightTrigger.h"

#include "game/control/RunningPlayer.h"
#include "game/encounters/EnemyController.h"

namespace game {

void OnTriggerActivateFightTrigger::OnContactEnter(platform::SceneObject& other) {
  if (!other.CompareTag("MyPlayer") || isTriggered) return;
  EnableEnemeyController();
  if (fightTrigger) fightTrigger->SetActive(true);
  isTriggered = true;
}

// Works on the children present at the time of the call; one without an EnemyController is passed
// over.
void OnTriggerActivateFightTrigger::EnableEnemeyController() {
  if (!crowdEnemy) return;
  // Index 0 is the squad's own first child, not a runner.
  for (int i = 1; i < crowdEnemy->ChildCount(); ++i)
    if (auto* c = crowdEnemy->Child(i)->GetComponent<EnemyController>()) c->SetEnabled(true);
}

// Not part of the contact path: Reflect registers it by name, which is how a CallOnContact can
// reach it.
void OnTriggerActivateFightTrigger::CallFUnction() {
  if (RunningPlayer* leader = RunningPlayer::Instance(RT())) leader->dyingSoundPlaying = true;
}

void OnTriggerActivateFightTrigger::Reflect(platform::Fields& f) {
  f("fightTrigger", fightTrigger);
  f("crowdEnemy", crowdEnemy);
  f("isTriggered", isTriggered);
  f.Method("EnableEnemeyController", &OnTriggerActivateFightTrigger::EnableEnemeyController);
  f.Method("CallFUnction", &OnTriggerActivateFightTrigger::CallFUnction);
}

}  // namespace game
