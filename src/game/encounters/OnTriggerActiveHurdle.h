#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class AnimationController;
}  // namespace platform

namespace game {

// A switch on the track: turns a hazard off and sets two animations going.
class OnTriggerActiveHurdle : public platform::Behaviour {
  SQ_COMPONENT(OnTriggerActiveHurdle)
 public:
  platform::Ref<platform::AnimationController> anim1;
  platform::Ref<platform::AnimationController> anim2;
  platform::Ref<platform::SceneObject> deathTrigger;
  int oneTimeUsage = 0;

  void OnContactEnter(platform::SceneObject& other) override;
  void Reflect(platform::Fields& f) override;
};

}  // namespace game
