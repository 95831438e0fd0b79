// A camera rig that hands the view back to the main camera a time after each enabling.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class DisableCameraAfterTime : public platform::Behaviour {
  SQ_COMPONENT(DisableCameraAfterTime)
 public:
  float time = 0;
  // The main camera's object, switched on at the hand-over.
  platform::Ref<platform::SceneObject> mainCam;

  void OnEnable() override;
  void DisableCamera();
  void Reflect(platform::Fields& f) override;
};

}  // namespace game
