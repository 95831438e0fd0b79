/*
 * Plays archer levels through the game fixture and checks the arrow fight between the player's
 * ring crowd and the enemy's. ArcherLevel writes a level as JSON and parses it; ArcherGame starts
 * it and looks up the crowd, enemy, fight and button in the running scene. The tests run frames
 * until the fight begins, tap the launch button or let the enemy shoot, then watch the stored
 * counts and agent lists. The enemy's stored count drops when a volley lands and its list shrinks
 * later, so the tests wait for the count first and then step about a second more.
 */
#include "GameFixture.h"
#include "content/RingCrowdPrefabs.h"
#include "content/archers/ArcherFight.h"
#include "game/ranged/FIghtManager.h"
#include "game/ranged/KillEnemyByArrow.h"
#include "game/ringcrowd/Crowd.h"
#include "game/ringcrowd/CrowdEnemy.h"
#include "platform/animation/AnimationController.h"
#include "platform/physics/Body.h"

using namespace gametest;

namespace {

// An archer level with one enemy ring crowd and the archer finish.
content::LevelSpec ArcherLevel(int players, int enemies, bool twice, float length = 200) {
  // The "twice" prefab is for the test in which the enemy returns for a second fight.
  std::string enemy = twice ? "enemyRingTwice" : "enemyRing";
  // The finish stands 10 units before the end of the level: at z 190 for the default length of
  // 200, at 250 for 260.
  std::string text = R"({"length": )" + std::to_string(length) +
                     R"(, "width": 16, "style": "archers", "squadStart": )" + std::to_string(players) +
                     R"(, "speed": 8, "items": [{"prefab": ")" + enemy +
                     R"(", "z": 50, "set": {"CrowdEnemy.no": )" + std::to_string(enemies) +
                     R"(}}, {"prefab": "archerFinish", "z": )" + std::to_string(length - 10) + "}]}";
  // A parse error marks the test as failed but does not stop it, so an empty spec is returned
  // rather than dereferencing a missing level.
  content::LevelLoad load = content::ParseLevel(text, "archers.json");
  EXPECT_TRUE(load.level) << load.error;
  return load.level ? *load.level : content::LevelSpec{};
}

// The constructor starts level 1 and taps to play, so a test begins with the run under way. The
// finders search the scene on each call instead of caching, because the button and drag area come
// and go with the fight.
struct ArcherGame : Game {
  explicit ArcherGame(const content::LevelSpec& layout) : Game(Twenty(layout)) {
    StartLevel(1);
    TapToPlay();
  }
  game::Crowd* Crowd() { return rt.FindObjectOfType<game::Crowd>(); }
  game::CrowdEnemy* Enemy() { return rt.FindObjectOfType<game::CrowdEnemy>(); }
  content::ArcherFight* Fight() { return rt.FindObjectOfType<content::ArcherFight>(); }
  SceneObject* Button() { return rt.FindObject(content::kLaunchButton); }
  // Runs until the fight box is up; false if it never comes.
  bool RunToFight(int limit = 60 * 20) {
    for (int i = 0; i < limit; ++i) {
      // The frame runs before the check, so a call made while a fight is still up returns true
      // after one frame. The two-fight test therefore checks that the first fight has closed
      // before it calls this again.
      Frames(1);
      if (Fight() && Fight()->fighting) return true;
    }
    return false;
  }
  float LeaderZ() { return Leader()->Owner().Position().z; }
};

}  // namespace

