/*
 * Builds the ring crowds of the archer levels: the player's crowd, enemy rings to fight, standing
 * guards, gates and the finish. The fight itself is left to the components; the code here creates
 * the objects, lays out triggers and hands the components their references. An enemy ring looks up
 * the leader, the player's crowd and the fighting manager, so those should exist before it is
 * built. WireArcherControls comes last, when the rings are in the level, to give their fight
 * components the button and controller.
 */
#include "content/RingCrowdPrefabs.h"

#include "content/EncounterPrefabs.h"
#include "content/PrefabParts.h"
#include "content/PrefabTable.h"
#include "content/archers/ArcherFight.h"
#include "content/archers/CompleteOnContact.h"
#include "content/archers/CrowdKeeper.h"
#include "content/archers/FollowLeader.h"
#include "content/archers/RingGate.h"
#include "content/archers/RingHazard.h"
#include "content/archers/SecondFightTrigger.h"
#include "content/archers/StoreCounter.h"
#include "game/StoreKeys.h"
#include "game/control/DragController.h"
#include "game/control/FollowWorldForEnemy.h"
#include "game/control/FollowWorldSized.h"
#include "game/ranged/FIghtManager.h"
#include "game/ranged/KillEnemyByArrow.h"
#include "game/ranged/KillPlayerByArrow.h"
#include "game/ranged/LandingArrow.h"
#include "game/ringcrowd/Crowd.h"
#include "game/ringcrowd/CrowdEnemy.h"
#include "game/ringcrowd/EnemyCrowd.h"
#include "game/ringcrowd/FightingManager.h"
#include "game/ringcrowd/MeshRendererComponents.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/SkinnedMesh.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/render/MeshShape.h"
#include "platform/ui/FillBar.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace content {

using platform::MeshShape;
using platform::Runtime;
using platform::SceneObject;
using platform::ShapeKind;
using platform::TriggerVolume;
using platform::Vec3;

// Arrows ignore one another and the encounter layer, where the fight triggers, gates and finish
// below are put, so a shot flying through one sets nothing off. Arrows against runners and enemies
// are left as they are.
void SetUpRingCrowdLayers(Runtime& rt) {
  platform::PhysicsWorld& w = rt.Physics();
  w.SetLayerCollision(kLayerArrow, kLayerArrow, false);
  w.SetLayerCollision(kLayerArrow, kLayerEncounter, false);
  w.SetLayerCollision(kLayerArrow, kLayerDefault, false);
  // An arrow that misses goes into the snow: the ground would hold it up in view.
  w.SetLayerCollision(kLayerArrow, kLayerGround, false);
}

