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
  const platform::ContactTags* ContactEnterTags() const override;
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
  // Runners whose frame only turns them toward the end point, turned together once a few have
  // come (SceneObject::LookAtEach). A turn changes nothing that the frames of the runners after it
  // read, as long as the end point is not carried by the runner that turns: such a runner turns
  // at once. Turned before any runner takes the whole frame, and at the end of the run.
  // Nothing changes the scene between the frames of the runners of one group (their turns wait):
  // the end point is read once for the group, and so is which runner under their parent carries
  // it, if one does.
  struct Turning {
    static constexpr size_t kMax = 16;
    platform::SceneObject* objs[kMax];
    size_t n = 0;
    platform::Vec3 point;
    const platform::SceneObject* end = nullptr;
    const platform::SceneObject* parent = nullptr;
    const platform::SceneObject* carrier = nullptr;
    void Add(platform::SceneObject& owner, const platform::SceneObject& end);
    void Start(platform::SceneObject& owner, const platform::SceneObject& end);
    void Flush() {
      if (n == 0) return;
      platform::SceneObject::LookAtEach(objs, n, point);
      n = 0;
    }
  };
  static void RunFrames(platform::FrameRun& run);
  void Frame(Outside& outside, Turning& turning, platform::SceneObject& owner);
  void TakeOutside(Outside& outside);
  void FullFrame();
};

}  // namespace game
