// The player's ring crowd: archers standing on concentric rings around a centre. It lays them
// out by the ring table, re-lays them out, shows their count, loses them to volleys, to the
// giant and singly, and switches them between running, attacking and firing.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {
class TextLabel;
}

namespace game {

class CrowdEnemy;
class DragController;
class FightingManager;

class Crowd : public platform::Behaviour {
  SQ_COMPONENT(Crowd)
 public:
  platform::Ref<platform::SceneObject> mainPlayer;
  platform::Ref<CrowdEnemy> _crowdEnemy;
  platform::Ref<DragController> _dragController;
  platform::Ref<FightingManager> _fightingManager;
  platform::Ref<platform::TextLabel> playerTotalText;
  std::vector<platform::Ref<platform::SceneObject>> randomAgentsList;
  int no = 0;
  platform::Ref<platform::SceneObject> giant;
  int numberLefts = 0;
  int numberLefts2 = 0;
  platform::Ref<platform::SceneObject> instantiatePoint;
  platform::Ref<platform::SceneObject> enemyPefab;
  platform::Ref<platform::SceneObject> endPoint;
  std::vector<platform::Ref<platform::SceneObject>> agents;
  int radius = 0;
  int check = 0;
  float radians2 = 0;
  int agentsNumbePassed = 0;
  bool isAgentsDying = false;
  bool isFireButtonPressed = false;
  platform::Ref<platform::SceneObject> launcherForGiant;
  platform::Ref<platform::SceneObject> splash;
  platform::Ref<platform::SceneObject> splash2;
  bool isGiantEnable = false;
  bool isLoopRunning = false;
  platform::Ref<platform::TextLabel> playersTotalText;

  void OnStart() override;
  void OnFrame() override;

  // Layouts: store the total (all but CreateAgents3) and place `no` agents on the rings.
  void CreateAgents(int n);
  void CreateAgents2(int n);
  void CreateAgents3(int n);
  void CreateAgentsPlus(int n);
  // Ring placements: evenly on one ring; the top-up from the current count; one a frame.
  void CreateEnemiesAroundPoint(int num, platform::Vec3 point, float radius);
  void CreateEnemiesAroundPoint2(int num, platform::Vec3 point, float radius);
  platform::StepRoutine CreateEnemiesAroundPoint3(int num, platform::Vec3 point, float radius);
  // Moves every agent onto the fixed re-layout rings around `point`.
  void Rerange(platform::Vec3 point);
  void UpdateAgents() {}

  // Losses.
  void RemoveRandomPlayers(int a);
  platform::StepRoutine DelayedRemoveRandomPlayer(int num);
  void RemoveAllAgentss();
  platform::StepRoutine DelayedRemoveAllAgents();
  void DestroySpecificPlayerByGiant(platform::SceneObject& gameOb);
  platform::StepRoutine DestroyAfterTime(platform::Ref<platform::SceneObject> obj);
  void DestroySpecificPlayer(platform::SceneObject& gameOb);
  void DestroySpecificAgent(platform::SceneObject& obj);
  void ListRemove(platform::SceneObject& a);
  void DestoryObject();
  void PlayerKilledByArrow(platform::SceneObject& ag) { (void)ag; }

  // Combat states.
  void ChangeAnimationToAttacking();
  void ChangeAnimationToGiantAttacking();
  void ChangeAnimationToRunning();
  void ChangeAnimationAgainstFiring();
  void AttackCrowdEnemy();
  void AttackCrowdEnemyOnFirstAgent() { AttackCrowdEnemy(); }
  void AttackCrowdGiant();
  void SetAgentDestinationToFirstFight();
  void ChangeEulerAngles(platform::SceneObject& angleY);
  void LaunchButton();
  void LaunchButton2() { LaunchButton(); }

  void Reflect(platform::Fields& f) override;

 private:
  enum class Placement { Even, TopUp, OneAFrame };
  platform::Vec3 Centre() const;
  void Layout(platform::Vec3 centre, bool wideRadii, Placement placement);
  void PlaceOne(int i, int num, platform::Vec3 point, float radius);
  void DestroyAll();
  void SetAnim(platform::SceneObject& agent, const char* parameter, bool value);
};

}  // namespace game
