// Camera-follow helper: keeps a fixed distance behind the player along the track.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class FollowPlayer : public platform::Behaviour {
  SQ_COMPONENT(FollowPlayer)
 public:
  platform::Ref<platform::SceneObject> player;
  platform::Vec3 distance;

  void OnFrame() override {
    if (!player) return;
    platform::Vec3 own = Owner().Position();
    Owner().SetPosition({own.x - distance.x, own.y - distance.y, player->Position().z - distance.z});
  }
  void Reflect(platform::Fields& f) override {
    f("player", player);
    f("distance", distance);
  }
};

}  // namespace game
