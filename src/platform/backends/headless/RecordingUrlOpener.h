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
