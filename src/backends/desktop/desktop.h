#pragma once
// `tumble play`: the game in a desktop window (SDL2 with an OpenGL ES 2 context), a backend as
// backends/headless/backend.h says.
#include <string>

struct PlayOptions {
  std::string dataDir;         // the persistent data folder; empty: $XDG_DATA_HOME/tumble or ~/.local/share/tumble
  std::string scriptPath;      // plays a `tumble sim` script in the window, then closes the game
  bool fast = false;           // the script's frames as fast as they draw, not at the game's frame rate
  std::string screenshotsDir;  // PNGs of `shot NAME` and the screenshot keys go here, not the data folder
  bool exitAfterFirstFrame = false;  // closes the game once the first frame is on screen (start-up measurements)
  int width = 0, height = 0;         // --window WxH; 0: the size remembered from the last run, else 540 x 960
  bool fullscreen = false;           // fills the screen (the windowed size and position are kept for later)
};

// Runs the game in a window and returns the exit code: 0 when the player closes it, 2 when no
// display can be used (nothing is written to the data folder then) or a script failed, 128 and
// the signal's number when SIGINT or SIGTERM ended it (saved as at a close), 1 when its display
// went away (saved unless the game was stuck in its own work).
int RunDesktop(const PlayOptions& options);
