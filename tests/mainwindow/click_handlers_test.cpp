// The click handlers and the command table: each handler runs its command
// with its fixed arguments (seen through the help topic or the toolbar slot
// the command asks for), and nothing runs without a core.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "commands/commands_part.h"
#include "io/format_table.h"
#include "io/io_settings.h"
#include "mainwindow/click_handlers.h"
#include "mainwindow/grouped_enabling.h"
#include "mainwindow/menu_state.h"
#include "mainwindow/menu_table.h"
#include "mainwindow/avatar_page_area.h"
#include "model/mystring.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "render/render_settings.h"
#include "support/core_test.h"

namespace {
// Each test works through the core and the recorded ui that come from CoreTest. Click leaves help
// and customise mode off and no slot picked, so rows can be run one after another in a loop
// without one row's mode reaching the next.
class ClickHandlers : public CoreTest {
 protected:
  // The traces of one click in the given mode. The all-known-formats switch
  // its row sets stays set when no read follows; each click starts without it.
  std::vector<std::string> Click(const TClickHandler& row, int help, int customise) {
    core->openAllKnownFormats = 0;
    core->helpMode = help;
    // Help and customise mode are written on each call, including the zero, so a mode left on by a
    // command cannot colour this click. The tool is 1 exactly when customise mode is on, which is
    // the state in which a command picks its slot instead of running.
    core->customiseMode = customise;
    core->customiseTool = customise ? 1 : 0;
    // -1 stands for no slot picked. Starting from it means that a slot seen after the click was
    // picked by this click.
    core->movingButtonSlot = -1;
    // The trace is emptied after the mode fields are set and right before the run, so what is
    // returned belongs to this row alone.
    ui.trace.clear();
    Run_Click_Handler(row);
    // The pick has to be read before the reset two lines down, which puts the slot back to -1.
    picked = core->movingButtonSlot;
    core->helpMode = core->customiseMode = core->customiseTool = 0;
    core->movingButtonSlot = -1;
    // Returned by value, so a caller can keep one click's trace while the next click clears
    // ui.trace.
    return ui.trace;
  }
  int picked = -1;  // the slot a click picked for moving
  // Matches whole entries, not prefixes: looking for a trace that ends in topic 25 does not accept
  // one that ends in topic 255.
  static bool Has(const std::vector<std::string>& events, const std::string& e) {
    return std::find(events.begin(), events.end(), e) != events.end();
  }
};

// Each row's command, run with the row's arguments, names the row in its
// frame: help mode shows the row's topic and customise mode picks the row's
// slot. A body that handed its frame another row fails here.
TEST_F(ClickHandlers, EveryRowsCommandShowsItsTopicAndPicksItsSlot) {
  int n = 0;
  const TClickHandler* rows = Click_Handler_Table(&n);
  int checked = 0;
  // Each row is clicked twice, first in help mode and then in customise mode. The two passes check
  // different fields of the same row: the topic in the first, the slot in the second.
  for (int i = 0; i < n; ++i) {
    const TClickHandler& row = rows[i];
    // A row may have no function to run; it then has neither a topic nor a slot to show, so it is
    // passed over.
    if (!row.run) continue;
    // Item, button and command together identify the row in a failure message, since a row may
    // have an empty button.
    const std::string name = std::string(row.item) + "/" + row.button + "/" + row.command;
    const std::vector<std::string> help = Click(row, 1, 0);
    if (row.topic > 0) {
      EXPECT_TRUE(Has(help, "MainForm_DoContextSensitiveHelp " + std::to_string(row.topic))) << name;
      ++checked;
    } else {
      // A row without a topic must not ask for help at all. rfind with position 0 tests only the
      // start of the entry, so npos means that the entry does not begin with the help call,
      // whatever number follows it.
      for (const std::string& e : help)
        EXPECT_EQ(e.rfind("MainForm_DoContextSensitiveHelp", 0), std::string::npos) << name;
    }
    Click(row, 0, 1);
    // A row with slot -1 is checked too: Click starts from -1, so equality then means that the
    // command picked nothing.
    EXPECT_EQ(picked, row.slot) << name;
  }
  // A floor on the number of topics really compared. Without it, a table that came back empty, or
  // whose topics had all turned to 0, would pass the loop without testing anything.
  EXPECT_GT(checked, 250);
}

// The cases of a command that no click reaches have rows of their own.
TEST_F(ClickHandlers, CasesNoClickReachesShowTheirOwnTopicAndSlot) {
  // Each case calls its command directly, not through a table row. The culling command appears
  // twice because its topic depends on the view, 255 with ogl 0 and 774 with ogl 1, while its slot
  // is 54 in both.
  const struct {
    const char* what;
    int ogl;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*run)();
    int topic, slot;
  } cases[] = {
      {"culling in the software view", 0, [] { vexa->Commands().Cm_Viewer_Cull_Back_Faces(); }, 255, 54},
      {"culling in the OpenGL view", 1, [] { vexa->Commands().Cm_Viewer_Cull_Back_Faces(); }, 774, 54},
      {"a work area past the twelfth", 0, [] { vexa->Commands().Cm_Switch_WorkArea(12); }, 865, -1},
      {"the context-help button", 0, [] { Context_Help1_Click(nullptr, false); }, 1112, 12},
  };
  // The view switch is a setting that the loop overwrites, so its value is kept here and put back
  // at the end.
  const int ogl = core->set.render.useOgl;
  for (const auto& k : cases) {
    core->set.render.useOgl = k.ogl;
    // Customise mode stays on in both passes, so the first one also shows that help mode wins:
    // with help at 1 the topic appears and no slot is picked, and with help at 0 the slot is
    // picked and no topic appears.
    for (int help : {1, 0}) {
      core->helpMode = help;
      core->customiseMode = core->customiseTool = 1;
      core->movingButtonSlot = -1;
      ui.trace.clear();
      k.run();
      // Compares two truth values, so the pass without help fails if the topic shows up, just as
      // the help pass fails if it does not.
      EXPECT_EQ(Has(ui.trace, "MainForm_DoContextSensitiveHelp " + std::to_string(k.topic)), help == 1) << k.what;
      // For the culling cases this expects -1 and then 54. The work area case expects -1 both
      // times, because its command has no slot of its own.
      EXPECT_EQ(core->movingButtonSlot, help ? -1 : k.slot) << k.what;
    }
  }
  core->helpMode = core->customiseMode = core->customiseTool = 0;
  core->movingButtonSlot = -1;
  core->set.render.useOgl = ogl;
}

