# Runs a table's generator and fails when its output differs from the
# table checked in. Called with -DTABLE=... and either -DPYTHON=...
# -DSCRIPT=... and, where the script takes them, -DARGS=... (a list), or
# -DPROGRAM=... (a generator compiled with the tests).
if(DEFINED PROGRAM)
  set(command ${PROGRAM})
else()
  set(command ${PYTHON} ${SCRIPT} ${ARGS})
endif()
execute_process(COMMAND ${command} OUTPUT_VARIABLE made RESULT_VARIABLE status)
list(JOIN command " " shown)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${shown} failed with status ${status}")
endif()
file(READ ${TABLE} kept)
if(NOT made STREQUAL kept)
  message(FATAL_ERROR "${TABLE} differs from what ${shown} writes; run: ${shown} > ${TABLE}")
endif()
message(STATUS "${TABLE} is what ${shown} writes")
