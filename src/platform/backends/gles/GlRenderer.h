// The GL ES 3 renderer: a subsystem that draws the runtime's scene in its late frame.
//
// Per frame, a constant number of draw calls whatever the squad size: one instanced draw per
// shape kind (track pieces, props, effect pieces and every part of every figure), one for the
// blob shadows, one for the whole UI (flat rectangles and text share the font atlas).
// One directional light with ambient, linear fog toward the theme's sky colour.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backends/gles/GlFigure.h"
#include "platform/backends/gles/GlFont.h"
#include "platform/backends/gles/GlShapes.h"
#include "platform/backends/gles/GlTheme.h"
#include "platform/core/Subsystem.h"
#include "platform/math/Vec.h"
#include "platform/render/Material.h"
#include "platform/render/PropShapes.h"

namespace platform {

class SceneObject;
class Camera;

struct RenderStats {
  int drawCalls = 0;
  int shapeInstances = 0;  // every instance of every kind, figure parts included
  int figures = 0;
  int shadows = 0;
  int uiQuads = 0;
};

// A framebuffer of its own, for drawing without a visible window (screenshots, benchmarks).
class GlOffscreen {
 public:
  GlOffscreen(int width, int height);
  ~GlOffscreen();
  GlOffscreen(const GlOffscreen&) = delete;
  GlOffscreen& operator=(const GlOffscreen&) = delete;
  bool Complete() const { return complete_; }
  unsigned Framebuffer() const { return fbo_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  unsigned fbo_ = 0, colour_ = 0, depth_ = 0;
  int width_, height_;
  bool complete_ = false;
};

class GlRenderer : public Subsystem {
 public:
  // Needs a current GL ES 3 context and a loaded font; Error() says what failed.
  GlRenderer(Runtime& rt, std::shared_ptr<const Font> font);
  ~GlRenderer() override;

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

  // Where drawing goes: 0 is the window; sizes are in framebuffer pixels.
  void SetTarget(unsigned framebuffer, int pixelWidth, int pixelHeight);
  // Called at the start of each draw: the place for the front end to hand over what it decides
  // (the theme, the ad panel). The UI is laid out again after it.
  void SetBeforeDraw(std::function<void(Runtime&, GlRenderer&)> hook) { beforeDraw_ = std::move(hook); }
  // The colour theme the game picked (0 snow, 1 jungle, 2 purple, 3 sky blue), read at each
  // draw after the before-draw hook; the renderer knows nothing of where the game keeps it.
  int theme = 0;
  // When set, a full-screen panel with this text covers everything (a simulated ad).
  std::string overlayText;

  void LateFrame(float scaledSeconds, float realSeconds) override;
  // Draws the current state once; LateFrame calls it.
  void Draw(float scaledSeconds);
  const RenderStats& Stats() const { return stats_; }
  const Theme& CurrentTheme() const { return *theme_; }
  // The target's pixels, RGBA, bottom row first.
  std::vector<uint8_t> ReadPixels() const;

 private:
  struct Instance {
    float model[16];
    float colour[4];   // rgb, glow
    float pattern[4];  // the pattern's second colour
    float surface[4];  // pattern kind, pattern scale, shine
  };
  // The figure drawn by an object above, whose sockets its children's shapes may ride on.
  struct Carrier {
    const SceneObject* figure = nullptr;
    FigureSockets sockets;
  };
  struct Blob {
    float x, y, z, r;
  };
  struct UiVertex {
    float x, y, u, v, r, g, b, a;
  };
  struct MeshBuffers {
    unsigned vao = 0, vbo = 0, ibo = 0, instances = 0;
    int indexCount = 0;
  };
  struct FigureEntry {
    FigureAnimator animator;
    int64_t seenFrame = 0;
    bool shapeReported = false;
  };
  struct EffectEntry {
    double born = 0;
    int64_t seenFrame = 0;
  };

  bool Init();
  void Collect(SceneObject& o, float scaledSeconds, const Carrier* carrier);
  void AddInstance(ShapeKind kind, const Mat4& model, Vec3 colour);
  void AddInstance(ShapeKind kind, const Mat4& model, const SurfaceLook& look);
  SurfaceLook LookFor(int material, Vec3 ownColour);
  void CollectUi(SceneObject& o);
  void UiRectQuad(Vec2 min, Vec2 max, Vec3 colour, float alpha);
  void UiGlyphs(const std::vector<GlyphQuad>& glyphs, float alpha, float shadowOffset);
  void Prune();

  std::shared_ptr<const Font> font_;
  std::string error_;
  unsigned framebuffer_ = 0;
  int pixelWidth_ = 450, pixelHeight_ = 800;
  float uiScale_ = 1;
  const Theme* theme_;

  unsigned litProgram_ = 0, shadowProgram_ = 0, uiProgram_ = 0;
  std::array<MeshBuffers, kShapeKinds> meshes_{};
  unsigned blobVao_ = 0, blobQuad_ = 0, blobInstances_ = 0;
  unsigned uiVao_ = 0, uiVbo_ = 0, atlas_ = 0;

  std::array<std::vector<Instance>, kShapeKinds> instances_;
  std::vector<Blob> blobs_;
  std::vector<UiVertex> ui_;
  std::vector<FigurePart> parts_;
  std::vector<SurfaceLook> partLooks_;
  std::vector<PropPiece> props_;
  std::vector<GlyphQuad> glyphs_;
  std::unordered_map<uint64_t, FigureEntry> figures_;
  std::unordered_map<uint64_t, EffectEntry> effects_;
  std::function<void(Runtime&, GlRenderer&)> beforeDraw_;
  RenderStats stats_;
  int64_t frame_ = 0;
};

}  // namespace platform
