// A perspective camera on a scene object: it looks along its object's forward axis (+z) with
// its up axis (+y) up. It projects world points to screen pixels (x right, y up from the
// bottom-left corner) for world-anchored UI, and rays back for picking.
#pragma once

#include <cstddef>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace platform {

class Runtime;

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

class Camera final : public Component {
  SQ_COMPONENT(Camera)

 public:
  Camera() = default;
  Camera(const Camera& o)
      : Component(o), fieldOfView(o.fieldOfView), nearClip(o.nearClip), farClip(o.farClip) {}
  ~Camera() override;

  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;

  // Screen pixels of a world point; z is its distance in front of the camera along the
  // forward axis, negative behind it (where x and y come out mirrored, as the maths gives).
  Vec3 WorldToScreen(Vec3 world) const;
  // The ray from the camera through a screen pixel, starting on the near plane.
  Ray ScreenToWorldRay(Vec2 screen) const;
  // Width over height of the runtime's screen.
  float Aspect() const;

  // The enabled camera on an active object tagged "MainCamera", else the first enabled
  // camera on an active object (in creation order), else null.
  static Camera* Main(Runtime& rt);

  void Reflect(Fields& f) override {
    f("fieldOfView", fieldOfView);
    f("nearClip", nearClip);
    f("farClip", farClip);
  }

 private:
  void OnAttach() override;
  void OnDetach() override;
  // Half the view height at distance 1, from a field of view kept to a usable range.
  float TanHalfFov() const;
  size_t listIndex_ = 0;
};

}  // namespace platform
