/*
 * Halts the run at a runner's contact: the crowd attacks, the leader's run component goes off and
 * the track object appears.
 */
#include "game/finales/OnTriggerEnableBonus.h"

#include "game/control/RunningPlayer.h"
#include "game/ringcrowd/Crowd.h"

namespace game {

void OnTriggerEnableBonus::OnContactEnter(platform::SceneObject& other) {
  if (!other.CompareTag("MyPlayer")) return;
  if (crowd) crowd->ChangeAnimationToAttacking();
  if (run) run->SetEnabled(false);
  if (activateTrack) activateTrack->SetActive(true);
  // Switches the trigger itself off, so runners arriving later do not repeat the stop.
  Owner().SetActive(false);
}

void OnTriggerEnableBonus::Reflect(platform::Fields& f) {
  f("activateTrack", activateTrack);
  f("run", run);
  f("crowd", crowd);
}

}  // namespace game
