/*
 * Plays the giant arena finale without a screen, from the giant's dress and the wounds it takes to
 * the throw that completes the level. The tests that need a fight build a level around the arena,
 * start it by number, tap to play and step frames until the awaited state shows; the dress table
 * and the landing target are called directly. Objects are held in Refs across frames, because
 * deaths and the change of scene destroy them and a Ref then tests false. Results such as coins
 * and level status are read from the store, which outlives the Gameplay scene.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GameFixture.h"
#include "game/finales/AnimationDestination.h"
#include "game/finales/GiantController.h"
#include "game/finales/GiantWeaponHandler.h"
#include "game/finales/OnTriggerKillGiant.h"
#include "game/finales/OnTriggerStairsGround.h"
#include "game/ringcrowd/Crowd.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/SkinnedMesh.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backends/headless/NullAudioDevice.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Body.h"
#include "platform/render/MeshShape.h"
#include "platform/ui/FillBar.h"

using namespace gametest;
namespace keys = game::keys;

namespace {

// The arena stands 30 down the track and its trigger's health comes in through the level data. The
// wound test takes the default of 100 to mean unhurt, so another default would end its wait as
// soon as the trigger is found.
std::vector<content::LevelSpec> ArenaLevel(int runners, float health = 100) {
  return Twenty(MiniLevel(R"([{"prefab": "giantArena", "z": 30, "set": {"OnTriggerKillGiant.health": )" +
                              std::to_string(health) + "}}]",
                          runners, 120));
}

// Reads the index from the name of the active direct child that starts with the prefix, so an
// active "Weapon10" gives 10, and -1 means none is active. A second active match fails the
// expectation and the later one is returned. What follows the prefix must start with a number, or
// std::stoi throws.
int ActiveIndex(SceneObject& parent, const std::string& prefix) {
  int found = -1;
  for (int i = 0; i < parent.ChildCount(); ++i) {
    SceneObject* c = parent.Child(i);
    if (c->Name().rfind(prefix, 0) == 0 && c->ActiveSelf()) {
      EXPECT_EQ(found, -1) << "one " << prefix << " only";
      found = std::stoi(c->Name().substr(prefix.size()));
    }
  }
  return found;
}

}  // namespace

// The item shown is the level number less one, for weapon and helmet alike: level 11 shows
// Weapon10 and Helmet10.
TEST(GiantFight, TheGiantIsDressedForTheLevel) {
  struct Case {
    int level;
    int item;
    bool shield;
    int bodyMaterial;     // index into giantMat, -1 for the body's own
    bool shieldMaterial;  // the alternative shield material
  };
  // Level 1 keeps its materials and has no shield; 11 has both materials and the shield;
  // 12 shows the shield in its own material.
  for (Case c : {Case{1, 0, false, -1, false}, Case{11, 10, true, 0, true}, Case{12, 11, true, -1, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Game g(ArenaLevel(20));
    g.StartLevel(c.level);
    SceneObject* giant = g.rt.FindObject("Giant");
    ASSERT_TRUE(giant);
    auto* dress = giant->GetComponent<game::GiantWeaponHandler>();
    ASSERT_TRUE(dress && dress->IsStarted());
    EXPECT_EQ(dress->LevelNo(), c.level);
    EXPECT_EQ(dress->weapons.size(), 20u);
    EXPECT_EQ(dress->helmets.size(), 20u);
    EXPECT_EQ(ActiveIndex(*giant->FindChild("WeaponHolder"), "Weapon"), c.item);
    EXPECT_EQ(ActiveIndex(*giant, "Helmet"), c.item);
    EXPECT_EQ(giant->FindChild("Shield")->ActiveSelf(), c.shield);
    ASSERT_EQ(dress->giantMat.size(), 2u);
    // The two materials must differ, or the body check below could not tell which entry of
    // giantMat was put on.
    EXPECT_NE(dress->giantMat[0], dress->giantMat[1]);
    int body = giant->GetComponent<platform::SkinnedMesh>()->material;
    // Material 0 stands for the body's own, so -1 in the case expects 0 and 0 or 1 expects that
    // entry of giantMat.
    EXPECT_EQ(body, c.bodyMaterial < 0 ? 0 : dress->giantMat[static_cast<size_t>(c.bodyMaterial)]);
    EXPECT_EQ(dress->shield->material, c.shieldMaterial ? dress->shieldMaterial : 0);
    // Were the alternative shield material 0 as well, the check above would pass whether or not it
    // had been applied.
    EXPECT_NE(dress->shieldMaterial, 0);
  }
}

// Asks the table directly, without building a level. The item is the level less one but does not
// go below 0, so levels 0 and 1 share item 0. The body material has to be listed case by case:
// levels 2 and 5 are three apart, yet one changes the material and the other keeps it.
TEST(GiantFight, TheDressTableNamesWeaponHelmetAndMaterials) {
  struct Case {
    int level, item, body;
    bool shield;
  };
  const Case cases[] = {{0, 0, -1, false},  {1, 0, -1, false}, {2, 1, 0, false},    {3, 2, 1, false},
                        {5, 4, -1, false},  {11, 10, 0, true}, {12, 11, -1, false}, {14, 13, 0, true},
                        {19, 18, 1, false}, {20, 19, 0, true}, {23, 22, -1, false}};
  for (const Case& c : cases) {
    game::GiantWeaponHandler::Dress d = game::GiantWeaponHandler::DressFor(c.level);
    EXPECT_EQ(d.weapon, c.item) << c.level;
    EXPECT_EQ(d.helmet, c.item) << c.level;
    EXPECT_EQ(d.bodyMaterial, c.body) << c.level;
    EXPECT_EQ(d.shieldMaterial, c.shield) << c.level;
  }
}

// Levels 5 and 6 lie on either side of a change in the cost, from 3 to 2, and level 11 is down to
// 1.5. The bar shows health as a share of 100, so a wound of 3 leaves it at 0.97.
TEST(GiantFight, AWoundCostsLessHealthOnLaterLevels) {
  struct Case {
    int level;
    float health, fill;
  };
  for (Case c : {Case{5, 3, 0.03f}, Case{6, 2, 0.02f}, Case{11, 1.5f, 0.015f}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Game g(ArenaLevel(30));
    g.StartLevel(c.level);
    g.TapToPlay();
    game::OnTriggerKillGiant* kill = nullptr;
    // The trigger cannot be found until the giant wakes, so it is looked up again after each
    // frame. The loop ends on the frame of the first wound, before a second can blur the cost. If
    // none comes within the limit, health is still 100 and the check below fails.
    for (int i = 0; i < 60 * 30 && (!kill || kill->health == 100); ++i) {
      g.Frames(1);
      kill = g.rt.FindObjectOfType<game::OnTriggerKillGiant>();
    }
    ASSERT_TRUE(kill) << "the health trigger woke with the giant";
    EXPECT_FLOAT_EQ(kill->health, 100 - c.health);
    EXPECT_NEAR(kill->bar->Fill(), 1 - c.fill, 1e-5);
    EXPECT_TRUE(kill->canAttack);
    // The next wound waits for the re-arm.
    g.Frames(30);
    EXPECT_FLOAT_EQ(kill->health, 100 - c.health);
  }
}

// Coins come in steps of 50 for six whole survivors: 5 give 0, 7 give 50, 12 give 100 and 30 give
// 250. The offset does not simply grow with the squad, since 8 runners move the target 7.7 while 7
// and 12 both move it 15.7.
TEST(GiantFight, TheLandingTargetAndTheCoinsFollowTheSurvivors) {
  struct Case {
    int runners;
    int coins;
    float offset;
  };
  const Case cases[] = {{0, 0, 15.7f}, {5, 0, 15.7f},    {7, 50, 15.7f},
                        {8, 50, 7.7f}, {12, 100, 15.7f}, {30, 250, 39.7f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.runners) + " runners");
    Runtime rt;
    SceneObject& squad = rt.CreateObject("Squad");
    for (int i = 0; i < c.runners; ++i) rt.CreateObject("Runner", &squad);
    SceneObject& target = rt.CreateObject("Target");
    target.SetPosition({1, 0, 100});
    auto& dest = target.AddComponent<game::AnimationDestination>();
    dest.crowd = &squad;
    rt.Frame(1.0 / 60);
    ASSERT_EQ(game::AnimationDestination::Instance(rt), &dest);
    // Counts the squad's children, writes the coins to the store and pushes the target along z
    // from where it stands now. With 30 runners z goes from 100 to 139.7, and the second call
    // below takes it to 179.4.
    dest.SetDestination();
    EXPECT_EQ(rt.Store().Read(keys::kLevelCoins), c.coins);
    EXPECT_NEAR(target.Position().z, 100 + c.offset, 1e-4);
    EXPECT_EQ(target.Position().x, 1);
    // The death runs the move twice: the offset adds up.
    dest.SetDestination();
    EXPECT_NEAR(target.Position().z, 100 + 2 * c.offset, 1e-4);
  }
}

// Follows one fight from the arena trigger to the GameComplete scene. The steps depend on each
// other, so the waits share one frame counter and the checks stand at the moment when each state
// first holds.
TEST(GiantFight, TheSquadDefeatsTheGiantThrowsItAndTheLandingCompletesTheLevelOnce) {
  Game g(ArenaLevel(40, 30));
  // A leftover value makes the check after StartLevel prove a reset; with an empty store, 0 would
  // prove nothing.
  g.Store().Write(keys::kLevelCoins, 700);
  g.StartLevel(3);
  EXPECT_EQ(g.Store().Read(keys::kLevelCoins), 0) << "the level starts with no coins earned";
  g.TapToPlay();
  platform::Ref<SceneObject> arena = g.rt.FindObject("ArenaTrigger");
  platform::Ref<SceneObject> mainCam = g.rt.FindObject("CameraRig");
  platform::Ref<SceneObject> body = g.rt.FindObject("GiantBody");
  // Found while the scene is fresh and kept as a Ref, because the loop below goes on asking it
  // until the scene that owns it is gone.
  auto* groundBehaviour = g.rt.FindObjectOfType<game::OnTriggerStairsGround>();
  ASSERT_TRUE(arena && mainCam && groundBehaviour);
  platform::Ref<game::OnTriggerStairsGround> ground = groundBehaviour;
  ASSERT_FALSE(body) << "the body is hidden until the giant dies";

  // The squad stays in the arena trigger: the run stops once, the fight view comes on.
  int guard = 0;
  while (!game::DragController::Instance(g.rt)->isFightingGiant && ++guard < 60 * 30) g.Frames(1);
  ASSERT_LT(guard, 60 * 30);
  EXPECT_FALSE(g.Leader()->IsEnabled());
  EXPECT_EQ(g.Leader()->speed, 0);
  EXPECT_FALSE(mainCam->ActiveSelf());
  EXPECT_TRUE(g.rt.FindObject("FightCam"));
  EXPECT_FALSE(game::DragController::Instance(g.rt)->Owner().ActiveSelf()) << "no more steering";
  EXPECT_TRUE(g.rt.FindObjectOfType<game::GiantController>()->IsEnabled());
  g.Frames(40);
  EXPECT_EQ(g.rt.Audio().Recorder()->PlayCount("alert"), 1) << "the start runs once while the squad stays";
  EXPECT_FALSE(arena->ActiveSelf()) << "the trigger is gone half a second later";

  // The fight, the death, the throw and the landing.
  int loadsBefore = g.rt.SceneLoadCount();
  // Guards the landing block, so that the landing repeated by hand happens once, however many
  // frames follow before the scene changes.
  bool landedTwice = false;
  int survivorsAtMove = -1;
  while (g.rt.CurrentSceneName() == "Gameplay" && ++guard < 60 * 90) {
    // Sampled before the frame, so that the squad is counted on the very frame ThirdCam appears.
    // The coins are worked out from the squad at that moment, and it may still shrink afterwards.
    bool moved = g.rt.FindObject("ThirdCam") != nullptr;
    g.Frames(1);
    // The frame may have changed the scene, and with it gone there is no squad or body left to
    // look up.
    if (g.rt.CurrentSceneName() != "Gameplay") break;
    if (!moved && g.rt.FindObject("ThirdCam")) survivorsAtMove = g.SquadSize();
    // The counter reads 1 once the body has landed. The body is looked up here because the search
    // at the start of the test came back empty.
    if (!landedTwice && ground && ground->OneTimeUsage() == 1) {
      body = g.rt.FindObject("GiantBody");
      ASSERT_TRUE(body);
      auto* b = body->GetComponent<platform::Body>();
      EXPECT_TRUE(b->isKinematic) << "the landing freezes the body";
      // Turning the forward axis by the expected angles gives the direction the body should face.
      // Both are unit vectors, so a difference near zero means the same facing.
      Vec3 facing = body->Forward() - platform::Quat::Euler({-14.3f, -75, 0}) * Vec3{0, 0, 1};
      EXPECT_LT(facing.Length(), 1e-4f) << "the landing pose";
      EXPECT_TRUE(g.rt.FindObject("LandingConfetti"));
      EXPECT_GT(body->Position().z, 40) << "thrown well down the track";
      // A second landing replays the sounds but schedules no second completion.
      ground->OnContactEnter(*body);
      landedTwice = true;
    }
  }
  ASSERT_TRUE(landedTwice) << "the body landed on the strip; " << g.rt.CurrentSceneName() << " status "
                           << g.Store().Read(keys::kLevelStatus) << " after " << guard << " frames";
  // A few frames more in the new scene, so that a second completion would have time to show in the
  // load count.
  g.Frames(5);
  EXPECT_EQ(g.rt.CurrentSceneName(), "GameComplete");
  EXPECT_EQ(g.rt.SceneLoadCount() - loadsBefore, 1) << "one completion";
  // One crash for the real landing and one for the landing made by hand, which shows that the
  // second call did get through.
  EXPECT_EQ(g.rt.Audio().Recorder()->PlayCount("crash"), 2);
  EXPECT_EQ(g.rt.Audio().Recorder()->PlayCount("fireworks"), 1);
  EXPECT_EQ(g.rt.Audio().Recorder()->PlayCount("cheer"), 2) << "the death runs on two frames";
  ASSERT_GT(survivorsAtMove, 0);
  EXPECT_EQ(g.Store().Read(keys::kLevelStatus), 1);
  // Whole sixes count, so 29 survivors at the move would be worth 50 * 4 = 200 coins.
  EXPECT_EQ(g.Store().Read(keys::kCoins), 50 * (survivorsAtMove / 6));
  EXPECT_GT(g.Store().Read(keys::kRemainingAgents), 0);
  // Runners can still be lost between the move and the landing, so the stored count may be below
  // the one taken at the move but not above it.
  EXPECT_LE(g.Store().Read(keys::kRemainingAgents), survivorsAtMove);
}

// The "archers" style gives the level a ring crowd, whose members are kept in the agents list
// instead of being counted as the squad's runners.
TEST(GiantFight, TheArenasBladeKillsTheRingCrowdMembersItReaches) {
  content::LevelLoad load = content::ParseLevel(
      R"({"length": 120, "width": 16, "style": "archers", "squadStart": 12, "speed": 8,
          "items": [{"prefab": "giantArena", "z": 60}]})",
      "archers.json");
  ASSERT_TRUE(load.level) << load.error;
  Game g(Twenty(*load.level));
  g.StartLevel(1);
  g.TapToPlay();
  auto* crowd = g.rt.FindObjectOfType<game::Crowd>();
  platform::Ref<SceneObject> blade = g.rt.FindObject("BladeReach");
  ASSERT_TRUE(crowd && blade);
  ASSERT_EQ(crowd->agents.size(), 12u);
  // The Ref outlasts the member's place in the list, so the test can follow the victim through its
  // dying animation to its destruction.
  platform::Ref<SceneObject> victim = crowd->agents[0].Get();
  blade->SetPosition(victim->Position() - Vec3{0, 1, 0});
  g.Frames(3);
  // The blade may reach neighbours too, so the number left is noted here and not assumed to be 11.
  size_t left = crowd->agents.size();
  ASSERT_LT(left, 12u) << "the blade reached the first member";
  for (auto& a : crowd->agents) EXPECT_NE(a.Get(), victim.Get()) << "the victim is out of the list";
  ASSERT_TRUE(victim);
  EXPECT_TRUE(victim->GetComponent<platform::AnimationController>()->GetBool("isDying"));
  // Out of reach again: nobody else dies, and the victims are gone two seconds later.
  blade->SetPosition(victim->Position() + Vec3{0, 50, 0});
  // At 60 frames a second this is a little over the two seconds the dying members stay.
  g.Frames(130);
  EXPECT_EQ(crowd->agents.size(), left);
  EXPECT_FALSE(victim) << "destroyed after its dying animation";
}

// Counts the blade's kills from the bowmen's animations and then requires the stored survivors to
// match, so a bowman lost in some other way would show as a difference.
TEST(GiantFight, ARingCrowdChargesTheGiantLosesBowmenToItsBladeAndWins) {
  content::LevelLoad load = content::ParseLevel(
      R"({"length": 120, "width": 16, "style": "archers", "squadStart": 40, "speed": 8,
          "items": [{"prefab": "giantArena", "z": 40, "set": {"OnTriggerKillGiant.health": 30}}]})",
      "archers.json");
  ASSERT_TRUE(load.level) << load.error;
  Game g(Twenty(*load.level));
  g.StartLevel(1);
  g.TapToPlay();
  auto* crowd = g.rt.FindObjectOfType<game::Crowd>();
  ASSERT_TRUE(crowd && crowd->instantiatePoint);
  // A copy of the list, because the crowd drops a member from its own list as soon as it dies.
  std::vector<platform::Ref<SceneObject>> bowmen(crowd->agents.begin(), crowd->agents.end());
  ASSERT_EQ(bowmen.size(), 40u);
  platform::Ref<SceneObject> centre = crowd->instantiatePoint.Get();
  std::vector<bool> slain(bowmen.size(), false);
  int atMove = -1;
  bool charged = false;
  int guard = 0;
  while (g.rt.CurrentSceneName() == "Gameplay" && ++guard < 60 * 120) {
    bool moved = g.rt.FindObject("ThirdCam") != nullptr;
    g.Frames(1);
    if (g.rt.CurrentSceneName() != "Gameplay") break;
    if (!moved && g.rt.FindObject("ThirdCam")) atMove = centre->ChildCount();
    // Checked after each frame, as a dying bowman exists for a short while only. Once seen dying
    // it stays marked in slain, even when its Ref has gone empty.
    for (size_t i = 0; i < bowmen.size(); ++i) {
      if (!bowmen[i]) continue;
      auto* nav = bowmen[i]->GetComponent<platform::NavAgent>();
      charged = charged || (nav && nav->IsEnabled() && nav->speed == 10);
      auto* anim = bowmen[i]->GetComponent<platform::AnimationController>();
      if (anim->GetBool("isDying")) slain[i] = true;
    }
  }
  int bladeKills = static_cast<int>(std::count(slain.begin(), slain.end(), true));
  EXPECT_TRUE(charged) << "the bowmen run at the giant";
  EXPECT_GT(bladeKills, 0) << "the blade reaches some of them";
  EXPECT_LT(bladeKills, 40);
  ASSERT_EQ(g.rt.CurrentSceneName(), "GameComplete") << "after " << guard << " frames";
  EXPECT_EQ(g.Store().Read(keys::kLevelStatus), 1);
  EXPECT_EQ(g.Store().Read(keys::kRemainingAgents), 40 - bladeKills) << "only the blade took bowmen";
  ASSERT_GT(atMove, 0);
  // The crowd's size is the number of children under its centre on the frame ThirdCam appeared,
  // and the same whole sixes apply.
  EXPECT_EQ(g.Store().Read(keys::kCoins), 50 * (atMove / 6)) << "coins by the ring crowd's size";
}
