#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class Body;
}  // namespace platform

namespace game {

// An archer's arrow: flies nose first along its velocity and goes once it comes down to the
// ground (or after `lifeTime`, should it never land).
class LandingArrow : public platform::Behaviour {
  SQ_COMPONENT(LandingArrow)
 public:
  float groundHeight = 0.05f;
  float lifeTime = 8;
  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Fields& f) override {
    f("groundHeight", groundHeight);
    f("lifeTime", lifeTime);
  }

 private:
  platform::Ref<platform::Body> body_;
};

}  // namespace game
