// What the two gun classes share: a bullet copied from a template every `bulletDelay` seconds
// for as long as the gun exists, whatever the game's flags say.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class TimedGun : public platform::Behaviour {
 public:
  // The bullet copied for each shot; it stays where it is itself.
  platform::Ref<platform::SceneObject> bulletTemplate;
  // The muzzle: each bullet starts at its world position at the moment of the shot.
  platform::Ref<platform::SceneObject> instantiatePoint;
  // Seconds between shots.
  float bulletDelay = 1;

  void OnStart() override { remTime = bulletDelay; }
  void OnFrame() override;
  // Fires one bullet now.
  void StartFiring();
  float RemTime() const { return remTime; }
  void Reflect(platform::Fields& f) override;

 protected:
  TimedGun() = default;
  TimedGun(const TimedGun&) = default;

 private:
  float remTime = 0;
};

}  // namespace game
