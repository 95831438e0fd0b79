// A sound asset: a name, a length and, when synthesised, its samples. Clips are shared by
// pointer between sources and devices; they are not scene objects and never need a Ref.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class SoundClip {
 public:
  // Mono samples in [-1, 1] at `sampleRate`; with samples the duration follows from them.
  SoundClip(std::string name, float durationSeconds, std::vector<float> samples = {}, int sampleRate = 0);

  const std::string& Name() const { return name_; }
  float Duration() const { return duration_; }
  const std::vector<float>& Samples() const { return samples_; }
  int SampleRate() const { return sampleRate_; }

 private:
  std::string name_;
  float duration_ = 0;
  std::vector<float> samples_;
  int sampleRate_ = 0;
};

using SoundClipPtr = std::shared_ptr<const SoundClip>;

// A clip with no samples, for content and tests that only need its name and length.
SoundClipPtr MakeSoundClip(std::string name, float durationSeconds);

}  // namespace platform
