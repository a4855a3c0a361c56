# How the browser build of the game is linked (tools/build-web): WebGL 2 (OpenGL ES
# 3.0), a memory that grows, the IndexedDB file system for saves, and the content
# and the font packed into robotforms.data at the paths the game reads them from.
set(_font_dir /usr/share/fonts/truetype/dejavu)
target_link_options(robotforms PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  "--preload-file=${CMAKE_CURRENT_SOURCE_DIR}/content@/content"
  "--preload-file=${_font_dir}/DejaVuSans-Bold.ttf@${_font_dir}/DejaVuSans-Bold.ttf")
