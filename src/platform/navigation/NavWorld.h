// The subsystem for the walkable area and the agents that move over it.
#pragma once

#include "platform/core/Subsystem.h"

namespace platform {

class NavWorld : public Subsystem {
 public:
  explicit NavWorld(Runtime& rt) : Subsystem(rt) {}
};

}  // namespace platform
