// The rectangle of a UI element, placed relative to the nearest ancestor rectangle or, without
// one, to the screen. Anchors are fractions of the parent (0,0 bottom-left, 1,1 top-right);
// the pivot is the fraction of this rectangle that sits at the anchored position. Screen
// coordinates are pixels, x right, y up from the bottom-left corner.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace platform {

struct PixelRect {
  Vec2 min, max;
  Vec2 Size() const { return max - min; }
  Vec2 Center() const { return (min + max) * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class UiRect final : public Component {
  SQ_COMPONENT(UiRect)

 public:
  UiRect() = default;

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  // From the anchor point (the anchors' box at the pivot fraction) to the pivot, in pixels.
  Vec2 anchoredPosition;
  // Size beyond the anchors' box; with both anchors at one point it is the size.
  Vec2 sizeDelta{100, 100};

  // The rectangle on screen from the current fields of this rect and its ancestors.
  PixelRect ScreenRect() const;
  // The pivot on screen, with the depth last given by SetScreenPosition as z.
  Vec3 ScreenPosition() const;
  // Moves the pivot to a screen point (the rect's anchoredPosition follows); z is kept as
  // the element's depth, negative for a world point behind the camera.
  void SetScreenPosition(Vec3 screen);
  // The rectangle this one is placed in: the nearest ancestor's, or the screen.
  PixelRect ParentRect() const;
  // The rectangle of the last layout pass, used for pointer hits and drawing.
  const PixelRect& LaidOutRect() const { return laidOut_; }

  // Places a rect in its parent's rectangle.
  static PixelRect Place(const UiRect& r, const PixelRect& parent);

  void Reflect(Fields& f) override;

 private:
  friend class UiSystem;
  void OnAttach() override;
  void OnDetach() override;
  UiRect* ParentUiRect() const;

  // The nearest ancestor rect, as found at a hierarchy version: labels ask for their screen
  // place every frame, and each search tested every ancestor's components by dynamic type.
  // A copy starts without one.
  struct ParentMemo {
    UiRect* rect = nullptr;
    uint64_t version = 0;  // never searched
    ParentMemo() = default;
    ParentMemo(const ParentMemo&) {}
    ParentMemo& operator=(const ParentMemo&) = delete;
  };
  mutable ParentMemo parent_;
  float depth_ = 0;
  PixelRect laidOut_;
  uint64_t layoutPass_ = 0;
  size_t systemIndex_ = 0;
};

}  // namespace platform
