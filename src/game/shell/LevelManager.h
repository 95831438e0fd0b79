// Level selection: activates the stored level in the level scene and puts the squad at its start.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {
class TextLabel;
}  // namespace platform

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

}  // namespace game
