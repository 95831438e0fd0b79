/*
 * Tests delayed calls and coroutine routines, which both wait in scaled time and belong to a
 * behaviour. Timed counts its calls and notes the time at each stage of its routine, and Fixture
 * drives it in frames of 0.02 s, so 50 frames make one second. Destroying the owner must also
 * empty the scheduler's lists.
 */
#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"

using namespace platform;

namespace {
constexpr double kFrame = 0.02;

class Timed : public Behaviour {
  SQ_COMPONENT(Timed)
 public:
  int calls = 0;
  std::vector<double> stepsAt;
  bool flag = false;
  void Call() { ++calls; }
  void Ask(float seconds) { DelayedCall(&Timed::Call, seconds); }
  StepRoutine TwoSteps() {
    stepsAt.push_back(RT().ScaledTime());
    co_await Seconds(1);
    stepsAt.push_back(RT().ScaledTime());
    co_await NextFrame();
    stepsAt.push_back(RT().ScaledTime());
    flag = true;
  }
  void Begin() { StartRoutine(TwoSteps()); }
};

struct Fixture {
  Runtime rt;
  Timed* t;
  Fixture() { t = &rt.CreateObject("T").AddComponent<Timed>(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(kFrame);
  }
};
}  // namespace

TEST(Scheduling, DelayedCallCountsScaledTimeAndStandsStillAtZero) {
  Fixture f;
  f.t->Ask(1.0f);
  // 49 frames reach 0.98 s, so a single further frame completes the second.
  f.Frames(49);
  EXPECT_EQ(f.t->calls, 0);
  f.rt.SetTimeScale(0);
  f.Frames(500);
  EXPECT_EQ(f.t->calls, 0) << "time scale 0 freezes delays while frames go on";
  f.rt.SetTimeScale(1);
  f.Frames(1);
  EXPECT_EQ(f.t->calls, 1);
  // Shows that the call fires once and does not repeat.
  f.Frames(100);
  EXPECT_EQ(f.t->calls, 1);
}

TEST(Scheduling, DelayedCallFiresWhileDisabledButDiesWithTheObject) {
  Fixture f;
  f.t->Ask(0.1f);
  f.t->SetEnabled(false);
  f.t->Owner().SetActive(false);
  f.Frames(10);
  EXPECT_EQ(f.t->calls, 1);

  Fixture g;
  g.t->Ask(0.1f);
  g.rt.Destroy(&g.t->Owner());
  g.Frames(10);  // nothing fires on freed memory (the sanitizers would tell)
  EXPECT_EQ(g.rt.GetScheduler().PendingCalls(), 0u);
}

TEST(Scheduling, RoutineRunsToItsFirstWaitAtOnceThenFollowsScaledTime) {
  Fixture f;
  f.Frames(1);
  f.t->Begin();
  ASSERT_EQ(f.t->stepsAt.size(), 1u);
  f.rt.SetTimeScale(0);
  f.Frames(200);
  EXPECT_EQ(f.t->stepsAt.size(), 1u);
  f.rt.SetTimeScale(1);
  // The 200 frozen frames add nothing to the wait, so the full second is still to come.
  f.Frames(50);
  ASSERT_EQ(f.t->stepsAt.size(), 2u);
  EXPECT_NEAR(f.t->stepsAt[1] - f.t->stepsAt[0], 1.0, 1e-4);
  // One frame ends the NextFrame wait, and the routine then runs to its end and leaves the list.
  f.Frames(1);
  EXPECT_TRUE(f.t->flag);
  EXPECT_EQ(f.rt.GetScheduler().PendingRoutines(), 0u);
}

TEST(Scheduling, RoutineOfADestroyedObjectIsDropped) {
  Fixture f;
  f.t->Begin();
  f.rt.Destroy(&f.t->Owner());
  f.Frames(100);
  EXPECT_EQ(f.rt.GetScheduler().PendingRoutines(), 0u);
}
