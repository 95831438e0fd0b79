#include <cmath>
#include <functional>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, EnterStayExitReachBothObjectsOncePerStep) {
  SceneObject& a = Box("A", {0, 0, 0});
  SceneObject& b = Box("B", {5, 0, 0});
  // Contacts reach disabled behaviours too.
  b.GetComponent<Recorder>()->SetEnabled(false);
  EXPECT_EQ(Step(), Lines{});
  b.SetPosition({0.9f, 0, 0});
  EXPECT_EQ(Step(), (Lines{"A enter B", "B enter A"}));
  EXPECT_EQ(rt.Physics().ContactCount(), 1u);
  EXPECT_TRUE(rt.Physics().IsTouching(a, b));
  EXPECT_EQ(Step(), (Lines{"A stay B", "B stay A"}));
  b.SetPosition({1.0f, 0, 0});  // faces touching still count
  EXPECT_EQ(Step(), (Lines{"A stay B", "B stay A"}));
  b.SetPosition({1.01f, 0, 0});
  EXPECT_EQ(Step(), (Lines{"A exit B", "B exit A"}));
  EXPECT_EQ(Step(), Lines{});
  EXPECT_EQ(rt.Physics().ContactCount(), 0u);
}

TEST_F(PhysicsTest, SwitchingOffEndsContactsSilentlyAndOnReportsEnterAnew) {
  SceneObject& a = Box("A", {0, 0, 0});
  Box("B", {0.5f, 0, 0});
  Step();
  Vol(a).SetEnabled(false);
  EXPECT_EQ(Step(), Lines{});
  EXPECT_EQ(rt.Physics().ContactCount(), 0u);
  Vol(a).SetEnabled(true);
  EXPECT_EQ(Step(), (Lines{"A enter B", "B enter A"}));
  // Off and on again between two steps: still a new entry, never a stay.
  Vol(a).SetEnabled(false);
  Vol(a).SetEnabled(true);
  EXPECT_EQ(Step(), (Lines{"A enter B", "B enter A"}));
  EXPECT_EQ(Step(), (Lines{"A stay B", "B stay A"}));
}

TEST_F(PhysicsTest, DeactivatingOrDestroyingEndsContactsWithoutExit) {
  enum class How { Deactivate, DeactivateParent, Destroy, DestroyImmediate };
  for (How how : {How::Deactivate, How::DeactivateParent, How::Destroy, How::DestroyImmediate}) {
    SCOPED_TRACE(static_cast<int>(how));
    Runtime local;
    Journal j;
    auto make = [&](const char* name, Vec3 p, SceneObject* parent) -> SceneObject& {
      SceneObject& o = local.CreateObject(name, parent);
      o.SetPosition(p);
      o.AddComponent<Recorder>().journal = &j;
      o.AddComponent<TriggerVolume>();
      return o;
    };
    SceneObject& holder = local.CreateObject("Holder");
    SceneObject& a = make("A", {0, 0, 0}, &holder);
    make("B", {0.5f, 0, 0}, nullptr);
    local.Frame(0.02);
    ASSERT_EQ(local.Physics().ContactCount(), 1u);
    switch (how) {
      case How::Deactivate:
        a.SetActive(false);
        break;
      case How::DeactivateParent:
        holder.SetActive(false);
        break;
      case How::Destroy:
        local.Destroy(&a);
        break;
      case How::DestroyImmediate:
        local.DestroyImmediate(&a);
        break;
    }
    if (how == How::Destroy) {
      // Still there until the frame ends: this frame's step finds it staying.
      EXPECT_EQ(local.Physics().ContactCount(), 1u);
      j.lines.clear();
      local.Frame(0.02);
      EXPECT_EQ(j.lines, (Lines{"A stay B", "B stay A"}));
    }
    EXPECT_EQ(local.Physics().ContactCount(), 0u);
    j.lines.clear();
    local.Frame(0.02);
    local.Frame(0.02);
    EXPECT_EQ(j.lines, Lines{});
    std::string why;
    EXPECT_TRUE(local.Physics().Validate(&why)) << why;
    if (how == How::Deactivate) {
      a.SetActive(true);
      local.Frame(0.02);
      EXPECT_EQ(j.lines, (Lines{"A enter B", "B enter A"}));
    }
  }
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhichPairsAreTested) {
  constexpr int kRunners = 8, kGates = 9;
  rt.Physics().SetLayerCollision(kRunners, kRunners, false);
  SceneObject& r1 = Capsule("R1", {0, 0, 0});
  SceneObject& r2 = Capsule("R2", {0.3f, 0, 0});
  SceneObject& gate = Box("Gate", {0, 0, 0.5f}, {4, 2, 0.2f});
  SceneObject& plain = Box("Plain", {-0.3f, 0, 0});
  r1.SetLayer(kRunners);
  r2.SetLayer(kRunners);
  gate.SetLayer(kGates);
  Step();
  struct Case {
    SceneObject* a;
    SceneObject* b;
    bool touching;
  };
  for (Case c : {Case{&r1, &r2, false}, Case{&r1, &gate, true}, Case{&r2, &gate, true},
                 Case{&r1, &plain, true}, Case{&plain, &gate, true}})
    EXPECT_EQ(rt.Physics().IsTouching(*c.a, *c.b), c.touching) << c.a->Name() << "-" << c.b->Name();

  // Turning a pair off while it touches is an ordinary exit.
  rt.Physics().SetLayerCollision(kRunners, kGates, false);
  Lines lines = Step();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "R1 exit Gate"), lines.end());
  EXPECT_FALSE(rt.Physics().IsTouching(r1, gate));
  EXPECT_FALSE(rt.Physics().LayersCollide(kGates, kRunners));
  EXPECT_TRUE(rt.Physics().LayersCollide(kGates, kGates));
}

