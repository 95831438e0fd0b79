// The guns' prefabs: builders and their rows (see PrefabTable.h for how to add one).
#include "content/GunPrefabs.h"

#include "content/EncounterPrefabs.h"
#include "content/PrefabParts.h"
#include "content/PrefabTable.h"
#include "game/encounters/OnTriggerHurdle.h"
#include "game/ranged/EnemyGunManager.h"
#include "game/ranged/FiringGunManager.h"
#include "game/util/Destroy.h"
#include "game/util/GunBullet.h"
#include "platform/physics/Body.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/render/MeshShape.h"

namespace content {

using platform::MeshShape;
using platform::Runtime;
using platform::SceneObject;
using platform::ShapeKind;
using platform::Vec3;

namespace {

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

PrefabRows GunPrefabRows() {
  return {
      {"gunPost",
       {},
       [](const BuildContext& c) -> SceneObject& { return MakeGunPost(c.rt, c.level, c.item, c.layout); }},
      {"gunTower",
       {},
       [](const BuildContext& c) -> SceneObject& { return MakeGunTower(c.rt, c.level, c.item, c.fx); }},
  };
}

}  // namespace content
