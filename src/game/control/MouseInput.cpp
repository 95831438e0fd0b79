/*
 * Samples the pointer's horizontal travel, scales and clamps it, and eases MoveFactorX toward the
 * result, on frames or on physics steps as updateType says.
 */
#include "game/control/MouseInput.h"

#include <algorithm>

namespace game {

void MouseInput::OnStart() {
  Slot<MouseInput>() = this;
}

void MouseInput::OnFrame() {
  const platform::Input& in = RT().GetInput();
  MousePressed = in.PointerHeld();
  // Zeroed at release rather than eased out, so steering stops at once.
  if (in.PointerReleased()) MoveFactorX = 0;
  if (updateType == UpdateType::PerFrame) Smooth(RT().FrameDeltaTime());
}

void MouseInput::OnPhysicsStep() {
  if (updateType == UpdateType::PerPhysicsStep) Smooth(RT().StepDuration());
}

void MouseInput::Smooth(float seconds) {
  float v = std::clamp(Calculations(), -1.0f, 1.0f);
  // The share of the gap closed by this call: acceleration 8 over 0.02 s gives 0.16, so a factor
  // of 0 aimed at 1 becomes 0.16. Above 1 it would overshoot.
  float t = std::clamp(acceleration * seconds, 0.0f, 1.0f);
  MoveFactorX = MoveFactorX + (v - MoveFactorX) * t;
}

float MouseInput::Calculations() {
  const platform::Input& in = RT().GetInput();
  float x = in.PointerPosition().x;
  if (in.PointerWentDown()) {
    // A press on a new spot only takes the reference; it never jumps.
    _lastFrameMousePositionX = x;
    return 0;
  }
  if (in.PointerHeld()) {
    float sample = (x - _lastFrameMousePositionX) * scrollSpeed;
    // Each call uses up the movement it measured; a second call at the same pointer position
    // samples 0.
    _lastFrameMousePositionX = x;
    return sample;
  }
  return 0;
}

void MouseInput::Reflect(platform::Fields& f) {
  f("scrollSpeed", scrollSpeed);
  f("acceleration", acceleration);
  f("updateType", updateType);
  f("_lastFrameMousePositionX", _lastFrameMousePositionX);
  f("MoveFactorX", MoveFactorX);
  f("MousePressed", MousePressed);
}

}  // namespace game
