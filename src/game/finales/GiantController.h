// The giant: asleep until the arena trigger wakes it, then it runs at the squad on the walkable
// area and turns from running to attacking at its first contact with a runner.
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class AnimationController;
class NavAgent;
class SoundSource;
}  // namespace platform

namespace game {

class Formation;

class GiantController : public platform::Behaviour {
  SQ_COMPONENT(GiantController)
 public:
  platform::Ref<platform::NavAgent> agent;
  platform::Ref<platform::AnimationController> anim;
  platform::Ref<platform::SceneObject> healthTrigger;
  platform::Ref<platform::SceneObject> dieParticlePlayer;
  platform::Ref<platform::SoundSource> swoosh;

  void OnEnable() override;
  void OnFrame() override;
  void OnContactEnter(platform::SceneObject& other) override;
  void EnableHealthTrigger();
  void ChangeGiantDestination() { fightingRandomAgents = true; }
  bool FightingRandomAgents() const { return fightingRandomAgents; }
  void Reflect(platform::Fields& f) override;

 private:
  platform::Ref<Formation> _formation;
  bool fightingRandomAgents = false;
  // Nothing sets it: every contact spawns its hit effect.
  bool isParticleEnabled = false;
};

}  // namespace game
