/*
 * Runs squads over the track's smaller triggers: passing effects, a list of objects to hide, and a
 * swinging hammer. Short-lived things are judged by their highest count over many frames or by the
 * audio recorder's call counts, lasting ones by the squad's size or the stored result.
 */
#include "GameFixture.h"
#include "game/encounters/OnTriggerDisableObjects.h"
#include "game/encounters/OnTriggerHurdle.h"
#include "game/util/Destroy.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"

using namespace gametest;

namespace {
// Walks the whole tree from the roots with its own stack, so effects parented under runners are
// found too. Objects that are inactive, or under an inactive parent, are not counted.
int CountNamed(Runtime& rt, const std::string& name) {
  int n = 0;
  std::vector<SceneObject*> stack;
  for (auto& r : rt.Roots()) stack.push_back(r.get());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o->ActiveInHierarchy() && o->Name() == name) ++n;
    for (int i = 0; i < o->ChildCount(); ++i) stack.push_back(o->Child(i));
  }
  return n;
}
}  // namespace

TEST(TrackTriggers, PassingEffectsSpawnOnceAtTheTriggerAndUnderEachRunner) {
  Game g(Twenty(MiniLevel(R"([{"prefab": "passingEffects", "z": 15}])", 5, 120)));
  g.StartLevel(1);
  g.TapToPlay();
  int bursts = 0, confetti = 0;
  for (int i = 0; i < 150; ++i) {
    g.Frames(1);
    // Keeps the peak, not a total: a count of 5 needs the five bursts to be alive in the same
    // frame.
    bursts = std::max(bursts, CountNamed(g.rt, "Burst"));
    confetti = std::max(confetti, CountNamed(g.rt, "Confetti"));
  }
  EXPECT_EQ(confetti, 1);
  EXPECT_EQ(bursts, 5) << "one ground effect per runner that passes";
  g.Frames(60 * 4);
  EXPECT_EQ(CountNamed(g.rt, "Burst"), 0) << "effects remove themselves";
}

TEST(TrackTriggers, HideListHidesItsObjectsWhenTheSquadPasses) {
  // The trigger hides the hurdle further on, so the squad runs through unharmed.
  Game g(Twenty(MiniLevel(
      R"([{"prefab": "hurdle", "z": 40, "width": 10},
          {"prefab": "hideList", "z": 15, "set": {"OnTriggerDisableObjects.objs": ["Hurdle"]}},
          {"prefab": "finishLine", "z": 70}])",
      5, 90)));
  g.StartLevel(1);
  g.TapToPlay();
  g.Frames(60 * 10);
  EXPECT_EQ(g.rt.CurrentSceneName(), "GameComplete");
  EXPECT_EQ(g.Store().Read(game::keys::kLevelStatus), 1);
}

TEST(TrackTriggers, HammerClanksOnTheGroundAndTakesTheRunnersInItsLane) {
  Game g(Twenty(MiniLevel(R"([{"prefab": "hammer", "z": 20, "x": 0}])", 10, 200)));
  g.StartLevel(1);
  // Drops the sounds of the level's start, so the clank counted below comes from the three seconds
  // before the tap.
  g.rt.Audio().Recorder()->ClearCalls();
  g.Frames(60 * 3);
  EXPECT_GE(g.rt.Audio().Recorder()->PlayCount("clank"), 1) << "the head meets the floor with no runner near";
  g.TapToPlay();
  g.Frames(60 * 5);
  EXPECT_LT(g.SquadSize(), 10) << "a squad running through the lane loses runners";
}
