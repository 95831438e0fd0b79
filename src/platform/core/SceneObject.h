// A node of the scene graph: name, tag, active flag, transform, ordered children, components.
// Parents own their children; the runtime owns the roots and the templates.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vec.h"

namespace platform {

class Behaviour;
class Runtime;
struct TurnInputs;

// The tags of the other object on which a behaviour's enter hook acts, for a hook that does
// nothing on any other (see Behaviour::ContactEnterTags).
using ContactTags = std::span<const std::string_view>;

class SceneObject final : public Object {
 public:
  static const char* TypeName() { return "SceneObject"; }
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string n);
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) {
    layer_ = layer;
    ++layerEdits_;
  }
  // Steps with every SetLayer on any object, so that a copy of layers need not read them again
  // while it holds. A copied object takes its source's layer before its components attach.
  static uint64_t LayerEdits() { return layerEdits_; }

  // Own flag, and the effective one (all ancestors active, not a template, not unloaded).
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  bool IsTemplate() const { return isTemplate_; }
  bool IsMarkedForDestroy() const { return markedForDestroy_; }
  // The object (a root) stays when another scene is loaded.
  void KeepAcrossLoads();
  bool KeepsAcrossLoads() const { return keepAcrossLoads_; }

  // World placement.
  Vec3 Position() const { return World().pos; }
  void SetPosition(Vec3 p);
  Quat Rotation() const { return World().rot; }
  void SetRotation(Quat q);
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  Vec3 LossyScale() const { return World().scale; }

  // Placement relative to the parent.
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    PositionChanged();
  }
  Quat LocalRotation() const {
    if (turnPending_) ResolveTurn();
    return localRotation_;
  }
  void SetLocalRotation(Quat q) {
    if (turnPending_) DropTurn();
    localRotation_ = q;
    RotationChanged();
  }
  Vec3 LocalEulerAngles() const { return LocalRotation().EulerAngles(); }
  void SetLocalEulerAngles(Vec3 d) { SetLocalRotation(Quat::Euler(d)); }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    Moved();
  }

  // For caches of what is derived from the placement. The local version changes with every
  // change of this object's own placement or parent; the world version changes whenever the
  // world placement may have, own or above. Reading the world version brings the cached world
  // placement up to date, which is what lets the next change above be seen.
  uint32_t LocalTransformVersion() const {
    if (turnPlaced_) SettleTurn();
    return localVersion_;
  }
  uint32_t WorldTransformVersion() const {
    World();
    return worldVersion_;
  }

  Vec3 Forward() const { return Rotation() * Vec3{0, 0, 1}; }
  Vec3 Right() const { return Rotation() * Vec3{1, 0, 0}; }
  Vec3 Up() const { return Rotation() * Vec3{0, 1, 0}; }

  // Turns the forward axis (+z) toward a point, world up kept as up. No-op on the point itself.
  // The rotation is worked out when first read, or with the next few turns asked for, or once
  // the behaviours have run (a squad's square roots then overlap): from the direction and the
  // parent's rotation of the moment of the call, with the same sums as SetRotation's.
  void LookAt(Vec3 worldPoint);
  void LookAt(const SceneObject& target) { LookAt(target.Position()); }
  // LookAt(worldPoint) by each of the objects in turn, with the same results. A squad's runners
  // under one placed parent are turned together, sixteen at a time, and no turn of theirs is left
  // pending: their square roots overlap and nothing is kept for a later pass.
  static void LookAtEach(SceneObject* const* objs, size_t n, Vec3 worldPoint);
  // Moves along the object's own axes (rotation only, scale ignored).
  void Translate(Vec3 localDelta) { SetPosition(Position() + Rotation() * localDelta); }
  void TranslateWorld(Vec3 delta) { SetPosition(Position() + delta); }

  Vec3 TransformPoint(Vec3 local) const {
    const WorldPlacement& w = World();
    return w.pos + w.rot * Scale(w.scale, local);
  }
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }

  // Asks the cache for the placement and activity of the object, for a pass over many objects
  // that will reach this one a few steps later. Changes nothing.
  // Both lay in the first two lines (see the fields).
  [[gnu::always_inline]] void PrefetchPlacement() const {
    const char* p = reinterpret_cast<const char*>(this);
    __builtin_prefetch(p);
    __builtin_prefetch(p + 64);
  }
  // For a pass that only sets local positions: what SetLocalPosition reads and writes of an object
  // whose parent moved is one line.
  [[gnu::always_inline]] void PrefetchLocalPlacement() const {
    __builtin_prefetch(reinterpret_cast<const char*>(this) + 64, 1);
  }

  // Steps whenever the local position of one of the children is set (to anything). A pass over
  // the children that changed none of them knows, while this and the hierarchy hold, that it
  // would change none again.
  uint32_t ChildPositionsVersion() const { return childPositions_; }

  // Hierarchy. Children keep their order; a destroyed child stays listed until the frame ends.
  SceneObject* Parent() const { return parent_; }
  // Re-parents (nullptr makes a root). Keeps the world placement unless told otherwise.
  void SetParent(SceneObject* parent, bool keepWorld = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  // Inline: the squad's passes ask for each runner by index.
  SceneObject* Child(int i) const {
    return i >= 0 && i < ChildCount() ? children_[static_cast<size_t>(i)].get() : nullptr;
  }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  SceneObject* FindChild(std::string_view name) const;
  bool IsDescendantOf(const SceneObject& other) const;

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    AttachComponent(std::move(c));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Searches this object and then its descendants, depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy_ || isTemplate_)
      if (T* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  const std::vector<Behaviour*>& Behaviours() const { return behaviours_; }

  // What a contact send to the object returns at once for, without reading more of it: the
  // hooks none of its behaviours takes, and the one set of the other's tags its takers of enters
  // act on alone. Taken before a send it stays true of the object until a behaviour is attached
  // anywhere (ContactHookResets steps), so a caller with many reports may keep it instead of
  // reading the object again.
  struct ContactSkip {
    uint8_t emptyHooks = 0;
    uint8_t enterTags = kEnterTagsUnknown;
    // Whether the send of the hook (a hook:: flag) from `other` would call nothing.
    bool Skips(uint8_t hook, const SceneObject& other) const {
      return (emptyHooks & hook) || (hook == hook::kContactEnter && EnterPassesOver(enterTags, other));
    }
  };
  ContactSkip ContactSkipNow() const { return {emptyContactHooks_, enterTags_}; }
  static uint64_t ContactHookResets() { return contactHookResets_; }

  // Contacts and touches reach every behaviour on the object, enabled or not.
  void SendContactEnter(SceneObject& other);
  void SendContactStay(SceneObject& other);
  void SendContactExit(SceneObject& other);
  void SendBodyTouch(SceneObject& other);
  void SendContact2D(SceneObject& other);

 private:
  friend class Runtime;
  SceneObject() = default;
  void AttachComponent(std::unique_ptr<Component> c);
  template <class Call>
  void SendToBehaviours(SceneObject& other, uint8_t hook, Call call);
  // The behaviours by place (the first 16) known to leave a contact hook empty.
  uint16_t& KnownEmpty(uint8_t hook);
  // The behaviour at place i (below 16) was found to leave the hook empty.
  void NoteEmptyAt(size_t i, uint8_t hook);
  // The send's walk over every behaviour, for an object with more than one that may take it.
  template <class Call>
  [[gnu::noinline]] void SendToEach(SceneObject& other, uint8_t hook, Call call);
  uint8_t FindEnterTags() const;
  // The enter's send where the tags its takers act on are not yet known, or are one set.
  [[gnu::noinline]] void SendEnterByTags(SceneObject& other);
  // Whether an enter from `other` finds no behaviour acting on its tag, by what enterTags_ was.
  static bool EnterPassesOver(uint8_t enterTags, const SceneObject& other) {
    if (enterTags < kEnterTagsFirst) return false;
    const ContactTags& tags = *enterTagSets_[enterTags - kEnterTagsFirst];
    for (std::string_view t : tags)
      if (other.tag_ == t) return false;
    return true;
  }
  void RecomputeActive();
  bool ParentActive() const;

  // The world placement is cached and recomputed after a change here or above. A dirty object
  // has only dirty descendants, so marking stops at the first one already dirty.
  struct WorldPlacement {
    Vec3 pos;
    Quat rot;
    Vec3 scale{1, 1, 1};
  };
  const WorldPlacement& World() const {
    if (!worldValid_ || Behind()) Refresh();
    return world_;
  }
  void Refresh() const;
  void UpdateWorld() const;
  // A parent whose children have no valid placements below them marks them all dirty by
  // counting a new epoch instead of visiting each: a child catches up with its parent's epoch
  // on its next use, and only then counts as dirty (MarkDirty, with its version step). One level
  // suffices: a parent behind its own parent has only dirty or behind children.
  bool Behind() const { return parent_ && epochSeen_ != parent_->childEpoch_; }
  void CatchUp() const {
    if (Behind()) const_cast<SceneObject*>(this)->CatchUpNow();
  }
  void CatchUpNow() {
    epochSeen_ = parent_->childEpoch_;
    MarkDirtyNow();
  }
  // The parent keeps count of its children whose own children are not all dirty.
  void ClearChildrenDirty() const {
    if (!childrenDirty_) return;
    childrenDirty_ = false;
    if (parent_) ++parent_->freshKids_;
  }
  // Turns asked by LookAt and not yet worked out; see Runtime::PendingTurn.
  void PendTurn(Runtime& rt, const TurnInputs& in);
  // What LookAt and then working the turns out would do to each of 4 to 16 objects, done at once;
  // false, with nothing but their catching up done, unless they all qualify.
  static bool LookAtTogether(SceneObject* const* objs, size_t m, Vec3 worldPoint);
  void PendPlacedTurn(Runtime& rt, Vec3 point, const WorldPlacement& parent);
  void ResolveTurn() const;
  // Before anything else reads or changes the object, a placed turn does what the LookAt would have
  // done at the call with its placement: it turns, or it is too close to and only places.
  void SettleTurn() const;
  void DropTurn() const {
    if (turnPlaced_) SettleTurn();
    if (turnPending_) DropTurnNow();
  }
  void DropTurnNow() const;
  void MarkDirty() {
    CatchUp();
    MarkDirtyNow();
  }
  void MarkDirtyNow() {
    if (!worldValid_) {
      if (turnPlaced_) SettleTurn();
      if (!worldValid_) {
        turnKeepsWorld_ = false;
        return;
      }
    }
    worldValid_ = false;
    ++worldVersion_;
    MarkChildrenDirty();
  }
  void MarkChildrenDirty() {
    // Children nobody has read since the last time are dirty already: not visiting them saves
    // a cache miss per child on every move of a parent whose children are never looked at.
    if (childrenDirty_) return;
    childrenDirty_ = true;
    if (parent_) --parent_->freshKids_;
    if (freshKids_ == 0) {
      // A squad's runners, marked as the leader moves: each catches up when next used.
      ++childEpoch_;
      return;
    }
    // Runners are far apart on the heap: ask for the flags a few children ahead.
    constexpr size_t kAhead = 8;
    const size_t n = children_.size();
    for (size_t i = 0; i < n; ++i) {
      if (i + kAhead < n) __builtin_prefetch(&children_[i + kAhead]->worldValid_, 1);
      SceneObject& ch = *children_[i];
      ch.epochSeen_ = childEpoch_;
      ch.MarkDirtyNow();
    }
  }
  void Moved() {
    ++localVersion_;
    MarkDirty();
  }
  // A new local position or rotation. A cached placement is renewed in place (what the other
  // part does not depend on stays), so an object moved and turned every frame is placed once.
  // A position set on an object whose parent moved since (a squad's runners, glided after the
  // leader ran) only counts and catches up: that much is done here, without a call.
  void PositionChanged() {
    ++localVersion_;
    if (parent_) ++parent_->childPositions_;
    CatchUp();
    if (!turnPlaced_ && !worldValid_) {  // its children are dirty already
      turnKeepsWorld_ = false;
      return;
    }
    PlacedPositionChanged();
  }
  // The rest of PositionChanged, for an object with a placed turn or a valid placement.
  void PlacedPositionChanged();
  void RotationChanged();
  // What the passes over placements and activity read comes first, in as few cache lines as
  // will hold it; names, tags and components after. The first line past the base holds all a
  // runner's frame reads of it besides its world placement: the glide, the run, the turn and the
  // physics refresh each touch it first in turn, and a line more per runner per pass was a miss
  // more (the squad's working set does not fit in a core's cache). The turn flags share a byte
  // for that.
  mutable WorldPlacement world_;
  mutable bool worldValid_ = false;
  // Every child is dirty or behind (a new child starts dirty); cleared when one computes its
  // placement.
  mutable bool childrenDirty_ = true;
  bool activeInHierarchy_ = false;
  mutable bool turnPending_ : 1 = false;  // its entry in the runtime's pending turns is turnIndex_
  // Nothing but the pending turn changed a placement that was valid: working the turn out
  // renews it in place, as a turn at the call would have.
  mutable bool turnKeepsWorld_ : 1 = false;
  // The pending turn is a placed one, at turnIndex_ in Runtime::PlacedTurns: what the object looks at
  // from where, its placement and versions not yet worked out.
  mutable bool turnPlaced_ : 1 = false;
  mutable uint32_t epochSeen_ = 0;  // the parent's childEpoch_ caught up with
  mutable uint32_t localVersion_ = 0;
  mutable uint32_t worldVersion_ = 0;
  Vec3 localPosition_;
  mutable Quat localRotation_;  // written late by a pending turn
  Vec3 localScale_{1, 1, 1};
  SceneObject* parent_ = nullptr;
  // Read on the way into and out of a pending turn, a change of activity or of the hierarchy.
  mutable uint32_t turnIndex_ = 0;
  bool activeSelf_ = true;
  bool isTemplate_ = false;
  bool markedForDestroy_ = false;
  bool keepAcrossLoads_ = false;
  std::vector<std::unique_ptr<SceneObject>> children_;
  uint32_t childEpoch_ = 0;
  uint32_t freshKids_ = 0;       // children whose childrenDirty_ is false
  uint32_t childPositions_ = 0;  // steps whenever a child's own position changes

  std::string name_;
  size_t nameSlot_ = 0;  // where the runtime's index of names holds this object
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  // Per contact hook, the first 16 behaviours by place that are known to leave it empty.
  uint16_t knownEmpty_[5] = {};
  // The tag shares the last cache line with the behaviours: a contact with a runner reads both,
  // the other side's hook the tag and the runner's own send its behaviours.
  std::string tag_ = "Untagged";
  std::vector<Behaviour*> behaviours_;
  // Behaviour::kEmpty* contact hooks every behaviour here is known to leave empty.
  uint8_t emptyContactHooks_ = 0;
  // Whether every behaviour here that takes enters acts only on one set of the other's tags:
  // not yet known, not so, or that set's place in enterTagSets_ (from kEnterTagsFirst). An enter
  // from an object with none of them then reads nothing of the behaviours: a runner that meets a
  // side wall is told nothing its behaviour would act on.
  uint8_t enterTags_ = kEnterTagsUnknown;
  static constexpr uint8_t kEnterTagsUnknown = 0, kEnterTagsNone = 1, kEnterTagsFirst = 2;
  static inline std::vector<const ContactTags*> enterTagSets_;
  static inline uint64_t contactHookResets_ = 0;  // steps with every behaviour attached
  static inline uint64_t layerEdits_ = 0;
};

// Hot: every subsystem asks this of each of its components every step.
inline bool Component::IsActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->ActiveInHierarchy();
}

}  // namespace platform
