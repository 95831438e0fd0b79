/*
 * Builds enemy squads and tower sieges as object trees under a level and wires their triggers to
 * each other and to the leader rig. FindEncounterLinks collects the rig's objects, and the table
 * rows pass them with the placed item to MakeEnemySquad or MakeTowerSiege. Each encounter's root
 * sits at the item's z, with its gates at negative z, so a squad running up the track meets them
 * in order before the enemy. Parts meant for later start disabled or inactive and are handed to
 * the behaviours that work with them. The layer rules have to be set on the same runtime for the
 * enemies and gates to ignore each other.
 */
#include "content/EncounterPrefabs.h"

#include "content/PrefabParts.h"
#include "content/PrefabTable.h"
#include "content/Sounds.h"
#include "game/control/FollowWorld.h"
#include "game/control/FollowWorldForEnemy.h"
#include "game/control/RunningPlayer.h"
#include "game/encounters/CallOnContact.h"
#include "game/encounters/CrowdEnemyText.h"
#include "game/encounters/EnemyController.h"
#include "game/encounters/FormationForEnemy.h"
#include "game/encounters/OnTriggerActivateFightTrigger.h"
#include "game/encounters/OnTriggerCrowdEnemyFight.h"
#include "game/encounters/OnTriggerDeath.h"
#include "game/encounters/OnTriggerEnableTower.h"
#include "game/encounters/OnTriggerHurdle.h"
#include "game/encounters/OnTriggerStartFight.h"
#include "game/encounters/SiegeSetup.h"
#include "game/encounters/TowerController.h"
#include "game/encounters/TowerFightTrigger.h"
#include "game/encounters/VolumePulse.h"
#include "game/ranged/EnemySHootingController.h"
#include "game/ranged/LandingArrow.h"
#include "game/ranged/LauncherShootingEnemy.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/SkinnedMesh.h"
#include "platform/audio/SoundSource.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/render/MeshShape.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace content {

using platform::MeshShape;
using platform::Runtime;
using platform::SceneObject;
using platform::ShapeKind;
using platform::TriggerVolume;
using platform::Vec3;

void SetUpEncounterLayers(Runtime& rt) {
  // Collisions are switched per pair of layers, not per object. New encounter parts only need the
  // right layer, as Gate and MakeEnemyRunnerTemplate set it.
  platform::PhysicsWorld& w = rt.Physics();
  // Enemy runners of one squad never meet, and the triggers they stand in only watch runners.
  w.SetLayerCollision(kLayerEnemy, kLayerEnemy, false);
  w.SetLayerCollision(kLayerEnemy, kLayerEncounter, false);
  // Gates of neighbouring encounters may overlap; with this pair off they do not react to one
  // another.
  w.SetLayerCollision(kLayerEncounter, kLayerEncounter, false);
}

// Looks the objects up by name once, so the rig must exist before this runs. Whatever is not found
// stays null and is copied as null into each encounter built from these links.
EncounterLinks FindEncounterLinks(Runtime& rt) {
  EncounterLinks l;
  l.squad = rt.FindObject("Squad");
  // The leader stays null both when the object is missing and when it carries no RunningPlayer.
  if (SceneObject* leader = rt.FindObject("Leader")) l.leader = leader->GetComponent<game::RunningPlayer>();
  l.towerPos = rt.FindObject("TowerPos");
  return l;
}

