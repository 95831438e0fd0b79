/*
 * Splits tagged text into styled runs in a single pass from left to right. The parser copies plain
 * stretches out under the current style, and hands each '<' to the tag reader, which either
 * changes that style and reports how much to skip or leaves the character to be kept as text. A
 * tag left open applies to the end of the text.
 */
#include "platform/ui/RichText.h"

#include <charconv>

namespace platform {

namespace {

// Bold and italic need only a depth, while colours and sizes are stacks so that an end tag brings
// back the outer value. Each kind is tracked apart, so tags of different kinds may overlap without
// nesting.
struct Style {
  int bold = 0, italic = 0;
  std::vector<uint32_t> colours;
  std::vector<int> sizes;
};

bool ParseHexColour(std::string_view v, uint32_t& out) {
  if (v.size() != 7 || v[0] != '#') return false;
  uint32_t c = 0;
  auto r = std::from_chars(v.data() + 1, v.data() + v.size(), c, 16);
  // The number must use up all six characters: "#12zz00" stops at the first z and is refused,
  // while "#ff8000" gives 0xff8000.
  if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return false;
  out = c;
  return true;
}

bool ParseSize(std::string_view v, int& out) {
  int n = 0;
  auto r = std::from_chars(v.data(), v.data() + v.size(), n);
  // The whole text must be a number from 1 to 1000, so "12px" and "0" are refused. Zero must stay
  // out because a run uses it for the label's own size.
  if (r.ec != std::errc() || r.ptr != v.data() + v.size() || n <= 0 || n > 1000) return false;
  out = n;
  return true;
}

// Applies the tag at the start of `rest` (which begins with '<') to the style; returns its
// length, or 0 when it is not a tag of the subset in a position where it means something.
size_t ApplyTag(std::string_view rest, Style& s) {
  size_t end = rest.find('>');
  if (end == std::string_view::npos) return 0;
  std::string_view tag = rest.substr(1, end - 1);
  size_t len = end + 1;
  // An end tag only counts when its kind is open.
  auto open = [len](int& depth) -> size_t {
    ++depth;
    return len;
  };
  auto close = [len](int& depth) -> size_t {
    // Returning 0 keeps a stray end tag visible and the depth from going negative. In
    // "<b><b>x</b>y</b>" the y is still bold, at depth 1.
    if (depth == 0) return 0;
    --depth;
    return len;
  };
  if (tag == "b") return open(s.bold);
  if (tag == "i") return open(s.italic);
  if (tag == "/b") return close(s.bold);
  if (tag == "/i") return close(s.italic);
  if (tag == "/color") {
    if (s.colours.empty()) return 0;
    s.colours.pop_back();
    return len;
  }
  if (tag == "/size") {
    if (s.sizes.empty()) return 0;
    s.sizes.pop_back();
    return len;
  }
  if (tag.starts_with("color=")) {
    uint32_t c;
    if (!ParseHexColour(tag.substr(6), c)) return 0;
    s.colours.push_back(c);
    return len;
  }
  if (tag.starts_with("size=")) {
    int n;
    if (!ParseSize(tag.substr(5), n)) return 0;
    s.sizes.push_back(n);
    return len;
  }
  return 0;
}

TextRun StyledRun(const Style& s) {
  TextRun r;
  r.bold = s.bold > 0;
  r.italic = s.italic > 0;
  r.hasColour = !s.colours.empty();
  // The innermost open colour wins; without one the field is 0, so that two uncoloured runs
  // compare equal.
  r.colour = r.hasColour ? s.colours.back() : 0;
  r.size = s.sizes.empty() ? 0 : s.sizes.back();
  return r;
}

bool SameStyle(const TextRun& a, const TextRun& b) {
  return a.bold == b.bold && a.italic == b.italic && a.hasColour == b.hasColour && a.colour == b.colour &&
         a.size == b.size;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text) {
  std::vector<TextRun> runs;
  Style style;
  auto append = [&](std::string_view piece) {
    if (piece.empty()) return;
    TextRun r = StyledRun(style);
    // Merging keeps tags that change nothing from splitting the text: "a<b></b>c" becomes one run,
    // "ac".
    if (!runs.empty() && SameStyle(runs.back(), r)) {
      runs.back().text += piece;
    } else {
      r.text = std::string(piece);
      runs.push_back(std::move(r));
    }
  };
  size_t i = 0;
  while (i < text.size()) {
    size_t lt = text.find('<', i);
    if (lt == std::string_view::npos) {
      append(text.substr(i));
      break;
    }
    append(text.substr(i, lt - i));
    size_t len = ApplyTag(text.substr(lt), style);
    if (len == 0) {
      // Only the '<' is kept as text and the scan resumes right behind it. In "1 < 2 <b>x" the
      // first '<' fails as a tag, yet the <b> after it is still found.
      append(text.substr(lt, 1));
      i = lt + 1;
    } else {
      i = lt + len;
    }
  }
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (const TextRun& r : ParseRichText(text)) out += r.text;
  return out;
}

}  // namespace platform
