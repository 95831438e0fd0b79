// Camera-follow helpers: FollowPlayer keeps a fixed distance behind the player along the track;
// LocationManager sits exactly on the player without being its child.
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
