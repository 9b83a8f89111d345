# Libraries from Debian's packages.
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
find_package(TIFF REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(Threads REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(OSMESA REQUIRED IMPORTED_TARGET osmesa)
find_package(X11 REQUIRED)
find_library(FLTK_LIBRARY fltk REQUIRED)
find_library(FLTK_GL_LIBRARY fltk_gl REQUIRED)
find_path(FLTK_INCLUDE FL/Fl.H REQUIRED)

# Only platform/ links the toolkit and the window-system GL.
add_library(vexa_fltk INTERFACE)
target_include_directories(vexa_fltk INTERFACE ${FLTK_INCLUDE})
# The X extension libraries whose development files are absent are left out:
# the toolkit's shared library brings them itself.
set(VEXA_X11_EXTRA)
foreach(lib X11_Xext_LIB X11_Xft_LIB X11_Xinerama_LIB X11_Xfixes_LIB X11_Xcursor_LIB X11_Xrender_LIB)
  if(${lib})
    list(APPEND VEXA_X11_EXTRA ${${lib}})
  endif()
endforeach()
target_link_libraries(vexa_fltk INTERFACE ${FLTK_GL_LIBRARY} ${FLTK_LIBRARY} OpenGL::GL
  ${X11_LIBRARIES} ${VEXA_X11_EXTRA} fontconfig dl)

add_library(vexa_system_libs INTERFACE)
target_link_libraries(vexa_system_libs INTERFACE
  PkgConfig::MINIZIP PNG::PNG JPEG::JPEG GIF::GIF TIFF::TIFF ZLIB::ZLIB Threads::Threads)
