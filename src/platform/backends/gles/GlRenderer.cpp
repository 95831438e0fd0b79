/*
 * Draws a frame of the scene with OpenGL ES 3: lit instanced shapes first, then soft ground
 * shadows, then the UI on top. Draw drives it: Collect walks the scene into per-shape instance
 * lists, figure parts and shadow blobs, CollectUi turns UI objects into textured triangles, and
 * the lists are then uploaded and drawn. Animation and effect state outlives the frame in maps
 * keyed by object handle; Prune drops the entries that Collect did not mark. SetTarget picks the
 * framebuffer and size that Draw and ReadPixels share. A GL context must be current from
 * construction to destruction.
 */
#include "platform/backends/gles/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/animation/AnimationController.h"
#include "platform/animation/SkinnedMesh.h"
#include "platform/backends/gles/GlEffects.h"
#include "platform/backends/gles/GlMath.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshShape.h"
#include "platform/render/PropShapes.h"
#include "platform/ui/Button.h"
#include "platform/ui/FillBar.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {

// Locations 2 to 5 are the columns of the model matrix and 6 to 8 the material, in the order Init
// binds them from Instance. The normal is divided by the squared scale because each column already
// holds the scale once: with x scaled by 2 the column is 2 long, s2 is 4, and the result is axis /
// 2. vLocal is the position before scaling, so patterns stretch with the object.
const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aM0;
layout(location = 3) in vec4 aM1;
layout(location = 4) in vec4 aM2;
layout(location = 5) in vec4 aM3;
layout(location = 6) in vec4 aColour;
layout(location = 7) in vec4 aPattern;
layout(location = 8) in vec4 aSurface;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec3 vLocal;
out vec4 vColour;
out vec4 vPattern;
out vec4 vSurface;
void main() {
  mat4 m = mat4(aM0, aM1, aM2, aM3);
  vec4 w = m * vec4(aPos, 1.0);
  mat3 r = mat3(m);
  // Rotation times inverse scale: the normal matrix of a rotate-and-scale transform.
  vec3 s2 = vec3(dot(r[0], r[0]), dot(r[1], r[1]), dot(r[2], r[2]));
  vNormal = r * (aNormal / max(s2, vec3(1e-8)));
  vWorld = w.xyz;
  vLocal = aPos;
  vColour = aColour;
  vPattern = aPattern;
  vSurface = aSurface;
  gl_Position = uViewProj * w;
}
)";

