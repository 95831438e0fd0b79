// The archers' signal: the first squad member that passes it sets the tower's archers shooting.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class OnTriggerEnableTower : public platform::Behaviour {
  SQ_COMPONENT(OnTriggerEnableTower)
 public:
  bool isTriggered = false;

  void OnContactEnter(platform::SceneObject& other) override;
  void Reflect(platform::Fields& f) override { f("isTriggered", isTriggered); }
};

}  // namespace game
