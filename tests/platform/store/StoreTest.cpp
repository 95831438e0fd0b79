/*
 * Checks the progress store: values are read and written in memory at once, while a backend saves
 * snapshots of them away from the calling thread. Attaching a backend loads what it holds, and
 * Flush or the store's destructor waits for the last snapshot to land. Most tests use the file
 * backend in a temporary folder and then look at the file, its neighbours and the log. They cover
 * damaged files, paths that cannot be read, links, leftovers and a process killed while saving.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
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
    // mkdtemp writes the chosen name over the X characters, so it needs a writable array and not a
    // string literal.
    path = ::mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path); }
  std::string File(const char* name) const { return (path / name).string(); }
};

void WriteFile(const std::string& path, const std::string& text) {
  // The stream is a temporary, closed at the end of the statement, so the text is in the file
  // before the caller goes on.
  std::ofstream(path, std::ios::binary) << text;
}
// Gives an empty string if the file cannot be opened, which the crash test relies on while it
// waits for the first save.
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
    // Releases the mutex while it waits, so Open can take it. The condition is checked again at
    // each wake-up, and a gate opened earlier lets the save straight through.
    cv.wait(lock, [this] { return open; });
    last = v;
    return {};
  }
  void Open() {
    {
      std::lock_guard<std::mutex> lock(mu);
      open = true;
    }
    // Notifies after the lock is released, so a woken save does not run into a mutex that is still
    // held.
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
  // Neither folder exists yet, so the save has to create both.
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
  // The smallest 32-bit value, written as a subtraction because 2147483648 on its own does not fit
  // an int.
  EXPECT_EQ(t.Read("odd key \"with\" / slashes\n"), -2147483647 - 1);
  EXPECT_EQ(log.TotalLines(), 0u) << "a missing file on first launch is no problem";
  for (const auto& e : fs::directory_iterator(fs::path(path).parent_path()))
    EXPECT_EQ(e.path().filename(), "progress.json") << "no temporary file is left behind";
}

TEST(Store, SavingHappensOffTheFrame) {
  auto backend = std::make_unique<GateBackend>();
  // Taken before the store receives ownership. It stays valid as long as the store keeps the
  // backend.
  GateBackend* gate = backend.get();
  Log log;
  ProgressStore s;
  s.AttachBackend(std::move(backend), log);
  for (int i = 0; i < 100; ++i) s.Write("crowd", i);  // returns although every save blocks
  EXPECT_EQ(s.Read("crowd"), 99);
  // The gate must open before Flush, which waits for a save and would otherwise never return.
  gate->Open();
  s.Flush();
  EXPECT_EQ(gate->last.at("crowd"), 99) << "the newest snapshot is what lands";
  EXPECT_LT(s.SavesCompleted(), 100) << "pending snapshots are coalesced";
}

TEST(Store, DamagedFilesAreReportedKeptAsideAndNeverCrash) {
  struct Case {
    const char* text;
    // True when nothing in the file can be used; false when just the key "Coins" is at fault and
    // "level" survives.
    bool wholeFileDamaged;
    int keptLevel;  // "level" after loading
    const char* message;
  };
  // How far the damage spreads depends on the parse. 18446744073709551615 still fits an unsigned
  // 64-bit number, so the file parses and one key is reported; 1e400 is too large for a double,
  // and the whole file fails.
  const Case cases[] = {
      {"{\"level\": 4", true, 0, "not valid JSON"},
      {"", true, 0, "not valid JSON"},
      {"[1, 2]", true, 0, "not a JSON object"},
      {"{\"level\": 4, \"Coins\": \"lots\"}", false, 4, "\"Coins\" (not an integer)"},
      {"{\"level\": 4, \"Coins\": 1.5}", false, 4, "\"Coins\" (not an integer)"},
      {"{\"level\": 4, \"Coins\": 2147483648}", false, 4, "\"Coins\" (outside the 32-bit range)"},
      {"{\"level\": 4, \"Coins\": -2147483649}", false, 4, "\"Coins\" (outside the 32-bit range)"},
      {"{\"level\": 1e400}", true, 0, "the number 1e400 at line 1, column 11 is too large"},
      {"{\"level\": 4, \"Coins\": 18446744073709551615}", false, 4, "\"Coins\" (outside the 32-bit range)"},
      {"{\"Coins\": 3, \"level\": 4, \"Coins\": 0}", false, 4, "keys given twice \"Coins\""},
      {"{\"level\": 4, \"Coins\": "
       "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
       "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}",
       true, 0, "nested deeper than 64 levels"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string path = dir.File("progress.json");
    WriteFile(path, c.text);
    Log log;
    ProgressStore s;
    s.AttachBackend(std::make_unique<FileStoreBackend>(path), log);
    SCOPED_TRACE(c.text);
    // Read right after attaching, so loading and its message must be finished when AttachBackend
    // returns.
    ASSERT_EQ(log.Recent().size(), 1u) << "one log line";
    EXPECT_NE(log.Recent()[0].find(path), std::string::npos);
    EXPECT_NE(log.Recent()[0].find(c.message), std::string::npos) << log.Recent()[0];
    EXPECT_EQ(s.Read("level"), c.keptLevel);
    EXPECT_EQ(s.Read("Coins"), 0);
    EXPECT_EQ(ReadFile(path + ".damaged-1"), c.text) << "the file is kept for inspection";
    EXPECT_EQ(fs::exists(path), !c.wholeFileDamaged) << "a whole damaged file is moved aside";
    s.Write("level", 9);
    s.Flush();
    // Has to hold in both situations: where the damaged file was moved away, and where it is still
    // in place and gets replaced.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(path))["level"], 9) << "play goes on and saves";
  }
}

// A child process saves in a loop and is killed at random moments; the file must always load
// and hold a snapshot the child really made.
TEST(Store, ACrashDuringAWriteLeavesTheOldOrTheNewContent) {
  TempDir dir;
  std::string path = dir.File("progress.json");
  // A fixed seed gives the same series of delays in each run, though the moment of the kill still
  // depends on the machine.
  std::mt19937 rng(20261222);
  int lastSeen = -1;
  for (int round = 0; round < 30; ++round) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Log log;
      ProgressStore s;
      s.AttachBackend(std::make_unique<FileStoreBackend>(path), log);
      // Goes on from the number last saved, so n keeps rising from round to round. The loop has no
      // end: the child leaves it by being killed.
      for (int i = s.Read("n") + 1;; ++i) {
        s.Write("n", i);
        // A snapshot can be taken between these two writes, so "check" may lag one step behind
        // "n".
        s.Write("check", i * 7);
        // Fifty further keys make the file longer, which gives a kill more chance to land in the
        // middle of a write.
        s.Write("padding" + std::to_string(i % 50), i);
        // Waiting at every third step mixes saves that are forced out with snapshots that may be
        // merged.
        if (i % 3 == 0) s.Flush();
      }
    }
    // Wait until the child has saved something newer (a loaded machine starts it slowly), then
    // kill it at a random moment of its saving.
    for (int waited = 0; waited < 2000; ++waited) {
      std::string text = ReadFile(path);
      // Parses without exceptions: an absent or unreadable file gives a discarded value, and the
      // loop tries again, for about 10 seconds at most.
      auto j = nlohmann::json::parse(text, nullptr, false);
      if (!j.is_discarded() && j.is_object() && j.contains("n") && j["n"].get<int>() > lastSeen) break;
      ::usleep(5000);
    }
    ::usleep(std::uniform_int_distribution<int>(0, 20000)(rng));
    ::kill(pid, SIGKILL);
    // Waiting for the child ensures that it is gone before the file is opened again, so nothing
    // else is still writing to it.
    int status = 0;
    ::waitpid(pid, &status, 0);
    Log log;
    ProgressStore s;
    s.AttachBackend(std::make_unique<FileStoreBackend>(path), log);
    ASSERT_EQ(log.TotalLines(), 0u) << "round " << round << ": "
                                    << (log.Recent().empty() ? "" : log.Recent()[0]);
    int n = s.Read("n"), check = s.Read("check");
    // With n = 5, check is 35 if both writes were in the snapshot and 28 if it fell between them.
    // Anything else would be a mixture the child never held.
    EXPECT_TRUE(check == 7 * n || check == 7 * (n - 1)) << "n " << n << " check " << check;
    EXPECT_GE(n, lastSeen) << "progress never goes back";
    lastSeen = n;
  }
  EXPECT_GT(lastSeen, 0);
}

// What the store cannot read or must not replace stays exactly as it was: the game plays on from
// empty progress, says once that it does not save, and never hangs on a FIFO.
TEST(Store, FilesItCannotReadAreLeftAsTheyAre) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* message;
  };
  // Four obstacles at the store's path. The oversized file holds valid JSON followed by enough
  // spaces to pass the limit by 12 bytes, so its size is the reason it is refused.
  const Case cases[] = {
      {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is a FIFO"},
      {"folder", [](const std::string& p) { fs::create_directory(p); }, "is a folder"},
      {"too large",
       [](const std::string& p) { WriteFile(p, "{\"level\": 7}" + std::string(kMaxStoreFileBytes, ' ')); },
       "more than the 1048576"},
      {"link loop",
       [](const std::string& p) {
         // The two links point at each other, so following either never reaches a file.
         fs::create_symlink(p + ".b", p);
         fs::create_symlink(p, p + ".b");
       },
       "chain of links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string path = dir.File("progress.json");
    c.make(path);
    // Looks at the entry itself and not at what it leads to, which also works for the looped
    // links.
    fs::file_status before = fs::symlink_status(path);
    // Only a regular file is read: opening the FIFO here would block, as it has no writer.
    std::string contentBefore = fs::is_regular_file(before) ? ReadFile(path) : "";
    Log log;
    {
      ProgressStore s;
      s.AttachBackend(std::make_unique<FileStoreBackend>(path), log);
      ASSERT_EQ(log.TotalLines(), 1u);
      EXPECT_NE(log.Recent()[0].find(path), std::string::npos) << log.Recent()[0];
      EXPECT_NE(log.Recent()[0].find(c.message), std::string::npos) << log.Recent()[0];
      EXPECT_NE(log.Recent()[0].find("left as it is"), std::string::npos) << log.Recent()[0];
      EXPECT_EQ(s.Read("level"), 0);
      s.Write("level", 2);
      s.Flush();
      s.Write("level", 3);
      s.Flush();
      EXPECT_EQ(s.Read("level"), 3) << "play goes on in memory";
    }
    // One line from loading and one for not saving, although there were two writes, two flushes
    // and a destructor.
    EXPECT_EQ(log.TotalLines(), 2u) << "not saving is said once: " << log.Recent().back();
    EXPECT_EQ(fs::symlink_status(path).type(), before.type()) << "the file was replaced";
    if (!contentBefore.empty()) {
      EXPECT_EQ(ReadFile(path), contentBefore);
    }
    for (const auto& e : fs::directory_iterator(dir.path))
      EXPECT_EQ(e.path().string().find(".tmp-"), std::string::npos) << e.path();
  }
}

TEST(Store, ALinkIsWrittenThroughToItsTarget) {
  TempDir dir;
  fs::create_directory(dir.path / "real");
  std::string target = dir.File("real/progress.json"), link = dir.File("progress.json");
  WriteFile(target, "{\"level\": 3}");
  // A relative target counts from the link's own folder, not from the folder the test runs in.
  fs::create_symlink("real/progress.json", link);  // relative, as people make them
  Log log;
  {
    ProgressStore s;
    s.AttachBackend(std::make_unique<FileStoreBackend>(link), log);
    EXPECT_EQ(s.Read("level"), 3);
    s.Write("level", 4);
  }
  EXPECT_EQ(log.TotalLines(), 0u) << log.Recent().front();
  // Renaming a finished file onto the link's path would replace the link, so the save has to find
  // the target first.
  EXPECT_TRUE(fs::is_symlink(link)) << "the link stays a link";
  EXPECT_EQ(nlohmann::json::parse(ReadFile(target))["level"], 4) << "and its target holds the save";
}

// Saves killed between writing the temporary file and renaming it leave "<file>.tmp-<pid>";
// the next launch removes those of processes that are gone, and nothing else.
TEST(Store, LeftoverTempFilesOfGoneProcessesAreRemoved) {
  TempDir dir;
  std::string path = dir.File("progress.json");
  WriteFile(path, "{\"level\": 5}");
  // The child exits at once and is waited for, which yields a process number that belonged to a
  // real process now gone.
  pid_t gone = ::fork();
  // _exit skips the exit handlers and buffered output the child inherited from the test program.
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string goneTemp = path + ".tmp-" + std::to_string(gone);
  // Each name misses one condition for removal: its process is alive, its ending is not a number,
  // it belongs to another file, or it is a damaged copy.
  const std::string kept[] = {path + ".tmp-" + std::to_string(::getppid()),  // a live process
                              path + ".tmp-12ab",
                              (dir.path / ("other.json.tmp-" + std::to_string(gone))).string(),
                              path + ".damaged-1"};
  // Holds a different level, and is cut short, so reading 5 below shows that the leftover was not
  // taken for the progress.
  WriteFile(goneTemp, "{\"level\": 6");
  for (const std::string& k : kept) WriteFile(k, "x");
  Log log;
  ProgressStore s;
  s.AttachBackend(std::make_unique<FileStoreBackend>(path), log);
  EXPECT_EQ(s.Read("level"), 5);
  EXPECT_FALSE(fs::exists(goneTemp));
  for (const std::string& k : kept) EXPECT_TRUE(fs::exists(k)) << k;
}

TEST(Store, EveryKeptCopyHasItsOwnName) {
  TempDir dir;
  std::string path = dir.File("progress.json");
  // The third text is damaged as a whole and moved aside; the others lose one key and are copied.
  // Both ways must share one numbering.
  const std::string texts[] = {"{\"level\": 4, \"a\": \"x\"}", "{\"level\": 4, \"b\": \"y\"}",
                               "{\"level\": 4", "{\"level\": 4, \"c\": 0.5}"};
  for (const std::string& t : texts) {
    WriteFile(path, t);
    Log log;
    ProgressStore s;
    s.AttachBackend(std::make_unique<FileStoreBackend>(path), log);
    ASSERT_EQ(log.TotalLines(), 1u);
  }
  // Copies are numbered from 1 in the order they were made, so copy 3 must hold texts[2]. A reused
  // name would have overwritten an earlier copy.
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(ReadFile(path + ".damaged-" + std::to_string(n)), texts[n - 1]) << "copy " << n;
}
