/*
 * Plays the squad against an enemy squad built from a small level string and follows the fight
 * through its stages: spawning and layout, the sleep before the approach, the run at the squad,
 * the settlement and the run on to the finish. The checks compare the scene's children, the
 * progress store and the flags on the components. Waits step one frame at a time under a limit, so
 * a stage that does not come ends in a failed check and not in a hang. The last test needs no
 * level and builds its trigger on a bare runtime.
 */
#include <cmath>

#include "GameFixture.h"
#include "game/encounters/EnemyController.h"
#include "game/encounters/FormationForEnemy.h"
#include "game/encounters/OnTriggerCrowdEnemyFight.h"
#include "game/encounters/OnTriggerStartFight.h"
#include "game/shell/MGameManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/ui/TextLabel.h"

using namespace gametest;
namespace keys = game::keys;

namespace {

// Builds the item list as JSON: one enemy squad, with its runner count set by component and field
// name, and a finish line behind it. The floats print with six decimals, as in 40.000000, which
// JSON accepts.
std::string EnemyLevel(int enemies, float z = 40, float finish = 110) {
  return R"([{"prefab": "enemySquad", "z": )" + std::to_string(z) +
         R"(, "set": {"FormationForEnemy.agentsToSPawnOnStart": )" + std::to_string(enemies) +
         R"(}}, {"prefab": "finishLine", "z": )" + std::to_string(finish) + "}]";
}

// Null when the scene has no enemy formation, so callers assert on the result before using it.
SceneObject* EnemySquad(Game& g) {
  auto* e = game::FormationForEnemy::Instance(g.rt);
  return e ? &e->Owner() : nullptr;
}

// The placeholder makes a missing counter object fail the text comparison instead of being
// dereferenced.
std::string CounterText(Game& g) {
  SceneObject* c = g.rt.FindObject("EnemyCounter");
  return c ? c->GetComponent<platform::TextLabel>()->Text() : "<none>";
}

}  // namespace

TEST(EnemySquad, SpawnsItsRunnersBehindItsStandardAndLaysThemOutForAMoment) {
  Game g(Twenty(MiniLevel(EnemyLevel(12), 5, 150)));
  g.StartLevel(1);
  SceneObject* squad = EnemySquad(g);
  ASSERT_TRUE(squad);
  // Twelve runners and the standard at index 0, which is why loops over the runners start at 1.
  ASSERT_EQ(squad->ChildCount(), 13);
  EXPECT_EQ(squad->Child(0)->Name(), "Standard") << "the first child is the scene's own, not a runner";
  for (int i = 1; i <= 12; ++i) {
    SceneObject* r = squad->Child(i);
    EXPECT_EQ(r->Name(), "Runner_" + std::to_string(i));
    EXPECT_NEAR(r->EulerAngles().y, 180, 1e-3) << "faces the oncoming squad";
    EXPECT_TRUE(r->CompareTag("Enemy"));
  }
  EXPECT_EQ(g.Store().Read(keys::kEnemyAgents), 12);
  EXPECT_EQ(CounterText(g), "12");

  // Each frame covers a tenth of the way to the spiral slot, from the template's placement.
  SceneObject* fifth = squad->Child(5);
  // Child 5 takes spiral step 6: radius 0.33 * sqrt(6), about 0.81, at 6 * 137.5 = 825 degrees,
  // the same direction as 105. The slot is therefore near x -0.21, z 0.78.
  const float r5 = 0.33f * std::sqrt(6.0f), a5 = 137.5f * 0.017453292f * 6;
  Vec3 slot{r5 * std::cos(a5), 0, r5 * std::sin(a5)};
  int framesSoFar = 2;  // StartLevel's frames; the squad lays out from its first
  g.Frames(8);
  framesSoFar += 8;
  // A tenth of the remaining way per frame leaves 0.9^n of it after n frames. After 10 frames that
  // is about 0.35, so the runner should have covered 0.65 of the way to its slot.
  float covered = 1 - std::pow(0.9f, static_cast<float>(framesSoFar));
  EXPECT_NEAR(fifth->LocalPosition().x, slot.x * covered, 0.02f);
  EXPECT_NEAR(fifth->LocalPosition().z, slot.z * covered, 0.02f);

  // With the 10 frames before, this makes 100, about 1.67 s and so past the 1.5 s of layout. The
  // exact comparison further down holds because a disabled formation no longer moves the runners.
  g.Frames(90);
  EXPECT_FALSE(squad->GetComponent<game::FormationForEnemy>()->IsEnabled()) << "still after 1.5 s";
  Vec3 held = fifth->LocalPosition();
  g.Frames(30);
  EXPECT_EQ(fifth->LocalPosition(), held);
}

