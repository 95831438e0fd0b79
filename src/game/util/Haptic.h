// The haptic convention: a light pulse is given only while the vibration switch is on,
// except at the call sites that pulse regardless.
#pragma once

namespace platform {
class Runtime;
}

namespace game {

// A light pulse when the gameplay manager's vibration switch is on (on when there is no manager).
void LightPulseIfVibrating(platform::Runtime& rt);
// A light pulse whatever the switch says.
void LightPulse(platform::Runtime& rt);
// The plain vibration, whatever the switch says.
void PlainVibration(platform::Runtime& rt);

}  // namespace game
