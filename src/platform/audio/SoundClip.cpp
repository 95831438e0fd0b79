#include "platform/audio/SoundClip.h"

#include <cmath>

namespace platform {

SoundClip::SoundClip(std::string name, float durationSeconds, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate > 0 ? sampleRate : 0) {
  if (!samples_.empty() && sampleRate_ > 0)
    duration_ = static_cast<float>(static_cast<double>(samples_.size()) / sampleRate_);
  else
    // A negative or non-finite length would never end; such a clip is simply silent.
    duration_ = std::isfinite(durationSeconds) && durationSeconds > 0 ? durationSeconds : 0.0f;
}

SoundClipPtr MakeSoundClip(std::string name, float durationSeconds) {
  return std::make_shared<const SoundClip>(std::move(name), durationSeconds);
}

}  // namespace platform
