/*
 * Eases two figures towards goals fixed at start, and separately offers a one-off jump that needs
 * no goals and shares only the agents list.
 */
#include "game/finales/EndAnimation.h"

#include <algorithm>

namespace game {

void EndAnimation::OnStart() {
  // The glide needs its two figures; with fewer the behaviour only offers StartAnimation.
  if (agents.size() < 3 || !agents[1] || !agents[2]) {
    RT().GetLog().Warning("EndAnimation on \"" + Owner().Name() + "\": needs three agents, the glide is off");
    return;
  }
  // Computed once from the starting positions; recomputing them per frame would keep the goals
  // running ahead of the figures.
  des1 = agents[1]->Position() + platform::Vec3{1, 0, 0};
  des2 = agents[2]->Position() + platform::Vec3{-1, 0, 0};
  ready_ = true;
}

void EndAnimation::OnFrame() {
  if (!ready_) return;
  // The share of the remaining distance covered this frame: 4% at 0.02 s. The clamp stops a frame
  // longer than half a second from overshooting.
  float t = std::clamp(DeltaTime() * 2, 0.0f, 1.0f);
  if (agents[1]) {
    platform::Vec3 p = agents[1]->Position();
    agents[1]->SetPosition(p + (des1 - p) * t);
  }
  if (agents[2]) {
    platform::Vec3 q = agents[2]->Position();
    agents[2]->SetPosition(q + (des2 - q) * t);
  }
}

void EndAnimation::StartAnimation() {
  for (size_t a = 0; a < agents.size() && a <= 5; ++a) {
    if (agents[a])
      agents[a]->TranslateWorld({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
    // Advances past an empty entry too, and is not reset: six entries get 0 to 10, and a second
    // call carries on from 12.
    x += 2;
  }
}

void EndAnimation::Reflect(platform::Fields& f) {
  f("agents", agents);
  f("des1", des1);
  f("des2", des2);
  f("x", x);
  f("y", y);
  f("z", z);
  f.Method("StartAnimation", &EndAnimation::StartAnimation);
}

}  // namespace game
