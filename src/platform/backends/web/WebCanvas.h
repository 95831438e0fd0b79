// The browser's side of the game: a canvas with a WebGL 2 context whose drawing buffer
// follows the page size times the device pixel ratio, the first finger (or the mouse) as the
// pointer, the portrait UI fitted into the page, and the frame loop on the animation frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/math/Vec.h"

namespace platform {

class Runtime;

// The portrait layout screen (450 x 800 reference) scaled so its short side fills the canvas,
// as on the desktop: buttons keep their proportions on every phone.
struct CanvasFit {
  int width = 450, height = 800;  // layout pixels, what rt.Screen() holds
  float scale = 1;                // drawing-buffer pixels per layout pixel
};
CanvasFit FitCanvas(int bufferWidth, int bufferHeight);

// Page pixels inside the canvas (origin top-left, y down) to layout pixels (bottom-left, y up).
Vec2 PageToScreen(Vec2 pagePos, Vec2 canvasCssSize, const CanvasFit& fit);

class WebCanvas {
 public:
  // Takes the canvas the CSS selector names and makes its WebGL 2 context current; null with
  // the reason when the browser has no WebGL 2.
  static std::unique_ptr<WebCanvas> Create(const std::string& selector, std::string& error);
  ~WebCanvas();
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  // Touches and clicks go to this runtime's input; its screen size follows the canvas.
  void Attach(Runtime& rt);
  // Runs once, inside the first finger lift or click: browsers let sound start only there.
  void OnFirstGesture(std::function<void()> f) { firstGesture_ = std::move(f); }
  // Matches the drawing buffer to the canvas's page size; call at the start of each frame.
  void Update();

  int BufferWidth() const { return bufferW_; }
  int BufferHeight() const { return bufferH_; }
  const CanvasFit& Fit() const { return fit_; }
  Vec2 CssSize() const { return css_; }
  const std::string& Selector() const { return selector_; }
  bool Gestured() const { return gestured_; }

  // Calls `frame` with the real seconds since the previous call on every animation frame,
  // from now on; returns at once (the browser owns the loop).
  static void RunMainLoop(std::function<void(double seconds)> frame);

 private:
  WebCanvas() = default;
  void Pointer(int phase, Vec2 pagePos);
  void Gesture();
  static int OnTouch(int type, const void* event, void* self);
  static int OnMouse(int type, const void* event, void* self);

  std::string selector_;
  int context_ = 0;
  Runtime* rt_ = nullptr;
  std::function<void()> firstGesture_;
  bool gestured_ = false;
  CanvasFit fit_;
  Vec2 css_{450, 800};
  int bufferW_ = 0, bufferH_ = 0;
  // The highest buffer pixel ratio allowed now: 2, lowered while frames come slowly.
  double ratioCap_ = 2;
  double lastUpdateMs_ = 0, measuredMs_ = 0;
  int measuredFrames_ = 0;
  long primaryTouch_ = -1;  // identifier of the finger that is the pointer; -1 when none
  bool mouseHeld_ = false;
};

}  // namespace platform
