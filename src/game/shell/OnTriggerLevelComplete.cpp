#include "game/shell/OnTriggerLevelComplete.h"

#include "game/StoreKeys.h"
#include "platform/store/ProgressStore.h"

namespace game {

void OnTriggerLevelComplete::OnContactEnter(platform::SceneObject& other) {
  if (!other.CompareTag("MyPlayer")) return;
  RT().Store().Write(keys::kLevelStatus, 1);
  RT().LoadScene("GameComplete");
}

}  // namespace game
