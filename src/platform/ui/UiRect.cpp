/*
 * Computes where a UI rectangle lies on screen from its anchors, pivot, offset and size. Screen
 * queries climb through the ancestor rects and work from their current fields, not from the last
 * layout pass, while that pass uses the same Place with rects already laid out. The ancestor
 * search is remembered per hierarchy version.
 */
#include "platform/ui/UiRect.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {
// Fields carries 3-vectors; a rect's 2-vectors travel as (x, y, 0).
void Vec2Field(Fields& f, const char* name, Vec2& v) {
  Vec3 t{v.x, v.y, 0};
  f(name, t);
  // Written back so that a Fields which sets values changes the rect too; z is dropped.
  v = {t.x, t.y};
}

Vec2 Lerp2(Vec2 a, Vec2 b, Vec2 t) {
  return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
}  // namespace

void UiRect::Reflect(Fields& f) {
  Vec2Field(f, "anchorMin", anchorMin);
  Vec2Field(f, "anchorMax", anchorMax);
  Vec2Field(f, "pivot", pivot);
  Vec2Field(f, "anchoredPosition", anchoredPosition);
  Vec2Field(f, "sizeDelta", sizeDelta);
}

void UiRect::OnAttach() {
  if (Runtime* rt = GetRuntime()) rt->Ui().AddRect(*this);
}

void UiRect::OnDetach() {
  if (Runtime* rt = GetRuntime()) rt->Ui().RemoveRect(*this);
}

// With a parent from (0,0) to (800,600), default anchors, pivot and size, and an anchoredPosition
// of (10,0), the pivot lands at (410,300) and the result runs from (360,250) to (460,350).
PixelRect UiRect::Place(const UiRect& r, const PixelRect& parent) {
  Vec2 aMin = Lerp2(parent.min, parent.max, r.anchorMin);
  Vec2 aMax = Lerp2(parent.min, parent.max, r.anchorMax);
  // With anchors 0 and 1 on an axis the rect follows its parent: a sizeDelta of -20 in an 800
  // pixel parent gives 780.
  Vec2 own = (aMax - aMin) + r.sizeDelta;
  Vec2 pivotAt = Lerp2(aMin, aMax, r.pivot) + r.anchoredPosition;
  Vec2 min{pivotAt.x - own.x * r.pivot.x, pivotAt.y - own.y * r.pivot.y};
  return {min, min + own};
}

UiRect* UiRect::ParentUiRect() const {
  // Every change that could change the answer (an object made, destroyed or re-parented, a
  // component added) moves the runtime's hierarchy version on.
  Runtime* rt = GetRuntime();
  // The remembered pointer is used only while the version matches, so it is not followed after an
  // ancestor was destroyed or moved. A null answer is remembered as well.
  if (rt && parent_.version == rt->HierarchyVersion()) return parent_.rect;
  UiRect* found = nullptr;
  // Ancestors without a rect are passed over, so plain grouping objects do not affect placement.
  for (SceneObject* p = GetOwner() ? Owner().Parent() : nullptr; p && !found; p = p->Parent())
    found = p->GetComponent<UiRect>();
  if (rt) {
    parent_.rect = found;
    parent_.version = rt->HierarchyVersion();
  }
  return found;
}

PixelRect UiRect::ParentRect() const {
  if (const UiRect* p = ParentUiRect()) return p->ScreenRect();
  Runtime* rt = GetRuntime();
  if (!rt) return {};
  return {{0, 0}, {static_cast<float>(rt->Screen().width), static_cast<float>(rt->Screen().height)}};
}

PixelRect UiRect::ScreenRect() const {
  return Place(*this, ParentRect());
}

Vec3 UiRect::ScreenPosition() const {
  PixelRect r = ScreenRect();
  Vec2 s = r.Size();
  return {r.min.x + s.x * pivot.x, r.min.y + s.y * pivot.y, depth_};
}

void UiRect::SetScreenPosition(Vec3 screen) {
  PixelRect parent = ParentRect();
  Vec2 aMin = Lerp2(parent.min, parent.max, anchorMin);
  Vec2 aMax = Lerp2(parent.min, parent.max, anchorMax);
  // Solves Place for the offset: pivot point minus anchor point. The rect's own size plays no
  // part, and a parent that moves later carries the rect along.
  anchoredPosition = Vec2{screen.x, screen.y} - Lerp2(aMin, aMax, pivot);
  depth_ = screen.z;
}

}  // namespace platform
