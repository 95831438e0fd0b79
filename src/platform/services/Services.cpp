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
  if (url.size() > kMaxUrlBytes) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  if (startsWith("https://")) return url.size() > 8 && url[8] != '/';
  if (startsWith("market://")) return url.size() > 9;
  return false;
}

namespace {
// The code point of the UTF-8 sequence at text[i] and its length; 0 length when malformed.
char32_t DecodeAt(const std::string& text, size_t i, size_t& length) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char c = byte(i);
  size_t n = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 0;
  length = 0;
  if (n == 0 || i + n > text.size()) return 0;
  char32_t cp = c & (0x7f >> n);
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xc0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3f);
  }
  length = n;
  return cp;
}

// Characters that reorder or break what follows them on screen: a log line must read as it was
// written.
bool IsLayoutControl(char32_t cp) {
  return (cp >= 0x80 && cp <= 0x9f) || cp == 0x61c || cp == 0x200e || cp == 0x200f ||
         (cp >= 0x2028 && cp <= 0x202e) || (cp >= 0x2066 && cp <= 0x2069);
}
}  // namespace

std::string EscapeForLog(const std::string& text, size_t maxBytes) {
  std::string out;
  size_t i = 0;
  for (; i < text.size() && out.size() < maxBytes; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    char buf[16];
    if (c < 0x20 || c == 0x7f) {
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
      continue;
    }
    if (c >= 0x80) {
      size_t length = 0;
      char32_t cp = DecodeAt(text, i, length);
      if (length && IsLayoutControl(cp)) {
        std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(cp));
        out += buf;
        i += length - 1;
        continue;
      }
      if (length) {
        out.append(text, i, length);
        i += length - 1;
        continue;
      }
    }
    out += static_cast<char>(c);
  }
  if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace platform
