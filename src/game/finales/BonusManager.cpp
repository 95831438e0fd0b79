/*
 * Applies the bonus in three steps. EnableBonus freezes the needle and switches on this object's
 * 2D volume, the contact that follows turns the touched tag into a number of runners, and a
 * delayed routine rebuilds the crowd. The stored kBonusScored value ties contacts together: a
 * contact raises it and the routine clears it.
 */
#include "game/finales/BonusManager.h"

#include "game/StoreKeys.h"
#include "game/ringcrowd/Crowd.h"
#include "platform/animation/AnimationController.h"
#include "platform/physics/TriggerVolume2D.h"
#include "platform/store/ProgressStore.h"

namespace game {

void BonusManager::EnableBonus() {
  if (pointer) pointer->SetEnabled(false);
  if (auto* volume = GetComponent<platform::TriggerVolume2D>()) volume->SetEnabled(true);
}

int BonusManager::BonusFor(const std::string& tag, int pending) {
  if (pending == 0) {
    if (tag == "10") return 10;
    if (tag == "30") return 30;
    if (tag == "20") return 20;
    if (tag == "50") return 50;
  }
  // Reached for an unlisted tag, and for every tag while the flag is non-zero.
  return 250;
}

void BonusManager::OnContact2D(platform::SceneObject& other) {
  platform::ProgressStore& store = RT().Store();
  // Read before the write below, so a first contact is still scored by its tag.
  int num = BonusFor(other.Tag(), store.Read(keys::kBonusScored));
  StartRoutine(AddPlayers(num));
  store.Write(keys::kBonusScored, 1);
}

platform::StepRoutine BonusManager::AddPlayers(int num) {
  co_await platform::Seconds(0.6);
  if (crowd) {
    // Taken before the list is cleared: 12 agents and a bonus of 30 rebuild the crowd with 42.
    int size = static_cast<int>(crowd->agents.size());
    for (auto& agent : crowd->agents)
      if (agent) RT().Destroy(agent.Get());
    crowd->agents.clear();
    crowd->no = size + num;
    crowd->CreateAgents(size + num);
  }
  if (bonusCanvas) bonusCanvas->SetActive(false);
  if (activator) activator->SetActive(true);
  RT().Store().Write(keys::kBonusScored, 0);
}

void BonusManager::Reflect(platform::Fields& f) {
  f("pointer", pointer);
  f("crowd", crowd);
  f("bonusCanvas", bonusCanvas);
  f("activator", activator);
  f.Method("EnableBonus", &BonusManager::EnableBonus);
}

}  // namespace game
