// Services outside the engine proper: haptics, the advertising service, opening addresses,
// the application's settings. Each is an interface; its headless doubles are in
// backends/headless/.
#pragma once

#include <functional>
#include <string>

namespace platform {

class Log;

class Haptics {
 public:
  virtual ~Haptics() = default;
  // One light-impact pulse.
  virtual void LightPulse() = 0;
  // The plain default vibration.
  virtual void Vibrate() = 0;
};

// Event kinds the game tells apart; others may exist.
enum class AdEventKind { Error, Opened, Closed, Reward, Loaded, Other };
const char* AdEventName(AdEventKind kind);

struct AdEvent {
  AdEventKind kind = AdEventKind::Other;
  std::string name;   // as the service names it
  std::string error;  // the error's text form; empty when none
};

// Banner alignment flags, combined with |.
enum AdAlign : int { kAdAlignBottom = 1, kAdAlignTop = 2, kAdAlignHorizontalCenter = 4 };

// The advertising service the ads manager drives. Events are delivered on the frame thread
// (from Pump, which the frame loop calls).
class AdService {
 public:
  using InitHandler = std::function<void(bool success, const std::string& error)>;
  using EventHandler = std::function<void(const AdEvent&)>;
  virtual ~AdService() = default;

  virtual void SetGdpr(bool on) = 0;
  virtual void SetCoppa(bool on) = 0;
  virtual void SetCcpa(bool on) = 0;
  virtual void SetInitHandler(InitHandler h) = 0;
  virtual void SetBannerHandler(EventHandler h) = 0;
  virtual void SetInterstitialHandler(EventHandler h) = 0;
  virtual void SetRewardedHandler(EventHandler h) = 0;
  virtual void Initialize() = 0;
  virtual void ShowBanner(int alignFlags) = 0;
  virtual void HideBanner() = 0;
  virtual bool IsInterstitialLoaded() const = 0;
  virtual void ShowInterstitial() = 0;
  virtual bool IsRewardedLoaded() const = 0;
  virtual void ShowRewarded() = 0;
  // Delivers due events; called once per frame with real seconds.
  virtual void Pump(double realSeconds) { (void)realSeconds; }
};

// Opens an address outside the game (store page, privacy page). No shell is involved; only
// https and market addresses are opened, anything else is refused with a log line.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // True when the address was accepted and handed on.
  virtual bool Open(const std::string& url) = 0;
};

// True for the addresses the game may open: https://host... and market://...
bool IsOpenableUrl(const std::string& url);
// Control characters as \xNN, so outside text cannot forge log lines.
std::string EscapeForLog(const std::string& text);

// Values of the build that the game reads.
struct AppSettings {
  std::string applicationId = "com.squadrun.game";
  std::string privacyPageUrl = "https://squadrun-game.example/p/privacy.html";
};

}  // namespace platform
