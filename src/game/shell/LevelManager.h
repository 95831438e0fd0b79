// Level selection and results: the loader that activates the stored level in the level scene,
// the result screen's manager, the finish line, and the relay that ends ring-crowd fights.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {
class TextLabel;
}

namespace game {

class LevelManager : public platform::Behaviour {
  SQ_COMPONENT(LevelManager)
 public:
  platform::Ref<platform::SceneObject> mainPlayer;
  std::vector<platform::Ref<platform::SceneObject>> levelsLocation;
  int levelNumber = 1;
  std::vector<platform::Ref<platform::SceneObject>> levelsObject;
  platform::Ref<platform::TextLabel> lvlText;
  bool isTesting = false;

  void OnStart() override;
  // The level index this loader picks (0 to 19), writing 1 to "level" on a first launch.
  int ChooseLevelIndex();
  void Reflect(platform::Fields& f) override;
};

class GameCompleteManager : public platform::Behaviour {
  SQ_COMPONENT(GameCompleteManager)
 public:
  platform::Ref<platform::SceneObject> levelFailed;
  platform::Ref<platform::SceneObject> levelComplete;
  platform::Ref<platform::SceneObject> levelFailedSound;
  platform::Ref<platform::SceneObject> levelCompleteSound;
  platform::Ref<platform::TextLabel> coinsEarned;
  platform::Ref<platform::TextLabel> coinsEarned2;
  platform::Ref<platform::SceneObject> star2;
  platform::Ref<platform::SceneObject> star3;
  platform::Ref<platform::SceneObject> loading;

  void OnStart() override;
  void NextLevel();
  void RestartLevel();
  void Reflect(platform::Fields& f) override;

 private:
  void SetCoins(int value);
};

// The finish line: a squad member crossing it wins the level.
class OnTriggerLevelComplete : public platform::Behaviour {
  SQ_COMPONENT(OnTriggerLevelComplete)
 public:
  void OnContactEnter(platform::SceneObject& other) override;
};

// Ends a ring-crowd fight: resumes the run, or loses the level.
class FightingManager : public platform::Behaviour {
  SQ_COMPONENT(FightingManager)
 public:
  void FightingFinishedResumeGame();
  void FightingFinishedEndGame();
  void Reflect(platform::Fields& f) override {
    f.Method("FightingFinishedResumeGame", &FightingManager::FightingFinishedResumeGame);
    f.Method("FightingFinishedEndGame", &FightingManager::FightingFinishedEndGame);
  }
};

}  // namespace game
