# What the house checks' refusing twins share: a scratch tree of fixture
# files, the check run on it, and whether its output names each file.
# A row is "path|text": "\n" in the text ends a line, "<sc>" stands for a
# semicolon (which would split the list).

# Writes each row's file below `work`.
function(vexa_write_fixture work rows)
  foreach(row IN LISTS rows)
    # The path ends at the first "|": the text may hold more.
    string(FIND "${row}" "|" bar)
    string(SUBSTRING "${row}" 0 ${bar} path)
    math(EXPR from "${bar} + 1")
    string(SUBSTRING "${row}" ${from} -1 text)
    string(REPLACE "\\n" "\n" text "${text}")
    string(REPLACE "<sc>" ";" text "${text}")
    file(WRITE ${work}/${path} "${text}\n")
  endforeach()
endfunction()

# Runs the check `script` with VEXA_ROOT at `work`: its exit status and all it said.
function(vexa_run_check script work result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DVEXA_ROOT=${work} -P ${script}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${rc} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

# Each file of `rows` must be named in `out` when `named` is true, else not.
function(vexa_expect_named rows out named)
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "\\|.*" "" path "${row}")
    string(FIND "${out}" "${path}" at)
    if(named AND at LESS 0)
      message(FATAL_ERROR "the check did not name ${path}:\n${out}")
    elseif(NOT named AND at GREATER_EQUAL 0)
      message(FATAL_ERROR "the check named the allowed file ${path}:\n${out}")
    endif()
  endforeach()
endfunction()

# The allowed files alone pass `check`; with the refused ones beside them it
# fails (else FATAL_ERROR `passed`), naming each of those and none of the others.
function(vexa_expect_refusals check work allowed refused passed)
  file(REMOVE_RECURSE ${work})
  vexa_write_fixture(${work} "${allowed}")
  vexa_run_check(${check} ${work} rc out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the check refused allowed files:\n${out}")
  endif()
  vexa_write_fixture(${work} "${refused}")
  vexa_run_check(${check} ${work} rc out)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${passed}")
  endif()
  vexa_expect_named("${refused}" "${out}" TRUE)
  vexa_expect_named("${allowed}" "${out}" FALSE)
  file(REMOVE_RECURSE ${work})
endfunction()
