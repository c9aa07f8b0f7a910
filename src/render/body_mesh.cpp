#include "render/body_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

namespace render {

using platform::Color;
using platform::Mat4;
using platform::Vec3;

namespace {

// What a shape's surface is part of: the outfit's and the hair's edges run where two parts meet.
enum Part : uint8_t { kTrunk, kNeckPart, kHeadPart, kHairPart, kArmPart, kHandPart, kThighPart, kShinPart, kFootPart, kPartCount };

// A shape of the body in its bone's space: a tapered capsule (ends a and b, radii ra and rb, its
// space scaled by `squash` first for an oval section) or an ellipsoid (centre a, semi-axes b).
struct Shape {
  Bone bone;
  Part part;
  bool ellipsoid;
  Vec3 a, b;
  float ra, rb;
  Vec3 squash;
  float blend;   // how far the smooth minimum reaches where it joins the shapes before it
  Vec3 lo, hi;   // the bind-space box within which it can change the surface
  // Made ready for ShapeDistance, in plain numbers (its loops run for every point of the grid):
  // bind space to the bone's, rows of a 3x4 matrix; a capsule's first end and its length in the
  // squashed space, the squash undone and the distance scaled back; an ellipsoid's centre, and
  // its semi-axes inverted and squared.
  float toBone[12];
  float c[3], d[3], e1[3], e2[3];
  float invLength2, scale;
};

constexpr float kFar = 1.f;           // the distance of a point no shape is near
constexpr float kJointBlend = 0.03f;  // how far a second bone's weight reaches from a crease
constexpr float kCell = 0.014f;       // the full body's grid cell

// The body's shapes.
std::vector<Shape> Shapes(const BodyBuild& b) {
  std::vector<Shape> out;
  auto cap = [&](Bone bone, Part part, Vec3 a, Vec3 e, float ra, float rb, float blend, Vec3 squash = Vec3(1)) {
    out.push_back({bone, part, false, a, e, ra, rb, squash, blend, {}, {}, {}, {}, {}, {}, {}, 0, 0});
  };
  auto ell = [&](Bone bone, Part part, Vec3 c, Vec3 radii, float blend) {
    out.push_back({bone, part, true, c, radii, 0, 0, Vec3(1), blend, {}, {}, {}, {}, {}, {}, {}, 0, 0});
  };
  const bool male = b.figure == Figure::Male;
  const float r = b.headRadius, ank = b.ankleHeight, fl = b.footLength;
  // The trunk: hips, the waist widening to the chest (oval in section), the line of the shoulders.
  ell(kPelvis, kTrunk, {0, -0.015f, 0}, {b.hipWidth, 0.072f, b.chestDepth * 0.95f}, 0.02f);
  cap(kChest, kTrunk, {0, 0.04f, 0}, {0, 0.19f, 0}, b.waistWidth, b.chestWidth, 0.035f,
      {1, 1, b.chestDepth / b.chestWidth});
  ell(kChest, kTrunk, {0, b.spine - 0.045f, -0.004f}, {b.shoulderHalfWidth * 0.9f, 0.045f, b.chestDepth * 0.74f},
      0.03f);
  // Neck, skull, jaw, nose and hair.
  cap(kNeck, kNeckPart, {0, -0.01f, 0}, {0, b.neck + 0.012f, 0}, male ? 0.032f : 0.026f, male ? 0.03f : 0.024f, 0.025f);
  ell(kHead, kHeadPart, {0, 0.067f, 0.005f}, {r * 0.86f, r * 1.0f, r * 0.97f}, 0.02f);
  ell(kHead, kHeadPart, {0, 0.036f, 0.014f}, {r * 0.56f, r * 0.5f, r * 0.64f}, 0.025f);
  cap(kHead, kHeadPart, {0, 0.07f, 0.005f + r * 0.92f}, {0, 0.052f, 0.005f + r * 1.06f}, 0.004f, 0.0062f, 0.008f);
  if (male)
    ell(kHead, kHairPart, {0, 0.093f, -0.01f}, {r * 0.93f, r * 0.84f, r * 0.99f}, 0.006f);
  else
    ell(kHead, kHairPart, {0, 0.087f, -0.012f}, {r * 0.94f, r * 0.97f, r * 1.01f}, 0.006f);
  if (b.figure == Figure::Female) ell(kHead, kHairPart, b.HairRoot(), Vec3(r * 0.3f), 0.01f);  // the ponytail's knot
  for (int side = 0; side < 2; ++side) {
    const Bone upper = side == 0 ? kUpperArmL : kUpperArmR, thigh = side == 0 ? kThighL : kThighR;
    const Bone forearm = static_cast<Bone>(upper + 1), hand = static_cast<Bone>(upper + 2);
    const Bone shin = static_cast<Bone>(thigh + 1), foot = static_cast<Bone>(thigh + 2);
    const float h = b.hand, in = side == 0 ? 1.f : -1.f;  // towards the body
    // The shoulder's round (centred on the joint, so it stays in place as the arm turns), the arm.
    ell(upper, kArmPart, {0, 0, 0}, Vec3(b.upperArmRadius * 1.2f), 0.025f);
    cap(upper, kArmPart, {0, 0, 0}, {0, -b.upperArm, 0}, b.upperArmRadius, b.forearmRadius * 1.05f, 0.02f);
    cap(forearm, kArmPart, {0, 0, 0}, {0, -b.forearm, 0}, b.forearmRadius, b.forearmRadius * 0.74f, 0.02f);
    // A hand: the palm, the fingers together and the thumb (the thumb forwards as the arm hangs).
    ell(hand, kHandPart, {0, -h * 0.34f, 0.003f}, {0.0095f, h * 0.36f, 0.02f}, 0.012f);
    ell(hand, kHandPart, {in * 0.002f, -h * 0.76f, 0.004f}, {0.0075f, h * 0.3f, 0.0165f}, 0.008f);
    cap(hand, kHandPart, {in * 0.002f, -h * 0.16f, 0.016f}, {in * 0.004f, -h * 0.52f, 0.027f}, 0.0058f, 0.0045f,
        0.006f);
    // The leg: thigh, shin with its calf, and a foot of heel, arch and toes.
    // The thigh starts below its joint, inside the hips, so that it does not take the seat along.
    cap(thigh, kThighPart, {0, -0.035f, 0}, {0, -b.thigh, 0}, b.thighRadius, b.shinRadius * 1.12f, 0.025f);
    cap(shin, kShinPart, {0, 0, 0}, {0, -b.shin, 0}, b.shinRadius, b.shinRadius * 0.6f, 0.02f);
    ell(shin, kShinPart, {0, -b.shin * 0.3f, -0.006f}, {b.shinRadius * 0.92f, b.shin * 0.26f, b.shinRadius}, 0.02f);
    ell(foot, kFootPart, {0, -ank * 0.5f, -0.006f}, {0.017f, ank * 0.5f, 0.02f}, 0.015f);
    ell(foot, kFootPart, {0, -ank * 0.6f, fl * 0.36f}, {0.019f, ank * 0.4f, fl * 0.46f}, 0.015f);
    ell(foot, kFootPart, {0, -ank * 0.72f, fl * 0.74f}, {0.016f, ank * 0.28f, fl * 0.16f}, 0.01f);
  }
  return out;
}

// Numbers by 64-bit keys (none of them all ones), for the builder's few look-ups: open addressing,
// grown to stay at most half full.
class IndexMap {
 public:
  // The number under `key`, made `value` if there was none; `fresh` says which.
  int& At(uint64_t key, int value, bool* fresh = nullptr) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    size_t i = Hash(key) & (slots_.size() - 1);
    while (slots_[i].key != kEmpty && slots_[i].key != key) i = (i + 1) & (slots_.size() - 1);
    const bool made = slots_[i].key == kEmpty;
    if (made) slots_[i] = {key, value}, ++count_;
    if (fresh) *fresh = made;
    return slots_[i].value;
  }

