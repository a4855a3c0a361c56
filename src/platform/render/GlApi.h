#pragma once

// The OpenGL entry points: libepoxy's loader on the desktop; in a browser WebGL 2,
// which is OpenGL ES 3.0 and comes with Emscripten's own headers.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace rf::gl {

// The kind and version (major * 10 + minor) of the current context.
#ifdef __EMSCRIPTEN__
inline bool IsDesktop() { return false; }
inline int Version() { return 30; }  // WebGL 2 is OpenGL ES 3.0
#else
inline bool IsDesktop() { return epoxy_is_desktop_gl(); }
inline int Version() { return epoxy_gl_version(); }
#endif

}  // namespace rf::gl
