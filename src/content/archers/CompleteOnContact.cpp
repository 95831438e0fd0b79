/*
 * Completes the level once; the flag is set only when a manager exists, so a later contact can
 * retry.
 */
#include "content/archers/CompleteOnContact.h"

#include "game/shell/MGameManager.h"

namespace content {

void CompleteOnContact::OnContactEnter(platform::SceneObject& other) {
  if (done || !other.CompareTag("MyPlayer")) return;
  if (game::MGameManager* gm = game::MGameManager::Instance(RT())) {
    done = true;
    gm->CallCompletion();
  }
}

}  // namespace content
