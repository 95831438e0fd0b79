// Archer-level prefabs: the player's ring crowd of bowmen that follows the leader, the enemy
// ring crowd encounter (its archers, fight trigger, fight box, counter and gauge, and the second
// fight), the standing enemy ring, the ring gates and the archer finish.
#pragma once

#include "content/LevelFile.h"
#include "content/Prefabs.h"

namespace game {
class Crowd;
class FightingManager;
}  // namespace game

namespace content {

// Arrows fly on their own layer: they never meet one another or the track's triggers.
inline constexpr int kLayerArrow = 12;
void SetUpRingCrowdLayers(platform::Runtime& rt);

// A bowman: body figure, bow, animations, volume and (switched off) navigation. `tag` is
// "MyPlayer" for the player's crowd, "Enemy" for an enemy ring crowd.
platform::SceneObject& MakeBowmanTemplate(platform::Runtime& rt, const char* tag, platform::Vec3 colour);

// What the player's ring crowd is wired to.
struct RingCrowdLinks {
  platform::SceneObject* leader = nullptr;
  platform::SceneObject* endPoint = nullptr;
  game::DragController* drag = nullptr;
  game::FightingManager* fighting = nullptr;
  platform::TextLabel* counter = nullptr;
};
// The player's ring crowd under `level`, `start` bowmen; its centre follows the leader.
game::Crowd& MakePlayerRingCrowd(platform::Runtime& rt, platform::SceneObject& level, int start,
                                 const Effects& fx, const RingCrowdLinks& links);

// Its track prefabs ("enemyRing", "enemyRingTwice", "standingRing", "ringAddGate",
// "ringMultiplyGate", "archerFinish") are rows of the prefab table.

// Hands the fights of a level the fire button and the steering area they show and hide.
void WireArcherControls(platform::SceneObject& level, platform::SceneObject* button,
                        platform::SceneObject* controller);

// The names of the fire button and of the steering area the fights hide.
inline constexpr const char* kLaunchButton = "LaunchButton";

}  // namespace content
