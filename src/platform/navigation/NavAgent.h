// Moves its object over the walkable area toward a destination at `speed`, keeping `radius`
// from other agents. It writes the object's world position only; the rotation stays the
// behaviours' unless `updateRotation` is on. Switching it off (or its object) drops the path.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace platform {

class NavWorld;

class NavAgent : public Component {
  SQ_COMPONENT(NavAgent)
 public:
  NavAgent() = default;
  NavAgent(const NavAgent& o);

  // Units per second along the path.
  float speed = 3.5f;
  // Other agents are kept at the sum of both radii, centre to centre.
  float radius = 0.5f;
  // The agent stops (and its path ends) this close to the destination.
  float stoppingDistance = 0;
  // Turns the object's forward axis toward the direction of motion.
  bool updateRotation = false;

  void Reflect(Fields& f) override;

  // Plans a path to the closest walkable point of `target`. False, and the old path kept, when
  // the agent is switched off or off the area, or the target is beyond the world's reach.
  bool SetDestination(Vec3 target);
  // The point the path ends at (on the area); meaningful while HasPath().
  Vec3 Destination() const { return destination_; }
  bool HasPath() const { return hasPath_; }
  void ResetPath();
  // Length left along the path from the agent's position; 0 without a path.
  float RemainingDistance() const;
  // Horizontal velocity of the agent's last move; zero once it stops.
  Vec3 Velocity() const { return velocity_; }
  // Active, enabled, and its position on the walkable area.
  bool IsOnNavMesh() const;

 protected:
  void OnAttach() override;
  void OnDetach() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavWorld;
  void Arrive();
  // Keeps the world's count of agents with a path, which lets it skip a step nobody moves in.
  void SetHasPath(bool on);
  std::vector<Vec2> corners_;  // waypoints still ahead, in world xz; the last is the destination
  Vec3 destination_;
  // The destination in xz: the same bits as the last corner while there is a path.
  Vec2 Goal() const { return {destination_.x, destination_.z}; }
  Vec3 velocity_;
  bool hasPath_ = false;
  bool arrived_ = false;   // the last path ended at destination_
  bool reported_ = false;  // a refused call was logged; quiet until a call succeeds
  int pieceHint_ = -1;
  // A position known to lie on piece pieceHint_ (or, with offArea_, on no piece with that
  // hint) under area version onAreaVersion_ (0: none), so a step can skip the test for an
  // agent nobody moved since.
  Vec3 onAreaAt_;
  uint32_t onAreaVersion_ = 0;
  bool offArea_ = false;
  size_t navIndex_ = 0;
  size_t pathIndex_ = 0;       // in the world's list of agents with a path, while it has one
  NavWorld* world_ = nullptr;  // while registered
};

}  // namespace platform
