// The bonus meter of an archer level: a trigger across the track that stops the run and shows
// the meter; a needle swinging along a scale of zones ("10", "20", "30", "50", "30", "20", "10"
// from the left); a button that stops it (the player's tap); and what lets the ring crowd run
// on once it has been rebuilt larger.
#pragma once

#include "content/LevelFile.h"
#include "content/PrefabTable.h"
#include "content/Prefabs.h"

namespace game {
class Crowd;
class RunningPlayer;
}  // namespace game

namespace content {

inline constexpr const char* kStopNeedleButton = "StopNeedleButton";

// Builds the meter at `z` under `level`; `crowd` and `leader` may be null (a scratch build).
platform::SceneObject& MakeBonusMeter(platform::Runtime& rt, platform::SceneObject& level, float z,
                                      const LevelSpec& layout, game::Crowd* crowd,
                                      game::RunningPlayer* leader);

// The prefab table's row for the meter: "bonusMeter".
PrefabRows BonusPrefabRows();

}  // namespace content
