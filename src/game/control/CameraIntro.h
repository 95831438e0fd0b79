// Hides the main camera when its level is set up, so the intro camera beside it is the one
// drawn until it gives the view back.
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class Camera;
}

namespace game {

class CameraIntro : public platform::Behaviour {
  SQ_COMPONENT(CameraIntro)
 public:
  platform::Ref<platform::Camera> mainCam;

  void OnCreate() override;
  void Reflect(platform::Fields& f) override { f("mainCam", mainCam); }
};

}  // namespace game
