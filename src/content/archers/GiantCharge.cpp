/*
 * Watches each frame for the giant's controller to be enabled, then hands the giant to the crowd
 * once and starts a routine that repeats the attack order while crowd and giant remain.
 */
#include "content/archers/GiantCharge.h"

#include "content/archers/CrowdKeeper.h"
#include "game/finales/GiantController.h"
#include "game/ringcrowd/Crowd.h"

namespace content {

void GiantCharge::OnFrame() {
  if (started_ || !crowd || !giant) return;
  auto* controller = giant->GetComponent<game::GiantController>();
  if (!controller || !controller->IsEnabled()) return;
  // Set only after the checks pass, so a controller still disabled is looked for again next frame.
  started_ = true;
  crowd->giant = giant;
  crowd->ChangeAnimationToGiantAttacking();
  // Closing the ranks would pull the charging bowmen back onto their rings at every loss.
  if (keeper) keeper->closeRanks = false;
  StartRoutine(Charge());
}

platform::StepRoutine GiantCharge::Charge() {
  co_await platform::Seconds(delay);
  while (crowd && giant && giant->ActiveInHierarchy()) {
    crowd->AttackCrowdGiant();
    co_await platform::Seconds(every);
  }
}

void GiantCharge::Reflect(platform::Fields& f) {
  f("crowd", crowd);
  f("keeper", keeper);
  f("giant", giant);
  f("delay", delay);
  f("every", every);
  f("started_", started_);
}

}  // namespace content
