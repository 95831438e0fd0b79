// The headless address opener, the runtime's default: it opens nothing and keeps the addresses it
// was asked to open; one that is neither https nor a market address is refused with a log line.
#pragma once

#include <string>
#include <vector>

#include "platform/services/Services.h"

namespace platform {

class Log;

// Opens nothing: keeps the addresses it accepted, the headless default.
class RecordingUrlOpener : public UrlOpener {
 public:
  explicit RecordingUrlOpener(Log& log) : log_(log) {}
  bool Open(const std::string& url) override;
  std::vector<std::string> opened;

 private:
  Log& log_;
};

}  // namespace platform
