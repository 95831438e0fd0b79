// The desktop game around one runtime: the same setup as the headless player (validated
// levels, file store, simulated ads, the autoplay bot), plus a window, the GL renderer,
// OpenAL sound, logged haptics and xdg-open links.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/gles/GlFont.h"
#include "platform/backends/gles/GlRenderer.h"
#include "platform/backends/glfw/GlfwWindow.h"
#include "platform/core/Runtime.h"

namespace sim {
class Session;
}
namespace platform {
class SimulatedAdService;
}

namespace desktop {

struct Options {
  int level = 0;  // 0: the stored level
  std::string storePath;
  bool noAds = false;
  bool autoplay = false;
  int frames = 0;  // with a screenshot: frames to draw before it is taken
  std::string screenshot;
  uint64_t seed = 1;
  bool quietAudio = false;  // the silent device, whatever is there (tests, benchmarks)
};

// Reads the command line; false with a message naming the bad argument.
bool ParseArgs(int argc, char** argv, Options& out, std::string& error);

// The UI font: $SQUADRUN_FONT when set, else the usual system places.
std::shared_ptr<const platform::Font> LoadUiFont(std::string& error);

class Game {
 public:
  // Sets up a runtime for these options and a renderer on the current GL context. Null with
  // the reason when a level file is broken or the renderer cannot start.
  static std::unique_ptr<Game> Create(const Options& options, std::shared_ptr<const platform::Font> font,
                                      std::string& error);
  ~Game();

  platform::Runtime& Rt() { return *rt_; }
  platform::GlRenderer& Renderer() { return *renderer_; }
  // One frame of play (the bot plays when autoplaying, until the result screen).
  void Step(double seconds);
  // What the Escape key does: pause a run, or resume a paused one.
  void TogglePause();

 private:
  Game() = default;
  void BeforeDraw(platform::Runtime& rt, platform::GlRenderer& r);

  std::unique_ptr<platform::Runtime> rt_;
  std::unique_ptr<sim::Session> session_;
  platform::GlRenderer* renderer_ = nullptr;
  platform::SimulatedAdService* ads_ = nullptr;
  bool sessionRunning_ = false;
};

// Writes RGBA pixels (bottom row first, as GL reads them) to a PNG; false with the reason.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

// The executable: a window and the main loop, or the frames and the screenshot.
int Run(const Options& options);

}  // namespace desktop
