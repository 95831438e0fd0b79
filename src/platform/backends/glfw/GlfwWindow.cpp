/*
 * Owns a GLFW window and turns its events into input for the attached runtime. Create opens the
 * window and registers static callbacks, which find their object through the window's user
 * pointer. During PollEvents they queue pointer and key events, or refit the layout after a
 * resize. Pointer positions go through the same fit that sets the runtime's screen size, so both
 * use layout pixels. Until Attach is called, pointer events are dropped and keys reach only the
 * key handler.
 */
#include "platform/backends/glfw/GlfwWindow.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"

namespace platform {

namespace {
constexpr float kRefWidth = 450, kRefHeight = 800;
// Counts successfully created windows; a failed creation never raises it.
int g_windows = 0;  // GLFW is set up with the first window and shut down with the last

// Holds the latest error text, since GLFW reports details through a callback and Create needs them
// for its message.
std::string g_glfwError;
void OnGlfwError(int code, const char* text) {
  g_glfwError = "GLFW error " + std::to_string(code) + ": " + text;
}
}  // namespace

// The smaller ratio wins, so the layout is never below about 450 by 800 and the longer direction
// gains extra room. A 1920 x 1080 framebuffer gives min(4.27, 1.35) = 1.35, hence a 1422 x 800
// layout. An empty framebuffer, as when minimised, yields the default fit and avoids a zero scale.
ScreenFit FitPortrait(int fbW, int fbH) {
  ScreenFit f;
  if (fbW <= 0 || fbH <= 0) return f;
  f.scale = std::min(static_cast<float>(fbW) / kRefWidth, static_cast<float>(fbH) / kRefHeight);
  f.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(fbW) / f.scale)));
  f.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(fbH) / f.scale)));
  return f;
}

// Works by fractions of the window, so p and size must share a unit. In a 450 x 800 window with
// the default fit, (225, 200) becomes (225, 600).
Vec2 WindowToScreen(Vec2 p, Vec2 size, const ScreenFit& fit) {
  if (size.x <= 0 || size.y <= 0) return {};
  return {p.x / size.x * static_cast<float>(fit.width), (1 - p.y / size.y) * static_cast<float>(fit.height)};
}

std::unique_ptr<GlfwWindow> GlfwWindow::Create(const WindowOptions& o, std::string& error) {
  // Set before glfwInit, which GLFW permits, so that a failed initialisation also leaves its
  // reason.
  glfwSetErrorCallback(OnGlfwError);
  if (g_windows == 0 && !glfwInit()) {
    error = "no display for a window (" +
            (g_glfwError.empty() ? std::string("glfwInit failed") : g_glfwError) + ")";
    return nullptr;
  }
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_VISIBLE, o.visible ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_SAMPLES, o.visible ? 4 : 0);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  GLFWwindow* w = glfwCreateWindow(o.width, o.height, o.title.c_str(), nullptr, nullptr);
  if (!w) {
    error = "no OpenGL ES 3.0 window (" + g_glfwError + ")";
    // Undoes the initialisation above, but only when no other window still relies on GLFW.
    if (g_windows == 0) glfwTerminate();
    return nullptr;
  }
  ++g_windows;
  // The swap interval applies to the current context, so this must come first.
  glfwMakeContextCurrent(w);
  glfwSwapInterval(o.vsync ? 1 : 0);
  std::unique_ptr<GlfwWindow> win(new GlfwWindow());
  win->window_ = w;
  win->windowedW_ = o.width, win->windowedH_ = o.height;
  // The object lives on the heap, so this pointer stays valid when the returned unique_ptr is
  // moved.
  glfwSetWindowUserPointer(w, win.get());
  glfwSetMouseButtonCallback(w, OnMouseButton);
  glfwSetCursorPosCallback(w, OnCursor);
  glfwSetKeyCallback(w, OnKey);
  glfwSetFramebufferSizeCallback(w, OnResize);
  win->UpdateFit();
  return win;
}

GlfwWindow::~GlfwWindow() {
  glfwDestroyWindow(window_);
  if (--g_windows == 0) glfwTerminate();
}

void GlfwWindow::Attach(Runtime& rt) {
  rt_ = &rt;
  // Create's fit ran before a runtime was known; this one hands it the screen size.
  UpdateFit();
}

