#include "content/FinalePrefabs.h"

#include <cstdio>

#include "content/PrefabParts.h"
#include "content/PrefabTable.h"
#include "content/RingCrowdPrefabs.h"
#include "content/Sounds.h"
#include "content/archers/CrowdKeeper.h"
#include "content/archers/GiantCharge.h"
#include "game/control/DragController.h"
#include "game/control/FollowPlayer.h"
#include "game/control/RunningPlayer.h"
#include "game/finales/AnimAgentsController.h"
#include "game/finales/AnimationDestination.h"
#include "game/finales/FormationController.h"
#include "game/finales/GiantArenaSetup.h"
#include "game/finales/GiantController.h"
#include "game/finales/GiantWeaponHandler.h"
#include "game/finales/OnEnableGiantCamController.h"
#include "game/finales/OnTriggerEnableFormation.h"
#include "game/finales/OnTriggerEnableGiantFight.h"
#include "game/finales/OnTriggerKillGiant.h"
#include "game/finales/OnTriggerKilledAgentByGiant.h"
#include "game/finales/OnTriggerStairs.h"
#include "game/finales/OnTriggerStairsGround.h"
#include "game/finales/OnTriggerStartGiantAttacking.h"
#include "game/ranged/ArrowLauncher.h"
#include "game/ringcrowd/Crowd.h"
#include "game/squad/Formation.h"
#include "game/squad/RunningAgents.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/SkinnedMesh.h"
#include "platform/audio/SoundSource.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SolidGround.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshShape.h"
#include "platform/ui/FillBar.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace content {

using platform::MeshShape;
using platform::Runtime;
using platform::SceneObject;
using platform::ShapeKind;
using platform::TriggerVolume;
using platform::Vec3;

void SetUpFinaleLayers(Runtime& rt) {
  platform::PhysicsWorld& w = rt.Physics();
  w.SetLayerCollision(kLayerFigure, kLayerFigure, false);
  w.SetLayerCollision(kLayerFigure, kLayerRunner, false);
  w.SetLayerCollision(kLayerFigure, kLayerEncounter, false);
  w.SetLayerCollision(kLayerFigure, kLayerEnemy, false);
  w.SetLayerCollision(kLayerFigure, kLayerGround, false);
  w.SetLayerCollision(kLayerFigure, kLayerArrow, false);
}

namespace {

// A trigger across the track, short of the side walls so it never reports them.
SceneObject& Gate(Runtime& rt, SceneObject& parent, const char* name, float z, float depth,
                  const LevelSpec& layout) {
  SceneObject& t = rt.CreateObject(name, &parent);
  t.SetLayer(kLayerEncounter);
  t.SetLocalPosition({0, 0, z});
  Box(t, {0, 1, 0}, {layout.width - 0.4f, 2, depth});
  return t;
}

// A camera rig at a point of `parent`, its camera on a child looking at another point of it.
SceneObject& CameraRig(Runtime& rt, SceneObject& parent, const char* name, Vec3 at, Vec3 lookAt,
                       bool active) {
  SceneObject& rig = rt.CreateObject(name, &parent);
  rig.SetLocalPosition(at);
  SceneObject& cam = rt.CreateObject(std::string(name) + "Camera", &rig);
  cam.LookAt(parent.TransformPoint(lookAt));
  cam.AddComponent<platform::Camera>().fieldOfView = 60;
  rig.SetActive(active);
  return rig;
}

game::RunningAgents* RunnerTemplate(const EncounterLinks& links) {
  if (!links.squad) return nullptr;
  auto* f = links.squad->GetComponent<game::Formation>();
  return f ? f->runnerTemplate.Get() : nullptr;
}

game::DragController* Drag(const EncounterLinks& links) {
  return links.leader ? links.leader->_dragController.Get() : nullptr;
}

// Where the pyramid's rows come to rest: the figures glide for two seconds from the first
// runner, closing about 87% of the way, so a row built 1.8 apart stands about 1.56 apart.
constexpr float kRowRest = 1.56f;
constexpr int kSteps = 13;
constexpr float kStepDepth = 2.5f;
constexpr float kFirstStep = 6;

}  // namespace

