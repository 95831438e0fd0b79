/*
 * Registers a screen-space volume with the runtime's physics world on attach, removes it on detach
 * and reports when it is disabled. Its shape fields are public, and reflection writes them without
 * notifying the world.
 */
#include "platform/physics/TriggerVolume2D.h"

#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

void TriggerVolume2D::Reflect(Fields& f) {
  f("shape", shape);
  f("width", size.x);
  f("height", size.y);
  f("radius", radius);
}

void TriggerVolume2D::OnAttach() {
  world_ = &GetRuntime()->Physics();
  world_->AddVolume2D(*this);
}

void TriggerVolume2D::OnDetach() {
  if (world_) world_->RemoveVolume2D(*this);
  world_ = nullptr;
}

void TriggerVolume2D::OnDisable() {
  if (world_) world_->Volume2DSwitchedOff(*this);
}

}  // namespace platform
