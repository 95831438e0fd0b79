// The game at scale: frame cost against squad size on an open track, and a whole level played
// headless as fast as it goes (simulated seconds per wall second).
#include <benchmark/benchmark.h>

#include <chrono>

#include "content/Scenes.h"
#include "game/StoreKeys.h"
#include "game/control/DragController.h"
#include "platform/backends/headless/ScriptedAdService.h"
#include "platform/core/Runtime.h"
#include "platform/store/ProgressStore.h"
#include "sim/Session.h"

namespace {
using platform::Runtime;

std::vector<content::LevelSpec> OpenTrack(int squad) {
  content::LevelLoad load = content::ParseLevel(R"({"length": 2000, "speed": 8, "items": []})", "open.json");
  // Squads larger than a level file may start with.
  load.level->squadStart = squad;
  return std::vector<content::LevelSpec>(20, *load.level);
}

void BM_FrameBySquadSize(benchmark::State& state) {
  const int squad = static_cast<int>(state.range(0));
  Runtime rt;
  content::RegisterScenes(rt, OpenTrack(squad));
  rt.Store().Write(game::keys::kLevel, 1);
  rt.LoadScene("Gameplay");
  rt.Frame(1.0 / 60);
  sim::Session::TapObject(rt, content::kTapButton);
  for (int i = 0; i < 120; ++i) rt.Frame(1.0 / 60);  // the squad settles and runs
  for (auto _ : state) rt.Frame(1.0 / 60);
  state.counters["runners"] = squad;
}
BENCHMARK(BM_FrameBySquadSize)->Arg(100)->Arg(200)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_WholeLevelHeadless(benchmark::State& state) {
  std::vector<content::LevelSpec> levels;
  std::vector<std::string> errors;
  content::LoadAllLevels(content::DataDir(), levels, errors);
  if (levels.size() != 20) {
    state.SkipWithError("level files do not load");
    return;
  }
  const int level = static_cast<int>(state.range(0));
  for (auto& l : levels) l.squadStart = static_cast<int>(state.range(1));
  double sim = 0, wall = 0;
  int finalSquad = 0;
  for (auto _ : state) {
    Runtime rt;
    rt.SetAdService(std::make_unique<platform::ScriptedAdService>());
    content::RegisterScenes(rt, levels);
    sim::SessionOptions o;
    o.level = level;
    o.driver = sim::Driver::Autoplay;
    sim::Session s(rt, o);
    auto t0 = std::chrono::steady_clock::now();
    sim::SessionResult r = s.Run();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    sim += r.simSeconds;
    finalSquad = r.remainingAgents;
  }
  state.counters["simSecondsPerWallSecond"] = sim / wall;
  // Gates multiply the squad on the way: the size it finished with tells what was simulated.
  state.counters["finalSquad"] = finalSquad;
}
BENCHMARK(BM_WholeLevelHeadless)
    ->Args({10, 200})
    ->Args({20, 200})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
}  // namespace

BENCHMARK_MAIN();
