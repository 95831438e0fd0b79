// The rich-text subset labels understand: <b>, <i>, <color=#rrggbb> and <size=n>, each closed
// by its end tag. Anything else, a malformed tag or an end tag with nothing open, stays in the
// text as written, so a typo shows on screen instead of vanishing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A stretch of text drawn with one style.
struct TextRun {
  std::string text;
  bool bold = false;
  bool italic = false;
  bool hasColour = false;
  uint32_t colour = 0;  // 0xrrggbb, when hasColour
  int size = 0;         // pixels; 0 is the label's own size
  bool operator==(const TextRun&) const = default;
};

// Runs in reading order; neighbours with the same style are merged.
std::vector<TextRun> ParseRichText(std::string_view text);
// The text without the tags the parser understood.
std::string StripRichText(std::string_view text);

}  // namespace platform
