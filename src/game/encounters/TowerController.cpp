/*
 * Publishes the tower in the runtime's slot and writes its starting health to the store, which
 * holds the live value from then on: each frame shows what is there, not towerHealth.
 */
#include "game/encounters/TowerController.h"

#include <string>

#include "game/StoreKeys.h"
#include "platform/animation/AnimationController.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/TextLabel.h"

namespace game {

void TowerController::OnStart() {
  Slot<TowerController>() = this;
  RT().Store().Write(keys::kTowerHealth, towerHealth);
  anim = GetComponent<platform::AnimationController>();
}

void TowerController::OnFrame() {
  if (fightStarted) {
    if (anim) anim->SetEnabled(true);
    // Taken back at once, so one raising of the flag acts for one frame.
    fightStarted = false;
  }
  platform::ProgressStore& store = RT().Store();
  // Done before the label check, so the floor of 0 holds in the store even without a label.
  if (store.Read(keys::kTowerHealth) < 0) store.Write(keys::kTowerHealth, 0);
  if (!text) return;
  std::string shown = std::to_string(store.Read(keys::kTowerHealth));
  if (text->Text() != shown) text->SetText(shown);
}

void TowerController::Reflect(platform::Fields& f) {
  f("towerHealth", towerHealth);
  f("fightStarted", fightStarted);
  f("anim", anim);
  f("text", text);
}

}  // namespace game
