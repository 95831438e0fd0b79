#include "PhysicsFixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, BodyFallsUnderGravityAndStopsOnASolidFloor) {
  SceneObject& floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});  // top at y = 0
  Vol(floor).isTrigger = false;
  SceneObject& ball = Capsule("Ball", {0, 3, 0}, 0.5f, 1);  // a sphere: bottom at y = 2.5
  Body& body = ball.AddComponent<Body>();

  Step();
  EXPECT_NEAR(body.velocity.y, -9.81f * 0.02f, 1e-5f);
  EXPECT_NEAR(ball.Position().y, 3 - 9.81f * 0.02f * 0.02f, 1e-5f);

  Lines all;
  for (int i = 0; i < 150; ++i) {
    Lines l = Step();
    all.insert(all.end(), l.begin(), l.end());
  }
  // Touch once, to both, right after the contact enter; then it rests in contact.
  EXPECT_EQ(std::count(all.begin(), all.end(), "Ball touch Floor"), 1);
  EXPECT_EQ(std::count(all.begin(), all.end(), "Floor touch Ball"), 1);
  auto enter = std::find(all.begin(), all.end(), "Ball enter Floor");
  ASSERT_NE(enter, all.end());
  EXPECT_EQ(*(enter + 2), "Ball touch Floor");
  EXPECT_EQ(std::count(all.begin(), all.end(), "Ball exit Floor"), 0);
  EXPECT_NEAR(ball.Position().y, 0.5f, 0.01f);
  EXPECT_NEAR(body.velocity.y, 0, 0.25f);  // at most one step of gravity
  EXPECT_TRUE(rt.Physics().IsTouching(ball, floor));
  EXPECT_EQ(Step(), (Lines{"Floor stay Ball", "Ball stay Floor"}));
}

TEST_F(PhysicsTest, BodyFallsThroughATriggerAndStopsOnASolidBox) {
  struct Case {
    const char* name;
    bool solid;
    bool bodyIsBox;
  };
  for (Case c : {Case{"trigger floor", false, false}, Case{"solid floor, box body", true, true},
                 Case{"solid floor, capsule body", true, false}}) {
    SCOPED_TRACE(c.name);
    Runtime local;
    SceneObject& floor = local.CreateObject("Floor");
    floor.SetPosition({0, -0.5f, 0});
    floor.AddComponent<TriggerVolume>().SetBox({}, {4, 1, 4});
    floor.GetComponent<TriggerVolume>()->isTrigger = !c.solid;
    SceneObject& thing = local.CreateObject("Thing");
    thing.SetPosition({0, 1, 0});
    if (c.bodyIsBox)
      thing.AddComponent<TriggerVolume>().SetBox({}, {1, 1, 1});
    else
      thing.AddComponent<TriggerVolume>().SetCapsule({}, 0.5f, 1);
    thing.AddComponent<Body>();
    for (int i = 0; i < 100; ++i) local.Frame(0.02);
    if (c.solid)
      EXPECT_NEAR(thing.Position().y, 0.5f, 0.01f);
    else
      EXPECT_LT(thing.Position().y, -5);
  }
}

TEST_F(PhysicsTest, LandingOnASideSlidesWhileTheNormalPartStops) {
  SceneObject& wall = Box("Wall", {2, 0, 0}, {1, 10, 10});  // face at x = 1.5
  Vol(wall).isTrigger = false;
  SceneObject& ball = Capsule("Ball", {0, 0, 0}, 0.5f, 1);
  Body& body = ball.AddComponent<Body>();
  body.useGravity = false;
  body.velocity = {20, 0, 1};
  Steps(10);
  // The touch stops it dead.
  EXPECT_NEAR(ball.Position().x, 1.0f, 0.01f);
  EXPECT_EQ(body.velocity, Vec3{});
  // Pushed on along the wall and into it: the part into the wall goes, the rest slides.
  float z = ball.Position().z;
  body.velocity = {5, 0, 2};
  Steps(10);
  EXPECT_NEAR(ball.Position().x, 1.0f, 0.01f);
  EXPECT_NEAR(ball.Position().z, z + 10 * 2 * 0.02f, 1e-3f);
  EXPECT_NEAR(body.velocity.x, 0, 1e-4f);
}

TEST_F(PhysicsTest, KinematicAndDisabledBodiesStayWhereTheyArePut) {
  struct Case {
    const char* name;
    bool kinematic;
    bool enabled;
    bool gravity;
    Vec3 expected;
  };
  for (Case c :
       {Case{"kinematic", true, true, true, {1, 2, 3}}, Case{"disabled", false, false, true, {1, 2, 3}},
        Case{"no gravity, velocity only", false, true, false, {1 + 0.5f, 2, 3}}}) {
    SCOPED_TRACE(c.name);
    Runtime local;
    SceneObject& o = local.CreateObject("Body");
    o.SetPosition({1, 2, 3});
    Body& b = o.AddComponent<Body>();
    b.isKinematic = c.kinematic;
    b.useGravity = c.gravity;
    b.velocity = {0.5f, 0, 0};
    b.SetEnabled(c.enabled);
    for (int i = 0; i < 50; ++i) local.Frame(0.02);  // one second
    EXPECT_NEAR(o.Position().x, c.expected.x, 1e-3f);
    EXPECT_NEAR(o.Position().y, c.expected.y, 1e-3f);
    EXPECT_NEAR(o.Position().z, c.expected.z, 1e-3f);
  }
}

TEST_F(PhysicsTest, WorldGravityIsSharedAndSettable) {
  EXPECT_EQ(rt.Physics().Gravity(), (Vec3{0, -9.81f, 0}));
  rt.Physics().SetGravity({0, -18, 0});
  SceneObject& a = rt.CreateObject("A");
  SceneObject& b = rt.CreateObject("B");
  a.AddComponent<Body>();
  b.AddComponent<Body>().velocity = {0, 5, 0};
  Steps(50);
  EXPECT_NEAR(a.GetComponent<Body>()->velocity.y, -18, 1e-3f);
  EXPECT_NEAR(b.GetComponent<Body>()->velocity.y, -13, 1e-3f);
  // Semi-implicit Euler: y = sum of v_k dt.
  EXPECT_NEAR(a.Position().y, -18 * 0.02f * 0.02f * (50 * 51 / 2), 1e-3f);
}

TEST_F(PhysicsTest, BodyTouchingAnotherBodysSolidVolumeTellsBoth) {
  // Two bodies meet head on: both stop, each told once.
  SceneObject& a = Box("A", {-2, 0, 0});
  SceneObject& b = Box("B", {2, 0, 0});
  Vol(a).isTrigger = false;
  Vol(b).isTrigger = false;
  for (SceneObject* o : {&a, &b}) o->AddComponent<Body>().useGravity = false;
  a.GetComponent<Body>()->velocity = {5, 0, 0};
  b.GetComponent<Body>()->velocity = {-5, 0, 0};
  Lines all;
  for (int i = 0; i < 40; ++i) {
    Lines l = Step();
    all.insert(all.end(), l.begin(), l.end());
  }
  EXPECT_EQ(std::count(all.begin(), all.end(), "A touch B"), 1);
  EXPECT_EQ(std::count(all.begin(), all.end(), "B touch A"), 1);
  EXPECT_NEAR(b.Position().x - a.Position().x, 1.0f, 0.01f);
  EXPECT_EQ(a.GetComponent<Body>()->velocity, Vec3{});
}

}  // namespace
}  // namespace physics_test