SceneObject& MakeStairFinale(Runtime& rt, SceneObject& level, const PlacedItem& item, const LevelSpec& layout,
                             const Effects& fx, const EncounterLinks& links) {
  SceneObject& root = rt.CreateObject("StairFinale", &level);
  root.SetLocalPosition({0, 0, item.z});

  // The bottom row stands on the floor: the reference object sits one row spacing below it.
  SceneObject& base = rt.CreateObject("PyramidBase", &root);
  base.SetLocalPosition({0, -1.8f, 6});

  SceneObject& figure = rt.CreateTemplate("ClimbFigure");
  figure.SetTag("climbAgents");
  figure.SetLayer(kLayerFigure);
  figure.AddComponent<TriggerVolume>().SetCapsule({0, 0.7f, 0}, 0.3f, 1.4f);
  auto& mesh = figure.AddComponent<platform::SkinnedMesh>();
  mesh.shape = "humanoid";
  mesh.colour = {0.15f, 0.45f, 0.95f};
  figure.AddComponent<platform::AnimationController>();
  figure.AddComponent<game::AnimAgentsController>()._dragController = Drag(links);

  SceneObject& pyramid = rt.CreateObject("EndFormation", &root);
  pyramid.SetActive(false);
  auto& fc = pyramid.AddComponent<game::FormationController>();
  fc.crowd = links.squad;
  fc.giant = &base;
  fc.runnerTemplate = &figure;
  // More runners than the table knows still build the biggest pyramid the stair takes.
  fc.rows = kSteps;

  SceneObject& landed = rt.CreateObject("Landed", &root);
  float topZ = 6 + kFirstStep + kStepDepth * kSteps;
  SceneObject& trophy = rt.CreateObject("Trophy", &root);
  trophy.SetLocalPosition({-5.5f, kRowRest * (kSteps - 1) + 0.78f, topZ + 1.5f});
  Shape(trophy, ShapeKind::Cylinder, {1.2f, 1.6f, 1.2f}, {1, 0.8f, 0.15f}, "trophy", {0, 0.8f, 0});
  // The trophy turns on its stand until the crown reaches its step.
  auto& trophyAnim = trophy.AddComponent<platform::AnimationController>();
  trophyAnim.AddClip(
      {.name = "turn",
       .wrap = platform::ClipWrap::Loop,
       .tracks = {{.channel = platform::ClipChannel::Rotation, .keys = {{0, {0, 0, 0}}, {3, {0, 360, 0}}}}}});

  for (int k = 1; k <= kSteps; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "Step%02d", k);
    SceneObject& step = rt.CreateObject(name, &root);
    // Each step's top lies halfway between the resting heights of its row and the next, so a
    // row passes over the lower steps and is stopped by its own.
    float top = kRowRest * static_cast<float>(k - 1) + 0.78f;
    float z = 6 + kFirstStep + kStepDepth * static_cast<float>(k - 1);
    step.SetLocalPosition({-5.5f, top - 0.8f, z + kStepDepth / 2});
    Box(step, {0, 0.8f - top / 2, 0}, {17, top, kStepDepth});
    Shape(step, ShapeKind::Box, {17, top, kStepDepth}, {0.75f, 0.78f, 0.85f}, "stair",
          {0, 0.8f - top / 2, 0});
    // The step that takes the crown flashes gold.
    auto& flash = step.AddComponent<platform::AnimationController>();
    flash.AddClip({.name = "flash",
                   .wrap = platform::ClipWrap::PingPong,
                   .tracks = {{.channel = platform::ClipChannel::Colour,
                               .keys = {{0, {0.75f, 0.78f, 0.85f}}, {0.4f, {1, 0.8f, 0.15f}}}}}});
    flash.SetEnabled(false);
    auto& stairs = step.AddComponent<game::OnTriggerStairs>();
    stairs.anim = &trophyAnim;
    stairs.giant = &trophy;
    stairs.parentTemp = &landed;
    stairs.confettiParticles = fx.confetti;
  }

  SceneObject& cam = CameraRig(rt, root, "StairCam", {16, 14, -2}, {-5, 6, 22}, false);
  SceneObject& entry = Gate(rt, root, "FormationEntry", 0, 1, layout);
  auto& onEntry = entry.AddComponent<game::OnTriggerEnableFormation>();
  onEntry.formation = &pyramid;
  onEntry.mainCam = rt.FindObject("CameraRig");
  onEntry.finaleCam = &cam;
  return root;
}

