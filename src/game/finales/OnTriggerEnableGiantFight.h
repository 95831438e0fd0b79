// The arena's entry trigger: the squad staying in it stops the run, switches to the fight
// camera and wakes the giant; steering ends there.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class Formation;
class GiantController;
class RunningPlayer;

class OnTriggerEnableGiantFight : public platform::Behaviour {
  SQ_COMPONENT(OnTriggerEnableGiantFight)
 public:
  platform::Ref<platform::SceneObject> mainCam;
  platform::Ref<platform::SceneObject> giantFightCam;
  platform::Ref<platform::SceneObject> giant;
  platform::Ref<platform::SceneObject> mainPlayer;

  void OnStart() override;
  void OnContactStay(platform::SceneObject& other) override;
  void OnContactExit(platform::SceneObject& other) override;
  void DisableObjectAfterTime();
  bool IsTriggered() const { return isTriggered; }
  void Reflect(platform::Fields& f) override;

 private:
  platform::Ref<Formation> _formation;
  platform::Ref<RunningPlayer> _runningPlayer;
  platform::Ref<GiantController> comp;
  bool isTriggered = false;
};

}  // namespace game
