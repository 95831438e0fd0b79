/*
 * Copies screen rectangles onto the zone volumes and the pivot each frame, then copies the needle
 * object's position back to its drawn rectangle.
 */
#include "game/finales/BonusMeterLayout.h"

#include "platform/physics/TriggerVolume2D.h"
#include "platform/ui/UiRect.h"

namespace game {

void BonusMeterLayout::OnFrame() {
  for (auto& z : zones) {
    if (!z) continue;
    platform::PixelRect r = z->ScreenRect();
    z->Owner().SetPosition({r.Center().x, r.Center().y, 0});
    // Size is refreshed along with position, so the volume still fits when the rectangle's screen
    // size changes.
    if (auto* v = z->Owner().GetComponent<platform::TriggerVolume2D>()) v->size = r.Size();
  }
  if (scale && pivot) {
    platform::Vec2 c = scale->ScreenRect().Center();
    pivot->SetPosition({c.x, c.y, 0});
  }
  if (needle) {
    platform::Vec3 p = needle->Owner().Position();
    needle->SetScreenPosition({p.x, p.y, 0});
  }
}

}  // namespace game
