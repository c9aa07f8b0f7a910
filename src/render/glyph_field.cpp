#include "render/glyph_field.h"

#include <cmath>

namespace render {
namespace {

void PutVarint(uint32_t v, std::vector<uint8_t>& out) {
  for (; v >= 0x80; v >>= 7) out.push_back(static_cast<uint8_t>(v | 0x80));
  out.push_back(static_cast<uint8_t>(v));
}

uint32_t GetVarint(const uint8_t*& p) {
  uint32_t v = 0;
  for (int shift = 0;; shift += 7) {
    const uint8_t b = *p++;
    v |= static_cast<uint32_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return v;
  }
}

void PutSigned(int v, std::vector<uint8_t>& out) {
  PutVarint(v < 0 ? (static_cast<uint32_t>(-v) << 1) - 1 : static_cast<uint32_t>(v) << 1, out);
}

int GetSigned(const uint8_t*& p) {
  const uint32_t v = GetVarint(p);
  return v & 1 ? -static_cast<int>((v + 1) >> 1) : static_cast<int>(v >> 1);
}

// A line or a quadratic curve of the outline in pixels, y down, with the box around it and
// its control point.
struct Piece {
  float x0, y0, cx, cy, x1, y1;
  float left, top, right, bottom;
  bool curved;
};

float Min3(float a, float b, float c) { return std::fmin(a, std::fmin(b, c)); }
float Max3(float a, float b, float c) { return std::fmax(a, std::fmax(b, c)); }

float LineDistance(const Piece& p, float sx, float sy) {
  const float dx = p.x1 - p.x0, dy = p.y1 - p.y0;
  const float len2 = dx * dx + dy * dy;
  float t = len2 > 0 ? ((sx - p.x0) * dx + (sy - p.y0) * dy) / len2 : 0.f;
  t = std::fmin(1.f, std::fmax(0.f, t));
  const float ex = p.x0 + t * dx - sx, ey = p.y0 + t * dy - sy;
  return std::sqrt(ex * ex + ey * ey);
}

// The nearest point of B(t) = P0 + 2tA + t^2 B, t in 0..1: the squared distance is smallest at
// an end or where its slope, the cubic g below, rises through zero. The turning points of g
// (where its own slope, a quadratic, is zero) split 0..1 into parts where g is monotonic, so
// each part holds at most one such zero, found by a few Newton steps kept inside the part.
float CurveDistance(const Piece& p, float sx, float sy) {
  const float ax = p.cx - p.x0, ay = p.cy - p.y0;
  const float bx = p.x0 - 2.f * p.cx + p.x1, by = p.y0 - 2.f * p.cy + p.y1;
  const float mx = p.x0 - sx, my = p.y0 - sy;
  const float g3 = bx * bx + by * by, g2 = 3.f * (ax * bx + ay * by);
  const float g1 = 2.f * (ax * ax + ay * ay) + (mx * bx + my * by), g0 = mx * ax + my * ay;
  auto slope = [&](float t) { return ((g3 * t + g2) * t + g1) * t + g0; };
  auto bend = [&](float t) { return (3.f * g3 * t + 2.f * g2) * t + g1; };
  auto dist2 = [&](float t) {
    const float ex = mx + 2.f * t * ax + t * t * bx, ey = my + 2.f * t * ay + t * t * by;
    return ex * ex + ey * ey;
  };
  float ends[4] = {0.f, 0.f, 0.f, 1.f};
  int n = 1;
  // Zeros of bend: 3 g3 t^2 + 2 g2 t + g1 (g3 >= 0).
  const float disc = g2 * g2 - 3.f * g3 * g1;
  if (g3 > 0 && disc > 0) {
    const float root = std::sqrt(disc);
    for (float t : {(-g2 - root) / (3.f * g3), (-g2 + root) / (3.f * g3)})
      if (t > ends[n - 1] && t < 1.f) ends[n++] = t;
  }
  ends[n] = 1.f;
  float best = std::fmin(dist2(0.f), dist2(1.f));
  for (int k = 0; k < n; ++k) {
    float lo = ends[k], hi = ends[k + 1];
    if (!(slope(lo) < 0 && slope(hi) > 0)) continue;
    float t = 0.5f * (lo + hi);
    for (int i = 0; i < 8; ++i) {
      const float g = slope(t);
      if (g == 0) break;
      (g < 0 ? lo : hi) = t;
      const float d = bend(t);
      const float next = d > 0 ? t - g / d : lo;
      t = next > lo && next < hi ? next : 0.5f * (lo + hi);
    }
    best = std::fmin(best, dist2(t));
  }
  return std::sqrt(best);
}

// The x where the part of a curve from (ta, ya) to (tb, yb), y monotonic, meets the line y = sy,
// with +1 or -1 for the way it crosses it, or 0 when it does not: the same half-open rule as
// for lines, so an end shared by two pieces counts once.
int CurveSpanCrossing(const Piece& p, float ta, float ya, float tb, float yb, float sy, float* x) {
  if ((ya > sy) == (yb > sy)) return 0;
  for (int i = 0; i < 20; ++i) {
    const float m = 0.5f * (ta + tb), u = 1.f - m;
    const float ym = u * u * p.y0 + 2.f * u * m * p.cy + m * m * p.y1;
    if ((ym > sy) == (ya > sy)) ta = m;
    else tb = m;
  }
  const float t = 0.5f * (ta + tb), u = 1.f - t;
  *x = u * u * p.x0 + 2.f * u * t * p.cx + t * t * p.x1;
  return yb > ya ? 1 : -1;
}

// Where a piece meets the line y = sy (at most two places), appended to `out` with the way it
// crosses.
struct RowCrossing {
  float x;
  int way;
};

void Crossings(const Piece& p, float sy, std::vector<RowCrossing>& out) {
  if (p.top > sy || p.bottom <= sy) return;
  float x = 0;
  if (!p.curved) {
    if ((p.y0 > sy) == (p.y1 > sy)) return;
    out.push_back({p.x0 + (sy - p.y0) * (p.x1 - p.x0) / (p.y1 - p.y0), p.y1 > p.y0 ? 1 : -1});
    return;
  }
  // Split where y turns, so that each part is monotonic.
  const float a = p.y0 - 2.f * p.cy + p.y1;
  const float turn = a != 0 ? (p.y0 - p.cy) / a : -1.f;
  if (!(turn > 0.f && turn < 1.f)) {
    if (int way = CurveSpanCrossing(p, 0.f, p.y0, 1.f, p.y1, sy, &x)) out.push_back({x, way});
    return;
  }
  const float u = 1.f - turn;
  const float yt = u * u * p.y0 + 2.f * u * turn * p.cy + turn * turn * p.y1;
  if (int way = CurveSpanCrossing(p, 0.f, p.y0, turn, yt, sy, &x)) out.push_back({x, way});
  if (int way = CurveSpanCrossing(p, turn, yt, 1.f, p.y1, sy, &x)) out.push_back({x, way});
}

}  // namespace

void PackOutline(const std::vector<OutlineVertex>& vertices, std::vector<uint8_t>& out) {
  // The kinds, then every x, then every y: each stream alike in itself packs smaller. A curve's
  // control point is relative to the point before, its end to its control point; an end halfway
  // between its control point and the next curve's (as TrueType leaves it out) is not stored.
  const size_t n = vertices.size();
  std::vector<uint8_t> xs, ys;
  PutVarint(static_cast<uint32_t>(n), out);
  int x = 0, y = 0;
  for (size_t i = 0; i < n; ++i) {
    const OutlineVertex& v = vertices[i];
    OutlineVertex::Kind kind = v.kind;
    if (kind == OutlineVertex::Curve) {
      PutSigned(v.cx - x, xs);
      PutSigned(v.cy - y, ys);
      x = v.cx;
      y = v.cy;
      const OutlineVertex* next = i + 1 < n ? &vertices[i + 1] : nullptr;
      if (next && next->kind == OutlineVertex::Curve && ((v.cx + next->cx) >> 1) == v.x &&
          ((v.cy + next->cy) >> 1) == v.y)
        kind = OutlineVertex::HalfwayCurve;
    }
    out.push_back(kind);
    if (kind == OutlineVertex::HalfwayCurve) continue;
    PutSigned(v.x - x, xs);
    PutSigned(v.y - y, ys);
    x = v.x;
    y = v.y;
  }
  out.insert(out.end(), xs.begin(), xs.end());
  out.insert(out.end(), ys.begin(), ys.end());
}

const uint8_t* UnpackOutline(const uint8_t* data, std::vector<OutlineVertex>& vertices) {
  vertices.resize(GetVarint(data));
  for (OutlineVertex& v : vertices) v = {static_cast<OutlineVertex::Kind>(*data++), 0, 0, 0, 0};
  // One pass over each coordinate: a == x, b == cx, or y and cy.
  for (int16_t OutlineVertex::*a : {&OutlineVertex::x, &OutlineVertex::y}) {
    int16_t OutlineVertex::*b = a == &OutlineVertex::x ? &OutlineVertex::cx : &OutlineVertex::cy;
    int at = 0;
    for (OutlineVertex& v : vertices) {
      if (v.kind != OutlineVertex::Move && v.kind != OutlineVertex::Line) v.*b = static_cast<int16_t>(at += GetSigned(data));
      if (v.kind != OutlineVertex::HalfwayCurve) v.*a = static_cast<int16_t>(at += GetSigned(data));
    }
  }
  for (size_t i = 0; i < vertices.size(); ++i) {
    OutlineVertex& v = vertices[i];
    if (v.kind != OutlineVertex::HalfwayCurve) continue;
    const OutlineVertex& next = vertices[i + 1];
    v = {OutlineVertex::Curve, static_cast<int16_t>((v.cx + next.cx) >> 1), static_cast<int16_t>((v.cy + next.cy) >> 1),
         v.cx, v.cy};
  }
  return data;
}

void DrawDistanceField(const std::vector<OutlineVertex>& vertices, float scale, int xoff, int yoff, int w, int h,
                       int pad, uint8_t* pixels) {
  const float flip = -scale;
  std::vector<Piece> pieces;
  for (size_t i = 1; i < vertices.size(); ++i) {
    const OutlineVertex& v = vertices[i];
    if (v.kind == OutlineVertex::Move) continue;
    Piece p;
    p.curved = v.kind == OutlineVertex::Curve;
    p.x0 = vertices[i - 1].x * scale;
    p.y0 = vertices[i - 1].y * flip;
    p.x1 = v.x * scale;
    p.y1 = v.y * flip;
    p.cx = p.curved ? v.cx * scale : p.x0;
    p.cy = p.curved ? v.cy * flip : p.y0;
    p.left = Min3(p.x0, p.cx, p.x1);
    p.right = Max3(p.x0, p.cx, p.x1);
    p.top = Min3(p.y0, p.cy, p.y1);
    p.bottom = Max3(p.y0, p.cy, p.y1);
    pieces.push_back(p);
  }
  // Farther than `pad` from the outline a pixel is 0 or 255 whatever the distance.
  const float range = static_cast<float>(pad), perPixel = 128.f / range;
  std::vector<RowCrossing> row;
  std::vector<const Piece*> near;  // the pieces within range of the row
  for (int j = 0; j < h; ++j) {
    const float sy = static_cast<float>(yoff + j) + 0.5f;
    // A pixel is inside when the outline's crossings to its right do not cancel out.
    row.clear();
    near.clear();
    for (const Piece& p : pieces) {
      Crossings(p, sy, row);
      if (sy > p.top - range && sy < p.bottom + range) near.push_back(&p);
    }
    const Piece* last = nullptr;  // the nearest piece to the pixel before, likely the nearest again
    for (int i = 0; i < w; ++i) {
      const float sx = static_cast<float>(xoff + i) + 0.5f;
      int winding = 0;
      for (const RowCrossing& c : row)
        if (c.x > sx) winding += c.way;
      float nearest = range;
      auto measure = [&](const Piece* p) {
        // Skipped when its box is no nearer than the nearest piece so far.
        const float dx = sx < p->left ? p->left - sx : sx > p->right ? sx - p->right : 0.f;
        const float dy = sy < p->top ? p->top - sy : sy > p->bottom ? sy - p->bottom : 0.f;
        if (dx * dx + dy * dy >= nearest * nearest) return;
        const float d = p->curved ? CurveDistance(*p, sx, sy) : LineDistance(*p, sx, sy);
        if (d < nearest) nearest = d, last = p;
      };
      const Piece* first = last;
      if (first) measure(first);
      for (const Piece* p : near)
        if (p != first) measure(p);
      const float value = 128.f + perPixel * (winding != 0 ? nearest : -nearest);
      pixels[j * w + i] = value <= 0.f ? 0 : value >= 255.f ? 255 : static_cast<uint8_t>(value);
    }
  }
}

void PackCorrections(const uint8_t* drawn, const uint8_t* wanted, size_t n, std::vector<uint8_t>& out) {
  std::vector<uint8_t> list;
  uint32_t count = 0, skipped = 0;
  for (size_t i = 0; i < n; ++i) {
    if (drawn[i] == wanted[i]) {
      ++skipped;
      continue;
    }
    PutVarint(skipped, list);
    list.push_back(static_cast<uint8_t>(wanted[i] - drawn[i]));
    skipped = 0;
    ++count;
  }
  PutVarint(count, out);
  out.insert(out.end(), list.begin(), list.end());
}

const uint8_t* ApplyCorrections(const uint8_t* data, uint8_t* pixels) {
  uint8_t* at = pixels;
  for (uint32_t count = GetVarint(data); count > 0; --count) {
    at += GetVarint(data);
    *at = static_cast<uint8_t>(*at + *data++);
    ++at;
  }
  return data;
}

}  // namespace render
