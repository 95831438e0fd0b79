#include <algorithm>
#include <cstdio>

#include "GameFixture.h"
#include "game/control/MouseInput.h"

using namespace gametest;

TEST(Steering, ADragShiftsTheSquadSidewaysAndTheWallsStopIt) {
  Game g(Twenty(MiniLevel("[]", 10, 400)));
  g.StartLevel(1);
  g.TapToPlay();
  g.Frames(60);  // let the squad settle on its spiral
  float x0 = g.Leader()->Owner().Position().x;
  g.Drag(225, 265, 20);  // 2 px a frame to the right
  float x1 = g.Leader()->Owner().Position().x;
  EXPECT_GT(x1, x0 + 0.5f) << "dragging right moves the squad right";
  g.Drag(265, 215, 20);
  EXPECT_LT(g.Leader()->Owner().Position().x, x1) << "dragging left moves it back";

  // A long drag right ends at the wall: the runners stay on the track.
  for (int i = 0; i < 10; ++i) g.Drag(100, 400, 30);
  const float wall = 5.0f;  // the mini level is 10 wide
  float maxRunnerX = -1e9f;
  SceneObject& squad = g.Squad()->Owner();
  for (int i = 0; i < squad.ChildCount(); ++i)
    maxRunnerX = std::max(maxRunnerX, squad.Child(i)->Position().x);
  EXPECT_LT(maxRunnerX, wall + 0.6f) << "a runner touching the wall blocks steering toward it";
  EXPECT_GT(maxRunnerX, wall - 1.5f);
  EXPECT_FALSE(game::DragController::Instance(g.rt)->canMoveRight);
  // Steering away from the wall still works.
  float before = g.Leader()->Owner().Position().x;
  g.Drag(300, 200, 30);
  EXPECT_LT(g.Leader()->Owner().Position().x, before - 0.5f);
}

TEST(Steering, TheFilterResetsOnReleaseAndNeverJumpsOnAPress) {
  Game g(Twenty(MiniLevel("[]", 5, 400)));
  g.StartLevel(1);
  auto* in = game::MouseInput::Instance(g.rt);
  ASSERT_NE(in, nullptr);
  auto& input = g.rt.GetInput();
  input.QueuePointer(PointerPhase::Down, {100, 300});
  g.Frames(1);
  EXPECT_EQ(in->MoveFactorX, 0.0f) << "the first frame of a press only takes the reference";
  input.QueuePointer(PointerPhase::Move, {110, 300});
  g.Frames(1);
  // One step of smoothing toward the sample, with the scale and rate the level set.
  float t = std::min(1.0f, in->acceleration / 60.0f);
  float sample = std::min(1.0f, 10 * in->scrollSpeed);
  ASSERT_GT(sample, 0.0f);
  EXPECT_NEAR(in->MoveFactorX, sample * t, 1e-4);
  // At time scale 0 the frame-based filter keeps its value.
  g.rt.SetTimeScale(0);
  input.QueuePointer(PointerPhase::Move, {150, 300});
  g.Frames(1);
  EXPECT_NEAR(in->MoveFactorX, sample * t, 1e-4);
  g.rt.SetTimeScale(1);
  input.QueuePointer(PointerPhase::Up, {150, 300});
  g.Frames(1);
  EXPECT_EQ(in->MoveFactorX, 0.0f) << "released: back to 0 at once";
}

TEST(Steering, CameraFollowsTheSquadAlongTheTrackOnly) {
  Game g(Twenty(MiniLevel("[]", 5, 400)));
  g.StartLevel(1);
  SceneObject* rig = g.rt.FindObject("CameraRig");
  ASSERT_NE(rig, nullptr);
  g.TapToPlay();
  g.Frames(60);
  Vec3 leader = g.Leader()->Owner().Position();
  EXPECT_NEAR(rig->Position().z, leader.z - 10, 0.3f);
  float x = rig->Position().x;
  g.Drag(225, 300, 30);
  EXPECT_EQ(rig->Position().x, x) << "steering does not move the camera sideways";
}

// Drags through the real scene on a track wide enough that no wall stops them: a third of the
// screen carries the squad from one gate lane to the other (5 m) at any steady pace and on any
// phone width, and a flick of the same length moves it only a little.
TEST(Steering, TheSquadFollowsTheFingersPathNotItsPace) {
  content::LevelLoad wide = content::ParseLevel(
      R"({"length": 600, "width": 30, "squadStart": 10, "speed": 8, "items": []})", "wide.json");
  ASSERT_TRUE(wide.level) << wide.error;
  struct Case {
    const char* what;
    int screenWidth;
    float screens;  // the drag's length, in screen widths (negative: to the left)
    int frames;     // its duration at 60 frames a second
    float lo, hi;   // where the squad lands, metres from where it started
  };
  const Case cases[] = {
      {"a third of the screen in 0.45 s", 450, 1.0f / 3, 27, 4.4f, 5.4f},
      {"a third of the screen in half a second", 450, 1.0f / 3, 30, 4.4f, 5.4f},
      {"a third of the screen in a second, leftward", 450, -1.0f / 3, 60, -5.4f, -4.4f},
      {"a third of a narrow phone in half a second", 360, 1.0f / 3, 30, 4.4f, 5.4f},
      {"a third of a wide phone in a second", 430, 1.0f / 3, 60, 4.4f, 5.4f},
      {"a sixth of the screen in half a second", 450, 1.0f / 6, 30, 2.1f, 2.7f},
      {"a flick: a third of the screen in two frames", 450, 1.0f / 3, 2, 0.1f, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game g(Twenty(*wide.level));
    g.rt.Screen() = {c.screenWidth, 800};
    g.StartLevel(1);
    g.TapToPlay();
    g.Frames(30);
    float x0 = g.Leader()->Owner().Position().x;
    float mid = static_cast<float>(c.screenWidth) / 2;
    g.Drag(mid, mid + c.screens * static_cast<float>(c.screenWidth), c.frames);
    g.Frames(10);
    float moved = g.Leader()->Owner().Position().x - x0;
    std::printf("%s: %.2f m\n", c.what, moved);
    EXPECT_GE(moved, c.lo);
    EXPECT_LE(moved, c.hi);
  }
}
