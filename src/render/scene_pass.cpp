#include "render/scene_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/ui.h"
#include "record/looks.h"
#include "record/mesh_names.h"
#include "render/body_mesh.h"
#include "render/motion.h"
#include "render/program_cache.h"
#include "render/shaders.h"

namespace render {

using platform::Color;
using platform::GameObject;
using platform::Mat4;
using platform::Vec2;
using platform::Vec3;

// A drawn object of the scene, as collected for the frame.
struct ScenePass::Item {
  enum class Kind { Static, Gymnast, Figure, Confetti } kind;
  const GameObject* obj;
  const platform::Renderer* rend;
  Mat4 model;
  float alpha;
  float depth;
};

namespace {

// The colour of the soft contact shadows under the figures.
constexpr Color kShadowColor(0.02f, 0.03f, 0.08f);

// Spectators under this many pixels tall on screen (at most a third of the canvas) are drawn
// with the low-detail mesh: a fifth of the triangles or fewer, from the same surface, each part
// reaching as far; their shadows have half the rings and sides. The gymnast, the subject of every
// screen, keeps every triangle.
constexpr float kLowDetailPixels = 320;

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

void ScenePass::Prepare(int which) { meshes_.Prepare(which); }

bool ScenePass::Init(ProgramCache* programs, std::string* error) {
  program_ = BuildProgram(programs, "scene", shader::kSceneVertex, shader::kSceneFragment,
                          {"aPos", "aNormal", "aColor", "aBone"}, error);
  if (!program_) return false;
  auto u = [&](const char* n) { return glGetUniformLocation(program_, n); };
  u_ = {u("uViewProj"), u("uBones"),    u("uNormalFix"), u("uTint1"), u("uTint2"), u("uTint3"),
        u("uPattern"),  u("uLightDir"), u("uEye"),       u("uAlpha"), u("uMode"),  u("uFogColor")};
  meshes_.Upload();
  blob_ = render::Upload(ShadowDisc(24, 8));
  lowBlob_ = render::Upload(ShadowDisc(12, 4));
  return true;
}

// ---- recording: what the frame draws, without drawing it ----

// Appends the drawn objects under `obj` (not the interface) to `items`.
void ScenePass::Collect(const GameObject* obj, std::vector<Item>& items, Vec3 eye) {
  if (!obj->activeSelf()) return;
  if (obj->GetComponent<platform::Canvas>()) return;  // the interface is drawn on its own
  for (const auto& c : obj->components()) {
    auto* r = c->As<platform::Renderer>();
    if (!r || !r->enabled() || r->mesh.empty()) continue;
    Item it;
    it.obj = obj;
    it.rend = r;
    it.model = obj->transform.localToWorld() * glm::scale(Mat4(1.f), r->size);
    it.alpha = r->materials.empty() ? 1.f : std::clamp(r->materials[0].color.a, 0.f, 1.f);
    const std::string& n = r->mesh;
    using Kind = Item::Kind;
    it.kind = (n == mesh::kGymnastMale || n == mesh::kGymnastFemale) ? Kind::Gymnast
              : n == mesh::kFigure                                   ? Kind::Figure
              : n == mesh::kConfetti                                 ? Kind::Confetti
                                                                     : Kind::Static;
    const Vec3 p = Vec3(it.model[3]);
    it.depth = glm::length(p - eye);
    if (it.alpha > 0.002f) items.push_back(it);
  }
  for (const platform::Transform* ch : obj->transform.children()) Collect(ch->gameObject, items, eye);
}

// The pixels of the box `b` seen through `mvp`: the whole canvas when it reaches behind the eye.
Rect ScenePass::Project(const Mat4& mvp, const Box& b) const {
  const Rect whole{vp_.x, vp_.y, vp_.x + vp_.w, vp_.y + vp_.h};
  if (b.empty()) return {};
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int i = 0; i < 8; ++i) {
    const Vec3 c(i & 1 ? b.hi.x : b.lo.x, i & 2 ? b.hi.y : b.lo.y, i & 4 ? b.hi.z : b.lo.z);
    const glm::vec4 q = mvp * glm::vec4(c, 1);
    if (q.w <= 1e-4f) return whole;
    const float x = vp_.x + (q.x / q.w * 0.5f + 0.5f) * vp_.w, y = vp_.y + (q.y / q.w * 0.5f + 0.5f) * vp_.h;
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
  // A pixel's margin for the edges' smoothing, then cut to the canvas.
  const float lim = 1e6f;
  Rect r{static_cast<int>(std::floor(std::clamp(x0, -lim, lim))) - 2, static_cast<int>(std::floor(std::clamp(y0, -lim, lim))) - 2,
         static_cast<int>(std::ceil(std::clamp(x1, -lim, lim))) + 2, static_cast<int>(std::ceil(std::clamp(y1, -lim, lim))) + 2};
  return r.Cut(whole);
}

// Records a mesh with `count` bone matrices already multiplied by the model matrix.
void ScenePass::RecordMesh(FrameRecord& f, const GpuMesh* m, const Mat4* bones, int count, const Mat4& model, Color t1,
                           Color t2, float alpha, bool twoSided, bool shadow, bool breathing) {
  DrawCmd c;
  c.mesh = m;
  c.firstBone = static_cast<uint32_t>(f.bones.size());
  c.boneCount = static_cast<uint32_t>(count);
  f.bones.insert(f.bones.end(), bones, bones + count);
  c.model = model;
  c.t1 = t1, c.t2 = t2, c.t3 = t2;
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

void ScenePass::RecordBody(FrameRecord& f, const Item& it, const platform::Scene& scene, int64_t frame) {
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
    pose = poses_.Of(anim, build, scene.time.time, frame);
    const Color skin = SkinShade(mats.empty() ? 0.f : mats[0].GetFloat("_Metallic"));
    const Color k = mats.empty() ? Color(1, 1, 1) : mats[0].color;
    t1 = Color(skin.r * k.r, skin.g * k.g, skin.b * k.b);
    t2 = mats.size() > 1 ? mats[1].color : Color(0.85f, 0.2f, 0.45f);
  }
  // Only the idle pose of a gymnast without an animator breathes on its own.
  const bool breathing = fig != Figure::Spectator && !anim;
  pose.blink = Blink(static_cast<float>(scene.time.time) + Seed(it.obj) * 7.f);
  const Skeleton sk = Evaluate(build, pose);
  const float height = fig == Figure::Spectator ? 1.f : mesh::kGymnastHeight;
  const Mat4 model = it.model * glm::scale(Mat4(1.f), Vec3(height));
  const int kind = static_cast<int>(fig);
  if (!unbound_[kind]) unbind_[kind] = Unbind(build), unbound_[kind] = true;
  Mat4 bones[kBoneCount];
  for (int i = 0; i < kBoneCount; ++i) bones[i] = model * sk.bones[i] * unbind_[kind][i];
  const Mat4 mvp = f.viewProj * model;
  const glm::vec4 foot = mvp * glm::vec4(0, 0, 0, 1), head = mvp * glm::vec4(0, 1, 0, 1);
  bool low = false;
  if (fig == Figure::Spectator && foot.w > 1e-4f && head.w > 1e-4f) {
    const glm::vec2 a(foot.x / foot.w * vp_.w, foot.y / foot.w * vp_.h),
        b(head.x / head.w * vp_.w, head.y / head.w * vp_.h);
    low = glm::length(b - a) * 0.5f < kLowDetailPixels;
  }
  RecordMesh(f, &meshes_.Body(fig, low), bones, kBoneCount, model, t1, t2, it.alpha, false, false, breathing);
  // The pattern of the look the outfit wears (record/mesh_names.h).
  const int look = fig != Figure::Spectator && mats.size() > 1 ? static_cast<int>(mats[1].GetFloat("_Look")) : 0;
  if (look > 0 && look < kLookCount) {
    f.cmds.back().t3 = kLooks[look].second;
    f.cmds.back().pattern = static_cast<float>(kLooks[look].pattern);
  }
  // A contact shadow under the body, fainter as it rises.
  const Vec3 ground = Vec3(model * glm::vec4(pose.centre.x, 0, pose.centre.z, 1));
  const float lift = std::max(0.f, LowestPoint(build, sk));
  const float scale = glm::length(Vec3(model[0]));
  shadows_.push_back({ground, scale * (1.f - std::min(lift, 0.8f) * 0.5f) * (fig == Figure::Spectator ? 0.8f : 1.f),
                     breathing, low});
}

void ScenePass::RecordConfetti(FrameRecord& f, const Item& it, double time) {
  confetti_.vertices.clear();
  confetti_.indices.clear();
  MeshBuilder mb(confetti_);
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
  if (confetti_.indices.empty()) return;
  // Every shower of the frame shares one stream, each its own range of indices.
  const uint32_t firstVertex = static_cast<uint32_t>(f.confettiVertices.size());
  const uint32_t firstIndex = static_cast<uint32_t>(f.confettiIndices.size());
  f.confettiVertices.insert(f.confettiVertices.end(), confetti_.vertices.begin(), confetti_.vertices.end());
  for (uint16_t i : confetti_.indices) f.confettiIndices.push_back(static_cast<uint16_t>(i + firstVertex));
  const Mat4 id(1.f);
  RecordMesh(f, nullptr, &id, 1, id, Color(1, 1, 1), Color(1, 1, 1), it.alpha, true);
  DrawCmd& c = f.cmds.back();
  c.firstIndex = firstIndex;
  c.indexCount = static_cast<uint32_t>(confetti_.indices.size());
  Box b;
  for (const Vertex& v : confetti_.vertices) b.Add({v.px, v.py, v.pz});
  c.bounds = Project(f.viewProj, b);
  c.world = b;
}

void ScenePass::Record(FrameRecord& f, const platform::Scene& scene, const FrameLayout& at, int64_t frame) {
  poses_.Forget(frame);
  vp_ = at.drawable;
  f.camera = false;
  f.viewProj = f.view = Mat4(1.f);
  f.eye = Vec3(0);
  f.background = scene.mainCamera ? scene.mainCamera->background : Color(0.1f, 0.1f, 0.15f);
  f.cmds.clear();
  f.bones.clear();
  f.confettiVertices.clear();
  f.confettiIndices.clear();
  const platform::Screen& screen = at.screen;
  const platform::Camera* cam = scene.mainCamera;
  if (!cam || !cam->isActiveAndEnabled()) return;
  f.camera = true;
  f.view = cam->ViewMatrix();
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
  f.viewProj = proj * f.view;
  f.eye = cam->transform().position();
  f.background = cam->background;

  std::vector<Item> items;
  for (const auto& o : scene.objects())
    if (!o->transform.parent()) Collect(o.get(), items, f.eye);
  // Opaque items near to far, then the see-through ones far to near, each kind in scene order
  // where depths tie. An insertion sort: a few dozen items, and a fraction of the code of
  // std::stable_sort (the web page's size).
  auto before = [](const Item& a, const Item& b) {
    const bool ta = a.alpha < 0.999f, tb = b.alpha < 0.999f;
    if (ta != tb) return !ta;
    return ta ? a.depth > b.depth : a.depth < b.depth;
  };
  for (size_t i = 1; i < items.size(); ++i)
    for (size_t j = i; j > 0 && before(items[j], items[j - 1]); --j) std::swap(items[j], items[j - 1]);
  shadows_.clear();
  for (const Item& it : items) {
    switch (it.kind) {
      case Item::Kind::Gymnast:
      case Item::Kind::Figure: RecordBody(f, it, scene, frame); break;
      case Item::Kind::Confetti: RecordConfetti(f, it, scene.time.time); break;
      case Item::Kind::Static: {
        const GpuMesh* m = meshes_.Named(it.rend->mesh);
        if (!m) break;
        const auto& mats = it.rend->materials;
        const Color t1 = mats.empty() ? Color(1, 1, 1) : mats[0].color;
        const Color t2 = mats.size() > 1 ? mats[1].color : Color(1, 1, 1);
        RecordMesh(f, m, &it.model, 1, it.model, t1, t2, it.alpha, false);
        break;
      }
    }
  }
  for (const Shadow& sh : shadows_) {
    const Mat4 m = glm::translate(Mat4(1.f), sh.at + Vec3(0, 0.006f, 0)) *
                   glm::scale(Mat4(1.f), Vec3(0.3f * sh.size, 1, 0.22f * sh.size));
    RecordMesh(f, sh.low ? &lowBlob_ : &blob_, &m, 1, m, Color(1, 1, 1), Color(1, 1, 1), 0.45f, true, true, sh.breathing);
  }
}

// ---- drawing ----

void ScenePass::Upload(const FrameRecord& f) {
  if (!f.confettiIndices.empty()) {
    if (!dynVbo_) {
      glGenBuffers(1, &dynVbo_);
      glGenBuffers(1, &dynIbo_);
    }
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.confettiVertices.size() * sizeof(Vertex)),
                 f.confettiVertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.confettiIndices.size() * sizeof(uint16_t)),
                 f.confettiIndices.data(), GL_STREAM_DRAW);
  }
}

