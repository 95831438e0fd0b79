/*
 * Checks when and where the guns fire, and when a shooter starts its attack animation. GunScene
 * sets up one gun and notes the frame and place of each new bullet, so the timing tests compare
 * plain lists of frame numbers. Both gun classes go through the same timing cases, since they are
 * expected to count down alike.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/control/RunningPlayer.h"
#include "game/ranged/EnemyGunManager.h"
#include "game/ranged/EnemySHootingController.h"
#include "game/ranged/FiringGunManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Runtime.h"

using platform::Runtime;
using platform::SceneObject;
using platform::Vec3;

namespace {

// A gun of class G with a muzzle and a bullet template, stepped in frames of `frame` seconds.
template <class G>
struct GunScene {
  Runtime rt;
  // The template is placed far from the muzzle by the constructor, so a bullet that kept the
  // template's position would be noticed.
  SceneObject& bullet = rt.CreateTemplate("Bullet");
  SceneObject& gunObj = rt.CreateObject("Gun");
  SceneObject& muzzle = rt.CreateObject("Muzzle", &gunObj);
  G& gun = gunObj.AddComponent<G>();
  double frame;
  // Frame numbers (from 1) on which a bullet appeared, and where each appeared.
  std::vector<int> shotFrames;
  std::vector<Vec3> shotPositions;
  int frames = 0;

  // The frame limit is raised to a second so that quarter-second frames reach the countdown uncut.
  GunScene(float delay, double frameSeconds) : frame(frameSeconds) {
    rt.SetMaxFrameDuration(1);
    bullet.SetPosition({0, 5, -40});
    muzzle.SetLocalPosition({0, 1, 2});
    gun.bulletTemplate = &bullet;
    gun.instantiatePoint = &muzzle;
    gun.bulletDelay = delay;
  }
  // Bullets appear as roots without a parent. The template has the same name but is not among the
  // roots, so a scene that has not fired counts 0.
  size_t Bullets() const {
    size_t n = 0;
    for (auto& r : rt.Roots())
      if (r->Name() == "Bullet") ++n;
    return n;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      size_t before = Bullets();
      rt.Frame(frame);
      ++frames;
      // A bullet is noticed by the count rising over one frame. Its position is read from the last
      // root, which is the newest object, so it has to be read before anything else is created.
      for (size_t k = before; k < Bullets(); ++k) {
        shotFrames.push_back(frames);
        shotPositions.push_back(rt.Roots().back()->Position());
      }
    }
  }
};

template <class G>
void ChecksTimedFire() {
  struct Case {
    const char* what;
    float delay;
    double frame;
    int frames;
    std::vector<int> shots;
  };
  // Quarter-second frames keep the countdown exact: a shot comes a delay plus one frame after
  // the last, the first a delay plus one frame after the gun starts.
  const Case cases[] = {
      {"one second", 1, 0.25, 16, {5, 10, 15}},
      {"half a second", 0.5f, 0.25, 10, {3, 6, 9}},
      {"no delay fires every frame", 0, 0.25, 4, {1, 2, 3, 4}},
      {"longer than the run", 10, 0.25, 20, {}},
  };
  // With a delay of 1 s, four frames of 0.25 s use up the countdown and the fifth fires, which
  // gives 5, 10, 15. With 0.5 s it is two frames and one more.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GunScene<G> s(c.delay, c.frame);
    s.Frames(c.frames);
    EXPECT_EQ(s.shotFrames, c.shots);
    EXPECT_EQ(s.rt.GetLog().CountContaining("Firing"), c.shots.size());
    EXPECT_EQ(s.bullet.Position(), (Vec3{0, 5, -40})) << "the template stays where it is";
  }
}

}  // namespace

TEST(Guns, BothGunsFireAtTheirInterval) {
  ChecksTimedFire<game::EnemyGunManager>();
  ChecksTimedFire<game::FiringGunManager>();
}

// The shot comes on frame 45: 3 frames before the pause, 40 in it and 2 after. The five that ran
// are the same five an unpaused gun needs for a delay of 1 s.
TEST(Guns, StandStillAtTimeScaleZeroAndGoOnAfter) {
  GunScene<game::EnemyGunManager> s(1, 0.25);
  s.Frames(3);
  float left = s.gun.RemTime();
  s.rt.SetTimeScale(0);
  s.Frames(40);
  EXPECT_TRUE(s.shotFrames.empty()) << "ten seconds of paused frames fire nothing";
  EXPECT_FLOAT_EQ(s.gun.RemTime(), left);
  s.rt.SetTimeScale(1);
  s.Frames(2);
  EXPECT_EQ(s.shotFrames, std::vector<int>{45}) << "the countdown resumes where it stood";
}

// The gun moves between shots, and each bullet should follow: a gun at {2, 0, 10} with its muzzle
// at {0, 1, 2} fires from {2, 1, 12}.
TEST(Guns, EachBulletStartsAtTheMuzzleWhereItIsThenAndCarriesTheTemplatesRotation) {
  GunScene<game::FiringGunManager> s(0.5f, 0.25);
  s.bullet.SetEulerAngles({0, 90, 0});
  s.gunObj.SetPosition({2, 0, 10});
  s.Frames(3);
  s.gunObj.SetPosition({-3, 0, 30});
  s.Frames(3);
  ASSERT_EQ(s.shotPositions.size(), 2u);
  EXPECT_EQ(s.shotPositions[0], (Vec3{2, 1, 12}));
  EXPECT_EQ(s.shotPositions[1], (Vec3{-3, 1, 32}));
  Vec3 e = s.rt.Roots().back()->EulerAngles();
  EXPECT_NEAR(e.y, 90, 1e-3);
}

// Shots fall due on frames 3 and 6, so seven frames log two firings although no bullet can be
// made.
TEST(Guns, AGunWithoutItsTemplateStillCountsAndSpawnsNothing) {
  GunScene<game::EnemyGunManager> s(0.5f, 0.25);
  s.gun.bulletTemplate = nullptr;
  s.gun.instantiatePoint = nullptr;
  s.Frames(7);
  EXPECT_EQ(s.Bullets(), 0u);
  EXPECT_EQ(s.rt.GetLog().CountContaining("Firing"), 2u);
}

TEST(Guns, AShooterTurnsToAttackingOnceWhenTheShootingPhaseBegins) {
  Runtime rt;
  auto& leader = rt.CreateObject("Leader").AddComponent<game::RunningPlayer>();
  SceneObject& shooter = rt.CreateObject("Shooter");
  auto& anim = shooter.AddComponent<platform::AnimationController>();
  auto& ctl = shooter.AddComponent<game::EnemySHootingController>();
  rt.Frame(1.0 / 60);
  EXPECT_FALSE(anim.GetBool("isAttacking")) << "idle before the phase";
  leader.isShooting = true;
  rt.Frame(1.0 / 60);
  EXPECT_TRUE(anim.GetBool("isAttacking"));
  EXPECT_TRUE(ctl.IsTriggered());
  leader.isShooting = false;
  // Cleared by hand, so that a second rise of the leader's flag would show if the controller set
  // it again.
  anim.SetBool("isAttacking", false);
  rt.Frame(1.0 / 60);
  leader.isShooting = true;
  rt.Frame(1.0 / 60);
  EXPECT_FALSE(anim.GetBool("isAttacking")) << "it is set once and never again";
}
