// The headless player: runs the real scenes from the consent scene through "Gameplay" to
// "GameComplete", pressing buttons the way a player would, with a bot or a recorded input.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Runtime.h"

namespace sim {

// A pointer event at a time counted from the tap that starts the run.
struct TimedPointer {
  double t = 0;
  platform::PointerPhase phase = platform::PointerPhase::Down;
  platform::Vec2 position;
};

// Bounds of a recording a person could have made.
inline constexpr size_t kMaxRecordingBytes = 16 << 20;
inline constexpr double kMaxRecordingSeconds = 36000;
inline constexpr double kMaxPointerPixels = 100000;

// Reads a recording: a JSON array of {"t": s, "phase": "down"|"move"|"up", "x": px, "y": px}.
bool LoadRecording(const std::string& path, std::vector<TimedPointer>& out, std::string& error);
// The same from text; `name` stands for the file in messages.
bool ParseRecording(const std::string& text, const std::string& name, std::vector<TimedPointer>& out,
                    std::string& error);

enum class Driver { Idle, Autoplay, Replay };

struct SessionOptions {
  int level = 0;  // 0: play the stored level
  uint64_t seed = 1;
  Driver driver = Driver::Autoplay;
  // The autoplay bot presses the fire button of the arrow fights (off: it only steers).
  bool fire = true;
  std::vector<TimedPointer> recording;
  double maxSeconds = 300;
  double frameSeconds = 1.0 / 60.0;
};

struct SessionResult {
  int level = 0;
  std::string outcome = "timeout";  // "won", "lost" or "timeout"
  int remainingAgents = 0;
  int stars = 0;  // the stars the result screen shows: 1 to 3 for a win, 0 for a loss
  int levelCoins = 0;
  int coins = 0;
  int nextLevel = 0;
  int64_t frames = 0;
  double simSeconds = 0;
  double wallSeconds = 0;
  std::string ToJson() const;
};

class Session {
 public:
  // The runtime is set up by the caller (store backend, ad service) with the scenes registered.
  Session(platform::Runtime& rt, SessionOptions options);
  ~Session();
  SessionResult Run();
  // One frame of play; false once the result scene has started or time ran out.
  bool Step();
  const SessionResult& Result() const { return result_; }

  // Presses and releases the pointer over an active UI object with that name; false when none.
  static bool TapObject(platform::Runtime& rt, const std::string& name);

 private:
  void DriveRun();
  void StopBonusNeedle();
  platform::Runtime& rt_;
  SessionOptions options_;
  SessionResult result_;
  class Bot;
  std::unique_ptr<Bot> bot_;
  bool runStarted_ = false;
  double runStartTime_ = 0;
  size_t nextEvent_ = 0;
  double simTime_ = 0;
  int tapCooldown_ = 0;
  int needleFrames_ = 0;
  bool done_ = false;
  // The result is read once a run was seen, whatever level number the store held.
  bool sawGameplay_ = false;
};

}  // namespace sim
