// Readies this level's giant when the level becomes active: points the squad's runners at it
// (the runner template is shared by every level of the scene) and starts its health bar at
// health / 100, so a level that gives its giant less health shows a shorter bar.
#pragma once

#include "game/finales/OnTriggerKillGiant.h"
#include "game/squad/RunningAgents.h"
#include "platform/core/Behaviour.h"

namespace game {

class GiantArenaSetup : public platform::Behaviour {
  SQ_COMPONENT(GiantArenaSetup)
 public:
  platform::Ref<RunningAgents> runnerTemplate;
  platform::Ref<platform::SceneObject> giant;
  platform::Ref<OnTriggerKillGiant> healthTrigger;

  void OnCreate() override;
  void Reflect(platform::Fields& f) override {
    f("runnerTemplate", runnerTemplate);
    f("giant", giant);
    f("healthTrigger", healthTrigger);
  }
};

}  // namespace game
