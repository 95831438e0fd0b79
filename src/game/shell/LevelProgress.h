// The bar along the top that fills as the leader runs the level: shown while the squad runs.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class DragController;

class LevelProgress : public platform::Behaviour {
  SQ_COMPONENT(LevelProgress)
 public:
  platform::Ref<platform::SceneObject> leader;
  platform::Ref<DragController> drag;
  // The run from the start line to the finish, in metres along the track (set by the level).
  float length = 200;

  void OnFrame() override;
  void Reflect(platform::Fields& f) override;
};

}  // namespace game
