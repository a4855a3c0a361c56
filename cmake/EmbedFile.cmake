# Run as a script at build time: writes OUTPUT, a C++ source whose function
# rf::FUNCTION() returns the bytes of INPUT, so the program carries the shipped file
# as it stands. The source is rewritten only when the file changed.
file(READ "${INPUT}" content HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
get_filename_component(name "${INPUT}" NAME)
set(source "// Generated from ${name} by cmake/EmbedFile.cmake; do not edit.
#include <string_view>

namespace rf {
namespace {
// A trailing zero keeps the array from being empty; it is not part of the file.
const unsigned char kBytes[] = {${bytes}0};
}  // namespace

std::string_view ${FUNCTION}() {
    return {reinterpret_cast<const char*>(kBytes), sizeof kBytes - 1};
}

}  // namespace rf
")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
endif()
if(NOT "${previous}" STREQUAL "${source}")
  file(WRITE "${OUTPUT}" "${source}")
endif()
