/*
 * Keeps the enemy agents in a list, lays them out on rings around this object and removes them by
 * volley or one by one. Layout size comes from the field no, while the progress store holds a
 * separate running total that volleys lower. A volley first plays effects and hides agents, then a
 * routine destroys them and shortens the list a second later, so the list still counts hidden
 * agents in between. SecondFight uses the same layout for a larger crowd and moves the setting
 * ahead.
 */
#include "game/ringcrowd/CrowdEnemy.h"

#include <algorithm>
#include <array>

#include "game/StoreKeys.h"
#include "game/ringcrowd/FightingManager.h"
#include "game/ringcrowd/RingLayout.h"
#include "platform/animation/AnimationController.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/FillBar.h"

namespace game {

using platform::Ref;
using platform::SceneObject;
using platform::Vec3;

namespace {
// A lone enemy stands a unit off the centre, and rings 5 and 6 share radius 6.
constexpr std::array<float, 11> kRadii = {1, 2, 3, 4, 5, 6, 6, 7, 8, 9, 10};
constexpr std::array<float, 11> kTopUpRadii = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

void LowerCount(platform::ProgressStore& store) {
  store.Write(keys::kEnemiesTotalCount, store.Read(keys::kEnemiesTotalCount) - 1);
}
}  // namespace

void CrowdEnemy::OnStart() {
  RT().Store().Write(keys::kEnemiesTotalCount, no);
  CreateAgents(no);
}

// The bar goes only once the list is empty, which after a volley is when the delayed routine has
// run, not when the agents vanish.
void CrowdEnemy::OnFrame() {
  if (agents.empty() && imgEnemiesScore) imgEnemiesScore->Owner().SetActive(false);
}

// The layout reads no, so a caller that wants another size sets no first, as SecondFight does.
void CrowdEnemy::CreateAgents(int n) {
  (void)n;
  Layout(false);
}

void CrowdEnemy::CreateAgents2(int n) {
  (void)n;
  Layout(true);
}

// Both radius tables have 11 entries, so a planned ring must lie from 0 to 10. Clearing the list
// leaves the objects standing, which is why DestoryObject destroys them first.
void CrowdEnemy::Layout(bool topUp) {
  numberLefts2 = no;
  agents.clear();
  Vec3 centre = Owner().Position();
  for (const ring::RingStep& s : ring::Plan(no, numberLefts)) {
    float r = (topUp ? kTopUpRadii : kRadii)[static_cast<size_t>(s.ring)];
    if (topUp && s.ring > 0)
      CreateEnemiesAroundPoint2(s.count, centre, r);
    else
      CreateEnemiesAroundPoint(s.count, centre, r);
  }
}

void CrowdEnemy::PlaceOne(int i, int num, Vec3 point, float r, bool faceBack) {
  SceneObject* agent =
      ring::SpawnAgent(RT(), enemyPefab, ring::SlotPosition(point, r, i, num), instantiatePoint, endPoint);
  if (!agent) return;
  agents.emplace_back(agent);
  if (faceBack) agent->SetEulerAngles({0, 180, 0});
  ring::LiftHalfHeight(*agent);
}

void CrowdEnemy::CreateEnemiesAroundPoint(int num, Vec3 point, float r) {
  if (num > 0 && !enemyPefab) {
    RT().GetLog().Warning("CrowdEnemy on \"" + Owner().Name() + "\" has no enemyPefab; no agent placed");
    return;
  }
  for (int i = 0; i < num; ++i) PlaceOne(i, num, point, r, true);
}

// With 6 agents already listed, a ring of 12 gets only its slots 6 to 11. Agents placed here keep
// the rotation they spawned with.
void CrowdEnemy::CreateEnemiesAroundPoint2(int num, Vec3 point, float r) {
  if (num > 0 && !enemyPefab) {
    RT().GetLog().Warning("CrowdEnemy on \"" + Owner().Name() + "\" has no enemyPefab; no agent placed");
    return;
  }
  for (int i = static_cast<int>(agents.size()); i < num; ++i) PlaceOne(i, num, point, r, false);
}

// The routine is started first but reads passedAgentNumber only after its wait, so it sees the
// value set below. Agents are hidden from the front of the list, the end the routine erases from,
// so both stages pick the same agents as long as the list does not change in between.
void CrowdEnemy::RemoveRandomEnemies(int a) {
  StartRoutine(DelayedRemoveRandomEnemies());
  if (agents.empty()) return;
  passedAgentNumber = a;
  // Zero or less must stop here: cast to size_t, a negative number would become huge and the clamp
  // would then hide the whole crowd.
  if (a <= 0) return;
  platform::ProgressStore& store = RT().Store();
  size_t n = std::min(agents.size(), static_cast<size_t>(a));
  for (size_t i = 0; i < n; ++i) {
    if (!agents[i]) continue;
    SceneObject& agent = *agents[i];
    ring::SpawnEffect(RT(), splash2, agent, ring::kBurstLift);
    ring::SpawnEffect(RT(), splash, agent, ring::kSplashLift);
    LowerCount(store);
    ring::SetShown(agent, false);
  }
}

platform::StepRoutine CrowdEnemy::DelayedRemoveRandomEnemies() {
  co_await platform::Seconds(1);
  // The count is read now: a later volley in the wait decides how many go.
  for (int i = 0; i < passedAgentNumber && !agents.empty(); ++i) {
    // A null entry is erased too and uses up one of the count.
    if (SceneObject* agent = agents.front().Get()) {
      agent->SetActive(false);
      RT().Destroy(agent);
    }
    agents.erase(agents.begin());
  }
}

void CrowdEnemy::RemoveAllEnemies() {
  if (agents.empty()) return;
  StartRoutine(DelayedRemoveAllEnemies());
  platform::ProgressStore& store = RT().Store();
  // The max keeps a negative no from turning huge in the cast. With no at 4 and 6 agents listed, 4
  // are hidden and counted off now, while the routine later destroys all 6.
  size_t n = std::min(agents.size(), static_cast<size_t>(std::max(no, 0)));
  for (size_t i = 0; i < n; ++i) {
    if (!agents[i]) continue;
    SceneObject& agent = *agents[i];
    ring::SpawnEffect(RT(), splash2, agent, ring::kBurstLift);
    ring::SetShown(agent, false);
    ring::SpawnEffect(RT(), splash, agent, ring::kSplashLift);
    LowerCount(store);
  }
}

platform::StepRoutine CrowdEnemy::DelayedRemoveAllEnemies() {
  co_await platform::Seconds(1);
  for (auto& agent : agents)
    if (agent) RT().Destroy(agent.Get());
  agents.clear();
}

void CrowdEnemy::DestroySpecificAgent(SceneObject& obj) {
  if (agents.size() == 1 && _fightingManager) _fightingManager->FightingFinishedResumeGame();
  auto it =
      std::find_if(agents.begin(), agents.end(), [&](const Ref<SceneObject>& a) { return a.Get() == &obj; });
  if (it == agents.end()) return;
  ring::SpawnEffect(RT(), splash2, obj, ring::kBurstLift);
  RT().GetLog().Info("Specific Agent found");
  RT().Destroy(&obj);
  agents.erase(it);
}

void CrowdEnemy::ChangeAnimationToAttacking() {
  for (auto& agent : agents)
    if (agent)
      if (auto* anim = agent->GetComponent<platform::AnimationController>())
        anim->SetBool("isAttacking", true);
}

void CrowdEnemy::ResetAgents() {
  for (auto& agent : agents)
    if (agent)
      if (auto* anim = agent->GetComponent<platform::AnimationController>()) anim->SetBool("isFiring", true);
}

// Adds 80 to no before the layout reads it, so a crowd of 20 is planned as 100. ResetAgents works
// on the list and so must follow the layout that fills it.
void CrowdEnemy::SecondFight() {
  const Vec3 ahead{0, 0, 80};
  no += 80;
  CreateAgents(no);
  ResetAgents();
  Owner().TranslateWorld(ahead);
  if (activator) {
    activator->SetActive(true);
    activator->TranslateWorld(ahead);
  }
  if (fightTrigger) fightTrigger->TranslateWorld(ahead);
}

// The object itself stays in the scene; volleys and animation changes just no longer reach it.
void CrowdEnemy::ListRemove(SceneObject& a) {
  auto it =
      std::find_if(agents.begin(), agents.end(), [&](const Ref<SceneObject>& x) { return x.Get() == &a; });
  if (it != agents.end()) agents.erase(it);
}

void CrowdEnemy::DestoryObject() {
  for (auto& agent : agents)
    if (agent) RT().Destroy(agent.Get());
  agents.clear();
  // no sets the new size, so agents lost since the last layout are planned for again.
  CreateAgents(no);
}

void CrowdEnemy::Reflect(platform::Fields& f) {
  f("no", no);
  f("splash", splash);
  f("splash2", splash2);
  f("_fightingManager", _fightingManager);
  f("numberLefts", numberLefts);
  f("numberLefts2", numberLefts2);
  f("instantiatePoint", instantiatePoint);
  f("enemyPefab", enemyPefab);
  f("endPoint", endPoint);
  f("agents", agents);
  f("radius", radius);
  f("check", check);
  f("passedAgentNumber", passedAgentNumber);
  f("activator", activator);
  f("fightTrigger", fightTrigger);
  f("imgEnemiesScore", imgEnemiesScore);
  f.Method("ChangeAnimationToAttacking", &CrowdEnemy::ChangeAnimationToAttacking);
  f.Method("ResetAgents", &CrowdEnemy::ResetAgents);
  f.Method("SecondFight", &CrowdEnemy::SecondFight);
  f.Method("DestoryObject", &CrowdEnemy::DestoryObject);
  f.Method("RemoveAllEnemies", &CrowdEnemy::RemoveAllEnemies);
  f.Method("UpdateAgents", &CrowdEnemy::UpdateAgents);
  f.Method("RemoveEnemies", &CrowdEnemy::RemoveEnemies);
}

}  // namespace game
