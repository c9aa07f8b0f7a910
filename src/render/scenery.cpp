// The static models: plain shapes, the floor, the apparatus, the gem, and the five level rooms.
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

#include "record/mesh_names.h"
#include "render/mesh_data.h"

namespace render {

using platform::Color;
using platform::Vec2;
using platform::Vec3;

namespace {

// Turns a mesh name into vertices and triangles made from hard-coded sizes and colours.
// BuildNamedMesh picks one builder function, which wraps the caller's MeshData in a MeshBuilder
// and adds its shapes to it. The MeshBuilder acts as a pen: colour, glow, slot and transform stay
// in force for what follows, so they are set before a shape and glow and changed transforms are
// put back afterwards. Smaller z is nearer the camera, and flat details sit a few thousandths or
// hundredths in front of or above what they decorate, so that surfaces do not fight for the same
// depth. Rooms with random parts seed their own Rng, so the order of draws is part of their look.
constexpr float kPi = 3.14159265358979f;

// How far each room's floor and walls reach to either side of the gymnastics floor: past what the
// widest screen sees beside a landscape column (a 32:9 one), so no edge of a room ever shows.
constexpr float kRoomReach = 40;
// How far the rows of spectators reach: past what a 21:9 screen sees of them.
constexpr float kStandsReach = 24;

// A small deterministic random source, so every build of a room looks the same.
struct Rng {
  // The whole state, given by the caller as the seed. Equal seeds give equal sequences, so adding
  // or removing one draw shifts everything random that comes after it.
  uint32_t s;
  // Steps a linear congruential generator, whose unsigned overflow wraps modulo 2^32 by
  // definition. The low 8 bits are dropped because they are the least random, and the 24 bits left
  // fit a float exactly.
  float Next() {
    s = s * 1664525u + 1013904223u;
    // Multiplying by 2^-24 gives a value from 0 up to but not including 1: the largest is 16777215
    // / 16777216.
    return static_cast<float>(s >> 8) * (1.f / 16777216.f);
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
  // Gives an index from 0 to n - 1; the remainder keeps it in range even if the product were
  // rounded up to n. n must be above zero, since a remainder by zero is undefined.
  int Pick(int n) { return static_cast<int>(Next() * n) % n; }
};

// Scales the brightness and leaves alpha alone. Nothing is clamped, so a factor above 1 brightens:
// 1.25 takes a blue of 0.62 to 0.775.
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A rectangle facing -z (towards the camera) at depth z.
void Front(MeshBuilder& mb, float x0, float y0, float x1, float y1, float z) {
  // The corners run up the x0 side and down the x1 side, which makes cross(b - a, c - a) point to
  // -z. This needs x0 < x1 and y0 < y1; swapping one pair would turn the face away.
  mb.Quad({x0, y0, z}, {x0, y1, z}, {x1, y1, z}, {x1, y0, z});
}
// A rectangle facing up at height y.
void Top(MeshBuilder& mb, float x0, float z0, float x1, float z1, float y) {
  // The same corner order laid flat: with x0 < x1 and z0 < z1 the cross product of the first two
  // edges points to +y.
  mb.Quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0});
}

// Crowd draws from these with Pick(5), so the count there must follow the size of this array.
const Color kSkins[5] = {{1.f, 0.84f, 0.72f}, {0.93f, 0.72f, 0.56f}, {0.78f, 0.56f, 0.4f}, {0.55f, 0.37f, 0.25f},
                         {0.38f, 0.25f, 0.17f}};

// Rows of seated spectators on stepped benches, between x0 and x1, the first row at zFront.
// `curve` bends the rows into an arc around the floor (0 straight).
void Crowd(MeshBuilder& mb, Rng& rng, float x0, float x1, float zFront, float yFront, int rows, float depth,
           float rise, float spacing, Color bench, const std::vector<Color>& shirts, float curve = 0,
           float fill = 0.85f) {
  // Rows go from front to back, each one rise higher and one depth further than the last. All rows
  // share one Rng, so changing the seats of a row also changes the people in the rows behind it.
  for (int r = 0; r < rows; ++r) {
    const float y = yFront + r * rise, z = zFront + r * depth;
    // A curved row is an arc about the origin. With curve 1 the radius equals z, so the middle of
    // the row stays at the depth a straight row would have; zFront must then be above zero, as
    // place divides by the radius.
    const float radius = curve > 0 ? z / curve : 0;
    // Maps a distance along the row to a point on it. On an arc, x is arc length: at radius 7.4, x
    // = 9.5 becomes 9.5 / 7.4 = 1.28 radians, which lands near x 7.1, z 2.1.
    auto place = [&](float x) -> Vec3 {
      if (curve <= 0) return {x, y, z};
      const float a = x / radius;
      return {std::sin(a) * radius, y, std::cos(a) * radius};
    };
    // The step: a riser and a tread.
    mb.glow = false;
    mb.color = Shade(bench, r % 2 ? 0.92f : 1.f);
    // An arc is approximated by 24 straight pieces, while a straight row needs only one.
    const int segs = curve > 0 ? 24 : 1;
    for (int s = 0; s < segs; ++s) {
      const float xa = x0 + (x1 - x0) * s / segs, xb = x0 + (x1 - x0) * (s + 1) / segs;
      const Vec3 a = place(xa), b = place(xb);
      const Vec3 back = Vec3(0, 0, depth);
      // On an arc the tread runs outwards from the centre at both ends of the piece, so
      // neighbouring pieces share an edge and the back of one row meets the front of the next.
      const Vec3 outA = curve > 0 ? glm::normalize(Vec3(a.x, 0, a.z)) * depth : back;
      const Vec3 outB = curve > 0 ? glm::normalize(Vec3(b.x, 0, b.z)) * depth : back;
      // The riser drops by one rise, to the height of the tread in front. The first row has none
      // in front, so its riser ends at yFront - rise: 0.7 - 0.32 = 0.38 in the arenas.
      mb.Quad(a + Vec3(0, -rise, 0), a, b, b + Vec3(0, -rise, 0));  // riser
      mb.Quad(a, a + outA, b + outB, b);                              // tread
    }
    // The step to the next seat varies by 15 percent either way, which breaks up the grid. It is
    // drawn after an empty seat too, because continue still runs the loop's increment. spacing
    // must be positive or the loop would not advance.
    for (float x = x0 + spacing * 0.5f; x < x1; x += spacing * rng.Range(0.85f, 1.15f)) {
      // fill is the share of seats taken: 0.85 leaves about 15 in 100 empty. At 1 none is skipped,
      // because Next stays below 1.
      if (rng.Next() > fill) continue;
      const Vec3 p = place(x) + Vec3(0, 0, depth * 0.45f);
      // A person is sized from the seat and the step. The head ends at 0.95 * 0.9 = 0.855 of a
      // rise, below the tread of the row behind, so people do not hide the feet of those behind
      // them.
      const float w = spacing * 0.62f, h = rise * 0.9f;
      const float tilt = curve > 0 ? std::atan2(p.x, p.z) : 0.f;
      // The horizontal direction along the row at this person, at right angles to the line from
      // the centre, so people on an arc face inwards. On a straight row tilt is 0 and this is
      // simply +x.
      const Vec3 side(std::cos(tilt), 0, -std::sin(tilt));
      // A person is two flat upright cards, not a solid figure, which keeps thousands of
      // spectators cheap. The corner order is that of Front, so the cards face the floor.
      auto quad = [&](Vec3 c, float hw, float y0, float y1) {
        const Vec3 a = c - side * hw, b = c + side * hw;
        mb.Quad({a.x, y0, a.z}, {a.x, y1, a.z}, {b.x, y1, b.z}, {b.x, y0, b.z});
      };
      // Shirt and skin are drawn only for taken seats, shirt first. shirts must not be empty,
      // since Pick would then take a remainder by zero.
      mb.color = shirts[rng.Pick(static_cast<int>(shirts.size()))];
      quad(p, w * 0.5f, p.y, p.y + h * 0.62f);
      mb.color = kSkins[rng.Pick(5)];
      quad(p - Vec3(0, 0, 0.005f), w * 0.24f, p.y + h * 0.66f, p.y + h * 0.95f);
    }
  }
}

// A row of lights: glowing discs facing the floor.
void Lights(MeshBuilder& mb, float x0, float x1, float y, float z, int n, float r, Color c) {
  mb.glow = true;
  mb.color = c;
  for (int i = 0; i < n; ++i) {
    // Spreads the lights evenly with one at either end: five from -6 to 6 stand at -6, -3, 0, 3
    // and 6. A single light goes in the middle, which also avoids dividing by n - 1 = 0.
    const float x = n == 1 ? (x0 + x1) * 0.5f : x0 + (x1 - x0) * i / (n - 1);
    // A very short cylinder whose axis points mostly towards the camera and about 22 degrees
    // downwards, so its end cap is what shows as the disc.
    mb.Cylinder({x, y, z}, {x, y - 0.02f, z - 0.05f}, r, r, 12, true);
  }
  // Glow is switched off for the caller, but the colour stays that of the lights, so the caller
  // must set its own before drawing on.
  mb.glow = false;
}

// ---- plain shapes ----

void PlainBox(MeshData& out) {
  // The four plain shapes are one unit across and centred on the origin, so a scale put on one of
  // them is directly its size in the scene.
  MeshBuilder mb(out);
  mb.slot = Slot::Main;
  mb.Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
}
void PlainSphere(MeshData& out) {
  MeshBuilder mb(out);
  mb.slot = Slot::Main;
  mb.Sphere({0, 0, 0}, 0.5f, 20, 14);
}
void PlainCylinder(MeshData& out) {
  MeshBuilder mb(out);
  mb.slot = Slot::Main;
  mb.Cylinder({0, -0.5f, 0}, {0, 0.5f, 0}, 0.5f, 0.5f, 24, true);
}
void PlainPlane(MeshData& out) {
  MeshBuilder mb(out);
  mb.slot = Slot::Main;
  Top(mb, -0.5f, -0.5f, 0.5f, 0.5f, 0);
}

// ---- floor and apparatus ----

// The apparatus is modelled at a one-unit athlete's proportions and drawn at the gymnasts' size.
const platform::Mat4 kApparatus = glm::scale(platform::Mat4(1.f), Vec3(0.85f));

// A frame of four strips between the square of half size `inner` and that of `outer`, at y.
void Ring(MeshBuilder& mb, float inner, float outer, float y) {
  // The first two strips take the full width with the corners, and the other two fit between them.
  // They share edges but no area, so they can lie at the same height without flickering.
  Top(mb, -outer, -outer, outer, -inner, y);
  Top(mb, -outer, inner, outer, outer, y);
  Top(mb, -outer, -inner, -inner, inner, y);
  Top(mb, inner, -inner, outer, inner, y);
}

void FloorMat(MeshData& out) {
  MeshBuilder mb(out);
  const Color carpet(0.2f, 0.43f, 0.84f), border(0.9f, 0.36f, 0.3f), line(0.97f, 0.97f, 1.f);
  // The four sides; the top is the strips below, side by side without overlaps (a face under them
  // would fight them for depth): safety border, white boundary line, then the carpet's panels in a
  // faint check.
  mb.color = Shade(carpet, 0.7f);
  const Vec3 a(-0.5f, -0.5f, -0.5f), b(0.5f, -0.5f, -0.5f), c(0.5f, 0.5f, -0.5f), d(-0.5f, 0.5f, -0.5f);
  const Vec3 back(0, 0, 1);
  mb.Quad(a, d, c, b);
  mb.Quad(a + back, b + back, c + back, d + back);
  mb.Quad(a, a + back, d + back, d);
  mb.Quad(b, c, c + back, b + back);
  mb.color = border;
  Ring(mb, 0.45f, 0.5f, 0.5f);
  mb.color = line;
  Ring(mb, 0.435f, 0.45f, 0.5f);
  constexpr int kPanels = 12;
  for (int i = 0; i < kPanels; ++i)
    for (int j = 0; j < kPanels; ++j) {
      auto at = [](int k) { return -0.435f + 0.87f * static_cast<float>(k) / kPanels; };
      mb.color = Shade(carpet, (i + j) % 2 ? 1.f : 0.955f);
      Top(mb, at(j), at(i), at(j + 1), at(i + 1), 0.5f);
    }
}

void Beam(MeshData& out) {
  MeshBuilder mb(out);
  mb.transform = kApparatus;
  const Color suede(0.86f, 0.73f, 0.56f), steel(0.62f, 0.65f, 0.7f), dark(0.2f, 0.22f, 0.28f);
  mb.color = suede;
  mb.Box({-1.55f, 0.72f, -0.035f}, {1.55f, 0.78f, 0.035f});
  mb.color = Shade(suede, 0.8f);
  // A darker underside. It overlaps the beam's lower edge by 0.005 and is slightly narrower, so it
  // shows only below and at the two ends, where it sticks out by 0.01.
  mb.Box({-1.56f, 0.715f, -0.03f}, {1.56f, 0.725f, 0.03f});
  for (float x : {-1.1f, 1.1f}) {
    mb.color = steel;
    mb.Box({x - 0.03f, 0.03f, -0.03f}, {x + 0.03f, 0.72f, 0.03f});
    mb.Box({x - 0.02f, 0.1f, -0.2f}, {x + 0.02f, 0.14f, 0.2f});
    mb.color = dark;
    mb.Box({x - 0.05f, 0, -0.28f}, {x + 0.05f, 0.04f, 0.28f});
  }
}

void Vault(MeshData& out) {
  MeshBuilder mb(out);
  mb.transform = kApparatus;
  const Color leather(0.22f, 0.34f, 0.62f), steel(0.6f, 0.63f, 0.68f), dark(0.18f, 0.2f, 0.26f);
  mb.color = dark;
  mb.Box({-0.3f, 0, -0.3f}, {0.3f, 0.04f, 0.3f});
  mb.color = steel;
  mb.Cylinder({0, 0.04f, 0}, {0, 0.64f, 0}, 0.05f, 0.04f, 16, true);
  mb.Box({-0.22f, 0.6f, -0.05f}, {0.22f, 0.66f, 0.05f});
  mb.color = leather;
  mb.Box({-0.32f, 0.66f, -0.3f}, {0.28f, 0.78f, 0.3f});
  // The radius is half the table's thickness and the centre is at mid height, so the curve spans
  // 0.72 - 0.06 = 0.66 to 0.78 and runs flush into the box.
  mb.Cylinder({-0.32f, 0.72f, -0.3f}, {-0.32f, 0.72f, 0.3f}, 0.06f, 0.06f, 16, true);  // rounded front
  mb.color = Shade(leather, 1.25f);
  Top(mb, -0.3f, -0.28f, 0.26f, 0.28f, 0.781f);
  // Springboard ahead of the table, along the run-up.
  mb.color = Color(0.95f, 0.95f, 0.97f);
  // Starts again from the shared scale. The shift is inside that scale, so the board stands 1.05 *
  // 0.85 = 0.89 from the table's centre.
  mb.transform = kApparatus * glm::translate(platform::Mat4(1.f), Vec3(-1.05f, 0, 0));
  // Multiplied on the right, the turn is applied before the shift, so the board turns about its
  // own origin and not about the table.
  mb.transform = mb.transform * glm::mat4_cast(glm::angleAxis(glm::radians(-90.f), Vec3(0, 1, 0)));
  mb.Prism({{-0.3f, 0.f}, {0.3f, 0.f}, {0.3f, 0.14f}, {-0.3f, 0.03f}}, -0.28f, 0.28f);
  mb.color = Color(0.85f, 0.25f, 0.25f);
  mb.transform = mb.transform * glm::translate(platform::Mat4(1.f), Vec3(0, 0, 0));
  mb.Box({-0.31f, 0.0f, -0.29f}, {-0.2f, 0.035f, 0.29f});
}

void Bars(MeshData& out) {
  MeshBuilder mb(out);
  mb.transform = kApparatus;
  const Color wood(0.9f, 0.78f, 0.58f), post(0.92f, 0.93f, 0.96f), steel(0.55f, 0.58f, 0.64f);
  // Depth and height of one bar. The order is z, then y, which matters because the values below
  // are given by position.
  struct BarSpec {
    float z, y;
  };
  // The low bar is nearer the camera and the high one further away. Each gets its own posts, feet
  // and wires from the same code, so a change to these heights carries them along.
  for (BarSpec b : {BarSpec{-0.45f, 1.06f}, BarSpec{0.45f, 1.56f}}) {
    mb.color = wood;
    mb.Cylinder({-0.85f, b.y, b.z}, {0.85f, b.y, b.z}, 0.022f, 0.022f, 12, true);
    for (float x : {-0.8f, 0.8f}) {
      mb.color = post;
      mb.Cylinder({x, 0.04f, b.z}, {x, b.y + 0.03f, b.z}, 0.035f, 0.028f, 12, true);
      mb.color = steel;
      mb.Box({x - 0.05f, 0, b.z - 0.35f}, {x + 0.05f, 0.04f, b.z + 0.35f});
      // Guy wires to the floor.
      mb.Cylinder({x, b.y, b.z}, {x * 1.6f, 0.01f, b.z + (b.z > 0 ? 0.7f : -0.7f)}, 0.004f, 0.004f, 4, false);
    }
  }
  mb.color = steel;
  // Ties the feet of the two bars together at both ends, running from the z of one bar to the z of
  // the other.
  for (float x : {-0.8f, 0.8f}) mb.Box({x - 0.03f, 0, -0.45f}, {x + 0.03f, 0.04f, 0.45f});
}

void Rings(MeshData& out) {
  MeshBuilder mb(out);
  mb.transform = kApparatus;
  const Color frame(0.9f, 0.92f, 0.95f), strap(0.85f, 0.75f, 0.55f), wood(0.88f, 0.7f, 0.45f);
  mb.color = frame;
  // Two legs on either side start 0.5 before and behind the middle and meet at a height of 3.2,
  // forming an A that carries the crossbar.
  for (float x : {-1.0f, 1.0f}) {
    mb.Cylinder({x, 0, -0.5f}, {x, 3.2f, 0}, 0.035f, 0.03f, 10, true);
    mb.Cylinder({x, 0, 0.5f}, {x, 3.2f, 0}, 0.035f, 0.03f, 10, true);
  }
  mb.Cylinder({-1.05f, 3.2f, 0}, {1.05f, 3.2f, 0}, 0.04f, 0.04f, 12, true);
  for (float x : {-0.25f, 0.25f}) {
    mb.color = strap;
    // The strap ends at 1.78, which is the ring's centre at 1.71 plus its radius of 0.07, so
    // moving or resizing the ring means moving this end too.
    mb.Box({x - 0.012f, 1.78f, -0.004f}, {x + 0.012f, 3.2f, 0.004f});
    mb.color = wood;
    mb.Torus({x, 1.71f, 0}, {0, 0, 1}, 0.07f, 0.011f, 24, 8);
  }
}

void Podium(MeshData& out) {
  MeshBuilder mb(out);
  const Color body(0.96f, 0.96f, 0.98f);
  // One step of the podium: its centre and height, the colour of its plates, and the place, which
  // is also the number of dots on its front.
  struct Step {
    float x, h;
    Color plate;
    int place;
  };
  for (Step s : {Step{-0.56f, 0.34f, Color(0.8f, 0.82f, 0.88f), 2}, Step{0, 0.5f, Color(0.98f, 0.78f, 0.22f), 1},
                 Step{0.56f, 0.25f, Color(0.82f, 0.52f, 0.3f), 3}}) {
    mb.color = body;
    // Steps are 0.56 wide and their centres 0.56 apart, so they stand side by side without
    // overlapping.
    mb.Box({s.x - 0.28f, 0, -0.25f}, {s.x + 0.28f, s.h, 0.25f});
    mb.color = s.plate;
    Front(mb, s.x - 0.24f, s.h * 0.15f, s.x + 0.24f, s.h * 0.85f, -0.252f);
    Top(mb, s.x - 0.28f, -0.25f, s.x + 0.28f, 0.25f, s.h + 0.002f);
    mb.color = Color(1, 1, 1);
    for (int i = 0; i < s.place; ++i) {
      // Centres the dots on the step, 0.1 apart: two dots fall at -0.05 and 0.05, three at -0.1, 0
      // and 0.1.
      const float x = s.x + (i - (s.place - 1) * 0.5f) * 0.1f;
      mb.Cylinder({x, s.h * 0.5f, -0.26f}, {x, s.h * 0.5f, -0.252f}, 0.03f, 0.03f, 12, true);
    }
  }
}

void JudgesTable(MeshData& out) {
  MeshBuilder mb(out);
  const Color cloth(0.12f, 0.2f, 0.45f), top(0.95f, 0.95f, 0.97f), stripe(0.98f, 0.78f, 0.22f);
  mb.color = top;
  mb.Box({-1.0f, 0.44f, -0.25f}, {1.0f, 0.48f, 0.25f});
  mb.color = cloth;
  mb.Box({-1.0f, 0.02f, -0.24f}, {1.0f, 0.44f, -0.2f});
  mb.color = stripe;
  Front(mb, -1.0f, 0.34f, 1.0f, 0.37f, -0.241f);
  mb.color = Shade(cloth, 0.8f);
  for (float x : {-0.95f, 0.95f}) mb.Box({x - 0.03f, 0, -0.2f}, {x + 0.03f, 0.44f, 0.2f});
  // Score displays facing the floor.
  for (int i = 0; i < 4; ++i) {
    const float x = -0.75f + i * 0.5f;
    mb.color = Color(0.15f, 0.16f, 0.2f);
    mb.Box({x - 0.13f, 0.48f, -0.2f}, {x + 0.13f, 0.62f, -0.16f});
    mb.glow = true;
    mb.color = Color(0.3f, 0.95f, 0.55f);
    Front(mb, x - 0.1f, 0.51f, x + 0.1f, 0.59f, -0.201f);
    // Without this the dark housing of the next display would glow as well.
    mb.glow = false;
  }
}

// An eight-sided cut stone, one unit across at its widest and reaching from y -0.5 to 0.32. Every
// facet keeps its own flat normal, which gives the hard edges that make it sparkle.
void Gem(MeshData& out) {
  MeshBuilder mb(out);
  mb.slot = Slot::Main;
  constexpr int n = 8;
  const float girdle = 0.5f, table = 0.27f, yG = 0.08f, yT = 0.32f, yC = -0.5f;
  // A corner of the ring of radius r at height y. Index n comes round to the angle of index 0, so
  // the last side closes the ring without a special case.
  auto ring = [&](float r, float y, int i, float turn) {
    const float a = 2 * kPi * (i + turn) / n;
    return Vec3(std::cos(a) * r, y, std::sin(a) * r);
  };
  auto facet = [&](Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 nrm = glm::normalize(glm::cross(b - a, c - a));
    // Corners are not shared between facets: a shared vertex could hold only one normal and the
    // shading would be smoothed. That makes 8 * 4 = 32 triangles with 96 vertices.
    const uint16_t i0 = mb.AddVertex(a, nrm), i1 = mb.AddVertex(b, nrm), i2 = mb.AddVertex(c, nrm);
    mb.Triangle(i0, i1, i2);
  };
  for (int i = 0; i < n; ++i) {
    const Vec3 g0 = ring(girdle, yG, i, 0), g1 = ring(girdle, yG, i + 1, 0);
    const Vec3 t0 = ring(table, yT, i, 0), t1 = ring(table, yT, i + 1, 0);
    mb.color = Color(1, 1, 1);
    facet(g0, t0, t1);  // crown
    facet(g0, t1, g1);
    mb.color = Color(0.8f, 0.8f, 0.85f);
    // The order g1, tip, g0 makes the normal point outwards and down; with g0 and g1 swapped it
    // would point into the stone.
    facet(g1, Vec3(0, yC, 0), g0);  // pavilion
    mb.color = Color(1, 1, 1);
    facet(t0, Vec3(0, yT, 0), t1);  // table
  }
}

// ---- rooms ----

// Wooden floor boards running away from the camera, from x0 to x1 and z0 to z1, edge to edge (a
// gap between two would show the empty space under the floor).
void Boards(MeshBuilder& mb, float x0, float x1, float z0, float z1, Color wood, Rng& rng) {
  for (float x = x0; x < x1; x += 0.22f) {
    mb.color = Shade(wood, rng.Range(0.9f, 1.06f));
    Top(mb, x, z0, std::min(x + 0.22f, x1), z1, 0);
  }
}

void SchoolGym(MeshData& out) {
  MeshBuilder mb(out);
  Rng rng{11};
  const float wallZ = 7;
  const Color wood(0.82f, 0.6f, 0.37f), wainscot(0.3f, 0.44f, 0.64f), brick(0.94f, 0.88f, 0.77f);
  Boards(mb, -kRoomReach, kRoomReach, -8, wallZ, wood, rng);
  mb.color = Color(0.95f, 0.95f, 0.95f);
  Top(mb, -kRoomReach, 4.0f, kRoomReach, 4.06f, 0.003f);  // court lines
  Top(mb, -kRoomReach, -3.0f, kRoomReach, -2.94f, 0.003f);
  mb.color = Color(0.85f, 0.3f, 0.25f);
  Top(mb, 3.9f, -8, 3.96f, wallZ, 0.003f);
  Top(mb, -4.6f, -8, -4.54f, wallZ, 0.003f);
  // Back wall: painted lower part, brick above with mortar lines. Both reach under the rail
  // between them, which stands a little in front, so no hairline of the sky shows at its edges.
  mb.color = wainscot;
  Front(mb, -kRoomReach, 0, kRoomReach, 1.34f, wallZ);
  mb.color = Shade(wainscot, 0.7f);
  Front(mb, -kRoomReach, 1.3f, kRoomReach, 1.38f, wallZ - 0.01f);
  mb.color = brick;
  Front(mb, -kRoomReach, 1.34f, kRoomReach, 9, wallZ);
  mb.color = Shade(brick, 0.9f);
  for (float y = 1.5f; y < 9; y += 0.18f) Front(mb, -kRoomReach, y, kRoomReach, y + 0.025f, wallZ - 0.005f);
  // High windows along the whole wall.
  for (float x = -6.5f - 2.6f * 12; x + 0.85f < kRoomReach; x += 2.6f) {
    mb.color = Color(0.97f, 0.97f, 0.98f);
    Front(mb, x - 0.85f, 3.6f, x + 0.85f, 5.6f, wallZ - 0.02f);
    mb.glow = true;
    mb.color = Color(0.7f, 0.86f, 1.f);
    Front(mb, x - 0.75f, 3.7f, x + 0.75f, 5.5f, wallZ - 0.03f);
    mb.glow = false;
    mb.color = Color(0.97f, 0.97f, 0.98f);
    Front(mb, x - 0.03f, 3.7f, x + 0.03f, 5.5f, wallZ - 0.04f);
    Front(mb, x - 0.75f, 4.57f, x + 0.75f, 4.63f, wallZ - 0.04f);
  }
  // Wall bars.
  mb.color = Color(0.78f, 0.58f, 0.36f);
  for (int i = 0; i <= 4; ++i) {
    const float x = -5.2f + i * 0.75f;
    mb.Box({x - 0.05f, 0, wallZ - 0.25f}, {x + 0.05f, 2.6f, wallZ - 0.15f});
    if (i == 4) break;
    for (int r = 0; r < 13; ++r) {
      const float y = 0.2f + r * 0.19f;
      mb.Cylinder({x, y, wallZ - 0.2f}, {x + 0.75f, y, wallZ - 0.2f}, 0.025f, 0.025f, 6, false);
    }
  }
  // Basketball board and hoop.
  mb.color = Color(0.5f, 0.52f, 0.56f);
  mb.Box({2.85f, 3.2f, wallZ - 1.0f}, {2.95f, 3.3f, wallZ});
  mb.color = Color(0.98f, 0.98f, 0.98f);
  mb.Box({2.2f, 2.7f, wallZ - 1.02f}, {3.6f, 3.6f, wallZ - 0.98f});
  mb.color = Color(0.9f, 0.25f, 0.2f);
  Front(mb, 2.65f, 2.85f, 3.15f, 3.25f, wallZ - 1.03f);
  mb.color = Color(0.98f, 0.98f, 0.98f);
  Front(mb, 2.71f, 2.91f, 3.09f, 3.19f, wallZ - 1.04f);
  mb.color = Color(0.95f, 0.45f, 0.12f);
  mb.Torus({2.9f, 2.75f, wallZ - 1.35f}, {0, 1, 0}, 0.3f, 0.025f, 20, 6);
  // Clock, low between the wall bars and the bunting: the top bar of an upright screen hides the
  // wall above the windows' middle, and would cut it in two there.
  const Vec3 clock(-1.9f, 2.0f, wallZ);
  mb.color = Color(0.2f, 0.2f, 0.25f);
  mb.Cylinder(clock - Vec3(0, 0, 0.01f), clock - Vec3(0, 0, 0.06f), 0.38f, 0.38f, 24, true);
  mb.color = Color(1, 1, 1);
  mb.Cylinder(clock - Vec3(0, 0, 0.06f), clock - Vec3(0, 0, 0.07f), 0.32f, 0.32f, 24, true);
  mb.color = Color(0.1f, 0.1f, 0.12f);
  Front(mb, clock.x - 0.02f, clock.y, clock.x + 0.02f, clock.y + 0.27f, wallZ - 0.08f);
  Front(mb, clock.x, clock.y - 0.02f, clock.x + 0.2f, clock.y + 0.02f, wallZ - 0.08f);
  // Bunting across the wall.
  const Color flags[4] = {{0.95f, 0.3f, 0.3f}, {1.f, 0.8f, 0.2f}, {0.3f, 0.7f, 0.95f}, {0.4f, 0.85f, 0.45f}};
  for (int i = 0; i < 4 * kRoomReach; ++i) {
    const float x = -kRoomReach + i * 0.5f;
    const float sag = 0.3f * std::cos((x / 10.f) * kPi * 1.5f);
    mb.color = flags[i % 4];
    const uint16_t a = mb.AddVertex({x - 0.2f, 3.25f + sag, wallZ - 0.3f}, {0, 0, -1});
    const uint16_t b = mb.AddVertex({x + 0.2f, 3.25f + sag, wallZ - 0.3f}, {0, 0, -1});
    const uint16_t c = mb.AddVertex({x, 2.9f + sag, wallZ - 0.3f}, {0, 0, -1});
    mb.Triangle(a, c, b);
  }
  // Stacked mats and a vaulting box by the wall.
  const Color mat(0.25f, 0.45f, 0.85f);
  for (int i = 0; i < 3; ++i) {
    mb.color = Shade(mat, i % 2 ? 0.9f : 1.f);
    mb.Box({1.0f, i * 0.16f, wallZ - 1.4f}, {2.6f, i * 0.16f + 0.16f, wallZ - 0.4f});
  }
  for (int i = 0; i < 4; ++i) {
    const float inset = i * 0.04f;
    mb.color = Color(0.8f, 0.6f, 0.38f);
    mb.Box({-2.6f + inset, i * 0.22f, wallZ - 1.9f + inset}, {-1.4f - inset, i * 0.22f + 0.21f, wallZ - 1.3f - inset});
  }
  mb.color = Color(0.55f, 0.35f, 0.22f);
  mb.Box({-2.46f, 0.88f, wallZ - 1.76f}, {-1.54f, 0.96f, wallZ - 1.44f});
  // Ceiling lights.
  Lights(mb, -6, 6, 8.5f, 3, 5, 0.35f, Color(1, 0.98f, 0.9f));
}

void ClubHall(MeshData& out) {
  MeshBuilder mb(out);
  Rng rng{23};
  const float wallZ = 7;
  const Color floor(0.42f, 0.47f, 0.56f), panel(0.84f, 0.86f, 0.9f), teal(0.1f, 0.62f, 0.62f),
      orange(0.98f, 0.55f, 0.18f);
  mb.color = floor;
  Top(mb, -kRoomReach, -8, kRoomReach, wallZ, 0);
  mb.color = Shade(floor, 0.9f);
  for (float z = -8; z < wallZ; z += 1.2f) Top(mb, -kRoomReach, z, kRoomReach, z + 0.02f, 0.002f);
  mb.color = panel;
  Front(mb, -kRoomReach, 0, kRoomReach, 10, wallZ);
  mb.color = Shade(panel, 0.9f);
  for (float x = -kRoomReach; x < kRoomReach; x += 1.5f) Front(mb, x, 0, x + 0.03f, 10, wallZ - 0.005f);
  // Club colours along the wall and a big banner, low enough that an upright screen's top bar
  // never cuts its star.
  mb.color = orange;
  Front(mb, -kRoomReach, 1.0f, kRoomReach, 1.5f, wallZ - 0.01f);
  mb.color = teal;
  Front(mb, -kRoomReach, 1.5f, kRoomReach, 1.75f, wallZ - 0.01f);
  const float starY = 2.95f;
  Front(mb, -1.4f, starY - 1.0f, 1.4f, starY + 0.95f, wallZ - 0.02f);
  mb.color = Color(1, 1, 1);
  {
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
      const float a = kPi * 0.5f + kPi * 0.2f * i, r = i % 2 ? 0.32f : 0.75f;
      star.push_back({std::cos(a) * r, starY + std::sin(a) * r});
    }
    // The star as a fan from its centre (it is not convex).
    const uint16_t c = mb.AddVertex({0, starY, wallZ - 0.03f}, {0, 0, -1});
    for (size_t i = 0; i < star.size(); ++i) {
      const Vec2 p = star[i], q = star[(i + 1) % star.size()];
      const uint16_t a = mb.AddVertex({p.x, p.y, wallZ - 0.03f}, {0, 0, -1});
      const uint16_t b = mb.AddVertex({q.x, q.y, wallZ - 0.03f}, {0, 0, -1});
      mb.Triangle(c, b, a);
    }
  }
  // Tall windows, evening sky.
  for (int i = 0; i < 4; ++i) {
    const float x = i < 2 ? -6.8f + i * 2.2f : 2.4f + (i - 2) * 2.2f;
    mb.color = Color(0.3f, 0.32f, 0.38f);
    Front(mb, x - 0.8f, 2.2f, x + 0.8f, 7.2f, wallZ - 0.02f);
    mb.glow = true;
    mb.color = Color(0.98f, 0.72f, 0.5f);
    Front(mb, x - 0.7f, 2.3f, x + 0.7f, 4.5f, wallZ - 0.03f);
    mb.color = Color(0.55f, 0.6f, 0.9f);
    Front(mb, x - 0.7f, 4.5f, x + 0.7f, 7.1f, wallZ - 0.03f);
    mb.glow = false;
  }
  // Foam pit by the wall.
  const Color pad(0.18f, 0.36f, 0.78f);
  mb.color = pad;
  mb.Box({-5.0f, 0, wallZ - 2.2f}, {-1.2f, 0.45f, wallZ - 2.0f});
  mb.Box({-5.2f, 0, wallZ - 2.2f}, {-5.0f, 0.45f, wallZ});
  mb.Box({-1.2f, 0, wallZ - 2.2f}, {-1.0f, 0.45f, wallZ});
  const Color foam[5] = {{1.f, 0.85f, 0.25f}, {0.95f, 0.35f, 0.3f}, {0.35f, 0.75f, 1.f}, {0.45f, 0.85f, 0.4f},
                         {0.98f, 0.98f, 0.98f}};
  for (int i = 0; i < 90; ++i) {
    mb.color = foam[rng.Pick(5)];
    const float x = rng.Range(-4.9f, -1.4f), z = rng.Range(wallZ - 1.95f, wallZ - 0.2f), y = rng.Range(0.25f, 0.42f);
    const float s = rng.Range(0.16f, 0.24f);
    mb.transform = glm::translate(platform::Mat4(1.f), Vec3(x, y, z)) *
                   glm::mat4_cast(glm::angleAxis(rng.Range(0, 6.28f), glm::normalize(Vec3(rng.Range(-1, 1), 1, 0.3f))));
    mb.BoxC({0, 0, 0}, {s, s, s});
  }
  mb.transform = platform::Mat4(1.f);
  // Trampoline.
  mb.color = Color(0.1f, 0.1f, 0.12f);
  mb.Box({2.0f, 0.5f, wallZ - 2.6f}, {4.4f, 0.52f, wallZ - 1.0f});
  mb.color = Color(0.15f, 0.4f, 0.85f);
  for (float z : {wallZ - 2.7f, wallZ - 0.9f}) mb.Box({1.9f, 0.48f, z - 0.1f}, {4.5f, 0.56f, z + 0.1f});
  for (float x : {1.9f, 4.5f}) mb.Box({x - 0.1f, 0.48f, wallZ - 2.7f}, {x + 0.1f, 0.56f, wallZ - 0.9f});
  mb.color = Color(0.55f, 0.57f, 0.62f);
  for (float x : {2.0f, 4.4f})
    for (float z : {wallZ - 2.6f, wallZ - 1.0f}) mb.Box({x - 0.03f, 0, z - 0.03f}, {x + 0.03f, 0.48f, z + 0.03f});
  // Light rail.
  mb.color = Color(0.2f, 0.21f, 0.25f);
  mb.Box({-kRoomReach, 8.0f, 2.5f}, {kRoomReach, 8.1f, 2.7f});
  Lights(mb, -7, 7, 7.98f, 2.6f, 8, 0.25f, Color(1, 0.97f, 0.88f));
}

