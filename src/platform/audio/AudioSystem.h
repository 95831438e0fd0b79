// The subsystem for sound sources over an audio device.
#pragma once

#include "platform/core/Subsystem.h"

namespace platform {

class AudioSystem : public Subsystem {
 public:
  explicit AudioSystem(Runtime& rt) : Subsystem(rt) {}
};

}  // namespace platform