TEST(ArrowFight, TheLargerCrowdsVolleyFellsTheWholeEnemyAndTheRunGoesOn) {
  ArcherGame g(ArcherLevel(10, 4, false));
  ASSERT_NE(g.Crowd(), nullptr);
  EXPECT_EQ(g.Crowd()->agents.size(), 10u);
  EXPECT_EQ(g.Enemy()->agents.size(), 4u);
  EXPECT_EQ(g.Store().Read(game::keys::kEnemiesTotalCount), 4);
  ASSERT_TRUE(g.RunToFight());
  ASSERT_NE(g.Button(), nullptr) << "the fire button shows with the fight";
  float stoppedAt = g.LeaderZ();
  g.Frames(30);
  EXPECT_NEAR(g.LeaderZ(), stoppedAt, 1e-3f) << "the fight stops the run";
  EXPECT_EQ(g.rt.FindObject(content::kDragArea), nullptr) << "and the steering";
  ASSERT_TRUE(g.Tap(content::kLaunchButton));
  EXPECT_TRUE(g.Crowd()->isFireButtonPressed);
  // The volley lands and fells all four; a second later the list is empty and the box closes.
  int frames = 0;
  while (g.Store().Read(game::keys::kEnemiesTotalCount) > 0 && frames < 60 * 4) g.Frames(1), ++frames;
  EXPECT_EQ(g.Store().Read(game::keys::kEnemiesTotalCount), 0) << "the volley landed";
  EXPECT_EQ(g.Enemy()->agents.size(), 4u) << "felled, listed for a second";
  // One second is 60 frames; the two extra leave room for the clean-up to run.
  g.Frames(62);
  EXPECT_TRUE(g.Enemy()->agents.empty());
  EXPECT_EQ(g.Button(), nullptr) << "the fire button goes with the fight box";
  ASSERT_NE(g.rt.FindObject(content::kDragArea), nullptr) << "steering is back";
  EXPECT_EQ(g.Crowd()->agents.size(), 10u) << "the larger side loses nothing";
  g.Frames(60);
  EXPECT_GT(g.LeaderZ(), stoppedAt + 3) << "the run goes on";
  ASSERT_TRUE(g.RunUntilScene("GameComplete", 60 * 30));
  EXPECT_EQ(g.Store().Read(game::keys::kLevelStatus), 1);
  EXPECT_EQ(g.Store().Read(game::keys::kRemainingAgents), 10);
}

TEST(ArrowFight, ArrowsFlyNoseFirstAlongTheirPath) {
  ArcherGame g(ArcherLevel(10, 4, false));
  ASSERT_TRUE(g.RunToFight());
  ASSERT_TRUE(g.Tap(content::kLaunchButton));
  // Early enough that the arrows are still in flight.
  g.Frames(20);
  auto arrows = g.rt.FindObjectsOfType<game::KillEnemyByArrow>();
  ASSERT_FALSE(arrows.empty()) << "the fire button looses a volley";
  for (auto* a : arrows) {
    Vec3 v = a->Owner().GetComponent<platform::Body>()->velocity;
    Vec3 f = a->Owner().Forward();
    float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    ASSERT_GT(len, 1);
    // Forward has unit length, so dividing the dot product by the speed gives the cosine of the
    // angle between nose and path. Above 0.999 means within about 2.6 degrees.
    EXPECT_GT((f.x * v.x + f.y * v.y + f.z * v.z) / len, 0.999f);
    EXPECT_GT(v.z, 0) << "toward the enemy";
  }
  // Past the top of the arc the nose points down.
  g.Frames(40);
  int falling = 0;
  for (auto* a : g.rt.FindObjectsOfType<game::KillEnemyByArrow>()) {
    // Arrows still rising, or falling slower than 1 unit a second, are passed over because their
    // nose may be nearly level.
    if (a->Owner().GetComponent<platform::Body>()->velocity.y >= -1) continue;
    ++falling;
    EXPECT_LT(a->Owner().Forward().y, -0.05f);
  }
  // Without this the test would pass even if the loop had found no falling arrow.
  EXPECT_GT(falling, 0);
}

TEST(ArrowFight, TheSmallerCrowdsVolleyFellsAsManyAsItHas) {
  // With 4 against 10 the volley fells four, so the count goes from 10 to 6 and the fight stays
  // open.
  ArcherGame g(ArcherLevel(4, 10, false));
  ASSERT_TRUE(g.RunToFight());
  ASSERT_TRUE(g.Tap(content::kLaunchButton));
  int frames = 0;
  while (g.Store().Read(game::keys::kEnemiesTotalCount) == 10 && frames < 60 * 4) g.Frames(1), ++frames;
  EXPECT_EQ(g.Store().Read(game::keys::kEnemiesTotalCount), 6);
  g.Frames(62);
  EXPECT_EQ(g.Enemy()->agents.size(), 6u) << "four fall, six remain";
  EXPECT_EQ(g.Enemy()->passedAgentNumber, 4);
  ASSERT_NE(g.Button(), nullptr) << "the fight goes on";
}

