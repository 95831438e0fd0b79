// The arrow fight at an enemy ring crowd, as the level wires it: the first archer into the
// trigger stops the run, shows the fight box and the fire button and hides the steering; the
// enemy archers loose a volley at the player's crowd every few seconds while any of them
// stands; the fire button looses the player's volley. The fight box closes the fight.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {
class FillBar;
}

namespace game {
class Crowd;
class CrowdEnemy;
}  // namespace game

namespace content {

class ArcherFight : public platform::Behaviour {
  SQ_COMPONENT(ArcherFight)
 public:
  platform::Ref<game::CrowdEnemy> crowdEnemy;
  platform::Ref<platform::SceneObject> mainPlayer;
  platform::Ref<platform::SceneObject> fightBox;
  platform::Ref<platform::SceneObject> button;
  platform::Ref<platform::SceneObject> controller;
  platform::Ref<platform::SceneObject> playerArrow;
  platform::Ref<platform::SceneObject> enemyArrow;
  platform::Ref<platform::FillBar> gauge;
  int arrowsPerVolley = 5;
  float firstVolley = 2.0f;
  float volleyInterval = 3.0f;
  float apex = 5;
  float gravity = -18;
  bool fighting = false;

  void OnContactEnter(platform::SceneObject& other) override;
  void OnFrame() override;
  // The player's volley; false when there is no fight or the last volley is still in the air.
  bool FirePlayerVolley();
  void EnemyVolley();
  bool PlayerVolleyInFlight() const;
  void Reflect(platform::Fields& f) override;

 private:
  void Launch(const platform::Ref<platform::SceneObject>& arrow, platform::Vec3 from, platform::Vec3 to);
  float timer_ = 0;
  int enemyStart_ = 0;
  std::vector<platform::Ref<platform::SceneObject>> inFlight_;
};

}  // namespace content
