/*
 * Checks level files in two stages. ParseLevel turns text into a level or an error, and covers the
 * JSON itself, field ranges, unknown names and size limits; CheckLevelBuilds then tries a parsed
 * level's overrides against the prefabs they are meant for. The first test loads the twenty real
 * files, while the others feed in small texts and look for fragments of the message. Since
 * messages are matched by their wording and numbers, a change to a limit or a phrase has to be
 * made here as well.
 */
#include <gtest/gtest.h>

#include <map>

#include "content/LevelFile.h"
#include "content/Scenes.h"

TEST(LevelFiles, AllTwentyLoadAndBuild) {
  std::vector<content::LevelSpec> levels;
  std::vector<std::string> errors;
  bool ok = content::LoadAllLevels(content::DataDir(), levels, errors);
  // Each message is reported as its own failure before ok is checked, so one run shows all the
  // broken files.
  for (const auto& e : errors) ADD_FAILURE() << e;
  EXPECT_TRUE(ok);
  ASSERT_EQ(levels.size(), 20u);
  // Every level ends at a finish line or a finale, and the finales all take their turn: the
  // giant closes at least a third of the levels.
  std::map<std::string, int> endings;
  for (const auto& l : levels) {
    // The last matching item in list order wins, so a level that lists two endings counts only for
    // the later one.
    std::string end;
    for (const auto& item : l.items)
      if (item.prefab == "finishLine" || item.prefab == "stairFinale" || item.prefab == "giantArena" ||
          item.prefab == "archerFinish")
        end = item.prefab;
    EXPECT_FALSE(end.empty()) << l.file << " has no ending";
    // An archer level ends at the archer finish or the giant, which the gameplay manager completes.
    if (l.archers) {
      // An empty end passes this check; the one above has already reported it.
      EXPECT_NE(end, "finishLine") << l.file;
    }
    ++endings[end];
  }
  // Looking up a missing key in the map yields 0, so a finale that no level uses fails the
  // comparison.
  EXPECT_GE(endings["stairFinale"], 1);
  // A third of 20 levels is 6.67, hence 7.
  EXPECT_GE(endings["giantArena"], 7);
}

TEST(LevelFiles, MistakesNameTheFileTheEntryAndTheField) {
  struct Case {
    const char* text;
    const char* expect;  // every part must appear in the message
    const char* expect2;
  };
  // The numbers probe different limits. 1e400 is too large for a double, and its column 12 counts
  // from 1: the brace, the eight characters of the quoted name, the colon and the space take
  // columns 1 to 11. 1e39 fits a double but not a float, and must still be printed as 1e+39.
  // 18446744073709551615 is the largest unsigned 64-bit value and must appear unchanged, not
  // wrapped to a negative number.
  const Case cases[] = {
      {"{", "not valid JSON", "bad.json"},
      {"[]", "must be a JSON object", "bad.json"},
      {R"({"items": []})", "field \"length\" is missing", "bad.json"},
      {R"({"length": 10, "items": []})", "field \"length\" is 10", "outside 60"},
      {R"({"length": 100, "theme": "lava", "items": []})", "field \"theme\"", "lava"},
      {R"({"length": 100, "items": [{"prefab": "dragon", "z": 5}]})", "entry 0", "unknown prefab \"dragon\""},
      {R"({"length": 100, "items": [{"prefab": "hurdle", "z": "far"}]})", "entry 0 (hurdle)",
       "\"z\" must be a number"},
      {R"({"length": 100, "items": [{"prefab": "hurdle", "z": 5}, {"prefab": "hurdle", "z": 500}]})",
       "entry 1 (hurdle)", "field \"z\" is 500"},
      {R"({"length": 100, "width": 10, "items": [{"prefab": "hurdle", "z": 5, "x": 9}]})", "field \"x\" is 9",
       "entry 0"},
      {R"({"length": 100, "items": [{"prefab": "hurdle", "z": 5, "colour": 1}]})", "unknown field \"colour\"",
       "entry 0"},
      {R"({"length": 100, "style": "knights", "items": []})", "field \"style\"", "\"archers\""},
      {R"({"length": 100, "items": [{"prefab": "addGate", "z": 5, "set": {"spawnPlayers": 3}}]})",
       "must name Class.field", "entry 0 (addGate)"},
      {R"({"length": 1e400, "items": []})", "bad.json: the number 1e400 at line 1, column 12", "too large"},
      {R"({"length": 100, "cameraOffset": [0, 1e39, 0], "items": []})", "field \"cameraOffset\" [1] is 1e+39",
       "outside -100 to 100"},
      {R"({"length": 100, "squadStart": 18446744073709551615, "items": []})",
       "field \"squadStart\" is 18446744073709551615", "outside 1 to 500"},
      {R"({"length": 100, "items": [], "length": 200})", "the field \"length\" is given twice", "bad.json"},
      {R"({"length": 100, "items": [{"prefab": "hurdle", "z": 5, "z": 6}]})",
       "the field \"z\" is given twice", "bad.json"},
  };
  for (const Case& c : cases) {
    content::LevelLoad load = content::ParseLevel(c.text, "bad.json");
    // A refused text leaves level empty and puts the reason in error; the two fragments may appear
    // there in either order.
    EXPECT_FALSE(load.level) << c.text;
    EXPECT_NE(load.error.find(c.expect), std::string::npos) << load.error;
    EXPECT_NE(load.error.find(c.expect2), std::string::npos) << load.error;
  }
}