TEST(ArrowFight, AnEnemyVolleyOnACrowdNoLargerThanItsOwnLosesTheLevel) {
  // Equal sides lose the level, while one archer more survives: 6 against 5 leaves 1. The left
  // value is compared only where the level is not lost.
  struct Case {
    int players, enemies;
    bool lost;
    int left;
  };
  const Case cases[] = {{5, 5, true, 0}, {6, 5, false, 1}};
  for (const Case& c : cases) {
    ArcherGame g(ArcherLevel(c.players, c.enemies, false));
    ASSERT_TRUE(g.RunToFight());
    // Nobody fires: the enemy's first volley lands first.
    int frames = 0;
    while (g.Store().Read(game::keys::kArrowHitHandled) == 0 && frames < 60 * 6) g.Frames(1), ++frames;
    // The stored flag turns to 1 when the enemy's hit is handled. Asserting it also catches the
    // loop running out after six seconds with no hit.
    ASSERT_EQ(g.Store().Read(game::keys::kArrowHitHandled), 1) << c.players << " vs " << c.enemies;
    if (c.lost) {
      ASSERT_TRUE(g.RunUntilScene("GameComplete", 120)) << c.players << " vs " << c.enemies;
      EXPECT_EQ(g.Store().Read(game::keys::kLevelStatus), 0);
    } else {
      // The losses come some time after the hit, so the list is read only after 2.5 seconds.
      g.Frames(static_cast<int>(2.5 * 60));
      EXPECT_EQ(g.rt.CurrentSceneName(), "Gameplay");
      EXPECT_EQ(static_cast<int>(g.Crowd()->agents.size()), c.left)
          << "the larger side loses the smaller's count";
    }
  }
}

TEST(ArrowFight, TheEnemyCrowdComesBackLargerForASecondFight) {
  // 100 players outnumber both the 4 enemies of the first fight and the 84 of the second. The
  // longer level leaves room for the second fight before the finish.
  ArcherGame g(ArcherLevel(100, 4, true, 260));
  ASSERT_TRUE(g.RunToFight());
  float firstZ = g.Enemy()->Owner().Position().z;
  ASSERT_TRUE(g.Tap(content::kLaunchButton));
  g.Frames(60 * 4);
  EXPECT_TRUE(g.Enemy()->agents.empty());
  EXPECT_FALSE(g.Fight()->fighting);
  // On through the second fight's trigger: 84 enemies stand 80 units further on, and fire.
  int frames = 0;
  while (g.Enemy()->agents.empty() && frames < 60 * 10) g.Frames(1), ++frames;
  ASSERT_EQ(g.Enemy()->agents.size(), 84u);
  EXPECT_NEAR(g.Enemy()->Owner().Position().z, firstZ + 80, 1e-3f);
  auto* anim = g.Enemy()->agents[0]->GetComponent<platform::AnimationController>();
  EXPECT_TRUE(anim->GetBool("isFiring"));
  float z = 0;
  // Offsets around a ring nearly cancel out, so the mean z of the 84 archers should lie near the
  // centre of their crowd. This shows that the agents moved and not just the enemy object.
  for (auto& a : g.Enemy()->agents) z += a->Position().z;
  EXPECT_NEAR(z / 84, firstZ + 80, 0.5f) << "the archers came along";
  ASSERT_TRUE(g.RunToFight());
  ASSERT_NE(g.Button(), nullptr);
  ASSERT_TRUE(g.Tap(content::kLaunchButton));
  g.Frames(60 * 4);
  EXPECT_TRUE(g.Enemy()->agents.empty());
  EXPECT_EQ(g.Button(), nullptr) << "the second fight's box closes too";
  ASSERT_TRUE(g.RunUntilScene("GameComplete", 60 * 40));
  EXPECT_EQ(g.Store().Read(game::keys::kLevelStatus), 1);
}
