#include "render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_map>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/ui.h"
#include "render/atlas.h"
#include "render/font.h"
#include "render/gl.h"
#include "render/icons.h"
#include "render/mesh_data.h"
#include "render/meshes.h"
#include "render/motion.h"
#include "render/program_cache.h"
#include "render/rig.h"
#include "render/ui_draw.h"

namespace render {

using platform::Color;
using platform::GameObject;
using platform::Mat4;
using platform::Vec2;
using platform::Vec3;
using platform::kReferenceHeight;
using platform::kReferenceWidth;

namespace {
constexpr float kHalfWidth = kReferenceWidth / 2;
constexpr float kHalfHeight = kReferenceHeight / 2;
// A landscape screen's column: at least this many canvas units tall (the top bar, the open panel
// and the tabs, with a strip between), and at most this share of the width.
constexpr float kColumnHeight = 1280;
constexpr float kColumnShare = 0.6f;
}  // namespace

Viewport FitCanvas(int w, int h) {
  Viewport vp;
  w = std::max(w, 1);
  h = std::max(h, 1);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // Upright, the reference screen fits inside and is centred. Turned, fitting it would leave a
  // column too narrow to read: the column is cut to the visible height and stands at the right.
  const bool column = w > h;
  const float scale = column ? std::min(fh / kColumnHeight, fw * kColumnShare / kReferenceWidth)
                             : std::min(fw / kReferenceWidth, fh / kReferenceHeight);
  vp.w = std::max(1, static_cast<int>(std::lround(kReferenceWidth * scale)));
  vp.h = std::max(1, static_cast<int>(std::lround(kReferenceHeight * scale)));
  vp.x = column ? w - vp.w : (w - vp.w) / 2;
  vp.y = (h - vp.h) / 2;
  vp.scale = scale;
  return vp;
}

platform::Screen ScreenOf(int w, int h, float insetLeft, float insetBottom, float insetRight, float insetTop) {
  const Viewport vp = FitCanvas(w, h);
  platform::Screen sc;
  sc.left = -static_cast<float>(vp.x) / vp.scale;
  sc.bottom = -static_cast<float>(vp.y) / vp.scale;
  sc.right = static_cast<float>(std::max(w, 1) - vp.x) / vp.scale;
  sc.top = static_cast<float>(std::max(h, 1) - vp.y) / vp.scale;
  sc.safeLeft = insetLeft / vp.scale;
  sc.safeBottom = insetBottom / vp.scale;
  sc.safeRight = insetRight / vp.scale;
  sc.safeTop = insetTop / vp.scale;
  if (w > h) {
    // The view's reference frame fits inside the part left of the column, centred in it.
    sc.column = true;
    const float width = -sc.left, height = sc.height();
    sc.viewScale = std::min(width / kReferenceWidth, height / kReferenceHeight);
    sc.viewX = sc.left + (width - kReferenceWidth * sc.viewScale) * 0.5f;
    sc.viewY = sc.bottom + (height - kReferenceHeight * sc.viewScale) * 0.5f;
  }
  return sc;
}

Vec2 CanvasPoint(const Viewport& vp, int drawableHeight, float px, float py) {
  const float glY = static_cast<float>(drawableHeight) - py;
  return {(px - vp.x) / vp.scale, (glY - vp.y) / vp.scale};
}

namespace {

// The colour of the soft contact shadows under the figures.
constexpr Color kShadowColor(0.02f, 0.03f, 0.08f);

// Lighting is worked out per vertex: the bodies and props are smooth enough for it, and a software
// rasteriser spends its time per pixel.
const char* kVertex3D = R"(
attribute vec3 aPos;
attribute vec3 aNormal;
attribute vec4 aColor;
attribute float aBone;
uniform mat4 uViewProj;
uniform mat4 uBones[16];
uniform mat3 uNormalFix;
uniform vec3 uTint1;
uniform vec3 uTint2;
uniform vec3 uLightDir;
uniform vec3 uEye;
uniform mediump float uMode;  // 1: a soft contact shadow, a disc of radius 1 round its origin
varying vec3 vColor;
varying float vFog;   // for a shadow: how much of it has faded
void main() {
  mat4 b = uBones[int(aBone + 0.5)];
  vec4 w = b * vec4(aPos, 1.0);
  vec3 tint = aColor.a < 0.25 ? vec3(1.0) : (aColor.a < 0.75 ? uTint1 : uTint2);
  vec3 base = aColor.rgb * tint;
  vec3 col = base;
  if (dot(aNormal, aNormal) > 0.25) {
    vec3 n = normalize(uNormalFix * (mat3(b[0].xyz, b[1].xyz, b[2].xyz) * aNormal));
    vec3 v = normalize(uEye - w.xyz);
    if (dot(n, v) < 0.0) n = -n;  // the side that is seen (two-sided pieces)
    // A soft key light that wraps round the forms, sky and bounce light, a sheen and a rim.
    float wrap = dot(n, uLightDir) * 0.5 + 0.5;
    wrap *= wrap;
    vec3 sky = mix(vec3(0.3, 0.27, 0.28), vec3(0.6, 0.64, 0.76), n.y * 0.5 + 0.5);
    vec3 h = normalize(uLightDir + v);
    float shine = pow(max(dot(n, h), 0.0), 24.0) * 0.12;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.2;
    col = base * (sky * 0.7 + vec3(0.86, 0.82, 0.76) * wrap) + vec3(shine) + rim * vec3(0.75, 0.82, 1.0) * base;
  }
  vColor = col;
  vFog = clamp((length(w.xyz - uEye) - 14.0) / 50.0, 0.0, 1.0) * 0.35;
  if (uMode > 0.5) {
    // Its fading, worked out at its rings of vertices; its draws' fog colour is its own colour.
    float a = 1.0 - smoothstep(0.0, 1.0, length(aPos.xz));
    vFog = 1.0 - a * a;
  }
  gl_Position = uViewProj * w;
}
)";

const char* kFragment3D = R"(
precision mediump float;
uniform float uAlpha;
uniform mediump float uMode;  // 1 for a shadow, which fades with vFog
uniform vec3 uFogColor;
varying vec3 vColor;
varying float vFog;
// One path for every pixel, shadow or not: a software rasteriser pays for both sides of a branch.
void main() { gl_FragColor = vec4(mix(vColor, uFogColor, vFog), uAlpha * (1.0 - uMode * vFog)); }
)";

const char* kVertex2D = R"(
attribute vec2 aPos;
attribute vec4 aLocal;
attribute vec4 aColor;
attribute vec4 aParam;
attribute vec4 aLine;
attribute vec3 aLayers;
uniform vec4 uScale;  // xy: clip units per canvas unit; zw: the canvas point at the drawable's centre
varying vec4 vLocal;
varying vec4 vColor;
varying vec4 vParam;
varying vec4 vLine;
varying vec3 vLayers;
void main() {
  vLocal = aLocal;
  vColor = aColor;
  vParam = aParam;
  vLine = aLine;
  vLayers = aLayers;
  gl_Position = vec4((aPos - uScale.zw) * uScale.xy, 0.0, 1.0);
}
)";

