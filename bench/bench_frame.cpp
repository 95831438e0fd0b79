// Cost of an empty frame: idle objects that carry a behaviour with nothing to do.
#include <benchmark/benchmark.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"

namespace {
using namespace platform;

class Idle : public Behaviour {
  SQ_COMPONENT(Idle)
};

void BM_EmptyFrame(benchmark::State& state) {
  Runtime rt;
  const int count = static_cast<int>(state.range(0));
  rt.RegisterScene("Idle", [count](Runtime& r) {
    SceneObject& root = r.CreateObject("Root");
    for (int i = 0; i < count; ++i) r.CreateObject("Obj", &root).AddComponent<Idle>();
  });
  rt.LoadScene(0);
  rt.Frame(1.0 / 60.0);
  for (auto _ : state) rt.Frame(1.0 / 60.0);
  state.counters["objects"] = static_cast<double>(count);
}
BENCHMARK(BM_EmptyFrame)->Arg(5000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
