#include "backends/desktop/window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>
#include <vector>

#include "platform/png_writer.h"
#include "render/gl.h"
#include "render/program_cache.h"

GameWindow::GameWindow() = default;

GameWindow::~GameWindow() {
  Close();
  if (sdlStarted_) SDL_Quit();
}

void GameWindow::Close() {
  renderer_.reset();
  programs_.reset();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  // The video system goes with its window; SDL itself (the sound may still be playing) goes
  // with this object.
  if (sdlStarted_ && SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GameWindow::Open(std::string* error, int width, int height, bool vsync) {
  WindowPlacement placement;
  placement.width = width;
  placement.height = height;
  return Open(error, placement, vsync);
}

namespace {

// Where the GL programs are kept between runs: the user's cache folder, this machine's alone
// (another machine's GL has other binaries). None without a home.
std::string ProgramFolder() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::string(xdg) + "/tumble/programs";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/tumble/programs";
  return "";
}

// A remembered position is used only when a good part of the window's title bar corner lands on
// a display that is still there: screens get unplugged and resolutions change between runs.
bool OnSomeDisplay(int x, int y, int width) {
  constexpr int kVisible = 64;
  const int displays = SDL_GetNumVideoDisplays();
  for (int i = 0; i < displays; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) != 0) continue;
    const int left = std::max(x, r.x), right = std::min(x + width, r.x + r.w);
    if (right - left >= std::min(kVisible, width) && y >= r.y && y + kVisible <= r.y + r.h) return true;
  }
  return false;
}

}  // namespace

bool GameWindow::Open(std::string* error, const WindowPlacement& placement, bool vsync) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    *error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  sdlStarted_ = true;
  // The font and icon images and the bodies need no GL: they are made while the window and the
  // context start, each in a thread of its own (joined on every way out of here). Not sooner:
  // alongside the video system's own start (which starts a helper process, looking for the
  // session bus) the threads cost more than they save.
  renderer_ = std::make_unique<render::SceneRenderer>();
  std::jthread prepare[render::SceneRenderer::kPrepareSteps];
  for (int step = 0; step < render::SceneRenderer::kPrepareSteps; ++step)
    prepare[step] = std::jthread([renderer = renderer_.get(), step] { renderer->PrepareStep(step); });
  // Without a display SDL falls back to drivers that draw nowhere: the game would run unseen.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    *error = std::string("no display was found (the video system offers only its \"") + driver + "\" driver)";
    return false;
  }
  // Touches are handled as touches; no mouse events are made up from them, nor touches from the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (placement.x && placement.y && OnSomeDisplay(*placement.x, *placement.y, placement.width)) {
    x = *placement.x;
    y = *placement.y;
  }
  // Never larger than the display's usable area (less its title bar): shrunk, keeping its shape.
  int width = placement.width, height = placement.height;
  SDL_Rect usable;
  if (!placement.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    constexpr int kTitleBar = 40;
    const double fit = std::min({1.0, static_cast<double>(usable.w) / std::max(width, 1),
                                 static_cast<double>(usable.h - kTitleBar) / std::max(height, 1)});
    if (fit < 1.0 && fit > 0.0) {
      width = std::max(1, static_cast<int>(width * fit));
      height = std::max(1, static_cast<int>(height * fit));
    }
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (placement.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Tumble", x, y, width, height, flags);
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
  for (std::jthread& piece : prepare) piece.join();
  if (const std::string folder = ProgramFolder(); !folder.empty()) {
    programs_ = std::make_unique<render::ProgramCache>(folder, SDL_GL_GetProcAddress);
    if (programs_->dropped())
      std::cerr << "tumble: the last start ended while the GL loaded its kept programs: they are built again\n";
  }
  std::string why;
  if (!renderer_->Init(&why, programs_.get())) {
    *error = "the renderer cannot start: " + why;
    return false;
  }
  // Until the second frame is presented it is not known whether the display keeps the back
  // buffer: the frames until then are drawn whole, into the back buffer.
  renderer_->SetTarget(render::SceneRenderer::Target::freshBackBuffer);
  return true;
}

void GameWindow::LearnSwap() {
  // A frame drawn whole tells: when a pixel of it is still in the back buffer after the swap, the
  // display copies the frame out and leaves it in place (the next frames draw only what changed
  // over it); otherwise they draw into an offscreen target. A black pixel tells nothing, since
  // an unused buffer may be black too: offscreen then.
  uint8_t before[4] = {}, after[4] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, before);
  SDL_GL_SwapWindow(window_);
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, after);
  const bool kept = (before[0] | before[1] | before[2]) != 0 && std::memcmp(before, after, sizeof before) == 0;
  renderer_->SetTarget(kept ? render::SceneRenderer::Target::keptBackBuffer : render::SceneRenderer::Target::offscreen);
}

WindowPlacement GameWindow::placement() const {
  WindowPlacement p;
  int x = 0, y = 0;
  SDL_GetWindowSize(window_, &p.width, &p.height);
  SDL_GetWindowPosition(window_, &x, &y);
  p.x = x;
  p.y = y;
  p.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  return p;
}

bool GameWindow::filledByScreen() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0;
}

bool GameWindow::Draw(const platform::Scene& scene, bool force) {
  int w, h;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return renderer_->Draw(scene, w, h, force);
}

void GameWindow::Present() {
  // The second frame, not the first: the first read of the drawable costs a few milliseconds,
  // better spent once the game is on screen.
  if (presented_ < 2 && ++presented_ == 2)
    LearnSwap();
  else
    SDL_GL_SwapWindow(window_);
  if (programs_) programs_->FrameShown();
}

void GameWindow::Finish() { glFinish(); }

bool GameWindow::Save(const std::string& path) {
  int w = 0, h = 0;
  const std::vector<uint8_t> px = renderer_->ReadPixels(&w, &h);
  return platform::WritePng(path, w, h, px.data());
}

platform::Screen GameWindow::screen() const {
  int dw, dh;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  return render::ScreenOf(dw, dh);
}

platform::Vec2 GameWindow::ToCanvas(float wx, float wy) const {
  int ww, wh, dw, dh;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  const float sx = ww > 0 ? static_cast<float>(dw) / ww : 1.f, sy = wh > 0 ? static_cast<float>(dh) / wh : 1.f;
  return render::CanvasPoint(render::FitCanvas(dw, dh), dh, wx * sx, wy * sy);
}

const render::FrameStats& GameWindow::stats() const { return renderer_->stats(); }
