#include "game/control/FollowWorldForEnemy.h"

#include <algorithm>

#include "game/StoreKeys.h"
#include "platform/render/Camera.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/UiRect.h"

namespace game {

void FollowWorldForEnemy::OnStart() {
  cam = platform::Camera::Main(RT());
  int v = RT().Store().Read(keys::kLevelId);
  size_t index = v >= 0 && v <= 19 ? static_cast<size_t>(v) : 0;
  lookAt = index < offsetsLevels.size() ? offsetsLevels[index] : nullptr;
}

void FollowWorldForEnemy::OnFrame() {
  auto* rect = GetComponent<platform::UiRect>();
  if (!lookAt || !cam || !rect) return;
  platform::Vec3 target = cam->WorldToScreen(lookAt->Position() + offset);
  if (rect->ScreenPosition() != target) rect->SetScreenPosition(target);
}

void FollowWorldForEnemy::Reflect(platform::Fields& f) {
  f("lookAt", lookAt);
  f("offset", offset);
  f("offsetsLevels", offsetsLevels);
  f("cam", cam);
}

}  // namespace game
