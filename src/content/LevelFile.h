// Level files: the track of one level as placed prefabs. Loading validates every entry and names
// the file, the entry and the field of any mistake.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Vec.h"

namespace content {

enum class Theme { Snow = 0, Jungle = 1, Purple = 2, SkyBlue = 3 };

// One prefab placed on the track.
struct PlacedItem {
  std::string prefab;
  float x = 0;
  float z = 0;
  float width = 0;     // 0: the prefab's own width
  nlohmann::json set;  // "Class.field": value overrides, an object (possibly empty)
  int entry = 0;       // index in the file's "items", for messages
};

struct LevelSpec {
  std::string file;
  std::string name;
  float length = 200;
  float width = 10;
  Theme theme = Theme::Snow;
  float speed = 8;
  int squadStart = 5;
  float steerSpeed = 0.2f;
  platform::Vec3 cameraOffset{0, 9, -10};
  // What the level's design expects of a player who never steers.
  bool idleBotLoses = false;
  std::vector<PlacedItem> items;
};

struct LevelLoad {
  std::optional<LevelSpec> level;
  std::string error;  // "file: entry 3 (hurdle): field \"x\" ..." when level is empty
};

// Parses and validates one level from text; `file` names it in messages.
LevelLoad ParseLevel(const std::string& text, const std::string& file);
// Reads and parses a file.
LevelLoad LoadLevelFile(const std::string& path);
// The path of level N (1 to 20) under the data folder.
std::string LevelPath(const std::string& dataDir, int level);
// The data folder: $SQUADRUN_DATA when set, else the one the build knows.
std::string DataDir();

}  // namespace content
