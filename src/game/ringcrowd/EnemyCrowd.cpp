/*
 * Sets enemy agents down in rings around the owner and keeps them in a list. Layout asks
 * ring::Plan how many go on each ring and hands each step to one of two ring loops, which spawn
 * through PlaceOne. The total comes from the field no, while the agents list is the state the
 * other methods share: Rerange moves the listed agents onto fixed rings, and DestoryObject
 * destroys them before laying out again.
 */
#include "game/ringcrowd/EnemyCrowd.h"

#include <cmath>
#include <string>

#include "game/ringcrowd/RingLayout.h"

namespace game {

using platform::SceneObject;
using platform::Vec3;

void EnemyCrowd::CreateAgents(int n) {
  (void)n;
  Layout(false);
}

void EnemyCrowd::CreateAgents2(int n) {
  (void)n;
  Layout(true);
}

void EnemyCrowd::Layout(bool topUp) {
  numberLefts2 = no;
  // Clearing the list destroys nothing, which is why DestoryObject destroys the agents before it
  // comes here.
  agents.clear();
  Vec3 centre = Owner().Position();
  platform::Log& log = RT().GetLog();
  for (const ring::RingStep& s : ring::Plan(no, numberLefts)) {
    log.Info(s.remainder && s.ring >= 3 ? "2st one called" : "1st one called");
    float r = static_cast<float>(s.ring);
    if (topUp && s.ring > 0)
      CreateEnemiesAroundPoint2(s.count, centre, r);
    else
      CreateEnemiesAroundPoint(s.count, centre, r);
  }
}

void EnemyCrowd::PlaceOne(int i, int num, Vec3 point, float r) {
  SceneObject* agent =
      ring::SpawnAgent(RT(), enemyPefab, ring::SlotPosition(point, r, i, num), instantiatePoint, endPoint);
  if (!agent) return;
  agents.emplace_back(agent);
  ring::LiftHalfHeight(*agent);
}

void EnemyCrowd::CreateEnemiesAroundPoint(int num, Vec3 point, float r) {
  // One warning covers the whole ring; PlaceOne alone would skip each agent silently.
  if (num > 0 && !enemyPefab) {
    RT().GetLog().Warning("EnemyCrowd on \"" + Owner().Name() + "\" has no enemyPefab; no agent placed");
    return;
  }
  for (int i = 0; i < num; ++i) PlaceOne(i, num, point, r);
}

void EnemyCrowd::CreateEnemiesAroundPoint2(int num, Vec3 point, float r) {
  if (num > 0 && !enemyPefab) {
    RT().GetLog().Warning("EnemyCrowd on \"" + Owner().Name() + "\" has no enemyPefab; no agent placed");
    return;
  }
  // Starts at the size of the whole list, so with 10 agents listed and num 20 it fills slots 10 to
  // 19.
  for (int i = static_cast<int>(agents.size()); i < num; ++i) PlaceOne(i, num, point, r);
}

void EnemyCrowd::Rerange(Vec3 point) {
  const int count = static_cast<int>(agents.size());
  platform::Log& log = RT().GetLog();
  for (int i = 0; i < count; ++i) {
    ring::RerangeSlot slot;
    // radius and radians2 are fields, so an index without a slot reuses the values left by the
    // agent before it.
    if (ring::RerangeSlotOf(i, count, slot)) {
      if (i <= 1 && count <= 1) log.Info("In 1st if");
      if (i <= 9 && count <= 9) log.Info("In 1st if");
      if (i >= 10 && i <= 29 && count <= 29) log.Info("In 2nd if");
      if (i >= 30 && count < slot.fills) log.Info("In 3rd if : " + std::to_string(slot.capacity));
      radius = slot.radius;
      // The index runs through the whole crowd, yet a ring's consecutive indices still spread
      // evenly because angles wrap: in a crowd of 30, agent 10 opens the second ring at half a
      // turn.
      radians2 = ring::kTwoPi / static_cast<float>(slot.members) * static_cast<float>(i);
    }
    log.Info(std::to_string(radius));
    SceneObject* agent = agents[static_cast<size_t>(i)].Get();
    // A vanished agent leaves its slot empty; the others do not close up.
    if (!agent) continue;
    float r = static_cast<float>(radius);
    agent->SetPosition({point.x + std::cos(radians2) * r, point.y, point.z + std::sin(radians2) * r});
    if (endPoint) agent->LookAt(endPoint->Position());
  }
}

void EnemyCrowd::ListRemove() {
  if (!agents.empty()) agents.erase(agents.begin());
}

void EnemyCrowd::DestoryObject() {
  for (auto& agent : agents)
    if (agent) RT().Destroy(agent.Get());
  agents.clear();
  CreateAgents(no);
}

void EnemyCrowd::Reflect(platform::Fields& f) {
  f("no", no);
  f("numberLefts", numberLefts);
  f("numberLefts2", numberLefts2);
  f("instantiatePoint", instantiatePoint);
  f("enemyPefab", enemyPefab);
  f("endPoint", endPoint);
  f("agents", agents);
  f("radius", radius);
  f("check", check);
  f("radians2", radians2);
  f.Method("ListRemove", &EnemyCrowd::ListRemove);
  f.Method("DestoryObject", &EnemyCrowd::DestoryObject);
  f.Method("UpdateAgents", &EnemyCrowd::UpdateAgents);
}

}  // namespace game
