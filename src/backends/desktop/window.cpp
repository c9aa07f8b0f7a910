#include "backends/desktop/window.h"

#include <SDL2/SDL.h>

#include <vector>

#include "platform/png_writer.h"
#include "render/gl.h"

GameWindow::GameWindow() = default;

GameWindow::~GameWindow() {
  renderer_.reset();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_Quit();
}

bool GameWindow::Open(std::string* error, int width, int height, bool vsync) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    *error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  sdlStarted_ = true;
  // Touches are handled as touches; no mouse events are made up from them, nor touches from the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window_ = SDL_CreateWindow("Tumble", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    *error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    *error = std::string("cannot create an OpenGL ES 2 context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_SetSwapInterval(vsync ? 1 : 0);
  renderer_ = std::make_unique<render::SceneRenderer>();
  std::string why;
  if (!renderer_->Init(&why)) {
    *error = "the renderer cannot start: " + why;
    return false;
  }
  return true;
}

void GameWindow::Draw(const platform::Scene& scene) {
  int w, h;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  renderer_->Draw(scene, w, h);
}

void GameWindow::Present() { SDL_GL_SwapWindow(window_); }

void GameWindow::Finish() { glFinish(); }

bool GameWindow::Save(const std::string& path) {
  int w = 0, h = 0;
  const std::vector<uint8_t> px = renderer_->ReadPixels(&w, &h);
  return platform::WritePng(path, w, h, px.data());
}

platform::Vec2 GameWindow::ToCanvas(float wx, float wy) const {
  int ww, wh, dw, dh;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  const float sx = ww > 0 ? static_cast<float>(dw) / ww : 1.f, sy = wh > 0 ? static_cast<float>(dh) / wh : 1.f;
  return render::CanvasPoint(render::FitCanvas(dw, dh), dh, wx * sx, wy * sy);
}

const render::FrameStats& GameWindow::stats() const { return renderer_->stats(); }
