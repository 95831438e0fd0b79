/*
 * Checks when behaviours are created, enabled, started and stepped. A scene function builds the
 * objects, and their behaviours either write their hooks to a shared journal or count their calls.
 * The load takes effect in the next Frame, so each test registers, loads and runs a frame before
 * it looks at the behaviours.
 */
#include <gtest/gtest.h>

#include "core/TestBehaviours.h"

using namespace platform;
using coretest::AddRecorder;
using coretest::Recorder;

namespace {
constexpr double kFrame = 1.0 / 60.0;

// A behaviour whose creation activates an inactive sibling, the way a level loader does.
class Activator : public Behaviour {
  SQ_COMPONENT(Activator)
 public:
  Ref<SceneObject> target;
  std::vector<std::string>* journal = nullptr;
  void OnStart() override {
    journal->push_back("activator.start");
    if (target) target->SetActive(true);
  }
  void Reflect(Fields& f) override { f("target", target); }
};
}  // namespace

TEST(Lifecycle, SceneLoadCreatesEverythingBeforeAnyStart) {
  Runtime rt;
  std::vector<std::string> j;
  rt.RegisterScene("S", [&](Runtime& r) {
    AddRecorder(r.CreateObject("A"), j, "a");
    SceneObject& b = r.CreateObject("B");
    AddRecorder(b, j, "b");
    AddRecorder(r.CreateObject("C", &b), j, "c");
  });
  rt.LoadScene("S");
  EXPECT_TRUE(j.empty()) << "a load waits for the next frame";
  rt.Frame(kFrame);
  // The hooks come in three whole passes, not object by object: c, on a child of B, is created
  // before a is enabled.
  std::vector<std::string> want = {"a.create", "b.create", "c.create", "a.enable", "b.enable",
                                   "c.enable", "a.start",  "b.start",  "c.start"};
  EXPECT_EQ(j, want);
}

TEST(Lifecycle, DisabledAndInactiveObjectsFollowTheirFlags) {
  Runtime rt;
  std::vector<std::string> j;
  // Both pointers are filled in by the scene function, so they stay null until the first frame has
  // run it.
  Recorder* disabled = nullptr;
  SceneObject* hidden = nullptr;
  rt.RegisterScene("S", [&](Runtime& r) {
    disabled = &AddRecorder(r.CreateObject("D"), j, "d");
    disabled->SetEnabled(false);
    hidden = &r.CreateObject("H");
    hidden->SetActive(false);
    AddRecorder(*hidden, j, "h");
  });
  rt.LoadScene(0);
  rt.Frame(kFrame);
  // A disabled behaviour is created but neither enabled nor started; an inactive object gets nothing.
  EXPECT_EQ(j, (std::vector<std::string>{"d.create"}));
  EXPECT_EQ(disabled->frames, 0);

  j.clear();
  disabled->SetEnabled(true);
  hidden->SetActive(true);
  rt.Frame(kFrame);
  // d was created in the first frame, so it only has enable and start left, while h goes through
  // all three. Both starts wait until both are enabled.
  EXPECT_EQ(j, (std::vector<std::string>{"d.enable", "h.create", "h.enable", "d.start", "h.start"}));
  EXPECT_EQ(disabled->frames, 1);

  j.clear();
  hidden->SetActive(false);
  hidden->SetActive(true);
  EXPECT_EQ(j, (std::vector<std::string>{"h.disable", "h.enable"})) << "creation and start happen once";
}

TEST(Lifecycle, ObjectsActivatedInAStartStartInTheSamePass) {
  Runtime rt;
  std::vector<std::string> j;
  rt.RegisterScene("S", [&](Runtime& r) {
    SceneObject& level = r.CreateObject("Level");
    // Level comes before Manager but is off, so nothing of it runs until the start of Manager's
    // behaviour switches it on; its create, enable and start then all follow within the same
    // frame.
    level.SetActive(false);
    AddRecorder(level, j, "level");
    auto& act = r.CreateObject("Manager").AddComponent<Activator>();
    act.target = &level;
    act.journal = &j;
  });
  rt.LoadScene(0);
  rt.Frame(kFrame);
  EXPECT_EQ(j, (std::vector<std::string>{"activator.start", "level.create", "level.enable", "level.start"}));
}

TEST(Lifecycle, PhysicsStepsFollowScaledTimeAndLongFramesAreCapped) {
  Runtime rt;
  Recorder* r = nullptr;
  rt.RegisterScene("S", [&](Runtime& rr) { r = &rr.CreateObject("R").AddComponent<Recorder>(); });
  rt.LoadScene(0);
  for (int i = 0; i < 50; ++i) rt.Frame(0.02);
  EXPECT_EQ(r->steps, 50);
  EXPECT_EQ(r->frames, 50);

  rt.SetTimeScale(0);
  for (int i = 0; i < 10; ++i) rt.Frame(0.02);
  EXPECT_EQ(r->steps, 50) << "no physics step at time scale 0";
  EXPECT_EQ(r->frames, 60) << "frames go on";
  EXPECT_FLOAT_EQ(rt.DeltaTime(), 0.0f);

  rt.SetTimeScale(1);
  rt.Frame(5.0);  // a stall counts as the maximum frame duration (0.1 s)
  // The 50 frames of 0.02 s gave 50 steps, so a step is 0.02 s. The stall counts as 0.1 s, which
  // is 5 steps: 50 + 5 = 55.
  EXPECT_EQ(r->steps, 55);
}
