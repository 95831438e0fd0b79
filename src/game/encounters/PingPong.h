// Moves its object back and forth along its local x axis between -reach and +reach.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class PingPong : public platform::Behaviour {
  SQ_COMPONENT(PingPong)
 public:
  float reach = 4;
  float speed = 2;

  void OnFrame() override;
  void Reflect(platform::Fields& f) override {
    f("reach", reach);
    f("speed", speed);
  }

 private:
  float dir_ = 1;
};

}  // namespace game