 private:
  static constexpr uint64_t kEmpty = ~0ull;
  struct Slot {
    uint64_t key = kEmpty;
    int value = 0;
  };
  static size_t Hash(uint64_t k) { return static_cast<size_t>((k * 0x9E3779B97F4A7C15ull) >> 20); }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<size_t>(64, old.size() * 2), Slot{});
    count_ = 0;
    for (const Slot& s : old)
      if (s.key != kEmpty) At(s.key, s.value);
  }
  std::vector<Slot> slots_;
  size_t count_ = 0;
};

float SmoothMin(float a, float b, float k) {
  const float h = std::max(k - std::fabs(a - b), 0.f) / k;
  return std::min(a, b) - h * h * k * 0.25f;
}

// Readies a shape, whose bone's bind pose is `bind`, for ShapeDistance.
void Ready(Shape& s, const Mat4& bind) {
  const Mat4 to = glm::inverse(bind);
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 4; ++k) s.toBone[r * 4 + k] = to[k][r];
  for (int i = 0; i < 3; ++i) {
    if (s.ellipsoid) {
      s.c[i] = s.a[i], s.e1[i] = 1 / s.b[i], s.e2[i] = s.e1[i] * s.e1[i];
    } else {
      s.e1[i] = 1 / s.squash[i], s.c[i] = s.a[i] * s.e1[i], s.d[i] = s.b[i] * s.e1[i] - s.c[i];
    }
  }
  s.invLength2 = s.ellipsoid ? 0 : 1 / (s.d[0] * s.d[0] + s.d[1] * s.d[1] + s.d[2] * s.d[2]);
  s.scale = s.ellipsoid ? std::min({s.b.x, s.b.y, s.b.z}) : std::min({s.squash.x, s.squash.y, s.squash.z});
}