void GlfwWindow::UpdateFit() {
  fit_ = FitPortrait(FramebufferWidth(), FramebufferHeight());
  if (rt_) {
    rt_->Screen().width = fit_.width;
    rt_->Screen().height = fit_.height;
  }
}

bool GlfwWindow::ShouldClose() const {
  return glfwWindowShouldClose(window_);
}
void GlfwWindow::PollEvents() {
  glfwPollEvents();
}
void GlfwWindow::SwapBuffers() {
  glfwSwapBuffers(window_);
}
double GlfwWindow::Now() const {
  return glfwGetTime();
}

int GlfwWindow::FramebufferWidth() const {
  int w = 0, h = 0;
  glfwGetFramebufferSize(window_, &w, &h);
  return w;
}
int GlfwWindow::FramebufferHeight() const {
  int w = 0, h = 0;
  glfwGetFramebufferSize(window_, &w, &h);
  return h;
}

void GlfwWindow::ToggleFullscreen() {
  if (!fullscreen_) {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    // Without a monitor or video mode nothing has changed yet, so the window simply stays
    // windowed.
    if (!mode) return;
    // Saves the place and size to restore, while the window is still windowed.
    glfwGetWindowPos(window_, &windowedX_, &windowedY_);
    glfwGetWindowSize(window_, &windowedW_, &windowedH_);
    glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
  } else {
    glfwSetWindowMonitor(window_, nullptr, windowedX_, windowedY_, windowedW_, windowedH_, 0);
  }
  fullscreen_ = !fullscreen_;
  UpdateFit();
}

Vec2 GlfwWindow::CursorOnScreen() const {
  double x = 0, y = 0;
  int w = 0, h = 0;
  glfwGetCursorPos(window_, &x, &y);
  // The cursor is measured in window units, which can differ from framebuffer pixels on
  // high-density displays, so the window size is the divisor.
  glfwGetWindowSize(window_, &w, &h);
  return WindowToScreen({static_cast<float>(x), static_cast<float>(y)},
                        {static_cast<float>(w), static_cast<float>(h)}, fit_);
}

void GlfwWindow::OnMouseButton(GLFWwindow* w, int button, int action, int mods) {
  (void)mods;
  auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
  if (!self || !self->rt_ || button != GLFW_MOUSE_BUTTON_LEFT) return;
  if (action == GLFW_PRESS) {
    self->held_ = true;
    self->rt_->GetInput().QueuePointer(PointerPhase::Down, self->CursorOnScreen());
  } else if (action == GLFW_RELEASE && self->held_) {
    self->held_ = false;
    self->rt_->GetInput().QueuePointer(PointerPhase::Up, self->CursorOnScreen());
  }
}

void GlfwWindow::OnCursor(GLFWwindow* w, double x, double y) {
  (void)x, (void)y;
  auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
  // Only drags matter: the game has no hover.
  if (self && self->rt_ && self->held_)
    self->rt_->GetInput().QueuePointer(PointerPhase::Move, self->CursorOnScreen());
}

void GlfwWindow::OnKey(GLFWwindow* w, int key, int scancode, int action, int mods) {
  (void)scancode, (void)mods;
  auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
  // Dropping repeats means a held key gives one down and one up.
  if (!self || action == GLFW_REPEAT) return;
  Key k;
  switch (key) {
    case GLFW_KEY_B:
      k = Key::B;
      break;
    case GLFW_KEY_V:
      k = Key::V;
      break;
    case GLFW_KEY_ESCAPE:
      k = Key::Escape;
      break;
    case GLFW_KEY_F:
      k = Key::F;
      break;
    case GLFW_KEY_SPACE:
      k = Key::Space;
      break;
    case GLFW_KEY_LEFT:
      k = Key::Left;
      break;
    case GLFW_KEY_RIGHT:
      k = Key::Right;
      break;
    default:
      return;
  }
  bool down = action == GLFW_PRESS;
  // The handler sees presses only, and the key is queued even if the handler acted on it.
  if (down && self->keyHandler_) self->keyHandler_(k);
  if (self->rt_) self->rt_->GetInput().QueueKey(k, down);
}

void GlfwWindow::OnResize(GLFWwindow* w, int width, int height) {
  (void)width, (void)height;
  if (auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w))) self->UpdateFit();
}

}  // namespace platform
