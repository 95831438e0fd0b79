/*
 * Builds the browser game around one runtime and advances it once per animation frame. App::Create
 * either wires everything and returns the App or gives null with a reason, and the order of its
 * steps matters because later parts use earlier ones. Frame then lets the autoplay session step
 * the runtime while it lasts, and afterwards runs the runtime directly for the player. Callbacks
 * handed to the log, the canvas and the renderer hold a plain pointer to the App, and the JSON
 * methods report on the same objects to the page.
 */
#include "WebApp.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "common/FrontEnd.h"
#include "content/Scenes.h"
#include "content/Sounds.h"
#include "game/StoreKeys.h"
#include "game/control/DragController.h"
#include "game/control/RunningPlayer.h"
#include "game/squad/AddPlayers.h"
#include "game/squad/Formation.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backends/openal/OpenAlDevice.h"
#include "platform/backends/openal/OpenAlSynth.h"
#include "platform/backends/web/WebServices.h"
#include "platform/render/Camera.h"
#include "platform/services/SimulatedAdService.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"
#include "sim/ArgParser.h"
#include "sim/Session.h"

#ifndef SQUADRUN_WEB_DATA
// A build may define this itself to read the level files from another directory.
#define SQUADRUN_WEB_DATA "/data"
#endif
#ifndef SQUADRUN_WEB_FONT
#define SQUADRUN_WEB_FONT "/fonts/ui.ttf"
#endif

