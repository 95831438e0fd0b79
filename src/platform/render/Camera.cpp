/*
 * Projects between world and screen, and picks the runtime's main camera. Cameras enter a list
 * shared through the runtime on attach and leave a null hole on detach, which the next Main() call
 * closes up. Both projections use the same half-view tangent and aspect, so they agree with each
 * other.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace platform {

namespace {
// The runtime's cameras in creation order, so Main() needs no scene search. Entries are
// nulled when a camera goes and swept on the next lookup.
struct CameraList {
  std::vector<Camera*> cameras;
  size_t holes = 0;
};

constexpr float kMinDepth = 1e-6f;
}  // namespace

Camera::~Camera() = default;

void Camera::OnAttach() {
  if (Runtime* rt = GetRuntime()) {
    auto& list = rt->Shared<CameraList>();
    listIndex_ = list.cameras.size();
    list.cameras.push_back(this);
  }
}

void Camera::OnDetach() {
  Runtime* rt = GetRuntime();
  if (!rt) return;
  auto& list = rt->Shared<CameraList>();
  // The identity check keeps a camera whose index does not point at its own entry from clearing
  // another's.
  if (listIndex_ < list.cameras.size() && list.cameras[listIndex_] == this) {
    list.cameras[listIndex_] = nullptr;
    ++list.holes;
  }
}

Camera* Camera::Main(Runtime& rt) {
  auto& list = rt.Shared<CameraList>();
  if (list.holes > 0) {
    size_t w = 0;
    for (Camera* c : list.cameras)
      if (c) {
        // Closing holes moves entries, so each index must follow or a later detach would miss its
        // entry: in [A, null, C], C goes from 2 to 1.
        c->listIndex_ = w;
        list.cameras[w++] = c;
      }
    list.cameras.resize(w);
    list.holes = 0;
  }
  Camera* first = nullptr;
  for (Camera* c : list.cameras) {
    if (!c->IsActiveAndEnabled()) continue;
    if (c->Owner().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

float Camera::Aspect() const {
  Runtime* rt = GetRuntime();
  if (!rt || rt->Screen().height <= 0 || rt->Screen().width <= 0) return 1.0f;
  return static_cast<float>(rt->Screen().width) / static_cast<float>(rt->Screen().height);
}

float Camera::TanHalfFov() const {
  // The tangent is zero at 0 degrees and blows up near 180, hence the clamp; a non-finite field
  // falls back to 60.
  float fov = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 1.0f, 179.0f) : 60.0f;
  return std::tan(fov * 0.5f * kDegToRad);
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
  Runtime* rt = GetRuntime();
  float w = rt ? static_cast<float>(rt->Screen().width) : 1.0f;
  float h = rt ? static_cast<float>(rt->Screen().height) : 1.0f;
  const SceneObject& o = Owner();
  Vec3 local = o.Rotation().Inverse() * (world - o.Position());
  float depth = local.z;
  // A point in the camera's own plane has no projection; nudge it off so the result is finite.
  float d = std::fabs(depth) < kMinDepth ? std::copysign(kMinDepth, depth) : depth;
  float t = TanHalfFov();
  // With a 90 degree view t is 1; on a 200 by 100 screen, local (1, 0, 1) gives ndcX 1 / 2 = 0.5,
  // so x is 150 and y is 50.
  float ndcX = local.x / (d * t * Aspect());
  float ndcY = local.y / (d * t);
  // Returns the true depth, not the nudged divisor, so callers can still test its sign.
  return {(ndcX + 1) * 0.5f * w, (ndcY + 1) * 0.5f * h, depth};
}

Ray Camera::ScreenToWorldRay(Vec2 screen) const {
  Runtime* rt = GetRuntime();
  float w = rt ? static_cast<float>(rt->Screen().width) : 1.0f;
  float h = rt ? static_cast<float>(rt->Screen().height) : 1.0f;
  float t = TanHalfFov();
  float ndcX = w > 0 ? screen.x / w * 2 - 1 : 0;
  float ndcY = h > 0 ? screen.y / h * 2 - 1 : 0;
  // Left unnormalised with z at 1, so scaling by the near distance lands on the near plane, not on
  // a sphere around the camera.
  Vec3 local{ndcX * t * Aspect(), ndcY * t, 1};
  const SceneObject& o = Owner();
  Vec3 dir = (o.Rotation() * local).Normalized();
  float nearDist = std::isfinite(nearClip) && nearClip > 0 ? nearClip : 0.0f;
  return {o.Position() + o.Rotation() * (local * nearDist), dir};
}

}  // namespace platform
