/*
 * Accepted addresses are appended to a public list in call order, repeats included, while refused
 * ones only leave a warning.
 */
#include "platform/backends/headless/RecordingUrlOpener.h"

#include "platform/core/Log.h"

namespace platform {

bool RecordingUrlOpener::Open(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    log_.Warning("refused to open address \"" + EscapeForLog(url) +
                 "\": only https and market addresses are opened");
    return false;
  }
  opened.push_back(url);
  return true;
}

}  // namespace platform
