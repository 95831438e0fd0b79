// The game's sounds made in code: each clip name has a small recipe (a pitch-dropping pop,
// a low thud, a major arpeggio cheer, inharmonic clank partials, looping tunes...). Samples
// are mono floats in [-1, 1]; the length is the clip's own.
#pragma once

#include <string>
#include <vector>

namespace platform {

inline constexpr int kSynthRate = 22050;

// The names with a recipe of their own.
const std::vector<std::string>& SynthRecipeNames();
bool HasSynthRecipe(const std::string& name);
// The clip's samples at `rate`; a name without a recipe gets a short soft beep.
std::vector<float> SynthesiseClip(const std::string& name, float seconds, int rate = kSynthRate);

}  // namespace platform
