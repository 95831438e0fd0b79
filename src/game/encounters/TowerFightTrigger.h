// The siege trigger in front of a tower: the squad creeps on while its runners storm the tower;
// once the tower's health is nearly gone the next entry brings it down, and the squad pays the
// tower's price in runners. A squad too small for the tower finds it turned into a hurdle.
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class SoundSource;
class TriggerVolume;
}  // namespace platform

namespace game {

class OnTriggerHurdle;

class TowerFightTrigger : public platform::Behaviour {
  SQ_COMPONENT(TowerFightTrigger)
 public:
  platform::Ref<platform::SceneObject> crowd;
  platform::Ref<platform::TriggerVolume> col;
  platform::Ref<platform::SceneObject> tower;
  platform::Ref<platform::SceneObject> particle;
  platform::Ref<OnTriggerHurdle> towerHurdle;
  platform::Ref<platform::TriggerVolume> towerHurdleCollider;
  platform::Ref<platform::SoundSource> audio;
  int num = 0;
  bool firstTime = false;
  bool firsttime1 = false;
  bool yaySound = false;

  void OnStart() override;
  void OnContactEnter(platform::SceneObject& other) override;
  // The collapse; its first run also takes the price from the squad.
  void DestroyFunction();
  void Reflect(platform::Fields& f) override;
};

}  // namespace game
