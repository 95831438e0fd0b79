// The guns' prefabs: a side post firing across the track and a tower firing down its lane.
#pragma once

#include "content/LevelFile.h"
#include "content/Prefabs.h"

namespace content {

// A gun post beside the track at `item.z` on the side of `item.x` (left when 0): fires a bullet
// across the track every 0.9 s (`EnemyGunManager.bulletDelay`); a bullet takes the runner it hits.
platform::SceneObject& MakeGunPost(platform::Runtime& rt, platform::SceneObject& level,
                                   const PlacedItem& item, const LevelSpec& layout);
// A gun tower on the track at (`item.x`, `item.z`): a hurdle that fires down its own lane toward
// the squad every 0.7 s (`FiringGunManager.bulletDelay`).
platform::SceneObject& MakeGunTower(platform::Runtime& rt, platform::SceneObject& level,
                                    const PlacedItem& item, const Effects& fx);
}  // namespace content