namespace {

// A trigger across the track, short of the side walls so it never reports them.
SceneObject& Gate(Runtime& rt, SceneObject& parent, const char* name, float z, float depth,
                  const LevelSpec& layout) {
  // The gate is centred on z and reaches half its depth each way: z -10 with depth 4 covers -12 to
  // -8 relative to the parent.
  SceneObject& t = rt.CreateObject(name, &parent);
  t.SetLayer(kLayerEncounter);
  t.SetLocalPosition({0, 0, z});
  Box(t, {0, 1, 0}, {layout.width - 0.4f, 2, depth});
  return t;
}

// A counter over an encounter; a world-anchored label follows it on screen.
platform::TextLabel& Counter(Runtime& rt, SceneObject& parent, const char* name, Vec3 at, const char* text) {
  SceneObject& o = rt.CreateObject(name, &parent);
  o.SetLocalPosition(at);
  auto& label = o.AddComponent<platform::TextLabel>(text);
  label.fontSize = 40;
  // On screen over its encounter: every level's anchor is this counter's own spot.
  o.AddComponent<platform::UiRect>().sizeDelta = {140, 60};
  auto& follow = o.AddComponent<game::FollowWorldForEnemy>();
  // Twenty entries all point at the counter itself, so an index from 0 to 19 gives the same
  // anchor.
  follow.offsetsLevels.assign(20, &o);
  return label;
}

}  // namespace

// Creates a new template on each call. MakeEnemySquad calls it per squad, so changing one squad's
// template leaves the others alone.
SceneObject& MakeEnemyRunnerTemplate(Runtime& rt, const Effects& fx) {
  SceneObject& r = rt.CreateTemplate("EnemyRunner");
  r.SetTag("Enemy");
  r.SetLayer(kLayerEnemy);
  auto& controller = r.AddComponent<game::EnemyController>();
  controller.SetEnabled(false);
  auto& nav = r.AddComponent<platform::NavAgent>();
  nav.speed = 7;
  // Small, so the separation of agents never holds an enemy off the runner it runs into.
  nav.radius = 0.1f;
  nav.SetEnabled(false);
  r.AddComponent<platform::AnimationController>().SetBool("isIdle", true);
  // The centre is at half the height, so the capsule stands on the ground.
  r.AddComponent<TriggerVolume>().SetCapsule({0, 0.7f, 0}, 0.45f, 1.4f);
  auto& death = r.AddComponent<game::OnTriggerDeath>();
  death.dieParticleEnemy = fx.splash;
  death.dieParticlePlayer = fx.burst;
  death.splashpaintPlayer = fx.groundSplash;
  death.splashpaintEnemy = fx.groundSplash;
  auto& mesh = r.AddComponent<platform::SkinnedMesh>();
  mesh.shape = "humanoid";
  mesh.colour = {0.9f, 0.2f, 0.2f};
  return r;
}

