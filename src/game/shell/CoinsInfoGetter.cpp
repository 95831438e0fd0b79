/*
 * Reads the stored coin total every frame and sets the label only when the text differs; without a
 * label it skips the store read.
 */
#include "game/shell/CoinsInfoGetter.h"

#include <string>

#include "game/StoreKeys.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/TextLabel.h"

namespace game {

void CoinsInfoGetter::OnStart() {
  txt = GetComponent<platform::TextLabel>();
}

void CoinsInfoGetter::OnFrame() {
  if (!txt) return;
  std::string coins = std::to_string(RT().Store().Read(keys::kCoins));
  if (txt->Text() != coins) txt->SetText(coins);
}

}  // namespace game
