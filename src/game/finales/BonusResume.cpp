/*
 * Enables the leader's run component again and returns the crowd to its running animation.
 */
#include "game/finales/BonusResume.h"

#include "game/control/RunningPlayer.h"
#include "game/ringcrowd/Crowd.h"

namespace game {

void BonusResume::OnEnable() {
  if (run) run->SetEnabled(true);
  if (crowd) crowd->ChangeAnimationToRunning();
}

}  // namespace game
