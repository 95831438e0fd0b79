// squadrun-sim: plays one level headless and prints a JSON summary on stdout.
//   squadrun-sim --level N [--store FILE] [--seed S] [--autoplay | --input FILE]
//                [--max-seconds T] [--no-ads]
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

// Returning the exit status lets main write `return Usage(...)`. Every failure path in main gives
// 2 and reports on stderr, which leaves stdout to the JSON summary.
int Usage(const char* why) {
  std::fprintf(stderr, "squadrun-sim: %s\n", why);
  std::fprintf(stderr,
               "usage: squadrun-sim --level N [--store FILE] [--seed S] [--autoplay | --input FILE]\n"
               "                    [--max-seconds T] [--no-ads]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  sim::SessionOptions options;
  std::string storePath, inputPath;
  bool noAds = false;
  bool autoplay = false;
  std::string argError;
  // The level range starts at 1, so level 0, which plays the stored level, comes only from leaving
  // --level out.
  if (!sim::ArgParser()
           .Number("--level", 1, 20, "a level from 1 to 20", options.level)
           .Text("--store", "a file path", storePath)
           .Number("--seed", 0, 1LL << 62, "a non-negative integer", options.seed)
           .Switch("--autoplay", autoplay)
           // An empty path reads as no recording.
           .Text("--input", "a file of pointer events", inputPath, true)
           .Number("--max-seconds", 1, 36000, "whole seconds from 1 to 36000", options.maxSeconds)
           .Switch("--no-ads", noAds)
           .Parse(argc, argv, argError))
    return Usage(argError.c_str());
  // The test looks at the path, not at whether --input was given: --autoplay --input "" passes and
  // the bot plays.
  if (autoplay && !inputPath.empty()) return Usage("--autoplay and --input exclude each other");
  // With neither a recording nor --autoplay the driver becomes Idle, replacing the Autoplay
  // default of SessionOptions.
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
  // Levels are loaded before the store file is attached, so a broken level file ends the program
  // without the run having touched saved progress.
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

  // The session keeps a reference to rt. Locals are destroyed in reverse order, so rt has to stay
  // declared above it.
  sim::Session session(rt, options);
  sim::SessionResult result = session.Run();
  rt.Store().Flush();
  std::printf("%s\n", result.ToJson().c_str());
  // A lost or timed-out run also exits with 0; a script has to read "outcome" in the JSON to tell
  // them apart.
  return 0;
}
