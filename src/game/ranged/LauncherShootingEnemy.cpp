/*
 * Counts down while the leader is shooting and launches a copy of the template when the time runs
 * out, with a key press as a second trigger. Launching checks that an arc exists, spawns the copy,
 * makes it the current arrow and then solves the velocity from that arrow's position to the
 * target.
 */
#include "game/ranged/LauncherShootingEnemy.h"

#include "game/control/RunningPlayer.h"
#include "game/services/SoundsManager.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"

namespace game {

void LauncherShootingEnemy::OnStart() {
  orgTimer = timer;
  if (arrow) arrow->useGravity = false;
}

void LauncherShootingEnemy::OnFrame() {
  RunningPlayer* leader = RunningPlayer::Instance(RT());
  if (leader && leader->isShooting) {
    if (timer > 0) {
      timer -= DeltaTime();
    } else {
      Launch();
      // The countdown uses timer up, so the full interval comes from the value saved in OnStart.
      timer = orgTimer;
    }
  }
  if (RT().GetInput().KeyWentDown(platform::Key::V)) {
    RT().GetLog().Info("Called");
    Launch();
  }
}

// Every copy starts where the template stands, so the arc is the same from the template.
std::optional<platform::Vec3> LauncherShootingEnemy::CalculateLaunchVelocity() const {
  const platform::Body* from = arrow ? arrow.Get() : arrow2.Get();
  if (!from || !target) return std::nullopt;
  return BallisticVelocity(from->Owner().Position(), target->Position(), h, gravity);
}

void LauncherShootingEnemy::Launch() {
  if (!AimArc(RT(), report_, "LauncherShootingEnemy", Owner().Name(), "arrow template", arrow2.Get(),
              target.Get(), h, gravity))
    return;
  const platform::SceneObject& tmpl = arrow2->Owner();
  if (SoundsManager* s = SoundsManager::Instance(RT())) s->ThrowArrow();
  // The arc is solved for this gravity, so the physics world has to use the same value for the
  // copy to follow it.
  RT().Physics().SetGravity({0, gravity, 0});
  platform::SceneObject& copy = RT().Spawn(tmpl, tmpl.Position(), tmpl.Rotation());
  arrow = copy.GetComponent<platform::Body>();
  // arrow must already be the new copy here, since CalculateLaunchVelocity prefers it to arrow2.
  std::optional<platform::Vec3> v = CalculateLaunchVelocity();
  if (arrow && v) LaunchAlongArc(RT(), *arrow, *v, gravity);
}

void LauncherShootingEnemy::Reflect(platform::Fields& f) {
  f("arrow", arrow);
  f("target", target);
  f("h", h);
  f("gravity", gravity);
  f("arrow2", arrow2);
  f("timer", timer);
  f("orgTimer", orgTimer);
  f.Method("Launch", &LauncherShootingEnemy::Launch);
}

}  // namespace game
