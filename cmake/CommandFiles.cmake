# A menu command's body (a Cm_ member of TCommandsPart) is defined in a file
# named *_commands.cpp: src/commands/ for the program-wide menus, else the
# folder of the subsystem that does the command's work. The command frame
# Cm_Gate is no command: it stands in app/command_frame.cpp.
# Runs as the test `house.command_files`:
#   cmake -DVEXA_ROOT=<source dir> -P cmake/CommandFiles.cmake
file(GLOB_RECURSE vexa_command_sources LIST_DIRECTORIES false ${VEXA_ROOT}/src/*.cpp)
set(vexa_stray_commands "")
foreach(file IN LISTS vexa_command_sources)
  if(file MATCHES "_commands\\.cpp$")
    continue()
  endif()
  file(STRINGS ${file} lines REGEX "^[A-Za-z].*TCommandsPart::Cm_[A-Za-z0-9_]*\\(")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH rel ${VEXA_ROOT} ${file})
    string(REGEX REPLACE ".*TCommandsPart::(Cm_[A-Za-z0-9_]*).*" "\\1" name "${line}")
    if(name STREQUAL "Cm_Gate")
      continue()
    endif()
    string(APPEND vexa_stray_commands "\n  ${rel}: ${name}")
  endforeach()
endforeach()
if(vexa_stray_commands)
  message(FATAL_ERROR "A command body outside a *_commands.cpp file:${vexa_stray_commands}")
endif()
