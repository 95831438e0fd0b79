/*
 * Checks rotations by where they send the forward axis or by the angle between two of them, within
 * tolerances rather than bit for bit.
 */
#include <gtest/gtest.h>

#include "platform/math/Vec.h"

using namespace platform;

TEST(Math, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0}, {0, 180, 0}, {-14.3f, -75, 0}, {30, 45, 60}, {10, 200, 350}, {89, 10, 0}};
  for (Vec3 e : cases) {
    Quat q = Quat::Euler(e);
    // Rotations are compared, not angles, since different angles can name one rotation: a pitch of
    // -14.3 comes back as 345.7 below.
    Quat back = Quat::Euler(q.EulerAngles());
    EXPECT_LT(AngleBetween(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
  }
  Vec3 e = Quat::Euler({-14.3f, -75, 0}).EulerAngles();
  EXPECT_NEAR(e.x, 360 - 14.3f, 1e-2);
  EXPECT_NEAR(e.y, 360 - 75, 1e-2);
}

TEST(Math, YawTurnsForwardTowardRight) {
  Vec3 f = Quat::Euler(0, 90, 0) * Vec3{0, 0, 1};
  EXPECT_NEAR(f.x, 1, 1e-5);
  EXPECT_NEAR(f.z, 0, 1e-5);
  Vec3 up = Quat::Euler(-90, 0, 0) * Vec3{0, 0, 1};  // negative pitch looks up
  EXPECT_NEAR(up.y, 1, 1e-5);
}

TEST(Math, LookRotationPointsForward) {
  const Vec3 dirs[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {1, 2, 3}, {0, 1, 0}, {0, -1, 0}};
  for (Vec3 d : dirs) {
    Vec3 f = Quat::LookRotation(d) * Vec3{0, 0, 1};
    // A rotated unit axis keeps length 1, so a longer direction such as {1, 2, 3} has to be
    // normalised before comparing.
    Vec3 n = d.Normalized();
    EXPECT_NEAR(f.x, n.x, 1e-4);
    EXPECT_NEAR(f.y, n.y, 1e-4);
    EXPECT_NEAR(f.z, n.z, 1e-4);
  }
}

TEST(Math, LevelLooksMatchTheGeneralRotation) {
  // A level direction takes a shortcut; it must give the same rotation as a tilted one nearby.
  for (int deg = -180; deg <= 180; deg += 15) {
    float a = static_cast<float>(deg) * kDegToRad;
    Vec3 d{std::sin(a), 0, std::cos(a)};
    Quat level = Quat::LookRotation(d);
    // A height of 1e-4 tilts a unit direction by about 0.006 degrees, yet keeps it off the level
    // shortcut.
    Quat tilted = Quat::LookRotation({d.x, 1e-4f, d.z});
    EXPECT_LT(AngleBetween(level, tilted), 0.05f) << deg;
    Vec3 f = level * Vec3{0, 0, 1};
    EXPECT_NEAR(f.x, d.x, 1e-4) << deg;
    EXPECT_NEAR(f.z, d.z, 1e-4) << deg;
  }
}
