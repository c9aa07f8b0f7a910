#include "render/frame_changes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace render {

using platform::Mat4;
using platform::Vec3;

namespace {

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
      x.t2.r != y.t2.r || x.t2.g != y.t2.g || x.t2.b != y.t2.b || x.pattern != y.pattern ||
      (x.pattern != 0 && (x.t3.r != y.t3.r || x.t3.g != y.t3.g || x.t3.b != y.t3.b)))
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

// The pixels the interface's vertices [from, to) cover, drawable pixels.
Rect UiBounds(const UiBatch& b, size_t from, size_t to, const FrameLayout& at) {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (size_t i = from; i < to && i < b.vertices.size(); ++i) {
    const UiVertex& v = b.vertices[i];
    x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
  }
  if (x0 > x1) return {};
  const Viewport &vp = at.drawable, &ref = at.reference;
  const Rect whole{vp.x, vp.y, vp.x + vp.w, vp.y + vp.h};
  return Rect{ref.x + static_cast<int>(std::floor((x0 + kHalfWidth) * ref.scale)) - 2,
              ref.y + static_cast<int>(std::floor((y0 + kHalfHeight) * ref.scale)) - 2,
              ref.x + static_cast<int>(std::ceil((x1 + kHalfWidth) * ref.scale)) + 2,
              ref.y + static_cast<int>(std::ceil((y1 + kHalfHeight) * ref.scale)) + 2}
      .Cut(whole);
}

// Whether the view moved by a quarter of a pixel or more anywhere on what is drawn (a camera
// easing towards its aim in slowed time moves by far less a frame: it is drawn again once the
// motion adds up), or the eye moved enough to change the lighting.
bool CameraMoved(const FrameRecord& a, const FrameRecord& b, const Viewport& vp) {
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

}  // namespace

std::vector<Rect> Changes(const FrameRecord& a, const FrameRecord& b, const FrameLayout& at, bool& uiChanged,
                          bool& slowOnly) {
  const Viewport& vp = at.drawable;
  const Rect whole{vp.x, vp.y, vp.x + vp.w, vp.y + vp.h};
  uiChanged = true;
  slowOnly = false;
  if (a.width != b.width || a.height != b.height || a.camera != b.camera || CameraMoved(a, b, vp) ||
      a.background.r != b.background.r || a.background.g != b.background.g || a.background.b != b.background.b ||
      a.cmds.size() != b.cmds.size())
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
    out.push_back(UiBounds(ua, 0, ua.vertices.size(), at));
    out.push_back(UiBounds(ub, 0, ub.vertices.size(), at));
    fast = true;
  } else {
    const size_t na = ua.vertices.size(), nb = ub.vertices.size();
    size_t front = 0;
    const float tolerance = 1.f / (32 * at.reference.scale);
    while (front < na && front < nb && SameUiVertex(ua.vertices[front], ub.vertices[front], tolerance)) ++front;
    size_t back = 0;
    while (back < na - front && back < nb - front &&
           SameUiVertex(ua.vertices[na - 1 - back], ub.vertices[nb - 1 - back], tolerance))
      ++back;
    if (front == na && front == nb) {
      uiChanged = false;
    } else {
      front -= front % 4;  // whole quads
      out.push_back(UiBounds(ua, front, na - back, at));
      out.push_back(UiBounds(ub, front, nb - back, at));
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

}  // namespace render
