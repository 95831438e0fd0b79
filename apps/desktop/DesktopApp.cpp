/*
 * Plays the game live in a window, or draws a set number of frames offscreen and saves the last as
 * a PNG. Run makes the font and the window first, because Game's renderer needs both the font and
 * a current GL context. Game owns the runtime, which in turn owns the ad service and the renderer,
 * so Game keeps only plain pointers to those two. Each draw calls back into BeforeDraw for the
 * theme and the ad panel.
 */
#include "DesktopApp.h"

#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>

#include "common/FrontEnd.h"
#include "content/Scenes.h"
#include "content/Sounds.h"
#include "game/StoreKeys.h"
#include "game/shell/MGameManager.h"
#include "game/squad/AddPlayers.h"
#include "game/squad/Formation.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backends/glfw/DesktopServices.h"
#include "platform/backends/openal/OpenAlDevice.h"
#include "platform/backends/openal/OpenAlSynth.h"
#include "platform/render/Camera.h"
#include "platform/services/SimulatedAdService.h"
#include "platform/store/FileStoreBackend.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"
#include "sim/ArgParser.h"
#include "sim/Session.h"

namespace desktop {

using platform::Runtime;
using platform::SceneObject;
using platform::Vec3;

bool ParseArgs(int argc, char** argv, Options& o, std::string& error) {
  if (!sim::ArgParser()
           .Number("--level", 1, 20, "a level from 1 to 20", o.level)
           .Text("--store", "a file path", o.storePath)
           .Number("--frames", 1, 1000000, "a frame count from 1 to 1000000", o.frames)
           .Text("--screenshot", "a .png file path", o.screenshot)
           .Number("--seed", 0, 1LL << 62, "a non-negative integer", o.seed)
           .Switch("--no-ads", o.noAds)
           .Switch("--autoplay", o.autoplay)
           .Parse(argc, argv, error))
    return false;
  // Either option alone is refused. The parser takes no count below 1, so 0 here means --frames
  // was not given. The comma expression sets the message, then yields false.
  if (o.frames > 0 && o.screenshot.empty()) return error = "--frames needs --screenshot FILE.png", false;
  if (!o.screenshot.empty() && o.frames == 0) return error = "--screenshot needs --frames N", false;
  return true;
}

std::shared_ptr<const platform::Font> LoadUiFont(std::string& error) {
  auto font = std::make_shared<platform::Font>();
  std::vector<std::string> paths = platform::DefaultFontPaths();
  // The variable's path goes ahead of the default ones and does not replace them; set but empty,
  // it counts as unset.
  if (const char* env = std::getenv("SQUADRUN_FONT"); env && *env) paths.insert(paths.begin(), env);
  if (!font->LoadFirst(paths, error)) return nullptr;
  return font;
}

std::unique_ptr<Game> Game::Create(const Options& options, std::shared_ptr<const platform::Font> font,
                                   std::string& error) {
  std::vector<content::LevelSpec> levels;
  std::vector<std::string> errors;
  if (!content::LoadAllLevels(content::DataDir(), levels, errors)) {
    error.clear();
    for (const std::string& e : errors) error += e + "\n";
    error += "refusing to start with broken level files";
    return nullptr;
  }
  std::unique_ptr<Game> g(new Game());
  g->rt_ = std::make_unique<Runtime>();
  Runtime& rt = *g->rt_;
  rt.GetLog().AddStderrSink(platform::LogLevel::Warning);
  std::string storePath = options.storePath.empty() ? platform::DefaultStorePath() : options.storePath;
  rt.Store().AttachBackend(std::make_unique<platform::FileStoreBackend>(storePath), rt.GetLog());
  platform::SimulatedAdService::Settings ads;
  ads.enabled = !options.noAds;
  auto adService = std::make_unique<platform::SimulatedAdService>(ads);
  // Taken before the move below empties adService.
  g->ads_ = adService.get();
  rt.SetAdService(std::move(adService));
  rt.SetHaptics(std::make_unique<platform::LoggedHaptics>(rt.GetLog()));
  rt.SetUrlOpener(std::make_unique<platform::XdgUrlOpener>(rt.GetLog()));

  std::vector<platform::SoundClipPtr> clips;
  for (const std::string& name : platform::SynthRecipeNames()) clips.push_back(content::Clip(name));
  if (options.quietAudio)
    rt.Audio().SetDevice(nullptr);
  else
    rt.Audio().SetDevice(platform::OpenAudioOrNull(rt.GetLog(), clips));

  content::RegisterScenes(rt, std::move(levels));
  // The callback keeps this raw address. Returning the unique_ptr does not move the Game itself,
  // so the address stays right.
  Game* self = g.get();
  g->renderer_ = frontend::AddRenderer(
      rt, std::move(font), [self](Runtime& r, platform::GlRenderer& gl) { self->BeforeDraw(r, gl); }, error);
  if (!g->renderer_) return nullptr;

  // Has to follow RegisterScenes, since starting loads scene 0. The session is null when a person
  // plays, and Step then runs plain frames from the first call.
  g->session_ = frontend::StartGame(rt, options.level, options.seed, options.autoplay);
  g->sessionRunning_ = g->session_ != nullptr;
  return g;
}

// The session holds a reference to the runtime, so it goes first. The flush is done here because
// the runtime is destroyed with the members, after this body.
Game::~Game() {
  session_.reset();
  if (rt_) rt_->Store().Flush();
}

// While the bot plays, `seconds` is ignored. Once the session reports its end, at the result
// screen or its time limit, later calls run frames of the caller's length and taps can close ads.
void Game::Step(double seconds) {
  if (sessionRunning_) {
    // The bot plays fixed frames, as the headless player does, so a run looks the same.
    sessionRunning_ = session_->Step();
    return;
  }
  rt_->Frame(seconds);
  frontend::CloseAdOnTap(*rt_, ads_);
}

// Resume is tried first and ends the call, so one key press cannot click both buttons. With
// neither button found, nothing happens.
void Game::TogglePause() {
  Runtime& rt = *rt_;
  SceneObject* resume = rt.FindObject("ResumeButton");
  if (auto* b = resume ? resume->GetComponent<platform::Button>() : nullptr) {
    b->Click();
    return;
  }
  SceneObject* pause = rt.FindObject("PauseButton");
  if (auto* b = pause ? pause->GetComponent<platform::Button>() : nullptr) b->Click();
}

void Game::BeforeDraw(Runtime& rt, platform::GlRenderer& r) {
  frontend::HandTheme(rt, r);
  frontend::ShowAdPanel(r, ads_);
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
  // The PNG writer gets only a pointer, so a short buffer would be read past its end. Widening
  // before multiplying keeps a large size from overflowing int. A 2 by 3 image needs 2 * 3 * 4 =
  // 24 bytes.
  if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error = "the image has the wrong number of pixels";
    return false;
  }
  // GL rows come bottom first; a PNG starts at the top.
  stbi_flip_vertically_on_write(1);
  int ok = stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
  // The flip is a global setting of stb, so it is put back for later writes.
  stbi_flip_vertically_on_write(0);
  if (!ok) {
    error = path + ": cannot be written";
    return false;
  }
  return true;
}

