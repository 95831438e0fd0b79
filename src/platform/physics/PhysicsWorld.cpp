#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Body.h"
#include "platform/physics/PlacementSums.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/physics/TriggerVolume2D.h"

namespace platform {

namespace {

// A resting body is left this deep in what it stands on, so that the touch holds from one
// step to the next instead of ending and beginning again.
constexpr float kRestingOverlap = 0.002f;

bool SameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string Describe(const Vec3& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

}  // namespace

PhysicsWorld::PhysicsWorld(Runtime& rt) : Subsystem(rt) {
  for (uint32_t& m : layerMask_) m = ~0u;
}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world (never in practice: the runtime frees objects first)
  // must not call back into it.
  for (auto& s : slots_)
    if (s.volume) s.volume->world_ = nullptr;
  for (Body* b : bodies_)
    if (b) b->world_ = nullptr;
  for (auto& s : slots2D_)
    if (s.volume) s.volume->world_ = nullptr;
}

// ---- registration ----

void PhysicsWorld::AddVolume(TriggerVolume& v) {
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
    keys_.push_back({0, 0, slot, 0, 0, 0});
    serials_.push_back(0);
    listed_.push_back(0);
    bounds_.emplace_back();
    if (volumesOn_.size() * 64 < slots_.size()) {
      volumesOn_.push_back(0);
      liveBits_.push_back(0);
    }
  }
  VolumeSlot& s = slots_[slot];
  s = VolumeSlot{};
  s.volume = &v;
  s.owner = v.GetOwner();
  bounds_[slot] = Bounds{{}, s.owner};
  s.inTemplate = s.owner && s.owner->IsTemplate();
  s.serial = nextSerial_++;
  serials_[slot] = s.serial;
  CopyParams(s, v);
  v.slot_ = static_cast<int>(slot);
}

void PhysicsWorld::CopyParams(VolumeSlot& s, const TriggerVolume& v) {
  const bool box = v.shape == TriggerVolume::Shape::Box;
  s.params = {static_cast<int>(v.shape),
              v.center,
              v.radius,
              v.height,
              v.isTrigger,
              v.center != Vec3{},
              box ? v.size.x < 0 || v.size.y < 0 || v.size.z < 0 : v.radius < 0 || v.height < 0,
              v.size};
}

bool PhysicsWorld::SameParams(const VolumeParams& a, const VolumeParams& b) {
  return a.shape == b.shape && SameBits(a.center, b.center) && SameBits(a.size, b.size) &&
         SameBits(a.radius, b.radius) && SameBits(a.height, b.height) && a.isTrigger == b.isTrigger;
}

void PhysicsWorld::VolumeEdited(TriggerVolume& v) {
  if (v.slot_ < 0) return;
  VolumeSlot& s = slots_[static_cast<size_t>(v.slot_)];
  const VolumeParams before = s.params;
  CopyParams(s, v);
  // A new shape is made at the next step; the trigger flag is no part of it.
  const VolumeParams& now = s.params;
  if (!(now.shape == before.shape && now.center == before.center && now.size == before.size &&
        now.radius == before.radius && now.height == before.height))
    s.placed = false;
}

void PhysicsWorld::RemoveVolume(TriggerVolume& v) {
  if (v.slot_ < 0) return;
  VolumeSlot& s = slots_[static_cast<size_t>(v.slot_)];
  s.volume = nullptr;
  s.owner = nullptr;
  bounds_[static_cast<size_t>(v.slot_)] = Bounds{};
  s.live = false;
  s.serial = 0;  // contacts naming the old serial no longer hold
  serials_[static_cast<size_t>(v.slot_)] = 0;
  ++volumesGone_;
  keys_[static_cast<size_t>(v.slot_)].live = 0;
  SetBit(volumesOn_, static_cast<uint32_t>(v.slot_), false);
  SetBit(liveBits_, static_cast<uint32_t>(v.slot_), false);
  freeSlots_.push_back(static_cast<uint32_t>(v.slot_));
  v.slot_ = -1;
}

void PhysicsWorld::VolumeSwitchedOn(TriggerVolume& v) {
  if (v.slot_ >= 0) SetBit(volumesOn_, static_cast<uint32_t>(v.slot_), true);
}

void PhysicsWorld::VolumeSwitchedOff(TriggerVolume& v) {
  if (v.slot_ < 0) return;
  slots_[static_cast<size_t>(v.slot_)].switchedOff = true;
  switchedOff_.push_back(static_cast<uint32_t>(v.slot_));
  SetBit(volumesOn_, static_cast<uint32_t>(v.slot_), false);
  ++volumesGone_;
}

void PhysicsWorld::AddBody(Body& b) {
  uint32_t slot;
  if (!freeBodies_.empty()) {
    slot = freeBodies_.back();
    freeBodies_.pop_back();
    bodies_[slot] = &b;
  } else {
    slot = static_cast<uint32_t>(bodies_.size());
    bodies_.push_back(&b);
    if (bodiesOn_.size() * 64 < bodies_.size()) bodiesOn_.push_back(0);
  }
  b.slot_ = static_cast<int>(slot);
}

void PhysicsWorld::BodySwitched(Body& b, bool on) {
  if (b.slot_ >= 0) SetBit(bodiesOn_, static_cast<uint32_t>(b.slot_), on);
}

void PhysicsWorld::SetBit(std::vector<uint64_t>& bits, uint32_t i, bool on) {
  uint64_t bit = uint64_t{1} << (i % 64);
  if (on)
    bits[i / 64] |= bit;
  else
    bits[i / 64] &= ~bit;
}

void PhysicsWorld::RemoveBody(Body& b) {
  if (b.slot_ < 0) return;
  BodySwitched(b, false);
  bodies_[static_cast<size_t>(b.slot_)] = nullptr;
  freeBodies_.push_back(static_cast<uint32_t>(b.slot_));
  b.slot_ = -1;
}

void PhysicsWorld::AddVolume2D(TriggerVolume2D& v) {
  uint32_t slot;
  if (!free2D_.empty()) {
    slot = free2D_.back();
    free2D_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots2D_.size());
    slots2D_.emplace_back();
  }
  slots2D_[slot] = Slot2D{};
  slots2D_[slot].volume = &v;
  slots2D_[slot].serial = nextSerial_++;
  v.slot_ = static_cast<int>(slot);
}

void PhysicsWorld::RemoveVolume2D(TriggerVolume2D& v) {
  if (v.slot_ < 0) return;
  slots2D_[static_cast<size_t>(v.slot_)] = Slot2D{};
  free2D_.push_back(static_cast<uint32_t>(v.slot_));
  v.slot_ = -1;
}

void PhysicsWorld::Volume2DSwitchedOff(TriggerVolume2D& v) {
  if (v.slot_ >= 0) slots2D_[static_cast<size_t>(v.slot_)].switchedOff = true;
}

// ---- layers ----

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    rt_.GetLog().Error("PhysicsWorld.SetLayerCollision: layers " + std::to_string(a) + " and " +
                       std::to_string(b) + " must both be in 0..31; ignored");
    return;
  }
  uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
  if (collide) {
    layerMask_[ua] |= 1u << ub;
    layerMask_[ub] |= 1u << ua;
  } else {
    layerMask_[ua] &= ~(1u << ub);
    layerMask_[ub] &= ~(1u << ua);
  }
  matrixChanged_ = true;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return (layerMask_[a] >> b) & 1u;
}

int PhysicsWorld::LayerOf(const SceneObject& o, bool* warned, const char* what) {
  int layer = o.Layer();
  if (layer >= 0 && layer < kLayerCount) return layer;
  if (!*warned) {
    *warned = true;
    rt_.GetLog().Error(std::string(what) + " on \"" + o.Name() + "\": layer " + std::to_string(layer) +
                       " is outside 0..31; treated as layer 0");
  }
  return 0;
}

// ---- queries ----

PhysicsWorld::Contact PhysicsWorld::MakeContact(uint32_t slotA, uint32_t slotB) const {
  uint32_t sa = serials_[slotA], sb = serials_[slotB];
  if (sa < sb) return {Key(sa, sb), slotA, slotB};
  return {Key(sa, sb), slotB, slotA};
}

bool PhysicsWorld::Holds(const Contact& c) const {
  return slots_[c.slotLo].serial == static_cast<uint32_t>(c.key >> 32) &&
         slots_[c.slotHi].serial == static_cast<uint32_t>(c.key & 0xffffffffu);
}

bool PhysicsWorld::StillLive(const Contact& c) const {
  if (!Holds(c)) return false;
  const VolumeSlot& a = slots_[c.slotLo];
  const VolumeSlot& b = slots_[c.slotHi];
  return !a.switchedOff && !b.switchedOff && a.volume->IsActiveAndEnabled() && b.volume->IsActiveAndEnabled();
}

TriggerVolume* PhysicsWorld::Resolve(uint32_t slot, uint32_t serial) const {
  if (slot >= slots_.size()) return nullptr;
  const VolumeSlot& s = slots_[slot];
  return s.volume && s.serial == serial ? s.volume : nullptr;
}

size_t PhysicsWorld::ContactCount() const {
  size_t n = 0;
  for (const Contact& c : contacts_) n += StillLive(c) ? 1 : 0;
  return n;
}

bool PhysicsWorld::IsTouching(const TriggerVolume& a, const TriggerVolume& b) const {
  if (a.slot_ < 0 || b.slot_ < 0 || a.world_ != this || b.world_ != this) return false;
  uint64_t key =
      Key(slots_[static_cast<size_t>(a.slot_)].serial, slots_[static_cast<size_t>(b.slot_)].serial);
  auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                             [](const Contact& c, uint64_t k) { return c.key < k; });
  return it != contacts_.end() && it->key == key && StillLive(*it);
}

bool PhysicsWorld::IsTouching(const SceneObject& a, const SceneObject& b) const {
  for (const Contact& c : contacts_) {
    if (!StillLive(c)) continue;
    const SceneObject* x = slots_[c.slotLo].owner;
    const SceneObject* y = slots_[c.slotHi].owner;
    if ((x == &a && y == &b) || (x == &b && y == &a)) return true;
  }
  return false;
}

