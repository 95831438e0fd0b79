/*
 * Watches the enemy ring crowd and reopens the run when it has no agents left. Resume does the
 * work, reached at once from OnFrame or a second later through ResumePlay.
 */
#include "game/ranged/FIghtManager.h"

#include "game/control/RunningPlayer.h"
#include "game/ringcrowd/Crowd.h"
#include "game/ringcrowd/CrowdEnemy.h"
#include "game/util/Refs.h"

namespace game {

void FIghtManager::OnStart() {
  crowd = FindObjectOfType<Crowd>();
}

void FIghtManager::OnFrame() {
  // An unset crowdEnemy does not count as an empty one: the fight then ends only through
  // ResumePlay or Resume.
  if (i == 0 && crowdEnemy && crowdEnemy->agents.empty()) {
    Resume();
    i = 1;
  }
}

void FIghtManager::ResumePlay() {
  DelayedCall(&FIghtManager::Resume, 1.0f);
}

// OnFrame and ResumePlay do not exclude each other, so a fight may resume twice and each step here
// has to bear repeating.
void FIghtManager::Resume() {
  if (crowd) crowd->ChangeAnimationAgainstFiring();
  SetActiveIf(controller, true);
  SetActiveIf(fightBox, false);
  SetActiveIf(button, false);
  if (mainPlayer)
    if (auto* leader = mainPlayer->GetComponent<RunningPlayer>()) leader->SetEnabled(true);
}

void FIghtManager::Reflect(platform::Fields& f) {
  f("fightBox", fightBox);
  f("mainPlayer", mainPlayer);
  f("button", button);
  f("controller", controller);
  f("crowdEnemy", crowdEnemy);
  f("crowd", crowd);
  f("i", i);
  f.Method("ResumePlay", &FIghtManager::ResumePlay);
  f.Method("Resume", &FIghtManager::Resume);
}

}  // namespace game
