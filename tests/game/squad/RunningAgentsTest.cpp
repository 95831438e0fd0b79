#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "GameFixture.h"
#include "game/encounters/FormationForEnemy.h"
#include "game/ranged/AgentLauncher.h"
#include "game/squad/RunningAgents.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Body.h"
#include "platform/physics/TriggerVolume.h"

using namespace gametest;
namespace keys = game::keys;

namespace {

game::RunningAgents& Runner(Game& g, int i) {
  return *g.Squad()->Owner().Child(i)->GetComponent<game::RunningAgents>();
}

// A box volume with a tag around a world point, as a giant's weapon or a tower would be.
SceneObject& Prop(Game& g, const char* tag, Vec3 at, Vec3 size) {
  SceneObject& o = g.rt.CreateObject(tag);
  o.SetTag(tag);
  o.SetPosition(at);
  o.AddComponent<platform::TriggerVolume>().SetBox({0, 0.7f, 0}, size);
  return o;
}

int Roots(Game& g, const char* name) {
  int n = 0;
  for (auto& r : g.rt.Roots()) n += r->Name() == name ? 1 : 0;
  return n;
}

}  // namespace

TEST(RunningAgents, TheGiantsWeaponThrowsARunnerAwayAndItDiesASecondLater) {
  Game g(Twenty(MiniLevel("[]", 10, 150)));
  g.StartLevel(1);
  g.Frames(60);
  game::RunningAgents& r = Runner(g, 3);
  platform::Ref<SceneObject> runner = &r.Owner();
  SceneObject& weapon = Prop(g, "GiantWeapon", r.Owner().Position(), {0.05f, 1.4f, 0.05f});
  g.Frames(1);
  // The blade may catch a close neighbour too; each runner it catches reacts on its own.
  int hit = 0;
  for (int i = 0; i < g.SquadSize(); ++i) hit += Runner(g, i).isTriggered ? 1 : 0;
  ASSERT_TRUE(r.isTriggered);
  EXPECT_TRUE(r.isKilled);
  EXPECT_FALSE(r.agent->IsEnabled());
  EXPECT_TRUE(r._agentLauncher->IsEnabled());
  EXPECT_TRUE(r.animAgentToLaunch->GetBool("isDying"));
  EXPECT_FALSE(r.animAgentToLaunch->GetBool("isAttacking"));
  EXPECT_EQ(g.rt.Audio().Recorder()->PlayCount("thud"), hit);
  // The throw comes on the frame after the hit.
  g.Frames(1);
  EXPECT_TRUE(r.isLaunched);
  EXPECT_FALSE(r.originalAgent->ActiveSelf());
  EXPECT_FALSE(r.originalAgent2->ActiveSelf());
  EXPECT_TRUE(r.tempAgentToLaunch->ActiveSelf());
  EXPECT_FALSE(r.col->IsEnabled());
  auto* thrown = r.tempAgentToLaunch->GetComponent<platform::Body>();
  EXPECT_TRUE(thrown->useGravity);
  EXPECT_GT(thrown->velocity.y, 20) << "on its arc";

  r.OnContactEnter(weapon);
  EXPECT_EQ(g.rt.Audio().Recorder()->PlayCount("thud"), hit) << "a second hit does nothing";
  g.Leader()->dyingSoundPlaying = true;
  g.Frames(57);
  EXPECT_TRUE(runner);
  g.Frames(3);
  EXPECT_FALSE(runner) << "destroyed a second after the hit";
  EXPECT_EQ(g.SquadSize(), 10 - hit);
  EXPECT_FALSE(g.Leader()->dyingSoundPlaying) << "the dying sound stops with it";
}

