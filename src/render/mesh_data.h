#pragma once
// Meshes on the CPU: the vertex layout shared with the shaders, and a builder of lit shapes.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

namespace render {

// Which colour multiplies a vertex's own colour when drawn.
enum class Slot : uint8_t {
  Fixed = 0,   // its own colour only
  Main = 128,  // times the main colour (materials[0], a gymnast's skin)
  Bottom = 192,  // the second colour, on the part of an outfit a bottom pattern recolours
  Top = 224,     // the second colour, on the part of an outfit a top pattern recolours
  Second = 255   // times the second colour (materials[1], a gymnast's outfit)
};

// One vertex: position, normal (zero length for an unlit, glowing surface), colour with the
// slot in alpha, and the bones that move it (0 for rigid meshes), packed by SkinBones.
struct Vertex {
  float px, py, pz;
  float nx, ny, nz;
  uint8_t r, g, b, slot;
  float bone;
};
static_assert(sizeof(Vertex) == 32);

// A vertex's bones as Vertex::bone holds them: `bone`, blended with `other` by `weight` (0..0.5)
// of it; every part a whole number the shader takes apart exactly.
inline float SkinBones(int bone, int other = 0, float weight = 0) {
  const int w = static_cast<int>(weight * 255.f + 0.5f);
  return static_cast<float>(bone + 32 * (other + 32 * w));
}
// The bone that moves a vertex most, the other one and its weight.
inline int MainBone(const Vertex& v) { return static_cast<int>(v.bone) % 32; }
inline int OtherBone(const Vertex& v) { return static_cast<int>(v.bone) / 32 % 32; }
inline float OtherWeight(const Vertex& v) { return static_cast<float>(static_cast<int>(v.bone) / 1024) / 255.f; }

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint16_t> indices;
};

// Appends shapes to a mesh under a current transform, colour, slot and bone.
class MeshBuilder {
 public:
  explicit MeshBuilder(MeshData& out) : out_(out) {}

  platform::Mat4 transform{1.f};
  platform::Color color{1, 1, 1, 1};
  Slot slot = Slot::Fixed;
  int bone = 0;  // one bone; SkinBones packs it as it is
  bool glow = false;  // unlit: drawn at full colour
  // Share of the round shapes' segments kept (1: as asked). A low-detail copy of a model
  // builds the same shapes with fewer segments, never fewer than a shape needs to stay round.
  float detail = 1;

  // A box between two corners.
  void Box(platform::Vec3 lo, platform::Vec3 hi);
  // A box centred on `c` with full extents `size`.
  void BoxC(platform::Vec3 c, platform::Vec3 size) { Box(c - size * 0.5f, c + size * 0.5f); }
  // An ellipsoid with semi-axes `radii`.
  void Ellipsoid(platform::Vec3 c, platform::Vec3 radii, int slices = 16, int stacks = 10);
  void Sphere(platform::Vec3 c, float r, int slices = 16, int stacks = 10) {
    Ellipsoid(c, {r, r, r}, slices, stacks);
  }
  // A truncated cone from `a` (radius ra) to `b` (radius rb), with end caps if asked.
  void Cylinder(platform::Vec3 a, platform::Vec3 b, float ra, float rb, int slices = 14, bool caps = true);
  // A tapered capsule: rounded ends of radius ra at `a` and rb at `b`.
  void Capsule(platform::Vec3 a, platform::Vec3 b, float ra, float rb, int slices = 12);
  // A ring around the axis `axis` through `c`: major radius R, tube radius r.
  void Torus(platform::Vec3 c, platform::Vec3 axis, float R, float r, int seg = 24, int tube = 8);
  // A flat quad with corners in order (counter-clockwise seen from its front); two-sided if asked.
  void Quad(platform::Vec3 a, platform::Vec3 b, platform::Vec3 c, platform::Vec3 d, bool twoSided = false);
  // A prism: the convex polygon `poly` (x, y, counter-clockwise) extruded from z0 to z1.
  void Prism(const std::vector<platform::Vec2>& poly, float z0, float z1);

  // Raw access for shapes that build their own triangles.
  uint16_t AddVertex(platform::Vec3 p, platform::Vec3 n);
  void Triangle(uint16_t a, uint16_t b, uint16_t c);

 private:
  int Segments(int asked, int least) const;
  MeshData& out_;
};

// Builds the mesh of a named static model (record/mesh_names.h); false if the name is unknown or is
// not a static model (the gymnasts, figures and confetti are built elsewhere).
bool BuildNamedMesh(const std::string& name, MeshData& out);

}  // namespace render
