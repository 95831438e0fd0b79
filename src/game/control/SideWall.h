// A wall along a track edge: blocks steering toward it while a squad member touches it.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class DragController;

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

 private:
  // The runtime's Instance slot of the drag area, looked up once per runtime: a wall hears of
  // every runner that swaps sides in a turn.
  [[gnu::always_inline]] inline DragController* Drag();
  platform::Ref<DragController>* dragSlot_ = nullptr;
  const platform::Runtime* slotRuntime_ = nullptr;
};

}  // namespace game
