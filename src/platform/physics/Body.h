// A rigid body: each physics step a dynamic body falls under the world gravity (while its
// switch is on) and moves its object by its velocity; touching a solid volume stops it.
// A kinematic body stays where behaviours put it. Rotation is only what behaviours set.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace platform {

class PhysicsWorld;

class Body : public Component {
  SQ_COMPONENT(Body)

 public:
  Body() = default;
  // A copy (a spawned template's) registers on its own when attached.
  Body(const Body& o)
      : Component(o), velocity(o.velocity), useGravity(o.useGravity), isKinematic(o.isKinematic) {}

  Vec3 velocity;
  bool useGravity = true;
  bool isKinematic = false;

  // Enabled, on an active object, and not kinematic: the physics step moves it.
  bool IsDynamic() const { return !isKinematic && IsActiveAndEnabled(); }

  void Reflect(Fields& f) override;

 protected:
  void OnAttach() override;
  void OnDetach() override;
  // The world steps only bodies switched on: a squad's thrown bodies wait switched off.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  int slot_ = -1;
};

}  // namespace platform
