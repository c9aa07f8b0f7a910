#include "render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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
}  // namespace

Viewport FitCanvas(int w, int h) {
  Viewport vp;
  w = std::max(w, 1);
  h = std::max(h, 1);
  const float scale = std::min(static_cast<float>(w) / kReferenceWidth, static_cast<float>(h) / kReferenceHeight);
  vp.w = std::max(1, static_cast<int>(std::lround(kReferenceWidth * scale)));
  vp.h = std::max(1, static_cast<int>(std::lround(kReferenceHeight * scale)));
  vp.x = (w - vp.w) / 2;
  vp.y = (h - vp.h) / 2;
  vp.scale = scale;
  return vp;
}

Vec2 CanvasPoint(const Viewport& vp, int drawableHeight, float px, float py) {
  const float glY = static_cast<float>(drawableHeight) - py;
  return {(px - vp.x) / vp.scale, (glY - vp.y) / vp.scale};
}

namespace {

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
varying vec3 vColor;
varying float vFog;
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
  gl_Position = uViewProj * w;
}
)";

const char* kFragment3D = R"(
precision mediump float;
uniform float uAlpha;
uniform float uMode;
uniform vec3 uFogColor;
varying vec3 vColor;
varying float vFog;
void main() {
  if (uMode > 0.5) {
    // A soft contact shadow: red carries the distance from its centre.
    float a = 1.0 - smoothstep(0.0, 1.0, vColor.r);
    gl_FragColor = vec4(0.02, 0.03, 0.08, uAlpha * a * a);
  } else {
    gl_FragColor = vec4(mix(vColor, uFogColor, vFog), uAlpha);
  }
}
)";

const char* kVertex2D = R"(
attribute vec2 aPos;
attribute vec4 aLocal;
attribute vec4 aColor;
attribute vec4 aParam;
uniform vec2 uScale;
varying vec4 vLocal;
varying vec4 vColor;
varying vec4 vParam;
void main() {
  vLocal = aLocal;
  vColor = aColor;
  vParam = aParam;
  gl_Position = vec4(aPos * uScale, 0.0, 1.0);
}
)";

