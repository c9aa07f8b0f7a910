#pragma once
// Ends the windowed game on SIGINT or SIGTERM, or when its X display goes away, also while its
// loop is stuck where it cannot see them (in the GL driver, say).
//
// A signal asks the loop to quit as the window's close does (the game saves and ends). When the
// loop has not ended after the grace, or the display is gone (the loop cannot close a window
// without it), the watchdog ends the process itself: when the loop has let go of the game (it
// holds the game's mutex but while it draws, presents or waits), the game is quit on the
// watchdog's thread first, which saves it; otherwise it ends without saving. Either way the
// files stay whole, since every record is written aside and renamed into place.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

struct SDL_Window;

class QuitWatchdog {
 public:
  // How long a loop asked to quit may take before it counts as stuck.
  static constexpr std::chrono::seconds kGrace{3};

  // Takes over SIGINT and SIGTERM (unless they are ignored) for the watchdog's life; one
  // watchdog at a time.
  QuitWatchdog();
  // Gives the signals back; from here on the process ends as the caller decides.
  ~QuitWatchdog();
  QuitWatchdog(const QuitWatchdog&) = delete;
  QuitWatchdog& operator=(const QuitWatchdog&) = delete;

  // Watches the X display of `window` (nothing on another kind of display): when its connection
  // ends, the game is ended as above with exit code 1.
  void WatchDisplay(SDL_Window* window);
  // The signal that asked the game to quit; 0 while none did.
  int requested() const { return requested_.load(); }
  // The exit code for a game that quit on request (128 and the signal's number).
  int exitCode() const { return 128 + requested(); }
  // The game's mutex: the loop holds it whenever it runs the game, and lets go of it only to
  // draw, present or wait.
  std::timed_mutex& game() { return game_; }
  // From now on `save` quits the game should the watchdog have to end it (empty: nothing to
  // save). Called with game() held.
  void Guard(std::function<void()> save);

 private:
  // Waits for a signal or the display's end, then sees the game ended.
  void Watch();
  // Ends the process with `code`, after saving the game when it can.
  [[noreturn]] void EndStuckGame(int code, const std::string& why);

  std::atomic<int> requested_{0};
  std::atomic<int> displayFd_{-1};
  std::mutex mutex_;
  std::condition_variable ended_;  // the watchdog is going away
  bool stopping_ = false;
  std::timed_mutex game_;
  std::function<void()> save_;
  std::thread thread_;
};
