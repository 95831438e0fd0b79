/*
 * Sends the goal's position to the agent fetched at start, and skips frames in which either
 * reference is unset.
 */
#include "game/util/SetDestination.h"

#include "platform/navigation/NavAgent.h"

namespace game {

void SetDestination::OnStart() {
  agent = GetComponent<platform::NavAgent>();
}

void SetDestination::OnFrame() {
  if (agent && des) agent->SetDestination(des->Position());
}

void SetDestination::Reflect(platform::Fields& f) {
  f("agent", agent);
  f("des", des);
}

}  // namespace game
