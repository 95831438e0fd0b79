// A trigger around the giant: a runner entering it slows the giant into its attack; it re-arms
// two seconds later.
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class AnimationController;
}

namespace game {

class OnTriggerStartGiantAttacking : public platform::Behaviour {
  SQ_COMPONENT(OnTriggerStartGiantAttacking)
 public:
  platform::Ref<platform::SceneObject> giant;

  void OnStart() override;
  void OnContactEnter(platform::SceneObject& other) override;
  void ChangeI() { i = 0; }
  int I() const { return i; }
  void Reflect(platform::Fields& f) override;

 private:
  platform::Ref<platform::AnimationController> anim;
  int i = 0;
};

}  // namespace game
