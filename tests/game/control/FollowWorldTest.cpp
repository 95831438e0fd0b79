/*
 * Checks that UI labels stay over points in the world, by projecting the same point through the
 * camera and comparing it with the label's screen position. Most tests use a small hand-built
 * scene with a still camera and two anchors, where the expected place can be worked out exactly.
 * The last one runs a real level, where camera, squad and labels are all updated while the game
 * plays. Components do their work inside Frame, so each check follows at least one frame.
 */
#include <algorithm>
#include <cmath>

#include "GameFixture.h"
#include "game/control/FollowWorld.h"
#include "game/control/FollowWorldForEnemy.h"
#include "game/control/FollowWorldSized.h"
#include "game/squad/AddPlayers.h"
#include "game/squad/GateValueLabel.h"
#include "platform/render/Camera.h"
#include "platform/ui/TextLabel.h"

using namespace gametest;

namespace {
// A runtime with a tagged main camera and two anchors at different depths, 20 and 30 units ahead
// of the camera, so that labels over them differ in both place and size. The runtime owns the
// objects; the pointers hold only while this struct lives.
struct Pinned {
  Runtime rt;
  SceneObject* anchorA;
  SceneObject* anchorB;
  platform::Camera* cam;
  Pinned() {
    SceneObject& camObj = rt.CreateObject("Cam");
    camObj.SetTag("MainCamera");
    camObj.SetPosition({0, 5, -10});
    cam = &camObj.AddComponent<platform::Camera>();
    anchorA = &rt.CreateObject("A");
    anchorA->SetPosition({2, 0, 10});
    anchorB = &rt.CreateObject("B");
    anchorB->SetPosition({-3, 1, 20});
  }
};
}  // namespace

TEST(FollowWorld, ForEnemySnapsToTheAnchorOfTheLevelVariant) {
  struct Case {
    int levelId;
    bool followsB;
  };
  // The list below has 20 entries and only entry 1 is anchor B. Ids 0 and 19 are its two ends; 20
  // and -4 lie outside it and must still end up on anchor A.
  const Case cases[] = {{0, false}, {1, true}, {19, false}, {20, false}, {-4, false}};
  for (const Case& c : cases) {
    // A fresh runtime for each case keeps the stored level id and the label of one case out of the
    // next.
    Pinned p;
    p.rt.Store().Write(game::keys::kLevelId, c.levelId);
    SceneObject& label = p.rt.CreateObject("Label");
    label.AddComponent<platform::UiRect>();
    auto& f = label.AddComponent<game::FollowWorldForEnemy>();
    f.offsetsLevels.assign(20, p.anchorA);
    f.offsetsLevels[1] = p.anchorB;
    f.offset = {0, 2, 0};
    // A single frame has to be enough: this label jumps to its place, while the plain FollowWorld
    // glides there.
    p.rt.Frame(1.0 / 60);
    SceneObject* anchor = c.followsB ? p.anchorB : p.anchorA;
    Vec3 want = p.cam->WorldToScreen(anchor->Position() + Vec3{0, 2, 0});
    Vec3 got = label.GetComponent<platform::UiRect>()->ScreenPosition();
    EXPECT_NEAR(got.x, want.x, 0.01f) << c.levelId;
    EXPECT_NEAR(got.y, want.y, 0.01f) << c.levelId;
  }
}

TEST(FollowWorld, GlidesTwoPercentOfTheGapPerStep) {
  Pinned p;
  SceneObject& label = p.rt.CreateObject("Label");
  auto& rect = label.AddComponent<platform::UiRect>();
  auto& f = label.AddComponent<game::FollowWorld>();
  f.lookAt = p.anchorA;
  p.rt.Frame(0.0);  // starts, no step yet
  Vec3 start = rect.ScreenPosition();
  // Anchor and camera stay still, so the target is constant and the closed formula below holds.
  Vec3 target = p.cam->WorldToScreen(p.anchorA->Position());
  for (int i = 0; i < 10; ++i) p.rt.Frame(0.02);
  // Each 0.02 s frame makes one step that leaves 98% of the gap, so ten steps leave 0.98^10, about
  // 0.817, and cover about 18.3% of the way.
  float covered = 1 - std::pow(0.98f, 10.0f);
  EXPECT_NEAR(rect.ScreenPosition().x, start.x + (target.x - start.x) * covered, 0.05f);
  EXPECT_NEAR(rect.ScreenPosition().y, start.y + (target.y - start.y) * covered, 0.05f);
}

