// One runner of the player's squad. In the run it only faces the end point and runs; the
// encounter flags on the leader and the drag controller switch it into charging, storming the
// tower, stopping, facing the giant and celebrating.
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class AnimationController;
class NavAgent;
class TriggerVolume;
}  // namespace platform

namespace game {

class AgentLauncher;
class DragController;
class RunningPlayer;

class RunningAgents : public platform::Behaviour {
  SQ_COMPONENT(RunningAgents)
 public:
  platform::Ref<DragController> _dragController;
  platform::Ref<platform::SceneObject> endPoint;
  int oneTimeUsage1 = 0;
  bool oneTimeUsage3 = false;
  int oneTimeusage4 = 0;
  platform::Ref<platform::NavAgent> agent;
  platform::Ref<platform::AnimationController> anim;
  platform::Ref<platform::SceneObject> giant;
  bool isFighting = false;
  bool isTriggered = false;
  bool isLaunched = false;
  bool isKilled = false;
  bool isAttackingArrowTower = false;
  bool isRunning = false;
  platform::Ref<AgentLauncher> _agentLauncher;
  platform::Ref<platform::SceneObject> originalAgent;
  platform::Ref<platform::SceneObject> originalAgent2;
  platform::Ref<platform::SceneObject> tempAgentToLaunch;
  platform::Ref<platform::AnimationController> animAgentToLaunch;
  bool isBreakingTower = false;
  bool towerBroken = false;
  platform::Ref<platform::SceneObject> playerDieParticle;
  platform::Ref<platform::SceneObject> playerGroundSplash;
  platform::Ref<platform::SceneObject> towerPos;
  platform::Ref<platform::TriggerVolume> col;

  void OnStart() override;
  void OnFrame() override;
  void OnContactEnter(platform::SceneObject& other) override;
  void ResetAgentSpeed();
  void Reflect(platform::Fields& f) override;

 private:
  void ResetVariable() { oneTimeUsage3 = false; }
  void ChangeAnim();
  void CanPlay();
  void DestroyObject() { RT().Destroy(&Owner()); }
  void SetAnim(const char* parameter, bool value);
  void RestartAgent();

  // The runtime's Instance slot of the leader, looked up once: it lives as long as the runtime.
  platform::Ref<RunningPlayer>* leaderSlot_ = nullptr;
};

}  // namespace game
