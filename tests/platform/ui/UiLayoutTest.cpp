#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace {
using namespace platform;

constexpr double kFrame = 1.0 / 60;

void ExpectRect(const PixelRect& r, Vec2 min, Vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.max.x, max.x, 1e-3f);
  EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

struct LayoutFixture : ::testing::Test {
  Runtime rt;  // screen 450 x 800
  UiRect& Rect(SceneObject& o, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos, Vec2 size) {
    auto& r = o.AddComponent<UiRect>();
    r.anchorMin = aMin;
    r.anchorMax = aMax;
    r.pivot = pivot;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return r;
  }
};

TEST_F(LayoutFixture, CentreAnchoredAtZeroSitsAtTheScreenCentre) {
  auto& r = rt.CreateObject("Logo").AddComponent<UiRect>();
  r.anchoredPosition = {0, 0};
  EXPECT_EQ(r.ScreenPosition(), (Vec3{225, 400, 0}));
  rt.Frame(kFrame);
  ExpectRect(r.LaidOutRect(), {175, 350}, {275, 450});
}

struct PlaceCase {
  const char* name;
  Vec2 aMin, aMax, pivot, pos, size;
  Vec2 min, max;
};

TEST_F(LayoutFixture, AnchorsPivotAndSizePlaceTheRectInTheScreen) {
  const PlaceCase cases[] = {
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 40}, {405, 755}, {445, 795}},
      {"stretched full screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {450, 800}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20}, {440, 780}},
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}, {0, 740}, {450, 800}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& o = rt.CreateObject(c.name);
    UiRect& r = Rect(o, c.aMin, c.aMax, c.pivot, c.pos, c.size);
    ExpectRect(r.ScreenRect(), c.min, c.max);
    rt.Frame(kFrame);
    ExpectRect(r.LaidOutRect(), c.min, c.max);
  }
}

TEST_F(LayoutFixture, ChildrenArePlacedInTheNearestAncestorRect) {
  SceneObject& panel = rt.CreateObject("Panel");
  UiRect& p = Rect(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {200, 100});
  // A plain object between the two does not break the chain.
  SceneObject& group = rt.CreateObject("Group", &panel);
  SceneObject& badge = rt.CreateObject("Badge", &group);
  UiRect& b = Rect(badge, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20});
  ExpectRect(b.ScreenRect(), {305, 530}, {325, 550});

  // Moving the parent moves the child at the next layout.
  p.anchoredPosition = {0, 0};
  rt.Frame(kFrame);
  ExpectRect(b.LaidOutRect(), {305, 430}, {325, 450});
  EXPECT_EQ(rt.Ui().RectCount(), 2u);
}

// A rect remembers its nearest ancestor rect between hierarchy changes: after each change it
// must be placed in the one a fresh search finds. The badge sits in its parent's top-right
// corner, so its corner tells which rectangle it was placed in.
TEST_F(LayoutFixture, TheAncestorRectFollowsEveryChangeOfTheHierarchy) {
  struct Case {
    const char* name;
    std::function<void(Runtime&, SceneObject& a, SceneObject& b, SceneObject& group, SceneObject& badge)>
        change;
    Vec2 corner;  // the top-right corner of the rectangle the badge must be placed in
  };
  const Vec2 aCorner{325, 550}, bCorner{100, 60}, screen{450, 800}, groupCorner{300, 530};
  const std::vector<Case> cases = {
      {"nothing", [](Runtime&, SceneObject&, SceneObject&, SceneObject&, SceneObject&) {}, aCorner},
      {"the group moves under the other panel",
       [](Runtime&, SceneObject&, SceneObject& b, SceneObject& group, SceneObject&) { group.SetParent(&b); },
       bCorner},
      {"the badge becomes a root",
       [](Runtime&, SceneObject&, SceneObject&, SceneObject&, SceneObject& badge) {
         badge.SetParent(nullptr);
       },
       screen},
      {"the plain group gets a rect of its own",
       [](Runtime&, SceneObject&, SceneObject&, SceneObject& group, SceneObject&) {
         auto& r = group.AddComponent<UiRect>();
         r.anchorMin = r.anchorMax = r.pivot = {1, 1};
         r.anchoredPosition = {-25, -20};
         r.sizeDelta = {50, 50};
       },
       groupCorner},
      {"the group with the badge is destroyed and the badge kept",
       [](Runtime& rt, SceneObject& a, SceneObject&, SceneObject& group, SceneObject& badge) {
         badge.SetParent(&a);
         rt.DestroyImmediate(&group);
       },
       aCorner},
      {"a copy of the badge is made under the other panel",
       [](Runtime& rt, SceneObject&, SceneObject& b, SceneObject&, SceneObject& badge) {
         SceneObject& copy = rt.Spawn(badge, &b);
         badge.SetParent(&copy);  // the original now sits in its copy's rect, in B's corner
       },
       bCorner},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime r;
    SceneObject& a = r.CreateObject("A");
    Rect(a, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {200, 100});
    SceneObject& b = r.CreateObject("B");
    Rect(b, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 60});
    SceneObject& group = r.CreateObject("Group", &a);
    SceneObject& badge = r.CreateObject("Badge", &group);
    UiRect& br = Rect(badge, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20});
    EXPECT_EQ(br.ScreenRect().max, aCorner);  // searched once before the change
    c.change(r, a, b, group, badge);
    EXPECT_EQ(br.ScreenRect().max, c.corner);
    r.Frame(kFrame);
    EXPECT_EQ(br.LaidOutRect().max, c.corner);
  }
}

