# The WebAssembly builds of the program, both in build-web/:
#   valkaron.js + valkaron.wasm: the page's program, an ES module whose
#     factory (createValkaron) the page calls once per run. Its console waits
#     for typed lines through Asyncify; its files live in memory.
#   valkaron-node.js + valkaron-node.wasm: the same program for
#     `node valkaron-node.js`, with the standard streams and real files.
# Both programs: no Emscripten file system (the services hold the files),
# and the same memory.
set(valkaron_wasm_memory
  -sFILESYSTEM=0
  -sINITIAL_MEMORY=2MB
  -sALLOW_MEMORY_GROWTH=1
  -sTOTAL_STACK=512KB)

target_link_libraries(valkaron PRIVATE valkaron_sys_web)
target_link_options(valkaron PRIVATE
  -sENVIRONMENT=web
  -sMODULARIZE=1
  -sEXPORT_ES6=1
  -sEXPORT_NAME=createValkaron
  -sASYNCIFY=1
  -sASYNCIFY_STACK_SIZE=16384
  ${valkaron_wasm_memory})

add_executable(valkaron_node main.cpp)
target_link_libraries(valkaron_node PRIVATE valkaron_main valkaron_sys_node)
set_target_properties(valkaron_node PROPERTIES
  OUTPUT_NAME valkaron-node
  RUNTIME_OUTPUT_DIRECTORY ${VALKARON_OUTPUT_DIR})
# This Node fetches an asynchronously compiled module by URL, which fails for
# a file: the module is compiled synchronously.
target_link_options(valkaron_node PRIVATE
  -sENVIRONMENT=node
  -sWASM_ASYNC_COMPILATION=0
  ${valkaron_wasm_memory})