const char* kFragment2D = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D uAtlas;
uniform vec3 uShadow;       // the drop shadow's drop, grow and rounding, per unit of its softness
uniform vec3 uShadowColor;
varying vec4 vLocal;
varying vec4 vColor;
varying vec4 vParam;
varying vec4 vLine;
varying vec3 vLayers;
// Signed distance from a rounded box of half size h, its radius kept inside it.
float Box(vec2 p, vec2 h, float r) {
  r = clamp(r, 0.0, min(h.x, h.y));
  vec2 q = abs(p) - h + vec2(r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
// A layer of colour c and opacity a over what is composed so far (premultiplied).
vec4 Over(vec4 under, vec3 c, float a) { return vec4(c * a + under.rgb * (1.0 - a), a + under.a * (1.0 - a)); }
void main() {
  if (vParam.x > 2.5) {
    // A widget: its drop shadow, outline, body and sheen, bottom to top, as if each were drawn
    // over the one before.
    vec2 p = vLocal.xy, h = vLocal.zw;
    float r = vParam.y, aa = vParam.z, line = vParam.w;
    float cover = vColor.a * clamp(0.5 - Box(p, h, r) / aa, 0.0, 1.0);
    vec4 o = vec4(0.0);
    // What lies under an opaque body is not seen: its inside skips the shadow and the outline.
    if (cover < 1.0) {
      if (vLayers.x > 0.0) {
        float s = vLayers.y;
        float d = Box(p + vec2(0.0, uShadow.x * s), h + vec2(uShadow.y * s), r + uShadow.z * s);
        o = Over(o, uShadowColor, vLayers.x * clamp(0.5 - d / s, 0.0, 1.0));
      }
      if (line > 0.0) o = Over(o, vLine.rgb, vLine.a * clamp(0.5 - Box(p, h + vec2(line), r + line) / aa, 0.0, 1.0));
    }
    vec3 body = vColor.rgb;
    // The sheen: lit from above, a tenth lighter at the top, an eighth darker at the bottom ...
    if (vLayers.z > 0.5) body = mix(body * 0.88, mix(body, vec3(1.0), 0.1), (p.y + h.y) / (2.0 * h.y));
    o = Over(o, body, cover);
    if (vLayers.z > 1.5) {
      // ... and a soft highlight fading down from the top edge, inset 4 and 3 units.
      float hh = min(h.y * 0.76, 60.0) * 0.5;
      vec2 c = vec2(0.0, h.y - hh - 3.0);
      float fade = clamp((p.y - c.y + hh) / (2.0 * hh), 0.0, 1.0);
      if (fade > 0.0) {
        float d = Box(p - c, vec2(h.x - 4.0, hh), r - 4.0);
        o = Over(o, vec3(1.0), 0.12 * vColor.a * fade * clamp(0.5 - d / aa, 0.0, 1.0));
      }
    }
    gl_FragColor = o.a > 0.0 ? vec4(o.rgb / o.a, o.a) : vec4(0.0);
    return;
  }
  float a = 1.0;
  if (vParam.x > 1.5) {
    float t = texture2D(uAtlas, vLocal.xy).a + vParam.y;
    a = smoothstep(0.5 - vParam.z, 0.5 + vParam.z, t);
  } else if (vParam.x > 0.5) {
    vec2 q = abs(vLocal.xy) - vLocal.zw + vec2(vParam.y);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vParam.y;
    a = clamp(0.5 - d / vParam.z, 0.0, 1.0);
  }
  gl_FragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Shows the finished frame: the offscreen target copied over the whole drawable.
const char* kVertexCopy = R"(
attribute vec2 aPos;
varying vec2 vUv;
void main() {
  vUv = aPos * 0.5 + 0.5;
  gl_Position = vec4(aPos, 0.0, 1.0);
}
)";

const char* kFragmentCopy = R"(
precision mediump float;
uniform sampler2D uFrame;
varying vec2 vUv;
void main() { gl_FragColor = texture2D(uFrame, vUv); }
)";

// A box in some space; empty while lo > hi.
struct Box {
  Vec3 lo{1e30f}, hi{-1e30f};
  void Add(Vec3 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bool empty() const { return lo.x > hi.x; }
};

struct GpuMesh {
  GLuint vbo = 0, ibo = 0;
  GLsizei count = 0;
  Box bones[kBoneCount];  // the vertices of each bone, in its own space (static meshes: all in bone 0)
};

GpuMesh Upload(const MeshData& m) {
  GpuMesh g;
  if (m.indices.empty()) return g;
  for (const Vertex& v : m.vertices)
    g.bones[std::clamp(static_cast<int>(v.bone + 0.5f), 0, kBoneCount - 1)].Add({v.px, v.py, v.pz});
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(Vertex)), m.vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &g.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint16_t)),
               m.indices.data(), GL_STATIC_DRAW);
  g.count = static_cast<GLsizei>(m.indices.size());
  return g;
}

Color SkinShade(float metallic) {
  // _Metallic 0 is the lightest skin, 0.7 the darkest.
  static const Color kStops[4] = {{1.f, 0.86f, 0.75f}, {0.93f, 0.71f, 0.54f}, {0.7f, 0.47f, 0.31f},
                                  {0.42f, 0.27f, 0.17f}};
  const float t = std::clamp(metallic / 0.7f, 0.f, 1.f) * 3.f;
  const int i = std::min(2, static_cast<int>(t));
  return platform::Lerp(kStops[i], kStops[i + 1], t - static_cast<float>(i));
}

const platform::Animator* FindAnimator(const GameObject* obj) {
  for (const platform::Transform* t = &obj->transform; t; t = t->parent())
    if (auto* a = t->gameObject->GetComponent<platform::Animator>()) return a;
  return nullptr;
}

// A stable 0..1 number per object, to vary the figures.
float Seed(const GameObject* obj) {
  const Vec3 p = obj->transform.position();
  float s = std::sin(p.x * 12.9898f + p.z * 78.233f + p.y * 37.719f) * 43758.5453f;
  return s - std::floor(s);
}

enum class Kind { Static, Gymnast, Figure, Confetti };

struct Item {
  Kind kind;
  const GameObject* obj;
  const platform::Renderer* rend;
  Mat4 model;
  float alpha;
  float depth;
};

// What the renderer remembers of an animator between frames, to cross-fade its clips.
struct PoseMemory {
  int state = -1;
  float lastTime = 0;
  Pose last, from;
  bool blending = false;
  int64_t frame = 0;
};

constexpr float kBlendSeconds = 0.14f;

// A rectangle of drawable pixels, GL's convention (origin at the bottom left), half-open.
struct Rect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  void Add(const Rect& r) {
    if (r.empty()) return;
    if (empty()) {
      *this = r;
      return;
    }
    x0 = std::min(x0, r.x0), y0 = std::min(y0, r.y0), x1 = std::max(x1, r.x1), y1 = std::max(y1, r.y1);
  }
  Rect Cut(const Rect& r) const {
    return {std::max(x0, r.x0), std::max(y0, r.y0), std::min(x1, r.x1), std::min(y1, r.y1)};
  }
  bool Meets(const Rect& r) const { return !Cut(r).empty(); }
  long area() const { return empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
};

// One draw of the 3D pass, as the GPU is given it.
struct DrawCmd {
  const GpuMesh* mesh = nullptr;  // null: the frame's confetti
  uint32_t firstBone = 0, boneCount = 0;
  uint32_t firstIndex = 0, indexCount = 0;  // confetti: its range of the frame's stream
  Mat4 model{1.f};
  Color t1, t2;
  float alpha = 1;
  bool twoSided = false;
  bool shadow = false;     // a contact shadow
  bool breathing = false;  // a body in its idle pose, which changes slowly
  Rect bounds;             // the pixels it can touch
  Box world;               // the space it takes in the world
};

// Everything one frame draws: compared with the frame on screen to find what changed.
struct FrameRecord {
  int width = 0, height = 0;
  bool camera = false;
  Mat4 viewProj{1.f}, view{1.f};
  Vec3 eye{0};
  Color background;
  std::vector<DrawCmd> cmds;
  std::vector<Mat4> bones;
  std::vector<Vertex> confettiVertices;
  std::vector<uint16_t> confettiIndices;
  UiBatch ui;
};

