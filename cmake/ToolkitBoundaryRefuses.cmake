# The toolkit check itself, on a scratch tree: it must name every file outside
# platform/ that includes the toolkit, X11 or GL-window headers, and pass the
# files that are allowed them (platform/, its tests, plain GL drawing).
#   cmake -DVEXA_ROOT=<source dir> -DWORK=<scratch dir> -P cmake/ToolkitBoundaryRefuses.cmake
set(refused
  "src/view/uses_fltk.cpp|#include <FL/Fl.H>"
  "src/render/uses_glx.h|  #  include \"GL/glx.h\""
  "src/app/uses_x11.inc|#include <X11/Xlib.h>"
  "src/render/uses_osmesa.cpp|#include <GL/osmesa.h>"
  "bench/uses_egl.cpp|#include <EGL/egl.h>"
  "tests/view/uses_fltk_test.cpp|#include <FL/Fl_Window.H>")
set(allowed
  "src/render/draws.cpp|#include <GL/gl.h>\n// #include <FL/Fl.H> once lived here"
  "platform/vcl/toolkit_events.cpp|#include <FL/Fl.H>\n#include <X11/Xlib.h>"
  "tests/platform/gl/surface_test.cpp|#include <GL/glx.h>")

include(${CMAKE_CURRENT_LIST_DIR}/CheckFixtures.cmake)
vexa_expect_refusals(${VEXA_ROOT}/cmake/ToolkitBoundary.cmake ${WORK} "${allowed}" "${refused}"
                     "the check passed a tree with toolkit headers outside platform/")
