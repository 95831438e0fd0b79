/*
 * Swaps canvas objects when play starts and ties the pause menu to the time scale. Pausing sets
 * the scale to 0, and resuming or restarting sets it back to 1.
 */
#include "game/shell/GameManager.h"

namespace game {

void GameManager::StartGame() {
  for (auto& o : canvasObjectsOff)
    if (o) o->SetActive(false);
  // Runs second, so an object in both lists ends up active.
  for (auto& o : canvasObjectsOn)
    if (o) o->SetActive(true);
}

void GameManager::GamePaused() {
  if (pauseMenu) pauseMenu->SetActive(true);
  RT().SetTimeScale(0);
}

void GameManager::GameResume() {
  if (pauseMenu) pauseMenu->SetActive(false);
  RT().SetTimeScale(1);
}

void GameManager::RestartScene() {
  RT().SetTimeScale(1);
  RT().LoadScene("Gameplay");
}

void GameManager::Reflect(platform::Fields& f) {
  f("pauseMenu", pauseMenu);
  f("canvasObjectsOff", canvasObjectsOff);
  f("canvasObjectsOn", canvasObjectsOn);
  f.Method("StartGame", &GameManager::StartGame);
  f.Method("GamePaused", &GameManager::GamePaused);
  f.Method("GameResume", &GameManager::GameResume);
  f.Method("RestartScene", &GameManager::RestartScene);
}

}  // namespace game
