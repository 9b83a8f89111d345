# Libraries from Debian's packages.
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
find_package(TIFF REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
if(NOT TARGET OpenGL::GLU)
  message(FATAL_ERROR "GLU not found (libglu1-mesa-dev)")
endif()
find_package(Threads REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(OSMESA REQUIRED IMPORTED_TARGET osmesa)
find_package(X11 REQUIRED)
find_library(FLTK_LIBRARY fltk REQUIRED)
find_library(FLTK_GL_LIBRARY fltk_gl REQUIRED)
find_path(FLTK_INCLUDE FL/Fl.H REQUIRED)

# Only platform/ links the toolkit and the window-system GL.
# OSMesa comes before libGL: its GL entry points reach both memory contexts
# and Mesa's window contexts, libGL's reach window contexts only.
add_library(vexa_fltk INTERFACE)
target_include_directories(vexa_fltk INTERFACE ${FLTK_INCLUDE})
target_link_libraries(vexa_fltk INTERFACE PkgConfig::OSMESA ${FLTK_GL_LIBRARY} ${FLTK_LIBRARY} OpenGL::GLU OpenGL::GL
  ${X11_LIBRARIES} fontconfig dl)
# The shared toolkit brings its own X extension libraries; link the ones
# whose development files are present, skip the rest.
foreach(x11lib X11_Xext_LIB X11_Xft_LIB X11_Xinerama_LIB X11_Xfixes_LIB X11_Xcursor_LIB X11_Xrender_LIB)
  if(${x11lib})
    target_link_libraries(vexa_fltk INTERFACE ${${x11lib}})
  endif()
endforeach()

add_library(vexa_system_libs INTERFACE)
target_link_libraries(vexa_system_libs INTERFACE
  PkgConfig::MINIZIP PNG::PNG JPEG::JPEG GIF::GIF TIFF::TIFF ZLIB::ZLIB Threads::Threads)
