# valkaron_host_program(NAME SOURCE): a generator that runs on the build
# machine during the build. Natively it is an ordinary executable target;
# a cross build compiles it with the build machine's own compiler. Sets
# NAME_COMMAND (what a custom command runs) and NAME_DEPENDS (what it
# depends on) in the caller's scope.
function(valkaron_host_program name source)
  if(NOT CMAKE_CROSSCOMPILING)
    add_executable(${name} ${source})
    set(${name}_COMMAND ${name} PARENT_SCOPE)
    set(${name}_DEPENDS ${name} PARENT_SCOPE)
    return()
  endif()
  find_program(VALKARON_HOST_CXX NAMES c++ g++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
  set(program ${CMAKE_CURRENT_BINARY_DIR}/${name}-host)
  add_custom_command(
    OUTPUT ${program}
    COMMAND ${VALKARON_HOST_CXX} -std=c++20 -O1 -I${PROJECT_SOURCE_DIR} -MD -MF ${program}.d
            -o ${program} ${source}
    DEPENDS ${source}
    DEPFILE ${program}.d
    COMMENT "Building ${name} for the build machine"
    VERBATIM)
  set(${name}_COMMAND ${program} PARENT_SCOPE)
  set(${name}_DEPENDS ${program} PARENT_SCOPE)
endfunction()
