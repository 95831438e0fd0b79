#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/finales/FormationController.h"
#include "platform/core/Runtime.h"

using namespace gametest;
using game::FormationController;

namespace {

// A stair finale 20 down the track of a mini level.
std::vector<content::LevelSpec> StairLevel(int runners, const std::string& set = "{}") {
  return Twenty(MiniLevel(R"([{"prefab": "stairFinale", "z": 20, "set": )" + set + "}]", runners, 120));
}

// Plays until the pyramid has been built.
FormationController* RunToPyramid(Game& g) {
  g.TapToPlay();
  for (int i = 0; i < 60 * 10; ++i) {
    FormationController* fc = FormationController::Instance(g.rt);
    if (fc) return fc;
    g.Frames(1);
  }
  return nullptr;
}

// A pyramid by hand: a squad of `runners`, the reference object at `base`, a figure template.
struct Pyramid {
  Runtime rt;
  SceneObject& squad = rt.CreateObject("Squad");
  SceneObject& base = rt.CreateObject("Base");
  SceneObject& figure = rt.CreateTemplate("Figure");
  SceneObject& holder = rt.CreateObject("Pyramid");
  FormationController& fc = holder.AddComponent<FormationController>();
  Pyramid(int runners, Vec3 at, Vec3 firstRunner) {
    holder.SetActive(false);
    base.SetPosition(at);
    figure.SetTag("climbAgents");
    for (int i = 0; i < runners; ++i) rt.CreateObject("Runner", &squad).SetPosition(firstRunner);
    fc.crowd = &squad;
    fc.giant = &base;
    fc.runnerTemplate = &figure;
    holder.SetActive(true);
  }
};

}  // namespace

TEST(EndFormation, TheRowTableCoversEverySquadSize) {
  struct Case {
    int n, rows;
  };
  // Each band's first and last size; 0 and above 90 keep what the scene set (here 4).
  const Case cases[] = {{0, 4},   {1, 1},   {2, 2},   {3, 3},   {5, 3},   {6, 4},   {9, 4},
                        {10, 5},  {14, 5},  {15, 6},  {19, 6},  {20, 7},  {27, 7},  {28, 8},
                        {35, 8},  {36, 9},  {44, 9},  {45, 10}, {54, 10}, {55, 11}, {65, 11},
                        {66, 12}, {77, 12}, {78, 13}, {90, 13}, {91, 4},  {-1, 4}};
  for (const Case& c : cases) EXPECT_EQ(FormationController::RowsFor(c.n, 4), c.rows) << c.n << " runners";
}

TEST(EndFormation, ThePyramidIsSizedFromTheSquadThatReachesTheStair) {
  struct Case {
    int runners;
    const char* set;
    int rows;
  };
  // 20 runners already take 7 rows; 91 are more than the table knows: the level's own value.
  const Case cases[] = {{1, "{}", 1},
                        {2, "{}", 2},
                        {5, "{}", 3},
                        {19, "{}", 6},
                        {20, "{}", 7},
                        {90, "{}", 13},
                        {91, R"({"FormationController.rows": 4})", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.runners) + " runners");
    Game g(StairLevel(c.runners, c.set));
    g.StartLevel(1);
    FormationController* fc = RunToPyramid(g);
    ASSERT_TRUE(fc);
    EXPECT_EQ(fc->rows, c.rows);
    ASSERT_TRUE(fc->cont);
    EXPECT_EQ(fc->cont->ChildCount(), c.rows * (c.rows + 1) / 2);
    EXPECT_EQ(fc->destinations.size(), static_cast<size_t>(c.rows * (c.rows + 1) / 2));
    for (int i = 0; i < fc->cont->ChildCount(); ++i) EXPECT_EQ(fc->cont->Child(i)->Tag(), "climbAgents");
    EXPECT_EQ(g.Leader()->speed, 0) << "the run stops at the stair";
  }
}

TEST(EndFormation, ThreeRowsStandOffCentreAboveTheReference) {
  Pyramid p(4, {0, 0, 50}, {3, 0, 40});
  p.rt.Frame(1.0 / 60);
  EXPECT_EQ(p.fc.rows, 3);
  const Vec3 expected[] = {{-2.8f, 1.8f, 50}, {-1.6f, 1.8f, 50}, {-0.4f, 1.8f, 50},
                           {-1.8f, 3.6f, 50}, {-0.6f, 3.6f, 50}, {-0.8f, 5.4f, 50}};
  ASSERT_EQ(p.fc.destinations.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(p.fc.destinations[i].x, expected[i].x, 1e-4) << i;
    EXPECT_NEAR(p.fc.destinations[i].y, expected[i].y, 1e-4) << i;
    EXPECT_NEAR(p.fc.destinations[i].z, expected[i].z, 1e-4) << i;
  }
  // Every figure appears at the first runner, in the container named for it.
  ASSERT_TRUE(p.fc.cont);
  EXPECT_EQ(p.fc.cont->Name(), "Container");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(p.fc.cont->Child(i)->Position(), (Vec3{3, 0, 40}));
}

