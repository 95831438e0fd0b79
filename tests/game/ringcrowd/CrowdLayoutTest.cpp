/*
 * Checks where the ring crowd puts its agents: how many go on each ring, at what radius and angle,
 * and what total is stored and shown. CrowdScene sets up a crowd with a centre, an end point and a
 * counter label, and the first frame lays out the starting total. Tests then read the agent list,
 * the children of the centre and the stored total. These three can differ on purpose, because a
 * layout may place fewer agents than it stores, or leave earlier agents in the scene but off the
 * list.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RingCrowdFixture.h"
#include "game/StoreKeys.h"
#include "game/ringcrowd/Crowd.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/TextLabel.h"

using namespace ringtest;

namespace {

// The centre is moved off the origin, so agents placed around the origin by mistake would show up
// as wrong radii.
struct CrowdScene : RingScene {
  SceneObject& crowdObject = rt.CreateObject("Crowd");
  game::Crowd& crowd = crowdObject.AddComponent<game::Crowd>();
  platform::TextLabel& counter = rt.CreateObject("Counter").AddComponent<platform::TextLabel>("");
  explicit CrowdScene(int total) {
    centre.SetPosition({1, 0, 20});
    crowd.no = total;
    crowd.instantiatePoint = &centre;
    crowd.enemyPefab = &archer;
    crowd.endPoint = &endPoint;
    crowd.splash = &splash;
    crowd.splash2 = &burst;
    crowd.playersTotalText = &counter;
  }
  int Stored() { return rt.Store().Read(game::keys::kPlayersTotalCount); }
};

// Gives the angle on the ground plane from +X towards +Z, in the range 0 to 360. An agent at -36
// degrees reads as 324, while rounding noise such as -0.001 stays near 0 instead of jumping to
// almost 360.
float AngleDegrees(const SceneObject& a, Vec3 c) {
  Vec3 d = a.Position() - c;
  float deg = std::atan2(d.z, d.x) * 57.29578f;
  return deg < -0.01f ? deg + 360 : deg;
}

}  // namespace

TEST(RingCrowdLayout, TheRingTableFillsRingsFromTheInsideOut) {
  // The rings hold 10, 20, 40, 50 and so on up to 110, which adds up to 630. A total of 700
  // therefore places 630 agents and leaves 70 in numberLefts, while the store and the counter
  // still say 700. A single agent is a case of its own at radius 0.
  struct Case {
    int total;
    int placed;
    std::map<int, int> byRadius;  // hundredths of a unit: agents, for the plain layout's radii
    int left;
  };
  const Case cases[] = {
      {1, 1, {{0, 1}}, 0},
      {10, 10, {{200, 10}}, 0},
      {11, 11, {{200, 10}, {300, 1}}, 0},
      {30, 30, {{200, 10}, {300, 20}}, 0},
      {31, 31, {{200, 10}, {300, 20}, {450, 1}}, 0},
      {630,
       630,
       {{200, 10},
        {300, 20},
        {450, 40},
        {550, 50},
        {600, 60},
        {700, 70},
        {800, 80},
        {900, 90},
        {1000, 100},
        {1100, 110}},
       0},
      {700,
       630,
       {{200, 10},
        {300, 20},
        {450, 40},
        {550, 50},
        {600, 60},
        {700, 70},
        {800, 80},
        {900, 90},
        {1000, 100},
        {1100, 110}},
       70},
  };
  for (const Case& c : cases) {
    CrowdScene s(c.total);
    s.Frames(2);
    EXPECT_EQ(static_cast<int>(s.crowd.agents.size()), c.placed) << c.total;
    EXPECT_EQ(s.centre.ChildCount(), c.placed) << "every agent is a child of the centre, total " << c.total;
    EXPECT_EQ(RingScene::CountByRadius(s.crowd.agents, s.centre.Position()), c.byRadius) << c.total;
    EXPECT_EQ(s.crowd.numberLefts, c.left) << c.total;
    EXPECT_EQ(s.Stored(), c.total) << c.total;
    EXPECT_EQ(s.counter.Text(), std::to_string(c.total)) << "the counter says the total, " << c.total;
  }
}

TEST(RingCrowdLayout, AgentsAreSpacedEvenlyFaceTheEndPointAndStandOnTheGround) {
  CrowdScene s(15);
  s.Frames(1);
  ASSERT_EQ(s.crowd.agents.size(), 15u);
  // Ring 1: ten agents 36 degrees apart from +X; ring 2: five 72 degrees apart.
  for (int i = 0; i < 15; ++i) {
    const SceneObject& a = *s.crowd.agents[static_cast<size_t>(i)];
    // The spacing follows the number of agents on the ring, not its capacity: five agents on ring
    // 2 stand 360 / 5 = 72 degrees apart, so agent 12 is at 144.
    float expected = i < 10 ? 36.0f * static_cast<float>(i) : 72.0f * static_cast<float>(i - 10);
    EXPECT_NEAR(AngleDegrees(a, s.centre.Position()), expected, 0.01f) << i;
    EXPECT_NEAR(a.Position().y, 0.5f, 1e-4f) << "lifted by half its height";
    Vec3 toEnd = s.endPoint.Position() - a.Position();
    Vec3 f = a.Forward();
    // Compared on the ground plane, because the agents are lifted by 0.5.
    EXPECT_GT((f.x * toEnd.x + f.z * toEnd.z) / std::sqrt(toEnd.x * toEnd.x + toEnd.z * toEnd.z), 0.999f)
        << i;
  }
  // A lone agent stands on the centre.
  CrowdScene one(1);
  one.Frames(1);
  ASSERT_EQ(one.crowd.agents.size(), 1u);
  EXPECT_NEAR(one.crowd.agents[0]->Position().x, 1, 1e-5f);
  EXPECT_NEAR(one.crowd.agents[0]->Position().z, 20, 1e-5f);
}

TEST(RingCrowdLayout, TheFourLayoutsUseTheirOwnRadiiCentresAndStore) {
  // The layouts differ in radii, in the point they circle and in whether they store the total.
  // CreateAgents2 stores the full total even where it places fewer: 15 gives 10 agents, 30 gives
  // 20 and 100 gives 40.
  struct Case {
    const char* layout;
    int total;
    std::map<int, int> byRadius;
    bool aroundOwnObject;
    bool storesTotal;
  };
  const Case cases[] = {
      {"CreateAgents", 15, {{200, 10}, {300, 5}}, false, true},
      {"CreateAgents3", 15, {{100, 10}, {200, 5}}, false, false},
      {"CreateAgentsPlus", 15, {{100, 10}, {200, 5}}, false, true},
      {"CreateAgents2", 15, {{100, 10}}, true, true},  // the top-up finds ring 2's first 10 slots taken
      {"CreateAgents2", 30, {{100, 10}, {200, 10}}, true, true},
      {"CreateAgents2", 100, {{100, 10}, {200, 10}, {300, 20}}, true, true},
  };
  for (const Case& c : cases) {
    CrowdScene s(0);
    // The crowd object stands about 15 units from the centre, so circling the wrong one of the two
    // cannot give the expected radii.
    s.crowdObject.SetPosition({-2, 0, 5});
    s.Frames(1);
    std::string layout = c.layout;
    // 3 is a marker that matches none of the totals. A layout that does not store leaves it in
    // place.
    s.rt.Store().Write(game::keys::kPlayersTotalCount, 3);
    s.crowd.no = c.total;
    if (layout == "CreateAgents") s.crowd.CreateAgents(c.total);
    if (layout == "CreateAgents3") s.crowd.CreateAgents3(c.total);
    if (layout == "CreateAgentsPlus") s.crowd.CreateAgentsPlus(c.total);
    if (layout == "CreateAgents2") s.crowd.CreateAgents2(c.total);
    // Some agents come one frame at a time. CreateAgentsPlus needs nine frames after the call to
    // complete a ring of 10.
    s.Frames(12);
    Vec3 c0 = c.aroundOwnObject ? s.crowdObject.Position() : s.centre.Position();
    EXPECT_EQ(RingScene::CountByRadius(s.crowd.agents, c0), c.byRadius) << layout << " " << c.total;
    EXPECT_EQ(s.Stored(), c.storesTotal ? c.total : 3) << layout;
  }
}

TEST(RingCrowdLayout, CreateAgentsPlusGrowsEveryRingOneAgentAFrame) {
  CrowdScene s(0);
  s.Frames(1);
  s.crowd.CreateAgentsPlus(630);
  // The first agent of each ring comes at once.
  EXPECT_EQ(s.crowd.agents.size(), 10u);
  s.Frames(108);
  // The outermost ring holds 110 agents. One comes with the call and one with each frame, so 108
  // frames give 109 and the next completes it.
  EXPECT_LT(s.crowd.agents.size(), 630u) << "the outermost ring is one short after 108 frames";
  s.Frames(1);
  EXPECT_EQ(s.crowd.agents.size(), 630u) << "and complete after 109";
  // This layout starts at radius 1 and grows by 1 a ring, so its tenth ring is at 10, not at 11 as
  // in the plain layout.
  EXPECT_EQ(RingScene::CountByRadius(s.crowd.agents, s.centre.Position()).at(1000), 110);
}

TEST(RingCrowdLayout, ALayoutOverAnotherLeavesTheOldAgentsOutOfTheList) {
  CrowdScene s(10);
  s.Frames(1);
  s.crowd.CreateAgents(10);
  s.Frames(1);
  EXPECT_EQ(s.crowd.agents.size(), 10u);
  // The list holds only the new ten, but the first ten are still children of the centre: laying
  // out again does not destroy them.
  EXPECT_EQ(s.centre.ChildCount(), 20);
}

TEST(RingCrowdLayout, RerangeMovesAgentsOntoFixedRingsAndLogsTheirRing) {
  CrowdScene s(25);
  s.Frames(1);
  const Vec3 point{10, 0, 40};
  // Cleared so that lines logged during the first layout are not counted below.
  s.rt.GetLog().ClearRecent();
  s.crowd.Rerange(point);
  ASSERT_EQ(s.crowd.agents.size(), 25u);
  for (int i = 0; i < 25; ++i) {
    const SceneObject& a = *s.crowd.agents[static_cast<size_t>(i)];
    Vec3 d = a.Position() - point;
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.z * d.z), i < 10 ? 1 : 2, 1e-4f) << i;
    EXPECT_NEAR(a.Position().y, 0, 1e-5f) << "no lift";
    // Ring 1 has 10 agents 36 degrees apart and ring 2 has 15 agents 24 degrees apart. The index
    // runs on from ring to ring instead of starting again, so agent 10 stands at 240 degrees and
    // agent 15 is the one at 0.
    float step = i < 10 ? 36 : 24;
    float expected = std::fmod(step * static_cast<float>(i), 360.0f);
    EXPECT_NEAR(AngleDegrees(a, point), expected, 0.02f) << i;
  }
  EXPECT_EQ(s.rt.GetLog().CountContaining("1"), 10u);
  EXPECT_EQ(s.rt.GetLog().CountContaining("2"), 15u);
  // The field keeps the radius of the last ring used.
  EXPECT_EQ(s.crowd.radius, 2);

  CrowdScene empty(0);
  empty.Frames(1);
  empty.rt.GetLog().ClearRecent();
  empty.crowd.Rerange(point);
  EXPECT_EQ(empty.rt.GetLog().Recent().size(), 0u);
}

TEST(RingCrowdLayout, TheCounterFollowsTheStoreAndNeverShowsANegativeNumber) {
  CrowdScene s(12);
  s.Frames(1);
  EXPECT_EQ(s.counter.Text(), "12");
  // The crowd reads the store on each frame. A negative total is put back to 0 in the store as
  // well as on the label.
  s.rt.Store().Write(game::keys::kPlayersTotalCount, -3);
  s.Frames(1);
  EXPECT_EQ(s.Stored(), 0);
  EXPECT_EQ(s.counter.Text(), "0");
  s.rt.Store().Write(game::keys::kPlayersTotalCount, 40);
  s.Frames(1);
  EXPECT_EQ(s.counter.Text(), "40");
}
