/*
 * Turns a component's settings into voices on the runtime's audio device and keeps their ids, one
 * for the main sound and a list for the one-shots. Play and PlayOneShot both pass CanPlay first,
 * so neither starts a voice while the source is inactive or has no device. A finished voice keeps
 * its id here until Sync drops it, so the playing queries ask the device about each stored id.
 * Disabling and detaching both end in Stop.
 */
#include "platform/audio/SoundSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace platform {

// The voice ids and applied_ keep their defaults; with copied ids, stopping one source would
// silence the other.
SoundSource::SoundSource(const SoundSource& o)
    : Component(o), volume(o.volume), clip(o.clip), loop(o.loop), playOnEnable(o.playOnEnable) {}

void SoundSource::Reflect(Fields& f) {
  f("volume", volume);
  std::string name = clip ? clip->Name() : std::string();
  f("clip", name);
  // The names differ only if the visitor wrote a new one. An empty name clears the clip; without a
  // runtime nothing can be looked up, so the old clip stays and no error is logged.
  if (name != (clip ? clip->Name() : std::string())) {
    Runtime* rt = GetRuntime();
    SoundClipPtr found = name.empty() || !rt ? nullptr : rt->Audio().FindClip(name);
    if (found || name.empty())
      clip = found;
    else if (rt)
      rt->GetLog().Error("SoundSource on \"" + (GetOwner() ? Owner().Name() : std::string("?")) +
                         "\": no sound clip named \"" + name + "\"; clip left as it was");
  }
  f("loop", loop);
  f("playOnEnable", playOnEnable);
}

void SoundSource::OnAttach() {
  if (Runtime* rt = GetRuntime()) rt->Audio().Add(*this);
}

void SoundSource::OnDetach() {
  // Stop reaches the device through the runtime, so the voices are silenced before the source
  // leaves the audio system.
  Stop();
  if (Runtime* rt = GetRuntime()) rt->Audio().Remove(*this);
}

void SoundSource::OnEnable() {
  if (playOnEnable && clip) Play();
}

void SoundSource::OnDisable() {
  Stop();
}

AudioDevice* SoundSource::Device() const {
  Runtime* rt = GetRuntime();
  return rt ? &rt->Audio().Device() : nullptr;
}

// The field is public and can hold anything: 1.5 plays as 1, while -2 and NaN play as 0.
float SoundSource::AppliedVolume() const {
  return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

bool SoundSource::CanPlay(const char* what) const {
  if (IsActiveAndEnabled()) return Device() != nullptr;
  // Game code often plays on sources it has switched off; that is silence, not a fault.
  if (Runtime* rt = GetRuntime())
    rt->GetLog().Debug(std::string("SoundSource on \"") + Owner().Name() + "\": " + what +
                       " ignored, the source is disabled or its object inactive");
  return false;
}

void SoundSource::Play() {
  if (!clip) {
    if (Runtime* rt = GetRuntime())
      rt->GetLog().Warning("SoundSource on \"" + Owner().Name() + "\": Play without a clip");
    return;
  }
  if (!CanPlay("Play")) return;
  AudioDevice* d = Device();
  // The old id is about to be overwritten; a voice still running under it could no longer be
  // stopped from here.
  if (main_) d->Stop(main_);
  applied_ = AppliedVolume();
  main_ = d->Play(clip, applied_, loop);
  // Kept apart from the field, which may change while the voice plays; DeviceChanged goes by the
  // value the voice started with.
  mainLoops_ = loop;
}

void SoundSource::Stop() {
  AudioDevice* d = Device();
  if (d) {
    if (main_) d->Stop(main_);
    for (const OneShot& s : oneShots_) d->Stop(s.voice);
  }
  main_ = 0;
  oneShots_.clear();
}

void SoundSource::PlayOneShot(const SoundClipPtr& oneShot, float volumeScale) {
  if (!oneShot) {
    if (Runtime* rt = GetRuntime())
      rt->GetLog().Warning("SoundSource on \"" + Owner().Name() + "\": PlayOneShot without a clip");
    return;
  }
  if (!CanPlay("PlayOneShot")) return;
  float scale = std::isfinite(volumeScale) ? std::clamp(volumeScale, 0.0f, 1.0f) : 0.0f;
  applied_ = AppliedVolume();
  // An id of 0 means no voice started, so nothing is stored. The scale is kept so that Sync can
  // rescale later: volume 0.8 with scale 0.5 gives 0.4.
  if (VoiceId v = Device()->Play(oneShot, applied_ * scale, false)) oneShots_.push_back({v, scale});
}

bool SoundSource::IsMainPlaying() const {
  AudioDevice* d = Device();
  return d && main_ && d->IsPlaying(main_);
}

bool SoundSource::IsPlaying() const {
  return VoiceCount() > 0;
}

size_t SoundSource::VoiceCount() const {
  AudioDevice* d = Device();
  if (!d) return 0;
  size_t n = IsMainPlaying() ? 1 : 0;
  for (const OneShot& s : oneShots_)
    if (d->IsPlaying(s.voice)) ++n;
  return n;
}

void SoundSource::SetVolume(float v) {
  volume = v;
  Sync();
}

void SoundSource::Sync() {
  AudioDevice* d = Device();
  if (!d) return;
  // Finished voices are dropped first, so the volume push below meets only voices that are still
  // playing.
  if (main_ && !d->IsPlaying(main_)) main_ = 0;
  std::erase_if(oneShots_, [d](const OneShot& s) { return !d->IsPlaying(s.voice); });
  float v = AppliedVolume();
  if (v == applied_) return;
  applied_ = v;
  if (main_) d->SetVoiceVolume(main_, v);
  for (const OneShot& s : oneShots_) d->SetVoiceVolume(s.voice, v * s.scale);
}

void SoundSource::DeviceChanged() {
  // Read before main_ is cleared. The ids belong to the replaced device, so they are dropped
  // without a Stop, which would go to the new one.
  bool restart = main_ != 0 && mainLoops_;
  main_ = 0;
  oneShots_.clear();
  if (restart && IsActiveAndEnabled() && clip) Play();
}

}  // namespace platform
