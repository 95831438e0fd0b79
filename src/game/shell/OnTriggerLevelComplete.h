#pragma once

#include "platform/core/Behaviour.h"

namespace game {

// The finish line: a squad member crossing it wins the level.
class OnTriggerLevelComplete : public platform::Behaviour {
  SQ_COMPONENT(OnTriggerLevelComplete)
 public:
  void OnContactEnter(platform::SceneObject& other) override;
};

}  // namespace game
