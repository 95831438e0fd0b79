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

void Body::OnDetach() {
  if (world_) world_->RemoveBody(*this);
  world_ = nullptr;
}

}  // namespace platform
