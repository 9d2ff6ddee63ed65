# Runs CheckIncludes.cmake on a fixture tree that holds one wrong include
# (core/Bad.h including ui/seams/Clock.h) and one right one (ui/seams/Clock.h
# including core/Bad.h). Passes only if the checker fails, names the wrong
# include with its line, and leaves the right one alone: a checker that passes
# everything, or fails everything, is caught here.
#
#   cmake -DCHECKER=<CheckIncludes.cmake> -DFIXTURE_DIR=<fixture root> -P CheckCatchesWrongInclude.cmake

cmake_minimum_required(VERSION 3.25)

foreach(var CHECKER FIXTURE_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckCatchesWrongInclude: ${var} is not set")
  endif()
endforeach()

execute_process(
  COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${FIXTURE_DIR}" -P "${CHECKER}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(all "${out}${err}")
message("${all}")

if(result EQUAL 0)
  message(FATAL_ERROR "the checker passed a tree in which core includes ui/seams")
endif()
if(NOT all MATCHES "core/Bad\\.h:5: include \"ui/seams/Clock\\.h\" \\(layer core may not use ui/seams\\)")
  message(FATAL_ERROR "the checker failed without naming core/Bad.h:5 and its include of ui/seams/Clock.h")
endif()
if(all MATCHES "ui/seams/Clock\\.h:")
  message(FATAL_ERROR "the checker also named ui/seams/Clock.h, whose include of core is allowed")
endif()
