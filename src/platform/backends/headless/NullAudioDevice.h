// The headless audio device, the runtime's default until a backend sets a real one: it plays
// nothing, keeps each voice for its clip's length and records every request for tests to read.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundClip.h"
#include "platform/math/Vec.h"

namespace platform {

// Plays nothing; keeps each voice for the length of its clip and records what it was asked.
class NullAudioDevice : public AudioDevice {
 public:
  enum class CallKind { Play, Stop, Volume, Listener };
  struct Call {
    CallKind kind;
    VoiceId voice = 0;
    std::string clip;  // Play: the clip's name
    float volume = 0;  // Play and Volume
    bool loop = false;
    Vec3 position;  // Listener
  };

  VoiceId Play(const SoundClipPtr& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVoiceVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override { return voices_.count(voice) > 0; }
  void SetListener(Vec3 position, Quat rotation) override;
  void Update(float realSeconds) override;

  const std::vector<Call>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // Plays of the named clip since the last ClearCalls.
  int PlayCount(const std::string& clipName) const;
  size_t PlayingVoiceCount() const { return voices_.size(); }
  // The volume a playing voice has now; -1 for a voice that is not playing.
  float VoiceVolume(VoiceId voice) const;
  Vec3 ListenerPosition() const { return listener_; }

 private:
  struct Voice {
    float remaining = 0;
    float volume = 0;
    bool loop = false;
  };
  std::unordered_map<VoiceId, Voice> voices_;
  std::vector<Call> calls_;
  VoiceId next_ = 1;
  Vec3 listener_;
};

}  // namespace platform
