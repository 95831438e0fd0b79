// A pointer area that clicks when a press goes down and comes up inside it. A click calls
// `method` by name on `target` (how scenes wire buttons), then `onClick` (how code does).
#pragma once

#include <functional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/ui/PointerArea.h"

namespace platform {

class Button final : public PointerArea {
  SQ_COMPONENT(Button)

 public:
  Button() = default;
  // The copy keeps the wiring; a code callback is copied as it is, captures and all.
  Button(const Button& o)
      : PointerArea(o),
        target(o.target),
        method(o.method),
        onClick(o.onClick),
        interactable(o.interactable) {}

  Ref<Component> target;
  std::string method;
  std::function<void()> onClick;
  // Off: the button still takes the press (nothing under it gets it) but never clicks.
  bool interactable = true;

  // What a completed press does; also callable from code. False when it did nothing.
  bool Click();
  int ClickCount() const { return clicks_; }

  void Reflect(Fields& f) override {
    PointerArea::Reflect(f);
    f("target", target);
    f("method", method);
    f("interactable", interactable);
  }

 private:
  friend class UiSystem;
  int clicks_ = 0;
};

}  // namespace platform
