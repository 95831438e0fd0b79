/*
 * Destroys each tagged object that touches the hurdle and marks the place with two effects. The
 * pulse is asked for on every kill, while isPlaying holds back the death sound until the delayed
 * CanPlay clears it.
 */
#include "game/encounters/OnTriggerHurdle.h"

#include "game/StoreKeys.h"
#include "game/services/SoundsManager.h"
#include "game/util/Haptic.h"
#include "game/util/Refs.h"
#include "platform/animation/AnimationController.h"
#include "platform/store/ProgressStore.h"

namespace game {

using platform::Vec3;

void OnTriggerHurdle::OnContactEnter(platform::SceneObject& other) {
  platform::Runtime& rt = RT();
  // Comes before the squad filter below, which the ground would not pass.
  if (Owner().CompareTag("hammer") && other.CompareTag("ground"))
    if (SoundsManager* s = SoundsManager::Instance(rt)) s->PlayhammerSound();
  if (!other.CompareTag("MyPlayer")) return;
  LightPulseIfVibrating(rt);
  if (!isPlaying) {
    // One death sound a second per hurdle, however many runners it takes.
    if (SoundsManager* s = SoundsManager::Instance(rt)) s->DieSound();
    isPlaying = true;
    DelayedCall(&OnTriggerHurdle::CanPlay, 1.0f);
  }
  // Copied before the destroy, since both effects are placed from it.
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

}  // namespace game
