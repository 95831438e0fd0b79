/*
 * Polls the drag controller and, once it reports a throw, sets the animator's isThrowing flag half
 * a second later.
 */
#include "game/finales/AnimAgentsController.h"

#include "game/control/DragController.h"
#include "platform/animation/AnimationController.h"

namespace game {

void AnimAgentsController::OnStart() {
  anim = GetComponent<platform::AnimationController>();
}

void AnimAgentsController::OnFrame() {
  // Counting from 0, the limit lets three frames through, so CallFunction is queued up to three
  // times; the repeats only set the same flag again.
  if (!_dragController || !_dragController->isThrowing || oneTimeUsage > 2) return;
  DelayedCall(&AnimAgentsController::CallFunction, 0.5f);
  ++oneTimeUsage;
}

void AnimAgentsController::CallFunction() {
  if (anim) anim->SetBool("isThrowing", true);
}

void AnimAgentsController::Reflect(platform::Fields& f) {
  f("anim", anim);
  f("oneTimeUsage", oneTimeUsage);
  f("_dragController", _dragController);
  f.Method("CallFunction", &AnimAgentsController::CallFunction);
}

}  // namespace game