// A toolbar control runs one row; rows that share a slot leave its control
// to the one that owns it.
TEST(ClickRows, EveryButtonRunsOneRow) {
  int n = 0;
  const TClickHandler* rows = Click_Handler_Table(&n);
  // Counts the rows for each button name. Rows with an empty button are left out, since many rows
  // may share the empty name without sharing a control.
  std::map<std::string, int> owners;
  for (int i = 0; i < n; ++i)
    if (rows[i].button[0]) ++owners[rows[i].button];
  for (const auto& [button, count] : owners) EXPECT_EQ(count, 1) << button;
  for (const char* shared : {"ModifyQuads", "UVCreate"}) {
    // The lookup is made by button name here and must give the owning row: ModifyQuads leads to
    // ModifyQuadFaces and UVCreate to CreateUV. The first letter of the button picks which of the
    // two is expected.
    ASSERT_NE(Find_Click_Handler(shared), nullptr) << shared;
    EXPECT_STREQ(Find_Click_Handler(shared)->item, shared[0] == 'M' ? "ModifyQuadFaces" : "CreateUV");
  }
}

// The File menu's Open As and Open DEM As items as the program's design
// has them: item, caption, the input type its click opens (-1: New Text),
// submenu and help topic. The menu is compared with this list, not with the
// input rows it is made from, so a row that names no item shows up.
struct TOpenItemRow {
  const char* item;
  const char* caption;
  // The numbers have gaps, so a type is not a position in the list: VRML has type 19 but stands at
  // index 16.
  int type;
  TOpenMenu menu;
  // 0 means that the item has no help topic; the built item must then carry 0 as its HelpContext.
  int topic;
};
// The order of these rows is not the order of the menu, which is checked separately by caption. A
// new input type that gets a menu item needs a row here as well, or the comparison of the
// submenus' names fails.
const TOpenItemRow kOpenItemRows[] = {
    {"OpenTrueType", "TrueType Font", -1, kOpenAs, 105},
    {"OpenDXF", "DXF", 0, kOpenAs, 105},
    {"OpenDxfToDxf", "DXF To DXF", 1, kOpenAs, 105},
    {"OpenImagine", "Imagine (TurboSilver 3)", 2, kOpenAs, 105},
    {"OpenLightWave", "LightWave", 3, kOpenAs, 105},
    {"OpenVideoScape", "VideoScape", 4, kOpenAs, 105},
    {"OpenSculpt", "Sculpt 3D/4D (Amiga)", 5, kOpenAs, 105},
    {"Open3DS", "3D Studio", 6, kOpenAs, 105},
    {"OpenTrueSpace", "trueSpace", 7, kOpenAs, 105},
    {"OpenWavefront", "Wavefront", 8, kOpenAs, 105},
    {"OpenStereoLithography", "StereoLithography", 9, kOpenAs, 105},
    {"OpenSceneryAnimator", "Scenery Animator", 10, kOpenDemAs, 105},
    {"OpenVistaPro", "VistaPro", 11, kOpenDemAs, 105},
    {"OpenBinaryDem", "Binary DEM", 12, kOpenDemAs, 105},
    {"OpenUsgs1DegreeDem", "USGS 1-Degree DEM", 13, kOpenDemAs, 105},
    {"OpenUsgsGtopo30_Srtm30", "USGS GTOPO30 / SRTM30", 14, kOpenDemAs, 105},
    {"OpenVrml", "VRML", 19, kOpenAs, 105},
    {"OpenXyz", "XYZ", 20, kOpenAs, 105},
    {"OpenRealiMation", "RealiMation", 21, kOpenAs, 105},
    {"OpenLightscape", "Lightscape", 22, kOpenAs, 105},
    {"OpenRenderWare", "RenderWare", 23, kOpenAs, 105},
    {"OpenAsciiDem", "ASCII DEM", 24, kOpenDemAs, 105},
    {"Open3DMF", "3DMF", 25, kOpenAs, 105},
    {"OpenMayaRTG", "Maya RTG", 27, kOpenAs, 105},
    {"OpenDxfPointCloud", "DXF Point Cloud", 29, kOpenAs, 105},
    {"OpenUsgsSdts", "USGS SDTS", 30, kOpenDemAs, 105},
    {"OpenXyzNoMesh", "XYZ (No Mesh)", 31, kOpenAs, 105},
    {"OpenDirectX", "DirectX", 32, kOpenAs, 105},
    {"OpenSoftimageXSI", "Softimage|XSI", 33, kOpenAs, 105},
    {"OpenXgl", "XGL", 34, kOpenAs, 105},
    {"OpenMicrodem", "MicroDEM", 35, kOpenDemAs, 105},
    {"OpenUsgsSrtm1_3", "USGS SRTM-1 / SRTM-3", 36, kOpenDemAs, 105},
    {"OpenCded", "CDED", 37, kOpenDemAs, 105},
    {"OpenX3d", "X3D", 38, kOpenAs, 0},
    {"OpenMaxNC", "MaxNC Probe", 39, kOpenAs, 105},
    {"OpenShopBot", "ShopBot Probe", 40, kOpenAs, 105},
    {"OpenOpenInventor", "Open Inventor", 41, kOpenAs, 105},
    {"OpenArcInfoAscii", "ArcInfo ASCII Grid", 42, kOpenDemAs, 105},
    {"OpenBitmapAs3D", "Bitmap As 3D", 43, kOpenAs, 105},
    {"OpenBitmapAsDem", "Bitmap As DEM", 44, kOpenDemAs, 105},
    {"OpenNASTRAN", "NASTRAN", 45, kOpenAs, 105},
    {"OpenCollada", "Collada", 46, kOpenAs, 105},
    {"OpenTecplot", "Tecplot ASCII", 47, kOpenAs, 105},
    {"OpenSatelliteToolKit", "Satellite Tool Kit", 48, kOpenAs, 105},
    {"OpenCableMod", "CableMod", 49, kOpenAs, 0},
    {"OpenKerkythea", "Kerkythea", 50, kOpenAs, 0},
    {"OpenModo", "Modo", 51, kOpenAs, 105},
    {"OpenGoogleEarth", "Google Earth KMZ", 52, kOpenAs, 0},
    {"OpenOrdnanceSurveyDTM", "Ordnance Survey DTM", 53, kOpenDemAs, 105},
    {"OpenLAS", "LAS (LIDAR)", 54, kOpenAs, 0},
    {"OpenGeoGratisCanada", "GeoGratis Canada", 56, kOpenDemAs, 105},
};

