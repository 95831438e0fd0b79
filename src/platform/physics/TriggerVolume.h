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

 private:
  Shape shape_ = Shape::Box;
  Vec3 center_;
  Vec3 size_{1, 1, 1};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  bool isTrigger_ = true;

 public:
  TriggerVolume() = default;
  // A copy (a spawned template's) registers on its own when attached.
  TriggerVolume(const TriggerVolume& o)
      : Component(o),
        shape_(o.shape_),
        center_(o.center_),
        size_(o.size_),
        radius_(o.radius_),
        height_(o.height_),
        isTrigger_(o.isTrigger_) {}

  // What the volume is made of, to read. The world keeps its own copy so that its step never
  // reads the component: every change goes through the setters below (or reflection), which
  // tell it.
  // Box: centre offset and full size in the object's frame, scaled by its lossy scale.
  // Capsule: centre offset, radius and full height (end cap to end cap) along the object's up.
  const Shape& shape = shape_;
  const Vec3& center = center_;
  const Vec3& size = size_;
  const float& radius = radius_;
  const float& height = height_;
  // A trigger reports contacts only; a solid volume also stops bodies that touch it.
  const bool& isTrigger = isTrigger_;

  void SetBox(Vec3 centre, Vec3 fullSize);
  void SetCapsule(Vec3 centre, float capsuleRadius, float capsuleHeight);
  void SetTrigger(bool trigger);

  void Reflect(Fields& f) override;

 protected:
  void OnAttach() override;
  void OnDetach() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void Edited();
  PhysicsWorld* world_ = nullptr;
  int slot_ = -1;
};

}  // namespace platform
