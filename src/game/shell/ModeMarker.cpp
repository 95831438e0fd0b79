/*
 * Activates the marker whose index equals the stored mode and deactivates the others.
 */
#include "game/shell/ModeMarker.h"

#include "game/StoreKeys.h"
#include "platform/store/ProgressStore.h"

namespace game {

void ModeMarker::OnStart() {
  const platform::ProgressStore& store = RT().Store();
  // Mode 0 is a real choice, so Has tells it from nothing stored; -1 matches no index.
  int chosen = store.Has(keys::kModeStatus) ? store.Read(keys::kModeStatus) : -1;
  for (size_t i = 0; i < markers.size(); ++i)
    if (markers[i]) markers[i]->SetActive(static_cast<int>(i) == chosen);
}

}  // namespace game
