// The menu and button state refresh against the real main menu, headless:
// case tables over work-area states with both ghosting switches, the
// special rows, F1 re-entry, the rotation-display repair, the work-area
// caption colours, the ghosting reset and the import labels.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/dialog_globals.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "layers/layers_part.h"
#include "mainwindow/click_handlers.h"
#include "mainwindow/grouped_enabling.h"
#include "mainwindow/mainwindow_part.h"
#include "mainwindow/menu_conditions.h"
#include "mainwindow/menu_ghosting.h"
#include "mainwindow/menu_state.h"
#include "mainwindow/menu_table.h"
#include "mainwindow/avatar_page_area.h"
#include "meshops/mesh_fixture.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "render/render_settings.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"
#include "view/camera.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "ui/wrappers.h"
#include "view/view_settings.h"

namespace {
// The main menu on a bare form, and a speed button for every toolbar
// control the refresh names.
struct MainMenuModel {
  // The button names come from the state table itself, so a new button row there gets a button
  // here with no edit. The help button and the twelve work-area buttons are added by name; should
  // the table list one of them too, Add keeps the first.
  MainMenuModel() {
    Build_Main_Menu(&menu, &form);
    int n = 0;
    const TMenuStateRow* rows = Menu_State_Table(&n);
    for (int i = 0; i < n; ++i)
      if (rows[i].control == kButton) Add(rows[i].name);
    Add("ContextHelp1");
    for (int k = 1; k <= 12; ++k) Add(("Area" + std::to_string(k)).c_str());
  }
  // Each button a group of its own that may be all up, so it keeps a down state.
  void Add(const char* name) {
    if (buttons.count(name)) return;
    // The group index comes from the map's size before the insert: the first button gets 1, the
    // second 2. It has to be non-zero, since a speed button in group 0 does not stay down, and
    // unique, since pressing one button of a group raises the others.
    auto b = std::make_unique<TSpeedButton>(nullptr);
    b->SetGroupIndex(int(buttons.size()) + 1);
    b->SetAllowAllUp(true);
    buttons[name] = std::move(b);
  }
  // Two lookups by name, which is how the code under test reaches its controls. Both capture this,
  // so the result must not outlive the model. A button name that was never added gives nullptr
  // here.
  TMainControls Controls() {
    return {[this](const char* n) { return form.Find<TMenuItem>(n); },
            [this](const char* n) -> TControl* {
              auto it = buttons.find(n);
              return it == buttons.end() ? nullptr : it->second.get();
            }};
  }
  TMenuItem* Item(const char* n) { return form.Find<TMenuItem>(n); }
  // Unlike the lookup in Controls, a name that was never added throws std::out_of_range, so a
  // misspelt button fails its test instead of passing unnoticed.
  TSpeedButton* Button(const char* n) { return buttons.at(n).get(); }

  // The form comes before the menu because the menu is built with the form's address. Members are
  // destroyed in reverse order, so the buttons and the menu go while the form is still there.
  TForm form{nullptr};
  TMainMenu menu{&form};
  std::map<std::string, std::unique_ptr<TSpeedButton>> buttons;
};

// The helpers that set up a state are public because the case lambdas call them through a
// MenuState&, where protected access would not do. Refresh and the checks after it are used from
// the test bodies alone and stay protected.
class MenuState : public MeshTest {
 protected:
  // The base set-up runs first, and win is built anew here, so no item or button keeps a state
  // from an earlier run. The palette dialog has to exist for the F1 tests: the request is held
  // back without it.
  void SetUp() override {
    MeshTest::SetUp();
    ToolPaletteDlg = new WToolPaletteDialog;
    win = std::make_unique<MainMenuModel>();
  }
  void TearDown() override {
    // A grid flag without a grid would keep the boxes from being freed.
    for (tag_OBJECT_DATA* a = core->workAreas; a != core->workAreas + 12; ++a) {
      a->demActive = 0;
      a->currentGrid = nullptr;
    }
    // The global is cleared along with the delete because the case table runs TearDown and SetUp
    // many times within one test, and the refresh looks at the palette's presence.
    delete ToolPaletteDlg;
    ToolPaletteDlg = nullptr;
    MeshTest::TearDown();
  }

