// The subsystem for animation controllers and their events.
#pragma once

#include "platform/core/Subsystem.h"

namespace platform {

class AnimationSystem : public Subsystem {
 public:
  explicit AnimationSystem(Runtime& rt) : Subsystem(rt) {}
};

}  // namespace platform