size_t PhysicsWorld::Contact2DCount() const {
  size_t n = 0;
  for (const Contact& c : contacts2D_) {
    const Slot2D& a = slots2D_[c.slotLo];
    const Slot2D& b = slots2D_[c.slotHi];
    if (a.serial == (c.key >> 32) && b.serial == (c.key & 0xffffffffu) && a.volume->IsActiveAndEnabled() &&
        b.volume->IsActiveAndEnabled() && !a.switchedOff && !b.switchedOff)
      ++n;
  }
  return n;
}

bool PhysicsWorld::IsTouching2D(const SceneObject& a, const SceneObject& b) const {
  for (const Contact& c : contacts2D_) {
    const Slot2D& x = slots2D_[c.slotLo];
    const Slot2D& y = slots2D_[c.slotHi];
    if (x.serial != (c.key >> 32) || y.serial != (c.key & 0xffffffffu)) continue;
    if (!x.volume->IsActiveAndEnabled() || !y.volume->IsActiveAndEnabled()) continue;
    const SceneObject* ox = x.volume->GetOwner();
    const SceneObject* oy = y.volume->GetOwner();
    if ((ox == &a && oy == &b) || (ox == &b && oy == &a)) return true;
  }
  return false;
}

bool PhysicsWorld::Validate(std::string* why) const {
  auto fail = [&](const std::string& msg) {
    if (why) *why = msg;
    return false;
  };
  for (size_t i = 0; i < slots_.size(); ++i) {
    const VolumeSlot& s = slots_[i];
    if (!s.volume) continue;
    if (s.volume->slot_ != static_cast<int>(i))
      return fail("volume slot " + std::to_string(i) + " out of date");
    if (s.owner != s.volume->GetOwner() || bounds_[i].owner != s.owner)
      return fail("volume slot " + std::to_string(i) + " has a stale owner");
    if (serials_[i] != s.serial || (keys_[i].live != 0) != s.live)
      return fail("volume slot " + std::to_string(i) + " differs from its packed copy");
    // The step takes a volume as live exactly when it was told it is switched on.
    const bool listedOn = (volumesOn_[i / 64] >> (i % 64)) & 1u;
    if (s.volume->IsActiveAndEnabled() != listedOn)
      return fail("volume slot " + std::to_string(i) +
                  (listedOn ? " is off but listed as on" : " is on but not listed as on"));
    // It reads neither the volume's fields nor (while no layer was set) its object's layer.
    VolumeSlot now;
    CopyParams(now, *s.volume);
    if (!SameParams(now.params, s.params))
      return fail("volume slot " + std::to_string(i) + " has a stale copy of the volume's fields");
    if (s.layerSeen == SceneObject::LayerEdits() && s.ownerLayer != s.owner->Layer())
      return fail("volume slot " + std::to_string(i) + " has a stale copy of its object's layer");
  }
  for (size_t i = 0; i < bodies_.size(); ++i)
    if (bodies_[i] && bodies_[i]->IsActiveAndEnabled() && !((bodiesOn_[i / 64] >> (i % 64)) & 1u))
      return fail("body slot " + std::to_string(i) + " is on but not listed as on");
  for (size_t i = 0; i < contacts_.size(); ++i) {
    const Contact& c = contacts_[i];
    if (i > 0 && contacts_[i - 1].key >= c.key) return fail("contacts out of order or repeated");
    if ((c.key >> 32) >= (c.key & 0xffffffffu)) return fail("contact key not in serial order");
    if (c.slotLo >= slots_.size() || c.slotHi >= slots_.size())
      return fail("contact names a slot out of range");
    if (!Holds(c)) continue;  // a volume went since the step: the contact ends silently
    if (slots_[c.slotLo].owner == slots_[c.slotHi].owner)
      return fail("contact between volumes of one object");
  }
  for (size_t i = 1; i < contacts2D_.size(); ++i)
    if (contacts2D_[i - 1].key >= contacts2D_[i].key) return fail("2D contacts out of order or repeated");
  return true;
}

// ---- the step ----

void PhysicsWorld::PhysicsStep(float stepSeconds) {
  ++step_;
  IntegrateBodies(stepSeconds);
  RefreshVolumes();
  SortAndSplit();
  FindPairs();
  DiffContacts();
  ResolveBodies();
  matrixChanged_ = false;
  for (uint32_t slot : switchedOff_) slots_[slot].switchedOff = false;
  switchedOff_.clear();
  Report();
  Step2D();
}

void PhysicsWorld::IntegrateBodies(float dt) {
  // A body only moves while switched on; its kinematic flag is read here, as it may change
  // at any time.
  for (size_t w = 0; w < bodiesOn_.size(); ++w)
    for (uint64_t bits = bodiesOn_[w]; bits; bits &= bits - 1) {
      Body* b = bodies_[w * 64 + static_cast<size_t>(std::countr_zero(bits))];
      if (b && b->IsDynamic()) Integrate(*b, dt);
    }
}

void PhysicsWorld::Integrate(Body& b, float dt) {
  SceneObject& o = b.Owner();
  if (b.useGravity) b.velocity += gravity_ * dt;
  if (b.velocity.LengthSquared() > 0) o.SetPosition(o.Position() + b.velocity * dt);
  for (const auto& c : o.Components())
    if (auto* v = dynamic_cast<TriggerVolume*>(c.get()); v && v->slot_ >= 0)
      slots_[static_cast<size_t>(v->slot_)].bodyStep = step_;
}

namespace {

// Rotation matrix columns of a unit quaternion.
// The second column alone: what a capsule needs.
Vec3 UpColumn(Quat q) {
  float xx = q.x * q.x, zz = q.z * q.z;
  float xy = q.x * q.y, yz = q.y * q.z;
  float wx = q.w * q.x, wz = q.w * q.z;
  return {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)};
}

void Columns(Quat q, Vec3 out[3]) {
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  out[0] = {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)};
  out[1] = UpColumn(q);
  out[2] = {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)};
}

}  // namespace

// The same placement as SceneObject::TransformPoint, Rotation and LossyScale, in one walk.
void PhysicsWorld::WorldPose(const SceneObject& o, Pose* out) {
  Pose parentPose;
  const SceneObject* parent = o.Parent();
  if (parent) WorldPose(*parent, &parentPose);
  Vec3 r[3];
  Columns(o.LocalRotation(), r);
  Vec3 ls = o.LocalScale();
  Vec3 local[3] = {r[0] * ls.x, r[1] * ls.y, r[2] * ls.z};
  for (int i = 0; i < 3; ++i) out->linear[i] = parent ? parentPose.Linear(local[i]) : local[i];
  out->origin = parent ? parentPose.Apply(o.LocalPosition()) : o.LocalPosition();
  out->rotation = parent ? parentPose.rotation * o.LocalRotation() : o.LocalRotation();
  out->scale = parent ? Scale(parentPose.scale, ls) : ls;
}

bool PhysicsWorld::ComputeShape(VolumeSlot& s, Aabb& box) {
  // Written field by field into the slot, comparing as it goes: whole-struct copies of
  // freshly stored floats stall the loads that read them back.
  const VolumeParams& v = s.params;
  const SceneObject& o = *s.owner;
  const SceneObject* parent = o.Parent();
  Vec3 centre;
  Quat rot;
  Vec3 sc;
  if (!parent) {
    rot = o.LocalRotation();
    sc = o.LocalScale();
    centre = !v.offset ? o.LocalPosition() : AddRotated(o.LocalPosition(), rot, Scale(sc, v.center));
  } else {
    // Siblings come one after another in registration order: one cached parent serves them.
    if (parent != cachedParent_) {
      WorldPose(*parent, &cachedParentPose_);
      cachedParent_ = parent;
    }
    const Pose& pp = cachedParentPose_;
    rot = pp.rotation * o.LocalRotation();
    sc = Scale(pp.scale, o.LocalScale());
    Vec3 local = o.LocalPosition();
    if (v.offset) local = AddRotated(local, o.LocalRotation(), Scale(o.LocalScale(), v.center));
    centre = pp.Apply(local);
  }
  WorldShape& w = s.shape;
  bool moved = !(centre == w.center);
  w.center = centre;
  bool reshaped = false;
  // Turning is rarer than moving: keep the axes while the rotation holds. A capsule is its
  // segment along the up axis and nothing reads its other two: those are made only once the
  // volume is a box.
  const bool capsule = v.shape == static_cast<int>(TriggerVolume::Shape::Capsule);
  if (!(rot == s.rotation)) {
    Vec3 up = w.axis[1];
    if (capsule) {
      w.axis[1] = UpColumn(rot);
      s.sideAxes = false;
    } else {
      Columns(rot, w.axis);
      s.sideAxes = true;
    }
    s.rotation = rot;
    // Turning about the up axis leaves a capsule as it was.
    reshaped = !capsule || w.kind != WorldShape::Kind::Capsule || !(w.axis[1] == up);
  } else if (!capsule && !s.sideAxes) {
    Columns(rot, w.axis);
    s.sideAxes = true;
  }
  Vec3 as{std::fabs(sc.x), std::fabs(sc.y), std::fabs(sc.z)};
  if (v.shape == static_cast<int>(TriggerVolume::Shape::Box)) {
    Vec3 half{as.x * std::fabs(v.size.x) * 0.5f, as.y * std::fabs(v.size.y) * 0.5f,
              as.z * std::fabs(v.size.z) * 0.5f};
    if (w.kind != WorldShape::Kind::Box || !(half == w.half)) {
      w.kind = WorldShape::Kind::Box;
      w.half = half;
      w.radius = w.halfSegment = 0;
      reshaped = true;
    }
  } else {
    float radius = std::fabs(v.radius) * std::max(as.x, as.z);
    float halfSegment = std::max(0.0f, std::fabs(v.height) * as.y * 0.5f - radius);
    if (w.kind != WorldShape::Kind::Capsule || radius != w.radius || halfSegment != w.halfSegment) {
      w.kind = WorldShape::Kind::Capsule;
      w.radius = radius;
      w.halfSegment = halfSegment;
      w.half = {};
      reshaped = true;
    }
  }
  if (v.bad && !s.warned) ReportBadShape(s);
  if (reshaped) {
    Aabb b = BoundsOf(w);
    s.extent = (b.max - b.min) * 0.5f;
  }
  box.min = centre - s.extent;
  box.max = centre + s.extent;
  return moved || reshaped;
}

