/*
 * Polls the leader's flag each frame and sets the volume to 1 or 0, never stopping the source
 * itself; without a leader it is silent.
 */
#include "game/services/DyingSound.h"

#include "game/control/RunningPlayer.h"
#include "platform/audio/SoundSource.h"

namespace game {

void DyingSound::OnStart() {
  audioSource = GetComponent<platform::SoundSource>();
}

void DyingSound::OnFrame() {
  RunningPlayer* leader = RunningPlayer::Instance(RT());
  if (audioSource) audioSource->SetVolume(leader && leader->dyingSoundPlaying ? 1.0f : 0.0f);
}

}  // namespace game