TEST(EnemySquad, AnEmptySquadStandsAsideAndTheCounterNeverShowsANegativeCount) {
  Game g(Twenty(MiniLevel(EnemyLevel(0), 5, 150)));
  g.StartLevel(1);
  SceneObject* squad = EnemySquad(g);
  ASSERT_TRUE(squad);
  EXPECT_FALSE(squad->ActiveSelf()) << "a squad of nobody deactivates on its first frame";
  EXPECT_NEAR(g.Leader()->speed, 8 / 1.5f, 1e-4) << "and gives the leader the recovery pace";

  // Puts a count below zero straight into the store. One frame has to correct both the stored
  // value and the label.
  g.Store().Write(keys::kEnemyAgents, -2);
  g.Frames(1);
  EXPECT_EQ(g.Store().Read(keys::kEnemyAgents), 0);
  EXPECT_EQ(CounterText(g), "0");
}

TEST(SquadFight, TheEnemyRunnersIdleUntilTheFightAndThenRunOnceAtTheSquad) {
  Game g(Twenty(MiniLevel(EnemyLevel(10), 25, 150)));
  g.StartLevel(1);
  g.TapToPlay();
  SceneObject* squad = EnemySquad(g);
  ASSERT_TRUE(squad);
  auto controller = [&](int i) { return squad->Child(i)->GetComponent<game::EnemyController>(); };
  EXPECT_FALSE(controller(1)->IsEnabled()) << "asleep before the approach";
  // Run until the approach trigger wakes the enemies, before the fight volume is reached.
  int guard = 0;
  while (!controller(1)->IsEnabled() && ++guard < 600) g.Frames(1);
  // The wake-up and the fight must fall in different frames, or there would be no idle state left
  // to check.
  ASSERT_FALSE(g.Leader()->isFinding);
  // Gives the controllers that were just enabled a frame to set their animation and agent.
  g.Frames(1);
  for (int i = 1; i < squad->ChildCount(); ++i) {
    EXPECT_TRUE(controller(i)->IsEnabled());
    EXPECT_FALSE(controller(i)->isFighting) << "no fight yet: it keeps idling";
    EXPECT_TRUE(squad->Child(i)->GetComponent<platform::AnimationController>()->GetBool("isIdle"));
    EXPECT_FALSE(squad->Child(i)->GetComponent<platform::NavAgent>()->IsEnabled());
  }
  EXPECT_TRUE(g.rt.FindObject("SpeedTrigger")) << "the approach brings in the speed trigger";

  while (!g.Leader()->isFinding && ++guard < 600) g.Frames(1);
  ASSERT_TRUE(g.Leader()->isFinding);
  // Taken before the next frame, since the enemies' destination is compared with where the squad
  // stood as the fight began.
  Vec3 squadAt = g.Squad()->Owner().Position();
  g.Frames(1);
  SceneObject* enemy = squad->Child(squad->ChildCount() - 1);
  auto* agent = enemy->GetComponent<platform::NavAgent>();
  EXPECT_TRUE(controller(squad->ChildCount() - 1)->isFighting);
  EXPECT_TRUE(enemy->GetComponent<platform::AnimationController>()->GetBool("isRunning"));
  EXPECT_FALSE(enemy->GetComponent<platform::AnimationController>()->GetBool("isIdle"));
  ASSERT_TRUE(agent->HasPath());
  EXPECT_NEAR(agent->Destination().z, squadAt.z, 0.3f) << "heads for where the squad stood";
}

