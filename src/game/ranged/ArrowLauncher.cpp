/*
 * Keeps the giant's body hanging without gravity and throws it when Launch is called, from the
 * finale's sequence or by key. Aiming comes first, and only a usable velocity leads to sounds and
 * a throw.
 */
#include "game/ranged/ArrowLauncher.h"

#include "game/services/SoundsManager.h"
#include "platform/physics/Body.h"

namespace game {

void ArrowLauncher::OnStart() {
  // Instance() reads this slot, so callers find the launcher only once it has started.
  Slot<ArrowLauncher>() = this;
  // The body hangs in place until it is thrown.
  if (arrow) arrow->useGravity = false;
}

void ArrowLauncher::OnFrame() {
  if (RT().GetInput().KeyWentDown(platform::Key::B)) Launch();
}

void ArrowLauncher::Launch() {
  std::optional<platform::Vec3> v =
      AimArc(RT(), report_, "ArrowLauncher", Owner().Name(), "arrow", arrow.Get(), target.Get(), h, gravity);
  if (!v) return;
  if (SoundsManager* s = SoundsManager::Instance(RT())) {
    s->GiantThrow();
    s->PlayGiantAirSound();
  }
  LaunchAlongArc(RT(), *arrow, *v, gravity);
}

void ArrowLauncher::Reflect(platform::Fields& f) {
  f("arrow", arrow);
  f("target", target);
  f("h", h);
  f("gravity", gravity);
  f.Method("Launch", &ArrowLauncher::Launch);
}

}  // namespace game
