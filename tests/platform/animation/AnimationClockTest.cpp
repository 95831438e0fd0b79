// Parameter clocks are settled when read rather than ticked each frame: whatever the order of
// reads, switches and frames, a clock must hold the very float it would have had ticking.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"

namespace {
using namespace platform;

constexpr double kFrame = 0.02;

// The clock of a parameter true for `passes` frames of kFrame, summed as the frames come.
float Ticked(int passes) {
  float t = 0;
  for (int i = 0; i < passes; ++i) t += static_cast<float>(kFrame);
  return t;
}

// Runs a scripted action when its controller's event comes due.
class Cue : public Behaviour {
  SQ_COMPONENT(Cue)

 public:
  std::function<void()> action;
  void Act() {
    if (action) action();
  }
  void Reflect(Fields& f) override { f.Method("Act", &Cue::Act); }
};

enum class Action { Enable, Disable, Activate, Deactivate, TurnTrue, Read };

struct MidPassCase {
  const char* name;
  Action action;
  bool targetFirst;  // the target advances before the controller whose event acts on it
  int passesAtAction;
  int passesAtEnd;
};

// The event fires in the third frame (index 2) of six; the target's clock reads as if every
// controller were advanced in attach order and checked when its turn came.
class AnimationClockMidPass : public ::testing::TestWithParam<MidPassCase> {};

TEST_P(AnimationClockMidPass, ASwitchDuringAPassCountsThatPassOnlyForControllersStillAhead) {
  const MidPassCase& c = GetParam();
  constexpr int kFrames = 6;
  Runtime rt;
  SceneObject* targetObj = nullptr;
  AnimationController* target = nullptr;
  auto makeTarget = [&] {
    targetObj = &rt.CreateObject("Target");
    target = &targetObj->AddComponent<AnimationController>();
  };
  if (c.targetFirst) makeTarget();
  SceneObject& caller = rt.CreateObject("Caller");
  auto& callerAnim = caller.AddComponent<AnimationController>();
  auto& cue = caller.AddComponent<Cue>();
  if (!c.targetFirst) makeTarget();

  target->SetBool("isRunning", c.action != Action::TurnTrue);
  if (c.action == Action::Enable) target->SetEnabled(false);
  if (c.action == Action::Activate) targetObj->SetActive(false);
  float atAction = -1;
  cue.action = [&] {
    switch (c.action) {
      case Action::Enable:
        target->SetEnabled(true);
        break;
      case Action::Disable:
        target->SetEnabled(false);
        break;
      case Action::Activate:
        targetObj->SetActive(true);
        break;
      case Action::Deactivate:
        targetObj->SetActive(false);
        break;
      case Action::TurnTrue:
        target->SetBool("isRunning", true);
        break;
      case Action::Read:
        break;
    }
    atAction = target->TimeInState("isRunning");
  };
  ASSERT_TRUE(callerAnim.AddEvent({"isCalling", 0.05f, 0, "Act"}));
  callerAnim.SetBool("isCalling", true);

  for (int i = 0; i < kFrames; ++i) rt.Frame(kFrame);
  EXPECT_EQ(atAction, Ticked(c.passesAtAction)) << "read in the action";
  EXPECT_EQ(target->TimeInState("isRunning"), Ticked(c.passesAtEnd));
}

INSTANTIATE_TEST_SUITE_P(Switches, AnimationClockMidPass,
                         ::testing::Values(MidPassCase{"EnableAhead", Action::Enable, false, 0, 4},
                                           MidPassCase{"EnableBehind", Action::Enable, true, 0, 3},
                                           MidPassCase{"ActivateAhead", Action::Activate, false, 0, 4},
                                           MidPassCase{"ActivateBehind", Action::Activate, true, 0, 3},
                                           MidPassCase{"DisableAhead", Action::Disable, false, 2, 2},
                                           MidPassCase{"DisableBehind", Action::Disable, true, 3, 3},
                                           MidPassCase{"DeactivateAhead", Action::Deactivate, false, 2, 2},
                                           MidPassCase{"DeactivateBehind", Action::Deactivate, true, 3, 3},
                                           MidPassCase{"TurnTrueAhead", Action::TurnTrue, false, 0, 4},
                                           MidPassCase{"TurnTrueBehind", Action::TurnTrue, true, 0, 3},
                                           MidPassCase{"ReadAhead", Action::Read, false, 2, 6},
                                           MidPassCase{"ReadBehind", Action::Read, true, 3, 6}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(AnimationClock, LongRunsOfVaryingFramesMatchAClockTickedEachFrame) {
  Runtime rt;
  SceneObject& parent = rt.CreateObject("Parent");
  SceneObject& childObj = rt.CreateObject("Child", &parent);
  auto& watched = rt.CreateObject("Watched").AddComponent<AnimationController>();
  auto& unread = rt.CreateObject("Unread").AddComponent<AnimationController>();
  auto& toggled = parent.AddComponent<AnimationController>();
  auto& child = childObj.AddComponent<AnimationController>();
  for (AnimationController* a : {&watched, &unread, &toggled, &child}) a->SetBool("isRunning", true);

  float expectWatched = 0, expectUnread = 0, expectToggled = 0, expectChild = 0;
  const float scales[] = {1, 0.5f, 0, 1.7f, 0.3f, 1, 0.1f};
  // Enough frames for the pass log to be settled and dropped more than once.
  for (int i = 0; i < 3000; ++i) {
    rt.SetTimeScale(scales[i % 7]);
    bool toggledOn = (i / 97) % 3 != 1;
    bool parentOn = (i / 211) % 4 != 3;
    toggled.SetEnabled(toggledOn);
    parent.SetActive(parentOn);
    // A clock that turns false and true again starts from zero.
    if (i % 401 == 400) {
      child.SetBool("isRunning", false);
      child.SetBool("isRunning", true);
      expectChild = 0;
    }
    rt.Frame(kFrame);
    float s = rt.FrameDeltaTime();
    if (s > 0) {
      expectWatched += s;
      expectUnread += s;
      if (toggledOn && parentOn) expectToggled += s;
      if (parentOn) expectChild += s;
    }
    ASSERT_EQ(watched.TimeInState("isRunning"), expectWatched) << "frame " << i;
    if (i % 13 == 0) {
      ASSERT_EQ(toggled.TimeInState("isRunning"), expectToggled) << "frame " << i;
    }
  }
  EXPECT_EQ(unread.TimeInState("isRunning"), expectUnread);
  EXPECT_EQ(toggled.TimeInState("isRunning"), expectToggled);
  EXPECT_EQ(child.TimeInState("isRunning"), expectChild);
  EXPECT_GT(expectChild, 0.0f);
}

TEST(AnimationClock, ACopyOfARunningControllerStartsFromTheClockItsSourceHasNow) {
  Runtime rt;
  SceneObject& obj = rt.CreateObject("Runner");
  auto& source = obj.AddComponent<AnimationController>();
  source.SetBool("isRunning", true);
  source.SetBool("isIdle", true);
  source.SetBool("isIdle", false);
  // Nothing reads the source's clock before it is copied.
  for (int i = 0; i < 7; ++i) rt.Frame(kFrame);

  auto& copy = rt.SpawnComponent(source);
  EXPECT_EQ(copy.TimeInState("isRunning"), Ticked(7));
  EXPECT_EQ(copy.TimeInState("isIdle"), 0.0f);
  EXPECT_FALSE(copy.GetBool("isIdle"));
  rt.Frame(kFrame);
  EXPECT_EQ(copy.TimeInState("isRunning"), Ticked(8));
  EXPECT_EQ(source.TimeInState("isRunning"), Ticked(8));

  // A copy of a switched-off controller carries its frozen clock and runs once switched on.
  source.SetEnabled(false);
  rt.Frame(kFrame);
  auto& frozen = rt.SpawnComponent(source);
  EXPECT_FALSE(frozen.IsEnabled());
  EXPECT_EQ(frozen.TimeInState("isRunning"), Ticked(8));
  frozen.SetEnabled(true);
  rt.Frame(kFrame);
  EXPECT_EQ(frozen.TimeInState("isRunning"), Ticked(9));
  EXPECT_EQ(source.TimeInState("isRunning"), Ticked(8));
}

TEST(AnimationClock, ControllersLeftAfterManyAreDestroyedKeepTheirOrderClocksAndSwitches) {
  Runtime rt;
  std::vector<int> order;
  std::vector<AnimationController*> kept;
  std::vector<SceneObject*> doomed;
  for (int i = 0; i < 200; ++i) {
    SceneObject& o = rt.CreateObject("Runner" + std::to_string(i));
    auto& a = o.AddComponent<AnimationController>();
    a.SetBool("isRunning", true);
    if (i % 4 != 0) {
      doomed.push_back(&o);
      continue;
    }
    o.AddComponent<Cue>().action = [&order, i] { order.push_back(i); };
    ASSERT_TRUE(a.AddEvent({"isRunning", 0.05f, 0, "Act"}));
    kept.push_back(&a);
  }
  rt.Frame(kFrame);
  for (SceneObject* o : doomed) rt.Destroy(o);
  rt.Frame(kFrame);
  EXPECT_EQ(rt.Animation().ControllerCount(), kept.size());

  // The third frame fires every survivor's event once, in the order they were attached.
  kept[1]->SetEnabled(false);
  rt.Frame(kFrame);
  std::vector<int> expected;
  for (int i = 0; i < 200; i += 4)
    if (i != 4) expected.push_back(i);
  EXPECT_EQ(order, expected);
  EXPECT_EQ(kept[0]->TimeInState("isRunning"), Ticked(3));
  EXPECT_EQ(kept[1]->TimeInState("isRunning"), Ticked(2));
  EXPECT_EQ(kept.back()->TimeInState("isRunning"), Ticked(3));

  rt.Destroy(&kept[2]->Owner());
  rt.Frame(kFrame);
  EXPECT_EQ(rt.Animation().ControllerCount(), kept.size() - 1);
  EXPECT_EQ(kept.back()->TimeInState("isRunning"), Ticked(4));
}

TEST(AnimationClock, ManyUnreadClocksStartedAtDifferentFramesAllCatchUpWhenTheLogIsDropped) {
  // Nothing reads these clocks until the pass log has been dropped twice, so they are settled
  // all together: each from the frame it started, or came back on, adding the frames in order.
  Runtime rt;
  struct Clock {
    AnimationController* c;
    const char* param;
    int startFrame;
    float expect = 0;
  };
  std::vector<Clock> clocks;
  std::vector<AnimationController*> controllers;
  for (int i = 0; i < 40; ++i) {
    auto& c = rt.CreateObject("Runner" + std::to_string(i)).AddComponent<AnimationController>();
    controllers.push_back(&c);
    clocks.push_back({&c, "isRunning", (i * 37) % 900});
    // A second clock of the same controller, started later: both wait on one settled pass.
    if (i % 3 == 0) clocks.push_back({&c, "isIdle", (i * 37) % 900 + 150});
  }
  const float scales[] = {1, 0.5f, 1.3f, 0.7f, 0.1f, 2};
  for (int i = 0; i < 2600; ++i) {
    rt.SetTimeScale(scales[i % 6]);
    for (Clock& k : clocks)
      if (k.startFrame == i) k.c->SetBool(k.param, true);
    // One controller is switched off for a while: its clocks stand still meanwhile.
    const bool pausedOn = i < 500 || i >= 1400;
    controllers[5]->SetEnabled(pausedOn);
    rt.Frame(kFrame);
    const float step = rt.FrameDeltaTime();
    for (Clock& k : clocks)
      if (i >= k.startFrame && step > 0 && (k.c != controllers[5] || pausedOn)) k.expect += step;
  }
  for (const Clock& k : clocks) {
    SCOPED_TRACE(std::string(k.param) + " from frame " + std::to_string(k.startFrame));
    EXPECT_EQ(k.c->TimeInState(k.param), k.expect);
  }
}

}  // namespace
