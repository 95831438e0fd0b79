/*
 * Carries out the two outcomes of a fight: resuming resets the leader's speed, if there is a
 * leader, while losing stores level status 0 before the GameComplete scene is loaded.
 */
#include "game/ringcrowd/FightingManager.h"

#include "game/StoreKeys.h"
#include "game/control/RunningPlayer.h"
#include "platform/store/ProgressStore.h"

namespace game {

void FightingManager::FightingFinishedResumeGame() {
  if (RunningPlayer* leader = RunningPlayer::Instance(RT())) leader->ResetSpeed();
}

void FightingManager::FightingFinishedEndGame() {
  RT().Store().Write(keys::kLevelStatus, 0);
  RT().LoadScene("GameComplete");
}

}  // namespace game
