/*
 * Plays sound clips through a fixed pool of OpenAL sources. Open builds the device, context and
 * sources together; Play then fetches or makes the clip's buffer, claims a source and stamps it
 * with a fresh id. Later calls look the source up by that id, so an id whose source has been
 * stopped or reused finds nothing and the call does nothing. Buffers are kept by clip name until
 * the device is destroyed.
 */
#include "platform/backends/openal/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include "platform/backends/headless/NullAudioDevice.h"
#include "platform/backends/openal/OpenAlSynth.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
// Enough voices for a burst of gate pops over the music loops; the oldest one-shot gives way.
constexpr size_t kVoices = 32;

ALCdevice* Dev(void* p) {
  return static_cast<ALCdevice*>(p);
}
}  // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::Open(std::string& error) {
  ALCdevice* dev = alcOpenDevice(nullptr);
  if (!dev) {
    error = "no OpenAL output device could be opened";
    return nullptr;
  }
  ALCcontext* ctx = alcCreateContext(dev, nullptr);
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    error = "the OpenAL device gave no usable context";
    return nullptr;
  }
  // From here the object owns the device and context, so the failure return below releases them
  // through the destructor.
  std::unique_ptr<OpenAlDevice> d(new OpenAlDevice());
  d->device_ = dev;
  d->context_ = ctx;
  d->voices_.resize(kVoices);
  for (Voice& v : d->voices_) {
    alGenSources(1, &v.source);
    // Sounds play as heard at the listener: the game mixes by volume, not by place.
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(v.source, AL_POSITION, 0, 0, 0);
  }
  // OpenAL holds the first error until it is read, so one check covers the calls made for all the
  // sources.
  if (alGetError() != AL_NO_ERROR) {
    error = "OpenAL sources could not be made";
    return nullptr;
  }
  return d;
}

// The order matters: a buffer still attached to a source cannot be deleted, so sources go first,
// and the context is made non-current before it is destroyed.
OpenAlDevice::~OpenAlDevice() {
  for (Voice& v : voices_) {
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
  }
  for (auto& [name, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  if (context_) alcDestroyContext(static_cast<ALCcontext*>(context_));
  if (device_) alcCloseDevice(Dev(device_));
}

void OpenAlDevice::Preload(const std::vector<SoundClipPtr>& clips) {
  for (const SoundClipPtr& c : clips)
    if (c) BufferFor(*c);
}

// The name alone is the key: two clips sharing a name share whichever sound was built first.
unsigned OpenAlDevice::BufferFor(const SoundClip& clip) {
  auto it = buffers_.find(clip.Name());
  if (it != buffers_.end()) return it->second;
  std::vector<float> samples = clip.Samples();
  int rate = clip.SampleRate();
  if (samples.empty() || rate <= 0) {
    rate = kSynthRate;
    samples = SynthesiseClip(clip.Name(), clip.Duration(), rate);
  }
  std::vector<int16_t> pcm(samples.size());
  // Clamping comes before scaling so a loud sample cannot wrap round in 16 bits: 1.5 becomes 1.0
  // and is stored as 32767.
  for (size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767));
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
               rate);
  buffers_[clip.Name()] = buffer;
  return buffer;
}

OpenAlDevice::Voice* OpenAlDevice::Find(VoiceId id) {
  for (Voice& v : voices_)
    if (id != 0 && v.id == id) return &v;
  return nullptr;
}

const OpenAlDevice::Voice* OpenAlDevice::Find(VoiceId id) const {
  for (const Voice& v : voices_)
    if (id != 0 && v.id == id) return &v;
  return nullptr;
}

VoiceId OpenAlDevice::Play(const SoundClipPtr& clip, float volume, bool loop) {
  if (!clip || clip->Duration() <= 0) return 0;
  Voice* free = nullptr;
  for (Voice& v : voices_)
    if (!IsPlaying(v.id)) {
      // An id of 0 and an id whose sound has ended both count as not playing, so finished voices
      // can be reused before Update clears them.
      free = &v;
      break;
    }
  if (!free) {
    // All busy: take the first voice that is not a loop, so music keeps going.
    for (Voice& v : voices_) {
      ALint looping = 0;
      alGetSourcei(v.source, AL_LOOPING, &looping);
      if (!looping) {
        free = &v;
        break;
      }
    }
    // With every source looping, the new sound is dropped and the caller gets 0, which no lookup
    // matches.
    if (!free) return 0;
  }
  // OpenAL refuses a new buffer on a source that is still playing, so the stop has to come first.
  alSourceStop(free->source);
  alSourcei(free->source, AL_BUFFER, static_cast<ALint>(BufferFor(*clip)));
  alSourcei(free->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  // An infinite or NaN volume plays silently.
  alSourcef(free->source, AL_GAIN, std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f));
  alSourcePlay(free->source);
  free->id = next_++;
  // Zero means no voice, so the counter skips it when it wraps.
  if (next_ == 0) next_ = 1;
  return free->id;
}

void OpenAlDevice::Stop(VoiceId voice) {
  if (Voice* v = Find(voice)) {
    alSourceStop(v->source);
    v->id = 0;
  }
}

void OpenAlDevice::SetVoiceVolume(VoiceId voice, float volume) {
  if (Voice* v = Find(voice))
    alSourcef(v->source, AL_GAIN, std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f));
}

bool OpenAlDevice::IsPlaying(VoiceId voice) const {
  const Voice* v = Find(voice);
  if (!v) return false;
  ALint state = 0;
  alGetSourcei(v->source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void OpenAlDevice::SetListener(Vec3 position, Quat rotation) {
  // OpenAL wants the facing direction followed by the up direction; with no rotation these are (0,
  // 0, 1) and (0, 1, 0).
  Vec3 f = rotation * Vec3{0, 0, 1}, u = rotation * Vec3{0, 1, 0};
  float orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
  alListener3f(AL_POSITION, position.x, position.y, position.z);
  alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlDevice::Update(float realSeconds) {
  (void)realSeconds;
  // A paused or finished source also loses its id here, since only the playing state counts.
  for (Voice& v : voices_)
    if (v.id != 0 && !IsPlaying(v.id)) v.id = 0;
}

std::unique_ptr<AudioDevice> OpenAudioOrNull(Log& log, const std::vector<SoundClipPtr>& preload) {
  std::string error;
  std::unique_ptr<OpenAlDevice> al = OpenAlDevice::Open(error);
  if (!al) {
    log.Warning("sound is off: " + error + "; playing on the silent device");
    return std::make_unique<NullAudioDevice>();
  }
  al->Preload(preload);
  return al;
}

}  // namespace platform
