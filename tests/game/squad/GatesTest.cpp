/*
 * Checks how gates change the squad's size and how a new runner joins the formation. The first
 * test plays short tracks built from item lists and compares the final count; the second adds a
 * runner directly, without a gate, and checks its glide, the stored crowd count and the squad's
 * radius.
 */
#include "GameFixture.h"
#include "game/squad/AddPlayers.h"

using namespace gametest;

TEST(Gates, AddAndMultiplyOncePerPass) {
  struct Case {
    const char* items;
    int start;
    int expected;
  };
  const Case cases[] = {
      {R"([{"prefab": "addGate", "z": 20, "width": 8, "set": {"AddPlayers.spawnPlayers": 10}}])", 5, 15},
      {R"([{"prefab": "multiplyGate", "z": 20, "width": 8, "set": {"AddPlayers.multiply": 2}}])", 12, 24},
      {R"([{"prefab": "multiplyGate", "z": 20, "width": 8, "set": {"AddPlayers.multiply": 3}}])", 12, 36},
      {R"([{"prefab": "multiplyGate", "z": 20, "width": 8, "set": {"AddPlayers.multiply": 0}}])", 12, 12},
      // Two gates in one row: the squad touches both, only the first fires.
      {R"([{"prefab": "addGate", "z": 20, "x": -2, "width": 4, "set": {"AddPlayers.spawnPlayers": 7}},
           {"prefab": "addGate", "z": 20, "x": 2, "width": 4, "set": {"AddPlayers.spawnPlayers": 7}}])",
       30, 37},
      // Gates a few seconds apart both fire.
      {R"([{"prefab": "addGate", "z": 20, "width": 8, "set": {"AddPlayers.spawnPlayers": 4}},
           {"prefab": "addGate", "z": 60, "width": 8, "set": {"AddPlayers.spawnPlayers": 6}}])",
       5, 15},
  };
  for (const Case& c : cases) {
    Game g(Twenty(MiniLevel(c.items, c.start, 200)));
    g.StartLevel(1);
    g.TapToPlay();
    // Eleven seconds at 60 frames each, long enough to pass the gate at z 60 and for adding to be
    // re-armed.
    g.Frames(60 * 11);
    EXPECT_EQ(g.SquadSize(), c.expected) << c.items;
    EXPECT_TRUE(game::AddPlayers::isAdding(g.rt)) << "re-armed a second after";
  }
}

TEST(Gates, NewRunnersGlideOntoTheSpiralAndAreNamedBySlot) {
  Game g(Twenty(MiniLevel("[]", 3, 200)));
  g.StartLevel(1);
  game::Formation* f = g.Squad();
  ASSERT_NE(f, nullptr);
  SceneObject& squad = f->Owner();
  ASSERT_EQ(squad.ChildCount(), 3);
  EXPECT_EQ(squad.Child(2)->Name(), "Runner_2");
  // After n frames a runner has covered 1 - 0.96^n of the way to its slot.
  f->AddRunners(1);
  SceneObject* r = squad.Child(3);
  Vec3 start = r->LocalPosition();
  // The new runner has child index 3 but slot number 4, as slots count from 1. Its distance from
  // the centre is the factor times 2, the square root of 4, which is also the squad radius
  // expected below.
  float k = 4, theta = 137.5f * 0.017453292f * k, rad = f->radiusFactor * std::sqrt(k);
  Vec3 slot{rad * std::cos(theta), 0, rad * std::sin(theta)};
  g.Frames(50);
  // 0.96 to the power 50 is about 0.13, so the runner should have covered about 87% of the way.
  float covered = 1 - std::pow(0.96f, 50.0f);
  Vec3 expect = start + (slot - start) * covered;
  EXPECT_NEAR(r->LocalPosition().x, expect.x, 0.02f);
  EXPECT_NEAR(r->LocalPosition().z, expect.z, 0.02f);
  EXPECT_EQ(g.Store().Read(game::keys::kCrowd), 4);
  EXPECT_NEAR(f->GetSquadRadius(), f->radiusFactor * 2.0f, 1e-5);
}