// The signed distance from a shape (negative inside), near enough to it to build a surface by.
float ShapeDistance(const Shape& s, Vec3 p) {
  float q[3];
  for (int r = 0; r < 3; ++r)
    q[r] = s.toBone[r * 4] * p.x + s.toBone[r * 4 + 1] * p.y + s.toBone[r * 4 + 2] * p.z + s.toBone[r * 4 + 3];
  if (s.ellipsoid) {
    float k0 = 0, k1 = 0;
    for (int i = 0; i < 3; ++i) {
      const float k = q[i] - s.c[i];
      k0 += k * s.e1[i] * k * s.e1[i], k1 += k * s.e2[i] * k * s.e2[i];
    }
    k0 = std::sqrt(k0), k1 = std::sqrt(k1);
    return k1 > 1e-9f ? k0 * (k0 - 1) / k1 : -s.scale;
  }
  float qa[3], along = 0;
  for (int i = 0; i < 3; ++i) qa[i] = q[i] * s.e1[i] - s.c[i], along += qa[i] * s.d[i];
  const float t = std::clamp(along * s.invLength2, 0.f, 1.f);
  float off = 0;
  for (int i = 0; i < 3; ++i) off += (qa[i] - s.d[i] * t) * (qa[i] - s.d[i] * t);
  return (std::sqrt(off) - (s.ra + (s.rb - s.ra) * t)) * s.scale;
}

bool Inside(const Shape& s, Vec3 p) {
  return p.x >= s.lo.x && p.y >= s.lo.y && p.z >= s.lo.z && p.x <= s.hi.x && p.y <= s.hi.y && p.z <= s.hi.z;
}

// What the shapes say about a point: how far it is from each part of the body and each bone.
struct Probe {
  float part[kPartCount];
  float bone[kBoneCount];
};

// The body's shapes in the bind pose, and the skin they make.
class Body {
 public:
  explicit Body(const BodyBuild& build) : shapes_(Shapes(build)) {
    bind_ = Evaluate(build, BindPose());
    unbind_ = Unbind(build);
    for (Shape& s : shapes_) {
      Ready(s, bind_.bones[s.bone]);
      const float reach = s.ellipsoid ? 0.f : std::max(s.ra, s.rb);
      const Vec3 lo = (s.ellipsoid ? s.a - s.b : glm::min(s.a, s.b) - reach * s.squash) - s.blend;
      const Vec3 hi = (s.ellipsoid ? s.a + s.b : glm::max(s.a, s.b) + reach * s.squash) + s.blend;
      s.lo = Vec3(1e9f), s.hi = Vec3(-1e9f);
      for (int k = 0; k < 8; ++k) {
        const Vec3 c(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
        const Vec3 w = Vec3(bind_.bones[s.bone] * glm::vec4(c, 1));
        s.lo = glm::min(s.lo, w), s.hi = glm::max(s.hi, w);
      }
    }
  }

  const Skeleton& bind() const { return bind_; }
  const std::vector<Shape>& shapes() const { return shapes_; }

  float Distance(Vec3 p) const {
    float d = kFar;
    for (const Shape& s : shapes_)
      if (Inside(s, p)) d = SmoothMin(d, ShapeDistance(s, p), s.blend);
    return d;
  }
  Probe At(Vec3 p) const {
    Probe pr;
    std::fill(std::begin(pr.part), std::end(pr.part), kFar);
    std::fill(std::begin(pr.bone), std::end(pr.bone), kFar);
    for (const Shape& s : shapes_) {
      if (!Inside(s, p)) continue;
      const float d = ShapeDistance(s, p);
      pr.part[s.part] = std::min(pr.part[s.part], d);
      pr.bone[s.bone] = std::min(pr.bone[s.bone], d);
    }
    return pr;
  }
  // The slope of the distance (not to scale: the surface's normal once normalised).
  Vec3 Gradient(Vec3 p, float e) const {
    const float d = Distance(p);
    return Vec3(Distance(p + Vec3(e, 0, 0)) - d, Distance(p + Vec3(0, e, 0)) - d, Distance(p + Vec3(0, 0, e)) - d);
  }
  Vec3 Local(Bone bone, Vec3 p) const { return Vec3(unbind_[bone] * glm::vec4(p, 1)); }

 private:
  std::vector<Shape> shapes_;
  Skeleton bind_;
  std::array<Mat4, kBoneCount> unbind_;
};

// The surface's distances at the points of a grid of cells of size h.
class Grid {
 public:
  Grid(const Body& body, float h) : h_(h) {
    Vec3 hi(-1e9f);
    lo_ = Vec3(1e9f);
    for (const Shape& s : body.shapes()) lo_ = glm::min(lo_, s.lo), hi = glm::max(hi, s.hi);
    lo_ -= Vec3(h), hi += Vec3(h);
    for (int i = 0; i < 3; ++i) n_[i] = static_cast<int>(std::ceil((hi[i] - lo_[i]) / h)) + 1;
    value_.assign(static_cast<size_t>(n_[0]) * n_[1] * n_[2], kFar);
    // Shape by shape over the grid points of its box, in the order Body::Distance joins them.
    for (const Shape& s : body.shapes()) {
      int from[3], to[3];
      for (int i = 0; i < 3; ++i) {
        from[i] = std::max(0, static_cast<int>(std::ceil((s.lo[i] - lo_[i]) / h)));
        to[i] = std::min(n_[i] - 1, static_cast<int>(std::floor((s.hi[i] - lo_[i]) / h)));
      }
      for (int z = from[2]; z <= to[2]; ++z)
        for (int y = from[1]; y <= to[1]; ++y)
          for (int x = from[0]; x <= to[0]; ++x) {
            const Vec3 p(lo_.x + static_cast<float>(x) * h, lo_.y + static_cast<float>(y) * h,
                         lo_.z + static_cast<float>(z) * h);
            if (!Inside(s, p)) continue;
            float& v = value_[At(x, y, z)];
            v = SmoothMin(v, ShapeDistance(s, p), s.blend);
          }
    }
  }