// For an item at z 100 the approach gate is at 84, the speed gate covers 88 to 92 and the fight
// volume 94 to 97. Only the enemies and their counter follow item.x; the gates stay centred on the
// track.
SceneObject& MakeEnemySquad(Runtime& rt, SceneObject& level, const PlacedItem& item, const LevelSpec& layout,
                            const Effects& fx, const EncounterLinks& links, bool inactive) {
  SceneObject& root = rt.CreateObject(inactive ? "SecondEnemySquad" : "EnemySquad", &level);
  root.SetLocalPosition({0, 0, item.z});
  // Switched off before the children are added, so the whole subtree is built under an inactive
  // root.
  if (inactive) root.SetActive(false);

  SceneObject& crowdEnemy = rt.CreateObject("CrowdEnemy", &root);
  crowdEnemy.SetLocalPosition({item.x, 0, 0});
  // The squad's first child is not a runner: its standard.
  SceneObject& standard = rt.CreateObject("Standard", &crowdEnemy);
  // It has to be created before anything else is parented to CrowdEnemy, or it loses its place as
  // first child.
  Shape(standard, ShapeKind::Cylinder, {0.12f, 2.4f, 0.12f}, {0.5f, 0.1f, 0.1f}, "enemyStandard",
        {0, 1.2f, 0});
  auto& formation = crowdEnemy.AddComponent<game::FormationForEnemy>();
  formation.agentsToSPawnOnStart = 10;
  formation.radiusFactor = 0.33f;
  formation.angleFactor = 1;
  formation.runnerTemplate = &MakeEnemyRunnerTemplate(rt, fx);

  SceneObject& fight = Gate(rt, root, "FightVolume", -4.5f, 3, layout);
  // Gate has already added the TriggerVolume through Box, so the pulse works on the fight volume
  // itself.
  fight.AddComponent<game::VolumePulse>().volume = fight.GetComponent<TriggerVolume>();
  auto& onFight = fight.AddComponent<game::OnTriggerCrowdEnemyFight>();
  onFight.crowdEnemy = &crowdEnemy;
  onFight.crowd = links.squad;

  SceneObject& speed = Gate(rt, root, "SpeedTrigger", -10, 4, layout);
  // Starts inactive and is handed to the approach trigger below, which the squad reaches first.
  speed.SetActive(false);
  speed.AddComponent<game::OnTriggerStartFight>()._runningPlayer = links.leader;

  SceneObject& approach = Gate(rt, root, "ApproachTrigger", -16, 1, layout);
  auto& onApproach = approach.AddComponent<game::OnTriggerActivateFightTrigger>();
  onApproach.crowdEnemy = &crowdEnemy;
  onApproach.fightTrigger = &speed;
  // The dying loop sounds from the moment the squads meet until the leader runs on.
  auto& dyingCue = fight.AddComponent<game::CallOnContact>();
  dyingCue.target = &onApproach;
  // The cue sits on the fight volume but calls a method of the approach trigger's behaviour. The
  // call goes by name, so the unusual spelling must match the method exactly.
  dyingCue.method = "CallFUnction";

  platform::TextLabel& label = Counter(rt, root, "EnemyCounter", {item.x, 3, 0}, "0");
  label.Owner().AddComponent<game::CrowdEnemyText>().text = &label;
  return root;
}

