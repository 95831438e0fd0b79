/*
 * Plays the tower siege on one small level with squads on either side of the tower's health of 40.
 * The price is decided when the squad reaches the fight trigger: a larger squad knocks the tower
 * down and then pays 40 runners, while one no larger meets a deadly hurdle. The archers are
 * checked separately, from the signal to shoot until their last arrows are gone. The waits within
 * a test share one frame counter, so its limits count from the first wait and not from the start
 * of each loop.
 */
#include "GameFixture.h"
#include "game/encounters/OnTriggerHurdle.h"
#include "game/encounters/TowerController.h"
#include "game/encounters/TowerFightTrigger.h"
#include "game/ranged/LandingArrow.h"
#include "game/ranged/LauncherShootingEnemy.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Body.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/ui/TextLabel.h"

using namespace gametest;
namespace keys = game::keys;

namespace {

// Sets no health for the tower, so the tests rely on the 40 that comes with the prefab and the
// level setup.
const char* kTowerLevel = R"([{"prefab": "tower", "z": 50}, {"prefab": "finishLine", "z": 110}])";

// Leaves out arrows already marked for destruction, which a search can still return until the
// runtime removes them.
int LiveArrows(Game& g) {
  int n = 0;
  for (auto* a : g.rt.FindObjectsOfType<game::LandingArrow>()) n += a->Owner().IsMarkedForDestroy() ? 0 : 1;
  return n;
}

// Looks at root objects alone, so an effect parented under another object is not counted.
int Effects(Game& g, const char* name) {
  int n = 0;
  for (auto& root : g.rt.Roots()) n += root->Name() == name && root->ActiveInHierarchy() ? 1 : 0;
  return n;
}

}  // namespace

TEST(TowerSiege, ASquadLargerThanTheTowerBreaksItAndPaysItsHealth) {
  // "towerHealthTemp" holds an earlier level's value, or nothing on a fresh install; the level
  // setup gives it this level's tower health either way, and the price is read again at the
  // collapse.
  for (int earlier : {12, -1}) {
    SCOPED_TRACE(earlier < 0 ? "fresh install" : "earlier run");
    Game g(Twenty(MiniLevel(kTowerLevel, 55, 120)));
    if (earlier >= 0) g.Store().Write(keys::kTowerHealthTemp, earlier);
    g.StartLevel(1);
    EXPECT_EQ(g.Store().Read(keys::kTowerHealth), 40);
    SceneObject* tower = g.rt.FindObject("Tower");
    ASSERT_TRUE(tower);
    EXPECT_EQ(tower->FindChild("TowerCounter")->GetComponent<platform::TextLabel>()->Text(), "40");
    auto* trigger = g.rt.FindObjectOfType<game::TowerFightTrigger>();
    ASSERT_TRUE(trigger);
    g.TapToPlay();

    std::vector<platform::Ref<SceneObject>> survivors;
    int guard = 0;
    while (!trigger->firstTime && ++guard < 60 * 30) g.Frames(1);
    ASSERT_TRUE(trigger->firstTime);
    EXPECT_EQ(trigger->num, 40) << "this level's tower, whatever was stored before";
    EXPECT_FALSE(trigger->towerHurdleCollider->IsEnabled()) << "55 runners are more than the price";
    EXPECT_TRUE(g.Leader()->isAttackingTower);
    EXPECT_EQ(g.Leader()->speed, 1) << "the leader creeps on";
    SceneObject& squad = g.Squad()->Owner();
    // Recorded before anyone is lost, because the indexes shift once the front of the squad is
    // removed. Of 55 runners, children 40 to 54 are the 15 that must remain, in the same order.
    for (int i = 40; i < squad.ChildCount(); ++i) survivors.push_back(squad.Child(i));

    while (g.Store().Read(keys::kTowerHealth) > 3 && ++guard < 60 * 40) g.Frames(1);
    // The wait stops at a health of 3 or less, not at 0, to look at the squad while the tower has
    // been hit but the price is not yet paid.
    EXPECT_EQ(g.Store().Read(keys::kTowerHealthTemp), 40) << "the first hit snapshots the health";
    EXPECT_EQ(g.SquadSize(), 55) << "hitting the tower costs nobody yet";
    while (!g.Leader()->towerFightFinished && ++guard < 60 * 40) g.Frames(1);
    ASSERT_TRUE(g.Leader()->towerFightFinished);
    g.Frames(1);
    ASSERT_EQ(g.SquadSize(), 15);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(squad.Child(i), survivors[static_cast<size_t>(i)].Get());
    EXPECT_FALSE(tower->ActiveSelf());
    EXPECT_FALSE(g.Leader()->isShooting);
    EXPECT_FALSE(g.Leader()->isAttackingTower);
    EXPECT_EQ(g.rt.Audio().Recorder()->PlayCount("cheer"), 1);
    EXPECT_GE(Effects(g, "Confetti"), 1) << "the collapse effect";
    EXPECT_TRUE(g.Squad()->IsEnabled());
    ASSERT_TRUE(g.RunUntilScene("GameComplete", 60 * 20)) << "the leader runs on to the finish";
    EXPECT_EQ(g.Store().Read(keys::kLevelStatus), 1);
  }
}