bool PhysicsWorld::ShapeHolds(const VolumeSlot& s, uint32_t* parentVersionOut) {
  const SceneObject& o = *s.owner;
  const SceneObject* parent = o.Parent();
  uint32_t parentVersion = 0;
  if (parent) {
    if (parent != versionParent_) {
      versionParent_ = parent;
      versionOfParent_ = parent->WorldTransformVersion();
    }
    parentVersion = versionOfParent_;
  }
  *parentVersionOut = parentVersion;
  return s.placed && s.localVersion == o.LocalTransformVersion() && s.parent == parent &&
         s.parentVersion == parentVersion;
}

void PhysicsWorld::KeepMadeFrom(VolumeSlot& s, uint32_t parentVersion) {
  const SceneObject& o = *s.owner;
  s.placed = true;
  s.localVersion = o.LocalTransformVersion();
  s.parent = o.Parent();
  s.parentVersion = parentVersion;
}

void PhysicsWorld::ReportBadShape(VolumeSlot& s) {
  s.warned = true;
  const VolumeParams& v = s.params;
  rt_.GetLog().Error("TriggerVolume on \"" + s.owner->Name() + "\": negative size " + Describe(v.size) +
                     " or radius " + std::to_string(v.radius) + " / height " + std::to_string(v.height) +
                     "; using absolute values");
}

namespace {

constexpr uint32_t kPrefetchAhead = 12;
// How often the sweep axis is chosen again, in steps; and the fewest pairs a step must save.
constexpr int64_t kAxisEvery = 16;
constexpr double kAxisMargin = 32;

}  // namespace

void PhysicsWorld::Prefetch(const VolumeSlot& s) {
  // What the refresh reads of the object: its versions, local placement and parent. The volume
  // itself is not read (the slot keeps its fields), nor the object's layer while none is set.
  if (s.owner) s.owner->PrefetchPlacement();
}

void PhysicsWorld::RefreshVolumes() {
  // A moving capsule's slot is read and written in its first three cache lines only (64-bit).
  static_assert(sizeof(void*) != 8 || (sizeof(VolumeSlot) == 256 &&
                                       offsetof(VolumeSlot, params) + offsetof(VolumeParams, size) == 192));
  stats_ = StepStats{};
  cachedParent_ = nullptr;
  versionParent_ = nullptr;
  // Only volumes switched on now or live at the last step can be live or need marking not
  // live: the many that wait switched off (whole encounters ahead on the track) are not read.
  refresh_.clear();
  for (size_t w = 0; w < volumesOn_.size(); ++w) {
    for (uint64_t bits = volumesOn_[w] | liveBits_[w]; bits; bits &= bits - 1)
      refresh_.push_back(static_cast<uint32_t>(w * 64 + static_cast<size_t>(std::countr_zero(bits))));
    liveBits_[w] = 0;
  }
  // The sweep axis is known for the whole pass: each instance picks its coordinates directly.
  size_t live = axis_ == 0 ? RefreshAlong<0>() : (axis_ == 1 ? RefreshAlong<1>() : RefreshAlong<2>());
  liveCount_ = live;
  stats_.liveVolumes = static_cast<int>(live);
  stats_.sweepAxis = axis_;
}

namespace {

template <int A>
float Along(Vec3 v) {
  if constexpr (A == 0)
    return v.x;
  else if constexpr (A == 1)
    return v.y;
  else
    return v.z;
}

}  // namespace

template <int A>
size_t PhysicsWorld::RefreshAlong() {
  // This step sweeps along the axis chosen before; the other two in x, y, z order.
  constexpr int kAcross0 = A == 0 ? 1 : 0, kAcross1 = A == 2 ? 1 : 2;
  size_t live = 0;
  int statics = 0;
  const size_t count = refresh_.size();
  const uint64_t layerEdits = SceneObject::LayerEdits();
  // Nothing here resizes the tables or changes these: kept in locals, they are not read again
  // after every byte stored (which may alias anything).
  const uint32_t* const refresh = refresh_.data();
  VolumeSlot* const slots = slots_.data();
  SweepEntry* const keys = keys_.data();
  Bounds* const bounds = bounds_.data();
  const uint64_t* const on = volumesOn_.data();
  uint64_t* const liveBits = liveBits_.data();
  const bool matrixChanged = matrixChanged_;
  const int64_t step = step_;
  for (size_t at = 0; at < count; ++at) {
    // The volumes and their objects lie scattered on the heap: ask for the ones a few slots on
    // while this one is worked, so their loads overlap instead of waiting one after another.
    if (at + kPrefetchAhead < count) Prefetch(slots[refresh[at + kPrefetchAhead]]);
    const uint32_t i = refresh[at];
    VolumeSlot& s = slots[i];
    SweepEntry& key = keys[i];
    key.live = 0;
    if (!s.volume || s.inTemplate) continue;
    bool wasLive = s.live;
    // Switched on is live: the runtime tells a volume of every change (outside a scene build,
    // and steps never run inside one). Neither the volume nor its object is read for it.
    const uint64_t bit = uint64_t{1} << (i % 64);
    s.live = (on[i / 64] & bit) != 0;
    if (!s.live) continue;
    liveBits[i / 64] |= bit;
    int layerBefore = s.layer;
    if (s.layerSeen != layerEdits) {
      s.ownerLayer = s.owner->Layer();
      s.layerSeen = layerEdits;
    }
    const int layer = s.ownerLayer;
    s.layer = layer >= 0 && layer < kLayerCount ? layer : LayerOf(*s.owner, &s.warned, "TriggerVolume");
    s.solid = !s.params.isTrigger;
    Aabb& box = bounds[i].box;
    uint32_t parentVersion;
    bool changed = false;
    if (!ShapeHolds(s, &parentVersion)) {
      changed = ComputeShape(s, box);
      // A volume that moved is made again at the next step whatever it is made from then: what
      // it was made from is kept only once it holds still, when the next step may skip it.
      if (changed)
        s.placed = false;
      else
        KeepMadeFrom(s, parentVersion);
    }
    // A volume that was not live at the last step gets its first test now.
    s.isStatic = wasLive && !changed && !s.switchedOff && !matrixChanged && s.bodyStep != step &&
                 s.layer == layerBefore;
    ++live;
    statics += s.isStatic ? 1 : 0;
    key = {Along<A>(box.min),
           Along<A>(box.max),
           i,
           static_cast<uint8_t>(s.isStatic ? 1 : 0),
           static_cast<uint8_t>(s.layer),
           1,
           0,
           {Along<kAcross0>(box.min), Along<kAcross1>(box.min)},
           {Along<kAcross0>(box.max), Along<kAcross1>(box.max)}};
  }
  stats_.staticVolumes = statics;
  return live;
}

