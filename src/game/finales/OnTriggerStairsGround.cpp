/*
 * Reacts to the thrown body, recognised by the tag Respawn, touching the landing zone. Sounds and
 * a haptic pulse depend on the manager's isVibrating setting, while the landing itself is guarded
 * by oneTimeUsage. That landing schedules the firework sound after half a second and the level's
 * completion after two and a half.
 */
#include "game/finales/OnTriggerStairsGround.h"

#include "game/services/SoundsManager.h"
#include "game/shell/MGameManager.h"
#include "game/util/Haptic.h"
#include "platform/animation/AnimationController.h"
#include "platform/physics/Body.h"

namespace game {

void OnTriggerStairsGround::OnContactEnter(platform::SceneObject& other) {
  if (!other.CompareTag("Respawn")) return;
  platform::Runtime& rt = RT();
  MGameManager* gm = MGameManager::Instance(rt);
  // This part comes before the oneTimeUsage test, so a body that touches the ground again repeats
  // it.
  if (gm && gm->isVibrating) {
    if (SoundsManager* s = SoundsManager::Instance(rt)) {
      s->GiantFallSound();
      s->StopGiantAirSound();
    }
    LightPulse(rt);
  }
  if (oneTimeUsage != 0) return;
  DelayedCall(&OnTriggerStairsGround::CallFunc, 0.5f);
  if (anim) anim->SetEnabled(true);
  // Kinematic first: physics no longer drives the body, so the pose set next is not turned by the
  // impact.
  if (auto* body = other.GetComponent<platform::Body>()) body->isKinematic = true;
  other.SetEulerAngles({-14.3f, -75, 0});
  if (confetti) confetti->SetActive(true);
  DelayedCall(&OnTriggerStairsGround::Call, 2.5f);
  oneTimeUsage = 1;
}

void OnTriggerStairsGround::CallFunc() {
  if (SoundsManager* s = SoundsManager::Instance(RT())) s->PlayFireWorkSound();
}

void OnTriggerStairsGround::Call() {
  if (MGameManager* gm = MGameManager::Instance(RT())) gm->CallCompletion();
}

void OnTriggerStairsGround::Reflect(platform::Fields& f) {
  f("anim", anim);
  f("confetti", confetti);
  f("oneTimeUsage", oneTimeUsage);
  f.Method("CallFunc", &OnTriggerStairsGround::CallFunc);
  f.Method("Call", &OnTriggerStairsGround::Call);
}

}  // namespace game
