/*
 * Bakes a TrueType face into a one-channel glyph atlas and turns styled text into textured quads.
 * Load must succeed first; until then LineWidth returns 0 and LayOut adds nothing. Both scale the
 * baked glyph metrics from kBakeSize to the requested size. LayOut works with y pointing up while
 * the atlas and the glyph offsets run downwards, so it flips the vertical values.
 */
#include "platform/backends/gles/GlFont.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace platform {

namespace {
constexpr int kFirst = 32, kCount = 95;  // printable ASCII
// Characters outside the atlas are drawn as '?', so a wrong character shows instead of vanishing.
int GlyphIndex(unsigned char c) {
  // 'A' (65) maps to 33. Text is taken byte by byte, so a two-byte UTF-8 character shows as two
  // question marks.
  return (c >= kFirst && c < kFirst + kCount) ? c - kFirst : '?' - kFirst;
}

struct StyledChar {
  unsigned char c;
  float size;
  Vec3 colour;
  bool bold, italic;
};
}  // namespace

struct Font::Baked {
  stbtt_bakedchar chars[kCount];
};

std::vector<std::string> DefaultFontPaths() {
  return {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
          "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf", "/usr/local/share/fonts/DejaVuSans-Bold.ttf"};
}

// These stand after Baked because destroying it through a std::unique_ptr needs the complete type.
Font::Font() = default;
Font::~Font() = default;

bool Font::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Keeps a pointer into the file buffer, so the buffer must outlive the metric calls below.
  stbtt_fontinfo info;
  if (file.size() < 12 || stbtt_GetFontOffsetForIndex(file.data(), 0) < 0 ||
      !stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0))) {
    error = path + ": not a TrueType font";
    return false;
  }
  auto baked = std::make_unique<Baked>();
  std::vector<unsigned char> atlas(static_cast<size_t>(kAtlasWidth) * kAtlasHeight);
  int rows = stbtt_BakeFontBitmap(file.data(), 0, kBakeSize, atlas.data(), kAtlasWidth, kAtlasHeight, kFirst,
                                  kCount, baked->chars);
  // stb_truetype returns a positive row count only when every glyph fitted; zero or a negative
  // count means some were left out.
  if (rows <= 0) {
    error = path + ": glyphs do not fit the atlas";
    return false;
  }
  // Baking starts one texel in from the corner, so this overwrites no glyph.
  atlas[0] = 255;  // the solid texel for flat rectangles
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
  // Stored as fractions of the text size. The descent is negative, and the scale makes ascent
  // minus descent equal 1.
  ascent_ = static_cast<float>(ascent) * scale / kBakeSize;
  descent_ = static_cast<float>(descent) * scale / kBakeSize;
  // The members change only after every check has passed, so a failed Load leaves an earlier font
  // usable.
  baked_ = std::move(baked);
  atlas_ = std::move(atlas);
  return true;
}

bool Font::LoadFirst(const std::vector<std::string>& paths, std::string& error) {
  std::string tried;
  for (const std::string& p : paths) {
    std::string why;
    if (Load(p, why)) return true;
    tried += (tried.empty() ? "" : "; ") + why;
  }
  error = "no usable UI font (" + (tried.empty() ? std::string("no paths given") : tried) +
          "); install fonts-dejavu-core or set SQUADRUN_FONT to a .ttf file";
  return false;
}

float Font::LineWidth(const std::string& text, float size) const {
  if (!baked_) return 0;
  float w = 0;
  // Meant for a single line: a newline is not a break here but is measured as '?'.
  for (unsigned char c : text) w += baked_->chars[GlyphIndex(c)].xadvance;
  return w * size / kBakeSize;
}

