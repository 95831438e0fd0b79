#include "game/control/SideWall.h"

#include "game/control/DragController.h"

namespace game {

DragController* SideWall::Drag() {
  platform::Runtime* rt = GetRuntime();
  if (!rt) return nullptr;
  if (slotRuntime_ != rt) {
    dragSlot_ = &rt->Slot<DragController>();
    slotRuntime_ = rt;
  }
  return dragSlot_->Get();
}

void SideWall::OnContactEnter(platform::SceneObject& other) {
  if (!other.CompareTag("MyPlayer")) return;
  DragController* drag = Drag();
  if (!drag) return;
  if (leftWall) drag->canMoveLeft = false;
  if (rightWall) drag->canMoveRight = false;
}

// Any volume leaving opens both gates: the last entry or exit wins.
void SideWall::OnContactExit(platform::SceneObject&) {
  DragController* drag = Drag();
  if (!drag) return;
  drag->canMoveLeft = true;
  drag->canMoveRight = true;
}

}  // namespace game
