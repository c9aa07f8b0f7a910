#pragma once
// The game's desktop window: SDL2 with an OpenGL ES 2 context, portrait and resizable, and the
// renderer drawing the scene into it. Used by `tumble play` and by the frame benchmarks.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/scene.h"
#include "render/scene_renderer.h"

struct SDL_Window;

// Where the window opens and how large it is, in screen coordinates.
struct WindowPlacement {
  int width = static_cast<int>(platform::kReferenceWidth / 2), height = static_cast<int>(platform::kReferenceHeight / 2);
  std::optional<int> x, y;  // none: centred; a position off every display is centred too
  bool fullscreen = false;  // the whole of the desktop's screen
};

class GameWindow {
 public:
  GameWindow();
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Opens the window (logical size `width` x `height`) and starts the renderer; on failure
  // (also when the video system has only an off-screen or dummy driver, which show nothing)
  // returns false with the reason. `vsync` asks the display to pace the frames. With a placement:
  // opens at its size and position (centred when the position is off every display).
  bool Open(std::string* error, int width = static_cast<int>(platform::kReferenceWidth / 2),
            int height = static_cast<int>(platform::kReferenceHeight / 2), bool vsync = true);
  bool Open(std::string* error, const WindowPlacement& placement, bool vsync = true);
  // The window's size, position and fullscreen state now.
  WindowPlacement placement() const;
  // Fullscreen or maximized: a size the screen chose, not one to open at next time.
  bool filledByScreen() const;
  // Draws the scene into the back buffer if anything it shows changed since the last frame
  // drawn, or whatever changed with `force`; returns whether there is a new frame to present.
  bool Draw(const platform::Scene& scene, bool force = false);
  // Shows the back buffer.
  void Present();
  // Waits until everything drawn so far is on screen.
  void Finish();
  // Closes the window and lets go of the video system; nothing else may be called after.
  void Close();
  // Writes the canvas area of the frame just drawn as a PNG; false if it could not be written.
  bool Save(const std::string& path);
  // What the drawable shows of the canvas now (Scene::screen).
  platform::Screen screen() const;
  // A window position (logical pixels from the top left) as a canvas point (origin bottom left).
  platform::Vec2 ToCanvas(float wx, float wy) const;
  const render::FrameStats& stats() const;
  SDL_Window* sdl() const { return window_; }

 private:
  // Presents a frame drawn whole and learns from it whether the back buffer still holds the
  // last frame after it is presented; sets the renderer's target for the frames after it.
  void LearnSwap();
  int presented_ = 0;  // frames presented, counted up to the second
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool sdlStarted_ = false;
  std::unique_ptr<render::ProgramCache> programs_;  // used by the renderer: goes after it
  std::unique_ptr<render::SceneRenderer> renderer_;
};
