/*
 * Appends solid shapes to a mesh as vertices and triangle indices. Shape methods compute points
 * and outward normals in local space; AddVertex applies the transform and stamps on the current
 * colour, slot and bone; Triangle appends indices and settles their winding. The public state acts
 * like a pen: set it before a shape, and keep the transform unchanged between a shape's vertices
 * and its triangles. Round shapes note the vertex count first and index their grid from there.
 * Indices are 16 bits, so one mesh can address 65536 vertices.
 */
#include "render/mesh_data.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>

namespace render {

using platform::Vec2;
using platform::Vec3;

namespace {
constexpr float kPi = 3.14159265358979f;

uint8_t Byte(float v) {
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  return static_cast<uint8_t>(std::lround(v * 255.f));
}

// Two unit vectors perpendicular to `axis` and to each other.
void Basis(Vec3 axis, Vec3& u, Vec3& v) {
  // The reference switches when axis is near y, where the cross product would shrink towards zero.
  // As u x v points along axis, angles from u to v run counter-clockwise seen from its tip, which
  // the windings below rely on.
  const Vec3 ref = std::fabs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  u = glm::normalize(glm::cross(ref, axis));
  v = glm::cross(axis, u);
}
}  // namespace

uint16_t MeshBuilder::AddVertex(Vec3 p, Vec3 n) {
  const Vec3 wp = Vec3(transform * glm::vec4(p, 1.f));
  Vec3 wn(0);
  if (!glow) {
    // Normals take the inverse transpose so they stay perpendicular under uneven scaling; the
    // transform therefore has to be invertible. Stretching x by 2 turns the normal (1, 1, 0) into
    // (0.5, 1, 0) before normalising.
    const glm::mat3 nm = glm::inverseTranspose(glm::mat3(transform));
    wn = nm * n;
    const float len = glm::length(wn);
    // A zero normal falls back to up, since a zero length in the buffer means glowing.
    wn = len > 1e-6f ? wn / len : Vec3(0, 1, 0);
  }
  Vertex v{wp.x, wp.y, wp.z, wn.x, wn.y, wn.z, Byte(color.r), Byte(color.g), Byte(color.b),
           static_cast<uint8_t>(slot), static_cast<float>(bone)};
  out_.vertices.push_back(v);
  return static_cast<uint16_t>(out_.vertices.size() - 1);
}

void MeshBuilder::Triangle(uint16_t a, uint16_t b, uint16_t c) {
  // A mirroring transform turns the winding over; keep the outside counter-clockwise.
  if (glm::determinant(glm::mat3(transform)) < 0) std::swap(b, c);
  out_.indices.push_back(a);
  out_.indices.push_back(b);
  out_.indices.push_back(c);
}

void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, bool twoSided) {
  // The first three corners set the normal, so they must not lie on one line.
  const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
  uint16_t i0 = AddVertex(a, n), i1 = AddVertex(b, n), i2 = AddVertex(c, n), i3 = AddVertex(d, n);
  Triangle(i0, i1, i2);
  Triangle(i0, i2, i3);
  if (twoSided) {
    // The back needs its own vertices because its normals are opposite.
    i0 = AddVertex(a, -n), i1 = AddVertex(b, -n), i2 = AddVertex(c, -n), i3 = AddVertex(d, -n);
    Triangle(i0, i2, i1);
    Triangle(i0, i3, i2);
  }
}

