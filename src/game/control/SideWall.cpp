#include "game/control/SideWall.h"

#include "game/control/DragController.h"

namespace game {

inline DragController* SideWall::Drag() {
  platform::Runtime* rt = GetRuntime();
  if (!rt) return nullptr;
  if (slotRuntime_ != rt) {
    dragSlot_ = &rt->Slot<DragController>();
    slotRuntime_ = rt;
  }
  return dragSlot_->Get();
}

// A gate already shut stays so: the other's tag (a line of a runner far from the cache) is read
// only when this entry could shut one. Runners enter a wall in runs, and the first shuts it.
void SideWall::OnContactEnter(platform::SceneObject& other) {
  DragController* drag = Drag();
  if (!drag) return;
  const bool shutsLeft = leftWall && drag->canMoveLeft;
  const bool shutsRight = rightWall && drag->canMoveRight;
  if (!(shutsLeft || shutsRight) || !other.CompareTag("MyPlayer")) return;
  if (shutsLeft) drag->canMoveLeft = false;
  if (shutsRight) drag->canMoveRight = false;
}

// Any volume leaving opens both gates: the last entry or exit wins.
void SideWall::OnContactExit(platform::SceneObject&) {
  DragController* drag = Drag();
  if (!drag) return;
  drag->canMoveLeft = true;
  drag->canMoveRight = true;
}

}  // namespace game