TEST_F(PhysicsTest, TheSweepTurnsToTheAxisWithFewestPairsAndMissesNoContact) {
  // A squad between two walls as long as the track: along the track every runner meets both
  // walls, across it only the edge does. The sweep turns across, and back along the track
  // once the walls lie across it. Whatever the axis, every wall contact is found.
  constexpr int kRunners = 8, kWalls = 9, kSquad = 150;
  constexpr float kRadius = 0.3f, kHalfWidth = 1.25f, kMargin = 0.02f;
  rt.Physics().SetLayerCollision(kRunners, kRunners, false);
  SceneObject& squad = rt.CreateObject("Squad");
  std::vector<Vec3> slots;
  std::vector<SceneObject*> runners;
  for (int i = 0; i < kSquad; ++i) {
    float r = 0.65f * std::sqrt(static_cast<float>(i + 1)), a = 2.4f * static_cast<float>(i + 1);
    slots.push_back({r * std::cos(a), 0, r * std::sin(a)});
    SceneObject& o = Object("R" + std::to_string(i), {}, &squad);
    o.SetLocalPosition(slots.back());
    o.SetLayer(kRunners);
    o.AddComponent<TriggerVolume>().SetCapsule({0, 0.7f, 0}, kRadius, 1.4f);
    runners.push_back(&o);
  }
  SceneObject* walls[2];
  for (int side = 0; side < 2; ++side) {
    walls[side] =
        &Box(side ? "Right" : "Left", {side ? 6.0f : -6.0f, 0.75f, 200}, {2 * kHalfWidth, 1.5f, 400});
    walls[side]->SetLayer(kWalls);
  }
  Vec3 at{};
  bool across = false;  // the walls lie across the track
  auto check = [&](int step) {
    for (size_t i = 0; i < runners.size(); ++i)
      for (SceneObject* wall : walls) {
        Vec3 p = at + slots[i], w = wall->Position();
        float gap = across ? std::fabs(p.z - w.z) - (kHalfWidth + kRadius)
                           : std::fabs(p.x - w.x) - (kHalfWidth + kRadius);
        if (std::fabs(gap) < kMargin) continue;  // too close to call in floats
        EXPECT_EQ(rt.Physics().IsTouching(*runners[i], *wall), gap < 0)
            << "step " << step << ", " << runners[i]->Name() << " and " << wall->Name();
      }
  };
  int touchedAlong = 0, pairsAlong = 0;
  for (int step = 0; step < 48; ++step) {
    at = {0.3f * std::sin(0.2f * static_cast<float>(step)), 0, 20 + 0.37f * static_cast<float>(step)};
    squad.SetPosition(at);
    Step();
    check(step);
    const auto& stats = rt.Physics().LastStepStats();
    if (step == 0) {
      EXPECT_EQ(stats.sweepAxis, 2);
      pairsAlong = stats.candidatePairs;
      touchedAlong = stats.narrowTests;
    }
  }
  EXPECT_GE(pairsAlong, 2 * kSquad);  // and the two new walls, once
  EXPECT_EQ(rt.Physics().LastStepStats().sweepAxis, 0);
  // The same pairs whose boxes overlap are tested exactly, from far fewer met on the way.
  EXPECT_LT(rt.Physics().LastStepStats().candidatePairs, pairsAlong / 2);
  EXPECT_GT(touchedAlong, 0);

  across = true;
  for (int side = 0; side < 2; ++side) {
    walls[side]->SetPosition({0, 0.75f, at.z + (side ? 6.0f : -6.0f)});
    Vol(*walls[side]).SetBox({}, {400, 1.5f, 2 * kHalfWidth});
  }
  for (int step = 48; step < 96; ++step) {
    at.x = 0.3f * std::sin(0.2f * static_cast<float>(step));
    squad.SetPosition(at);
    Step();
    check(step);
  }
  EXPECT_EQ(rt.Physics().LastStepStats().sweepAxis, 2);
  EXPECT_LT(rt.Physics().LastStepStats().candidatePairs, kSquad);
}

