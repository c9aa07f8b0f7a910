#include "render/icons.h"

#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace render {

using platform::Vec2;

namespace {

float Circle(Vec2 p, float cx, float cy, float r) { return glm::length(p - Vec2(cx, cy)) - r; }

float RoundBox(Vec2 p, float cx, float cy, float hx, float hy, float r) {
  const Vec2 q = glm::abs(p - Vec2(cx, cy)) - Vec2(hx, hy) + Vec2(r);
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.f) - r;
}

float Segment(Vec2 p, float ax, float ay, float bx, float by, float r) {
  const Vec2 pa = p - Vec2(ax, ay), ba = Vec2(bx, by) - Vec2(ax, ay);
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
  return glm::length(pa - ba * h) - r;
}

// Signed distance to a closed polygon (any winding, may be concave).
float Polygon(Vec2 p, const std::vector<Vec2>& v) {
  // Works in squared distances so one root at the end is enough. v needs at least one point, and
  // no two neighbours may coincide, as each edge is divided by its squared length.
  float d = glm::dot(p - v[0], p - v[0]);
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const Vec2 e = v[j] - v[i], w = p - v[i];
    const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
    d = std::min(d, glm::dot(b, b));
    // Counts edges crossed by a ray towards +x, flipping inside at each. Comparing both ends with
    // the same strict test counts a shared vertex once and skips level edges, so the division
    // never meets equal y values.
    if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  }
  return inside ? -std::sqrt(d) : std::sqrt(d);
}

// The minimum joins shapes and the maximum keeps their overlap. The sign stays right, though the
// size can be less than the true distance.
float Union(float a, float b) { return std::min(a, b); }
float Intersect(float a, float b) { return std::max(a, b); }

const std::vector<Vec2> kBolt = {{0.22f, 1.0f},  {-0.62f, -0.08f}, {-0.08f, -0.08f}, {-0.3f, -1.0f},
                                 {0.62f, 0.16f}, {0.08f, 0.16f},   {0.42f, 1.0f}};
const std::vector<Vec2> kGem = {{-0.95f, 0.3f}, {-0.55f, 0.78f}, {0.55f, 0.78f}, {0.95f, 0.3f}, {0.f, -0.92f}};
const std::vector<Vec2> kGemCrown = {{-0.95f, 0.3f}, {-0.55f, 0.78f}, {0.55f, 0.78f}, {0.95f, 0.3f}};
const std::vector<Vec2> kGemFacet = {{-0.95f, 0.3f}, {-0.3f, 0.3f}, {0.f, -0.92f}};
const std::vector<Vec2> kGemSpark = {{-0.5f, 0.62f}, {-0.2f, 0.62f}, {-0.38f, 0.42f}};
const std::vector<Vec2> kArrowHead = {{-0.9f, 0.05f}, {0.9f, 0.05f}, {0.f, -0.95f}};
const std::vector<Vec2> kPointer = {{-0.78f, 0.f}, {0.68f, 0.72f}, {0.68f, -0.72f}};

std::vector<Vec2> StarPoints(float outer, float inner, Vec2 c) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 10; ++i) {
    const float a = 3.14159265f * 0.5f + 3.14159265f * 0.2f * static_cast<float>(i);
    const float r = i % 2 == 0 ? outer : inner;
    pts.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
  }
  return pts;
}

const std::vector<Vec2> kStar = StarPoints(1.0f, 0.45f, {0, -0.05f});
const std::vector<Vec2> kStarShine = StarPoints(0.5f, 0.22f, {-0.08f, 0.04f});

float Lock(Vec2 p) {
  const float body = RoundBox(p, 0, -0.32f, 0.72f, 0.58f, 0.16f);
  const float ring = std::fabs(Circle(p, 0, 0.3f, 0.44f)) - 0.13f;
  const float shackle = Union(Intersect(ring, 0.3f - p.y), Union(Segment(p, -0.44f, 0.3f, -0.44f, 0.f, 0.13f),
                                                                  Segment(p, 0.44f, 0.3f, 0.44f, 0.f, 0.13f)));
  return Union(body, shackle);
}

float Hand(Vec2 p) {
  float d = Segment(p, -0.12f, -0.1f, -0.12f, 0.82f, 0.17f);       // index finger
  d = Union(d, RoundBox(p, 0.1f, -0.42f, 0.46f, 0.4f, 0.26f));      // palm
  d = Union(d, Circle(p, 0.2f, -0.06f, 0.16f));                        // folded fingers
  d = Union(d, Circle(p, 0.44f, -0.12f, 0.15f));
  d = Union(d, Segment(p, -0.38f, -0.5f, -0.6f, -0.12f, 0.14f));     // thumb
  d = Union(d, RoundBox(p, 0.1f, -0.92f, 0.4f, 0.12f, 0.06f));       // cuff
  return d;
}

