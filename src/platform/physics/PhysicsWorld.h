// The subsystem for contact detection, bodies and world gravity.
#pragma once

#include "platform/core/Subsystem.h"

namespace platform {

class PhysicsWorld : public Subsystem {
 public:
  explicit PhysicsWorld(Runtime& rt) : Subsystem(rt) {}
};

}  // namespace platform