namespace {

// A float's bits as an unsigned number in the float's order; -0 is taken as +0, which the
// comparison finds equal to it.
inline uint32_t OrderedBits(float f) {
  f += 0.0f;
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  // Negative: every bit flipped; otherwise the sign bit set. Without a branch: the signs of
  // a squad's starts across the axis follow no pattern.
  return u ^ (static_cast<uint32_t>(static_cast<int32_t>(u) >> 31) | 0x80000000u);
}

// The float whose OrderedBits these are.
inline float FromOrderedBits(uint32_t u) {
  u ^= ~static_cast<uint32_t>(static_cast<int32_t>(u) >> 31) | 0x80000000u;
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

}  // namespace

void PhysicsWorld::ChooseScanList() {
  // Worth it only for a list far larger than what a step's bookkeeping costs; a layer that
  // meets itself needs its list in order for the sweep within it.
  constexpr size_t kScanFrom = 128;
  scanList_ = kNoList;
  size_t best = kScanFrom - 1;
  for (uint32_t l = 0; l < kLayerCount; ++l) {
    const uint32_t list = ListOf(l, false);
    if (listSize_[list] > best && !LayersCollide(static_cast<int>(l), static_cast<int>(l))) {
      best = listSize_[list];
      scanList_ = list;
    }
  }
}

void PhysicsWorld::SortAndSplit() {
  // Last step's order stays nearly sorted while things move a little: insertion sort is
  // close to linear then. A new axis starts from scratch.
  // What is sorted is one number per entry: the interval's start in its order above the slot,
  // which breaks ties. It compares as (lo, slot) does, in one integer comparison, and moves
  // an eighth of what an entry would; the entries are gathered from keys_ once in order.
  // Gathered by index into room for every slot (only the first `n` are this step's),
  // counting on the way what the sort and the split need: the entries out of order, and the
  // size of each list.
  // Entries of one list mostly come in long runs (a squad's runners): counted per run, in a
  // register, not through memory per entry.
  ChooseScanList();
  scanSorted_ = false;
  scanCount_ = freshCount_ = 0;
  // What is live but not in last step's order is then known without a pass over every slot.
  const bool collected = scanList_ != kNoList;
  // Buckets pay when many partners reach into the list; last step's count tells.
  scanDirect_ = scanReaching_ <= kDirectReaching;
  if (collected) CollectScanned();
  if (sorted_.size() < keys_.size()) sorted_.resize(keys_.size());
  uint64_t* const sorted = sorted_.data();
  size_t listed = 0, descents = 0;
  size_t counts[2 * kLayerCount] = {};
  uint32_t runList = 0;
  size_t run = 0;
  uint64_t previous = 0;
  auto take = [&](const SweepEntry& k) {
    const uint64_t key = (uint64_t{OrderedBits(k.lo)} << 32) | k.slot;
    sorted[listed] = key;
    const uint32_t list = ListOf(k);
    if (list != runList) {
      counts[runList] += run;
      runList = list;
      run = 0;
    }
    ++run;
    descents += listed > 0 && key < previous;
    previous = key;
    ++listed;
  };
  for (uint32_t slot : order_) {
    const SweepEntry& k = keys_[slot];
    if (k.live && ListOf(k) != scanList_)
      take(k);
    else
      listed_[slot] = 0;
  }
  if (collected) {
    for (size_t f = 0; f < freshCount_; ++f) {
      const uint32_t slot = fresh_[f];
      listed_[slot] = 1;
      take(keys_[slot]);
    }
  } else if (listed < liveCount_) {
    for (uint32_t i = 0; i < keys_.size(); ++i)
      if (keys_[i].live && !listed_[i]) {
        listed_[i] = 1;
        take(keys_[i]);
      }
  }
  counts[runList] += run;
  const size_t n = listed;
  uint64_t* const first = sorted;
  uint64_t* const last = sorted + n;
  if (axisChanged_) {
    std::sort(first, last);
    axisChanged_ = false;
  } else {
    // A crowd packed tighter along the axis than it jostles in a step is far from sorted (about
    // every other entry out of order), and a multiply gate appends hundreds of new ones at the
    // end: insertion alone would then move a dozen places per entry, or give up. Spread first
    // into buckets by the start, which keeps buckets in order and leaves insertion only the
    // few inside each. Keys are distinct (the slot breaks ties), so every way gives the same
    // order.
    if (descents > n / 2) {
      // A squad turning round reverses its order along the axis: every step up is then one
      // down.
      std::reverse(first, last);
      descents = n - 1 - descents;
    }
    if (descents > n / 64 && spreadTo_ > spreadFrom_ && n >= 64) SpreadIntoBuckets(n);
    MendOrder(sorted_.data(), n);  // moved into other room by the buckets
  }
  // Where most starts lie, for the next step's buckets: past the outer 1/32 at each end, which
  // are few, apart (still volumes up and down the track) and keep their order.
  {
    const uint64_t* const done = sorted_.data();
    if (n >= 64) {
      spreadFrom_ = FromOrderedBits(static_cast<uint32_t>(done[n / 32] >> 32));
      spreadTo_ = FromOrderedBits(static_cast<uint32_t>(done[n - 1 - n / 32] >> 32));
    } else {
      spreadFrom_ = spreadTo_ = 0;
    }
  }
  // Each list gets its room once and is filled by index, a run at a time.
  SweepEntry* fill[2 * kLayerCount] = {};
  layersPresent_ = 0;
  for (uint32_t l = 0; l < kLayerCount; ++l) {
    moving_[l].resize(counts[ListOf(l, false)]);
    still_[l].resize(counts[ListOf(l, true)]);
    fill[ListOf(l, false)] = moving_[l].data();
    fill[ListOf(l, true)] = still_[l].data();
    if (!moving_[l].empty() || !still_[l].empty()) layersPresent_ |= 1u << l;
  }
  order_.resize(n);
  runList = 0;
  SweepEntry* to = fill[0];
  // Each list's longest interval along the axis, for the sweep to pass over what ends early.
  float longest[2 * kLayerCount] = {};
  float runLongest = 0;
  const uint64_t* const byOrder = sorted_.data();
  for (size_t k = 0; k < n; ++k) {
    const uint32_t slot = static_cast<uint32_t>(byOrder[k]);
    const SweepEntry& e = keys_[slot];
    order_[k] = slot;
    const uint32_t list = ListOf(e);
    if (list != runList) {
      fill[runList] = to;
      longest[runList] = runLongest;
      runList = list;
      to = fill[list];
      runLongest = longest[list];
    }
    *to++ = e;
    runLongest = std::max(runLongest, e.hi - e.lo);  // a NaN length is passed over
  }
  longest[runList] = runLongest;
  // A length is rounded by at most half a unit in its last place: past that, and never below
  // zero.
  for (size_t l = 0; l < 2 * kLayerCount; ++l) reach_[l] = static_cast<double>(longest[l]) * (1 + 1e-6);
  for (size_t l = 0; l < 2 * kLayerCount; ++l) listSize_[l] = counts[l];
  if (scanList_ != kNoList) {
    listSize_[scanList_] = scanCount_;
    if (scanCount_ > 0) layersPresent_ |= 1u << (scanList_ / 2);
  }
  // The axis is chosen from samples of each list in order.
  if (step_ % kAxisEvery == 0) {
    if (scanList_ != kNoList) SortScanned();
    ChooseAxis();
  }
  if (scanList_ != kNoList && !scanSorted_) BucketScanned();
}

void PhysicsWorld::MendOrder(uint64_t* nums, size_t n) {
  size_t budget = n * static_cast<size_t>(std::bit_width(n) + 1);
  for (size_t i = 1; i < n; ++i) {
    if (nums[i] >= nums[i - 1]) continue;
    const uint64_t e = nums[i];
    size_t j = i;
    while (j > 0 && e < nums[j - 1]) {
      nums[j] = nums[j - 1];
      --j;
    }
    nums[j] = e;
    size_t moved = i - j;
    if (moved > budget) {
      std::sort(nums, nums + n);
      break;
    }
    budget -= moved;
  }
}

void PhysicsWorld::SpreadIntoBuckets(size_t n) {
  if (spreadRoom_.size() < sorted_.size()) spreadRoom_.resize(sorted_.size());
  Spread(sorted_.data(), spreadRoom_.data(), n, spreadFrom_, spreadTo_, spreadStart_, spreadBucket_);
  sorted_.swap(spreadRoom_);
}

void PhysicsWorld::Spread(const uint64_t* from, uint64_t* to, size_t n, float low, float high,
                          std::vector<uint32_t>& startRoom, std::vector<uint32_t>& bucketRoom) {
  // About one entry a bucket, evenly along [low, high] (not along the starts' bits, which
  // crowd where the starts change sign or power of two); what lies outside falls into the
  // first or the last. A bucket is a monotone function of the start, so entries of different
  // buckets come out in order; each bucket keeps the order its entries came in. Any bucket
  // gives the same result: one out of order only costs the insertion more.
  const auto buckets = static_cast<uint32_t>(n);
  const float scale = static_cast<float>(buckets) / (high - low);
  const auto top = static_cast<float>(buckets - 1);
  auto bucketOf = [=](uint64_t key) {
    const float x = (FromOrderedBits(static_cast<uint32_t>(key >> 32)) - low) * scale;
    return static_cast<size_t>(std::min(std::max(0.0f, x), top));  // a NaN goes first
  };
  if (startRoom.size() < buckets) startRoom.resize(buckets);
  uint32_t* const start = startRoom.data();
  std::fill(start, start + buckets, 0u);
  if (bucketRoom.size() < n) bucketRoom.resize(n);
  uint32_t* const bucketAt = bucketRoom.data();
  for (size_t k = 0; k < n; ++k) {
    const auto b = static_cast<uint32_t>(bucketOf(from[k]));
    bucketAt[k] = b;
    ++start[b];
  }
  uint32_t at = 0;
  for (uint32_t b = 0; b < buckets; ++b) {
    const uint32_t c = start[b];
    start[b] = at;
    at += c;
  }
  for (size_t k = 0; k < n; ++k) to[start[bucketAt[k]]++] = from[k];
}

namespace {

// The scanned list's bucket of a start; monotone in it, and the same function for the entries
// and for what the partners look up. A NaN goes first.
inline uint32_t ScanBucketOf(float v, float from, float scale, float top) {
#if defined(__SSE2__)
  const __m128 x = _mm_mul_ss(_mm_sub_ss(_mm_set_ss(v), _mm_set_ss(from)), _mm_set_ss(scale));
  return static_cast<uint32_t>(_mm_cvttss_si32(_mm_min_ss(_mm_max_ss(x, _mm_setzero_ps()), _mm_set_ss(top))));
#else
  return static_cast<uint32_t>(std::min(std::max(0.0f, (v - from) * scale), top));
#endif
}

// The scanned list's six rows of fields (lo, hi, crossLo[0], crossLo[1], crossHi[0],
// crossHi[1]), `row` floats each, one after another from `base`.
template <class F>
struct ScanRows {
  ScanRows(F* base, size_t row)
      : lo(base),
        hi(base + row),
        lo0(base + 2 * row),
        lo1(base + 3 * row),
        hi0(base + 4 * row),
        hi1(base + 5 * row) {}
  template <class Entry>
  void Put(size_t at, const Entry& e) const {
    lo[at] = e.lo;
    hi[at] = e.hi;
    lo0[at] = e.crossLo[0];
    lo1[at] = e.crossLo[1];
    hi0[at] = e.crossHi[0];
    hi1[at] = e.crossHi[1];
  }
  F *lo, *hi, *lo0, *lo1, *hi0, *hi1;
};

}  // namespace

void PhysicsWorld::CollectScanned() {
  // About four entries a bucket, evenly along last step's starts; what lies outside falls into
  // the first or the last. Any bucket is right: one too coarse only costs the partners' tests.
  const size_t expected = listSize_[scanList_];
  const double range = static_cast<double>(scanHighest_) - static_cast<double>(scanLowest_);
  uint32_t buckets = 1;
  float scale = 0;
  if (expected >= 8 && range > 0 && std::isfinite(range)) {
    buckets = static_cast<uint32_t>(std::min<size_t>(expected / 4, size_t{1} << 16));
    scale = static_cast<float>(static_cast<double>(buckets) / range);
  }
  const float from = scanLowest_, top = static_cast<float>(buckets - 1);
  scanBuckets_ = buckets;
  scanFrom_ = from;
  scanScale_ = scale;
  scanStart_.assign(buckets + 1, 0);
  uint32_t* const count = scanStart_.data() + 1;
  if (scanSlots_.size() < refresh_.size()) {
    scanSlots_.resize(refresh_.size());
    scanBucket_.resize(refresh_.size());
    fresh_.resize(refresh_.size());
  }
  uint32_t* const slots = scanSlots_.data();
  uint32_t* const bucketOf = scanBucket_.data();
  uint32_t* const fresh = fresh_.data();
  // The entry's list and liveness as one word: isStatic, layer, live (and the unused byte,
  // left out), compared at once.
  static_assert(offsetof(SweepEntry, layer) == offsetof(SweepEntry, isStatic) + 1 &&
                offsetof(SweepEntry, live) == offsetof(SweepEntry, isStatic) + 2);
  const uint8_t wantBytes[4] = {0, static_cast<uint8_t>(scanList_ / 2), 1, 0};
  const uint8_t maskBytes[4] = {0xff, 0xff, 0xff, 0}, liveBytes[4] = {0, 0, 0xff, 0};
  uint32_t want, mask, liveMask;
  std::memcpy(&want, wantBytes, 4);
  std::memcpy(&mask, maskBytes, 4);
  std::memcpy(&liveMask, liveBytes, 4);
  size_t n = 0, f = 0;
  if (scanDirect_) {
    // Few partners reach into the list: its fields go straight into their rows, in slot order,
    // one bucket for all (room for every slot visited).
    scanRow_ = (refresh_.size() + 3) & ~size_t{3};
    if (scanFields_.size() < 6 * scanRow_) scanFields_.resize(6 * scanRow_);
    if (scanSlotAt_.size() < scanRow_) scanSlotAt_.resize(scanRow_);
    const ScanRows<float> rows(scanFields_.data(), scanRow_);
    uint32_t* const slotAt = scanSlotAt_.data();
    for (const uint32_t slot : refresh_) {
      const SweepEntry& k = keys_[slot];
      uint32_t word;
      std::memcpy(&word, &k.isStatic, 4);
      if ((word & mask) == want) {
        rows.Put(n, k);
        slotAt[n] = slot;
        ++n;
      } else if ((word & liveMask) && !listed_[slot]) {
        fresh[f++] = slot;
      }
    }
    scanStart_.assign({0, static_cast<uint32_t>(n)});
    scanBuckets_ = 1;
    scanScale_ = 0;
  } else {
    for (const uint32_t slot : refresh_) {
      const SweepEntry& k = keys_[slot];
      uint32_t word;
      std::memcpy(&word, &k.isStatic, 4);
      if ((word & mask) == want) {
        const uint32_t b = ScanBucketOf(k.lo, from, scale, top);
        ++count[b];
        slots[n] = slot;
        bucketOf[n] = b;
        ++n;
      } else if ((word & liveMask) && !listed_[slot]) {
        fresh[f++] = slot;
      }
    }
  }
  scanCount_ = n;
  freshCount_ = f;
}

void PhysicsWorld::BucketScanned() {
  const uint32_t buckets = scanBuckets_;
  uint32_t* const start = scanStart_.data();
  const size_t n = scanCount_;
  if (!scanDirect_) {
    scanRow_ = (n + 3) & ~size_t{3};
    if (scanFields_.size() < 6 * scanRow_) scanFields_.resize(6 * scanRow_);
    if (scanSlotAt_.size() < scanRow_) scanSlotAt_.resize(scanRow_);
  }
  const ScanRows<float> rows(scanFields_.data(), scanRow_);
  float* const lo = rows.lo;
  float* const hi = rows.hi;
  uint32_t* const slotAt = scanSlotAt_.data();
  const uint32_t* const slots = scanSlots_.data();
  const uint32_t* const bucketOf = scanBucket_.data();
  if (!scanDirect_) {
    for (uint32_t b = 0; b < buckets; ++b) start[b + 1] += start[b];
    scanFill_.assign(start, start + buckets);
    uint32_t* const fill = scanFill_.data();
    // The slots into the buckets first (one small array), then the fields in bucket order: six
    // rows written one after another, not six places at random.
    for (size_t k = 0; k < n; ++k) slotAt[fill[bucketOf[k]]++] = slots[k];
    for (size_t at = 0; at < n; ++at) rows.Put(at, keys_[slotAt[at]]);
  }
  // The room up to the next four: a NaN meets nothing.
  for (size_t at = n; at < ((n + 3) & ~size_t{3}); ++at) {
    lo[at] = hi[at] = rows.lo0[at] = rows.lo1[at] = rows.hi0[at] = rows.hi1[at] = NAN;
    slotAt[at] = 0;
  }
  // Where the entries lie along the axis (for a partner that covers them all), the longest
  // of them (a partner's reach back) and whether each is clean: a NaN length is not, nor is an
  // infinite interval that ends where it starts (rare enough to be sorted instead).
  float low = INFINITY, high = -INFINITY, longest = 0;
  bool clean = true;
  size_t at = 0;
#if defined(__SSE2__)
  if (n >= 4) {
    __m128 lows = _mm_loadu_ps(lo), highs = _mm_loadu_ps(hi);
    __m128 lengths = _mm_sub_ps(highs, lows);
    __m128 longests = lengths, cleans = _mm_cmpge_ps(lengths, _mm_setzero_ps());
    for (at = 4; at + 4 <= n; at += 4) {
      const __m128 l = _mm_loadu_ps(lo + at), h = _mm_loadu_ps(hi + at), length = _mm_sub_ps(h, l);
      lows = _mm_min_ps(lows, l);
      highs = _mm_max_ps(highs, h);
      longests = _mm_max_ps(longests, length);
      cleans = _mm_and_ps(cleans, _mm_cmpge_ps(length, _mm_setzero_ps()));
    }
    float l[4], h[4], g[4];
    _mm_storeu_ps(l, lows);
    _mm_storeu_ps(h, highs);
    _mm_storeu_ps(g, longests);
    low = std::min(std::min(l[0], l[1]), std::min(l[2], l[3]));
    high = std::max(std::max(h[0], h[1]), std::max(h[2], h[3]));
    longest = std::max(std::max(g[0], g[1]), std::max(g[2], g[3]));
    clean = _mm_movemask_ps(cleans) == 0xf;
  }
#endif
  for (; at < n; ++at) {
    low = std::min(low, lo[at]);
    high = std::max(high, hi[at]);
    const float length = hi[at] - lo[at];
    longest = std::max(longest, length);
    clean &= length >= 0;
  }
  scanLow_ = low;
  scanHigh_ = high;
  scanReach_ = static_cast<double>(longest) * (1 + 1e-6);
  // Next step's buckets: past the outer 1/32 of the starts at each end, which are few and far
  // apart (a runner left behind), taken from the bucket order (off by a bucket at most).
  scanLowest_ = low;
  scanHighest_ = high;
  if (!scanDirect_ && n >= 64 && lo[n / 32] < lo[n - 1 - n / 32]) {
    scanLowest_ = lo[n / 32];
    scanHighest_ = lo[n - 1 - n / 32];
  }
  // Where an interval is not clean, its place in the order decides what it meets.
  if (!clean) SortScanned();
}

void PhysicsWorld::SortScanned() {
  // The same numbers as the sort's, from slot order: spread along the list's own starts.
  const size_t n = scanCount_;
  if (scanKeys_.size() < 2 * n) scanKeys_.resize(2 * n);
  uint64_t* const nums = scanKeys_.data();
  float low = INFINITY, high = -INFINITY;
  const uint32_t* const slots = scanDirect_ ? scanSlotAt_.data() : scanSlots_.data();
  for (size_t k = 0; k < n; ++k) {
    const SweepEntry& e = keys_[slots[k]];
    nums[k] = (uint64_t{OrderedBits(e.lo)} << 32) | e.slot;
    low = std::min(low, e.lo);
    high = std::max(high, e.lo);
  }
  uint64_t* sortedNums = nums;
  if (n >= 64 && high > low) {
    Spread(nums, nums + n, n, low, high, spreadStart_, spreadBucket_);
    sortedNums = nums + n;
  }
  MendOrder(sortedNums, n);
  std::vector<SweepEntry>& list = moving_[scanList_ / 2];
  list.resize(n);
  float longest = 0;
  for (size_t k = 0; k < n; ++k) {
    const SweepEntry& e = keys_[static_cast<uint32_t>(sortedNums[k])];
    list[k] = e;
    longest = std::max(longest, e.hi - e.lo);
  }
  reach_[scanList_] = static_cast<double>(longest) * (1 + 1e-6);
  scanSorted_ = true;
}

void PhysicsWorld::ChooseAxis() {
  // What the sweep costs is the pairs it meets along its axis: those of the layer pairs that
  // collide, between lists it sweeps. They are counted along each axis between evenly spaced
  // samples of the lists, scaled up to the lists' sizes. A squad between two walls as long as
  // the track meets both walls with every runner along the track, only its edge across it.
  constexpr size_t kSample = 16;
  // An entry's interval along each axis: the sweep's own, or one of the other two in x, y, z order.
  auto interval = [this](const SweepEntry& e, int axis, float* lo, float* hi) {
    if (axis == axis_) {
      *lo = e.lo;
      *hi = e.hi;
      return;
    }
    const int across = axis < axis_ ? axis : axis - 1;
    *lo = e.crossLo[across];
    *hi = e.crossHi[across];
  };
  double pairs[3] = {0, 0, 0};
  auto count = [&](const std::vector<SweepEntry>& a, const std::vector<SweepEntry>& b, bool self) {
    const size_t na = std::min(a.size(), kSample), nb = std::min(b.size(), kSample);
    if (na == 0 || nb == 0) return;
    size_t met[3] = {0, 0, 0}, tried = 0;
    for (size_t i = 0; i < na; ++i) {
      const SweepEntry& p = a[i * a.size() / na];
      for (size_t j = self ? i + 1 : 0; j < nb; ++j) {
        const SweepEntry& q = b[j * b.size() / nb];
        ++tried;
        for (int axis = 0; axis < 3; ++axis) {
          float plo, phi, qlo, qhi;
          interval(p, axis, &plo, &phi);
          interval(q, axis, &qlo, &qhi);
          met[axis] += (plo <= qhi) & (qlo <= phi);
        }
      }
    }
    if (tried == 0) return;
    const double all = self ? 0.5 * static_cast<double>(a.size()) * static_cast<double>(a.size() - 1)
                            : static_cast<double>(a.size()) * static_cast<double>(b.size());
    for (int axis = 0; axis < 3; ++axis)
      pairs[axis] += all * static_cast<double>(met[axis]) / static_cast<double>(tried);
  };
  for (int la = 0; la < kLayerCount; ++la) {
    if (!((layersPresent_ >> la) & 1u)) continue;
    if (LayersCollide(la, la)) {
      count(moving_[la], moving_[la], true);
      count(moving_[la], still_[la], false);
    }
    for (int lb = la + 1; lb < kLayerCount; ++lb) {
      if (!((layersPresent_ >> lb) & 1u) || !LayersCollide(la, lb)) continue;
      count(moving_[la], moving_[lb], false);
      count(moving_[la], still_[lb], false);
      count(still_[la], moving_[lb], false);
    }
  }
  int best = axis_;
  for (int axis = 0; axis < 3; ++axis)
    if (pairs[axis] < pairs[best]) best = axis;
  // A new axis costs one full sort: worth it only for a clear gain, and not back and forth.
  if (best != axis_ && pairs[best] < 0.67 * pairs[axis_] && pairs[axis_] - pairs[best] > kAxisMargin) {
    axis_ = best;
    axisChanged_ = true;
  }
}

void PhysicsWorld::ConsiderRun(const SweepEntry& a, const SweepEntry* run, size_t count) {
  // The lists never pair two still volumes (neither moved: last step's answer stands). The
  // boxes are tested for the whole run first, without a branch: which ones overlap follows no
  // pattern a branch could learn.
  stats_.candidatePairs += static_cast<int>(count);
  if (hits_.size() < count) hits_.resize(count);
  uint32_t* hits = hits_.data();
  size_t n = 0;
#if defined(__SSE2__)
  // The six comparisons as two of four lanes: a <= b is -b <= -a, so the lanes that compare
  // the other way take both sides negated (exact, and false with a NaN as the plain one is).
  static_assert(offsetof(SweepEntry, hi) == offsetof(SweepEntry, lo) + 4 &&
                offsetof(SweepEntry, crossHi) == offsetof(SweepEntry, crossLo) + 8);
  const __m128 flipAlong = _mm_setr_ps(0.0f, -0.0f, 0.0f, 0.0f);
  const __m128 flipAcross = _mm_setr_ps(0.0f, 0.0f, -0.0f, -0.0f);
  const __m128 bound = _mm_setr_ps(a.hi, -a.lo, 0.0f, 0.0f);
  const __m128 boundAcross = _mm_setr_ps(a.crossHi[0], a.crossHi[1], -a.crossLo[0], -a.crossLo[1]);
  for (size_t k = 0; k < count; ++k) {
    const SweepEntry& b = run[k];
    const __m128 along = _mm_xor_ps(_mm_loadu_ps(&b.lo), flipAlong);  // b.lo, -b.hi, (slot, flags)
    const __m128 across = _mm_xor_ps(_mm_loadu_ps(b.crossLo), flipAcross);
    const int met = (_mm_movemask_ps(_mm_cmple_ps(along, bound)) & 3) |
                    (_mm_movemask_ps(_mm_cmple_ps(across, boundAcross)) << 2);
    hits[n] = static_cast<uint32_t>(k);
    n += met == 0x3f;
  }
#else
  for (size_t k = 0; k < count; ++k) {
    const SweepEntry& b = run[k];
    hits[n] = static_cast<uint32_t>(k);
    n += (a.lo <= b.hi) & (b.lo <= a.hi) & (a.crossLo[0] <= b.crossHi[0]) & (b.crossLo[0] <= a.crossHi[0]) &
         (a.crossLo[1] <= b.crossHi[1]) & (b.crossLo[1] <= a.crossHi[1]);
  }
#endif
  // The shapes lie in the large slots: ask for them a few tests ahead.
  constexpr size_t kShapesAhead = 4;
  for (size_t h = 0; h < n; ++h) {
    if (h + kShapesAhead < n) {
      const char* ahead = reinterpret_cast<const char*>(&slots_[run[hits[h + kShapesAhead]].slot].shape);
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + sizeof(WorldShape) - 1);
    }
    Narrow(a, run[hits[h]]);
  }
}

