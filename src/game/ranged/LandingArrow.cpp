/*
 * Turns an arrow by its body's velocity and destroys it on landing or when its time is up.
 */
#include "game/ranged/LandingArrow.h"

#include "platform/physics/Body.h"

namespace game {

using platform::Vec3;

void LandingArrow::OnStart() {
  body_ = GetComponent<platform::Body>();
  RT().Destroy(&Owner(), lifeTime);
}

void LandingArrow::OnFrame() {
  if (!body_) return;
  Vec3 v = body_->velocity;
  if (v.LengthSquared() > 1e-6f) Owner().SetRotation(platform::Quat::LookRotation(v));
  // The downward test spares an arrow launched from at or below groundHeight while it still
  // climbs.
  if (v.y < 0 && Owner().Position().y <= groundHeight) RT().Destroy(&Owner());
}

}  // namespace game
