// The bonus meter's needle: swings until the level scene stops it, then the zone it rests on
// decides how many runners join the ring crowd, which is rebuilt that much larger.
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class AnimationController;
}

namespace game {

class Crowd;

class BonusManager : public platform::Behaviour {
  SQ_COMPONENT(BonusManager)
 public:
  // Swings the needle; switched off to stop it.
  platform::Ref<platform::AnimationController> pointer;
  platform::Ref<Crowd> crowd;
  // The meter's screen, hidden once the bonus is applied.
  platform::Ref<platform::SceneObject> bonusCanvas;
  // Shown once the bonus is applied.
  platform::Ref<platform::SceneObject> activator;

  // Stops the needle and lets it touch the zone under it. Called by the level scene.
  void EnableBonus();
  void OnContact2D(platform::SceneObject& other) override;
  // The runners a contact with an object of this tag adds, "b" being the stored pending flag.
  static int BonusFor(const std::string& tag, int pending);
  void Reflect(platform::Fields& f) override;

 private:
  platform::StepRoutine AddPlayers(int num);
};

}  // namespace game
