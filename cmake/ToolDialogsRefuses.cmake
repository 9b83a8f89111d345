# The tool check itself, on a scratch tree: it must name every file of
# src/meshops/ outside the command files and forms/ that opens a dialog or a
# box or writes the status bar, and pass the files that may.
#   cmake -DVEXA_ROOT=<source dir> -DWORK=<scratch dir> -P cmake/ToolDialogsRefuses.cmake
file(REMOVE_RECURSE ${WORK})
# A row is "path|text": "\n" in the text ends a line, "<sc>" stands for a
# semicolon, which would split the list.
set(refused
  "src/meshops/asks.cpp|  if (core.Dialogs().Do_ZeroAreaDlg() != 1) return 0<sc>"
  "src/meshops/boxes.cpp|  core.aka_MessageBox(core.msgText, \"No Area Triangles\", MB_OK)<sc>"
  "src/meshops/confirms.h|  const int yes = core->Do_MsgBoxDlg(1)<sc>"
  "src/meshops/says.cpp|  core.SetStatusbarText(\"Align Surface Normals\")<sc>"
  "src/meshops/refreshes.cpp|  core.Dialogs().LayerEditDlg_Set_Total_PET_Edit()<sc>")
set(allowed
  "src/meshops/meshops_commands.cpp|  if (core.Dialogs().Do_ZeroAreaDlg() == 1) core.aka_MessageBox(text, title, MB_OK)<sc>"
  "src/meshops/forms/zero_area_dialog.cpp|  core_->SetStatusbarText(nullptr)<sc>"
  "src/meshops/plain.cpp|// The command shows Do_ZeroAreaDlg() and the aka_MessageBox.\nint Plain() { return 0<sc> }  // no SetStatusbarText here")

function(write_fixture rows)
  foreach(row IN LISTS rows)
    string(REPLACE "|" ";" parts "${row}")
    list(GET parts 0 path)
    list(GET parts 1 text)
    string(REPLACE "\\n" "\n" text "${text}")
    string(REPLACE "<sc>" ";" text "${text}")
    file(WRITE ${WORK}/${path} "${text}\n")
  endforeach()
endfunction()

function(run_check result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DVEXA_ROOT=${WORK} -P ${VEXA_ROOT}/cmake/ToolDialogs.cmake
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
  message(FATAL_ERROR "the check passed a tool that opens a dialog, a box or the status bar")
endif()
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
