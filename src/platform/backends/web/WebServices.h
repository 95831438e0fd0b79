// The browser's services: haptics through the vibration call where the browser has one
// (phones mostly; desktop browsers and iOS have none, and then it is a quiet no-op), and
// addresses opened in a new browser tab.
#pragma once

#include <string>

#include "platform/services/Services.h"

namespace platform {

class Log;

class BrowserHaptics : public Haptics {
 public:
  // Pulse lengths in milliseconds: a light tap, and the platform's usual plain buzz.
  static constexpr int kPulseMs = 15, kVibrateMs = 400;
  explicit BrowserHaptics(Log& log) : log_(log) {}
  void LightPulse() override { Buzz(kPulseMs); }
  void Vibrate() override { Buzz(kVibrateMs); }
  int Sent() const { return sent_; }

 private:
  void Buzz(int ms);
  Log& log_;
  int sent_ = 0;
  bool saidMissing_ = false;
};

class BrowserUrlOpener : public UrlOpener {
 public:
  explicit BrowserUrlOpener(Log& log) : log_(log) {}
  // Refuses (with a log line) what IsOpenableUrl refuses; else opens a new tab without
  // giving it a handle back to the game's page.
  bool Open(const std::string& url) override;

 private:
  Log& log_;
};

}  // namespace platform
