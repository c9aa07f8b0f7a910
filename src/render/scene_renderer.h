#pragma once
// Draws the scene with OpenGL ES 2: the 3D view through the main camera (lit meshes, the posed
// gymnasts and figures, confetti, soft contact shadows: scene_pass.h), then the interface of
// every canvas on top (interface_pass.h). Both fill the whole drawable, the reference screen
// fitted into it (canvas_fit.h). A frame is recorded before it is drawn and compared with the
// frame on screen (frame_changes.h), so that only what changed is drawn again, over the last
// frame where the back buffer keeps it and otherwise in an offscreen target (frame_target.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "render/canvas_fit.h"
#include "render/frame_record.h"
#include "render/ui_draw.h"

namespace render {

class ProgramCache;

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Makes on the CPU alone what Init uploads: the font's image and the gymnasts' bodies (the
  // icons are rasterised as they are first drawn). Needs no GL context, so it may run on another
  // thread while the window and its context are being made. Init does it otherwise.
  void Prepare();
  // Prepare in pieces, for a caller that hands them out a task each (a page, whose tasks should
  // stay short) or makes them side by side: piece `step` of kPrepareSteps, the font's image and
  // then each gymnast's body. Each piece is made once; Prepare makes the ones not made yet.
  static constexpr int kPrepareSteps = 3;
  void PrepareStep(int step);
  // Builds the shaders (through `programs`, when given, which may have them built already) and
  // uploads the font and the bodies; needs a current GL ES 2 (or WebGL 1) context. On failure returns
  // false with the reason in `error`. `programs` is used until the renderer goes.
  bool Init(std::string* error, ProgramCache* programs = nullptr);
  // Draws one frame into the current framebuffer of the given size, if anything it shows
  // changed: only the areas that changed, over the frame before, and a body breathing in its
  // idle pose at half the rate. Returns whether it drew (and so whether there is a new frame
  // to present); `force` draws the whole frame whatever changed.
  //
  // What changed is found by comparison: the renderer records every draw of the frame (mesh,
  // bone matrices, colours, the interface's vertices) before it draws, and keeps the record of
  // the frame on screen. A component changes what is drawn by changing what the renderer reads
  // (a transform, a material, a text, an alpha, an animator's clip and time): nothing else has to
  // be told, and nothing that changes can be missed.
  bool Draw(const platform::Scene& scene, int drawableWidth, int drawableHeight, bool force = false);
  // Where frames are drawn. A frame can draw only what changed when the last frame is still in
  // the buffer it draws into: the back buffer, where the display keeps it between frames (a
  // copying swap); otherwise an offscreen target, copied to the drawable each frame (the
  // default). A browser's drawing buffer is fresh every frame: a changed frame is drawn whole.
  enum class Target { offscreen, keptBackBuffer, freshBackBuffer };
  void SetTarget(Target target);
  // Hands what has been drawn to the GPU now, rather than when the frame is shown: a WebGL over
  // Vulkan keeps a frame's drawing until its render pass ends, which showing the frame does. A
  // page whose canvas is hidden lets the GPU work through the frames it draws there meanwhile.
  void Submit();
  // The frame just drawn: RGBA, rows top to bottom, opaque.
  std::vector<uint8_t> ReadPixels(int* width, int* height) const;

  // The texts and buttons the interface would draw now in a drawable of that size, with the sizes
  // they are drawn at (UiPainter::Paint); draws nothing.
  std::vector<LaidOut> LaidOutItems(const platform::Scene& scene, int drawableWidth, int drawableHeight);

  const FrameStats& stats() const;
  const Viewport& viewport() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace render
