/*
 * Passes vibration and new-tab requests from C++ to the browser through small inline scripts,
 * whose integer results let the callers count pulses or log why an address was not opened.
 */
#include "platform/backends/web/WebServices.h"

#include <emscripten/emscripten.h>

#include "platform/core/Log.h"

namespace platform {

namespace {
// 1 when the browser took the pattern, 0 when it refused, -1 when it has no vibration at all.
EM_JS(int, sq_vibrate, (int ms), {
  if (typeof navigator == "undefined" || typeof navigator.vibrate != "function") return -1;
  try {
    return navigator.vibrate(ms) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, sq_open_url, (const char* url), {
  try {
    window.open(UTF8ToString(url), "_blank", "noopener");
    // With "noopener" the call returns null even when a tab opens, so 1 means only that nothing
    // was thrown.
    return 1;
  } catch (e) {
    return 0;
  }
});
}  // namespace

void BrowserHaptics::Buzz(int ms) {
  int r = sq_vibrate(ms);
  if (r > 0) {
    ++sent_;
  } else if (r < 0 && !saidMissing_) {
    // Set before logging so that later pulses stay quiet; a refused pulse (0) is neither counted
    // nor logged.
    saidMissing_ = true;
    log_.Info("haptics: this browser has no vibration; pulses are skipped");
  }
}

bool BrowserUrlOpener::Open(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    log_.Warning("refused to open address \"" + EscapeForLog(url) +
                 "\": only https and market addresses are opened");
    return false;
  }
  if (!sq_open_url(url.c_str())) {
    log_.Warning("the browser would not open \"" + EscapeForLog(url) + "\"");
    return false;
  }
  log_.Info("opening \"" + EscapeForLog(url) + "\"");
  return true;
}

}  // namespace platform
