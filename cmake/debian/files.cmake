# What a Debian package needs besides the program and its manual page: the
# README, the copyright file in the machine-readable format, the changelog
# compressed, and for a statically linked program the lintian override that
# says why. The changelog's newest entry must name the project's version.
set(debian_dir ${CMAKE_CURRENT_LIST_DIR})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${debian_dir}/changelog ${debian_dir}/copyright)

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

file(STRINGS ${debian_dir}/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^valkaron \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "cmake/debian/changelog begins with \"${changelog_top}\": its newest entry "
                      "must be for version ${PROJECT_VERSION}")
endif()
find_program(VALKARON_GZIP gzip)
if(VALKARON_GZIP)
  set(changelog_gz ${PROJECT_BINARY_DIR}/changelog.gz)
  execute_process(COMMAND ${VALKARON_GZIP} -9 -n -c ${debian_dir}/changelog
                  OUTPUT_FILE ${changelog_gz} COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${changelog_gz} DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  install(FILES ${debian_dir}/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# The copyright file, with xterm.js's licence when the web page goes along.
set(copyright ${PROJECT_BINARY_DIR}/copyright)
file(READ ${debian_dir}/copyright text)
if(page_installed)
  file(READ ${VALKARON_PAGE_LICENSE_FILE} notice)
  string(STRIP "${notice}" notice)
  # Continuation lines begin with a blank; an empty line is " .".
  string(REPLACE "\n\n" "\n.\n" notice "${notice}")
  string(REPLACE "\n" "\n " notice "${notice}")
  string(APPEND text "\nFiles: valkaron.html\nCopyright: the xterm.js authors\n"
                     "Comment: The web page carries xterm.js, whose notice follows.\n"
                     "License: MIT\n ${notice}\n")
  install(FILES ${VALKARON_PAGE_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/valkaron
          RENAME valkaron.html)
endif()
file(CONFIGURE OUTPUT ${copyright} CONTENT "${text}" @ONLY)
install(FILES ${copyright} DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(VALKARON_STATIC_EXE AND NOT VALKARON_SANITIZE)
  install(FILES ${debian_dir}/lintian-overrides.static
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME valkaron)
endif()
