// A squad fight at scale: 500 runners against an enemy squad of 300, frame cost in the first
// frames after the fight volume stops the squad, while every runner on both sides charges.
#include <benchmark/benchmark.h>

#include <chrono>

#include "content/Scenes.h"
#include "game/StoreKeys.h"
#include "game/control/RunningPlayer.h"
#include "game/encounters/FormationForEnemy.h"
#include "game/shell/MGameManager.h"
#include "game/squad/Formation.h"
#include "platform/backends/headless/ScriptedAdService.h"
#include "platform/core/Runtime.h"
#include "platform/store/ProgressStore.h"

namespace {
using platform::Runtime;

std::vector<content::LevelSpec> FightTrack(int squad, int enemies) {
  // Wide enough for both spirals to stand on the track.
  std::string text = R"({"length": 400, "width": 30, "squadStart": )" + std::to_string(squad) +
                     R"(, "speed": 8, "items": [{"prefab": "enemySquad", "z": 30, "set": )"
                     R"({"FormationForEnemy.agentsToSPawnOnStart": )" +
                     std::to_string(enemies) + R"(}}, {"prefab": "finishLine", "z": 390}]})";
  return std::vector<content::LevelSpec>(20, *content::ParseLevel(text, "fight.json").level);
}

void BM_SquadFightCharge(benchmark::State& state) {
  const int squad = static_cast<int>(state.range(0)), enemies = static_cast<int>(state.range(1));
  const int kFrames = static_cast<int>(state.range(2));
  const auto levels = FightTrack(squad, enemies);
  int onField = 0;
  for (auto _ : state) {
    Runtime rt;
    rt.SetAdService(std::make_unique<platform::ScriptedAdService>());
    content::RegisterScenes(rt, levels);
    rt.Store().Write(game::keys::kLevel, 1);
    rt.LoadScene("Gameplay");
    rt.Frame(1.0 / 60);
    game::MGameManager::Instance(rt)->PlayButtonPressed();
    int guard = 0;
    while (!game::RunningPlayer::Instance(rt)->isFinding && ++guard < 60 * 20) rt.Frame(1.0 / 60);
    if (!game::RunningPlayer::Instance(rt)->isFinding) {
      state.SkipWithError("the squads never met");
      return;
    }
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) rt.Frame(1.0 / 60);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s / kFrames);
    onField = game::Formation::Instance(rt)->Owner().ChildCount() +
              game::FormationForEnemy::Instance(rt)->Owner().ChildCount() - 1;
  }
  state.counters["runners"] = squad + enemies;
  state.counters["leftAfter"] = onField;
}
// Manual time is the cost of one frame of the charge, averaged over its first frames.
BENCHMARK(BM_SquadFightCharge)
    ->Args({500, 300, 30})
    ->Args({500, 300, 10})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