TEST_F(PhysicsTest, BadLayersAreReportedAndSafe) {
  rt.Physics().SetLayerCollision(3, 40, false);
  EXPECT_TRUE(rt.GetLog().Contains("layers 3 and 40 must both be in 0..31"));
  SceneObject& a = Box("A", {0, 0, 0});
  Box("B", {0.5f, 0, 0});
  a.SetLayer(-2);
  Step();
  Step();
  EXPECT_EQ(rt.GetLog().CountContaining("TriggerVolume on \"A\": layer -2 is outside 0..31"), 1u);
  EXPECT_EQ(rt.Physics().ContactCount(), 1u);  // treated as layer 0

  // A negative size is named once and read as its absolute value.
  SceneObject& c = Box("C", {10, 0, 0}, {-2, 1, 1});
  Box("D", {11.4f, 0, 0}, {1, 1, 1});
  Step();
  Step();
  EXPECT_EQ(rt.GetLog().CountContaining("TriggerVolume on \"C\": negative size"), 1u);
  EXPECT_TRUE(rt.Physics().IsTouching(c, *rt.FindObject("D")));
}

TEST_F(PhysicsTest, NegativeCapsuleAndBoxFieldsAreNamedOnceAndReadAsAbsolute) {
  // A capsule's radius or a box's width, first as made and then after an edit two steps on;
  // the other volume touches it only by the absolute sizes.
  struct Case {
    const char* what;
    bool capsule;
    float first, later, height;
    int named;
  };
  const Case cases[] = {
      {"negative radius", true, -1, -1, 2, 1},
      {"negative height", true, 1, 1, -4, 1},
      {"radius made negative", true, 1, -1, 2, 1},
      {"width made negative", false, 4, -4, 1, 1},
      {"all fine", true, 1, 1, 2, 0},
  };
  int at = 0;
  for (const Case& c : cases) {
    const std::string name = "V" + std::to_string(at);
    const Vec3 pos{20.0f * static_cast<float>(at++), 0, 0};
    SceneObject& v = Object(name, pos);
    TriggerVolume& vol = v.AddComponent<TriggerVolume>();
    auto make = [&](float size) {
      if (c.capsule)
        vol.SetCapsule({}, size, c.height);
      else
        vol.SetBox({}, {size, 1, 1});
    };
    make(c.first);
    SceneObject& other = Box(name + "'", pos + Vec3{c.capsule ? 1.5f : 2.3f, 0, 0});
    const std::string named = "TriggerVolume on \"" + name + "\": negative";
    Steps(2);
    EXPECT_EQ(rt.GetLog().CountContaining(named), c.first < 0 || c.height < 0 ? 1u : 0u) << c.what;
    make(c.later);
    Steps(2);
    EXPECT_EQ(rt.GetLog().CountContaining(named), static_cast<size_t>(c.named)) << c.what;
    EXPECT_TRUE(rt.Physics().IsTouching(v, other)) << c.what;
  }
}

TEST_F(PhysicsTest, OrientedBoxesScaleAndRotateWithTheirObject) {
  // A 45-degree yaw turns a 2 x 2 box into a diamond: (1.05, 0, 1.05) is inside its bounds
  // but outside the box, and inside the unturned box.
  struct Case {
    const char* name;
    Vec3 euler;
    Vec3 probe;
    bool probeInBoxFrame;
    bool touching;
  };
  for (Case c : {Case{"corner, turned", {0, 45, 0}, {1.05f, 0, 1.05f}, false, false},
                 Case{"corner, straight", {0, 0, 0}, {1.05f, 0, 1.05f}, false, true},
                 Case{"tip, turned", {0, 45, 0}, {1.5f, 0, 0}, false, true},
                 Case{"tip, straight", {0, 0, 0}, {1.6f, 0, 0}, false, false},
                 Case{"pitched and rolled, on a face", {30, 20, 40}, {0, 1.05f, 0}, true, true},
                 Case{"pitched and rolled, off an edge", {30, 20, 40}, {1.2f, 1.2f, 0}, true, false}}) {
    SCOPED_TRACE(c.name);
    Runtime local;
    SceneObject& box = local.CreateObject("Box");
    box.AddComponent<TriggerVolume>().SetBox({}, {2, 2, 2});
    box.SetEulerAngles(c.euler);
    SceneObject& probe = local.CreateObject("Probe");
    probe.AddComponent<TriggerVolume>().SetBox({}, {0.2f, 0.2f, 0.2f});
    probe.SetPosition(c.probeInBoxFrame ? box.TransformPoint(c.probe) : c.probe);
    local.Frame(0.02);
    EXPECT_EQ(local.Physics().IsTouching(box, probe), c.touching);
  }
  // Lossy scale of the parent stretches the box; the centre offset is scaled and turned too.
  SceneObject& parent = rt.CreateObject("Parent");
  parent.SetLocalScale({4, 1, 1});
  SceneObject& child = Object("Child", {0, 0, 0}, &parent);
  child.AddComponent<TriggerVolume>().SetBox({0.5f, 0, 0}, {1, 1, 1});  // spans x 0..4 in the world
  SceneObject& probe = Box("Probe", {3.8f, 0, 0}, {0.2f, 0.2f, 0.2f});
  Step();
  EXPECT_TRUE(rt.Physics().IsTouching(child, probe));
  probe.SetPosition({4.2f, 0, 0});
  Step();
  EXPECT_FALSE(rt.Physics().IsTouching(child, probe));
}

