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

# vexa_soname(VAR FILE): the soname of the shared library FILE, by which
# the program loads it at run time.
function(vexa_soname var file)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file} OUTPUT_VARIABLE dynamic)
  if(NOT dynamic MATCHES "SONAME +([^ \n]+)")
    message(FATAL_ERROR "no soname found in ${file}")
  endif()
  set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# OSMesa is loaded at run time by its soname (platform/gl/gl_library.h): linked,
# it would bring LLVM into every run.
find_library(OSMESA_LIBRARY_FILE NAMES OSMesa HINTS ${OSMESA_LIBRARY_DIRS} REQUIRED)
vexa_soname(VEXA_OSMESA_SONAME ${OSMESA_LIBRARY_FILE})

# TIFF pictures, font look-ups and GLU's window points are loaded on first
# use (platform/rtl/lazylib.h): linked, the three and the dozen libraries
# they need would be loaded at the start of every run, conversions included.
find_library(FONTCONFIG_LIBRARY_FILE fontconfig REQUIRED)
find_path(FONTCONFIG_INCLUDE fontconfig/fontconfig.h REQUIRED)
vexa_soname(VEXA_TIFF_SONAME ${TIFF_LIBRARIES})
vexa_soname(VEXA_FONTCONFIG_SONAME ${FONTCONFIG_LIBRARY_FILE})
vexa_soname(VEXA_GLU_SONAME ${OPENGL_glu_LIBRARY})

# GL without a window: the memory contexts. The program defines the
# GL entry points itself (platform/gl/gl_entry.cpp): the archive member that
# holds them is always linked, and executables export them so that GLU's and
# the toolkit's GL calls reach them, not libGL's.
add_library(vexa_gl INTERFACE)
target_include_directories(vexa_gl INTERFACE ${OSMESA_INCLUDE_DIRS})
target_link_libraries(vexa_gl INTERFACE dl)
target_link_options(vexa_gl INTERFACE "LINKER:--undefined=glGetString" "LINKER:--export-dynamic-symbol=gl[A-Z]*")

# Only platform/ links the toolkit and the window-system GL.
add_library(vexa_fltk INTERFACE)
target_include_directories(vexa_fltk INTERFACE ${FLTK_INCLUDE})
target_link_libraries(vexa_fltk INTERFACE vexa_gl ${FLTK_GL_LIBRARY} ${FLTK_LIBRARY} OpenGL::GL
  ${X11_LIBRARIES} fontconfig)
# The shared toolkit brings its own X extension libraries; link the ones
# whose development files are present, skip the rest.
foreach(x11lib X11_Xext_LIB X11_Xft_LIB X11_Xinerama_LIB X11_Xfixes_LIB X11_Xcursor_LIB X11_Xrender_LIB)
  if(${x11lib})
    target_link_libraries(vexa_fltk INTERFACE ${${x11lib}})
  endif()
endforeach()

add_library(vexa_system_libs INTERFACE)
target_link_libraries(vexa_system_libs INTERFACE
  PkgConfig::MINIZIP PNG::PNG JPEG::JPEG GIF::GIF ZLIB::ZLIB Threads::Threads)
