#include "platform/core/Runtime.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Assert.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ObjectArena.h"
#include "platform/core/Subsystem.h"

namespace platform {

namespace {
// Lends kept room to one user at a time, so that spawning, destroying or activating a squad's
// runners one after another does not allocate the same lists anew for each. A user nested in
// another (a destroy from an OnDestroy) finds the room lent and starts empty; the larger is kept.
template <class Room>
class Borrowed {
 public:
  explicit Borrowed(Room& home) : home_(home) {
    v.swap(home_);
    v.clear();
  }
  ~Borrowed() {
    v.clear();
    if (v.capacity() > home_.capacity()) v.swap(home_);
  }
  Borrowed(const Borrowed&) = delete;
  Borrowed& operator=(const Borrowed&) = delete;
  Room v;

 private:
  Room& home_;
};
}  // namespace

void Runtime::AddSubsystem(std::unique_ptr<Subsystem> s) {
  extraSystems_.push_back(std::move(s));
}

void Runtime::RunPendingStarts() {
  // Starts may activate more objects; those start in this same pass.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Behaviour* b = pendingStarts_[i];
    if (!b) continue;
    pendingStarts_[i] = nullptr;
    b->pendingStart_ = false;
    if (b->started_ || !b->IsActiveAndEnabled()) continue;
    b->started_ = true;
    HookStateChanged(*b);
    b->OnStart();
  }
  pendingStarts_.clear();
}

// ---- scenes ----

void Runtime::RegisterScene(std::string name, SceneBuilder build) {
  scenes_.push_back({std::move(name), std::move(build)});
}

bool Runtime::LoadScene(const std::string& name) {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return LoadScene(static_cast<int>(i));
  log_.Error("scene \"" + name + "\" is not registered; load ignored");
  return false;
}

bool Runtime::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) {
    log_.Error("no scene at build index " + std::to_string(buildIndex) + "; load ignored");
    return false;
  }
  pendingScene_ = buildIndex;
  return true;
}

void Runtime::DoSceneLoad() {
  int index = pendingScene_;
  pendingScene_ = -1;

  // Unload: everything but the survivors, and every template.
  std::vector<Handle> doomed;
  for (auto& r : roots_)
    if (!r->keepAcrossLoads_) doomed.push_back(r->GetHandle());
  for (Handle h : doomed)
    if (auto* o = static_cast<SceneObject*>(registry_.Resolve(h))) DestroyNow(*o);
  while (!templates_.empty()) DestroyNow(*templates_.back());
  destroyQueue_.clear();

  // A scene starts its physics clock afresh: its steps never depend on the scenes before it.
  physicsAccumulator_ = 0;
  currentScene_ = scenes_[static_cast<size_t>(index)].name;
  currentSceneIndex_ = index;
  ++sceneLoads_;
  building_ = true;
  scenes_[static_cast<size_t>(index)].build(*this);
  building_ = false;

  std::vector<SceneObject*> roots;
  for (auto& r : roots_) roots.push_back(r.get());
  DispatchActivation(roots.data(), roots.size());
}

// ---- objects ----

SceneObject& Runtime::CreateObject(std::string name, SceneObject* parent) {
  std::unique_ptr<SceneObject> obj(new SceneObject());
  SceneObject& ref = *obj;
  ref.Register(this);
  ref.name_ = std::move(name);
  IndexName(ref);
  if (parent) {
    ref.parent_ = parent;
    ref.isTemplate_ = parent->isTemplate_;
    parent->children_.push_back(std::move(obj));
  } else {
    roots_.push_back(std::move(obj));
  }
  OnActiveChanged(ref);
  return ref;
}

SceneObject& Runtime::CreateTemplate(std::string name) {
  std::unique_ptr<SceneObject> obj(new SceneObject());
  SceneObject& ref = *obj;
  ref.Register(this);
  ref.name_ = std::move(name);
  IndexName(ref);
  ref.isTemplate_ = true;
  templates_.push_back(std::move(obj));
  return ref;
}

namespace {
uint64_t CopyKey(Handle h) {
  return (uint64_t{h.index} << 32) | h.generation;
}
}  // namespace

