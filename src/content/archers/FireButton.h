// Behind the on-screen fire button: tells the player's ring crowd the button was pressed and
// looses the player's volley in the fight under way.
#pragma once

#include "platform/core/Behaviour.h"

namespace content {

class FireButton : public platform::Behaviour {
  SQ_COMPONENT(FireButton)
 public:
  void LaunchButton();
  void LaunchButton2() { LaunchButton(); }
  // Volleys loosed by this button, for the front ends and tests.
  int volleys = 0;
  void Reflect(platform::Fields& f) override {
    f("volleys", volleys);
    f.Method("LaunchButton", &FireButton::LaunchButton);
    f.Method("LaunchButton2", &FireButton::LaunchButton2);
  }
};

}  // namespace content