  int n(int axis) const { return n_[axis]; }
  size_t At(int x, int y, int z) const { return (static_cast<size_t>(z) * n_[1] + y) * n_[0] + x; }
  float Value(int x, int y, int z) const { return value_[At(x, y, z)]; }
  Vec3 Point(int x, int y, int z) const { return lo_ + Vec3(x, y, z) * h_; }
  Vec3 Point(Vec3 cell) const { return lo_ + cell * h_; }

 private:
  Vec3 lo_;
  float h_;
  int n_[3];
  std::vector<float> value_;
};

// A triangle mesh of the surface, before it is painted.
struct Surface {
  std::vector<Vec3> points;
  std::vector<std::array<int, 3>> triangles;
};

// The surface on the grid: a vertex in each cell the surface crosses (the mean of its crossings),
// a quad round each crossed grid edge.
Surface Polygonise(const Grid& grid) {
  const int nx = grid.n(0), ny = grid.n(1), nz = grid.n(2);
  Surface out;
  std::vector<int> cell(static_cast<size_t>(nx) * ny * nz, -1);
  static const int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                    {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (int z = 0; z + 1 < nz; ++z)
    for (int y = 0; y + 1 < ny; ++y)
      for (int x = 0; x + 1 < nx; ++x) {
        float c[8];
        int inside = 0;
        for (int k = 0; k < 8; ++k) {
          c[k] = grid.Value(x + (k & 1), y + (k >> 1 & 1), z + (k >> 2 & 1));
          inside += c[k] < 0;
        }
        if (inside == 0 || inside == 8) continue;
        Vec3 sum(0);
        int n = 0;
        for (const auto& e : kEdges) {
          if ((c[e[0]] < 0) == (c[e[1]] < 0)) continue;
          const float t = c[e[0]] / (c[e[0]] - c[e[1]]);
          const Vec3 a(e[0] & 1, e[0] >> 1 & 1, e[0] >> 2 & 1), b(e[1] & 1, e[1] >> 1 & 1, e[1] >> 2 & 1);
          sum += a + (b - a) * t;
          ++n;
        }
        cell[grid.At(x, y, z)] = static_cast<int>(out.points.size());
        out.points.push_back(grid.Point(Vec3(x, y, z) + sum / static_cast<float>(n)));
      }
  // A quad round each grid edge the surface crosses, facing out of the inside end.
  for (int z = 1; z + 1 < nz; ++z)
    for (int y = 1; y + 1 < ny; ++y)
      for (int x = 1; x + 1 < nx; ++x) {
        const bool in = grid.Value(x, y, z) < 0;
        const int quads[3][4] = {
            {cell[grid.At(x, y - 1, z - 1)], cell[grid.At(x, y, z - 1)], cell[grid.At(x, y, z)], cell[grid.At(x, y - 1, z)]},
            {cell[grid.At(x - 1, y, z - 1)], cell[grid.At(x - 1, y, z)], cell[grid.At(x, y, z)], cell[grid.At(x, y, z - 1)]},
            {cell[grid.At(x - 1, y - 1, z)], cell[grid.At(x, y - 1, z)], cell[grid.At(x, y, z)], cell[grid.At(x - 1, y, z)]}};
        const bool out3[3] = {grid.Value(x + 1, y, z) < 0, grid.Value(x, y + 1, z) < 0, grid.Value(x, y, z + 1) < 0};
        for (int axis = 0; axis < 3; ++axis) {
          if (out3[axis] == in) continue;
          const int* q = quads[axis];
          if (std::min({q[0], q[1], q[2], q[3]}) < 0) continue;
          if (in) {
            out.triangles.push_back({q[0], q[1], q[2]});
            out.triangles.push_back({q[0], q[2], q[3]});
          } else {
            out.triangles.push_back({q[0], q[2], q[1]});
            out.triangles.push_back({q[0], q[3], q[2]});
          }
        }
      }
  return out;
}

// ---- paint: the outfit, its trim and pattern, the hair ----

// What a piece of the surface is painted.
enum Paint : uint8_t { kSkin, kHair, kTop, kTopBand, kBottom, kBottomBand, kTrim, kShirt, kTrousers, kShoes };

constexpr int kFields = 8;
using Fields = std::array<float, kFields>;

// The lines the paint changes along, as functions of a point that change sign there; the paint
// of a point follows from their signs.
class Painter {
 public:
  Painter(const Body& body, const BodyBuild& build) : body_(body), build_(&build) {}

  Fields At(Vec3 p, const Probe& pr) const {
    // > 0 where the parts of `mine` (one bit a part) are the surface rather than another but
    // the hair.
    auto apart = [&](uint32_t mine) {
      float own = kFar, other = kFar;
      for (int i = 0; i < kPartCount; ++i) {
        float& to = mine >> i & 1 ? own : other;
        if (i != kHairPart || mine >> i & 1) to = std::min(to, pr.part[i]);
      }
      return other - own;
    };
    const float hair = apart(1u << kHairPart);
    const float waist = p.y - (body_.bind().bones[kChest][3].y + 0.06f);
    const float side = p.x < 0 ? 0.f : 1.f;
    Fields f{};
    f[0] = hair;
    f[1] = apart(1u << kTrunk);
    f[2] = waist;
    switch (build_->figure) {
      case Figure::Female: {
        // A high-cut leg line, the trim along the outfit's edges, a band across it.
        const float crotch = body_.bind().bones[kPelvis][3].y - 0.05f;
        const float leg = p.y - (crotch + 0.85f * std::max(0.f, std::fabs(p.x) - 0.012f));
        f[3] = leg;
        f[4] = std::min(f[1], leg) - kTrimWidth;
        f[5] = Band(p);
        break;
      }
      case Figure::Male: {
        // Shorts to a third of the thigh with a hem, a singlet with a trim and a band.
        const Bone thigh = side ? kThighR : kThighL;
        f[3] = apart(1u << kThighPart);
        f[4] = body_.Local(thigh, p).y + build_->thigh * 0.34f;
        f[5] = f[4] - kTrimWidth;
        f[6] = f[1] - kTrimWidth;
        f[7] = Band(p);
        break;
      }
      case Figure::Spectator: {
        // A short-sleeved shirt, trousers, shoes.
        const Bone upper = side ? kUpperArmR : kUpperArmL;
        f[3] = apart(1u << kArmPart);
        f[4] = body_.Local(upper, p).y + build_->upperArm * 0.5f;
        f[5] = apart(1u << kThighPart | 1u << kShinPart);
        f[6] = apart(1u << kFootPart);
        break;
      }
    }
    return f;
  }

  static Paint PaintOf(Figure figure, const Fields& f) {
    if (f[0] > 0) return kHair;
    switch (figure) {
      case Figure::Female:
        if (f[1] <= 0 || f[3] <= 0) return kSkin;
        if (f[4] < 0) return kTrim;
        return f[2] > 0 ? (f[5] > 0 ? kTopBand : kTop) : (f[5] > 0 ? kBottomBand : kBottom);
      case Figure::Male:
        if (f[1] > 0 && f[2] > 0) return f[6] < 0 ? kTrim : (f[7] > 0 ? kTopBand : kTop);
        if (f[2] <= 0 && f[1] > 0) return kBottom;
        if (f[3] > 0 && f[4] > 0) return f[5] < 0 ? kTrim : kBottom;
        return kSkin;
      case Figure::Spectator:
        if (f[6] > 0) return kShoes;
        if ((f[1] > 0 && f[2] > 0) || (f[3] > 0 && f[4] > 0)) return kShirt;
        if (f[1] > 0 || f[5] > 0) return kTrousers;
        return kSkin;
    }
    return kSkin;
  }

 private:
  static constexpr float kTrimWidth = 0.007f;
  // > 0 on a band running from the right shoulder across to the left hip.
  float Band(Vec3 p) const {
    const float y = body_.bind().bones[kChest][3].y + 0.1f;
    return 0.016f - std::fabs((p.y - y) * 0.8f - p.x * 0.6f);  // across (-0.6, 0.8)
  }
  const Body& body_;
  const BodyBuild* build_;
};

// What is known of a point of the surface: its paint's fields and its bones.
struct Known {
  Fields fields;
  float bones;
};

// The bones of a point, from its distances to each bone's shapes: the nearest, and the next
// blended in up to half where the two meet.
float WeightsAt(const Probe& pr) {
  int b0 = 0, b1 = -1;
  for (int i = 1; i < kBoneCount; ++i)
    if (pr.bone[i] < pr.bone[b0]) b0 = i;
  for (int i = 0; i < kBoneCount; ++i)
    if (i != b0 && (b1 < 0 || pr.bone[i] < pr.bone[b1])) b1 = i;
  const float w = std::max(0.f, 1 - (pr.bone[b1] - pr.bone[b0]) / kJointBlend);
  return SkinBones(b0, b1, 0.5f * w * w);
}

Known KnowAt(const Body& body, const Painter& painter, Vec3 p) {
  const Probe pr = body.At(p);
  return {painter.At(p, pr), WeightsAt(pr)};
}

// The paint of a triangle, from the mean of its corners' fields.
Paint PaintOf(Figure figure, const std::vector<Known>& known, const std::array<int, 3>& t) {
  Fields mean{};
  for (int k = 0; k < kFields; ++k)
    mean[k] = (known[t[0]].fields[k] + known[t[1]].fields[k] + known[t[2]].fields[k]) / 3.f;
  return Painter::PaintOf(figure, mean);
}

// Cuts the surface's triangles along each field's zero, so that every triangle has one paint and
// the paint's edges are straight lines through the triangles. Every triangle the line crosses is
// cut, the same on both sides of each edge, so that no edge parts; the cuts where the paint does
// not change are joined again with the rest (Simplify).
std::vector<Known> CutAlongPaint(const Body& body, const Painter& painter, Surface& s) {
  std::vector<Known> known;
  known.reserve(s.points.size());
  for (const Vec3& p : s.points) known.push_back(KnowAt(body, painter, p));
  for (int k = 0; k < kFields; ++k) {
    IndexMap made;
    auto cut = [&](int a, int b) {
      bool fresh;
      const int i = made.At(static_cast<uint64_t>(std::min(a, b)) << 32 | static_cast<uint32_t>(std::max(a, b)),
                       static_cast<int>(s.points.size()), &fresh);
      if (fresh) {
        const float fa = known[a].fields[k], fb = known[b].fields[k];
        const Vec3 p = s.points[a] + (s.points[b] - s.points[a]) * std::clamp(fa / (fa - fb), 0.f, 1.f);
        s.points.push_back(p);
        known.push_back(KnowAt(body, painter, p));
      }
      return i;
    };
    std::vector<std::array<int, 3>> out;
    out.reserve(s.triangles.size());
    for (std::array<int, 3> t : s.triangles) {
      const bool pos[3] = {known[t[0]].fields[k] >= 0, known[t[1]].fields[k] >= 0, known[t[2]].fields[k] >= 0};
      if (pos[0] == pos[1] && pos[1] == pos[2]) {
        out.push_back(t);
        continue;
      }
      // Turn the corner on its own side of the line to the front, keeping the winding.
      const int lone = pos[0] != pos[1] && pos[0] != pos[2] ? 0 : (pos[1] != pos[0] ? 1 : 2);
      std::rotate(t.begin(), t.begin() + lone, t.end());
      const int ab = cut(t[0], t[1]), ac = cut(t[0], t[2]);
      out.push_back({t[0], ab, ac});
      out.push_back({ab, t[1], t[2]});
      out.push_back({ab, t[2], ac});
    }
    s.triangles = std::move(out);
  }
  return known;
}

struct Look {
  Slot slot;
  Color color;
};

Color HairOf(Figure figure) {
  switch (figure) {
    case Figure::Male: return {0.13f, 0.09f, 0.06f};
    case Figure::Female: return {0.36f, 0.2f, 0.09f};
    case Figure::Spectator: return {0.16f, 0.12f, 0.09f};
  }
  return {};
}

Look LookOf(Figure figure, Paint paint) {
  const bool male = figure == Figure::Male, spectator = figure == Figure::Spectator;
  const Color white(1, 1, 1);
  switch (paint) {
    case kSkin: return {spectator ? Slot::Second : Slot::Main, white};
    case kHair: return {Slot::Fixed, HairOf(figure)};
    case kTop: return {Slot::Top, white};
    case kTopBand: return {Slot::Top, Color(0.72f, 0.72f, 0.72f)};
    // The male gymnast's shorts: a darker shade of the singlet's colour.
    case kBottom: return {Slot::Bottom, male ? Color(0.55f, 0.55f, 0.6f) : white};
    case kBottomBand: return {Slot::Bottom, Color(0.72f, 0.72f, 0.72f)};
    case kTrim: return {Slot::Fixed, Color(0.95f, 0.94f, 0.9f)};
    case kShirt: return {Slot::Main, white};
    case kTrousers: return {Slot::Fixed, Color(0.22f, 0.24f, 0.32f)};
    case kShoes: return {Slot::Fixed, Color(0.12f, 0.1f, 0.1f)};
  }
  return {Slot::Fixed, white};
}

// ---- the face and the ponytail: small pieces on the head's bones ----

// The face's pieces, small flat ellipsoids set into the skull's front: eyes (the white and the
// iris, on the eyes' bone), brows and a mouth; and the ponytail from its knot, with the band round
// it (part of the outfit's top).
void BuildFace(const BodyBuild& b, const Body& body, MeshBuilder& mb) {
  const float r = b.headRadius;
  const Vec3 line = b.EyeLine();
  const Mat4& head = body.bind().bones[kHead];
  mb.transform = head;
  // The face's surface seen straight on at (x, y) of the head's space (the head is upright in the
  // bind pose), `out` in front of it.
  auto front = [&](float x, float y, float out) {
    Vec3 p(x, y, 0.15f);
    for (int i = 0; i < 64; ++i) {
      const float d = std::min(body.Distance(Vec3(head * glm::vec4(p, 1))), 0.01f);  // no shape near: a small step
      if (d < 1e-5f) break;
      p.z -= d;
    }
    return p + Vec3(0, 0, out);
  };
  auto piece = [&](Bone bone, Slot slot, Color color, Vec3 at, Vec3 radii) {
    mb.bone = bone, mb.slot = slot, mb.color = color;
    mb.Ellipsoid(at, radii, 8, 4);
  };
  const Color brow = b.figure == Figure::Female ? Color(0.3f, 0.17f, 0.08f) : Color(0.12f, 0.08f, 0.05f);
  for (float side : {-1.f, 1.f}) {
    const float x = side * r * 0.37f;
    piece(kEyes, Slot::Fixed, Color(0.96f, 0.95f, 0.93f), front(x, line.y, -0.0006f), {0.0105f, 0.0058f, 0.003f});
    piece(kEyes, Slot::Fixed, Color(0.2f, 0.12f, 0.07f), front(x - side * 0.0008f, line.y - 0.0004f, 0.0002f),
          {0.0048f, 0.0048f, 0.0025f});
    piece(kHead, Slot::Fixed, brow, front(x, line.y + 0.0145f, -0.0012f), {0.0115f, 0.0019f, 0.003f});
  }
  // The mouth: the skin's colour, deepened to a lip's.
  piece(kHead, Slot::Main, Color(0.78f, 0.48f, 0.48f), front(0, line.y - 0.038f, -0.0014f), {0.0135f, 0.0026f, 0.003f});
  if (b.figure != Figure::Female) return;
  const Vec3 root = b.HairRoot();
  const Vec3 p1 = root + Vec3(0, -0.028f, -0.03f), p2 = root + Vec3(0, -0.07f, -0.046f), p3 = root + Vec3(0, -0.112f, -0.04f);
  mb.bone = kHair, mb.slot = Slot::Fixed, mb.color = HairOf(b.figure);
  mb.Capsule(root, p1, r * 0.27f, r * 0.25f, 10);
  mb.Capsule(p1, p2, r * 0.25f, r * 0.2f, 10);
  mb.Capsule(p2, p3, r * 0.2f, r * 0.06f, 10);
  mb.slot = Slot::Top, mb.color = Color(1, 1, 1);
  mb.Torus(root + Vec3(0, -0.006f, -0.006f), p1 - root, r * 0.24f, r * 0.085f, 14, 6);
}

// Fewer vertices: the vertices of each cell of size `cell` and of one bone become the one of them
// nearest their mean; the triangles left with two corners in one vertex go. Every vertex kept is
// one of the mesh's own, and each bone's farthest ones each way are kept, so each part stays in
// place and reaches as far. The vertices of the bones `fine` names (one bit a bone) are all kept. With `paint` kept, only vertices of one slot and colour join, and the
// two vertices of a paint's edge (in one place) stay, so that the edge neither moves nor opens.
void Simplify(MeshData& m, float cell, bool paint, uint32_t fine = 0) {
  struct Cluster {
    Vec3 sum{0};
    int count = 0, kept = -1;
    float best = 1e9f;
  };
  IndexMap found;  // a cell's key: its place in `clusters`
  std::vector<Cluster> clusters;
  std::vector<int> of(m.vertices.size());  // each vertex's cluster
  auto place = [&](const Vertex& v) {
    uint32_t bits[3];
    std::memcpy(bits, &v.px, sizeof bits);
    return (static_cast<uint64_t>(bits[0]) * 0x9E3779B97F4A7C15ull ^ bits[1]) * 0xC2B2AE3D27D4EB4Full ^ bits[2];
  };
  IndexMap shared;  // how many vertices each place has
  if (paint)
    for (const Vertex& v : m.vertices) shared.At(place(v), 0)++;
  std::vector<char> farthest(m.vertices.size(), 0);
  {
    int most[kBoneCount][6];  // each bone's vertex farthest to -x, +x, -y, +y, -z, +z
    std::fill(&most[0][0], &most[0][0] + kBoneCount * 6, -1);
    for (int i = 0; i < static_cast<int>(m.vertices.size()); ++i)
      for (int k = 0; k < 6; ++k) {
        int& f = most[MainBone(m.vertices[i])][k];
        const float sign = k & 1 ? 1.f : -1.f;
        if (f < 0 || sign * (&m.vertices[i].px)[k / 2] > sign * (&m.vertices[f].px)[k / 2]) f = i;
      }
    for (const auto& bone : most)
      for (int f : bone)
        if (f >= 0) farthest[f] = 1;
  }
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    const Vertex& v = m.vertices[i];
    const bool alone = farthest[i] || (fine >> MainBone(v) & 1) || (paint && shared.At(place(v), 0) > 1);
    auto q = [&](float x) { return static_cast<uint64_t>(static_cast<int64_t>(std::floor(x / cell)) + 256) & 511; };
    const uint64_t look = paint ? static_cast<uint64_t>(v.r) << 24 | static_cast<uint64_t>(v.g) << 16 | v.b << 8 | v.slot : 0;
    const uint64_t key = alone ? ~static_cast<uint64_t>(i)
                             : ((q(v.px) << 18 | q(v.py) << 9 | q(v.pz)) << 5 | static_cast<uint64_t>(MainBone(v))) << 32 | look;
    bool fresh;
    of[i] = found.At(key, static_cast<int>(clusters.size()), &fresh);
    if (fresh) clusters.emplace_back();
    clusters[of[i]].sum += Vec3(v.px, v.py, v.pz);
    clusters[of[i]].count++;
  }
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    Cluster& c = clusters[of[i]];
    const Vertex& v = m.vertices[i];
    const float d = glm::length(Vec3(v.px, v.py, v.pz) - c.sum / static_cast<float>(c.count));
    if (d < c.best) c.best = d, c.kept = static_cast<int>(i);
  }
  MeshData out;
  std::vector<int> index(m.vertices.size(), -1);
  auto keep = [&](uint16_t i) {
    const int k = clusters[of[i]].kept;
    if (index[k] < 0) index[k] = static_cast<int>(out.vertices.size()), out.vertices.push_back(m.vertices[k]);
    return static_cast<uint16_t>(index[k]);
  };
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const uint16_t a = keep(m.indices[t]), b = keep(m.indices[t + 1]), c = keep(m.indices[t + 2]);
    if (a == b || b == c || a == c) continue;
    out.indices.insert(out.indices.end(), {a, b, c});
  }
  m = std::move(out);
}

}  // namespace

