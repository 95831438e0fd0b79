// The arc shared by the launchers: a throw that rises `h` above its start and comes down on a
// target under a vertical gravity, and the launch that sends a body along it.
#pragma once

#include <optional>
#include <string>

#include "platform/math/Vec.h"

namespace platform {
class Body;
class Runtime;
class SceneObject;
}  // namespace platform

namespace game {

// The launch velocity from `from` to `to` with apex height `h` and gravity `g` (negative is
// down); none when no arc exists (g not negative, h not positive, or the target above the
// apex), since the flight times would be square roots of negative numbers.
std::optional<platform::Vec3> BallisticVelocity(platform::Vec3 from, platform::Vec3 to, float h, float g);

// Keeps one log line per launcher for a run of failed launches, so a timed launcher that can
// never reach its target does not flood the log.
struct ArcReport {
  bool reported = false;
  // Logs "<launcher> on "<object>": no arc ..." the first time; quiet until Clear().
  void Fail(platform::Runtime& rt, const char* launcher, const std::string& object, platform::Vec3 from,
            platform::Vec3 to, float h, float g);
  void Clear() { reported = false; }
};

// The checks every launcher makes before a throw from `from` onto `to`. When either is missing:
// the warning "<launcher> on "<object>": no <what> or target set, not launched". When no arc
// reaches: the report's line. Otherwise the report clears and the launch velocity comes back.
std::optional<platform::Vec3> AimArc(platform::Runtime& rt, ArcReport& report, const char* launcher,
                                     const std::string& object, const char* what, const platform::Body* from,
                                     const platform::SceneObject* to, float h, float g);

// The common launch: the world gravity becomes (0, g, 0), the body's gravity is switched on and
// it gets `velocity`.
void LaunchAlongArc(platform::Runtime& rt, platform::Body& body, platform::Vec3 velocity, float g);

}  // namespace game