// Rects go with their objects, and the list of rects closes up behind them: every rect left
// must still be laid out by its own object's activity, whichever went.
TEST_F(LayoutFixture, RectsLeftAfterOthersGoAreLaidOutByTheirOwnObjects) {
  struct Case {
    const char* name;
    std::vector<int> destroyed;  // of twelve rects, in the order made
    std::vector<int> inactive;   // of those left
  };
  const std::vector<Case> cases = {
      {"none go", {}, {3, 7}},
      {"one in the middle", {5}, {4, 6}},
      {"the first and the last", {0, 11}, {1}},
      {"half, so the list closes up", {0, 2, 4, 6, 8, 10}, {1, 9}},
      {"all but two", {0, 1, 2, 3, 4, 5, 6, 7, 8, 10}, {11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime r;
    std::vector<SceneObject*> objects;
    std::vector<UiRect*> rects;
    for (int k = 0; k < 12; ++k) {
      objects.push_back(&r.CreateObject("R"));
      rects.push_back(
          &Rect(*objects.back(), {0, 0}, {0, 0}, {0, 0}, {static_cast<float>(10 * k), 0}, {5, 5}));
    }
    r.Frame(kFrame);
    for (int k : c.destroyed) r.DestroyImmediate(objects[static_cast<size_t>(k)]);
    for (int k : c.inactive) objects[static_cast<size_t>(k)]->SetActive(false);
    r.Frame(kFrame);  // the list closes up here
    // Every rect left moves; only those on active objects are laid out again.
    for (int k = 0; k < 12; ++k) {
      if (std::find(c.destroyed.begin(), c.destroyed.end(), k) != c.destroyed.end()) continue;
      rects[static_cast<size_t>(k)]->anchoredPosition.y = 300;
    }
    r.Frame(kFrame);
    for (int k = 0; k < 12; ++k) {
      if (std::find(c.destroyed.begin(), c.destroyed.end(), k) != c.destroyed.end()) continue;
      SCOPED_TRACE(k);
      const bool off = std::find(c.inactive.begin(), c.inactive.end(), k) != c.inactive.end();
      const UiRect& rect = *rects[static_cast<size_t>(k)];
      EXPECT_EQ(rect.LaidOutRect().min.y, off ? 0.0f : 300.0f);
      EXPECT_EQ(rect.LaidOutRect().min.x, static_cast<float>(10 * k));
    }
  }
}

TEST_F(LayoutFixture, ScreenPositionCanBeSetDirectlyAndKeepsDepth) {
  SceneObject& panel = rt.CreateObject("Panel");
  Rect(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-50, -50});
  SceneObject& label = rt.CreateObject("Counter", &panel);
  UiRect& r = Rect(label, {0, 0}, {0, 0}, {0.5f, 0}, {0, 0}, {80, 30});

  for (Vec3 target : {Vec3{100, 200, 12}, Vec3{-30, 900, -4}, Vec3{225, 400, 0}}) {
    r.SetScreenPosition(target);
    Vec3 got = r.ScreenPosition();
    EXPECT_NEAR(got.x, target.x, 1e-3f);
    EXPECT_NEAR(got.y, target.y, 1e-3f);
    EXPECT_EQ(got.z, target.z);
    // The anchored position is what moved, so layout keeps the element there.
    rt.Frame(kFrame);
    EXPECT_NEAR(r.LaidOutRect().min.x, target.x - 40, 1e-3f);
    EXPECT_NEAR(r.LaidOutRect().min.y, target.y, 1e-3f);
  }
  EXPECT_NEAR(r.anchoredPosition.x, 225 - 25, 1e-3f);
  EXPECT_NEAR(r.anchoredPosition.y, 400 - 25, 1e-3f);
}

TEST_F(LayoutFixture, LayoutFollowsTheScreenSize) {
  auto& r = rt.CreateObject("Logo").AddComponent<UiRect>();
  rt.Screen() = {1080, 1920};
  rt.Frame(kFrame);
  EXPECT_NEAR(r.LaidOutRect().Center().x, 540, 1e-3f);
  EXPECT_NEAR(r.LaidOutRect().Center().y, 960, 1e-3f);
}

}  // namespace
