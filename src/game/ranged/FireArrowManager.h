// Relay for the fire controls; the volleys themselves are the scene's.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class Crowd;
class CrowdEnemy;

class FireArrowManager : public platform::Behaviour {
  SQ_COMPONENT(FireArrowManager)
 public:
  void OnStart() override;
  void PlayerFireArrow() {}
  void EnemyFireArrow() {}
  void Reflect(platform::Fields& f) override;

 private:
  platform::Ref<Crowd> crowd;
  platform::Ref<CrowdEnemy> crowdEnemy;
};

}  // namespace game