const char* kFragment2D = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D uAtlas;
varying vec4 vLocal;
varying vec4 vColor;
varying vec4 vParam;
void main() {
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

GLuint Compile(GLenum type, const char* src, std::string* error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint Link(const char* vs, const char* fs, const std::vector<const char*>& attribs, std::string* error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  for (size_t i = 0; i < attribs.size(); ++i) glBindAttribLocation(p, static_cast<GLuint>(i), attribs[i]);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("program: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

struct GpuMesh {
  GLuint vbo = 0, ibo = 0;
  GLsizei count = 0;
};

GpuMesh Upload(const MeshData& m) {
  GpuMesh g;
  if (m.indices.empty()) return g;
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

}  // namespace

struct SceneRenderer::Impl {
  GLuint prog3d = 0, prog2d = 0;
  struct {
    GLint viewProj, bones, normalFix, tint1, tint2, lightDir, eye, alpha, mode, fogColor;
  } u3;
  struct {
    GLint scale, atlas;
  } u2;
  std::unordered_map<std::string, GpuMesh> meshes;
  GpuMesh bodies[3];
  GpuMesh blob;
  GLuint atlasTex = 0;
  int atlasW = 1024, atlasH = 1024;
  Font font;
  Icons icons;
  std::unique_ptr<UiPainter> painter;
  UiBatch batch;
  GLuint uiVbo = 0, uiIbo = 0;
  GLuint dynVbo = 0, dynIbo = 0;
  MeshData confetti;
  std::unordered_map<const platform::Animator*, PoseMemory> poses;
  Viewport vp;
  FrameStats stats;
  int64_t frame = 0;
  Mat4 viewProj{1.f};
  Mat4 view{1.f};
  Vec3 eye{0};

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

  const GpuMesh& Body(Figure f) {
    GpuMesh& g = bodies[static_cast<int>(f)];
    if (!g.count) {
      MeshData data;
      BuildBodyMesh(BuildOf(f), data);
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

  // Draws a mesh with `count` bone matrices already multiplied by the model matrix.
  void DrawMesh(const GpuMesh& m, const Mat4* bones, int count, const Mat4& model, Color t1, Color t2, float alpha,
                bool twoSided) {
    Bind3D(m);
    glUniformMatrix4fv(u3.bones, count, GL_FALSE, glm::value_ptr(bones[0]));
    const glm::mat3 m3(model);
    const glm::mat3 fix = glm::inverseTranspose(m3) * glm::inverse(m3);
    glUniformMatrix3fv(u3.normalFix, 1, GL_FALSE, glm::value_ptr(fix));
    glUniform3f(u3.tint1, t1.r, t1.g, t1.b);
    glUniform3f(u3.tint2, t2.r, t2.g, t2.b);
    glUniform1f(u3.alpha, alpha);
    // Meshes wind counter-clockwise seen from outside; the camera's mirror turns that over.
    const float det = glm::determinant(glm::mat3(view * model));
    glFrontFace(det < 0 ? GL_CW : GL_CCW);
    if (twoSided)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_SHORT, nullptr);
    stats.drawCalls++;
    stats.triangles += m.count / 3;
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

  void DrawBody(const Item& it, const platform::Scene& scene, std::vector<std::pair<Vec3, float>>& shadows) {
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
    const Skeleton sk = Evaluate(build, pose);
    const float height = fig == Figure::Spectator ? 1.f : mesh::kGymnastHeight;
    const Mat4 model = it.model * glm::scale(Mat4(1.f), Vec3(height));
    Mat4 bones[kBoneCount];
    for (int i = 0; i < kBoneCount; ++i) bones[i] = model * sk.bones[i];
    DrawMesh(Body(fig), bones, kBoneCount, model, t1, t2, it.alpha, false);
    // A contact shadow under the body, fainter as it rises.
    const Vec3 ground = Vec3(model * glm::vec4(pose.centre.x, 0, pose.centre.z, 1));
    const float lift = std::max(0.f, LowestPoint(build, sk));
    const float scale = glm::length(Vec3(model[0]));
    shadows.push_back({ground, scale * (1.f - std::min(lift, 0.8f) * 0.5f) * (fig == Figure::Spectator ? 0.8f : 1.f)});
  }

  void DrawConfetti(const Item& it, double time) {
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
    if (!dynVbo) {
      glGenBuffers(1, &dynVbo);
      glGenBuffers(1, &dynIbo);
    }
    GpuMesh m{dynVbo, dynIbo, static_cast<GLsizei>(confetti.indices.size())};
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(confetti.vertices.size() * sizeof(Vertex)),
                 confetti.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(confetti.indices.size() * sizeof(uint16_t)),
                 confetti.indices.data(), GL_STREAM_DRAW);
    const Mat4 id(1.f);
    DrawMesh(m, &id, 1, id, Color(1, 1, 1), Color(1, 1, 1), it.alpha, true);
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

  void Draw3D(const platform::Scene& scene) {
    const platform::Camera* cam = scene.mainCamera;
    if (!cam || !cam->isActiveAndEnabled()) return;
    view = cam->ViewMatrix();
    viewProj = cam->ProjectionMatrix() * view;
    eye = cam->transform().position();

    std::vector<Item> items;
    for (const auto& o : scene.objects())
      if (!o->transform.parent()) Collect(o.get(), items);
    // Opaque first, near to far; then the see-through ones far to near.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      const bool ta = a.alpha < 0.999f, tb = b.alpha < 0.999f;
      if (ta != tb) return !ta;
      return ta ? a.depth > b.depth : a.depth < b.depth;
    });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Opaque surfaces are drawn with blending on as well (their alpha is 1): the contact shadows
    // then share their state, and a software rasteriser compiles one variant fewer.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(prog3d);
    for (GLuint i = 0; i < 4; ++i) glEnableVertexAttribArray(i);
    glUniformMatrix4fv(u3.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    const Vec3 light = glm::normalize(Vec3(-0.45f, 0.85f, -0.5f));
    glUniform3f(u3.lightDir, light.x, light.y, light.z);
    glUniform3f(u3.eye, eye.x, eye.y, eye.z);
    glUniform1f(u3.mode, 0);
    const Color bg = cam->background;
    glUniform3f(u3.fogColor, bg.r, bg.g, bg.b);

    std::vector<std::pair<Vec3, float>> shadows;
    bool blending = false;
    for (const Item& it : items) {
      const bool see = it.alpha < 0.999f;
      if (see != blending) {
        blending = see;
        glDepthMask(see ? GL_FALSE : GL_TRUE);
      }
      switch (it.kind) {
        case Kind::Gymnast:
        case Kind::Figure: DrawBody(it, scene, shadows); break;
        case Kind::Confetti: DrawConfetti(it, scene.time.time); break;
        case Kind::Static: {
          const GpuMesh* m = MeshFor(it.rend->mesh);
          if (!m) break;
          const auto& mats = it.rend->materials;
          const Color t1 = mats.empty() ? Color(1, 1, 1) : mats[0].color;
          const Color t2 = mats.size() > 1 ? mats[1].color : Color(1, 1, 1);
          DrawMesh(*m, &it.model, 1, it.model, t1, t2, it.alpha, false);
          break;
        }
      }
    }
    // Contact shadows, laid just above the floor under the bodies.
    if (!shadows.empty()) {
      glDepthMask(GL_TRUE);
      glUniform1f(u3.mode, 1);
      for (const auto& [at, size] : shadows) {
        const Mat4 m = glm::translate(Mat4(1.f), at + Vec3(0, 0.006f, 0)) *
                       glm::scale(Mat4(1.f), Vec3(0.3f * size, 1, 0.22f * size));
        DrawMesh(blob, &m, 1, m, Color(1, 1, 1), Color(1, 1, 1), 0.45f, true);
      }
      glUniform1f(u3.mode, 0);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    for (GLuint i = 0; i < 4; ++i) glDisableVertexAttribArray(i);
  }

  void DrawUI(const platform::Scene& scene) {
    painter->Paint(scene, vp.scale, batch);
    stats.uiVertices = static_cast<int>(batch.vertices.size());
    if (batch.indices.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(prog2d);
    glUniform2f(u2.scale, 2.f / kReferenceWidth, 2.f / kReferenceHeight);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTex);
    glUniform1i(u2.atlas, 0);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(UiVertex)),
                 batch.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.indices.size() * sizeof(uint16_t)),
                 batch.indices.data(), GL_STREAM_DRAW);
    const GLsizei st = sizeof(UiVertex);
    for (GLuint i = 0; i < 4; ++i) glEnableVertexAttribArray(i);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(UiVertex, lx)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, st, reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(UiVertex, mode)));
    for (const UiDraw& d : batch.draws) {
      if (d.indexCount == 0) continue;
      if (d.clip) {
        // Canvas units (origin at the centre) to drawable pixels, inside the canvas area.
        const int x0 = vp.x + static_cast<int>(std::floor((d.clipX0 + kHalfWidth) * vp.scale));
        const int y0 = vp.y + static_cast<int>(std::floor((d.clipY0 + kHalfHeight) * vp.scale));
        const int x1 = vp.x + static_cast<int>(std::ceil((d.clipX1 + kHalfWidth) * vp.scale));
        const int y1 = vp.y + static_cast<int>(std::ceil((d.clipY1 + kHalfHeight) * vp.scale));
        const int cx0 = std::max(x0, vp.x), cy0 = std::max(y0, vp.y);
        const int cx1 = std::min(x1, vp.x + vp.w), cy1 = std::min(y1, vp.y + vp.h);
        glScissor(cx0, cy0, std::max(0, cx1 - cx0), std::max(0, cy1 - cy0));
      } else {
        glScissor(vp.x, vp.y, vp.w, vp.h);
      }
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_SHORT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(d.firstIndex) * sizeof(uint16_t)));
      stats.drawCalls++;
      stats.triangles += static_cast<int>(d.indexCount / 3);
    }
    glScissor(vp.x, vp.y, vp.w, vp.h);
    for (GLuint i = 0; i < 4; ++i) glDisableVertexAttribArray(i);
    glDisable(GL_BLEND);
  }
};

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Init(std::string* error) {
  Impl& m = *impl_;
  m.prog3d = Link(kVertex3D, kFragment3D, {"aPos", "aNormal", "aColor", "aBone"}, error);
  if (!m.prog3d) return false;
  m.prog2d = Link(kVertex2D, kFragment2D, {"aPos", "aLocal", "aColor", "aParam"}, error);
  if (!m.prog2d) return false;
  auto u = [&](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
  m.u3 = {u(m.prog3d, "uViewProj"), u(m.prog3d, "uBones"), u(m.prog3d, "uNormalFix"), u(m.prog3d, "uTint1"),
          u(m.prog3d, "uTint2"),    u(m.prog3d, "uLightDir"), u(m.prog3d, "uEye"),     u(m.prog3d, "uAlpha"),
          u(m.prog3d, "uMode"),     u(m.prog3d, "uFogColor")};
  m.u2 = {u(m.prog2d, "uScale"), u(m.prog2d, "uAtlas")};

  Atlas atlas(m.atlasW, m.atlasH);
  if (!m.font.Load(atlas) || !m.icons.Load(atlas)) {
    if (error) *error = "the font and icons do not fit the atlas";
    return false;
  }
  glGenTextures(1, &m.atlasTex);
  glBindTexture(GL_TEXTURE_2D, m.atlasTex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, m.atlasW, m.atlasH, 0, GL_ALPHA, GL_UNSIGNED_BYTE, atlas.pixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  m.painter = std::make_unique<UiPainter>(m.font, m.icons, m.atlasW, m.atlasH);
  glGenBuffers(1, &m.uiVbo);
  glGenBuffers(1, &m.uiIbo);

  // The contact shadow: a disc whose red channel is the distance from its centre.
  MeshData disc;
  {
    MeshBuilder mb(disc);
    mb.glow = true;  // unlit, so the red channel reaches the fragments as it is
    mb.color = Color(0, 0, 0);
    const uint16_t c = mb.AddVertex({0, 0, 0}, {0, 1, 0});
    mb.color = Color(1, 0, 0);
    for (int i = 0; i <= 24; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / 24;
      mb.AddVertex({std::cos(a), 0, std::sin(a)}, {0, 1, 0});
    }
    for (uint16_t i = 0; i < 24; ++i) mb.Triangle(c, static_cast<uint16_t>(c + 1 + i), static_cast<uint16_t>(c + 2 + i));
  }
  m.blob = Upload(disc);
  return true;
}

void SceneRenderer::Draw(const platform::Scene& scene, int w, int h) {
  Impl& m = *impl_;
  m.stats = {};
  m.frame++;
  m.vp = FitCanvas(w, h);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, w, h);
  glClearColor(0.04f, 0.05f, 0.09f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glViewport(m.vp.x, m.vp.y, m.vp.w, m.vp.h);
  glEnable(GL_SCISSOR_TEST);
  glScissor(m.vp.x, m.vp.y, m.vp.w, m.vp.h);
  const Color bg = scene.mainCamera ? scene.mainCamera->background : Color(0.1f, 0.1f, 0.15f);
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  m.Draw3D(scene);
  m.DrawUI(scene);
  glDisable(GL_SCISSOR_TEST);
  // Forget animators that were not drawn for a while (their objects were hidden or destroyed).
  if (m.frame % 600 == 0) {
    for (auto it = m.poses.begin(); it != m.poses.end();)
      it = it->second.frame + 600 < m.frame ? m.poses.erase(it) : std::next(it);
  }
}

std::vector<uint8_t> SceneRenderer::ReadPixels(int* width, int* height) const {
  const Viewport& vp = impl_->vp;
  std::vector<uint8_t> px(static_cast<size_t>(vp.w) * vp.h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(vp.x, vp.y, vp.w, vp.h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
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
const Viewport& SceneRenderer::viewport() const { return impl_->vp; }

}  // namespace render
