/*
 * Builds the object trees the scenes are made of and wires their references by hand: effects, the
 * runner template, the leader's rig, sounds, the track and basic UI. Effect templates and the drag
 * controller are made first and passed in, and the rigs go back to the caller as structs of plain
 * pointers for further wiring. ApplyOverrides works on a tree that is already built, changing
 * component fields by name and checking numbers against a table of ranges.
 */
#include "content/Prefabs.h"

#include <algorithm>
#include <sstream>

#include "content/EncounterPrefabs.h"
#include "content/FinalePrefabs.h"
#include "content/PrefabParts.h"
#include "content/RingCrowdPrefabs.h"
#include "content/Sounds.h"
#include "content/TrackProps.h"
#include "game/control/DragController.h"
#include "game/control/FollowPlayer.h"
#include "game/control/RunningPlayer.h"
#include "game/control/SideWall.h"
#include "game/encounters/OnTriggerHurdle.h"
#include "game/ranged/AgentLauncher.h"
#include "game/services/DyingSound.h"
#include "game/services/SoundsManager.h"
#include "game/services/ZelkorAdsManager.h"
#include "game/shell/LevelManager.h"
#include "game/squad/AddPlayers.h"
#include "game/squad/Formation.h"
#include "game/squad/RunningAgents.h"
#include "game/util/Destroy.h"
#include "game/util/HitByBullet.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/SkinnedMesh.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/FieldJson.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/Walkable.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SolidGround.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshShape.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace content {

using platform::MeshShape;
using platform::Runtime;
using platform::SceneObject;
using platform::ShapeKind;
using platform::TriggerVolume;
using platform::Vec2;
using platform::Vec3;

// Pairs not switched off here or by the three family calls keep the physics world's own setting,
// so a new layer that must ignore the ground needs adding below.
void SetUpLayers(Runtime& rt) {
  rt.Physics().SetLayerCollision(kLayerRunner, kLayerRunner, false);
  for (int layer : {kLayerRunner, kLayerEnemy, kLayerGround})
    rt.Physics().SetLayerCollision(kLayerGround, layer, false);
  SetUpEncounterLayers(rt);
  SetUpRingCrowdLayers(rt);
  SetUpFinaleLayers(rt);
}

namespace {

SceneObject& MakeEffect(Runtime& rt, const char* name, ShapeKind kind, Vec3 size, Vec3 colour, float life) {
  SceneObject& t = rt.CreateTemplate(name);
  Shape(t, kind, size, colour, "effect");
  t.AddComponent<game::Destroy>().delayTime = life;
  return t;
}

}  // namespace

Effects MakeEffectTemplates(Runtime& rt) {
  Effects fx;
  fx.splash = &MakeEffect(rt, "Splash", ShapeKind::Sphere, {0.6f, 0.6f, 0.6f}, {0.9f, 0.15f, 0.2f}, 0.6f);
  fx.groundSplash =
      &MakeEffect(rt, "GroundSplash", ShapeKind::Plane, {1.2f, 0.02f, 1.2f}, {0.8f, 0.1f, 0.15f}, 3);
  fx.burst = &MakeEffect(rt, "Burst", ShapeKind::Sphere, {1.2f, 1.2f, 1.2f}, {1, 0.85f, 0.2f}, 0.8f);
  fx.confetti = &MakeEffect(rt, "Confetti", ShapeKind::Box, {3, 0.2f, 3}, {0.3f, 0.9f, 0.5f}, 2);
  return fx;
}