namespace {

// An archer stands half its height above the ring it is laid out on, so its drawn parts and its
// volume sit half a unit lower on its object.
constexpr float kStand = 0.5f;

SceneObject& MakeArrowTemplate(Runtime& rt, const char* name, bool players) {
  SceneObject& a = rt.CreateTemplate(name);
  a.SetLayer(kLayerArrow);
  Vec3 shaft = players ? Vec3{0.35f, 0.25f, 0.15f} : Vec3{0.25f, 0.1f, 0.1f};
  Shape(a, ShapeKind::Box, {0.06f, 0.06f, 0.9f}, shaft, "arrow");
  // The head in front shows which way it flies.
  Shape(a, ShapeKind::Box, {0.12f, 0.12f, 0.18f}, {0.85f, 0.85f, 0.9f}, "arrowHead", {0, 0, 0.5f});
  a.AddComponent<platform::Body>().useGravity = false;
  a.AddComponent<TriggerVolume>().SetBox({0, 0, 0}, {0.2f, 0.2f, 1.0f});
  if (players)
    a.AddComponent<game::KillEnemyByArrow>();
  else
    a.AddComponent<game::KillPlayerByArrow>();
  a.AddComponent<game::LandingArrow>();
  return a;
}

// A counter and a gauge pinned over an enemy ring crowd.
platform::FillBar& EnemyCounter(Runtime& rt, SceneObject& parent) {
  SceneObject& o = rt.CreateObject("EnemyRingCounter", &parent);
  o.SetLocalPosition({0, 4.5f, 0});
  auto& label = o.AddComponent<platform::TextLabel>("0");
  label.fontSize = 40;
  o.AddComponent<platform::UiRect>().sizeDelta = {140, 60};
  auto& follow = o.AddComponent<game::FollowWorldForEnemy>();
  // Twenty entries all naming the counter itself, so an index from 0 to 19 finds the same anchor.
  follow.offsetsLevels.assign(20, &o);
  auto& counter = o.AddComponent<StoreCounter>();
  counter.key = game::keys::kEnemiesTotalCount;
  counter.text = &label;
  SceneObject& g = rt.CreateObject("EnemyGauge", &o);
  auto& r = g.AddComponent<platform::UiRect>();
  r.anchorMin = r.anchorMax = {0.5f, 0};
  r.anchoredPosition = {0, -8};
  r.sizeDelta = {120, 12};
  auto& bar = g.AddComponent<platform::FillBar>();
  bar.colour = {0.9f, 0.2f, 0.15f};
  return bar;
}

// The frame on the ground around the arrow fight, from `back` to `front` along the track.
SceneObject& FightBox(Runtime& rt, SceneObject& parent, float xShift, float width, float back, float front) {
  SceneObject& box = rt.CreateObject("FightBox", &parent);
  // Starts hidden; the fight trigger and the fight managers are handed this object.
  box.SetActive(false);
  const Vec3 colour{1, 0.55f, 0.1f};
  float mid = (back + front) / 2, depth = front - back;
  // Each pass makes one long side and one cross bar: -1 gives left and back, 1 gives right and
  // front.
  for (int side = -1; side <= 1; side += 2) {
    SceneObject& s = rt.CreateObject(side < 0 ? "FightBoxLeft" : "FightBoxRight", &box);
    s.SetLocalPosition({xShift + side * width / 2, 0.03f, mid});
    Shape(s, ShapeKind::Box, {0.2f, 0.06f, depth}, colour, "fightBox");
    SceneObject& e = rt.CreateObject(side < 0 ? "FightBoxBack" : "FightBoxFront", &box);
    e.SetLocalPosition({xShift, 0.03f, side < 0 ? back : front});
    Shape(e, ShapeKind::Box, {width, 0.06f, 0.2f}, colour, "fightBox");
  }
  return box;
}

// Null when the scene has no Managers object or it lacks the component; the enemy crowd then goes
// without the link.
game::FightingManager* SceneFightingManager(Runtime& rt) {
  SceneObject* m = rt.FindObject("Managers");
  return m ? m->GetComponent<game::FightingManager>() : nullptr;
}

// Everything hangs on a root on the track's centre line at the item's z. Only the crowd moves
// sideways by the item's x, while the triggers stay centred and span nearly the whole track, so
// the leader crosses them on whatever path it is steered.
SceneObject& MakeEnemyRing(Runtime& rt, SceneObject& level, const PlacedItem& item, const LevelSpec& layout,
                           const Effects& fx, bool twice) {
  SceneObject& root = rt.CreateObject(twice ? "EnemyRingTwice" : "EnemyRing", &level);
  root.SetLocalPosition({0, 0, item.z});
  // Found by name, so the rig has to be in the runtime before this runs for the fight to have a
  // leader and an end point.
  SceneObject* leader = rt.FindObject("Leader");
  SceneObject* endPoint = rt.FindObject("EndPoint");
  auto& manager = root.AddComponent<game::FIghtManager>();

  SceneObject& ceObj = rt.CreateObject("CrowdEnemy", &root);
  ceObj.SetLocalPosition({item.x, 0, 0});
  SceneObject& centre = rt.CreateObject("EnemyCentre", &ceObj);
  auto& ce = ceObj.AddComponent<game::CrowdEnemy>();
  ce.no = 20;
  ce.splash = fx.groundSplash;
  ce.splash2 = fx.burst;
  ce._fightingManager = SceneFightingManager(rt);
  ce.instantiatePoint = &centre;
  ce.enemyPefab = &MakeBowmanTemplate(rt, "Enemy", {0.85f, 0.2f, 0.2f});
  ce.endPoint = endPoint;
  ce.imgEnemiesScore = &EnemyCounter(rt, ceObj);
  // The frame is a child of the crowd, so -item.x cancels the crowd's shift: with x 2 the frame is
  // moved by -2 and ends up on the centre line again.
  SceneObject& box = FightBox(rt, ceObj, -item.x, layout.width - 0.6f, -24, 9);

  SceneObject& trigger = rt.CreateObject("RingFightTrigger", &root);
  trigger.SetLayer(kLayerEncounter);
  // Eighteen before the ring and 6 inside the frame's back edge at -24. For a ring at z 100 the
  // frame runs from 76 to 109 and this trigger lies at 82.
  trigger.SetLocalPosition({0, 0, -18});
  trigger.AddComponent<TriggerVolume>().SetBox({0, 1, 0}, {layout.width - 0.4f, 2, 1});
  auto& fight = trigger.AddComponent<ArcherFight>();
  fight.crowdEnemy = &ce;
  fight.mainPlayer = leader;
  fight.fightBox = &box;
  fight.playerArrow = &MakeArrowTemplate(rt, "PlayerArrow", true);
  fight.enemyArrow = &MakeArrowTemplate(rt, "EnemyArrow", false);
  fight.gauge = ce.imgEnemiesScore;
  ce.fightTrigger = &trigger;

  // The manager shares the crowd, leader and frame with the trigger. Its button and controller
  // stay unset until WireArcherControls runs.
  manager.fightBox = &box;
  manager.mainPlayer = leader;
  manager.crowdEnemy = &ce;
  if (twice) {
    // Its own fight manager closes the second fight: the first has done its one closing.
    SceneObject& activator = rt.CreateObject("SecondFightManager", &root);
    activator.SetActive(false);
    auto& second = activator.AddComponent<game::FIghtManager>();
    second.fightBox = &box;
    second.mainPlayer = leader;
    second.crowdEnemy = &ce;
    ce.activator = &activator;
    SceneObject& st = rt.CreateObject("SecondFightTrigger", &root);
    st.SetLayer(kLayerEncounter);
    // At 14 it lies past the frame's front edge at 9, so the leader has left the first fight's
    // frame when it gets here.
    st.SetLocalPosition({0, 0, 14});
    st.AddComponent<TriggerVolume>().SetBox({0, 1, 0}, {layout.width - 0.4f, 2, 1});
    st.AddComponent<SecondFightTrigger>().crowdEnemy = &ce;
  }
  // Links the player's crowd to this ring if that crowd is already under the level. With several
  // rings the last one built takes over the link.
  if (auto* crowd = level.GetComponentInChildren<game::Crowd>(true)) crowd->_crowdEnemy = &ce;
  return root;
}

// Guards get no fight trigger and no arrows: each carries a RingHazard and a capsule of its own.
// The root doubles as the point the ring is laid out from.
SceneObject& MakeStandingRing(Runtime& rt, SceneObject& level, const PlacedItem& item) {
  SceneObject& root = rt.CreateObject("StandingRing", &level);
  root.SetLocalPosition({item.x, 0, item.z});
  SceneObject& t = rt.CreateTemplate("Guard");
  t.SetLayer(kLayerEnemy);
  t.AddComponent<platform::AnimationController>().SetBool("isIdle", true);
  // The guard's origin is half a unit above the ground, so a centre at 0.7 - 0.5 = 0.2 makes the
  // 1.4 high capsule reach from the ground up to 1.4.
  t.AddComponent<TriggerVolume>().SetCapsule({0, 0.7f - kStand, 0}, 0.35f, 1.4f);
  t.AddComponent<RingHazard>();
  SceneObject& body = rt.CreateObject("Body", &t);
  body.SetLocalPosition({0, -kStand, 0});
  auto& mesh = body.AddComponent<platform::SkinnedMesh>();
  mesh.colour = {0.35f, 0.3f, 0.4f};
  SceneObject& spear = rt.CreateObject("Spear", &t);
  spear.SetLocalPosition({0.3f, 0.4f - kStand, 0.1f});
  Shape(spear, ShapeKind::Cylinder, {0.06f, 1.9f, 0.06f}, {0.5f, 0.5f, 0.55f}, "spear");
  auto& ring = root.AddComponent<game::EnemyCrowd>();
  ring.no = 10;
  ring.instantiatePoint = &root;
  ring.enemyPefab = &t;
  // They face the oncoming crowd: the leader stands on the level's start when they are set down.
  ring.endPoint = rt.FindObject("Leader");
  return root;
}

SceneObject& MakeRingGate(Runtime& rt, SceneObject& level, const PlacedItem& item, bool multiply) {
  // A width that is not positive becomes 6.
  float w = item.width > 0 ? item.width : 6;
  SceneObject& g = rt.CreateObject(multiply ? "RingMultiplyGate" : "RingAddGate", &level);
  g.SetLocalPosition({item.x, 0, item.z});
  g.SetLayer(kLayerEncounter);
  g.AddComponent<TriggerVolume>().SetBox({0, 1.5f, 0}, {w, 3, 0.6f});
  Shape(g, ShapeKind::Box, {w, 2.6f, 0.1f}, {0.2f, 0.6f, 1}, multiply ? "gateMultiply" : "gateAdd",
        {0, 1.3f, 0});
  auto& gate = g.AddComponent<RingGate>();
  // The part a gate does not use gets its neutral value, 0 for adding and 1 for multiplying, so
  // the order of the two does not matter. For 12 archers that means 12 + 10 = 22 or 12 x 2 = 24.
  gate.add = multiply ? 0 : 10;
  gate.multiply = multiply ? 2 : 1;
  // Its value floats over it, as large as a sign standing there.
  SceneObject& value = rt.CreateObject("GateValue", &g);
  value.AddComponent<platform::UiRect>();
  gate.label = &value.AddComponent<platform::TextLabel>("");
  auto& pin = value.AddComponent<game::FollowWorldSized>();
  pin.lookAt = &g;
  pin.offset = {0, 1.4f, 0};
  pin.worldHeight = 1.1f;
  // Gates side by side are a choice: the first one taken closes the other.
  for (int i = 0; i < level.ChildCount(); ++i) {
    SceneObject* other = level.Child(i);
    auto* og = other ? other->GetComponent<RingGate>() : nullptr;
    // Gates count as side by side when their z differs by at most 0.5: 60 and 60.4 pair up, 60 and
    // 61 do not. The gate built second finds the first and sets both links. A gate holds a single
    // partner, so a row should have no more than two.
    if (!og || other == &g || std::abs(other->LocalPosition().z - item.z) > 0.5f) continue;
    og->partner = &g;
    gate.partner = other;
  }
  return g;
}

// The item's x is not used: the line spans the full track width, so the crowd crosses it wherever
// it is steered.
SceneObject& MakeArcherFinish(Runtime& rt, SceneObject& level, const PlacedItem& item,
                              const LevelSpec& layout) {
  SceneObject& t = rt.CreateObject("ArcherFinish", &level);
  t.SetLocalPosition({0, 0, item.z});
  t.SetLayer(kLayerEncounter);
  t.AddComponent<TriggerVolume>().SetBox({0, 1, 0}, {layout.width, 2, 0.6f});
  Shape(t, ShapeKind::Box, {layout.width, 0.05f, 1.2f}, {0.1f, 0.1f, 0.1f}, "finish");
  t.AddComponent<CompleteOnContact>();
  return t;
}

}  // namespace

