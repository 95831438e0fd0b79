#include "platform/core/SceneObject.h"

#include <algorithm>
#include <bit>

#include "platform/core/Assert.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"

namespace platform {

SceneObject::~SceneObject() {
  if (turnPending_) DropTurnNow();
  if (!childrenDirty_ && parent_) --parent_->freshKids_;
  // Children first, then components, each detaching from its subsystem.
  children_.clear();
  for (auto& c : components_) c->OnDetach();
  components_.clear();
}

// ---- Component ----

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (owner_ && GetRuntime()) GetRuntime()->OnEnabledChanged(*this);
}

// ---- activity ----

bool SceneObject::ParentActive() const {
  if (isTemplate_) return false;
  if (!parent_) return GetRuntime() != nullptr;
  return parent_->activeInHierarchy_;
}

void SceneObject::SetName(std::string n) {
  if (GetRuntime())
    GetRuntime()->Renamed(*this, std::move(n));
  else
    name_ = std::move(n);
}

void SceneObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  if (GetRuntime()) GetRuntime()->OnActiveChanged(*this);
}

void SceneObject::RecomputeActive() {
  activeInHierarchy_ = activeSelf_ && !isTemplate_ && ParentActive();
  if (Runtime* rt = GetRuntime())
    for (Behaviour* b : behaviours_) rt->HookStateChanged(*b);
  for (auto& ch : children_) ch->RecomputeActive();
}

void SceneObject::KeepAcrossLoads() {
  // Only roots survive loads; a child goes with its parent.
  if (parent_) SetParent(nullptr);
  keepAcrossLoads_ = true;
}

// ---- transform ----

void SceneObject::Refresh() const {
  CatchUp();
  if (!worldValid_) UpdateWorld();
}

void SceneObject::UpdateWorld() const {
  if (turnPending_) ResolveTurn();  // a pending turn leaves the placement invalid
  if (parent_) {
    const WorldPlacement& p = parent_->World();
    parent_->ClearChildrenDirty();
    world_.pos = p.pos + p.rot * Scale(p.scale, localPosition_);
    world_.rot = p.rot * localRotation_;
    world_.scale = Scale(p.scale, localScale_);
  } else {
    world_ = {localPosition_, localRotation_, localScale_};
  }
  worldValid_ = true;
}

// While this object's placement is valid so is its parent's: the same sums as UpdateWorld's.
void SceneObject::PlacedPositionChanged() {
  if (turnPlaced_) SettleTurn();
  if (!worldValid_) {  // its children are dirty already
    turnKeepsWorld_ = false;
    return;
  }
  if (parent_) {
    const WorldPlacement& p = parent_->world_;
    world_.pos = p.pos + p.rot * Scale(p.scale, localPosition_);
  } else {
    world_.pos = localPosition_;
  }
  ++worldVersion_;
  MarkChildrenDirty();
}

void SceneObject::RotationChanged() {
  ++localVersion_;
  CatchUp();
  if (!worldValid_) return;
  world_.rot = parent_ ? parent_->world_.rot * localRotation_ : localRotation_;
  ++worldVersion_;
  MarkChildrenDirty();
}

void SceneObject::SetPosition(Vec3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  PositionChanged();
}

void SceneObject::SetRotation(Quat q) {
  Quat local = parent_ ? (parent_->Rotation().Inverse() * q).Normalized() : q.Normalized();
  if (turnPending_) DropTurn();
  localRotation_ = local;
  RotationChanged();
}

Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
  const WorldPlacement& w = World();
  Vec3 q = w.rot.Inverse() * (world - w.pos);
  auto safe = [](float v, float s) { return std::fabs(s) > 1e-12f ? v / s : 0.0f; };
  return {safe(q.x, w.scale.x), safe(q.y, w.scale.y), safe(q.z, w.scale.z)};
}

