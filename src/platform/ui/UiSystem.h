// The subsystem for UI layout and pointer routing.
#pragma once

#include "platform/core/Subsystem.h"

namespace platform {

class UiSystem : public Subsystem {
 public:
  explicit UiSystem(Runtime& rt) : Subsystem(rt) {}
};

}  // namespace platform
