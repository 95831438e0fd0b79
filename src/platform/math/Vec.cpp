#include "platform/math/Vec.h"

#include <algorithm>

namespace platform {

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 d) {
  Quat qx = AngleAxis(d.x, {1, 0, 0});
  Quat qy = AngleAxis(d.y, {0, 1, 0});
  Quat qz = AngleAxis(d.z, {0, 0, 1});
  return qy * qx * qz;
}

namespace {
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vec3 Quat::EulerAngles() const {
  // Inverse of yaw * pitch * roll: pitch from the rotated forward's height.
  Quat q = Normalized();
  float sinPitch = 2.0f * (q.w * q.x - q.y * q.z);
  sinPitch = std::clamp(sinPitch, -1.0f, 1.0f);
  float pitch, yaw, roll;
  if (std::fabs(sinPitch) > 0.99999f) {
    // Gimbal lock: fold roll into yaw.
    pitch = std::copysign(kPi / 2, sinPitch);
    yaw = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    roll = 0;
  } else {
    pitch = std::asin(sinPitch);
    yaw = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    roll = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  return {Wrap360(pitch * kRadToDeg), Wrap360(yaw * kRadToDeg), Wrap360(roll * kRadToDeg)};
}

Quat Quat::LookRotationGeneral(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.LengthSquared() < 1e-12f) return {};
  Vec3 r = Cross(up, f);
  if (r.LengthSquared() < 1e-12f) {
    // Looking straight up or down: any right axis will do.
    r = Cross(Vec3{0, 0, 1}, f);
    if (r.LengthSquared() < 1e-12f) r = Vec3{1, 0, 0};
  }
  r = r.Normalized();
  Vec3 u = Cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

float AngleBetween(Quat a, Quat b) {
  // atan2 of the relative rotation keeps small angles precise, where acos of a dot would not.
  Quat r = a.Normalized().Inverse() * b.Normalized();
  float v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  return 2.0f * std::atan2(v, std::fabs(r.w)) * kRadToDeg;
}

}  // namespace platform
