// Finale prefabs: the stair that the end formation climbs, and the giant's arena with its
// cameras, thrown body, launcher and landing strip.
#pragma once

#include "content/EncounterPrefabs.h"
#include "content/LevelFile.h"
#include "content/Prefabs.h"

namespace content {

// Pyramid figures never test each other, the squad, the encounter triggers or the ground.
inline constexpr int kLayerFigure = 13;
void SetUpFinaleLayers(platform::Runtime& rt);

// The stair finale at `item.z`: the trigger that stops the run and builds the pyramid, the
// pyramid (its reference object, figure template and container behaviour), thirteen steps and
// the trophy at the top that the steps nudge, and the camera that watches the climb.
platform::SceneObject& MakeStairFinale(platform::Runtime& rt, platform::SceneObject& level,
                                       const PlacedItem& item, const LevelSpec& layout, const Effects& fx,
                                       const EncounterLinks& links);

// The giant arena at `item.z`: the entry trigger, the giant (weapons, helmets, shield, health
// trigger and bar, attack trigger), the fight, third and throw cameras, the throwable body
// tagged "Respawn", its launcher, the landing target and the landing strip.
platform::SceneObject& MakeGiantArena(platform::Runtime& rt, platform::SceneObject& level,
                                      const PlacedItem& item, const LevelSpec& layout, const Effects& fx,
                                      const EncounterLinks& links);

}  // namespace content
