// Late-frame cost of the presentation subsystems: animation controllers with events, UI
// layout of many labels, a press routed among many areas, and world-to-screen projection.
#include <benchmark/benchmark.h>

#include "platform/animation/AnimationController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/ui/PointerArea.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace {
using namespace platform;

// Receives the footstep events of the animated runners. The animation event names its method as
// text, so Reflect has to publish Footstep under the same string that BM_AnimatedRunners passes to
// AddEvent.
class Steps : public Behaviour {
  SQ_COMPONENT(Steps)

 public:
  int steps = 0;
  void Footstep() { ++steps; }
  void Reflect(Fields& f) override { f.Method("Footstep", &Steps::Footstep); }
};

// Runners with a running clip that fires a footstep event every 0.3 s.
void BM_AnimatedRunners(benchmark::State& state) {
  Runtime rt;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    SceneObject& o = rt.CreateObject("Runner");
    auto& anim = o.AddComponent<AnimationController>();
    o.AddComponent<Steps>();
    anim.AddEvent({"isRunning", 0.1f, 0.3f, "Footstep"});
    anim.SetBool("isRunning", true);
    anim.SetBool("isAttacking", false);
  }
  // One frame runs before timing starts, which keeps work done only on the first frame out of the
  // measured loop.
  rt.Frame(1.0 / 60);
  // The 0.3 s event period spans 18 frames of 1/60 s, so the result averages frames that fire
  // footsteps with frames that do not.
  for (auto _ : state) rt.Frame(1.0 / 60);
  state.counters["controllers"] = count;
}
BENCHMARK(BM_AnimatedRunners)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Counter labels, each in a panel under one full-screen canvas.
void BM_UiLayout(benchmark::State& state) {
  Runtime rt;
  const int count = static_cast<int>(state.range(0));
  SceneObject& canvas = rt.CreateObject("Canvas");
  auto& c = canvas.AddComponent<UiRect>();
  c.anchorMin = {0, 0};
  c.anchorMax = {1, 1};
  c.sizeDelta = {0, 0};
  for (int i = 0; i < count; ++i) {
    SceneObject& panel = rt.CreateObject("Panel", &canvas);
    auto& p = panel.AddComponent<UiRect>();
    // Twenty panels to a row: i = 45 lands at x 50, y 2.
    p.anchoredPosition = {static_cast<float>(i % 20) * 10, static_cast<float>(i / 20)};
    SceneObject& label = rt.CreateObject("Label", &panel);
    label.AddComponent<UiRect>().anchorMin = {0, 0};
    label.AddComponent<TextLabel>().SetText(i);
  }
  // Layout is timed alone, without a frame around it, and nothing changes between iterations. For
  // an argument of 100 the tree has 201 rects: the canvas, 100 panels and 100 labels.
  for (auto _ : state) rt.Ui().Layout();
  state.counters["rects"] = static_cast<double>(rt.Ui().RectCount());
}
BENCHMARK(BM_UiLayout)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One down and up per frame, among areas on a grid where four overlap the pointer.
void BM_PointerPress(benchmark::State& state) {
  Runtime rt;
  const int count = static_cast<int>(state.range(0));
  SceneObject& canvas = rt.CreateObject("Canvas");
  for (int i = 0; i < count; ++i) {
    SceneObject& o = rt.CreateObject("Area", &canvas);
    auto& r = o.AddComponent<UiRect>();
    // With anchors and pivot in one corner, anchoredPosition is that corner of the area. Areas are
    // 100 wide but 50 apart, so neighbours overlap.
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    // The pointer at 120, 120 lies in the columns and rows starting at 50 and 100, which are i =
    // 9, 10, 17 and 18. Ten areas reach only i = 9, and past 128 the grid repeats on top of
    // itself.
    r.anchoredPosition = {static_cast<float>(i % 8) * 50, static_cast<float>((i / 8) % 16) * 50};
    r.sizeDelta = {100, 100};
    o.AddComponent<PointerArea>();
  }
  for (auto _ : state) {
    // Both phases are queued before the frame, so a single frame handles the whole press.
    rt.GetInput().QueuePointer(PointerPhase::Down, {120, 120});
    rt.GetInput().QueuePointer(PointerPhase::Up, {120, 120});
    rt.Frame(1.0 / 60);
  }
  state.counters["areas"] = count;
}
BENCHMARK(BM_PointerPress)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_WorldToScreen(benchmark::State& state) {
  Runtime rt;
  SceneObject& rig = rt.CreateObject("Main Camera");
  rig.SetPosition({0, 10, -12});
  rig.SetEulerAngles({35, 0, 0});
  Camera& cam = rig.AddComponent<Camera>();
  float z = 0;
  for (auto _ : state) {
    // DoNotOptimize keeps the compiler from dropping the unused result, and the moving z keeps the
    // calls from all projecting one point.
    benchmark::DoNotOptimize(cam.WorldToScreen({1, 0, z}));
    z += 0.01f;
  }
}
BENCHMARK(BM_WorldToScreen);
}  // namespace

BENCHMARK_MAIN();
