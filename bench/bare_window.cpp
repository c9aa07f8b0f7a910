// The floor for start-up and memory: an SDL2 window with an OpenGL ES 2 context, the same
// size and attributes as the game's, cleared once, shown, and closed.
//   bare_window             clears only
//   bare_window --triangle  also draws one triangle with the simplest shader: what drawing
//                           anything at all costs on top (a software GL compiles its first
//                           shader variant at the first draw)
//   bare_window --loop      clears and shows a frame 60 times a second until it is stopped:
//                           the floor for the CPU a window showing a game spends per minute
#include <SDL2/SDL.h>
#include <GLES2/gl2.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

void DrawOneTriangle() {
  const char* vs = "attribute vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }";
  const char* fs = "precision mediump float; void main() { gl_FragColor = vec4(1.0, 0.6, 0.2, 1.0); }";
  GLuint v = glCreateShader(GL_VERTEX_SHADER), f = glCreateShader(GL_FRAGMENT_SHADER);
  glShaderSource(v, 1, &vs, nullptr);
  glCompileShader(v);
  glShaderSource(f, 1, &fs, nullptr);
  glCompileShader(f);
  GLuint program = glCreateProgram();
  glAttachShader(program, v);
  glAttachShader(program, f);
  glBindAttribLocation(program, 0, "p");
  glLinkProgram(program);
  glUseProgram(program);
  static const float kTriangle[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.f, 0.5f};
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kTriangle);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace

int main(int argc, char** argv) {
  const bool triangle = argc > 1 && std::strcmp(argv[1], "--triangle") == 0;
  const bool loop = argc > 1 && std::strcmp(argv[1], "--loop") == 0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("Tumble", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(1);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  glClearColor(0.1f, 0.1f, 0.15f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (triangle) DrawOneTriangle();
  SDL_GL_SwapWindow(window);
  // Paced the way the game paces itself: a deadline per frame, one period after the last.
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
  auto deadline = Clock::now();
  for (bool running = loop; running;) {
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) running = false;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    const auto now = Clock::now();
    deadline = deadline + period < now ? now + period : deadline + period;
    std::this_thread::sleep_until(deadline);
  }
  glFinish();
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
