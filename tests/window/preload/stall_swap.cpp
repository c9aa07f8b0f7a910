// Loaded before SDL (LD_PRELOAD) by the window's end tests: a GL driver that hangs. The window's
// swaps go through as usual until TUMBLE_STALL_AFTER of them; the next one never returns, as a
// driver spinning on a bad program would, and first leaves the file TUMBLE_STALL_NOTE to say so.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

extern "C" void SDL_GL_SwapWindow(void* window) {
  using Swap = void (*)(void*);
  static const auto real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  static const char* after = std::getenv("TUMBLE_STALL_AFTER");
  static long swaps = 0;
  if (after && ++swaps > std::atol(after)) {
    if (const char* note = std::getenv("TUMBLE_STALL_NOTE")) ::close(::open(note, O_WRONLY | O_CREAT, 0644));
    for (;;) ::pause();
  }
  real(window);
}
