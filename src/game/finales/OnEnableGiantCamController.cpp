#include "game/finales/OnEnableGiantCamController.h"

#include "platform/animation/AnimationController.h"

namespace game {

void OnEnableGiantCamController::OnStart() {
  anim = GetComponent<platform::AnimationController>();
}

void OnEnableGiantCamController::OnEnable() {
  DelayedCall(&OnEnableGiantCamController::Call, 2.7f);
}

void OnEnableGiantCamController::Call() {
  RT().GetLog().Info("yeah working");
  // Looked up again: a rig switched on and off before its first frame never started.
  if (!anim) anim = GetComponent<platform::AnimationController>();
  if (anim) anim->SetEnabled(true);
}

void OnEnableGiantCamController::Reflect(platform::Fields& f) {
  f("anim", anim);
  f.Method("Call", &OnEnableGiantCamController::Call);
}

}  // namespace game
