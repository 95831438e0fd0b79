/*
 * Checks the ground slab built by MakeSolidGround from both sides: bodies thrown at it must come
 * to rest on its top, while a volume standing at floor height must not touch it. Both hold because
 * the top lies kGroundClearance below the given floor height. Recorders on both objects write
 * touches into one journal, which the tests read after running frames.
 */
#include <algorithm>

#include "PhysicsFixture.h"
#include "platform/physics/SolidGround.h"

namespace physics_test {
namespace {

TEST(SolidGround, AThrownBodyLandsOnTheTopAndStopsThere) {
  struct Case {
    const char* name;
    Vec3 start, velocity;
    bool capsule;
  };
  const Case cases[] = {
      {"lobbed forward", {0, 3, 0}, {0, 6, 10}, false},
      {"thrown hard and far", {1, 2, -5}, {-2, 14, 25}, true},
      {"flung straight down", {0, 30, 10}, {0, -45, 0}, false},
      {"dropped", {2, 1, 30}, {0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world and journal for each case, so the touch counts below belong to one throw.
    Runtime rt;
    Journal journal;
    SceneObject& level = rt.CreateObject("Level");
    SceneObject& ground = MakeSolidGround(rt, &level, {0, 0, 40}, 12, 120);
    ground.AddComponent<Recorder>().journal = &journal;
    ASSERT_TRUE(SolidVolumeOf(ground));
    SceneObject& thrown = rt.CreateObject("Thrown");
    thrown.SetPosition(c.start);
    if (c.capsule)
      thrown.AddComponent<TriggerVolume>().SetCapsule({}, 0.5f, 2);  // bottom 1 below the origin
    else
      thrown.AddComponent<TriggerVolume>().SetBox({}, {1, 1, 1});  // bottom 0.5 below
    thrown.AddComponent<Recorder>().journal = &journal;
    Body& body = thrown.AddComponent<Body>();
    body.velocity = c.velocity;
    // 400 frames of 0.02 give 8 seconds to fly, land and settle.
    for (int i = 0; i < 400; ++i) rt.Frame(0.02);
    float bottom = c.capsule ? 1.0f : 0.5f;
    // The floor is at y = 0, so a box's origin rests at 0.5 - kGroundClearance and a capsule's at
    // 1 - kGroundClearance.
    EXPECT_NEAR(thrown.Position().y - bottom, -kGroundClearance, 0.01f) << "not resting on the top";
    EXPECT_LT(body.velocity.Length(), 0.25f);
    // The speed limit alone would let a slow creep through: at 0.2 a second the body would drift
    // 0.2 in these 50 frames, far over 0.01.
    Vec3 rest = thrown.Position();
    for (int i = 0; i < 50; ++i) rt.Frame(0.02);
    EXPECT_LT(Distance(thrown.Position(), rest), 0.01f) << "it keeps sliding or sinking";
    // Exactly one line over all 450 frames: resting on the ground must not report a new touch.
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "Thrown touch SolidGround"), 1);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "SolidGround touch Thrown"), 1);
  }
}

TEST(SolidGround, WhatStandsOnTheFloorNeverTouchesItAndItSitsOnItsLayer) {
  Runtime rt;
  Journal journal;
  SceneObject& ground = MakeSolidGround(rt, nullptr, {3, 0.5f, 10}, 6, 20, 0.1f, 7);
  ground.AddComponent<Recorder>().journal = &journal;
  EXPECT_EQ(ground.Layer(), 7);
  TriggerVolume* v = SolidVolumeOf(ground);
  ASSERT_TRUE(v);
  EXPECT_FALSE(v->isTrigger);
  // Too thin a depth is raised so a fast fall cannot pass through in one step.
  EXPECT_GE(v->size.y, 1.0f);
  EXPECT_EQ(v->size.x, 6);
  EXPECT_EQ(v->size.z, 20);
  // A runner's capsule standing on the floor at y = 0.5, feet on it.
  SceneObject& runner = rt.CreateObject("Runner");
  // Half the height of 2 below 1.5 puts the feet at 0.5, kGroundClearance above the slab's top.
  runner.SetPosition({3, 1.5f, 10});
  runner.AddComponent<TriggerVolume>().SetCapsule({}, 0.4f, 2);
  runner.AddComponent<Recorder>().journal = &journal;
  for (int i = 0; i < 20; ++i) rt.Frame(0.02);
  // The message is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(journal.lines.empty()) << journal.lines.front();
  // An ordinary volume is not taken for solid ground.
  EXPECT_EQ(SolidVolumeOf(runner), nullptr);
}

}  // namespace
}  // namespace physics_test