// RunningAgents gets the drag controller, end point and effects from the caller, and the body, cap
// and throwable from the children made here. Its towerPos stays unset until MakeLeaderRig fills it
// in.
SceneObject& MakeRunnerTemplate(Runtime& rt, game::DragController& drag, SceneObject& endPoint,
                                const Effects& fx) {
  SceneObject& r = rt.CreateTemplate("Runner");
  r.SetTag("MyPlayer");
  r.SetLayer(kLayerRunner);
  auto& agents = r.AddComponent<game::RunningAgents>();
  auto& nav = r.AddComponent<platform::NavAgent>();
  nav.speed = 0.01f;
  nav.radius = 0.5f;
  r.AddComponent<platform::AnimationController>();
  r.AddComponent<TriggerVolume>().SetCapsule({0, 0.7f, 0}, 0.3f, 1.4f);
  r.AddComponent<game::HitByBullet>();

  SceneObject& body = rt.CreateObject("Body", &r);
  auto& mesh = body.AddComponent<platform::SkinnedMesh>();
  mesh.shape = "humanoid";
  mesh.colour = {0.15f, 0.45f, 0.95f};
  SceneObject& cap = rt.CreateObject("Cap", &r);
  cap.SetLocalPosition({0, 1.45f, 0});
  Shape(cap, ShapeKind::Sphere, {0.32f, 0.2f, 0.32f}, {0.1f, 0.3f, 0.8f}, "runnerCap");
  SceneObject& throwable = rt.CreateObject("Throwable", &r);
  // Inactive, so that a runner starts out showing only its body and cap.
  throwable.SetActive(false);
  auto& thrownMesh = throwable.AddComponent<platform::SkinnedMesh>();
  thrownMesh.colour = mesh.colour;
  throwable.AddComponent<platform::AnimationController>();
  auto& thrownBody = throwable.AddComponent<platform::Body>();
  thrownBody.useGravity = false;
  // Where a runner hit by the giant's weapon lands: behind and off to the side.
  SceneObject& throwTarget = rt.CreateObject("ThrowTarget", &r);
  throwTarget.SetLocalPosition({3, 0, -8});
  auto& launcher = r.AddComponent<game::AgentLauncher>();
  launcher.arrow = &thrownBody;
  launcher.target = &throwTarget;
  // The launcher is wired up here but left disabled; other code has to switch it on.
  launcher.SetEnabled(false);

  agents._dragController = &drag;
  agents.endPoint = &endPoint;
  agents.originalAgent = &body;
  agents.originalAgent2 = &cap;
  agents.tempAgentToLaunch = &throwable;
  agents.playerDieParticle = fx.splash;
  agents.playerGroundSplash = fx.groundSplash;
  return r;
}

// Order matters: the end point must exist before the runner template, which takes a reference to
// it, and the leader before the squad, which is its child and so moves along with it. The pace and
// end point set here are starting values that a level's LevelSetup replaces.
LeaderRig MakeLeaderRig(Runtime& rt, game::DragController& drag, platform::TextLabel* counter,
                        const Effects& fx) {
  LeaderRig rig;
  rig.endPoint = &rt.CreateObject("EndPoint");
  rig.endPoint->SetPosition({0, 0, 250});

  rig.leader = &rt.CreateObject("Leader");
  rig.runningPlayer = &rig.leader->AddComponent<game::RunningPlayer>();
  rig.runningPlayer->_dragController = &drag;
  rig.runningPlayer->endPoint = rig.endPoint;
  rig.runningPlayer->speed = 8;
  rig.leader->AddComponent<platform::AnimationController>();

  rig.squad = &rt.CreateObject("Squad", rig.leader);
  rig.formation = &rig.squad->AddComponent<game::Formation>();
  rig.formation->radiusFactor = 0.33f;
  rig.formation->angleFactor = 1;
  rig.formation->squadAmountText = counter;

  rig.runnerTemplate = &MakeRunnerTemplate(rt, drag, *rig.endPoint, fx);
  // The point the runners storm; each tower siege moves it onto its tower.
  SceneObject& towerPos = rt.CreateObject("TowerPos");
  // The tower point lives outside the template and is linked before the formation gets the
  // template below, so runners made from it start with the link.
  rig.runnerTemplate->GetComponent<game::RunningAgents>()->towerPos = &towerPos;
  rig.formation->runnerTemplate = rig.runnerTemplate->GetComponent<game::RunningAgents>();

  rig.cameraRig = &rt.CreateObject("CameraRig");
  rig.follow = &rig.cameraRig->AddComponent<game::FollowPlayer>();
  rig.follow->player = rig.leader;
  rig.follow->distance = {0, 0, 10};
  rig.camera = &rt.CreateObject("MainCamera", rig.cameraRig);
  rig.camera->SetTag("MainCamera");
  rig.camera->SetLocalPosition({0, 9, 0});
  rig.camera->SetLocalEulerAngles({35, 0, 0});
  rig.camera->AddComponent<platform::Camera>().fieldOfView = 60;
  // The leader and the drag controller refer to each other; the controller came first, so its half
  // is closed here.
  drag.player = rig.leader;
  return rig;
}