// An arena: a floor, stands of spectators, boards, a hanging scoreboard and lights.
void Arena(MeshData& out, int level) {
  MeshBuilder mb(out);
  Rng rng{static_cast<uint32_t>(37 + level)};
  const bool national = level == 4;
  const Color floor = national ? Color(0.12f, 0.14f, 0.3f) : Color(0.2f, 0.22f, 0.3f);
  const Color wall = national ? Color(0.08f, 0.09f, 0.22f) : Color(0.13f, 0.14f, 0.2f);
  const Color bench = national ? Color(0.22f, 0.26f, 0.55f) : Color(0.6f, 0.2f, 0.22f);
  const std::vector<Color> shirts = {{0.95f, 0.3f, 0.3f},  {0.98f, 0.98f, 0.98f}, {0.25f, 0.45f, 0.9f},
                                     {1.f, 0.8f, 0.25f},   {0.2f, 0.2f, 0.25f},   {0.4f, 0.8f, 0.45f},
                                     {0.95f, 0.55f, 0.2f}, {0.6f, 0.4f, 0.8f}};
  mb.color = floor;
  Top(mb, -kRoomReach, -8, kRoomReach, 6, 0);
  // Advertising boards in front of the stands.
  const Color boards[4] = {{0.95f, 0.78f, 0.2f}, {0.2f, 0.55f, 0.95f}, {0.95f, 0.95f, 0.97f}, {0.9f, 0.3f, 0.35f}};
  for (int i = 0; i < static_cast<int>(kStandsReach); ++i) {
    const float x = -kStandsReach + i * 2;
    mb.color = Shade(boards[i % 4], 0.5f);
    mb.Box({x, 0, 5.3f}, {x + 1.98f, 0.5f, 5.4f});
    mb.glow = true;
    mb.color = boards[i % 4];
    Front(mb, x + 0.05f, 0.06f, x + 1.93f, 0.44f, 5.29f);
    mb.color = Shade(boards[(i + 2) % 4], 1.f);
    Front(mb, x + 0.4f, 0.17f, x + 1.5f, 0.33f, 5.28f);
    mb.glow = false;
  }
  const int rows = national ? 14 : 10;
  Crowd(mb, rng, -kStandsReach, kStandsReach, 5.8f, 0.7f, rows, 0.45f, 0.32f, 0.26f, bench, shirts);
  const float topY = 0.7f + rows * 0.32f, topZ = 5.8f + rows * 0.45f;
  mb.color = wall;
  Front(mb, -kRoomReach, 0, kRoomReach, 14, topZ);
  // A glowing band of lights along the top of the stands.
  mb.glow = true;
  mb.color = national ? Color(0.5f, 0.7f, 1.f) : Color(1.f, 0.85f, 0.55f);
  Front(mb, -kStandsReach, topY, kStandsReach, topY + 0.12f, topZ - 0.02f);
  mb.glow = false;
  if (national) {
    // Flags hanging in a row over the top of the stands, low enough that an upright screen's top
    // bar never cuts them.
    const Color stripes[7][3] = {
        {{0.9f, 0.2f, 0.25f}, {1, 1, 1}, {0.2f, 0.35f, 0.8f}},       {{0.1f, 0.55f, 0.3f}, {1, 1, 1}, {0.9f, 0.25f, 0.2f}},
        {{0.1f, 0.1f, 0.12f}, {0.9f, 0.2f, 0.2f}, {1.f, 0.8f, 0.1f}}, {{0.2f, 0.35f, 0.8f}, {1.f, 0.85f, 0.1f}, {0.2f, 0.35f, 0.8f}},
        {{1, 1, 1}, {0.9f, 0.2f, 0.25f}, {1, 1, 1}},                  {{0.95f, 0.55f, 0.1f}, {1, 1, 1}, {0.1f, 0.6f, 0.3f}},
        {{0.85f, 0.15f, 0.2f}, {0.1f, 0.1f, 0.15f}, {1.f, 0.8f, 0.15f}}};
    mb.color = Color(0.7f, 0.72f, 0.78f);
    const float rope = 4.8f;
    mb.Box({-kStandsReach, rope, topZ - 2.5f}, {kStandsReach, rope + 0.04f, topZ - 2.46f});
    for (int i = 0; i < 7; ++i) {
      const float x = -4.8f + i * 1.6f;
      for (int s = 0; s < 3; ++s) {
        mb.color = stripes[i][s];
        Front(mb, x - 0.6f, rope - (s + 1) * 0.4f, x + 0.6f, rope - s * 0.4f, topZ - 2.5f);
      }
    }
    // Giant screens either side, beyond what an upright screen sees: a turned one shows them whole
    // beside its column.
    for (float x : {-8.f, 8.f}) {
      mb.color = Color(0.1f, 0.1f, 0.12f);
      Front(mb, x - 1.3f, 5.4f, x + 1.3f, 7.0f, topZ - 0.05f);
      mb.glow = true;
      mb.color = Color(0.2f, 0.45f, 0.95f);
      Front(mb, x - 1.2f, 5.5f, x + 1.2f, 6.9f, topZ - 0.06f);
      mb.color = Color(1, 1, 1);
      Front(mb, x - 0.9f, 6.05f, x + 0.9f, 6.35f, topZ - 0.07f);
      mb.glow = false;
    }
  }
  // The scoreboard over the floor.
  mb.color = Color(0.1f, 0.1f, 0.12f);
  mb.Box({-1.6f, 5.6f, 4.4f}, {1.6f, 7.2f, 4.8f});
  mb.glow = true;
  mb.color = Color(0.12f, 0.18f, 0.35f);
  Front(mb, -1.5f, 5.7f, 1.5f, 7.1f, 4.39f);
  mb.color = Color(1.f, 0.82f, 0.2f);
  Front(mb, -1.2f, 6.5f, -0.2f, 6.9f, 4.38f);
  mb.color = Color(0.4f, 1.f, 0.6f);
  Front(mb, 0.2f, 6.5f, 1.2f, 6.9f, 4.38f);
  mb.color = Color(1, 1, 1);
  Front(mb, -1.2f, 5.9f, 1.2f, 6.2f, 4.38f);
  mb.glow = false;
  mb.color = Color(0.4f, 0.42f, 0.48f);
  mb.Box({-0.02f, 7.2f, 4.58f}, {0.02f, 12, 4.62f});
  Lights(mb, -9, 9, 9.5f, 2.0f, 7, 0.3f, Color(1, 1, 0.92f));
}

