#include "platform/audio/AudioDevice.h"

#include <algorithm>

namespace platform {}  // namespace platform
