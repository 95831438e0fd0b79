#include "GameFixture.h"
#include "game/control/FollowWorld.h"
#include "game/control/FollowWorldForEnemy.h"
#include "platform/render/Camera.h"

using namespace gametest;

namespace {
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
  const Case cases[] = {{0, false}, {1, true}, {19, false}, {20, false}, {-4, false}};
  for (const Case& c : cases) {
    Pinned p;
    p.rt.Store().Write(game::keys::kLevelId, c.levelId);
    SceneObject& label = p.rt.CreateObject("Label");
    label.AddComponent<platform::UiRect>();
    auto& f = label.AddComponent<game::FollowWorldForEnemy>();
    f.offsetsLevels.assign(20, p.anchorA);
    f.offsetsLevels[1] = p.anchorB;
    f.offset = {0, 2, 0};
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
  Vec3 target = p.cam->WorldToScreen(p.anchorA->Position());
  for (int i = 0; i < 10; ++i) p.rt.Frame(0.02);
  float covered = 1 - std::pow(0.98f, 10.0f);
  EXPECT_NEAR(rect.ScreenPosition().x, start.x + (target.x - start.x) * covered, 0.05f);
  EXPECT_NEAR(rect.ScreenPosition().y, start.y + (target.y - start.y) * covered, 0.05f);
}
