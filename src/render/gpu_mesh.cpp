/*
 * Turns meshes in memory into vertex and index buffers, with a box for each bone. The store fills
 * full-detail bodies in two steps, Prepare building the data and Upload sending it, while Named
 * and Body build whatever is still missing at first use and keep it. A count of 0 marks a mesh
 * that has nothing to draw.
 */
#include "render/gpu_mesh.h"

#include <algorithm>
#include <cstddef>

#include "render/body_mesh.h"

namespace render {

GpuMesh Upload(const MeshData& m) {
  GpuMesh g;
  if (m.indices.empty()) return g;
  // A vertex of two bones is in both their boxes: wherever the two move it, it stays between
  // the places each alone would, so within what the two boxes reach.
  for (const Vertex& v : m.vertices) {
    // Clamping keeps a stray bone number inside the array: -1 would widen the box of bone 0.
    g.bones[std::clamp(MainBone(v), 0, kBoneCount - 1)].Add({v.px, v.py, v.pz});
    if (OtherWeight(v) > 0) g.bones[std::clamp(OtherBone(v), 0, kBoneCount - 1)].Add({v.px, v.py, v.pz});
  }
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(Vertex)), m.vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &g.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint16_t)),
               m.indices.data(), GL_STATIC_DRAW);
  // Counts indices, not triangles: 12 triangles give 36.
  g.count = static_cast<GLsizei>(m.indices.size());
  return g;
}

// Each attribute pointer captures the array buffer bound at that moment, so the binding comes
// first. Enabling the arrays is left to the caller.
void BindVertices(const GpuMesh& m) {
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  const GLsizei st = sizeof(Vertex);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(Vertex, px)));
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(Vertex, nx)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, st, reinterpret_cast<void*>(offsetof(Vertex, r)));
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(Vertex, bone)));
}

void MeshStore::Prepare(int which) {
  const Figure f = kGymnasts[which];
  BuildBodyMesh(BuildOf(f), madeBodies_[static_cast<int>(f)], 1.f);
}

void MeshStore::Upload() {
  for (const Figure f : kGymnasts) {
    MeshData& made = madeBodies_[static_cast<int>(f)];
    bodies_[static_cast<int>(f)] = render::Upload(made);
    // The memory copy is dropped once the GPU has it. A figure not prepared uploads as empty, and
    // Body builds it later.
    made = {};
  }
}

const GpuMesh* MeshStore::Named(const std::string& name) {
  auto it = named_.find(name);
  // A name that could not be built stays stored with count 0, so asking again returns null without
  // another attempt.
  if (it != named_.end()) return it->second.count ? &it->second : nullptr;
  MeshData data;
  GpuMesh g;
  if (BuildNamedMesh(name, data)) g = render::Upload(data);
  auto& slot = named_[name];
  slot = g;
  return g.count ? &slot : nullptr;
}

const GpuMesh& MeshStore::Body(Figure f, bool low) {
  GpuMesh& g = (low ? lowBodies_ : bodies_)[static_cast<int>(f)];
  if (!g.count) {
    MeshData data;
    BuildBodyMesh(BuildOf(f), data, low ? kLowDetail : 1.f);
    g = render::Upload(data);
  }
  return g;
}

}  // namespace render
