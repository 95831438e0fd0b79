#include "game/finales/GiantArenaSetup.h"

#include "game/squad/RunningAgents.h"

namespace game {

void GiantArenaSetup::OnCreate() {
  if (runnerTemplate) runnerTemplate->giant = giant;
}

}  // namespace game
