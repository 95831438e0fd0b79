/*
 * Plays sounds in a started level and checks them at the recording audio device and on the
 * sources. One-shots go through SoundsManager, the dying sound takes its volume from a flag on the
 * leader each frame, and a gate is run through to count its sound and its haptic pulse. Where
 * plays are counted, recorded calls are cleared first, so sounds from the level's start do not
 * count.
 */
#include "GameFixture.h"
#include "game/services/DyingSound.h"
#include "game/services/SoundsManager.h"
#include "game/shell/MGameManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSource.h"
#include "platform/backends/headless/NullAudioDevice.h"
#include "platform/backends/headless/RecordingHaptics.h"

using namespace gametest;

TEST(Sounds, OneShotsOverlapOnTheSharedSource) {
  Game g;
  g.StartLevel(1);
  auto* sounds = game::SoundsManager::Instance(g.rt);
  ASSERT_NE(sounds, nullptr);
  platform::NullAudioDevice* dev = g.rt.Audio().Recorder();
  ASSERT_NE(dev, nullptr);
  dev->ClearCalls();
  sounds->YaySound();
  sounds->GiantDeath();
  sounds->DieSound();
  EXPECT_EQ(dev->PlayCount("cheer"), 1);
  EXPECT_EQ(dev->PlayCount("groan"), 1);
  EXPECT_EQ(dev->PlayCount("thud"), 1);
  EXPECT_EQ(sounds->otherAudioSource->VoiceCount(), 3) << "both play in full on one source";
  // Silencing the footsteps loop leaves a playing one-shot alone.
  sounds->StopHammerSound();
  EXPECT_FALSE(sounds->audioSource->IsEnabled());
  EXPECT_EQ(sounds->otherAudioSource->VoiceCount(), 3);
}

TEST(Sounds, DyingSoundFollowsTheLeadersFlagEveryFrame) {
  Game g;
  g.StartLevel(1);
  SceneObject* dying = g.rt.FindObject("DyingSound");
  ASSERT_NE(dying, nullptr);
  auto* src = dying->GetComponent<platform::SoundSource>();
  g.Leader()->dyingSoundPlaying = true;
  g.Frames(1);
  EXPECT_EQ(src->volume, 1.0f);
  g.Leader()->dyingSoundPlaying = false;
  g.Frames(1);
  EXPECT_EQ(src->volume, 0.0f) << "a flag set for one frame is audible for that frame only";
  // ResetSpeed clears it too.
  g.Leader()->dyingSoundPlaying = true;
  // The flag was raised just before, so without the clearing the next frame would bring the volume
  // back to 1.
  g.Leader()->ResetSpeed();
  g.Frames(1);
  EXPECT_EQ(src->volume, 0.0f);
}

TEST(Sounds, GateEntriesPlayTheirSoundAndPulseWhateverTheSwitch) {
  Game g(Twenty(MiniLevel(
      R"([{"prefab": "addGate", "z": 15, "width": 8, "set": {"AddPlayers.spawnPlayers": 3}}])", 10, 120)));
  g.StartLevel(1);
  auto* gm = game::MGameManager::Instance(g.rt);
  g.TapToPlay();
  gm->VibrationOff();
  auto& haptics = static_cast<platform::RecordingHaptics&>(g.rt.GetHaptics());
  // Read after the tap and the switch, so that the difference below belongs to the gate alone.
  int before = haptics.pulses;
  g.rt.Audio().Recorder()->ClearCalls();
  g.Frames(60 * 3);
  // 10 runners plus the gate's 3.
  EXPECT_EQ(g.SquadSize(), 13);
  EXPECT_EQ(g.rt.Audio().Recorder()->PlayCount("pop"), 1)
      << "the first squad member fires it; the rest find it disarmed";
  EXPECT_EQ(haptics.pulses, before + 1);
  EXPECT_EQ(g.Store().Read(game::keys::kPlayersToSpawn), 3);
}
