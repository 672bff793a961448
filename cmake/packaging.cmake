# Packages of the program alone, made by CPack from the install rules, so
# that what `cmake --install` puts in place is what ships:
#  - the Windows build: a zip of valkaron.exe, MSGRT.EER, README.txt and
#    LICENSE.txt (the README and the licence with CR LF line ends) in one
#    folder;
#  - elsewhere: a Debian package with the program in usr/bin, its manual
#    page, and the README, the copyright file and the changelog in
#    usr/share/doc/valkaron, and lintian's overrides with their reasons; its
#    program built with Debian's hardening flags where
#    VALKARON_DEBIAN_HARDENING is on (the package preset).
# With VALKARON_PAGE_FILE set the web page goes along: valkaron.html in
# usr/share/valkaron, or beside valkaron.exe with xterm.js's licence notice.
# Every build folder has a CPack configuration of its own. The configure
# presets named in VALKARON_PACKAGE_PRESETS (cross builds) are built as well,
# each in a folder of that name inside this one with tests and benchmarks
# off, and the package presets point CPack at their configurations.

set(VALKARON_PAGE_FILE "" CACHE FILEPATH
    "The self-contained web page (valkaron.html) to install with the program; none when empty")
set(VALKARON_PAGE_LICENSE_FILE ${PROJECT_SOURCE_DIR}/node_modules/@xterm/xterm/LICENSE CACHE FILEPATH
    "xterm.js's licence notice, which goes with the web page")
# The copyright file names the maintainer as the upstream contact.
set(VALKARON_PACKAGE_MAINTAINER "VALKARON developers <valkaron@example.org>"
    CACHE STRING "Maintainer of the packages (name <address>)")
set(VALKARON_PACKAGE_HOMEPAGE "" CACHE STRING
    "The project's home page, the Debian package's Homepage field; none when empty")

set(page_installed FALSE)
if(VALKARON_PAGE_FILE AND EXISTS ${VALKARON_PAGE_FILE})
  if(NOT EXISTS ${VALKARON_PAGE_LICENSE_FILE})
    message(FATAL_ERROR "The page ${VALKARON_PAGE_FILE} carries xterm.js, whose licence notice "
                        "${VALKARON_PAGE_LICENSE_FILE} is missing (set VALKARON_PAGE_LICENSE_FILE)")
  endif()
  set(page_installed TRUE)
endif()

if(WIN32)
  foreach(text README.md LICENSE)
    get_filename_component(name ${text} NAME_WE)
    file(READ ${PROJECT_SOURCE_DIR}/${text} content)
    string(REGEX REPLACE "\r?\n" "\r\n" content "${content}")
    file(WRITE ${PROJECT_BINARY_DIR}/${name}.txt "${content}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${text})
    install(FILES ${PROJECT_BINARY_DIR}/${name}.txt DESTINATION .)
  endforeach()
  if(page_installed)
    install(FILES ${VALKARON_PAGE_FILE} DESTINATION . RENAME valkaron.html)
    install(FILES ${VALKARON_PAGE_LICENSE_FILE} DESTINATION . RENAME xterm-LICENSE.txt)
  endif()
else()
  include(${CMAKE_CURRENT_LIST_DIR}/debian/files.cmake)
endif()

set(CPACK_PACKAGE_NAME valkaron)
set(CPACK_PACKAGE_VENDOR "VALKARON developers")
set(CPACK_PACKAGE_CONTACT "${VALKARON_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "numerical-methods exercise: find the seven roots of a function")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "VALKARON is a console program for a numerical-methods exercise. A fixed\n"
  "function has seven real roots between -3.5 and 4. In seven stages the\n"
  "player types an interval and a guess; the program computes the root with\n"
  "Newton's method, bisection and a third method of the stage, and accepts\n"
  "it when the three agree. The roots become coordinate sets written to a\n"
  "file.")
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION education)
  if(VALKARON_PACKAGE_HOMEPAGE)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VALKARON_PACKAGE_HOMEPAGE}")
  endif()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The architecture of the program, which for a cross build is not the
  # build machine's.
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  endif()
endif()

include(CPack)

set(VALKARON_PACKAGE_PRESETS "" CACHE STRING
    "Configure presets whose program is also built here, each with a CPack configuration")
if(VALKARON_PACKAGE_PRESETS)
  include(ExternalProject)
endif()

# What each cross build's toolchain file looks for, as "program|program...
# : Debian package" pairs. Everything missing is named at once, here, before
# anything is built: inside the sub-build CMake would stop much later, with
# words about the compiler and the make program that hide the cause.
set(needs_windows
    "x86_64-w64-mingw32-g++-posix|x86_64-w64-mingw32-g++:g++-mingw-w64-x86-64"
    "wine|wine64:wine")
set(needs_aarch64
    "aarch64-linux-gnu-g++:g++-aarch64-linux-gnu"
    "qemu-aarch64|qemu-aarch64-static:qemu-user")
set(missing_packages "")
foreach(preset IN LISTS VALKARON_PACKAGE_PRESETS)
  foreach(need IN LISTS needs_${preset})
    string(REPLACE ":" ";" need "${need}")
    list(GET need 0 programs)
    list(GET need 1 package)
    string(REPLACE "|" ";" programs "${programs}")
    unset(found)
    find_program(found NAMES ${programs} NO_CACHE)
    if(NOT found)
      list(APPEND missing_packages ${package})
    endif()
  endforeach()
endforeach()
if(missing_packages)
  list(REMOVE_DUPLICATES missing_packages)
  list(JOIN missing_packages " " missing_packages)
  # The leading blank keeps CMake from wrapping the line.
  message(FATAL_ERROR " The cross builds (${VALKARON_PACKAGE_PRESETS}) need packages that are "
                      "missing; on Debian: apt-get install ${missing_packages}")
endif()
foreach(preset IN LISTS VALKARON_PACKAGE_PRESETS)
  ExternalProject_Add(package_${preset}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${PROJECT_BINARY_DIR}/${preset}
    CONFIGURE_COMMAND ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR> --preset ${preset}
                      -DVALKARON_TESTS=OFF -DVALKARON_BENCH=OFF -DVALKARON_PACKAGE_PRESETS=
                      -DVALKARON_BUILTIN_ERROR_TEXT=${VALKARON_BUILTIN_ERROR_TEXT}
                      -DVALKARON_DEBIAN_HARDENING=${VALKARON_DEBIAN_HARDENING}
                      -DVALKARON_PACKAGE_MAINTAINER=${VALKARON_PACKAGE_MAINTAINER}
                      -DVALKARON_PACKAGE_HOMEPAGE=${VALKARON_PACKAGE_HOMEPAGE}
                      -DVALKARON_PAGE_FILE=${VALKARON_PAGE_FILE}
                      -DVALKARON_PAGE_LICENSE_FILE=${VALKARON_PAGE_LICENSE_FILE}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR>
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    # After this build's own program, so that two builds never share the
    # processors.
    DEPENDS valkaron msgrt_eer)
endforeach()
