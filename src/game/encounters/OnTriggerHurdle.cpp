#include "game/encounters/OnTriggerHurdle.h"

#include "game/services/SoundsManager.h"
#include "game/shell/StoreKeys.h"
#include "game/util/Haptic.h"
#include "platform/animation/AnimationController.h"
#include "platform/store/ProgressStore.h"

namespace game {

namespace {
using platform::Vec3;

// Copies an effect template at a world position with the template's own rotation, no parent.
void SpawnEffect(platform::Runtime& rt, const platform::Ref<platform::SceneObject>& tmpl, Vec3 at) {
  if (tmpl) rt.Spawn(*tmpl, at, tmpl->Rotation());
}

SoundsManager* Sounds(platform::Runtime& rt) {
  return SoundsManager::Instance(rt);
}
}  // namespace

void OnTriggerHurdle::OnContactEnter(platform::SceneObject& other) {
  platform::Runtime& rt = RT();
  if (Owner().CompareTag("hammer") && other.CompareTag("ground"))
    if (SoundsManager* s = Sounds(rt)) s->PlayhammerSound();
  if (!other.CompareTag("MyPlayer")) return;
  LightPulseIfVibrating(rt);
  if (!isPlaying) {
    // One death sound a second per hurdle, however many runners it takes.
    if (SoundsManager* s = Sounds(rt)) s->DieSound();
    isPlaying = true;
    DelayedCall(&OnTriggerHurdle::CanPlay, 1.0f);
  }
  Vec3 p = other.Position();
  rt.Destroy(&other);
  SpawnEffect(rt, groundSplash, p + Vec3{0, 0.1f, 0});
  SpawnEffect(rt, splash, p + Vec3{0, 1.75f, 0});
}

void OnTriggerHurdle::Reflect(platform::Fields& f) {
  f("splash", splash);
  f("groundSplash", groundSplash);
  f("isPlaying", isPlaying);
  f.Method("CanPlay", &OnTriggerHurdle::CanPlay);
}

void OnTriggerDeath::OnContactEnter(platform::SceneObject& other) {
  platform::Runtime& rt = RT();
  if (istriggered) return;
  LightPulseIfVibrating(rt);
  if (SoundsManager* s = Sounds(rt)) s->DieSound();
  if (!other.CompareTag("MyPlayer")) return;
  platform::ProgressStore& store = rt.Store();
  store.Write(keys::kEnemyAgents, store.Read(keys::kEnemyAgents) - 1);
  Vec3 self = Owner().Position();
  SpawnEffect(rt, dieParticleEnemy, self + Vec3{0, 1.75f, 0});
  SpawnEffect(rt, splashpaintPlayer, other.Position() + Vec3{0, 0.22f, 0});
  SpawnEffect(rt, dieParticlePlayer, self + Vec3{0, 1.7f, 0});
  SpawnEffect(rt, splashpaintEnemy, self + Vec3{0, 0.2f, 0});
  rt.Destroy(&Owner());
  istriggered = true;
}

void OnTriggerDeath::Reflect(platform::Fields& f) {
  f("splashpaintPlayer", splashpaintPlayer);
  f("splashpaintEnemy", splashpaintEnemy);
  f("dieParticleEnemy", dieParticleEnemy);
  f("dieParticlePlayer", dieParticlePlayer);
  f("istriggered", istriggered);
}

void OnTriggerActiveHurdle::OnContactEnter(platform::SceneObject& other) {
  if (!other.CompareTag("MyPlayer")) return;
  if (oneTimeUsage == 0) {
    if (SoundsManager* s = Sounds(RT())) s->ButtonTriggerSound();
    LightPulse(RT());
    ++oneTimeUsage;
  }
  if (deathTrigger) deathTrigger->SetActive(false);
  if (anim1) anim1->SetEnabled(true);
  if (anim2) anim2->SetEnabled(true);
}

void OnTriggerActiveHurdle::Reflect(platform::Fields& f) {
  f("anim1", anim1);
  f("anim2", anim2);
  f("deathTrigger", deathTrigger);
  f("oneTimeUsage", oneTimeUsage);
}

void OnTriggerDisableObjects::OnContactEnter(platform::SceneObject& other) {
  if (!other.CompareTag("MyPlayer")) return;
  for (auto& o : objs)
    if (o) o->SetActive(false);
}

void OnTriggerInstantiateParticles::OnContactEnter(platform::SceneObject& other) {
  if (!other.CompareTag("MyPlayer")) return;
  if (oneTimeUsage == 0) {
    SpawnEffect(RT(), particles, Owner().Position() + Vec3{0, 1.3f, 0});
    ++oneTimeUsage;
  }
  Vec3 p = other.Position();
  SpawnEffect(RT(), groundParticles, {p.x, 0.05f, p.z});
}

void OnTriggerInstantiateParticles::Reflect(platform::Fields& f) {
  f("particles", particles);
  f("groundParticles", groundParticles);
  f("oneTimeUsage", oneTimeUsage);
}

}  // namespace game
