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
#include "sim/Args.h"
#include "sim/Session.h"

namespace {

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
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) return nullptr;
      (void)name;
      return argv[++i];
    };
    long long n = 0;
    if (a == "--level") {
      const char* v = value("--level");
      if (!v || !sim::ParseInt(v, 1, 20, n)) return Usage("--level takes a level from 1 to 20");
      options.level = static_cast<int>(n);
    } else if (a == "--store") {
      const char* v = value("--store");
      if (!v || !*v) return Usage("--store takes a file path");
      storePath = v;
    } else if (a == "--seed") {
      const char* v = value("--seed");
      if (!v || !sim::ParseInt(v, 0, (1LL << 62), n)) return Usage("--seed takes a non-negative integer");
      options.seed = static_cast<uint64_t>(n);
    } else if (a == "--autoplay") {
      autoplay = true;
    } else if (a == "--input") {
      const char* v = value("--input");
      if (!v) return Usage("--input takes a file of pointer events");
      inputPath = v;
    } else if (a == "--max-seconds") {
      const char* v = value("--max-seconds");
      if (!v || !sim::ParseInt(v, 1, 36000, n))
        return Usage("--max-seconds takes whole seconds from 1 to 36000");
      options.maxSeconds = static_cast<double>(n);
    } else if (a == "--no-ads") {
      noAds = true;
    } else {
      return Usage(("unknown argument \"" + a + "\"").c_str());
    }
  }
  if (autoplay && !inputPath.empty()) return Usage("--autoplay and --input exclude each other");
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

  sim::Session session(rt, options);
  sim::SessionResult result = session.Run();
  rt.Store().Flush();
  std::printf("%s\n", result.ToJson().c_str());
  return 0;
}
