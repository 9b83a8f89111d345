# The toolkit check itself, on a scratch tree: it must name every file outside
# platform/ that includes the toolkit, X11 or GL-window headers, and pass the
# files that are allowed them (platform/, its tests, plain GL drawing).
#   cmake -DVEXA_ROOT=<source dir> -DWORK=<scratch dir> -P cmake/ToolkitBoundaryRefuses.cmake
file(REMOVE_RECURSE ${WORK})
set(refused
  "src/view/uses_fltk.cpp|#include <FL/Fl.H>"
  "src/render/uses_glx.h|  #  include \"GL/glx.h\""
  "src/app/uses_x11.inc|#include <X11/Xlib.h>"
  "src/render/uses_osmesa.cpp|#include <GL/osmesa.h>"
  "bench/uses_egl.cpp|#include <EGL/egl.h>"
  "tests/view/uses_fltk_test.cpp|#include <FL/Fl_Window.H>")
set(allowed
  "src/render/draws.cpp|#include <GL/gl.h>\n// #include <FL/Fl.H> once lived here"
  "platform/vcl/toolkit.cpp|#include <FL/Fl.H>\n#include <X11/Xlib.h>"
  "tests/platform/gl/surface_test.cpp|#include <GL/glx.h>")

function(write_fixture rows)
  foreach(row IN LISTS rows)
    string(REPLACE "|" ";" parts "${row}")
    list(GET parts 0 path)
    list(GET parts 1 text)
    string(REPLACE "\\n" "\n" text "${text}")
    file(WRITE ${WORK}/${path} "${text}\n")
  endforeach()
endfunction()

function(run_check result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DVEXA_ROOT=${WORK} -P ${VEXA_ROOT}/cmake/ToolkitBoundary.cmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${rc} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

# The allowed files alone pass.
write_fixture("${allowed}")
run_check(rc out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the check refused allowed files:\n${out}")
endif()

# With the others beside them it fails, naming each of those and no other.
write_fixture("${refused}")
run_check(rc out)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with toolkit headers outside platform/")
endif()
# Each file of `rows` must be named in `out` when `named` is true, else not.
function(expect_named rows out named)
  foreach(row IN LISTS rows)
    string(REPLACE "|" ";" parts "${row}")
    list(GET parts 0 path)
    string(FIND "${out}" "${path}" at)
    if(named AND at LESS 0)
      message(FATAL_ERROR "the check did not name ${path}:\n${out}")
    elseif(NOT named AND at GREATER_EQUAL 0)
      message(FATAL_ERROR "the check named the allowed file ${path}:\n${out}")
    endif()
  endforeach()
endfunction()
expect_named("${refused}" "${out}" TRUE)
expect_named("${allowed}" "${out}" FALSE)
file(REMOVE_RECURSE ${WORK})
