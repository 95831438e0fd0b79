// A shooter that switches to its attack animation once the leader's shooting phase begins,
// and stays in it.
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class AnimationController;
}

namespace game {

class EnemySHootingController : public platform::Behaviour {
  SQ_COMPONENT(EnemySHootingController)
 public:
  platform::Ref<platform::AnimationController> anim;

  void OnStart() override;
  void OnFrame() override;
  bool IsTriggered() const { return isTriggered; }
  void Reflect(platform::Fields& f) override;

 private:
  bool isTriggered = false;
};

}  // namespace game
