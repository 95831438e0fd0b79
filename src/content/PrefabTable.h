// The prefabs a level file may place, one row each: the name an entry gives in "prefab", the
// fields such an entry may carry beside "prefab", "x", "z" and "set", and the builder that
// makes it. The level loader checks entries against these rows; the scene builder builds them.
//
// To add a prefab: write its builder in its family's file and add its row to that file's list:
//   track pieces  TrackProps.cpp        TrackPrefabRows()
//   encounters    EncounterPrefabs.cpp  EncounterPrefabRows()
//   finales       FinalePrefabs.cpp     FinalePrefabRows()
//   ring crowds   RingCrowdPrefabs.cpp  RingCrowdPrefabRows()
//   guns          GunPrefabs.cpp        GunPrefabRows()
// Nothing else changes: PrefabTable() concatenates the families. Whatever the gameplay manager
// must learn of a built prefab, the builder records in `ctx.finds` (add a field to LevelFinds
// for a new kind). A new family is one more file, one declaration below and one line in
// PrefabTable().
#pragma once

#include <string>
#include <vector>

#include "content/EncounterPrefabs.h"
#include "content/LevelFile.h"
#include "content/Prefabs.h"

namespace content {

// What the gameplay manager must know of the prefabs built into one level.
struct LevelFinds {
  // The crowd the gameplay manager brings in later; the first one placed.
  platform::SceneObject* secondEnemySquad = nullptr;
};

// Everything a builder may use. `rig` is null while a level is checked on a scratch runtime.
struct BuildContext {
  platform::Runtime& rt;
  platform::SceneObject& level;
  const PlacedItem& item;
  const LevelSpec& layout;
  const Effects& fx;
  const EncounterLinks& links;
  const LeaderRig* rig;
  LevelFinds& finds;
};

using PrefabBuilder = platform::SceneObject& (*)(const BuildContext& ctx);

struct PrefabRow {
  std::string name;
  std::vector<std::string> fields;  // entry fields beyond the ones every prefab takes
  PrefabBuilder build = nullptr;
};
using PrefabRows = std::vector<PrefabRow>;

// Each family's rows, defined in the family's file.
PrefabRows TrackPrefabRows();
PrefabRows EncounterPrefabRows();
PrefabRows FinalePrefabRows();
PrefabRows RingCrowdPrefabRows();
PrefabRows GunPrefabRows();

// All rows, family after family.
const PrefabRows& PrefabTable();
// The row of a prefab name; null for a name no family knows.
const PrefabRow* FindPrefab(const std::string& name);

// Builds the placed prefab `ctx.item` under `ctx.level` and applies its overrides: the object
// made, or null with `error` set (and `ctx.finds` left as it was).
platform::SceneObject* BuildPrefab(const BuildContext& ctx, std::string& error);

}  // namespace content
