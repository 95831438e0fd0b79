// Makes its object's UiRect receive pointer events: the down when it is the topmost area under
// the pointer, then the drags and the up of that press. The behaviours of the object get them
// through OnPointerDown, OnPointerDrag and OnPointerUp.
#pragma once

#include <cstddef>

#include "platform/core/Component.h"

namespace platform {

class UiRect;

class PointerArea : public Component {
  SQ_COMPONENT(PointerArea)

 public:
  PointerArea() = default;
  PointerArea(const PointerArea& o) : Component(o), sortOrder(o.sortOrder) {}

  // Higher is on top; between equal orders the later in hierarchy order wins.
  int sortOrder = 0;

  // The object's rect, or null (with one log line) when the object has none.
  UiRect* Rect() const;

  void Reflect(Fields& f) override { f("sortOrder", sortOrder); }

 private:
  friend class UiSystem;
  void OnAttach() override;
  void OnDetach() override;
  size_t systemIndex_ = 0;
  mutable bool missingRectReported_ = false;
};

}  // namespace platform