// Each kind of sound has a source on an object of its own, so one can be switched or change volume
// without touching the others: footsteps on the root, one-shots, the giant's air, dying and three
// pieces of music.
SoundRig MakeSoundManager(Runtime& rt) {
  SoundRig s;
  s.root = &rt.CreateObject("SoundManager");
  auto& footsteps = s.root->AddComponent<platform::SoundSource>();
  footsteps.clip = Clip("footsteps");
  footsteps.loop = true;
  footsteps.volume = 0.4f;
  auto& mgr = s.root->AddComponent<game::SoundsManager>();
  SceneObject& oneShots = rt.CreateObject("OneShots", s.root);
  auto& other = oneShots.AddComponent<platform::SoundSource>();
  other.playOnEnable = false;
  mgr.otherAudioSource = &other;
  SceneObject& air = rt.CreateObject("GiantAir", s.root);
  auto& airSrc = air.AddComponent<platform::SoundSource>();
  airSrc.clip = Clip("whoosh");
  airSrc.loop = true;
  airSrc.SetEnabled(false);
  mgr.giantAir = &airSrc;
  mgr.onDie = Clip("thud");
  mgr.onAdd = Clip("pop");
  mgr.buttonTrigger = Clip("click");
  mgr.playGiantFootsteps = Clip("stomp");
  mgr.fireworks = Clip("fireworks");
  mgr.giantThrowSound = Clip("whoosh");
  mgr.giantAlertSound = Clip("alert");
  mgr.giantFall = Clip("crash");
  mgr.giantDeath = Clip("groan");
  mgr.throwArrow = Clip("twang");
  mgr.yay = Clip("cheer");
  mgr.hammer = Clip("clank");

  SceneObject& dying = rt.CreateObject("DyingSound", s.root);
  auto& dyingSrc = dying.AddComponent<platform::SoundSource>();
  dyingSrc.clip = Clip("dying");
  dyingSrc.loop = true;
  // At volume zero the loop is silent until something raises the volume.
  dyingSrc.volume = 0;
  dying.AddComponent<game::DyingSound>();

  // Makes one looping track at half volume. Only the menu music starts enabled; the two gameplay
  // tracks wait to be switched on.
  auto music = [&](const char* name, const char* clip, bool on) {
    SceneObject& m = rt.CreateObject(name, s.root);
    auto& src = m.AddComponent<platform::SoundSource>();
    src.clip = Clip(clip);
    src.loop = true;
    src.volume = 0.5f;
    src.SetEnabled(on);
    return &m;
  };
  s.mainmenuMusic = music("MainMenuMusic", "menuMusic", true);
  s.gameplayMusic = music("GameplayMusic", "runMusic", false);
  s.gameplayMusic2 = music("GameplayMusic2", "drums", false);
  return s;
}

SceneObject& MakeAdsManager(Runtime& rt) {
  SceneObject& o = rt.CreateObject("AdsManager");
  o.AddComponent<game::ZelkorAdsManager>();
  return o;
}

