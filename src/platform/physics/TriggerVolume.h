// A box or capsule volume on a scene object. Overlaps with other volumes are reported to the
// behaviours of both objects as contacts (enter, stay, exit); a solid (non-trigger) volume
// also stops bodies. Its layer is its object's layer.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace platform {

class PhysicsWorld;

class TriggerVolume : public Component {
  SQ_COMPONENT(TriggerVolume)

 public:
  enum class Shape { Box, Capsule };

  TriggerVolume() = default;
  // A copy (a spawned template's) registers on its own when attached.
  TriggerVolume(const TriggerVolume& o)
      : Component(o),
        shape(o.shape),
        center(o.center),
        size(o.size),
        radius(o.radius),
        height(o.height),
        isTrigger(o.isTrigger) {}

  // Box: centre offset and full size in the object's frame, scaled by its lossy scale.
  // Capsule: centre offset, radius and full height (end cap to end cap) along the object's up.
  Shape shape = Shape::Box;
  Vec3 center;
  Vec3 size{1, 1, 1};
  float radius = 0.5f;
  float height = 2.0f;
  // A trigger reports contacts only; a solid volume also stops bodies that touch it.
  bool isTrigger = true;

  void SetBox(Vec3 centre, Vec3 fullSize);
  void SetCapsule(Vec3 centre, float capsuleRadius, float capsuleHeight);

  void Reflect(Fields& f) override;

 protected:
  void OnAttach() override;
  void OnDetach() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  int slot_ = -1;
};

}  // namespace platform
