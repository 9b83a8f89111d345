# The tool check itself, on a scratch tree: it must name every file of
# src/meshops/ outside the command files and forms/ that opens a dialog or a
# box or writes the status bar, and pass the files that may.
#   cmake -DVEXA_ROOT=<source dir> -DWORK=<scratch dir> -P cmake/ToolDialogsRefuses.cmake
# Rows as cmake/CheckFixtures.cmake reads them.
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

include(${CMAKE_CURRENT_LIST_DIR}/CheckFixtures.cmake)
vexa_expect_refusals(${VEXA_ROOT}/cmake/ToolDialogs.cmake ${WORK} "${allowed}" "${refused}"
                     "the check passed a tool that opens a dialog, a box or the status bar")
