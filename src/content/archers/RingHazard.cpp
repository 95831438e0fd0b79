/*
 * Hands the object that touched it to the crowd for removal if it carries the player's tag.
 */
#include "content/archers/RingHazard.h"

#include "game/ringcrowd/Crowd.h"
#include "platform/core/Runtime.h"

namespace content {

void RingHazard::OnContactEnter(platform::SceneObject& other) {
  if (!other.CompareTag("MyPlayer")) return;
  if (game::Crowd* crowd = FindObjectOfType<game::Crowd>()) crowd->DestroySpecificPlayer(other);
}

}  // namespace content