void PhysicsWorld::Narrow(const SweepEntry& a, const SweepEntry& b) {
  NarrowSlots(a.slot, b.slot);
}

void PhysicsWorld::NarrowSlots(uint32_t first, uint32_t second) {
  if (bounds_[first].owner == bounds_[second].owner) return;
  ++stats_.narrowTests;
  if (ShapesOverlap(slots_[first].shape, slots_[second].shape)) found_.push_back(MakeContact(first, second));
}

template <class Visit>
void PhysicsWorld::EachPartner(Visit&& visit) const {
  const uint32_t layer = scanList_ / 2;
  for (uint32_t m = 0; m < kLayerCount; ++m) {
    if (m == layer || !((layersPresent_ >> m) & 1u) ||
        !LayersCollide(static_cast<int>(layer), static_cast<int>(m)))
      continue;
    for (const SweepEntry& e : moving_[m]) visit(e, m < layer);
    for (const SweepEntry& e : still_[m]) visit(e, m < layer);
  }
}

bool PhysicsWorld::PartnersClean() const {
  bool clean = true;
  EachPartner([&](const SweepEntry& e, bool) { clean &= e.lo <= e.hi; });
  return clean;
}

namespace {

#if defined(__SSE2__)
// How many of four lanes a movemask holds.
constexpr uint8_t kLanesSet[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
#endif

// The largest float not above d.
inline float FloatBelow(double d) {
  if (!(d >= -static_cast<double>(FLT_MAX))) return -INFINITY;  // a NaN too: below everything
  if (d > static_cast<double>(FLT_MAX)) return FLT_MAX;
  float f = static_cast<float>(d);
  if (static_cast<double>(f) > d) f = std::nextafter(f, -INFINITY);
  return f;
}

}  // namespace

void PhysicsWorld::ScanPartners() {
  // Each partner tests the scanned entries that start within its reach before it and not after
  // it ends: the pairs overlapping along the axis are counted as the sweep counts them, and
  // those whose boxes overlap are kept in the order the sweep would have tested them, and
  // tested after the pass. A partner of a layer below the scanned one was the first list of its
  // sweep: on equal starts its entry was taken first.
  scanHits_.clear();
  const ScanRows<const float> rows(scanFields_.data(), scanRow_);
  const float *const lo = rows.lo, *const hi = rows.hi, *const lo0 = rows.lo0, *const lo1 = rows.lo1;
  const float *const hi0 = rows.hi0, *const hi1 = rows.hi1;
  const uint32_t* const slotAt = scanSlotAt_.data();
  const uint32_t* const start = scanStart_.data();
  const float from = scanFrom_, scale = scanScale_, top = static_cast<float>(scanBuckets_ - 1);
  auto bucketOf = [=](float v) { return ScanBucketOf(v, from, scale, top); };
  int candidates = 0;
  size_t reaching = 0;
  EachPartner([&](const SweepEntry& p, bool first) {
    // Clear of every entry along the axis: nothing to count or test.
    if (p.hi < scanLow_ || scanHigh_ < p.lo) return;
    const uint32_t b0 = bucketOf(FloatBelow(static_cast<double>(p.lo) - scanReach_)), b1 = bucketOf(p.hi);
    // Whole fours: what lies outside the buckets cannot overlap, and is tested for nothing.
    const size_t begin = start[b0] & ~size_t{3}, end = start[b1 + 1];
    auto hit = [&](size_t at) {
      const bool partnerFirst = first ? p.lo <= lo[at] : !(lo[at] <= p.lo);
      scanHits_.push_back(partnerFirst ? ScanHit{p.slot, slotAt[at]} : ScanHit{slotAt[at], p.slot});
    };
    // One that covers every entry along the axis (a side wall as long as the track) does not
    // count for the layout: it tests them all either way.
    const bool covers = p.lo <= scanLow_ && scanHigh_ <= p.hi;
    if (!covers) ++reaching;
#if defined(__SSE2__)
    const __m128 pLo = _mm_set1_ps(p.lo), pHi = _mm_set1_ps(p.hi);
    const __m128 pLo0 = _mm_set1_ps(p.crossLo[0]), pLo1 = _mm_set1_ps(p.crossLo[1]);
    const __m128 pHi0 = _mm_set1_ps(p.crossHi[0]), pHi1 = _mm_set1_ps(p.crossHi[1]);
    if (covers) {
      // All of them meet it along the axis: only across is there anything to test, one axis
      // first.
      candidates += static_cast<int>(scanCount_);
      for (size_t i = 0; i < scanCount_; i += 4) {
        const __m128 across0 =
            _mm_and_ps(_mm_cmple_ps(pLo0, _mm_loadu_ps(hi0 + i)), _mm_cmple_ps(_mm_loadu_ps(lo0 + i), pHi0));
        if (_mm_movemask_ps(across0) == 0) continue;
        const __m128 across1 =
            _mm_and_ps(_mm_cmple_ps(pLo1, _mm_loadu_ps(hi1 + i)), _mm_cmple_ps(_mm_loadu_ps(lo1 + i), pHi1));
        for (auto met = static_cast<unsigned>(_mm_movemask_ps(_mm_and_ps(across0, across1))); met;
             met &= met - 1)
          hit(i + static_cast<size_t>(std::countr_zero(met)));
      }
      return;
    }
    for (size_t i = begin; i < end; i += 4) {
      const __m128 along =
          _mm_and_ps(_mm_cmple_ps(pLo, _mm_loadu_ps(hi + i)), _mm_cmple_ps(_mm_loadu_ps(lo + i), pHi));
      const int alongLanes = _mm_movemask_ps(along);
      if (alongLanes == 0) continue;
      candidates += kLanesSet[alongLanes];
      const __m128 across0 =
          _mm_and_ps(_mm_cmple_ps(pLo0, _mm_loadu_ps(hi0 + i)), _mm_cmple_ps(_mm_loadu_ps(lo0 + i), pHi0));
      const __m128 across1 =
          _mm_and_ps(_mm_cmple_ps(pLo1, _mm_loadu_ps(hi1 + i)), _mm_cmple_ps(_mm_loadu_ps(lo1 + i), pHi1));
      for (auto met = static_cast<unsigned>(_mm_movemask_ps(_mm_and_ps(along, _mm_and_ps(across0, across1))));
           met; met &= met - 1)
        hit(i + static_cast<size_t>(std::countr_zero(met)));
    }
#else
    for (size_t i = begin; i < end; ++i) {
      if (!((p.lo <= hi[i]) & (lo[i] <= p.hi))) continue;
      ++candidates;
      if ((p.crossLo[0] <= hi0[i]) & (lo0[i] <= p.crossHi[0]) & (p.crossLo[1] <= hi1[i]) &
          (lo1[i] <= p.crossHi[1]))
        hit(i);
    }
#endif
  });
  stats_.candidatePairs += candidates;
  scanReaching_ = reaching;
  // The shapes lie in the large slots: ask for them a few tests ahead.
  constexpr size_t kShapesAhead = 4;
  const size_t count = scanHits_.size();
  for (size_t h = 0; h < count; ++h) {
    if (h + kShapesAhead < count) {
      const ScanHit& ahead = scanHits_[h + kShapesAhead];
      for (uint32_t s : {ahead.first, ahead.second}) {
        const char* shape = reinterpret_cast<const char*>(&slots_[s].shape);
        __builtin_prefetch(shape);
        __builtin_prefetch(shape + sizeof(WorldShape) - 1);
        __builtin_prefetch(&bounds_[s].owner);
      }
    }
    NarrowSlots(scanHits_[h].first, scanHits_[h].second);
  }
}

void PhysicsWorld::SweepSelf(const std::vector<SweepEntry>& a) {
  for (size_t i = 0; i < a.size(); ++i) {
    size_t end = i + 1;
    while (end < a.size() && a[end].lo <= a[i].hi) ++end;
    if (end > i + 1) ConsiderRun(a[i], a.data() + i + 1, end - i - 1);
  }
}

namespace {

// Whether an entry of a list whose intervals are no longer than `reach` surely ends before `x`.
template <class Entry>
inline bool EndsBefore(const Entry& e, double reach, float x) {
  return static_cast<double>(e.lo) + reach < static_cast<double>(x);
}

}  // namespace

size_t PhysicsWorld::PastEnded(const std::vector<SweepEntry>& a, size_t i, double reach, float x) {
  // a[i] ends before x; so does every entry up to the first that may not (they start in
  // order). Found by doubling steps, then halving: a squad walked past a few still volumes
  // far apart costs a few looks per volume, not one per runner.
  size_t good = i, step = 1;
  size_t bad = a.size();
  while (good + step < a.size()) {
    if (!EndsBefore(a[good + step], reach, x)) {
      bad = good + step;
      break;
    }
    good += step;
    step *= 2;
  }
  while (bad - good > 1) {
    const size_t mid = good + (bad - good) / 2;
    if (EndsBefore(a[mid], reach, x))
      good = mid;
    else
      bad = mid;
  }
  return bad;
}

void PhysicsWorld::SweepBoth(const std::vector<SweepEntry>& a, double reachA,
                             const std::vector<SweepEntry>& b, double reachB) {
  // Two sorted lists swept together: each pair whose intervals overlap meets once. An entry
  // that ends before the other list's next one starts meets nothing: such entries are passed
  // over together, not one at a time, found by the longest interval of their list.
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i].lo <= b[j].lo) {
      if (EndsBefore(a[i], reachA, b[j].lo)) {
        i = PastEnded(a, i, reachA, b[j].lo);
        continue;
      }
      size_t end = j;
      while (end < b.size() && b[end].lo <= a[i].hi) ++end;
      if (end > j) ConsiderRun(a[i], b.data() + j, end - j);
      ++i;
    } else {
      if (EndsBefore(b[j], reachB, a[i].lo)) {
        j = PastEnded(b, j, reachB, a[i].lo);
        continue;
      }
      size_t end = i;
      while (end < a.size() && a[end].lo <= b[j].hi) ++end;
      if (end > i) ConsiderRun(b[j], a.data() + i, end - i);
      ++j;
    }
  }
}