SceneObject& Runtime::CopyTree(const SceneObject& src, SceneObject* parent, CopyMap& map) {
  // The copy's top object and its components are what the frame's passes visit, one copy after
  // another (a squad's runners); its parts lie elsewhere, out of the way of those passes.
  arena::LaneScope lane(parent ? arena::Lane::Rest : arena::Lane::Lead);
  std::unique_ptr<SceneObject> obj(new SceneObject());
  SceneObject& o = *obj;
  o.Register(this);
  o.name_ = src.name_;
  IndexName(o);
  o.tag_ = src.tag_;
  o.layer_ = src.layer_;
  o.activeSelf_ = src.activeSelf_;
  o.localPosition_ = src.localPosition_;
  o.localRotation_ = src.LocalRotation();
  o.localScale_ = src.localScale_;
  o.parent_ = parent;
  // Sized once: grown one by one, each list of each copy was allocated two or three times.
  o.components_.reserve(src.components_.size());
  o.behaviours_.reserve(src.behaviours_.size());
  o.children_.reserve(src.children_.size());
  map.pairs.emplace_back(CopyKey(src.GetHandle()), &o);
  if (parent)
    parent->children_.push_back(std::move(obj));
  else
    roots_.push_back(std::move(obj));
  for (auto& c : src.components_) {
    std::unique_ptr<Component> copy = c->Clone();
    Component* raw = copy.get();
    o.AttachComponent(std::move(copy));
    map.pairs.emplace_back(CopyKey(c->GetHandle()), raw);
    map.components.push_back(raw);
  }
  for (auto& ch : src.children_) CopyTree(*ch, &o, map);
  return o;
}

namespace {
// Points references into the copied subtree at the copy; others keep their target. `pairs` is
// sorted by key; keys are distinct.
class RemapFields : public FieldsIgnoring {
 public:
  explicit RemapFields(const std::vector<std::pair<uint64_t, Object*>>& pairs) : pairs_(pairs) {}
  void Reference(const char*, RefField f) override { Remap(f.ref); }
  void ReferenceList(const char*, RefListField f) override {
    size_t n = f.size(f.list);
    for (size_t i = 0; i < n; ++i) Remap(f.at(f.list, i));
  }

 private:
  void Remap(RefBase& r) {
    // A live target's handle is the one the reference holds: the target itself is not read.
    if (!r.GetObject()) return;
    const uint64_t key = CopyKey(r.GetHandle());
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                               [](const std::pair<uint64_t, Object*>& p, uint64_t k) { return p.first < k; });
    if (it != pairs_.end() && it->first == key) AssignRef(r, it->second);
  }
  const std::vector<std::pair<uint64_t, Object*>>& pairs_;
};
}  // namespace

SceneObject& Runtime::Spawn(const SceneObject& source, SceneObject* parent) {
  bool wasBuilding = building_;
  building_ = true;
  SceneObject* made = nullptr;
  {
    // The kept map, unless another spawn is using it.
    Borrowed<CopyMap> lent(copyMap_);
    CopyMap& map = lent.v;
    made = &CopyTree(source, nullptr, map);
    if (source.isTemplate_) made->activeSelf_ = true;
    std::sort(map.pairs.begin(), map.pairs.end(),
              [](const std::pair<uint64_t, Object*>& x, const std::pair<uint64_t, Object*>& y) {
                return x.first < y.first;
              });
    RemapFields remap(map.pairs);
    for (Component* c : map.components) {
      remap.SetSelf(c);
      c->Reflect(remap);
    }
  }
  SceneObject& copy = *made;
  if (parent) copy.SetParent(parent, false);
  building_ = wasBuilding;
  OnActiveChanged(copy);
  return copy;
}

SceneObject& Runtime::Spawn(const SceneObject& source, Vec3 position, Quat rotation, SceneObject* parent) {
  bool wasBuilding = building_;
  building_ = true;
  SceneObject& copy = Spawn(source, nullptr);
  copy.SetLocalPosition(position);
  copy.SetLocalRotation(rotation);
  if (parent) copy.SetParent(parent, true);
  building_ = wasBuilding;
  OnActiveChanged(copy);
  return copy;
}

Component* Runtime::MatchingComponent(const Component& source, SceneObject& copy) {
  const auto& list = source.owner_->components_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &source) return copy.components_[i].get();
  return nullptr;
}

