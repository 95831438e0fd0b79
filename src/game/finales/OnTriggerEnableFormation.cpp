#include "game/finales/OnTriggerEnableFormation.h"

#include "game/control/DragController.h"
#include "game/control/RunningPlayer.h"

namespace game {

void OnTriggerEnableFormation::OnContactEnter(platform::SceneObject& other) {
  if (!other.CompareTag("MyPlayer") || isTriggered) return;
  isTriggered = true;
  platform::Runtime& rt = RT();
  if (RunningPlayer* leader = RunningPlayer::Instance(rt)) leader->speed = 0;
  // The pyramid takes over: no more steering.
  if (DragController* drag = DragController::Instance(rt)) drag->speed = 0;
  if (formation) formation->SetActive(true);
}

}  // namespace game
