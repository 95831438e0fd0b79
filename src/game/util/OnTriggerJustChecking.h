// A diagnostic trigger: logs when a squad member touches it.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class OnTriggerJustChecking : public platform::Behaviour {
  SQ_COMPONENT(OnTriggerJustChecking)
 public:
  void OnContactEnter(platform::SceneObject& other) override { Check(other); }
  void OnBodyTouch(platform::SceneObject& other) override { Check(other); }

 private:
  void Check(platform::SceneObject& other) {
    if (other.CompareTag("MyPlayer")) RT().GetLog().Info("Yeah it is working");
  }
};

}  // namespace game
