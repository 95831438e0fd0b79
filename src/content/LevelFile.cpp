/*
 * Turns the JSON text of a level into a checked LevelSpec, or into one message about the first
 * mistake found. Checks run from the top of the document down; a failed one throws out of Checker,
 * and ParseLevel catches it and fills the error instead of the level. The prefab table decides
 * which prefab names exist and which extra fields an entry may carry. LoadLevelFile only adds the
 * reading of the file, while LevelPath and DataDir build path strings without touching the disk.
 */
#include "content/LevelFile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "content/PrefabTable.h"

namespace content {

namespace {
using nlohmann::json;

// Not derived from std::exception, so only a handler that names this type, as the one in
// ParseLevel does, catches it.
struct Failure {
  std::string message;
};

// Holds the prefix for its messages, so a check names only the field and the prefix says where it
// is.
class Checker {
 public:
  explicit Checker(std::string where) : where_(std::move(where)) {}

  [[noreturn]] void Fail(const std::string& what) const { throw Failure{where_ + ": " + what}; }

  // The fallback is returned without a range check; `lo` and `hi` bind only values that are
  // present, both ends included. A speed of 0.5 fails with "is 0.5, outside 1 to 40".
  float Number(const json& obj, const char* key, float fallback, float lo, float hi,
               bool required = false) const {
    if (!obj.contains(key)) {
      if (required) Fail(std::string("field \"") + key + "\" is missing");
      return fallback;
    }
    const json& v = obj[key];
    if (!v.is_number()) Fail(std::string("field \"") + key + "\" must be a number");
    double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) {
      std::ostringstream s;
      s << "field \"" << key << "\" is " << d << ", outside " << lo << " to " << hi;
      Fail(s.str());
    }
    return static_cast<float>(d);
  }

  int Integer(const json& obj, const char* key, int fallback, int lo, int hi) const {
    if (!obj.contains(key)) return fallback;
    const json& v = obj[key];
    // A number written as 5.0 is a floating-point value to the JSON library, so it is refused
    // although it is whole.
    if (!v.is_number_integer()) Fail(std::string("field \"") + key + "\" must be an integer");
    // Read as 64 bits so that a value too big for int, such as 3000000000, reaches the range check
    // intact instead of being narrowed first.
    auto i = v.get<int64_t>();
    if (i < lo || i > hi)
      Fail(std::string("field \"") + key + "\" is " + std::to_string(i) + ", outside " + std::to_string(lo) +
           " to " + std::to_string(hi));
    return static_cast<int>(i);
  }

  // Without this, a misspelt optional field would be ignored and its default used silently.
  // Callers make sure `obj` is an object first.
  void OnlyKeys(const json& obj, const std::set<std::string>& allowed) const {
    for (auto it = obj.begin(); it != obj.end(); ++it)
      if (!allowed.count(it.key())) Fail("unknown field \"" + it.key() + "\"");
  }

 private:
  std::string where_;
};

// Names match exactly, in lower case. No return is needed at the end because Fail never returns.
Theme ParseTheme(const Checker& c, const json& root) {
  if (!root.contains("theme")) return Theme::Snow;
  if (!root["theme"].is_string()) c.Fail("field \"theme\" must be a string");
  std::string t = root["theme"].get<std::string>();
  if (t == "snow") return Theme::Snow;
  if (t == "jungle") return Theme::Jungle;
  if (t == "purple") return Theme::Purple;
  if (t == "skyblue") return Theme::SkyBlue;
  c.Fail("field \"theme\" is \"" + t + "\", not one of snow, jungle, purple, skyblue");
}
}  // namespace

