/*
 * Picks a level from the store, or from levelNumber while testing, then moves the player to its
 * start and activates its object. Levels count from 1 and the lists from 0, so level 5 uses entry
 * 4.
 */
#include "game/shell/LevelManager.h"

#include <string>

#include "game/StoreKeys.h"
#include "game/control/RunningPlayer.h"
#include "game/util/Refs.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/TextLabel.h"

namespace game {

namespace {}  // namespace

int LevelManager::ChooseLevelIndex() {
  platform::ProgressStore& store = RT().Store();
  int level = isTesting ? levelNumber : store.Read(keys::kLevel);
  if (level == 0) {
    // OnStart reads the store again for the label after this write, so a stored 0 is shown as 1.
    store.Write(keys::kLevel, 1);
    return 0;
  }
  if (level >= 1 && level <= 20) return level - 1;
  return 0;  // out of range: level 1's track, the store left as it is
}

void LevelManager::OnStart() {
  size_t index = static_cast<size_t>(ChooseLevelIndex());
  // Each list is checked on its own: without a start position the player stays put, but the level
  // object is still activated.
  if (index < levelsLocation.size() && levelsLocation[index] && mainPlayer)
    mainPlayer->SetPosition(levelsLocation[index]->Position());
  if (index < levelsObject.size() && levelsObject[index])
    levelsObject[index]->SetActive(true);
  else
    RT().GetLog().Error("LevelManager: no level object at index " + std::to_string(index));
  if (lvlText) lvlText->SetText(std::to_string(RT().Store().Read(keys::kLevel)));
}

void LevelManager::Reflect(platform::Fields& f) {
  f("mainPlayer", mainPlayer);
  f("levelsLocation", levelsLocation);
  f("levelNumber", levelNumber);
  f("levelsObject", levelsObject);
  f("lvlText", lvlText);
  f("isTesting", isTesting);
}

}  // namespace game
