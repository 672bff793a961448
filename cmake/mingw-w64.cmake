# Cross build for 64-bit Windows with mingw-w64. Test executables run under
# Wine, which ctest and gtest_discover_tests use as the emulator. Everything
# is linked statically so valkaron.exe needs no DLLs beside it. The posix
# thread model is chosen because GoogleTest needs std::mutex; winpthreads
# is linked in statically like the rest.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VALKARON_MINGW_PREFIX x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${VALKARON_MINGW_PREFIX}-gcc-posix ${VALKARON_MINGW_PREFIX}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${VALKARON_MINGW_PREFIX}-g++-posix ${VALKARON_MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${VALKARON_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VALKARON_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(VALKARON_WINE NAMES wine wine64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VALKARON_WINE})
