/*
 * Small text helpers around the services: event names, a filter for addresses and an escape for
 * logged text.
 */
#include "platform/services/Services.h"

#include <cstdio>

#include "platform/core/Log.h"

namespace platform {

const char* AdEventName(AdEventKind kind) {
  switch (kind) {
    case AdEventKind::Error:
      return "Error";
    case AdEventKind::Opened:
      return "Opened";
    case AdEventKind::Closed:
      return "Closed";
    case AdEventKind::Reward:
      return "Reward";
    case AdEventKind::Loaded:
      return "Loaded";
    case AdEventKind::Other:
      break;
  }
  return "Other";
}

bool IsOpenableUrl(const std::string& url) {
  auto startsWith = [&](const char* p) { return url.rfind(p, 0) == 0; };
  // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative and be
  // refused as a control character.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  if (startsWith("https://")) return url.size() > 8 && url[8] != '/';
  if (startsWith("market://")) return url.size() > 9;
  return false;
}

std::string EscapeForLog(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace platform