// Matrices that differ by less than this in every element place things less than a hundredth
// of a pixel apart: a transform that only trembles in its last bits (a follow that has arrived,
// a position set through its parent's inverse) is not a change to draw. The frame on screen is
// the one compared with, so a slow drift still shows once it adds up.
bool Near(const Mat4& a, const Mat4& b) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (std::fabs(a[c][r] - b[c][r]) > 1e-5f) return false;
  return true;
}

bool SameCmd(const FrameRecord& a, const DrawCmd& x, const FrameRecord& b, const DrawCmd& y) {
  if (x.mesh != y.mesh || x.boneCount != y.boneCount || x.twoSided != y.twoSided || x.shadow != y.shadow ||
      x.alpha != y.alpha || !Near(x.model, y.model) || x.t1.r != y.t1.r || x.t1.g != y.t1.g || x.t1.b != y.t1.b ||
      x.t2.r != y.t2.r || x.t2.g != y.t2.g || x.t2.b != y.t2.b)
    return false;
  if (!x.mesh && (a.confettiVertices.size() != b.confettiVertices.size() ||
                  std::memcmp(a.confettiVertices.data(), b.confettiVertices.data(),
                              a.confettiVertices.size() * sizeof(Vertex)) != 0))
    return false;
  for (uint32_t i = 0; i < x.boneCount; ++i)
    if (!Near(a.bones[x.firstBone + i], b.bones[y.firstBone + i])) return false;
  return true;
}

// Interface vertices that place things less than `tolerance` canvas units apart (a thirty-second
// of a pixel) draw the same picture: a button pulsing in the slowed time behind a dialog is not
// a change to draw. As with transforms, the frame on screen is the one compared with.
bool SameUiVertex(const UiVertex& a, const UiVertex& b, float tolerance) {
  if (a.mode != b.mode || a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a || a.lr != b.lr || a.lg != b.lg ||
      a.lb != b.lb || a.la != b.la || a.shadow != b.shadow || a.sheen != b.sheen)
    return false;
  auto near = [tolerance](float x, float y) { return std::fabs(x - y) <= tolerance; };
  if (!near(a.x, b.x) || !near(a.y, b.y) || !near(a.hx, b.hx) || !near(a.hy, b.hy) || !near(a.p2, b.p2) ||
      !near(a.soft, b.soft))
    return false;
  // An atlas image's texture coordinates are exact; its edge values scale with its size.
  if (a.mode > 1.5f && a.mode < 2.5f)
    return a.lx == b.lx && a.ly == b.ly && std::fabs(a.p0 - b.p0) <= 1e-3f * std::fabs(a.p0) &&
           std::fabs(a.p1 - b.p1) <= 1e-3f * std::fabs(a.p1);
  return near(a.lx, b.lx) && near(a.ly, b.ly) && near(a.p0, b.p0) && a.p1 == b.p1;
}

// The figures a gymnast can be, whose bodies are made before the first frame.
constexpr Figure kGymnasts[] = {Figure::Male, Figure::Female};

// The contact shadow: a disc of radius 1 in rings close enough that its fading, worked out at
// them, runs smoothly between them.
MeshData ShadowDisc(int sides, int rings) {
  MeshData disc;
  MeshBuilder mb(disc);
  mb.glow = true;  // unlit: drawn in its colour
  mb.color = kShadowColor;
  const uint16_t c = mb.AddVertex({0, 0, 0}, {0, 1, 0});
  for (int k = 1; k <= rings; ++k) {
    const float r = static_cast<float>(k) / static_cast<float>(rings);
    for (int i = 0; i <= sides; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
      mb.AddVertex({r * std::cos(a), 0, r * std::sin(a)}, {0, 1, 0});
    }
  }
  auto at = [&](int ring, int i) { return static_cast<uint16_t>(c + 1 + (ring - 1) * (sides + 1) + i); };
  for (int i = 0; i < sides; ++i) mb.Triangle(c, at(1, i), at(1, i + 1));
  for (int k = 2; k <= rings; ++k)
    for (int i = 0; i < sides; ++i) {
      mb.Triangle(at(k - 1, i), at(k, i), at(k, i + 1));
      mb.Triangle(at(k - 1, i), at(k, i + 1), at(k - 1, i + 1));
    }
  return disc;
}

}  // namespace

struct SceneRenderer::Impl {
  ProgramCache* programs = nullptr;  // where built programs are kept between runs, if anywhere
  GLuint prog3d = 0, prog2d = 0;
  struct {
    GLint viewProj, bones, normalFix, tint1, tint2, lightDir, eye, alpha, mode, fogColor;
  } u3;
  struct {
    GLint scale, atlas, shadow, shadowColor;
  } u2;
  std::unordered_map<std::string, GpuMesh> meshes;
  GpuMesh bodies[3], lowBodies[3];
  GpuMesh blob, lowBlob;  // the contact shadow, and the one under a low-detail figure
  // The frame on screen and the one being made.
  FrameRecord shown, next;
  bool shownValid = false;
  // Where frames are drawn (see SceneRenderer::Target).
  bool offscreen = true;     // into the offscreen target, shown from it
  bool partial = true;       // only what changed, over the last frame
  GLuint fbo = 0, fboColor = 0, fboDepth = 0;
  int fboW = 0, fboH = 0;
  GLuint progCopy = 0;
  GLint copySampler = -1;
  GLuint copyVbo = 0;
  GLuint atlasTex = 0;
  int atlasW = 1024, atlasH = 1024;
  Font font;
  Icons icons;
  // Made by Prepare, uploaded by Init: the font's and icons' images, and the gymnasts' bodies
  // (one of them is on nearly every screen).
  bool prepared = false;
  std::optional<Atlas> atlas;
  bool atlasFits = false;
  MeshData madeBodies[std::size(kGymnasts)];  // by Figure
  std::unique_ptr<UiPainter> painter;
  UiBatch batch;
  GLuint uiVbo = 0, uiIbo = 0;
  GLuint dynVbo = 0, dynIbo = 0;
  MeshData confetti;
  std::unordered_map<const platform::Animator*, PoseMemory> poses;
  Viewport vp;   // the drawable, all of which is drawn
  Viewport ref;  // where the reference screen lies in it
  platform::Screen screen;  // what the drawable shows of the canvas
  FrameStats stats;
  int64_t frame = 0;
  Mat4 viewProj{1.f};
  Mat4 view{1.f};
  Vec3 eye{0};

  GLuint Build(const std::string& name, const char* vs, const char* fs, const std::vector<const char*>& attribs,
               std::string* error) {
    return programs ? programs->Link(name, vs, fs, attribs, error) : LinkProgram(vs, fs, attribs, error);
  }

  const GpuMesh* MeshFor(const std::string& name) {
    auto it = meshes.find(name);
    if (it != meshes.end()) return it->second.count ? &it->second : nullptr;
    MeshData data;
    GpuMesh g;
    if (BuildNamedMesh(name, data)) g = Upload(data);
    auto& slot = meshes[name];
    slot = g;
    return g.count ? &slot : nullptr;
  }

  const GpuMesh& Body(Figure f, bool low) {
    GpuMesh& g = (low ? lowBodies : bodies)[static_cast<int>(f)];
    if (!g.count) {
      MeshData data;
      BuildBodyMesh(BuildOf(f), data, low ? kLowDetail : 1.f);
      g = Upload(data);
    }
    return g;
  }

