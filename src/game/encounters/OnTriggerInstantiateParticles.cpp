/*
 * Spawns one effect above the trigger for the first tagged contact and a ground effect for every
 * one.
 */
#include "game/encounters/OnTriggerInstantiateParticles.h"

#include "game/util/Refs.h"

namespace game {

using platform::Vec3;

void OnTriggerInstantiateParticles::OnContactEnter(platform::SceneObject& other) {
  if (!other.CompareTag("MyPlayer")) return;
  if (oneTimeUsage == 0) {
    SpawnEffect(RT(), particles, Owner().Position() + Vec3{0, 1.3f, 0});
    ++oneTimeUsage;
  }
  Vec3 p = other.Position();
  // Fixed height, whatever the runner's own: one at (2, 1, 30) leaves its effect at (2, 0.05, 30).
  SpawnEffect(RT(), groundParticles, {p.x, 0.05f, p.z});
}

void OnTriggerInstantiateParticles::Reflect(platform::Fields& f) {
  f("particles", particles);
  f("groundParticles", groundParticles);
  f("oneTimeUsage", oneTimeUsage);
}

}  // namespace game