void SceneObject::LookAt(Vec3 worldPoint) {
  Runtime* rt = GetRuntime();
  CatchUp();
  if (rt && parent_ && !worldValid_ && !turnPending_ && childrenDirty_) {
    // A runner after its parent moved: the turn sets the world rotation, and the position (for the
    // direction) and the scale come from UpdateWorld's sums with the parent's placement of now.
    // Both are worked out with the other turns, from a copy of that placement. Its children are
    // dirty already, as placing and marking it again would leave them.
    const WorldPlacement* p = &parent_->World();
    Runtime::PlacedTurns& batch = rt->placedTurns_;
    if (batch.n > 0 && !batch.Holds(worldPoint, p->pos, p->rot, p->scale)) {
      // Another parent or point: the batch so far is worked out first, and what it changed is seen.
      rt->ResolveTurns();
      CatchUp();
      p = &parent_->World();
    }
    parent_->ClearChildrenDirty();
    PendPlacedTurn(*rt, worldPoint, *p);
    if (batch.n == Runtime::PlacedTurns::kMax) rt->ResolveTurns();
    return;
  }
  Vec3 d = worldPoint - Position();
  if (d.LengthSquared() < 1e-12f) return;
  if (!rt) {
    SetRotation(Quat::LookRotation(d));
    return;
  }
  PendTurn(*rt, {d, parent_ ? parent_->Rotation() : Quat{}, parent_ != nullptr});
  // What RotationChanged does, but the placement stays invalid until the turn is worked out.
  ++localVersion_;
  bool wasValid = worldValid_;
  MarkDirty();
  turnKeepsWorld_ = wasValid;
  // Worked out a few at a time while their objects are still in the cache, rather than in a pass
  // of its own over every object that turned. Any moment before the first read gives the same bits.
  constexpr size_t kTurnBatch = 16;
  if (rt->pendingTurns_.size() >= kTurnBatch) rt->ResolveTurns();
}

void SceneObject::LookAtEach(SceneObject* const* objs, size_t n, Vec3 worldPoint) {
  constexpr size_t kLanes = 16, kFewest = 4;
  for (size_t i = 0; i < n; i += kLanes) {
    const size_t m = std::min(kLanes, n - i);
    if (m >= kFewest && LookAtTogether(objs + i, m, worldPoint)) continue;
    for (size_t k = 0; k < m; ++k) objs[i + k]->LookAt(worldPoint);
  }
}

// Two kinds qualify, all of one kind: objects whose parent moved (the placed turns' case), and
// objects whose placement is valid (the regular turns' case). Either way they share a parent
// whose placement is valid and current, and none has a turn pending. Each one's catching up with
// the parent comes first, as in LookAt; it changes nothing but its own placement and what lies
// below it, so the LookAts that follow when they do not qualify give what they would have given.
// One listed twice turns twice, from where it stands, with the versions stepping twice: as the
// second LookAt would, which works out the first turn and starts another, the same.
bool SceneObject::LookAtTogether(SceneObject* const* objs, size_t m, Vec3 worldPoint) {
  Runtime* rt = objs[0]->GetRuntime();
  const SceneObject* p = objs[0]->parent_;
  if (!rt || !p || !p->worldValid_ || p->Behind()) return false;
  bool placed = false;
  // The local positions of placed ones, the directions of valid ones.
  float ax[16], ay[16], az[16];
  for (size_t k = 0; k < m; ++k) {
    SceneObject& o = *objs[k];
    if (o.turnPending_ || o.GetRuntime() != rt || o.parent_ != p) return false;
    o.CatchUp();
    if (k == 0) placed = !o.worldValid_;
    if (placed ? (o.worldValid_ || !o.childrenDirty_) : !o.worldValid_) return false;
    Vec3 a = o.localPosition_;
    if (!placed) {
      a = worldPoint - o.world_.pos;
      // LookAt leaves one on the point as it is; a turn not level is not one of the batch's.
      if (a.LengthSquared() < 1e-12f || !(a.y == 0)) return false;
    }
    ax[k] = a.x;
    ay[k] = a.y;
    az[k] = a.z;
  }
  // A short group repeats its last object in the lanes left, worked out and not used.
  for (size_t k = m; k < 16; ++k) {
    ax[k] = ax[m - 1];
    ay[k] = ay[m - 1];
    az[k] = az[m - 1];
  }
  const WorldPlacement& pw = p->world_;
  if (placed) {
    const TurnFrom from{pw.pos, 0, pw.rot, pw.scale, 0};
    Unset<PlacedTurn, 16> out;
    if (!PlacedLevelTurnsOfSixteen(from, worldPoint, ax, ay, az, out.at)) return false;
    p->ClearChildrenDirty();
    for (size_t k = 0; k < m; ++k) {
      // What PendPlacedTurn and then ResolveTurns do with the same sums.
      SceneObject& o = *objs[k];
      const PlacedTurn& r = out.at[k];
      o.world_.pos = r.pos;
      o.world_.scale = Scale(from.scale, o.localScale_);
      ++o.localVersion_;
      ++o.worldVersion_;
      o.localRotation_ = r.local;
      o.turnKeepsWorld_ = true;
      o.world_.rot = r.world;
      o.worldValid_ = true;
    }
    return true;
  }
  Unset<Quat, 16> local, world;
  LevelTurnsUnderOneOfSixteen(pw.rot, ax, ay, az, local.at, world.at);
  for (size_t k = 0; k < m; ++k) {
    // What LookAt's regular turn and then ResolveTurns do: the versions and the marking below at
    // the call, the rotation and the renewed placement once worked out.
    SceneObject& o = *objs[k];
    ++o.localVersion_;
    o.MarkDirtyNow();
    o.turnKeepsWorld_ = true;
    o.localRotation_ = local.at[k];
    o.world_.rot = world.at[k];
    o.worldValid_ = true;
  }
  return true;
}

