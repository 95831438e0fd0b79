#include <gtest/gtest.h>

#include <map>

#include "content/LevelFile.h"
#include "content/Scenes.h"

TEST(LevelFiles, AllTwentyLoadAndBuild) {
  std::vector<content::LevelSpec> levels;
  std::vector<std::string> errors;
  bool ok = content::LoadAllLevels(content::DataDir(), levels, errors);
  for (const auto& e : errors) ADD_FAILURE() << e;
  EXPECT_TRUE(ok);
  ASSERT_EQ(levels.size(), 20u);
  // Every level ends at a finish line or a finale, and the finales all take their turn: the
  // giant closes at least a third of the levels.
  std::map<std::string, int> endings;
  for (const auto& l : levels) {
    std::string end;
    for (const auto& item : l.items)
      if (item.prefab == "finishLine" || item.prefab == "stairFinale" || item.prefab == "giantArena")
        end = item.prefab;
    EXPECT_FALSE(end.empty()) << l.file << " has no ending";
    ++endings[end];
  }
  EXPECT_GE(endings["stairFinale"], 1);
  EXPECT_GE(endings["giantArena"], 7);
}

TEST(LevelFiles, MistakesNameTheFileTheEntryAndTheField) {
  struct Case {
    const char* text;
    const char* expect;  // every part must appear in the message
    const char* expect2;
  };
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
      {R"({"length": 100, "items": [{"prefab": "addGate", "z": 5, "set": {"spawnPlayers": 3}}]})",
       "must name Class.field", "entry 0 (addGate)"},
  };
  for (const Case& c : cases) {
    content::LevelLoad load = content::ParseLevel(c.text, "bad.json");
    EXPECT_FALSE(load.level) << c.text;
    EXPECT_NE(load.error.find(c.expect), std::string::npos) << load.error;
    EXPECT_NE(load.error.find(c.expect2), std::string::npos) << load.error;
  }
}

TEST(LevelFiles, OverridesAreCheckedAgainstThePrefab) {
  struct Case {
    const char* set;
    const char* expect;
  };
  const Case cases[] = {
      {R"({"AddPlayers.spawnPlayers": 12})", ""},
      {R"({"AddPlayers.spawnPlayers": "many"})", "field \"spawnPlayers\" expects an integer"},
      {R"({"AddPlayers.spawnPlayers": 3000000000})", "out of the 32-bit integer range"},
      {R"({"AddPlayers.speed": 3})", "has no field \"speed\""},
      {R"({"Formation.numberToStart": 3})", "the prefab has no Formation"},
  };
  for (const Case& c : cases) {
    std::string text =
        std::string(R"({"length": 100, "items": [{"prefab": "addGate", "z": 5, "set": )") + c.set + "}]}";
    content::LevelLoad load = content::ParseLevel(text, "gate.json");
    ASSERT_TRUE(load.level) << load.error;
    std::string err = content::CheckLevelBuilds(*load.level);
    if (std::string(c.expect).empty()) {
      EXPECT_EQ(err, "") << c.set;
    } else {
      EXPECT_NE(err.find(c.expect), std::string::npos) << err;
      EXPECT_NE(err.find("gate.json: entry 0 (addGate)"), std::string::npos) << err;
    }
  }
}
