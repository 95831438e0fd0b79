#pragma once

#include "platform/core/Behaviour.h"

namespace game {

// A one-time effect at the trigger and a ground effect under each passing runner.
class OnTriggerInstantiateParticles : public platform::Behaviour {
  SQ_COMPONENT(OnTriggerInstantiateParticles)
 public:
  platform::Ref<platform::SceneObject> particles;
  platform::Ref<platform::SceneObject> groundParticles;
  int oneTimeUsage = 0;

  void OnContactEnter(platform::SceneObject& other) override;
  void Reflect(platform::Fields& f) override;
};

}  // namespace game
