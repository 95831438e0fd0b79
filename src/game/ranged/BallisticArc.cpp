/*
 * Computes and starts the throws of the launchers. AimArc checks the references, gets a velocity
 * from BallisticVelocity and keeps failures to one log line through ArcReport; LaunchAlongArc then
 * applies the result. Both steps must be given the same gravity, or the body misses the target.
 */
#include "game/ranged/BallisticArc.h"

#include <cmath>
#include <sstream>

#include "platform/core/Runtime.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"

namespace game {

using platform::Vec3;

// The flight is split at the apex: the height fixes the vertical speed and both times, and the
// horizontal speed spreads the distance over their sum. With h 22, g -18 and a target 4 higher and
// 30 away, the body leaves upwards at about 28.1, rises for 1.56 seconds, falls for 1.41 and moves
// sideways at about 10.1.
std::optional<Vec3> BallisticVelocity(Vec3 from, Vec3 to, float h, float g) {
  float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
  // The negated tests also refuse NaN inputs. A target exactly at the apex is reached there.
  if (!(g < 0) || !(h > 0) || !(dy <= h)) return std::nullopt;
  float vy = std::sqrt(g * -2 * h);
  float rise = std::sqrt(h * -2 / g);
  float fall = dy == h ? 0.0f : std::sqrt((dy - h) * 2 / g);
  float flight = rise + fall;
  Vec3 v = Vec3{0, 1, 0} * vy + Vec3{dx, 0, dz} * (1 / flight);
  // Extreme inputs can pass the tests above and still overflow to infinity or NaN.
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return std::nullopt;
  return v;
}

void ArcReport::Fail(platform::Runtime& rt, const char* launcher, const std::string& object, Vec3 from,
                     Vec3 to, float h, float g) {
  if (reported) return;
  reported = true;
  std::ostringstream s;
  s << launcher << " on \"" << object << "\": no arc to the target, not launched (rise " << (to.y - from.y)
    << ", apex height " << h << ", gravity " << g << ")";
  rt.GetLog().Warning(s.str());
}

std::optional<Vec3> AimArc(platform::Runtime& rt, ArcReport& report, const char* launcher,
                           const std::string& object, const char* what, const platform::Body* from,
                           const platform::SceneObject* to, float h, float g) {
  if (!from || !to) {
    rt.GetLog().Warning(std::string(launcher) + " on \"" + object + "\": no " + what +
                        " or target set, not launched");
    return std::nullopt;
  }
  Vec3 p = from->Owner().Position(), q = to->Position();
  std::optional<Vec3> v = BallisticVelocity(p, q, h, g);
  if (!v) {
    report.Fail(rt, launcher, object, p, q, h, g);
    return std::nullopt;
  }
  // A success re-arms the report, so a later failure is logged again.
  report.Clear();
  return v;
}

void LaunchAlongArc(platform::Runtime& rt, platform::Body& body, Vec3 velocity, float g) {
  // This is the gravity of the whole physics world, so other bodies that use gravity feel it too.
  rt.Physics().SetGravity({0, g, 0});
  body.useGravity = true;
  body.velocity = velocity;
}

}  // namespace game