void SceneObject::PendTurn(Runtime& rt, const TurnInputs& in) {
  Runtime::PendingTurn turn{this, in};
  if (turnPending_) {
    rt.pendingTurns_[turnIndex_] = turn;
  } else {
    turnIndex_ = static_cast<uint32_t>(rt.pendingTurns_.size());
    rt.pendingTurns_.push_back(turn);
    ++rt.liveTurns_;
    turnPending_ = true;
  }
}

void SceneObject::PendPlacedTurn(Runtime& rt, Vec3 point, const WorldPlacement& parent) {
  Runtime::PlacedTurns& batch = rt.placedTurns_;
  if (batch.n == 0) {
    batch.from = {parent.pos, 0, parent.rot, parent.scale, 0};
    batch.point = point;
  }
  const size_t i = batch.n++;
  batch.obj[i] = this;
  batch.lx[i] = localPosition_.x;
  batch.ly[i] = localPosition_.y;
  batch.lz[i] = localPosition_.z;
  turnIndex_ = static_cast<uint32_t>(i);
  ++rt.liveTurns_;
  turnPending_ = true;
  turnPlaced_ = true;
  // Nothing changed the placement but the turn, as long as nothing settles it early.
  turnKeepsWorld_ = true;
}

void SceneObject::SettleTurn() const {
  Runtime& rt = *GetRuntime();
  Runtime::PlacedTurns& batch = rt.placedTurns_;
  const PlacedTurnInputs in = batch.Inputs(turnIndex_);
  batch.obj[turnIndex_] = nullptr;
  turnPlaced_ = false;
  Vec3 pos = in.Position();
  world_.pos = pos;
  world_.scale = Scale(in.from.scale, localScale_);
  TurnInputs t = in.Turn(pos);
  if (PlacedTurnInputs::TooClose(t.dir)) {
    // On the point it looks at: only placed, as UpdateWorld would have.
    world_.rot = in.from.rot * localRotation_;
    worldValid_ = true;
    turnPending_ = false;
    if (--rt.liveTurns_ == 0) rt.ClearTurns();
    return;
  }
  // A turn like any other from here on, in the same count.
  turnIndex_ = static_cast<uint32_t>(rt.pendingTurns_.size());
  rt.pendingTurns_.push_back({const_cast<SceneObject*>(this), t});
  // As if placed and then turned: the versions step, and the placement is kept for the turn.
  ++localVersion_;
  ++worldVersion_;
}

void SceneObject::ResolveTurn() const {
  if (turnPlaced_) {
    SettleTurn();
    if (!turnPending_) return;
  }
  Runtime::PendingTurn& turn = GetRuntime()->pendingTurns_[turnIndex_];
  localRotation_ = turn.in.LocalRotation();
  DropTurnNow();
}

void SceneObject::DropTurnNow() const {
  Runtime& rt = *GetRuntime();
  if (turnPlaced_)
    rt.placedTurns_.obj[turnIndex_] = nullptr;
  else
    rt.pendingTurns_[turnIndex_].obj = nullptr;
  turnPending_ = false;
  turnPlaced_ = false;
  // Between frames nothing else empties the lists.
  if (--rt.liveTurns_ == 0) rt.ClearTurns();
}

// ---- hierarchy ----

int SceneObject::SiblingIndex() const {
  const auto* list = parent_ ? &parent_->children_ : (GetRuntime() ? &GetRuntime()->Roots() : nullptr);
  if (!list) return 0;
  // A copy just spawned asks for its place, which is the last.
  if (!list->empty() && list->back().get() == this) return static_cast<int>(list->size() - 1);
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == this) return static_cast<int>(i);
  return 0;
}

void SceneObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& list = parent_->children_;
  auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
  if (it == list.end()) return;
  std::unique_ptr<SceneObject> self = std::move(*it);
  list.erase(it);
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, std::move(self));
  if (GetRuntime()) GetRuntime()->HierarchyChanged();
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (auto& ch : children_)
    if (ch->name_ == name) return ch.get();
  return nullptr;
}

