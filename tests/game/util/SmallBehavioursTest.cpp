/*
 * Runs small timed, trigger and walking behaviours in real runtimes and compares what can be seen
 * of them with expected results. The timed and trigger cases build a scene as a Scripted, which
 * Timeline plays in fixed frames, turning the probe's changes into a list of time-stamped strings
 * that is compared whole. An action that comes early, late, twice or not at all therefore shows up
 * as a different list. The later tests drive the runtime directly, for level numbers, walkers and
 * the lookup of components.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/StoreKeys.h"
#include "game/util/Destroy.h"
#include "game/util/DisableAfterSeconds.h"
#include "game/util/DisableAfterTime.h"
#include "game/util/DisableAnimatorAfterTime.h"
#include "game/util/DisableCameraAfterTime.h"
#include "game/util/ExtraChunk.h"
#include "game/util/InputManager.h"
#include "game/util/NavController.h"
#include "game/util/OnTriggerJustChecking.h"
#include "game/util/PlayerController.h"
#include "game/util/PlayerControllerrr.h"
#include "game/util/SetDestination.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Runtime.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/Walkable.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/render/Camera.h"
#include "platform/store/ProgressStore.h"

using platform::Runtime;
using platform::SceneObject;
using platform::Vec3;

namespace {

// Quarter-second frames keep every countdown exact.
constexpr double kFrame = 0.25;

// A scene for one behaviour: what it built, a probe that reads what a player would see as one
// string, and what the test does to it at given times (pokes).
struct Scripted {
  // Must not change the scene: Timeline calls it at the start, after each poke and after each
  // frame.
  std::function<std::string()> probe;
  // Times have to be in ascending order, since Timeline walks the list once with a single index.
  std::vector<std::pair<double, std::function<void()>>> pokes;
};

// The probe's value at the start and at every change, with the scaled time at the end of the
// frame (or the poke) that made it: "0:..." is the state before the first frame.
std::vector<std::string> Timeline(Runtime& rt, Scripted& s, double seconds) {
  std::vector<std::string> out{"0:" + s.probe()};
  std::string last = s.probe();
  size_t poke = 0;
  // The small allowance keeps rounding from dropping the last frame; 5 seconds make 20 frames.
  for (int f = 1; f * kFrame <= seconds + 1e-9; ++f) {
    auto record = [&](double t) {
      std::string now = s.probe();
      // Keeps four characters of the time, so 1.250000 becomes "1.25"; from 10 seconds on only one
      // decimal would be left.
      if (now != last) out.push_back(std::to_string(t).substr(0, 4) + ":" + now);
      last = now;
    };
    // Pokes run before the frame that starts at their time: one at 2.0 is recorded as "2.00", and
    // its effect on a behaviour shows at 2.25 at the earliest. One set at the very end of the run
    // is not reached, as no frame starts there.
    while (poke < s.pokes.size() && s.pokes[poke].first <= (f - 1) * kFrame + 1e-9) {
      s.pokes[poke++].second();
      // Recording after each poke keeps its own change apart from what the next frame does, so one
      // time can appear twice in a timeline.
      record((f - 1) * kFrame);
    }
    rt.Frame(kFrame);
    record(f * kFrame);
  }
  return out;
}

std::string OnOff(bool on) {
  return on ? "on" : "off";
}

SceneObject& WithBox(Runtime& rt, const char* name, const char* tag, Vec3 at) {
  SceneObject& o = rt.CreateObject(name);
  o.SetTag(tag);
  o.SetPosition(at);
  // Objects 0.5 apart overlap with this box, which the touching cases rely on; the runner that
  // starts 5 away does not.
  o.AddComponent<platform::TriggerVolume>().SetBox({}, {1, 1, 1});
  return o;
}

// An object given its behaviours while inactive, then switched on: as a scene builds it, the
// fields are set before it is first enabled.
SceneObject& Configured(Runtime& rt, const char* name, const std::function<void(SceneObject&)>& add) {
  SceneObject& o = rt.CreateObject(name);
  // Fields set after an active object is enabled would come too late for behaviours that read them
  // on enabling.
  o.SetActive(false);
  add(o);
  o.SetActive(true);
  return o;
}

// A Destroy object and, touching it from the start, another one with that tag (none: alone).
Scripted DestroyTouching(Runtime& rt, const char* tag, float delay) {
  SceneObject& self = WithBox(rt, "Bullet", "Untagged", {0, 0, 0});
  self.AddComponent<game::Destroy>().delayTime = delay;
  // The probe goes on reading after the objects are destroyed, so it holds Refs, which then give
  // null, instead of plain references.
  platform::Ref<SceneObject> selfRef = &self, otherRef;
  if (tag) otherRef = &WithBox(rt, "Other", tag, {0.5f, 0, 0});
  // Captured by copy because the Refs and the tag pointer are locals that end with this function.
  return {[=] {
            return "self " + OnOff(selfRef.Get() != nullptr) +
                   (tag ? ", other " + OnOff(otherRef.Get() != nullptr) : "");
          },
          {}};
}

}  // namespace

TEST(SmallBehaviours, EachActsOnceAtItsTime) {
  struct Case {
    const char* what;
    std::function<Scripted(Runtime&)> build;
    double seconds;
    std::vector<std::string> timeline;
  };
  const Case cases[] = {
      {"Destroy alone goes after 3 s by default",
       [](Runtime& rt) {
         SceneObject& o = rt.CreateObject("Effect");
         o.AddComponent<game::Destroy>();
         // A Ref is a local value and has to be copied into the probe. Cases that only switch
         // objects off can capture plain references to them, since those objects stay in the
         // runtime.
         platform::Ref<SceneObject> ref = &o;
         return Scripted{[=] { return OnOff(ref.Get() != nullptr); }, {}};
       },
       5,
       {"0:on", "3.00:off"}},
      {"Destroy touching a runner takes both at once",
       [](Runtime& rt) { return DestroyTouching(rt, "MyPlayer", 3); },
       5,
       {"0:self on, other on", "0.25:self off, other off"}},
      {"Destroy touching an enemy takes both",
       [](Runtime& rt) { return DestroyTouching(rt, "Enemy", 3); },
       5,
       {"0:self on, other on", "0.25:self off, other off"}},
      {"Destroy touching the ground takes only itself",
       [](Runtime& rt) { return DestroyTouching(rt, "ground", 3); },
       5,
       {"0:self on, other on", "0.25:self off, other on"}},
      {"DisableAfterSeconds at 0 acts on its first frame",
       [](Runtime& rt) {
         SceneObject& cam = rt.CreateObject("Cam");
         auto& c = cam.AddComponent<platform::Camera>();
         c.SetEnabled(false);
         SceneObject& o = rt.CreateObject("Intro");
         // The delay is left at its default, so the countdown is already at 0 when the first frame
         // looks at it.
         auto& d = o.AddComponent<game::DisableAfterSeconds>();
         d.mainCam = &c;
         return Scripted{[&] { return "intro " + OnOff(o.ActiveSelf()) + ", cam " + OnOff(c.IsEnabled()); },
                         {}};
       },
       2,
       {"0:intro on, cam off", "0.25:intro off, cam on"}},
      {"DisableAfterSeconds at 1 acts on the first frame that finds it at 0",
       [](Runtime& rt) {
         SceneObject& o = rt.CreateObject("Intro");
         // Frames take 0.25 off after looking at the value: four bring it from 1 to 0 by 1.00, and
         // the fifth finds 0 and acts at 1.25.
         o.AddComponent<game::DisableAfterSeconds>().delayTime = 1;
         return Scripted{[&] { return OnOff(o.ActiveSelf()); }, {}};
       },
       3,
       {"0:on", "1.25:off"}},
      {"DisableAfterSeconds again: shown once more, it goes on the next frame",
       [](Runtime& rt) {
         SceneObject& o = rt.CreateObject("Intro");
         o.AddComponent<game::DisableAfterSeconds>().delayTime = 1;
         // The spent countdown is not refilled by showing the object again, so it goes at 2.25 and
         // not a full second later.
         return Scripted{[&] { return OnOff(o.ActiveSelf()); }, {{2.0, [&] { o.SetActive(true); }}}};
       },
       3,
       {"0:on", "1.25:off", "2.00:on", "2.25:off"}},
      {"DisableAfterTime switches off once, the second enabling schedules nothing",
       [](Runtime& rt) {
         SceneObject& o = Configured(
             rt, "Sign", [](SceneObject& s) { s.AddComponent<game::DisableAfterTime>().delayTime = 1; });
         // The call scheduled at the first enabling survives the object being off from 0.50 to
         // 0.75 and still comes at 1.00, counted from the start.
         return Scripted{[&] { return OnOff(o.ActiveSelf()); },
                         {{0.5, [&] { o.SetActive(false); }}, {0.75, [&] { o.SetActive(true); }}}};
       },
       4,
       {"0:on", "0.50:off", "0.75:on", "1.00:off"}},
      {"DisableAfterTime's switch-off after being shown again late is not repeated",
       [](Runtime& rt) {
         SceneObject& o = Configured(
             rt, "Sign", [](SceneObject& s) { s.AddComponent<game::DisableAfterTime>().delayTime = 1; });
         // Shown at 2.0, it would be gone at 3.00 if enabling had scheduled a second call; the run
         // lasts to 5 to see that it stays.
         return Scripted{[&] { return OnOff(o.ActiveSelf()); }, {{2.0, [&] { o.SetActive(true); }}}};
       },
       5,
       {"0:on", "1.00:off", "2.00:on"}},
      {"DisableCameraAfterTime hands over after each enabling",
       [](Runtime& rt) {
         SceneObject& main = rt.CreateObject("MainCamera");
         main.SetActive(false);
         // The main camera starts inactive and is handed over as an object, so the probe looks at
         // the active state of both objects.
         SceneObject& rig = Configured(rt, "FinaleCamera", [&](SceneObject& o) {
           auto& d = o.AddComponent<game::DisableCameraAfterTime>();
           d.time = 1;
           d.mainCam = &main;
         });
         return Scripted{[&] {
                           return "rig " + OnOff(rig.ActiveSelf()) + ", main " + OnOff(main.ActiveSelf()) +
                                  ", log " + std::to_string(rt.GetLog().CountContaining("Camera's gone"));
                         },
                         {{2.0, [&] {
                             // Without switching the main camera off again, the second handover
                             // would not show in its part of the probe.
                             main.SetActive(false);
                             rig.SetActive(true);
                           }}}};
       },
       4,
       {"0:rig on, main off, log 0", "1.00:rig off, main on, log 1", "2.00:rig on, main off, log 1",
        "3.00:rig off, main on, log 2"}},
      {"OnTriggerJustChecking logs a runner only",
       [](Runtime& rt) {
         SceneObject& probe = WithBox(rt, "Probe", "Untagged", {0, 0, 0});
         probe.AddComponent<game::OnTriggerJustChecking>();
         // The ground overlaps the probe from the start, so the count staying at 0 until the
         // runner comes shows that its tag is passed over.
         WithBox(rt, "Ground", "ground", {0, -0.5f, 0});
         SceneObject& runner = WithBox(rt, "Runner", "MyPlayer", {5, 0, 0});
         return Scripted{[&] { return std::to_string(rt.GetLog().CountContaining("Yeah it is working")); },
                         {{1.0, [&] {
                             // Moved before the frame that ends at 1.25, which logs the touch. The
                             // count then stays at 1 although the runner remains inside until 3.
                             runner.SetPosition({0.5f, 0, 0});
                           }}}};
       },
       3,
       {"0:0", "1.25:1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime rt;
    // The limit on a frame's length has to be at least kFrame; shorter frames would shift the
    // expected times.
    rt.SetMaxFrameDuration(1);
    Scripted s = c.build(rt);
    EXPECT_EQ(Timeline(rt, s, c.seconds), c.timeline);
  }
}

TEST(SmallBehaviours, TheAnimatorStopIsAPileOfCallsThatStopsItAgainWhileTheyLast) {
  Runtime rt;
  rt.SetMaxFrameDuration(1);
  SceneObject& o = rt.CreateObject("Flag");
  auto& anim = o.AddComponent<platform::AnimationController>();
  auto& d = o.AddComponent<game::DisableAnimatorAfterTime>();
  // The delay counts from the frame that makes the call, so calls made in successive frames come
  // due a quarter second apart.
  d.timer = 2;
  // Every frame up to the one the first call fires in adds a call: the first frame's is due at
  // 2.0, so eight calls, due from 2.0 to 3.75. Switched on again at 3.0, it is stopped again by
  // the next frame's call.
  Scripted s{[&] { return OnOff(anim.IsEnabled()) + " " + std::to_string(d.oneTimeUsage); },
             {{3.0, [&] { anim.SetEnabled(true); }}}};
  EXPECT_EQ(Timeline(rt, s, 6),
            (std::vector<std::string>{"0:on 0", "2.00:off 1", "2.25:off 2", "2.50:off 3", "2.75:off 4",
                                      "3.00:off 5", "3.00:on 5", "3.25:off 6", "3.50:off 7", "3.75:off 8"}));
  anim.SetEnabled(true);
  // Twelve frames last 3 s, longer than the 2 s timer, so a call scheduled now would come due
  // within the loop and stop the animator again.
  for (int i = 0; i < 12; ++i) rt.Frame(kFrame);
  EXPECT_TRUE(anim.IsEnabled()) << "with more than one stop done, nothing is scheduled any more";
  EXPECT_EQ(d.oneTimeUsage, 8);
}

TEST(SmallBehaviours, TheExtraChunkShowsOnItsFiveLevelsOnly) {
  for (int id = 0; id < 20; ++id) {
    SCOPED_TRACE("LevelId " + std::to_string(id));
    // A new runtime for each level keeps a chunk shown for one from counting for the next.
    Runtime rt;
    rt.Store().Write(game::keys::kLevelId, id);
    SceneObject& chunk = rt.CreateObject("Chunk");
    chunk.SetActive(false);
    rt.CreateObject("Extra").AddComponent<game::ExtraChunk>().chunk = &chunk;
    rt.Frame(kFrame);
    // The levels are written out here instead of asking LevelHasChunk, so the test does not
    // compare the code with itself.
    bool expected = id == 6 || id == 7 || id == 9 || id == 13 || id == 19;
    EXPECT_EQ(chunk.ActiveSelf(), expected);
  }
  // The two the level set-up is checked against, and an extra with no chunk set.
  Runtime rt;
  // A level that does show its chunk, so the extra below gets as far as needing the chunk it was
  // not given.
  rt.Store().Write(game::keys::kLevelId, 13);
  rt.CreateObject("Extra").AddComponent<game::ExtraChunk>();
  rt.Frame(kFrame);
  EXPECT_FALSE(game::ExtraChunk::LevelHasChunk(8));
  EXPECT_TRUE(game::ExtraChunk::LevelHasChunk(13));
}

TEST(SmallBehaviours, WalkersHeadForTheirGoals) {
  Runtime rt;
  rt.SetMaxFrameDuration(1);
  SceneObject& track = rt.CreateObject("Track");
  track.SetPosition({0, 0, 50});
  auto& w = track.AddComponent<platform::Walkable>();
  // At 10 wide the track takes in the walkers at x = -4 and the goal at x = 4, but not the one at
  // x = 30.
  w.width = 10;
  w.length = 100;
  SceneObject& goal = rt.CreateObject("Goal");
  goal.SetPosition({4, 0, 20});
  auto walker = [&](const char* name, Vec3 at) -> platform::NavAgent& {
    SceneObject& o = rt.CreateObject(name);
    o.SetPosition(at);
    auto& a = o.AddComponent<platform::NavAgent>();
    a.speed = 4;
    return a;
  };
  platform::NavAgent& once = walker("Once", {-4, 0, 20});
  once.Owner().AddComponent<game::NavController>().destination = &goal;
  platform::NavAgent& offMesh = walker("OffMesh", {30, 0, 20});
  offMesh.Owner().AddComponent<game::NavController>().destination = &goal;
  platform::NavAgent& follower = walker("Follower", {-4, 0, 10});
  follower.Owner().AddComponent<game::SetDestination>().des = &goal;
  // One frame is enough for the goals to be handed out, and it has to come before the goal moves
  // for the one-time walker to have the old one.
  rt.Frame(kFrame);
  EXPECT_TRUE(once.HasPath());
  EXPECT_FALSE(offMesh.HasPath()) << "an agent off the walkable area is never sent";
  // The goal moves: the one-time walker keeps its old goal, the follower takes the new one.
  goal.SetPosition({4, 0, 60});
  // Fifteen seconds at speed 4 cover 60 units. The follower needs about 51 to get from (-4, 10) to
  // (4, 60), so it has arrived with time to spare.
  for (int i = 0; i < 4 * 15; ++i) rt.Frame(kFrame);
  EXPECT_NEAR(once.Owner().Position().x, 4, 0.1f);
  EXPECT_NEAR(once.Owner().Position().z, 20, 0.1f);
  EXPECT_NEAR(follower.Owner().Position().z, 60, 0.1f);
  EXPECT_NEAR(follower.Owner().Position().x, 4, 0.1f);
  EXPECT_EQ(offMesh.Owner().Position(), (Vec3{30, 0, 20}));
}

TEST(SmallBehaviours, ControllersFindTheirOwnParts) {
  Runtime rt;
  SceneObject& a = rt.CreateObject("A");
  auto& input = a.AddComponent<game::InputManager>();
  auto& pc = a.AddComponent<game::PlayerController>();
  SceneObject& b = rt.CreateObject("B");
  auto& agent = b.AddComponent<platform::NavAgent>();
  auto& pcr = b.AddComponent<game::PlayerControllerrr>();
  SceneObject& c = rt.CreateObject("C");
  // There is no agent on this object. Its field has to stay null and not pick up the one on B,
  // which shows that the search keeps to the controller's own object.
  auto& lonely = c.AddComponent<game::PlayerControllerrr>();
  rt.Frame(kFrame);
  EXPECT_EQ(pc._inputManager.Get(), &input);
  EXPECT_EQ(pcr.agent.Get(), &agent);
  EXPECT_EQ(lonely.agent.Get(), nullptr);
  pcr.StartGame();
  EXPECT_EQ(b.Position(), Vec3{}) << "starting it does nothing";
}
