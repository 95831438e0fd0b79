/*
 * Holds a body without gravity until Launch, which asks AimArc for a velocity and sends the body
 * off with it.
 */
#include "game/ranged/AgentLauncher.h"

#include "platform/physics/Body.h"

namespace game {

void AgentLauncher::OnStart() {
  if (arrow) arrow->useGravity = false;
}

void AgentLauncher::Launch() {
  std::optional<platform::Vec3> v =
      AimArc(RT(), report_, "AgentLauncher", Owner().Name(), "arrow", arrow.Get(), target.Get(), h, gravity);
  // A velocity comes back only when arrow and target are both set, so arrow can be dereferenced.
  if (v) LaunchAlongArc(RT(), *arrow, *v, gravity);
}

void AgentLauncher::Reflect(platform::Fields& f) {
  f("arrow", arrow);
  f("target", target);
  f("h", h);
  f("gravity", gravity);
  f.Method("Launch", &AgentLauncher::Launch);
}

}  // namespace game