void PhysicsWorld::FindPairs() {
  found_.clear();
  // A partner without a clean interval: the scanned list is sorted and swept after all.
  if (scanList_ != kNoList && !scanSorted_ && !PartnersClean()) SortScanned();
  for (int la = 0; la < kLayerCount; ++la) {
    if (!((layersPresent_ >> la) & 1u)) continue;
    if (LayersCollide(la, la)) {
      SweepSelf(moving_[la]);
      SweepBoth(moving_[la], reach_[ListOf(la, false)], still_[la], reach_[ListOf(la, true)]);
    }
    for (int lb = la + 1; lb < kLayerCount; ++lb) {
      if (!((layersPresent_ >> lb) & 1u) || !LayersCollide(la, lb)) continue;
      const double movingA = reach_[ListOf(la, false)], stillA = reach_[ListOf(la, true)];
      const double movingB = reach_[ListOf(lb, false)], stillB = reach_[ListOf(lb, true)];
      SweepBoth(moving_[la], movingA, moving_[lb], movingB);
      SweepBoth(moving_[la], movingA, still_[lb], stillB);
      SweepBoth(still_[la], stillA, moving_[lb], movingB);
    }
  }
  if (scanList_ != kNoList && !scanSorted_) ScanPartners();
}

bool PhysicsWorld::LiveThisStep(const Contact& c) const {
  // From the packed copies by slot, not the large slots: the serials and what the refresh
  // found live. Only when a volume was switched off since the last step are the slots read.
  if (serials_[c.slotLo] != static_cast<uint32_t>(c.key >> 32) ||
      serials_[c.slotHi] != static_cast<uint32_t>(c.key & 0xffffffffu))
    return false;
  if (!keys_[c.slotLo].live || !keys_[c.slotHi].live) return false;
  return switchedOff_.empty() || (!slots_[c.slotLo].switchedOff && !slots_[c.slotHi].switchedOff);
}

