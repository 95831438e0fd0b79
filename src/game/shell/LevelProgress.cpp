/*
 * Fills a bar with the leader's z position as a share of the level length: z 50 of 200 fills a
 * quarter.
 */
#include "game/shell/LevelProgress.h"

#include "game/control/DragController.h"
#include "platform/ui/FillBar.h"

namespace game {

void LevelProgress::OnFrame() {
  auto* bar = GetComponent<platform::FillBar>();
  if (!bar) return;
  // Requiring a positive length also keeps the division below from dividing by zero.
  bool shown = leader && drag && drag->isRunning && length > 0;
  if (bar->IsEnabled() != shown) bar->SetEnabled(shown);
  if (shown) bar->SetFill(leader->Position().z / length);
}

void LevelProgress::Reflect(platform::Fields& f) {
  f("leader", leader);
  f("drag", drag);
  f("length", length);
}

}  // namespace game