// A loudspeaker facing right: the magnet box and the cone, left of the middle.
float Speaker(Vec2 p) {
  const std::vector<Vec2> cone = {{-0.55f, 0.28f}, {0.05f, 0.75f}, {0.05f, -0.75f}, {-0.55f, -0.28f}};
  return Union(RoundBox(p, -0.62f, 0, 0.26f, 0.3f, 0.06f), Polygon(p, cone));
}

// Two sound waves to the right of the speaker.
float Waves(Vec2 p) {
  const float right = 0.12f - p.x;
  const float near = std::fabs(Circle(p, 0.f, 0.f, 0.42f)) - 0.08f;
  const float far = std::fabs(Circle(p, 0.f, 0.f, 0.78f)) - 0.08f;
  return Intersect(Union(near, far), Intersect(right, std::fabs(p.y) - 0.62f));
}

// A cross to the right of the speaker: the sound is off.
float Cross(Vec2 p) {
  return Union(Segment(p, 0.3f, -0.32f, 0.9f, 0.32f, 0.1f), Segment(p, 0.3f, 0.32f, 0.9f, -0.32f, 0.1f));
}

// A cog of eight teeth round a hole.
float Gear(Vec2 p) {
  constexpr float kSector = 2 * 3.14159265f / 8;
  const float r = glm::length(p);
  // Folds the point into the sector of the tooth on the +x axis.
  const float a = std::remainder(std::atan2(p.y, p.x), kSector);
  const Vec2 q(r * std::cos(a), r * std::sin(a));
  const float body = Union(Circle(p, 0, 0, 0.68f), RoundBox(q, 0.8f, 0, 0.2f, 0.17f, 0.05f));
  return Intersect(body, 0.28f - r);
}

// The six boosts. A sports bottle: body, cap and spout; and the band round its body.
float Bottle(Vec2 p) {
  const float body = RoundBox(p, 0, -0.22f, 0.42f, 0.66f, 0.16f);
  return Union(body, Union(RoundBox(p, 0, 0.56f, 0.3f, 0.14f, 0.05f), RoundBox(p, 0, 0.8f, 0.1f, 0.12f, 0.04f)));
}
float BottleBand(Vec2 p) { return Intersect(RoundBox(p, 0, -0.22f, 0.3f, 0.54f, 0.1f), std::fabs(p.y + 0.26f) - 0.2f); }

// An apple with its stem and leaf, and the leaf alone.
float Leaf(Vec2 p) { return Intersect(Circle(p, 0.22f, 0.5f, 0.34f), Circle(p, 0.58f, 0.86f, 0.34f)); }
float Apple(Vec2 p) {
  const float body = Intersect(Union(Circle(p, -0.28f, -0.14f, 0.58f), Circle(p, 0.28f, -0.14f, 0.58f)),
                               -Circle(p, 0, 0.56f, 0.16f));
  return Union(Union(body, Segment(p, 0, 0.3f, 0.1f, 0.82f, 0.07f)), Leaf(p));
}

// A bowl heaped with pasta: the bowl, the heap above its rim and the strands on the heap.
float Bowl(Vec2 p) {
  const float basin = Intersect(Circle(p, 0, 0.05f, 0.86f), p.y - 0.05f);
  const float rim = RoundBox(p, 0, 0.05f, 0.95f, 0.09f, 0.08f);
  return Union(Union(basin, rim), RoundBox(p, 0, -0.84f, 0.34f, 0.08f, 0.05f));
}
float Heap(Vec2 p) {
  const float heap = Union(Union(Circle(p, -0.38f, 0.12f, 0.34f), Circle(p, 0.04f, 0.3f, 0.42f)),
                           Circle(p, 0.44f, 0.12f, 0.32f));
  return Intersect(heap, 0.1f - p.y);
}
float Strands(Vec2 p) {
  const float arcs = Union(std::fabs(Circle(p, -0.3f, 0.02f, 0.3f)) - 0.04f, std::fabs(Circle(p, 0.24f, 0.08f, 0.36f)) - 0.04f);
  return Intersect(arcs, Heap(p) + 0.06f);
}

