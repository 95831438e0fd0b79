// Contact behaviours placed along the track: hurdles that kill runners, an enemy runner's death
// on contact, a switch that turns a hazard off, a hide list and passing effects.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {
class AnimationController;
}

namespace game {

// Kills every squad runner that touches it; a hammer hurdle also clanks on the ground.
class OnTriggerHurdle : public platform::Behaviour {
  SQ_COMPONENT(OnTriggerHurdle)
 public:
  platform::Ref<platform::SceneObject> splash;
  platform::Ref<platform::SceneObject> groundSplash;
  bool isPlaying = false;

  void OnContactEnter(platform::SceneObject& other) override;
  void CanPlay() { isPlaying = false; }
  void Reflect(platform::Fields& f) override;
};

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

// A switch on the track: turns a hazard off and sets two animations going.
class OnTriggerActiveHurdle : public platform::Behaviour {
  SQ_COMPONENT(OnTriggerActiveHurdle)
 public:
  platform::Ref<platform::AnimationController> anim1;
  platform::Ref<platform::AnimationController> anim2;
  platform::Ref<platform::SceneObject> deathTrigger;
  int oneTimeUsage = 0;

  void OnContactEnter(platform::SceneObject& other) override;
  void Reflect(platform::Fields& f) override;
};

// Hides a list of objects when the squad passes.
class OnTriggerDisableObjects : public platform::Behaviour {
  SQ_COMPONENT(OnTriggerDisableObjects)
 public:
  std::vector<platform::Ref<platform::SceneObject>> objs;

  void OnContactEnter(platform::SceneObject& other) override;
  void Reflect(platform::Fields& f) override { f("objs", objs); }
};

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
