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
  // What every runner reads in every frame comes first, in the kRunHotBytes after the base's
  // fields (the run asks for those ahead): a big squad's behaviours are out of the cache when
  // the frame reaches them, and each line costs.
 public:
  bool oneTimeUsage3 = false;
  bool isRunning = false;
  bool isKilled = false;
  bool isLaunched = false;
  bool isFighting = false;
  bool isAttackingArrowTower = false;
  bool towerBroken = false;
  bool isTriggered = false;
  platform::Ref<DragController> _dragController;
  platform::Ref<platform::SceneObject> endPoint;
  int oneTimeusage4 = 0;
  // The rest is read on the way into or out of an encounter.
  int oneTimeUsage1 = 0;

 private:
  // The runtime's Instance slot of the leader, looked up once: it lives as long as the runtime.
  platform::Ref<RunningPlayer>* leaderSlot_ = nullptr;

 public:
  platform::Ref<platform::NavAgent> agent;
  platform::Ref<platform::AnimationController> anim;
  platform::Ref<platform::SceneObject> giant;
  platform::Ref<AgentLauncher> _agentLauncher;
  platform::Ref<platform::SceneObject> originalAgent;
  platform::Ref<platform::SceneObject> originalAgent2;
  platform::Ref<platform::SceneObject> tempAgentToLaunch;
  platform::Ref<platform::AnimationController> animAgentToLaunch;
  bool isBreakingTower = false;
  platform::Ref<platform::SceneObject> playerDieParticle;
  platform::Ref<platform::SceneObject> playerGroundSplash;
  platform::Ref<platform::SceneObject> towerPos;
  platform::Ref<platform::TriggerVolume> col;

  void OnStart() override;
  void OnFrame() override;
  platform::FrameRunner GetFrameRunner() const override;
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

  // What a runner's frame reads outside itself, read once for the runners that come one after
  // another in the frame loop, and read again after any runner did more than run.
  struct Outside {
    bool taken = false;
    // The leader's flags a runner reacts to; none without a leader.
    bool fightingFinished = false, attackingTower = false, towerFightFinished = false, finding = false;
    platform::RefBase drag, end;  // the refs the two below were resolved from
    DragController* dragController = nullptr;
    platform::SceneObject* endObject = nullptr;
  };
  static void RunFrames(platform::FrameRun& run);
  void Frame(Outside& outside, platform::SceneObject& owner);
  void FullFrame();
};

}  // namespace game
