#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class TriggerVolume;
}  // namespace platform

namespace game {

// Switches a trigger's volume off and on every `period` seconds while it is on, so the runners
// standing in it are reported as entering anew: a fight or siege that waits for "the next
// entry" then never waits on a squad that has stopped inside its trigger.
class VolumePulse : public platform::Behaviour {
  SQ_COMPONENT(VolumePulse)
 public:
  platform::Ref<platform::TriggerVolume> volume;
  float period = 0.5f;
  void OnFrame() override;
  void Reflect(platform::Fields& f) override {
    f("volume", volume);
    f("period", period);
  }

 private:
  float elapsed_ = 0;
};

}  // namespace game
