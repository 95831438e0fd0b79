/*
 * Passes one press on to the ring crowd, if there is one, and counts a volley only when an ongoing
 * fight reports firing.
 */
#include "content/archers/FireButton.h"

#include "content/archers/ArcherFight.h"
#include "game/ringcrowd/Crowd.h"
#include "platform/core/Runtime.h"

namespace content {

void FireButton::LaunchButton() {
  if (game::Crowd* crowd = FindObjectOfType<game::Crowd>()) crowd->LaunchButton();
  for (ArcherFight* fight : RT().FindObjectsOfType<ArcherFight>())
    if (fight->fighting && fight->FirePlayerVolley()) ++volleys;
}

}  // namespace content