void PhysicsWorld::SortByKey(std::vector<Contact>& v, std::vector<Contact>& spare) {
  // Hundreds of contacts a step, in the sweep's order: a comparison sort spends most of its
  // time on branches it cannot predict. Keys are unique, so a radix sort gives the same order.
  // It sorts a byte at a time, least significant first.
  const size_t n = v.size();
  if (n < 64) {
    std::sort(v.begin(), v.end(), [](const Contact& a, const Contact& b) { return a.key < b.key; });
    return;
  }
  // Each half of a key taken from the smallest of its kind, and the two packed tight: the same
  // order in as few bytes as the serials of this step's contacts span.
  uint32_t minHigh = ~uint32_t{0}, maxHigh = 0, minLow = ~uint32_t{0}, maxLow = 0;
  for (const Contact& c : v) {
    const auto high = static_cast<uint32_t>(c.key >> 32), low = static_cast<uint32_t>(c.key);
    minHigh = std::min(minHigh, high);
    maxHigh = std::max(maxHigh, high);
    minLow = std::min(minLow, low);
    maxLow = std::max(maxLow, low);
  }
  const int lowBits = std::bit_width(maxLow - minLow);
  const int bits = lowBits + std::bit_width(maxHigh - minHigh);
  auto packed = [=](uint64_t key) {
    return (((key >> 32) - minHigh) << lowBits) | ((key & 0xffffffffu) - minLow);
  };
  if (spare.size() < n) spare.resize(n);
  Contact* from = v.data();
  Contact* to = spare.data();
  for (int shift = 0; shift < bits; shift += 8) {
    size_t start[256] = {};
    for (size_t k = 0; k < n; ++k) ++start[(packed(from[k].key) >> shift) & 0xffu];
    size_t at = 0;
    for (size_t& s : start) {
      const size_t c = s;
      s = at;
      at += c;
    }
    for (size_t k = 0; k < n; ++k) to[start[(packed(from[k].key) >> shift) & 0xffu]++] = from[k];
    std::swap(from, to);
  }
  if (from != v.data()) std::copy(from, from + n, v.data());
}

void PhysicsWorld::DiffContacts() {
  // Pairs of two static volumes were not tested: they keep last step's answer. They come in
  // key order already; only the tested ones need sorting before the two are merged.
  auto byKey = [](const Contact& a, const Contact& b) { return a.key < b.key; };
  SortByKey(found_, sortSpare_);
  const auto tested = static_cast<std::ptrdiff_t>(found_.size());
  // A pair that holds and is live this step has both entries written by this refresh.
  // The higher serial is mostly a runner, which moves: looked at first.
  for (const Contact& c : contacts_)
    if (keys_[c.slotHi].isStatic && keys_[c.slotLo].isStatic && LiveThisStep(c)) found_.push_back(c);
  std::inplace_merge(found_.begin(), found_.begin() + tested, found_.end(), byKey);

  // Room for every event there can be, written by index; the room is kept from step to step,
  // so it is not cleared again each time.
  if (events_.size() < contacts_.size() + found_.size()) events_.resize(contacts_.size() + found_.size());
  size_t events = 0;
  size_t i = 0, j = 0;
  while (i < contacts_.size() || j < found_.size()) {
    if (j == found_.size() || (i < contacts_.size() && contacts_[i].key < found_[j].key)) {
      // Gone from the set: an exit, unless a volume went away or was switched off.
      if (LiveThisStep(contacts_[i])) events_[events++] = {EventKind::Exit, false, contacts_[i]};
      ++i;
    } else if (i == contacts_.size() || found_[j].key < contacts_[i].key) {
      events_[events++] = {EventKind::Enter, false, found_[j]};
      ++j;
    } else {
      // Switched off and on since the last step: the pair enters anew. Found again, both
      // volumes are live now under the same serials, in the same slots: only that is left of
      // LiveThisStep.
      const Contact& c = contacts_[i];
      const bool fresh =
          !switchedOff_.empty() && (slots_[c.slotLo].switchedOff || slots_[c.slotHi].switchedOff);
      events_[events++] = {fresh ? EventKind::Enter : EventKind::Stay, false, found_[j]};
      ++i;
      ++j;
    }
  }
  eventCount_ = events;
  contacts_.swap(found_);
  stats_.contacts = static_cast<int>(contacts_.size());
}

