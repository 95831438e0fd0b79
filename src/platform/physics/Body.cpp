/*
 * Registers a body with the physics world while attached, and passes on each enable and disable so
 * that only bodies switched on are stepped.
 */
#include "platform/physics/Body.h"

#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

void Body::Reflect(Fields& f) {
  f("velocity", velocity);
  f("useGravity", useGravity);
  f("isKinematic", isKinematic);
}

void Body::OnAttach() {
  world_ = &GetRuntime()->Physics();
  world_->AddBody(*this);
}

void Body::OnEnable() {
  if (world_) world_->BodySwitched(*this, true);
}

void Body::OnDisable() {
  if (world_) world_->BodySwitched(*this, false);
}

void Body::OnDetach() {
  // Null if the world was destroyed first: its destructor clears this pointer in the bodies still
  // registered.
  if (world_) world_->RemoveBody(*this);
  world_ = nullptr;
}

}  // namespace platform
