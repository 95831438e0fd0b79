#include <gtest/gtest.h>

#include "content/LevelFile.h"
#include "content/Scenes.h"

TEST(LevelFiles, AllTwentyLoadAndBuild) {
  std::vector<content::LevelSpec> levels;
  std::vector<std::string> errors;
  bool ok = content::LoadAllLevels(content::DataDir(), levels, errors);
  for (const auto& e : errors) ADD_FAILURE() << e;
  EXPECT_TRUE(ok);
  ASSERT_EQ(levels.size(), 20u);
  for (const auto& l : levels) {
    bool finish = false;
    // An archer level ends at the archer finish, which the gameplay manager completes.
    const char* line = l.archers ? "archerFinish" : "finishLine";
    for (const auto& item : l.items) finish = finish || item.prefab == line;
    EXPECT_TRUE(finish) << l.file << " has no finish line";
  }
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
      {R"({"length": 100, "style": "knights", "items": []})", "field \"style\"", "\"archers\""},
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

TEST(LevelFiles, RingCrowdPrefabsTakeTheirOwnOverrides) {
  struct Case {
    const char* prefab;
    const char* set;
    const char* expect;
  };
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
