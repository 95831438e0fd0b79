// Small value types for the engine: 2D and 3D vectors and rotations.
// Axes: x right, y up, z forward along the track. Angles in degrees at the API edge.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float LengthSquared() const { return x * x + y * y + z * z; }
  Vec3 Normalized() const {
    float len = Length();
    return len > 1e-12f ? *this / len : Vec3{};
  }
};

// The same bits, not the same value: -0 differs from +0, and a NaN is the same as itself. For
// caches that must know a value was not written anew as another float that compares equal.
inline bool SameBits(Vec3 a, Vec3 b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

constexpr Vec3 operator*(float s, Vec3 v) {
  return v * s;
}
constexpr float Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 Scale(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float Distance(Vec3 a, Vec3 b) {
  return (a - b).Length();
}
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}

// Unit quaternion. Euler angles follow the usual game-engine order: roll about z first,
// then pitch about x, then yaw about y (q = yaw * pitch * roll).
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static Quat AngleAxis(float degrees, Vec3 axis);
  static Quat Euler(Vec3 degrees);
  static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
  // Rotation whose forward (+z) looks along `forward` with `up` as close to up as possible.
  // Inline for the level look with the world up, a pure yaw (runners do this a lot).
  static Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0}) {
    if (forward.y == 0 && up.x == 0 && up.z == 0 && up.y > 0) {
      // From half-angle formulas.
      float len = std::sqrt(forward.x * forward.x + forward.z * forward.z);
      if (len < 1e-12f) return {};
      float c = forward.z / len;
      float h = std::sqrt(std::max(0.0f, 0.5f * (1 + c)));
      float sHalf = std::sqrt(std::max(0.0f, 0.5f * (1 - c)));
      if (h < 1e-6f) return {0, 1, 0, 0};  // straight back
      return {0, std::copysign(sHalf, forward.x), 0, h};
    }
    return LookRotationGeneral(forward, up);
  }
  static Quat LookRotationGeneral(Vec3 forward, Vec3 up);

  // Euler angles in degrees, each in [0, 360).
  Vec3 EulerAngles() const;
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-12f) return {};
    float inv = 1.0f / len;
    return {x * inv, y * inv, z * inv, w * inv};
  }
  Vec3 Rotate(Vec3 v) const {
    // v + 2w(u x v) + 2u x (u x v), without building a matrix.
    float tx = 2.0f * (y * v.z - z * v.y), ty = 2.0f * (z * v.x - x * v.z), tz = 2.0f * (x * v.y - y * v.x);
    return {v.x + w * tx + (y * tz - z * ty), v.y + w * ty + (z * tx - x * tz),
            v.z + w * tz + (x * ty - y * tx)};
  }
  constexpr Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vec3 operator*(Vec3 v) const { return Rotate(v); }
  constexpr bool operator==(const Quat&) const = default;
};

// Largest angle in degrees between two rotations.
float AngleBetween(Quat a, Quat b);

}  // namespace platform
