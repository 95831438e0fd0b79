#pragma once

#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Behaviour.h"

namespace game {

// A source turned down a moment after it first starts.
class OnEnableChangeVolume : public platform::Behaviour {
  SQ_COMPONENT(OnEnableChangeVolume)
 public:
  platform::Ref<platform::SoundSource> audioSource;
  void OnStart() override;
  void Reflect(platform::Fields& f) override {
    f("audioSource", audioSource);
    f.Method("CallFunction", &OnEnableChangeVolume::CallFunction);
  }

 private:
  void CallFunction();
};

}  // namespace game
