#pragma once
// The body's one skin. Its shapes (tapered capsules and ellipsoids on the bones, posed in the
// bind pose) are joined by a smooth minimum of their distances, so that shoulders, elbows, hips and
// knees are one surface; the surface is polygonised once on a grid, cut along the edges of the
// outfit, its trim and pattern and the hair, and each vertex is weighted to its nearest one or two
// bones. The eyes, brows and mouth lie on the face, the ponytail hangs from its own bone.
#include <array>

#include "render/mesh_data.h"
#include "render/rig.h"

namespace render {

// The body's mesh in the bind pose's model space (rig.h's BindPose): skin in the main slot,
// the outfit in the second (its parts in Top and Bottom), hair, trim and face fixed. Spectators
// wear a shirt in the main slot and show their skin through the second. `detail` below 1 builds
// the same surface on a coarser grid, with about detail² of the triangles.
void BuildBodyMesh(const BodyBuild& build, MeshData& out, float detail = 1);

// Each bone of the bind pose taken back from model space to its own: a posed bone times it
// moves the body mesh's vertices.
std::array<platform::Mat4, kBoneCount> Unbind(const BodyBuild& build);

}  // namespace render