void Font::LayOut(const std::vector<TextRun>& runs, float baseSize, Vec3 baseColour, const PixelRect& rect,
                  std::vector<GlyphQuad>& out) const {
  if (!baked_) return;
  // Flatten the runs into lines of styled characters.
  std::vector<std::vector<StyledChar>> lines(1);
  for (const TextRun& r : runs) {
    float size = r.size > 0 ? static_cast<float>(r.size) : baseSize;
    Vec3 colour = baseColour;
    // The colour is packed as 0xRRGGBB: 0xff8000 becomes (1, 0.502, 0).
    if (r.hasColour)
      colour = {static_cast<float>((r.colour >> 16) & 0xff) / 255,
                static_cast<float>((r.colour >> 8) & 0xff) / 255, static_cast<float>(r.colour & 0xff) / 255};
    for (unsigned char c : r.text) {
      if (c == '\n') {
        lines.emplace_back();
        continue;
      }
      lines.back().push_back({c, size, colour, r.bold, r.italic});
    }
  }
  std::vector<float> widths, heights;
  float total = 0, widest = 0;
  for (const auto& line : lines) {
    // Starting from the base size gives an empty line its height and keeps small runs from
    // squeezing the spacing.
    float w = 0, h = baseSize;
    for (const StyledChar& sc : line) {
      w += baked_->chars[GlyphIndex(sc.c)].xadvance * sc.size / kBakeSize;
      h = std::max(h, sc.size);
    }
    widths.push_back(w);
    heights.push_back(h * 1.15f);
    total += h * 1.15f;
    widest = std::max(widest, w);
  }
  // Shrink, never grow, so long text stays inside its rectangle.
  float avail = rect.Size().x;
  // A widest line of 300 in a rectangle 200 wide gives 2/3, applied to glyphs and line heights
  // alike. Only the width is fitted.
  float fit = widest > avail && widest > 0 && avail > 0 ? avail / widest : 1;
  float top = rect.Center().y + total * fit * 0.5f;
  for (size_t li = 0; li < lines.size(); ++li) {
    float lineH = heights[li] * fit;
    // This is the line's largest fitted size. With ascent 0.8, descent -0.2 and em 20, the
    // baseline lies 6 below the line's centre, so the box spans 10 either way.
    float em = lineH / 1.15f;
    // Centre the glyphs' ascent-to-descent box in the line.
    float baseline = top - lineH * 0.5f - (ascent_ + descent_) * 0.5f * em;
    float x = rect.Center().x - widths[li] * fit * 0.5f;
    for (const StyledChar& sc : lines[li]) {
      const stbtt_bakedchar& b = baked_->chars[GlyphIndex(sc.c)];
      float s = sc.size * fit / kBakeSize;
      if (b.x1 > b.x0 && sc.c != ' ') {
        GlyphQuad q;
        // yoff runs down from the baseline to the glyph's top. With yoff -30, height 30 and s 0.5,
        // the quad reaches from the baseline to 15 above it.
        q.min = {x + b.xoff * s, baseline - (b.yoff + static_cast<float>(b.y1 - b.y0)) * s};
        q.max = {x + (b.xoff + static_cast<float>(b.x1 - b.x0)) * s, baseline - b.yoff * s};
        // The quad's minimum is its bottom edge, so it takes y1, the lower row in the atlas.
        q.uvMin = {static_cast<float>(b.x0) / kAtlasWidth, static_cast<float>(b.y1) / kAtlasHeight};
        q.uvMax = {static_cast<float>(b.x1) / kAtlasWidth, static_cast<float>(b.y0) / kAtlasHeight};
        q.colour = sc.colour;
        q.skew = sc.italic ? (q.max.y - q.min.y) * 0.2f : 0;
        out.push_back(q);
        // The face is bold already; <b> thickens it further with a second copy.
        if (sc.bold) {
          GlyphQuad thick = q;
          // The copy shifts by 4% of the size, 2 units at size 50. The advance stays the same, so
          // the widths measured above still centre the line.
          thick.min.x += sc.size * fit * 0.04f;
          thick.max.x += sc.size * fit * 0.04f;
          out.push_back(thick);
        }
      }
      // Runs for spaces and empty glyphs too, which take up room without a quad.
      x += b.xadvance * s;
    }
    top -= lineH;
  }
}

}  // namespace platform