  void Bind3D(const GpuMesh& m) {
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    const GLsizei st = sizeof(Vertex);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(Vertex, px)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(Vertex, nx)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, st, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(Vertex, bone)));
  }

  // ---- recording: what the frame draws, without drawing it ----

  // The pixels of the box `b` seen through `mvp`: the whole canvas when it reaches behind the eye.
  Rect Project(const Mat4& mvp, const Box& b) const {
    const Rect whole{vp.x, vp.y, vp.x + vp.w, vp.y + vp.h};
    if (b.empty()) return {};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < 8; ++i) {
      const Vec3 c(i & 1 ? b.hi.x : b.lo.x, i & 2 ? b.hi.y : b.lo.y, i & 4 ? b.hi.z : b.lo.z);
      const glm::vec4 q = mvp * glm::vec4(c, 1);
      if (q.w <= 1e-4f) return whole;
      const float x = vp.x + (q.x / q.w * 0.5f + 0.5f) * vp.w, y = vp.y + (q.y / q.w * 0.5f + 0.5f) * vp.h;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    // A pixel's margin for the edges' smoothing, then cut to the canvas.
    const float lim = 1e6f;
    Rect r{static_cast<int>(std::floor(std::clamp(x0, -lim, lim))) - 2, static_cast<int>(std::floor(std::clamp(y0, -lim, lim))) - 2,
           static_cast<int>(std::ceil(std::clamp(x1, -lim, lim))) + 2, static_cast<int>(std::ceil(std::clamp(y1, -lim, lim))) + 2};
    return r.Cut(whole);
  }

  // Records a mesh with `count` bone matrices already multiplied by the model matrix.
  void Record(FrameRecord& f, const GpuMesh* m, const Mat4* bones, int count, const Mat4& model, Color t1, Color t2,
              float alpha, bool twoSided, bool shadow = false, bool breathing = false) {
    DrawCmd c;
    c.mesh = m;
    c.firstBone = static_cast<uint32_t>(f.bones.size());
    c.boneCount = static_cast<uint32_t>(count);
    f.bones.insert(f.bones.end(), bones, bones + count);
    c.model = model;
    c.t1 = t1, c.t2 = t2;
    c.alpha = alpha;
    c.twoSided = twoSided;
    c.shadow = shadow;
    c.breathing = breathing;
    if (m) {
      for (int i = 0; i < kBoneCount; ++i) {
        const Mat4& b = bones[std::min(i, count - 1)];
        c.bounds.Add(Project(f.viewProj * b, m->bones[i]));
        const Box& box = m->bones[i];
        if (box.empty()) continue;
        for (int k = 0; k < 8; ++k)
          c.world.Add(Vec3(b * glm::vec4(k & 1 ? box.hi.x : box.lo.x, k & 2 ? box.hi.y : box.lo.y,
                                         k & 4 ? box.hi.z : box.lo.z, 1)));
      }
    }
    f.cmds.push_back(c);
  }

  // Draws one recorded command.
  void DrawCmdNow(const FrameRecord& f, const DrawCmd& c) {
    GpuMesh confettiMesh;
    const GpuMesh* m = c.mesh;
    if (!m) {
      confettiMesh.vbo = dynVbo, confettiMesh.ibo = dynIbo;
      m = &confettiMesh;
    }
    Bind3D(*m);
    const Mat4* bones = &f.bones[c.firstBone];
    glUniformMatrix4fv(u3.bones, static_cast<GLsizei>(c.boneCount), GL_FALSE, glm::value_ptr(bones[0]));
    const glm::mat3 m3(c.model);
    const glm::mat3 fix = glm::inverseTranspose(m3) * glm::inverse(m3);
    glUniformMatrix3fv(u3.normalFix, 1, GL_FALSE, glm::value_ptr(fix));
    glUniform3f(u3.tint1, c.t1.r, c.t1.g, c.t1.b);
    glUniform3f(u3.tint2, c.t2.r, c.t2.g, c.t2.b);
    glUniform1f(u3.alpha, c.alpha);
    // Meshes wind counter-clockwise seen from outside; the camera's mirror turns that over.
    const float det = glm::determinant(glm::mat3(f.view * c.model));
    glFrontFace(det < 0 ? GL_CW : GL_CCW);
    if (c.twoSided)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    const GLsizei count = c.mesh ? m->count : static_cast<GLsizei>(c.indexCount);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(c.mesh ? 0 : c.firstIndex) * sizeof(uint16_t)));
    stats.drawCalls++;
    stats.triangles += count / 3;
  }

  Pose PoseOf(const platform::Animator* anim, const BodyBuild& build, double sceneTime) {
    if (!anim) return IdlePose(build, static_cast<float>(sceneTime));
    const platform::Clip* clip = anim->currentClip();
    const int state = anim->currentState();
    const float dur = clip && clip->duration > 0 ? clip->duration : 1.f;
    const float st = anim->stateTime();
    const Pose target = GymnastPose(build, state, std::clamp(st / dur, 0.f, 1.f));
    PoseMemory& mem = poses[anim];
    const bool fresh = mem.frame != frame - 1 && mem.frame != frame;
    if (!fresh && (state != mem.state || st + 1e-4f < mem.lastTime)) {
      // A new clip began: fade over from what was on screen.
      mem.from = mem.last;
      mem.blending = true;
    }
    Pose shown = target;
    if (mem.blending && !fresh) {
      const float w = std::clamp(st / kBlendSeconds, 0.f, 1.f);
      if (w >= 1) {
        mem.blending = false;
      } else {
        const float e = w * w * (3 - 2 * w);
        shown = Blend(mem.from, target, e);
      }
    } else {
      mem.blending = false;
    }
    mem.state = state;
    mem.lastTime = st;
    mem.last = shown;
    mem.frame = frame;
    return shown;
  }

  // Spectators under this many pixels tall on screen (at most a third of the canvas) are drawn
  // with the low-detail mesh: about a sixth of the triangles, the same shapes with the fewest
  // segments that keep each part's extent; their shadows have half the rings and sides. The
  // gymnast, the subject of every screen, keeps every triangle.
  static constexpr float kLowDetailPixels = 320;
  static constexpr float kLowDetail = 0.2f;

  void RecordBody(FrameRecord& f, const Item& it, const platform::Scene& scene) {
    const std::string& name = it.rend->mesh;
    const Figure fig = name == mesh::kGymnastMale ? Figure::Male
                       : name == mesh::kFigure    ? Figure::Spectator
                                                  : Figure::Female;
    const BodyBuild& build = BuildOf(fig);
    const platform::Animator* anim = FindAnimator(it.obj);
    Pose pose;
    Color t1(1, 1, 1), t2(1, 1, 1);
    const auto& mats = it.rend->materials;
    if (fig == Figure::Spectator) {
      const float seed = Seed(it.obj);
      const int state = anim ? anim->currentState() : 0;
      pose = FigurePose(build, state, static_cast<float>(scene.time.time), seed);
      t1 = mats.empty() ? Color(0.3f, 0.5f, 0.9f) : mats[0].color;
      t2 = SkinShade(seed * 0.7f);
    } else {
      pose = PoseOf(anim, build, scene.time.time);
      const Color skin = SkinShade(mats.empty() ? 0.f : mats[0].GetFloat("_Metallic"));
      const Color k = mats.empty() ? Color(1, 1, 1) : mats[0].color;
      t1 = Color(skin.r * k.r, skin.g * k.g, skin.b * k.b);
      t2 = mats.size() > 1 ? mats[1].color : Color(0.85f, 0.2f, 0.45f);
    }
    // Only the idle pose of a gymnast without an animator breathes on its own.
    const bool breathing = fig != Figure::Spectator && !anim;
    const Skeleton sk = Evaluate(build, pose);
    const float height = fig == Figure::Spectator ? 1.f : mesh::kGymnastHeight;
    const Mat4 model = it.model * glm::scale(Mat4(1.f), Vec3(height));
    Mat4 bones[kBoneCount];
    for (int i = 0; i < kBoneCount; ++i) bones[i] = model * sk.bones[i];
    const Mat4 mvp = f.viewProj * model;
    const glm::vec4 foot = mvp * glm::vec4(0, 0, 0, 1), head = mvp * glm::vec4(0, 1, 0, 1);
    bool low = false;
    if (fig == Figure::Spectator && foot.w > 1e-4f && head.w > 1e-4f) {
      const glm::vec2 a(foot.x / foot.w * vp.w, foot.y / foot.w * vp.h), b(head.x / head.w * vp.w, head.y / head.w * vp.h);
      low = glm::length(b - a) * 0.5f < kLowDetailPixels;
    }
    Record(f, &Body(fig, low), bones, kBoneCount, model, t1, t2, it.alpha, false, false, breathing);
    // A contact shadow under the body, fainter as it rises.
    const Vec3 ground = Vec3(model * glm::vec4(pose.centre.x, 0, pose.centre.z, 1));
    const float lift = std::max(0.f, LowestPoint(build, sk));
    const float scale = glm::length(Vec3(model[0]));
    shadows.push_back({ground, scale * (1.f - std::min(lift, 0.8f) * 0.5f) * (fig == Figure::Spectator ? 0.8f : 1.f),
                       breathing, low});
  }

  void RecordConfetti(FrameRecord& f, const Item& it, double time) {
    confetti.vertices.clear();
    confetti.indices.clear();
    MeshBuilder mb(confetti);
    static const Color kColors[6] = {{1.f, 0.3f, 0.35f}, {1.f, 0.82f, 0.2f}, {0.3f, 0.7f, 1.f},
                                     {0.4f, 0.9f, 0.45f}, {0.9f, 0.45f, 1.f}, {1.f, 1.f, 1.f}};
    const float t = static_cast<float>(time);
    const Vec3 scale(glm::length(Vec3(it.model[0])), glm::length(Vec3(it.model[1])), glm::length(Vec3(it.model[2])));
    const float piece = 0.035f;
    constexpr int kPieces = 220;
    for (int i = 0; i < kPieces; ++i) {
      auto h = [i](float k) {
        const float s = std::sin((i + 1) * 12.9898f + k * 78.233f) * 43758.5453f;
        return s - std::floor(s);
      };
      const float speed = 0.35f + 0.4f * h(1);  // box heights a second
      const float fall = std::fmod(h(2) + t * speed / std::max(scale.y, 0.1f), 1.f);
      Vec3 local(h(3) - 0.5f, 0.5f - fall, h(4) - 0.5f);
      local.x += 0.04f * std::sin(t * (2 + 3 * h(5)) + h(6) * 6.28f);
      const Vec3 c = Vec3(it.model * glm::vec4(local, 1));
      const float a = t * (3 + 6 * h(7)) + h(8) * 6.28f;
      const Vec3 axisU = glm::normalize(Vec3(std::cos(a), std::sin(a) * 0.6f, std::sin(a)));
      const Vec3 axisV = glm::normalize(glm::cross(axisU, glm::normalize(Vec3(h(9) - 0.5f, 1, h(10) - 0.5f))));
      const Vec3 u = axisU * piece * 0.5f, v = axisV * piece * 0.35f;
      mb.color = kColors[i % 6];
      mb.Quad(c - u - v, c + u - v, c + u + v, c - u + v);
    }
    if (confetti.indices.empty()) return;
    // Every shower of the frame shares one stream, each its own range of indices.
    const uint32_t firstVertex = static_cast<uint32_t>(f.confettiVertices.size());
    const uint32_t firstIndex = static_cast<uint32_t>(f.confettiIndices.size());
    f.confettiVertices.insert(f.confettiVertices.end(), confetti.vertices.begin(), confetti.vertices.end());
    for (uint16_t i : confetti.indices) f.confettiIndices.push_back(static_cast<uint16_t>(i + firstVertex));
    const Mat4 id(1.f);
    Record(f, nullptr, &id, 1, id, Color(1, 1, 1), Color(1, 1, 1), it.alpha, true);
    DrawCmd& c = f.cmds.back();
    c.firstIndex = firstIndex;
    c.indexCount = static_cast<uint32_t>(confetti.indices.size());
    Box b;
    for (const Vertex& v : confetti.vertices) b.Add({v.px, v.py, v.pz});
    c.bounds = Project(f.viewProj, b);
    c.world = b;
  }

  void Collect(const GameObject* obj, std::vector<Item>& items) {
    if (!obj->activeSelf()) return;
    if (obj->GetComponent<platform::Canvas>()) return;  // the interface is drawn on its own
    for (const auto& c : obj->components()) {
      auto* r = dynamic_cast<const platform::Renderer*>(c.get());
      if (!r || !r->enabled() || r->mesh.empty()) continue;
      Item it;
      it.obj = obj;
      it.rend = r;
      it.model = obj->transform.localToWorld() * glm::scale(Mat4(1.f), r->size);
      it.alpha = r->materials.empty() ? 1.f : std::clamp(r->materials[0].color.a, 0.f, 1.f);
      const std::string& n = r->mesh;
      it.kind = (n == mesh::kGymnastMale || n == mesh::kGymnastFemale) ? Kind::Gymnast
                : n == mesh::kFigure                                   ? Kind::Figure
                : n == mesh::kConfetti                                 ? Kind::Confetti
                                                                       : Kind::Static;
      const Vec3 p = Vec3(it.model[3]);
      it.depth = glm::length(p - eye);
      if (it.alpha > 0.002f) items.push_back(it);
    }
    for (const platform::Transform* ch : obj->transform.children()) Collect(ch->gameObject, items);
  }

  // Makes the offscreen target (the drawable's size) the one drawn into.
  void BindTarget(int w, int h) {
    if (!fbo || fboW != w || fboH != h) {
      if (!fbo) {
        glGenFramebuffers(1, &fbo);
        glGenTextures(1, &fboColor);
        glGenRenderbuffers(1, &fboDepth);
      }
      fboW = w, fboH = h;
      glBindTexture(GL_TEXTURE_2D, fboColor);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glBindRenderbuffer(GL_RENDERBUFFER, fboDepth);
      // The depth the window had: 24 bits where the driver has them.
      const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
      const bool deep = ext && std::strstr(ext, "GL_OES_depth24");
      glRenderbufferStorage(GL_RENDERBUFFER, deep ? 0x81A6 /* DEPTH_COMPONENT24_OES */ : GL_DEPTH_COMPONENT16, w, h);
      glBindFramebuffer(GL_FRAMEBUFFER, fbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fboColor, 0);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fboDepth);
      shownValid = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  }

  // Copies the offscreen target over the drawable. Its program is made at the first copy: a
  // window whose back buffer is kept never needs it.
  // False when the copy cannot be made; the frame is then not shown.
  bool ShowTarget(int w, int h) {
    if (!progCopy) {
      std::string why;
      progCopy = Build("copy", kVertexCopy, kFragmentCopy, {"aPos"}, &why);
      if (!progCopy) {
        // Without the copy, frames are drawn whole straight into the back buffer from the next on.
        std::fprintf(stderr, "tumble: the frames are drawn whole, without the offscreen copy: %s\n", why.c_str());
        offscreen = false;
        partial = false;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
      }
      copySampler = glGetUniformLocation(progCopy, "uFrame");
      static const float kCorners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
      glGenBuffers(1, &copyVbo);
      glBindBuffer(GL_ARRAY_BUFFER, copyVbo);
      glBufferData(GL_ARRAY_BUFFER, sizeof kCorners, kCorners, GL_STATIC_DRAW);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(progCopy);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fboColor);
    glUniform1i(copySampler, 0);
    glBindBuffer(GL_ARRAY_BUFFER, copyVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);
    stats.drawCalls++;
    return true;
  }

  struct Shadow {
    Vec3 at;
    float size;
    bool breathing;
    bool low;  // under a figure drawn in low detail: fewer rings and sides
  };
  std::vector<Shadow> shadows;

  // The 3D part of the frame: every drawn object, opaque ones near to far, then the see-through
  // ones far to near, then the contact shadows.
  void Record3D(FrameRecord& f, const platform::Scene& scene) {
    const platform::Camera* cam = scene.mainCamera;
    if (!cam || !cam->isActiveAndEnabled()) return;
    f.camera = true;
    f.view = view = cam->ViewMatrix();
    // The camera's own frustum covers its reference frame (the reference screen, or the frame
    // beside a landscape column); the drawable around it sees further out at the same focal length,
    // so that frame shows exactly the camera's view.
    const float n = cam->nearClip;
    const float th = std::tan(glm::radians(cam->fieldOfView) * 0.5f) * n;
    const float tw = th * cam->aspect;
    const Vec2 lo = screen.CanvasToView({screen.left, screen.bottom});
    const Vec2 hi = screen.CanvasToView({screen.right, screen.top});
    const Mat4 proj = glm::frustum(tw * (lo.x / kHalfWidth - 1), tw * (hi.x / kHalfWidth - 1),
                                   th * (lo.y / kHalfHeight - 1), th * (hi.y / kHalfHeight - 1), n, cam->farClip);
    f.viewProj = viewProj = proj * view;
    f.eye = eye = cam->transform().position();
    f.background = cam->background;

    std::vector<Item> items;
    for (const auto& o : scene.objects())
      if (!o->transform.parent()) Collect(o.get(), items);
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      const bool ta = a.alpha < 0.999f, tb = b.alpha < 0.999f;
      if (ta != tb) return !ta;
      return ta ? a.depth > b.depth : a.depth < b.depth;
    });
    shadows.clear();
    for (const Item& it : items) {
      switch (it.kind) {
        case Kind::Gymnast:
        case Kind::Figure: RecordBody(f, it, scene); break;
        case Kind::Confetti: RecordConfetti(f, it, scene.time.time); break;
        case Kind::Static: {
          const GpuMesh* m = MeshFor(it.rend->mesh);
          if (!m) break;
          const auto& mats = it.rend->materials;
          const Color t1 = mats.empty() ? Color(1, 1, 1) : mats[0].color;
          const Color t2 = mats.size() > 1 ? mats[1].color : Color(1, 1, 1);
          Record(f, m, &it.model, 1, it.model, t1, t2, it.alpha, false);
          break;
        }
      }
    }
    for (const Shadow& sh : shadows) {
      const Mat4 m = glm::translate(Mat4(1.f), sh.at + Vec3(0, 0.006f, 0)) *
                     glm::scale(Mat4(1.f), Vec3(0.3f * sh.size, 1, 0.22f * sh.size));
      Record(f, sh.low ? &lowBlob : &blob, &m, 1, m, Color(1, 1, 1), Color(1, 1, 1), 0.45f, true, true, sh.breathing);
    }
  }

  // Draws the recorded 3D commands that reach into `area`.
  void Render3D(const FrameRecord& f, const Rect& area) {
    if (!f.camera) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Opaque surfaces cover what is behind them: no blending for them, and near to far they let
    // the depth test turn away the hidden pixels early.
    glDisable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(prog3d);
    for (GLuint i = 0; i < 4; ++i) glEnableVertexAttribArray(i);
    glUniformMatrix4fv(u3.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
    const Vec3 light = glm::normalize(Vec3(-0.45f, 0.85f, -0.5f));
    glUniform3f(u3.lightDir, light.x, light.y, light.z);
    glUniform3f(u3.eye, f.eye.x, f.eye.y, f.eye.z);
    glUniform1f(u3.mode, 0);
    glUniform3f(u3.fogColor, f.background.r, f.background.g, f.background.b);
    bool blending = false, shadowMode = false;
    for (const DrawCmd& c : f.cmds) {
      if (!c.bounds.Meets(area)) continue;
      const bool see = c.alpha < 0.999f || c.shadow;
      if (see != blending) {
        blending = see;
        if (see)
          glEnable(GL_BLEND);
        else
          glDisable(GL_BLEND);
        glDepthMask(see && !c.shadow ? GL_FALSE : GL_TRUE);
      }
      if (c.shadow != shadowMode) {
        shadowMode = c.shadow;
        glDepthMask(GL_TRUE);
        glUniform1f(u3.mode, c.shadow ? 1.f : 0.f);
        const Color fog = c.shadow ? kShadowColor : f.background;
        glUniform3f(u3.fogColor, fog.r, fog.g, fog.b);
      }
      DrawCmdNow(f, c);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    for (GLuint i = 0; i < 4; ++i) glDisableVertexAttribArray(i);
  }

  // Uploads the interface batch (only when it changed) and the frame's confetti.
  void UploadFrame(const FrameRecord& f, bool uiChanged) {
    if (uiChanged && !f.ui.indices.empty()) {
      glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.ui.vertices.size() * sizeof(UiVertex)),
                   f.ui.vertices.data(), GL_DYNAMIC_DRAW);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.ui.indices.size() * sizeof(uint16_t)),
                   f.ui.indices.data(), GL_DYNAMIC_DRAW);
    }
    if (!f.confettiIndices.empty()) {
      if (!dynVbo) {
        glGenBuffers(1, &dynVbo);
        glGenBuffers(1, &dynIbo);
      }
      glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.confettiVertices.size() * sizeof(Vertex)),
                   f.confettiVertices.data(), GL_STREAM_DRAW);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.confettiIndices.size() * sizeof(uint16_t)),
                   f.confettiIndices.data(), GL_STREAM_DRAW);
    }
  }

  // Draws the interface batch inside `area`.
  void RenderUI(const FrameRecord& f, const Rect& area) {
    const UiBatch& batch = f.ui;
    if (batch.indices.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(prog2d);
    glUniform4f(u2.scale, 2.f / screen.width(), 2.f / screen.height(), (screen.left + screen.right) * 0.5f - kHalfWidth,
                (screen.bottom + screen.top) * 0.5f - kHalfHeight);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTex);
    glUniform1i(u2.atlas, 0);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    const GLsizei st = sizeof(UiVertex);
    for (GLuint i = 0; i < 6; ++i) glEnableVertexAttribArray(i);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(UiVertex, lx)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, st, reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(UiVertex, mode)));
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, st, reinterpret_cast<void*>(offsetof(UiVertex, lr)));
    glVertexAttribPointer(5, 3, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(UiVertex, shadow)));
    for (const UiDraw& d : batch.draws) {
      if (d.indexCount == 0) continue;
      Rect r = area;
      if (d.clip) {
        // Canvas units (origin at the centre) to drawable pixels.
        r = r.Cut({ref.x + static_cast<int>(std::floor((d.clipX0 + kHalfWidth) * ref.scale)),
                   ref.y + static_cast<int>(std::floor((d.clipY0 + kHalfHeight) * ref.scale)),
                   ref.x + static_cast<int>(std::ceil((d.clipX1 + kHalfWidth) * ref.scale)),
                   ref.y + static_cast<int>(std::ceil((d.clipY1 + kHalfHeight) * ref.scale))});
        if (r.empty()) continue;
      }
      glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_SHORT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(d.firstIndex) * sizeof(uint16_t)));
      stats.drawCalls++;
      stats.triangles += static_cast<int>(d.indexCount / 3);
    }
    glScissor(area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0);
    for (GLuint i = 0; i < 6; ++i) glDisableVertexAttribArray(i);
    glDisable(GL_BLEND);
  }

  // The pixels the interface's vertices [from, to) cover, drawable pixels.
  Rect UiBounds(const UiBatch& b, size_t from, size_t to) const {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (size_t i = from; i < to && i < b.vertices.size(); ++i) {
      const UiVertex& v = b.vertices[i];
      x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    }
    if (x0 > x1) return {};
    const Rect whole{vp.x, vp.y, vp.x + vp.w, vp.y + vp.h};
    return Rect{ref.x + static_cast<int>(std::floor((x0 + kHalfWidth) * ref.scale)) - 2,
                ref.y + static_cast<int>(std::floor((y0 + kHalfHeight) * ref.scale)) - 2,
                ref.x + static_cast<int>(std::ceil((x1 + kHalfWidth) * ref.scale)) + 2,
                ref.y + static_cast<int>(std::ceil((y1 + kHalfHeight) * ref.scale)) + 2}
        .Cut(whole);
  }

  // How many times over the interface's quads cover the drawable: each quad's box, cut to the
  // drawable and to its list's clip.
  double UiShaded(const UiBatch& b) const {
    double area = 0;
    for (const UiDraw& d : b.draws) {
      float cx0 = screen.left - kHalfWidth, cy0 = screen.bottom - kHalfHeight;
      float cx1 = screen.right - kHalfWidth, cy1 = screen.top - kHalfHeight;
      if (d.clip)
        cx0 = std::max(cx0, d.clipX0), cy0 = std::max(cy0, d.clipY0), cx1 = std::min(cx1, d.clipX1),
        cy1 = std::min(cy1, d.clipY1);
      for (size_t q = d.firstIndex / 6 * 4; q < (d.firstIndex + d.indexCount) / 6 * 4 && q + 3 < b.vertices.size(); q += 4) {
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (size_t i = q; i < q + 4; ++i)
          x0 = std::min(x0, b.vertices[i].x), y0 = std::min(y0, b.vertices[i].y), x1 = std::max(x1, b.vertices[i].x),
          y1 = std::max(y1, b.vertices[i].y);
        area += std::max(0.f, std::min(x1, cx1) - std::max(x0, cx0)) * std::max(0.f, std::min(y1, cy1) - std::max(y0, cy0));
      }
    }
    return area / (static_cast<double>(screen.width()) * screen.height());
  }

  // Whether the view moved by a quarter of a pixel or more anywhere on what is drawn (a camera
  // easing towards its aim in slowed time moves by far less a frame: it is drawn again once the
  // motion adds up), or the eye moved enough to change the lighting.
  bool CameraMoved(const FrameRecord& a, const FrameRecord& b) const {
    if (Near(a.viewProj, b.viewProj)) return false;
    if (glm::any(glm::greaterThan(glm::abs(a.eye - b.eye), Vec3(1e-3f)))) return true;
    for (const DrawCmd& c : b.cmds) {
      const Box& box = c.world;
      if (box.empty()) continue;  // draws nothing
      for (int k = 0; k < 8; ++k) {
        const glm::vec4 p(k & 1 ? box.hi.x : box.lo.x, k & 2 ? box.hi.y : box.lo.y, k & 4 ? box.hi.z : box.lo.z, 1);
        const glm::vec4 qa = a.viewProj * p, qb = b.viewProj * p;
        // Corners at or behind the eye: what of a box is seen lies further out, and is judged by
        // its other corners and by the boxes around it.
        if (qa.w <= 0.3f || qb.w <= 0.3f) continue;
        const float dx = (qa.x / qa.w - qb.x / qb.w) * 0.5f * static_cast<float>(vp.w);
        const float dy = (qa.y / qa.w - qb.y / qb.w) * 0.5f * static_cast<float>(vp.h);
        if (dx * dx + dy * dy >= 0.0625f) return true;
      }
    }
    return false;
  }

  // What changed between the frame on screen and the next one: the areas to draw again, none
  // when nothing did. `uiChanged` says whether the interface batch must be uploaded again, and
  // `slowOnly` whether all that changed is a body breathing in its idle pose.
  std::vector<Rect> Changes(const FrameRecord& a, const FrameRecord& b, bool& uiChanged, bool& slowOnly) const {
    const Rect whole{vp.x, vp.y, vp.x + vp.w, vp.y + vp.h};
    uiChanged = true;
    slowOnly = false;
    if (a.width != b.width || a.height != b.height || a.camera != b.camera || CameraMoved(a, b) || a.background.r != b.background.r || a.background.g != b.background.g ||
        a.background.b != b.background.b || a.cmds.size() != b.cmds.size())
      return {whole};
    std::vector<Rect> out;
    bool fast = false;
    for (size_t i = 0; i < a.cmds.size(); ++i) {
      if (SameCmd(a, a.cmds[i], b, b.cmds[i])) continue;
      out.push_back(a.cmds[i].bounds);
      out.push_back(b.cmds[i].bounds);
      if (!b.cmds[i].breathing) fast = true;
    }
    // The interface: the vertices between the common start and the common end changed.
    const UiBatch &ua = a.ui, &ub = b.ui;
    bool sameDraws = ua.draws.size() == ub.draws.size();
    for (size_t i = 0; sameDraws && i < ua.draws.size(); ++i) {
      const UiDraw &x = ua.draws[i], &y = ub.draws[i];
      sameDraws = x.clip == y.clip && x.clipX0 == y.clipX0 && x.clipY0 == y.clipY0 && x.clipX1 == y.clipX1 &&
                  x.clipY1 == y.clipY1 && (ua.draws.size() == 1 || (x.firstIndex == y.firstIndex && x.indexCount == y.indexCount));
    }
    if (!sameDraws) {
      out.push_back(UiBounds(ua, 0, ua.vertices.size()));
      out.push_back(UiBounds(ub, 0, ub.vertices.size()));
      fast = true;
    } else {
      const size_t na = ua.vertices.size(), nb = ub.vertices.size();
      size_t front = 0;
      const float tolerance = 1.f / (32 * ref.scale);
      while (front < na && front < nb && SameUiVertex(ua.vertices[front], ub.vertices[front], tolerance)) ++front;
      size_t back = 0;
      while (back < na - front && back < nb - front &&
             SameUiVertex(ua.vertices[na - 1 - back], ub.vertices[nb - 1 - back], tolerance))
        ++back;
      if (front == na && front == nb) {
        uiChanged = false;
      } else {
        front -= front % 4;  // whole quads
        out.push_back(UiBounds(ua, front, na - back));
        out.push_back(UiBounds(ub, front, nb - back));
        fast = true;
      }
    }
    out.erase(std::remove_if(out.begin(), out.end(), [](const Rect& r) { return r.empty(); }), out.end());
    if (out.empty()) return out;
    slowOnly = !fast;
    // Few areas: each is drawn with every command that reaches it. Overlapping or near ones
    // merge, and so do the ones whose merging costs least, down to four.
    for (bool merged = true; merged;) {
      merged = false;
      for (size_t i = 0; i < out.size() && !merged; ++i)
        for (size_t j = i + 1; j < out.size() && !merged; ++j) {
          Rect u = out[i];
          u.Add(out[j]);
          if (u.area() <= out[i].area() + out[j].area()) {
            out[i] = u;
            out.erase(out.begin() + static_cast<long>(j));
            merged = true;
          }
        }
    }
    while (out.size() > 4) {
      size_t bi = 0, bj = 1;
      long best = -1;
      for (size_t i = 0; i < out.size(); ++i)
        for (size_t j = i + 1; j < out.size(); ++j) {
          Rect u = out[i];
          u.Add(out[j]);
          const long cost = u.area() - out[i].area() - out[j].area();
          if (best < 0 || cost < best) best = cost, bi = i, bj = j;
        }
      out[bi].Add(out[bj]);
      out.erase(out.begin() + static_cast<long>(bj));
    }
    long total = 0;
    for (const Rect& r : out) total += r.area();
    if (total * 10 > whole.area() * 7) return {whole};
    return out;
  }
};

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Prepare() {
  Impl& m = *impl_;
  m.atlas.emplace(m.atlasW, m.atlasH);
  m.atlasFits = m.font.Load(*m.atlas) && m.icons.Load(*m.atlas);
  for (const Figure f : kGymnasts) BuildBodyMesh(BuildOf(f), m.madeBodies[static_cast<int>(f)], 1.f);
  m.prepared = true;
}

