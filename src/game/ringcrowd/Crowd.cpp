/*
 * Keeps a list of agents laid out on rings and applies losses, animation changes and navigation
 * orders to it. The layout entry points share one routine that clears the list, asks the ring plan
 * for steps and spawns agents into it. Size is recorded three times: no drives layouts, the list
 * holds who is present, and a total in the progress store feeds the label. Volley losses change
 * the list only after a wait, so code that reads it in between still counts agents already hit.
 */
#include "game/ringcrowd/Crowd.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "game/StoreKeys.h"
#include "game/control/DragController.h"
#include "game/ringcrowd/CrowdEnemy.h"
#include "game/ringcrowd/FightingManager.h"
#include "game/ringcrowd/RingLayout.h"
#include "platform/animation/AnimationController.h"
#include "platform/navigation/NavAgent.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/TextLabel.h"

namespace game {

using platform::Ref;
using platform::SceneObject;
using platform::Vec3;

namespace {
// Ring radii of the first layout; the other three use the ring number as the radius.
constexpr std::array<float, 11> kWideRadii = {0, 2, 3, 4.5f, 5.5f, 6, 7, 8, 9, 10, 11};
}  // namespace

void Crowd::OnStart() {
  RT().Store().Write(keys::kPlayersTotalCount, no);
  CreateAgents(no);
}

void Crowd::OnFrame() {
  if (!playersTotalText) return;
  platform::ProgressStore& store = RT().Store();
  int stored = store.Read(keys::kPlayersTotalCount);
  if (playersTotalText->Text() == std::to_string(stored)) return;
  // The counter never shows a negative number.
  if (stored <= 0) {
    stored = 0;
    store.Write(keys::kPlayersTotalCount, 0);
  }
  playersTotalText->SetText(std::to_string(stored));
}

Vec3 Crowd::Centre() const {
  return instantiatePoint ? instantiatePoint->Position() : Owner().Position();
}

void Crowd::CreateAgents(int n) {
  RT().Store().Write(keys::kPlayersTotalCount, n);
  Layout(Centre(), true, Placement::Even);
}

// Unlike CreateAgents, this centres on the crowd's own object even when instantiatePoint is set,
// and its radii equal the ring numbers.
void Crowd::CreateAgents2(int n) {
  RT().Store().Write(keys::kPlayersTotalCount, n);
  Layout(Owner().Position(), false, Placement::TopUp);
}

void Crowd::CreateAgents3(int n) {
  no = n;
  Layout(Centre(), false, Placement::Even);
}

void Crowd::CreateAgentsPlus(int n) {
  no = n;
  RT().Store().Write(keys::kPlayersTotalCount, n);
  Layout(Centre(), false, Placement::OneAFrame);
}

// Turns each step of the ring plan into a radius and a spawning call. Ring 3, for instance, gets
// radius 4.5 from the wide table and 3 otherwise. The table has 11 entries, so a planned ring must
// lie from 0 to 10.
void Crowd::Layout(Vec3 centre, bool wideRadii, Placement placement) {
  numberLefts2 = no;
  // The old agents stay in the scene: callers that re-lay out destroy them first.
  agents.clear();
  for (const ring::RingStep& s : ring::Plan(no, numberLefts)) {
    float r = wideRadii ? kWideRadii[static_cast<size_t>(s.ring)] : static_cast<float>(s.ring);
    // Each ring starts its own routine, so the rings fill side by side over several frames, and
    // the list is not complete when Layout returns.
    if (placement == Placement::OneAFrame)
      StartRoutine(CreateEnemiesAroundPoint3(s.count, centre, r));
    else if (placement == Placement::TopUp && s.ring > 0)
      CreateEnemiesAroundPoint2(s.count, centre, r);
    else
      CreateEnemiesAroundPoint(s.count, centre, r);
  }
}

void Crowd::PlaceOne(int i, int num, Vec3 point, float r) {
  SceneObject* agent =
      ring::SpawnAgent(RT(), enemyPefab, ring::SlotPosition(point, r, i, num), instantiatePoint, endPoint);
  // A failed spawn adds nothing, so the list can end up shorter than the plan.
  if (!agent) return;
  agents.emplace_back(agent);
  ring::LiftHalfHeight(*agent);
}

void Crowd::CreateEnemiesAroundPoint(int num, Vec3 point, float r) {
  if (num > 0 && !enemyPefab) {
    RT().GetLog().Warning("Crowd on \"" + Owner().Name() + "\" has no enemyPefab; no agent placed");
    return;
  }
  for (int i = 0; i < num; ++i) PlaceOne(i, num, point, r);
}

// The list size also counts agents on rings laid earlier. A ring of 6 laid after 1 agent fills
// slots 1 to 5, and a ring of 12 laid after those 6 fills slots 6 to 11.
void Crowd::CreateEnemiesAroundPoint2(int num, Vec3 point, float r) {
  if (num > 0 && !enemyPefab) {
    RT().GetLog().Warning("Crowd on \"" + Owner().Name() + "\" has no enemyPefab; no agent placed");
    return;
  }
  // Only the slots past the agents already placed: the spacing is still that of `num`.
  for (int i = static_cast<int>(agents.size()); i < num; ++i) PlaceOne(i, num, point, r);
}

// The arguments are taken by value because the routine outlives the call that made it; a reference
// could dangle after the first wait.
platform::StepRoutine Crowd::CreateEnemiesAroundPoint3(int num, Vec3 point, float r) {
  for (int i = 0; i < num; ++i) {
    PlaceOne(i, num, point, r);
    co_await platform::NextFrame();
  }
}

// Moves the existing agents without respawning them. Radius and angle live in fields and are
// worked out before the null check, so an agent without a slot reuses the last values even if the
// agent before it is gone.
void Crowd::Rerange(Vec3 point) {
  const int count = static_cast<int>(agents.size());
  for (int i = 0; i < count; ++i) {
    ring::RerangeSlot slot;
    // Past the tenth ring an agent keeps the place of the one before it.
    if (ring::RerangeSlotOf(i, count, slot)) {
      radius = slot.radius;
      // i is the index in the whole crowd, not on the ring, which only shifts where the ring
      // starts: with 8 members, agent 10 stands at 10/8 of a turn, the same place as a quarter
      // turn.
      radians2 = ring::kTwoPi / static_cast<float>(slot.members) * static_cast<float>(i);
    }
    RT().GetLog().Info(std::to_string(radius));
    SceneObject* agent = agents[static_cast<size_t>(i)].Get();
    if (!agent) continue;
    float r = static_cast<float>(radius);
    agent->SetPosition({point.x + std::cos(radians2) * r, point.y, point.z + std::sin(radians2) * r});
    if (endPoint) agent->LookAt(endPoint->Position());
  }
}

void Crowd::RemoveRandomPlayers(int a) {
  if (isLoopRunning) return;
  isLoopRunning = true;
  StartRoutine(DelayedRemoveRandomPlayer(a));
  agentsNumbePassed = a;
  isLoopRunning = false;
}

// num belongs to this routine alone, so a second call during the wait does not alter it. A num
// above the crowd's size just empties the list.
platform::StepRoutine Crowd::DelayedRemoveRandomPlayer(int num) {
  co_await platform::Seconds(2.3);
  for (int n = 0; n < num && !agents.empty(); ++n) {
    int r = RT().GetRandom().Range(0, static_cast<int>(agents.size()));
    Ref<SceneObject> taken = agents[static_cast<size_t>(r)];
    randomAgentsList.push_back(taken);
    if (taken) RT().Destroy(taken.Get());
    agents.erase(agents.begin() + r);
  }
  // The survivors may have been hidden by a whole-crowd volley that lost the race.
  for (auto& agent : agents) {
    if (!agent) continue;
    // One recorded entry other than the agent itself is enough to show it again; with nothing
    // recorded, no agent is touched.
    for (auto& entry : randomAgentsList)
      if (entry.Get() != agent.Get()) {
        ring::SetShown(*agent, true);
        break;
      }
  }
}

// Works in two stages: effects, count and hiding happen now, while the routine destroys the
// objects and ends the level a second later. Until then the hidden agents must stay in the list,
// since the routine gives up when it finds the list empty.
void Crowd::RemoveAllAgentss() {
  StartRoutine(DelayedRemoveAllAgents());
  if (agents.empty()) {
    RT().GetLog().Info("Exception");
    return;
  }
  platform::ProgressStore& store = RT().Store();
  for (auto& agent : agents) {
    if (!agent) continue;
    ring::SpawnEffect(RT(), splash, *agent, ring::kSplashLift);
    ring::SpawnEffect(RT(), splash2, *agent, ring::kBurstLift);
    store.Write(keys::kPlayersTotalCount, store.Read(keys::kPlayersTotalCount) - 1);
    if (playersTotalText) playersTotalText->SetText(std::to_string(store.Read(keys::kPlayersTotalCount)));
    ring::SetShown(*agent, false);
  }
}

platform::StepRoutine Crowd::DelayedRemoveAllAgents() {
  co_await platform::Seconds(1);
  // The list may have been empty from the start or emptied during the wait; then neither the
  // status nor the scene is changed here.
  if (agents.empty()) co_return;
  DestroyAll();
  RT().Store().Write(keys::kLevelStatus, 0);
  RT().LoadScene("GameComplete");
}

void Crowd::DestroyAll() {
  for (auto& agent : agents)
    if (agent) RT().Destroy(agent.Get());
  agents.clear();
}

// Takes the agent out of the list at once but leaves its object in place for two seconds, so the
// dying animation has time to play. An object that is not listed is ignored.
void Crowd::DestroySpecificPlayerByGiant(SceneObject& gameOb) {
  auto it = std::find_if(agents.begin(), agents.end(),
                         [&](const Ref<SceneObject>& a) { return a.Get() == &gameOb; });
  if (it == agents.end()) return;
  if (auto* anim = gameOb.GetComponent<platform::AnimationController>()) {
    anim->SetBool("isAttacking", false);
    anim->SetBool("isRunning", false);
    anim->SetBool("isDying", true);
  }
  ring::SpawnEffect(RT(), splash2, gameOb, ring::kBurstLift);
  // The routine gets its own copy of the reference, and gets it before erase invalidates the
  // iterator.
  StartRoutine(DestroyAfterTime(*it));
  agents.erase(it);
}

platform::StepRoutine Crowd::DestroyAfterTime(Ref<SceneObject> obj) {
  co_await platform::Seconds(2);
  if (obj) RT().Destroy(obj.Get());
}

void Crowd::DestroySpecificPlayer(SceneObject& gameOb) {
  auto it = std::find_if(agents.begin(), agents.end(),
                         [&](const Ref<SceneObject>& a) { return a.Get() == &gameOb; });
  if (it == agents.end()) return;
  ring::SpawnEffect(RT(), splash, gameOb, ring::kSplashLift);
  ring::SpawnEffect(RT(), splash2, gameOb, ring::kBurstLift);
  RT().Destroy(&gameOb);
  agents.erase(it);
}

void Crowd::DestroySpecificAgent(SceneObject& obj) {
  // The size is read before the erase, so the manager is told while the last agent is still
  // listed.
  if (agents.size() == 1) {
    RT().GetLog().Info("Yeah 1 agent left");
    if (_fightingManager) _fightingManager->FightingFinishedEndGame();
  }
  auto it =
      std::find_if(agents.begin(), agents.end(), [&](const Ref<SceneObject>& a) { return a.Get() == &obj; });
  if (it != agents.end()) {
    ring::SpawnEffect(RT(), splash2, obj, ring::kBurstLift);
    RT().Destroy(&obj);
    agents.erase(it);
  }
  platform::ProgressStore& store = RT().Store();
  store.Write(keys::kPlayersTotalCount, store.Read(keys::kPlayersTotalCount) - 1);
  // Both labels get the list's size here; OnFrame later puts the stored total into
  // playersTotalText if the two differ.
  std::string size = std::to_string(agents.size());
  if (playerTotalText) playerTotalText->SetText(size);
  if (playersTotalText) playersTotalText->SetText(size);
}

// Drops the agent from the list without destroying its object, so later volleys and orders pass it
// by.
void Crowd::ListRemove(SceneObject& a) {
  auto it =
      std::find_if(agents.begin(), agents.end(), [&](const Ref<SceneObject>& x) { return x.Get() == &a; });
  if (it != agents.end()) agents.erase(it);
}

// Rebuilds from no, not from the survivors: with no at 10 and 6 agents left, the new layout is
// planned for 10.
void Crowd::DestoryObject() {
  DestroyAll();
  CreateAgents(no);
}

void Crowd::SetAnim(SceneObject& agent, const char* parameter, bool value) {
  if (auto* anim = agent.GetComponent<platform::AnimationController>()) anim->SetBool(parameter, value);
}

// The controller is stopped inside the loop, so an empty crowd leaves it as it was.
void Crowd::ChangeAnimationToAttacking() {
  for (auto& agent : agents) {
    if (_dragController) _dragController->isRunning = false;
    if (!agent) continue;
    SetAnim(*agent, "isRunning", false);
    SetAnim(*agent, "isAttacking", true);
  }
}

void Crowd::ChangeAnimationToGiantAttacking() {
  for (auto& agent : agents) {
    if (agent && giant) agent->LookAt(giant->Position());
    if (_dragController) _dragController->isRunning = false;
    if (!agent) continue;
    SetAnim(*agent, "isRunning", false);
    SetAnim(*agent, "isAttacking", true);
  }
}

void Crowd::ChangeAnimationToRunning() {
  for (auto& agent : agents) {
    if (_dragController) _dragController->isRunning = true;
    if (!agent) continue;
    if (auto* nav = agent->GetComponent<platform::NavAgent>()) nav->SetEnabled(false);
    agent->SetRotation(platform::Quat{});
    agent->SetPosition((agent->Position() + Owner().Position()) * 0.5f);
    SetAnim(*agent, "isAttacking", false);
    SetAnim(*agent, "isRunning", true);
  }
  // The move precedes the rebuild because Centre falls back on this object's position when there
  // is no instantiatePoint.
  if (_crowdEnemy) Owner().SetPosition(_crowdEnemy->Owner().Position());
  // The size has to be read before DestroyAll clears the list. It becomes the new no, so 6
  // survivors of 10 are laid out, and stored, as 6.
  int count = static_cast<int>(agents.size());
  DestroyAll();
  no = count;
  CreateAgents(no);
}

void Crowd::ChangeAnimationAgainstFiring() {
  for (auto& agent : agents)
    if (agent) SetAnim(*agent, "isFiring", false);
}

// Each agent picks its own random enemy, so several can share one. The destination is the enemy's
// position at this moment and is not updated as the enemy moves.
void Crowd::AttackCrowdEnemy() {
  for (auto& agent : agents) {
    if (!agent) continue;
    auto* nav = agent->GetComponent<platform::NavAgent>();
    if (!nav) continue;
    nav->SetEnabled(true);
    nav->speed = 10;
    if (!_crowdEnemy || _crowdEnemy->agents.empty()) continue;
    auto& targets = _crowdEnemy->agents;
    const Ref<SceneObject>& target =
        targets[static_cast<size_t>(RT().GetRandom().Range(0, static_cast<int>(targets.size())))];
    if (target) nav->SetDestination(target->Position());
  }
}

void Crowd::AttackCrowdGiant() {
  for (auto& agent : agents) {
    if (!agent) continue;
    auto* nav = agent->GetComponent<platform::NavAgent>();
    if (!nav) continue;
    nav->SetEnabled(true);
    nav->speed = 10;
    if (giant) nav->SetDestination(giant->Position());
  }
}

void Crowd::SetAgentDestinationToFirstFight() {
  for (auto& agent : agents)
    if (agent)
      if (auto* nav = agent->GetComponent<platform::NavAgent>()) nav->SetEnabled(true);
}

void Crowd::ChangeEulerAngles(SceneObject& angleY) {
  // The components of the two rotations, taken as degrees: every agent ends up turned by at
  // most a degree about each axis.
  platform::Quat y = angleY.Rotation();
  for (auto& agent : agents) {
    if (!agent) continue;
    platform::Quat q = agent->Rotation();
    agent->SetEulerAngles({q.x, y.y, q.z});
  }
}

// An empty crowd has no one to fire, so the press is ignored.
void Crowd::LaunchButton() {
  if (!agents.empty()) isFireButtonPressed = true;
}

void Crowd::Reflect(platform::Fields& f) {
  f("mainPlayer", mainPlayer);
  f("_crowdEnemy", _crowdEnemy);
  f("_dragController", _dragController);
  f("_fightingManager", _fightingManager);
  f("playerTotalText", playerTotalText);
  f("randomAgentsList", randomAgentsList);
  f("no", no);
  f("giant", giant);
  f("numberLefts", numberLefts);
  f("numberLefts2", numberLefts2);
  f("instantiatePoint", instantiatePoint);
  f("enemyPefab", enemyPefab);
  f("endPoint", endPoint);
  f("agents", agents);
  f("radius", radius);
  f("check", check);
  f("radians2", radians2);
  f("agentsNumbePassed", agentsNumbePassed);
  f("isAgentsDying", isAgentsDying);
  f("isFireButtonPressed", isFireButtonPressed);
  f("launcherForGiant", launcherForGiant);
  f("splash", splash);
  f("splash2", splash2);
  f("isGiantEnable", isGiantEnable);
  f("isLoopRunning", isLoopRunning);
  f("playersTotalText", playersTotalText);
  f.Method("UpdateAgents", &Crowd::UpdateAgents);
  f.Method("RemoveAllAgentss", &Crowd::RemoveAllAgentss);
  f.Method("DestoryObject", &Crowd::DestoryObject);
  f.Method("ChangeAnimationToAttacking", &Crowd::ChangeAnimationToAttacking);
  f.Method("ChangeAnimationToGiantAttacking", &Crowd::ChangeAnimationToGiantAttacking);
  f.Method("ChangeAnimationToRunning", &Crowd::ChangeAnimationToRunning);
  f.Method("ChangeAnimationAgainstFiring", &Crowd::ChangeAnimationAgainstFiring);
  f.Method("AttackCrowdEnemy", &Crowd::AttackCrowdEnemy);
  f.Method("AttackCrowdEnemyOnFirstAgent", &Crowd::AttackCrowdEnemyOnFirstAgent);
  f.Method("AttackCrowdGiant", &Crowd::AttackCrowdGiant);
  f.Method("SetAgentDestinationToFirstFight", &Crowd::SetAgentDestinationToFirstFight);
  f.Method("LaunchButton", &Crowd::LaunchButton);
  f.Method("LaunchButton2", &Crowd::LaunchButton2);
}

}  // namespace game
