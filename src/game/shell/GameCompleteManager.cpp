/*
 * Turns the outcome left in the store into the result screen when the scene starts. A status of 1
 * lights the stars, advances the level and pays out the level's coins; 0 shows the failure panel
 * with zero coins; another value changes nothing here. Either button then covers the screen with
 * the loading object and loads the gameplay scene.
 */
#include "game/shell/GameCompleteManager.h"

#include <string>

#include "game/StoreKeys.h"
#include "game/util/Refs.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/TextLabel.h"

namespace game {

void GameCompleteManager::SetCoins(int value) {
  std::string text = std::to_string(value);
  if (coinsEarned) coinsEarned->SetText(text);
  if (coinsEarned2) coinsEarned2->SetText(text);
}

void GameCompleteManager::OnStart() {
  platform::ProgressStore& store = RT().Store();
  int status = store.Read(keys::kLevelStatus);
  if (status == 1) {
    int remaining = store.Read(keys::kRemainingAgents);
    // The counts are minimums: 12 survivors show star2 but not star3, and 16 or more show both.
    SetActiveIf(star2, remaining >= 10);
    SetActiveIf(star3, remaining >= 16);
    store.Write(keys::kLevel, store.Read(keys::kLevel) + 1);
    store.Write(keys::kCoins, store.Read(keys::kCoins) + store.Read(keys::kLevelCoins));
    SetCoins(store.Read(keys::kLevelCoins));
    // Runs after the increment above, so winning level 20 stores 21 and wraps to 1 before the next
    // scene can read it.
    if (store.Read(keys::kLevel) == 21) store.Write(keys::kLevel, 1);
    SetActiveIf(levelCompleteSound, true);
    SetActiveIf(levelComplete, true);
  } else if (status == 0) {
    SetCoins(0);
    SetActiveIf(levelFailed, true);
    SetActiveIf(levelFailedSound, true);
  }
}

void GameCompleteManager::NextLevel() {
  SetActiveIf(loading, true);
  RT().LoadScene("Gameplay");
}

void GameCompleteManager::RestartLevel() {
  SetActiveIf(loading, true);
  RT().LoadScene("Gameplay");
}

void GameCompleteManager::Reflect(platform::Fields& f) {
  f("levelFailed", levelFailed);
  f("levelComplete", levelComplete);
  f("levelFailedSound", levelFailedSound);
  f("levelCompleteSound", levelCompleteSound);
  f("coinsEarned", coinsEarned);
  f("coinsEarned2", coinsEarned2);
  f("star2", star2);
  f("star3", star3);
  f("loading", loading);
  f.Method("NextLevel", &GameCompleteManager::NextLevel);
  f.Method("RestartLevel", &GameCompleteManager::RestartLevel);
}

}  // namespace game