int Run(const Options& options) {
  std::string error;
  std::shared_ptr<const platform::Font> font = LoadUiFont(error);
  if (!font) {
    std::fprintf(stderr, "squadrun: %s\n", error.c_str());
    return 1;
  }
  const bool capture = !options.screenshot.empty();
  platform::WindowOptions wo;
  // A capture needs the window's GL context too, so the window is made but kept hidden.
  wo.visible = !capture;
  std::unique_ptr<platform::GlfwWindow> window = platform::GlfwWindow::Create(wo, error);
  if (!window) {
    std::fprintf(stderr, "squadrun: %s\n", error.c_str());
    return 1;
  }
  // Declared after the window, so the game and its renderer are destroyed while the window still
  // exists.
  std::unique_ptr<Game> game = Game::Create(options, font, error);
  if (!game) {
    std::fprintf(stderr, "squadrun: %s\n", error.c_str());
    return 2;
  }
  Runtime& rt = game->Rt();

  if (capture) {
    // Drawn offscreen at the portrait size with fixed frames, so a capture is repeatable.
    platform::GlOffscreen target(wo.width, wo.height);
    if (!target.Complete()) {
      std::fprintf(stderr, "squadrun: no offscreen framebuffer for the screenshot\n");
      return 1;
    }
    platform::ScreenFit fit = platform::FitPortrait(wo.width, wo.height);
    rt.Screen().width = fit.width;
    rt.Screen().height = fit.height;
    game->Renderer().SetTarget(target.Framebuffer(), target.Width(), target.Height());
    // Without the bot, 180 frames make 3 seconds of play, however long the drawing takes.
    for (int i = 0; i < options.frames; ++i) game->Step(1.0 / 60);
    if (!WritePng(options.screenshot, target.Width(), target.Height(), game->Renderer().ReadPixels(),
                  error)) {
      std::fprintf(stderr, "squadrun: %s\n", error.c_str());
      return 1;
    }
    const platform::RenderStats& s = game->Renderer().Stats();
    std::printf("{\"screenshot\":\"%s\",\"frames\":%d,\"scene\":\"%s\",\"drawCalls\":%d,\"instances\":%d}\n",
                options.screenshot.c_str(), options.frames, rt.CurrentSceneName().c_str(), s.drawCalls,
                s.shapeInstances);
    return 0;
  }

  window->Attach(rt);
  Game* g = game.get();
  platform::GlfwWindow* w = window.get();
  window->SetKeyHandler([g, w](platform::Key k) {
    if (k == platform::Key::Escape) g->TogglePause();
    if (k == platform::Key::F) w->ToggleFullscreen();
  });
  // Read after the setup, so loading time does not count in the first step.
  double last = window->Now();
  while (!window->ShouldClose() && !rt.QuitRequested()) {
    window->PollEvents();
    double now = window->Now();
    // Framebuffer 0 is the window's own. Its size is read on each pass, so a resize or the
    // fullscreen key takes effect at the next draw.
    game->Renderer().SetTarget(0, window->FramebufferWidth(), window->FramebufferHeight());
    game->Step(now - last);
    last = now;
    window->SwapBuffers();
  }
  return 0;
}

}  // namespace desktop