bool SceneRenderer::Init(std::string* error, ProgramCache* programs) {
  Impl& m = *impl_;
  m.programs = programs;
  m.prog3d = m.Build("scene", kVertex3D, kFragment3D, {"aPos", "aNormal", "aColor", "aBone"}, error);
  if (!m.prog3d) return false;
  m.prog2d = m.Build("interface", kVertex2D, kFragment2D, {"aPos", "aLocal", "aColor", "aParam", "aLine", "aLayers"}, error);
  if (!m.prog2d) return false;
  auto u = [&](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
  m.u3 = {u(m.prog3d, "uViewProj"), u(m.prog3d, "uBones"), u(m.prog3d, "uNormalFix"), u(m.prog3d, "uTint1"),
          u(m.prog3d, "uTint2"),    u(m.prog3d, "uLightDir"), u(m.prog3d, "uEye"),     u(m.prog3d, "uAlpha"),
          u(m.prog3d, "uMode"),     u(m.prog3d, "uFogColor")};
  m.u2 = {u(m.prog2d, "uScale"), u(m.prog2d, "uAtlas"), u(m.prog2d, "uShadow"), u(m.prog2d, "uShadowColor")};
  glUseProgram(m.prog2d);
  glUniform3f(m.u2.shadow, kDropShadow.drop, kDropShadow.grow, kDropShadow.round);
  glUniform3f(m.u2.shadowColor, kDropShadow.color.r, kDropShadow.color.g, kDropShadow.color.b);

  if (!m.prepared) Prepare();
  if (!m.atlasFits) {
    if (error) *error = "the font and icons do not fit the atlas";
    return false;
  }
  glGenTextures(1, &m.atlasTex);
  glBindTexture(GL_TEXTURE_2D, m.atlasTex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, m.atlasW, m.atlasH, 0, GL_ALPHA, GL_UNSIGNED_BYTE, m.atlas->pixels().data());
  m.atlas.reset();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  m.painter = std::make_unique<UiPainter>(m.font, m.icons, m.atlasW, m.atlasH);
  for (const Figure f : kGymnasts) {
    MeshData& made = m.madeBodies[static_cast<int>(f)];
    m.bodies[static_cast<int>(f)] = Upload(made);
    made = {};
  }
  glGenBuffers(1, &m.uiVbo);
  glGenBuffers(1, &m.uiIbo);

  m.blob = Upload(ShadowDisc(24, 8));
  m.lowBlob = Upload(ShadowDisc(12, 4));
  return true;
}

bool SceneRenderer::Draw(const platform::Scene& scene, int w, int h, bool force) {
  Impl& m = *impl_;
  m.stats = {};
  m.frame++;
  // The whole drawable is drawn; the reference screen lies centred in it.
  m.ref = FitCanvas(w, h);
  m.vp = Viewport{0, 0, std::max(w, 1), std::max(h, 1), m.ref.scale};
  m.screen = ScreenOf(w, h);
  // What the frame would draw, recorded without drawing.
  FrameRecord& f = m.next;
  f.width = w, f.height = h;
  f.camera = false;
  f.viewProj = f.view = Mat4(1.f);
  f.eye = Vec3(0);
  f.background = scene.mainCamera ? scene.mainCamera->background : Color(0.1f, 0.1f, 0.15f);
  f.cmds.clear();
  f.bones.clear();
  f.confettiVertices.clear();
  f.confettiIndices.clear();
  m.Record3D(f, scene);
  m.painter->Paint(scene, m.vp.scale, f.ui);
  m.stats.uiVertices = static_cast<int>(f.ui.vertices.size());
  // Forget animators that were not drawn for a while (their objects were hidden or destroyed).
  if (m.frame % 600 == 0) {
    for (auto it = m.poses.begin(); it != m.poses.end();)
      it = it->second.frame + 600 < m.frame ? m.poses.erase(it) : std::next(it);
  }

  const Rect whole{0, 0, w, h};
  bool uiChanged = true, slowOnly = false;
  std::vector<Rect> areas;
  if (force || !m.shownValid) {
    areas = {whole};
  } else {
    areas = m.Changes(m.shown, f, uiChanged, slowOnly);
    // A body breathing in its idle pose is shown at half the frame rate.
    if (slowOnly && m.frame % 2 == 1) areas.clear();
    if (!m.partial && !areas.empty()) areas = {whole};
  }
  if (areas.empty()) return false;
  m.stats.drawn = true;
  m.stats.uiShaded = m.UiShaded(f.ui);

  if (m.offscreen) m.BindTarget(w, h);
  glViewport(0, 0, w, h);
  glEnable(GL_SCISSOR_TEST);
  if (areas.size() == 1 && areas[0].x0 == 0 && areas[0].y0 == 0 && areas[0].x1 == w && areas[0].y1 == h) {
    // The bars beside or above the canvas, when the window's shape leaves any.
    if (m.vp.x > 0 || m.vp.y > 0 || m.vp.w < w || m.vp.h < h) {
      glScissor(0, 0, w, h);
      glClearColor(0.04f, 0.05f, 0.09f, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    areas[0] = {m.vp.x, m.vp.y, m.vp.x + m.vp.w, m.vp.y + m.vp.h};
    uiChanged = true;
  }
  // An interface that did not change keeps the one on screen, which is the one in the buffer.
  if (!uiChanged) std::swap(f.ui, m.shown.ui);
  m.UploadFrame(f, uiChanged);
  glViewport(m.vp.x, m.vp.y, m.vp.w, m.vp.h);
  glClearColor(f.background.r, f.background.g, f.background.b, 1);
  for (const Rect& r : areas) {
    m.stats.pixels += r.area();
    glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m.Render3D(f, r);
    m.RenderUI(f, r);
  }
  glDisable(GL_SCISSOR_TEST);
  if (m.offscreen && !m.ShowTarget(w, h)) return false;
  std::swap(m.shown, m.next);
  m.shownValid = true;
  return true;
}

std::vector<uint8_t> SceneRenderer::ReadPixels(int* width, int* height) const {
  const Viewport& vp = impl_->vp;
  std::vector<uint8_t> px(static_cast<size_t>(vp.w) * vp.h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (impl_->fbo) glBindFramebuffer(GL_FRAMEBUFFER, impl_->fbo);
  glReadPixels(vp.x, vp.y, vp.w, vp.h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  if (impl_->fbo) glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL's rows run bottom to top.
  const size_t row = static_cast<size_t>(vp.w) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < vp.h / 2; ++y) {
    uint8_t* a = &px[y * row];
    uint8_t* b = &px[(vp.h - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  *width = vp.w;
  *height = vp.h;
  return px;
}

const FrameStats& SceneRenderer::stats() const { return impl_->stats; }
void SceneRenderer::SetTarget(Target t) {
  impl_->offscreen = t == Target::offscreen;
  impl_->partial = t != Target::freshBackBuffer;
  impl_->shownValid = false;
}
const Viewport& SceneRenderer::viewport() const { return impl_->vp; }

std::vector<LaidOut> SceneRenderer::LaidOutItems(const platform::Scene& scene, int w, int h) {
  UiBatch batch;
  std::vector<LaidOut> items;
  impl_->painter->Paint(scene, FitCanvas(w, h).scale, batch, &items);
  return items;
}

}  // namespace render
