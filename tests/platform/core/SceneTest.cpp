/*
 * Tests what a scene load replaces and what it leaves alone. A load is only requested by LoadScene
 * and carried out by the next Frame, which takes down the old scene before it builds the new one.
 * Objects marked to be kept, the time scale and the per-runtime slots outlive it, while the
 * physics clock starts again. Manager and Survivor are small behaviours that make these effects
 * visible.
 */
#include <gtest/gtest.h>

#include "core/TestBehaviours.h"

using namespace platform;

namespace {
constexpr double kFrame = 1.0 / 60.0;

class Manager : public Behaviour {
  SQ_COMPONENT(Manager)
 public:
  // The slot is filled at start, not at creation, so it takes a frame before a new manager can be
  // found there.
  void OnStart() override { Slot<Manager>() = this; }
};

class Survivor : public Behaviour {
  SQ_COMPONENT(Survivor)
 public:
  int creates = 0;
  void OnCreate() override {
    // Would reach 2 if the load made the component anew instead of keeping it.
    ++creates;
    Owner().KeepAcrossLoads();
  }
};
}  // namespace

TEST(Scenes, LoadsHappenAtTheNextFrameAndUnloadEverythingButSurvivors) {
  Runtime rt;
  std::vector<std::string> j;
  rt.RegisterScene("Consent", [&](Runtime& r) {
    r.CreateObject("Ads").AddComponent<Survivor>();
    coretest::AddRecorder(r.CreateObject("Panel"), j, "panel");
  });
  rt.RegisterScene("Gameplay", [&](Runtime& r) {
    r.CreateObject("Manager").AddComponent<Manager>();
    coretest::AddRecorder(r.CreateObject("Leader"), j, "leader");
  });
  EXPECT_FALSE(rt.LoadScene("Nowhere"));
  EXPECT_TRUE(rt.GetLog().Contains("\"Nowhere\" is not registered"));
  rt.LoadScene(0);
  rt.Frame(kFrame);
  Ref<SceneObject> panel = rt.FindObject("Panel");
  Ref<Survivor> ads = rt.FindObjectOfType<Survivor>();
  ASSERT_TRUE(panel);
  ASSERT_TRUE(ads);

  rt.LoadScene("Gameplay");
  EXPECT_TRUE(panel) << "the old scene stays until the next frame starts";
  rt.Frame(kFrame);
  EXPECT_FALSE(panel);
  EXPECT_TRUE(ads) << "a survivor outlives the load";
  EXPECT_EQ(ads->creates, 1);
  EXPECT_EQ(rt.CurrentSceneName(), "Gameplay");
  EXPECT_TRUE(rt.Slot<Manager>());
  // The journal is shared by both scenes, so it also proves the order: the panel is destroyed
  // before the leader is created.
  EXPECT_EQ(j, (std::vector<std::string>{"panel.create", "panel.enable", "panel.start", "panel.disable",
                                         "panel.destroy", "leader.create", "leader.enable", "leader.start"}));

  // Reloading the same scene: the slot holds the new manager, the old one reads null.
  Ref<Manager> first = rt.Slot<Manager>();
  rt.LoadScene("Gameplay");
  rt.Frame(kFrame);
  EXPECT_FALSE(first);
  // As the old manager is gone, a slot that is not null can only hold the new one.
  EXPECT_TRUE(rt.Slot<Manager>());
  EXPECT_EQ(rt.FindObjectsOfType<Survivor>().size(), 1u);
}

TEST(Scenes, ClassWideStateBelongsToItsRuntime) {
  struct Flags {
    bool isAdding = false;
  };
  Runtime a, b;
  // Shared is looked up by type within one runtime, so the same Flags type gives a and b separate
  // values.
  a.Shared<Flags>().isAdding = true;
  EXPECT_FALSE(b.Shared<Flags>().isAdding);
  SceneObject& o = a.CreateObject("M");
  // Set by hand because no frame runs here and OnStart is not called.
  a.Slot<Manager>() = &o.AddComponent<Manager>();
  EXPECT_TRUE(a.Slot<Manager>());
  EXPECT_FALSE(b.Slot<Manager>());
}

TEST(Scenes, TimeScaleOutlivesLoads) {
  Runtime rt;
  rt.RegisterScene("A", [](Runtime&) {});
  rt.SetTimeScale(0);
  rt.LoadScene(0);
  rt.Frame(kFrame);
  EXPECT_EQ(rt.TimeScale(), 0.0f);
}

TEST(Scenes, EachSceneStartsItsPhysicsClockAfresh) {
  // Physics steps of the first frames of a scene, counted after `before` frames of another.
  auto steps = [](int before) {
    Runtime rt;
    rt.RegisterScene("A", [](Runtime&) {});
    rt.RegisterScene("B", [](Runtime&) {});
    rt.LoadScene("A");
    // With before at 0 no frame lies between the two requests, which gives the reference to
    // compare with.
    for (int i = 0; i < before; ++i) rt.Frame(kFrame);
    rt.LoadScene("B");
    std::vector<int64_t> out;
    // Six frames of 1/60 s make 0.1 s, the length of five steps. Time left over from scene A would
    // shift the frames in which those steps fall, so the counts are compared frame by frame and
    // not as a sum.
    for (int i = 0; i < 6; ++i) {
      int64_t s = rt.PhysicsStepCount();
      rt.Frame(kFrame);
      out.push_back(rt.PhysicsStepCount() - s);
    }
    return out;
  };
  // 1, 2 and 5 frames of 1/60 s leave different parts of a 0.02 s step behind.
  EXPECT_EQ(steps(1), steps(0));
  EXPECT_EQ(steps(2), steps(0));
  EXPECT_EQ(steps(5), steps(0));
}
