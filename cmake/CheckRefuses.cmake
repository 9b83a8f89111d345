# Helpers of the house checks' refuse twins, which run a check on a scratch
# tree (WORK) and look at the files it names. VEXA_ROOT and WORK are set by
# the includer.

# The check cmake/<script> run on the scratch tree: its exit code and all it said.
function(vexa_run_check script result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DVEXA_ROOT=${WORK} -P ${VEXA_ROOT}/cmake/${script}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${rc} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

# Each path of `paths` must be named in `out` when `named` is true, else not.
function(vexa_expect_named paths out named)
  foreach(path IN LISTS paths)
    string(FIND "${out}" "${path}" at)
    if(named AND at LESS 0)
      message(FATAL_ERROR "the check did not name ${path}:\n${out}")
    elseif(NOT named AND at GREATER_EQUAL 0)
      message(FATAL_ERROR "the check named the allowed file ${path}:\n${out}")
    endif()
  endforeach()
endfunction()
