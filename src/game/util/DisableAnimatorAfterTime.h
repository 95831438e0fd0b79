// Stops its object's animation a time after it is first found playing. Every frame that finds
// it playing before the first stop schedules one more stop, so the stops come as a burst.
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class AnimationController;
}

namespace game {

class DisableAnimatorAfterTime : public platform::Behaviour {
  SQ_COMPONENT(DisableAnimatorAfterTime)
 public:
  float timer = 0;
  platform::Ref<platform::AnimationController> anim;
  // Stops performed so far.
  int oneTimeUsage = 0;

  void OnStart() override;
  void OnFrame() override;
  void CallDisableAnimator();
  void Reflect(platform::Fields& f) override;
};

}  // namespace game
