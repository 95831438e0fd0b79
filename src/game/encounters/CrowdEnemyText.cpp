/*
 * Copies the stored enemy count into the label each frame, raising a negative count to 0 first.
 */
#include "game/encounters/CrowdEnemyText.h"

#include <string>

#include "game/StoreKeys.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/TextLabel.h"

namespace game {

void CrowdEnemyText::OnStart() {
  text = GetComponent<platform::TextLabel>();
}

void CrowdEnemyText::OnFrame() {
  platform::ProgressStore& store = RT().Store();
  // Written back and not just shown as 0, so other readers of the key see the floor too, even with
  // no label here.
  if (store.Read(keys::kEnemyAgents) < 0) store.Write(keys::kEnemyAgents, 0);
  if (!text) return;
  std::string shown = std::to_string(store.Read(keys::kEnemyAgents));
  if (text->Text() != shown) text->SetText(shown);
}

}  // namespace game
