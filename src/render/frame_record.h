#pragma once
// Everything one frame draws, recorded before anything is drawn: each draw of the 3D pass as the
// GPU is given it, and the interface's vertex batch. The record of the frame on screen and the
// record of the next are compared to find what changed (frame_changes.h); the passes then draw
// from the record.
#include <cstdint>
#include <vector>

#include "platform/scene.h"
#include "render/bounds.h"
#include "render/canvas_fit.h"
#include "render/mesh_data.h"
#include "render/ui_draw.h"

namespace render {

struct GpuMesh;

// What drawing a frame cost.
struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int uiVertices = 0;
  double uiShaded = 0;  // the interface's quads, in drawable pixels, over the drawable's (overlaps counted)
  bool drawn = false;  // whether the frame drew anything (false: nothing it shows changed)
  long pixels = 0;     // pixels drawn again
};

// Where a frame is drawn: the whole drawable, the reference screen in it, and what the drawable
// shows of the canvas.
struct FrameLayout {
  Viewport drawable;
  Viewport reference;
  platform::Screen screen;
};

// One draw of the 3D pass, as the GPU is given it.
struct DrawCmd {
  const GpuMesh* mesh = nullptr;  // null: the frame's confetti
  uint32_t firstBone = 0, boneCount = 0;
  uint32_t firstIndex = 0, indexCount = 0;  // confetti: its range of the frame's stream
  platform::Mat4 model{1.f};
  platform::Color t1, t2;
  platform::Color t3;  // the outfit's second colour, on the part `pattern` names (a Pattern of record/looks.h)
  float pattern = 0;
  float alpha = 1;
  bool twoSided = false;
  bool shadow = false;     // a contact shadow
  bool breathing = false;  // a body in its idle pose, which changes slowly
  Rect bounds;             // the pixels it can touch
  Box world;               // the space it takes in the world
};

// Everything one frame draws: compared with the frame on screen to find what changed.
struct FrameRecord {
  int width = 0, height = 0;
  bool camera = false;
  platform::Mat4 viewProj{1.f}, view{1.f};
  platform::Vec3 eye{0};
  platform::Color background;
  std::vector<DrawCmd> cmds;
  std::vector<platform::Mat4> bones;
  std::vector<Vertex> confettiVertices;
  std::vector<uint16_t> confettiIndices;
  UiBatch ui;
};

}  // namespace render
