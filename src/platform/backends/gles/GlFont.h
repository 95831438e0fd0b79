// The UI font: a TrueType file baked once into a coverage atlas, and the layout of styled
// text runs into textured quads (pixels, y up). The atlas texel at (0, 0) is solid, so flat
// rectangles draw through the same texture and the whole UI goes out in one draw call.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiRect.h"

namespace platform {

struct GlyphQuad {
  Vec2 min, max;      // screen pixels
  Vec2 uvMin, uvMax;  // atlas coordinates; uvMin is at the glyph's bottom-left
  Vec3 colour;
  float skew = 0;  // italic: how far the top edge moves right, in pixels
};

// The usual places of the game's font; the first that exists is used.
std::vector<std::string> DefaultFontPaths();

class Font {
 public:
  static constexpr int kAtlasWidth = 1024, kAtlasHeight = 512;
  static constexpr float kBakeSize = 64;

  Font();
  ~Font();
  // Reads and bakes a font file; false with the reason (missing file, not a font) in `error`.
  bool Load(const std::string& path, std::string& error);
  // The first loadable of `paths`; the error names every path tried.
  bool LoadFirst(const std::vector<std::string>& paths, std::string& error);
  bool Loaded() const { return !atlas_.empty(); }
  const std::vector<unsigned char>& Atlas() const { return atlas_; }
  Vec2 SolidUv() const { return {0.5f / kAtlasWidth, 0.5f / kAtlasHeight}; }

  // Width of one line of text at a pixel size.
  float LineWidth(const std::string& text, float size) const;
  // Lays runs out centred in `rect` (lines split at '\n'), shrunk to fit its width; each run
  // takes its own colour and size, or the base ones. Appends the glyphs to `out`.
  void LayOut(const std::vector<TextRun>& runs, float baseSize, Vec3 baseColour, const PixelRect& rect,
              std::vector<GlyphQuad>& out) const;

 private:
  struct Baked;
  std::unique_ptr<Baked> baked_;
  std::vector<unsigned char> atlas_;
  float ascent_ = 0.75f, descent_ = -0.25f;  // as fractions of the pixel size
};

}  // namespace platform
