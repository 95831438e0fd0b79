/*
 * While the animation is enabled, frames schedule delayed stops; each stop disables it and raises
 * the count the frames test.
 */
#include "game/util/DisableAnimatorAfterTime.h"

#include "platform/animation/AnimationController.h"

namespace game {

void DisableAnimatorAfterTime::OnStart() {
  anim = GetComponent<platform::AnimationController>();
}

void DisableAnimatorAfterTime::OnFrame() {
  // The count rises when a stop runs, not when it is scheduled; from 2 on, no more are scheduled.
  if (anim && anim->IsEnabled() && oneTimeUsage <= 1)
    DelayedCall(&DisableAnimatorAfterTime::CallDisableAnimator, timer);
}

void DisableAnimatorAfterTime::CallDisableAnimator() {
  if (anim) anim->SetEnabled(false);
  ++oneTimeUsage;
}

void DisableAnimatorAfterTime::Reflect(platform::Fields& f) {
  f("timer", timer);
  f("anim", anim);
  f("oneTimeUsage", oneTimeUsage);
  f.Method("CallDisableAnimator", &DisableAnimatorAfterTime::CallDisableAnimator);
}

}  // namespace game