void MeshBuilder::Box(Vec3 lo, Vec3 hi) {
  const Vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                     {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
  Quad(p[0], p[3], p[2], p[1]);  // -z
  Quad(p[4], p[5], p[6], p[7]);  // +z
  Quad(p[0], p[4], p[7], p[3]);  // -x
  Quad(p[1], p[2], p[6], p[5]);  // +x
  Quad(p[3], p[7], p[6], p[2]);  // +y
  Quad(p[0], p[1], p[5], p[4]);  // -y
}

int MeshBuilder::Segments(int asked, int least) const {
  if (detail >= 1) return asked;
  // At detail 0.5, 16 segments become 8; at 0.1 they would be 2, and a least of 4 raises that to
  // 4. The min keeps the result from exceeding what was asked.
  return std::max(std::min(asked, least), static_cast<int>(std::lround(static_cast<float>(asked) * detail)));
}

void MeshBuilder::Ellipsoid(Vec3 c, Vec3 r, int slices, int stacks) {
  slices = Segments(slices, 4);
  stacks = Segments(stacks, 2);
  const uint16_t base = static_cast<uint16_t>(out_.vertices.size());
  for (int i = 0; i <= stacks; ++i) {
    const float phi = kPi * static_cast<float>(i) / stacks;  // 0 at the top
    // One column more than slices: the last repeats the first position, so quad j can use j + 1
    // without wrapping.
    for (int j = 0; j <= slices; ++j) {
      const float th = 2 * kPi * static_cast<float>(j) / slices;
      const Vec3 unit(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
      // Dividing by the radii follows the ellipsoid's gradient, and AddVertex normalises it. No
      // radius may be zero.
      AddVertex(c + unit * r, unit / r);
    }
  }
  const int row = slices + 1;
  for (int i = 0; i < stacks; ++i)
    for (int j = 0; j < slices; ++j) {
      const uint16_t a = base + i * row + j, b = a + 1, d = a + row, e = d + 1;
      Triangle(a, b, e);
      Triangle(a, e, d);
    }
}

void MeshBuilder::Cylinder(Vec3 a, Vec3 b, float ra, float rb, int slices, bool caps) {
  slices = Segments(slices, 4);
  const Vec3 axis = glm::normalize(b - a);
  const float len = glm::length(b - a);
  Vec3 u, v;
  Basis(axis, u, v);
  // Tilts the side normals towards the narrower end: radii 2 and 1 over length 4 add 0.25 of the
  // axis.
  const float slope = (ra - rb) / len;
  const uint16_t base = static_cast<uint16_t>(out_.vertices.size());
  for (int j = 0; j <= slices; ++j) {
    const float th = 2 * kPi * static_cast<float>(j) / slices;
    const Vec3 dir = u * std::cos(th) + v * std::sin(th);
    const Vec3 n = glm::normalize(dir + axis * slope);
    AddVertex(a + dir * ra, n);
    AddVertex(b + dir * rb, n);
  }
  for (int j = 0; j < slices; ++j) {
    const uint16_t i0 = base + 2 * j, i1 = i0 + 1, i2 = i0 + 2, i3 = i0 + 3;
    Triangle(i0, i3, i1);
    Triangle(i0, i2, i3);
  }
  if (!caps) return;
  for (int end = 0; end < 2; ++end) {
    const Vec3 c = end ? b : a;
    const float r = end ? rb : ra;
    const Vec3 n = end ? axis : -axis;
    // Caps have their own vertices with axial normals, so the rim stays a hard edge.
    const uint16_t centre = AddVertex(c, n);
    const uint16_t ring = static_cast<uint16_t>(out_.vertices.size());
    for (int j = 0; j <= slices; ++j) {
      const float th = 2 * kPi * static_cast<float>(j) / slices;
      AddVertex(c + (u * std::cos(th) + v * std::sin(th)) * r, n);
    }
    for (int j = 0; j < slices; ++j) {
      if (end)
        Triangle(centre, ring + j, ring + j + 1);
      else
        Triangle(centre, ring + j + 1, ring + j);
    }
  }
}

void MeshBuilder::Capsule(Vec3 a, Vec3 b, float ra, float rb, int slices) {
  slices = Segments(slices, 4);
  const Vec3 axis = glm::normalize(b - a);
  Vec3 u, v;
  Basis(axis, u, v);
  // Rings from the far pole of `a` over the body to the far pole of `b`.
  const int half = slices / 3 + 1;
  struct RingSpec {
    Vec3 centre;
    float radius;
    Vec3 normalAxis;  // axial part of the normal
    float normalRadial;
  };
  std::vector<RingSpec> rings;
  for (int i = 0; i <= half; ++i) {
    const float phi = 0.5f * kPi * static_cast<float>(i) / half;  // 0 at the pole
    rings.push_back({a - axis * (ra * std::cos(phi)), ra * std::sin(phi), -axis * std::cos(phi), std::sin(phi)});
  }
  // The first ring here is b's equator and follows a's equator, so the strip between them forms
  // the body.
  for (int i = 0; i <= half; ++i) {
    const float phi = 0.5f * kPi * static_cast<float>(i) / half;
    rings.push_back({b + axis * (rb * std::sin(phi)), rb * std::cos(phi), axis * std::sin(phi), std::cos(phi)});
  }
  const uint16_t base = static_cast<uint16_t>(out_.vertices.size());
  for (const RingSpec& r : rings)
    for (int j = 0; j <= slices; ++j) {
      const float th = 2 * kPi * static_cast<float>(j) / slices;
      const Vec3 dir = u * std::cos(th) + v * std::sin(th);
      AddVertex(r.centre + dir * r.radius, r.normalAxis + dir * r.normalRadial);
    }
  const int row = slices + 1;
  for (size_t i = 0; i + 1 < rings.size(); ++i)
    for (int j = 0; j < slices; ++j) {
      const uint16_t p = base + static_cast<uint16_t>(i * row + j), q = p + 1, s = p + row, t = s + 1;
      Triangle(p, t, s);
      Triangle(p, q, t);
    }
}

void MeshBuilder::Torus(Vec3 c, Vec3 axis, float R, float r, int seg, int tube) {
  seg = Segments(seg, 6);
  tube = Segments(tube, 3);
  axis = glm::normalize(axis);
  Vec3 u, v;
  Basis(axis, u, v);
  const uint16_t base = static_cast<uint16_t>(out_.vertices.size());
  for (int i = 0; i <= seg; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / seg;
    const Vec3 radial = u * std::cos(a) + v * std::sin(a);
    for (int j = 0; j <= tube; ++j) {
      const float b = 2 * kPi * static_cast<float>(j) / tube;
      // This is a unit vector, so it serves both as the offset direction from the tube's centre
      // line and as the normal.
      const Vec3 n = radial * std::cos(b) + axis * std::sin(b);
      AddVertex(c + radial * R + n * r, n);
    }
  }
  const int row = tube + 1;
  for (int i = 0; i < seg; ++i)
    for (int j = 0; j < tube; ++j) {
      const uint16_t p = base + i * row + j, q = p + 1, s = p + row, t = s + 1;
      Triangle(p, t, q);
      Triangle(p, s, t);
    }
}

void MeshBuilder::Prism(const std::vector<Vec2>& poly, float z0, float z1) {
  const size_t n = poly.size();
  if (n < 3) return;
  // Caps: fans (the polygon is convex and counter-clockwise in x, y).
  {
    const uint16_t first = static_cast<uint16_t>(out_.vertices.size());
    for (const Vec2& p : poly) AddVertex({p.x, p.y, z1}, {0, 0, 1});
    // A fan from the first corner gives n - 2 triangles; the back cap reverses the order because
    // it faces -z.
    for (size_t i = 1; i + 1 < n; ++i) Triangle(first, first + i, first + i + 1);
    const uint16_t back = static_cast<uint16_t>(out_.vertices.size());
    for (const Vec2& p : poly) AddVertex({p.x, p.y, z0}, {0, 0, -1});
    for (size_t i = 1; i + 1 < n; ++i) Triangle(back, back + i + 1, back + i);
  }
  for (size_t i = 0; i < n; ++i) {
    const Vec2 p = poly[i], q = poly[(i + 1) % n];
    // Quad gives each side flat normals of its own; z1 must be above z0, or the faces turn
    // inwards.
    Quad({p.x, p.y, z0}, {q.x, q.y, z0}, {q.x, q.y, z1}, {p.x, p.y, z1});
  }
}

}  // namespace render
