/*
 * Reads the stored level once at start, turns it into list indices and material choices with a
 * pure lookup, and applies them. DressFor holds the level rules, while Activate and OnStart check
 * the indices against the lists and log a warning for a missing weapon, helmet or body material.
 * Items are switched on here but never off, so the other entries of both lists must already be
 * inactive.
 */
#include "game/finales/GiantWeaponHandler.h"

#include <string>

#include "game/StoreKeys.h"
#include "platform/animation/SkinnedMesh.h"
#include "platform/render/MeshShape.h"
#include "platform/store/ProgressStore.h"

namespace game {

GiantWeaponHandler::Dress GiantWeaponHandler::DressFor(int level) {
  // Body material (index into giantMat, -1 unchanged) and whether the shield gets its material,
  // for levels 0 to 20; above 20 nothing but the weapon and helmet changes.
  static constexpr int kBody[21] = {-1, -1, 0, 1, 0, -1, -1, 0, -1, -1, -1, 0, -1, 1, 0, -1, 1, 0, -1, 1, 0};
  static constexpr bool kShield[21] = {false, false, false, false, false, false, false,
                                       false, false, false, false, true,  false, false,
                                       true,  false, false, true,  false, false, true};
  // Levels 0 and 1 both wear the first weapon and helmet; a stored level below 0 does too.
  int item = level <= 1 ? 0 : level - 1;
  // Has to come before the table reads, which cover 21 levels. Level 25 gets weapon and helmet 24
  // and keeps its materials.
  if (level < 0 || level > 20) return {item, item, -1, false};
  // Level 14 gives weapon and helmet 13, body material 0 and the shield material.
  return {item, item, kBody[level], kShield[level]};
}

void GiantWeaponHandler::Activate(const std::vector<platform::Ref<platform::SceneObject>>& list, int index,
                                  const char* what) {
  // Only the upper bound is tested, so index must not be negative; DressFor yields 0 or more for
  // both items.
  if (index < static_cast<int>(list.size()) && list[static_cast<size_t>(index)]) {
    list[static_cast<size_t>(index)]->SetActive(true);
    return;
  }
  RT().GetLog().Warning("GiantWeaponHandler on \"" + Owner().Name() + "\": no " + what + " at index " +
                        std::to_string(index));
}

void GiantWeaponHandler::OnStart() {
  platform::ProgressStore& store = RT().Store();
  levelNo = store.Read(keys::kLevel);
  Dress d = DressFor(levelNo);
  Activate(weapons, d.weapon, "weapon");
  Activate(helmets, d.helmet, "helmet");
  if (d.bodyMaterial >= 0 && giantBody) {
    // The table names materials 0 and 1, but giantMat is filled from outside and may be shorter.
    if (d.bodyMaterial < static_cast<int>(giantMat.size()))
      giantBody->material = giantMat[static_cast<size_t>(d.bodyMaterial)];
    else
      RT().GetLog().Warning("GiantWeaponHandler on \"" + Owner().Name() + "\": no body material at index " +
                            std::to_string(d.bodyMaterial));
  }
  if (d.shieldMaterial && shield) shield->material = shieldMaterial;
  // Separate from the material choice: at level 12 the shield is shown with the material it
  // already has.
  if (store.Read(keys::kLevel) >= 11 && shield) shield->Owner().SetActive(true);
}

void GiantWeaponHandler::Reflect(platform::Fields& f) {
  f("weapons", weapons);
  f("helmets", helmets);
  f("levelNo", levelNo);
  f("giantMat", giantMat);
  f("giantBody", giantBody);
  f("shield", shield);
  f("shieldMaterial", shieldMaterial);
}

}  // namespace game
