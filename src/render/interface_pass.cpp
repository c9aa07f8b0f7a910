/*
 * Draws a recorded interface batch as clipped index ranges that share one program, one atlas
 * texture and one pair of buffers. Prepare fills the atlas in memory, Init copies it into a
 * texture and creates the painter, and each new picture then goes through Record, Upload and Draw.
 * Init reads what Prepare left and Record uses the painter, so that order is fixed. Draw takes its
 * vertices from the buffers but its ranges from the batch passed in, so that must be the batch
 * last uploaded.
 */
#include "render/interface_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "render/program_cache.h"
#include "render/shaders.h"

namespace render {

InterfacePass::InterfacePass() = default;
InterfacePass::~InterfacePass() = default;

void InterfacePass::Prepare() {
  atlas_.emplace(kAtlasSize, kAtlasSize);
  // The font takes its places first, and the icons are not tried if it fails. The result is kept
  // because this step has no way to report an error; Init does that.
  atlasFits_ = font_.Load(*atlas_) && icons_.Load(*atlas_);
}

bool InterfacePass::Init(ProgramCache* programs, std::string* error) {
  program_ = BuildProgram(programs, "interface", shader::kInterfaceVertex, shader::kInterfaceFragment,
                          {"aPos", "aLocal", "aColor", "aParam", "aLine", "aLayers"}, error);
  if (!program_) return false;
  auto u = [&](const char* n) { return glGetUniformLocation(program_, n); };
  u_ = {u("uScale"), u("uAtlas"), u("uShadow"), u("uShadowColor")};
  glUseProgram(program_);
  // Uniform values stay with the program, so setting the shadow once here, while the program is in
  // use, serves all later draws.
  glUniform3f(u_.shadow, kDropShadow.drop, kDropShadow.grow, kDropShadow.round);
  glUniform3f(u_.shadowColor, kDropShadow.color.r, kDropShadow.color.g, kDropShadow.color.b);
  if (!atlasFits_) {
    if (error) *error = "the font and icons do not fit the atlas";
    return false;
  }
  glGenTextures(1, &atlasTex_);
  glBindTexture(GL_TEXTURE_2D, atlasTex_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, kAtlasSize, kAtlasSize, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
               atlas_->pixels().data());
  // The texture now holds the image, so the copy in memory is dropped; another Init would need
  // Prepare first.
  atlas_.reset();
  // There are no mipmaps, and GL's default minifying filter would need them for the texture to be
  // complete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  painter_ = std::make_unique<UiPainter>(font_, icons_, kAtlasSize, kAtlasSize);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  return true;
}

void InterfacePass::Record(UiBatch& out, const platform::Scene& scene, float pixelsPerUnit,
                           std::vector<LaidOut>* laidOut) {
  painter_->Paint(scene, pixelsPerUnit, out, laidOut);
}

void InterfacePass::Upload(const UiBatch& batch) {
  // The icon shapes this batch draws for the first time, and one more, into the atlas.
  uint8_t image[Icons::kImageSize * Icons::kImageSize];
  glBindTexture(GL_TEXTURE_2D, atlasTex_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  auto put = [&](int i) {
    icons_.Rasterise(i, image);
    const AtlasRect& r = icons_.shape(i);
    glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, GL_ALPHA, GL_UNSIGNED_BYTE, image);
  };
  // Rasterise marks a shape done, so this loop ends once no wanted shape is left.
  int i;
  while ((i = icons_.NextToRasterise(true)) >= 0) put(i);
  if ((i = icons_.NextToRasterise(false)) >= 0) put(i);
  // Tested only after the shapes, so an empty batch still moves the atlas one shape forward.
  if (batch.indices.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(UiVertex)),
               batch.vertices.data(), GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.indices.size() * sizeof(uint16_t)),
               batch.indices.data(), GL_DYNAMIC_DRAW);
}

void InterfacePass::Draw(const UiBatch& batch, const Rect& area, const FrameLayout& at, FrameStats& stats) {
  if (batch.indices.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: half-transparent paint over
  // alpha 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const platform::Screen& screen = at.screen;
  const Viewport& ref = at.reference;
  glUseProgram(program_);
  glUniform4f(u_.scale, 2.f / screen.width(), 2.f / screen.height(), (screen.left + screen.right) * 0.5f - kHalfWidth,
              (screen.bottom + screen.top) * 0.5f - kHalfHeight);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlasTex_);
  glUniform1i(u_.atlas, 0);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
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
    // With an index buffer bound, the last argument is a byte offset: firstIndex 12 becomes 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_SHORT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(d.firstIndex) * sizeof(uint16_t)));
    stats.drawCalls++;
    stats.triangles += static_cast<int>(d.indexCount / 3);
  }
  glScissor(area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0);
  for (GLuint i = 0; i < 6; ++i) glDisableVertexAttribArray(i);
  glDisable(GL_BLEND);
}

double InterfacePass::Shaded(const UiBatch& b, const platform::Screen& screen) {
  double area = 0;
  for (const UiDraw& d : b.draws) {
    float cx0 = screen.left - kHalfWidth, cy0 = screen.bottom - kHalfHeight;
    float cx1 = screen.right - kHalfWidth, cy1 = screen.top - kHalfHeight;
    if (d.clip)
      cx0 = std::max(cx0, d.clipX0), cy0 = std::max(cy0, d.clipY0), cx1 = std::min(cx1, d.clipX1),
      cy1 = std::min(cy1, d.clipY1);
    // Relies on each quad having four vertices and six indices in the same order: firstIndex 12
    // with 18 indices gives vertices 8 to 19, three quads.
    for (size_t q = d.firstIndex / 6 * 4; q < (d.firstIndex + d.indexCount) / 6 * 4 && q + 3 < b.vertices.size(); q += 4) {
      float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
      for (size_t i = q; i < q + 4; ++i)
        x0 = std::min(x0, b.vertices[i].x), y0 = std::min(y0, b.vertices[i].y), x1 = std::max(x1, b.vertices[i].x),
        y1 = std::max(y1, b.vertices[i].y);
      // Each side is held at zero before multiplying, since two negative overlaps would give a
      // positive area. Overlapping quads each count, so the result can exceed 1.
      area += std::max(0.f, std::min(x1, cx1) - std::max(x0, cx0)) * std::max(0.f, std::min(y1, cy1) - std::max(y0, cy0));
    }
  }
  return area / (static_cast<double>(screen.width()) * screen.height());
}

}  // namespace render
