// The landing zone of the thrown giant body: the fall and firework sounds, the body frozen in its
// landing pose, confetti, and the level completed through the gameplay manager.
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class AnimationController;
}

namespace game {

class OnTriggerStairsGround : public platform::Behaviour {
  SQ_COMPONENT(OnTriggerStairsGround)
 public:
  platform::Ref<platform::AnimationController> anim;
  platform::Ref<platform::SceneObject> confetti;

  void OnContactEnter(platform::SceneObject& other) override;
  void CallFunc();
  void Call();
  int OneTimeUsage() const { return oneTimeUsage; }
  void Reflect(platform::Fields& f) override;

 private:
  int oneTimeUsage = 0;
};

}  // namespace game
