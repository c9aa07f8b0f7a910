#include "backends/desktop/quit_watchdog.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

#include <X11/Xlib.h>

namespace {

// What wakes the watchdog, one byte each: a signal's number, or one of these.
constexpr unsigned char kStop = 100;         // the watchdog goes away
constexpr unsigned char kWatch = 101;        // a display to watch was set
constexpr unsigned char kDisplayLost = 102;  // Xlib found the display's connection broken

// The pipe the signal handler and Xlib's handler write to (one watchdog at a time).
int wakeRead = -1, wakeWrite = -1;
struct sigaction oldInt, oldTerm;
XIOErrorHandler oldIoHandler = nullptr;
Display* watched = nullptr;  // the watchdog's own connection to the window's display

void Wake(unsigned char what) {
  const int saved = errno;
  [[maybe_unused]] const ssize_t n = ::write(wakeWrite, &what, 1);
  errno = saved;
}

void OnSignal(int signal) { Wake(static_cast<unsigned char>(signal)); }

// Xlib ends the process once this returns: it never does, and the watchdog ends it instead.
int OnDisplayGone(Display*) {
  Wake(kDisplayLost);
  for (;;) ::pause();
}

}  // namespace

QuitWatchdog::QuitWatchdog() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return;  // no watchdog: the signals keep their defaults
  wakeRead = fds[0];
  wakeWrite = fds[1];
  ::fcntl(wakeWrite, F_SETFL, O_NONBLOCK);
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  // A signal ignored when the game started (a background job's SIGINT) stays ignored.
  for (auto [signal, old] : {std::pair{SIGINT, &oldInt}, std::pair{SIGTERM, &oldTerm}}) {
    ::sigaction(signal, nullptr, old);
    if (old->sa_handler != SIG_IGN) ::sigaction(signal, &action, nullptr);
  }
  // SDL would turn them into a quit event the stuck loop never reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  thread_ = std::thread([this] { Watch(); });
}

QuitWatchdog::~QuitWatchdog() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ended_.notify_all();
  Wake(kStop);
  thread_.join();
  ::sigaction(SIGINT, &oldInt, nullptr);
  ::sigaction(SIGTERM, &oldTerm, nullptr);
  if (watched) {
    XSetIOErrorHandler(oldIoHandler);
    XCloseDisplay(watched);
    watched = nullptr;
  }
  ::close(wakeRead);
  ::close(wakeWrite);
  wakeRead = wakeWrite = -1;
}

void QuitWatchdog::WatchDisplay(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!thread_.joinable() || watched || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return;
  // A connection of its own, never used: the window closes its connection as it goes, while this
  // one ends only with the display.
  watched = XOpenDisplay(DisplayString(info.info.x11.display));
  if (!watched) return;
  oldIoHandler = XSetIOErrorHandler(OnDisplayGone);
  displayFd_ = ConnectionNumber(watched);
  Wake(kWatch);
}

void QuitWatchdog::Guard(std::function<void()> save) {
  std::lock_guard lock(mutex_);
  save_ = std::move(save);
}

void QuitWatchdog::Watch() {
  for (;;) {
    // The display's connection is watched for its end only, never read: Xlib reads it.
    pollfd fds[2] = {{wakeRead, POLLIN, 0}, {displayFd_.load(), POLLRDHUP, 0}};
    if (::poll(fds, fds[1].fd >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].fd >= 0 && (fds[1].revents & (POLLRDHUP | POLLHUP | POLLERR)))
      EndStuckGame(1, "the display went away");
    unsigned char what = 0;
    if (!(fds[0].revents & POLLIN) || ::read(wakeRead, &what, 1) != 1 || what == kWatch) continue;
    if (what == kStop) return;
    if (what == kDisplayLost) EndStuckGame(1, "the display went away");
    // A signal: the loop quits as when the window closes, unless it is stuck.
    int none = 0;
    requested_.compare_exchange_strong(none, what);
    std::unique_lock lock(mutex_);
    if (ended_.wait_for(lock, kGrace, [this] { return stopping_; })) return;
    lock.unlock();
    EndStuckGame(exitCode(), "the game did not end within " + std::to_string(kGrace.count()) + " s of " +
                                 (what == SIGINT ? "SIGINT" : "SIGTERM"));
  }
}

void QuitWatchdog::EndStuckGame(int code, const std::string& why) {
  // A save that hangs as well still ends, by SIGALRM.
  ::signal(SIGALRM, SIG_DFL);
  ::alarm(static_cast<unsigned>(2 * kGrace.count()));
  const char* outcome = "it was ended without its progress since its last save (its files are whole)";
  if (game_.try_lock_for(kGrace)) {
    std::function<void()> save;
    {
      std::lock_guard lock(mutex_);
      save = save_;
    }
    if (save) save();
    outcome = save ? "it was saved and ended" : "it was ended";
  }
  std::fprintf(stderr, "tumble: %s; %s\n", why.c_str(), outcome);
  std::fflush(stderr);
  ::_exit(code);
}
