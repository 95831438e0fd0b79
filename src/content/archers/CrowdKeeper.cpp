#include "content/archers/CrowdKeeper.h"

#include "game/StoreKeys.h"
#include "game/ringcrowd/Crowd.h"
#include "platform/store/ProgressStore.h"

namespace content {

void CrowdKeeper::OnFrame() {
  if (!crowd) return;
  size_t now = crowd->agents.size();
  if (now == last_) return;
  // A layout (gate, rebuild) grows the list and places the agents itself; only losses re-range.
  if (now < last_ && now > 0) {
    platform::Vec3 c =
        crowd->instantiatePoint ? crowd->instantiatePoint->Position() : crowd->Owner().Position();
    if (closeRanks) crowd->Rerange(c + platform::Vec3{0, standHeight, 0});
    // A volley's losses count: the player sees how many archers are left.
    RT().Store().Write(game::keys::kPlayersTotalCount, static_cast<int>(now));
  }
  last_ = now;
}

}  // namespace content
