# Runs a table's generator and fails when its output differs from the
# table checked in. Called with -DPYTHON=... -DSCRIPT=... -DTABLE=... and, where the
# script takes them, -DARGS=... (a list).
execute_process(COMMAND ${PYTHON} ${SCRIPT} ${ARGS} OUTPUT_VARIABLE made RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} failed with status ${status}")
endif()
file(READ ${TABLE} kept)
if(NOT made STREQUAL kept)
  message(FATAL_ERROR "${TABLE} differs from what ${SCRIPT} writes; "
                      "run: python3 ${SCRIPT} ${ARGS} > ${TABLE}")
endif()
message(STATUS "${TABLE} is what ${SCRIPT} writes")
