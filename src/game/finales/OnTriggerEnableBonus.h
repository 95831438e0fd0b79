// The start of the bonus meter: the first squad member to arrive stops the run and shows the
// meter; the trigger then removes itself.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class Crowd;
class RunningPlayer;

class OnTriggerEnableBonus : public platform::Behaviour {
  SQ_COMPONENT(OnTriggerEnableBonus)
 public:
  // Shown when the squad arrives: the meter.
  platform::Ref<platform::SceneObject> activateTrack;
  platform::Ref<RunningPlayer> run;
  platform::Ref<Crowd> crowd;

  void OnContactEnter(platform::SceneObject& other) override;
  void Reflect(platform::Fields& f) override;
};

}  // namespace game
