// At the foot of the stair: the first squad member to reach it stops the run and switches the
// end formation on, which builds the pyramid from the squad as it is at that moment.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class OnTriggerEnableFormation : public platform::Behaviour {
  SQ_COMPONENT(OnTriggerEnableFormation)
 public:
  platform::Ref<platform::SceneObject> formation;
  // The running camera gives way to the one that watches the climb.
  platform::Ref<platform::SceneObject> mainCam;
  platform::Ref<platform::SceneObject> finaleCam;
  bool isTriggered = false;

  void OnContactEnter(platform::SceneObject& other) override;
  void Reflect(platform::Fields& f) override {
    f("formation", formation);
    f("mainCam", mainCam);
    f("finaleCam", finaleCam);
    f("isTriggered", isTriggered);
  }
};

}  // namespace game
