// The GL renderer's frame under the machine's GL (Mesa's software renderer on CI): a track,
// props and a squad of running figures with blob shadows, counters and gate values, drawn
// offscreen at the portrait size. Reports frames per second and draw calls per frame, which
// must not grow with the squad. Needs a display: run under xvfb-run -a.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

#include "DesktopApp.h"
#include "game/control/FollowWorldSized.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/SkinnedMesh.h"
#include "platform/backends/gles/GlRenderer.h"
#include "platform/backends/glfw/GlfwWindow.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshShape.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace {

using platform::Vec3;

std::shared_ptr<const platform::Font> g_font;

// A level's worth of things to draw, and `runners` figures on a Fermat spiral, running.
void BuildScene(platform::Runtime& rt, int runners) {
  using platform::MeshShape;
  using platform::ShapeKind;
  platform::SceneObject& track = rt.CreateObject("Track");
  auto& floor = track.AddComponent<MeshShape>(ShapeKind::Box, Vec3{10, 0.2f, 200}, Vec3{0.9f, 0.9f, 0.9f});
  floor.role = "track";
  floor.offset = {0, -0.1f, 90};
  for (int i = 0; i < 12; ++i) {
    platform::SceneObject& prop = rt.CreateObject("Prop", &track);
    prop.SetLocalPosition({(i % 2 ? 2.5f : -2.5f), 0, 15.0f + 12 * static_cast<float>(i)});
    prop.AddComponent<MeshShape>(static_cast<ShapeKind>(i % 6), Vec3{2, 1.5f, 0.6f}, Vec3{0.9f, 0.4f, 0.1f});
  }
  platform::SceneObject& squad = rt.CreateObject("Squad");
  for (int i = 0; i < runners; ++i) {
    platform::SceneObject& r = rt.CreateObject("Runner", &squad);
    float a = static_cast<float>(i) * 2.39996f, d = 0.33f * std::sqrt(static_cast<float>(i));
    r.SetLocalPosition({d * std::cos(a), 0, 8 + d * std::sin(a)});
    r.AddComponent<platform::AnimationController>().SetBool("isRunning", true);
    r.AddComponent<platform::SkinnedMesh>().colour = {0.15f, 0.45f, 0.95f};
  }
  platform::SceneObject& cam = rt.CreateObject("MainCamera");
  cam.SetTag("MainCamera");
  cam.SetPosition({0, 9, -2});
  cam.SetEulerAngles({35, 0, 0});
  cam.AddComponent<platform::Camera>();
  // Gate values pinned over the track, sized by their distance as in a level.
  for (int i = 0; i < 6; ++i) {
    platform::SceneObject& gate = rt.CreateObject("Gate", &track);
    gate.SetLocalPosition({i % 2 ? 2.5f : -2.5f, 0, 28.0f + 30 * static_cast<float>(i / 2)});
    platform::SceneObject& value = rt.CreateObject("GateValue", &gate);
    value.AddComponent<platform::UiRect>();
    value.AddComponent<platform::TextLabel>("+10");
    auto& pin = value.AddComponent<game::FollowWorldSized>();
    pin.lookAt = &gate;
    pin.offset = {0, 1.4f, 0};
    pin.worldHeight = 1.1f;
  }
  platform::SceneObject& label = rt.CreateObject("CrowdText");
  label.AddComponent<platform::UiRect>().anchoredPosition = {0, 120};
  label.AddComponent<platform::TextLabel>(std::to_string(runners));
}

void BM_RenderFrame(benchmark::State& state) {
  const int runners = static_cast<int>(state.range(0));
  platform::Runtime rt;
  rt.Screen() = {450, 800};
  BuildScene(rt, runners);
  auto owned = std::make_unique<platform::GlRenderer>(rt, g_font);
  if (!owned->Ok()) {
    state.SkipWithError(owned->Error().c_str());
    return;
  }
  platform::GlRenderer& renderer = *owned;
  rt.AddSubsystem(std::move(owned));
  platform::GlOffscreen target(450, 800);
  renderer.SetTarget(target.Framebuffer(), 450, 800);
  rt.Frame(1.0 / 60);
  for (auto _ : state) {
    rt.Frame(1.0 / 60);
    // The frame is only done once the GL has drawn it.
    glFinish();
  }
  const platform::RenderStats& s = renderer.Stats();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["instances"] = s.shapeInstances;
  state.counters["figures"] = s.figures;
}
BENCHMARK(BM_RenderFrame)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::string error;
  g_font = desktop::LoadUiFont(error);
  if (!g_font) {
    std::fprintf(stderr, "bench_render: %s\n", error.c_str());
    return 1;
  }
  platform::WindowOptions wo;
  wo.visible = false;
  wo.vsync = false;
  auto window = platform::GlfwWindow::Create(wo, error);
  if (!window) {
    std::fprintf(stderr, "bench_render: %s (run it under xvfb-run -a)\n", error.c_str());
    return 1;
  }
  if (const GLubyte* r = glGetString(GL_RENDERER))
    std::printf("GL renderer: %s\n", reinterpret_cast<const char*>(r));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_font.reset();
  return 0;
}
