#pragma once

#include "platform/core/Behaviour.h"

namespace game {

// Carried by each enemy runner: dies on contact with a squad runner.
class OnTriggerDeath : public platform::Behaviour {
  SQ_COMPONENT(OnTriggerDeath)
 public:
  platform::Ref<platform::SceneObject> splashpaintPlayer;
  platform::Ref<platform::SceneObject> splashpaintEnemy;
  platform::Ref<platform::SceneObject> dieParticleEnemy;
  platform::Ref<platform::SceneObject> dieParticlePlayer;
  bool istriggered = false;

  void OnContactEnter(platform::SceneObject& other) override;
  void OnContactExit(platform::SceneObject&) override { istriggered = false; }
  void Reflect(platform::Fields& f) override;
};

}  // namespace game
