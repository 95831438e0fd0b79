/*
 * Counts down by the runtime's frame time and spawns a copy of the bullet template each time the
 * count runs out.
 */
#include "game/ranged/TimedGun.h"

namespace game {

void TimedGun::OnFrame() {
  // The scaled frame time: at time scale 0 the countdown stands still.
  if (remTime <= 0) {
    StartFiring();
    // The overshoot is dropped: with a delay of 1 and frames of 0.4, the count runs 1, 0.6, 0.2,
    // -0.2 and the fourth frame fires.
    remTime = bulletDelay;
  } else {
    remTime -= RT().FrameDeltaTime();
  }
}

void TimedGun::StartFiring() {
  RT().GetLog().Info("Firing");
  if (!bulletTemplate) return;
  platform::SceneObject& bullet =
      RT().Spawn(*bulletTemplate, bulletTemplate->Position(), bulletTemplate->Rotation());
  if (instantiatePoint) bullet.SetPosition(instantiatePoint->Position());
}

void TimedGun::Reflect(platform::Fields& f) {
  f("bulletTemplate", bulletTemplate);
  f("instantiatePoint", instantiatePoint);
  f("bulletDelay", bulletDelay);
  f("remTime", remTime);
  f.Method("StartFiring", &TimedGun::StartFiring);
}

}  // namespace game
