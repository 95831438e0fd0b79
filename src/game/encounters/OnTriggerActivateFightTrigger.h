// The approach trigger of an enemy squad: a squad member entering it wakes the enemy runners
// and activates the next piece of the encounter.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class OnTriggerActivateFightTrigger : public platform::Behaviour {
  SQ_COMPONENT(OnTriggerActivateFightTrigger)
 public:
  platform::Ref<platform::SceneObject> fightTrigger;
  platform::Ref<platform::SceneObject> crowdEnemy;
  bool isTriggered = false;

  void OnContactEnter(platform::SceneObject& other) override;
  void OnContactExit(platform::SceneObject&) override { isTriggered = false; }
  // Enables the EnemyController of every enemy runner (children from index 1).
  void EnableEnemeyController();
  // Raises the leader's dying-sound flag.
  void CallFUnction();
  void Reflect(platform::Fields& f) override;
};

}  // namespace game
