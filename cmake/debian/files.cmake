# What a Debian package needs besides the program and its manual page: the
# README, the copyright file in the machine-readable format, the changelog
# compressed, the program stripped as Debian strips it, and lintian's
# overrides, each with its reason (a statically linked program, the web page
# outside usr/share/doc). The changelog's newest entry must name the
# project's version.
set(debian_dir ${CMAKE_CURRENT_LIST_DIR})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${debian_dir}/changelog ${debian_dir}/copyright ${debian_dir}/lintian-overrides.static
             ${debian_dir}/lintian-overrides.page ${PROJECT_SOURCE_DIR}/LICENSE)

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

# The copyright file: the project under the Expat licence (LICENSE), and
# when the web page goes along, xterm.js in it under its MIT licence. Each
# licence text is taken from its notice, below the copyright lines.
# debian_licence(OUT NOTICE_FILE): OUT_COPYRIGHT the notice's copyright
# holders as continuation lines, OUT_TEXT its licence text as a field's
# continuation (a blank first on every line, an empty line as " .").
function(debian_licence out file)
  file(READ ${file} notice)
  string(FIND "${notice}" "Permission is hereby granted" begin)
  if(begin LESS 0)
    message(FATAL_ERROR "${file} is not the MIT licence's notice")
  endif()
  string(SUBSTRING "${notice}" ${begin} -1 licence)
  string(STRIP "${licence}" licence)
  string(REPLACE "\n\n" "\n.\n" licence "${licence}")
  string(REPLACE "\n" "\n " licence "${licence}")
  set(${out}_TEXT " ${licence}" PARENT_SCOPE)
  set(holders "")
  string(SUBSTRING "${notice}" 0 ${begin} head)
  string(REGEX MATCHALL "Copyright[^\n]*" lines "${head}")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^Copyright +(\\([cC]\\) +)?" "" line "${line}")
    string(APPEND holders "\n ${line}")
  endforeach()
  set(${out}_COPYRIGHT "${holders}" PARENT_SCOPE)
endfunction()

set(copyright ${PROJECT_BINARY_DIR}/copyright)
file(READ ${debian_dir}/copyright text)
debian_licence(expat ${PROJECT_SOURCE_DIR}/LICENSE)
if(page_installed)
  debian_licence(xterm ${VALKARON_PAGE_LICENSE_FILE})
  string(APPEND text "\nFiles: valkaron.html\nCopyright: 2026 the VALKARON developers${xterm_COPYRIGHT}\n"
                     "License: Expat and MIT\n"
                     "Comment: The web page holds the program and its terminal, xterm.js with its\n"
                     " fit add-on, which come under the MIT licence.\n")
  install(FILES ${VALKARON_PAGE_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/valkaron
          RENAME valkaron.html)
endif()
string(APPEND text "\nLicense: Expat\n${expat_TEXT}\n")
if(page_installed)
  string(APPEND text "\nLicense: MIT\n${xterm_TEXT}\n")
endif()
file(CONFIGURE OUTPUT ${copyright} CONTENT "${text}" @ONLY)
install(FILES ${copyright} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The program stripped as Debian's packaging tools strip it: without the
# compilers' notes, which `strip` alone leaves.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VALKARON_INSTALL_BINDIR}/$<TARGET_FILE_NAME:valkaron>\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")

# lintian's overrides, each with its reason.
set(overrides "")
if(VALKARON_STATIC_EXE AND NOT VALKARON_SANITIZE)
  file(READ ${debian_dir}/lintian-overrides.static part)
  string(APPEND overrides "${part}")
endif()
if(page_installed)
  file(READ ${debian_dir}/lintian-overrides.page part)
  string(APPEND overrides "${part}")
endif()
if(overrides)
  set(overrides_file ${PROJECT_BINARY_DIR}/lintian-overrides)
  file(WRITE ${overrides_file} "${overrides}")
  install(FILES ${overrides_file} DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME valkaron)
endif()
