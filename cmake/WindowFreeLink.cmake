# Fails when the program FILE needs a window library: the toolkit, X11 or
# the window-system GL (GLU, which needs only the dispatch of GL calls, may
# stay). Run after the converter links:
#   cmake -DFILE=<program> -DOBJDUMP=<objdump> -P cmake/WindowFreeLink.cmake
execute_process(COMMAND ${OBJDUMP} -p ${FILE} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} could not read ${FILE}")
endif()
string(REGEX MATCHALL "NEEDED +[^ \n]+" needed "${dynamic}")
if(NOT needed)
  message(FATAL_ERROR "no NEEDED entries read from ${FILE}")
endif()
set(window "")
foreach(entry IN LISTS needed)
  string(REGEX REPLACE "NEEDED +" "" name "${entry}")
  if(name MATCHES "^lib(fltk|X|xcb|GL\\.|GLX|EGL|ICE|SM)")
    string(APPEND window " ${name}")
  endif()
endforeach()
if(window)
  get_filename_component(program ${FILE} NAME)
  message(FATAL_ERROR "${program} needs window libraries:${window}")
endif()