void PhysicsWorld::ResolveBodies() {
  for (size_t k = 0; k < eventCount_; ++k) {
    Event& e = events_[k];
    // The lower slot's fields first: a pair of a side wall (neither body nor solid) and a
    // runner then reads nothing of the runner's slot. The kind is looked at only after: a
    // wall's enters and exits come mixed, in no order a branch could learn, and an exit's slots
    // are those of volumes live at this step's refresh.
    VolumeSlot& a = slots_[e.c.slotLo];
    VolumeSlot& b = slots_[e.c.slotHi];
    bool aStops = a.bodyStep == step_ && b.solid;
    bool bStops = a.solid && b.bodyStep == step_;
    if (!aStops && !bStops) continue;
    if (e.kind == EventKind::Exit) continue;
    e.touch = true;
    // Two bodies share the way out.
    float share = aStops && bStops ? 0.5f : 1.0f;
    auto stop = [&](VolumeSlot& body, Aabb& box, const VolumeSlot& solid) {
      Vec3 n;
      float depth;
      if (!PushOut(body.shape, solid.shape, &n, &depth)) return;
      Body* rb = body.owner->GetComponent<Body>();
      if (depth > kRestingOverlap) {
        Vec3 delta = n * ((depth - kRestingOverlap) * share);
        body.owner->SetPosition(body.owner->Position() + delta);
        body.shape.center += delta;
        box.min += delta;
        box.max += delta;
      }
      if (!rb) return;
      if (e.kind == EventKind::Enter) {
        rb->velocity = {};
      } else {
        float vn = Dot(rb->velocity, n);
        if (vn < 0) rb->velocity -= n * vn;
      }
    };
    if (aStops) stop(a, bounds_[e.c.slotLo].box, b);
    if (bStops) stop(b, bounds_[e.c.slotHi].box, a);
  }
}

void PhysicsWorld::Report() {
  // Callbacks may destroy objects, switch volumes off or spawn new ones: nothing is held
  // across a call but slot numbers and serials, checked again before every report. Until a
  // volume goes or is switched off, every pair is as live as the refresh found it, and the
  // checks (a few scattered loads each) are skipped.
  //
  // What each object's sends return at once for is kept by slot (for the volume's serial), so a
  // report that would call nothing on an object does not read it: a runner takes no stays or
  // exits, and no enters from a side wall. It is forgotten whenever a behaviour is attached.
  const uint64_t quiet = volumesGone_;
  const size_t count = eventCount_;
  eventCount_ = 0;
  if (skips_.size() < slots_.size()) skips_.resize(slots_.size());
  if (SceneObject::ContactHookResets() != skipsTaken_) ForgetSkips();
  for (size_t i = 0; i < count; ++i) {
    Event e = events_[i];
    uint32_t serLo = static_cast<uint32_t>(e.c.key >> 32);
    uint32_t serHi = static_cast<uint32_t>(e.c.key & 0xffffffffu);
    auto deliver = [&](bool toLo, uint8_t hook, auto send) __attribute__((always_inline)) {
      // A hook the object takes nowhere needs neither object read, nor the volumes resolved: a
      // volume gone since would return here too.
      const uint32_t serial = toLo ? serLo : serHi;
      ReportSkip& kept = skips_[toLo ? e.c.slotLo : e.c.slotHi];
      const bool keptHolds = kept.serial == serial && kept.epoch == skipsEpoch_;
      if (keptHolds && (kept.skip.emptyHooks & hook)) return;
      SceneObject* a;
      SceneObject* b;
      if (volumesGone_ == quiet) {
        a = bounds_[e.c.slotLo].owner;
        b = bounds_[e.c.slotHi].owner;
      } else {
        TriggerVolume* va = Resolve(e.c.slotLo, serLo);
        TriggerVolume* vb = Resolve(e.c.slotHi, serHi);
        if (!va || !vb || !va->IsActiveAndEnabled() || !vb->IsActiveAndEnabled()) return;
        a = &va->Owner();
        b = &vb->Owner();
      }
      SceneObject& self = toLo ? *a : *b;
      SceneObject& other = toLo ? *b : *a;
      if (keptHolds && kept.skip.Skips(hook, other)) return;
      kept = {serial, self.ContactSkipNow(), skipsEpoch_};
      send(self, other);
      if (SceneObject::ContactHookResets() != skipsTaken_) ForgetSkips();
    };
    auto both = [&](uint8_t hook, auto send) __attribute__((always_inline)) {
      deliver(true, hook, send);
      deliver(false, hook, send);
    };
    switch (e.kind) {
      case EventKind::Enter:
        both(hook::kContactEnter,
             [](SceneObject& self, SceneObject& other) { self.SendContactEnter(other); });
        if (e.touch)
          both(hook::kBodyTouch, [](SceneObject& self, SceneObject& other) { self.SendBodyTouch(other); });
        break;
      case EventKind::Stay:
        both(hook::kContactStay, [](SceneObject& self, SceneObject& other) { self.SendContactStay(other); });
        break;
      case EventKind::Exit:
        both(hook::kContactExit, [](SceneObject& self, SceneObject& other) { self.SendContactExit(other); });
        break;
    }
  }
}

// Only when the count comes round again are the kept entries cleared: one taken 65,535 forgets
// ago would hold again.
void PhysicsWorld::ForgetSkips() {
  skipsTaken_ = SceneObject::ContactHookResets();
  if (++skipsEpoch_ != 0) return;
  std::fill(skips_.begin(), skips_.end(), ReportSkip{});
  skipsEpoch_ = 1;
}

void PhysicsWorld::Step2D() {
  // UI volumes are few: every pair is tested.
  std::vector<uint32_t> live;
  for (uint32_t i = 0; i < slots2D_.size(); ++i) {
    Slot2D& s = slots2D_[i];
    if (!s.volume) continue;
    s.live = s.volume->IsActiveAndEnabled();
    if (!s.live) continue;
    s.layer = LayerOf(s.volume->Owner(), &s.warned, "TriggerVolume2D");
    Vec3 p = s.volume->Owner().Position();
    s.center = {p.x, p.y};
    live.push_back(i);
  }
  auto overlap = [](const Slot2D& a, const Slot2D& b) {
    const TriggerVolume2D& va = *a.volume;
    const TriggerVolume2D& vb = *b.volume;
    using S = TriggerVolume2D::Shape;
    Vec2 d = b.center - a.center;
    if (va.shape == S::Circle && vb.shape == S::Circle) {
      float r = std::fabs(va.radius) + std::fabs(vb.radius);
      return d.x * d.x + d.y * d.y <= r * r;
    }
    if (va.shape == S::Rect && vb.shape == S::Rect)
      return std::fabs(d.x) <= 0.5f * (std::fabs(va.size.x) + std::fabs(vb.size.x)) &&
             std::fabs(d.y) <= 0.5f * (std::fabs(va.size.y) + std::fabs(vb.size.y));
    const TriggerVolume2D& rect = va.shape == S::Rect ? va : vb;
    const TriggerVolume2D& circle = va.shape == S::Rect ? vb : va;
    Vec2 rel = va.shape == S::Rect ? d : Vec2{-d.x, -d.y};  // circle centre relative to the rect
    float hx = 0.5f * std::fabs(rect.size.x), hy = 0.5f * std::fabs(rect.size.y);
    float qx = rel.x - std::clamp(rel.x, -hx, hx), qy = rel.y - std::clamp(rel.y, -hy, hy);
    return qx * qx + qy * qy <= circle.radius * circle.radius;
  };
  found2D_.clear();
  for (size_t i = 0; i < live.size(); ++i)
    for (size_t j = i + 1; j < live.size(); ++j) {
      const Slot2D& a = slots2D_[live[i]];
      const Slot2D& b = slots2D_[live[j]];
      if (&a.volume->Owner() == &b.volume->Owner() || !LayersCollide(a.layer, b.layer)) continue;
      if (!overlap(a, b)) continue;
      bool lo = a.serial < b.serial;
      found2D_.push_back({Key(a.serial, b.serial), lo ? live[i] : live[j], lo ? live[j] : live[i]});
    }
  std::sort(found2D_.begin(), found2D_.end(),
            [](const Contact& a, const Contact& b) { return a.key < b.key; });

  auto holds = [&](const Contact& c) {
    const Slot2D& a = slots2D_[c.slotLo];
    const Slot2D& b = slots2D_[c.slotHi];
    return a.serial == (c.key >> 32) && b.serial == (c.key & 0xffffffffu) && !a.switchedOff && !b.switchedOff;
  };
  std::vector<Contact> enters;
  size_t i = 0;
  for (const Contact& c : found2D_) {
    while (i < contacts2D_.size() && contacts2D_[i].key < c.key) ++i;
    bool had = i < contacts2D_.size() && contacts2D_[i].key == c.key && holds(contacts2D_[i]);
    if (!had) enters.push_back(c);
  }
  contacts2D_.swap(found2D_);
  for (Slot2D& s : slots2D_) s.switchedOff = false;

  for (const Contact& c : enters) {
    uint32_t serLo = static_cast<uint32_t>(c.key >> 32), serHi = static_cast<uint32_t>(c.key & 0xffffffffu);
    auto resolve = [&](uint32_t slot, uint32_t serial) -> TriggerVolume2D* {
      const Slot2D& s = slots2D_[slot];
      return s.volume && s.serial == serial && s.volume->IsActiveAndEnabled() ? s.volume : nullptr;
    };
    for (int side = 0; side < 2; ++side) {
      TriggerVolume2D* a = resolve(c.slotLo, serLo);
      TriggerVolume2D* b = resolve(c.slotHi, serHi);
      if (!a || !b) break;
      if (side == 0)
        a->Owner().SendContact2D(b->Owner());
      else
        b->Owner().SendContact2D(a->Owner());
    }
  }
}

}  // namespace platform