// The tag decides the whole side: MyPlayer gives the runner layer and a running pose, any other
// tag the enemy layer and an idle one. It is compared as text, so a misspelt player tag makes an
// enemy.
SceneObject& MakeBowmanTemplate(Runtime& rt, const char* tag, Vec3 colour) {
  bool players = std::string(tag) == "MyPlayer";
  SceneObject& b = rt.CreateTemplate(players ? "Bowman" : "EnemyBowman");
  b.SetTag(tag);
  b.SetLayer(players ? kLayerRunner : kLayerEnemy);
  auto& anim = b.AddComponent<platform::AnimationController>();
  anim.SetBool(players ? "isRunning" : "isIdle", true);
  b.AddComponent<TriggerVolume>().SetCapsule({0, 0.7f - kStand, 0}, 0.3f, 1.4f);
  auto& nav = b.AddComponent<platform::NavAgent>();
  nav.radius = 0.3f;
  nav.speed = 10;
  // Navigation starts off, so the agent does not move the archer out of its place in the ring
  // until other code enables it.
  nav.SetEnabled(false);
  SceneObject& body = rt.CreateObject("Body", &b);
  body.SetLocalPosition({0, -kStand, 0});
  auto& mesh = body.AddComponent<platform::SkinnedMesh>();
  mesh.colour = colour;
  SceneObject& bow = rt.CreateObject("Bow", &b);
  bow.SetLocalPosition({0.32f, 0.75f - kStand, 0.18f});
  Shape(bow, ShapeKind::Cylinder, {0.05f, 0.95f, 0.05f}, {0.45f, 0.28f, 0.12f}, "bow");
  auto& parts = b.AddComponent<game::MeshRendererComponents>();
  parts.renderer = &body;
  parts.bow = &bow;
  return b;
}