TEST(RunningAgents, EachRunnerTakesOneTowerPointAndTheFirstHitKeepsTheStartingHealth) {
  Game g(Twenty(MiniLevel("[]", 10, 150)));
  g.Store().Write(keys::kTowerHealth, 12);
  g.Store().Write(keys::kTowerHealthTemp, 99);
  g.StartLevel(1);
  g.Frames(90);
  Vec3 a = Runner(g, 0).Owner().Position(), b = Runner(g, 1).Owner().Position();
  // Just big enough for the two runners' capsules.
  Vec3 mid = (a + b) * 0.5f, span = b - a;
  SceneObject& tower =
      Prop(g, "Tower", {mid.x, 0, mid.z}, {std::fabs(span.x) + 0.3f, 1.4f, std::fabs(span.z) + 0.3f});
  g.Frames(1);
  int hit = 0;
  for (int i = 0; i < g.SquadSize(); ++i) hit += Runner(g, i).isBreakingTower ? 1 : 0;
  ASSERT_GE(hit, 2);
  EXPECT_EQ(g.Store().Read(keys::kTowerHealthTemp), 12) << "snapshot before the first point";
  EXPECT_TRUE(g.Leader()->firstTime);
  EXPECT_EQ(g.Store().Read(keys::kTowerHealth), 12 - hit);
  EXPECT_EQ(Roots(g, "Splash"), hit);
  EXPECT_EQ(Roots(g, "GroundSplash"), hit);

  // Touching it again counts for nothing.
  auto* volume = tower.GetComponent<platform::TriggerVolume>();
  volume->SetEnabled(false);
  volume->SetEnabled(true);
  g.Frames(1);
  EXPECT_EQ(g.Store().Read(keys::kTowerHealth), 12 - hit);
  EXPECT_EQ(g.Store().Read(keys::kTowerHealthTemp), 12);
  EXPECT_EQ(g.SquadSize(), 10) << "the tower itself takes nobody";
}

TEST(RunningAgents, TheChargeRunsAtTheEnemySquadForThreeSecondsThenParks) {
  Game g(Twenty(MiniLevel(R"([{"prefab": "enemySquad", "z": 100, "x": 2}])", 10, 150)));
  g.StartLevel(1);
  g.Frames(30);
  auto* enemy = game::FormationForEnemy::Instance(g.rt);
  ASSERT_TRUE(enemy);
  g.Leader()->isFinding = true;
  g.Frames(1);
  EXPECT_FALSE(g.Squad()->IsEnabled()) << "the spiral lets go of the runners";
  for (int i = 0; i < g.SquadSize(); ++i) {
    game::RunningAgents& r = Runner(g, i);
    EXPECT_TRUE(r.isFighting);
    EXPECT_EQ(r.agent->speed, 10);
    ASSERT_TRUE(r.agent->HasPath());
    EXPECT_NEAR(r.agent->Destination().x, 2, 0.1f);
    EXPECT_NEAR(r.agent->Destination().z, 100, 0.1f);
  }
  // One that joins mid-charge charges on its first frame.
  g.Squad()->AddRunners(1);
  g.Frames(1);
  EXPECT_TRUE(Runner(g, 10).isFighting);
  EXPECT_EQ(Runner(g, 10).agent->speed, 10);

  Vec3 before = Runner(g, 0).Owner().Position();
  g.Frames(60 * 3 - 5);
  EXPECT_GT(Runner(g, 0).Owner().Position().z, before.z + 20) << "still running at 10";
  g.Frames(10);
  EXPECT_NEAR(Runner(g, 0).agent->speed, 0.01f, 1e-6) << "parked after 3 s";
  EXPECT_FALSE(Runner(g, 0).agent->HasPath());
}

