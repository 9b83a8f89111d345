# Headers that most files include stay light: each, preprocessed alone with
# the project's include paths (`CXX -std=c++20 -E -P`), must stay within its
# budget of lines. A standard header pulled in for one declaration (<string>,
# <vector>, <functional>, <bit>) costs thousands of lines in every file.
# Runs as the test `house.header_budgets`:
#   cmake -DVEXA_ROOT=<source dir> -DCXX=<c++ compiler> -P cmake/HeaderBudgets.cmake
# HEADERS (header=budget;...) replaces the list below.
#
# Measured with g++ 12: model/mystring.h 923 lines, io/filescope.h 496,
# app/vexabase.h 3,058; each budget is about a quarter above.
#
# Each row of KEEP_OUT (header=included;...) names a header that the first
# must not bring in, however deep: the file kinds (io/iotypes.h) change with
# every new format and the mesh tools' records (meshops/meshops_types.h) with
# every new tool, the whole record of stored settings (app/settings.h) with
# every new setting, and whatever includes them rebuilds then, so the core
# header, which nearly every file includes, keeps them out.
if(NOT DEFINED HEADERS)
  set(HEADERS
    model/mystring.h=1150
    io/filescope.h=600
    app/vexabase.h=4000)
endif()
if(NOT DEFINED KEEP_OUT)
  set(KEEP_OUT app/vexabase.h=io/iotypes.h app/vexabase.h=meshops/meshops_types.h app/vexabase.h=app/settings.h)
endif()
set(vexa_heavy "")
foreach(row IN LISTS HEADERS)
  string(REGEX REPLACE "=.*" "" header "${row}")
  string(REGEX REPLACE ".*=" "" budget "${row}")
  execute_process(COMMAND ${CXX} -std=c++20 -E -P -x c++ -I${VEXA_ROOT}/src -I${VEXA_ROOT} ${VEXA_ROOT}/src/${header}
                  OUTPUT_VARIABLE text ERROR_VARIABLE err RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${header} does not preprocess alone:\n${err}")
  endif()
  string(REGEX MATCHALL "\n" ends "${text}")
  list(LENGTH ends lines)
  message(STATUS "${header}: ${lines} lines (budget ${budget})")
  if(lines GREATER budget)
    string(APPEND vexa_heavy "\n  ${header}: ${lines} lines, over its budget of ${budget}")
  endif()
endforeach()
foreach(row IN LISTS KEEP_OUT)
  string(REGEX REPLACE "=.*" "" header "${row}")
  string(REGEX REPLACE ".*=" "" included "${row}")
  execute_process(COMMAND ${CXX} -std=c++20 -M -x c++ -I${VEXA_ROOT}/src -I${VEXA_ROOT} ${VEXA_ROOT}/src/${header}
                  OUTPUT_VARIABLE deps ERROR_VARIABLE err RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${header} does not preprocess alone:\n${err}")
  endif()
  string(FIND "${deps}" "${VEXA_ROOT}/src/${included}" at)
  if(at GREATER -1)
    string(APPEND vexa_heavy "\n  ${header} includes ${included}")
  endif()
endforeach()
if(vexa_heavy)
  message(FATAL_ERROR "A light header grew heavy (move what needs the big include, or the kinds, to a header of its own):${vexa_heavy}")
endif()
