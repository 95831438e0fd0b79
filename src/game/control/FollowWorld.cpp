#include "game/control/FollowWorld.h"

#include <algorithm>

#include "game/StoreKeys.h"
#include "platform/render/Camera.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/UiRect.h"

namespace game {

void FollowWorld::OnStart() {
  rectT = GetComponent<platform::UiRect>();
  cam = platform::Camera::Main(RT());
}

void FollowWorld::OnPhysicsStep() {
  if (!lookAt || !cam || !rectT) return;
  platform::Vec3 target = cam->WorldToScreen(lookAt->Position() + offset);
  platform::Vec3 old = rectT->ScreenPosition();
  // A fixed share of the gap per step: the label trails a moving object and catches up.
  float f = std::clamp(RT().StepDuration(), 0.0f, 1.0f);
  rectT->SetScreenPosition(old + (target - old) * f);
}

void FollowWorld::Reflect(platform::Fields& f) {
  f("lookAt", lookAt);
  f("offset", offset);
  f("cam", cam);
  f("rectT", rectT);
}

}  // namespace game