LevelLoad ParseLevel(const std::string& text, const std::string& file) {
  LevelLoad out;
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& e) {
    out.error = file + ": not valid JSON (" + e.what() + ")";
    return out;
  }
  try {
    Checker c(file);
    if (!root.is_object()) c.Fail("the level must be a JSON object");
    c.OnlyKeys(root, {"name", "length", "width", "theme", "speed", "squadStart", "steerSpeed", "cameraOffset",
                      "idleBotLoses", "items"});
    LevelSpec layout;
    layout.file = file;
    if (root.contains("name")) {
      if (!root["name"].is_string()) c.Fail("field \"name\" must be a string");
      layout.name = root["name"].get<std::string>();
    }
    // Length and width must be read before the items, whose positions are checked against them.
    layout.length = c.Number(root, "length", 200, 60, 2000, true);
    layout.width = c.Number(root, "width", 10, 4, 40);
    layout.theme = ParseTheme(c, root);
    layout.speed = c.Number(root, "speed", 8, 1, 40);
    layout.squadStart = c.Integer(root, "squadStart", 5, 1, 500);
    layout.steerSpeed = c.Number(root, "steerSpeed", 0.2f, 0.01f, 2);
    if (root.contains("cameraOffset")) {
      const json& v = root["cameraOffset"];
      if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        c.Fail("field \"cameraOffset\" must be an array of three numbers");
      layout.cameraOffset = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }
    if (root.contains("idleBotLoses")) {
      if (!root["idleBotLoses"].is_boolean()) c.Fail("field \"idleBotLoses\" must be true or false");
      layout.idleBotLoses = root["idleBotLoses"].get<bool>();
    }
    if (!root.contains("items") || !root["items"].is_array()) c.Fail("field \"items\" must be an array");
    int index = 0;
    for (const json& item : root["items"]) {
      std::string where = file + ": entry " + std::to_string(index);
      Checker ic(where);
      if (!item.is_object()) ic.Fail("must be an object");
      if (!item.contains("prefab") || !item["prefab"].is_string())
        ic.Fail("field \"prefab\" must be a string");
      PlacedItem p;
      p.entry = index;
      p.prefab = item["prefab"].get<std::string>();
      // Once the prefab's name is known, messages carry it as well as the zero-based index.
      Checker pc(where + " (" + p.prefab + ")");
      const PrefabRow* row = FindPrefab(p.prefab);
      if (!row) pc.Fail("unknown prefab \"" + p.prefab + "\"");
      // These four fields suit every prefab; others must be listed in its row. gunPost lists none,
      // so a "width" on it is an unknown field.
      std::set<std::string> fields = {"prefab", "x", "z", "set"};
      fields.insert(row->fields.begin(), row->fields.end());
      pc.OnlyKeys(item, fields);
      // x is measured from the middle of the track: a width of 10 allows -5 to 5.
      float half = layout.width / 2;
      p.z = pc.Number(item, "z", 0, 0, layout.length, true);
      p.x = pc.Number(item, "x", 0, -half, half);
      p.width = pc.Number(item, "width", 0, 0, layout.width);
      // A default json value is null, so this keeps `set` an object even when the entry has no
      // overrides.
      p.set = json::object();
      if (item.contains("set")) {
        if (!item["set"].is_object()) pc.Fail("field \"set\" must be an object of \"Class.field\": value");
        // Only the dot is checked here; whether the class and field exist is not.
        for (auto it = item["set"].begin(); it != item["set"].end(); ++it)
          if (it.key().find('.') == std::string::npos)
            pc.Fail("override \"" + it.key() + "\" must name Class.field");
        p.set = item["set"];
      }
      layout.items.push_back(std::move(p));
      ++index;
    }
    // Reached only when every entry has passed, so a failure never leaves a half-filled level in
    // the result.
    out.level = std::move(layout);
  } catch (const Failure& f) {
    out.error = f.message;
  }
  return out;
}

LevelLoad LoadLevelFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {std::nullopt, path + ": cannot be read"};
  std::stringstream ss;
  ss << in.rdbuf();
  return ParseLevel(ss.str(), path);
}

std::string LevelPath(const std::string& dataDir, int level) {
  char name[32];
  // Pads to two digits: level 3 gives "level03.json".
  std::snprintf(name, sizeof name, "level%02d.json", level);
  return dataDir + "/levels/" + name;
}

std::string DataDir() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("SQUADRUN_DATA"); env && *env) return env;
#ifdef SQUADRUN_DATA_DIR
  return SQUADRUN_DATA_DIR;
#else
  // Relative, so it depends on the working directory of the process.
  return "data";
#endif
}

}  // namespace content
