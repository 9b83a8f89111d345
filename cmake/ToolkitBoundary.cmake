# Only platform/ (and the tests of platform/) may include the toolkit, X11 or
# the GL window-system headers; everything else goes through our own layer.
# Runs at configure time and as the test `house.toolkit_includes`:
#   cmake -DVEXA_ROOT=<source dir> -P cmake/ToolkitBoundary.cmake
if(NOT VEXA_ROOT)
  set(VEXA_ROOT ${PROJECT_SOURCE_DIR})
endif()
file(GLOB_RECURSE vexa_boundary_files LIST_DIRECTORIES false
  ${VEXA_ROOT}/src/*.cpp ${VEXA_ROOT}/src/*.h ${VEXA_ROOT}/src/*.inc
  ${VEXA_ROOT}/bench/*.cpp ${VEXA_ROOT}/bench/*.h
  ${VEXA_ROOT}/tests/*.cpp ${VEXA_ROOT}/tests/*.h)
set(vexa_boundary_hits "")
foreach(file IN LISTS vexa_boundary_files)
  if(file MATCHES "^${VEXA_ROOT}/tests/platform/")
    continue()
  endif()
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](FL/|X11/|GL/glx|GL/osmesa|EGL/)")
  if(lines)
    file(RELATIVE_PATH rel ${VEXA_ROOT} ${file})
    list(JOIN lines " " joined)
    string(APPEND vexa_boundary_hits "\n  ${rel}: ${joined}")
  endif()
endforeach()
if(vexa_boundary_hits)
  message(FATAL_ERROR "Toolkit, X11 or GL-window headers outside platform/:${vexa_boundary_hits}")
endif()
