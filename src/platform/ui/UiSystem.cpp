#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Squeeze.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerArea.h"
#include "platform/ui/UiRect.h"

namespace platform {

template <class T, class... InStep>
void UiSystem::CompactList(std::vector<T*>& list, size_t& holes, std::vector<InStep>&... inStep) {
  if (holes == 0) return;
  SqueezeHoles(
      list, [](T& t, size_t at) { t.systemIndex_ = at; }, inStep...);
  holes = 0;
}

template <class T>
void UiSystem::RemoveFrom(std::vector<T*>& list, size_t& holes, T& t) {
  if (t.systemIndex_ >= list.size() || list[t.systemIndex_] != &t) return;
  list[t.systemIndex_] = nullptr;
  ++holes;
}

namespace {
// Sibling indices from the root down: comparing two paths gives hierarchy (drawing) order.
std::vector<int> HierarchyPath(const SceneObject& o) {
  std::vector<int> path;
  for (const SceneObject* p = &o; p; p = p->Parent()) path.push_back(p->SiblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}
}  // namespace

void UiSystem::AddRect(UiRect& r) {
  r.systemIndex_ = rects_.size();
  rects_.push_back(&r);
  rectOwners_.push_back(&r.Owner());
}
void UiSystem::RemoveRect(UiRect& r) {
  if (r.systemIndex_ < rects_.size() && rects_[r.systemIndex_] == &r) rectOwners_[r.systemIndex_] = nullptr;
  RemoveFrom(rects_, rectHoles_, r);
}
void UiSystem::AddArea(PointerArea& a) {
  a.systemIndex_ = areas_.size();
  areas_.push_back(&a);
}
void UiSystem::RemoveArea(PointerArea& a) {
  RemoveFrom(areas_, areaHoles_, a);
}

PointerArea* UiSystem::PressedArea() const {
  return pressed_.Get();
}

void UiSystem::Compact() {
  CompactList(rects_, rectHoles_, rectOwners_);
  CompactList(areas_, areaHoles_);
}

// Each rect is placed once per pass; a parent is placed before its children by recursion.
void UiSystem::LayOut(UiRect& r) {
  if (r.layoutPass_ == pass_) return;
  PixelRect parent{{0, 0}, {static_cast<float>(rt_.Screen().width), static_cast<float>(rt_.Screen().height)}};
  if (UiRect* p = r.ParentUiRect()) {
    LayOut(*p);
    parent = p->laidOut_;
  }
  r.laidOut_ = UiRect::Place(r, parent);
  r.layoutPass_ = pass_;
}

void UiSystem::Layout() {
  Compact();
  ++pass_;
  // Most rects sit on screens that are off. Their objects are read from the copy of the
  // owners, so an inactive one costs no read of its rect. (Asking the cache for the objects
  // ahead made it dearer: the misses are many and the queue for them was full.)
  const size_t count = rects_.size();
  for (size_t k = 0; k < count; ++k) {
    const SceneObject* owner = rectOwners_[k];
    if (owner->ActiveInHierarchy()) LayOut(*rects_[k]);
  }
}

void UiSystem::LateFrame(float scaledSeconds, float realSeconds) {
  (void)scaledSeconds, (void)realSeconds;
  Layout();
}

PointerArea* UiSystem::HitTest(Vec2 at) {
  PointerArea* best = nullptr;
  std::vector<int> bestPath;
  for (PointerArea* a : areas_) {
    if (!a || !a->IsActiveAndEnabled()) continue;
    UiRect* r = a->Rect();
    if (!r || !r->IsActiveAndEnabled() || !r->laidOut_.Contains(at)) continue;
    if (best && a->sortOrder < best->sortOrder) continue;
    // Paths are only built for areas under the pointer, so a press costs little.
    std::vector<int> path = HierarchyPath(a->Owner());
    if (!best || a->sortOrder > best->sortOrder || path >= bestPath) {
      best = a;
      bestPath = std::move(path);
    }
  }
  return best;
}

template <class Fn>
void UiSystem::Send(PointerArea& area, Fn fn) {
  std::vector<Handle> targets;
  for (Behaviour* b : area.Owner().Behaviours()) targets.push_back(b->GetHandle());
  for (Handle h : targets) {
    auto* b = dynamic_cast<Behaviour*>(rt_.GetRegistry().Resolve(h));
    if (b && b->IsActiveAndEnabled()) fn(*b);
  }
}

void UiSystem::Down(Vec2 at) {
  // A second down while one press is held is not a new press.
  if (pressed_) return;
  PointerArea* a = HitTest(at);
  if (!a) return;
  pressed_ = a;
  Send(*a, [at](Behaviour& b) { b.OnPointerDown(at); });
}

void UiSystem::Drag(Vec2 at) {
  PointerArea* a = pressed_.Get();
  if (!a || !a->IsActiveAndEnabled()) return;
  Send(*a, [at](Behaviour& b) { b.OnPointerDrag(at); });
}

void UiSystem::Up(Vec2 at) {
  PointerArea* a = pressed_.Get();
  pressed_ = nullptr;
  if (!a || !a->IsActiveAndEnabled()) return;
  Handle h = a->GetHandle();
  Send(*a, [at](Behaviour& b) { b.OnPointerUp(at); });
  // The up handlers may have destroyed or moved the button; look again before clicking.
  auto* button = dynamic_cast<Button*>(rt_.GetRegistry().Resolve(h));
  if (!button || !button->IsActiveAndEnabled()) return;
  UiRect* r = button->Rect();
  if (r && r->ScreenRect().Contains(at)) button->Click();
}

void UiSystem::InputStep() {
  const auto& events = rt_.GetInput().FrameEvents();
  if (events.empty()) return;
  Layout();
  // Copied: a handler may queue input for the next frame, which must not disturb this loop.
  std::vector<PointerEvent> list = events;
  for (const PointerEvent& e : list) {
    switch (e.phase) {
      case PointerPhase::Down:
        Down(e.position);
        break;
      case PointerPhase::Move:
        Drag(e.position);
        break;
      case PointerPhase::Up:
        Up(e.position);
        break;
    }
  }
}

}  // namespace platform
