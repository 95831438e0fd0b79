#include "content/LevelSetup.h"

#include "game/StoreKeys.h"
#include "game/control/DragController.h"
#include "game/control/FollowPlayer.h"
#include "game/control/RunningPlayer.h"
#include "game/squad/Formation.h"
#include "platform/store/ProgressStore.h"

namespace content {

// Runs when the level first becomes active: before the rig's behaviours start, so they start
// from this level's values.
void LevelSetup::OnCreate() {
  platform::ProgressStore& store = RT().Store();
  store.Write(game::keys::kLevelId, levelIndex);
  // A level's result never depends on the level before it: coins only where this level earns
  // them, and the tower siege's first look at the price reads this level's tower.
  store.Write(game::keys::kLevelCoins, 0);
  store.Write(game::keys::kTowerHealthTemp, towerHealth);
  if (leader) leader->speed = speed;
  if (formation) formation->numberToStart = squadStart;
  if (drag) drag->speed = steerSpeed;
  if (endPoint) endPoint->SetPosition({0, 0, length + 60});
  if (follow) follow->distance = {0, 0, -cameraOffset.z};
  if (camera) camera->SetLocalPosition({cameraOffset.x, cameraOffset.y, 0});
}

void LevelSetup::Reflect(platform::Fields& f) {
  f("levelIndex", levelIndex);
  f("speed", speed);
  f("squadStart", squadStart);
  f("steerSpeed", steerSpeed);
  f("length", length);
  f("theme", theme);
  f("towerHealth", towerHealth);
  f("cameraOffset", cameraOffset);
  f("leader", leader);
  f("formation", formation);
  f("drag", drag);
  f("endPoint", endPoint);
  f("follow", follow);
  f("camera", camera);
}

}  // namespace content
