#pragma once

#include "platform/core/Behaviour.h"

namespace game {

// Swings its object about its local x axis: angle = amplitude x sin(2 pi (t / period + phase)).
class Swing : public platform::Behaviour {
  SQ_COMPONENT(Swing)
 public:
  float amplitude = 70;
  float period = 2.4f;
  float phase = 0;
  void OnFrame() override;
  void Reflect(platform::Fields& f) override {
    f("amplitude", amplitude);
    f("period", period);
    f("phase", phase);
  }

 private:
  double time_ = 0;
};

}  // namespace game
