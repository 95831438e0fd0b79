// Sound through OpenAL. Clips without samples of their own are synthesised by name (see
// OpenAlSynth.h) the first time they are needed, or all at once with Preload at start.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace platform {

class Log;

class OpenAlDevice : public AudioDevice {
 public:
  // Opens the default output; null with the reason when there is none to open.
  static std::unique_ptr<OpenAlDevice> Open(std::string& error);
  ~OpenAlDevice() override;

  // Makes the buffers of these clips now, so the first play does not wait for synthesis.
  void Preload(const std::vector<SoundClipPtr>& clips);
  size_t BufferCount() const { return buffers_.size(); }

  VoiceId Play(const SoundClipPtr& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVoiceVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetListener(Vec3 position, Quat rotation) override;
  void Update(float realSeconds) override;

 private:
  struct Voice {
    unsigned source = 0;
    VoiceId id = 0;  // the voice playing on the source now; 0 when free
  };
  OpenAlDevice() = default;
  unsigned BufferFor(const SoundClip& clip);
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;

  void* device_ = nullptr;
  void* context_ = nullptr;
  std::vector<Voice> voices_;
  std::unordered_map<std::string, unsigned> buffers_;
  VoiceId next_ = 1;
};

// The OpenAL device, or the null device with one log line saying why.
std::unique_ptr<AudioDevice> OpenAudioOrNull(Log& log, const std::vector<SoundClipPtr>& preload);

}  // namespace platform
