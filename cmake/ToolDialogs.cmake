# A mesh tool opens no dialog or message box and writes no status line: it
# works on the model with the settings it is given and returns what it did,
# and its command shows the dialog, calls it and reports. Only the command
# files (*_commands.cpp) and the dialogs (forms/) of src/meshops/ call the
# dialog runners (Dialogs(), Do_*Dlg), the boxes (*MessageBox, *MsgBox*) and
# the status bar. Comments do not count.
# Runs as the test `house.tool_dialogs`:
#   cmake -DVEXA_ROOT=<source dir> -P cmake/ToolDialogs.cmake
file(GLOB_RECURSE vexa_tool_files LIST_DIRECTORIES false
  ${VEXA_ROOT}/src/meshops/*.cpp ${VEXA_ROOT}/src/meshops/*.h ${VEXA_ROOT}/src/meshops/*.inc)
set(vexa_ui_call "(Dialogs[ \t]*\\(|MessageBox|MsgBox|Do_[A-Za-z0-9_]*Dlg[ \t]*\\(|Statusbar|StatusText|Display_(In|Out)Msg)")
set(vexa_tool_hits "")
foreach(file IN LISTS vexa_tool_files)
  file(RELATIVE_PATH rel ${VEXA_ROOT} ${file})
  if(rel MATCHES "_commands\\.cpp$" OR rel MATCHES "^src/meshops/forms/")
    continue()
  endif()
  file(STRINGS ${file} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "//.*$" "" code "${line}")
    if(code MATCHES "${vexa_ui_call}")
      string(STRIP "${line}" shown)
      string(APPEND vexa_tool_hits "\n  ${rel}:${number}: ${shown}")
    endif()
  endforeach()
endforeach()
if(vexa_tool_hits)
  message(FATAL_ERROR
          "A mesh tool calls a dialog, a message box or the status bar outside its command file:${vexa_tool_hits}")
endif()
