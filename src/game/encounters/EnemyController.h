// One enemy runner: idles until the squad fight is on, then runs once at where the player's
// squad stood at that moment.
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class AnimationController;
class NavAgent;
}  // namespace platform

namespace game {

class EnemyController : public platform::Behaviour {
  SQ_COMPONENT(EnemyController)
 public:
  platform::Ref<platform::AnimationController> anim;
  platform::Ref<platform::NavAgent> agent;
  bool isFighting = false;

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Fields& f) override;
};

}  // namespace game