 public:
  // Puts a unit cube in a layer named "box" of whichever work area is current. Call Use_Area first
  // to fill another one.
  void Model() {
    std::vector<Point> pts;
    std::vector<Tri> tris;
    Box({0, 0, 0}, {1, 1, 1}, &pts, &tris);
    Mesh(Layer("box"), pts, tris);
  }
  void AreaUi_Display2D(int v) { core->AreaUi(m).display2D = v; }
  // Work areas count from 0 here, while the buttons and menu items count from 1: Use_Area(2) is
  // "Area3". The fixture's m is fetched again after the switch, since it would otherwise still
  // point at the area just left; a copy of m held by the caller is not updated.
  void Use_Area(int n) {
    core->SwitchObjData(n);
    m = core->currentModel;
  }
  // Layers on the layer clipboard, and a model shown in the first work area.
  void Clipboard_And_Shown_Model() {
    // Area -1 is the layer clipboard. It is filled first, so that the first work area is the
    // current one when the refresh follows.
    Use_Area(-1);
    Model();
    Use_Area(0);
    Model();
    m->viewOpen = 1;
  }
  // A second chunk, so the model has more than one.
  void Second_Chunk() {
    std::vector<Point> pts;
    std::vector<Tri> tris;
    // This cube runs from x = 2 to x = 3 and the one from Model from 0 to 1, so the two neither
    // touch nor share a layer.
    Box({2, 0, 0}, {3, 1, 1}, &pts, &tris);
    Mesh(Layer("other"), pts, tris);
  }
 protected:
  // The preferences applied as the options dialog does, then one refresh.
  void Refresh(bool ghosted) {
    // Both switches get the same value here; a test that needs them to differ makes the three
    // calls itself. The two state calls come first: they put the property that the new switch
    // setting does not use back to neutral, and the update then works out each row on top of that.
    core->set.look.ghostedMenus = core->set.look.ghostedButtons = ghosted;
    Set_Menu_Enabled_Visible_State(*core, win->Controls());
    Set_Button_Enabled_Visible_State(*core, win->Controls());
    Update_Main_Menu_Items(win->Controls(), {});
  }
  // Available means shown and enabled; greyed with the switches on,
  // hidden with them off.
  bool Available(const char* name) {
    // The menu is asked first, and a name found there is not looked for among the buttons. A case
    // can therefore mix menu names such as "FileSave" and button names such as "Save" in one list.
    if (TMenuItem* item = win->Item(name)) return item->Enabled() && item->Visible();
    TSpeedButton* b = win->Button(name);
    return b->Enabled() && b->Visible();
  }
  bool Unavailable_As_Switched(const char* name, bool ghosted) {
    // With the switch on, the item must be greyed and still visible. With it off only the hiding
    // counts, and the enabled state is not looked at.
    if (TMenuItem* item = win->Item(name)) return ghosted ? !item->Enabled() && item->Visible() : !item->Visible();
    TSpeedButton* b = win->Button(name);
    return ghosted ? !b->Enabled() && b->Visible() : !b->Visible();
  }

  // The same notion on two kinds of control: a check mark on a menu item, a down state on a
  // button. The latter works because Add gave each button a group.
  bool Marked(const char* name) {
    if (TMenuItem* item = win->Item(name)) return item->Checked();
    return win->Button(name)->Down();
  }

