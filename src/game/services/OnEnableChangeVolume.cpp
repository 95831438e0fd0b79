/*
 * Finds the sound source on its own object at start, then sets its volume to 0.9 after a delay of
 * 1.3.
 */
#include "game/services/OnEnableChangeVolume.h"

#include "platform/audio/SoundSource.h"

namespace game {

void OnEnableChangeVolume::OnStart() {
  audioSource = GetComponent<platform::SoundSource>();
  DelayedCall(&OnEnableChangeVolume::CallFunction, 1.3f);
}

void OnEnableChangeVolume::CallFunction() {
  if (audioSource) audioSource->SetVolume(0.9f);
}

}  // namespace game