std::array<Mat4, kBoneCount> Unbind(const BodyBuild& build) {
  const Skeleton bind = Evaluate(build, BindPose());
  std::array<Mat4, kBoneCount> out;
  for (int i = 0; i < kBoneCount; ++i) out[i] = glm::inverse(bind.bones[i]);
  return out;
}

void BuildBodyMesh(const BodyBuild& build, MeshData& out, float detail) {
  const Body body(build);
  const Grid grid(body, kCell);
  Surface s = Polygonise(grid);
  const Painter painter(body, build);
  const std::vector<Known> known = CutAlongPaint(body, painter, s);

  // One vertex per point and paint: where the paint changes, the two sides get their own.
  IndexMap made;
  MeshBuilder mb(out);
  for (const std::array<int, 3>& t : s.triangles) {
    const Paint paint = PaintOf(build.figure, known, t);
    const Look look = LookOf(build.figure, paint);
    uint16_t idx[3];
    for (int k = 0; k < 3; ++k) {
      const uint64_t key = static_cast<uint64_t>(t[k]) << 8 | paint;
      bool fresh;
      const int i = made.At(key, static_cast<int>(out.vertices.size()), &fresh);
      if (fresh) {
        const Vec3 p = s.points[t[k]];
        mb.slot = look.slot;
        mb.color = look.color;
        mb.AddVertex(p, Vec3(0, 1, 0));  // its normal once the vertices are fewer
        out.vertices.back().bone = known[t[k]].bones;
      }
      idx[k] = static_cast<uint16_t>(i);
    }
    if (idx[0] != idx[1] && idx[1] != idx[2] && idx[0] != idx[2]) mb.Triangle(idx[0], idx[1], idx[2]);
  }

  // The limbs and trunk, smooth and large, need fewer vertices than the hands, feet and head.
  Simplify(out, kCell * 1.9f, true, 1u << kHandL | 1u << kHandR | 1u << kFootL | 1u << kFootR | 1u << kHead | 1u << kNeck);
  for (Vertex& v : out.vertices) {
    const Vec3 n = glm::normalize(body.Gradient({v.px, v.py, v.pz}, kCell * 0.25f));
    v.nx = n.x, v.ny = n.y, v.nz = n.z;
  }
  BuildFace(build, body, mb);
  if (detail < 1) Simplify(out, kCell * 2.5f / std::sqrt(std::max(detail, 0.01f)), false);
}

}  // namespace render
