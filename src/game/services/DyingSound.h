#pragma once

#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Behaviour.h"

namespace game {

// A source that is audible only while the leader's dying-sound flag is up.
class DyingSound : public platform::Behaviour {
  SQ_COMPONENT(DyingSound)
 public:
  platform::Ref<platform::SoundSource> audioSource;
  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Fields& f) override { f("audioSource", audioSource); }
};

}  // namespace game
