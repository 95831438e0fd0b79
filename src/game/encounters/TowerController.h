// The tower of a siege: stores its health at the start and shows the stored health over itself.
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class AnimationController;
class TextLabel;
}  // namespace platform

namespace game {

class TowerController : public platform::Behaviour {
  SQ_COMPONENT(TowerController)
 public:
  static TowerController* Instance(platform::Runtime& rt) { return rt.Slot<TowerController>().Get(); }

  int towerHealth = 40;
  // Set by the siege trigger: start the tower's animation on the next frame.
  bool fightStarted = false;
  platform::Ref<platform::AnimationController> anim;
  platform::Ref<platform::TextLabel> text;

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Fields& f) override;
};

}  // namespace game
