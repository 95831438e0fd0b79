/*
 * Checks how a camera maps world points to screen pixels and back, and which camera a runtime
 * treats as its main one. The projection tests share a fixture with a camera at the origin looking
 * along +z, on a screen whose centre is (225, 400), with y growing upwards. A projected point
 * carries its depth along the view in z, in world units, negative behind the camera. The remaining
 * tests switch cameras and their objects on and off and ask again for the main camera after each
 * change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"

namespace {
using namespace platform;

// The members build on one another in order: the runtime first, then the object it creates, then
// the camera on that object. Reordering them would use the runtime before it exists.
struct CameraFixture : ::testing::Test {
  Runtime rt;  // screen 450 x 800
  SceneObject& rig = rt.CreateObject("Main Camera");
  Camera& cam = rig.AddComponent<Camera>();
};

TEST_F(CameraFixture, ProjectsAheadToTheCentreRightToRightUpToUp) {
  struct Case {
    const char* name;
    Vec3 world;
    int xSide;  // -1 left of centre, 0 on it, 1 right
    int ySide;  // -1 below, 0 on it, 1 above
  };
  const Case cases[] = {
      {"ahead", {0, 0, 10}, 0, 0}, {"right", {2, 0, 10}, 1, 0},  {"left", {-2, 0, 10}, -1, 0},
      {"up", {0, 2, 10}, 0, 1},    {"down", {0, -2, 10}, 0, -1}, {"up right", {1, 1, 5}, 1, 1},
  };
  // Turns a pixel coordinate into a side of the centre, taking anything within a thousandth of a
  // pixel as being on it, so that rounding does not count as a side.
  auto side = [](float v, float centre) { return std::fabs(v - centre) < 1e-3f ? 0 : (v > centre ? 1 : -1); };
  for (const Case& c : cases) {
    Vec3 s = cam.WorldToScreen(c.world);
    EXPECT_EQ(side(s.x, 225), c.xSide) << c.name << " x=" << s.x;
    EXPECT_EQ(side(s.y, 400), c.ySide) << c.name << " y=" << s.y;
    EXPECT_NEAR(s.z, c.world.z, 1e-4f) << c.name;
  }
}

TEST_F(CameraFixture, ProjectionMatchesTheFieldOfViewAndAspect) {
  cam.fieldOfView = 90;  // tan(45) = 1: at depth 10 the screen spans 10 up and 10 down
  Vec3 top = cam.WorldToScreen({0, 10, 10});
  // 10 up at depth 10 gives a slope of 1, the edge of the view: 400 + 400 x 1 = 800.
  EXPECT_NEAR(top.y, 800, 1e-2f);
  EXPECT_NEAR(top.x, 225, 1e-2f);
  // Width spans aspect x height: 450/800 x 10 to the right edge.
  Vec3 edge = cam.WorldToScreen({10 * 450.0f / 800.0f, 0, 10});
  EXPECT_NEAR(edge.x, 450, 1e-2f);
  Vec3 half = cam.WorldToScreen({0, -5, 20});
  // 5 down at depth 20 is a slope of -0.25, a quarter of the half height below the centre: 400 -
  // 100 = 300.
  EXPECT_NEAR(half.y, 400 - 400 * 0.25f, 1e-2f);
}

TEST_F(CameraFixture, FollowsItsObjectsPlacementAndGivesNegativeDepthBehind) {
  rig.SetPosition({0, 5, -10});
  rig.SetEulerAngles({0, 90, 0});  // now looking along +x
  Vec3 ahead = cam.WorldToScreen({20, 5, -10});
  EXPECT_NEAR(ahead.x, 225, 1e-2f);
  EXPECT_NEAR(ahead.y, 400, 1e-2f);
  // The point is at x = 20 and the camera at x = 0, so the depth is 20 along the turned view, not
  // the world z.
  EXPECT_NEAR(ahead.z, 20, 1e-4f);
  // Looking along +x, world -z is on the right.
  EXPECT_GT(cam.WorldToScreen({20, 5, -12}).x, 225);
  Vec3 behind = cam.WorldToScreen({-3, 5, -10});
  EXPECT_NEAR(behind.z, -3, 1e-4f);
  // One unit straight above the camera, so its depth is exactly 0. Dividing by that depth would
  // give an infinite y; the result must stay finite.
  Vec3 inPlane = cam.WorldToScreen({0, 6, -10});
  EXPECT_TRUE(std::isfinite(inPlane.x) && std::isfinite(inPlane.y));
  EXPECT_EQ(inPlane.z, 0);
}

// Goes from world to screen and back to a ray, with the camera both moved and tilted so that an
// error in either placement or rotation shows.
TEST_F(CameraFixture, RaysThroughAProjectedPointPassThroughIt) {
  rig.SetPosition({1, 8, -6});
  rig.SetEulerAngles({30, 10, 0});
  for (Vec3 p : {Vec3{0, 0, 10}, Vec3{3, 1, 4}, Vec3{-2, 2, 20}}) {
    Vec3 s = cam.WorldToScreen(p);
    ASSERT_GT(s.z, 0);
    // The depth is dropped here: a pixel alone fixes a direction, not a distance.
    Ray ray = cam.ScreenToWorldRay({s.x, s.y});
    Vec3 toPoint = (p - ray.origin).Normalized();
    // Both vectors have length 1, so their dot product is 1 when they point the same way and falls
    // below it as they part.
    EXPECT_NEAR(Dot(toPoint, ray.direction), 1.0f, 1e-4f);
    EXPECT_NEAR(ray.direction.Length(), 1.0f, 1e-5f);
  }
}

TEST(CameraMain, PrefersTheTaggedCameraThenTheFirstEnabledOne) {
  Runtime rt;
  EXPECT_EQ(Camera::Main(rt), nullptr);
  Camera& first = rt.CreateObject("Overview").AddComponent<Camera>();
  Camera& second = rt.CreateObject("Other").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(rt), &first);

  SceneObject& rig = rt.CreateObject("Main Camera");
  rig.SetTag("MainCamera");
  Camera& tagged = rig.AddComponent<Camera>();
  // The tagged camera was created last and still wins over the two before it.
  EXPECT_EQ(Camera::Main(rt), &tagged);

  // Camera rigs are switched by activation.
  rig.SetActive(false);
  EXPECT_EQ(Camera::Main(rt), &first);
  // Disables the component while its object stays active, the other way in which a camera drops
  // out of the choice.
  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(rt), &second);
  rt.DestroyImmediate(&second.Owner());
  // The first camera is disabled, the second destroyed and the tagged one inactive, so there is
  // none left to pick.
  EXPECT_EQ(Camera::Main(rt), nullptr);
  rig.SetActive(true);
  EXPECT_EQ(Camera::Main(rt), &tagged);
}

}  // namespace

namespace {

// Rigs switched by activation: the drawn camera is the one Main picks, and projections follow it.
TEST(CameraRigs, MainFollowsActivationAndEachRigProjectsFromItsOwnPlacement) {
  Runtime rt;
  SceneObject& run = rt.CreateObject("RunCam");
  run.SetTag("MainCamera");
  run.SetPosition({0, 5, -10});
  Camera& runCam = run.AddComponent<Camera>();
  SceneObject& fight = rt.CreateObject("FightCam");
  fight.SetPosition({8, 3, 20});
  fight.SetEulerAngles({0, -90, 0});  // looking along -x
  Camera& fightCam = fight.AddComponent<Camera>();
  fight.SetActive(false);
  SceneObject& third = rt.CreateObject("ThirdCam");
  Camera& thirdCam = third.AddComponent<Camera>();
  third.SetActive(false);

  struct Case {
    const char* step;
    std::function<void()> change;
    Camera* expected;
  };
  // The steps build on each other and must stay in this order: each expected camera depends on
  // what the earlier steps switched on or off.
  const Case cases[] = {
      {"only the running rig is on", [] {}, &runCam},
      {"fight rig on too: the tagged one wins", [&] { fight.SetActive(true); }, &runCam},
      {"running rig off", [&] { run.SetActive(false); }, &fightCam},
      {"fight camera disabled", [&] { fightCam.SetEnabled(false); }, nullptr},
      {"third rig on", [&] { third.SetActive(true); }, &thirdCam},
      {"fight camera enabled again: creation order", [&] { fightCam.SetEnabled(true); }, &fightCam},
      {"back to running", [&] { run.SetActive(true); }, &runCam},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    c.change();
    EXPECT_EQ(Camera::Main(rt), c.expected);
  }
  // The same point lands in the middle of the fight rig's view and far off the running rig's.
  Vec3 p{0, 3, 20};
  Vec3 onFight = fightCam.WorldToScreen(p);
  EXPECT_NEAR(onFight.x, 225, 1e-2f);
  EXPECT_NEAR(onFight.y, 400, 1e-2f);
  // The rig at x = 8 looks along -x, so a point at x = 0 with the same y and z lies 8 ahead, in
  // the centre.
  EXPECT_NEAR(onFight.z, 8, 1e-4f);
  Vec3 onRun = runCam.WorldToScreen(p);
  // From z = -10 to z = 20 is a depth of 30. The point is also 2 lower than this camera, which
  // puts it below the centre.
  EXPECT_NEAR(onRun.z, 30, 1e-4f);
  EXPECT_LT(onRun.y, 400);
}

}  // namespace
