#include "game/shell/LevelManager.h"

#include <string>

#include "game/control/RunningPlayer.h"
#include "game/shell/LevelResult.h"
#include "game/shell/StoreKeys.h"
#include "game/util/Refs.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/TextLabel.h"

namespace game {

namespace {}  // namespace

int LevelManager::ChooseLevelIndex() {
  platform::ProgressStore& store = RT().Store();
  int level = isTesting ? levelNumber : store.Read(keys::kLevel);
  if (level == 0) {
    store.Write(keys::kLevel, 1);
    return 0;
  }
  if (level >= 1 && level <= 20) return level - 1;
  return 0;  // out of range: level 1's track, the store left as it is
}

void LevelManager::OnStart() {
  size_t index = static_cast<size_t>(ChooseLevelIndex());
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
    SetActiveIf(star2, remaining >= 10);
    SetActiveIf(star3, remaining >= 16);
    store.Write(keys::kLevel, store.Read(keys::kLevel) + 1);
    store.Write(keys::kCoins, store.Read(keys::kCoins) + store.Read(keys::kLevelCoins));
    SetCoins(store.Read(keys::kLevelCoins));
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

void OnTriggerLevelComplete::OnContactEnter(platform::SceneObject& other) {
  if (!other.CompareTag("MyPlayer")) return;
  WinLevel(RT());
}

void FightingManager::FightingFinishedResumeGame() {
  if (RunningPlayer* leader = RunningPlayer::Instance(RT())) leader->ResetSpeed();
}

void FightingManager::FightingFinishedEndGame() {
  RT().Store().Write(keys::kLevelStatus, 0);
  RT().LoadScene("GameComplete");
}

}  // namespace game
