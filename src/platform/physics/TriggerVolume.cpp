#include "platform/physics/TriggerVolume.h"

#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

void TriggerVolume::SetBox(Vec3 centre, Vec3 fullSize) {
  shape = Shape::Box;
  center = centre;
  size = fullSize;
}

void TriggerVolume::SetCapsule(Vec3 centre, float capsuleRadius, float capsuleHeight) {
  shape = Shape::Capsule;
  center = centre;
  radius = capsuleRadius;
  height = capsuleHeight;
}

void TriggerVolume::Reflect(Fields& f) {
  f("shape", shape);
  f("center", center);
  f("size", size);
  f("radius", radius);
  f("height", height);
  f("isTrigger", isTrigger);
}

void TriggerVolume::OnAttach() {
  world_ = &GetRuntime()->Physics();
  world_->AddVolume(*this);
}

void TriggerVolume::OnDetach() {
  if (world_) world_->RemoveVolume(*this);
  world_ = nullptr;
}

void TriggerVolume::OnEnable() {
  if (world_) world_->VolumeSwitchedOn(*this);
}

void TriggerVolume::OnDisable() {
  if (world_) world_->VolumeSwitchedOff(*this);
}

}  // namespace platform
