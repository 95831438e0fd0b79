// The game's sound clips by name. Clips are immutable assets shared by every scene.
#pragma once

#include <string>

#include "platform/audio/SoundClip.h"

namespace content {

// The clip of that name; an unknown name gets a short clip of its own.
platform::SoundClipPtr Clip(const std::string& name);

}  // namespace content
