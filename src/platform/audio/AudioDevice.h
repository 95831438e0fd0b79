// Where sound comes out. The audio system talks to one device; the null device
// (backends/headless/NullAudioDevice.h) plays nothing and records every request, which is what
// the headless game and the tests run on.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/audio/SoundClip.h"
#include "platform/math/Vec.h"

namespace platform {

// A playing sound on a device. Zero is no voice.
using VoiceId = uint32_t;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // Starts the clip on a new voice at a volume in [0, 1]; 0 when the device cannot.
  virtual VoiceId Play(const SoundClipPtr& clip, float volume, bool loop) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
  // False once a voice was stopped or its clip (not looping) played to the end.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Where the ears are: the main camera.
  virtual void SetListener(Vec3 position, Quat rotation) = 0;
  // Called once a frame with real time, since sound keeps its pace while the game is paused.
  virtual void Update(float realSeconds) = 0;
};

}  // namespace platform
