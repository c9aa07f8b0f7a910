#pragma once
// Draws the scene with OpenGL ES 2: the 3D view through the main camera (lit meshes, the posed
// gymnasts and figures, confetti, soft contact shadows), then the interface of every canvas on
// top. The reference-resolution canvas is scaled uniformly into the drawable and letterboxed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene.h"

namespace render {

// Where the canvas lies in the drawable, in GL's pixel convention (origin at the bottom left).
struct Viewport {
  int x = 0, y = 0, w = 1, h = 1;
  float scale = 1;  // drawable pixels per canvas unit
};
Viewport FitCanvas(int drawableWidth, int drawableHeight);
// A drawable pixel position (from the top left) as a canvas point with the origin at the bottom
// left, as platform::Input wants it. Points in the bars map outside the reference resolution.
platform::Vec2 CanvasPoint(const Viewport& vp, int drawableHeight, float px, float py);

struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int uiVertices = 0;
};

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Compiles the shaders and loads the font and icons; needs a current GL ES 2 (or WebGL 1)
  // context. On failure returns false with the reason in `error`.
  bool Init(std::string* error);
  // Draws one frame into the current framebuffer of the given size.
  void Draw(const platform::Scene& scene, int drawableWidth, int drawableHeight);
  // The canvas area of the frame just drawn: RGBA, rows top to bottom, opaque.
  std::vector<uint8_t> ReadPixels(int* width, int* height) const;

  const FrameStats& stats() const;
  const Viewport& viewport() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace render
