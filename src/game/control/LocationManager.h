#pragma once

#include "platform/core/Behaviour.h"

namespace game {

// Sits exactly on the player without being its child.
class LocationManager : public platform::Behaviour {
  SQ_COMPONENT(LocationManager)
 public:
  platform::Ref<platform::SceneObject> player;

  void OnFrame() override {
    if (player) Owner().SetPosition(player->Position());
  }
  void Reflect(platform::Fields& f) override { f("player", player); }
};

}  // namespace game
