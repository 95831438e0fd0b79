// Closes the fight box of an arrow fight once the enemy ring crowd is empty, and lets the run
// go on.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class Crowd;
class CrowdEnemy;

class FIghtManager : public platform::Behaviour {
  SQ_COMPONENT(FIghtManager)
 public:
  platform::Ref<platform::SceneObject> fightBox;
  platform::Ref<platform::SceneObject> mainPlayer;
  platform::Ref<platform::SceneObject> button;
  platform::Ref<platform::SceneObject> controller;
  platform::Ref<CrowdEnemy> crowdEnemy;

  void OnStart() override;
  void OnFrame() override;
  void ResumePlay();
  void Resume();
  // 1 once this manager has ended its fight.
  int Ended() const { return i; }
  void Reflect(platform::Fields& f) override;

 private:
  platform::Ref<Crowd> crowd;
  int i = 0;
};
}  // namespace game
