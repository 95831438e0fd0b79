// The game in a phone's browser around one runtime: the levels and the font from the packed
// files, progress in local storage, simulated ads, vibration and new-tab links, sound from the
// first touch on, the autoplay bot on request, and a small state hook for the page's tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/backends/gles/GlRenderer.h"
#include "platform/backends/web/WebCanvas.h"
#include "platform/backends/web/WebStore.h"
#include "platform/core/Runtime.h"

namespace sim {
class Session;
}
namespace platform {
class SimulatedAdService;
class BrowserHaptics;
}  // namespace platform

namespace webapp {

struct Options {
  int level = 0;  // 0: the stored level
  bool noAds = false;
  bool autoplay = false;
  int speed = 1;           // autoplay frames per animation frame
  bool fixedStep = false;  // every animation frame plays 1/60 s, however long it took (tests)
  uint64_t seed = 1;
};

// Reads the arguments the page passes from its address (?autoplay&speed=4 becomes
// --autoplay --speed 4); false with a message naming the bad one.
bool ParseArgs(int argc, char** argv, Options& out, std::string& error);

class App {
 public:
  // Null with the reason when a level file is broken, the font is missing or WebGL 2 fails.
  static std::unique_ptr<App> Create(const Options& options, std::string& error);
  ~App();

  // One animation frame: follow the canvas size, play, draw, mirror the store.
  void Frame(double seconds);
  // The page's view of the game as JSON: scene, leader and squad position, store, sound...
  std::string StateJson() const;
  // Where an active UI object with that name is on the page, in CSS pixels from the top-left,
  // as JSON {x, y, w, h}; "null" when there is none.
  std::string UiRectJson(const std::string& name) const;

 private:
  App() = default;
  void BeforeDraw(platform::Runtime& rt, platform::GlRenderer& r);
  void StartSound();

  Options options_;
  std::unique_ptr<platform::WebCanvas> canvas_;
  std::unique_ptr<platform::Runtime> rt_;
  std::unique_ptr<platform::FrameStoreWriter> store_;
  std::unique_ptr<sim::Session> session_;
  platform::GlRenderer* renderer_ = nullptr;
  platform::SimulatedAdService* ads_ = nullptr;
  platform::BrowserHaptics* haptics_ = nullptr;
  std::vector<std::string> problems_;  // warnings and errors of the log, for the page
  bool sessionRunning_ = false;
  bool sound_ = false;
  bool drawn_ = false;
};

}  // namespace webapp
