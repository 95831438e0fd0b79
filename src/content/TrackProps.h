// Track props with moving parts: the hammer hurdle, the track switch with its hazard, the hide
// list, the passing-effects trigger and the finish line.
#pragma once

#include "content/LevelFile.h"
#include "content/Prefabs.h"
#include "platform/core/Behaviour.h"

namespace content {

// Swings its object about its local x axis: angle = amplitude x sin(2 pi (t / period + phase)).
class Swing : public platform::Behaviour {
  SQ_COMPONENT(Swing)
 public:
  float amplitude = 70;
  float period = 2.4f;
  float phase = 0;
  void OnFrame() override;
  void Reflect(platform::Fields& f) override {
    f("amplitude", amplitude);
    f("period", period);
    f("phase", phase);
  }

 private:
  double time_ = 0;
};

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
