/*
 * Checks how an AnimationController keeps bool parameters, times how long each has been true, and
 * calls named methods on its object's behaviours at set moments. The fixture puts a controller and
 * a call-counting behaviour on one object. Tests set a parameter, run a number of fixed frames,
 * then compare clocks and call counts, so expected values follow from frames times kFrame. A last
 * test covers when a SkinnedMesh counts as visible.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/SkinnedMesh.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"

namespace {
using namespace platform;

constexpr double kFrame = 0.02;

// Counts the animation events it receives, by method name.
class HammerEvents : public Behaviour {
  SQ_COMPONENT(HammerEvents)

 public:
  int hammer = 0;
  int stops = 0;
  AnimationController* stopOnHammer = nullptr;
  void EnableHammerSound() {
    ++hammer;
    if (stopOnHammer) stopOnHammer->SetBool("isAttacking", false);
  }
  void DisableHammerSound() { ++stops; }
  void Reflect(Fields& f) override {
    f.Method("EnableHammerSound", &HammerEvents::EnableHammerSound);
    f.Method("DisableHammerSound", &HammerEvents::DisableHammerSound);
  }
};

// Members initialise in declaration order: the runtime has to exist before the object, and the
// object before the components added to it.
struct AnimationFixture : ::testing::Test {
  Runtime rt;
  SceneObject& obj = rt.CreateObject("Hammer");
  AnimationController& anim = obj.AddComponent<AnimationController>();
  HammerEvents& events = obj.AddComponent<HammerEvents>();

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(kFrame);
  }
};

TEST_F(AnimationFixture, ParametersReadFalseUntilSetAndCountTimeWhileTrue) {
  EXPECT_FALSE(anim.GetBool("isRunning"));
  // Reading a parameter does not create it: it is still unknown after the GetBool above.
  EXPECT_FALSE(anim.HasParameter("isRunning"));
  EXPECT_EQ(anim.TimeInState("isRunning"), 0.0f);

  anim.SetBool("isRunning", true);
  Frames(3);
  EXPECT_TRUE(anim.GetBool("isRunning"));
  EXPECT_NEAR(anim.TimeInState("isRunning"), 0.06f, 1e-5f);

  // Setting the value it already has keeps the clock running.
  anim.SetBool("isRunning", true);
  Frames(1);
  EXPECT_NEAR(anim.TimeInState("isRunning"), 0.08f, 1e-5f);

  anim.SetBool("isRunning", false);
  EXPECT_FALSE(anim.GetBool("isRunning"));
  EXPECT_EQ(anim.TimeInState("isRunning"), 0.0f);
  // Time spent false must not count, and the old clock must not resume: the next true state reads
  // 0.02, not 0.06 or 0.10.
  Frames(2);
  anim.SetBool("isRunning", true);
  Frames(1);
  EXPECT_NEAR(anim.TimeInState("isRunning"), 0.02f, 1e-5f);
  EXPECT_FALSE(anim.GetBool("isAttacking"));
}

TEST_F(AnimationFixture, ClockStandsStillWhenDisabledInactiveOrPaused) {
  anim.SetBool("isRunning", true);
  Frames(2);
  // About 0.04 s. Each block below stops the clock in one way, runs five frames and undoes it, so
  // the value must stay exactly equal.
  const float before = anim.TimeInState("isRunning");

  anim.SetEnabled(false);
  Frames(5);
  EXPECT_EQ(anim.TimeInState("isRunning"), before);
  anim.SetEnabled(true);

  obj.SetActive(false);
  Frames(5);
  EXPECT_EQ(anim.TimeInState("isRunning"), before);
  obj.SetActive(true);

  rt.SetTimeScale(0);
  Frames(5);
  EXPECT_EQ(anim.TimeInState("isRunning"), before);
  rt.SetTimeScale(1);

  // One frame adds one step: the 15 stopped frames, 0.3 s, are not caught up.
  Frames(1);
  EXPECT_NEAR(anim.TimeInState("isRunning"), before + 0.02f, 1e-5f);
  // Parameters can still be written while the controller is off.
  anim.SetEnabled(false);
  anim.SetBool("isDying", true);
  EXPECT_TRUE(anim.GetBool("isDying"));
}

// One timing to try. The frames are those run after the parameter turns true, expected is the
// number of calls by then, and a repeat of 0 makes the event one-off.
struct EventCase {
  // Becomes part of the test's name, so GoogleTest needs it unique and free of spaces and
  // punctuation.
  const char* name;
  float time;
  float repeat;
  int frames;
  int expected;
};

class AnimationEventTimes : public AnimationFixture, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimationEventTimes, FireOncePerPeriodWhileTrue) {
  const EventCase& c = GetParam();
  ASSERT_TRUE(anim.AddEvent({"isAttacking", c.time, c.repeat, "EnableHammerSound"}));
  // These 0.06 s go past the 0.05 s due time, so a clock running while false would show here.
  Frames(3);
  EXPECT_EQ(events.hammer, 0) << "no event while the parameter is false";
  anim.SetBool("isAttacking", true);
  Frames(c.frames);
  EXPECT_EQ(events.hammer, c.expected);
  EXPECT_EQ(events.stops, 0);
}

// Repeating runs 0.6 s and is due at 0.05, 0.15, 0.25, 0.35, 0.45 and 0.55: six calls.
// FasterThanFrames runs 0.04 s and is due every 0.006 s from 0 to 0.036: seven calls in two
// frames.
INSTANTIATE_TEST_SUITE_P(Events, AnimationEventTimes,
                         ::testing::Values(EventCase{"AtStart", 0, 0, 1, 1},
                                           EventCase{"NotYetDue", 0.05f, 0, 2, 0},
                                           EventCase{"OnceOnly", 0.05f, 0, 50, 1},
                                           EventCase{"Repeating", 0.05f, 0.1f, 30, 6},
                                           // A period shorter than the frame still fires once per period.
                                           EventCase{"FasterThanFrames", 0.0f, 0.006f, 2, 7}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AnimationFixture, EventsWaitWhileDisabledAndRestartWithEachTrueState) {
  ASSERT_TRUE(anim.AddEvent({"isAttacking", 0.05f, 0, "EnableHammerSound"}));
  anim.SetBool("isAttacking", true);
  Frames(1);
  anim.SetEnabled(false);
  Frames(10);
  EXPECT_EQ(events.hammer, 0);
  anim.SetEnabled(true);
  // 0.02 s before the pause plus 0.04 s now makes 0.06 s, past the 0.05 s mark.
  Frames(2);
  EXPECT_EQ(events.hammer, 1);

  // Staying true does not repeat a one-off event; a new true state does.
  Frames(10);
  EXPECT_EQ(events.hammer, 1);
  anim.SetBool("isAttacking", false);
  Frames(1);
  anim.SetBool("isAttacking", true);
  Frames(3);
  EXPECT_EQ(events.hammer, 2);
}

TEST_F(AnimationFixture, EventsReachEveryBehaviourThatListsTheMethodEvenDisabledOnes) {
  auto& second = obj.AddComponent<HammerEvents>();
  second.SetEnabled(false);
  ASSERT_TRUE(anim.AddEvent({"isAttacking", 0, 0, "DisableHammerSound"}));
  anim.SetBool("isAttacking", true);
  Frames(1);
  EXPECT_EQ(events.stops, 1);
  EXPECT_EQ(second.stops, 1);
}

TEST_F(AnimationFixture, AnEventMayTurnItsOwnParameterOff) {
  events.stopOnHammer = &anim;
  // Due at 0, 0.006, 0.012 and 0.018 within the first 0.02 s frame, hence four calls although the
  // first already sets the parameter false.
  ASSERT_TRUE(anim.AddEvent({"isAttacking", 0, 0.006f, "EnableHammerSound"}));
  anim.SetBool("isAttacking", true);
  Frames(3);
  // The burst of due calls was collected before the first one ran; later frames stay quiet.
  EXPECT_EQ(events.hammer, 4);
  EXPECT_FALSE(anim.GetBool("isAttacking"));
}

TEST_F(AnimationFixture, BadEventsAreRefusedAndMissingMethodsReportedOnce) {
  struct Bad {
    AnimationEvent e;
    const char* why;
  };
  const Bad bad[] = {
      {{"", 0, 0, "EnableHammerSound"}, "no parameter"},
      {{"isAttacking", 0, 0, ""}, "no method"},
      {{"isAttacking", -1, 0, "EnableHammerSound"}, "time"},
      {{"isAttacking", 0, -0.5f, "EnableHammerSound"}, "repeat"},
      {{"isAttacking", std::numeric_limits<float>::quiet_NaN(), 0, "EnableHammerSound"}, "time"},
  };
  for (const Bad& b : bad) {
    // Cleared for each case so that the count of one belongs to this refusal alone.
    rt.GetLog().ClearRecent();
    EXPECT_FALSE(anim.AddEvent(b.e)) << b.why;
    EXPECT_EQ(rt.GetLog().CountContaining(b.why), 1u) << b.why;
    EXPECT_TRUE(rt.GetLog().Contains("\"Hammer\"")) << b.why;
  }
  EXPECT_TRUE(anim.Events().empty());

  rt.GetLog().ClearRecent();
  // An unknown method name is no ground for refusal. With a 0.02 s period the event keeps falling
  // due, yet five frames leave a single log line.
  ASSERT_TRUE(anim.AddEvent({"isAttacking", 0, 0.02f, "NoSuchMethod"}));
  anim.SetBool("isAttacking", true);
  Frames(5);
  EXPECT_EQ(rt.GetLog().CountContaining("NoSuchMethod"), 1u);
}

TEST_F(AnimationFixture, SpawnedCopiesCarryParametersAndEventsButRunOnTheirOwn) {
  SceneObject& tmpl = rt.CreateTemplate("Runner");
  auto& a = tmpl.AddComponent<AnimationController>();
  tmpl.AddComponent<HammerEvents>();
  a.SetBool("isRunning", true);
  ASSERT_TRUE(a.AddEvent({"isRunning", 0.01f, 0, "EnableHammerSound"}));

  // Spawning from one component copies its whole object, so the copy's owner has a HammerEvents
  // too.
  auto& copyAnim = rt.SpawnComponent(a);
  auto* copyEvents = copyAnim.Owner().GetComponent<HammerEvents>();
  ASSERT_NE(copyEvents, nullptr);
  Frames(2);
  EXPECT_TRUE(copyAnim.GetBool("isRunning"));
  EXPECT_NEAR(copyAnim.TimeInState("isRunning"), 0.04f, 1e-5f);
  EXPECT_EQ(copyEvents->hammer, 1);
  // The template never runs.
  EXPECT_EQ(a.TimeInState("isRunning"), 0.0f);
  EXPECT_EQ(tmpl.GetComponent<HammerEvents>()->hammer, 0);

  rt.Destroy(&copyAnim.Owner());
  Frames(1);
  EXPECT_EQ(rt.Animation().ControllerCount(), 2u);  // the fixture's and the template's
}

TEST(SkinnedMesh, VisibleOnlyWhileEnabledOnAnActiveObject) {
  Runtime rt;
  SceneObject& body = rt.CreateObject("Body");
  auto& mesh = body.AddComponent<SkinnedMesh>();
  EXPECT_TRUE(mesh.IsVisible());
  mesh.SetEnabled(false);
  EXPECT_FALSE(mesh.IsVisible());
  mesh.SetEnabled(true);
  // The mesh's own flag is on again, so only the inactive object can hide it now.
  body.SetActive(false);
  EXPECT_FALSE(mesh.IsVisible());
}

}  // namespace
