/*
 * Ties a browser canvas to the runtime. Create makes the WebGL context and registers the input
 * handlers, Attach names the runtime to feed, and Update, run each frame, sizes the drawing buffer
 * and refits the layout. Touch and mouse handlers reduce their events to one pointer, whose page
 * position is converted with the sizes from the last Update and queued as input. Pointer events
 * before Attach are dropped. The frame loop stands apart from the canvas object and keeps its
 * state in globals.
 */
#include "platform/backends/web/WebCanvas.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Input.h"
#include "platform/core/Runtime.h"

namespace platform {

namespace {
constexpr float kRefWidth = 450, kRefHeight = 800;
// Past two buffer pixels per page pixel a phone pays for pixels nobody sees: a ratio of 3
// draws 2.25 times the pixels of 2 for a picture that looks the same at arm's length.
constexpr double kMaxPixelRatio = 2;
// Slower than this on average over a second's frames, the buffer steps down toward one buffer
// pixel per page pixel, so a slow phone keeps its frame rate instead of its sharpness.
constexpr double kSlowFrameMs = 20;
// From the top ratio of 2 the steps are 1.5 and then 1.
constexpr double kRatioStep = 0.5;
constexpr int kFramesMeasured = 60;

// The browser loop's callback takes no arguments, so the frame function and last time live here,
// and only one loop can be served.
std::function<void(double)> g_frame;
double g_lastMs = 0;

void FrameTrampoline() {
  double now = emscripten_get_now();
  // The first frame has no predecessor and reports 1/60 s.
  double seconds = g_lastMs > 0 ? (now - g_lastMs) / 1000.0 : 1.0 / 60;
  g_lastMs = now;
  if (g_frame) g_frame(seconds);
}
}  // namespace

// The smaller scale wins, so the layout is never under 450 by 800 beyond rounding: a 900 x 2000
// buffer gives scale 2 and a 450 x 1000 layout. An empty size returns the defaults.
CanvasFit FitCanvas(int w, int h) {
  CanvasFit f;
  if (w <= 0 || h <= 0) return f;
  f.scale = std::min(static_cast<float>(w) / kRefWidth, static_cast<float>(h) / kRefHeight);
  f.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) / f.scale)));
  f.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) / f.scale)));
  return f;
}

Vec2 PageToScreen(Vec2 p, Vec2 size, const CanvasFit& fit) {
  if (size.x <= 0 || size.y <= 0) return {};
  // On a 400 x 800 page with a 450 x 900 layout, the point (200, 200) becomes (225, 675).
  return {p.x / size.x * static_cast<float>(fit.width), (1 - p.y / size.y) * static_cast<float>(fit.height)};
}

std::unique_ptr<WebCanvas> WebCanvas::Create(const std::string& selector, std::string& error) {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.antialias = EM_TRUE;
  attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(selector.c_str(), &attrs);
  // Valid handles are positive; zero and negative values report failure.
  if (ctx <= 0) {
    error = "this browser gives the canvas " + selector + " no WebGL 2 context (error " +
            std::to_string(static_cast<long>(ctx)) + ")";
    return nullptr;
  }
  emscripten_webgl_make_context_current(ctx);
  std::unique_ptr<WebCanvas> c(new WebCanvas());
  c->selector_ = selector;
  c->context_ = static_cast<int>(ctx);
  // The handlers below keep a bare pointer to this object, so it must stay at one address until
  // the destructor removes them.
  const char* s = c->selector_.c_str();
  // Every handler says it took the event, so the page neither scrolls nor zooms under a drag.
  emscripten_set_touchstart_callback(
      s, c.get(), EM_TRUE, [](int t, const EmscriptenTouchEvent* e, void* u) { return OnTouch(t, e, u); });
  emscripten_set_touchmove_callback(
      s, c.get(), EM_TRUE, [](int t, const EmscriptenTouchEvent* e, void* u) { return OnTouch(t, e, u); });
  emscripten_set_touchend_callback(
      s, c.get(), EM_TRUE, [](int t, const EmscriptenTouchEvent* e, void* u) { return OnTouch(t, e, u); });
  emscripten_set_touchcancel_callback(
      s, c.get(), EM_TRUE, [](int t, const EmscriptenTouchEvent* e, void* u) { return OnTouch(t, e, u); });
  emscripten_set_mousedown_callback(
      s, c.get(), EM_TRUE, [](int t, const EmscriptenMouseEvent* e, void* u) { return OnMouse(t, e, u); });
  emscripten_set_mousemove_callback(
      s, c.get(), EM_TRUE, [](int t, const EmscriptenMouseEvent* e, void* u) { return OnMouse(t, e, u); });
  emscripten_set_mouseup_callback(
      s, c.get(), EM_TRUE, [](int t, const EmscriptenMouseEvent* e, void* u) { return OnMouse(t, e, u); });
  emscripten_set_mouseleave_callback(
      s, c.get(), EM_TRUE, [](int t, const EmscriptenMouseEvent* e, void* u) { return OnMouse(t, e, u); });
  // This sizes the buffer at once, so Attach already has a fit to hand over if the canvas is
  // visible.
  c->Update();
  return c;
}

