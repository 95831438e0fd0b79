#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"

namespace platform {

SceneObject::~SceneObject() {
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
  for (auto& ch : children_) ch->RecomputeActive();
}

void SceneObject::KeepAcrossLoads() {
  // Only roots survive loads; a child goes with its parent.
  if (parent_) SetParent(nullptr);
  keepAcrossLoads_ = true;
}

// ---- transform ----

void SceneObject::UpdateWorld() const {
  if (parent_) {
    parent_->childrenDirty_ = false;
    const WorldPlacement& p = parent_->World();
    world_.pos = p.pos + p.rot * Scale(p.scale, localPosition_);
    world_.rot = p.rot * localRotation_;
    world_.scale = Scale(p.scale, localScale_);
  } else {
    world_ = {localPosition_, localRotation_, localScale_};
  }
  worldValid_ = true;
}

// While this object's placement is valid so is its parent's: the same sums as UpdateWorld's.
void SceneObject::PositionChanged() {
  ++localVersion_;
  if (!worldValid_) return;  // its children are dirty already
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
  localRotation_ = parent_ ? (parent_->Rotation().Inverse() * q).Normalized() : q.Normalized();
  RotationChanged();
}

Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
  const WorldPlacement& w = World();
  Vec3 q = w.rot.Inverse() * (world - w.pos);
  auto safe = [](float v, float s) { return std::fabs(s) > 1e-12f ? v / s : 0.0f; };
  return {safe(q.x, w.scale.x), safe(q.y, w.scale.y), safe(q.z, w.scale.z)};
}

void SceneObject::LookAt(Vec3 worldPoint) {
  Vec3 d = worldPoint - Position();
  if (d.LengthSquared() < 1e-12f) return;
  SetRotation(Quat::LookRotation(d));
}

// ---- hierarchy ----

SceneObject* SceneObject::Child(int i) const {
  if (i < 0 || i >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(i)].get();
}

int SceneObject::SiblingIndex() const {
  const auto* list = parent_ ? &parent_->children_ : (GetRuntime() ? &GetRuntime()->Roots() : nullptr);
  if (!list) return 0;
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
  parent_ = parent;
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
  if (ref.isBehaviour_) behaviours_.push_back(static_cast<Behaviour*>(&ref));
  if (GetRuntime()) GetRuntime()->OnComponentAttached(ref);
}

namespace {
// A callback may destroy either object or deactivate this one: stop at once when it does,
// before the next behaviour is read from a freed list or handed a freed `other`.
template <class Call>
void SendToBehaviours(SceneObject& self, const std::vector<Behaviour*>& list, SceneObject& other, Call call) {
  Registry* reg = self.GetRegistry();
  Handle selfHandle = self.GetHandle(), otherHandle = other.GetHandle();
  for (size_t i = 0; i < list.size(); ++i) {
    call(*list[i], other);
    if (!reg || reg->Resolve(selfHandle) != &self || reg->Resolve(otherHandle) != &other) return;
    if (!self.ActiveInHierarchy()) return;
  }
}
}  // namespace

void SceneObject::SendContactEnter(SceneObject& other) {
  SendToBehaviours(*this, behaviours_, other, [](Behaviour& b, SceneObject& o) { b.OnContactEnter(o); });
}
void SceneObject::SendContactStay(SceneObject& other) {
  SendToBehaviours(*this, behaviours_, other, [](Behaviour& b, SceneObject& o) { b.OnContactStay(o); });
}
void SceneObject::SendContactExit(SceneObject& other) {
  SendToBehaviours(*this, behaviours_, other, [](Behaviour& b, SceneObject& o) { b.OnContactExit(o); });
}
void SceneObject::SendBodyTouch(SceneObject& other) {
  SendToBehaviours(*this, behaviours_, other, [](Behaviour& b, SceneObject& o) { b.OnBodyTouch(o); });
}
void SceneObject::SendContact2D(SceneObject& other) {
  SendToBehaviours(*this, behaviours_, other, [](Behaviour& b, SceneObject& o) { b.OnContact2D(o); });
}

}  // namespace platform