// Works in two directions. The first loop takes each listed row and looks for its item, parent,
// caption and handler; the second takes the two built submenus and checks that they hold no other
// names. Either one alone would let a surplus or an absent entry through.
TEST_F(ClickHandlers, OpenAsItemsAreTheDesignsAndOpenTheirOwnInputType) {
  TForm form(nullptr);
  // The menu is declared after the form it is given to, so it is destroyed first.
  TMainMenu menu(&form);
  Build_Main_Menu(&menu, &form);
  // One set of names for each submenu, indexed by the TOpenMenu value, so kOpenAs and kOpenDemAs
  // have to be 0 and 1. The loop over m below relies on the same two values.
  std::set<std::string> listed[2];
  for (const TOpenItemRow& r : kOpenItemRows) {
    SCOPED_TRACE(r.item);
    listed[r.menu].insert(r.item);
    const TMenuItem* item = form.Find<TMenuItem>(r.item);
    // Stops the test rather than going on, because the lines below use the pointer.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Parent()->Name(), r.menu == kOpenDemAs ? "FileOpenDemAs" : "FileOpenAs");
    EXPECT_EQ(item->Caption(), r.caption);
    EXPECT_EQ(item->HelpContext, r.topic);
    // The status bar says what the item does.
    EXPECT_NE(Display_Hint_Text(item->Hint().c_str()), "");
    // Here the handler is looked up by the menu item's name, where the button test looks it up by
    // the button's name.
    const TClickHandler* row = Find_Click_Handler(r.item);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->command, "Cm_File_Open_As");
    // The TrueType item shares the command of the others, which is checked just above, but opens
    // no input type, so there is no type to compare after a run.
    if (r.type < 0) continue;
    // Set to -1 before each run so that a click that leaves the type alone is noticed. Without
    // this, a value left by an earlier row or by the setup could match by chance, for instance 0
    // for DXF.
    core->set.io.inputType = -1;
    Run_Click_Handler(*row);
    EXPECT_EQ(core->set.io.inputType, r.type);
  }
  // Nothing else in the two submenus, and each in the order of its captions.
  for (int m = 0; m < 2; ++m) {
    const TMenuItem* sub = form.Find<TMenuItem>(m == kOpenDemAs ? "FileOpenDemAs" : "FileOpenAs");
    ASSERT_NE(sub, nullptr);
    // Collected as a set because only membership matters for the comparison after the loop; the
    // order is checked item by item inside it.
    std::set<std::string> built;
    for (int i = 0; i < sub->Count(); ++i) {
      built.insert(sub->Items(i)->Name().str());
      // The first item has no neighbour before it. The comparison is strict, so two neighbours
      // with equal captions fail as well as two in the wrong order.
      if (i > 0) {
        EXPECT_LT(my_stricmp(sub->Items(i - 1)->Caption().c_str(), sub->Items(i)->Caption().c_str()), 0)
            << sub->Items(i)->Name().str();
      }
    }
    EXPECT_EQ(built, listed[m]);
  }
  const TMenuItem* dem = form.Find<TMenuItem>("FileOpenDemAs");
  std::vector<std::string> order;
  for (int i = 0; i < dem->Count(); ++i) order.push_back(dem->Items(i)->Name().str());
  // Gives the index of a name, or order.size() when the name is not there; the set comparison
  // above already reports that case. It reads order by reference, so the list has to be filled
  // before the first call.
  const auto at = [&](const char* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
  // These two lines pin CDED, GeoGratis Canada and MicroDEM as direct neighbours in that order,
  // with no other item between them.
  EXPECT_EQ(at("OpenGeoGratisCanada"), at("OpenCded") + 1);
  EXPECT_EQ(at("OpenMicrodem"), at("OpenGeoGratisCanada") + 1);
}

