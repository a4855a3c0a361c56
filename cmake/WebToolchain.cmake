# The browser build (tools/build-web): Emscripten's own CMake platform from the
# distribution's emscripten package. The libraries built for WebAssembly are under
# ROBOTFORMS_WEB_DEPS (see cmake/WebLibraries.cmake).
find_program(ROBOTFORMS_EMCC emcc REQUIRED)
get_filename_component(_emcc_real "${ROBOTFORMS_EMCC}" REALPATH)
get_filename_component(_emscripten_root "${_emcc_real}" DIRECTORY)
if(NOT EXISTS "${_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")
  set(_emscripten_root /usr/share/emscripten)
endif()
include("${_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")
