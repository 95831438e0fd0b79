// Marks the chosen mode in the mode menu: of `markers` (one per mode, in mode order) only the
// stored "ModeStatus" one is shown, and none before a mode has ever been chosen.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

namespace game {

class ModeMarker : public platform::Behaviour {
  SQ_COMPONENT(ModeMarker)
 public:
  std::vector<platform::Ref<platform::SceneObject>> markers;

  void OnStart() override;
  void Reflect(platform::Fields& f) override { f("markers", markers); }
};

}  // namespace game
