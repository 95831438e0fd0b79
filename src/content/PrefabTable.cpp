/*
 * Joins the families' rows into one table, finds rows by name and builds a placed item from its
 * row, overrides included.
 */
#include "content/PrefabTable.h"

namespace content {

const PrefabRows& PrefabTable() {
  // Built once on first use and not changed after, so the row pointers FindPrefab hands out stay
  // valid.
  static const PrefabRows rows = [] {
    PrefabRows all;
    for (PrefabRows (*family)() :
         {TrackPrefabRows, EncounterPrefabRows, FinalePrefabRows, RingCrowdPrefabRows, GunPrefabRows})
      for (PrefabRow& row : family()) all.push_back(std::move(row));
    return all;
  }();
  return rows;
}

const PrefabRow* FindPrefab(const std::string& name) {
  for (const PrefabRow& row : PrefabTable())
    if (row.name == name) return &row;
  return nullptr;
}

platform::SceneObject* BuildPrefab(const BuildContext& ctx, std::string& error) {
  const PrefabRow* row = FindPrefab(ctx.item.prefab);
  if (!row) {
    error = "unknown prefab \"" + ctx.item.prefab + "\"";
    return nullptr;
  }
  // The builder may record finds before the overrides are checked, so a refused item puts the old
  // ones back.
  LevelFinds before = ctx.finds;
  platform::SceneObject& made = row->build(ctx);
  error = ApplyOverrides(made, ctx.item.set, &ctx.level);
  if (!error.empty()) {
    ctx.finds = before;
    return nullptr;
  }
  return &made;
}

}  // namespace content