TEST_F(ClickHandlers, NothingRunsWithoutACore) {
  int n = 0;
  const TClickHandler* rows = Click_Handler_Table(&n);
  TVexaBase* held = vexa;
  // The global pointer is cleared for the whole loop, including rows that have no function to run,
  // and a click on a toolbar panel is tried in the same state.
  vexa = nullptr;
  ui.trace.clear();
  for (int i = 0; i < n; ++i) Run_Click_Handler(rows[i]);
  Toolbar_Panel_Click(2);
  // Put back before the expectations, so that the fixture finds its core again however they turn
  // out.
  vexa = held;
  // Only the trace was cleared above. Events and messages are therefore required to be empty from
  // the start of the test, not just during the clicks.
  EXPECT_TRUE(ui.events.empty());
  EXPECT_TRUE(ui.trace.empty());
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ClickHandlers, ToolbarPanelsDropOnlyAButtonPickedForMoving) {
  // Without a picked button, or outside move mode, a click on a bar keeps the pick as it was.
  const struct {
    int tool, slot;
  } cases[] = {{0, -1}, {1, -1}, {2, 7}};
  // The three cases are no tool and no pick, tool 1 with no pick, and a picked slot 7 under tool
  // 2. In each the slot must come out unchanged: -1, -1 and 7.
  for (const auto& k : cases) {
    core->customiseTool = k.tool;
    core->movingButtonSlot = k.slot;
    Toolbar_Panel_Click(4);
    EXPECT_EQ(core->movingButtonSlot, k.slot) << k.tool << " " << k.slot;
  }
  core->customiseTool = 0;
  core->movingButtonSlot = -1;
}

