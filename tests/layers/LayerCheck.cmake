# SPDX-License-Identifier: GPL-3.0-or-later
# Builds every case of CASES ("name|header|fails" or "name|header|builds") in
# BUILD_DIR; a case that fails must fail because its header is out of reach.
foreach(row IN LISTS CASES)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 header)
  list(GET fields 2 outcome)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target layer_${name}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(FIND "${output}" "${header}: No such file or directory" missing)
  if(outcome STREQUAL "fails" AND (result EQUAL 0 OR missing EQUAL -1))
    message(SEND_ERROR "${name}: ${header} is within reach\n${output}")
  elseif(outcome STREQUAL "builds" AND NOT result EQUAL 0)
    message(SEND_ERROR "${name}: ${header} is out of reach\n${output}")
  else()
    message(STATUS "${name}: ${outcome} as it should")
  endif()
endforeach()
