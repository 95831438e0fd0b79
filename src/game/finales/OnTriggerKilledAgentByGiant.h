// A trigger on the giant's weapon: every archer of the player's ring crowd it touches dies.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class Crowd;

class OnTriggerKilledAgentByGiant : public platform::Behaviour {
  SQ_COMPONENT(OnTriggerKilledAgentByGiant)
 public:
  void OnStart() override;
  void OnContactEnter(platform::SceneObject& other) override;
  void Reflect(platform::Fields& f) override;

 private:
  platform::Ref<Crowd> _crowd;
};

}  // namespace game
