/*
 * Hides the listed objects on every tagged contact, skipping empty references; there is no latch.
 */
#include "game/encounters/OnTriggerDisableObjects.h"

namespace game {

void OnTriggerDisableObjects::OnContactEnter(platform::SceneObject& other) {
  if (!other.CompareTag("MyPlayer")) return;
  for (auto& o : objs)
    if (o) o->SetActive(false);
}

}  // namespace game
