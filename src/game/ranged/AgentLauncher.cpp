#include "game/ranged/AgentLauncher.h"

#include "platform/physics/Body.h"

namespace game {

void AgentLauncher::OnStart() {
  if (arrow) arrow->useGravity = false;
}

std::optional<platform::Vec3> AgentLauncher::CalculateLaunchVelocity() const {
  if (!arrow || !target) return std::nullopt;
  return BallisticVelocity(arrow->Owner().Position(), target->Position(), h, gravity);
}

void AgentLauncher::Launch() {
  if (!arrow || !target) {
    RT().GetLog().Warning("AgentLauncher on \"" + Owner().Name() +
                          "\": no arrow or target set, not launched");
    return;
  }
  std::optional<platform::Vec3> v = CalculateLaunchVelocity();
  if (!v) {
    report_.Fail(RT(), "AgentLauncher", Owner().Name(), arrow->Owner().Position(), target->Position(), h,
                 gravity);
    return;
  }
  report_.Clear();
  LaunchAlongArc(RT(), *arrow, *v, gravity);
}

void AgentLauncher::Reflect(platform::Fields& f) {
  f("arrow", arrow);
  f("target", target);
  f("h", h);
  f("gravity", gravity);
  f.Method("Launch", &AgentLauncher::Launch);
}

}  // namespace game
