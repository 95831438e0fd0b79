/*
 * Turns drag events into sideways steps of the target: the pointer's direction picks which wall
 * flag applies, while the step's size and sign come from the smoothed factor in MouseInput.
 */
#include "game/control/DragController.h"

#include "game/control/MouseInput.h"

namespace game {

void DragController::OnCreate() {
  Slot<DragController>() = this;
  orgSpeed = speed;
}

void DragController::OnPointerDown(platform::Vec2 screen) {
  isRunning = true;
  onPointerDownPos = {screen.x, screen.y, 0};
}

void DragController::OnPointerDrag(platform::Vec2 screen) {
  // The gate follows this event's direction; the shift uses whatever the filter holds now.
  bool gate = onPointerDownPos.x > screen.x ? canMoveLeft : canMoveRight;
  MouseInput* input = MouseInput::Instance(RT());
  if (gate && player && input) {
    platform::Vec3 p = player->Position();
    p.x += speed * input->MoveFactorX;
    player->SetPosition(p);
  }
  // Moves on even when the step was blocked, so the next event's direction is judged from here:
  // from 300 to 280 asks canMoveLeft, an unchanged x asks canMoveRight.
  onPointerDownPos = {screen.x, screen.y, 0};
}

// Lifting the finger leaves isRunning set, so the squad runs on.
void DragController::OnPointerUp(platform::Vec2) {}

void DragController::Reflect(platform::Fields& f) {
  f("player", player);
  f("speed", speed);
  f("orgSpeed", orgSpeed);
  f("isRunning", isRunning);
  f("isFightingGiant", isFightingGiant);
  f("onPointerDownPos", onPointerDownPos);
  f("isThrowing", isThrowing);
  f("canMoveRight", canMoveRight);
  f("canMoveLeft", canMoveLeft);
  f.Method("ResetControllerSpeed", &DragController::ResetControllerSpeed);
}

}  // namespace game
