/*
 * Runs SoundSource components against a NullAudioDevice, which records the calls it gets, and
 * checks which voices start, stop and change volume. The fixture begins with one looping source
 * already playing, so footsteps counts start from one unless a test clears the calls. Running
 * frames lets one-shots end and plain field writes reach the device. Later tests cover spawned
 * copies, swapping the device, clip lengths and choosing a clip by name through reflection.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/backends/headless/NullAudioDevice.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"

namespace {
using namespace platform;

constexpr double kFrame = 1.0 / 60;
using Kind = NullAudioDevice::CallKind;

struct AudioFixture : ::testing::Test {
  Runtime rt;
  NullAudioDevice& device = *rt.Audio().Recorder();
  SoundClipPtr footsteps = MakeSoundClip("footsteps", 2.0f);
  SoundClipPtr die = MakeSoundClip("die", 0.5f);
  SoundClipPtr hammer = MakeSoundClip("hammer", 0.5f);
  SceneObject& parent = rt.CreateObject("Sounds");
  SceneObject& obj = rt.CreateObject("Footsteps", &parent);
  // Declared after the clips and the object because AddSource reads footsteps while this member is
  // being initialised.
  SoundSource& source = AddSource(obj);

  SoundSource& AddSource(SceneObject& o) {
    auto& s = o.AddComponent<SoundSource>();
    s.SetEnabled(false);  // configured first, like a scene would, then switched on
    s.clip = footsteps;
    s.loop = true;
    // Playback starts here, with clip and loop already set; this is the one footsteps play the
    // tests begin with.
    s.SetEnabled(true);
    return s;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(kFrame);
  }
};

TEST_F(AudioFixture, PlayOnEnableStartsTheLoopAndOneShotsOverlapIt) {
  EXPECT_EQ(device.PlayCount("footsteps"), 1);
  source.PlayOneShot(die);
  source.PlayOneShot(hammer);
  source.PlayOneShot(die);
  EXPECT_EQ(device.PlayCount("die"), 2);
  EXPECT_EQ(device.PlayCount("hammer"), 1);
  EXPECT_EQ(device.PlayCount("footsteps"), 1) << "a one-shot must not restart the main sound";
  // The loop plus three one-shots: the second die gets its own voice instead of replacing the
  // first.
  EXPECT_EQ(source.VoiceCount(), 4u);
  EXPECT_EQ(device.PlayingVoiceCount(), 4u);

  // One-shots end with their clip; the loop goes on.
  Frames(40);
  EXPECT_EQ(source.VoiceCount(), 1u);
  EXPECT_TRUE(source.IsMainPlaying());
  // Another 3.3 s goes well past the 2 s clip, so only looping can keep the voice alive.
  Frames(200);
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioFixture, OneShotsPlayAtTheSourceVolumeAndFollowItsChanges) {
  source.SetVolume(0.5f);
  source.PlayOneShot(die);
  source.PlayOneShot(hammer, 0.5f);
  const auto& calls = device.Calls();
  ASSERT_GE(calls.size(), 2u);
  VoiceId dieVoice = calls[calls.size() - 2].voice;
  VoiceId hammerVoice = calls.back().voice;
  EXPECT_FLOAT_EQ(calls[calls.size() - 2].volume, 0.5f);
  // Source volume times the one-shot's own scale: 0.5 * 0.5 = 0.25. The scale lasts as long as the
  // voice, so a source volume of 0.2 later gives 0.2 * 0.5 = 0.1.
  EXPECT_FLOAT_EQ(calls.back().volume, 0.25f);

  // A plain field write reaches the playing voices at the end of the frame.
  source.volume = 0.2f;
  Frames(1);
  EXPECT_FLOAT_EQ(device.VoiceVolume(dieVoice), 0.2f);
  EXPECT_FLOAT_EQ(device.VoiceVolume(hammerVoice), 0.1f);
  // The fixture's loop made the first call on record; this holds only while the calls have not
  // been cleared.
  VoiceId mainVoice = device.Calls().front().voice;
  EXPECT_FLOAT_EQ(device.VoiceVolume(mainVoice), 0.2f);

  // Out of range volumes are clamped for the device, and the field keeps what was written.
  source.SetVolume(3);
  EXPECT_FLOAT_EQ(device.VoiceVolume(mainVoice), 1.0f);
  EXPECT_FLOAT_EQ(source.volume, 3.0f);
  source.SetVolume(-1);
  EXPECT_FLOAT_EQ(device.VoiceVolume(mainVoice), 0.0f);
  // Muted is still playing: only disabling stops it.
  EXPECT_TRUE(source.IsMainPlaying());
}

TEST_F(AudioFixture, SilencedSourcesStopEverythingAndStartNothing) {
  struct Case {
    const char* name;
    void (*silence)(AudioFixture&);
    void (*restore)(AudioFixture&);
  };
  const Case cases[] = {
      {"source disabled", [](AudioFixture& f) { f.source.SetEnabled(false); },
       [](AudioFixture& f) { f.source.SetEnabled(true); }},
      {"object inactive", [](AudioFixture& f) { f.obj.SetActive(false); },
       [](AudioFixture& f) { f.obj.SetActive(true); }},
      {"parent inactive", [](AudioFixture& f) { f.parent.SetActive(false); },
       [](AudioFixture& f) { f.parent.SetActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Play restarts the loop and the one-shot adds a voice. Finding exactly two in later rounds
    // also shows that restoring did not bring back the earlier one-shot.
    source.Play();
    source.PlayOneShot(die);
    ASSERT_EQ(source.VoiceCount(), 2u);
    // From here the device counts this round's calls alone: two stops, one per voice, and no plays
    // until the restore.
    device.ClearCalls();

    c.silence(*this);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(device.PlayingVoiceCount(), 0u);
    int stops = 0;
    for (const auto& call : device.Calls()) stops += call.kind == Kind::Stop;
    EXPECT_EQ(stops, 2);

    source.PlayOneShot(die);
    source.Play();
    Frames(1);
    EXPECT_EQ(device.PlayCount("die"), 0);
    EXPECT_EQ(device.PlayCount("footsteps"), 0);

    // Back on: playOnEnable starts the loop again.
    c.restore(*this);
    EXPECT_EQ(device.PlayCount("footsteps"), 1);
    EXPECT_TRUE(source.IsMainPlaying());
  }
}

TEST_F(AudioFixture, PlayRestartsTheMainSoundAndStopEndsIt) {
  device.ClearCalls();
  source.Play();
  EXPECT_EQ(device.PlayCount("footsteps"), 1);
  EXPECT_EQ(device.PlayingVoiceCount(), 1u) << "the previous main voice was stopped";
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());

  source.loop = false;
  source.Play();
  Frames(150);  // 2.5 s of a 2 s clip
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioFixture, MissingClipsAreReportedAndDestroyedSourcesGoQuiet) {
  source.PlayOneShot(nullptr);
  EXPECT_TRUE(rt.GetLog().Contains("SoundSource on \"Footsteps\": PlayOneShot without a clip"));
  source.clip = nullptr;
  source.Play();
  EXPECT_TRUE(rt.GetLog().Contains("SoundSource on \"Footsteps\": Play without a clip"));

  // A failed Play leaves the loop that was playing alone.
  EXPECT_TRUE(source.IsMainPlaying());

  SceneObject& other = rt.CreateObject("Music");
  AddSource(other).PlayOneShot(die);
  // The fixture's loop, the new source's loop and its one-shot; only the first is left once Music
  // is destroyed.
  EXPECT_EQ(device.PlayingVoiceCount(), 3u);
  rt.Destroy(&other);
  Frames(1);
  EXPECT_EQ(device.PlayingVoiceCount(), 1u);
  EXPECT_EQ(rt.Audio().SourceCount(), 1u);
}

TEST_F(AudioFixture, SpawnedCopiesTakeSettingsNotVoices) {
  SceneObject& tmpl = rt.CreateTemplate("Music");
  // Added without AddSource, so nothing here disables it: being on a template is what keeps it
  // silent.
  auto& s = tmpl.AddComponent<SoundSource>();
  s.clip = footsteps;
  s.volume = 0.4f;
  EXPECT_EQ(device.PlayCount("footsteps"), 1) << "a template never plays";

  auto& copy = rt.SpawnComponent(s);
  EXPECT_FLOAT_EQ(copy.volume, 0.4f);
  EXPECT_EQ(device.PlayCount("footsteps"), 2);
  EXPECT_TRUE(copy.IsMainPlaying());
  EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioFixture, ANewDeviceResumesLoopsAndTheListenerFollowsTheMainCamera) {
  auto replacement = std::make_unique<NullAudioDevice>();
  // Taken before the move hands the device to the audio system, and not used after the next
  // SetDevice. The fixture's device member still refers to the replaced one, so this test leaves
  // it alone.
  NullAudioDevice* fresh = replacement.get();
  rt.Audio().SetDevice(std::move(replacement));
  EXPECT_EQ(fresh->PlayCount("footsteps"), 1);
  EXPECT_TRUE(source.IsMainPlaying());

  SceneObject& camObj = rt.CreateObject("Cam");
  camObj.SetTag("MainCamera");
  camObj.AddComponent<Camera>();
  camObj.SetPosition({1, 2, 3});
  Frames(1);
  EXPECT_EQ(fresh->ListenerPosition(), (Vec3{1, 2, 3}));
  Frames(3);
  int listenerCalls = 0;
  for (const auto& call : fresh->Calls()) listenerCalls += call.kind == Kind::Listener;
  EXPECT_EQ(listenerCalls, 1) << "a still camera is not sent again";

  // Null does not leave the system without a device: a recorder is present again and the loop
  // plays on.
  rt.Audio().SetDevice(nullptr);
  ASSERT_NE(rt.Audio().Recorder(), nullptr);
  EXPECT_TRUE(source.IsMainPlaying());
}

TEST(SoundClip, LengthComesFromSamplesOrIsNeverNegative) {
  // 22050 samples at 44100 per second give 0.5 s; the 99 passed as length is ignored in favour of
  // the samples.
  SoundClip fromSamples("beep", 99, std::vector<float>(22050, 0.0f), 44100);
  EXPECT_FLOAT_EQ(fromSamples.Duration(), 0.5f);
  EXPECT_FLOAT_EQ(MakeSoundClip("bad", -3)->Duration(), 0.0f);
  EXPECT_FLOAT_EQ(MakeSoundClip("ok", 1.25f)->Duration(), 1.25f);
}

// Writes one string field by name, as a level file override would.
class SetString : public FieldsIgnoring {
 public:
  SetString(const char* name, std::string v) : name_(name), v_(std::move(v)) {}
  // The field arrives by reference, so assigning to s changes what the caller reads back.
  // Comparing through std::string compares text, not pointers.
  void String(const char* name, std::string& s) override {
    if (name_ == name) s = v_;
  }

 private:
  std::string name_, v_;
};

TEST_F(AudioFixture, ClipsAreNamedThroughTheAudioSystem) {
  // Registered first so that the name can be looked up; the source ends up sharing this very clip.
  rt.Audio().AddClip(hammer);
  SetString toHammer("clip", "hammer");
  source.Reflect(toHammer);
  EXPECT_EQ(source.clip, hammer);

  // An unknown name is logged and leaves the clip already set in place.
  SetString toTypo("clip", "hamer");
  source.Reflect(toTypo);
  EXPECT_EQ(source.clip, hammer);
  EXPECT_TRUE(rt.GetLog().Contains("SoundSource on \"Footsteps\": no sound clip named \"hamer\""));

  SetString toNone("clip", "");
  source.Reflect(toNone);
  EXPECT_EQ(source.clip, nullptr);
}

}  // namespace