// The pattern kind arrives as a float, so it is matched in bands round whole numbers: 1 gives
// stripes across y, 2 gives cubes of alternating colour, 3 and up give diagonal stripes, and 0
// stays plain. A glow of 1 replaces all lighting, highlight included, with the base colour. Fog is
// mixed in last, so glowing shapes fade with distance too; its two range ends must differ, as
// their difference is a divisor.
const char* kLitFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
in vec3 vLocal;
in vec4 vColour;
in vec4 vPattern;
in vec4 vSurface;
uniform vec3 uLightDir;
uniform vec3 uLight;
uniform vec3 uAmbient;
uniform vec3 uFog;
uniform vec3 uEye;
uniform vec2 uFogRange;
out vec4 fragColour;
void main() {
  vec3 n = normalize(vNormal);
  // Material: rgb and glow in the colour; pattern colour; pattern kind, scale and shine.
  vec3 base = vColour.rgb;
  vec3 q = vLocal * vSurface.y;
  float kind = vSurface.x;
  float second = 0.0;
  if (kind > 0.5 && kind < 1.5) second = step(0.5, fract(q.y));
  else if (kind > 1.5 && kind < 2.5) second = mod(floor(q.x) + floor(q.y) + floor(q.z), 2.0);
  else if (kind > 2.5) second = step(0.5, fract(q.x + q.y + q.z));
  base = mix(base, vPattern.rgb, second);
  float diffuse = max(dot(n, uLightDir), 0.0);
  vec3 h = normalize(uLightDir + normalize(uEye - vWorld));
  vec3 specular = uLight * (vSurface.z * pow(max(dot(n, h), 0.0), 24.0));
  vec3 c = mix(base * (uAmbient + uLight * diffuse) + specular, base, vColour.a);
  float f = clamp((distance(vWorld, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  fragColour = vec4(mix(c, uFog, f), 1.0);
}
)";

// Each blob is a centre in xyz and a radius in w; the corner's two coordinates spread along world
// x and z, so the quad lies flat whatever the camera does.
const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aBlob;
uniform mat4 uViewProj;
uniform vec3 uEye;
out vec2 vCorner;
out float vDist;
void main() {
  vec3 p = vec3(aBlob.x + aCorner.x * aBlob.w, aBlob.y, aBlob.z + aCorner.y * aBlob.w);
  vCorner = aCorner;
  vDist = distance(p, uEye);
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Opacity is 0.4 out to a quarter of the radius and falls to nothing at the rim, so the quad's
// corners, 1.41 from the centre, stay invisible. Fog lowers the opacity instead of mixing in its
// colour, because the ground beneath is already fogged.
const char* kShadowFragment = R"(#version 300 es
precision highp float;
in vec2 vCorner;
in float vDist;
uniform vec2 uFogRange;
out vec4 fragColour;
void main() {
  float a = 0.4 * (1.0 - smoothstep(0.25, 1.0, length(vCorner)));
  float f = clamp((vDist - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  fragColour = vec4(0.02, 0.02, 0.08, a * (1.0 - f));
}
)";

// Maps target pixels to clip space with y up: on a target 800 wide, x = 0 goes to -1, 400 to 0 and
// 800 to 1.
const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
void main() {
  vUv = aUv;
  vColour = aColour;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The atlas has one channel, read as coverage and multiplied into the alpha; at the solid texel it
// leaves the vertex colour as it is.
const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uAtlas;
out vec4 fragColour;
void main() {
  fragColour = vec4(vColour.rgb, vColour.a * texture(uAtlas, vUv).r);
}
)";

// Returns 0 on failure with the compiler's log in `error`, cut to what fits in 1023 characters. On
// success the caller owns the shader and must delete it.
GLuint Compile(GLenum type, const char* src, std::string& error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Returns 0 if either stage or the link fails, having released whatever was created on the way;
// otherwise the caller owns the program.
GLuint Link(const char* vs, const char* fs, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Deleting an attached shader only marks it; GL frees it together with the program, so no
  // failure path below has to deal with shaders.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shader program does not link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// While a buffer is bound to GL_ARRAY_BUFFER, glVertexAttribPointer reads its pointer argument as
// a byte offset into that buffer.
void* Offset(size_t bytes) {
  return reinterpret_cast<void*>(bytes);
}

// Both halves go into the key, so two handles with the same index but different generations never
// share animation or effect state. Index 3 with generation 2 gives 0x0000000300000002.
uint64_t ObjectKey(const Object& o) {
  Handle h = o.GetHandle();
  return (static_cast<uint64_t>(h.index) << 32) | h.generation;
}

// One translation, rotation and scale cannot hold shear, so any that arises from rotated children
// of unevenly scaled parents is not drawn.
Mat4 ObjectMatrix(const SceneObject& o) {
  return Mat4::Trs(o.Position(), o.Rotation(), o.LossyScale());
}

// The controller that poses a body: on its own object, or on the character object above it.
const AnimationController* ControllerFor(const SceneObject& o) {
  // The walk starts at the object itself, so the nearest controller wins over one further up.
  for (const SceneObject* p = &o; p; p = p->Parent())
    if (auto* c = p->GetComponent<AnimationController>()) return c;
  return nullptr;
}

}  // namespace

// Leaves framebuffer 0 bound, so whoever wants to draw here has to bind this one or hand it to the
// renderer as its target.
GlOffscreen::GlOffscreen(int width, int height) : width_(width), height_(height) {
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &colour_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  // The status is that of the bound framebuffer, so it has to be read before the unbinding below.
  complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GlOffscreen::~GlOffscreen() {
  glDeleteFramebuffers(1, &fbo_);
  glDeleteRenderbuffers(1, &colour_);
  glDeleteRenderbuffers(1, &depth_);
}

// The font is checked before Init because Init uploads its atlas. On failure the reason stays in
// error_, and the object still exists; Draw tests Ok() before it does anything.
GlRenderer::GlRenderer(Runtime& rt, std::shared_ptr<const Font> font)
    : Subsystem(rt), font_(std::move(font)), theme_(&ThemeForMode(0)) {
  if (!font_ || !font_->Loaded())
    error_ = "the renderer needs a loaded font";
  else
    Init();
}

// GL ignores the name 0 in its delete calls, so objects whose name is 0 need no test of their own.
GlRenderer::~GlRenderer() {
  for (MeshBuffers& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    GLuint bufs[3] = {m.vbo, m.ibo, m.instances};
    glDeleteBuffers(3, bufs);
  }
  glDeleteVertexArrays(1, &blobVao_);
  GLuint bufs[3] = {blobQuad_, blobInstances_, uiVbo_};
  glDeleteBuffers(3, bufs);
  glDeleteVertexArrays(1, &uiVao_);
  glDeleteTextures(1, &atlas_);
  glDeleteProgram(litProgram_);
  glDeleteProgram(shadowProgram_);
  glDeleteProgram(uiProgram_);
}

// Each program is linked only if the one before succeeded, so error_ keeps the first failure. The
// buffers set up afterwards fix the vertex layouts that the shaders, Instance, Blob and UiVertex
// must agree on.
bool GlRenderer::Init() {
  litProgram_ = Link(kLitVertex, kLitFragment, error_);
  if (litProgram_) shadowProgram_ = Link(kShadowVertex, kShadowFragment, error_);
  if (shadowProgram_) uiProgram_ = Link(kUiVertex, kUiFragment, error_);
  if (!uiProgram_) return false;

  // A shape's number is its index in meshes_ and also in instances_, which is how Draw pairs a
  // mesh with its instance list.
  for (int k = 0; k < kShapeKinds; ++k) {
    ShapeMesh mesh = MakeShapeMesh(static_cast<ShapeKind>(k));
    MeshBuffers& b = meshes_[static_cast<size_t>(k)];
    glGenVertexArrays(1, &b.vao);
    glBindVertexArray(b.vao);
    glGenBuffers(1, &b.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(float)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // A mesh vertex is six floats, position then normal, so the stride is 24 bytes and the normal
    // starts at byte 12.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), Offset(3 * sizeof(float)));
    glGenBuffers(1, &b.ibo);
    // The index buffer binding is stored in the vertex array, so it must be made while b.vao is
    // bound; Draw relies on this and binds only the vertex array. The indices are 16-bit, matching
    // GL_UNSIGNED_SHORT there.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    b.indexCount = static_cast<int>(mesh.indices.size());
    glGenBuffers(1, &b.instances);
    glBindBuffer(GL_ARRAY_BUFFER, b.instances);
    // Instance is read as seven groups of four floats at bytes 0, 16 and so on up to 96, filling
    // locations 2 to 8. Reordering its fields breaks the shader inputs without any GL error. A
    // divisor of 1 moves these on once per instance instead of once per vertex.
    for (GLuint i = 0; i < 7; ++i) {
      glEnableVertexAttribArray(2 + i);
      glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(i * 4 * sizeof(float)));
      glVertexAttribDivisor(2 + i, 1);
    }
  }

  glGenVertexArrays(1, &blobVao_);
  glBindVertexArray(blobVao_);
  // Two triangles covering -1 to 1 on both axes, which the shader scales by each blob's radius.
  const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenBuffers(1, &blobQuad_);
  glBindBuffer(GL_ARRAY_BUFFER, blobQuad_);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
  glGenBuffers(1, &blobInstances_);
  glBindBuffer(GL_ARRAY_BUFFER, blobInstances_);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Blob), Offset(0));
  glVertexAttribDivisor(1, 1);

  glGenVertexArrays(1, &uiVao_);
  glBindVertexArray(uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, r)));
  // Unbinding keeps later buffer and attribute calls from changing the UI vertex array by
  // accident.
  glBindVertexArray(0);

  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // The atlas has one byte per texel and no padding between rows; an alignment of 1 states that
  // for whatever width the atlas has.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasWidth, Font::kAtlasHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
               font_->Atlas().data());
  // No mipmaps are uploaded, and GL's default minifying filter needs them: without this line the
  // texture would be incomplete and would not sample properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // GL holds an error until it is read, so one check at the end covers the whole setup.
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    error_ = "GL error " + std::to_string(e) + " while setting up the renderer";
    return false;
  }
  return true;
}

