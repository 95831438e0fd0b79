/*
 * At start the stored level id is looked up in a fixed list; a match activates the chunk,
 * otherwise its state is left alone.
 */
#include "game/util/ExtraChunk.h"

#include <algorithm>
#include <array>

#include "game/StoreKeys.h"
#include "platform/store/ProgressStore.h"

namespace game {

bool ExtraChunk::LevelHasChunk(int levelId) {
  static constexpr std::array<int, 5> kLevels = {6, 7, 9, 13, 19};
  return std::find(kLevels.begin(), kLevels.end(), levelId) != kLevels.end();
}

void ExtraChunk::OnStart() {
  if (chunk && LevelHasChunk(RT().Store().Read(keys::kLevelId))) chunk->SetActive(true);
}

}  // namespace game
