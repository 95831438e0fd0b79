/*
 * Simulates playback with a table of live voices and a log of calls. Play adds a voice, Update
 * counts it down by real time, and Stop or running out removes it. Requests on voices no longer in
 * the table are ignored and not logged.
 */
#include "platform/backends/headless/NullAudioDevice.h"

#include <algorithm>

namespace platform {

VoiceId NullAudioDevice::Play(const SoundClipPtr& clip, float volume, bool loop) {
  // No clip gives the null id, with neither a voice nor a log entry.
  if (!clip) return 0;
  VoiceId id = next_++;
  if (next_ == 0) next_ = 1;  // skip the null id when the counter wraps
  voices_[id] = {clip->Duration(), volume, loop};
  calls_.push_back({CallKind::Play, id, clip->Name(), volume, loop, {}});
  return id;
}

void NullAudioDevice::Stop(VoiceId voice) {
  if (voices_.erase(voice) == 0) return;
  calls_.push_back({CallKind::Stop, voice, {}, 0, false, {}});
}

void NullAudioDevice::SetVoiceVolume(VoiceId voice, float volume) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.volume = volume;
  calls_.push_back({CallKind::Volume, voice, {}, volume, false, {}});
}

void NullAudioDevice::SetListener(Vec3 position, Quat rotation) {
  (void)rotation;
  listener_ = position;
  calls_.push_back({CallKind::Listener, 0, {}, 0, false, position});
}

void NullAudioDevice::Update(float realSeconds) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    // Looping voices never count down and last until Stop. A 0.5 s clip updated in 0.2 s steps is
    // removed on the third.
    if (!v.loop) v.remaining -= realSeconds;
    if (!v.loop && v.remaining <= 0)
      it = voices_.erase(it);
    else
      ++it;
  }
}

int NullAudioDevice::PlayCount(const std::string& clipName) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) {
    return c.kind == CallKind::Play && c.clip == clipName;
  }));
}

float NullAudioDevice::VoiceVolume(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? -1.0f : it->second.volume;
}

}  // namespace platform
