/*
 * Checks the arc calculation and the launchers that use it. BallisticVelocity turns start, target,
 * apex height and gravity into a starting velocity, or into nothing when no arc exists. A launcher
 * then sets the world's gravity, switches gravity on for the body and gives it that velocity.
 * AgentLauncher and ArrowLauncher throw the body they are given, while LauncherShootingEnemy
 * throws a fresh copy of its template. A refused launch must leave body and world as they were and
 * say why in the log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/control/RunningPlayer.h"
#include "game/ranged/AgentLauncher.h"
#include "game/ranged/ArrowLauncher.h"
#include "game/ranged/BallisticArc.h"
#include "game/ranged/LauncherShootingEnemy.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"

using platform::Body;
using platform::Runtime;
using platform::SceneObject;
using platform::Vec3;

namespace {

// A body to throw and a target to throw it at.
struct Throw {
  // Declared before the objects because members are built in order and the references below come
  // from the runtime.
  Runtime rt;
  SceneObject& thrown = rt.CreateObject("Thrown");
  Body& body = thrown.AddComponent<Body>();
  SceneObject& target = rt.CreateObject("Target");
  Throw(Vec3 from, Vec3 to) {
    thrown.SetPosition(from);
    target.SetPosition(to);
  }
};

}  // namespace

// The apex fixes the upward speed and the flight time, and the sideways speeds are then distance
// over time.
TEST(BallisticArc, RisesToTheApexAndComesDownOnTheTarget) {
  struct Case {
    const char* what;
    Vec3 to;
    float vx, vy, vz;
  };
  // With an apex of 22 and gravity of -18, the upward speed is sqrt(2 * 18 * 22), about 28.14, and
  // the rise takes sqrt(2 * 22 / 18), about 1.56 s. Back at launch height the fall takes as long,
  // so 30 ahead needs 30 / 3.13 = 9.59. For a target 6 lower the fall is 28 high and takes about
  // 1.76 s.
  const float vy = std::sqrt(792.0f), rise = std::sqrt(22.0f / 9);
  const Case cases[] = {
      {"30 ahead at launch height", {0, 0, 30}, 0, vy, 30 / (2 * rise)},
      {"straight below", {0, -10, 0}, 0, vy, 0},
      {"ahead and to the side, lower",
       {6, -6, 24},
       6 / (rise + std::sqrt(56.0f / 18)),
       vy,
       24 / (rise + std::sqrt(56.0f / 18))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto v = game::BallisticVelocity({0, 0, 0}, c.to, 22, -18);
    ASSERT_TRUE(v);
    EXPECT_NEAR(v->x, c.vx, 1e-3);
    EXPECT_NEAR(v->y, c.vy, 1e-3);
    EXPECT_NEAR(v->z, c.vz, 1e-3);
  }
  EXPECT_NEAR(game::BallisticVelocity({0, 0, 0}, {0, 0, 30}, 22, -18)->z, 9.59f, 0.01f);
}

TEST(BallisticArc, ATargetAtTheApexIsReachedThere) {
  // No fall after the rise: the whole flight is the rise time.
  auto v = game::BallisticVelocity({0, 0, 0}, {5, 22, 5}, 22, -18);
  ASSERT_TRUE(v);
  float rise = std::sqrt(44.0f / 18.0f);
  EXPECT_NEAR(v->y, std::sqrt(792.0f), 1e-3);
  EXPECT_NEAR(v->x, 5 / rise, 1e-3);
  EXPECT_NEAR(v->z, 5 / rise, 1e-3);
}

// The limit lies exactly at the apex: a target at 22 is accepted in the test above and one at
// 22.01 is refused here. An apex height of 0 is refused even for a target below the start, and so
// is a gravity that is not a number, for which every ordered comparison is false.
TEST(BallisticArc, NoArcWithoutDownwardGravityOrForATargetAboveTheApex) {
  struct Case {
    const char* what;
    float dy, h, g;
  };
  const Case cases[] = {{"target above the apex", 30, 22, -18},
                        {"target just above the apex", 22.01f, 22, -18},
                        {"no gravity", 0, 22, 0},
                        {"gravity upward", 0, 22, 18},
                        {"no apex height", -1, 0, -18},
                        {"gravity not a number", 0, 22, NAN}};
  for (const Case& c : cases)
    EXPECT_FALSE(game::BallisticVelocity({0, 0, 0}, {5, c.dy, 5}, c.h, c.g)) << c.what;
}

// Steps the physics through a whole flight, so it checks that the computed velocity and the
// world's gravity fit together.
TEST(Launchers, ALaunchedBodyLandsOnItsTarget) {
  Throw t({0, 1, 0}, {4, 1, 30});
  SceneObject& launcherObj = t.rt.CreateObject("Launcher");
  auto& launcher = launcherObj.AddComponent<game::AgentLauncher>();
  launcher.arrow = &t.body;
  launcher.target = &t.target;
  t.rt.Frame(0.02);
  EXPECT_FALSE(t.body.useGravity) << "weightless until thrown";
  t.rt.Frame(0.02);
  EXPECT_EQ(t.thrown.Position(), (Vec3{0, 1, 0}));

  launcher.Launch();
  EXPECT_EQ(t.rt.Physics().Gravity(), (Vec3{0, -18, 0})) << "the launch sets the world's gravity";
  EXPECT_TRUE(t.body.useGravity);
  const float flight = 2 * std::sqrt(22.0f / 9);
  float apex = 0;
  // The flight of about 3.13 s comes to 156 frames of 0.02 s, after which the body should be at
  // the target.
  int steps = static_cast<int>(std::round(flight / 0.02f));
  for (int i = 0; i < steps; ++i) {
    t.rt.Frame(0.02);
    apex = std::max(apex, t.thrown.Position().y);
  }
  // The apex height counts from the launch point, so a start at y = 1 peaks near 23. The
  // tolerances leave room for the error of moving in fixed steps.
  EXPECT_NEAR(apex, 23, 0.6f);
  EXPECT_NEAR(t.thrown.Position().x, 4, 0.2f);
  EXPECT_NEAR(t.thrown.Position().z, 30, 0.4f);
  EXPECT_NEAR(t.thrown.Position().y, 1, 0.8f);

  // A second launch starts a new arc from where the body is now.
  Vec3 first = t.body.velocity;
  launcher.Launch();
  // The sideways part changes because the body now starts almost on its target. The upward part is
  // the same again, as it depends on apex height and gravity alone.
  EXPECT_NE(t.body.velocity, first);
  EXPECT_NEAR(t.body.velocity.y, std::sqrt(792.0f), 1e-3);
}

// The target is 30 up and the apex 22, so there is no arc. Repeated refusals are logged once, and
// a successful throw makes the next refusal count as new.
TEST(Launchers, WithoutAnArcNothingIsThrownAndOneLineSaysWhich) {
  Throw t({0, 0, 0}, {0, 30, 10});
  SceneObject& launcherObj = t.rt.CreateObject("GiantLauncher");
  auto& launcher = launcherObj.AddComponent<game::ArrowLauncher>();
  launcher.arrow = &t.body;
  launcher.target = &t.target;
  t.rt.Frame(0.02);
  Vec3 gravityBefore = t.rt.Physics().Gravity();
  launcher.Launch();
  launcher.Launch();
  EXPECT_EQ(t.body.velocity, (Vec3{}));
  EXPECT_FALSE(t.body.useGravity);
  // The arc has to be worked out before the world is touched, or a refused launch would change
  // gravity for all other bodies.
  EXPECT_EQ(t.rt.Physics().Gravity(), gravityBefore);
  EXPECT_EQ(t.rt.GetLog().CountContaining("ArrowLauncher on \"GiantLauncher\": no arc"), 1u);
  t.rt.Frame(0.02);
  EXPECT_EQ(t.thrown.Position(), (Vec3{})) << "it hangs where it was";

  // Gravity that is not downward is refused too; the log stays quiet until a launch succeeds.
  t.target.SetPosition({0, 0, 10});
  // A different reason for refusal, but still no throw in between, so the count of log lines stays
  // at 1.
  launcher.gravity = 5;
  launcher.Launch();
  EXPECT_EQ(t.body.velocity, (Vec3{}));
  EXPECT_EQ(t.rt.GetLog().CountContaining("no arc"), 1u);
  launcher.gravity = -18;
  launcher.Launch();
  EXPECT_GT(t.body.velocity.y, 0);
  t.target.SetPosition({0, 40, 10});
  launcher.Launch();
  EXPECT_EQ(t.rt.GetLog().CountContaining("no arc"), 2u) << "a new refusal after a throw is reported";
}

// B throws the giant's body and V makes the archer shoot. Both launchers live in one runtime, so a
// key that reached the wrong one would show.
TEST(Launchers, TheKeyboardHooksFireTheGiantLauncherAndTheArcher) {
  Runtime rt;
  SceneObject& body = rt.CreateObject("GiantBody");
  auto& giantBody = body.AddComponent<Body>();
  SceneObject& target = rt.CreateObject("Landing");
  target.SetPosition({0, 0, 30});
  auto& giant = rt.CreateObject("Giant").AddComponent<game::ArrowLauncher>();
  giant.arrow = &giantBody;
  giant.target = &target;
  SceneObject& tmpl = rt.CreateTemplate("Arrow");
  tmpl.SetPosition({0, 6, 50});
  // The template's gravity is off, so the template itself does not fall while the test steps
  // frames.
  tmpl.AddComponent<Body>().useGravity = false;
  auto& archer = rt.CreateObject("Archer").AddComponent<game::LauncherShootingEnemy>();
  archer.arrow2 = tmpl.GetComponent<Body>();
  archer.target = &target;
  rt.Frame(1.0 / 60);
  EXPECT_EQ(game::ArrowLauncher::Instance(rt), &giant);

  rt.Frame(1.0 / 60);
  EXPECT_EQ(giantBody.velocity, (Vec3{})) << "no key, no throw";
  rt.GetInput().QueueKey(platform::Key::B, true);
  rt.Frame(1.0 / 60);
  EXPECT_GT(giantBody.velocity.y, 0);
  EXPECT_FALSE(archer.arrow) << "B is the giant's key only";

  rt.GetInput().QueueKey(platform::Key::V, true);
  rt.Frame(1.0 / 60);
  EXPECT_EQ(rt.GetLog().CountContaining("Called"), 1u);
  ASSERT_TRUE(archer.arrow);
  EXPECT_NE(&archer.arrow->Owner(), &tmpl) << "a fresh copy flies, the template stays";
  EXPECT_FALSE(archer.arrow->Owner().IsTemplate());
  // The template waits at z = 50 and the target stands at z = 30, so the copy has to fly toward
  // smaller z.
  EXPECT_LT(archer.arrow->velocity.z, 0) << "back toward the target";
  rt.GetInput().QueueKey(platform::Key::V, false);
  rt.Frame(1.0 / 60);
  EXPECT_EQ(rt.GetLog().CountContaining("Called"), 1u) << "held is not went down";
}

// The timer runs down while the leader's isShooting is up and is otherwise left alone, neither
// running nor reset.
TEST(Launchers, TheArcherCountsDownOnlyWhileTheShootingFlagIsUp) {
  Runtime rt;
  rt.SetMaxFrameDuration(0.25f);
  auto& leader = rt.CreateObject("Leader").AddComponent<game::RunningPlayer>();
  SceneObject& target = rt.CreateObject("Squad");
  SceneObject& tmpl = rt.CreateTemplate("Arrow");
  tmpl.SetPosition({0, 6, 40});
  tmpl.AddComponent<Body>();
  auto& archer = rt.CreateObject("Archer").AddComponent<game::LauncherShootingEnemy>();
  archer.arrow2 = tmpl.GetComponent<Body>();
  archer.target = &target;
  archer.timer = 0.5f;
  int shots = 0;
  platform::Ref<Body> last;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      rt.Frame(0.125);
      // A shot is recognised by the archer's arrow pointing to a new body, since each shot flies
      // its own copy.
      if (archer.arrow.Get() != last.Get()) {
        ++shots;
        last = archer.arrow.Get();
      }
    }
  };
  frames(20);
  EXPECT_EQ(shots, 0);
  EXPECT_FLOAT_EQ(archer.timer, 0.5f) << "the countdown keeps its time while the flag is down";

  leader.isShooting = true;
  // 0.5 s of countdown in four frames, the shot on the fifth, then every five frames.
  frames(4);
  EXPECT_EQ(shots, 0);
  frames(1);
  EXPECT_EQ(shots, 1);
  // After the first shot on frame 5, the next two fall on frames 10 and 15, which makes three in
  // all.
  frames(10);
  EXPECT_EQ(shots, 3);
  // The original delay is kept apart from the running timer, so each shot can start the countdown
  // afresh from 0.5.
  EXPECT_FLOAT_EQ(archer.OrgTimer(), 0.5f);

  leader.isShooting = false;
  frames(3);
  // Read after the flag has been down for some frames, and compared after 20 more, which would be
  // enough for four shots if the countdown still ran.
  float held = archer.timer;
  frames(20);
  EXPECT_EQ(shots, 3);
  EXPECT_FLOAT_EQ(archer.timer, held);

  // Raised again with the countdown run out: it fires at once.
  archer.timer = 0;
  leader.isShooting = true;
  frames(1);
  EXPECT_EQ(shots, 4);
}

// A missing body or target is reported at each launch, unlike a missing arc, which is reported
// once until a throw succeeds.
TEST(Launchers, WithoutABodyOrATargetNothingIsThrownAndEachLaunchSaysWhatIsMissing) {
  enum class Kind { Agent, Giant, Archer };
  struct Case {
    Kind kind;
    bool body, target;
    const char* line;
  };
  const Case cases[] = {
      {Kind::Agent, false, true, "AgentLauncher on \"L\": no arrow or target set, not launched"},
      {Kind::Giant, true, false, "ArrowLauncher on \"L\": no arrow or target set, not launched"},
      {Kind::Archer, false, true,
       "LauncherShootingEnemy on \"L\": no arrow template or target set, not launched"},
      {Kind::Archer, true, false,
       "LauncherShootingEnemy on \"L\": no arrow template or target set, not launched"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Throw t({0, 0, 0}, {0, 0, 30});
    t.body.useGravity = false;  // so that only a launch could move it
    SceneObject& tmpl = t.rt.CreateTemplate("Arrow");
    tmpl.AddComponent<Body>();
    SceneObject& o = t.rt.CreateObject("L");
    // The archer is given the template's body, because it copies what it throws; the other two get
    // the body that is to fly.
    Body* body = c.body ? (c.kind == Kind::Archer ? tmpl.GetComponent<Body>() : &t.body) : nullptr;
    SceneObject* target = c.target ? &t.target : nullptr;
    // Wraps the three launcher types, which are used here without a common base, in one call. The
    // lambdas hold references to components owned by the runtime, so they must not be called after
    // t is gone.
    std::function<void()> launch;
    if (c.kind == Kind::Agent) {
      auto& l = o.AddComponent<game::AgentLauncher>();
      l.arrow = body, l.target = target;
      launch = [&l] { l.Launch(); };
    } else if (c.kind == Kind::Giant) {
      auto& l = o.AddComponent<game::ArrowLauncher>();
      l.arrow = body, l.target = target;
      launch = [&l] { l.Launch(); };
    } else {
      auto& l = o.AddComponent<game::LauncherShootingEnemy>();
      l.arrow2 = body, l.target = target;
      launch = [&l] { l.Launch(); };
    }
    t.rt.Frame(0.02);
    Vec3 gravityBefore = t.rt.Physics().Gravity();
    // The number of bodies shows whether the archer made a copy before it noticed that something
    // was missing.
    size_t objectsBefore = t.rt.FindObjectsOfType<Body>().size();
    launch();
    launch();
    EXPECT_EQ(t.rt.GetLog().CountContaining(c.line), 2u) << "every refused launch says so";
    EXPECT_EQ(t.rt.GetLog().CountContaining("no arc"), 0u);
    EXPECT_EQ(t.body.velocity, (Vec3{}));
    EXPECT_FALSE(t.body.useGravity);
    EXPECT_EQ(t.rt.Physics().Gravity(), gravityBefore);
    EXPECT_EQ(t.rt.FindObjectsOfType<Body>().size(), objectsBefore) << "no arrow copy";
  }
}