void Stadium(MeshData& out) {
  MeshBuilder mb(out);
  Rng rng{59};
  const std::vector<Color> shirts = {{0.98f, 0.98f, 0.98f}, {0.95f, 0.3f, 0.3f}, {0.25f, 0.45f, 0.9f},
                                     {1.f, 0.8f, 0.25f},    {0.3f, 0.3f, 0.35f}, {0.4f, 0.8f, 0.45f},
                                     {0.95f, 0.55f, 0.2f},  {0.65f, 0.4f, 0.85f}, {0.3f, 0.85f, 0.9f}};
  // Night sky behind it all, as far to the sides as a room's walls are seen at its distance.
  const float sky = kRoomReach * 4;
  mb.glow = true;
  mb.color = Color(0.06f, 0.08f, 0.2f);
  Front(mb, -sky, 10, sky, 60, 40);
  mb.color = Color(0.12f, 0.16f, 0.36f);
  Front(mb, -sky, -2, sky, 10, 40);
  mb.glow = false;
  // The field and a running track around the gymnastics floor.
  mb.color = Color(0.2f, 0.5f, 0.28f);
  Top(mb, -kRoomReach, -10, kRoomReach, 30, -0.002f);
  mb.color = Color(0.78f, 0.32f, 0.26f);
  Top(mb, -kRoomReach, 5.2f, kRoomReach, 6.6f, 0.0f);
  mb.color = Color(0.95f, 0.95f, 0.95f);
  for (float z = 5.4f; z < 6.6f; z += 0.3f) Top(mb, -kRoomReach, z, kRoomReach, z + 0.03f, 0.002f);
  // A ring of banners along the first tier.
  const Color banners[5] = {{0.2f, 0.5f, 0.95f}, {1.f, 0.8f, 0.2f}, {0.1f, 0.1f, 0.15f}, {0.3f, 0.75f, 0.4f},
                            {0.95f, 0.28f, 0.3f}};
  for (int i = 0; i < 20; ++i) {
    const float a0 = -1.1f + i * 0.11f, a1 = a0 + 0.105f;
    const float r = 7.2f;
    mb.glow = true;
    mb.color = banners[i % 5];
    const Vec3 p0(std::sin(a0) * r, 0, std::cos(a0) * r), p1(std::sin(a1) * r, 0, std::cos(a1) * r);
    mb.Quad(p0, p0 + Vec3(0, 0.7f, 0), p1 + Vec3(0, 0.7f, 0), p1);
    mb.glow = false;
  }
  // The bowl: curved tiers packed with people, in two decks.
  Crowd(mb, rng, -9.5f, 9.5f, 7.4f, 0.75f, 12, 0.45f, 0.33f, 0.26f, Color(0.35f, 0.38f, 0.48f), shirts, 1.f, 0.95f);
  mb.color = Color(0.16f, 0.17f, 0.24f);
  {
    // The balcony front between the decks.
    const float r = 7.4f + 12 * 0.45f, y = 0.75f + 12 * 0.33f;
    for (int s = 0; s < 24; ++s) {
      const float a0 = -1.25f + 2.5f * s / 24, a1 = -1.25f + 2.5f * (s + 1) / 24;
      const Vec3 p0(std::sin(a0) * r, y, std::cos(a0) * r), p1(std::sin(a1) * r, y, std::cos(a1) * r);
      mb.Quad(p0, p0 + Vec3(0, 0.8f, 0), p1 + Vec3(0, 0.8f, 0), p1);
    }
  }
  Crowd(mb, rng, -16, 16, 13.4f, 5.6f, 12, 0.5f, 0.42f, 0.32f, Color(0.3f, 0.33f, 0.42f), shirts, 1.f, 0.9f);
  // Roof rim with floodlights.
  {
    const float r = 20.f, y = 11.f;
    for (int s = 0; s < 24; ++s) {
      const float a0 = -1.2f + 2.4f * s / 24, a1 = -1.2f + 2.4f * (s + 1) / 24;
      const Vec3 p0(std::sin(a0) * r, y, std::cos(a0) * r), p1(std::sin(a1) * r, y, std::cos(a1) * r);
      mb.color = Color(0.85f, 0.87f, 0.92f);
      mb.Quad(p0, p0 + Vec3(0, 1.2f, 0), p1 + Vec3(0, 1.2f, 0), p1);
      if (s % 3 == 1) {
        mb.glow = true;
        mb.color = Color(1, 1, 0.95f);
        const Vec3 m = (p0 + p1) * 0.5f * 0.995f;
        mb.Quad(m + Vec3(-0.5f, 0.2f, 0), m + Vec3(-0.5f, 1.0f, 0), m + Vec3(0.5f, 1.0f, 0), m + Vec3(0.5f, 0.2f, 0));
        mb.glow = false;
      }
    }
  }
  // Two giant screens.
  for (float x : {-7.5f, 7.5f}) {
    mb.color = Color(0.08f, 0.08f, 0.1f);
    Front(mb, x - 2.2f, 12.6f, x + 2.2f, 15.4f, 18.5f);
    mb.glow = true;
    mb.color = Color(0.95f, 0.4f, 0.2f);
    Front(mb, x - 2.05f, 12.75f, x + 2.05f, 15.25f, 18.45f);
    mb.color = Color(1, 0.9f, 0.4f);
    Front(mb, x - 1.5f, 13.6f, x + 1.5f, 14.3f, 18.4f);
    mb.glow = false;
  }
}

}  // namespace