  std::unique_ptr<MainMenuModel> win;
};

struct StateCase {
  const char* what;
  // A plain function pointer, so a case's lambda can capture nothing and gets what it needs as
  // arguments. The last one is the work area that is current before the set-up runs.
  void (*set)(MenuState& t, TVexaBase& core, tag_OBJECT_DATA* m);
  std::vector<const char*> available, unavailable;
  // Menus that show or hide whatever the switches; check marks and down states.
  std::vector<const char*> shown = {}, hidden = {}, marked = {}, unmarked = {};
};

TEST_F(MenuState, CasesOverWorkAreaStatesWithBothSwitches) {
  // In the first case nothing is loaded: the commands that open, create or batch stay available,
  // while those that save, close or add to a model do not. The later cases set only the fields
  // they need on top of a fresh fixture.
  const std::vector<StateCase> cases = {
      {"empty work area", [](MenuState&, TVexaBase&, tag_OBJECT_DATA*) {},
       {"FileOpenNew", "OpenNew", "FileReload", "FileBatch", "FileMultiOpen", "FileNewText", "FileNewModel",
        "ConvertBitmapToXyz", "MakeClipMapObject", "BatchCreateThumbnails"},
       {"FileSave", "Save", "FileSaveAs", "FileSaveWithOptions", "FileSaveViewAsBitmap", "FileClose", "CloseObject",
        "FileAddNewFile", "AddNewFile", "SelectLayers"}},
      {"model in OpenGL",
       [](MenuState& t, TVexaBase&, tag_OBJECT_DATA* m) {
         // The OpenGL cases need both flags, the open view and the OpenGL one. "ViewWireframe" and
         // "BBoxDisplay" are unavailable here and available in the software-view case that
         // follows.
         t.Model();
         m->viewOpen = 1;
         m->openGLViewShown = 1;
       },
       {"FileSave", "SaveAs", "FileAddNewFile", "ViewParallel", "ViewLightBothSides", "OGL_Textures",
        "LightsMaterials", "ShowFront", "FrontView", "CenterXView", "ModifyQuadFaces", "CreateUV"},
       {"ConvertBitmapToXyz", "ViewWireframe", "WireframeView", "BBoxDisplay", "AllLayersMerge", "DeleteQuadFaces"}},
      {"model in the software view",
       [](MenuState& t, TVexaBase&, tag_OBJECT_DATA* m) {
         // "LightBothSides" follows the button switch, but "OGL_Textures" and the second display
         // menu are listed as hidden: they go in the software view even when menus are ghosted.
         t.Model();
         m->viewOpen = 1;
       },
       {"ViewWireframe", "WireframeView", "PaintSolid", "ViewHiddenWireframe", "DisplayBBox", "BBoxDisplay"},
       {"LightBothSides"},
       {"Display1Menu"},
       {"Display2Menu", "OGL_Textures", "EditMenu"}},
      {"avatar playing",
       [](MenuState& t, TVexaBase&, tag_OBJECT_DATA* m) {
         // Looking around stays possible while the avatar plays, as "CenterXView" and "PanCamera"
         // show; opening, saving, editing and the OpenGL switch do not.
         t.Model();
         m->viewOpen = 1;
         m->avMode = 10;
       },
       {"CenterXView", "PanCamera"},
       {"FileOpenNew", "OpenNew", "FileSave", "Save", "UseOpenGL", "ViewUseOpenGL", "ObjectAdjust",
        "CameraRotateX", "EditAttributes"}},
      {"one chunk, no layer in use",
       [](MenuState& t, TVexaBase&, tag_OBJECT_DATA* m) {
         // Paired with the next case, which has two chunks and two layers in use. Both facts
         // change between the two, so the pair shows the merge and selection entries turning on
         // together, not which fact governs which entry.
         t.Model();
         m->includedLayerCount = 0;
       },
       {"EditMerge"},
       {"MergeAllLayers", "AllLayersMerge", "SelectedLayersMerge", "SameMaterialsMerge", "SelectLayers",
        "LayersSelect", "LayersApplyBatchAttributes"}},
      {"two chunks, layers in use",
       [](MenuState& t, TVexaBase&, tag_OBJECT_DATA* m) {
         t.Model();
         t.Second_Chunk();
         m->includedLayerCount = 2;
       },
       {"MergeAllLayers", "AllLayersMerge", "SelectLayers", "LayersSelect", "TransferLayer"}, {}},
      {"triangle divide tool",
       [](MenuState& t, TVexaBase&, tag_OBJECT_DATA* m) {
         // Mode 3 makes "TriangleDivide" itself unavailable while its sibling triangle commands
         // stay available.
         t.Model();
         m->triangleToolMode = 3;
       },
       {"TriangleCopy", "TriangleDelete", "TriangleFracture", "TriangleRelocation"},
       {"TriangleDivide", "ModifyQuadFaces", "MakeQuads", "CheckWatertightMeshes", "CopyLayersToClipboard"}},
      {"grid in 3D",
       [](MenuState& t, TVexaBase&, tag_OBJECT_DATA* m) {
         // The value of demActive tells the two grid views apart: 1 is the grid in 3D, 2 the grid
         // in 2D. "DemAdjustSize" is unavailable in this case and available in the next.
         t.Model();
         m->viewOpen = 1;
         m->demActive = 1;
       },
       {"DemWireframe", "DemVariableColorRange", "DemSelect2D3D", "FileSaveHeightsAsAscii", "ShowFront"},
       {"MakeLake", "DemAdjustSize", "FileAddNewFile", "LayerLowerName", "AdjustObject"}},
      {"grid in 2D with region",
       [](MenuState& t, TVexaBase&, tag_OBJECT_DATA* m) {
         t.Model();
         m->viewOpen = 1;
         m->demActive = 2;
         // The grid pointer aims into the work area itself, so nothing is allocated for it.
         // TearDown clears it together with demActive before the model is freed.
         m->currentGrid = &m->demMain;
         m->demMain.regionState = 1;
       },
       {"DemVariableColorRange", "DemSelect2D3D", "DemAdjustSize", "DemLoadSpare"},
       {"DemUpDown", "DemClockwise", "SmoothCliffs", "MakeLake", "AddColors", "Pointer", "Freeform", "DemUndo",
        "brRectangle", "brUse", "UseOpenGL"}},
      {"lake state 2",
       [](MenuState& t, TVexaBase&, tag_OBJECT_DATA* m) {
         // Compared with the plain 2D grid, the lake state also takes away
         // "DemVariableColorRange", and the height exports that the 3D case offers are
         // unavailable; the 2D/3D choice remains.
         t.Model();
         m->viewOpen = 1;
         m->demActive = 2;
         m->demLakeState = 2;
       },
       {"DemSelect2D3D"},
       {"DemVariableColorRange", "DemUpDown", "MakeLake", "FileSaveHeightsAsAscii", "FileSaveDemAsXYZ", "Pointer"}},
  };
  const std::vector<StateCase> more = {
      {"tool mode 10",
       [](MenuState& t, TVexaBase&, tag_OBJECT_DATA* m) {
         // Both names of the points command are marked, the menu item by its check and the button
         // by its down state, which shows that the two follow the same mode.
         t.Model();
         m->viewOpen = 1;
         m->toolMode = 10;
       },
       {"FlipZ", "WeldVerts", "UndoVerticesSelected", "DivideEdge", "FileSave", "PointsEdit"},
       {"AddTriangle", "DeleteVertexEdge", "ReduceVertices", "ModifyQuadFaces", "MakeQuads", "NewEdge"},
       {"EditMenu", "UndoMenu"},
       {"BevelFlagsMenu", "BevelToolsMenu"},
       {"EditPoints", "PointsEdit"}},
      {"tool mode 10 in OpenGL on an outline",
       [](MenuState& t, TVexaBase&, tag_OBJECT_DATA* m) {
         // The counterpart of the previous case: "AddTriangle", "DeleteVertexEdge" and
         // "ReduceVertices" were unavailable there and are available here, where the view is
         // OpenGL and outlines are held.
         t.Model();
         m->viewOpen = m->openGLViewShown = 1;
         m->toolMode = 10;
         m->OutlinesHeld = 1;
       },
       {"AddTriangle", "DeleteVertexEdge", "ReduceVertices"},
       {"ExtrudeKeyboard", "ExtrudeMouse"}},
      {"tool mode 11",
       [](MenuState& t, TVexaBase&, tag_OBJECT_DATA* m) {
         // The bevel menus show in this mode and the edit menu stays, while saving and the outline
         // commands go. Mode 12 below turns the outline commands on and "UseUpperFaces" off.
         t.Model();
         m->toolMode = 11;
       },
       {"UseUpperFaces", "MoveBevelZero", "ExtrudeNow", "NewEdge", "DisplayGrid"},
       {"OpenOutline", "CloseOutline", "SnapToGrid", "FlipZ", "FileSave", "UndoVerticesLayer"},
       {"BevelFlagsMenu", "BevelToolsMenu", "EditMenu"},
       {},
       {},
       {"UseUpperFaces", "EditPoints"}},
      {"tool mode 12",
       [](MenuState& t, TVexaBase&, tag_OBJECT_DATA* m) {
         t.Model();
         m->toolMode = 12;
       },
       {"OpenOutline", "CloseOutline"},
       {"UseUpperFaces", "DivideExtrusion", "MoveBevelZero", "PickGhostOutline", "UseGhostOutline"}},
      {"tool modes 7 to 9",
       [](MenuState& t, TVexaBase&, tag_OBJECT_DATA* m) {
         t.Model();
         // Mode 8 is the value run here; mode 7 is set in the test of the special rows. Saving is
         // unavailable in this mode, though a model is loaded.
         m->toolMode = 8;
       },
       {},
       {"FileSave", "SaveAs", "SaveWithOptions", "EditPoints", "ModifyQuadFaces"},
       {"EditMenu"}},
      {"layer clipboard filled, work area empty",
       [](MenuState& t, TVexaBase&, tag_OBJECT_DATA*) {
         // Pasting and deleting work from the clipboard alone and stay available. Copying and
         // replacing need something in the work area, which is left empty here.
         t.Use_Area(-1);
         t.Model();
         t.Use_Area(0);
       },
       {"PasteLayersFromClipboard", "PasteMoveLayersFromClipboard", "DeleteLayersFromClipboard"},
       {"CopyLayersToClipboard", "ReplaceLayersFromClipboard"},
       {"ClipboardMenu"}},
      {"layer clipboard filled, a model",
       [](MenuState& t, TVexaBase&, tag_OBJECT_DATA*) { t.Clipboard_And_Shown_Model(); },
       {"PasteLayersFromClipboard", "ReplaceLayersFromClipboard", "ExtrudeStlPlane", "MakeAvatar"},
       {"ExtrudeKeyboard", "KeyboardExtrude", "ExtrudeMouse", "MouseExtrude"}},
      {"layer clipboard filled, outlines held for an extrusion",
       [](MenuState& t, TVexaBase&, tag_OBJECT_DATA* m) {
         // With outlines held, the two groups swap compared with the case before: the keyboard and
         // mouse extrusions become available, while pasting, replacing and avatar making become
         // unavailable.
         t.Clipboard_And_Shown_Model();
         m->OutlinesHeld = 1;
       },
       {"ExtrudeKeyboard", "KeyboardExtrude", "ExtrudeMouse", "MouseExtrude", "CopyLayersToClipboard"},
       {"PasteLayersFromClipboard", "PasteMoveLayersFromClipboard", "ReplaceLayersFromClipboard", "ExtrudeStlPlane",
        "StlPlaneExtrude", "MakeAvatar", "AvatarMake", "ConvertMeshToDem", "ConvertLayerColorToTexture"}},
  };
  std::vector<StateCase> all = cases;
  all.insert(all.end(), more.begin(), more.end());
  for (const StateCase& k : all) {
    for (bool ghosted : {true, false}) {
      // Each pass starts from a fresh fixture, so one state cannot leak into the next: 10 + 8
      // cases with two switch values make 36 passes. The first TearDown undoes the set-up the
      // framework did, and the last SetUp is left for the framework's own TearDown.
      TearDown();
      SetUp();
      // The fixture's m is read here, after SetUp has replaced it. A pointer taken before the loop
      // would belong to a freed model.
      k.set(*this, *core, m);
      Refresh(ghosted);
      // The trailing 1 or 0 in the message is the switch value, so a failure tells which pass it
      // came from.
      for (const char* name : k.available) EXPECT_TRUE(Available(name)) << k.what << ": " << name << " " << ghosted;
      for (const char* name : k.unavailable)
        EXPECT_TRUE(Unavailable_As_Switched(name, ghosted)) << k.what << ": " << name << " " << ghosted;
      // Shown and hidden names are looked up as menu items only, so a button name does not belong
      // in those lists; the marked lists take either kind.
      for (const char* name : k.shown) EXPECT_TRUE(win->Item(name)->Visible()) << k.what << ": " << name;
      for (const char* name : k.hidden) EXPECT_FALSE(win->Item(name)->Visible()) << k.what << ": " << name;
      for (const char* name : k.marked) EXPECT_TRUE(Marked(name)) << k.what << ": " << name;
      for (const char* name : k.unmarked) EXPECT_FALSE(Marked(name)) << k.what << ": " << name;
    }
  }
}
}  // namespace

