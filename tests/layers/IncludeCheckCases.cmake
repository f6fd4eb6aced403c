# SPDX-License-Identifier: GPL-3.0-or-later
# Runs CHECK (IncludeCheck.cmake) on every case of CASES ("rules|name|refused|reason"
# or "rules|name|allowed|"); a refused case must be refused for its reason.
cmake_minimum_required(VERSION 3.25)
foreach(row IN LISTS CASES)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 rules)
  list(GET fields 1 name)
  list(GET fields 2 outcome)
  list(GET fields 3 reason)
  execute_process(COMMAND ${CMAKE_COMMAND} -DRULES=${rules} -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX REPLACE "[ \n]+" " " output "${output}")
  string(FIND "${output}" "${reason}" said)
  if(outcome STREQUAL "refused" AND (result EQUAL 0 OR said EQUAL -1))
    message(SEND_ERROR "${name}: not refused, or not because it ${reason}\n${output}")
  elseif(outcome STREQUAL "allowed" AND NOT result EQUAL 0)
    message(SEND_ERROR "${name}: refused\n${output}")
  else()
    message(STATUS "${name}: ${outcome} as it should be")
  endif()
endforeach()