TEST(SquadFight, TheSettlementTakesTheEnemyCountFromTheFrontOfTheSquad) {
  struct Case {
    int squad, enemies, left;
    const char* outcome;
  };
  // The squad pays one runner per enemy: 25 - 10 leaves 15 and 10 - 2 leaves 8, while 6 against 10
  // has too few and loses the level.
  for (const Case& c : {Case{25, 10, 15, "won"}, Case{10, 2, 8, "won"}, Case{6, 10, 0, "lost"}}) {
    SCOPED_TRACE(std::to_string(c.squad) + " against " + std::to_string(c.enemies));
    Game g(Twenty(MiniLevel(EnemyLevel(c.enemies), c.squad, 150)));
    g.StartLevel(1);
    g.TapToPlay();
    // Up to the approach: nothing has touched the squad yet.
    int guard = 0;
    while (!g.rt.FindObject("SpeedTrigger") && ++guard < 900) g.Frames(1);
    ASSERT_TRUE(g.rt.FindObject("SpeedTrigger"));
    EXPECT_EQ(g.Store().Read(keys::kCrowdEnemy), c.enemies) << "the price, counted before the fight";
    // The runners the enemy squad cannot take, in child order, are the ones that must survive.
    std::vector<platform::Ref<SceneObject>> survivors;
    SceneObject& squad = g.Squad()->Owner();
    // The cap keeps the start index within the squad. With 25 against 10, children 10 to 24 are
    // recorded; with 6 against 10 the loop starts at 6 and records nobody. This has to happen
    // before the settlement, while the indexes still match the original order.
    for (int i = std::min(c.enemies, c.squad); i < squad.ChildCount(); ++i)
      survivors.push_back(squad.Child(i));
    while (!g.Leader()->isFinding && !g.Leader()->activeSecondCrowd && ++guard < 900) g.Frames(1);
    // The wait above can end in two ways: the fight has begun, or a very small enemy squad was
    // settled at once and the leader went straight to the state after the fight.
    if (g.Leader()->isFinding) {
      EXPECT_EQ(g.Leader()->speed, 0) << "the squad stops";
      EXPECT_EQ(game::DragController::Instance(g.rt)->speed, 0) << "and cannot be steered";
    } else {
      EXPECT_LE(c.enemies, 2) << "only a squad of two or fewer settles at the first entry";
    }
    while (g.rt.CurrentSceneName() == "Gameplay" && g.Leader()->isFinding && ++guard < 900) g.Frames(1);
    g.Frames(1);
    if (std::string(c.outcome) == "lost") {
      g.Frames(2);
      EXPECT_EQ(g.rt.CurrentSceneName(), "GameComplete");
      EXPECT_EQ(g.Store().Read(keys::kLevelStatus), 0);
      // The checks below need a squad that survived and a run that goes on, so a lost case ends
      // here.
      continue;
    }
    // Asserted, not just expected, because the loop below indexes both the children and the
    // recorded survivors up to this count.
    ASSERT_EQ(g.SquadSize(), c.left);
    for (int i = 0; i < c.left; ++i)
      EXPECT_EQ(g.Squad()->Owner().Child(i), survivors[i].Get()) << "child " << i;
    EXPECT_EQ(EnemySquad(g)->ChildCount(), 1) << "only the standard is left";
    EXPECT_EQ(g.Store().Read(keys::kEnemyAgents), 0);
    EXPECT_TRUE(g.Leader()->activeSecondCrowd);
    EXPECT_TRUE(g.Squad()->IsEnabled()) << "the spiral takes the runners back";
    EXPECT_FALSE(g.rt.FindObject("FightVolume")->GetComponent<platform::TriggerVolume>()->IsEnabled());
    EXPECT_EQ(g.rt.Audio().Recorder()->PlayCount("cheer"), 1);
    float z = g.Leader()->Owner().Position().z;
    g.Frames(60);
    // Over 60 frames, one second, the gain must exceed 4 m, which a leader still held at speed 0
    // could not make.
    EXPECT_GT(g.Leader()->Owner().Position().z, z + 4) << "the leader runs on";
    ASSERT_TRUE(g.RunUntilScene("GameComplete", 60 * 20));
    EXPECT_EQ(g.Store().Read(keys::kLevelStatus), 1);
  }
}

// Built without a level so that nothing but the trigger changes the leader's speed between steps.
TEST(SquadFight, TheSpeedTriggerSlowsTheLeaderOnItsFirstFourReportsOnly) {
  Runtime rt;
  SceneObject& leaderObj = rt.CreateObject("Leader");
  auto& leader = leaderObj.AddComponent<game::RunningPlayer>();
  leader.speed = 8;
  SceneObject& trigger = rt.CreateObject("SpeedTrigger");
  trigger.AddComponent<platform::TriggerVolume>().SetBox({}, {4, 2, 4});
  auto& slow = trigger.AddComponent<game::OnTriggerStartFight>();
  slow._runningPlayer = &leader;
  for (int i = 0; i < 3; ++i) {
    SceneObject& r = rt.CreateObject("Runner_" + std::to_string(i));
    // The third object overlaps the trigger like the other two but carries the enemy tag, so it
    // tests the tag check and not the overlap.
    r.SetTag(i == 2 ? "Enemy" : "MyPlayer");
    r.SetPosition({0.5f * static_cast<float>(i), 0, 0});
    r.AddComponent<platform::TriggerVolume>().SetCapsule({}, 0.3f, 1.4f);
  }
  // Two squad members stay each step; the enemy inside counts for nothing.
  int steps = 0;
  while (slow.oneTimeInt < 4 && ++steps < 10) rt.Frame(0.02);
  EXPECT_EQ(slow.oneTimeInt, 4);
  EXPECT_EQ(leader.speed, 7);
  // A value set by hand and different from 7 shows a late write of either kind, a further slowdown
  // or a reset to the slowed speed.
  leader.speed = 3;
  for (int i = 0; i < 10; ++i) rt.Frame(0.02);
  EXPECT_EQ(leader.speed, 3) << "later reports do nothing";
  EXPECT_EQ(slow.oneTimeInt, 4);
}
