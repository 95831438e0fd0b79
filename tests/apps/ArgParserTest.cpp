/*
 * Runs a table-driven command-line reader over short word lists. ReadLine builds a parser over a
 * Read record, parses the words, and leaves the values in the record and the first fault in a
 * string. The first test takes a fresh record for each row, so a row's expected level and seed
 * start from the defaults 0 and 1. The second test keeps one record across two lines, so values
 * from the first line are still there when the second is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/ArgParser.h"

namespace {

struct Read {
  // 0 lies outside the 1 to 20 that --level accepts, so a level still at 0 shows that none was
  // stored.
  int level = 0;
  uint64_t seed = 1;
  double seconds = 300;
  std::string store, input;
  bool autoplay = false;
};

// The table the executables use, in small: every kind of option once.
bool ReadLine(std::vector<std::string> words, Read& r, std::string& error, bool web = false) {
  words.insert(words.begin(), "prog");
  std::vector<char*> argv;
  // The pointers lead into the strings held by words, so the program name must be inserted before
  // this loop and the vector must not change until Parse returns.
  for (std::string& w : words) argv.push_back(w.data());
  return sim::ArgParser(web ? "setting" : "argument", web)
      .Number("--level", 1, 20, "a level from 1 to 20", r.level)
      .Number("--seed", 0, 1LL << 62, "a non-negative integer", r.seed)
      .Number("--max-seconds", 1, 36000, "whole seconds from 1 to 36000", r.seconds)
      .Text("--store", "a file path", r.store)
      .Text("--input", "a file of pointer events", r.input, true)
      .Switch("--autoplay", r.autoplay)
      .Parse(static_cast<int>(argv.size()), argv.data(), error);
}

}  // namespace

TEST(ArgParser, ReadsEachKindOfOptionAndNamesTheFirstFault) {
  struct Case {
    std::vector<std::string> words;
    bool web;
    const char* error;  // empty: read
    int level;
    uint64_t seed;
  };
  // Words take effect from left to right: --level 3 then 7 ends at 7, and --level 2 before --fast
  // keeps the 2 although the line fails. The seed 4611686018427387904 is 1 << 62, the upper bound
  // itself, so the bound is included.
  const Case cases[] = {
      {{}, false, "", 0, 1},
      {{"--level", "5", "--seed", "4611686018427387904", "--autoplay"}, false, "", 5, 1ULL << 62},
      {{"--level", "3", "--level", "7"}, false, "", 7, 1},
      {{"--level"}, false, "--level takes a level from 1 to 20", 0, 1},
      {{"--level", "21"}, false, "--level takes a level from 1 to 20", 0, 1},
      {{"--level", "5x"}, false, "--level takes a level from 1 to 20", 0, 1},
      {{"--level", ""}, false, "--level takes a level from 1 to 20", 0, 1},
      {{"--seed", "-1"}, false, "--seed takes a non-negative integer", 0, 1},
      {{"--max-seconds", "0"}, false, "--max-seconds takes whole seconds from 1 to 36000", 0, 1},
      {{"--store", ""}, false, "--store takes a file path", 0, 1},
      {{"--store"}, false, "--store takes a file path", 0, 1},
      {{"--level", "2", "--fast"}, false, "unknown argument \"--fast\"", 2, 1},
      {{"level", "2"}, false, "unknown argument \"level\"", 0, 1},
      // The web page's settings: named as its address names them.
      {{"--level", "0"}, true, "level takes a level from 1 to 20", 0, 1},
      {{"--fast"}, true, "unknown setting \"--fast\"", 0, 1},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& w : c.words) line += w + " ";
    SCOPED_TRACE(line);
    Read r;
    std::string error;
    bool ok = ReadLine(c.words, r, error, c.web);
    // An empty expected text makes !*c.error true, so a row without a message must also return
    // true.
    EXPECT_EQ(ok, !*c.error);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(r.level, c.level) << "a value is kept only once read whole";
    EXPECT_EQ(r.seed, c.seed);
  }
}

TEST(ArgParser, TextValuesAndSwitches) {
  Read r;
  std::string error;
  // A value that looks like an option is still the value of the one before it.
  ASSERT_TRUE(ReadLine({"--store", "--autoplay", "--max-seconds", "90", "--input", ""}, r, error)) << error;
  EXPECT_EQ(r.store, "--autoplay");
  EXPECT_FALSE(r.autoplay);
  EXPECT_EQ(r.seconds, 90.0);
  EXPECT_EQ(r.input, "") << "an empty text where one is allowed";
  ASSERT_TRUE(ReadLine({"--autoplay", "--input", "moves.json"}, r, error)) << error;
  EXPECT_TRUE(r.autoplay);
  EXPECT_EQ(r.input, "moves.json");
}
