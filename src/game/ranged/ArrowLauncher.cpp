#include "game/ranged/ArrowLauncher.h"

#include "game/services/SoundsManager.h"
#include "platform/physics/Body.h"

namespace game {

void ArrowLauncher::OnStart() {
  Slot<ArrowLauncher>() = this;
  // The body hangs in place until it is thrown.
  if (arrow) arrow->useGravity = false;
}

void ArrowLauncher::OnFrame() {
  if (RT().GetInput().KeyWentDown(platform::Key::B)) Launch();
}

std::optional<platform::Vec3> ArrowLauncher::CalculateLaunchVelocity() const {
  if (!arrow || !target) return std::nullopt;
  return BallisticVelocity(arrow->Owner().Position(), target->Position(), h, gravity);
}

void ArrowLauncher::Launch() {
  if (!arrow || !target) {
    RT().GetLog().Warning("ArrowLauncher on \"" + Owner().Name() +
                          "\": no arrow or target set, not launched");
    return;
  }
  std::optional<platform::Vec3> v = CalculateLaunchVelocity();
  if (!v) {
    report_.Fail(RT(), "ArrowLauncher", Owner().Name(), arrow->Owner().Position(), target->Position(), h,
                 gravity);
    return;
  }
  report_.Clear();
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
