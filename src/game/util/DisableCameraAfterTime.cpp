/*
 * Each enabling schedules its own delayed hand-over, which activates the main camera's object
 * before deactivating this one.
 */
#include "game/util/DisableCameraAfterTime.h"

namespace game {

void DisableCameraAfterTime::OnEnable() {
  DelayedCall(&DisableCameraAfterTime::DisableCamera, time);
}

void DisableCameraAfterTime::DisableCamera() {
  RT().GetLog().Info("Camera's gone");
  // Without a main camera the rig still switches itself off.
  if (mainCam) mainCam->SetActive(true);
  Owner().SetActive(false);
}

void DisableCameraAfterTime::Reflect(platform::Fields& f) {
  f("time", time);
  f("mainCam", mainCam);
  f.Method("DisableCamera", &DisableCameraAfterTime::DisableCamera);
}

}  // namespace game
