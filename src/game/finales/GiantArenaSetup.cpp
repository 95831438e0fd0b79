/*
 * On creation, hands the giant to the runner template and sets the bar's starting fill; a missing
 * reference skips only its own step.
 */
#include "game/finales/GiantArenaSetup.h"

#include "game/squad/RunningAgents.h"
#include "platform/ui/FillBar.h"

namespace game {

void GiantArenaSetup::OnCreate() {
  if (runnerTemplate) runnerTemplate->giant = giant;
  if (healthTrigger && healthTrigger->bar) healthTrigger->bar->SetFill(healthTrigger->health / 100);
}

}  // namespace game
