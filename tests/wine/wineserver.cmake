# Run by ctest before the tests of the Windows build (TEST_INCLUDE_FILES):
# makes sure the Wine prefix exists and keeps one Wine server running for
# the whole test run, so that each test executable does not pay for
# starting the server and Wine's services anew. The server ends by itself
# 30 seconds after the last Wine process. Wine's services start here, with
# their output going nowhere, so that no test waits on them for its own.
if(NOT DEFINED ENV{WINEPREFIX} OR "$ENV{WINEPREFIX}" STREQUAL "")
  return()
endif()
find_program(VALKARON_WINESERVER wineserver)
find_program(VALKARON_WINE_FOR_TESTS wine)
if(NOT VALKARON_WINESERVER OR NOT VALKARON_WINE_FOR_TESTS)
  return()
endif()
if(NOT EXISTS "$ENV{WINEPREFIX}/system.reg")
  execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/make-prefix.sh" "$ENV{WINEPREFIX}"
                  INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
endif()
execute_process(COMMAND "${VALKARON_WINESERVER}" -p30
                INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
execute_process(COMMAND "${VALKARON_WINE_FOR_TESTS}" cmd /c exit
                INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