TEST(MainMenuTable, NamesAreUniqueParentsComeFirstAndItemsHaveHandlers) {
  int n = 0;
  const TMenuDef* rows = Main_Menu_Table(&n);
  std::set<std::string> seen;
  std::set<std::string> withoutHandler;
  for (int i = 0; i < n; ++i) {
    // insert reports false in second when the name was already there, so the second row of a pair
    // with the same name is the one that gets reported.
    EXPECT_TRUE(seen.insert(rows[i].name).second) << rows[i].name;
    if (rows[i].parent[0]) {
      // seen holds only the rows up to this one, so a parent listed further down fails even though
      // it exists in the table.
      EXPECT_TRUE(seen.count(rows[i].parent)) << rows[i].name;
    }
    // Top-level rows and separators, whose caption is a single dash, are not commands and need no
    // handler.
    const bool header = !rows[i].parent[0] || std::string(rows[i].caption) == "-";
    bool hasChildren = false;
    // Searches the whole table, not just the rows before this one, because children stand after
    // their parent. A row with children opens a submenu and needs no handler either.
    for (int j = 0; j < n; ++j) hasChildren |= std::string(rows[j].parent) == rows[i].name;
    if (!header && !hasChildren && !Find_Click_Handler(rows[i].name)) withoutHandler.insert(rows[i].name);
  }
  // The message reads the first name of the set only when the expectation fails, and then the set
  // is not empty. Collecting the names first lets the loop finish its other checks.
  EXPECT_TRUE(withoutHandler.empty()) << *withoutHandler.begin();
  // Every row of the state table names a menu item or a handler's control.
  int m = 0;
  const TMenuStateRow* states = Menu_State_Table(&m);
  for (int i = 0; i < m; ++i)
    if (states[i].control == kItem) {
      // Only rows whose control is kItem are looked up here, against the names gathered from the
      // whole menu table in the loop above.
      EXPECT_TRUE(seen.count(states[i].name)) << states[i].name;
    }
}

