#include "content/TrackExtras.h"

#include <cmath>

#include "content/EncounterPrefabs.h"
#include "game/encounters/OnTriggerHurdle.h"
#include "game/ranged/EnemyGunManager.h"
#include "game/ranged/FiringGunManager.h"
#include "game/squad/AddPlayers.h"
#include "game/util/Destroy.h"
#include "game/util/DisableAfterSeconds.h"
#include "game/util/DisableAnimatorAfterTime.h"
#include "game/util/DisableCameraAfterTime.h"
#include "game/util/ExtraChunk.h"
#include "game/util/GunBullet.h"
#include "game/util/NavController.h"
#include "game/util/SetDestination.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/SkinnedMesh.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Body.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshShape.h"

namespace content {

using platform::MeshShape;
using platform::Runtime;
using platform::SceneObject;
using platform::ShapeKind;
using platform::Vec3;

void ActivateOnContact::OnContactEnter(SceneObject& other) {
  if (done || !other.CompareTag("MyPlayer")) return;
  done = true;
  for (auto& o : deactivate)
    if (o) o->SetActive(false);
  for (auto& o : activate)
    if (o) o->SetActive(true);
}

void PingPong::OnFrame() {
  Vec3 p = Owner().LocalPosition();
  p.x += dir_ * speed * RT().FrameDeltaTime();
  if (std::fabs(p.x) >= reach) {
    p.x = std::copysign(reach, p.x);
    dir_ = -dir_;
  }
  Owner().SetLocalPosition(p);
}

void CameraIntro::OnCreate() {
  if (mainCam) mainCam->SetEnabled(false);
}

namespace {

void Shape(SceneObject& o, ShapeKind k, Vec3 size, Vec3 colour, const char* role, Vec3 offset = {}) {
  auto& s = o.AddComponent<MeshShape>(k, size, colour);
  s.role = role;
  s.offset = offset;
}

platform::TriggerVolume& Box(SceneObject& o, Vec3 center, Vec3 size) {
  auto& v = o.AddComponent<platform::TriggerVolume>();
  v.SetBox(center, size);
  return v;
}

// A bullet: flies straight at `velocity` and goes at its first contact (taking a runner or an
// enemy with it) or after `life` seconds.
SceneObject& Bullet(Runtime& rt, Vec3 at, Vec3 velocity, float life) {
  SceneObject& b = rt.CreateTemplate("Bullet");
  b.SetPosition(at);
  Shape(b, ShapeKind::Sphere, {0.3f, 0.3f, 0.3f}, {0.15f, 0.15f, 0.15f}, "bullet");
  Box(b, {}, {0.3f, 0.3f, 0.3f});
  auto& body = b.AddComponent<platform::Body>();
  body.useGravity = false;
  body.velocity = velocity;
  b.AddComponent<game::Destroy>().delayTime = life;
  b.AddComponent<game::GunBullet>();
  return b;
}

// A trigger across the track that switches things when the squad arrives.
ActivateOnContact& Tripwire(Runtime& rt, SceneObject& parent, const char* name, float z,
                            const LevelSpec& layout) {
  SceneObject& t = rt.CreateObject(name, &parent);
  t.SetLayer(kLayerEncounter);
  t.SetLocalPosition({0, 0, z});
  Box(t, {0, 1, 0}, {layout.width - 0.4f, 2, 1});
  return t.AddComponent<ActivateOnContact>();
}

SceneObject* MainCamera(Runtime& rt) {
  return rt.FindObject("MainCamera");
}

}  // namespace

SceneObject& MakeGunPost(Runtime& rt, SceneObject& level, const PlacedItem& item, const LevelSpec& layout) {
  const float side = item.x > 0 ? 1.0f : -1.0f;
  const float half = layout.width / 2;
  SceneObject& post = rt.CreateObject("GunPost", &level);
  post.SetLocalPosition({side * (half + 0.9f), 0, item.z});
  Shape(post, ShapeKind::Box, {0.8f, 1.8f, 0.8f}, {0.35f, 0.35f, 0.4f}, "gunPost", {0, 0.9f, 0});
  Shape(post, ShapeKind::Cylinder, {0.25f, 1.2f, 0.25f}, {0.1f, 0.1f, 0.12f}, "gunBarrel",
        {-side * 0.6f, 1.0f, 0});
  SceneObject& muzzle = rt.CreateObject("Muzzle", &post);
  // Inside the track, clear of the near wall, so the bullet is not stopped at once.
  muzzle.SetLocalPosition({-side * 1.4f, 0.8f, 0});
  auto& gun = post.AddComponent<game::EnemyGunManager>();
  gun.bulletDelay = 0.9f;
  gun.instantiatePoint = &muzzle;
  gun.bulletTemplate =
      &Bullet(rt, level.TransformPoint(post.LocalPosition() + muzzle.LocalPosition()), {-side * 14, 0, 0}, 2);
  return post;
}

SceneObject& MakeGunTower(Runtime& rt, SceneObject& level, const PlacedItem& item, const Effects& fx) {
  SceneObject& tower = rt.CreateObject("GunTower", &level);
  tower.SetLocalPosition({item.x, 0, item.z});
  Box(tower, {0, 1.25f, 0}, {1.2f, 2.5f, 1.2f});
  Shape(tower, ShapeKind::Box, {1.2f, 2.5f, 1.2f}, {0.3f, 0.3f, 0.35f}, "gunTower", {0, 1.25f, 0});
  Shape(tower, ShapeKind::Cylinder, {0.25f, 0.25f, 1.0f}, {0.1f, 0.1f, 0.12f}, "gunBarrel", {0, 0.8f, -0.8f});
  auto& killer = tower.AddComponent<game::OnTriggerHurdle>();
  killer.splash = fx.splash;
  killer.groundSplash = fx.groundSplash;
  SceneObject& muzzle = rt.CreateObject("Muzzle", &tower);
  muzzle.SetLocalPosition({0, 0.8f, -1.2f});
  auto& gun = tower.AddComponent<game::FiringGunManager>();
  gun.bulletDelay = 0.7f;
  gun.instantiatePoint = &muzzle;
  // Two seconds of flight: the lane is dangerous for 24 ahead of the tower.
  gun.bulletTemplate =
      &Bullet(rt, level.TransformPoint(tower.LocalPosition() + muzzle.LocalPosition()), {0, 0, -12}, 2);
  return tower;
}

SceneObject& MakeWalkers(Runtime& rt, SceneObject& level, const PlacedItem& item, const LevelSpec& layout,
                         const Effects& fx) {
  const float half = layout.width / 2 - 0.8f;
  SceneObject& root = rt.CreateObject("Walkers", &level);
  root.SetLocalPosition({0, 0, item.z});
  SceneObject& crowd = rt.CreateObject("Crossing", &root);
  crowd.SetActive(false);
  auto walker = [&](const char* name, Vec3 at) -> SceneObject& {
    SceneObject& w = rt.CreateObject(name, &crowd);
    w.SetLocalPosition(at);
    Box(w, {0, 0.8f, 0}, {0.7f, 1.6f, 0.7f});
    auto& mesh = w.AddComponent<platform::SkinnedMesh>();
    mesh.shape = "humanoid";
    mesh.colour = {0.95f, 0.75f, 0.2f};
    auto& killer = w.AddComponent<game::OnTriggerHurdle>();
    killer.splash = fx.splash;
    killer.groundSplash = fx.groundSplash;
    auto& nav = w.AddComponent<platform::NavAgent>();
    nav.speed = 2.8f;
    // Small, so the squad's runners are not pushed aside but meet the walker.
    nav.radius = 0.05f;
    nav.updateRotation = true;
    w.AddComponent<platform::AnimationController>().SetBool("isWalking", true);
    return w;
  };
  // Walks over once and stands at the far side; its walk cycle stops once it has arrived.
  SceneObject& goal = rt.CreateObject("FarSide", &root);
  goal.SetLocalPosition({half, 0, 0});
  SceneObject& once = walker("Walker", {-half, 0, 0});
  once.AddComponent<game::NavController>().destination = &goal;
  once.AddComponent<game::DisableAnimatorAfterTime>().timer = 2 * half / 2.8f;
  // Paces after a goal that shuttles over the track, a little further on.
  SceneObject& shuttle = rt.CreateObject("Shuttle", &crowd);
  shuttle.SetLocalPosition({0, 0, 6});
  auto& pp = shuttle.AddComponent<PingPong>();
  pp.reach = half;
  pp.speed = 3;
  SceneObject& pacer = walker("Pacer", {half, 0, 6});
  pacer.AddComponent<game::SetDestination>().des = &shuttle;
  Tripwire(rt, root, "WalkersTrigger", -25, layout).activate.push_back(&crowd);
  return root;
}

SceneObject& MakeExtraChunk(Runtime& rt, SceneObject& level, const PlacedItem& item,
                            const LevelSpec& layout) {
  const float length = 14;
  SceneObject& root = rt.CreateObject("ExtraChunk", &level);
  root.SetLocalPosition({0, 0, item.z});
  SceneObject& chunk = rt.CreateObject("Chunk", &root);
  chunk.SetActive(false);
  root.AddComponent<game::ExtraChunk>().chunk = &chunk;
  Shape(chunk, ShapeKind::Box, {layout.width, 0.04f, length}, {0.95f, 0.8f, 0.3f}, "extraChunk",
        {0, 0.02f, 0});
  for (float z : {-length / 2, length / 2}) {
    SceneObject& arch = rt.CreateObject("Arch", &chunk);
    arch.SetLocalPosition({0, 0, z});
    for (float s : {-1.0f, 1.0f})
      Shape(arch, ShapeKind::Box, {0.4f, 4, 0.4f}, {0.9f, 0.6f, 0.2f}, "arch",
            {s * (layout.width / 2 + 0.4f), 2, 0});
    Shape(arch, ShapeKind::Box, {layout.width + 1.2f, 0.5f, 0.5f}, {0.9f, 0.6f, 0.2f}, "arch", {0, 4.2f, 0});
  }
  // An add gate across the whole piece: every squad that runs the extra piece gains from it.
  SceneObject& gate = rt.CreateObject("AddGate", &chunk);
  Box(gate, {0, 1.5f, 0}, {layout.width - 0.4f, 3, 0.6f});
  Shape(gate, ShapeKind::Box, {layout.width - 0.4f, 2.6f, 0.1f}, {0.2f, 0.6f, 1}, "gateAdd", {0, 1.3f, 0});
  gate.AddComponent<game::AddPlayers>().spawnPlayers = 5;
  return root;
}

SceneObject& MakeCameraCut(Runtime& rt, SceneObject& level, const PlacedItem& item, const LevelSpec& layout) {
  SceneObject& root = rt.CreateObject("CameraCut", &level);
  root.SetLocalPosition({0, 0, item.z});
  SceneObject& cam = rt.CreateObject("CutCamera", &root);
  cam.SetActive(false);
  cam.SetLocalPosition({layout.width / 2 + 5, 5, 14});
  cam.LookAt(level.TransformPoint({0, 1, item.z + 4}));
  cam.AddComponent<platform::Camera>().fieldOfView = 55;
  auto& handBack = cam.AddComponent<game::DisableCameraAfterTime>();
  handBack.time = 1.5f;
  SceneObject* main = MainCamera(rt);
  handBack.mainCam = main;
  ActivateOnContact& cut = Tripwire(rt, root, "CutTrigger", 0, layout);
  cut.activate.push_back(&cam);
  cut.deactivate.push_back(main);
  return root;
}

SceneObject& MakeIntroCamera(Runtime& rt, SceneObject& level, const PlacedItem& item) {
  SceneObject& cam = rt.CreateObject("IntroCamera", &level);
  cam.SetLocalPosition({0, 14, item.z - 20});
  cam.LookAt(level.TransformPoint({0, 0, item.z}));
  cam.AddComponent<platform::Camera>().fieldOfView = 60;
  auto& intro = cam.AddComponent<CameraIntro>();
  auto& handBack = cam.AddComponent<game::DisableAfterSeconds>();
  handBack.delayTime = 2;
  if (SceneObject* main = MainCamera(rt)) {
    intro.mainCam = main->GetComponent<platform::Camera>();
    handBack.mainCam = intro.mainCam;
  }
  return cam;
}

}  // namespace content