namespace {
// Hidden for the whole run: whatever the work area holds, they never show.
TEST_F(MenuState, ItemsHiddenForTheRunStayHiddenAndDisabled) {
  Model();
  m->viewOpen = m->openGLViewShown = 1;
  // The pass with the switch off matters for the enabled check: hiding menus sets the other items
  // back to enabled, and these have to stay disabled all the same.
  for (bool ghosted : {true, false}) {
    Refresh(ghosted);
    for (const char* name : {"SaveFloorplanBitmap", "TapeMeasure", "FixIntersectingTriangles", "RemoveInteriorPolygons",
                             "DeleteVertsFromClouds"}) {
      EXPECT_FALSE(win->Item(name)->Visible()) << name;
      EXPECT_FALSE(win->Item(name)->Enabled()) << name;
    }
  }
}

TEST_F(MenuState, SwitchesDecideGreyOrHideForTheSpecialRows) {
  Model();
  m->viewOpen = m->openGLViewShown = 1;
  // OpenGL with the menu switch on: the software-view items hide, not grey.
  Refresh(true);
  for (const char* name : {"ViewHiddenWireframe", "AddColorEdge", "DisplayBBox", "ViewerBar2"})
    EXPECT_FALSE(win->Item(name)->Visible()) << name;
  // The fractions follow the RenderWare switch while OpenGL is ready.
  core->set.render.useRwxMaterials = 1;
  Refresh(true);
  EXPECT_TRUE(win->Item("OGL_Use_Ambient")->Visible());
  EXPECT_FALSE(win->Item("OGL_Use_Ambient")->Enabled());

  // The software view in tool mode 7: the same items grey and stay.
  m->openGLViewShown = 0;
  m->toolMode = 7;
  Refresh(true);
  for (const char* name : {"ViewHiddenWireframe", "AddColorEdge"}) {
    EXPECT_TRUE(win->Item(name)->Visible()) << name;
    EXPECT_FALSE(win->Item(name)->Enabled()) << name;
  }
  EXPECT_FALSE(win->Item("OGL_Use_Ambient")->Visible());
}

TEST_F(MenuState, UseOpenGLFollowsTheButtonSwitch) {
  Model();
  m->viewOpen = 1;
  m->demActive = 2;
  AreaUi_Display2D(1);
  // The switches differ here, which Refresh cannot arrange, so its three calls are written out.
  // Menus grey and buttons hide; the two OpenGL items nevertheless hide, which shows that they go
  // by the button switch.
  core->set.look.ghostedMenus = 1;
  core->set.look.ghostedButtons = 0;
  Set_Menu_Enabled_Visible_State(*core, win->Controls());
  Set_Button_Enabled_Visible_State(*core, win->Controls());
  Update_Main_Menu_Items(win->Controls(), {});
  EXPECT_FALSE(win->Item("ViewUseOpenGL")->Visible());
  EXPECT_FALSE(win->Item("ViewResetOpenGL")->Visible());
  // Other unavailable items grey; "Cull Back Faces" never hides.
  EXPECT_TRUE(win->Item("ViewParallel")->Visible());
  EXPECT_FALSE(win->Item("ViewParallel")->Enabled());
  EXPECT_TRUE(win->Item("ViewCullBackFaces")->Visible());
  EXPECT_FALSE(win->Item("ViewCullBackFaces")->Enabled());
  EXPECT_FALSE(win->Item("CameraMenu")->Visible());
}

TEST_F(MenuState, PlayingKeepsTopMenusAndGreysBackgroundButtons) {
  Model();
  m->viewOpen = 1;
  m->avMode = 10;
  // Disabled beforehand so that leaving it alone can be told from setting it: had the refresh
  // written this item, it would come back enabled. "FileMenu", never touched, stays enabled in the
  // same run.
  win->Item("LayersMenu")->SetEnabled(false);
  Refresh(true);
  // While playing the four top menus keep what they had.
  EXPECT_FALSE(win->Item("LayersMenu")->Enabled());
  EXPECT_TRUE(win->Item("FileMenu")->Enabled());
  // These rows ignore the switches: in both passes the menu items are hidden, and the stage button
  // is greyed but visible, even where other buttons would hide.
  for (bool ghosted : {true, false}) {
    Refresh(ghosted);
    EXPECT_FALSE(win->Item("ViewEditBackground")->Visible());
    EXPECT_FALSE(win->Item("ViewUseStage")->Visible());
    EXPECT_FALSE(win->Button("EditBackground")->Enabled());
    EXPECT_TRUE(win->Button("UseStage")->Visible());
    EXPECT_FALSE(win->Button("UseStage")->Enabled());
  }
}

TEST_F(MenuState, ZoomSpeedMarksAndTheCameraRow) {
  Model();
  m->viewOpen = 1;
  // The setting counts from 0 and the names from 1, so the value 2 marks "ZoomSpeed3" and "Zoom3",
  // and none of the other five.
  core->set.view.zoomSpeed = 2;
  tag_VIEW_CAMERA* camera = m->currentCamera;
  ASSERT_NE(camera, nullptr);
  camera->rotateSpeed = 1.0;
  Refresh(true);
  for (int k = 1; k <= 6; ++k) {
    const std::string n = std::to_string(k);
    EXPECT_EQ(win->Item(("ZoomSpeed" + n).c_str())->Checked(), k == 3) << k;
    EXPECT_EQ(win->Button(("Zoom" + n).c_str())->Down(), k == 3) << k;
  }
  EXPECT_TRUE(win->Item("CameraRotateSpeed")->Checked());
  // Without a camera the mark stays as it was.
  m->currentCamera = nullptr;
  Refresh(true);
  EXPECT_TRUE(win->Item("CameraRotateSpeed")->Checked());
  // Put back so that the work area holds its own camera again when the fixture is taken down.
  m->currentCamera = camera;
}

TEST_F(MenuState, RotationDisplayWithoutAChoiceBecomesTheBoundingBox) {
  Model();
  m->viewOpen = 1;
  // A refresh corrects the stored setting itself, not just the marks, so the value is written
  // again on each pass. 0, 8 and 16 all have their three lowest bits clear and become 1; 6, which
  // is 4 + 2, is kept further down.
  for (int value : {0, 8, 16}) {
    core->set.view.rotationDisplay = value;
    Refresh(true);
    EXPECT_EQ(core->set.view.rotationDisplay, 1) << value;
    EXPECT_TRUE(win->Item("DisplayBBox")->Checked());
    EXPECT_FALSE(win->Item("DisplayPoints")->Checked());
  }
  core->set.view.rotationDisplay = 6;
  Refresh(true);
  EXPECT_EQ(core->set.view.rotationDisplay, 6);
}

TEST_F(MenuState, WorkAreaCaptionsRecolourAfterReadsPastesAndFrees) {
  Use_Area(2);
  Model();
  // The step that follows a file read raises the recolour flag. The next refresh uses the flag up:
  // it colours the captions by content, red for an area with a model and black for an empty one,
  // and sets it back to 0.
  core->Model().After_Read_Setup();
  EXPECT_EQ(core->MainWindow().workAreaRecolour, 1);
  // Moving to the empty first area separates the two properties: "Area3" is red because it holds
  // the model, and "Area1" is down because it is current.
  Use_Area(0);
  Refresh(true);
  for (int k = 1; k <= 12; ++k)
    EXPECT_EQ(win->Button(("Area" + std::to_string(k)).c_str())->Font()->Color(), k == 3 ? clRed : clBlack) << k;
  EXPECT_EQ(core->MainWindow().workAreaRecolour, 0);
  EXPECT_TRUE(win->Button("Area1")->Down());
  EXPECT_TRUE(win->Item("WorkArea1")->Checked());
  // A model made without a read leaves the colours alone.
  Model();
  Refresh(true);
  EXPECT_EQ(win->Button("Area1")->Font()->Color(), clBlack);
  // A paste and a free raise the flag as a read does.
  struct {
    const char* name;
    std::function<void()> run;
  } raises[] = {{"paste", [&] { core->Layers().After_Paste_Layers_From_Clipboard(nullptr, 0); }},
                {"free", [&] { core->Free_Object_Data_Memory(); }}};
  for (const auto& r : raises) {
    // Cleared before each run, so the 1 checked afterwards comes from that action and not from the
    // one before.
    core->MainWindow().workAreaRecolour = 0;
    r.run();
    EXPECT_EQ(core->MainWindow().workAreaRecolour, 1) << r.name;
  }
  // The paste and the free both worked on the first area, which ends up empty and so black. The
  // third area was not touched, and its caption stays red.
  Refresh(true);
  EXPECT_EQ(win->Button("Area1")->Font()->Color(), clBlack);
  EXPECT_EQ(win->Button("Area3")->Font()->Color(), clRed);
}

TEST_F(MenuState, F1IsConsumedAfterItsHandlerEvenWhenTheHandlerRefreshes) {
  int calls = 0;
  TMenuRefreshHooks hooks;
  // The hook captures hooks itself by reference, so the nested refresh calls the same hook again.
  // Context_Help1_Click runs its callback only when it stops the help mode, which is what keeps
  // the recursion finite.
  hooks.contextHelpClick = [&] {
    ++calls;
    Context_Help1_Click([&] { Update_Main_Menu_Items(win->Controls(), hooks); });
  };
  // Outside help mode F1 starts it.
  core->MainWindow().f1HelpRequest = core->MainWindow().f1ShiftRequest = 1;
  Update_Main_Menu_Items(win->Controls(), hooks);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(core->helpMode, 1);
  EXPECT_EQ(core->MainWindow().f1HelpRequest, 0);
  EXPECT_EQ(core->MainWindow().f1ShiftRequest, 0);
  // Inside it the handler stops the mode and refreshes; the nested run still
  // sees the request and starts the mode again.
  core->MainWindow().f1HelpRequest = 1;
  Update_Main_Menu_Items(win->Controls(), hooks);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(core->helpMode, 1);
  EXPECT_EQ(core->MainWindow().f1HelpRequest, 0);
  core->Ui().StopContextHelp();
  core->helpMode = 0;
  Update_Main_Menu_Items(win->Controls(), {});
  EXPECT_FALSE(win->Button("ContextHelp1")->Down());

  // Held back: without the palette, with the no-update switch or without a core.
  core->MainWindow().f1HelpRequest = 1;
  // The refresh returns before it looks at the request, so the request is still 1 afterwards and
  // is the one used up by the customising step below.
  core->MainWindow().noMenuUpdate = 1;
  Update_Main_Menu_Items(win->Controls(), hooks);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(core->MainWindow().f1HelpRequest, 1);
  core->MainWindow().noMenuUpdate = 0;

  // Customising the toolbars: the request goes to the placement dialog
  // (absent here), then nothing else changes.
  core->customiseMode = 1;
  // Help mode is turned on by hand so that the button's state has something to follow. It stays up
  // while customising, because the refresh ends before the marks, and goes down at the first
  // refresh after that.
  core->helpMode = 1;
  Update_Main_Menu_Items(win->Controls(), hooks);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(core->MainWindow().f1HelpRequest, 0);
  EXPECT_FALSE(win->Button("ContextHelp1")->Down());
  core->customiseMode = 0;
  Update_Main_Menu_Items(win->Controls(), hooks);
  EXPECT_TRUE(win->Button("ContextHelp1")->Down());
  core->helpMode = 0;
}

TEST_F(MenuState, GhostingResetPutsTheOtherPropertyToNeutral) {
  Refresh(false);
  ASSERT_FALSE(win->Item("FileSave")->Visible());
  // Menus ghosted again: everything listed shows before any refresh.
  core->set.look.ghostedMenus = 1;
  // Only the state call runs, without the update. "FileSave" therefore shows although the work
  // area is empty; greying it would be the update's work.
  Set_Menu_Enabled_Visible_State(*core, win->Controls());
  EXPECT_TRUE(win->Item("FileSave")->Visible());
  EXPECT_TRUE(win->Item("ClipboardMenu")->Visible());

  // Menus hidden with RenderWare materials on: the fractions stay disabled.
  win->Item("FileSave")->SetEnabled(false);
  core->set.look.ghostedMenus = 0;
  core->set.render.useRwxMaterials = 1;
  Set_Menu_Enabled_Visible_State(*core, win->Controls());
  EXPECT_TRUE(win->Item("FileSave")->Enabled());
  EXPECT_FALSE(win->Item("OGL_Use_Ambient")->Enabled());
  EXPECT_FALSE(win->Item("OGL_Use_Transparency")->Enabled());
  EXPECT_TRUE(win->Item("OGL_Use_RWX_Materials")->Enabled());

  // Buttons: the edit boxes are reset, the help and stage buttons are not.
  for (const char* name : {"CameraDistance", "Save", "ContextHelp1", "EditStage"})
    win->Button(name)->SetEnabled(false);
  core->set.look.ghostedButtons = 0;
  Set_Button_Enabled_Visible_State(*core, win->Controls());
  EXPECT_TRUE(win->Button("CameraDistance")->Enabled());
  EXPECT_TRUE(win->Button("Save")->Enabled());
  EXPECT_FALSE(win->Button("ContextHelp1")->Enabled());
  EXPECT_FALSE(win->Button("EditStage")->Enabled());
}

TEST_F(MenuState, ImportEntriesFollowTheOfferedList) {
  const char* neverShown[] = {"OpenDirectX", "OpenSoftimageXSI", "OpenX3d", "OpenOpenInventor", "OpenKerkythea",
                              "OpenOrbiter"};
  auto is_never = [&](const std::string& n) {
    for (const char* s : neverShown)
      if (n == s) return true;
    return false;
  };
  // With the list off, each entry shows except the names in neverShown. The order matters:
  // Set_inTypeLabels builds the texts, and Set_Import_Menu_Labels then copies them to the menu.
  core->set.io.useImportList = 0;
  core->Io().Set_inTypeLabels();
  Set_Import_Menu_Labels(*core, win->Controls());
  for (const char* parent : {"FileOpenAs", "FileOpenDemAs"}) {
    TMenuItem* sub = win->Item(parent);
    for (int i = 0; i < sub->Count(); ++i) {
      TMenuItem* e = sub->Items(i);
      // Left out because this entry does not go by the labels: at the end of the test it is shown
      // although the list offers only DXF.
      if (e->Name() == "OpenTrueType") continue;
      EXPECT_EQ(e->Visible(), !is_never(e->Name().c_str())) << e->Name().c_str();
    }
  }
  EXPECT_EQ(std::string(win->Item("OpenDXF")->Caption().c_str()), "DXF (*.dxf)");
  // The labels that sort the DXF variants after DXF begin with '_'; the menu
  // shows them without it.
  EXPECT_EQ(std::string(win->Item("OpenDxfToDxf")->Caption().c_str()), "DXF To DXF (*.dxf)");
  EXPECT_EQ(std::string(win->Item("OpenDxfPointCloud")->Caption().c_str()), "DXF Point Cloud (*.dxf)");

  // An edited DXF pattern shows at the next refresh.
  my_strcpy(core->Io().openPatterns[0], sizeof core->Io().openPatterns[0], "*.dxf;*.dxb");
  core->Io().Set_inTypeLabels();
  Set_Import_Menu_Labels(*core, win->Controls());
  EXPECT_EQ(std::string(win->Item("OpenDXF")->Caption().c_str()), "DXF (*.dxf;*.dxb)");

  // A list offering only DXF.
  core->set.io.useImportList = 1;
  // The whole list is cleared first and then entry 0, the DXF one, is set. The DXF variants are
  // entries of their own and hide with the rest.
  for (auto& shown : core->Io().inTypeShown) shown = 0;
  core->Io().inTypeShown[0] = 1;
  core->Io().Set_inTypeLabels();
  Set_Import_Menu_Labels(*core, win->Controls());
  EXPECT_TRUE(win->Item("OpenDXF")->Visible());
  EXPECT_TRUE(win->Item("OpenTrueType")->Visible());
  EXPECT_FALSE(win->Item("OpenDxfToDxf")->Visible());
  EXPECT_FALSE(win->Item("Open3DS")->Visible());
  EXPECT_FALSE(win->Item("OpenAsciiDem")->Visible());
}
}  // namespace

