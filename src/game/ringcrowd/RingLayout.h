// What the three ring crowds share: the ring table (how many agents stand on which ring for a
// total), the placement of agents evenly on one ring, the re-layout onto fixed rings, the two
// death effects and the switch that hides or shows an archer.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace game::ring {

inline constexpr int kRings = 10;
// Agents the ten rings hold together; a larger total leaves the rest unplaced.
inline constexpr int kCapacityAll = 630;
// 2 pi as a single-precision constant, as the spacing of the rings uses it.
inline constexpr float kTwoPi = 6.2831855f;

// One placement of a layout: `count` agents on ring `ring` (0 is the centre). `remainder` is
// true when the total ends on that ring (it takes what is left), false when it fills it.
struct RingStep {
  int ring = 0;
  int count = 0;
  bool remainder = false;
};

// The placements of a layout for a total, in order: ring 0 alone for 1, else rings 1 to 10.
// `numberLefts` ends as the agents left unplaced (the total above 630, else 0).
std::vector<RingStep> Plan(int total, int& numberLefts);

// Capacity of ring k (1 to 10).
int Capacity(int ring);

// The slot of agent `index` among `count` on a ring of `radius` around `point`: agent 0 on the
// +X side, the angle growing toward +Z.
platform::Vec3 SlotPosition(platform::Vec3 point, float radius, int index, int count);

// Where the re-layout puts agent i of a crowd of c: its ring number (also its radius), its
// ring's member count and its angle; the ring of the agent index `first` of that ring starts at.
struct RerangeSlot {
  int radius = 0;
  int members = 0;
  int capacity = 0;
  int first = 0;
  int fills = 0;  // crowd size from which the ring is full
};
// False for an index of 630 or more: that agent takes the previous agent's place.
bool RerangeSlotOf(int index, int crowdSize, RerangeSlot& out);

// Spawns one copy of `prefab` at `position` (no rotation), puts it under `parent` keeping its
// world placement, and turns it to face `endPoint`. Null when there is no prefab.
platform::SceneObject* SpawnAgent(platform::Runtime& rt, const platform::Ref<platform::SceneObject>& prefab,
                                  platform::Vec3 position, const platform::Ref<platform::SceneObject>& parent,
                                  const platform::Ref<platform::SceneObject>& endPoint);
// Lifts a placed agent along its own up axis by half its local height.
void LiftHalfHeight(platform::SceneObject& agent);

// Spawns a copy of an effect template, without a parent, at `at` raised by `lift`.
void SpawnEffect(platform::Runtime& rt, const platform::Ref<platform::SceneObject>& effect,
                 const platform::SceneObject& at, float lift);
inline constexpr float kSplashLift = 0.03f;
inline constexpr float kBurstLift = 1.75f;

// Shows or hides an archer: its body mesh and its bow.
void SetShown(platform::SceneObject& agent, bool shown);

}  // namespace game::ring
