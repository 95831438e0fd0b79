#include "PhysicsFixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, BodyFallsUnderGravityAndStopsOnASolidFloor) {
  SceneObject& floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});  // top at y = 0
  Vol(floor).SetTrigger(false);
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
    floor.GetComponent<TriggerVolume>()->SetTrigger(!c.solid);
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
  Vol(wall).SetTrigger(false);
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

TEST_F(PhysicsTest, ABodyMovesExactlyWhileItIsSwitchedOn) {
  // Ten steps on, ten off, ten on again, switched each way a body can be; it drifts at one unit
  // a second only while on. A body that starts off (as a squad's thrown bodies do) first moves
  // once switched on.
  struct Case {
    const char* name;
    bool startsOff;
    std::function<void(Runtime&, SceneObject& o, bool on)> set;
  };
  const Case cases[] = {
      {"the body's switch", false,
       [](Runtime&, SceneObject& o, bool on) { o.GetComponent<Body>()->SetEnabled(on); }},
      {"its object", false, [](Runtime&, SceneObject& o, bool on) { o.SetActive(on); }},
      {"its parent", false, [](Runtime&, SceneObject& o, bool on) { o.Parent()->SetActive(on); }},
      {"its object, off from the start", true, [](Runtime&, SceneObject& o, bool on) { o.SetActive(on); }},
      {"kinematic", false,
       [](Runtime&, SceneObject& o, bool on) { o.GetComponent<Body>()->isKinematic = !on; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime local;
    // A body registered before and one after, that keep moving throughout.
    SceneObject& before = local.CreateObject("Before");
    before.AddComponent<Body>().useGravity = false;
    SceneObject& holder = local.CreateObject("Holder");
    SceneObject& o = local.CreateObject("Mover", &holder);
    Body& b = o.AddComponent<Body>();
    b.useGravity = false;
    b.velocity = {1, 0, 0};
    SceneObject& after = local.CreateObject("After");
    after.AddComponent<Body>().useGravity = false;
    for (SceneObject* s : {&before, &after}) s->GetComponent<Body>()->velocity = {0, 0, 1};
    SceneObject* late = nullptr;
    if (c.startsOff) c.set(local, o, false);
    float x = 0;
    for (int phase = 0; phase < 3; ++phase) {
      bool on = phase != 1;
      if (phase > 0 || c.startsOff) c.set(local, o, on);
      if (phase == 1) {
        // The first body goes; the next one made takes its place in the world's tables.
        local.DestroyImmediate(&before);
        late = &local.CreateObject("Late");
        late->AddComponent<Body>().useGravity = false;
        late->GetComponent<Body>()->velocity = {0, 0, 1};
      }
      for (int i = 0; i < 10; ++i) {
        local.Frame(0.02);
        if (on) x += 0.02f;
        ASSERT_NEAR(o.Position().x, x, 1e-4f) << "phase " << phase << " step " << i;
      }
    }
    EXPECT_NEAR(after.Position().z, 0.02f * 30, 1e-4f);
    EXPECT_NEAR(late->Position().z, 0.02f * 20, 1e-4f);
  }
  // A copy of a template whose body waits on a child switched off, as a runner's thrown body.
  SceneObject& tpl = rt.CreateTemplate("Runner");
  SceneObject& thrown = rt.CreateObject("Throwable", &tpl);
  thrown.SetActive(false);
  Body& tb = thrown.AddComponent<Body>();
  tb.useGravity = false;
  tb.velocity = {1, 0, 0};
  SceneObject* child = rt.Spawn(tpl, {0, 0, 0}, Quat{}).FindChild("Throwable");
  ASSERT_NE(child, nullptr);
  Step();
  EXPECT_EQ(child->Position().x, 0);
  child->SetActive(true);
  Steps(2);
  EXPECT_NEAR(child->Position().x, 0.04f, 1e-5f);
  EXPECT_EQ(thrown.Position().x, 0);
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
  Vol(a).SetTrigger(false);
  Vol(b).SetTrigger(false);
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
