/*
 * Holds a volume's shape and keeps the physics world informed of it. Setters and reflection write
 * the fields, then pass through one notice to the world; attach and detach register and remove the
 * volume, and enabling or disabling is forwarded too.
 */
#include "platform/physics/TriggerVolume.h"

#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

void TriggerVolume::SetBox(Vec3 centre, Vec3 fullSize) {
  shape_ = Shape::Box;
  center_ = centre;
  size_ = fullSize;
  Edited();
}

void TriggerVolume::SetCapsule(Vec3 centre, float capsuleRadius, float capsuleHeight) {
  shape_ = Shape::Capsule;
  center_ = centre;
  radius_ = capsuleRadius;
  height_ = capsuleHeight;
  Edited();
}

void TriggerVolume::SetTrigger(bool trigger) {
  isTrigger_ = trigger;
  Edited();
}

void TriggerVolume::Reflect(Fields& f) {
  f("shape", shape_);
  f("center", center_);
  f("size", size_);
  f("radius", radius_);
  f("height", height_);
  f("isTrigger", isTrigger_);
  // Any visitor may have written the fields (a level's overrides do).
  Edited();
}

void TriggerVolume::Edited() {
  // Without a world, before attach or after detach, an edit only changes the fields.
  if (world_) world_->VolumeEdited(*this);
}

void TriggerVolume::OnAttach() {
  world_ = &GetRuntime()->Physics();
  world_->AddVolume(*this);
}

void TriggerVolume::OnDetach() {
  if (world_) world_->RemoveVolume(*this);
  // Cleared last, so later edits and switches skip a world that no longer holds this volume.
  world_ = nullptr;
}

void TriggerVolume::OnEnable() {
  if (world_) world_->VolumeSwitchedOn(*this);
}

void TriggerVolume::OnDisable() {
  if (world_) world_->VolumeSwitchedOff(*this);
}

}  // namespace platform