void ScenePass::Draw(const FrameRecord& f, const Rect& area, FrameStats& stats) {
  if (!f.camera) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  // Opaque surfaces cover what is behind them: no blending for them, and near to far they let
  // the depth test turn away the hidden pixels early.
  glDisable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  for (GLuint i = 0; i < 4; ++i) glEnableVertexAttribArray(i);
  glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
  const Vec3 light = glm::normalize(Vec3(-0.45f, 0.85f, -0.5f));
  glUniform3f(u_.lightDir, light.x, light.y, light.z);
  glUniform3f(u_.eye, f.eye.x, f.eye.y, f.eye.z);
  glUniform1f(u_.mode, 0);
  glUniform3f(u_.fogColor, f.background.r, f.background.g, f.background.b);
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
      glUniform1f(u_.mode, c.shadow ? 1.f : 0.f);
      const Color fog = c.shadow ? kShadowColor : f.background;
      glUniform3f(u_.fogColor, fog.r, fog.g, fog.b);
    }
    DrawCmdNow(f, c, stats);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  for (GLuint i = 0; i < 4; ++i) glDisableVertexAttribArray(i);
}

// Draws one recorded command.
void ScenePass::DrawCmdNow(const FrameRecord& f, const DrawCmd& c, FrameStats& stats) {
  GpuMesh confettiMesh;
  const GpuMesh* m = c.mesh;
  if (!m) {
    confettiMesh.vbo = dynVbo_, confettiMesh.ibo = dynIbo_;
    m = &confettiMesh;
  }
  BindVertices(*m);
  const Mat4* bones = &f.bones[c.firstBone];
  glUniformMatrix4fv(u_.bones, static_cast<GLsizei>(c.boneCount), GL_FALSE, glm::value_ptr(bones[0]));
  const glm::mat3 m3(c.model);
  const glm::mat3 fix = glm::inverseTranspose(m3) * glm::inverse(m3);
  glUniformMatrix3fv(u_.normalFix, 1, GL_FALSE, glm::value_ptr(fix));
  glUniform3f(u_.tint1, c.t1.r, c.t1.g, c.t1.b);
  glUniform3f(u_.tint2, c.t2.r, c.t2.g, c.t2.b);
  glUniform3f(u_.tint3, c.t3.r, c.t3.g, c.t3.b);
  glUniform1f(u_.pattern, c.pattern);
  glUniform1f(u_.alpha, c.alpha);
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

}  // namespace render
