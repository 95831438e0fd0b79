/*
 * Checks contacts between flat screen volumes, rects and circles, through the lines that recorders
 * write when a contact begins. One test runs pairs of shapes just inside and just outside reach,
 * each in its own runtime; the other switches a single volume on, off and on again across two
 * zones. Both run a further step with nothing changed, which must report nothing, since a lasting
 * 2D contact is silent.
 */
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// Rect A's right edge is at x = 250, so B, 10 wide each way, overlaps from 259 (edge 249) but not
// from 261. At A's corner (250, 320), offsets of 7.5 each way give a distance of 10.6, beyond
// radius 10; offsets of 5 give 7.07.
TEST_F(PhysicsTest, ScreenVolumesReportEnterOnceToBoth) {
  struct Case {
    const char* name;
    bool aCircle, bCircle;
    Vec3 bPos;
    bool touching;
  };
  // A: 100 x 40 rect or radius 20 circle at (200, 300). B: 20 x 20 rect or radius 10 circle.
  for (Case c : {Case{"rects overlap", false, false, {259, 300, 0}, true},
                 Case{"rects apart", false, false, {261, 300, 0}, false},
                 Case{"circles overlap", true, true, {229, 300, 0}, true},
                 Case{"circles apart", true, true, {222, 322, 0}, false},
                 Case{"circle at the rect's corner, apart", false, true, {257.5f, 327.5f, 0}, false},
                 Case{"circle at the rect's corner, touching", false, true, {255, 325, 0}, true},
                 Case{"rect inside circle", true, false, {205, 300, 0}, true}}) {
    SCOPED_TRACE(c.name);
    Runtime local;
    Journal j;
    auto make = [&](const char* name, Vec3 pos, bool circle, Vec2 size, float radius) -> SceneObject& {
      SceneObject& o = local.CreateObject(name);
      o.SetPosition(pos);
      o.AddComponent<Recorder>().journal = &j;
      auto& v = o.AddComponent<TriggerVolume2D>();
      v.shape = circle ? TriggerVolume2D::Shape::Circle : TriggerVolume2D::Shape::Rect;
      v.size = size;
      v.radius = radius;
      return o;
    };
    SceneObject& a = make("A", {200, 300, 0}, c.aCircle, {100, 40}, 20);
    SceneObject& b = make("B", c.bPos, c.bCircle, {20, 20}, 10);
    local.Frame(0.02);
    EXPECT_EQ(local.Physics().IsTouching2D(a, b), c.touching);
    EXPECT_EQ(j.lines, c.touching ? (Lines{"A 2d B", "B 2d A"}) : Lines{});
    j.lines.clear();
    local.Frame(0.02);
    EXPECT_EQ(j.lines, Lines{});  // enter only
  }
}

TEST_F(PhysicsTest, ScreenVolumeSwitchedOnReportsEachZoneItOverlapsInOrder) {
  // A needle on the border of two zones: one contact each, in registration order.
  auto zone = [&](const char* name, float x) {
    SceneObject& z = Object(name, {x, 100, 0});
    // The zones span x 76 to 124 and 126 to 174; the needle, 123 to 127, reaches one unit into
    // each.
    z.AddComponent<TriggerVolume2D>().size = {48, 50};  // the zones do not touch
  };
  zone("10", 100);
  zone("20", 150);
  SceneObject& needle = Object("Needle", {125, 100, 0});
  auto& v = needle.AddComponent<TriggerVolume2D>();
  v.size = {4, 80};
  v.SetEnabled(false);
  EXPECT_EQ(Step(), Lines{});
  v.SetEnabled(true);
  EXPECT_EQ(Step(), (Lines{"10 2d Needle", "Needle 2d 10", "20 2d Needle", "Needle 2d 20"}));
  EXPECT_EQ(rt.Physics().Contact2DCount(), 2u);
  EXPECT_EQ(Step(), Lines{});
  // Switching off drops both contacts, so the next step reports them as new: two contacts, two
  // lines each.
  v.SetEnabled(false);
  v.SetEnabled(true);
  EXPECT_EQ(Step().size(), 4u);
  rt.DestroyImmediate(&needle);
  EXPECT_EQ(Step(), Lines{});
  EXPECT_EQ(rt.Physics().Contact2DCount(), 0u);
}

}  // namespace
}  // namespace physics_test
