#include "game/util/DisableAfterSeconds.h"

#include "platform/render/Camera.h"

namespace game {

void DisableAfterSeconds::OnFrame() {
  // The test comes before the subtraction: a countdown at 0 acts on this frame.
  if (delayTime <= 0) {
    if (mainCam) mainCam->SetEnabled(true);
    Owner().SetActive(false);
    return;
  }
  delayTime -= RT().FrameDeltaTime();
}

void DisableAfterSeconds::Reflect(platform::Fields& f) {
  f("delayTime", delayTime);
  f("mainCam", mainCam);
}

}  // namespace game
