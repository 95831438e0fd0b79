/*
 * Checks how the stair finale ends a level: pyramid figures land on steps, each landing nudges the
 * trophy, and the crowning figure sets off confetti before the win is stored. The first test plays
 * whole levels, while the others drive a single step or the closing animation by hand on a bare
 * runtime. The number of figures and the step the crown reaches both follow from the rows that
 * FormationController picks for the squad.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/finales/EndAnimation.h"
#include "game/finales/FormationController.h"
#include "game/finales/OnTriggerStairs.h"
#include "platform/animation/AnimationController.h"
#include "platform/backends/headless/RecordingHaptics.h"

using namespace gametest;

namespace {

// Walks the whole object tree with its own stack, starting from the roots. It does not look at
// whether an object is active, so hidden ones under the roots count too.
int CountNamed(Runtime& rt, const char* name) {
  int n = 0;
  std::vector<SceneObject*> stack;
  for (auto& r : rt.Roots()) stack.push_back(r.get());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o->Name() == name) ++n;
    for (int i = 0; i < o->ChildCount(); ++i) stack.push_back(o->Child(i));
  }
  return n;
}

}  // namespace

// The figures follow from the rows: 12 runners make 5 rows, so 5 * 6 / 2 = 15 figures with the
// crown on Step05, and 90 runners make 13 rows, so 91 figures and Step13.
TEST(StairFinale, ThePyramidClimbsTheCrownSetsOffConfettiAndTheStairWins) {
  struct Case {
    int runners;
    const char* crownStep;  // the step of the top row
    int figures;
  };
  for (Case c : {Case{12, "Step05", 15}, Case{90, "Step13", 91}}) {
    SCOPED_TRACE(std::to_string(c.runners) + " runners");
    Game g(Twenty(MiniLevel(R"([{"prefab": "stairFinale", "z": 20}])", c.runners, 120)));
    // A stale count from an earlier level must not decide the stars.
    g.Store().Write(game::keys::kRemainingAgents, 3);
    g.StartLevel(1);
    g.TapToPlay();
    auto& haptics = static_cast<platform::RecordingHaptics&>(g.rt.GetHaptics());
    int vibrationsBefore = haptics.vibrations;

    std::string crownStep;
    platform::Ref<SceneObject> trophy = g.rt.FindObject("Trophy");
    ASSERT_TRUE(trophy);
    const Vec3 trophyAt = trophy->Position();
    // Updated before each frame, because the trophy goes with the scene and its last position
    // could not be read after the level ends.
    Vec3 trophyLast = trophyAt;
    int confettiBefore = 0, confettiAfter = 0;
    for (int i = 0; i < 60 * 30 && g.rt.CurrentSceneName() == "Gameplay"; ++i) {
      confettiBefore = CountNamed(g.rt, "Confetti");
      if (trophy) trophyLast = trophy->Position();
      g.Frames(1);
      if (g.rt.CurrentSceneName() != "Gameplay") break;
      confettiAfter = CountNamed(g.rt, "Confetti");
      // The first rise in the confetti count marks the crown's landing. Once crownStep is set,
      // later confetti is ignored.
      if (crownStep.empty() && confettiAfter > confettiBefore) {
        // The crowning figure has just landed: the step that took it lit up.
        for (auto* s : g.rt.FindObjectsOfType<game::OnTriggerStairs>())
          if (auto* colour = s->Owner().GetComponent<platform::AnimationController>();
              colour && colour->IsEnabled())
            crownStep = s->Owner().Name();
        SceneObject* landed = g.rt.FindObject("Landed");
        ASSERT_TRUE(landed);
        bool crownLanded = false;
        for (int k = 0; k < landed->ChildCount(); ++k)
          crownLanded = crownLanded || landed->Child(k)->CompareTag("first");
        EXPECT_TRUE(crownLanded) << "the crown stands on its step";
        EXPECT_FALSE(trophy->GetComponent<platform::AnimationController>()->IsEnabled());
      }
    }
    ASSERT_FALSE(crownStep.empty()) << "the crowning figure reached a step before the level ended";
    EXPECT_EQ(crownStep, c.crownStep);
    EXPECT_EQ(g.rt.CurrentSceneName(), "GameComplete");
    EXPECT_EQ(g.Store().Read(game::keys::kLevelStatus), 1);
    // The stored number is that of the runners, not of the figures built from them: 12 and not 15.
    // It also has to replace the stale 3.
    EXPECT_EQ(g.Store().Read(game::keys::kRemainingAgents), c.runners) << "this level's survivors";
    EXPECT_EQ(g.Store().Read(game::keys::kLevel), 2);
    // Every ordinary figure that landed vibrated; the crown gave the light pulse instead.
    EXPECT_EQ(haptics.vibrations - vibrationsBefore, c.figures - 1);
    // The landings nudged the trophy ahead and a little down before the level ended.
    EXPECT_GT(trophyLast.z - trophyAt.z, 0.5f);
    EXPECT_LT(trophyLast.y, trophyAt.y);
    EXPECT_NEAR(trophyLast.x, trophyAt.x, 1e-4);
  }
}

// Covers the nudge itself: where it leads, how often it asks for the result, and that it needs an
// object to move.
TEST(StairFinale, AStepNudgesItsObjectAndAsksForTheResultThreeTimes) {
  Runtime rt;
  SceneObject& giant = rt.CreateObject("Trophy");
  giant.SetPosition({1, 5, 10});
  SceneObject& step = rt.CreateObject("Step");
  auto& stairs = step.AddComponent<game::OnTriggerStairs>();
  stairs.giant = &giant;
  SceneObject& other = rt.CreateObject("Runner");
  other.SetTag("MyPlayer");
  rt.Frame(1.0 / 60);
  // Only pyramid figures land: anything else is ignored.
  stairs.OnContactEnter(other);
  EXPECT_EQ(other.Parent(), nullptr);
  // Two landings in one frame: the second call restarts the nudge from where the object stands.
  stairs.CallFunction();
  stairs.CallFunction();
  // The destination lies 0.1 below and 0.9 ahead of the object's present place, here {1, 5, 10}.
  // No frame has passed between the two calls, so the second finds the same start and the
  // distances do not add up.
  EXPECT_EQ(stairs.GiantDestination(), (Vec3{1, 4.9f, 10.9f}));
  for (int i = 0; i < 5; ++i) rt.Frame(1.0 / 60);
  EXPECT_EQ(stairs.OneTimeUsage(), 3) << "the first three frames of the nudge each ask for the result";
  EXPECT_GT(giant.Position().z, 10);
  EXPECT_LT(giant.Position().z, 10.9f);
  stairs.CallFunction();
  // By now the object has moved, so the new destination is measured from there and not from the
  // old one.
  EXPECT_NEAR(stairs.GiantDestination().z, giant.Position().z + 0.9f, 1e-5);
  // A step with nothing to nudge never ends the level.
  auto& bare = rt.CreateObject("BareStep").AddComponent<game::OnTriggerStairs>();
  bare.CallFunction();
  rt.Frame(1.0 / 60);
  EXPECT_FALSE(bare.giantMoving);
  EXPECT_EQ(bare.OneTimeUsage(), 0);
}

// The glide makes figures 1 and 2 change places along x. StartAnimation then shifts the first six
// at most, figure i by 2 * i in x and each by 6 in z.
TEST(StairFinale, EndAnimationGlidesTwoFiguresAndMovesAtMostSix) {
  struct Case {
    int figures;
    int moved;
  };
  for (Case c : {Case{4, 4}, Case{10, 6}}) {
    SCOPED_TRACE(std::to_string(c.figures) + " figures");
    Runtime rt;
    // Raised so that the half-second frame below is not cut short and the glide gets its full
    // step.
    rt.SetMaxFrameDuration(2);
    auto& end = rt.CreateObject("End").AddComponent<game::EndAnimation>();
    std::vector<SceneObject*> figures;
    for (int i = 0; i < c.figures; ++i) {
      figures.push_back(&rt.CreateObject("Figure"));
      figures.back()->SetPosition({static_cast<float>(i), 0, 0});
      end.agents.emplace_back(figures.back());
    }
    // Half a second is a full step of the glide (twice the frame duration, clamped).
    rt.Frame(1.0 / 60);
    rt.Frame(0.5);
    EXPECT_NEAR(figures[1]->Position().x, 2, 1e-4);
    EXPECT_NEAR(figures[2]->Position().x, 1, 1e-4);
    std::vector<Vec3> before;
    // Taken after the glide, which has already moved two of the figures, so that only the shift
    // from StartAnimation is measured.
    for (SceneObject* f : figures) before.push_back(f->Position());
    end.StartAnimation();
    for (int i = 0; i < c.figures; ++i) {
      Vec3 moved = figures[static_cast<size_t>(i)]->Position() - before[static_cast<size_t>(i)];
      if (i < c.moved)
        EXPECT_EQ(moved, (Vec3{2.0f * static_cast<float>(i), 0, 6})) << "figure " << i;
      else
        EXPECT_EQ(moved, (Vec3{0, 0, 0})) << "figure " << i;
    }
    // x grows by 2 for each figure moved, so it ends at 8 for four figures and at 12 for ten, of
    // which six move.
    EXPECT_EQ(end.X(), 2 * c.moved) << "x is not reset: a second call goes on from there";
  }
}
