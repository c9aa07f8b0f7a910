#pragma once
// Meshes on the GPU: a built mesh uploaded into a vertex and an index buffer, with the extent of
// each bone's vertices (what a draw of it can touch is worked out from them), and the store that
// uploads each named model at its first use and the gymnasts' bodies at start.
#include <iterator>
#include <map>
#include <string>

#include "render/bounds.h"
#include "render/gl.h"
#include "render/mesh_data.h"
#include "render/rig.h"

namespace render {

struct GpuMesh {
  GLuint vbo = 0, ibo = 0;
  GLsizei count = 0;
  Box bones[kBoneCount];  // the vertices each bone moves, in the mesh's space (static meshes: all in bone 0)
};

// Uploads a mesh; an empty one gives a GpuMesh of no triangles and no buffers.
GpuMesh Upload(const MeshData& m);
// Binds the mesh's buffers and points the attributes 0..3 (position, normal, colour, bone) at
// its vertices.
void BindVertices(const GpuMesh& m);

// The meshes the 3D pass draws: each named model and each low-detail body uploaded at its first
// use, the gymnasts' full bodies made ahead (Prepare) and uploaded at start.
class MeshStore {
 public:
  // The share of segments a low-detail body keeps (MeshBuilder::detail).
  static constexpr float kLowDetail = 0.2f;

  // How many bodies Prepare makes: the gymnasts'.
  static constexpr int kPrepared = 2;
  // Builds gymnast `which`'s body (0 .. kPrepared - 1; one of them is on nearly every screen) on
  // the CPU alone, so it may run on another thread before the GL context exists.
  void Prepare(int which);
  // Uploads what Prepare built; needs the current GL context.
  void Upload();
  // The named static model (mesh_data.h's BuildNamedMesh); null for a name it does not know.
  const GpuMesh* Named(const std::string& name);
  // The body of a figure, the low-detail one when asked.
  const GpuMesh& Body(Figure figure, bool low);

 private:
  // The figures a gymnast can be, whose bodies are made before the first frame.
  static constexpr Figure kGymnasts[kPrepared] = {Figure::Male, Figure::Female};
  std::map<std::string, GpuMesh> named_;
  GpuMesh bodies_[3], lowBodies_[3];
  MeshData madeBodies_[std::size(kGymnasts)];  // by Figure, made by Prepare
};

}  // namespace render
