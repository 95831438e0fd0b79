/*
 * Plays the Gameplay scene through its buttons and MGameManager and checks the results in the
 * leader's position, the time scale, the store and the scene reached. StartLevel sets the level up
 * but the leader waits for the tap, so tests that need movement call TapToPlay first. Winning and
 * losing both end in GameComplete, and kLevelStatus tells them apart: 1 for a win, 0 for a loss.
 */
#include "GameFixture.h"
#include "game/services/ZelkorAdsManager.h"
#include "game/shell/MGameManager.h"
#include "platform/backends/headless/RecordingHaptics.h"
#include "platform/backends/headless/RecordingUrlOpener.h"

using namespace gametest;
namespace keys = game::keys;

namespace {
// The cast is unchecked: it holds as long as the runtime's haptics are the recording kind.
platform::RecordingHaptics& Haptics(Game& g) {
  return static_cast<platform::RecordingHaptics&>(g.rt.GetHaptics());
}
}  // namespace

TEST(GameplayManager, TapToPlayStartsTheRun) {
  Game g;
  g.StartLevel(1);
  Vec3 before = g.Leader()->Owner().Position();
  g.Frames(30);
  EXPECT_EQ(g.Leader()->Owner().Position(), before) << "the leader stands until the tap";
  EXPECT_EQ(g.Leader()->oneTimeUsage, 0);
  g.TapToPlay();
  g.Frames(60);
  EXPECT_GT(g.Leader()->Owner().Position().z, before.z + 5);
  EXPECT_FALSE(g.rt.FindObject(content::kTapButton)) << "the tap button hides";
  EXPECT_TRUE(g.rt.FindObject(content::kDragArea));
  EXPECT_EQ(Haptics(g).pulses, 1);
}

TEST(GameplayManager, AnEmptySquadLosesOnTheNextFrameEvenWhilePaused) {
  Game g;
  g.StartLevel(1);
  g.TapToPlay();
  ASSERT_TRUE(g.Tap("PauseButton"));
  EXPECT_EQ(g.rt.TimeScale(), 0.0f);
  SceneObject& squad = g.Squad()->Owner();
  // Walking forward by index relies on Destroy marking a child and not shrinking the list at once;
  // otherwise each removal would skip the next child.
  for (int i = 0; i < squad.ChildCount(); ++i) g.rt.Destroy(squad.Child(i));
  g.Frames(3);
  EXPECT_EQ(g.rt.CurrentSceneName(), "GameComplete");
  EXPECT_EQ(g.Store().Read(keys::kLevelStatus), 0);
}

TEST(GameplayManager, PauseFreezesAndResumeHoldsUntilTheInterstitialCloses) {
  Game g;
  g.StartLevel(1);
  g.TapToPlay();
  g.Frames(10);
  ASSERT_TRUE(g.Tap("PauseButton"));
  float z = g.Leader()->Owner().Position().z;
  g.Frames(60);
  EXPECT_EQ(g.Leader()->Owner().Position().z, z) << "paused";
  // With an ad ready, the resume button alone does not free the game; time stays at 0 until the
  // ad's events have been raised.
  g.ads->interstitialLoaded = true;
  ASSERT_TRUE(g.Tap("ResumeButton"));
  EXPECT_EQ(g.rt.TimeScale(), 0.0f) << "the interstitial freezes the game";
  g.Frames(60);
  EXPECT_EQ(g.Leader()->Owner().Position().z, z);
  g.ads->RaiseInterstitial(platform::AdEventKind::Opened);
  g.ads->RaiseInterstitial(platform::AdEventKind::Closed);
  EXPECT_EQ(g.rt.TimeScale(), 1.0f);
  g.Frames(30);
  EXPECT_GT(g.Leader()->Owner().Position().z, z + 2);

  // Without an ad ready, resuming just resumes and says so in the log.
  ASSERT_TRUE(g.Tap("PauseButton"));
  ASSERT_TRUE(g.Tap("ResumeButton"));
  EXPECT_EQ(g.rt.TimeScale(), 1.0f);
  EXPECT_TRUE(g.rt.GetLog().Contains("Interstitial ad has not been cached."));
}

TEST(GameplayManager, VibrationSwitchFollowsItsRule) {
  Game g;
  g.StartLevel(1);
  auto* gm = game::MGameManager::Instance(g.rt);
  ASSERT_NE(gm, nullptr);
  auto& h = Haptics(g);
  gm->VibrationOff();
  EXPECT_EQ(h.pulses, 0);
  // The pulse depends on the switch as it stood before the press: off then on gives none, on then
  // on gives one.
  gm->VibrationOn();
  EXPECT_EQ(h.pulses, 0) << "switching on from off gives no pulse";
  gm->VibrationOn();
  EXPECT_EQ(h.pulses, 1) << "pressing on again while on does";
  gm->VibrationOff();
  gm->GamePaused();
  gm->ResumeGame();
  EXPECT_EQ(h.pulses, 1);
  gm->CallCompletion();
  EXPECT_EQ(h.pulses, 2) << "completion pulses whatever the switch says";
  g.Frames(2);
  EXPECT_EQ(g.Store().Read(keys::kLevelStatus), 1);
  EXPECT_EQ(g.rt.CurrentSceneName(), "GameComplete");
}

TEST(GameplayManager, SecondCrowdComesTwoSecondsAfterAWonFightOnItsLevels) {
  struct Case {
    int level;
    int entry;  // -1: none
  };
  // Each entry is an index into secondCrowds: level 3 wakes the first, 8 the fourth and 19 the
  // last of the eight, while 4 wakes none.
  const Case cases[] = {{3, 0}, {4, -1}, {8, 3}, {19, 7}};
  for (const Case& c : cases) {
    Game g;
    g.StartLevel(c.level);
    auto* gm = game::MGameManager::Instance(g.rt);
    std::vector<SceneObject*> crowds;
    // Stand-ins replace the level scene's own second crowds.
    gm->secondCrowds.clear();
    for (int i = 0; i < 8; ++i) {
      SceneObject& o = g.rt.CreateObject("SecondCrowd" + std::to_string(i));
      o.SetActive(false);
      crowds.push_back(&o);
      gm->secondCrowds.push_back(&o);
    }
    g.Leader()->activeSecondCrowd = true;
    // At 60 frames a second, 110 frames fall short of two seconds (1.83 s) and 130 in all go past
    // them (2.17 s).
    g.Frames(110);
    for (auto* o : crowds) EXPECT_FALSE(o->ActiveSelf()) << "not before two seconds";
    g.Frames(20);
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(crowds[static_cast<size_t>(i)]->ActiveSelf(), i == c.entry) << c.level;
  }
}

TEST(GameplayManager, RateUsOpensTheStorePage) {
  Game g;
  g.StartLevel(1);
  ASSERT_TRUE(g.Tap("RateUsButton"));
  ASSERT_TRUE(g.Tap("RateButton"));
  auto& urls = static_cast<platform::RecordingUrlOpener&>(g.rt.Urls());
  ASSERT_EQ(urls.opened.size(), 1u);
  EXPECT_EQ(urls.opened[0], "market://details?id=" + g.rt.Settings().applicationId);
}
