/*
 * Copies the tower's position once, at creation, if both references are set.
 */
#include "game/encounters/SiegeSetup.h"

namespace game {

void SiegeSetup::OnCreate() {
  if (towerPos && tower) towerPos->SetPosition(tower->Position());
}

}  // namespace game
