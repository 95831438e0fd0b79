/*
 * Registers pointer areas with the UI system while they are attached, and carries out button
 * clicks. The UI system asks an area for its rect when hit testing, and calls Click once a press
 * has come up inside the button.
 */
#include "platform/ui/Button.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/PointerArea.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void PointerArea::OnAttach() {
  if (Runtime* rt = GetRuntime()) rt->Ui().AddArea(*this);
}

void PointerArea::OnDetach() {
  if (Runtime* rt = GetRuntime()) rt->Ui().RemoveArea(*this);
}

UiRect* PointerArea::Rect() const {
  UiRect* r = Owner().GetComponent<UiRect>();
  if (!r && !missingRectReported_) {
    // Hit tests ask for the rect again and again, so the flag keeps this to one log line per area.
    missingRectReported_ = true;
    if (Runtime* rt = GetRuntime())
      rt->GetLog().Error(std::string(GetTypeName()) + " on \"" + Owner().Name() +
                         "\" has no UiRect on its object; it receives no pointer events");
  }
  return r;
}

bool Button::Click() {
  if (!interactable || !IsActiveAndEnabled()) return false;
  // Counts each accepted click, even one that finds nothing to call and returns false.
  ++clicks_;
  Runtime* rt = GetRuntime();
  bool acted = false;
  if (!method.empty()) {
    // The target is looked up at each click, so one destroyed since the wiring gives null and a
    // log line.
    Component* t = target.Get();
    if (!t) {
      if (rt)
        rt->GetLog().Error("Button on \"" + Owner().Name() + "\": method \"" + method +
                           "\" has no target (unset or destroyed)");
    } else if (InvokeMethod(*t, method)) {
      acted = true;
    } else if (rt) {
      rt->GetLog().Error("Button on \"" + Owner().Name() + "\": target " + t->GetTypeName() + " on \"" +
                         t->Owner().Name() + "\" lists no method \"" + method + "\"");
    }
  }
  if (onClick) {
    // Copied first: the callback may destroy this button or replace its own callback.
    auto call = onClick;
    call();
    acted = true;
  }
  // A local result, so returning it reads nothing from a button its callback destroyed.
  return acted;
}

}  // namespace platform
