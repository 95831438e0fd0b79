#include "content/LevelSetup.h"

#include <algorithm>

#include "game/StoreKeys.h"
#include "game/control/DragController.h"
#include "game/control/FollowPlayer.h"
#include "game/control/MouseInput.h"
#include "game/control/RunningPlayer.h"
#include "game/shell/LevelProgress.h"
#include "game/shell/MGameManager.h"
#include "game/squad/Formation.h"
#include "platform/store/ProgressStore.h"

namespace content {

namespace {
constexpr float kFactorScreens = 72;
// Per second: half the gap each frame at 60 frames a second. Not a full step, so a frame that
// brings no pointer movement (a browser delivers touch moves out of step with its frames) only
// halves the factor instead of zeroing it before the next move's shift.
constexpr float kFollowRate = 30;
}  // namespace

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
  if (input) {
    // A finger crossing 1/72 of the screen in one frame gives the full factor: a drag across a
    // third of it in 0.4 s or longer stays below that, so the squad moves with the finger's
    // distance; a flick saturates and moves it only a little, and a squad steered hard into a
    // wall moves at most `steerSpeed` a frame past the touch.
    input->scrollSpeed = kFactorScreens / static_cast<float>(std::max(1, RT().Screen().width));
    input->acceleration = kFollowRate;
  }
  if (endPoint) endPoint->SetPosition({0, 0, length + 60});
  if (progress) progress->length = length;
  if (follow) follow->distance = {0, 0, -cameraOffset.z};
  if (camera) camera->SetLocalPosition({cameraOffset.x, cameraOffset.y, 0});
  if (ringCentre) {
    if (gameManager) gameManager->crowd = ringCentre;
    if (squad) squad->SetActive(false);
  }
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
  f("input", input);
  f("progress", progress);
  f("endPoint", endPoint);
  f("follow", follow);
  f("camera", camera);
  f("ringCentre", ringCentre);
  f("squad", squad);
  f("gameManager", gameManager);
}

}  // namespace content
