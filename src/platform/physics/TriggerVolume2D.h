// A screen-space volume for UI objects: a rectangle of a size or a circle of a radius,
// centred on the object's position read as screen pixels (x, y). Two such volumes that
// start to overlap report a 2D contact to the behaviours of both objects.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace platform {

class PhysicsWorld;

class TriggerVolume2D : public Component {
  SQ_COMPONENT(TriggerVolume2D)

 public:
  enum class Shape { Rect, Circle };

  TriggerVolume2D() = default;
  // A copy (a spawned template's) registers on its own when attached.
  TriggerVolume2D(const TriggerVolume2D& o) : Component(o), shape(o.shape), size(o.size), radius(o.radius) {}

  Shape shape = Shape::Rect;
  Vec2 size{100, 100};  // full width and height in pixels
  float radius = 50;

  void Reflect(Fields& f) override;

 protected:
  void OnAttach() override;
  void OnDetach() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  int slot_ = -1;
};

}  // namespace platform
