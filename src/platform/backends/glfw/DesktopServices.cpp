/*
 * Stands in for phone services on a desktop: haptic requests become debug log lines, and an
 * address that passes IsOpenableUrl is handed to a separately started program whose process id is
 * kept until it is reaped.
 */
#include "platform/backends/glfw/DesktopServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "platform/core/Log.h"

extern char** environ;

namespace platform {

void LoggedHaptics::LightPulse() {
  log_.Debug("haptics: light pulse");
}
void LoggedHaptics::Vibrate() {
  log_.Debug("haptics: vibrate");
}

// Blocks until each child still listed has exited, so none is left as a zombie.
XdgUrlOpener::~XdgUrlOpener() {
  for (int pid : children_) waitpid(pid, nullptr, 0);
}

bool XdgUrlOpener::Open(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    log_.Warning("refused to open address \"" + EscapeForLog(url) +
                 "\": only https and market addresses are opened");
    return false;
  }
  // Children are reaped without blocking the frame: finished ones now, the rest at exit.
  std::erase_if(children_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
  // The argument array needs writable char pointers, hence the local copies.
  std::string prog = program_, arg = url;
  char* argv[] = {prog.data(), arg.data(), nullptr};
  pid_t pid = 0;
  // Failure comes back as the return value, not through errno.
  int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    log_.Warning("could not start " + program_ + " to open \"" + EscapeForLog(url) +
                 "\": " + std::strerror(rc));
    return false;
  }
  ++spawned_;
  children_.push_back(pid);
  log_.Info("opening \"" + EscapeForLog(url) + "\"");
  return true;
}

}  // namespace platform
