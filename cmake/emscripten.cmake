# WebAssembly build with Debian's Emscripten (package emscripten, 3.1.x).
# Emscripten's JavaScript optimizer needs the acorn parser. Debian installs it
# (package node-acorn) among its global Node modules in /usr/share/nodejs,
# where Node itself does not look, so every compile and link, and every
# configure check, runs with NODE_PATH pointing there.
set(VALKARON_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "Emscripten's installation folder")
include(${VALKARON_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

find_path(VALKARON_NODE_MODULES acorn/package.json
  PATHS /usr/share/nodejs /usr/lib/nodejs /usr/lib/node_modules
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT VALKARON_NODE_MODULES)
  message(FATAL_ERROR "acorn not found: Emscripten's optimizer needs it (Debian: apt-get install node-acorn)")
endif()
set(ENV{NODE_PATH} ${VALKARON_NODE_MODULES})
set(VALKARON_NODE_ENV ${CMAKE_COMMAND} -E env NODE_PATH=${VALKARON_NODE_MODULES})
set(CMAKE_C_COMPILER_LAUNCHER ${VALKARON_NODE_ENV})
set(CMAKE_CXX_COMPILER_LAUNCHER ${VALKARON_NODE_ENV})
set(CMAKE_C_LINKER_LAUNCHER ${VALKARON_NODE_ENV})
set(CMAKE_CXX_LINKER_LAUNCHER ${VALKARON_NODE_ENV})

# The standard library that comes with Emscripten 3.1.x lacks std::bit_cast.
set(CMAKE_CXX_FLAGS_INIT "-include ${CMAKE_CURRENT_LIST_DIR}/emscripten_bit_cast.h")
