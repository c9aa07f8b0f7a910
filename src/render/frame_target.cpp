/*
 * Keeps a colour texture and a depth renderbuffer behind one framebuffer, so that pixels drawn in
 * one frame are still there for the next to draw over. Bind comes before the drawing and its
 * result says whether those pixels survived; Show then samples the texture onto framebuffer 0. The
 * GL names are made once and reused, and only their storage is replaced when the size changes.
 */
#include "render/frame_target.h"

#include <cstdio>
#include <cstring>

#include "render/program_cache.h"
#include "render/shaders.h"

namespace render {

bool FrameTarget::Bind(int w, int h) {
  const bool anew = !fbo_ || width_ != w || height_ != h;
  if (anew) {
    if (!fbo_) {
      glGenFramebuffers(1, &fbo_);
      glGenTextures(1, &color_);
      glGenRenderbuffers(1, &depth_);
    }
    width_ = w, height_ = h;
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter reads mipmaps, which this texture lacks, and ES 2 samples sizes
    // that are not powers of two only with clamped edges: without these settings the copy could
    // come out black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // The depth the window had: 24 bits where the driver has them.
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const bool deep = ext && std::strstr(ext, "GL_OES_depth24");
    glRenderbufferStorage(GL_RENDERBUFFER, deep ? 0x81A6 /* DEPTH_COMPONENT24_OES */ : GL_DEPTH_COMPONENT16, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  return anew;
}

bool FrameTarget::Show(int w, int h, ProgramCache* programs, FrameStats& stats) {
  if (!program_) {
    std::string why;
    program_ = BuildProgram(programs, "copy", shader::kCopyVertex, shader::kCopyFragment, {"aPos"}, &why);
    // On failure program_ stays 0, so the next call tries the build again.
    if (!program_) {
      std::fputs(("tumble: the frames are drawn whole, without the offscreen copy: " + why + "\n").c_str(), stderr);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return false;
    }
    sampler_ = glGetUniformLocation(program_, "uFrame");
    // In strip order: the first three corners make one triangle, the last three the other,
    // together covering clip space.
    static const float kCorners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &corners_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof kCorners, kCorners, GL_STATIC_DRAW);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, w, h);
  // Neither test is turned back on here, so later passes must set their own state. A scissor left
  // on would clip the copy.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(program_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_);
  glUniform1i(sampler_, 0);
  glBindBuffer(GL_ARRAY_BUFFER, corners_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glDisableVertexAttribArray(0);
  stats.drawCalls++;
  return true;
}

}  // namespace render