// The root follows the leader through FollowLeader and the centre is its child, so a ring laid out
// around the centre travels with the leader. The links come from the caller, while MakeEnemyRing
// looks its own up by name.
game::Crowd& MakePlayerRingCrowd(Runtime& rt, SceneObject& level, int start, const Effects& fx,
                                 const RingCrowdLinks& links) {
  SceneObject& root = rt.CreateObject("RingCrowd", &level);
  root.AddComponent<FollowLeader>().leader = links.leader;
  SceneObject& centre = rt.CreateObject("RingCentre", &root);
  auto& crowd = root.AddComponent<game::Crowd>();
  crowd.mainPlayer = links.leader;
  crowd.no = start;
  crowd.instantiatePoint = &centre;
  crowd.enemyPefab = &MakeBowmanTemplate(rt, "MyPlayer", {0.15f, 0.45f, 0.95f});
  crowd.endPoint = links.endPoint;
  crowd.splash = fx.groundSplash;
  crowd.splash2 = fx.burst;
  crowd.playersTotalText = links.counter;
  crowd._dragController = links.drag;
  crowd._fightingManager = links.fighting;
  root.AddComponent<CrowdKeeper>().crowd = &crowd;
  return crowd;
}

PrefabRows RingCrowdPrefabRows() {
  // The builders capture nothing, which lets them convert to the plain function pointer in
  // PrefabRow. Only the gates list width, since no other builder here reads it.
  return {
      {"enemyRing",
       {},
       [](const BuildContext& c) -> SceneObject& {
         return MakeEnemyRing(c.rt, c.level, c.item, c.layout, c.fx, false);
       }},
      // Comes back, larger, 80 units further on once its first fight is won.
      {"enemyRingTwice",
       {},
       [](const BuildContext& c) -> SceneObject& {
         return MakeEnemyRing(c.rt, c.level, c.item, c.layout, c.fx, true);
       }},
      {"standingRing",
       {},
       [](const BuildContext& c) -> SceneObject& { return MakeStandingRing(c.rt, c.level, c.item); }},
      {"ringAddGate",
       {"width"},
       [](const BuildContext& c) -> SceneObject& { return MakeRingGate(c.rt, c.level, c.item, false); }},
      {"ringMultiplyGate",
       {"width"},
       [](const BuildContext& c) -> SceneObject& { return MakeRingGate(c.rt, c.level, c.item, true); }},
      {"archerFinish",
       {},
       [](const BuildContext& c) -> SceneObject& {
         return MakeArcherFinish(c.rt, c.level, c.item, c.layout);
       }},
  };
}

// Call it after the level's prefabs are built, since it sets only the components it finds. It
// walks the whole tree without asking whether an object is active, which is needed to reach the
// second fight manager, made inactive. Every fight in the level gets the same button and
// controller.
void WireArcherControls(SceneObject& level, SceneObject* button, SceneObject* controller) {
  std::vector<SceneObject*> stack{&level};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    for (auto* f : o->GetComponents<ArcherFight>()) {
      f->button = button;
      f->controller = controller;
    }
    for (auto* m : o->GetComponents<game::FIghtManager>()) {
      m->button = button;
      m->controller = controller;
    }
    for (int i = 0; i < o->ChildCount(); ++i) stack.push_back(o->Child(i));
  }
}

}  // namespace content
