/*
 * Polls the store and rewrites the label only when its text differs; a stored -3 shows as 0.
 */
#include "content/archers/StoreCounter.h"

#include <algorithm>

#include "platform/store/ProgressStore.h"
#include "platform/ui/TextLabel.h"

namespace content {

void StoreCounter::OnFrame() {
  if (!text || key.empty()) return;
  std::string shown = std::to_string(std::max(0, RT().Store().Read(key)));
  if (text->Text() != shown) text->SetText(shown);
}

}  // namespace content
