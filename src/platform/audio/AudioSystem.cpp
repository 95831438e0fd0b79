/*
 * Connects the registered sound sources and the main camera to one output device. Each late frame
 * closes gaps left by removed sources, updates the device in real time, lets the sources sync, and
 * then sends the listener's pose.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/SoundSource.h"
#include "platform/backends/headless/NullAudioDevice.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"

namespace platform {

AudioSystem::AudioSystem(Runtime& rt) : Subsystem(rt), device_(std::make_unique<NullAudioDevice>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
  // Passing null falls back to the silent device, so device_ can be used without a check.
  device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
  // The new device has not been told the listener's pose; clearing this sends it even if the
  // camera stands still.
  haveListener_ = false;
  size_t n = sources_.size();
  // Sources added during these calls lie past n and are not visited.
  for (size_t i = 0; i < n; ++i)
    if (SoundSource* s = sources_[i]) s->DeviceChanged();
}

void AudioSystem::AddClip(SoundClipPtr clip) {
  if (!clip) return;
  // The name is copied before the move empties clip.
  std::string name = clip->Name();
  clips_[name] = std::move(clip);
}

SoundClipPtr AudioSystem::FindClip(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

void AudioSystem::Add(SoundSource& s) {
  s.systemIndex_ = sources_.size();
  sources_.push_back(&s);
}

void AudioSystem::Remove(SoundSource& s) {
  if (s.systemIndex_ >= sources_.size() || sources_[s.systemIndex_] != &s) return;
  sources_[s.systemIndex_] = nullptr;
  ++holes_;
}

void AudioSystem::Compact() {
  if (holes_ == 0) return;
  size_t w = 0;
  // Order is kept: [A, null, B] becomes [A, B], and B's index drops from 2 to 1.
  for (SoundSource* s : sources_)
    if (s) {
      s->systemIndex_ = w;
      sources_[w++] = s;
    }
  sources_.resize(w);
  holes_ = 0;
}

void AudioSystem::LateFrame(float scaledSeconds, float realSeconds) {
  (void)scaledSeconds;
  Compact();
  device_->Update(realSeconds);
  for (SoundSource* s : sources_)
    if (s) s->Sync();

  // Only a moved listener is sent, so a still camera costs the device nothing.
  if (Camera* cam = Camera::Main(rt_)) {
    Vec3 p = cam->Owner().Position();
    Quat q = cam->Owner().Rotation();
    if (!haveListener_ || !(p == listenerPosition_) || !(q == listenerRotation_)) {
      device_->SetListener(p, q);
      haveListener_ = true;
      listenerPosition_ = p;
      listenerRotation_ = q;
    }
  }
}

}  // namespace platform