bool SceneObject::IsDescendantOf(const SceneObject& other) const {
  for (const SceneObject* p = parent_; p; p = p->parent_)
    if (p == &other) return true;
  return false;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  Runtime* rt = GetRuntime();
  SQ_ASSERT(rt && "only live objects can be re-parented");
  if (parent && (parent == this || parent->IsDescendantOf(*this))) return;  // would make a cycle
  Vec3 worldPos = Position();
  Quat worldRot = Rotation();
  Vec3 worldScale = LossyScale();

  std::unique_ptr<SceneObject> self;
  if (parent_) {
    auto& list = parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    self = std::move(*it);
    list.erase(it);
  } else {
    self = rt->TakeRoot(*this);
  }
  // The count of children with valid placements below them goes with the child.
  if (!childrenDirty_) {
    if (parent_) --parent_->freshKids_;
    if (parent) ++parent->freshKids_;
  }
  parent_ = parent;
  if (parent) epochSeen_ = parent->childEpoch_;
  Moved();
  if (parent) {
    parent->children_.push_back(std::move(self));
  } else {
    rt->AdoptRoot(std::move(self));
  }
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 ps = parent ? parent->LossyScale() : Vec3{1, 1, 1};
    auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  }
  rt->OnActiveChanged(*this);
}

// ---- components ----

void SceneObject::AttachComponent(std::unique_ptr<Component> c) {
  Component& ref = *c;
  ref.owner_ = this;
  components_.push_back(std::move(c));
  if (ref.isBehaviour_) {
    behaviours_.push_back(static_cast<Behaviour*>(&ref));
    emptyContactHooks_ = 0;
    enterTags_ = kEnterTagsUnknown;
    ++contactHookResets_;
  }
  if (GetRuntime()) GetRuntime()->OnComponentAttached(ref);
}

// A callback may destroy either object or deactivate this one: stop at once when it does,
// before the next behaviour is read from a freed list or handed a freed `other`. A behaviour
// whose hook is known to be the empty one is not called: it would change nothing the check
// before the next call reads. Once every behaviour here has it empty, none is visited.
// The behaviours known to leave it empty are kept by place in the list (the list only grows),
// so they are not read at all; and the check is made only where another behaviour may follow,
// so a report whose one taker comes last reads neither the registry nor `other`. Behaviours a
// callback adds get the next report, not this one.
//
// Most objects that take a contact hook have one behaviour left that may take it (a wall, a
// gate, a pickup): it is called straight away, with the one look the loop would make first.
inline uint16_t& SceneObject::KnownEmpty(uint8_t hook) {
  return knownEmpty_[std::countr_zero(hook) - std::countr_zero(uint8_t{Behaviour::kEmptyContactEnter})];
}

inline void SceneObject::NoteEmptyAt(size_t i, uint8_t hook) {
  uint16_t& known = KnownEmpty(hook);
  known = static_cast<uint16_t>(known | (1u << i));
  // One taker fewer: the enter's tags are looked for again.
  if (hook == Behaviour::kEmptyContactEnter) enterTags_ = kEnterTagsUnknown;
}

template <class Call>
void SceneObject::SendToBehaviours(SceneObject& other, uint8_t hook, Call call) {
  if (emptyContactHooks_ & hook) return;
  const size_t n = behaviours_.size();
  uint16_t& knownRef = KnownEmpty(hook);
  constexpr size_t kKnown = 16;
  if (n <= kKnown) {
    const uint32_t unknown = ~uint32_t{knownRef} & ((uint32_t{1} << n) - 1);
    if (unknown != 0 && (unknown & (unknown - 1)) == 0) {
      const int i = std::countr_zero(unknown);
      if (i > 0 && (!GetRuntime() || other.GetRuntime() != GetRuntime() || !ActiveInHierarchy())) return;
      Behaviour* b = behaviours_[static_cast<size_t>(i)];
      if (b->emptyHooks_ & hook) {
        NoteEmptyAt(static_cast<size_t>(i), hook);
        emptyContactHooks_ |= hook;
        return;
      }
      call(*b, other);
      return;
    }
  }
  SendToEach(other, hook, call);
}

