/*
 * Resolves the look the world is drawn in and the two colours of each mode's button; both fall
 * back to look 0 on a number they do not know.
 */
#include "content/Looks.h"

#include "content/LevelSetup.h"
#include "game/StoreKeys.h"
#include "platform/store/ProgressStore.h"

namespace content {

int DrawnLook(platform::Runtime& rt) {
  const platform::ProgressStore& store = rt.Store();
  int look = 0;
  if (store.Has(game::keys::kModeStatus))
    look = store.Read(game::keys::kModeStatus);
  else if (LevelSetup* level = rt.FindObjectOfType<LevelSetup>())
    look = level->theme;
  // The range check also covers a level's own theme: theme 5 gives 0.
  return look >= 0 && look <= 3 ? look : 0;
}

ModeColours ModeButtonColours(int mode) {
  switch (mode) {
    case 1:
      return {{0.30f, 0.55f, 0.22f}, {0.55f, 0.74f, 0.36f}};
    case 2:
      return {{0.45f, 0.30f, 0.72f}, {0.74f, 0.62f, 0.92f}};
    case 3:
      return {{0.20f, 0.55f, 0.85f}, {0.60f, 0.84f, 0.98f}};
    default:
      return {{0.78f, 0.84f, 0.92f}, {0.96f, 0.97f, 1.0f}};
  }
}

}  // namespace content
