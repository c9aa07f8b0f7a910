#pragma once
// OpenGL ES 2 for the renderer: the desktop's Mesa headers and emscripten's WebGL 1 share it.
#include <GLES2/gl2.h>
