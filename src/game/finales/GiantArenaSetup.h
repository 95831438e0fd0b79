// Points the squad's runners at this level's giant when the level becomes active: the runner
// template is shared by every level of the scene.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class RunningAgents;

class GiantArenaSetup : public platform::Behaviour {
  SQ_COMPONENT(GiantArenaSetup)
 public:
  platform::Ref<RunningAgents> runnerTemplate;
  platform::Ref<platform::SceneObject> giant;

  void OnCreate() override;
  void Reflect(platform::Fields& f) override {
    f("runnerTemplate", runnerTemplate);
    f("giant", giant);
  }
};

}  // namespace game