TEST(EndFormation, AFrameOfASecondSnapsEveryFigureOntoItsPlace) {
  Pyramid p(10, {0, 0, 30}, {0, 0, 20});
  p.rt.SetMaxFrameDuration(2);
  p.rt.Frame(1.0 / 60);
  ASSERT_EQ(p.fc.rows, 5);
  while (!p.fc.isAssigned) p.rt.Frame(1.0 / 60);
  EXPECT_EQ(p.fc.formationAgents.size(), 15u);
  // A short frame closes only its share of the way; a frame of 1 s closes all of it.
  p.rt.Frame(0.5);
  Vec3 halfway = p.fc.formationAgents[0]->Position();
  EXPECT_GT((halfway - p.fc.destinations[0]).Length(), 0.1f);
  p.rt.Frame(1.0);
  for (size_t i = 0; i < 15; ++i) {
    Vec3 d = p.fc.formationAgents[i]->Position() - p.fc.destinations[i];
    EXPECT_LT(d.Length(), 1e-4f) << "figure " << i;
  }
}

TEST(EndFormation, TheTimelineHidesTheSquadMarchesAndThrows) {
  Pyramid p(6, {0, 0, 30}, {0, 0, 20});
  auto& drag = p.rt.CreateObject("Drag").AddComponent<game::DragController>();
  double t = 0;
  auto until = [&](double when) {
    while (t < when - 1e-9) {
      p.rt.Frame(1.0 / 60);
      t += 1.0 / 60;
    }
  };
  until(0.9);
  EXPECT_FALSE(p.fc.isAssigned);
  EXPECT_TRUE(p.squad.ActiveSelf());
  until(1.1);
  EXPECT_TRUE(p.fc.isAssigned) << "the glide starts after a second";
  until(2.2);
  EXPECT_FALSE(p.squad.ActiveSelf()) << "only the figures remain";
  EXPECT_FALSE(p.fc.contForward);
  until(3.2);
  EXPECT_FALSE(p.fc.isAssigned);
  EXPECT_TRUE(p.fc.moveForward);
  EXPECT_TRUE(p.fc.contForward);
  EXPECT_EQ(p.fc.ForwardSpeed(), 15);
  float z0 = p.fc.cont->Position().z;
  until(4.2);
  EXPECT_NEAR(p.fc.cont->Position().z - z0, 15, 0.3f) << "15 units a second";
  EXPECT_FALSE(drag.isThrowing);
  until(6.3);
  EXPECT_FALSE(p.fc.moveForward);
  EXPECT_FLOAT_EQ(p.fc.ForwardSpeed(), 9);
  EXPECT_TRUE(drag.isThrowing);
  EXPECT_EQ(p.fc.OneTimeUsage(), 2);
  // The march goes on at the lower pace until the scene stops it.
  z0 = p.fc.cont->Position().z;
  until(7.3);
  EXPECT_NEAR(p.fc.cont->Position().z - z0, 9, 0.3f);
  p.fc.OTF();
  z0 = p.fc.cont->Position().z;
  until(7.8);
  EXPECT_EQ(p.fc.cont->Position().z, z0);
}

TEST(EndFormation, TheCrownGoesToTheContainersLastChild) {
  Pyramid p(3, {0, 0, 30}, {0, 0, 20});
  p.rt.Frame(1.0 / 60);
  SceneObject& cont = *p.fc.cont;
  ASSERT_EQ(cont.ChildCount(), 6);
  SceneObject* top = cont.Child(5);
  p.fc.ChangeTag();
  EXPECT_EQ(top->Tag(), "first");
  EXPECT_TRUE(p.rt.GetLog().Contains("Tag assined to player is : first"));
  // A figure taken out of the container passes the crown on to the one now last.
  top->SetParent(nullptr, true);
  p.fc.ChangeTag();
  EXPECT_EQ(cont.Child(4)->Tag(), "first");
  EXPECT_EQ(cont.Child(3)->Tag(), "climbAgents");
  // Enabling again recomputes the rows but builds nothing new.
  p.holder.SetActive(false);
  p.rt.CreateObject("Runner", &p.squad);
  p.rt.CreateObject("Runner", &p.squad);
  p.rt.CreateObject("Runner", &p.squad);
  p.holder.SetActive(true);
  p.rt.Frame(1.0 / 60);
  EXPECT_EQ(p.fc.rows, 4);
  EXPECT_EQ(cont.ChildCount(), 5);
}
