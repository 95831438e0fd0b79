// A wall along a track edge: blocks steering toward it while a squad member touches it.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class SideWall : public platform::Behaviour {
  SQ_COMPONENT(SideWall)
 public:
  bool leftWall = false;
  bool rightWall = false;

  void OnContactEnter(platform::SceneObject& other) override;
  void OnContactExit(platform::SceneObject& other) override;
  void Reflect(platform::Fields& f) override {
    f("leftWall", leftWall);
    f("rightWall", rightWall);
  }
};

}  // namespace game
