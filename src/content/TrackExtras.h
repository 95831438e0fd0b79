// Track extras: walkers that cross the track, the extra track piece some levels show, the
// camera cut before a level's finale and the intro shot. Guns: GunPrefabs.h.
#pragma once

#include "content/LevelFile.h"
#include "content/PrefabTable.h"
#include "content/Prefabs.h"

namespace content {

// Walkers crossing the track at `item.z`, set off when the squad is 40 short of them: one walks
// straight over once, one paces after a goal that shuttles from side to side.
platform::SceneObject& MakeWalkers(platform::Runtime& rt, platform::SceneObject& level,
                                   const PlacedItem& item, const LevelSpec& layout, const Effects& fx);
// An extra piece of track at `item.z`, 14 long: arches and an add gate (5, `AddPlayers.spawnPlayers`)
// across the track, shown only on the levels whose index the extra piece knows.
platform::SceneObject& MakeExtraChunk(platform::Runtime& rt, platform::SceneObject& level,
                                      const PlacedItem& item, const LevelSpec& layout);
// A camera cut at `item.z`: when the squad arrives, a camera beside the track takes over for
// 1.5 s (`DisableCameraAfterTime.time`) and hands the view back to the main camera.
platform::SceneObject& MakeCameraCut(platform::Runtime& rt, platform::SceneObject& level,
                                     const PlacedItem& item, const LevelSpec& layout);
// An intro shot over the track at `item.z` for the first 2 s of the level (`DisableAfterSeconds.delayTime`).
platform::SceneObject& MakeIntroCamera(platform::Runtime& rt, platform::SceneObject& level,
                                       const PlacedItem& item);

// Their rows in the prefab table.
PrefabRows TrackExtraPrefabRows();

}  // namespace content
