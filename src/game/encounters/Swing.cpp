/*
 * Turns elapsed time into an angle: with the defaults, 0.6 s gives the full 70 degrees.
 */
#include "game/encounters/Swing.h"

#include <cmath>

namespace game {

void Swing::OnFrame() {
  time_ += RT().FrameDeltaTime();
  double a = amplitude * std::sin(2 * platform::kPi * (time_ / period + phase));
  Owner().SetLocalEulerAngles({static_cast<float>(a), 0, 0});
}

}  // namespace game
