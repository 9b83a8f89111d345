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

include(${CMAKE_CURRENT_LIST_DIR}/CheckFixtures.cmake)
set(check ${VEXA_ROOT}/cmake/ToolkitBoundary.cmake)

# The allowed files alone pass.
vexa_write_fixture(${WORK} "${allowed}")
vexa_run_check(${check} ${WORK} rc out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the check refused allowed files:\n${out}")
endif()

# With the others beside them it fails, naming each of those and no other.
vexa_write_fixture(${WORK} "${refused}")
vexa_run_check(${check} ${WORK} rc out)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with toolkit headers outside platform/")
endif()
vexa_expect_named("${refused}" "${out}" TRUE)
vexa_expect_named("${allowed}" "${out}" FALSE)
file(REMOVE_RECURSE ${WORK})
