// The scene that follows consent: the four modes, each button in its mode's colours with the
// chosen one marked, the play button and the coin total.
#pragma once

#include "platform/core/Runtime.h"

namespace content {

inline constexpr const char* kMenuScene = "MainMenu";
inline constexpr const char* kPlayButton = "PlayButton";
// The mode buttons, in mode order (0 snow, 1 jungle, 2 purple, 3 sky blue).
inline constexpr const char* kModeButtons[4] = {"SnowModeButton", "JungleModeButton", "PurpleModeButton",
                                                "SkyBlueModeButton"};

void BuildMainMenu(platform::Runtime& rt);

}  // namespace content