void Runtime::Destroy(SceneObject* obj, float delay) {
  if (!obj || obj->markedForDestroy_) return;
  if (delay > 0) {
    Handle h = obj->GetHandle();
    scheduler_.Delay(h, delay, [this, h] { Destroy(static_cast<SceneObject*>(registry_.Resolve(h))); });
    return;
  }
  MarkSubtree(*obj);
  destroyQueue_.push_back(obj->GetHandle());
}

void Runtime::MarkSubtree(SceneObject& obj) {
  obj.markedForDestroy_ = true;
  for (auto& ch : obj.children_) MarkSubtree(*ch);
}

void Runtime::DestroyImmediate(SceneObject* obj) {
  if (!obj) return;
  DestroyNow(*obj);
}

void Runtime::FlushDestroyed() {
  // Handles, not pointers: a parent destroyed earlier in this loop frees its children.
  // Objects marked while this runs (by OnDestroy) go at the next frame's end.
  std::vector<Handle> queue;
  queue.swap(destroyQueue_);
  for (Handle h : queue)
    if (auto* o = static_cast<SceneObject*>(registry_.Resolve(h))) DestroyNow(*o);
  // The queue's room is kept for the next frame's, unless this one's destroys queued more.
  queue.clear();
  if (destroyQueue_.empty()) destroyQueue_.swap(queue);
  CompactHooks(frameHooks_, &Behaviour::frameIndex_);
  CompactHooks(stepHooks_, &Behaviour::stepIndex_);
}

// Only between loops: the kept behaviours keep their order.
void Runtime::CompactHooks(HookList& list, size_t Behaviour::*index) {
  if (list.holes <= 64 || list.holes * 4 <= list.items.size()) return;
  size_t w = 0;
  for (size_t i = 0; i < list.items.size(); ++i)
    if (Behaviour* b = list.items[i]) {
      b->*index = w;
      list.on[w] = list.on[i];
      list.owners[w] = list.owners[i];
      list.runners[w] = list.runners[i];
      list.items[w++] = b;
    }
  list.items.resize(w);
  list.on.resize(w);
  list.owners.resize(w);
  list.runners.resize(w);
  list.holes = 0;
}

void Runtime::DestroyNow(SceneObject& obj) {
  HierarchyChanged();
  Handle h = obj.GetHandle();
  Borrowed<std::vector<SceneObject*>> subtree(subtreeBuffer_);
  std::vector<SceneObject*>& sub = subtree.v;
  CollectSubtree(obj, sub);
  // A copy spawned long ago is out of the cache: the lists of components of its objects, and then
  // the components, are asked for all together instead of each read waiting on the one before.
  for (SceneObject* o : sub) __builtin_prefetch(&o->components_);
  for (SceneObject* o : sub)
    if (!o->components_.empty()) __builtin_prefetch(o->components_.data());
  for (SceneObject* o : sub)
    for (auto& c : o->components_) __builtin_prefetch(c.get());
  Borrowed<std::vector<Handle>> handles(handleBuffer_);
  std::vector<Handle>& comps = handles.v;
  for (SceneObject* o : sub)
    for (auto& c : o->components_) comps.push_back(c->GetHandle());
  // Disable, then destroy callbacks, while everything still exists.
  for (Handle ch : comps) {
    auto* c = static_cast<Component*>(registry_.Resolve(ch));
    if (c && c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  }
  for (Handle ch : comps) {
    auto* c = static_cast<Component*>(registry_.Resolve(ch));
    if (c && c->created_) c->OnDestroy();
  }
  auto* self = static_cast<SceneObject*>(registry_.Resolve(h));
  if (!self) return;  // a callback destroyed it already
  sub.clear();
  CollectSubtree(*self, sub);
  for (SceneObject* o : sub) UnindexName(*o);
  for (SceneObject* o : sub)
    for (Behaviour* b : o->behaviours_) {
      // A stale index (dropped, then compacted) points past the list or at another behaviour.
      if (b->frameIndex_ < frameHooks_.items.size() && frameHooks_.items[b->frameIndex_] == b)
        DropHook(frameHooks_, b->frameIndex_);
      if (b->stepIndex_ < stepHooks_.items.size() && stepHooks_.items[b->stepIndex_] == b)
        DropHook(stepHooks_, b->stepIndex_);
      if (b->pendingStart_)
        std::replace(pendingStarts_.begin(), pendingStarts_.end(), b, static_cast<Behaviour*>(nullptr));
    }
  std::unique_ptr<SceneObject> owned;
  if (self->parent_) {
    auto& list = self->parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [self](auto& p) { return p.get() == self; });
    owned = std::move(*it);
    list.erase(it);
  } else if (self->isTemplate_) {
    auto it = std::find_if(templates_.begin(), templates_.end(), [self](auto& p) { return p.get() == self; });
    if (it != templates_.end()) {
      owned = std::move(*it);
      templates_.erase(it);
    }
  } else {
    owned = TakeRoot(*self);
  }
  owned.reset();
}