// Sizes are raised to at least 1, so the UI shader never divides by zero and ReadPixels has
// something to read. The framebuffer is only remembered here; Draw and ReadPixels bind it.
void GlRenderer::SetTarget(unsigned framebuffer, int pixelWidth, int pixelHeight) {
  framebuffer_ = framebuffer;
  pixelWidth_ = std::max(1, pixelWidth);
  pixelHeight_ = std::max(1, pixelHeight);
}

// Figures advance by scaled time alone, so they follow the game's clock and not the real one.
void GlRenderer::LateFrame(float scaledSeconds, float realSeconds) {
  (void)realSeconds;
  Draw(scaledSeconds);
}

// For pieces that have a colour but no material: the rest of the look keeps its defaults.
void GlRenderer::AddInstance(ShapeKind kind, const Mat4& model, Vec3 colour) {
  SurfaceLook look;
  look.colour = colour;
  AddInstance(kind, model, look);
}

void GlRenderer::AddInstance(ShapeKind kind, const Mat4& model, const SurfaceLook& look) {
  if (!IsPrimitive(kind)) {
    // A prop: its pieces, trim darker than the look and grips wooden, all in the same glow.
    props_.clear();
    PropPieces(kind, props_);
    for (const PropPiece& p : props_) {
      SurfaceLook l = look;
      if (p.surface == PropSurface::Trim) {
        // Moves 55% of the way to a dark brown: a red of 1.0 becomes 1.0 - 0.55 * 0.75 = 0.5875.
        // The shine is kept, unlike on a grip.
        l.colour = Lerp(look.colour, {0.25f, 0.22f, 0.2f}, 0.55f);
        l.pattern = MaterialPattern::Plain;
      } else if (p.surface == PropSurface::Grip) {
        l.colour = {0.42f, 0.27f, 0.15f};
        l.pattern = MaterialPattern::Plain;
        l.shine = 0;
      }
      // Pieces must be primitives: this call clears props_ when given another prop, which would
      // break the loop walking it. The piece's placement is on the right, so it is relative to the
      // whole prop.
      AddInstance(p.kind, model * Mat4::Trs(p.position, p.rotation, p.scale), l);
    }
    return;
  }
  Instance inst;
  // Both sides are column-major, so the sixteen floats arrive in the shader as its four columns
  // without a transpose.
  std::copy(model.m.begin(), model.m.end(), inst.model);
  Vec3 c = look.colour, pc = look.patternColour;
  inst.colour[0] = c.x, inst.colour[1] = c.y, inst.colour[2] = c.z;
  // The glow travels in the colour's alpha and is used there as a mixing weight, hence the clamp
  // to 0 to 1.
  inst.colour[3] = std::clamp(look.emissive, 0.0f, 1.0f);
  inst.pattern[0] = pc.x, inst.pattern[1] = pc.y, inst.pattern[2] = pc.z, inst.pattern[3] = 0;
  inst.surface[0] = static_cast<float>(look.pattern);
  // An infinite or NaN scale would spoil the pattern arithmetic in the shader, so it falls back to
  // 1.
  inst.surface[1] = std::isfinite(look.patternScale) ? look.patternScale : 1.0f;
  inst.surface[2] = std::clamp(look.shine, 0.0f, 1.0f);
  inst.surface[3] = 0;
  instances_[static_cast<size_t>(kind)].push_back(inst);
}

