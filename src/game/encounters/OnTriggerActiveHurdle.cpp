/*
 * Answers a tagged contact in two parts: a sound and pulse for the first one only, then the hazard
 * and animation changes for every one.
 */
#include "game/encounters/OnTriggerActiveHurdle.h"

#include "game/services/SoundsManager.h"
#include "game/util/Haptic.h"
#include "platform/animation/AnimationController.h"

namespace game {

void OnTriggerActiveHurdle::OnContactEnter(platform::SceneObject& other) {
  if (!other.CompareTag("MyPlayer")) return;
  // The counter goes from 0 to 1 and stays there, so a whole squad crossing gives one cue.
  if (oneTimeUsage == 0) {
    if (SoundsManager* s = SoundsManager::Instance(RT())) s->ButtonTriggerSound();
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

}  // namespace game
