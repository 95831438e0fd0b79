/*
 * Declares a controller whose start handler swaps two lists of objects and whose pause and resume
 * handlers change the menu and the time scale together.
 */
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

namespace game {

// A generic panel controller: start, pause, resume, restart.
class GameManager : public platform::Behaviour {
  SQ_COMPONENT(GameManager)
 public:
  platform::Ref<platform::SceneObject> pauseMenu;
  std::vector<platform::Ref<platform::SceneObject>> canvasObjectsOff;
  std::vector<platform::Ref<platform::SceneObject>> canvasObjectsOn;

  void StartGame();
  void GamePaused();
  void GameResume();
  void RestartScene();
  void Reflect(platform::Fields& f) override;
};

}  // namespace game
