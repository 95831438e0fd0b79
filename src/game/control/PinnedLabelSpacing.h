// Keeps the counters pinned over the squad and the encounters readable: after they have
// snapped onto their world points this frame, each is kept on screen, below the top bar, and
// off the ones placed before it (the squad's own counter first), moving down out of the way.
#pragma once

#include "platform/core/Behaviour.h"

namespace game {

class PinnedLabelSpacing : public platform::Behaviour {
  SQ_COMPONENT(PinnedLabelSpacing)
 public:
  // The screen's top band that holds the level caption, the coins and the buttons, in pixels.
  float topBar = 130;
  // Kept from the screen's sides.
  float sideMargin = 8;

  void OnFrame() override;
  void Reflect(platform::Fields& f) override;
};

}  // namespace game