namespace webapp {

using platform::Runtime;
using platform::Vec3;

namespace {
// The page hides its loading indicator and notes the time of the first drawn frame.
EM_JS(void, sq_page_first_frame, (), {
  if (typeof window.squadrunFirstFrame == "function") window.squadrunFirstFrame();
});

// What the browser says of the sound output: "running", "suspended", "closed", or "none"
// before one is opened.
EM_JS(int, sq_audio_state, (), {
  if (typeof AL == "undefined" || !AL.currentCtx || !AL.currentCtx.audioCtx) return 0;
  var s = AL.currentCtx.audioCtx.state;
  return s == "running" ? 1 : s == "suspended" ? 2 : 3;
});
}  // namespace

// Any combination of settings is accepted, but --speed matters only while the autoplay session
// runs and --fixedstep only while it does not; see App::Frame.
bool ParseArgs(int argc, char** argv, Options& o, std::string& error) {
  // The page turns its address's settings into these; messages name them as the address does.
  return sim::ArgParser("setting", true)
      .Number("--level", 1, 20, "a level from 1 to 20", o.level)
      .Number("--speed", 1, 16, "1 to 16 frames per animation frame", o.speed)
      .Number("--seed", 0, 1LL << 62, "a non-negative integer", o.seed)
      .Switch("--noads", o.noAds)
      .Switch("--autoplay", o.autoplay)
      .Switch("--fixedstep", o.fixedStep)
      .Parse(argc, argv, error);
}

std::unique_ptr<App> App::Create(const Options& options, std::string& error) {
  std::vector<content::LevelSpec> levels;
  std::vector<std::string> errors;
  // All the messages are joined into one text, one per line: errors "a" and "b" give "a", "b" and
  // then the closing sentence.
  if (!content::LoadAllLevels(SQUADRUN_WEB_DATA, levels, errors)) {
    error.clear();
    for (const std::string& e : errors) error += e + "\n";
    error += "refusing to start with broken level files";
    return nullptr;
  }
  auto font = std::make_shared<platform::Font>();
  if (!font->Load(SQUADRUN_WEB_FONT, error)) return nullptr;

  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<App> app(new App());
  app->options_ = options;
  app->canvas_ = platform::WebCanvas::Create("#canvas", error);
  if (!app->canvas_) return nullptr;
  app->rt_ = std::make_unique<Runtime>();
  Runtime& rt = *app->rt_;
  // The callbacks below capture this address. It stays valid when the unique_ptr is moved to the
  // caller, because the App itself does not move.
  App* self = app.get();
  rt.GetLog().AddStderrSink(platform::LogLevel::Warning);
  rt.GetLog().AddSink([self](platform::LogLevel level, const std::string& line) {
    // Keeps the first 64 lines, so a warning repeated every frame cannot grow the list, and the
    // JSON made from it, without end. Later lines still reach stderr.
    if (level >= platform::LogLevel::Warning && self->problems_.size() < 64) self->problems_.push_back(line);
  });
  // Has to exist before StartGame below, since level 0 means the stored level.
  app->store_ = std::make_unique<platform::FrameStoreWriter>(
      rt.Store(), std::make_unique<platform::LocalStorageBackend>(), rt.GetLog());

  platform::SimulatedAdService::Settings ads;
  ads.enabled = !options.noAds;
  auto adService = std::make_unique<platform::SimulatedAdService>(ads);
  // The runtime takes ownership in the next line, so the plain pointer is taken first. It is good
  // only as long as the runtime keeps this service; haptics_ follows the same rule.
  app->ads_ = adService.get();
  rt.SetAdService(std::move(adService));
  auto haptics = std::make_unique<platform::BrowserHaptics>(rt.GetLog());
  app->haptics_ = haptics.get();
  rt.SetHaptics(std::move(haptics));
  rt.SetUrlOpener(std::make_unique<platform::BrowserUrlOpener>(rt.GetLog()));
  // Silent until the first touch: the browser keeps sound suspended before it.
  rt.Audio().SetDevice(nullptr);
  app->canvas_->OnFirstGesture([self] { self->StartSound(); });

  content::RegisterScenes(rt, std::move(levels));
  app->renderer_ = frontend::AddRenderer(
      rt, std::move(font), [self](Runtime& r, platform::GlRenderer& gl) { self->BeforeDraw(r, gl); }, error);
  if (!app->renderer_) return nullptr;
  app->canvas_->Attach(rt);

  app->session_ = frontend::StartGame(rt, options.level, options.seed, options.autoplay);
  // Kept apart from session_ because the session object outlives its run: once Step returns false
  // the flag drops and the player takes over.
  app->sessionRunning_ = app->session_ != nullptr;
  return app;
}

App::~App() {
  // The session refers to the runtime, so it goes first, before the last store pass and the
  // destruction of the members.
  session_.reset();
  // Passes on what changed after the last Frame. The check is needed because Create may drop a
  // half-built App, for example when the canvas fails before store_ is made.
  if (store_) store_->AfterFrame();
}

void App::StartSound() {
  if (sound_) return;
  std::vector<platform::SoundClipPtr> clips;
  for (const std::string& name : platform::SynthRecipeNames()) clips.push_back(content::Clip(name));
  // Opened inside the gesture, the audio context starts running; looping music restarts on it.
  rt_->Audio().SetDevice(platform::OpenAudioOrNull(rt_->GetLog(), clips));
  // Set whatever OpenAudioOrNull returned, so opening is tried once. StateJson's "sound" therefore
  // means that it was tried, while "audio" gives the browser's own state.
  sound_ = true;
}

void App::Frame(double seconds) {
  // The canvas size is refreshed first, so that the renderer's target below matches the buffer of
  // this frame.
  canvas_->Update();
  renderer_->SetTarget(0, canvas_->BufferWidth(), canvas_->BufferHeight());
  if (sessionRunning_) {
    // The bot plays fixed frames, as the headless player does, so a run is repeatable.
    for (int i = 0; i < options_.speed && sessionRunning_; ++i) sessionRunning_ = session_->Step();
  } else {
    rt_->Frame(options_.fixedStep ? 1.0 / 60 : seconds);
    // A tap on the ad panel closes it, as its text says.
    frontend::CloseAdOnTap(*rt_, ads_);
  }
  // Runs once per animation frame, however many steps the session played in it.
  store_->AfterFrame();
  if (!drawn_) {
    drawn_ = true;
    sq_page_first_frame();
  }
}

// What the renderer is handed before each draw, shared with the desktop.
void App::BeforeDraw(Runtime& rt, platform::GlRenderer& r) {
  frontend::HandTheme(rt, r);
  frontend::ShowAdPanel(r, ads_);
}

std::string App::StateJson() const {
  Runtime& rt = *rt_;
  nlohmann::json j;
  j["scene"] = rt.CurrentSceneName();
  j["frame"] = rt.FrameCount();
  j["screen"] = {rt.Screen().width, rt.Screen().height};
  j["buffer"] = {canvas_->BufferWidth(), canvas_->BufferHeight()};
  // Without a leader or a formation these defaults stay, so the page can rely on the three keys;
  // leaderZ is present only when there is a leader.
  j["leaderX"] = nullptr;
  j["squadX"] = nullptr;
  j["squad"] = 0;
  if (auto* leader = game::RunningPlayer::Instance(rt)) {
    j["leaderX"] = leader->Owner().Position().x;
    j["leaderZ"] = leader->Owner().Position().z;
  }
  if (auto* f = game::Formation::Instance(rt)) {
    j["squadX"] = f->Owner().Position().x;
    j["squad"] = f->Owner().ChildCount();
  }
  auto* drag = game::DragController::Instance(rt);
  j["running"] = drag && drag->isRunning;
  j["store"] = nlohmann::json::object();
  for (const auto& [k, v] : rt.Store().Values()) j["store"][k] = v;
  j["sound"] = sound_;
  static const char* const kAudioStates[] = {"none", "running", "suspended", "closed"};
  int audio = sq_audio_state();
  // The table's order must match the codes sq_audio_state returns: 2 gives "suspended". A code
  // outside 0 to 3 reads as "closed".
  j["audio"] = kAudioStates[audio >= 0 && audio <= 3 ? audio : 3];
  j["vibrations"] = haptics_ ? haptics_->Sent() : 0;
  j["saves"] = store_->Saves();
  j["autoplaying"] = sessionRunning_;
  j["problems"] = problems_;
  // Log lines and stored strings may hold invalid UTF-8, on which dump throws by default; the
  // replace handler substitutes those bytes instead.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string App::UiRectJson(const std::string& name) const {
  platform::SceneObject* o = rt_->FindObject(name);
  auto* rect = o ? o->GetComponent<platform::UiRect>() : nullptr;
  // The word null is itself valid JSON, so the page can parse the answer either way.
  if (!rect) return "null";
  const platform::PixelRect& r = rect->LaidOutRect();
  const platform::CanvasFit& fit = canvas_->Fit();
  platform::Vec2 css = canvas_->CssSize();
  // Scale from layout pixels to CSS pixels: a fit of 1080 x 1920 shown at 360 x 640 gives 1/3 on
  // both axes.
  float sx = css.x / static_cast<float>(fit.width), sy = css.y / static_cast<float>(fit.height);
  nlohmann::json j;
  j["x"] = r.min.x * sx;
  // Layout y grows upward and page y downward, so the rectangle's upper edge, max.y, becomes its
  // top. At that scale a rectangle from y 120 to 240 starts at (1920 - 240) / 3 = 560 and is 40
  // high.
  j["y"] = (static_cast<float>(fit.height) - r.max.y) * sy;
  j["w"] = r.Size().x * sx;
  j["h"] = r.Size().y * sy;
  return j.dump();
}

}  // namespace webapp
