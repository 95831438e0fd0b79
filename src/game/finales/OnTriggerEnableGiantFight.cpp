/*
 * Hands the scene over from the run to the giant fight while an object tagged MyPlayer is in the
 * trigger. OnStart looks up the components it works on, and OnContactStay then stops the leader
 * and the formation, swaps the cameras, ends steering and enables the giant's controller.
 * isTriggered keeps later stay reports from repeating the switch, and half a second afterwards the
 * trigger's own object goes inactive.
 */
#include "game/finales/OnTriggerEnableGiantFight.h"

#include "game/control/DragController.h"
#include "game/control/RunningPlayer.h"
#include "game/finales/GiantController.h"
#include "game/services/SoundsManager.h"
#include "game/squad/Formation.h"
#include "game/util/Refs.h"

namespace game {

void OnTriggerEnableGiantFight::OnStart() {
  // Both lookups can leave a null reference, when the object is unset or lacks the component; each
  // use below tests for that and skips its part of the switch.
  if (giant) comp = giant->GetComponent<GiantController>();
  if (mainPlayer) _runningPlayer = mainPlayer->GetComponent<RunningPlayer>();
  _formation = FindObjectOfType<Formation>();
}

void OnTriggerEnableGiantFight::OnContactStay(platform::SceneObject& other) {
  if (!other.CompareTag("MyPlayer") || isTriggered) return;
  platform::Runtime& rt = RT();
  if (SoundsManager* s = SoundsManager::Instance(rt)) {
    s->GiantFightAlert();
    s->DisableFootsteps();
  }
  if (_runningPlayer) {
    _runningPlayer->speed = 0;
    _runningPlayer->SetEnabled(false);
  }
  if (_formation) _formation->SetEnabled(false);
  SetActiveIf(mainCam, false);
  SetActiveIf(giantFightCam, true);
  DragController* drag = DragController::Instance(rt);
  // The flags are written while the drag object is still active; it is switched off only after the
  // giant is awake.
  if (drag) {
    drag->isRunning = false;
    drag->isFightingGiant = true;
  }
  if (comp) comp->SetEnabled(true);
  if (SoundsManager* s = SoundsManager::Instance(rt)) s->PlayGiantFootsteps();
  if (drag) drag->Owner().SetActive(false);
  DelayedCall(&OnTriggerEnableGiantFight::DisableObjectAfterTime, 0.5f);
  isTriggered = true;
}

void OnTriggerEnableGiantFight::OnContactExit(platform::SceneObject& other) {
  (void)other;
  isTriggered = false;
}

void OnTriggerEnableGiantFight::DisableObjectAfterTime() {
  Owner().SetActive(false);
}

void OnTriggerEnableGiantFight::Reflect(platform::Fields& f) {
  f("mainCam", mainCam);
  f("giantFightCam", giantFightCam);
  f("giant", giant);
  f("mainPlayer", mainPlayer);
  f("_formation", _formation);
  f("_runningPlayer", _runningPlayer);
  f("comp", comp);
  f("isTriggered", isTriggered);
  f.Method("DisableObjectAfterTime", &OnTriggerEnableGiantFight::DisableObjectAfterTime);
}

}  // namespace game
