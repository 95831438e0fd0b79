// The giant's health trigger: runners touching it wound the giant, by an amount that falls with
// the level. At 3 health or less the giant dies and a timed sequence swaps it for a throwable
// body above the squad, moves the landing target, changes cameras and throws the body.
#pragma once

#include "platform/core/Behaviour.h"

namespace platform {
class AnimationController;
class FillBar;
class NavAgent;
class SoundSource;
class TriggerVolume;
}  // namespace platform

namespace game {

class OnTriggerKillGiant : public platform::Behaviour {
  SQ_COMPONENT(OnTriggerKillGiant)
 public:
  // Health and bar lost per wound at a level.
  struct Wound {
    float health;
    float fill;
  };
  static Wound WoundAt(int level);

  platform::Ref<platform::SceneObject> giantToThrow;
  platform::Ref<platform::SceneObject> healthTrigger;
  platform::Ref<platform::SceneObject> playerCam;
  platform::Ref<platform::SceneObject> giantCam;
  platform::Ref<platform::SceneObject> thirdCam;
  float health = 100;
  platform::Ref<platform::FillBar> bar;
  platform::Ref<platform::AnimationController> giantAnim;
  platform::Ref<platform::SceneObject> crowd;
  platform::Ref<platform::SceneObject> healthBar;
  platform::Ref<platform::SoundSource> swoosh;
  bool canAttack = false;
  platform::Ref<platform::SceneObject> weapon;

  void OnStart() override;
  void OnContactEnter(platform::SceneObject& other) override;
  void OnFrame() override;
  void CallFunction();
  void ChangeCam();
  void AfterGiantDeath();
  void CallLaunch();
  void LoadLevelScene();
  int I() const { return i; }
  void Reflect(platform::Fields& f) override;

 private:
  platform::Ref<platform::TriggerVolume> col;
  platform::Ref<platform::NavAgent> giantAgent;
  int i = 0;
};

}  // namespace game
