// The fight volume in front of an enemy squad: a squad member entering it stops the squad and
// starts the fight; once the enemy squad is down to two runners, the next entry settles it.
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class TriggerVolume;
}

namespace game {

class OnTriggerCrowdEnemyFight : public platform::Behaviour {
  SQ_COMPONENT(OnTriggerCrowdEnemyFight)
 public:
  platform::Ref<platform::SceneObject> crowdEnemy;
  // The player's squad object; its children are the runners.
  platform::Ref<platform::SceneObject> crowd;
  platform::Ref<platform::TriggerVolume> col;

  void OnStart() override;
  void OnContactEnter(platform::SceneObject& other) override;
  // Stores the enemy squad's runner count: the price the player pays at the end.
  void AssignValues();
  // Removes the enemy squad and as many of the player's runners as it had; the run goes on.
  void DestroyFunction();
  void Reflect(platform::Fields& f) override;
};

}  // namespace game
