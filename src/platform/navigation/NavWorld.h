// The subsystem for the walkable area and the agents that move over it.
//
// The area is the union of the active, enabled Walkable pieces. It is re-read from the pieces'
// placement at every navigation step, and at once when a piece switches on or off. Agents move
// in the late frame by scaled time, so at time scale 0 nothing moves. Their order is the order
// in which they were attached, which keeps runs deterministic.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Subsystem.h"
#include "platform/math/Vec.h"
#include "platform/navigation/SeparationPasses.h"
#include "platform/navigation/WalkableArea.h"

namespace platform {

class NavAgent;
class SceneObject;
class Walkable;

class NavWorld : public Subsystem {
 public:
  // Horizontal slack of "on the area" for agents: what float rounding at an edge needs.
  static constexpr float kOnAreaTolerance = 0.01f;

  explicit NavWorld(Runtime& rt);
  ~NavWorld() override;

  void LateFrame(float scaledSeconds, float realSeconds) override;

  // True when p lies on a piece within `tolerance` horizontally and the vertical tolerance.
  bool IsOnWalkable(Vec3 p, float tolerance = kOnAreaTolerance);
  // The closest point of the area to p; none when there is no area.
  std::optional<Vec3> ClosestPoint(Vec3 p);
  // Waypoints (world positions at piece height) from one point of the area to another; false
  // when either end is off the area or no way joins them.
  bool FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners);
  // The current area, re-read first if a piece changed.
  const WalkableArea& Area();
  // Re-reads every piece now (after moving track objects by code within a frame).
  void Rebuild();

  // How far above or below a piece a point may be and still be on it.
  float VerticalTolerance() const { return verticalTolerance_; }
  void SetVerticalTolerance(float v) {
    verticalTolerance_ = v < 0 ? 0 : v;
    ++areaVersion_;
  }
  // How far off the area a destination may be; it is then moved to the closest area point.
  float DestinationReach() const { return destinationReach_; }
  void SetDestinationReach(float v) { destinationReach_ = v < 0 ? 0 : v; }

  size_t AgentCount() const { return agents_.size() - holes_; }

  // The agents and pieces register themselves; nothing else calls these.
 private:
  friend class NavAgent;
  friend class Walkable;
  void AddAgent(NavAgent& a);
  void RemoveAgent(NavAgent& a);
  void AddPiece(Walkable& w);
  void RemovePiece(Walkable& w);
  void MarkDirty() { dirty_ = true; }
  // True when an agent with a path is switched on, its object active and on the area.
  bool AnyCanMove();
  bool Plan(NavAgent& agent, Vec3 target, std::string* why);
  bool AgentOnArea(const NavAgent& agent);

 private:
  void Refresh() {
    if (dirty_) Rebuild();
  }
  void Advance(NavAgent& agent, Vec2& p, float step);
  // The last stretch: d and dist lead from p to the destination.
  static void WalkToGoal(NavAgent& agent, Vec2& p, Vec2 d, float dist, float step);
  // Over the step's agents; the widest radius and the bounds of their moved positions given.
  void Separate(float maxRadius, Vec2 lo, Vec2 hi);
  void ArriveByContact();

  // In attach order. A removed agent leaves a null hole, so removal is O(1) and keeps the
  // order; the holes are squeezed out once they are half the list.
  std::vector<NavAgent*> agents_;
  std::vector<SceneObject*> owners_;  // each agent's object, which never changes; null in a hole
  size_t holes_ = 0;
  // The registered agents with a path, in no order: a step that none of them can move in
  // reads no other agent.
  std::vector<NavAgent*> withPath_;
  void PathChanged(NavAgent& a, bool on);
  // The piece under p for the step, through the agent's on-area copy, which it keeps up.
  int PieceUnder(NavAgent& a, Vec3 p);
  // False once every velocity is known to be zero, so a step nobody moves in touches no agent.
  bool velocitiesSet_ = false;
  std::vector<Walkable*> pieces_;
  WalkableArea area_;
  WalkableArea scratchArea_;
  bool dirty_ = true;
  // Changes whenever "on the area" may answer differently for the same point.
  uint32_t areaVersion_ = 1;
  float verticalTolerance_ = 1.0f;
  float destinationReach_ = 4.0f;

  // Per-step scratch, kept to avoid allocating every frame.
  struct Live {
    // Left unset: the step writes every field of a new entry, which a defaulted constructor
    // would have emplace_back zero first.
    Live() {}
    NavAgent* agent;
    float y;
    float radius;
    float weight;        // 1 for an agent with a path; 0 holds its place and only pushes others
    float step;          // distance it may move this step
    float goalDistance;  // straight distance to its destination before moving
    Vec2 start;
    int piece;
    // What arrivals by contact read, copied after the agent's own move so the pair loop does
    // not chase agents; kept in step with Arrive.
    Vec2 destination;  // xz, also the last corner
    bool hasPath, oneCorner, arrived;
    bool still;  // without a path, and its velocity already exactly zero
  };
  std::vector<Live> live_;
  std::vector<Vec2> pos_;
  using Pair = SeparationPasses::Pair;
  // An agent's part of the pair search, stored in cell order.
  struct Sorted {
    Vec2 p;
    float y, radius, weight;
    uint32_t index;
  };
  // Where an agent's candidates lie in sorted_: [its slot + 1, sideEnd) and
  // [belowFirst, belowEnd).
  struct Runs {
    uint32_t sideEnd, belowFirst, belowEnd;
  };
  std::vector<uint32_t> cellOf_, colOf_, cursor_;
  std::vector<uint64_t> counts_;    // per cell, agents (low half) and movers (high) before it
  std::vector<uint8_t> near_;       // per cell, 1 when a mover is in it or next to it
  std::vector<uint32_t> nearList_;  // the agents in such cells, in step order
  std::vector<Sorted> sorted_;
  std::vector<Runs> runs_;           // by slot in sorted_
  std::vector<uint32_t> nextMover_;  // by slot: the first slot from there on that moves
  std::vector<float> weights_;       // each agent's, in step order
  std::vector<Pair> pairs_;          // storage; the first pairCount_ are this step's
  size_t pairCount_ = 0;
  std::span<Pair> Pairs() { return {pairs_.data(), pairCount_}; }
  SeparationPasses passes_;
  std::vector<Vec2> outline_;
};

}  // namespace platform
