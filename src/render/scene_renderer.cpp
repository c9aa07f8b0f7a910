#include "render/scene_renderer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include "render/frame_changes.h"
#include "render/frame_target.h"
#include "render/gl.h"
#include "render/interface_pass.h"
#include "render/scene_pass.h"

namespace render {

struct SceneRenderer::Impl {
  ProgramCache* programs = nullptr;  // where built programs are kept between runs, if anywhere
  ScenePass scene;
  InterfacePass ui;
  std::atomic<unsigned> prepared{0};  // the pieces of Prepare made, a bit each (made side by side)
  // The frame on screen and the one being made.
  FrameRecord shown, next;
  bool shownValid = false;
  // Where frames are drawn (see SceneRenderer::Target).
  bool offscreen = true;  // into the offscreen target, shown from it
  bool partial = true;    // only what changed, over the last frame
  FrameTarget target;
  FrameLayout at;  // where the frame being made lies
  FrameStats stats;
  int64_t frame = 0;
  GLuint submitFbo = 0, submitTex = 0;  // a pixel to clear, which ends the drawable's render pass
};

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Prepare() {
  for (int step = 0; step < kPrepareSteps; ++step)
    if (!(impl_->prepared & 1u << step)) PrepareStep(step);
}

void SceneRenderer::PrepareStep(int step) {
  static_assert(kPrepareSteps == 1 + MeshStore::kPrepared);
  Impl& m = *impl_;
  if (step == 0)
    m.ui.Prepare();
  else
    m.scene.Prepare(step - 1);
  m.prepared |= 1u << step;
}

bool SceneRenderer::Init(std::string* error, ProgramCache* programs) {
  Impl& m = *impl_;
  m.programs = programs;
  Prepare();  // what is not made yet
  return m.scene.Init(programs, error) && m.ui.Init(programs, error);
}

bool SceneRenderer::Draw(const platform::Scene& scene, int w, int h, bool force) {
  Impl& m = *impl_;
  m.stats = {};
  m.frame++;
  // The whole drawable is drawn; the reference screen lies centred in it.
  m.at.reference = FitCanvas(w, h);
  m.at.drawable = Viewport{0, 0, std::max(w, 1), std::max(h, 1), m.at.reference.scale};
  // With the safe insets the backend gave the scene: they place the view beside a column.
  const platform::Screen& given = scene.screen;
  const float k = m.at.reference.scale;
  m.at.screen = ScreenOf(w, h, given.safeLeft * k, given.safeBottom * k, given.safeRight * k, given.safeTop * k);
  const Viewport& vp = m.at.drawable;
  // What the frame would draw, recorded without drawing.
  FrameRecord& f = m.next;
  f.width = w, f.height = h;
  m.scene.Record(f, scene, m.at, m.frame);
  m.ui.Record(f.ui, scene, vp.scale);
  m.stats.uiVertices = static_cast<int>(f.ui.vertices.size());

  const Rect whole{0, 0, w, h};
  bool uiChanged = true, slowOnly = false;
  std::vector<Rect> areas;
  if (force || !m.shownValid) {
    areas = {whole};
  } else {
    areas = Changes(m.shown, f, m.at, uiChanged, slowOnly);
    // A body breathing in its idle pose is shown at half the frame rate.
    if (slowOnly && m.frame % 2 == 1) areas.clear();
    if (!m.partial && !areas.empty()) areas = {whole};
  }
  if (areas.empty()) return false;
  m.stats.drawn = true;
  m.stats.uiShaded = InterfacePass::Shaded(f.ui, m.at.screen);

  if (m.offscreen && m.target.Bind(w, h)) m.shownValid = false;
  glViewport(0, 0, w, h);
  glEnable(GL_SCISSOR_TEST);
  if (areas.size() == 1 && areas[0].x0 == 0 && areas[0].y0 == 0 && areas[0].x1 == w && areas[0].y1 == h) {
    // The bars beside or above the canvas, when the window's shape leaves any.
    if (vp.x > 0 || vp.y > 0 || vp.w < w || vp.h < h) {
      glScissor(0, 0, w, h);
      glClearColor(0.04f, 0.05f, 0.09f, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    areas[0] = {vp.x, vp.y, vp.x + vp.w, vp.y + vp.h};
    uiChanged = true;
  }
  // An interface that did not change keeps the one on screen, which is the one in the buffer.
  if (uiChanged)
    m.ui.Upload(f.ui);
  else
    std::swap(f.ui, m.shown.ui);
  m.scene.Upload(f);
  glViewport(vp.x, vp.y, vp.w, vp.h);
  glClearColor(f.background.r, f.background.g, f.background.b, 1);
  for (const Rect& r : areas) {
    m.stats.pixels += r.area();
    glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m.scene.Draw(f, r, m.stats);
    m.ui.Draw(f.ui, r, m.at, m.stats);
  }
  glDisable(GL_SCISSOR_TEST);
  if (m.offscreen && !m.target.Show(w, h, m.programs, m.stats)) {
    // Without the copy, frames are drawn whole straight into the back buffer from the next on.
    m.offscreen = false;
    m.partial = false;
    return false;
  }
  std::swap(m.shown, m.next);
  m.shownValid = true;
  return true;
}

void SceneRenderer::Submit() {
  Impl& m = *impl_;
  if (!m.submitFbo) {
    glGenTextures(1, &m.submitTex);
    glBindTexture(GL_TEXTURE_2D, m.submitTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &m.submitFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m.submitFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m.submitTex, 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, m.submitFbo);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glFlush();
}

std::vector<uint8_t> SceneRenderer::ReadPixels(int* width, int* height) const {
  const Viewport& vp = impl_->at.drawable;
  const GLuint fbo = impl_->target.framebuffer();
  std::vector<uint8_t> px(static_cast<size_t>(vp.w) * vp.h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (fbo) glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glReadPixels(vp.x, vp.y, vp.w, vp.h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  if (fbo) glBindFramebuffer(GL_FRAMEBUFFER, 0);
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
const Viewport& SceneRenderer::viewport() const { return impl_->at.drawable; }

std::vector<LaidOut> SceneRenderer::LaidOutItems(const platform::Scene& scene, int w, int h) {
  UiBatch batch;
  std::vector<LaidOut> items;
  impl_->ui.Record(batch, scene, FitCanvas(w, h).scale, &items);
  return items;
}

}  // namespace render
