// Counts down and then hands over to a camera: the camera is switched on and this object off.
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class Camera;
}

namespace game {

class DisableAfterSeconds : public platform::Behaviour {
  SQ_COMPONENT(DisableAfterSeconds)
 public:
  float delayTime = 0;
  platform::Ref<platform::Camera> mainCam;

  void OnFrame() override;
  void Reflect(platform::Fields& f) override;
};

}  // namespace game
