/*
 * Holds the path state that NavWorld fills, walks and empties. SetDestination hands planning to
 * the world, which writes the corners and destination back; the world's step then moves the agent
 * and ends the path through Arrive.
 */
#include "platform/navigation/NavAgent.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavWorld.h"

namespace platform {

// A copy takes the settings, not the path: a spawned agent starts standing.
NavAgent::NavAgent(const NavAgent& o)
    : Component(o),
      speed(o.speed),
      radius(o.radius),
      stoppingDistance(o.stoppingDistance),
      updateRotation(o.updateRotation) {}

void NavAgent::Reflect(Fields& f) {
  f("speed", speed);
  f("radius", radius);
  f("stoppingDistance", stoppingDistance);
  f("updateRotation", updateRotation);
}

bool NavAgent::SetDestination(Vec3 target) {
  std::string why;
  bool ok = false;
  if (!IsActiveAndEnabled())
    why = "the agent is switched off or its object is inactive";
  else
    ok = GetRuntime()->Navigation().Plan(*this, target, &why);
  if (ok) {
    reported_ = false;
    return true;
  }
  // Game code may retry every frame; one line says what is wrong until a call succeeds.
  if (!reported_)
    GetRuntime()->GetLog().Error("NavAgent on \"" + Owner().Name() + "\": SetDestination refused: " + why);
  reported_ = true;
  return false;
}

void NavAgent::SetHasPath(bool on) {
  // PathChanged appends or removes without checking, so a repeated value would list the agent
  // twice or drop another agent's entry.
  if (hasPath_ == on) return;
  hasPath_ = on;
  // Without a world only the flag is kept; AddAgent lists the agent later if it is set.
  if (world_) world_->PathChanged(*this, on);
}

void NavAgent::ResetPath() {
  corners_.clear();
  SetHasPath(false);
  // While set, this lets agents bound for the same point stop on touching this one.
  arrived_ = false;
  velocity_ = {};
}

// Leaves velocity_ alone, unlike ResetPath: the step still sets it from the final move.
void NavAgent::Arrive() {
  corners_.clear();
  SetHasPath(false);
  arrived_ = true;
}

float NavAgent::RemainingDistance() const {
  if (!hasPath_) return 0;
  Vec3 p = Owner().Position();
  Vec2 at{p.x, p.z};
  float sum = 0;
  // From (0, 0) through corners (3, 4) and (3, 10) this gives 5 + 6 = 11; height is ignored.
  for (Vec2 c : corners_) {
    Vec2 d = c - at;
    sum += std::sqrt(d.x * d.x + d.y * d.y);
    at = c;
  }
  return sum;
}

bool NavAgent::IsOnNavMesh() const {
  return IsActiveAndEnabled() && GetRuntime()->Navigation().AgentOnArea(*this);
}

void NavAgent::OnAttach() {
  GetRuntime()->Navigation().AddAgent(*this);
}
void NavAgent::OnDetach() {
  if (GetRuntime()) GetRuntime()->Navigation().RemoveAgent(*this);
}
void NavAgent::OnEnable() {
  ResetPath();
}
void NavAgent::OnDisable() {
  ResetPath();
}

}  // namespace platform