TEST_F(PhysicsTest, AMovingCapsuleTakesEveryChangeOfScaleAndRadius) {
  // A runner-like capsule (radius 0.5) on a child of a holder that moves every step, and a
  // probe 1.4 to 2.4 across: touched once the radius reaches 1.5 in the world, and not once it
  // is back. Each change comes while the capsule is moving and after steps at the old size.
  struct Case {
    const char* what;
    std::function<void(SceneObject&holder, SceneObject&cap)> grow, shrink;
  };
  const Case cases[] = {
      {"its own scale",
       [](SceneObject&, SceneObject& cap) {
         cap.SetLocalScale({3, 1, 3});
       },
       [](SceneObject&, SceneObject& cap) {
         cap.SetLocalScale({1, 1, 1});
       }},
      {"the holder's scale",
       [](SceneObject& holder, SceneObject&) {
         holder.SetLocalScale({1, 1, 3});
       },
       [](SceneObject& holder, SceneObject&) {
         holder.SetLocalScale({1, 1, 1});
       }},
      {"a mirrored scale",
       [](SceneObject&, SceneObject& cap) {
         cap.SetLocalScale({-3, 1, 1});
       },
       [](SceneObject&, SceneObject& cap) {
         cap.SetLocalScale({-1, 1, 1});
       }},
      {"its radius", [](SceneObject&, SceneObject& cap) { Vol(cap).SetCapsule({}, 1.5f, 4); },
       [](SceneObject&, SceneObject& cap) { Vol(cap).SetCapsule({}, 0.5f, 4); }},
  };
  int at = 0;
  for (const Case& c : cases) {
    const Vec3 origin{0, 0, 50.0f * static_cast<float>(at++)};
    SceneObject& holder = Object("Holder", origin);
    SceneObject& cap = Object("Cap", origin, &holder);
    cap.AddComponent<TriggerVolume>().SetCapsule({}, 0.5f, 4);
    SceneObject& probe = Box("Probe", origin + Vec3{1.9f, 0, 0}, {1, 1, 4});
    auto move = [&](int steps) {
      for (int i = 0; i < steps; ++i) {
        holder.SetPosition(holder.Position() + Vec3{0, 0, 0.01f});
        Step();
      }
    };
    move(3);
    EXPECT_FALSE(rt.Physics().IsTouching(cap, probe)) << c.what;
    c.grow(holder, cap);
    move(2);
    EXPECT_TRUE(rt.Physics().IsTouching(cap, probe)) << c.what;
    c.shrink(holder, cap);
    move(2);
    EXPECT_FALSE(rt.Physics().IsTouching(cap, probe)) << c.what;
  }
}

TEST_F(PhysicsTest, CapsulesAreExactAgainstBoxesAndCapsules) {
  // Capsule radius 0.5, height 2 (segment y -0.5..0.5) at the origin.
  struct Case {
    const char* name;
    bool otherIsCapsule;
    Vec3 pos;
    Vec3 euler;  // of the capsule under test
    bool touching;
  };
  for (Case c : {
           Case{"box beside the side", false, {0.99f, 0, 0}, {}, true},
           Case{"box beyond the side", false, {1.01f, 0, 0}, {}, false},
           Case{"box on the cap", false, {0, 1.49f, 0}, {}, true},
           Case{"box over the cap", false, {0, 1.51f, 0}, {}, false},
           Case{"box past the cap's rim", false, {0.5f + 0.36f, 1.0f + 0.36f, 0}, {}, false},  // in bounds
           Case{"box by the cap's rim", false, {0.5f + 0.3f, 1.0f + 0.3f, 0}, {}, true},
           Case{"lying along x, reaches", false, {1.45f, 0, 0}, {0, 0, 90}, true},
           Case{"standing, misses", false, {1.45f, 0, 0}, {}, false},
           Case{"capsules side by side", true, {0.99f, 0, 0}, {}, true},
           Case{"capsules apart", true, {1.01f, 0, 0}, {}, false},
           Case{"capsules crossing", true, {0, 0, 0.9f}, {90, 0, 0}, true},
           Case{"tilted, end reaches", true, {1.34f, 0, 0}, {0, 0, 45}, true},
           Case{"tilted, end misses", true, {1.37f, 0, 0}, {0, 0, 45}, false},
       }) {
    SCOPED_TRACE(c.name);
    Runtime local;
    SceneObject& cap = local.CreateObject("Capsule");
    cap.AddComponent<TriggerVolume>().SetCapsule({}, 0.5f, 2);
    cap.SetEulerAngles(c.euler);
    SceneObject& other = local.CreateObject("Other");
    if (c.otherIsCapsule)
      other.AddComponent<TriggerVolume>().SetCapsule({}, 0.5f, 2);
    else
      other.AddComponent<TriggerVolume>().SetBox({}, {1, 1, 1});
    other.SetPosition(c.pos);
    local.Frame(0.02);
    EXPECT_EQ(local.Physics().IsTouching(cap, other), c.touching);
  }
}

