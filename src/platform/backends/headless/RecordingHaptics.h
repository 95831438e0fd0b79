// The headless haptics, the runtime's default: it counts the pulses and vibrations asked for, so
// tests can check the feel of a moment without a device.
#pragma once

#include "platform/services/Services.h"

namespace platform {

// Counts what was asked; the headless default.
class RecordingHaptics : public Haptics {
 public:
  void LightPulse() override { ++pulses; }
  void Vibrate() override { ++vibrations; }
  int pulses = 0;
  int vibrations = 0;
};

}  // namespace platform
