# Cross-build for 64-bit ARM (the processor of the phones the game is for) with
# Debian's aarch64-linux-gnu compilers and the arm64 libraries of a multiarch
# install (tools/debian-packages-arm64.txt). Binaries run under qemu-user, so
# CTest and the tests that start the game go through the emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Headers and libraries of the target only; programs (cmake's own helpers) of the host.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config of the target")

# Without -L: the arm64 libc of the multiarch install is found through its own
# loader; mixing in the cross package's sysroot makes forked children spin.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