SurfaceLook GlRenderer::LookFor(int material, Vec3 ownColour) {
  const Material* m = Materials(rt_).Get(material);
  return LookOf(m, ownColour);
}

// The placement of `o` relative to the figure object `figure` above it.
static Mat4 RelativeTo(const SceneObject& o, const SceneObject& figure) {
  // Each step up multiplies on the left, so a head under a handle under the figure gives handle *
  // head. The figure's own transform is left out, and `o` being the figure itself gives the
  // identity. If `figure` is not above `o`, the walk runs to the root.
  Mat4 m;
  for (const SceneObject* p = &o; p && p != &figure; p = p->Parent())
    m = Mat4::Trs(p->LocalPosition(), p->LocalRotation(), p->LocalScale()) * m;
  return m;
}

// Walks the tree depth first. `carrier` is the nearest figure above this object, or null, and its
// sockets place the shapes held by it. Plain shapes become instances at once, while figure parts
// wait in parts_ until Draw adds them.
void GlRenderer::Collect(SceneObject& o, float scaledSeconds, const Carrier* carrier) {
  // A hidden subtree is not marked as seen, so Prune discards its state: an effect shown again
  // starts from age zero.
  if (!o.ActiveInHierarchy()) return;
  Carrier own;  // set when this object draws a figure: its children may be carried by it
  for (const auto& c : o.Components()) {
    if (!c->IsEnabled()) continue;
    if (auto* shape = dynamic_cast<const MeshShape*>(c.get())) {
      if (shape->role == "effect") {
        EffectEntry& e = effects_[ObjectKey(*shape)];
        // A seenFrame of 0 means the entry was just created by the lookup above. Draw advances
        // frame_ before collecting, so a marked entry does not look new again.
        if (e.seenFrame == 0) e.born = rt_.ScaledTime();
        e.seenFrame = frame_;
        std::vector<EffectPiece> pieces;
        // The pieces are already placed in world space, so they are added below without the
        // object's matrix.
        EffectPieces(shape->kind, Scale(shape->size, o.LossyScale()), shape->colour,
                     o.Position() + shape->offset, static_cast<float>(rt_.ScaledTime() - e.born),
                     shape->GetHandle().index, pieces);
        for (const EffectPiece& p : pieces)
          AddInstance(p.kind, Mat4::Trs(p.position, p.rotation, p.scale), p.colour);
        continue;
      }
      Vec3 size = shape->size;
      Quat turn;
      // Cylinders stand on y; one much longer across x lies along x (a hammer's head).
      if (shape->kind == ShapeKind::Cylinder && size.x > 1.5f * size.y) {
        // The quarter turn about z lays the mesh's y axis along x, so the x and y sizes swap to
        // keep the outline: a size of (3, 1, 1) becomes a scale of (1, 3, 1), and the 3 ends up
        // along x.
        turn = Quat::AngleAxis(90, {0, 0, 1});
        size = {size.y, size.x, size.z};
      }
      Mat4 at = ObjectMatrix(o);
      if (shape->socket != FigureSocket::None && carrier) {
        // The back is the fallback for a socket that is neither a hand nor the head. A shape with
        // a socket but no figure above it skips this block and stays at its object's own place.
        const FigureSockets& fs = carrier->sockets;
        const Mat4& socket = shape->socket == FigureSocket::HandRight  ? fs.handRight
                             : shape->socket == FigureSocket::HandLeft ? fs.handLeft
                             : shape->socket == FigureSocket::Head     ? fs.head
                                                                       : fs.back;
        // The posed socket takes the place of the figure's transform, and the local transforms
        // between figure and shape are kept, so a held item follows the animated hand with its own
        // offset intact.
        at = socket * RelativeTo(o, *carrier->figure);
      }
      // Read from the right: the shape is sized, turned, moved by its offset, and then placed with
      // its object, so the offset is scaled and rotated along with the object.
      AddInstance(shape->kind, at * Mat4::Trs(shape->offset, turn, size),
                  LookFor(shape->material, RoleColour(*theme_, shape->role, shape->colour)));
    } else if (auto* mesh = dynamic_cast<const SkinnedMesh*>(c.get())) {
      uint64_t key = ObjectKey(*mesh);
      // The starting phases below run from 0 to 96 * 0.037 = 3.552; handles whose indices are 97
      // apart get the same one.
      auto it = figures_.find(key);
      if (it == figures_.end())
        // Each figure starts its cycles at its own phase, so a squad does not move in lockstep.
        it = figures_
                 .emplace(key,
                          FigureEntry{
                              FigureAnimator(static_cast<float>(mesh->GetHandle().index % 97) * 0.037f), 0})
                 .first;
      // Marking the entry is what keeps its animator alive through Prune.
      it->second.seenFrame = frame_;
      it->second.animator.Update(ControllerFor(o), scaledSeconds);
      Vec3 scale = Scale(o.LossyScale(), mesh->size);
      SurfaceLook look = LookFor(mesh->material, mesh->colour);
      // The root holds the scale as well, so the half-unit lift of a plain body below grows with
      // it: a height of 2 raises the centre by 1.
      Mat4 root = Mat4::Trs(o.Position(), o.Rotation(), scale);
      ShapeKind single = ShapeKind::Box;
      if (mesh->shape != "humanoid" && ParseShapeKind(mesh->shape, &single)) {
        // A plain body: one shape standing on the object's origin.
        AddInstance(single, root * Mat4::Translation({0, 0.5f, 0}), look);
      } else {
        // The flag limits the message to one per entry. As Prune drops the entry of a hidden body,
        // the error is logged again if that body comes back.
        if (mesh->shape != "humanoid" && !it->second.shapeReported) {
          it->second.shapeReported = true;
          rt_.GetLog().Error("SkinnedMesh on \"" + o.Name() + "\": unknown shape \"" + mesh->shape +
                             "\"; drawn as a figure");
        }
        // parts_ is shared by all figures in the frame, so the parts of this one start at its
        // present end. partLooks_ must grow by exactly as many entries, because Draw pairs the two
        // by index.
        size_t first = parts_.size();
        BuildFigure(it->second.animator.Pose(), root, look.colour, parts_, &own.sockets);
        // Set only for a jointed figure; children of a plain body keep the carrier from further
        // up.
        own.figure = &o;
        for (size_t i = first; i < parts_.size(); ++i) {
          // Skin drops the material's pattern, shine and glow, while other parts keep them. The
          // colour comes from the part in both cases.
          SurfaceLook l = parts_[i].skin ? SurfaceLook{} : look;
          l.colour = parts_[i].colour;
          partLooks_.push_back(l);
        }
      }
      ++stats_.figures;
      Vec3 p = o.Position();
      // The shadow stays on the floor and shrinks as the body rises off it.
      float height = std::max(0.0f, p.y);
      // With a scale of 1 the radius is 0.42 on the floor and 0.42 / 2.2 = 0.19 at height 2. The
      // floor is taken to be y = 0.
      float r = 0.42f * std::max(scale.x, scale.z) / (1 + 0.6f * height);
      // The small height lifts the blob clear of a floor at y = 0, whose depth it would otherwise
      // fight with.
      blobs_.push_back({p.x, 0.012f, p.z, r});
    }
  }
  // `own` lives on this call's stack; the pointer is good for the recursion below and must not be
  // stored.
  const Carrier* down = own.figure ? &own : carrier;
  for (int i = 0; i < o.ChildCount(); ++i)
    if (SceneObject* ch = o.Child(i)) Collect(*ch, scaledSeconds, down);
}

