// The scenes of the build: the consent scene (build index 0), the mode menu "MainMenu" that
// follows it (index 1), the level scene "Gameplay" (index 2) and the result scene
// "GameComplete" (index 3).
#pragma once

#include <string>
#include <vector>

#include "content/LevelFile.h"
#include "platform/core/Runtime.h"

namespace content {

// Loads and validates the twenty level files; false with every problem in `errors`.
bool LoadAllLevels(const std::string& dataDir, std::vector<LevelSpec>& levels,
                   std::vector<std::string>& errors);
// Builds every prefab of a level into a scratch runtime to check its overrides.
std::string CheckLevelBuilds(const LevelSpec& layout);

void RegisterScenes(platform::Runtime& rt, std::vector<LevelSpec> levels);

// Names of scene objects other code (tests, the headless player) looks for.
inline constexpr const char* kTapButton = "TapButton";
inline constexpr const char* kDragArea = "DragArea";
inline constexpr const char* kAcceptButton = "AcceptButton";
inline constexpr const char* kConsentNeeded = "ConsentNeeded";
inline constexpr const char* kBackToConsentButton = "BackToConsentButton";
inline constexpr const char* kModeMenuButton = "ModeMenuButton";

}  // namespace content
