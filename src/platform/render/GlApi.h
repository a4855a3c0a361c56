#pragma once

// The OpenGL entry points: libepoxy's loader on the desktop; in a browser WebGL 2,
// which is OpenGL ES 3.0 and comes with Emscripten's own headers.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
