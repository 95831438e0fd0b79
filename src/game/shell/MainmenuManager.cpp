/*
 * Stores the chosen mode number and then loads the gameplay scene, in that order so the new scene
 * can already read the choice.
 */
#include "game/shell/MainmenuManager.h"

#include "game/StoreKeys.h"
#include "platform/store/ProgressStore.h"

namespace game {

void MainmenuManager::Select(int mode) {
  RT().Store().Write(keys::kModeStatus, mode);
  RT().LoadScene("Gameplay");
}

void MainmenuManager::Reflect(platform::Fields& f) {
  // The four handlers pass 0 to 3, the numbers ModeMarker uses as list indexes.
  f.Method("SelectSnowMode", &MainmenuManager::SelectSnowMode);
  f.Method("SelectJungleMode", &MainmenuManager::SelectJungleMode);
  f.Method("SelectPurpleMode", &MainmenuManager::SelectPurpleMode);
  f.Method("SelectSkyBlueMode", &MainmenuManager::SelectSkyBlueMode);
}

}  // namespace game