// With 30 runners against a health of 40, the trigger has to switch on the hurdle that the larger
// squad leaves off.
TEST(TowerSiege, ASquadNoLargerThanTheTowerFindsItDeadly) {
  Game g(Twenty(MiniLevel(kTowerLevel, 30, 120)));
  g.Store().Write(keys::kTowerHealthTemp, 40);
  g.StartLevel(1);
  auto* trigger = g.rt.FindObjectOfType<game::TowerFightTrigger>();
  ASSERT_TRUE(trigger);
  EXPECT_FALSE(trigger->towerHurdleCollider->IsEnabled()) << "the hurdle is off at first";
  g.TapToPlay();
  int guard = 0;
  while (!trigger->firstTime && ++guard < 60 * 30) g.Frames(1);
  // Both parts are checked: the collider that the runners touch and the hurdle component that goes
  // with it.
  EXPECT_TRUE(trigger->towerHurdleCollider->IsEnabled());
  EXPECT_TRUE(trigger->towerHurdle->IsEnabled());
  ASSERT_TRUE(g.RunUntilScene("GameComplete", 60 * 30));
  EXPECT_EQ(g.Store().Read(keys::kLevelStatus), 0) << "every runner that storms the tower dies";
}

TEST(TowerSiege, TheArchersShootOnlyWhileTheShootingFlagIsUp) {
  Game g(Twenty(MiniLevel(kTowerLevel, 55, 120)));
  g.StartLevel(1);
  g.TapToPlay();
  auto launchers = g.rt.FindObjectsOfType<game::LauncherShootingEnemy>();
  ASSERT_EQ(launchers.size(), 2u);
  int guard = 0;
  while (!g.Leader()->isShooting && ++guard < 60 * 30) {
    g.Frames(1);
    // Runs after the frame in which the flag may have gone up, so it also requires that no arrow
    // appears in the very frame of the signal.
    ASSERT_EQ(LiveArrows(g), 0) << "no arrow before the signal";
  }
  float z = g.Leader()->Owner().Position().z;
  // The tower stands at z 50, so the signal must come before the leader reaches z 30.
  EXPECT_LT(z, 50 - 20) << "the signal comes well before the tower";
  g.Frames(60 * 2);
  EXPECT_GE(LiveArrows(g), 2) << "both archers fire within two seconds";

  // An arrow flies its arc toward the squad and is gone once it lands.
  auto arrows = g.rt.FindObjectsOfType<game::LandingArrow>();
  ASSERT_FALSE(arrows.empty());
  // The reference turns null when its object is destroyed, which is what ends the wait below. A
  // plain pointer would be left dangling.
  platform::Ref<SceneObject> first = &arrows.front()->Owner();
  while (first && ++guard < 60 * 60) g.Frames(1);
  EXPECT_FALSE(first) << "landed and removed";

  while (!g.Leader()->towerFightFinished && ++guard < 60 * 60) g.Frames(1);
  ASSERT_TRUE(g.Leader()->towerFightFinished);
  // Six seconds for arrows already in the air to land. One still present after that would mean the
  // archers kept firing or an arrow was not removed.
  g.Frames(60 * 6);
  EXPECT_EQ(LiveArrows(g), 0) << "the archers stop with the tower and their arrows come down";
}
