/*
 * Shows a swaying hand until the player's first sideways drag, which is stored so that the hint
 * stays hidden on later starts.
 */
#include "game/shell/DragHint.h"

#include <cmath>

#include "game/StoreKeys.h"
#include "game/control/MouseInput.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/UiRect.h"

namespace game {

void DragHint::OnStart() {
  platform::ProgressStore& store = RT().Store();
  int level = store.Read(keys::kLevel);
  bool show = store.Read(keys::kDragHintSeen) != 1 && level <= lastLevel;
  Owner().SetActive(show);
}

void DragHint::OnFrame() {
  MouseInput* input = MouseInput::Instance(RT());
  // A press without sideways movement does not count as a drag.
  if (input && input->MousePressed && input->MoveFactorX != 0) {
    RT().Store().Write(keys::kDragHintSeen, 1);
    Owner().SetActive(false);
    return;
  }
  // Unscaled time keeps the hand moving even at time scale 0; one full sway takes 1 / rate, so a
  // rate of 0.5 gives 2 seconds.
  time_ += RT().UnscaledDeltaTime();
  if (auto* r = hand ? hand->GetComponent<platform::UiRect>() : nullptr)
    r->anchoredPosition.x = sway * std::sin(time_ * rate * 6.2831853f);
}

void DragHint::Reflect(platform::Fields& f) {
  f("lastLevel", lastLevel);
  f("hand", hand);
  f("sway", sway);
  f("rate", rate);
}

}  // namespace game
