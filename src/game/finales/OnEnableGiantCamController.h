// On a camera rig: its camera move starts 2.7 s after the rig is switched on.
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class AnimationController;
}

namespace game {

class OnEnableGiantCamController : public platform::Behaviour {
  SQ_COMPONENT(OnEnableGiantCamController)
 public:
  void OnStart() override;
  void OnEnable() override;
  void Call();
  void Reflect(platform::Fields& f) override;

 private:
  platform::Ref<platform::AnimationController> anim;
};

}  // namespace game