std::unique_ptr<SceneObject> Runtime::TakeRoot(SceneObject& obj) {
  // A copy spawned under a parent was made the last root a moment ago.
  if (!roots_.empty() && roots_.back().get() == &obj) {
    std::unique_ptr<SceneObject> owned = std::move(roots_.back());
    roots_.pop_back();
    return owned;
  }
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == &obj; });
  SQ_ASSERT(it != roots_.end() && "a parentless live object is a root");
  std::unique_ptr<SceneObject> owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

void Runtime::AdoptRoot(std::unique_ptr<SceneObject> obj) {
  roots_.push_back(std::move(obj));
}

SceneObject* Runtime::FindObject(const std::string& name) const {
  auto it = named_.find(name);
  if (it == named_.end()) return nullptr;
  SceneObject* only = nullptr;
  size_t active = 0;
  for (SceneObject* o : it->second)
    if (o->activeInHierarchy_ && ++active == 1) only = o;
  if (active <= 1) return only;
  // Several of that name: the first in hierarchy order, remembered until the hierarchy changes.
  FoundMemo& memo = nameMemos_[name];
  if (memo.version != hierarchyVersion_) {
    SceneObject* first = nullptr;
    for (SceneObject* o : it->second)
      if (o->activeInHierarchy_ && (!first || BeforeInHierarchy(*o, *first))) first = o;
    memo.version = hierarchyVersion_;
    memo.found = first;
  }
  return static_cast<SceneObject*>(memo.found.Get());
}

bool Runtime::BeforeInHierarchy(const SceneObject& a, const SceneObject& b) const {
  auto chain = [](const SceneObject& o) {
    std::vector<const SceneObject*> up;
    for (const SceneObject* p = &o; p; p = p->parent_) up.push_back(p);
    return up;  // the object first, its root last
  };
  std::vector<const SceneObject*> ca = chain(a), cb = chain(b);
  auto ia = ca.rbegin(), ib = cb.rbegin();
  while (ia != ca.rend() && ib != cb.rend() && *ia == *ib) ++ia, ++ib;
  if (ia == ca.rend()) return ib != cb.rend();  // a is an ancestor of b: visited first
  if (ib == cb.rend()) return false;
  const SceneObject* parent = (*ia)->parent_;
  const auto& siblings = parent ? parent->children_ : roots_;
  for (const auto& s : siblings) {
    if (s.get() == *ia) return true;
    if (s.get() == *ib) return false;
  }
  return false;
}

void Runtime::IndexName(SceneObject& o) {
  auto& list = named_[o.name_];
  o.nameSlot_ = list.size();
  list.push_back(&o);
}

void Runtime::UnindexName(SceneObject& o) {
  auto it = named_.find(o.name_);
  if (it == named_.end()) return;
  auto& list = it->second;
  if (o.nameSlot_ >= list.size() || list[o.nameSlot_] != &o) return;
  list[o.nameSlot_] = list.back();
  list[o.nameSlot_]->nameSlot_ = o.nameSlot_;
  list.pop_back();
  if (list.empty()) named_.erase(it);
}

void Runtime::Renamed(SceneObject& o, std::string name) {
  UnindexName(o);
  o.name_ = std::move(name);
  IndexName(o);
  HierarchyChanged();
}

void Runtime::VisitActive(const std::function<bool(SceneObject&)>& fn) const {
  for (auto& r : roots_)
    if (!VisitActiveRec(*r, fn)) return;
}

