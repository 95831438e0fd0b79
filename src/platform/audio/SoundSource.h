// A sound source on a scene object: a main clip (music, a loop) and any number of one-shots
// that overlap on top of it. A source that is disabled, or whose object is inactive, is silent:
// switching it off stops everything it plays, and it refuses to start anything new.
#pragma once

#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Component.h"

namespace platform {

class AudioSystem;

class SoundSource final : public Component {
  SQ_COMPONENT(SoundSource)

 public:
  SoundSource() = default;
  // A copy takes the settings, never the voices of the original.
  SoundSource(const SoundSource& o);

  // In [0, 1]; writes to the field reach the playing voices at the end of the frame,
  // SetVolume reaches them at once.
  float volume = 1;
  SoundClipPtr clip;
  bool loop = false;
  // Plays `clip` each time the source becomes active and enabled.
  bool playOnEnable = true;

  // (Re)starts `clip` as the main sound; one-shots keep playing.
  void Play();
  // Stops the main sound and every one-shot.
  void Stop();
  // Plays a clip once over whatever is playing, at volume x `volumeScale`.
  void PlayOneShot(const SoundClipPtr& oneShot, float volumeScale = 1);
  // Something of this source is still audible (the main sound or a one-shot).
  bool IsPlaying() const;
  bool IsMainPlaying() const;
  size_t VoiceCount() const;
  void SetVolume(float v);

  // The clip travels by name, resolved through the audio system's clips.
  void Reflect(Fields& f) override;

 private:
  friend class AudioSystem;
  struct OneShot {
    VoiceId voice;
    float scale;
  };
  void OnAttach() override;
  void OnDetach() override;
  void OnEnable() override;
  void OnDisable() override;
  AudioDevice* Device() const;
  float AppliedVolume() const;
  bool CanPlay(const char* what) const;
  // The audio system's per-frame pass: pushes volume changes, forgets finished voices.
  void Sync();
  // The device was replaced: voices are gone; a looping main sound starts again on the new one.
  void DeviceChanged();

  VoiceId main_ = 0;
  bool mainLoops_ = false;
  std::vector<OneShot> oneShots_;
  float applied_ = -1;  // the volume the device last heard
  size_t systemIndex_ = 0;
};

}  // namespace platform
