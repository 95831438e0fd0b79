// squadrun-web: the game in a phone's browser. The page passes its address's settings as
// arguments: ?level=3&autoplay&speed=4&noads&seed=7&fixedstep.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "WebApp.h"

namespace {
std::unique_ptr<webapp::App> g_app;
std::string g_text;

// Tells the page why the game cannot start, in place of its loading indicator.
EM_JS(void, sq_page_fatal, (const char* text), {
  var t = UTF8ToString(text);
  if (typeof window.squadrunFatal == "function") window.squadrunFatal(t);
});
}  // namespace

// The page's hooks (its tests read the game through them).
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* squadrun_state() {
  g_text = g_app ? g_app->StateJson() : "null";
  return g_text.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* squadrun_ui_rect(const char* name) {
  g_text = g_app && name ? g_app->UiRectJson(name) : "null";
  return g_text.c_str();
}
}

int main(int argc, char** argv) {
  webapp::Options options;
  std::string error;
  if (!webapp::ParseArgs(argc, argv, options, error)) {
    std::fprintf(stderr, "squadrun: %s\n", error.c_str());
    sq_page_fatal(error.c_str());
    return 2;
  }
  g_app = webapp::App::Create(options, error);
  if (!g_app) {
    std::fprintf(stderr, "squadrun: %s\n", error.c_str());
    sq_page_fatal(error.c_str());
    return 1;
  }
  platform::WebCanvas::RunMainLoop([](double seconds) { g_app->Frame(seconds); });
  return 0;
}