// Compares the name with the known ones in turn; the comma runs the void builder and then yields
// true. An unknown name returns false and leaves `out` untouched. Backdrops 0 to 4 are the rooms
// of levels 1 to 5, which is why entries 2 and 3 pass 3 and 4 to Arena.
bool BuildNamedMesh(const std::string& name, MeshData& out) {
  if (name == mesh::kBox) return PlainBox(out), true;
  if (name == mesh::kSphere) return PlainSphere(out), true;
  if (name == mesh::kCylinder) return PlainCylinder(out), true;
  if (name == mesh::kPlane) return PlainPlane(out), true;
  if (name == mesh::kFloorMat) return FloorMat(out), true;
  if (name == mesh::kGem) return Gem(out), true;
  if (name == mesh::kBeam) return Beam(out), true;
  if (name == mesh::kVault) return Vault(out), true;
  if (name == mesh::kBars) return Bars(out), true;
  if (name == mesh::kRings) return Rings(out), true;
  if (name == mesh::kPodium) return Podium(out), true;
  if (name == mesh::kJudgesTable) return JudgesTable(out), true;
  if (name == mesh::kBackdrops[0]) return SchoolGym(out), true;
  if (name == mesh::kBackdrops[1]) return ClubHall(out), true;
  if (name == mesh::kBackdrops[2]) return Arena(out, 3), true;
  if (name == mesh::kBackdrops[3]) return Arena(out, 4), true;
  if (name == mesh::kBackdrops[4]) return Stadium(out), true;
  return false;
}

}  // namespace render
