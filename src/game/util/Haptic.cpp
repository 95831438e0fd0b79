/*
 * Passes haptic requests on to the runtime's haptics service, with one entry point first
 * consulting the gameplay manager's switch.
 */
#include "game/util/Haptic.h"

#include "game/shell/MGameManager.h"
#include "platform/services/Services.h"

namespace game {

void LightPulseIfVibrating(platform::Runtime& rt) {
  MGameManager* gm = MGameManager::Instance(rt);
  if (gm && !gm->isVibrating) return;
  rt.GetHaptics().LightPulse();
}

void LightPulse(platform::Runtime& rt) {
  rt.GetHaptics().LightPulse();
}

void PlainVibration(platform::Runtime& rt) {
  rt.GetHaptics().Vibrate();
}

}  // namespace game
