// The subsystem for sound sources over one audio device (the null device until a backend
// sets a real one). Each late frame it advances the device, pushes volume changes made
// through the sources' fields and puts the listener on the main camera.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/backends/headless/NullAudioDevice.h"
#include "platform/core/Subsystem.h"

namespace platform {

class SoundSource;

class AudioSystem : public Subsystem {
 public:
  explicit AudioSystem(Runtime& rt);
  ~AudioSystem() override;

  AudioDevice& Device() { return *device_; }
  // The null device when the game runs headless; a backend replaces it. Null restores it.
  // Sources lose their voices; looping main sounds start again on the new device.
  void SetDevice(std::unique_ptr<AudioDevice> device);
  // The device as the recording null device, or null when a backend replaced it.
  NullAudioDevice* Recorder() { return dynamic_cast<NullAudioDevice*>(device_.get()); }

  // Clips known by name, so a level file or a JSON dump can name a source's clip.
  // A later clip with the same name replaces the earlier one.
  void AddClip(SoundClipPtr clip);
  SoundClipPtr FindClip(const std::string& name) const;

  void LateFrame(float scaledSeconds, float realSeconds) override;
  size_t SourceCount() const { return sources_.size() - holes_; }

  // Called by sources as they attach and detach.
  void Add(SoundSource& s);
  void Remove(SoundSource& s);

 private:
  void Compact();
  std::unique_ptr<AudioDevice> device_;
  std::vector<SoundSource*> sources_;
  std::unordered_map<std::string, SoundClipPtr> clips_;
  size_t holes_ = 0;
  bool haveListener_ = false;
  Vec3 listenerPosition_;
  Quat listenerRotation_;
};

}  // namespace platform