TEST(FollowWorld, SizedLabelTakesItsSizeAtTheWorldPointAndHidesWhenUnreadable) {
  struct Case {
    const char* what;
    Vec3 at;
    bool shown;
  };
  // The camera stands at (0, 5, -10) looking down +z.
  const Case cases[] = {
      {"near, ahead", {2, 0, 10}, true},
      {"further ahead, smaller", {-3, 1, 60}, true},
      {"so far that the text would be a smudge", {0, 0, 4000}, false},
      {"behind the camera", {0, 5, -20}, false},
      {"passing just in front of the camera, big enough to cover the view", {0, 3.6f, -9.5f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pinned p;
    p.anchorA->SetPosition(c.at);
    SceneObject& label = p.rt.CreateObject("Label");
    auto& rect = label.AddComponent<platform::UiRect>();
    auto& text = label.AddComponent<platform::TextLabel>("+5");
    auto& f = label.AddComponent<game::FollowWorldSized>();
    f.lookAt = p.anchorA;
    // The offset is added to the anchor before projecting. In the last case it lifts y from 3.6 to
    // 5, the camera's own height, so the label's point is half a unit straight ahead.
    f.offset = {0, 1.4f, 0};
    f.worldHeight = 1.1f;
    p.rt.Frame(1.0 / 60);
    EXPECT_EQ(text.IsEnabled(), c.shown);
    // A hidden label has no promised position or size, so nothing more is compared.
    if (!c.shown) continue;
    Vec3 at = c.at + Vec3{0, 1.4f, 0};
    Vec3 want = p.cam->WorldToScreen(at);
    // The text height in pixels is the screen distance between the point and another 1.1 world
    // units above it.
    float height = p.cam->WorldToScreen(at + Vec3{0, 1.1f, 0}).y - want.y;
    EXPECT_NEAR(rect.ScreenPosition().x, want.x, 0.01f);
    EXPECT_NEAR(rect.ScreenPosition().y, want.y, 0.01f);
    EXPECT_EQ(text.fontSize, static_cast<int>(std::lround(height)));
    // The width follows the unrounded height, while the font size is rounded: a height of 30.4
    // would give font size 30 and width 243.2.
    EXPECT_NEAR(rect.sizeDelta.x, height * 8, 0.01f);
  }

  // A hidden label comes back once its point is in view again.
  Pinned p;
  // Starting behind the camera makes the first frame hide the text. The follower must keep running
  // while its text is disabled, or it could not turn it on again.
  p.anchorA->SetPosition({0, 5, -20});
  SceneObject& label = p.rt.CreateObject("Label");
  label.AddComponent<platform::UiRect>();
  auto& text = label.AddComponent<platform::TextLabel>("x2");
  label.AddComponent<game::FollowWorldSized>().lookAt = p.anchorA;
  p.rt.Frame(1.0 / 60);
  EXPECT_FALSE(text.IsEnabled());
  p.anchorA->SetPosition({0, 0, 15});
  p.rt.Frame(1.0 / 60);
  EXPECT_TRUE(text.IsEnabled());
}

// The labels remember their rectangle and text between frames: a copy spawned from a label that
// has found its own must find the copy's, and one given its text late must find that.
TEST(FollowWorld, SizedLabelsMoveTheirOwnPartsWhenSpawnedOrGivenThemLate) {
  Pinned p;
  SceneObject& label = p.rt.CreateObject("Label");
  auto& rect = label.AddComponent<platform::UiRect>();
  auto& text = label.AddComponent<platform::TextLabel>("+5");
  auto& f = label.AddComponent<game::FollowWorldSized>();
  f.lookAt = p.anchorA;
  p.rt.Frame(1.0 / 60);
  const Vec3 atA = rect.ScreenPosition();
  const int sizeA = text.fontSize;

  // Spawned only after a frame has run, so the original has already found its own rectangle and
  // text.
  SceneObject& copy = p.rt.Spawn(label);
  copy.GetComponent<game::FollowWorldSized>()->lookAt = p.anchorB;
  p.rt.Frame(1.0 / 60);
  Vec3 wantB = p.cam->WorldToScreen(p.anchorB->Position());
  Vec3 gotB = copy.GetComponent<platform::UiRect>()->ScreenPosition();
  EXPECT_NEAR(gotB.x, wantB.x, 0.01f);
  EXPECT_NEAR(gotB.y, wantB.y, 0.01f);
  // Anchor B is farther from the camera than A, so the copy's text must get another size. An
  // unchanged size would mean that the copy had resized the original's text.
  EXPECT_NE(copy.GetComponent<platform::TextLabel>()->fontSize, sizeA);
  EXPECT_EQ(rect.ScreenPosition(), atA);  // the first label stays over its own point
  EXPECT_EQ(text.fontSize, sizeA);

  // No text at first: the label waits; once it has one, it is placed.
  SceneObject& late = p.rt.CreateObject("Late");
  auto& lateRect = late.AddComponent<platform::UiRect>();
  late.AddComponent<game::FollowWorldSized>().lookAt = p.anchorB;
  // Read before any frame, to show that a label without text leaves its rectangle alone.
  const Vec3 unplaced = lateRect.ScreenPosition();
  p.rt.Frame(1.0 / 60);
  EXPECT_EQ(lateRect.ScreenPosition(), unplaced);
  late.AddComponent<platform::TextLabel>("x2");
  p.rt.Frame(1.0 / 60);
  EXPECT_NEAR(lateRect.ScreenPosition().x, wantB.x, 0.01f);
}

TEST(FollowWorld, TheSquadCounterAndTheGateValuesRideOverTheirWorldPoints) {
  // Twenty copies of the layout let StartLevel's stored number pick any level and still get these
  // two gates.
  Game g(Twenty(MiniLevel(R"([
      {"prefab": "addGate", "x": -2, "z": 40, "width": 4, "set": {"AddPlayers.spawnPlayers": 7}},
      {"prefab": "multiplyGate", "x": 2, "z": 40, "width": 4, "set": {"AddPlayers.multiply": 3}}])",
                          6, 200)));
  g.StartLevel(1);
  g.TapToPlay();
  platform::Camera* cam = platform::Camera::Main(g.rt);
  game::Formation* squad = g.Squad();
  ASSERT_TRUE(cam && squad && squad->squadAmountText);
  auto* counter = squad->squadAmountText->Owner().GetComponent<platform::UiRect>();
  ASSERT_TRUE(counter);
  std::vector<game::GateValueLabel*> values = g.rt.FindObjectsOfType<game::GateValueLabel>();
  ASSERT_EQ(values.size(), 2u);
  std::vector<std::string> texts;
  for (auto* v : values) texts.push_back(v->Owner().GetComponent<platform::TextLabel>()->Text());
  // Sorted so that the check does not depend on the order in which the labels are found; '+' sorts
  // before 'x'.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"+7", "x3"})) << "the values the level file set";

  Vec3 firstOnScreen;
  for (int frame = 0; frame < 150; ++frame) {
    g.Frames(1);
    SCOPED_TRACE(frame);
    // Projected after the frame with the camera and squad as they now stand, so a label placed
    // from the previous frame's camera would trail behind and fail.
    Vec3 over = cam->WorldToScreen(squad->Owner().Position() + Vec3{0, 2.6f, 0});
    ASSERT_NEAR(counter->ScreenPosition().x, over.x, 0.01f);
    ASSERT_NEAR(counter->ScreenPosition().y, over.y, 0.01f);
    for (auto* v : values) {
      Vec3 point = v->gate->Owner().Position() + Vec3{0, 1.4f, 0};
      Vec3 want = cam->WorldToScreen(point);
      Vec3 got = v->Owner().GetComponent<platform::UiRect>()->ScreenPosition();
      // A label that is hidden in this frame is not held to its point.
      if (!v->Owner().GetComponent<platform::TextLabel>()->IsEnabled()) continue;
      ASSERT_NEAR(got.x, want.x, 0.01f);
      ASSERT_NEAR(got.y, want.y, 0.01f);
      // Each shown label overwrites this, so with both shown it ends as the last one's position,
      // the same label that values.back() reads after the loop.
      if (frame == 0) firstOnScreen = got;
    }
  }
  // The squad ran toward the gates, so their values moved down the screen and grew.
  Vec3 last = values.back()->Owner().GetComponent<platform::UiRect>()->ScreenPosition();
  // Screen y grows upwards, so a smaller y is lower; the 20 pixel margin rules out mere jitter.
  EXPECT_LT(last.y, firstOnScreen.y - 20);
}