// A coach's whistle: the barrel, the mouthpiece and the ring for the cord; and the barrel's hole.
float Whistle(Vec2 p) {
  const float barrel = Circle(p, -0.2f, -0.2f, 0.56f);
  const float mouth = RoundBox(p, 0.42f, 0.16f, 0.46f, 0.2f, 0.08f);
  return Union(Union(barrel, mouth), std::fabs(Circle(p, -0.6f, 0.5f, 0.2f)) - 0.07f);
}

// A figure sitting cross-legged on a mat, elbows out and hands on the knees.
float Lotus(Vec2 p) {
  float d = Union(Circle(p, 0, 0.7f, 0.19f), Segment(p, 0, 0.3f, 0, -0.3f, 0.13f));
  for (float side : {-1.f, 1.f}) {
    d = Union(d, Segment(p, 0.12f * side, 0.28f, 0.6f * side, 0.02f, 0.075f));
    d = Union(d, Segment(p, 0.6f * side, 0.02f, 0.62f * side, -0.34f, 0.075f));
  }
  return Union(d, RoundBox(p, 0, -0.5f, 0.86f, 0.14f, 0.14f));
}
float Mat(Vec2 p) { return RoundBox(p, 0, -0.8f, 0.95f, 0.08f, 0.06f); }

// A first-aid kit: the case with its handle, and the cross on it.
float Kit(Vec2 p) {
  const float handle = Intersect(std::fabs(RoundBox(p, 0, 0.5f, 0.32f, 0.22f, 0.12f)) - 0.07f, 0.45f - p.y);
  return Union(RoundBox(p, 0, -0.15f, 0.88f, 0.62f, 0.16f), handle);
}
float MedicalCross(Vec2 p) {
  return Union(RoundBox(p, 0, -0.15f, 0.14f, 0.4f, 0.03f), RoundBox(p, 0, -0.15f, 0.4f, 0.14f, 0.03f));
}

// Plain functions: each shape is drawn once, at load, and none keeps any state.
using ShapeFn = float (*)(Vec2);

const std::vector<ShapeFn>& Shapes() {
  static const std::vector<ShapeFn> shapes = {
      /* 0 bolt */ [](Vec2 p) { return Polygon(p, kBolt); },
      /* 1 bolt highlight */
      [](Vec2 p) { return Intersect(Polygon(p, kBolt) + 0.1f, glm::dot(p - Vec2(0, 0.15f), Vec2(0.8f, -0.6f))); },
      /* 2 gem */ [](Vec2 p) { return Polygon(p, kGem); },
      /* 3 gem crown */ [](Vec2 p) { return Polygon(p, kGemCrown) + 0.04f; },
      /* 4 gem facet */ [](Vec2 p) { return Polygon(p, kGemFacet) + 0.04f; },
      /* 5 gem sparkle */ [](Vec2 p) { return Polygon(p, kGemSpark); },
      /* 6 lock */ Lock,
      /* 7 keyhole */
      [](Vec2 p) { return Union(Circle(p, 0, -0.22f, 0.14f), Segment(p, 0, -0.22f, 0, -0.55f, 0.07f)); },
      /* 8 arrow */
      [](Vec2 p) { return Union(RoundBox(p, 0, 0.45f, 0.26f, 0.55f, 0.06f), Polygon(p, kArrowHead)); },
      /* 9 pointer */ [](Vec2 p) { return Polygon(p, kPointer) - 0.12f; },
      /* 10 hand */ Hand,
      /* 11 star */ [](Vec2 p) { return Polygon(p, kStar); },
      /* 12 star shine */ [](Vec2 p) { return Polygon(p, kStarShine); },
      /* 13 check */
      [](Vec2 p) { return Union(Segment(p, -0.7f, 0.02f, -0.22f, -0.48f, 0.17f),
                                Segment(p, -0.22f, -0.48f, 0.72f, 0.62f, 0.17f)); },
      /* 14 speaker */ Speaker,
      /* 15 speaker's waves */ Waves,
      /* 16 cross */ Cross,
      /* 17 gear */ Gear,
      /* 18 bottle */ Bottle,
      /* 19 bottle band */ BottleBand,
      /* 20 apple */ Apple,
      /* 21 leaf */ Leaf,
      /* 22 bowl */ Bowl,
      /* 23 pasta heap */ Heap,
      /* 24 pasta strands */ Strands,
      /* 25 whistle */ Whistle,
      /* 26 whistle hole */ [](Vec2 p) { return Circle(p, -0.2f, -0.2f, 0.2f); },
      /* 27 sitting figure */ Lotus,
      /* 28 mat */ Mat,
      /* 29 first-aid kit */ Kit,
      /* 30 medical cross */ MedicalCross,
      /* 31 round shine */ [](Vec2 p) { return Circle(p, -0.4f, 0.05f, 0.13f); },
  };
  return shapes;
}