// Takes layout pixels and scales them to target pixels. All four corners use the solid texel, so
// the quad comes out in one flat colour.
void GlRenderer::UiRectQuad(Vec2 min, Vec2 max, Vec3 c, float alpha) {
  Vec2 uv = font_->SolidUv();
  min = min * uiScale_, max = max * uiScale_;
  UiVertex v[4] = {{min.x, min.y, uv.x, uv.y, c.x, c.y, c.z, alpha},
                   {max.x, min.y, uv.x, uv.y, c.x, c.y, c.z, alpha},
                   {max.x, max.y, uv.x, uv.y, c.x, c.y, c.z, alpha},
                   {min.x, max.y, uv.x, uv.y, c.x, c.y, c.z, alpha}};
  // The quad goes in as two separate triangles, six vertices with two repeated, because the UI is
  // drawn without an index buffer.
  ui_.insert(ui_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
  ++stats_.uiQuads;
}

void GlRenderer::UiGlyphs(const std::vector<GlyphQuad>& glyphs, float alpha, float shadowOffset) {
  // A dark outline round the text (eight offset copies under it) keeps it readable over any
  // background: white snow, pale sky and the lit track alike.
  static constexpr Vec2 kRing[] = {{1, 0},        {-1, 0},       {0, 1},         {0, -1}, {0.7f, 0.7f},
                                   {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}, {0, 0}};
  // The index of the zero offset in kRing, which must stay last so that the text itself lands on
  // top of its outline.
  constexpr int kText = 8;
  // Each pass covers the whole text, so no letter's outline falls over its neighbour. An offset of
  // 0 skips the outline; otherwise every glyph costs nine quads.
  for (int pass = shadowOffset > 0 ? 0 : kText; pass <= kText; ++pass) {
    Vec2 off = kRing[pass] * shadowOffset;
    for (const GlyphQuad& q : glyphs) {
      Vec3 c = pass < kText ? Vec3{0.05f, 0.05f, 0.1f} : q.colour;
      float a = pass < kText ? alpha * 0.7f : alpha;
      Vec2 mn = (q.min + off) * uiScale_, mx = (q.max + off) * uiScale_;
      // Only the top corners move by the skew, which leans the glyph while its base stays in
      // place.
      float sk = q.skew * uiScale_;
      UiVertex v[4] = {{mn.x, mn.y, q.uvMin.x, q.uvMin.y, c.x, c.y, c.z, a},
                       {mx.x, mn.y, q.uvMax.x, q.uvMin.y, c.x, c.y, c.z, a},
                       {mx.x + sk, mx.y, q.uvMax.x, q.uvMax.y, c.x, c.y, c.z, a},
                       {mn.x + sk, mx.y, q.uvMin.x, q.uvMax.y, c.x, c.y, c.z, a}};
      ui_.insert(ui_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
      ++stats_.uiQuads;
    }
  }
}

namespace {
// How much the laid-out glyphs must shrink to sit inside the rectangle, less a margin.
float FitScale(const std::vector<GlyphQuad>& glyphs, const PixelRect& r) {
  if (glyphs.empty()) return 1;
  Vec2 mn = glyphs[0].min, mx = glyphs[0].max;
  for (const GlyphQuad& q : glyphs) {
    mn = {std::min(mn.x, q.min.x), std::min(mn.y, q.min.y)};
    // An italic's top edge reaches past its box on the right, so the skew counts towards the
    // width.
    mx = {std::max(mx.x, q.max.x + std::max(0.0f, q.skew)), std::max(mx.y, q.max.y)};
  }
  // The margin is at most 12 by 4 pixels and a tenth of a small rectangle: 200 by 40 leaves 188 by
  // 36, so a text 235 wide gets a scale of 188 / 235 = 0.8.
  Vec2 room = r.Size() - Vec2{std::min(12.0f, r.Size().x * 0.1f), std::min(4.0f, r.Size().y * 0.1f)};
  float w = mx.x - mn.x, h = mx.y - mn.y;
  float s = 1;
  if (w > room.x && w > 0) s = std::min(s, room.x / w);
  if (h > room.y && h > 0) s = std::min(s, room.y / h);
  // The lower bound keeps the scale above zero even when the rectangle has no room at all.
  return std::max(s, 0.05f);
}
}  // namespace

// Adds an object before its children, and the UI is drawn without a depth test, so children cover
// their parents and later siblings cover earlier ones. An object without an enabled UiRect draws
// nothing itself, but its children are still visited.
void GlRenderer::CollectUi(SceneObject& o) {
  if (!o.ActiveInHierarchy()) return;
  if (auto* rect = o.GetComponent<UiRect>(); rect && rect->IsEnabled()) {
    PixelRect r = rect->LaidOutRect();
    auto* button = o.GetComponent<Button>();
    bool pressed = button && button->IsActiveAndEnabled() && rt_.Ui().PressedArea() == button &&
                   rt_.GetInput().PointerHeld();
    if (auto* image = o.GetComponent<Image>(); image && image->IsEnabled()) {
      Vec3 c = image->colour;
      PixelRect shown = r;
      if (button && !button->interactable) c = Lerp(c, {0.5f, 0.5f, 0.5f}, 0.6f);
      if (pressed) {
        // Pressed: darker and a little smaller, like a key going down.
        c = c * 0.72f;
        // 4% comes off each side: a 100 by 50 button is drawn 92 by 46 about the same centre.
        Vec2 inset = r.Size() * 0.04f;
        shown = {r.min + inset, r.max - inset};
      }
      // A darker strip from 4 pixels below the bottom edge to 4 above it. The face is added after
      // it and covers the upper half, leaving a lip along the bottom.
      if (button)
        UiRectQuad(shown.min + Vec2{0, -4}, Vec2{shown.max.x, shown.min.y + 4}, c * 0.55f, image->alpha);
      UiRectQuad(shown.min, shown.max, c, image->alpha);
    }
    if (auto* bar = o.GetComponent<FillBar>(); bar && bar->IsEnabled()) {
      UiRectQuad(r.min, r.max, bar->colour * 0.3f, 0.6f);
      // The filled part is a share of the width measured from the left: 200 pixels at a fill of
      // 0.25 gives 50.
      UiRectQuad(r.min, {r.min.x + r.Size().x * bar->Fill(), r.max.y}, bar->colour, 1);
    }
    if (auto* label = o.GetComponent<TextLabel>(); label && label->IsEnabled() && !label->Text().empty()) {
      // A label behind the camera (a world-anchored one) has nowhere to be drawn.
      if (rect->ScreenPosition().z >= 0) {
        // LayOut appends, so the shared scratch list must be emptied first, and again before the
        // second layout below.
        glyphs_.clear();
        float size = static_cast<float>(label->fontSize);
        font_->LayOut(label->Runs(), size, label->colour, r, glyphs_);
        // A text never spills out of its rectangle (a button's label least of all): one that
        // is too wide or too tall is drawn smaller until it fits, with a margin.
        float fit = FitScale(glyphs_, r);
        if (fit < 1) {
          // Rounded down to a whole size so that rounding cannot push the text back out: 30 at a
          // fit of 0.8 becomes 24. It never goes below 1.
          size = std::max(1.0f, std::floor(size * fit));
          glyphs_.clear();
          font_->LayOut(label->Runs(), size, label->colour, r, glyphs_);
        }
        // The outline is 6% of the text size but at least one pixel, so a size of 40 gets 2.4.
        UiGlyphs(glyphs_, 1, std::max(1.0f, size * 0.06f));
      }
    }
  }
  for (int i = 0; i < o.ChildCount(); ++i)
    if (SceneObject* ch = o.Child(i)) CollectUi(*ch);
}

// Has to run after Collect has marked this frame's entries. A frame without a camera marks none,
// which empties both maps.
void GlRenderer::Prune() {
  // Bodies and effects not drawn this frame are gone (or hidden); their state goes with them.
  std::erase_if(figures_, [&](const auto& kv) { return kv.second.seenFrame != frame_; });
  std::erase_if(effects_, [&](const auto& kv) { return kv.second.seenFrame != frame_; });
}

// Gathers the world's lists before its own GL calls begin. Each call moves the figures on by
// scaledSeconds, so drawing the same moment twice needs a 0 the second time.
void GlRenderer::Draw(float scaledSeconds) {
  if (!Ok()) return;
  ++frame_;
  stats_ = {};
  // The hook may change the scene, so the UI is laid out again before its rectangles are read. The
  // theme is chosen after it for the same reason.
  if (beforeDraw_) {
    beforeDraw_(rt_, *this);
    rt_.Ui().Layout();
  }
  theme_ = &ThemeForMode(theme);
  ScreenSize screen = rt_.Screen();
  // Layout pixels to target pixels, by width alone: a target 1080 wide for a screen of 540 gives
  // 2. A screen without width uses 1 and avoids the division.
  uiScale_ = screen.width > 0 ? static_cast<float>(pixelWidth_) / static_cast<float>(screen.width) : 1;

  for (auto& list : instances_) list.clear();
  blobs_.clear();
  ui_.clear();
  parts_.clear();
  partLooks_.clear();
  Camera* cam = Camera::Main(rt_);
  if (cam)
    for (const auto& root : rt_.Roots()) Collect(*root, scaledSeconds, nullptr);
  for (size_t i = 0; i < parts_.size(); ++i) AddInstance(parts_[i].kind, parts_[i].model, partLooks_[i]);
  Prune();

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, pixelWidth_, pixelHeight_);
  glClearColor(theme_->sky.x, theme_->sky.y, theme_->sky.z, 1);
  // glClear obeys the depth mask, so with writes off the old depth would survive the clear.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (cam) {
    const SceneObject& co = cam->Owner();
    // Unusable camera values are replaced before they reach the projection: the angle stays below
    // 180 degrees, where the tangent of its half has no bound, the near plane is positive, and the
    // far plane lies beyond it, since the projection divides by their difference.
    float fov = std::isfinite(cam->fieldOfView) ? std::clamp(cam->fieldOfView, 1.0f, 179.0f) : 60.0f;
    float nearClip = cam->nearClip > 0 ? cam->nearClip : 0.3f;
    float farClip = cam->farClip > nearClip ? cam->farClip : nearClip + 1000;
    Mat4 vp = Mat4::ViewProjection(co.Position(), co.Rotation(), std::tan(fov * 0.5f * kDegToRad),
                                   cam->Aspect(), nearClip, farClip);
    Vec3 eye = co.Position();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Without culling, the winding of triangles does not matter, so mirrored shapes with a
    // negative scale are drawn as well.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(litProgram_);
    glUniformMatrix4fv(glGetUniformLocation(litProgram_, "uViewProj"), 1, GL_FALSE, vp.m.data());
    glUniform3f(glGetUniformLocation(litProgram_, "uLightDir"), theme_->lightDir.x, theme_->lightDir.y,
                theme_->lightDir.z);
    glUniform3f(glGetUniformLocation(litProgram_, "uLight"), theme_->light.x * 0.6f, theme_->light.y * 0.6f,
                theme_->light.z * 0.6f);
    glUniform3f(glGetUniformLocation(litProgram_, "uAmbient"), theme_->ambient.x, theme_->ambient.y,
                theme_->ambient.z);
    // The fog has the same colour as the cleared background, so distant shapes melt into the sky.
    glUniform3f(glGetUniformLocation(litProgram_, "uFog"), theme_->sky.x, theme_->sky.y, theme_->sky.z);
    glUniform3f(glGetUniformLocation(litProgram_, "uEye"), eye.x, eye.y, eye.z);
    glUniform2f(glGetUniformLocation(litProgram_, "uFogRange"), theme_->fogStart, theme_->fogEnd);
    for (size_t k = 0; k < meshes_.size(); ++k) {
      const auto& list = instances_[k];
      if (list.empty()) continue;
      stats_.shapeInstances += static_cast<int>(list.size());
      glBindVertexArray(meshes_[k].vao);
      // The vertex array remembers this buffer by name, so refilling it needs no new attribute
      // setup.
      glBindBuffer(GL_ARRAY_BUFFER, meshes_[k].instances);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(Instance)), list.data(),
                   GL_STREAM_DRAW);
      glDrawElementsInstanced(GL_TRIANGLES, meshes_[k].indexCount, GL_UNSIGNED_SHORT, nullptr,
                              static_cast<GLsizei>(list.size()));
      ++stats_.drawCalls;
    }
    // Shadows come after the solid shapes: the depth test is still on and hides those behind
    // something, while depth writes are off so that overlapping blobs do not cut into each other.
    if (!blobs_.empty()) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      glUseProgram(shadowProgram_);
      glUniformMatrix4fv(glGetUniformLocation(shadowProgram_, "uViewProj"), 1, GL_FALSE, vp.m.data());
      glUniform3f(glGetUniformLocation(shadowProgram_, "uEye"), eye.x, eye.y, eye.z);
      glUniform2f(glGetUniformLocation(shadowProgram_, "uFogRange"), theme_->fogStart, theme_->fogEnd);
      glBindVertexArray(blobVao_);
      glBindBuffer(GL_ARRAY_BUFFER, blobInstances_);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(blobs_.size() * sizeof(Blob)), blobs_.data(),
                   GL_STREAM_DRAW);
      glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(blobs_.size()));
      stats_.shadows = static_cast<int>(blobs_.size());
      ++stats_.drawCalls;
      glDepthMask(GL_TRUE);
    }
  }
  // UI that lives on world objects (labels pinned over gates and squads) goes under the
  // screen's own UI, whose trees start at a rectangle (canvases, panels, buttons).
  for (const auto& root : rt_.Roots())
    if (!root->GetComponent<UiRect>()) CollectUi(*root);
  // Only the presence of a UiRect on the root is tested, so a root whose UiRect is disabled still
  // belongs to this second group.
  for (const auto& root : rt_.Roots())
    if (root->GetComponent<UiRect>()) CollectUi(*root);
  // Added last, so its nearly opaque backdrop covers the rest of the UI. Sizes are in layout
  // pixels, with 20 kept free at the left and right.
  if (!overlayText.empty()) {
    Vec2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
    UiRectQuad({0, 0}, size, {0.08f, 0.08f, 0.12f}, 0.96f);
    glyphs_.clear();
    font_->LayOut(ParseRichText(overlayText), 40, {1, 1, 1}, {{20, 0}, {size.x - 20, size.y}}, glyphs_);
    UiGlyphs(glyphs_, 1, 2);
  }

  if (!ui_.empty()) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram_);
    // The target's size and not the screen's, because uiScale_ has already been applied to the
    // vertices.
    glUniform2f(glGetUniformLocation(uiProgram_, "uScreen"), static_cast<float>(pixelWidth_),
                static_cast<float>(pixelHeight_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glUniform1i(glGetUniformLocation(uiProgram_, "uAtlas"), 0);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui_.size() * sizeof(UiVertex)), ui_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ui_.size()));
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
}

// Returns four bytes per pixel, RGBA, with the bottom row first as GL stores it, so an image
// format that starts at the top needs the rows flipped. A 640 by 360 target gives 921600 bytes.
// The target stays bound afterwards.
std::vector<uint8_t> GlRenderer::ReadPixels() const {
  std::vector<uint8_t> px(static_cast<size_t>(pixelWidth_) * static_cast<size_t>(pixelHeight_) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, pixelWidth_, pixelHeight_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

}  // namespace platform