TEST_F(PhysicsTest, StaticPairsAreNotTestedAgainButKeepTheirContact) {
  SceneObject& a = Box("A", {0, 0, 0});
  SceneObject& b = Box("B", {0.5f, 0, 0});
  Box("Far", {50, 0, 0});
  Step();
  EXPECT_EQ(rt.Physics().LastStepStats().narrowTests, 1);
  EXPECT_EQ(Step(), (Lines{"A stay B", "B stay A"}));
  EXPECT_EQ(rt.Physics().LastStepStats().staticVolumes, 3);
  EXPECT_EQ(rt.Physics().LastStepStats().narrowTests, 0);
  // A newly enabled volume gets its first test even though nothing moved.
  SceneObject& c = Box("C", {0, 0.5f, 0});
  Step();
  EXPECT_TRUE(rt.Physics().IsTouching(a, c));
  EXPECT_TRUE(rt.Physics().IsTouching(b, c));
  // Changing a volume's size counts as a move.
  Vol(b).SetBox({5, 0, 0}, Vol(b).size);
  EXPECT_EQ(Step(), (Lines{"A exit B", "B exit A", "A stay C", "C stay A", "B exit C", "C exit B"}));
}

TEST_F(PhysicsTest, AVolumeIsTestedAgainOnlyWhenWhatMakesItsShapeChanged) {
  struct Case {
    const char* what;
    std::function<void(SceneObject& holder, SceneObject& cap)> change;
    Lines reports;
    int staticVolumes;
  };
  const Case cases[] = {
      {"nothing", [](SceneObject&, SceneObject&) {}, {"Cap stay B", "B stay Cap"}, 2},
      {"the parent moves away",
       [](SceneObject& h, SceneObject&) {
         h.SetPosition({-5, 0, 0});
       },
       {"Cap exit B", "B exit Cap"},
       1},
      // Back where it was: the shape is made again and found the same, so it counts as still.
      {"the parent moves and comes back",
       [](SceneObject& h, SceneObject&) {
         h.SetPosition({-5, 0, 0});
         h.SetPosition({0, 0, 0});
       },
       {"Cap stay B", "B stay Cap"},
       2},
      // A capsule is the same shape however it turns about its own up axis.
      {"the capsule turns about its up axis",
       [](SceneObject&, SceneObject& c) {
         c.SetEulerAngles({0, 90, 0});
       },
       {"Cap stay B", "B stay Cap"},
       2},
      {"the capsule tips over toward the box",
       [](SceneObject&, SceneObject& c) {
         c.SetEulerAngles({0, 0, 90});
       },
       {"Cap stay B", "B stay Cap"},
       1},
      {"the capsule thins",
       [](SceneObject&, SceneObject& c) { Vol(c).SetCapsule(Vol(c).center, 0.1f, Vol(c).height); },
       {"Cap exit B", "B exit Cap"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime local;
    Journal j;
    SceneObject& holder = local.CreateObject("Holder");
    SceneObject& cap = local.CreateObject("Cap", &holder);
    cap.AddComponent<Recorder>().journal = &j;
    cap.AddComponent<TriggerVolume>().SetCapsule({}, 0.5f, 2);
    SceneObject& b = local.CreateObject("B");
    b.SetPosition({0.9f, 0, 0});
    b.AddComponent<Recorder>().journal = &j;
    b.AddComponent<TriggerVolume>();
    local.Frame(0.02);
    ASSERT_EQ(j.lines, (Lines{"Cap enter B", "B enter Cap"}));
    j.lines.clear();
    c.change(holder, cap);
    local.Frame(0.02);
    EXPECT_EQ(j.lines, c.reports);
    EXPECT_EQ(local.Physics().LastStepStats().staticVolumes, c.staticVolumes);
  }
}

TEST_F(PhysicsTest, AVolumeThatTurnedAsACapsuleIsTurnedInFullOnceItIsABox) {
  // While a volume is a capsule only its up axis follows its turns; as a box it needs all
  // three. Each state is checked against a world that starts in it.
  struct State {
    bool box;
    Vec3 euler;
  };
  const std::vector<Vec3> probes = {{1.05f, 0, 1.05f}, {1.5f, 0, 0},    {0, 0, 1.5f},
                                    {0, 1.05f, 1.05f}, {1.2f, 1.2f, 0}, {0.9f, 0.9f, 0.9f}};
  auto build = [&](Runtime& world, std::vector<SceneObject*>& probeObjects) -> SceneObject& {
    SceneObject& v = world.CreateObject("Volume");
    v.AddComponent<TriggerVolume>();
    for (Vec3 p : probes) {
      SceneObject& o = world.CreateObject("Probe");
      o.SetPosition(p);
      o.AddComponent<TriggerVolume>().SetBox({}, {0.2f, 0.2f, 0.2f});
      probeObjects.push_back(&o);
    }
    return v;
  };
  auto apply = [](SceneObject& v, const State& s) {
    if (s.box)
      Vol(v).SetBox({}, {2, 2, 2});
    else
      Vol(v).SetCapsule({}, 0.5f, 2);
    v.SetEulerAngles(s.euler);
  };
  auto touching = [](Runtime& world, SceneObject& v, const std::vector<SceneObject*>& probeObjects) {
    std::vector<bool> out;
    for (SceneObject* p : probeObjects) out.push_back(world.Physics().IsTouching(v, *p));
    return out;
  };
  struct Case {
    const char* name;
    std::vector<State> states;
  };
  const Case cases[] = {
      {"turned as a capsule, then a box", {{false, {}}, {false, {0, 45, 0}}, {true, {0, 45, 0}}}},
      {"a turned box, a capsule turned back, a box again", {{true, {0, 45, 0}}, {false, {}}, {true, {}}}},
      {"tipped as a capsule, then a box", {{false, {}}, {false, {30, 20, 40}}, {true, {30, 20, 40}}}},
      {"a box and turned in the same step", {{false, {}}, {true, {0, 45, 0}}}},
      {"a capsule turned, then a box turned further",
       {{true, {}}, {false, {0, 45, 0}}, {true, {30, 20, 40}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime world;
    std::vector<SceneObject*> probeObjects;
    SceneObject& v = build(world, probeObjects);
    for (size_t i = 0; i < c.states.size(); ++i) {
      SCOPED_TRACE("state " + std::to_string(i));
      apply(v, c.states[i]);
      world.Frame(0.02);
      Runtime fresh;
      std::vector<SceneObject*> freshProbes;
      SceneObject& f = build(fresh, freshProbes);
      apply(f, c.states[i]);
      fresh.Frame(0.02);
      EXPECT_EQ(touching(world, v, probeObjects), touching(fresh, f, freshProbes));
    }
  }
}

TEST_F(PhysicsTest, APileOfStillVolumesKeepsItsContactsInOrderWhileOneOfThemMoves) {
  // Pairs of still volumes keep their contact untested; the pairs of the one that moves are
  // tested again. Reports come in one order whichever way each pair was found.
  auto run = [](Vec3 moveTo) {
    Runtime local;
    Journal j;
    std::vector<SceneObject*> pile;
    for (int i = 0; i < 6; ++i) {
      SceneObject& o = local.CreateObject("V" + std::to_string(i));
      o.SetPosition({0, 0, static_cast<float>(i) * 0.01f});
      o.AddComponent<Recorder>().journal = &j;
      o.AddComponent<TriggerVolume>();
      pile.push_back(&o);
    }
    local.Frame(0.02);
    j.lines.clear();
    pile[2]->SetPosition(moveTo);
    local.Frame(0.02);
    EXPECT_EQ(local.Physics().LastStepStats().staticVolumes, 5);
    return j.lines;
  };
  Lines stays;
  for (int a = 0; a < 6; ++a)
    for (int b = a + 1; b < 6; ++b) {
      stays.push_back("V" + std::to_string(a) + " stay V" + std::to_string(b));
      stays.push_back("V" + std::to_string(b) + " stay V" + std::to_string(a));
    }
  EXPECT_EQ(run({0.1f, 0, 0}), stays);
  Lines away = stays;
  for (std::string& line : away)
    if (line.find("V2") != std::string::npos) line.replace(line.find("stay"), 4, "exit");
  EXPECT_EQ(run({10, 0, 0}), away);
}

TEST_F(PhysicsTest, ARowThatTurnsRoundKeepsEveryContact) {
  // Turning the row reverses (or, part way round, reshuffles) the order along the sweep axis.
  for (float degrees : {180.0f, 170.0f, 90.0f, 45.0f}) {
    SCOPED_TRACE(degrees);
    Runtime local;
    Journal j;
    SceneObject& row = local.CreateObject("Row");
    const int n = 60;
    for (int i = 0; i < n; ++i) {
      SceneObject& o = local.CreateObject("V" + std::to_string(i), &row);
      o.SetLocalPosition({0, 0, static_cast<float>(i) * 0.9f});
      o.AddComponent<Recorder>().journal = &j;
      o.AddComponent<TriggerVolume>().SetCapsule({}, 0.5f, 2);
    }
    local.Frame(0.02);
    ASSERT_EQ(local.Physics().ContactCount(), static_cast<size_t>(n - 1));
    for (int turn = 0; turn < 3; ++turn) {
      j.lines.clear();
      row.SetEulerAngles({0, degrees * static_cast<float>(turn + 1), 0});
      local.Frame(0.02);
      EXPECT_EQ(local.Physics().ContactCount(), static_cast<size_t>(n - 1));
      EXPECT_EQ(j.lines.size(), static_cast<size_t>(2 * (n - 1)));
      for (const std::string& line : j.lines) EXPECT_NE(line.find(" stay "), std::string::npos) << line;
      std::string why;
      EXPECT_TRUE(local.Physics().Validate(&why)) << why;
    }
  }
}

TEST_F(PhysicsTest, ReportsFollowRegistrationOrderAndRepeatExactly) {
  auto run = [](bool reverseMove) {
    Runtime local;
    Journal j;
    std::vector<SceneObject*> objs;
    for (int i = 0; i < 6; ++i) {
      SceneObject& o = local.CreateObject("V" + std::to_string(i));
      o.AddComponent<Recorder>().journal = &j;
      o.AddComponent<TriggerVolume>().SetCapsule({}, 0.4f, 1.5f);
      o.SetPosition({static_cast<float>(i) * 3, 0, 0});
      objs.push_back(&o);
    }
    // Everyone gathers at one point; the order they move in must not matter.
    for (int k = 0; k < 6; ++k) objs[static_cast<size_t>(reverseMove ? 5 - k : k)]->SetPosition({0, 0, 0});
    local.Frame(0.02);
    return j.lines;
  };
  Lines first = run(false);
  ASSERT_EQ(first.size(), 30u);  // 15 pairs, both sides
  EXPECT_EQ(first[0], "V0 enter V1");
  EXPECT_EQ(first[1], "V1 enter V0");
  EXPECT_EQ(first[2], "V0 enter V2");
  EXPECT_EQ(first.back(), "V5 enter V4");
  EXPECT_EQ(run(true), first);
}

TEST_F(PhysicsTest, TimeScaleZeroRunsNoStepAndReportsNothing) {
  Box("A", {0, 0, 0});
  Box("B", {0.5f, 0, 0});
  rt.SetTimeScale(0);
  EXPECT_EQ(Step(), Lines{});
  EXPECT_EQ(Step(), Lines{});
  EXPECT_EQ(rt.PhysicsStepCount(), 0);
  EXPECT_EQ(rt.Physics().ContactCount(), 0u);
  rt.SetTimeScale(1);
  EXPECT_EQ(Step(), (Lines{"A enter B", "B enter A"}));
}

TEST_F(PhysicsTest, DestroyingFromInsideAContactCallbackIsSafe) {
  // The hub meets three volumes in one step. A callback frees an object at once while other
  // reports that name it are pending; they must be skipped, never read.
  enum class Who { HubFreesItself, AFreesTheHub };
  for (Who who : {Who::HubFreesItself, Who::AFreesTheHub}) {
    SCOPED_TRACE(static_cast<int>(who));
    Runtime local;
    Journal j;
    auto make = [&](const char* name, Vec3 p, Vec3 size) -> SceneObject& {
      SceneObject& o = local.CreateObject(name);
      o.SetPosition(p);
      o.AddComponent<Recorder>().journal = &j;
      o.AddComponent<TriggerVolume>().SetBox({}, size);
      return o;
    };
    SceneObject& hub = make("Hub", {0, 0, 0}, {4, 4, 4});
    SceneObject& a = make("A", {1, 0, 0}, {1, 1, 1});
    make("B", {-1, 0, 0}, {1, 1, 1});
    make("C", {0, 1.5f, 0}, {1, 1, 1});
    // A second behaviour on the hub, after the first: it hears only while the hub exists.
    int laterCalls = 0;
    hub.AddComponent<Recorder>().onEnter = [&](Recorder&, SceneObject&) { ++laterCalls; };
    if (who == Who::HubFreesItself)
      hub.GetComponent<Recorder>()->onEnter = [&](Recorder& self, SceneObject&) {
        local.DestroyImmediate(&self.Owner());
      };
    else
      a.GetComponent<Recorder>()->onEnter = [&](Recorder&, SceneObject& other) {
        local.DestroyImmediate(&other);
      };
    local.Frame(0.02);
    if (who == Who::HubFreesItself) {
      EXPECT_EQ(j.lines, Lines{"Hub enter A"});
      EXPECT_EQ(laterCalls, 0);
    } else {
      EXPECT_EQ(j.lines, (Lines{"Hub enter A", "A enter Hub"}));
      EXPECT_EQ(laterCalls, 1);
    }
    EXPECT_EQ(local.FindObject("Hub"), nullptr);
    j.lines.clear();
    local.Frame(0.02);
    EXPECT_EQ(j.lines, Lines{});
    std::string why;
    EXPECT_TRUE(local.Physics().Validate(&why)) << why;
  }
}

TEST_F(PhysicsTest, SwitchingOffFromInsideAContactCallbackSkipsThePendingReportsThatNameIt) {
  // The hub meets A, B and C in one step; on its first report it switches one of them (or
  // itself) off. Reports still pending for a volume that is off are dropped; a deferred
  // destroy leaves the object in place until the frame ends, so its reports still come.
  enum class Target { A, Hub };
  struct Case {
    const char* name;
    Target target;
    std::function<void(Runtime&, SceneObject& target)> off;
    Lines expected;
  };
  const Lines all = {"Hub enter A", "A enter Hub", "Hub enter B",
                     "B enter Hub", "Hub enter C", "C enter Hub"};
  const Lines withoutA = {"Hub enter A", "Hub enter B", "B enter Hub", "Hub enter C", "C enter Hub"};
  const Case cases[] = {
      {"A's volume disabled", Target::A, [](Runtime&, SceneObject& o) { Vol(o).SetEnabled(false); },
       withoutA},
      {"A deactivated", Target::A, [](Runtime&, SceneObject& o) { o.SetActive(false); }, withoutA},
      {"A's parent deactivated", Target::A, [](Runtime&, SceneObject& o) { o.Parent()->SetActive(false); },
       withoutA},
      {"A destroyed at the frame's end", Target::A, [](Runtime& r, SceneObject& o) { r.Destroy(&o); }, all},
      {"A disabled and enabled again", Target::A,
       [](Runtime&, SceneObject& o) {
         Vol(o).SetEnabled(false);
         Vol(o).SetEnabled(true);
       },
       all},
      {"the hub's volume disabled",
       Target::Hub,
       [](Runtime&, SceneObject& o) { Vol(o).SetEnabled(false); },
       {"Hub enter A"}},
      {"the hub deactivated",
       Target::Hub,
       [](Runtime&, SceneObject& o) { o.SetActive(false); },
       {"Hub enter A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime local;
    Journal j;
    auto make = [&](const char* name, Vec3 p, Vec3 size, SceneObject* parent) -> SceneObject& {
      SceneObject& o = local.CreateObject(name, parent);
      o.SetPosition(p);
      o.AddComponent<Recorder>().journal = &j;
      o.AddComponent<TriggerVolume>().SetBox({}, size);
      return o;
    };
    SceneObject& hub = make("Hub", {0, 0, 0}, {4, 4, 4}, nullptr);
    SceneObject& holder = local.CreateObject("Holder");
    SceneObject& a = make("A", {1.5f, 0, 0}, {1, 1, 1}, &holder);
    make("B", {-1.5f, 0, 0}, {1, 1, 1}, nullptr);
    make("C", {0, 1.5f, 0}, {1, 1, 1}, nullptr);
    SceneObject& target = c.target == Target::A ? a : hub;
    bool done = false;
    hub.GetComponent<Recorder>()->onEnter = [&](Recorder&, SceneObject&) {
      if (done) return;
      done = true;
      c.off(local, target);
    };
    local.Frame(0.02);
    EXPECT_EQ(j.lines, c.expected);
    std::string why;
    EXPECT_TRUE(local.Physics().Validate(&why)) << why;
  }
}

TEST_F(PhysicsTest, CallbacksMaySpawnAndDestroyWhilePairsArePending) {
  // Ten boxes overlap the wall and each other; the wall frees each one it meets and spawns a
  // replacement in its place. The crowd's own pairs come later in the order and are skipped.
  SceneObject& wall = Box("Wall", {0, 0, 0}, {1, 10, 10});
  for (int i = 0; i < 10; ++i) Box("R" + std::to_string(i), {0.2f, static_cast<float>(i) * 0.4f, 0});
  wall.GetComponent<Recorder>()->onEnter = [this](Recorder&, SceneObject& other) {
    rt.DestroyImmediate(&other);
    Box("Spawned", {0, 0, 0});
  };
  Lines first = Step();
  ASSERT_EQ(first.size(), 10u);
  EXPECT_EQ(first[0], "Wall enter R0");
  EXPECT_EQ(first[9], "Wall enter R9");
  EXPECT_EQ(Step(), Lines(10, "Wall enter Spawned"));
  EXPECT_EQ(rt.FindObjectsOfType<TriggerVolume>().size(), 11u);
}

TEST_F(PhysicsTest, SpawnedCopiesOfATemplateCollideButTheTemplateNever) {
  SceneObject& tpl = rt.CreateTemplate("Runner");
  tpl.AddComponent<TriggerVolume>().SetCapsule({}, 0.3f, 1.8f);
  tpl.AddComponent<Body>().isKinematic = true;
  tpl.AddComponent<Recorder>().journal = &journal;
  Box("Gate", {0, 0, 0}, {6, 3, 0.5f});
  EXPECT_EQ(Step(), Lines{});
  SceneObject& copy = rt.Spawn(tpl, {1, 0, 0}, Quat{});
  EXPECT_EQ(Step(), (Lines{"Gate enter Runner", "Runner enter Gate"}));
  EXPECT_FALSE(rt.Physics().IsTouching(tpl, *rt.FindObject("Gate")));
  EXPECT_TRUE(rt.Physics().IsTouching(copy, *rt.FindObject("Gate")));
  // The copy's body is its own: made dynamic, it falls while the template stays put.
  copy.GetComponent<Body>()->isKinematic = false;
  Step();
  EXPECT_LT(copy.Position().y, 0);
  EXPECT_EQ(tpl.Position().y, 0);
}

}  // namespace
}  // namespace physics_test
