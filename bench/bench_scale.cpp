// The game at scale: frame cost against squad size on an open track (running straight, and
// turning round every frame), and whole levels played headless as fast as they go (simulated
// seconds per wall second). Every case reports the squad size it really simulated.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "game/StoreKeys.h"
#include "game/control/DragController.h"
#include "game/control/RunningPlayer.h"
#include "game/squad/Formation.h"
#include "platform/backends/headless/ScriptedAdService.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/ProgressStore.h"
#include "sim/Session.h"

// Valgrind's header is only macros; without it the stretches simply count nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define SQUADRUN_HAVE_CALLGRIND 1
#endif

namespace {
using platform::Runtime;

constexpr float kTrackLength = 2000;
constexpr double kFrame = 1.0 / 60;
// The leader runs 8 units a second: a run is started again well before the end of the track.
constexpr int kFramesPerRun = 6000;

// The default width, which a squad of hundreds overflows (its edge runners touch the side walls),
// and the widest a level may have, which holds 2,000 runners clear of both walls.
constexpr int kNarrow = 10;
constexpr int kWide = 40;

std::vector<content::LevelSpec> OpenTrack(int squad, int width) {
  std::string file = R"({"length": 2000, "speed": 8, "items": [], "width": )" + std::to_string(width) + "}";
  content::LevelLoad load = content::ParseLevel(file, "open.json");
  // Squads larger than a level file may start with.
  load.level->squadStart = squad;
  return std::vector<content::LevelSpec>(20, *load.level);
}

// The squad running down an open track, settled.
class OpenRun {
 public:
  explicit OpenRun(int squad, int width = kNarrow) { content::RegisterScenes(rt_, OpenTrack(squad, width)); }
  void Start() {
    rt_.Store().Write(game::keys::kLevel, 1);
    rt_.LoadScene("Gameplay");
    rt_.Frame(kFrame);
    sim::Session::TapObject(rt_, content::kTapButton);
    for (int i = 0; i < 120; ++i) rt_.Frame(kFrame);  // the squad settles and runs
    frames_ = 0;
  }
  // One frame; starts the run again (untimed) before the squad could reach the track's end.
  void Frame(benchmark::State& state) {
    rt_.Frame(kFrame);
    maxZ_ = std::max(maxZ_, Leader().Position().z);
    if (++frames_ == kFramesPerRun) {
      state.PauseTiming();
      Start();
      state.ResumeTiming();
    }
  }
  platform::SceneObject& Squad() { return game::Formation::Instance(rt_)->Owner(); }
  platform::SceneObject& Leader() { return game::RunningPlayer::Instance(rt_)->Owner(); }
  void Report(benchmark::State& state) {
    state.counters["runners"] = Squad().ChildCount();
    // Contacts of the last step: on the narrow track, mostly runners against the side walls.
    state.counters["contacts"] = static_cast<double>(rt_.Physics().ContactCount());
    // Stays below the track length: every measured frame ran on the track.
    state.counters["furthestZ"] = maxZ_;
    state.counters["trackLength"] = kTrackLength;
  }

