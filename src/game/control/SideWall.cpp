#include "game/control/SideWall.h"

#include "game/control/DragController.h"

namespace game {

void SideWall::OnContactEnter(platform::SceneObject& other) {
  if (!other.CompareTag("MyPlayer")) return;
  DragController* drag = DragController::Instance(RT());
  if (!drag) return;
  if (leftWall) drag->canMoveLeft = false;
  if (rightWall) drag->canMoveRight = false;
}

// Any volume leaving opens both gates: the last entry or exit wins.
void SideWall::OnContactExit(platform::SceneObject&) {
  DragController* drag = DragController::Instance(RT());
  if (!drag) return;
  drag->canMoveLeft = true;
  drag->canMoveRight = true;
}

}  // namespace game
