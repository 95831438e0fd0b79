#pragma once

#include "platform/core/Behaviour.h"

namespace game {

// Puts the shared storming point on this level's tower when the level becomes active.
class SiegeSetup : public platform::Behaviour {
  SQ_COMPONENT(SiegeSetup)
 public:
  platform::Ref<platform::SceneObject> towerPos;
  platform::Ref<platform::SceneObject> tower;
  void OnCreate() override;
  void Reflect(platform::Fields& f) override {
    f("towerPos", towerPos);
    f("tower", tower);
  }
};

}  // namespace game
