// A timed archer: while the leader's shooting flag is up it fires a fresh copy of its arrow
// template at its target every `timer` seconds; V on a keyboard fires one at once.
#pragma once

#include "game/ranged/BallisticArc.h"
#include "platform/core/Behaviour.h"

namespace platform {
class Body;
}

namespace game {

class LauncherShootingEnemy : public platform::Behaviour {
  SQ_COMPONENT(LauncherShootingEnemy)
 public:
  // The most recently fired arrow.
  platform::Ref<platform::Body> arrow;
  platform::Ref<platform::SceneObject> target;
  float h = 22;
  float gravity = -18;
  // The arrow template: each shot copies it at its own position and rotation.
  platform::Ref<platform::Body> arrow2;
  float timer = 1.7f;

  void OnStart() override;
  void OnFrame() override;
  // Fires one copy of `arrow2` at `target`; logs and fires nothing when no arc reaches it.
  void Launch();
  float OrgTimer() const { return orgTimer; }
  void Reflect(platform::Fields& f) override;

 private:
  std::optional<platform::Vec3> CalculateLaunchVelocity() const;
  float orgTimer = 1.7f;
  ArcReport report_;
};

}  // namespace game
