#include "game/squad/RunningAgents.h"

#include <typeinfo>

#include "game/StoreKeys.h"
#include "game/control/DragController.h"
#include "game/control/RunningPlayer.h"
#include "game/encounters/FormationForEnemy.h"
#include "game/ranged/AgentLauncher.h"
#include "game/services/SoundsManager.h"
#include "game/squad/Formation.h"
#include "game/util/Haptic.h"
#include "platform/animation/AnimationController.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/store/ProgressStore.h"

namespace game {

void RunningAgents::OnStart() {
  leaderSlot_ = &RT().Slot<RunningPlayer>();
  col = GetComponent<platform::TriggerVolume>();
  _agentLauncher = GetComponent<AgentLauncher>();
  if (tempAgentToLaunch) animAgentToLaunch = tempAgentToLaunch->GetComponent<platform::AnimationController>();
  anim = GetComponent<platform::AnimationController>();
  agent = GetComponent<platform::NavAgent>();
}

void RunningAgents::SetAnim(const char* parameter, bool value) {
  if (anim) anim->SetBool(parameter, value);
}

// Switching the agent off and on drops its path.
void RunningAgents::RestartAgent() {
  if (!agent) return;
  agent->SetEnabled(false);
  agent->SetEnabled(true);
}

namespace {

bool SameRef(const platform::RefBase& a, const platform::RefBase& b) {
  return a.GetRegistry() == b.GetRegistry() && a.GetHandle() == b.GetHandle();
}

}  // namespace

// The common case, a runner like the one before it, is taken where the run calls it; the start of
// a group and the carrier out of line.
[[gnu::always_inline]] inline void RunningAgents::Turning::Add(platform::SceneObject& owner,
                                                               const platform::SceneObject& endObject) {
  if (n > 0 && owner.Parent() == parent && &endObject == end && &owner != carrier) {
    objs[n++] = &owner;
    if (n == kMax) Flush();
    return;
  }
  Start(owner, endObject);
}

void RunningAgents::Turning::Start(platform::SceneObject& owner, const platform::SceneObject& endObject) {
  if (n > 0 && (owner.Parent() != parent || &endObject != end)) Flush();
  if (n == 0) {
    point = endObject.Position();
    end = &endObject;
    parent = owner.Parent();
    carrier = nullptr;
    for (const platform::SceneObject* o = end; o; o = o->Parent())
      if (o->Parent() == parent) {
        carrier = o;
        break;
      }
  }
  if (&owner == carrier) {
    // Its turn moves the end point, which the next runner reads.
    Flush();
    owner.LookAt(point);
    return;
  }
  objs[n++] = &owner;
  if (n == kMax) Flush();
}

void RunningAgents::TakeOutside(Outside& outside) {
  RunningPlayer* leader = leaderSlot_ ? leaderSlot_->Get() : RunningPlayer::Instance(RT());
  outside.fightingFinished = leader && leader->isFightingFininished;
  outside.attackingTower = leader && leader->isAttackingTower;
  outside.towerFightFinished = leader && leader->towerFightFinished;
  outside.finding = leader && leader->isFinding;
  outside.drag = _dragController;
  outside.dragController = _dragController.Get();
  outside.end = endPoint;
  outside.endObject = endPoint.Get();
  outside.taken = true;
}

// A runner whose frame only turns it toward the end point reads the leader's flags, the drag
// controller and the end point, and changes nothing any of them depends on: the next runner can
// take them as they were. That is every runner for which none of the encounter steps of the
// whole frame below holds (a raised leader flag it has already answered does nothing), on its
// way with the drag running. Any other runner takes the whole frame, and the one after reads
// them anew. `owner` is the runner's object, as the run keeps it: the behaviour's own line with
// the base's fields is not read on the way.
[[gnu::always_inline]] inline void RunningAgents::Frame(Outside& outside, Turning& turning,
                                                        platform::SceneObject& owner) {
  if (!outside.taken) TakeOutside(outside);
  if (oneTimeUsage3 && isRunning && !(isKilled && !isLaunched) &&
      !(outside.fightingFinished && oneTimeusage4 <= 1) &&
      !(outside.attackingTower && !isAttackingArrowTower) && !(outside.towerFightFinished && !towerBroken) &&
      !(outside.finding && !isFighting) && SameRef(_dragController, outside.drag) &&
      SameRef(endPoint, outside.end) && outside.dragController && outside.dragController->isRunning) {
    if (outside.endObject) turning.Add(owner, *outside.endObject);
    return;
  }
  turning.Flush();
  FullFrame();
  outside.taken = false;
}

void RunningAgents::OnFrame() {
  Outside outside;
  Turning turning;
  Frame(outside, turning, Owner());
  turning.Flush();
}

platform::FrameRunner RunningAgents::GetFrameRunner() const {
  return typeid(*this) == typeid(RunningAgents) ? &RunningAgents::RunFrames : nullptr;
}

void RunningAgents::RunFrames(platform::FrameRun& run) {
  Outside outside;
  Turning turning;
  while (RunningAgents* r = run.Next<RunningAgents>()) r->Frame(outside, turning, run.Owner());
  turning.Flush();
}

void RunningAgents::FullFrame() {
  // What RunningPlayer::Instance reads, without finding the slot again for every runner.
  RunningPlayer* leader = leaderSlot_ ? leaderSlot_->Get() : RunningPlayer::Instance(RT());

  if (isKilled && !isLaunched) {
    // Thrown by the giant's weapon: the visible runner gives way to its throwable copy.
    LightPulseIfVibrating(RT());
    if (originalAgent) originalAgent->SetActive(false);
    if (originalAgent2) originalAgent2->SetActive(false);
    if (tempAgentToLaunch) tempAgentToLaunch->SetActive(true);
    if (_agentLauncher) _agentLauncher->Launch();
    if (col) col->SetEnabled(false);
    isLaunched = true;
  }
  if (leader && leader->isFightingFininished && oneTimeusage4 <= 1) {
    RestartAgent();
    if (agent) agent->speed = 0.01f;
    SetAnim("isAttacking", false);
    SetAnim("isJumping", true);
    ++oneTimeusage4;
  }
  if (leader && leader->isAttackingTower && !isAttackingArrowTower) {
    if (agent) {
      agent->speed = 10;
      if (towerPos) agent->SetDestination(towerPos->Position());
    }
    isAttackingArrowTower = true;
  }
  if (leader && leader->towerFightFinished && !towerBroken) {
    if (agent) agent->speed = 0.01f;
    towerBroken = true;
  }
  if (leader && leader->isFinding && !isFighting) {
    // The charge: the spiral lets go and the runner runs at the enemy squad for 3 seconds.
    FormationForEnemy* enemy = FormationForEnemy::Instance(RT());
    if (enemy) Owner().LookAt(enemy->Owner().Position());
    if (Formation* f = Formation::Instance(RT())) f->SetEnabled(false);
    if (agent) {
      if (enemy) agent->SetDestination(enemy->Owner().Position());
      agent->speed = 10;
      agent->radius = 0.5f;
    }
    DelayedCall(&RunningAgents::ResetVariable, 3.0f);
    isFighting = true;
  } else if (!oneTimeUsage3) {
    // Parking: the spiral places the runner; the agent only crawls.
    RestartAgent();
    if (agent) {
      agent->radius = 0.5f;
      agent->speed = 0.01f;
    }
    oneTimeUsage3 = true;
  }
  DragController* drag = _dragController.Get();
  if (drag && drag->isRunning) {
    if (platform::SceneObject* end = endPoint.Get()) Owner().LookAt(end->Position());
    if (!isRunning) {
      SetAnim("isRunning", true);
      isRunning = true;
    }
  } else if (drag && oneTimeUsage1 <= 1 && drag->isFightingGiant) {
    if (Formation* f = Formation::Instance(RT())) f->SetEnabled(false);
    _dragController->speed = 0;
    if (agent) agent->speed = 0;
    DelayedCall(&RunningAgents::ChangeAnim, 1.0f);
    if (agent && giant) agent->SetDestination(giant->Position());
    ++oneTimeUsage1;
  }
}

namespace {

// The only tags a runner's enter acts on.
constexpr std::string_view kWeaponTag = "GiantWeapon", kTowerTag = "Tower";
constexpr std::string_view kEnterTags[] = {kWeaponTag, kTowerTag};
constexpr platform::ContactTags kEnterTagSet{kEnterTags};

}  // namespace

const platform::ContactTags* RunningAgents::ContactEnterTags() const {
  return typeid(*this) == typeid(RunningAgents) ? &kEnterTagSet : nullptr;
}

void RunningAgents::OnContactEnter(platform::SceneObject& other) {
  if (other.CompareTag(kWeaponTag) && !isTriggered) {
    if (_agentLauncher) _agentLauncher->SetEnabled(true);
    if (agent) agent->SetEnabled(false);
    // The throw itself waits for the next frame.
    isKilled = true;
    if (SoundsManager* s = SoundsManager::Instance(RT())) s->DieSound();
    DelayedCall(&RunningAgents::CanPlay, 1.0f);
    if (animAgentToLaunch) {
      animAgentToLaunch->SetBool("isAttacking", false);
      animAgentToLaunch->SetBool("isDying", true);
    }
    DelayedCall(&RunningAgents::DestroyObject, 1.0f);
    isTriggered = true;
  }
  if (other.CompareTag(kTowerTag) && !isBreakingTower) {
    LightPulseIfVibrating(RT());
    platform::ProgressStore& store = RT().Store();
    // What RunningPlayer::Instance reads, without finding the slot again for every runner.
    RunningPlayer* leader = leaderSlot_ ? leaderSlot_->Get() : RunningPlayer::Instance(RT());
    if (leader && !leader->firstTime) {
      store.Write(keys::kTowerHealthTemp, store.Read(keys::kTowerHealth));
      leader->firstTime = true;
    }
    store.Write(keys::kTowerHealth, store.Read(keys::kTowerHealth) - 1);
    platform::Vec3 p = Owner().Position();
    if (playerDieParticle)
      RT().Spawn(*playerDieParticle, p + platform::Vec3{0, 1.75f, 0}, playerDieParticle->Rotation());
    if (playerGroundSplash)
      RT().Spawn(*playerGroundSplash, p + platform::Vec3{0, 0.22f, 0}, playerGroundSplash->Rotation());
    isBreakingTower = true;
  }
}

void RunningAgents::ResetAgentSpeed() {
  if (agent) agent->speed = 0.01f;
}

void RunningAgents::ChangeAnim() {
  SetAnim("isRunning", false);
  SetAnim("isAttacking", true);
}

void RunningAgents::CanPlay() {
  if (RunningPlayer* leader = RunningPlayer::Instance(RT())) leader->dyingSoundPlaying = false;
}

void RunningAgents::Reflect(platform::Fields& f) {
  f("_dragController", _dragController);
  f("endPoint", endPoint);
  f("oneTimeUsage1", oneTimeUsage1);
  f("oneTimeUsage3", oneTimeUsage3);
  f("oneTimeusage4", oneTimeusage4);
  f("agent", agent);
  f("anim", anim);
  f("giant", giant);
  f("isFighting", isFighting);
  f("isTriggered", isTriggered);
  f("isLaunched", isLaunched);
  f("isKilled", isKilled);
  f("isAttackingArrowTower", isAttackingArrowTower);
  f("isRunning", isRunning);
  f("_agentLauncher", _agentLauncher);
  f("originalAgent", originalAgent);
  f("originalAgent2", originalAgent2);
  f("tempAgentToLaunch", tempAgentToLaunch);
  f("animAgentToLaunch", animAgentToLaunch);
  f("isBreakingTower", isBreakingTower);
  f("towerBroken", towerBroken);
  f("playerDieParticle", playerDieParticle);
  f("playerGroundSplash", playerGroundSplash);
  f("towerPos", towerPos);
  f("col", col);
  f.Method("ResetAgentSpeed", &RunningAgents::ResetAgentSpeed);
  f.Method("ResetVariable", &RunningAgents::ResetVariable);
  f.Method("ChangeAnim", &RunningAgents::ChangeAnim);
  f.Method("CanPlay", &RunningAgents::CanPlay);
  f.Method("DestroyObject", &RunningAgents::DestroyObject);
}

}  // namespace game
