// An enemy arrow: flies nose first and, on the first hit of the player's ring crowd since an
// arrow was made, settles the exchange; a crowd no larger than the enemy's is wiped out and the
// level is lost.
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class Body;
}

namespace game {

class Crowd;
class CrowdEnemy;

class KillPlayerByArrow : public platform::Behaviour {
  SQ_COMPONENT(KillPlayerByArrow)
 public:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnContactEnter(platform::SceneObject& other) override;
  void PlayerDyingAnimation();
  void ChangeK();
  void Reflect(platform::Fields& f) override;

 private:
  platform::Ref<Crowd> crowd;
  platform::Ref<CrowdEnemy> crowdEnemy;
  platform::Ref<platform::Body> _rb;
};

}  // namespace game