 private:
  Runtime rt_;
  int frames_ = 0;
  float maxZ_ = 0;
};

void RunStraight(benchmark::State& state, int width) {
  OpenRun run(static_cast<int>(state.range(0)), width);
  run.Start();
  for (auto _ : state) run.Frame(state);
  run.Report(state);
}

void BM_FrameBySquadSize(benchmark::State& state) {
  RunStraight(state, kNarrow);
}
BENCHMARK(BM_FrameBySquadSize)->Arg(100)->Arg(200)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The squad's object turns by 180 degrees every frame: each frame the runners' order along the
// track is the reverse of the last one's, the worst case for keeping the physics order.
// Arguments: the squad, and the track's width. On the narrow track the turn also moves the
// ~480 runners that overflow it from one side wall to the other every frame: ~960 contact
// reports per step that a straight frame does not have. On the wide one nobody touches a
// wall, and the turn costs only the reversed order and the changed rotations.
void BM_FrameTurningRound(benchmark::State& state) {
  OpenRun run(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  run.Start();
  float yaw = 0;
  for (auto _ : state) {
    yaw = 180 - yaw;
    run.Squad().SetLocalEulerAngles({0, yaw, 0});
    run.Frame(state);
  }
  run.Report(state);
}
BENCHMARK(BM_FrameTurningRound)->Args({2000, kNarrow})->Args({2000, kWide})->Unit(benchmark::kMicrosecond);

// The straight frame to set against the turning one on the wide track.
void BM_FrameOnWideTrack(benchmark::State& state) {
  RunStraight(state, kWide);
}
BENCHMARK(BM_FrameOnWideTrack)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The twenty level files, each starting with `squad` runners; empty (the benchmark skipped)
// when they do not load.
std::vector<content::LevelSpec> LevelsStartingWith(benchmark::State& state, int squad) {
  std::vector<content::LevelSpec> levels;
  std::vector<std::string> errors;
  content::LoadAllLevels(content::DataDir(), levels, errors);
  if (levels.size() != 20) {
    state.SkipWithError("level files do not load");
    return {};
  }
  for (auto& l : levels) l.squadStart = squad;
  return levels;
}

// A level played by the bot from its start, frame by frame.
struct LevelPlay {
  LevelPlay(const std::vector<content::LevelSpec>& levels, int level) {
    rt.SetAdService(std::make_unique<platform::ScriptedAdService>());
    content::RegisterScenes(rt, levels);
    sim::SessionOptions o;
    o.level = level;
    o.driver = sim::Driver::Autoplay;
    session = std::make_unique<sim::Session>(rt, o);
  }
  int Squad() {
    game::Formation* f = game::Formation::Instance(rt);
    return f ? f->Owner().ChildCount() : -1;
  }
  Runtime rt;
  std::unique_ptr<sim::Session> session;  // goes before the runtime
};

void BM_WholeLevelHeadless(benchmark::State& state) {
  const std::vector<content::LevelSpec> levels = LevelsStartingWith(state, static_cast<int>(state.range(1)));
  if (levels.empty()) return;
  double sim = 0, wall = 0, runnerFrames = 0, squadFrames = 0;
  int finalSquad = 0, peakSquad = 0;
  for (auto _ : state) {
    LevelPlay play(levels, static_cast<int>(state.range(0)));
    auto t0 = std::chrono::steady_clock::now();
    // Frame by frame, to see the squad grow and shrink on the way (gates multiply it).
    while (play.session->Step()) {
      if (int n = play.Squad(); n >= 0) {
        runnerFrames += n;
        squadFrames += 1;
        peakSquad = std::max(peakSquad, n);
      }
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const sim::SessionResult& r = play.session->Result();
    sim += r.simSeconds;
    finalSquad = r.remainingAgents;
  }
  state.counters["simSecondsPerWallSecond"] = sim / wall;
  state.counters["meanSquad"] = squadFrames > 0 ? runnerFrames / squadFrames : 0;
  state.counters["peakSquad"] = peakSquad;
  state.counters["finalSquad"] = finalSquad;
  // Wall time per runner and frame, at the sizes the squad really had.
  state.counters["nsPerRunnerFrame"] = runnerFrames > 0 ? wall * 1e9 / runnerFrames : 0;
}
// Arguments: the level, and the squad it starts with.
BENCHMARK(BM_WholeLevelHeadless)
    ->Args({10, 200})
    ->Args({20, 200})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Under callgrind started with --collect-atstart=no, only what a stretch times is counted: its
// instructions and simulated cache misses are then the same on a busy machine as on a quiet one
// (bench/count-stretch). Outside valgrind this does nothing.
void CountTimed(bool on) {
#ifdef SQUADRUN_HAVE_CALLGRIND
  static bool counting = false;
  if (on == counting) return;
  counting = on;
  CALLGRIND_TOGGLE_COLLECT;
#else
  (void)on;
#endif
}

// One stretch of a level, frames [from, to), the rest played untimed: where a whole level's
// time goes. Level 10 from 200 runners: frames 800 to 1320 are the grown squad on the track
// (about 1,100 to 1,500 runners), 1440 to 2400 the tower and the stair (about 940 standing).
void BM_LevelStretch(benchmark::State& state) {
  const std::vector<content::LevelSpec> levels = LevelsStartingWith(state, 200);
  if (levels.empty()) return;
  const int from = static_cast<int>(state.range(1)), to = static_cast<int>(state.range(2));
  double runnerFrames = 0, frames = 0, wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    int frame = 0;
    bool ended = false;
    {
      LevelPlay play(levels, static_cast<int>(state.range(0)));
      for (; !ended && frame < to; ++frame) {
        if (frame == from) {
          state.ResumeTiming();
          CountTimed(true);
        }
        auto t0 = std::chrono::steady_clock::now();
        ended = !play.session->Step();
        if (frame >= from) {
          wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
          frames += 1;
          runnerFrames += std::max(0, play.Squad());
        }
      }
      // The runtime is torn down untimed.
      if (frame > from) {
        CountTimed(false);
        state.PauseTiming();
      }
    }
    state.ResumeTiming();
    if (ended) {
      state.SkipWithError("the level ended before the stretch did");
      break;
    }
  }
  state.counters["meanSquad"] = frames > 0 ? runnerFrames / frames : 0;
  state.counters["usPerFrame"] = frames > 0 ? wall * 1e6 / frames : 0;
}
BENCHMARK(BM_LevelStretch)
    ->Args({10, 800, 1320})
    ->Args({10, 1440, 2400})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
}  // namespace

BENCHMARK_MAIN();
