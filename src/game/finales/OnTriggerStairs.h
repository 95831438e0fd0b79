// One step of the end-of-level stair: a pyramid figure that reaches it is taken off the pyramid
// and left standing on it; the crowning figure sets off the step's colour and confetti; shortly
// after a landing the step nudges its object and the level is won.
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class AnimationController;
}

namespace game {

class OnTriggerStairs : public platform::Behaviour {
  SQ_COMPONENT(OnTriggerStairs)
 public:
  platform::Ref<platform::AnimationController> anim;
  platform::Ref<platform::SceneObject> giant;
  bool giantMoving = false;
  platform::Ref<platform::SceneObject> parentTemp;
  platform::Ref<platform::SceneObject> confettiParticles;

  void OnStart() override;
  void OnContactEnter(platform::SceneObject& other) override;
  void OnFrame() override;
  void CallFunction();
  void CallScene();
  int OneTimeUsage() const { return oneTimeUsage; }
  platform::Vec3 GiantDestination() const { return giantDestination; }
  void Reflect(platform::Fields& f) override;

 private:
  void Land(platform::SceneObject& figure);
  platform::Ref<platform::AnimationController> colorAnim;
  platform::Vec3 giantDestination;
  int oneTimeUsage = 0;
};

}  // namespace game
