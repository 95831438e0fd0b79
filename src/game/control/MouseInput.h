// Turns the primary pointer's horizontal movement into a smoothed steering factor in [-1, 1].
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

enum class UpdateType { PerFrame = 0, PerPhysicsStep = 1 };

class MouseInput : public platform::Behaviour {
  SQ_COMPONENT(MouseInput)
 public:
  static MouseInput* Instance(platform::Runtime& rt) { return rt.Slot<MouseInput>().Get(); }

  float scrollSpeed = 1;
  float acceleration = 8;
  UpdateType updateType = UpdateType::PerFrame;
  float _lastFrameMousePositionX = 0;
  float MoveFactorX = 0;
  bool MousePressed = false;

  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void Reflect(platform::Fields& f) override;

 private:
  // The raw sample of this moment (and the reference x it keeps).
  float Calculations();
  void Smooth(float seconds);
};

}  // namespace game
