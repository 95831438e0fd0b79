// Column-major 4x4 matrices for the GL renderer, laid out as GLSL expects them.
#pragma once

#include <array>
#include <cmath>

#include "platform/math/Vec.h"

namespace platform {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& At(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
  float At(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }

  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
        r.At(row, c) = s;
      }
    return r;
  }
  Vec3 TransformPoint(Vec3 p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
  }

  static Mat4 Translation(Vec3 t) {
    Mat4 r;
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
  }
  static Mat4 Scale(Vec3 s) {
    Mat4 r;
    r.At(0, 0) = s.x;
    r.At(1, 1) = s.y;
    r.At(2, 2) = s.z;
    return r;
  }
  static Mat4 Rotation(Quat q) {
    Mat4 r;
    Vec3 x = q * Vec3{1, 0, 0}, y = q * Vec3{0, 1, 0}, z = q * Vec3{0, 0, 1};
    r.At(0, 0) = x.x, r.At(1, 0) = x.y, r.At(2, 0) = x.z;
    r.At(0, 1) = y.x, r.At(1, 1) = y.y, r.At(2, 1) = y.z;
    r.At(0, 2) = z.x, r.At(1, 2) = z.y, r.At(2, 2) = z.z;
    return r;
  }
  // Translation, then rotation, then scale, applied to a point from right to left.
  static Mat4 Trs(Vec3 t, Quat q, Vec3 s) {
    Mat4 r = Rotation(q);
    for (int row = 0; row < 3; ++row) {
      r.At(row, 0) *= s.x;
      r.At(row, 1) *= s.y;
      r.At(row, 2) *= s.z;
    }
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
  }
  // The camera's view and projection in one: it looks along +z with +y up, as Camera does,
  // so a drawn point lands on the pixel Camera::WorldToScreen gives.
  static Mat4 ViewProjection(Vec3 eye, Quat rotation, float tanHalfFov, float aspect, float nearClip,
                             float farClip) {
    Mat4 view = Rotation(rotation.Inverse()) * Translation(-eye);
    Mat4 proj;
    proj.m.fill(0);
    proj.At(0, 0) = 1 / (tanHalfFov * aspect);
    proj.At(1, 1) = 1 / tanHalfFov;
    proj.At(2, 2) = (farClip + nearClip) / (farClip - nearClip);
    proj.At(2, 3) = -2 * farClip * nearClip / (farClip - nearClip);
    proj.At(3, 2) = 1;
    return proj * view;
  }
};

}  // namespace platform
