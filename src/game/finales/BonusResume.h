// The meter's activator: once the bonus is in, the leader and the rebuilt ring crowd run on.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class Crowd;
class RunningPlayer;

class BonusResume : public platform::Behaviour {
  SQ_COMPONENT(BonusResume)
 public:
  platform::Ref<RunningPlayer> run;
  platform::Ref<Crowd> crowd;

  void OnEnable() override;
  void Reflect(platform::Fields& f) override {
    f("run", run);
    f("crowd", crowd);
  }
};

}  // namespace game
