/*
 * The destination's position is read once, at start, so the agent is not redirected if the
 * destination moves later.
 */
#include "game/util/NavController.h"

#include "platform/navigation/NavAgent.h"

namespace game {

void NavController::OnStart() {
  agent = GetComponent<platform::NavAgent>();
  if (agent && destination && agent->IsOnNavMesh()) agent->SetDestination(destination->Position());
}

void NavController::Reflect(platform::Fields& f) {
  f("agent", agent);
  f("destination", destination);
}

}  // namespace game
