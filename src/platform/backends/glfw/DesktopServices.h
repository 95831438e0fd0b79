// The desktop's services: haptics has nothing to shake, so it logs; addresses open in the
// user's browser through xdg-open, started directly (no shell sees the address).
#pragma once

#include <string>
#include <vector>

#include "platform/services/Services.h"

namespace platform {

class Log;

class LoggedHaptics : public Haptics {
 public:
  explicit LoggedHaptics(Log& log) : log_(log) {}
  void LightPulse() override;
  void Vibrate() override;

 private:
  Log& log_;
};

class XdgUrlOpener : public UrlOpener {
 public:
  explicit XdgUrlOpener(Log& log, std::string program = "xdg-open")
      : log_(log), program_(std::move(program)) {}
  ~XdgUrlOpener() override;
  // Refuses (with a log line) what IsOpenableUrl refuses; else spawns the program with the
  // address as its only argument. False when refused or when it could not be started.
  bool Open(const std::string& url) override;
  int Spawned() const { return spawned_; }

 private:
  Log& log_;
  std::string program_;
  int spawned_ = 0;
  std::vector<int> children_;  // started and not yet reaped
};

}  // namespace platform
