#include "game/finales/OnTriggerEnableFormation.h"

#include "game/control/DragController.h"
#include "game/control/RunningPlayer.h"
#include "game/util/Refs.h"

namespace game {

void OnTriggerEnableFormation::OnContactEnter(platform::SceneObject& other) {
  if (!other.CompareTag("MyPlayer") || isTriggered) return;
  isTriggered = true;
  platform::Runtime& rt = RT();
  // Off as well as halted: a pace recovery still pending from a fight would restart it.
  if (RunningPlayer* leader = RunningPlayer::Instance(rt)) {
    leader->speed = 0;
    leader->SetEnabled(false);
  }
  // The pyramid takes over: no more steering.
  if (DragController* drag = DragController::Instance(rt)) drag->speed = 0;
  SetActiveIf(mainCam, false);
  SetActiveIf(finaleCam, true);
  SetActiveIf(formation, true);
}

}  // namespace game
