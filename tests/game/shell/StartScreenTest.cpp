// What a new player meets around the run: the sound switch kept across launches, the drag hint
// on the first levels until they steer, the progress bar, and the counters kept readable.
#include <algorithm>

#include "GameFixture.h"
#include "game/control/FollowWorldForEnemy.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backends/headless/NullAudioDevice.h"
#include "platform/ui/FillBar.h"
#include "platform/ui/TextLabel.h"

using namespace gametest;

namespace {
bool Shown(Game& g, const char* name) {
  SceneObject* o = g.rt.FindObject(name);
  return o && o->ActiveInHierarchy();
}
}  // namespace

TEST(StartScreen, TheSoundSwitchSilencesEverythingAndIsKeptAcrossLaunches) {
  Game first;
  first.StartLevel(1);
  ASSERT_TRUE(Shown(first, "SoundOn"));
  EXPECT_FALSE(Shown(first, "SoundOff"));
  EXPECT_EQ(first.rt.Audio().MasterVolume(), 1.0f);
  ASSERT_TRUE(first.Tap("SoundOn"));
  EXPECT_EQ(first.Store().Read(game::keys::kSoundMuted), 1);
  EXPECT_EQ(first.rt.Audio().Recorder()->MasterVolume(), 0.0f) << "the device plays nothing";
  EXPECT_TRUE(Shown(first, "SoundOff"));
  EXPECT_FALSE(Shown(first, "SoundOn"));

  // The next launch reads the stored choice.
  Game second;
  // The saved flag is carried over by hand, before the level starts, to stand for a relaunch on
  // the same store.
  second.Store().Write(game::keys::kSoundMuted, first.Store().Read(game::keys::kSoundMuted));
  second.StartLevel(1);
  EXPECT_EQ(second.rt.Audio().Recorder()->MasterVolume(), 0.0f);
  EXPECT_TRUE(Shown(second, "SoundOff"));
  ASSERT_TRUE(second.Tap("SoundOff"));
  EXPECT_EQ(second.rt.Audio().Recorder()->MasterVolume(), 1.0f);
  EXPECT_EQ(second.Store().Read(game::keys::kSoundMuted), 0);
  // The switch goes with the start screen.
  second.TapToPlay();
  EXPECT_FALSE(Shown(second, "SoundOn"));
  EXPECT_FALSE(Shown(second, "SoundOff"));
}

TEST(StartScreen, TheDragHintShowsOnTheFirstLevelsUntilThePlayerSteers) {
  struct Case {
    int level;
    int seen;  // the stored flag
    bool shown;
  };
  // Level 3 still has the hint and level 4 does not; the last case shows that the stored flag
  // hides it even on level 1.
  for (Case c : {Case{1, 0, true}, Case{3, 0, true}, Case{4, 0, false}, Case{1, 1, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", seen " + std::to_string(c.seen));
    Game g;
    g.Store().Write(game::keys::kDragHintSeen, c.seen);
    g.StartLevel(c.level);
    EXPECT_EQ(Shown(g, "DragHint"), c.shown);
  }
  Game g;
  g.StartLevel(1);
  g.TapToPlay();
  g.Frames(20);
  EXPECT_TRUE(Shown(g, "DragHint")) << "a tap is not a drag";
  g.Drag(200, 260, 20);
  EXPECT_FALSE(Shown(g, "DragHint"));
  EXPECT_EQ(g.Store().Read(game::keys::kDragHintSeen), 1);
}

TEST(StartScreen, TheProgressBarFillsDuringTheRunOnly) {
  Game g(Twenty(MiniLevel("[]", 5, 200)));
  g.StartLevel(1);
  SceneObject* bar = g.rt.FindObject("LevelProgress");
  ASSERT_TRUE(bar);
  auto* fill = bar->GetComponent<platform::FillBar>();
  ASSERT_TRUE(fill);
  EXPECT_FALSE(fill->IsEnabled()) << "not before the run";
  g.TapToPlay();
  g.Frames(60 * 5);
  ASSERT_TRUE(fill->IsEnabled());
  float z = g.Leader()->Owner().Position().z;
  // The track is 200 long, so a leader at z 50 should give a fill of 0.25. The tolerance of 0.01
  // allows 2 units of travel.
  EXPECT_NEAR(fill->Fill(), z / 200, 0.01f);
  // Guards against a squad that never moved, where a fill of 0 would match z 0.
  EXPECT_GT(fill->Fill(), 0.1f);
}

// Counters pinned over encounters far up the track (a tower's stands 8 m up) stay below the top
// bar, on screen, and off the squad's own counter.
TEST(StartScreen, PinnedCountersStayBelowTheTopBarAndOffEachOther) {
  Game g(Twenty(MiniLevel(R"([{"prefab": "enemySquad", "x": 0, "z": 30},
                              {"prefab": "tower", "x": 0, "z": 90}])",
                          10, 200)));
  g.StartLevel(1);
  g.TapToPlay();
  int checked = 0;
  for (int frame = 0; frame < 60 * 3; ++frame) {
    g.Frames(1);
    // Holds the centre and half size of the counters already checked in this frame, so each pair
    // is compared once.
    std::vector<std::pair<Vec3, Vec2>> placed;
    for (auto* f : g.rt.FindObjectsOfType<game::FollowWorldForEnemy>()) {
      auto* r = f->Owner().GetComponent<platform::UiRect>();
      auto* label = f->Owner().GetComponent<platform::TextLabel>();
      // Counters that are off, or whose screen position has a negative z, are left out; the
      // pointers are tested before r is used.
      if (!f->IsActiveAndEnabled() || !r || !label || r->ScreenPosition().z < 0) continue;
      Vec3 at = r->ScreenPosition();
      float size = static_cast<float>(label->fontSize);
      // The text box is estimated from the font: 0.6 of the size per character across, one size
      // high. Two characters at size 40 give half extents of 24 and 20.
      Vec2 half{size * 0.3f * static_cast<float>(label->PlainText().size()), size * 0.5f};
      // Screen y grows upwards, so this is the counter's top edge; the limit comes to 677, one
      // unit of slack included.
      EXPECT_LE(at.y + half.y, 800 - 124 + 1) << f->Owner().Name() << " under the top bar, frame " << frame;
      EXPECT_GE(at.x - half.x, 0) << f->Owner().Name();
      EXPECT_LE(at.x + half.x, 450) << f->Owner().Name();
      // Two boxes overlap only when their centres are closer than the summed half sizes on both
      // axes, so counters may still share a row or a column.
      for (auto& [q, qh] : placed)
        EXPECT_FALSE(std::abs(at.x - q.x) < half.x + qh.x && std::abs(at.y - q.y) < half.y + qh.y)
            << f->Owner().Name() << " covers another counter, frame " << frame;
      placed.push_back({at, half});
    }
    // Counts the frames with at least three counters up. Without the check after the loop, the
    // test could pass with nothing to compare.
    checked += placed.size() >= 3 ? 1 : 0;
  }
  EXPECT_GT(checked, 60) << "the squad's, the enemies' and the tower's counters were not all up";
}
