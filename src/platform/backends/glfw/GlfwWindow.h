// The desktop window: a GLFW window with an OpenGL ES 3.0 context, the mouse as the pointer,
// the keyboard, the clock, and the fit of the portrait UI into whatever size the window has.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Input.h"
#include "platform/math/Vec.h"

struct GLFWwindow;

namespace platform {

class Runtime;

// The portrait layout screen the UI is laid out on, scaled to fit a framebuffer: the short
// side of the reference (450 x 800) fills the window, so buttons keep their proportions.
struct ScreenFit {
  int width = 450, height = 800;  // layout pixels, what rt.Screen() holds
  float scale = 1;                // framebuffer pixels per layout pixel
};
ScreenFit FitPortrait(int framebufferWidth, int framebufferHeight);

// Window pixels (origin top-left, y down) to layout pixels (origin bottom-left, y up).
Vec2 WindowToScreen(Vec2 windowPos, Vec2 windowSize, const ScreenFit& fit);

struct WindowOptions {
  int width = 450, height = 800;
  bool visible = true;
  bool vsync = true;
  std::string title = "squadrun";
};

class GlfwWindow {
 public:
  // Opens a window with a current GL ES 3 context; null with the reason when it cannot.
  static std::unique_ptr<GlfwWindow> Create(const WindowOptions& options, std::string& error);
  ~GlfwWindow();
  GlfwWindow(const GlfwWindow&) = delete;
  GlfwWindow& operator=(const GlfwWindow&) = delete;

  // Mouse and keys go to this runtime's input; the screen size follows the window.
  void Attach(Runtime& rt);
  // Keys the executable acts on itself (Escape, F); called before the key is queued.
  void SetKeyHandler(std::function<void(Key)> handler) { keyHandler_ = std::move(handler); }

  bool ShouldClose() const;
  void PollEvents();
  void SwapBuffers();
  void ToggleFullscreen();
  bool Fullscreen() const { return fullscreen_; }
  // Seconds since the window opened.
  double Now() const;
  int FramebufferWidth() const;
  int FramebufferHeight() const;
  const ScreenFit& Fit() const { return fit_; }

 private:
  GlfwWindow() = default;
  void UpdateFit();
  static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
  static void OnCursor(GLFWwindow* w, double x, double y);
  static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
  static void OnResize(GLFWwindow* w, int width, int height);
  Vec2 CursorOnScreen() const;

  GLFWwindow* window_ = nullptr;
  Runtime* rt_ = nullptr;
  std::function<void(Key)> keyHandler_;
  ScreenFit fit_;
  bool held_ = false;
  bool fullscreen_ = false;
  int windowedX_ = 0, windowedY_ = 0, windowedW_ = 450, windowedH_ = 800;
};

}  // namespace platform
