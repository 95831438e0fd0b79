// Switches its own object off a time after it was first enabled; later enablings change nothing.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class DisableAfterTime : public platform::Behaviour {
  SQ_COMPONENT(DisableAfterTime)
 public:
  float delayTime = 0;
  // 1 once the switch-off has been scheduled.
  int i = 0;

  void OnEnable() override;
  void Call();
  void Reflect(platform::Fields& f) override;
};

}  // namespace game
