/*
 * Tries out the extra track pieces, such as guns, walkers, cameras and towers, on small levels
 * made for each case. A test wraps its MiniLevel with Twenty, starts a level, taps to set the
 * squad running and then advances the game by frames, 60 to the second. What happened is read from
 * the scene objects, the log, the name of the current scene and the stored level status. Events
 * without a fixed time are awaited frame by frame with an upper limit, so a piece that does
 * nothing fails the test rather than hanging it.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/ranged/EnemyGunManager.h"
#include "game/ranged/EnemySHootingController.h"
#include "game/util/DisableAfterSeconds.h"
#include "platform/animation/AnimationController.h"
#include "platform/render/Camera.h"

using namespace gametest;

namespace {

// Counts the active top-level objects with this name; a bullet that is switched off but still
// exists is left out.
size_t Bullets(Runtime& rt) {
  size_t n = 0;
  for (auto& r : rt.Roots())
    if (r->Name() == "Bullet" && r->ActiveSelf()) ++n;
  return n;
}

// Gives "none" when there is no main camera, so a comparison fails with a readable name instead of
// following a null pointer.
std::string MainCameraName(Runtime& rt) {
  platform::Camera* c = platform::Camera::Main(rt);
  return c ? c->Owner().Name() : "none";
}

}  // namespace

TEST(TrackExtras, AGunPostCostsTheSquadRunnersAndStandsStillWhenPaused) {
  Game g(Twenty(MiniLevel(R"([{"prefab": "gunPost", "z": 40, "x": -1}, {"prefab": "finishLine", "z": 110}])",
                          30, 120)));
  g.StartLevel(1);
  // The log may already hold shots from the start of the level, so later counts are taken relative
  // to this one.
  size_t fired = g.rt.GetLog().CountContaining("Firing");
  // The gun fires from the level's start, before the run.
  g.Frames(60 * 2);
  // 120 frames are 2 s. With about 0.917 s between shots, two fit in at roughly 0.92 and 1.83 s,
  // and a third would need 2.75 s.
  EXPECT_EQ(g.rt.GetLog().CountContaining("Firing") - fired, 2u) << "every 0.9 s plus a frame";
  g.rt.SetTimeScale(0);
  size_t before = g.rt.GetLog().CountContaining("Firing");
  g.Frames(60 * 5);
  EXPECT_EQ(g.rt.GetLog().CountContaining("Firing"), before) << "no shot while the time stands still";
  g.rt.SetTimeScale(1);
  g.TapToPlay();
  int peak = 0, left = 0;
  // Both values are read before the frame advances, so left ends as the last squad size seen while
  // the gameplay scene was still current.
  for (int i = 0; i < 60 * 18 && g.rt.CurrentSceneName() == "Gameplay"; ++i) {
    peak = std::max(peak, static_cast<int>(Bullets(g.rt)));
    left = g.SquadSize();
    g.Frames(1);
  }
  EXPECT_GE(peak, 1);
  ASSERT_EQ(g.rt.CurrentSceneName(), "GameComplete");
  EXPECT_EQ(g.Store().Read(game::keys::kLevelStatus), 1);
  EXPECT_LT(left, 30) << "bullets crossing the track take runners";
  EXPECT_GT(left, 20) << "but only the few they hit";
}

TEST(TrackExtras, AGunTowerFiresDownItsLaneAtASquadThatStaysInIt) {
  struct Case {
    float x;
    bool loses;
  };
  // The squad is not steered, so a tower at x 0 has it in its line of fire the whole way, while
  // one at 3.5 fires past it.
  for (Case c : {Case{0, true}, Case{3.5f, false}}) {
    SCOPED_TRACE(c.x);
    Game g(Twenty(MiniLevel(R"([{"prefab": "gunTower", "z": 60, "x": )" + std::to_string(c.x) +
                                R"(}, {"prefab": "finishLine", "z": 110}])",
                            5, 120)));
    g.StartLevel(1);
    g.TapToPlay();
    g.Frames(60 * 16);
    // This scene follows a loss as well as a win; only the stored status, 0 or 1, tells them
    // apart.
    EXPECT_EQ(g.rt.CurrentSceneName(), "GameComplete");
    EXPECT_EQ(g.Store().Read(game::keys::kLevelStatus), c.loses ? 0 : 1);
  }
}

TEST(TrackExtras, TheExtraPieceAndItsGateShowOnItsLevelsOnly) {
  content::LevelSpec mini =
      MiniLevel(R"([{"prefab": "extraChunk", "z": 30}, {"prefab": "finishLine", "z": 80}])", 10, 90);
  struct Case {
    int level;  // 1-based; the stored "LevelId" is one less
    bool shown;
  };
  for (Case c : {Case{9, false}, Case{14, true}, Case{7, true}, Case{1, false}}) {
    SCOPED_TRACE(c.level);
    Game g(Twenty(mini));
    g.StartLevel(c.level);
    EXPECT_EQ(g.Store().Read(game::keys::kLevelId), c.level - 1);
    SceneObject* chunk = g.rt.FindObject("Chunk");
    EXPECT_EQ(chunk != nullptr, c.shown);
    g.TapToPlay();
    g.Frames(60 * 6);
    // The extra piece brings a gate worth 5 runners, so the squad of 10 becomes 15 only where the
    // piece is shown.
    EXPECT_EQ(g.SquadSize(), c.shown ? 15 : 10);
  }
}

TEST(TrackExtras, WalkersSetOffWhenTheSquadComesAndCrossTheTrack) {
  Game g(Twenty(MiniLevel(R"([{"prefab": "walkers", "z": 70}])", 10, 150)));
  g.StartLevel(1);
  EXPECT_EQ(g.rt.FindObject("Walker"), nullptr) << "waiting, out of sight, until the squad comes";
  g.TapToPlay();
  SceneObject* walker = nullptr;
  // Advancing one frame at a time catches the walker when it first appears, so startX below is
  // read close to its starting place.
  for (int i = 0; i < 60 * 8 && !walker; ++i) {
    g.Frames(1);
    walker = g.rt.FindObject("Walker");
  }
  ASSERT_NE(walker, nullptr);
  float startX = walker->Position().x;
  EXPECT_LT(startX, -3);
  // The walkers are placed at z 70, so a squad 40 before them is near z 30; 25 leaves some slack.
  EXPECT_GT(g.Leader()->Owner().Position().z, 25) << "set off by the squad 40 before them";
  g.Frames(60 * 4);
  EXPECT_NEAR(walker->Position().x, -startX, 0.3f) << "across to the far side, and there it stays";
  auto* anim = walker->GetComponent<platform::AnimationController>();
  ASSERT_NE(anim, nullptr);
  EXPECT_FALSE(anim->IsEnabled()) << "its walk stops once it is over";
  SceneObject* pacer = g.rt.FindObject("Pacer");
  SceneObject* shuttle = g.rt.FindObject("Shuttle");
  ASSERT_TRUE(pacer && shuttle);
  EXPECT_LT(std::fabs(pacer->Position().x - shuttle->Position().x), 3.0f) << "the pacer keeps after its goal";
}

TEST(TrackExtras, CamerasHandOverAtTheIntroAndAtTheCut) {
  Game g(Twenty(
      MiniLevel(R"([{"prefab": "introCamera", "z": 40}, {"prefab": "cameraCut", "z": 50}])", 10, 150)));
  g.StartLevel(1);
  EXPECT_EQ(MainCameraName(g.rt), "IntroCamera");
  g.Frames(60 * 2);
  EXPECT_EQ(MainCameraName(g.rt), "MainCamera") << "the intro hands over after 2 s";
  EXPECT_EQ(g.rt.FindObject("IntroCamera"), nullptr);
  g.TapToPlay();
  int cutFrame = -1, backFrame = -1;
  for (int i = 0; i < 60 * 12; ++i) {
    g.Frames(1);
    std::string cam = MainCameraName(g.rt);
    if (cutFrame < 0 && cam == "CutCamera") cutFrame = i;
    // The main camera is also current before the cut, so its return counts only once cutFrame is
    // set.
    if (cutFrame >= 0 && backFrame < 0 && cam == "MainCamera") backFrame = i;
  }
  ASSERT_GE(cutFrame, 0) << "the cut camera takes over when the squad reaches it";
  ASSERT_GE(backFrame, 0);
  // 1.5 s at 60 frames a second is 90 frames.
  EXPECT_NEAR(backFrame - cutFrame, 90, 2) << "and gives the view back 1.5 s later";
  EXPECT_EQ(g.rt.GetLog().CountContaining("Camera's gone"), 1u);
}

TEST(TrackExtras, TheTowerArchersTurnToAttackingWhenTheyStartShooting) {
  Game g(Twenty(
      MiniLevel(R"([{"prefab": "tower", "z": 60, "set": {"TowerController.towerHealth": 5}}])", 20, 150)));
  g.StartLevel(1);
  auto shooters = g.rt.FindObjectsOfType<game::EnemySHootingController>();
  ASSERT_EQ(shooters.size(), 2u);
  // Looks the shooters up again on each call and adds 1 for each whose flag is set; one without an
  // animation adds nothing.
  auto attacking = [&] {
    int n = 0;
    for (auto* s : g.rt.FindObjectsOfType<game::EnemySHootingController>())
      if (auto* a = s->Owner().GetComponent<platform::AnimationController>()) n += a->GetBool("isAttacking");
    return n;
  };
  EXPECT_EQ(attacking(), 0);
  g.TapToPlay();
  for (int i = 0; i < 60 * 8 && !g.Leader()->isShooting; ++i) g.Frames(1);
  // The loop also ends when its 8 s run out, so this tells a squad that is shooting from one that
  // never began.
  ASSERT_TRUE(g.Leader()->isShooting);
  // The shooters get one more frame to react to a flag that may have been set late in the frame
  // before.
  g.Frames(1);
  EXPECT_EQ(attacking(), 2);
}