SceneObject& MakeTowerSiege(Runtime& rt, SceneObject& level, const PlacedItem& item, const LevelSpec& layout,
                            const Effects& fx, const EncounterLinks& links) {
  SceneObject& root = rt.CreateObject("TowerSiege", &level);
  root.SetLocalPosition({0, 0, item.z});

  SceneObject& tower = rt.CreateObject("Tower", &root);
  tower.SetTag("Tower");
  tower.SetLocalPosition({item.x, 0, 0});
  // The trigger box matches the drawn cylinder, from the floor to 6, which is the height the
  // archers stand at.
  Box(tower, {0, 3, 0}, {3, 6, 3});
  Shape(tower, ShapeKind::Cylinder, {3, 6, 3}, {0.55f, 0.45f, 0.35f}, "tower", {0, 3, 0});
  tower.AddComponent<platform::AnimationController>().SetEnabled(false);
  auto& controller = tower.AddComponent<game::TowerController>();
  // The counter is a child of the tower, so it moves with it, two units above the archers' feet.
  controller.text = &Counter(rt, tower, "TowerCounter", {0, 8, 0}, "40");

  // The archers on the tower's top shoot at the squad while the leader's shooting flag is up.
  for (int side = -1; side <= 1; side += 2) {
    SceneObject& archer = rt.CreateObject(side < 0 ? "ArcherLeft" : "ArcherRight", &tower);
    // The arrow template below has no parent, so its start repeats this offset one unit higher;
    // move one and the other must follow. With item.x 2 and item.z 50, the left arrow starts at
    // 1.1, 7, 50.
    archer.SetLocalPosition({side * 0.9f, 6, 0});
    // Turned to face back down the track, where the squad comes from.
    archer.SetEulerAngles({0, 180, 0});
    auto& mesh = archer.AddComponent<platform::SkinnedMesh>();
    mesh.colour = {0.6f, 0.15f, 0.5f};
    // Idle until the squad comes in range of the tower, then in their attack cycle.
    archer.AddComponent<platform::AnimationController>();
    archer.AddComponent<game::EnemySHootingController>();
    auto& launcher = archer.AddComponent<game::LauncherShootingEnemy>();
    // The two archers get different timers so that they do not act in step.
    launcher.timer = side < 0 ? 1.7f : 1.2f;
    launcher.target = links.squad;
    SceneObject& arrow = rt.CreateTemplate("Arrow");
    // Levels are built at the origin, so the level's local placement is the world placement.
    arrow.SetPosition(
        level.TransformPoint(root.LocalPosition() + tower.LocalPosition() + Vec3{side * 0.9f, 7, 0}));
    Shape(arrow, ShapeKind::Cylinder, {0.06f, 0.06f, 1.0f}, {0.3f, 0.2f, 0.1f}, "arrow");
    arrow.AddComponent<platform::Body>().useGravity = false;
    arrow.AddComponent<game::LandingArrow>();
    // Body must be added to the arrow before this lookup, or there is nothing to hand to the
    // launcher.
    launcher.arrow2 = arrow.GetComponent<platform::Body>();
  }

  SceneObject& hurdle = rt.CreateObject("TowerHurdle", &root);
  hurdle.SetLocalPosition({item.x, 0, 0});
  auto& hurdleVolume = Box(hurdle, {0, 3, 0}, {3, 6, 3});
  // The volume and its behaviour are both off, so the hurdle needs both enabled before it can act.
  // It fills the same space as the tower but hangs off the root, so it does not depend on the
  // tower object.
  hurdleVolume.SetEnabled(false);
  auto& killer = hurdle.AddComponent<game::OnTriggerHurdle>();
  killer.splash = fx.splash;
  killer.groundSplash = fx.groundSplash;
  killer.SetEnabled(false);

  // Reaches past the tower's front, where the storming runners crowd.
  SceneObject& siege = Gate(rt, root, "SiegeTrigger", -4, 8, layout);
  // The siege gate covers z -8 to 0 while the tower's front face is at -1.5, so runners pressed
  // against the tower are still inside it.
  siege.AddComponent<game::VolumePulse>().volume = siege.GetComponent<TriggerVolume>();
  auto& siegeSound = siege.AddComponent<platform::SoundSource>();
  siegeSound.clip = Clip("drums");
  siegeSound.loop = true;
  // The loop starts disabled, and the siege trigger receives it as its audio.
  siegeSound.SetEnabled(false);
  auto& trigger = siege.AddComponent<game::TowerFightTrigger>();
  trigger.crowd = links.squad;
  trigger.tower = &tower;
  trigger.particle = fx.confetti;
  trigger.towerHurdle = &killer;
  trigger.audio = &siegeSound;

  SceneObject& signal = Gate(rt, root, "ArchersSignal", -30, 1, layout);
  // At z -30 this comes well before the siege gate begins at -8, so the squad crosses the signal
  // first.
  signal.AddComponent<game::OnTriggerEnableTower>();

  // The rig has one TowerPos shared by all sieges, so each root carries a setup that pairs it with
  // its own tower.
  auto& setup = root.AddComponent<game::SiegeSetup>();
  setup.towerPos = links.towerPos;
  setup.tower = &tower;
  return root;
}

PrefabRows EncounterPrefabRows() {
  return {
      {"enemySquad",
       {"width"},
       [](const BuildContext& c) -> SceneObject& {
         return MakeEnemySquad(c.rt, c.level, c.item, c.layout, c.fx, c.links, false);
       }},
      // Built switched off; the gameplay manager brings it in later.
      {"secondEnemySquad",
       {"width"},
       [](const BuildContext& c) -> SceneObject& {
         SceneObject& squad = MakeEnemySquad(c.rt, c.level, c.item, c.layout, c.fx, c.links, true);
         // Only the first such squad is recorded; further ones are still built inactive but do not
         // replace it.
         if (!c.finds.secondEnemySquad) c.finds.secondEnemySquad = &squad;
         return squad;
       }},
      {"tower",
       {"width"},
       [](const BuildContext& c) -> SceneObject& {
         return MakeTowerSiege(c.rt, c.level, c.item, c.layout, c.fx, c.links);
       }},
  };
}

}  // namespace content
