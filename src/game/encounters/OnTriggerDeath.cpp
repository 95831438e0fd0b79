/*
 * Handles an enemy runner's contacts. While the latch is open, any object brings a pulse and the
 * death sound; a squad member also lowers the stored enemy count, sets off the effects and
 * destroys this runner.
 */
#include "game/encounters/OnTriggerDeath.h"

#include "game/StoreKeys.h"
#include "game/services/SoundsManager.h"
#include "game/util/Haptic.h"
#include "game/util/Refs.h"
#include "platform/store/ProgressStore.h"

namespace game {

using platform::Vec3;

void OnTriggerDeath::OnContactEnter(platform::SceneObject& other) {
  platform::Runtime& rt = RT();
  if (istriggered) return;
  LightPulseIfVibrating(rt);
  if (SoundsManager* s = SoundsManager::Instance(rt)) s->DieSound();
  if (!other.CompareTag("MyPlayer")) return;
  platform::ProgressStore& store = rt.Store();
  // CrowdEnemyText shows this count and lifts it back to 0 if it drops below.
  store.Write(keys::kEnemyAgents, store.Read(keys::kEnemyAgents) - 1);
  Vec3 self = Owner().Position();
  SpawnEffect(rt, dieParticleEnemy, self + Vec3{0, 1.75f, 0});
  SpawnEffect(rt, splashpaintPlayer, other.Position() + Vec3{0, 0.22f, 0});
  SpawnEffect(rt, dieParticlePlayer, self + Vec3{0, 1.7f, 0});
  SpawnEffect(rt, splashpaintEnemy, self + Vec3{0, 0.2f, 0});
  rt.Destroy(&Owner());
  // Destruction waits for the end of the frame, so the latch keeps a second entry before then from
  // lowering the count again, unless an exit comes between.
  istriggered = true;
}

void OnTriggerDeath::Reflect(platform::Fields& f) {
  f("splashpaintPlayer", splashpaintPlayer);
  f("splashpaintEnemy", splashpaintEnemy);
  f("dieParticleEnemy", dieParticleEnemy);
  f("dieParticlePlayer", dieParticlePlayer);
  f("istriggered", istriggered);
}

}  // namespace game
