/*
 * Switches the main camera off on creation, if one is set.
 */
#include "game/control/CameraIntro.h"

#include "platform/render/Camera.h"

namespace game {

void CameraIntro::OnCreate() {
  if (mainCam) mainCam->SetEnabled(false);
}

}  // namespace game
