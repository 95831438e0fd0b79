// Sends the player's ring crowd at the giant once the arena wakes it: the bowmen turn to face it,
// then run at it, again every `every` seconds as it moves, until it falls. Its blade and its
// health trigger do the rest.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Scheduler.h"

namespace game {
class Crowd;
}

namespace content {

class CrowdKeeper;

class GiantCharge : public platform::Behaviour {
  SQ_COMPONENT(GiantCharge)
 public:
  platform::Ref<game::Crowd> crowd;
  platform::Ref<CrowdKeeper> keeper;
  // Its controller waking is the sign the fight is on.
  platform::Ref<platform::SceneObject> giant;
  float delay = 1;
  float every = 1;
  void OnFrame() override;
  void Reflect(platform::Fields& f) override;

 private:
  platform::StepRoutine Charge();
  bool started_ = false;
};

}  // namespace content
