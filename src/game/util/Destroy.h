// An object that removes itself after a time, or at its first contact together with a squad
// member or enemy it touched (projectiles, effects).
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class Destroy : public platform::Behaviour {
  SQ_COMPONENT(Destroy)
 public:
  float delayTime = 3;

  void OnStart() override { DelayedCall(&Destroy::DestroyArrow, delayTime); }
  void OnContactEnter(platform::SceneObject& other) override { Hit(other); }
  void OnBodyTouch(platform::SceneObject& other) override { Hit(other); }
  void DestroyArrow() { RT().Destroy(&Owner()); }
  void Reflect(platform::Fields& f) override {
    f("delayTime", delayTime);
    f.Method("DestroyArrow", &Destroy::DestroyArrow);
  }

 private:
  void Hit(platform::SceneObject& other) {
    if (other.CompareTag("MyPlayer") || other.CompareTag("Enemy")) RT().Destroy(&other);
    RT().Destroy(&Owner());
  }
};

}  // namespace game
