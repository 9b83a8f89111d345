# The command-row check itself, on a scratch tree: it passes a tree whose
# commands hand their frame their rows, and names each copy of a row's facts
# in one that keeps them elsewhere as well.
#   cmake -DVEXA_ROOT=<source dir> -DWORK=<scratch dir> -P cmake/CommandRowsRefuses.cmake
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/src/commands/command_rows.inc [=[
// A table of two commands.
MENU(Tools3Menu, , 0, 0, "Tools_3", ON(kHide, c.MeshReady))
CM(Tools_Remove_Triangles_With_Zero_Area, (), (), RemoveTrianglesWithZeroArea, Tools3Menu, 1734, -1, kPopup,
   "Remove Triangles With Zero Area", "", ON(kSwitch, c.Free), NO_STATE, NO_MARK)
CM(Edit_Divide_Edge, (int type), (0), DivideEdge, Tools3Menu, 165, -1, 0, "Divide Edge", "", NO_STATE, NO_STATE,
   NO_MARK)
FN(Help_About, (Cm_Help_About(c)), HelpAbout, Tools3Menu, 214, -1, kNotReset, "About ...", "", NO_STATE, NO_STATE,
   NO_MARK)
]=])
file(WRITE ${WORK}/src/app/command_frame.cpp [=[
bool TCommandsPart::Cm_Gate(TCmd row) {
  if (core.helpMode) return false;
  return !core.customiseMode;
}
]=])
file(WRITE ${WORK}/src/meshops/meshops_commands.cpp [=[
void TCommandsPart::Cm_Tools_Remove_Triangles_With_Zero_Area() {
  if (!Cm_Gate(kCmd_Tools_Remove_Triangles_With_Zero_Area)) return;
}
void TCommandsPart::Cm_Edit_Divide_Edge(int type) {
  if (!Cm_Gate(type == 0 ? kCmd_Edit_Divide_Edge : TCmd(kCmd_Edit_Divide_Edge + 1))) return;
}
]=])
file(WRITE ${WORK}/src/mainwindow/menu_table.cpp [=[
const char* const kOpenMenus[] = {"Tools3Menu"};
]=])

function(run_check result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DVEXA_ROOT=${WORK} -P ${VEXA_ROOT}/cmake/CommandRows.cmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${rc} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

run_check(rc out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the check refused a tree that keeps each fact in its row:\n${out}")
endif()

# The copies: a topic and slot handed by number, a number made a row, a frame
# written out, a reader that keeps an item's row, a second row for an item.
file(APPEND ${WORK}/src/commands/command_rows.inc [=[
ITEM(DivideEdge, Tools3Menu, 165, 0, "Divide Edge", "", NO_STATE, NO_MARK)
]=])
file(WRITE ${WORK}/src/textures/texture_commands.cpp [=[
void TCommandsPart::Cm_Tools_Create_UV_Coordinates() {
  if (!Cm_Gate(1202, 84, true)) return;
}
void Erase(TVexaBase& v) { v.Commands().Cm_Gate(TCmd(1499)); }
]=])
file(WRITE ${WORK}/src/commands/viewer_commands.cpp [=[
void TCommandsPart::Cm_Viewer_Reset_OpenGL() {
  if (core.helpMode) {
    core.Ui().MainForm_DoContextSensitiveHelp(1353);
    return;
  }
}
]=])
file(WRITE ${WORK}/src/mainwindow/menu_state_table.cpp [=[
constexpr TMenuStateRow kRows[] = {{"RemoveTrianglesWithZeroArea", kItem, kSwitch, A(c.Free), nullptr}};
]=])
run_check(rc out)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that keeps a command's facts outside its row")
endif()
foreach(expected IN ITEMS "src/textures/texture_commands.cpp: Cm_Gate(1202, 84, true)"
                          "src/textures/texture_commands.cpp: TCmd(1499)"
                          "src/commands/viewer_commands.cpp: helpMode"
                          "src/commands/viewer_commands.cpp: DoContextSensitiveHelp"
                          "src/mainwindow/menu_state_table.cpp: \"RemoveTrianglesWithZeroArea\""
                          "DivideEdge: a second row")
  string(FIND "${out}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the check did not name ${expected}:\n${out}")
  endif()
endforeach()
foreach(allowed IN ITEMS "meshops_commands.cpp" "command_frame.cpp" "menu_table.cpp")
  string(FIND "${out}" "${allowed}" at)
  if(at GREATER_EQUAL 0)
    message(FATAL_ERROR "the check named the allowed file ${allowed}:\n${out}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