// The handlers come off first, so no event can reach a destroyed object.
WebCanvas::~WebCanvas() {
  const char* s = selector_.c_str();
  emscripten_set_touchstart_callback(s, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchmove_callback(s, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchend_callback(s, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchcancel_callback(s, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback(s, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(s, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(s, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseleave_callback(s, nullptr, EM_TRUE, nullptr);
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebCanvas::Attach(Runtime& rt) {
  // The runtime is only borrowed and must outlive its use here. Its screen size is set now because
  // Update writes it only when the buffer changes.
  rt_ = &rt;
  rt.Screen().width = fit_.width;
  rt.Screen().height = fit_.height;
}

void WebCanvas::Update() {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(selector_.c_str(), &cssW, &cssH);
  if (cssW <= 0 || cssH <= 0) return;  // hidden for now: keep the last size
  double now = emscripten_get_now();
  // A gap of a quarter second is a hidden page or a loading pause, not a slow frame.
  if (lastUpdateMs_ > 0 && now - lastUpdateMs_ < 250) {
    measuredMs_ += now - lastUpdateMs_;
    if (++measuredFrames_ == kFramesMeasured) {
      // Sixty frames adding up to more than 1200 ms lower the cap one step. It stops at 1, and
      // nothing raises it again.
      if (measuredMs_ / kFramesMeasured > kSlowFrameMs) ratioCap_ = std::max(1.0, ratioCap_ - kRatioStep);
      measuredMs_ = 0, measuredFrames_ = 0;
    }
  }
  lastUpdateMs_ = now;
  // A device ratio of 3 is held to 2, and one below 1 is raised to 1.
  double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, std::min(kMaxPixelRatio, ratioCap_));
  int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
  int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
  // The page size is stored before the early return, since page zoom can change it while the
  // buffer size stays the same.
  css_ = {static_cast<float>(cssW), static_cast<float>(cssH)};
  // Setting a canvas's size clears it, even to the same value, so an unchanged size is left alone.
  if (w == bufferW_ && h == bufferH_) return;
  bufferW_ = w, bufferH_ = h;
  emscripten_set_canvas_element_size(selector_.c_str(), w, h);
  fit_ = FitCanvas(w, h);
  if (rt_) {
    rt_->Screen().width = fit_.width;
    rt_->Screen().height = fit_.height;
  }
}

void WebCanvas::Pointer(int phase, Vec2 pagePos) {
  if (!rt_) return;
  rt_->GetInput().QueuePointer(static_cast<PointerPhase>(phase), PageToScreen(pagePos, css_, fit_));
}

void WebCanvas::Gesture() {
  if (gestured_) return;
  // The flag is set before the call, so the callback cannot run twice. A gesture made before any
  // callback is set still uses up the one chance.
  gestured_ = true;
  if (firstGesture_) firstGesture_();
}

int WebCanvas::OnTouch(int type, const void* event, void* user) {
  auto* self = static_cast<WebCanvas*>(user);
  const auto* e = static_cast<const EmscriptenTouchEvent*>(event);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The event also lists fingers that did not change, which must not repeat their last action.
    if (!t.isChanged) continue;
    Vec2 pos{static_cast<float>(t.targetX), static_cast<float>(t.targetY)};
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      // Later fingers are ignored until the first one lifts: the game has one pointer.
      if (self->primaryTouch_ >= 0) continue;
      self->primaryTouch_ = t.identifier;
      self->Pointer(static_cast<int>(PointerPhase::Down), pos);
    } else if (t.identifier == self->primaryTouch_) {
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        self->Pointer(static_cast<int>(PointerPhase::Move), pos);
      } else {
        // A cancelled touch also ends as Up, so the game is not left with a pointer held down.
        // Another finger already resting on the canvas does not take over; the next new touch
        // does.
        self->primaryTouch_ = -1;
        self->Pointer(static_cast<int>(PointerPhase::Up), pos);
      }
    }
  }
  // Any finger's lift counts, but a cancelled touch does not.
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) self->Gesture();
  // Claiming the event also keeps the browser from sending imitation mouse events, which would
  // deliver a tap twice.
  return EM_TRUE;
}

int WebCanvas::OnMouse(int type, const void* event, void* user) {
  auto* self = static_cast<WebCanvas*>(user);
  const auto* e = static_cast<const EmscriptenMouseEvent*>(event);
  Vec2 pos{static_cast<float>(e->targetX), static_cast<float>(e->targetY)};
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      // Only the main button starts a drag.
      if (e->button != 0 || self->mouseHeld_) break;
      self->mouseHeld_ = true;
      self->Pointer(static_cast<int>(PointerPhase::Down), pos);
      break;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      // Only drags matter: the game has no hover.
      if (self->mouseHeld_) self->Pointer(static_cast<int>(PointerPhase::Move), pos);
      break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
    // A release outside the canvas would not reach these handlers, so leaving it ends the drag,
    // though without counting as a gesture.
    case EMSCRIPTEN_EVENT_MOUSELEAVE:
      if (!self->mouseHeld_) break;
      self->mouseHeld_ = false;
      self->Pointer(static_cast<int>(PointerPhase::Up), pos);
      if (type == EMSCRIPTEN_EVENT_MOUSEUP) self->Gesture();
      break;
    default:
      break;
  }
  return EM_TRUE;
}

void WebCanvas::RunMainLoop(std::function<void(double seconds)> frame) {
  g_frame = std::move(frame);
  // Clearing the time keeps a restarted loop from counting the pause as one long frame.
  g_lastMs = 0;
  // 0 frames per second: the browser's animation frame paces the loop.
  emscripten_set_main_loop(FrameTrampoline, 0, EM_FALSE);
}

}  // namespace platform
