#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/store/FileStoreBackend.h"
#include "platform/store/ProgressStore.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {
// A fresh folder per test, removed afterwards.
struct TempDir {
  fs::path path;
  TempDir() {
    char tmpl[] = "/tmp/squadrun-store-XXXXXX";
    path = ::mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path); }
  std::string File(const char* name) const { return (path / name).string(); }
};

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}
std::string ReadFile(const std::string& path) {
  std::stringstream ss;
  ss << std::ifstream(path, std::ios::binary).rdbuf();
  return ss.str();
}

// A backend that blocks every save until released.
class GateBackend : public StoreBackend {
 public:
  StoreLoad Load() override { return {}; }
  std::string Save(const StoreValues& v) override {
    std::unique_lock<std::mutex> lock(mu);
    cv.wait(lock, [this] { return open; });
    last = v;
    return {};
  }
  void Open() {
    {
      std::lock_guard<std::mutex> lock(mu);
      open = true;
    }
    cv.notify_all();
  }
  std::mutex mu;
  std::condition_variable cv;
  bool open = false;
  StoreValues last;
};
}  // namespace

TEST(Store, AbsentKeysReadZeroAndWritesAreVisibleAtOnce) {
  ProgressStore s;
  EXPECT_EQ(s.Read("level"), 0);
  EXPECT_EQ(s.Read("level", 7), 7);
  s.Write("level", 3);
  s.Write("Level", -2);
  EXPECT_EQ(s.Read("level"), 3);
  EXPECT_EQ(s.Read("Level"), -2) << "keys are exact-case";
}

TEST(Store, RoundTripThroughTheFile) {
  TempDir dir;
  std::string path = dir.File("nested/folder/progress.json");
  Log log;
  {
    ProgressStore s;
    s.AttachBackend(std::make_unique<FileStoreBackend>(path), log);
    s.Write("level", 12);
    s.Write("Coins", 2147483647);
    s.Write("odd key \"with\" / slashes\n", -2147483647 - 1);
  }  // the destructor flushes
  ProgressStore t;
  t.AttachBackend(std::make_unique<FileStoreBackend>(path), log);
  EXPECT_EQ(t.Read("level"), 12);
  EXPECT_EQ(t.Read("Coins"), 2147483647);
  EXPECT_EQ(t.Read("odd key \"with\" / slashes\n"), -2147483647 - 1);
  EXPECT_EQ(log.TotalLines(), 0u) << "a missing file on first launch is no problem";
  for (const auto& e : fs::directory_iterator(fs::path(path).parent_path()))
    EXPECT_EQ(e.path().filename(), "progress.json") << "no temporary file is left behind";
}

TEST(Store, SavingHappensOffTheFrame) {
  auto backend = std::make_unique<GateBackend>();
  GateBackend* gate = backend.get();
  Log log;
  ProgressStore s;
  s.AttachBackend(std::move(backend), log);
  for (int i = 0; i < 100; ++i) s.Write("crowd", i);  // returns although every save blocks
  EXPECT_EQ(s.Read("crowd"), 99);
  gate->Open();
  s.Flush();
  EXPECT_EQ(gate->last.at("crowd"), 99) << "the newest snapshot is what lands";
  EXPECT_LT(s.SavesCompleted(), 100) << "pending snapshots are coalesced";
}

TEST(Store, DamagedFilesAreReportedKeptAsideAndNeverCrash) {
  struct Case {
    const char* text;
    bool wholeFileDamaged;
    int keptLevel;  // "level" after loading
    const char* message;
  };
  const Case cases[] = {
      {"{\"level\": 4", true, 0, "not valid JSON"},
      {"", true, 0, "not valid JSON"},
      {"[1, 2]", true, 0, "not a JSON object"},
      {"{\"level\": 4, \"Coins\": \"lots\"}", false, 4, "\"Coins\" (not an integer)"},
      {"{\"level\": 4, \"Coins\": 1.5}", false, 4, "\"Coins\" (not an integer)"},
      {"{\"level\": 4, \"Coins\": 2147483648}", false, 4, "\"Coins\" (outside the 32-bit range)"},
      {"{\"level\": 4, \"Coins\": -2147483649}", false, 4, "\"Coins\" (outside the 32-bit range)"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string path = dir.File("progress.json");
    WriteFile(path, c.text);
    Log log;
    ProgressStore s;
    s.AttachBackend(std::make_unique<FileStoreBackend>(path), log);
    SCOPED_TRACE(c.text);
    ASSERT_EQ(log.Recent().size(), 1u) << "one log line";
    EXPECT_NE(log.Recent()[0].find(path), std::string::npos);
    EXPECT_NE(log.Recent()[0].find(c.message), std::string::npos) << log.Recent()[0];
    EXPECT_EQ(s.Read("level"), c.keptLevel);
    EXPECT_EQ(s.Read("Coins"), 0);
    std::string backup = c.wholeFileDamaged ? path + ".damaged-1" : path + ".damaged-copy";
    EXPECT_EQ(ReadFile(backup), c.text) << "the file is kept for inspection";
    s.Write("level", 9);
    s.Flush();
    EXPECT_EQ(nlohmann::json::parse(ReadFile(path))["level"], 9) << "play goes on and saves";
  }
}

// A child process saves in a loop and is killed at random moments; the file must always load
// and hold a snapshot the child really made.
TEST(Store, ACrashDuringAWriteLeavesTheOldOrTheNewContent) {
  TempDir dir;
  std::string path = dir.File("progress.json");
  std::mt19937 rng(20261222);
  int lastSeen = -1;
  for (int round = 0; round < 30; ++round) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Log log;
      ProgressStore s;
      s.AttachBackend(std::make_unique<FileStoreBackend>(path), log);
      for (int i = s.Read("n") + 1;; ++i) {
        s.Write("n", i);
        s.Write("check", i * 7);
        s.Write("padding" + std::to_string(i % 50), i);
        if (i % 3 == 0) s.Flush();
      }
    }
    // Wait until the child has saved something newer (a loaded machine starts it slowly), then
    // kill it at a random moment of its saving.
    for (int waited = 0; waited < 2000; ++waited) {
      std::string text = ReadFile(path);
      auto j = nlohmann::json::parse(text, nullptr, false);
      if (!j.is_discarded() && j.is_object() && j.contains("n") && j["n"].get<int>() > lastSeen) break;
      ::usleep(5000);
    }
    ::usleep(std::uniform_int_distribution<int>(0, 20000)(rng));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    Log log;
    ProgressStore s;
    s.AttachBackend(std::make_unique<FileStoreBackend>(path), log);
    ASSERT_EQ(log.TotalLines(), 0u) << "round " << round << ": "
                                    << (log.Recent().empty() ? "" : log.Recent()[0]);
    int n = s.Read("n"), check = s.Read("check");
    EXPECT_TRUE(check == 7 * n || check == 7 * (n - 1)) << "n " << n << " check " << check;
    EXPECT_GE(n, lastSeen) << "progress never goes back";
    lastSeen = n;
  }
  EXPECT_GT(lastSeen, 0);
}
