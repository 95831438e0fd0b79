/*
 * Checks the procedural stick figure at three levels: the parts laid out for a pose, the joint
 * angles a state gives at a given time, and the weights that blend one state into another.
 * Geometry checks build a list of parts from a pose and a root matrix, then look at part centres,
 * so no GL context is needed. Blend checks feed an animator flags and times frame by frame, and
 * since weights carry over between updates, the order and number of those updates matter.
 */
#include <gtest/gtest.h>

#include "platform/backends/gles/GlFigure.h"

namespace platform {
namespace {

std::array<bool, kFigureStates> Only(FigureState s) {
  std::array<bool, kFigureStates> a{};
  a[static_cast<size_t>(s)] = true;
  return a;
}

Vec3 PartCentre(const FigurePart& p) {
  return p.model.TransformPoint({0, 0, 0});
}
// Compares part centres, not their top edges, so the result is lower than the figure's full
// height. An empty list gives -1e9.
float Highest(const std::vector<FigurePart>& parts) {
  float y = -1e9f;
  for (const FigurePart& p : parts) y = std::max(y, PartCentre(p).y);
  return y;
}

TEST(Figure, StandsAboutOneAndAHalfTallOnItsFeet) {
  std::vector<FigurePart> parts;
  BuildFigure(FigurePose{}, Mat4{}, {0, 0, 1}, parts);
  ASSERT_EQ(parts.size(), kFigurePartCount);
  float lowest = 1e9f;
  for (const FigurePart& p : parts) lowest = std::min(lowest, PartCentre(p).y);
  EXPECT_NEAR(Highest(parts), 1.26f, 0.05f);  // the head
  EXPECT_GT(lowest, 0.0f);
  EXPECT_LT(lowest, 0.25f);  // the shins reach the ground
}

TEST(Figure, FollowsTheRootTransform) {
  std::vector<FigurePart> a, b;
  BuildFigure(FigurePose{}, Mat4{}, {1, 1, 1}, a);
  BuildFigure(FigurePose{}, Mat4::Trs({5, 0, 20}, Quat::Euler({0, 90, 0}), {2, 2, 2}), {1, 1, 1}, b);
  // Index 1 has to stay the head in the part order. The head sits on the root's vertical axis, so
  // the 90 degree yaw leaves it at x 5, z 20, while the scale of 2 doubles its height.
  Vec3 head = PartCentre(b[1]);
  EXPECT_NEAR(head.x, 5, 1e-3f);
  EXPECT_NEAR(head.z, 20, 1e-3f);
  EXPECT_NEAR(head.y, 2 * PartCentre(a[1]).y, 1e-3f);
}

TEST(Figure, RunCycleSwingsTheLegsInOpposition) {
  // A quarter cycle in, one thigh is forward and the other back, then they swap.
  float quarter = 1 / (2.6f * 4);
  // The two calls differ just in the last argument, so that time alone drives the stride. At 2.6
  // cycles a second, a quarter cycle is about 0.096 s and three quarters about 0.288 s.
  FigurePose p1 = StatePose(FigureState::Run, 0, quarter), p2 = StatePose(FigureState::Run, 0, 3 * quarter);
  EXPECT_GT(p1.hipL, 30);
  EXPECT_LT(p1.hipR, -30);
  EXPECT_LT(p2.hipL, -30);
  EXPECT_GT(p2.hipR, 30);
  EXPECT_GT(p1.lean, 5);
}

TEST(Figure, EachStateHasItsOwnPose) {
  struct Case {
    FigureState state;
    float stateTime;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    bool (*check)(const FigurePose&);
  };
  const Case cases[] = {
      {FigureState::Die, 1.0f, [](const FigurePose& p) { return p.fall > 85; }},
      {FigureState::Jump, 0, [](const FigurePose& p) { return p.shoulderL > 150; }},
      {FigureState::Fire, 0, [](const FigurePose& p) { return p.shoulderL > 80 && p.elbowL < 5; }},
      {FigureState::Throw, 0.6f, [](const FigurePose& p) { return p.shoulderR > 140; }},
      {FigureState::Throw, 0.25f, [](const FigurePose& p) { return p.shoulderR < -60; }},
      {FigureState::Attack, 0, [](const FigurePose& p) { return p.lean > 10; }},
      {FigureState::Walk, 0.15f, [](const FigurePose& p) { return p.hipL > 15 && p.hipR < -15; }},
      {FigureState::Idle, 0, [](const FigurePose& p) { return p.fall == 0 && p.lift == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FigureParameter(c.state));
    // The same value serves as both times, so Walk at 0.15 is tested by its stride and Throw at
    // 0.25 and 0.6 by its wind-up and release.
    EXPECT_TRUE(c.check(StatePose(c.state, c.stateTime, c.stateTime)));
  }
}

TEST(Figure, DeadFigureLiesOnTheGround) {
  std::vector<FigurePart> parts;
  BuildFigure(StatePose(FigureState::Die, 2, 2), Mat4{}, {1, 0, 0}, parts);
  // A standing figure's highest centre is near 1.26, so 0.45 can't be met without the fall.
  EXPECT_LT(Highest(parts), 0.45f);
}

TEST(Figure, StatesBlendInOverAFewFramesAndOut) {
  FigureAnimator a;
  std::array<float, kFigureStates> times{};
  a.Update(Only(FigureState::Run), times, 1.0f / 60);
  EXPECT_GT(a.Weight(FigureState::Run), 0.05f);
  EXPECT_LT(a.Weight(FigureState::Run), 0.2f) << "a switch must not snap in one frame";
  // With the first update this makes 13 frames, about 0.22 s. The weights must land on 1 and 0 by
  // then, so a blend that merely approaches its target would fail.
  for (int i = 0; i < 12; ++i) a.Update(Only(FigureState::Run), times, 1.0f / 60);
  EXPECT_FLOAT_EQ(a.Weight(FigureState::Run), 1);
  EXPECT_FLOAT_EQ(a.Weight(FigureState::Idle), 0);
  // Nothing on: back to idle, gradually.
  a.Update(std::array<bool, kFigureStates>{}, times, 1.0f / 60);
  EXPECT_GT(a.Weight(FigureState::Run), 0.8f);
  for (int i = 0; i < 12; ++i) a.Update(std::array<bool, kFigureStates>{}, times, 1.0f / 60);
  EXPECT_FLOAT_EQ(a.Weight(FigureState::Run), 0);
  EXPECT_FLOAT_EQ(a.Weight(FigureState::Idle), 1);
}

TEST(Figure, DyingOverRunningEndsLyingDownAndStaysDown) {
  FigureAnimator a;
  // Run stays on beside Die, so the test also covers which of two raised flags wins.
  std::array<bool, kFigureStates> on = Only(FigureState::Run);
  on[static_cast<size_t>(FigureState::Die)] = true;
  std::array<float, kFigureStates> times{};
  for (int i = 0; i < 60; ++i) {
    // The last pass sets 59/60 s, and that value stays in the array for the update after the loop.
    times[static_cast<size_t>(FigureState::Die)] = static_cast<float>(i) / 60;
    a.Update(on, times, 1.0f / 60);
  }
  EXPECT_GT(a.Pose().fall, 85);
  // The flag drops (the body is about to go): the fall keeps the time it reached.
  a.Update(Only(FigureState::Run), times, 1.0f / 60);
  EXPECT_GT(a.Pose().fall, 75);
}

TEST(Figure, ParametersAreTheControllerNames) {
  const char* expected[] = {"isIdle",      "isWalking",  "isRunning", "isFiring",
                            "isAttacking", "isThrowing", "isJumping", "isDying"};
  // Ties the enum's order to the table above: a new state needs its name added at the same
  // position.
  for (size_t i = 0; i < kFigureStates; ++i)
    EXPECT_STREQ(FigureParameter(static_cast<FigureState>(i)), expected[i]);
}

}  // namespace
}  // namespace platform

#include "platform/animation/AnimationController.h"
#include "platform/core/Runtime.h"

namespace platform {
namespace {

TEST(Figure, ReadsTheControllersParameters) {
  Runtime rt;
  SceneObject& o = rt.CreateObject("Runner");
  auto& anim = o.AddComponent<AnimationController>();
  anim.SetBool("isRunning", true);
  FigureAnimator a;
  // Twenty frames are a third of a second, longer than the 13 frames a full blend is allowed
  // above.
  for (int i = 0; i < 20; ++i) a.Update(&anim, 1.0f / 60);
  EXPECT_FLOAT_EQ(a.Weight(FigureState::Run), 1);
  anim.SetBool("isRunning", false);
  anim.SetBool("isJumping", true);
  for (int i = 0; i < 20; ++i) a.Update(&anim, 1.0f / 60);
  EXPECT_FLOAT_EQ(a.Weight(FigureState::Run), 0);
  EXPECT_FLOAT_EQ(a.Weight(FigureState::Jump), 1);
  FigureAnimator none;
  // A null controller must leave Idle at full weight, even with a one-second step.
  none.Update(nullptr, 1);
  EXPECT_FLOAT_EQ(none.Weight(FigureState::Idle), 1);
}

}  // namespace
}  // namespace platform
