// Track props: the hammer hurdle, the track switch with its hazard, the hide list, the
// passing-effects trigger and the finish line.
#pragma once

#include "content/LevelFile.h"
#include "content/Prefabs.h"
#include "platform/core/Behaviour.h"

namespace content {

platform::SceneObject& MakeHammer(platform::Runtime& rt, platform::SceneObject& level, const PlacedItem& item,
                                  const Effects& fx);
platform::SceneObject& MakeTrackSwitch(platform::Runtime& rt, platform::SceneObject& level,
                                       const PlacedItem& item, const LevelSpec& layout, const Effects& fx);
platform::SceneObject& MakeHideList(platform::Runtime& rt, platform::SceneObject& level,
                                    const PlacedItem& item, const LevelSpec& layout);
platform::SceneObject& MakePassingEffects(platform::Runtime& rt, platform::SceneObject& level,
                                          const PlacedItem& item, const LevelSpec& layout, const Effects& fx);
platform::SceneObject& MakeFinishLine(platform::Runtime& rt, platform::SceneObject& level,
                                      const PlacedItem& item, const LevelSpec& layout);

}  // namespace content
