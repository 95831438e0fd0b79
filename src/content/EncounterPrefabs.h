// Encounter prefabs: an enemy squad with its approach, speed and fight triggers and its counter,
// and a tower siege with its archers, signal, siege trigger and hurdle.
#pragma once

#include "content/LevelFile.h"
#include "content/Prefabs.h"
#include "platform/core/Behaviour.h"

namespace content {

// Encounter triggers sit on their own layer so the enemy runners standing in them stay quiet.
inline constexpr int kLayerEncounter = 10;
void SetUpEncounterLayers(platform::Runtime& rt);

// The rig objects an encounter is wired to; any may be null (a scratch build of a level).
struct EncounterLinks {
  platform::SceneObject* squad = nullptr;
  game::RunningPlayer* leader = nullptr;
  // The point the runners storm; moved onto the tower of the level being played.
  platform::SceneObject* towerPos = nullptr;
};
// Finds the rig's objects by the names the leader rig gives them.
EncounterLinks FindEncounterLinks(platform::Runtime& rt);

// The enemy runner template: tag "Enemy", capsule, agent and controller off until the fight.
platform::SceneObject& MakeEnemyRunnerTemplate(platform::Runtime& rt, const Effects& fx);

// An enemy squad `item.z` down the track: the squad (10 runners unless overridden), its
// counter, and in front of it the approach trigger, the speed trigger and the fight volume.
// `inactive` builds it switched off, to be brought in later as a level's second crowd.
platform::SceneObject& MakeEnemySquad(platform::Runtime& rt, platform::SceneObject& level,
                                      const PlacedItem& item, const LevelSpec& layout, const Effects& fx,
                                      const EncounterLinks& links, bool inactive);

// A tower siege at `item.z`: the tower (health 40 unless overridden) with its counter and two
// archers, the archers' signal well before it, the siege trigger just before it and the
// tower's hurdle, off until the squad proves too small.
platform::SceneObject& MakeTowerSiege(platform::Runtime& rt, platform::SceneObject& level,
                                      const PlacedItem& item, const LevelSpec& layout, const Effects& fx,
                                      const EncounterLinks& links);

}  // namespace content
