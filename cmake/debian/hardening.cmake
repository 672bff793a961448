# Debian's hardening flags for the programs that go into the Debian
# packages, as dpkg-buildflags gives them with every hardening feature on
# (fortified string and memory functions, stack protector, read-only
# relocations bound at start). They go first on each command line: the
# build type's own -O and -g and the project's options, -ffp-contract=off
# among them, come after them and win. Flags that would change how the
# numerics round stop the configuration.
if(WIN32 OR EMSCRIPTEN)
  message(STATUS "Debian's hardening flags are for Linux programs: not used here")
  return()
endif()

find_program(VALKARON_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT VALKARON_DPKG_BUILDFLAGS)
  message(FATAL_ERROR "VALKARON_DEBIAN_HARDENING needs dpkg-buildflags (Debian: apt-get install dpkg-dev)")
endif()

# The flags of the program's architecture, which for a cross build is not
# the build machine's.
set(hardening_env DEB_BUILD_MAINT_OPTIONS=hardening=+all)
if(CMAKE_CROSSCOMPILING)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
    list(APPEND hardening_env DEB_HOST_ARCH=arm64)
  else()
    message(FATAL_ERROR "Debian's hardening flags: no Debian architecture known for ${CMAKE_SYSTEM_PROCESSOR}")
  endif()
endif()

foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${hardening_env} ${VALKARON_DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE hardening_${kind}
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  if(hardening_${kind} MATCHES "-Ofast|-ffast-math|-funsafe-math|-ffp-contract|-march=|-mfpmath|-ffloat-store|-fexcess-precision")
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} gives \"${hardening_${kind}}\", "
                        "which would change how the numerics round")
  endif()
endforeach()
message(STATUS "Debian's hardening flags: ${hardening_CPPFLAGS} ${hardening_CXXFLAGS} / ${hardening_LDFLAGS}")

# Directory variables, seen by every folder added after this one.
set(CMAKE_C_FLAGS "${hardening_CPPFLAGS} ${hardening_CFLAGS} ${CMAKE_C_FLAGS}")
set(CMAKE_CXX_FLAGS "${hardening_CPPFLAGS} ${hardening_CXXFLAGS} ${CMAKE_CXX_FLAGS}")
set(CMAKE_EXE_LINKER_FLAGS "${hardening_LDFLAGS} ${CMAKE_EXE_LINKER_FLAGS}")
