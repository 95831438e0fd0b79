// An arrow fight at full size through the real prefabs: 630 bowmen against 630 enemy archers.
// Both crowds are laid out when the level starts; at the fight both sides loose a volley at
// once, and the frames while the arrows fly, the frames of the losses that follow and the
// re-layouts of both full crowds are timed. Goal: under 1 ms a frame while the arrows fly.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "content/Scenes.h"
#include "content/archers/ArcherFight.h"
#include "game/StoreKeys.h"
#include "game/ranged/KillEnemyByArrow.h"
#include "game/ranged/KillPlayerByArrow.h"
#include "game/ringcrowd/Crowd.h"
#include "game/ringcrowd/CrowdEnemy.h"
#include "game/shell/MGameManager.h"
#include "platform/backends/headless/ScriptedAdService.h"
#include "platform/core/Runtime.h"
#include "platform/store/ProgressStore.h"

namespace {
using platform::Runtime;
using Clock = std::chrono::steady_clock;

std::vector<content::LevelSpec> ArrowFightTrack(int players, int enemies) {
  std::string text = R"({"length": 300, "width": 40, "style": "archers", "squadStart": )" +
                     std::to_string(players) +
                     R"(, "speed": 8, "items": [{"prefab": "enemyRing", "z": 60, "set": {"CrowdEnemy.no": )" +
                     std::to_string(enemies) + R"(}}, {"prefab": "archerFinish", "z": 290}]})";
  content::LevelLoad load = content::ParseLevel(text, "arrows.json");
  if (!load.level) std::fprintf(stderr, "bench_ringcrowd: %s\n", load.error.c_str());
  return load.level ? std::vector<content::LevelSpec>(20, *load.level) : std::vector<content::LevelSpec>{};
}

double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

void BM_RingCrowdExchange(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0)), enemies = static_cast<int>(state.range(1));
  const auto levels = ArrowFightTrack(players, enemies);
  if (levels.empty()) {
    state.SkipWithError("the level does not load");
    return;
  }
  double flyingMs = 0, lossMs = 0, rerangeMs = 0, layoutMs = 0;
  int64_t flyingFrames = 0, lossFrames = 0, exchanges = 0;
  for (auto _ : state) {
    Runtime rt;
    rt.SetAdService(std::make_unique<platform::ScriptedAdService>());
    content::RegisterScenes(rt, levels);
    rt.Store().Write(game::keys::kLevel, 1);
    rt.LoadScene("Gameplay");
    rt.Frame(1.0 / 60);
    game::MGameManager::Instance(rt)->PlayButtonPressed();
    content::ArcherFight* fight = rt.FindObjectOfType<content::ArcherFight>();
    for (int guard = 0; fight && !fight->fighting && guard < 60 * 30; ++guard) rt.Frame(1.0 / 60);
    game::Crowd* crowd = rt.FindObjectOfType<game::Crowd>();
    game::CrowdEnemy* enemy = rt.FindObjectOfType<game::CrowdEnemy>();
    if (!fight || !fight->fighting || !crowd || !enemy) {
      state.SkipWithError("the crowds never met");
      return;
    }
    // Re-layouts at full size: both crowds rebuilt on their rings (the old archers go at the
    // frame's end), then the player's rings closed up.
    auto r0 = Clock::now();
    crowd->DestoryObject();
    enemy->DestoryObject();
    rt.Frame(1.0 / 60);
    layoutMs += Ms(r0, Clock::now());
    r0 = Clock::now();
    crowd->Rerange(crowd->instantiatePoint->Position());
    rerangeMs += Ms(r0, Clock::now());
    // Both volleys leave together.
    fight->FirePlayerVolley();
    fight->EnemyVolley();
    for (int guard = 0; guard < 60 * 6; ++guard) {
      bool flying =
          rt.FindObjectOfType<game::KillEnemyByArrow>() || rt.FindObjectOfType<game::KillPlayerByArrow>();
      if (!flying) break;
      auto t0 = Clock::now();
      rt.Frame(1.0 / 60);
      flyingMs += Ms(t0, Clock::now());
      ++flyingFrames;
    }
    // The felled go a second later; time that stretch too.
    for (int i = 0; i < 70 && rt.CurrentSceneName() == "Gameplay"; ++i) {
      auto t0 = Clock::now();
      rt.Frame(1.0 / 60);
      lossMs += Ms(t0, Clock::now());
      ++lossFrames;
    }
    ++exchanges;
  }
  state.counters["msPerFlyingFrame"] = flyingFrames ? flyingMs / static_cast<double>(flyingFrames) : 0;
  state.counters["flyingFrames"] = static_cast<double>(flyingFrames) / static_cast<double>(exchanges);
  state.counters["msPerLossFrame"] = lossFrames ? lossMs / static_cast<double>(lossFrames) : 0;
  state.counters["msRebuild"] = layoutMs / static_cast<double>(exchanges);
  state.counters["msRerange"] = rerangeMs / static_cast<double>(exchanges);
}
BENCHMARK(BM_RingCrowdExchange)
    ->Args({630, 630})
    ->Args({100, 100})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