namespace {

// Twenty weapons and helmets, so no two levels dress the giant alike: eight weapon shapes in
// three metals, six helmet shapes in metals of their own.
constexpr ShapeKind kWeaponKinds[] = {ShapeKind::Sword,   ShapeKind::Axe,    ShapeKind::Hammer,
                                      ShapeKind::Spear,   ShapeKind::Mace,   ShapeKind::Club,
                                      ShapeKind::Trident, ShapeKind::Halberd};
constexpr Vec3 kWeaponSizes[] = {{0.3f, 1.3f, 0.08f}, {0.5f, 1.2f, 0.1f}, {0.5f, 0.9f, 0.3f},
                                 {0.2f, 1.8f, 0.2f},  {0.4f, 1.0f, 0.4f}, {0.3f, 1.1f, 0.3f},
                                 {0.45f, 1.7f, 0.1f}, {0.5f, 1.8f, 0.1f}};
constexpr ShapeKind kHelmetKinds[] = {ShapeKind::HelmetRound,   ShapeKind::HelmetHorned,
                                      ShapeKind::HelmetCrested, ShapeKind::HelmetSpiked,
                                      ShapeKind::HelmetWinged,  ShapeKind::HelmetCrown};

struct GiantMaterials {
  int metals[3];
  int bodies[2];
  int shield;
};

// Defined by name, so building the scene again finds the same entries.
GiantMaterials DefineGiantMaterials(Runtime& rt) {
  platform::MaterialTable& m = platform::Materials(rt);
  GiantMaterials g{};
  g.metals[0] = m.Define({.name = "steel", .colour = {0.72f, 0.74f, 0.8f}, .shine = 0.7f});
  g.metals[1] = m.Define({.name = "gold", .colour = {1, 0.8f, 0.2f}, .shine = 0.8f});
  g.metals[2] = m.Define({.name = "darkIron", .colour = {0.25f, 0.25f, 0.3f}, .shine = 0.4f});
  g.bodies[0] = m.Define({.name = "giantRed", .colour = {0.75f, 0.2f, 0.15f}});
  g.bodies[1] = m.Define({.name = "giantStone",
                          .colour = {0.5f, 0.5f, 0.55f},
                          .pattern = platform::MaterialPattern::Checker,
                          .patternColour = {0.35f, 0.35f, 0.4f}});
  g.shield = m.Define({.name = "shieldGold",
                       .colour = {1, 0.8f, 0.2f},
                       .shine = 0.8f,
                       .pattern = platform::MaterialPattern::Bands,
                       .patternColour = {0.6f, 0.1f, 0.1f}});
  return g;
}

}  // namespace