// The track starts 10 behind the level's origin and ends 30 past its length. With length 200,
// lengthAll is 240 and the centre lies at 110, so it runs from -10 to 230. Floor, walkable area,
// solid ground and walls share this centre.
void MakeTrack(Runtime& rt, SceneObject& level, const LevelSpec& layout) {
  float lengthAll = layout.length + 40;
  SceneObject& floor = rt.CreateObject("Track", &level);
  floor.SetLocalPosition({0, 0, lengthAll / 2 - 10});
  // The slab is 0.2 thick and sunk by half of that, so its top lies at height 0.
  Shape(floor, ShapeKind::Box, {layout.width, 0.2f, lengthAll}, {0.85f, 0.88f, 0.92f}, "track",
        {0, -0.1f, 0});
  auto& walk = floor.AddComponent<platform::Walkable>();
  walk.width = layout.width;
  walk.length = lengthAll;
  // A thrown body comes down on solid ground, also just off the track's edges and ends.
  platform::MakeSolidGround(rt, &level, {0, 0, lengthAll / 2 - 10}, layout.width + 20, lengthAll + 20, 4,
                            kLayerGround);

  for (int side = -1; side <= 1; side += 2) {
    SceneObject& wall = rt.CreateObject(side < 0 ? "LeftWall" : "RightWall", &level);
    // The drawn wall is 0.3 thick, so an offset of 0.15 puts its inner face on the track's edge.
    // On a track 8 wide the right wall is centred at 4.15 and drawn from 4 to 4.3; its trigger is
    // centred 1.1 further out at 5.25 and reaches from 4 to 6.5.
    wall.SetLocalPosition({side * (layout.width / 2 + 0.15f), 0, lengthAll / 2 - 10});
    // The trigger reaches well past the drawn wall: a squad steered sideways fast still lands
    // inside it on some step rather than jumping over it.
    Box(wall, {side * 1.1f, 0.75f, 0}, {2.5f, 1.5f, lengthAll});
    Shape(wall, ShapeKind::Box, {0.3f, 0.6f, lengthAll}, {0.6f, 0.65f, 0.75f}, "wall", {0, 0.3f, 0});
    auto& w = wall.AddComponent<game::SideWall>();
    w.leftWall = side < 0;
    w.rightWall = side > 0;
  }
}

namespace {
// What a level may set a number to. Squad sizes and health are bounded so that a slip of the
// keyboard cannot spawn thousands of runners; other numbers get a generous common bound.
struct OverrideRange {
  const char* key;
  double lo, hi;
};
// Keys missing from this table fall under kOverrideBound, in both directions, so a new count that
// spawns objects needs its own row.
constexpr OverrideRange kOverrideRanges[] = {
    {"AddPlayers.spawnPlayers", 0, 100},       {"AddPlayers.multiply", 0, 5},
    {"AddPlayers.numToAdd", 0, 500},           {"FormationForEnemy.agentsToSPawnOnStart", 0, 200},
    {"FormationForEnemy.radiusFactor", 0, 10}, {"FormationForEnemy.angleFactor", 0, 10},
    {"TowerController.towerHealth", 1, 500},
};
constexpr double kOverrideBound = 10000;

// Every number in the value (a scalar or an array) inside the key's range; empty or why not.
std::string CheckOverrideRange(const std::string& key, const nlohmann::json& value) {
  double lo = -kOverrideBound, hi = kOverrideBound;
  for (const OverrideRange& r : kOverrideRanges)
    if (key == r.key) lo = r.lo, hi = r.hi;
  auto check = [&](const nlohmann::json& v) -> std::string {
    if (!v.is_number()) return {};
    double d = v.is_number_unsigned() ? static_cast<double>(v.get<uint64_t>()) : v.get<double>();
    // Both ends are allowed. AddPlayers.multiply runs from 0 to 5: 5 passes, while 6 gives "6 is
    // outside 0 to 5".
    if (d >= lo && d <= hi) return {};
    std::ostringstream s;
    s << v.dump() << " is outside " << lo << " to " << hi;
    return s.str();
  };
  if (!value.is_array()) return check(value);
  for (const nlohmann::json& v : value)
    if (std::string why = check(v); !why.empty()) return why;
  return {};
}
}  // namespace

