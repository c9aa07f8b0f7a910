#pragma once
// `tumble play`: the game in a desktop window (SDL2 with an OpenGL ES 2 context).

// Runs `play [--data DIR] [--script FILE] [--screenshots DIR] [--exit-after-first-frame]`
// (argv[0] is "play") and returns the exit code:
//   --data DIR        the persistent data folder (default: $XDG_DATA_HOME/tumble, or
//                     ~/.local/share/tumble)
//   --script FILE     plays a `tumble sim` script in the window, frame by frame as fast as the
//                     window draws, then closes the game (exit code 2 if the script failed)
//   --screenshots DIR writes the PNGs of `shot NAME` and of the screenshot keys there instead
//                     of the data folder
//   --exit-after-first-frame  closes the game once the first frame is on screen (start-up
//                     measurements)
int RunDesktop(int argc, char** argv);
