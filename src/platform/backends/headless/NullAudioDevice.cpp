#include "platform/backends/headless/NullAudioDevice.h"

#include <utility>

namespace platform {

VoiceId NullAudioDevice::Play(const SoundClipPtr& clip, float volume, bool loop) {
  if (!clip) return 0;
  VoiceId id = next_++;
  if (next_ == 0) next_ = 1;  // skip the null id when the counter wraps
  voices_[id] = {clip->Duration(), volume, loop};
  ++playCounts_[clip->Name()];
  Record({CallKind::Play, id, clip->Name(), volume, loop, {}});
  return id;
}

void NullAudioDevice::Stop(VoiceId voice) {
  if (voices_.erase(voice) == 0) return;
  Record({CallKind::Stop, voice, {}, 0, false, {}});
}

void NullAudioDevice::SetVoiceVolume(VoiceId voice, float volume) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.volume = volume;
  Record({CallKind::Volume, voice, {}, volume, false, {}});
}

void NullAudioDevice::SetListener(Vec3 position, Quat rotation) {
  (void)rotation;
  listener_ = position;
  Record({CallKind::Listener, 0, {}, 0, false, position});
}

void NullAudioDevice::Update(float realSeconds) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    if (!v.loop) v.remaining -= realSeconds;
    if (!v.loop && v.remaining <= 0)
      it = voices_.erase(it);
    else
      ++it;
  }
}

void NullAudioDevice::Record(Call call) {
  if (calls_.size() >= kCallLimit) calls_.pop_front();
  calls_.push_back(std::move(call));
}

int NullAudioDevice::PlayCount(const std::string& clipName) const {
  auto it = playCounts_.find(clipName);
  return it == playCounts_.end() ? 0 : it->second;
}

float NullAudioDevice::VoiceVolume(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? -1.0f : it->second.volume;
}

}  // namespace platform
