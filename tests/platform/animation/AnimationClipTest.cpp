/*
 * Checks keyframe clips, first by sampling tracks at given times, then by playing them on a small
 * object with a child needle. In the played tests a clip without a parameter runs while its
 * controller does, and one with a parameter starts when that turns true or Play is called.
 * Expected poses follow from the frame count, since clips advance by the frame time and blend
 * linearly between keys. The last test covers refused clips and copies of a whole object.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/AnimationController.h"
#include "platform/animation/SkinnedMesh.h"
#include "platform/core/Runtime.h"
#include "platform/render/MeshShape.h"
#include "platform/ui/Image.h"

namespace {
using namespace platform;

// Fifty frames make one second, the length of the clips played below.
constexpr double kFrame = 0.02;

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(ClipSampling, KeysInterpolateAndEachWrapGoesOnItsOwnWay) {
  // 0 -> 10 over one second, then back to 4 by two seconds.
  ClipTrack t{.keys = {{0, {0, 0, 0}}, {1, {10, 0, 0}}, {2, {4, 0, 0}}}};
  struct Case {
    ClipWrap wrap;
    float time;
    float x;
  };
  // Once clamps to the ends, Loop takes off whole lengths of 2, and PingPong has a period of 4
  // with its second half mirrored. Loop at 5.5 is 1.5, halfway from 10 to 4, so 7; PingPong at
  // 3.75 is 4 - 3.75 = 0.25, so 2.5.
  const Case cases[] = {
      {ClipWrap::Once, 0, 0},
      {ClipWrap::Once, 0.25f, 2.5f},
      {ClipWrap::Once, 1, 10},
      {ClipWrap::Once, 1.5f, 7},
      {ClipWrap::Once, 2, 4},
      {ClipWrap::Once, 9, 4},
      {ClipWrap::Once, -1, 0},
      {ClipWrap::Loop, 2.25f, 2.5f},
      {ClipWrap::Loop, 5.5f, 7},
      {ClipWrap::PingPong, 2.5f, 7},  // on the way back: the same as 1.5
      {ClipWrap::PingPong, 3.75f, 2.5f},
      {ClipWrap::PingPong, 4.25f, 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "wrap " << static_cast<int>(c.wrap) << " at " << c.time);
    EXPECT_NEAR(SampleTrack(t, c.time, c.wrap).x, c.x, 1e-4f);
  }
  // A track whose first key comes later holds that key before it.
  ClipTrack late{.keys = {{0.5f, {1, 2, 3}}, {1, {3, 2, 1}}}};
  ExpectNear(SampleTrack(late, 0.2f, ClipWrap::Once), {1, 2, 3});
  ExpectNear(SampleTrack(late, 0.75f, ClipWrap::Once), {2, 2, 2});
  // The longest track decides: the last keys lie at 2 and 1.
  EXPECT_FLOAT_EQ(ClipDuration({.tracks = {t, late}}), 2);
}

// Members are built in the order they stand in, so the runtime comes before the objects and the
// object before its child and components.
struct ClipFixture : ::testing::Test {
  Runtime rt;
  SceneObject& obj = rt.CreateObject("Step");
  SceneObject& needle = rt.CreateObject("Needle", &obj);
  AnimationController& anim = obj.AddComponent<AnimationController>();
  MeshShape& shape = obj.AddComponent<MeshShape>();

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(kFrame);
  }
  // The needle turns from -60 to 60 degrees about z in one second, passing upright at half a
  // second. The target is found by the child's name.
  static ClipTrack Swing() {
    return {
        .channel = ClipChannel::Rotation, .target = "Needle", .keys = {{0, {0, 0, -60}}, {1, {0, 0, 60}}}};
  }
};

TEST_F(ClipFixture, DefaultClipPlaysWhileTheControllerRunsAndFreezesWhileItIsOff) {
  ASSERT_TRUE(anim.AddClip({.name = "swing", .wrap = ClipWrap::PingPong, .tracks = {Swing()}}));
  Frames(25);  // half a second: straight up
  EXPECT_NEAR(anim.ClipTime("swing"), 0.5f, 1e-4f);
  // This z is a quaternion part, the sine of half the angle, so it is 0 when the needle is
  // upright.
  EXPECT_NEAR(needle.LocalRotation().z, 0, 1e-3f);
  Frames(25);
  ExpectNear(needle.LocalEulerAngles(), {0, 0, 60}, 1e-2f);
  Frames(25);  // and swinging back
  EXPECT_NEAR(needle.LocalRotation().z, 0, 1e-3f);

  // Switched off: the needle stays where it stopped, the clip's clock too.
  Frames(10);
  Quat stopped = needle.LocalRotation();
  anim.SetEnabled(false);
  Frames(30);
  EXPECT_EQ(needle.LocalRotation(), stopped);
  // 85 frames have run, so 1.7 s. The clip's time keeps growing past its one-second length; only
  // sampling folds it back.
  EXPECT_NEAR(anim.ClipTime("swing"), 1.7f, 1e-4f);
  // An inactive object freezes it as well; back on, it carries on from there.
  anim.SetEnabled(true);
  obj.SetActive(false);
  Frames(30);
  EXPECT_NEAR(anim.ClipTime("swing"), 1.7f, 1e-4f);
  obj.SetActive(true);
  Frames(5);
  EXPECT_NEAR(anim.ClipTime("swing"), 1.8f, 1e-4f);
  // At 1.8 s the swing is on its way back, at 2 - 1.8 = 0.2, which is -36 degrees. The expected
  // angle goes through a quaternion as well, so both sides use the same form for a negative angle.
  ExpectNear(needle.LocalEulerAngles(), Quat::Euler({0, 0, -60 + 120 * 0.2f}).EulerAngles(), 1e-2f);
}

TEST_F(ClipFixture, ADisabledControllerStartsItsDefaultClipWhenSwitchedOn) {
  anim.SetEnabled(false);
  shape.colour = {1, 1, 1};
  ASSERT_TRUE(
      anim.AddClip({.name = "flash",
                    .tracks = {{.channel = ClipChannel::Colour, .keys = {{0, {1, 1, 1}}, {1, {1, 0, 0}}}}}}));
  // Long enough for the colour to be mostly red had the clip been running.
  Frames(40);
  EXPECT_EQ(shape.colour, Vec3(1, 1, 1));
  EXPECT_FALSE(anim.IsPlaying("flash"));
  anim.SetEnabled(true);
  Frames(25);
  // Halfway, so the clip started from 0 when switched on; counting the 0.8 s spent off would
  // already have reached full red.
  ExpectNear(shape.colour, {1, 0.5f, 0.5f});
  Frames(50);  // a Once clip ends on its last key
  ExpectNear(shape.colour, {1, 0, 0});
  EXPECT_FALSE(anim.IsPlaying("flash"));
  // and leaves the colour to others from then on.
  shape.colour = {0, 0, 1};
  Frames(5);
  EXPECT_EQ(shape.colour, Vec3(0, 0, 1));
}

TEST_F(ClipFixture, ParameterClipsStartEachTimeTheParameterTurnsTrueAndHoldWhileFalse) {
  obj.SetLocalPosition({5, 0, 0});
  ASSERT_TRUE(anim.AddClip(
      {.name = "land",
       .parameter = "isLanding",
       .tracks = {
           {.channel = ClipChannel::Position, .keys = {{0, {0, 0, 0}}, {1, {0, 2, 4}}}, .relative = true},
           {.channel = ClipChannel::Scale, .keys = {{0, {1, 1, 1}}, {1, {2, 2, 2}}}}}}));
  Frames(20);
  ExpectNear(obj.LocalPosition(), {5, 0, 0});
  anim.SetBool("isLanding", true);
  // Playing is reported as soon as the parameter is set, before a frame has moved anything.
  EXPECT_TRUE(anim.IsPlaying("land"));
  Frames(25);
  ExpectNear(obj.LocalPosition(), {5, 1, 2});  // offsets from where it stood
  // The scale track is not relative, so its keys are the scale itself.
  ExpectNear(obj.LocalScale(), {1.5f, 1.5f, 1.5f});
  anim.SetBool("isLanding", false);
  EXPECT_FALSE(anim.IsPlaying("land"));
  Frames(25);
  ExpectNear(obj.LocalPosition(), {5, 1, 2});
  // True again: from the start, relative to where it now stands.
  anim.SetBool("isLanding", true);
  Frames(50);
  // The new base is (5, 1, 2), where the first run was held, and the full offset (0, 2, 4) is
  // added to it.
  ExpectNear(obj.LocalPosition(), {5, 3, 6});
  // Play restarts it without the parameter changing; Stop holds it.
  anim.Play("land");
  Frames(10);
  // Play takes a new base too: 0.2 s in, a fifth of (0, 2, 4) is added to (5, 3, 6).
  ExpectNear(obj.LocalPosition(), {5, 3.4f, 6.8f});
  anim.Stop("land");
  Frames(10);
  ExpectNear(obj.LocalPosition(), {5, 3.4f, 6.8f});
  EXPECT_FALSE(anim.Play("missing"));
}

TEST_F(ClipFixture, ColourReachesShapesFiguresAndImagesOfTheTarget) {
  SceneObject& body = rt.CreateObject("Body", &obj);
  auto& mesh = body.AddComponent<SkinnedMesh>();
  auto& image = body.AddComponent<Image>();
  ASSERT_TRUE(anim.AddClip(
      {.name = "tint",
       .wrap = ClipWrap::Loop,
       .tracks = {
           {.channel = ClipChannel::Colour, .target = "Body", .keys = {{0, {0, 0, 0}}, {1, {0, 1, 0}}}}}}));
  Frames(30);
  // Thirty frames are 0.6 s, so green stands at 0.6; thirty more make 1.2 s, which loops to 0.2.
  ExpectNear(mesh.colour, {0, 0.6f, 0});
  ExpectNear(image.colour, {0, 0.6f, 0});
  EXPECT_EQ(shape.colour, Vec3(1, 1, 1)) << "only the target is coloured";
  Frames(30);  // looped round
  ExpectNear(mesh.colour, {0, 0.2f, 0});
}

TEST_F(ClipFixture, UnusableClipsAreRefusedWithALogLineAndCopiesCarryTheirClips) {
  ASSERT_TRUE(anim.AddClip({.name = "ok", .tracks = {Swing()}}));
  struct Case {
    const char* why;
    AnimationClip clip;
  };
  // One fault per clip, so a refusal can be put down to it. The last case is not covered by the
  // order check alone, because comparisons with a NaN are false.
  const Case cases[] = {
      {"no name", {.tracks = {Swing()}}},
      {"taken name", {.name = "ok", .tracks = {Swing()}}},
      {"no tracks", {.name = "empty"}},
      {"no keys", {.name = "nokeys", .tracks = {{.channel = ClipChannel::Scale}}}},
      {"keys out of order", {.name = "order", .tracks = {{.keys = {{1, {}}, {0.5f, {}}}}}}},
      {"negative time", {.name = "negative", .tracks = {{.keys = {{-1, {}}, {1, {}}}}}}},
      {"not a number", {.name = "nan", .tracks = {{.keys = {{0, {}}, {std::nanf(""), {}}}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    size_t before = rt.GetLog().CountContaining("clip ignored");
    EXPECT_FALSE(anim.AddClip(c.clip));
    // A refusal writes exactly one line, so the count is compared with the one taken just before.
    EXPECT_EQ(rt.GetLog().CountContaining("clip ignored"), before + 1);
  }
  EXPECT_EQ(anim.Clips().size(), 1u);
  // A copy of the object (a spawned template) plays its own clip on its own needle.
  SceneObject& copy = rt.Spawn(obj);
  Frames(50);
  auto* copied = copy.GetComponent<AnimationController>();
  ASSERT_TRUE(copied);
  ASSERT_EQ(copied->Clips().size(), 1u);
  ASSERT_TRUE(copy.FindChild("Needle"));
  ExpectNear(copy.FindChild("Needle")->LocalEulerAngles(), {0, 0, 60}, 1e-2f);
}

}  // namespace
