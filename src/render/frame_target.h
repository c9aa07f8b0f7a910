#pragma once
// The offscreen target: a colour texture and a depth buffer of the drawable's size that frames are
// drawn into where the back buffer does not keep the last frame, so that a frame can draw only
// what changed over the one before. Each frame is then copied over the drawable to be shown.
#include <string>

#include "render/frame_record.h"
#include "render/gl.h"

namespace render {

class ProgramCache;

class FrameTarget {
 public:
  // Makes the target, of the drawable's size, the framebuffer drawn into. True when it was made
  // anew, holding nothing of the frames before.
  bool Bind(int width, int height);
  // Copies the target over the drawable, whose framebuffer it leaves bound. Its program is built
  // (through `programs` when given) at the first copy: a window whose back buffer is kept never
  // needs it. False, with the reason on standard error, when the program cannot be built: the
  // frame is not shown.
  bool Show(int width, int height, ProgramCache* programs, FrameStats& stats);
  // The target's framebuffer; 0 until the first Bind.
  GLuint framebuffer() const { return fbo_; }

 private:
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  GLuint program_ = 0;
  GLint sampler_ = -1;
  GLuint corners_ = 0;  // the drawable's corners, a vertex buffer
};

}  // namespace render
