# Cross build for 64-bit ARM Linux with Debian's aarch64 cross compiler.
# The program is linked statically (main/CMakeLists.txt); the tests link
# the cross C library dynamically. Both run under qemu-aarch64 (user-mode
# emulation), which ctest and gtest_discover_tests use as the emulator, with
# the cross C library's folder as the root of the dynamic loader.
# long double is IEEE binary128 there, so the extended type is the
# software one.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(VALKARON_CROSS_PREFIX aarch64-linux-gnu)
find_program(CMAKE_C_COMPILER NAMES ${VALKARON_CROSS_PREFIX}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${VALKARON_CROSS_PREFIX}-g++ REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${VALKARON_CROSS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(VALKARON_QEMU NAMES qemu-aarch64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VALKARON_QEMU} -L /usr/${VALKARON_CROSS_PREFIX})
