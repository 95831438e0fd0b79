/*
 * Binds two hammer cues by name, so that an animation event can reach them; only the enabling one
 * plays a sound.
 */
#pragma once

#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Behaviour.h"

namespace game {

// Hammer sounds cued by an animation's events.
class AnimationEvents : public platform::Behaviour {
  SQ_COMPONENT(AnimationEvents)
 public:
  void EnableHammerSound();
  // Stops nothing: the hammer sound is a one-shot.
  void DisableHammerSound() {}
  void Reflect(platform::Fields& f) override {
    f.Method("EnableHammerSound", &AnimationEvents::EnableHammerSound);
    f.Method("DisableHammerSound", &AnimationEvents::DisableHammerSound);
  }
};

}  // namespace game