// A level cannot cost minutes or gigabytes: text nested without end, or more items than any
// level needs, are refused before anything is built.
TEST(LevelFiles, SizeLimitsAreRefusedWithTheirNumbers) {
  // Builds a level with n equal hurdles. The comma goes before every entry but the first, so the
  // list stays valid JSON for any n, 0 included.
  auto hurdles = [](size_t n) {
    std::string items;
    for (size_t i = 0; i < n; ++i) items += std::string(i ? "," : "") + R"({"prefab": "hurdle", "z": 50})";
    return R"({"length": 100, "items": [)" + items + "]}";
  };
  struct Case {
    std::string text;
    const char* expect;
  };
  // One entry over kMaxLevelItems must be reported as 401 against 400, so changing the constant
  // means changing this text. The 100 nested lists pass the limit of 64 on their own, before the
  // objects and the list around them are counted.
  const Case cases[] = {
      {hurdles(content::kMaxLevelItems + 1), "holds 401 entries, more than the 400 a level may place"},
      {R"({"length": 100, "items": [{"prefab": "hurdle", "z": 5, "set": {"A.b": )" + std::string(100, '[') +
           std::string(100, ']') + "}}]}",
       "nested deeper than 64 levels"},
  };
  for (const Case& c : cases) {
    content::LevelLoad load = content::ParseLevel(c.text, "big.json");
    EXPECT_FALSE(load.level);
    EXPECT_NE(load.error.find(c.expect), std::string::npos) << load.error;
    // With a start position of 0, rfind can match only at the beginning, so the message has to
    // open with the file name.
    EXPECT_EQ(load.error.rfind("big.json: ", 0), 0u) << load.error;
  }
  EXPECT_TRUE(content::ParseLevel(hurdles(content::kMaxLevelItems), "cap.json").level)
      << "exactly the cap is a level";
}

TEST(LevelFiles, OverridesAreCheckedAgainstThePrefab) {
  struct Case {
    const char* set;
    const char* expect;
  };
  // An empty expect marks an override that fits. 3000000000 is above 2147483647, the largest
  // 32-bit integer, and so fails on its type before its range matters. 10000 and -1000 are valid
  // integers and fail on the field's own range of 0 to 100, while 100 sits on that bound and
  // passes.
  const Case cases[] = {
      {R"({"AddPlayers.spawnPlayers": 12})", ""},
      {R"({"AddPlayers.spawnPlayers": "many"})", "field \"spawnPlayers\" expects an integer"},
      {R"({"AddPlayers.spawnPlayers": 3000000000})", "out of the 32-bit integer range"},
      {R"({"AddPlayers.speed": 3})", "has no field \"speed\""},
      {R"({"Formation.numberToStart": 3})", "the prefab has no Formation"},
      {R"({"AddPlayers.spawnPlayers": 18446744073709551615})", "is 18446744073709551615, out of the 32-bit"},
      {R"({"AddPlayers.spawnPlayers": 10000})", "10000 is outside 0 to 100"},
      {R"({"AddPlayers.spawnPlayers": -1000})", "-1000 is outside 0 to 100"},
      {R"({"AddPlayers.multiply": 6})", "6 is outside 0 to 5"},
      {R"({"AddPlayers.spawnPlayers": 100})", ""},
  };
  for (const Case& c : cases) {
    // The set text is pasted in as it stands, so each row must hold a complete JSON object.
    std::string text =
        std::string(R"({"length": 100, "items": [{"prefab": "addGate", "z": 5, "set": )") + c.set + "}]}";
    content::LevelLoad load = content::ParseLevel(text, "gate.json");
    // Even the wrong overrides must parse, because a value is compared with the prefab's fields
    // only in CheckLevelBuilds. The assertion also guards the dereference that follows.
    ASSERT_TRUE(load.level) << load.error;
    std::string err = content::CheckLevelBuilds(*load.level);
    if (std::string(c.expect).empty()) {
      EXPECT_EQ(err, "") << c.set;
    } else {
      EXPECT_NE(err.find(c.expect), std::string::npos) << err;
      // Entries are counted from 0, and the prefab's name follows in brackets, so the author of a
      // level can find the place.
      EXPECT_NE(err.find("gate.json: entry 0 (addGate)"), std::string::npos) << err;
    }
  }
}

TEST(LevelFiles, RingCrowdPrefabsTakeTheirOwnOverrides) {
  struct Case {
    const char* prefab;
    const char* set;
    const char* expect;
  };
  // CrowdEnemy and EnemyCrowd are different classes despite their names: enemyRing takes
  // CrowdEnemy.no, whereas standingRing takes EnemyCrowd.no and refuses the other.
  const Case cases[] = {
      {"enemyRing", R"({"CrowdEnemy.no": 12})", ""},
      {"enemyRingTwice", R"({"CrowdEnemy.no": "many"})", "field \"no\" expects an integer"},
      {"standingRing", R"({"EnemyCrowd.no": 30})", ""},
      {"standingRing", R"({"CrowdEnemy.no": 30})", "the prefab has no CrowdEnemy"},
      {"ringMultiplyGate", R"({"RingGate.multiply": 3})", ""},
      {"ringAddGate", R"({"RingGate.speed": 3})", "has no field \"speed\""},
  };
  for (const Case& c : cases) {
    std::string text =
        std::string(R"({"length": 100, "width": 16, "style": "archers", "items": [{"prefab": ")") + c.prefab +
        R"(", "z": 50, "set": )" + c.set + "}]}";
    content::LevelLoad load = content::ParseLevel(text, "ring.json");
    ASSERT_TRUE(load.level) << load.error;
    std::string err = content::CheckLevelBuilds(*load.level);
    if (std::string(c.expect).empty())
      EXPECT_EQ(err, "") << c.prefab << " " << c.set;
    else
      EXPECT_NE(err.find(c.expect), std::string::npos) << c.prefab << ": " << err;
  }
}