// The hints the program's design gives its menu rows: the item's own, or
// that of the toolbar button that runs the same command.
const std::pair<const char*, const char*> kDesignHints[] = {
    {"FileOpenNew", "Read file (display selected file format)"},
    {"FileOpenAllKnownFormats", "Read file (display all known file formats)"},
    {"FileOpenWithOptions", "Read file (display dialog box with options)"},
    {"FileReload", "Reload the last file read"},
    {"FileBatch", "Batch convert files"},
    {"FileMultiOpen", "Open multiple files and combine into one object"},
    {"FileNewText", "Select and extrude TrueType text"},
    {"FileNewModel", "Model using extrusion"},
    {"FileAddNewFile", "Open new file and add to existing object"},
    {"ConvertBitmapToXyz", "Convert a bitmap file to a XYZ file"},
    {"MakeClipMapObject", "Make an object with a clip map on it and save to a LWO or LXL file"},
    {"FileSave", "Save object to a file"},
    {"FileSaveAs", "Select name and file type and save object to disk"},
    {"FileSaveWithOptions", "Set flags, scale factor and save object to disk"},
    {"FileSaveViewAsBitmap", "Save view as Bitmap file"},
    {"FileClose", "Clear object"},
    {"PrefsBatchAttributes", "If selected, apply batch attributes to all layers after the file has been read"},
    {"PrefsShortcutKey", "If down, no 'ctrl' key used with keyboard shortcuts"},
    {"PrefsRemoveDuplicateVertices", "Remove duplicate vertices when reading files or merging vertices, edges and faces"},
    {"PrefsRemoveDuplicateFaces", "Remove duplicate faces when reading files or merging vertices, edges and faces"},
    {"PrefsSwitchToolbarSetups", "Switch between the two toolbar setups"},
    {"WorkArea1", "Select Work Area 1"},
    {"WorkArea2", "Select Work Area 2"},
    {"WorkArea3", "Select Work Area 3"},
    {"WorkArea4", "Select Work Area 4"},
    {"WorkArea5", "Select Work Area 5"},
    {"WorkArea6", "Select Work Area 6"},
    {"WorkArea7", "Select Work Area 7"},
    {"WorkArea8", "Select Work Area 8"},
    {"WorkArea9", "Select Work Area 9"},
    {"WorkArea10", "Select Work Area 10"},
    {"WorkArea11", "Select Work Area 11"},
    {"WorkArea12", "Select Work Area 12"},
    {"OGL_Lights", "Adjust OpenGL lights and materials"},
    {"EditPrefs", "Edit layer attributes"},
    {"SelectLayers", "Select layers for output and viewing"},
    {"LayersApplyBatchAttributes", "Apply batch attributes to all the layers"},
    {"EditBatchAttributes", "Edit and select batch attributes for layers"},
    {"ViewUseOpenGL", "Switch to OpenGL viewer"},
    {"ViewParallel", "Show parallel projections"},
    {"ViewQuads", "View quads (4 sided polygons)"},
    {"ViewHiddenWireframe", "View as hidden wireframe"},
    {"DisplayBBox", "Display bounding box when rotating object"},
    {"DisplayPoints", "Display vertices when rotating object"},
    {"DisplayWires", "Display wireframe when rotating object"},
    {"ViewCullBackFaces", "One sided rendering using surface normals"},
    {"ViewEditBackground", "Edit the properties for the background"},
    {"ViewUseBackgroundImage", "If selected, display a background image"},
    {"ViewEditStage", "Edit the properties for the stage"},
    {"ViewUseStage", "If selected, display the stage"},
    {"ViewStageSquares", "If selected, display stage as colored squares otherwise display as wireframe"},
    {"ViewStageTexture", "If selected, display texture on the stage"},
    {"ViewCameraReset", "Reset view to defaults"},
    {"ViewCenterX", "Center camera on X axis"},
    {"ViewCenterZ", "Center camera on Z axis"},
    {"ViewCameraLockPivot", "Lock fast reset of camera pivot point"},
    {"ViewCameraCenterPivot", "Set camera pivot point ot center of object"},
    {"ViewZoomIn", "Move camera towards object"},
    {"ViewZoomOut", "Move camera away from object"},
    {"CameraLocalWorldSwitch", "Switch between using  local or world axis system for camera rotations"},
    {"CameraRotateSpeed", "Camera rotation speed"},
    {"ZoomSpeedAutomatic", "If selected, the camera automatically changes speeds as required"},
    {"ZoomSpeed1", "Set zoom speed 1"},
    {"ZoomSpeed2", "Set zoom speed 2"},
    {"ZoomSpeed3", "Set zoom speed 3"},
    {"ZoomSpeed4", "Set zoom speed 4"},
    {"ZoomSpeed5", "Set zoom speed 5"},
    {"ZoomSpeed6", "Set zoom speed 6"},
    {"ViewWireframe", "View object as wireframe"},
    {"PaintSolid", "Display in solid colors"},
    {"PaintShaded", "Display in shaded colors"},
    {"ShowFront", "Display front view"},
    {"ShowBack", "Display rear view"},
    {"ShowRight", "Display right view"},
    {"ShowLeft", "Display left view"},
    {"ShowTop", "Display top view"},
    {"ShowBottom", "Display bottom view"},
    {"CopyLayersToClipboard", "Copy selected layers to the clipboard"},
    {"PasteLayersFromClipboard", "Paste layers from  the clipboard to the Work Area"},
    {"PasteMoveLayersFromClipboard", "Paste and then move layers from the clipboard"},
    {"ReplaceLayersFromClipboard", "Replace layers from the current Work Area with layers from the clipboard"},
    {"DeleteLayersFromClipboard", "Delete layers from clipboard"},
    {"AdjustObject", "Adjust object parameters (Mirror, Rotate, Scale, Translate)"},
    {"ModifyQuadFaces", "Create, delete and modify quads on selected layer"},
    {"MakeQuadFaces", "Combine 2 triangles into 1 quad (four sided polygon)"},
    {"DeleteQuadFaces", "Delete quads (4 sided polygons)"},
    {"EditPoints", "Start/Stop edit points"},
    {"EditMerge", "Merge vertices, edges and faces"},
    {"MergeAllLayers", "Merge all layers into one layer"},
    {"MergeSelectedLayers", "Merge selected layers into one layer"},
    {"MergeSameMaterials", "Merge layers that use the same material properties"},
    {"JoinPolylines", "Join closed DXF polylines"},
    {"ExtrudeKeyboard", "Extrude outline (keyboard control)"},
    {"ExtrudeMouse", "Extrude outline (mouse control)"},
    {"ExtrudeStlPlane", "Extrude a pseudo 2D surface for StereoLithography"},
    {"MakeAvatar", "Make an avatar and create animations"},
    {"ReducePolygonsLegacy", "Reduce the number of triangles used on each layer"},
    {"TriangleCopy", "Copy selected triangles to a different or new layer."},
    {"TriangleRelocation", "Move selected triangles to a different or new layer."},
    {"CalculateHardSmoothingNormals", "Calculate hard vertex normals for smooth shading"},
    {"CalculateSoftSmoothingNormals", "Calculate soft vertex normals for smooth shading"},
    {"ConvertLayerColorToTexture", "Put color of all layers into a UV Texture"},
    {"CreateUV", "Create UV texture coordinates"},
    {"DeleteVertsFromClouds", "Delete vertices from point clouds"},
    {"CheckWatertightMeshes", "Check for water-tight meshes"},
    {"WatertightCheckRemoveLayers", "Remove layers created from the water-tight check"},
    {"RemoveTrianglesWithZeroArea", "Remove triangles that have no area from meshes on selected layers"},
    {"ActivateAlign", "Start / Stop align surface normals (flip polygons)"},
    {"DemConvert3D", "Convert to 3D mesh and do not include faces for water"},
};

