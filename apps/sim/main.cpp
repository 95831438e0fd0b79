// squadrun-sim: plays one level headless and prints a JSON summary on stdout.
//   squadrun-sim --level N [--store FILE] [--seed S] [--autoplay | --input FILE]
//                [--max-seconds T] [--no-ads]
//   squadrun-sim --soak N [--level N] [--store FILE] ...: N levels in a row in one process with
//                the bot, one summary line each with the memory in use after it.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "platform/services/SimulatedAdService.h"
#include "platform/store/FileStoreBackend.h"
#include "platform/store/ProgressStore.h"
#include "sim/ArgParser.h"
#include "sim/Session.h"

namespace {

int Usage(const char* why) {
  std::fprintf(stderr, "squadrun-sim: %s\n", why);
  std::fprintf(stderr,
               "usage: squadrun-sim --level N [--store FILE] [--seed S] [--autoplay | --input FILE]\n"
               "                    [--max-seconds T] [--no-ads]\n"
               "       squadrun-sim --soak N [--level N] [--store FILE] [--seed S] [--no-ads]\n");
  return 2;
}

// Resident memory and the heap in use, in KiB.
long ResidentKiB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}
long HeapKiB() {
  return static_cast<long>(::mallinfo2().uordblks / 1024);
}

// Levels back to back in one runtime: what one level leaks shows up as growth here.
int Soak(platform::Runtime& rt, sim::SessionOptions options, int count) {
  long firstHeap = 0, firstRss = 0;
  for (int run = 1; run <= count; ++run) {
    sim::SessionResult r;
    {
      sim::Session session(rt, options);
      r = session.Run();
    }
    // Counted in the store so that a run killed mid-save can be checked for lost progress.
    rt.Store().Write("soakRuns", rt.Store().Read("soakRuns") + 1);
    rt.Store().Flush();
    options.level = 0;  // later runs play what the store says is next
    options.seed += 1;
    long heap = HeapKiB(), rss = ResidentKiB();
    if (run == 1) firstHeap = heap, firstRss = rss;
    std::printf(
        "{\"run\": %d, \"level\": %d, \"outcome\": \"%s\", \"heapKiB\": %ld, \"residentKiB\": %ld, "
        "\"heapGrowthKiB\": %ld, \"residentGrowthKiB\": %ld}\n",
        run, r.level, r.outcome.c_str(), heap, rss, heap - firstHeap, rss - firstRss);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  sim::SessionOptions options;
  std::string storePath, inputPath;
  bool noAds = false;
  bool autoplay = false;
  int soak = 0;
  std::string argError;
  if (!sim::ArgParser()
           .Number("--level", 1, 20, "a level from 1 to 20", options.level)
           .Text("--store", "a file path", storePath)
           .Number("--seed", 0, 1LL << 62, "a non-negative integer", options.seed)
           .Switch("--autoplay", autoplay)
           // An empty path reads as no recording.
           .Text("--input", "a file of pointer events", inputPath, true)
           .Number("--max-seconds", 1, 36000, "whole seconds from 1 to 36000", options.maxSeconds)
           .Number("--soak", 1, 100000, "a number of levels from 1 to 100000", soak)
           .Switch("--no-ads", noAds)
           .Parse(argc, argv, argError))
    return Usage(argError.c_str());
  if (autoplay && !inputPath.empty()) return Usage("--autoplay and --input exclude each other");
  if (soak && !inputPath.empty()) return Usage("--soak plays with the bot, not a recording");
  if (soak) autoplay = true;
  options.driver =
      !inputPath.empty() ? sim::Driver::Replay : (autoplay ? sim::Driver::Autoplay : sim::Driver::Idle);
  if (!inputPath.empty()) {
    std::string error;
    if (!sim::LoadRecording(inputPath, options.recording, error)) {
      std::fprintf(stderr, "squadrun-sim: %s\n", error.c_str());
      return 2;
    }
  }

  std::vector<content::LevelSpec> levels;
  std::vector<std::string> errors;
  if (!content::LoadAllLevels(content::DataDir(), levels, errors)) {
    for (const std::string& e : errors) std::fprintf(stderr, "squadrun-sim: %s\n", e.c_str());
    std::fprintf(stderr, "squadrun-sim: refusing to start with broken level files\n");
    return 2;
  }

  platform::Runtime rt;
  rt.GetLog().AddStderrSink(platform::LogLevel::Warning);
  if (!storePath.empty())
    rt.Store().AttachBackend(std::make_unique<platform::FileStoreBackend>(storePath), rt.GetLog());
  platform::SimulatedAdService::Settings ads;
  ads.enabled = !noAds;
  rt.SetAdService(std::make_unique<platform::SimulatedAdService>(ads));
  content::RegisterScenes(rt, std::move(levels));

  if (soak) return Soak(rt, options, soak);
  sim::Session session(rt, options);
  sim::SessionResult result = session.Run();
  rt.Store().Flush();
  std::printf("%s\n", result.ToJson().c_str());
  return 0;
}
