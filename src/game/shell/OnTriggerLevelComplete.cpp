/*
 * Wins the level through WinLevel when an object tagged "MyPlayer" touches this one.
 */
#include "game/shell/OnTriggerLevelComplete.h"

#include "game/shell/LevelResult.h"

namespace game {

void OnTriggerLevelComplete::OnContactEnter(platform::SceneObject& other) {
  if (!other.CompareTag("MyPlayer")) return;
  WinLevel(RT());
}

}  // namespace game
