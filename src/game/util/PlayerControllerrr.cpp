/*
 * Start fills agent from a component lookup; destination is only exposed through Reflect, and no
 * path is set.
 */
#include "game/util/PlayerControllerrr.h"

#include "platform/navigation/NavAgent.h"

namespace game {

void PlayerControllerrr::OnStart() {
  agent = GetComponent<platform::NavAgent>();
}

void PlayerControllerrr::Reflect(platform::Fields& f) {
  f("destination", destination);
  f("agent", agent);
  f.Method("StartGame", &PlayerControllerrr::StartGame);
}

}  // namespace game