SceneObject& MakeGiantArena(Runtime& rt, SceneObject& level, const PlacedItem& item, const LevelSpec& layout,
                            const Effects& fx, const EncounterLinks& links) {
  SceneObject& root = rt.CreateObject("GiantArena", &level);
  root.SetLocalPosition({0, 0, item.z});
  // On an archer level the ring crowd fights the giant: its centre is the squad the body is
  // thrown from, the coins count and the landing reports.
  game::Crowd* ring = level.GetComponentInChildren<game::Crowd>(true);
  SceneObject* squad = ring && ring->instantiatePoint ? ring->instantiatePoint.Get() : links.squad;

  // The giant, asleep until the squad stays in the arena trigger.
  SceneObject& giant = rt.CreateObject("Giant", &root);
  giant.SetLocalPosition({item.x, 0, 16});
  giant.SetLocalEulerAngles({0, 180, 0});
  auto& body = giant.AddComponent<platform::SkinnedMesh>();
  body.shape = "humanoid";
  body.colour = {0.45f, 0.6f, 0.35f};
  body.size = {3, 3, 3};
  auto& anim = giant.AddComponent<platform::AnimationController>();
  auto& agent = giant.AddComponent<platform::NavAgent>();
  agent.speed = 3.5f;
  agent.radius = 1;
  giant.AddComponent<TriggerVolume>().SetCapsule({0, 2.5f, 0}, 1, 5);
  auto& swoosh = giant.AddComponent<platform::SoundSource>();
  swoosh.clip = Clip("whoosh");
  swoosh.loop = true;
  swoosh.SetEnabled(false);
  auto& controller = giant.AddComponent<game::GiantController>();
  controller.SetEnabled(false);
  controller.agent = &agent;
  controller.anim = &anim;
  controller.dieParticlePlayer = fx.burst;
  controller.swoosh = &swoosh;

  // The weapons hang off one holder with the blade's reach: hiding it at the death ends the
  // killing too.
  SceneObject& holder = rt.CreateObject("WeaponHolder", &giant);
  SceneObject& blade = rt.CreateObject("BladeReach", &holder);
  blade.SetTag("GiantWeapon");
  blade.SetLocalPosition({0, 0, 2.2f});
  Box(blade, {0, 1, 0}, {1.4f, 2, 1.0f});
  // The squad's runners die of this reach by their own reaction; a ring crowd's members die
  // through the kill trigger, which does nothing where no ring crowd is in the scene.
  blade.AddComponent<game::OnTriggerKilledAgentByGiant>();
  auto& dress = giant.AddComponent<game::GiantWeaponHandler>();
  GiantMaterials mats = DefineGiantMaterials(rt);
  for (int i = 0; i < 20; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "Weapon%02d", i);
    SceneObject& w = rt.CreateObject(name, &holder);
    Vec3 size = kWeaponSizes[i % 8];
    MeshShape& weapon = Shape(w, kWeaponKinds[i % 8], size, {1, 1, 1}, "");
    weapon.material = mats.metals[(i / 8) % 3];
    weapon.socket = platform::FigureSocket::HandRight;
    // The grip in the hand.
    w.SetLocalPosition({0, size.y * 0.45f, 0});
    w.SetActive(false);
    dress.weapons.emplace_back(&w);
    std::snprintf(name, sizeof name, "Helmet%02d", i);
    SceneObject& h = rt.CreateObject(name, &giant);
    MeshShape& helmet = Shape(h, kHelmetKinds[i % 6], {0.36f, 0.3f, 0.36f}, {1, 1, 1}, "");
    helmet.material = mats.metals[(i / 6 + 1) % 3];
    helmet.socket = platform::FigureSocket::Head;
    h.SetLocalPosition({0, 0.06f, 0});
    h.SetActive(false);
    dress.helmets.emplace_back(&h);
  }
  SceneObject& shield = rt.CreateObject("Shield", &giant);
  MeshShape& shieldShape = Shape(shield, ShapeKind::Shield, {0.55f, 0.7f, 0.1f}, {0.55f, 0.55f, 0.6f}, "");
  shieldShape.socket = platform::FigureSocket::HandLeft;
  shield.SetLocalPosition({0, 0.2f, 0.05f});
  shield.SetActive(false);
  dress.shield = &shieldShape;
  dress.giantMat = {mats.bodies[0], mats.bodies[1]};
  dress.shieldMaterial = mats.shield;
  dress.giantBody = &body;

  SceneObject& attack = rt.CreateObject("AttackTrigger", &giant);
  Box(attack, {0, 1, 2}, {6, 2, 5});
  attack.AddComponent<game::OnTriggerStartGiantAttacking>().giant = &giant;

  // The throwable body: hangs weightless and hidden until the giant dies.
  SceneObject& thrown = rt.CreateObject("GiantBody", &root);
  thrown.SetTag("Respawn");
  thrown.SetLocalPosition({0, 2, 0});
  Box(thrown, {0, 0.5f, 0}, {2, 1, 2});
  auto& thrownMesh = thrown.AddComponent<platform::SkinnedMesh>();
  thrownMesh.shape = "humanoid";
  thrownMesh.colour = body.colour;
  thrownMesh.size = {3, 3, 3};
  auto& thrownBody = thrown.AddComponent<platform::Body>();
  thrownBody.useGravity = false;
  thrown.SetActive(false);

  // The landing target: moved ahead by the squad size at the death; its confetti shows there.
  SceneObject& target = rt.CreateObject("LandingTarget", &root);
  target.SetLocalPosition({0, 0, 4});
  target.AddComponent<game::AnimationDestination>().crowd = squad;
  SceneObject& targetMark = rt.CreateObject("TargetMark", &target);
  Shape(targetMark, ShapeKind::Cylinder, {3, 0.05f, 3}, {1, 0.85f, 0.2f}, "landingMark");
  // The mark swells and settles when the body lands on it.
  auto& markAnim = targetMark.AddComponent<platform::AnimationController>();
  markAnim.AddClip({.name = "swell",
                    .wrap = platform::ClipWrap::PingPong,
                    .tracks = {{.channel = platform::ClipChannel::Scale,
                                .keys = {{0, {1, 1, 1}}, {0.5f, {1.6f, 1, 1.6f}}},
                                .relative = true}}});
  markAnim.SetEnabled(false);
  SceneObject& confetti = rt.CreateObject("LandingConfetti", &target);
  Shape(confetti, ShapeKind::Box, {4, 0.2f, 4}, {0.3f, 0.9f, 0.5f}, "effect", {0, 1.5f, 0});
  confetti.SetActive(false);

  SceneObject& launcherObj = rt.CreateObject("GiantLauncher", &root);
  auto& launcher = launcherObj.AddComponent<game::ArrowLauncher>();
  launcher.arrow = &thrownBody;
  launcher.target = &target;

  // The strip the body lands on reaches as far as the biggest squad can throw it.
  SceneObject& strip = rt.CreateObject("LandingStrip", &root);
  strip.SetLocalPosition({0, 0, 170});
  Box(strip, {0, 0.5f, 0}, {40, 1.6f, 300});
  auto& ground = strip.AddComponent<game::OnTriggerStairsGround>();
  ground.anim = &markAnim;
  ground.confetti = &confetti;
  platform::MakeSolidGround(rt, &root, {0, 0, 170}, 40, 300, 4, kLayerGround);
  SceneObject& stripFloor = rt.CreateObject("LandingFloor", &root);
  stripFloor.SetLocalPosition({0, 0, 170});
  Shape(stripFloor, ShapeKind::Box, {layout.width, 0.2f, 300}, {0.85f, 0.88f, 0.92f}, "track", {0, -0.1f, 0});

  // Cameras: the fight from behind the squad, the body above the squad from the side, the throw.
  SceneObject* mainCam = rt.FindObject("CameraRig");
  SceneObject& fightCam = CameraRig(rt, root, "FightCam", {0, 11, -12}, {0, 1, 8}, false);
  // Once the fight is on, the fight camera draws back and up to take in the whole arena.
  auto& dolly = fightCam.AddComponent<platform::AnimationController>();
  dolly.AddClip({.name = "drawBack",
                 .tracks = {{.channel = platform::ClipChannel::Position,
                             .keys = {{0, {0, 0, 0}}, {2.5f, {0, 3, -4}}},
                             .relative = true}}});
  dolly.SetEnabled(false);
  fightCam.AddComponent<game::OnEnableGiantCamController>();
  SceneObject& thirdCam = CameraRig(rt, root, "ThirdCam", {12, 5, 0}, {0, 2.5f, 0}, false);
  SceneObject& throwCam = CameraRig(rt, root, "ThrowCam", {0, 12, -12}, {0, 0, 6}, false);
  auto& followThrow = throwCam.AddComponent<game::FollowPlayer>();
  followThrow.player = &thrown;
  followThrow.distance = {0, 0, 14};

  // The health trigger wakes 0.2 s after the giant, with the bar at the top of the screen.
  SceneObject& health = rt.CreateObject("HealthTrigger", &giant);
  health.SetActive(false);
  Box(health, {0, 1, 0.5f}, {5, 2, 5});
  SceneObject& bar = rt.CreateObject("HealthBar", &health);
  auto& barRect = bar.AddComponent<platform::UiRect>();
  barRect.anchorMin = barRect.anchorMax = {0.5f, 0.9f};
  barRect.sizeDelta = {300, 26};
  auto& fill = bar.AddComponent<platform::FillBar>();
  fill.colour = {0.9f, 0.15f, 0.15f};
  auto& kill = health.AddComponent<game::OnTriggerKillGiant>();
  kill.giantToThrow = &thrown;
  kill.healthTrigger = &health;
  kill.playerCam = &fightCam;
  kill.giantCam = &throwCam;
  kill.thirdCam = &thirdCam;
  kill.bar = &fill;
  kill.giantAnim = &anim;
  kill.crowd = squad;
  kill.healthBar = &bar;
  kill.swoosh = &swoosh;
  kill.weapon = &holder;
  controller.healthTrigger = &health;

  SceneObject& entry = Gate(rt, root, "ArenaTrigger", 0, 2, layout);
  auto& onEntry = entry.AddComponent<game::OnTriggerEnableGiantFight>();
  onEntry.mainCam = mainCam;
  onEntry.giantFightCam = &fightCam;
  onEntry.giant = &giant;
  if (links.leader) onEntry.mainPlayer = &links.leader->Owner();

  if (ring) {
    auto& charge = root.AddComponent<GiantCharge>();
    charge.crowd = ring;
    charge.keeper = ring->Owner().GetComponent<CrowdKeeper>();
    charge.giant = &giant;
  }

  auto& setup = root.AddComponent<game::GiantArenaSetup>();
  setup.runnerTemplate = RunnerTemplate(links);
  setup.giant = &giant;
  setup.healthTrigger = &kill;
  return root;
}

PrefabRows FinalePrefabRows() {
  return {
      {"stairFinale",
       {},
       [](const BuildContext& c) -> SceneObject& {
         return MakeStairFinale(c.rt, c.level, c.item, c.layout, c.fx, c.links);
       }},
      {"giantArena",
       {},
       [](const BuildContext& c) -> SceneObject& {
         return MakeGiantArena(c.rt, c.level, c.item, c.layout, c.fx, c.links);
       }},
  };
}

}  // namespace content
