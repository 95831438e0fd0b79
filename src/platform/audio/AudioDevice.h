// Where sound comes out. The audio system talks to one device; the null device below plays
// nothing and records the latest requests, which is what the headless game and the tests run on.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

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

// Plays nothing; keeps each voice for the length of its clip and records what it was asked.
// The record holds the latest calls only (the desktop game falls back to this device for a
// whole session), while the play counts cover everything since the last ClearCalls.
class NullAudioDevice : public AudioDevice {
 public:
  static constexpr size_t kCallLimit = 4096;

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

  const std::deque<Call>& Calls() const { return calls_; }
  void ClearCalls() {
    calls_.clear();
    playCounts_.clear();
  }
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
  void Record(Call call);
  std::deque<Call> calls_;
  std::unordered_map<std::string, int> playCounts_;
  VoiceId next_ = 1;
  Vec3 listener_;
};

}  // namespace platform