template <class Call>
void SceneObject::SendToEach(SceneObject& other, uint8_t hook, Call call) {
  const size_t n = behaviours_.size();
  uint16_t& knownRef = KnownEmpty(hook);
  const uint32_t known = knownRef;  // as it stood before any call
  constexpr size_t kKnown = 16;
  // Whether a behaviour after place i is not known to leave the hook empty.
  auto unknownAfter = [&](size_t i) {
    if (n > kKnown) return true;
    const uint32_t all = (uint32_t{1} << n) - 1;
    return ((~known & all) >> (i + 1)) != 0;
  };
  Registry* reg = nullptr;
  Handle selfHandle, otherHandle;
  bool handles = false;
  bool called = false;  // a behaviour was called since the last check
  bool anyCalled = false, looked = false;
  for (size_t i = 0; i < n; ++i) {
    if (i < kKnown && ((known >> i) & 1u)) continue;
    if (called) {
      if (!reg || reg->Resolve(selfHandle) != this || reg->Resolve(otherHandle) != &other ||
          !ActiveInHierarchy())
        return;
      called = false;
    } else if (!anyCalled && i > 0 && !looked) {
      // Past the first place with nothing called yet, the send looks once as it does after a
      // call. Both objects exist and stay registered while they do: what it finds is whether
      // they share a registry and this one is active.
      if (!GetRuntime() || other.GetRuntime() != GetRuntime() || !ActiveInHierarchy()) return;
      looked = true;
    }
    Behaviour* b = behaviours_[i];
    if (b->emptyHooks_ & hook) {
      if (i < kKnown) NoteEmptyAt(i, hook);
      continue;
    }
    // Taken while both surely exist, for the check after the call.
    if (!handles && unknownAfter(i)) {
      reg = GetRegistry();
      selfHandle = GetHandle();
      otherHandle = other.GetHandle();
      handles = true;
    }
    call(*b, other);
    called = anyCalled = true;
  }
  if (!anyCalled) emptyContactHooks_ |= hook;
}

// The set of tags that every behaviour taking enters here acts on alone, if there is one (the
// same set for all); behaviours not yet known to leave the hook empty count as taking it.
uint8_t SceneObject::FindEnterTags() const {
  const ContactTags* found = nullptr;
  for (const Behaviour* b : behaviours_) {
    if (b->emptyHooks_ & Behaviour::kEmptyContactEnter) continue;
    const ContactTags* tags = b->ContactEnterTags();
    if (!tags || (found && tags != found)) return kEnterTagsNone;
    found = tags;
  }
  // With no taker the send learns that the hook is empty here.
  if (!found) return kEnterTagsNone;
  for (size_t k = 0; k < enterTagSets_.size(); ++k)
    if (enterTagSets_[k] == found) return static_cast<uint8_t>(k + kEnterTagsFirst);
  if (enterTagSets_.size() + kEnterTagsFirst > UINT8_MAX) return kEnterTagsNone;
  enterTagSets_.push_back(found);
  return static_cast<uint8_t>(enterTagSets_.size() - 1 + kEnterTagsFirst);
}

// Calling behaviours that act only on other tags would change nothing. An object whose takers
// are known to act on any tag goes straight to the send, which then needs no frame of its own.
void SceneObject::SendContactEnter(SceneObject& other) {
  if (emptyContactHooks_ & Behaviour::kEmptyContactEnter) return;
  if (enterTags_ != kEnterTagsNone) {
    SendEnterByTags(other);
    return;
  }
  SendToBehaviours(other, Behaviour::kEmptyContactEnter,
                   [](Behaviour& b, SceneObject& o) { b.OnContactEnter(o); });
}
void SceneObject::SendEnterByTags(SceneObject& other) {
  if (enterTags_ == kEnterTagsUnknown) enterTags_ = FindEnterTags();
  if (EnterPassesOver(enterTags_, other)) return;
  SendToBehaviours(other, Behaviour::kEmptyContactEnter,
                   [](Behaviour& b, SceneObject& o) { b.OnContactEnter(o); });
}
void SceneObject::SendContactStay(SceneObject& other) {
  SendToBehaviours(other, Behaviour::kEmptyContactStay,
                   [](Behaviour& b, SceneObject& o) { b.OnContactStay(o); });
}
void SceneObject::SendContactExit(SceneObject& other) {
  SendToBehaviours(other, Behaviour::kEmptyContactExit,
                   [](Behaviour& b, SceneObject& o) { b.OnContactExit(o); });
}
void SceneObject::SendBodyTouch(SceneObject& other) {
  SendToBehaviours(other, Behaviour::kEmptyBodyTouch, [](Behaviour& b, SceneObject& o) { b.OnBodyTouch(o); });
}
void SceneObject::SendContact2D(SceneObject& other) {
  SendToBehaviours(other, Behaviour::kEmptyContact2D, [](Behaviour& b, SceneObject& o) { b.OnContact2D(o); });
}

}  // namespace platform
