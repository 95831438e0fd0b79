// A player arrow: flies nose first and, on its first hit of an enemy archer while the player's
// arrows are armed, settles the exchange: the smaller side falls, the larger loses its count.
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class Body;
}

namespace game {

class Crowd;
class CrowdEnemy;
class FIghtManager;

class KillEnemyByArrow : public platform::Behaviour {
  SQ_COMPONENT(KillEnemyByArrow)
 public:
  // Shared by every player arrow of a runtime: armed by a new arrow, disarmed by a hit.
  static bool& isTriggered(platform::Runtime& rt);

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnContactEnter(platform::SceneObject& other) override;
  void KillEnemy();
  void ChangeTriggerToTrue() { isTriggered(RT()) = true; }
  void Reflect(platform::Fields& f) override;

 private:
  platform::Ref<CrowdEnemy> crowdEnemy;
  platform::Ref<Crowd> crowd;
  platform::Ref<FIghtManager> _fightManager;
  platform::Ref<platform::Body> _rb;
};

}  // namespace game