bool Runtime::VisitActiveRec(SceneObject& o, const std::function<bool(SceneObject&)>& fn) const {
  if (!o.activeInHierarchy_) return true;
  if (!fn(o)) return false;
  for (size_t i = 0; i < o.children_.size(); ++i)
    if (!VisitActiveRec(*o.children_[i], fn)) return false;
  return true;
}

void Runtime::CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) const {
  out.push_back(&root);
  for (auto& ch : root.children_) CollectSubtree(*ch, out);
}

// ---- lifecycle dispatch ----

void Runtime::OnComponentAttached(Component& c) {
  HierarchyChanged();
  c.Register(this);
  c.OnAttach();
  if (c.isBehaviour_) {
    auto& b = static_cast<Behaviour&>(c);
    // A hook the class leaves empty is never called: most behaviours have no per-frame or
    // per-step work, and on a long level most wait on inactive objects, where the loops would
    // still have to read them every frame to skip them.
    b.emptyHooks_ |= b.InheritedHooks();
    if (!(b.emptyHooks_ & Behaviour::kEmptyFrame)) ListHook(frameHooks_, b, &Behaviour::frameIndex_);
    if (!(b.emptyHooks_ & Behaviour::kEmptyStep)) ListHook(stepHooks_, b, &Behaviour::stepIndex_);
  }
  if (building_) return;
  if (c.owner_->activeInHierarchy_ && !c.created_) {
    Handle h = c.GetHandle();
    c.created_ = true;
    c.OnCreate();
    if (auto* again = static_cast<Component*>(registry_.Resolve(h))) Deliver(*again);
  }
}

void Runtime::ListHook(HookList& list, Behaviour& b, size_t Behaviour::*index) {
  b.*index = list.items.size();
  list.items.push_back(&b);
  // Listed only while the hook is not known to be empty.
  list.on.push_back(b.started_ && b.IsActiveAndEnabled() ? kMayRun : 0);
  list.owners.push_back(b.owner_);
  list.runners.push_back(index == &Behaviour::frameIndex_ ? b.GetFrameRunner() : nullptr);
}

void Runtime::HookStateChanged(Behaviour& b) {
  uint8_t on = b.started_ && b.IsActiveAndEnabled() ? kMayRun : 0;
  if (b.frameIndex_ < frameHooks_.items.size() && frameHooks_.items[b.frameIndex_] == &b) {
    uint8_t& f = frameHooks_.on[b.frameIndex_];
    f = static_cast<uint8_t>((f & kRanEmpty) | on);
  }
  if (b.stepIndex_ < stepHooks_.items.size() && stepHooks_.items[b.stepIndex_] == &b) {
    uint8_t& s = stepHooks_.on[b.stepIndex_];
    s = static_cast<uint8_t>((s & kRanEmpty) | on);
  }
}

void Runtime::HookRanEmpty(Behaviour& b, uint8_t emptyFlag) {
  if (emptyFlag == Behaviour::kEmptyFrame && b.frameIndex_ < frameHooks_.items.size() &&
      frameHooks_.items[b.frameIndex_] == &b)
    frameHooks_.on[b.frameIndex_] |= kRanEmpty;
  if (emptyFlag == Behaviour::kEmptyStep && b.stepIndex_ < stepHooks_.items.size() &&
      stepHooks_.items[b.stepIndex_] == &b)
    stepHooks_.on[b.stepIndex_] |= kRanEmpty;
}

void Runtime::OnEnabledChanged(Component& c) {
  if (c.isBehaviour_) HookStateChanged(static_cast<Behaviour&>(c));
  if (building_) return;
  Deliver(c);
}