// Goes from the design list to the table, so a menu row that is not in the list is not compared. A
// hint changed in the table has to be changed in the list too.
TEST(MainMenuTable, EveryRowCarriesTheHintItsDesignGives) {
  int n = 0;
  const TMenuDef* rows = Main_Menu_Table(&n);
  std::map<std::string, std::string> hints;
  // Keyed by name; this depends on the names being unique, since a later row with the same name
  // would replace the earlier hint.
  for (int i = 0; i < n; ++i) hints[rows[i].name] = rows[i].hint;
  for (const auto& [item, hint] : kDesignHints) {
    // Tested before the subscript below, which would otherwise add an empty hint for an unknown
    // name and report a wrong text instead of an unknown item.
    ASSERT_TRUE(hints.count(item)) << item;
    // Compared character for character, so doubled spaces in a hint count as well.
    EXPECT_EQ(hints[item], hint) << item;
  }
}

// Rows whose commands are empty gave no sign when clicked, and the repairs
// and the cloud page kept for the whole run out of the menus were still
// shown: none of them is offered.
TEST(MainMenuTable, RowsWhoseCommandsDoNothingAreNotOffered) {
  // This test has no fixture, so it makes its own FakeUi, and makes it before the form and menu so
  // that it outlives both.
  FakeUi ui;
  TForm form(nullptr);
  TMainMenu menu(&form);
  Build_Main_Menu(&menu, &form);
  for (const char* name : {"ConvertLinesToCloud", "ConvertMeshesToClouds", "ConvertsLinesMeshesToClouds", "TapeMeasure",
                           "SaveFloorplanBitmap", "FixIntersectingTriangles", "RemoveInteriorPolygons",
                           "DeleteVertsFromClouds"}) {
    const TMenuItem* item = form.Find<TMenuItem>(name);
    // The items must still be built and be found by name; they are withheld by being hidden and
    // disabled, not by being left out. DeleteVertsFromClouds, for one, also has to keep its row
    // and hint in the table.
    ASSERT_NE(item, nullptr) << name;
    EXPECT_FALSE(item->Visible()) << name;
    // Checked apart from visibility, so an item that is hidden but still enabled fails too.
    EXPECT_FALSE(item->Enabled()) << name;
  }
}

TEST(MainMenuTable, BuiltItemsCarryHintsAndHandlers) {
  FakeUi ui;
  TForm form(nullptr);
  TMainMenu menu(&form);
  Build_Main_Menu(&menu, &form);
  TMenuItem* zoom = form.Find<TMenuItem>("ViewZoomIn");
  ASSERT_NE(zoom, nullptr);
  // A VCL hint holds a short text, a bar and a long text. The table row has only "Move camera
  // towards object", and the built item must carry it after the bar with "Zoom In" in front.
  EXPECT_EQ(std::string(zoom->Hint().c_str()), "Zoom In|Move camera towards object");
  EXPECT_EQ(zoom->HelpContext, 262);
  // Shows that a click handler is attached to the item; what it does when run is covered by the
  // click tests.
  EXPECT_TRUE(bool(zoom->OnClick));
  // This caption contains a bar of its own, which must stay in the caption and not be taken for
  // the divider that hints use.
  EXPECT_EQ(form.Find<TMenuItem>("OpenSoftimageXSI")->Caption(), "Softimage|XSI");
}
}  // namespace