namespace {

// A runner whose frame the loop calls one at a time: what the squad's runs must match.
class SoloRunner : public game::RunningAgents {};

// A squad built by hand, of runners of class R, through the states a run goes through.
template <class R>
std::vector<uint32_t> SquadThroughARun() {
  platform::Runtime rt;
  SceneObject& leader = rt.CreateObject("Leader");
  auto& player = leader.AddComponent<game::RunningPlayer>();
  auto& drag = rt.CreateObject("Drag").AddComponent<game::DragController>();
  SceneObject& end = rt.CreateObject("End");
  end.SetPosition({3, 0, 200});
  SceneObject& otherEnd = rt.CreateObject("OtherEnd");
  otherEnd.SetPosition({-40, 0, 150});
  SceneObject& squad = rt.CreateObject("Squad", &leader);
  std::vector<R*> runners;
  for (int i = 0; i < 40; ++i) {
    SceneObject& o = rt.CreateObject("Runner", &squad);
    o.SetLocalPosition({0.3f * static_cast<float>(i % 6) - 1, 0, -0.4f * static_cast<float>(i)});
    R& r = o.AddComponent<R>();
    r._dragController = &drag;
    // Every seventh heads elsewhere: the runs go on past it.
    r.endPoint = i % 7 == 3 ? &otherEnd : &end;
    runners.push_back(&r);
  }
  std::vector<uint32_t> bits;
  auto frame = [&] {
    leader.Translate({0.05f, 0, 0.15f});
    rt.Frame(1.0 / 60);
    for (R* r : runners) {
      platform::Quat q = r->Owner().LocalRotation();
      for (float v : {q.x, q.y, q.z, q.w}) bits.push_back(std::bit_cast<uint32_t>(v));
      bits.push_back(r->Owner().LocalTransformVersion());
      bits.push_back(r->Owner().WorldTransformVersion());
      platform::Vec3 p = r->Owner().Position();
      for (float v : {p.x, p.y, p.z}) bits.push_back(std::bit_cast<uint32_t>(v));
      bits.push_back(static_cast<uint32_t>(r->isRunning) | static_cast<uint32_t>(r->oneTimeUsage3) << 1 |
                     static_cast<uint32_t>(r->isAttackingArrowTower) << 2 |
                     static_cast<uint32_t>(r->towerBroken) << 3 | static_cast<uint32_t>(r->isLaunched) << 4 |
                     static_cast<uint32_t>(r->oneTimeusage4) << 5 |
                     static_cast<uint32_t>(r->isFighting) << 8);
    }
  };
  for (int n = 0; n < 3; ++n) frame();  // parked
  drag.isRunning = true;
  for (int n = 0; n < 5; ++n) frame();  // running
  runners[12]->isKilled = true;         // thrown in the middle of the squad
  player.isAttackingTower = true;       // storming a tower
  for (int n = 0; n < 3; ++n) frame();
  player.isAttackingTower = false;
  runners[20]->oneTimeUsage3 = false;  // parks again once
  runners[21]->endPoint = &end;
  for (int n = 0; n < 3; ++n) frame();
  player.towerFightFinished = true;
  for (int n = 0; n < 2; ++n) frame();
  player.towerFightFinished = false;
  player.isFightingFininished = true;
  for (int n = 0; n < 4; ++n) frame();
  // Raised flags the runners have answered leave them running; a new one is answered at once.
  player.towerFightFinished = true;
  player.isAttackingTower = true;
  for (int n = 0; n < 2; ++n) frame();
  player.isFinding = true;  // the charge, with no enemy squad to run at
  for (int n = 0; n < 3; ++n) frame();
  runners[30]->towerBroken = false;
  runners[31]->isAttackingArrowTower = false;
  runners[32]->oneTimeusage4 = 1;
  runners[33]->isFighting = false;
  for (int n = 0; n < 2; ++n) frame();
  // The end point carried by a runner, off its forward axis: its turn moves the point the runners
  // after it face. Then the same with the runner further up than the runs look.
  SceneObject& carrier = runners[8]->Owner();
  end.SetParent(&carrier);
  end.SetLocalPosition({4, 0, 1});
  for (int n = 0; n < 2; ++n) frame();
  SceneObject* holder = &carrier;
  for (int depth = 0; depth < 8; ++depth) {
    SceneObject& link = rt.CreateObject("Link", holder);
    link.SetLocalPosition({0, 0, 0.5f});
    holder = &link;
  }
  end.SetParent(holder);
  end.SetLocalPosition({4, 0, 1});
  for (int n = 0; n < 2; ++n) frame();
  // Runners of the run under another parent, one of them carrying the end point.
  SceneObject& flank = rt.CreateObject("Flank", &leader);
  flank.SetLocalPosition({2, 0, 0});
  for (int i = 26; i < 31; ++i) runners[static_cast<size_t>(i)]->Owner().SetParent(&flank);
  end.SetParent(&runners[28]->Owner());
  end.SetLocalPosition({-3, 0, 2});
  for (int n = 0; n < 2; ++n) frame();
  return bits;
}

}  // namespace

