// The winning routes' common end: the result screen's stars follow this level's survivors, so
// every route that wins records them before it loads the result scene.
#pragma once

namespace platform {
class Runtime;
}

namespace game {

// The runners the gameplay manager watches as the squad (the spiral squad, or an archer level's
// crowd); the spiral squad when there is no manager; 0 when there is neither.
int SquadRunnerCount(platform::Runtime& rt);
// Writes that count to "RemainingAgents".
void RecordRemainingAgents(platform::Runtime& rt);
// Records the survivors, stores the level as won and loads the result scene.
void WinLevel(platform::Runtime& rt);

}  // namespace game