// Brings one component's enable state in line with its flags.
void Runtime::Deliver(Component& c) {
  bool should = c.created_ && c.IsActiveAndEnabled();
  if (should && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    Handle h = c.GetHandle();
    c.OnEnable();
    auto* again = static_cast<Component*>(registry_.Resolve(h));
    if (again && again->isBehaviour_) {
      auto& b = static_cast<Behaviour&>(*again);
      if (!b.started_ && !b.pendingStart_ && b.IsActiveAndEnabled()) {
        b.pendingStart_ = true;
        pendingStarts_.push_back(&b);
      }
    }
  } else if (!should && c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
}

void Runtime::OnActiveChanged(SceneObject& obj) {
  HierarchyChanged();
  obj.RecomputeActive();
  if (building_) return;
  SceneObject* root = &obj;
  DispatchActivation(&root, 1);
}

// Creation for every active object of the trees, before any enabling (and so any start).
void Runtime::DispatchActivation(SceneObject* const* roots, size_t n) {
  Borrowed<std::vector<Handle>> handles(handleBuffer_);
  std::vector<Handle>& comps = handles.v;
  {
    Borrowed<std::vector<SceneObject*>> subtree(subtreeBuffer_);
    for (size_t r = 0; r < n; ++r) {
      std::vector<SceneObject*>& sub = subtree.v;
      sub.clear();
      CollectSubtree(*roots[r], sub);
      for (SceneObject* o : sub)
        for (auto& c : o->components_) comps.push_back(c->GetHandle());
    }
  }
  for (Handle h : comps) {
    auto* c = static_cast<Component*>(registry_.Resolve(h));
    if (c && !c->created_ && c->owner_->activeInHierarchy_) {
      c->created_ = true;
      c->OnCreate();
    }
  }
  for (Handle h : comps)
    if (auto* c = static_cast<Component*>(registry_.Resolve(h))) Deliver(*c);
}

bool Runtime::Validate(std::string* why) const {
  auto fail = [&](const std::string& msg) {
    if (why) *why = msg;
    return false;
  };
  std::vector<SceneObject*> all;
  for (auto& r : roots_) {
    if (r->parent_) return fail("root " + r->name_ + " has a parent");
    CollectSubtree(*r, all);
  }
  for (SceneObject* o : all) {
    if (registry_.Resolve(o->GetHandle()) != o) return fail("object " + o->name_ + " not in the registry");
    for (auto& ch : o->children_)
      if (ch->parent_ != o) return fail("child " + ch->name_ + " of " + o->name_ + " has another parent");
    auto named = named_.find(o->name_);
    if (named == named_.end() || o->nameSlot_ >= named->second.size() || named->second[o->nameSlot_] != o)
      return fail("object " + o->name_ + " missing from the index of names");
    bool expect = o->activeSelf_ && (o->parent_ ? o->parent_->activeInHierarchy_ : true);
    if (o->activeInHierarchy_ != expect) return fail("object " + o->name_ + " has a stale active state");
    for (auto& c : o->components_) {
      if (c->owner_ != o) return fail("component on " + o->name_ + " has another owner");
      if (registry_.Resolve(c->GetHandle()) != c.get())
        return fail("component on " + o->name_ + " not in the registry");
    }
  }
  size_t indexed = 0;
  for (auto& [name, list] : named_) indexed += list.size();
  size_t templated = 0;
  for (auto& t : templates_) {
    std::vector<SceneObject*> sub;
    CollectSubtree(*t, sub);
    templated += sub.size();
  }
  if (indexed != all.size() + templated) return fail("the index of names holds objects that are gone");
  // What the loops keep of each listed behaviour, read again from the behaviour itself.
  auto kept = [](const Behaviour* b, uint8_t emptyFlag) -> uint8_t {
    if (!b) return 0;
    return static_cast<uint8_t>((b->started_ && b->IsActiveAndEnabled() ? kMayRun : 0) |
                                (b->emptyHooks_ & emptyFlag ? kRanEmpty : 0));
  };
  for (size_t i = 0; i < frameHooks_.items.size(); ++i) {
    Behaviour* b = frameHooks_.items[i];
    if (b && b->frameIndex_ != i) return fail("frame hook index out of date");
    if (frameHooks_.on[i] != kept(b, Behaviour::kEmptyFrame)) return fail("frame hook state out of date");
    if (frameHooks_.owners[i] != (b ? b->owner_ : nullptr)) return fail("frame hook owner out of date");
    if (b && frameHooks_.runners[i] != b->GetFrameRunner()) return fail("frame hook runner out of date");
  }
  for (size_t i = 0; i < stepHooks_.items.size(); ++i) {
    Behaviour* b = stepHooks_.items[i];
    if (b && b->stepIndex_ != i) return fail("physics step hook index out of date");
    if (stepHooks_.on[i] != kept(b, Behaviour::kEmptyStep))
      return fail("physics step hook state out of date");
    if (stepHooks_.owners[i] != (b ? b->owner_ : nullptr)) return fail("physics step hook owner out of date");
  }
  return true;
}

}  // namespace platform
