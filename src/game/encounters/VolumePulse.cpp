#include "game/encounters/VolumePulse.h"

#include "platform/physics/TriggerVolume.h"

namespace game {

void VolumePulse::OnFrame() {
  elapsed_ += RT().FrameDeltaTime();
  if (elapsed_ < period) return;
  elapsed_ = 0;
  // A volume its trigger switched off for good stays off.
  if (!volume || !volume->IsEnabled()) return;
  volume->SetEnabled(false);
  volume->SetEnabled(true);
}

}  // namespace game