// Works key by key and stops at the first failure, returning its message. Overrides applied before
// it stay in place, so a caller must give up the tree on a non-empty result, as BuildPrefab does
// by returning null. An empty or null set changes nothing and returns an empty string.
std::string ApplyOverrides(SceneObject& root, const nlohmann::json& set, const SceneObject* scope) {
  for (auto it = set.begin(); it != set.end(); ++it) {
    const std::string& key = it.key();
    // AddPlayers.multiply splits into class AddPlayers and field multiply. Without a dot, find
    // gives npos and npos + 1 wraps to 0, so the whole key serves as both names.
    size_t dot = key.find('.');
    std::string cls = key.substr(0, dot), field = key.substr(dot + 1);
    platform::Component* target = nullptr;
    // Depth-first search from the root: an object's own components come before its children's, and
    // the first one of the class wins. When a prefab has two components of one class, an override
    // reaches only the first.
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty() && !target) {
      SceneObject* o = stack.back();
      stack.pop_back();
      for (auto& c : o->Components())
        if (cls == c->GetTypeName()) {
          target = c.get();
          break;
        }
      // Pushed last to first, so that the first child is popped next and children are searched in
      // their own order.
      for (int i = o->ChildCount() - 1; i >= 0; --i) stack.push_back(o->Child(i));
    }
    if (!target) return "override \"" + key + "\": the prefab has no " + cls;
    std::string err = platform::SetField(*target, field, *it, scope);
    if (!err.empty()) return "override \"" + key + "\": " + cls + " " + err;
    // The type is checked first; a value of the right type outside its range still refuses the
    // level, whose build then stops.
    if (std::string why = CheckOverrideRange(key, *it); !why.empty())
      return "override \"" + key + "\": " + why;
  }
  return {};
}

SceneObject& MakeCanvas(Runtime& rt, const std::string& name) {
  SceneObject& c = rt.CreateObject(name);
  auto& r = c.AddComponent<platform::UiRect>();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
  return c;
}

namespace {
// Pins a rectangle to one point of its parent. With both anchors equal nothing stretches, so size
// is the actual size and offset the distance from that point.
platform::UiRect& Rect(SceneObject& o, Vec2 anchor, Vec2 offset, Vec2 size) {
  auto& r = o.AddComponent<platform::UiRect>();
  r.anchorMin = r.anchorMax = anchor;
  r.anchoredPosition = offset;
  r.sizeDelta = size;
  return r;
}
}  // namespace

// The button stores the method as text, so the target must know a method of exactly that name.
// With empty text no label is made, and the caller can put its own children on the button, as the
// menu does.
SceneObject& MakeButton(Runtime& rt, SceneObject& parent, const std::string& name, const std::string& text,
                        platform::Component* target, const std::string& method, Vec2 anchor, Vec2 offset,
                        Vec2 size) {
  SceneObject& b = rt.CreateObject(name, &parent);
  Rect(b, anchor, offset, size);
  b.AddComponent<platform::Image>(Vec3{0.15f, 0.55f, 0.95f});
  auto& button = b.AddComponent<platform::Button>();
  button.target = target;
  button.method = method;
  button.sortOrder = 10;
  if (!text.empty()) {
    SceneObject& label = rt.CreateObject(name + "Text", &b);
    auto& r = label.AddComponent<platform::UiRect>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    label.AddComponent<platform::TextLabel>(text).fontSize = 32;
  }
  return b;
}

// The rectangle is 360 by 60 whatever the text or font size; a caller that needs another size
// changes it through the label's owner.
platform::TextLabel& MakeLabel(Runtime& rt, SceneObject& parent, const std::string& name,
                               const std::string& text, Vec2 anchor, Vec2 offset, int fontSize) {
  SceneObject& o = rt.CreateObject(name, &parent);
  Rect(o, anchor, offset, {360, 60});
  auto& l = o.AddComponent<platform::TextLabel>(text);
  l.fontSize = fontSize;
  return l;
}

}  // namespace content
