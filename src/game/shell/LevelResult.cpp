/*
 * Counts the surviving runners and stores a win. Both values must be written before the result
 * scene loads, because GameCompleteManager reads them as it starts.
 */
#include "game/shell/LevelResult.h"

#include "game/StoreKeys.h"
#include "game/shell/MGameManager.h"
#include "game/squad/Formation.h"
#include "platform/core/Runtime.h"
#include "platform/store/ProgressStore.h"

namespace game {

int SquadRunnerCount(platform::Runtime& rt) {
  if (MGameManager* gm = MGameManager::Instance(rt); gm && gm->crowd) return gm->crowd->ChildCount();
  if (Formation* f = Formation::Instance(rt)) return f->Owner().ChildCount();
  return 0;
}

void RecordRemainingAgents(platform::Runtime& rt) {
  rt.Store().Write(keys::kRemainingAgents, SquadRunnerCount(rt));
}

void WinLevel(platform::Runtime& rt) {
  RecordRemainingAgents(rt);
  // GameCompleteManager takes 1 as won and 0 as lost.
  rt.Store().Write(keys::kLevelStatus, 1);
  rt.LoadScene("GameComplete");
}

}  // namespace game
