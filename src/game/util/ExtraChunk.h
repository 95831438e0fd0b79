// An extra piece of track that only some levels show.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class ExtraChunk : public platform::Behaviour {
  SQ_COMPONENT(ExtraChunk)
 public:
  platform::Ref<platform::SceneObject> chunk;

  void OnStart() override;
  // Whether the level of this index (the stored "LevelId") shows the extra piece.
  static bool LevelHasChunk(int levelId);
  void Reflect(platform::Fields& f) override { f("chunk", chunk); }
};

}  // namespace game