// What the runs take once for all runners is the drag's state of this frame: when it stops, the
// runners stop turning with the next frame, and when it stops for the giant every one of them
// answers.
TEST(RunningAgents, TheRunsFollowTheDragFromOneFrameToTheNext) {
  platform::Runtime rt;
  SceneObject& leader = rt.CreateObject("Leader");
  leader.AddComponent<game::RunningPlayer>();
  auto& drag = rt.CreateObject("Drag").AddComponent<game::DragController>();
  SceneObject& end = rt.CreateObject("End");
  end.SetPosition({3, 0, 200});
  SceneObject& squad = rt.CreateObject("Squad", &leader);
  std::vector<game::RunningAgents*> runners;
  for (int i = 0; i < 20; ++i) {
    SceneObject& o = rt.CreateObject("Runner", &squad);
    o.SetLocalPosition({0.3f * static_cast<float>(i % 5) - 0.6f, 0, -0.4f * static_cast<float>(i)});
    auto& r = o.AddComponent<game::RunningAgents>();
    r._dragController = &drag;
    r.endPoint = &end;
    runners.push_back(&r);
  }
  auto frame = [&] {
    leader.Translate({0.5f, 0, 0.2f});
    rt.Frame(1.0 / 60);
  };
  auto rotations = [&] {
    std::vector<platform::Quat> q;
    for (auto* r : runners) q.push_back(r->Owner().LocalRotation());
    return q;
  };
  auto same = [](const std::vector<platform::Quat>& a, const std::vector<platform::Quat>& b) {
    for (size_t i = 0; i < a.size(); ++i)
      if (std::memcmp(&a[i], &b[i], sizeof a[i]) != 0) return false;
    return true;
  };
  drag.isRunning = true;
  for (int n = 0; n < 3; ++n) frame();
  std::vector<platform::Quat> running = rotations();
  frame();
  EXPECT_FALSE(same(running, rotations())) << "a running squad turns as the leader moves";

  struct Case {
    const char* what;
    bool fightingGiant;
  };
  for (const Case& c : {Case{"stopped", false}, Case{"stopped for the giant", true}}) {
    SCOPED_TRACE(c.what);
    drag.isRunning = false;
    drag.isFightingGiant = c.fightingGiant;
    std::vector<platform::Quat> before = rotations();
    for (int n = 0; n < 3; ++n) frame();
    EXPECT_TRUE(same(before, rotations())) << "no runner turns while the drag stands";
    // The giant's step runs on two frames (its count allows two), then no more.
    for (auto* r : runners) {
      EXPECT_EQ(r->oneTimeUsage1, c.fightingGiant ? 2 : 0);
    }
    EXPECT_EQ(drag.speed, c.fightingGiant ? 0 : 1);
  }
}

// The squad's runners run from one place, with what they all read outside themselves read once:
// the very same turns and flags as each runner's frame called on its own.
TEST(RunningAgents, TheSquadsRunsDoWhatEachRunnersFrameDoes) {
  platform::Runtime rt;
  SceneObject& o = rt.CreateObject("O");
  EXPECT_NE(o.AddComponent<game::RunningAgents>().GetFrameRunner(), nullptr);
  EXPECT_EQ(o.AddComponent<SoloRunner>().GetFrameRunner(), nullptr);
  std::vector<uint32_t> solo = SquadThroughARun<SoloRunner>();
  std::vector<uint32_t> runs = SquadThroughARun<game::RunningAgents>();
  ASSERT_EQ(solo.size(), runs.size());
  for (size_t i = 0; i < solo.size(); ++i) ASSERT_EQ(solo[i], runs[i]) << "value " << i;
}
