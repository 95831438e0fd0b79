/*
 * One tagged contact hides the first list, then shows the second; the latch stops later ones.
 */
#include "game/encounters/ActivateOnContact.h"

namespace game {

void ActivateOnContact::OnContactEnter(platform::SceneObject& other) {
  if (done || !other.CompareTag("MyPlayer")) return;
  done = true;
  for (auto& o : deactivate)
    if (o) o->SetActive(false);
  // Runs second, so an object in both lists ends up active.
  for (auto& o : activate)
    if (o) o->SetActive(true);
}

}  // namespace game