namespace {
TEST_F(MenuState, AvatarGroupsAndWorkAreaButtons) {
  Model();
  m->openGLViewShown = 1;
  // Enabled beforehand because the avatar groups leave this menu alone while the OpenGL view is
  // shown; they disable "Display2Menu" instead.
  win->Item("Display1Menu")->SetEnabled(true);
  // Buttons the group call names that the model may lack. Without them Button() would throw in the
  // loop below.
  for (const char* name : {"UseBatchAttributes", "ColorMap", "StlPlaneExtrude"}) win->Add(name);
  Av_Button_Enabled(*core, win->Controls(), 0);
  for (const char* name : {"WorkAreaMenu", "FileSave", "FileSaveViewAsBitmap", "CameraMenu", "HelpMenu", "Display2Menu"})
    EXPECT_FALSE(win->Item(name)->Enabled()) << name;
  EXPECT_TRUE(win->Item("Display1Menu")->Enabled());
  for (const char* name : {"UseBatchAttributes", "ColorMap", "StlPlaneExtrude"})
    EXPECT_FALSE(win->Button(name)->Enabled()) << name;
  Av_Button_Enabled(*core, win->Controls(), 1);
  EXPECT_TRUE(win->Item("FileSave")->Enabled());

  // Playing: every work-area button off; stopped: those the avatar page accepts.
  m->avMode = 10;
  Document_Buttons_Enabled(*core, win->Controls(), 1);
  for (int k = 1; k <= 12; ++k) EXPECT_FALSE(win->Button(("Area" + std::to_string(k)).c_str())->Enabled()) << k;
  m->avMode = 0;
  Document_Buttons_Enabled(*core, win->Controls(), 1);
  EXPECT_TRUE(win->Button("Area1")->Enabled());    // the model's
  EXPECT_FALSE(win->Button("Area12")->Enabled());  // empty: nothing to make an avatar of
  m->avMode = 10;
  Document_Buttons_Enabled(*core, win->Controls(), 0);
  EXPECT_TRUE(win->Button("Area1")->Enabled());
}

TEST_F(MenuState, ContextHelpButtonTogglesOrPicksItsSlot) {
  int refreshes = 0;
  // Starting the help mode does not call the refresh and stopping it does, so the two clicks give
  // a count of 1.
  Context_Help1_Click([&] { ++refreshes; });
  EXPECT_EQ(core->helpMode, 1);
  Context_Help1_Click([&] { ++refreshes; });
  EXPECT_EQ(core->helpMode, 0);
  EXPECT_EQ(refreshes, 1);
  // Being placed: it picks slot 12 once, then does nothing.
  core->customiseMode = core->customiseTool = 1;
  // -1 stands for no slot picked, so the 12 found afterwards was written by this click. The help
  // mode is checked too: a click that places the button must not start it.
  core->movingButtonSlot = -1;
  Context_Help1_Click(nullptr);
  EXPECT_EQ(core->movingButtonSlot, 12);
  EXPECT_EQ(core->helpMode, 0);
  core->movingButtonSlot = -1;
  core->customiseMode = core->customiseTool = 0;
}

// A VCL hint holds a short and a long part with a bar between them. Without a bar the whole text
// is the long part, and an empty hint stays empty.
TEST(DisplayHint, ShowsTheLongPart) {
  EXPECT_EQ(Display_Hint_Text("Zoom In|Move camera towards object"), "Move camera towards object");
  EXPECT_EQ(Display_Hint_Text("Reset view to defaults"), "Reset view to defaults");
  EXPECT_EQ(Display_Hint_Text(""), "");
}
}  // namespace