// Each icon's layers, bottom first; the unused places of a row have no shape.
struct IconRow {
  const char* name;
  IconLayer layers[5];
};

constexpr IconRow kIconRows[] = {
      {"energy", {{0, IconRole::Dark, 0.11f}, {0, IconRole::Main, 0}, {1, IconRole::Light, 0}}},
      {"gem", {{2, IconRole::Dark, 0.1f}, {2, IconRole::Main, 0}, {4, IconRole::Dark, 0}, {3, IconRole::Light, 0}, {5, IconRole::White, 0}}},
      {"lock", {{6, IconRole::Ink, 0.1f}, {6, IconRole::Main, 0}, {7, IconRole::Ink, 0}}},
      {"arrow", {{8, IconRole::Dark, 0.12f}, {8, IconRole::Main, 0}}},
      {"pointer", {{9, IconRole::Main, 0}}},
      {"hand", {{10, IconRole::Ink, 0.1f}, {10, IconRole::Main, 0}}},
      {"star", {{11, IconRole::Dark, 0.1f}, {11, IconRole::Main, 0}, {12, IconRole::Light, 0}}},
      {"check", {{13, IconRole::Dark, 0.1f}, {13, IconRole::Main, 0}}},
      {"speaker", {{14, IconRole::Main, 0}, {15, IconRole::Main, 0}}},
      {"speaker off", {{14, IconRole::Main, 0}, {16, IconRole::Main, 0}}},
      {"gear", {{17, IconRole::Main, 0}}},
      {"drink", {{18, IconRole::Dark, 0.1f}, {18, IconRole::Main, 0}, {19, IconRole::White, 0}}},
      {"fruit", {{20, IconRole::Dark, 0.1f}, {20, IconRole::Main, 0}, {21, IconRole::Dark, 0}, {31, IconRole::White, 0}}},
      {"pasta", {{22, IconRole::Dark, 0.1f}, {23, IconRole::Dark, 0.1f}, {22, IconRole::Main, 0}, {23, IconRole::Light, 0}, {24, IconRole::Main, 0}}},
      {"coach", {{25, IconRole::Dark, 0.1f}, {25, IconRole::Main, 0}, {26, IconRole::Ink, 0}, {31, IconRole::White, 0}}},
      {"yoga", {{27, IconRole::Dark, 0.1f}, {28, IconRole::Dark, 0.1f}, {28, IconRole::Light, 0}, {27, IconRole::Main, 0}}},
      {"doctor", {{29, IconRole::Dark, 0.1f}, {29, IconRole::Main, 0}, {30, IconRole::White, 0}}},
};

}  // namespace

// A shape index out of range makes at() throw std::out_of_range.
float IconShapeDistance(int shape, float x, float y) { return Shapes().at(shape)(Vec2(x, y)); }
int IconShapeCount() { return static_cast<int>(Shapes().size()); }

bool Icons::Load(Atlas& atlas) {
  shapes_.assign(Shapes().size(), {});
  for (Shape& s : shapes_)
    if (!atlas.Add(kImageSize, kImageSize, nullptr, &s.where)) return false;
  icons_.clear();
  for (const IconRow& row : kIconRows) {
    Icon& icon = icons_.emplace_back(Icon{row.name, {}});
    for (const IconLayer& layer : row.layers)
      if (layer.shape >= 0) icon.layers.push_back(layer);
  }
  return true;
}

int Icons::NextToRasterise(bool wanted) const {
  for (size_t i = 0; i < shapes_.size(); ++i)
    if (!shapes_[i].rasterised && (shapes_[i].wanted || !wanted)) return static_cast<int>(i);
  return -1;
}

void Icons::Rasterise(int i, uint8_t* out) {
  shapes_[i].rasterised = true;
  const ShapeFn fn = Shapes()[i];
  for (int row = 0; row < kImageSize; ++row) {
    for (int col = 0; col < kImageSize; ++col) {
      const float x = ((col + 0.5f) / kImageSize * 2 - 1) * kExtent;
      const float y = (1 - (row + 0.5f) / kImageSize * 2) * kExtent;
      const float v = 128.f - fn(Vec2(x, y)) / kRange * 128.f;
      out[row * kImageSize + col] = static_cast<uint8_t>(std::clamp(v, 0.f, 255.f));
    }
  }
}

const Icon* Icons::Find(const std::string& name) const {
  for (const Icon& i : icons_)
    if (i.name == name) return &i;
  return nullptr;
}

}  // namespace render
