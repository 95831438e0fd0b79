// The enemy ring crowd: enemy archers on rings across the track, facing the oncoming player.
// A volley fells its first agents (or all of them), which go a second later; it can come back
// further down the track for a second fight.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {
class FillBar;
}

namespace game {

class FightingManager;

class CrowdEnemy : public platform::Behaviour {
  SQ_COMPONENT(CrowdEnemy)
 public:
  int no = 0;
  platform::Ref<platform::SceneObject> splash;
  platform::Ref<platform::SceneObject> splash2;
  platform::Ref<FightingManager> _fightingManager;
  int numberLefts = 0;
  int numberLefts2 = 0;
  platform::Ref<platform::SceneObject> instantiatePoint;
  platform::Ref<platform::SceneObject> enemyPefab;
  platform::Ref<platform::SceneObject> endPoint;
  std::vector<platform::Ref<platform::SceneObject>> agents;
  int radius = 0;
  int check = 0;
  int passedAgentNumber = 0;
  platform::Ref<platform::SceneObject> activator;
  platform::Ref<platform::SceneObject> fightTrigger;
  platform::Ref<platform::FillBar> imgEnemiesScore;

  void OnStart() override;
  void OnFrame() override;

  // Layouts around the crowd's own position; the argument is ignored.
  void CreateAgents(int n);
  void CreateAgents2(int n);
  // The ring placements; the first turns every agent back along -Z.
  void CreateEnemiesAroundPoint(int num, platform::Vec3 point, float radius);
  void CreateEnemiesAroundPoint2(int num, platform::Vec3 point, float radius);

  // Volleys of the player's crowd.
  void RemoveRandomEnemies(int a);
  void RemoveAllEnemies();
  platform::StepRoutine DelayedRemoveRandomEnemies();
  platform::StepRoutine DelayedRemoveAllEnemies();
  void RemoveEnemies() {}

  void DestroySpecificAgent(platform::SceneObject& obj);
  void ChangeAnimationToAttacking();
  void ResetAgents();
  void SecondFight();
  void ListRemove(platform::SceneObject& a);
  void DestoryObject();
  void UpdateAgents() {}

  void Reflect(platform::Fields& f) override;

 private:
  void Layout(bool topUp);
  void PlaceOne(int i, int num, platform::Vec3 point, float radius, bool faceBack);
};

}  // namespace game
