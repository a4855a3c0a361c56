# The libraries of the browser build, as tools/build-web left them under
# ROBOTFORMS_WEB_DEPS, given the same target and variable names as the desktop's
# find_package and pkg-config results, so the rest of CMakeLists.txt is one for both.
if(NOT ROBOTFORMS_WEB_DEPS)
  message(FATAL_ERROR "the browser build needs ROBOTFORMS_WEB_DEPS (run tools/build-web)")
endif()
set(_deps "${ROBOTFORMS_WEB_DEPS}")
set(_lib "${_deps}/lib")

function(robotforms_web_target name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${arg_LIBS}"
    INTERFACE_COMPILE_OPTIONS "${arg_OPTIONS}")
endfunction()

robotforms_web_target(PkgConfig::SQLITE3 INCLUDES "${_deps}/include" LIBS "${_lib}/libsqlite3.a")
robotforms_web_target(PkgConfig::SDL2 INCLUDES "${_deps}/include/SDL2" LIBS "${_lib}/libSDL2.a")
# WebGL needs no loader: Emscripten's GLES3 headers stand in for libepoxy.
robotforms_web_target(PkgConfig::EPOXY)
# The stb headers (screenshots) sit under include/stb.
robotforms_web_target(PkgConfig::IMGUI INCLUDES "${_deps}/include/imgui;${_deps}/include"
  LIBS "${_lib}/libimgui.a;${_lib}/libstb.a")
robotforms_web_target(fmt::fmt INCLUDES "${_deps}/include" OPTIONS "-DFMT_HEADER_ONLY=1")
robotforms_web_target(glm::glm INCLUDES "${_deps}/include")
robotforms_web_target(nlohmann_json::nlohmann_json INCLUDES "${_deps}/include")

set(BULLET_INCLUDE_DIRS "${_deps}/include/bullet")
set(BULLET_LIBRARIES "${_lib}/libBulletDynamics.a;${_lib}/libBulletCollision.a;${_lib}/libLinearMath.a")
if(ROBOTFORMS_NAVIGATION)
  set(RECAST_INCLUDE_DIR "${_deps}/include/recastnavigation")
  set(RECAST_LIB "${_lib}/libRecast.a")
  set(DETOUR_LIB "${_lib}/libDetour.a")
  set(DETOUR_CROWD_LIB "${_lib}/libDetourCrowd.a")
else()
  set(RECAST_INCLUDE_DIR "")
  set(RECAST_LIB "")
  set(DETOUR_LIB "")
  set(DETOUR_CROWD_LIB "")
endif()

# Headers the distribution's Emscripten lacks in their C++20 form.
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/web-include")
# Its compiler finds the coroutine types of web-include/coroutine in std::experimental
# and says, once per file, that a later LLVM drops them: true, and nothing to do here.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# No -fexceptions: the game reads its content without exceptions, and Emscripten's
# exception catching wraps calls in JavaScript frames that give back the C stack when
# the main loop is handed to the browser, the stack that the running game lives on.
