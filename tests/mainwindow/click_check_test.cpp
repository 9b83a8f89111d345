// The click check: the main window on the sample model and on an elevation
// grid, and every item of the menu table, every toolbar button and every
// button of the docked pages clicked as a user clicks it (the menu's command
// message, the button's press and release). Each click must lead somewhere:
// a form, a message or file box, a page docked, a tool mode, a change of the
// model, the view or the settings, or a status text. The table of what
// followed goes to build/screenshots/commands.txt. Also here: a menu item's
// hint in the status bar while the open menu highlights it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/prefs_part.h"
#include "app/dialogs_part.h"
#include "app/settings.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "edit/edit_types.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "render/render_part.h"
#include "mainwindow/app_form.h"
#include "mainwindow/button_place_dialog.h"
#include "mainwindow/forms_ui.h"
#include "mainwindow/menu_table.h"
#include "mainwindow/toolbar_slots.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/records.h"
#include "model/triangle_tools.h"
#include "platform/vcl/clipbrd.h"
#include "platform/vcl/menu_highlight.h"
#include "platform/vcl/simulate.h"
#include "platform/vcl/vcl.h"
#include "platform/vcl/view.h"
#include "platform/xtest/xtest_input.h"
#include "render/render_settings.h"
#include "support/files.h"
#include "support/help_link_objects.h"
#include "support/pictures.h"
#include "view/view_settings.h"
#include "window_check.h"
#include "ui/form_registry.h"
#include "ui/ogl_panel.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"
#include "view/view_part.h"
#include "view/viewbase.h"

namespace {
namespace fs = std::filesystem;

// Commands whose forms and pages are being built now: a click on one may
// still lead to nothing, and is listed as pending.
const std::set<std::string> kPendingCommands = {};
// Every button on these tabs of docked pages.
const std::set<std::string> kPendingTabs = {};
// Press-and-drag buttons that follow the pointer itself: dragged by the hand
// on the mouse when a drag of posted messages leads nowhere.
const std::set<std::string> kPointerDragged = {"ZoomCamera", "PanCamera", "Reduce"};
// Commands whose state the scenes below do not reach yet: listed, not failed.
const std::set<std::string> kNotReached = {};
// Buttons that must lead somewhere in this scene too, whatever they did in
// an earlier one: the palette's vertex delete works on a held outline as on
// a bevel profile.
const std::map<std::string, std::string> kAgainIn = {{"DeleteVertex", "outline editing"}};
// Commands no scene enables, with what keeps them disabled or the state
// they need that no scene sets up. Any other command no scene enables fails.
const std::map<std::string, std::string> kNeverEnabled = {
    {"OpenDirectX", "its kind is recognised in a file but never offered for reading: the row stays hidden"},
    {"OpenKerkythea", "its kind is recognised in a file but never offered for reading: the row stays hidden"},
    {"OpenOpenInventor", "its kind is recognised in a file but never offered for reading: the row stays hidden"},
    {"OpenSoftimageXSI", "its kind is recognised in a file but never offered for reading: the row stays hidden"},
    {"OpenX3d", "its kind is recognised in a file but never offered for reading: the row stays hidden"},
    {"JoinPolylines", "needs closed outlines waiting to be joined, as New Text leaves them; no scene has a font"},
    {"PolylinesJoin", "needs closed outlines waiting to be joined, as New Text leaves them; no scene has a font"},
    {"DemClearSpare", "needs a spare grid, which Load Spare takes from an open box this check cancels"},
    {"DemSwapSpare", "needs a spare grid, which Load Spare takes from an open box this check cancels"},
    {"EraseTexture", "needs a texture named for the grid, which Get Texture takes from an open box this check cancels"},
    {"TapeMeasure", "the palette's button stays hidden: no tool stands behind it"},
};
// Menu rows kept out of the menus for the whole run, with why. One that a
// scene offers fails.
const std::map<std::string, std::string> kNotOffered = {
    {"FixIntersectingTriangles", "hidden and disabled for the whole run: no other code shows it"},
    {"RemoveInteriorPolygons", "hidden and disabled for the whole run: no other code shows it"},
    {"TapeMeasure", "hidden and disabled for the whole run: no other code shows it"},
    {"DeleteVertsFromClouds", "hidden for the whole run"},
    {"SaveFloorplanBitmap", "hidden for the whole run; its handler runs nothing"},
    {"ConvertLinesToCloud", "hidden for the whole run; its command is empty"},
    {"ConvertMeshesToClouds", "hidden for the whole run; its command is empty"},
    {"ConvertsLinesMeshesToClouds", "hidden for the whole run; its command is empty"},
};
// Buttons found without any handler, reported to their owners.
const std::set<std::string> kReportedButtons = {};
// Buttons that apply what is typed beside them: a value that changes
// something is typed first, as a user would.
const std::map<std::string, std::pair<std::string, std::string>> kTypedFirst = {
    {"ChangeName", {"NewDemName", "RENAMED_GRID"}},
    {"Scale", {"ScaleFactor", "2"}},
};
// Controls that lead to nothing by design.
const std::map<std::string, std::string> kDoNothing = {
    {"OpenOrbiter", "no reader stands behind the item"},
    {"ContextHelp2", "the second help button has no click handler"},
};

// While a scene is set up, questions are answered Yes and forms OK.
bool g_answerYes = false;
// What the boxes and the forms the core asked for were, in order.
std::vector<std::string> g_events;

std::string First_Line(const std::string& text) {
  const std::string line = text.substr(0, text.find('\n'));
  return line.size() > 48 ? line.substr(0, 48) + "..." : line;
}

// The window side as the program has it, with every box answered at once
// with its safe choice and every program start refused.
class RecordingUi : public TFormsUi {
public:
  int MessageBox(const char* text, const char* title, int style) override {
    g_events.push_back("message \"" + First_Line(text ? text : "") + "\"");
    (void)title;
    const int kind = style & 0xF;
    if (g_answerYes && (kind == 3 || kind == 4)) return 6;
    return kind == 4 ? 7 : kind == 1 || kind == 3 ? 2 : 1;
  }
  bool OpenFileBox(const char* title, const char*, int*, std::string*) override { return Box("open box", title); }
  bool SaveFileBox(const char* title, const char*, int*, std::string*) override { return Box("save box", title); }
  bool SaveFileBoxHooked(const char* title, const char*, int*, std::string*, TypeChangeHook, const char*) override {
    return Box("save box", title);
  }
  bool OpenFileBoxMulti(const char* title, const char*, int*, const char*, std::vector<std::string>*,
                        unsigned) override {
    return Box("open box", title);
  }
  bool ColorDialog(int*, std::string*) override { return Box("colour box", ""); }
  bool BrowseFolder(const char* start, std::string*) override { return Box("folder box", start); }
  bool StartProgram(const char* path, const char* const*) override {
    g_events.push_back("program " + fs::path(path ? path : "").filename().string());
    return false;
  }
  void Trace(const char* step) override {
    if (step && !std::strcmp(step, "MainForm_Reset_OpenGL")) g_events.push_back("OpenGL restarted");
  }
  // A form asked for that the window side does not have is no outcome.
  IVexaForm* CreateForm(const char* name, int arg) override {
    IVexaForm* made = TFormsUi::CreateForm(name, arg);
    if (made)
      g_events.push_back(std::string(name && !std::strcmp(name, "MsgBoxDlg") ? "message box " : "form ") +
                         (name ? name : ""));
    return made;
  }

private:
  static bool Box(const char* kind, const char* title) {
    g_events.push_back(std::string(kind) + (title && *title ? " \"" + First_Line(title) + "\"" : ""));
    return false;
  }
};

// The boxes forms open themselves.
class RecordingBoxes : public IDialogServices {
public:
  bool OpenFile(const TFileDialogRequest&, TFileDialogResult&) override { return Box("open box"); }
  bool SaveFile(const TFileDialogRequest&, TFileDialogResult&) override { return Box("save box"); }
  bool BrowseFolder(const std::string&, const std::string&, std::string&) override { return Box("folder box"); }
  bool PickColor(TColor&, std::array<TColor, 16>&) override { return Box("colour box"); }
  bool PickFont(TFontChoice&, int, int) override { return Box("font box"); }
  int MessageBox(const std::string& text, const std::string&, UINT flags) override {
    g_events.push_back("message \"" + First_Line(text) + "\"");
    return (flags & MB_TYPEMASK) == MB_OK ? IDOK : (flags & MB_TYPEMASK) == MB_YESNO ? IDNO : IDCANCEL;
  }

private:
  static bool Box(const char* kind) {
    g_events.push_back(kind);
    return false;
  }
};

std::string Bytes(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }
template <class T>
std::string Bytes(const T& v) {
  return Bytes(&v, sizeof v);
}
std::string Digest(const std::string& s) { return std::to_string(std::hash<std::string>{}(s)); }

// Every chunk's elements along a chunk list.
std::string Chunk_Bytes(const tag_DXF_DATA* first) {
  std::string s;
  for (const tag_DXF_DATA* c = first; c; c = c->next) {
    s += Bytes(c->layer) + Bytes(c->entityType) + Bytes(c->vertexCount) + Bytes(c->edgeCount) +
         Bytes(c->faceCount) + Bytes(c->quadCount) + Bytes(c->cloudColorCount) + Bytes(Chunk_Extra(c).uvListCount) +
         Bytes(Chunk_Extra(c).vertNormCount) + Bytes(c->hasNormals);
    for (int i = 0; i < c->vertexCount; ++i) s += Bytes(*Get_Vertex(c->vertexs, i));
    for (int i = 0; i < c->faceCount; ++i) s += Bytes(*Get_Connect(c->faces, i));
    for (int i = 0; i < c->edgeCount; ++i) s += Bytes(*Get_Edge(c->edges, i));
  }
  return s;
}

// The model as a writer would see it: layers in order with their names,
// attributes, switches and transforms, and every chunk's elements.
std::string Model_Digest(const tag_OBJECT_DATA* m) {
  std::string s;
  for (const tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    s += l->name;
    s += Bytes(l->origLD) + Bytes(l->offMark) + Bytes(l->display) + Bytes(l->used);
    s += Bytes(l->adjustOffset) + Bytes(l->layerScale) + Bytes(l->adjustRotate) + Bytes(l->position);
    s += Bytes(l->uvProjection) + Bytes(l->hasTexels) + Bytes(l->hasVertexColors);
  }
  s += Chunk_Bytes(m->firstDXF);
  for (const tag_SANM_DATA* g : {&m->demMain, &m->demSpare, &m->demBrush}) {
    s += Bytes(g->rows) + Bytes(g->columns) + Bytes(g->xSpacing) + Bytes(g->ySpacing) + Bytes(g->regionWest) +
         Bytes(g->regionEast) + Bytes(g->regionSouth) + Bytes(g->regionNorth) + g->name;
    if (g->heights && g->heightCount > 0) s += Bytes(g->heights, size_t(g->heightCount) * sizeof(float));
    if (g->demMap8 && g->demMapByteCount > 0) s += Bytes(g->demMap8, size_t(g->demMapByteCount));
  }
  return Digest(s);
}

// The tool state of the work area and of the core.
std::string Mode_Digest(TVexaBase& v) {
  const tag_OBJECT_DATA* m = v.currentModel;
  const int32_t fields[] = {m->toolMode, m->pickTool, m->triangleToolMode, m->demActive, m->demDrawTool,
                            m->demBrushPickup, m->demBrushState, m->demLakeState, m->dragBoxState, m->snapState,
                            m->MouseExtrude, m->GhostPicking, m->useGhostOutline, m->alignShowAllLayers,
                            m->alignFlipOne, m->pickLayerWire, m->otherLayersWire, m->layerAdjustMode, m->joinMode,
                            m->viewOpen, m->multiPick, m->pickState, m->groupPicked,
                            m->verticesPicked, m->ExtrudeDialogOpen, m->avMode, m->openGLViewShown,
                            m->triangleToolTextures, m->selectionLock};
  std::string grid;
  if (m->currentGrid) grid = Bytes(m->currentGrid->regionState);
  return Digest(Bytes(fields) + grid + Bytes(m->demToolState) + Bytes(v.AreaUi()) + Bytes(v.helpMode) + Bytes(v.customiseMode) +
                Bytes(v.set.view.measureMode) + Bytes(v.Ui().worldAxes));
}

std::string Camera_Digest(const tag_OBJECT_DATA* m) {
  std::string s = Bytes(m->parallelView);
  if (m->currentCamera) s += Bytes(*m->currentCamera);
  if (m->currentViewer) s += Bytes(*m->currentViewer);
  if (m->demView) s += Bytes(*m->demView);
  return Digest(s);
}

#define VEXA_CHECK_FLAG(index, name, value) &TSettings::name,
constexpr int32_t TSettings::* kCheckFlags[] = {VEXA_FLAGS(VEXA_CHECK_FLAG)};
#undef VEXA_CHECK_FLAG
#define VEXA_CHECK_DOUBLE(index, name, value) &TSettings::name,
constexpr double TSettings::* kCheckDoubles[] = {VEXA_DOUBLES(VEXA_CHECK_DOUBLE)};
#undef VEXA_CHECK_DOUBLE

struct TKeptSettings {
  std::vector<int32_t> flags;
  std::vector<double> doubles;
  bool operator==(const TKeptSettings&) const = default;
};
TKeptSettings Settings_Of(const TVexaBase& v) {
  TKeptSettings s;
  for (auto f : kCheckFlags) s.flags.push_back(v.set.all.*f);
  for (auto d : kCheckDoubles) s.doubles.push_back(v.set.all.*d);
  return s;
}
void Restore_Settings(TVexaBase& v, const TKeptSettings& s) {
  for (size_t i = 0; i < std::size(kCheckFlags); ++i) v.set.all.*kCheckFlags[i] = s.flags[i];
  for (size_t i = 0; i < std::size(kCheckDoubles); ++i) v.set.all.*kCheckDoubles[i] = s.doubles[i];
}

// Every form under the control (the pages docked in the palette), by class.
void Docked_Forms(TControl* c, std::set<std::string>& out) {
  auto* w = dynamic_cast<TWinControl*>(c);
  if (!w) return;
  for (int i = 0; i < w->ControlCount(); ++i) {
    TControl* child = w->Controls(i);
    if (auto* f = dynamic_cast<TForm*>(child); f && f->Visible()) out.insert(f->ClassName().str());
    Docked_Forms(child, out);
  }
}

// The windows on screen besides the main window.
std::vector<TForm*> Shown_Windows(TForm* main) {
  std::vector<TForm*> out;
  for (int i = 0; i < Application->ComponentCount(); ++i)
    if (auto* f = dynamic_cast<TForm*>(Application->Components(i)); f && f != main && !f->Parent() && f->Visible())
      out.push_back(f);
  return out;
}

// What can follow a click, each part compared on its own.
struct TShot {
  tag_OBJECT_DATA* area = nullptr;
  std::string model, mode, camera, checks, status, pages, windows, panels, shown, picture;
  std::string shaped, clip;  // the profiles or outlines being shaped; the layer clipboard
  std::string values;         // what the boxes of the forms show
  std::string brush, dib;     // the elevation brush; the picture on the system clipboard
  TKeptSettings settings;
};

class ClickCheck : public testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!Application->OpenDisplay()) return;
    for (int i = 0; i < 200 && vclview::WindowManagerName().empty(); ++i) Pump(0.05);
    scratch_ = Make_Scratch_Dir("click_check");
    UseOwnHelpLink("click_check");
    setenv("XDG_CONFIG_HOME", scratch_.c_str(), 1);
    grid_ = Write_Grid(scratch_);
    ui_ = new RecordingUi;
    SetVexaUi(ui_);
    Register_All_Forms();
    const char* argv[] = {"vexa", kSample};
    main_ = new TVexaAppForm(Application, ClassifyCommandLine(2, argv));
    if (!vexa) return;
    vexa->Prefs().helpIntroPending = 0;  // the first start's help notice would wait for an answer
    Application->MainForm = main_;
    main_->SetBounds(20, 20, 900, 700);
    hand_ = new xtest::TInput;
    main_->Show();
    for (int i = 0; i < 100 && !vexa->currentModel->firstDXF; ++i) Pump(0.1);
    Pump_Until([] { return vclview::WindowPlaced(main_); });
  }
  static void TearDownTestSuite() {
    End_Check_Window(main_, ui_);
    delete hand_;
    hand_ = nullptr;
    RemoveHelpLinkObjects();
    if (!scratch_.empty()) Remove_Scratch_Dir(scratch_);
  }
  void SetUp() override {
    if (!Application->HasDisplay()) GTEST_SKIP() << "no display can be opened";
    ASSERT_EQ(Main_Window_Not_Ready(main_), "");
    SetDialogServices(&boxes_);
  }
  void TearDown() override { SetDialogServices(nullptr); }

  static constexpr const char* kSample = VEXA_SOURCE_DIR "/src/resources/models/vexa_sample.obj";

  // A small ArcInfo ASCII grid with a slope and a hill; a wider one has room
  // for a region (its sides lie ten cells apart at least); a curved one
  // rises faster eastwards, so that smoothing has steps to even out.
  static std::string Write_Grid(const fs::path& folder, int columns = 8, int rows = 6, bool curved = false) {
    std::string text = "ncols " + std::to_string(columns) + "\nnrows " + std::to_string(rows) +
                       "\nxllcorner 0\nyllcorner 0\ncellsize 10\nNODATA_value -9999\n";
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c)
        text += std::to_string(100 + 40 * c + 25 * r + (r == 3 && c == 4 ? 300 : 0) + (curved ? 3 * c * c : 0)) + " ";
      text += "\n";
    }
    const fs::path path = folder / ("site" + std::to_string(columns) + (curved ? "c" : "") + ".asc");
    Write_File(path, text);
    return path.string();
  }

  static void Pump(double seconds) { Pump_Window_Loop(seconds); }
  // What a click left queued, and the idle work it asked for.
  static void Settle() {
    for (int i = 0; i < 2 && vexa; ++i) {
      Application->ProcessMessages();
      main_->MyIdleHandler();
    }
  }

  // Reads the file into the current work area as a file named on the
  // command line is read.
  static void Read(const std::string& path, bool forExtrusion = false) {
    vexa->Dialogs().Close_Special_Modules();
    vexa->currentModel->dxfExtrude = forExtrusion ? 1 : 0;
    my_strcpy(vexa->inputPath, sizeof vexa->inputPath, path.c_str());
    vexa->Set_importFlag();
    vexa->Io().givenInputPath = 1;
    vexa->Io().Do_Master_Read();
    vexa->Io().givenInputPath = 0;
    if (vexa->currentModel->firstDXF || vexa->currentModel->demActive) {
      vexa->View().aka_Open_Viewer();
      vexa->View().aka_View_3D();
    }
    main_->UpdateMenuItems();
    Settle();
  }

  // The modes that outlive a work area: toolbar customising (its dialog's
  // OK ends it) and context help (its button again).
  static void Leave_Global_Modes() {
    if (vexa->customiseMode && ButtonPlaceOrigDlg) Simulate::Click(ButtonPlaceOrigDlg->Find<TSpeedButton>("OK"));
    if (vexa->helpMode) Simulate::Click(main_->ToolbarControl("ContextHelp1"));
    Settle();
  }

  static void Click_Menu(const char* name) {
    Simulate::MenuClick(main_, main_->Find<TMenuItem>(name));
    Settle();
  }
  // Where the view shows vertex i of the first chunk; false when off screen.
  static bool On_Screen(int i, int& x, int& y, double* depth = nullptr) {
    tag_DXF_DATA* c = vexa->currentModel->firstDXF;
    if (!c || i < 0 || i >= c->vertexCount) return false;
    const TVertexProjector projector(*vexa, vexa->openGLStarted != 0);
    tag_SVECTOR s{};
    projector.Project(Get_Vertex(c->vertexs, i), s);
    x = s.sx, y = s.sy;
    if (depth) *depth = s.ty;
    return x > 10 && y > 10 && x < vexa->View().viewAreaWidth - 10 && y < vexa->View().viewAreaHeight - 10;
  }
  // The front-most vertex of the first chunk on screen, -1 none.
  static int Front_Vertex() {
    vexa->Render().MainForm_OGL_RenderScene();
    Settle();
    tag_DXF_DATA* c = vexa->currentModel->firstDXF;
    int best = -1;
    double bestDepth = 0;
    for (int i = 0; c && i < c->vertexCount; ++i) {
      int x, y;
      double d;
      if (On_Screen(i, x, y, &d) && (best < 0 || d < bestDepth)) best = i, bestDepth = d;
    }
    return best;
  }
  // A click in the view at (x, y), dragged by dx first when dx is not 0.
  static void View_Click(int x, int y, int dx = 0) {
    TControl* view = main_->OglPanel();
    if (!view) return;
    Simulate::MouseDown(view, mbLeft, x, y);
    Settle();
    for (int step = 1; dx && step <= 3; ++step) {
      Simulate::MouseMove(view, x + dx * step / 3, y, {ssLeft});
      Settle();
    }
    Simulate::MouseUp(view, mbLeft, x + dx, y);
    Settle();
  }
  // A press on the two-dimensional map at the first cell (column, row),
  // moved through the others and released on the last.
  static void Map_Drag(const std::vector<POINT>& cells) {
    tag_OBJECT_DATA* m = vexa->currentModel;
    const tag_SANM_DATA* g = m->currentGrid;
    const tag_DEM_VIEW* d = m->demView;
    TControl* map = main_->SoftImage();
    if (!g || !d || !map->Visible() || cells.empty()) return;
    // One pixel a cell, the north row on top.
    auto x = [&](const POINT& c) { return d->blitLeft + c.x - g->regionWest - d->scrollX; };
    auto y = [&](const POINT& c) { return d->blitTop + g->regionNorth - c.y - d->scrollY; };
    Simulate::MouseMove(map, x(cells[0]), y(cells[0]));
    Simulate::MouseDown(map, mbLeft, x(cells[0]), y(cells[0]));
    Settle();
    for (const POINT& c : cells) Simulate::MouseMove(map, x(c), y(c), {ssLeft});
    Simulate::MouseUp(map, mbLeft, x(cells.back()), y(cells.back()));
    Settle();
  }
  // A rectangle of the map round its hill picked up as the elevation brush,
  // the system clipboard emptied first so that a copy of it shows.
  static void Pick_Up_Brush() {
    if (Clipboard()) Clipboard()->Clear();
    Click_Menu("brRectangle");
    Map_Drag({{2, 1}, {5, 4}, {8, 6}});
    main_->UpdateMenuItems();  // as the next command would
  }
  // The grid's region with its four sides taken from clicks on the map.
  static void Region_On_The_Map() {
    TCommandsPart& c = vexa->Commands();
    c.Cm_DemRegion_Switch();
    const std::pair<void (TCommandsPart::*)(), POINT> sides[] = {{&TCommandsPart::Cm_DemRegion_Set_West, {5, 15}},
                                                                 {&TCommandsPart::Cm_DemRegion_Set_East, {30, 15}},
                                                                 {&TCommandsPart::Cm_DemRegion_Set_South, {15, 4}},
                                                                 {&TCommandsPart::Cm_DemRegion_Set_North, {15, 25}}};
    for (const auto& [set, cell] : sides) {
      (c.*set)();
      Settle();
      Map_Drag({cell});
    }
  }
  // A press-and-drag button that follows the pointer itself, dragged by the
  // hand on the mouse; the pointer goes back where it was.
  static void Real_Drag(TControl* control, int dx = 10, int dy = -10) {
    int sx = 0, sy = 0;
    POINT was{};
    if (!hand_ || !hand_->Ready() || !GetCursorPos(&was) ||
        !vclview::ScreenPoint(control, control->Width() / 2, control->Height() / 2, sx, sy))
      return;
    hand_->MoveTo(sx, sy);
    Pump(0.03);
    hand_->Press(xtest::kLeft);
    Pump(0.03);
    for (int step = 1; step <= 2; ++step) {
      hand_->MoveTo(sx + dx * step, sy + dy * step);
      Pump(0.03);
    }
    hand_->Release(xtest::kLeft);
    Pump(0.03);
    hand_->MoveTo(was.x, was.y);
    Pump(0.03);
  }

  // Vertex editing with a vertex moved (so the undo commands have work)
  // and then picked.
  static void Moved_And_Picked_Vertex() {
    Click_Menu("EditPoints");
    Click_Menu("DragPoint");
    int v = Front_Vertex(), x, y;
    if (v < 0 || !On_Screen(v, x, y)) return;
    View_Click(x, y, 30);
    Click_Menu("PickPoint");
    vexa->Render().MainForm_OGL_RenderScene();
    Settle();
    if (On_Screen(v, x, y)) View_Click(x, y);
  }
  // Vertex editing with an edge of the front-most vertex picked.
  static void Picked_Edge() {
    Click_Menu("EditPoints");
    Click_Menu("PickEdge");
    // The edge tool takes a vertex first, then the other end of one of its edges.
    const int v = Front_Vertex();
    int x, y;
    if (v < 0 || !On_Screen(v, x, y)) return;
    View_Click(x, y);
    tag_DXF_DATA* c = vexa->currentModel->editChunk;
    for (int e = 0; c && c == vexa->currentModel->firstDXF && e < c->edgeCount; ++e) {
      const tag_EDGE* edge = Get_Edge(c->edges, e);
      const int other = edge->startVertex == v ? edge->endVertex : edge->endVertex == v ? edge->startVertex : -1;
      if (other < 0 || !On_Screen(other, x, y)) continue;
      View_Click(x, y);
      if (vexa->currentModel->pickedEdge >= 0) return;
    }
  }

  static std::string Menu_Checks() {
    static std::vector<TMenuItem*> items;
    if (items.empty()) {
      int n = 0;
      const TMenuDef* rows = Main_Menu_Table(&n);
      for (int i = 0; i < n; ++i)
        if (auto* item = main_->Find<TMenuItem>(rows[i].name)) items.push_back(item);
    }
    std::string s;
    for (const TMenuItem* item : items) s += item->Checked() ? '1' : '0';
    return s;
  }

  static TShot Shot() {
    TShot s;
    tag_OBJECT_DATA* m = vexa->currentModel;
    s.area = m;
    s.model = Model_Digest(m);
    s.mode = Mode_Digest(*vexa);
    s.camera = Camera_Digest(m);
    s.checks = Menu_Checks();
    s.status = main_->StatusBar1()->SimpleText().str();
    std::set<std::string> pages;
    if (ToolPaletteDlg) Docked_Forms(ToolPaletteDlg->Get_Handle(), pages);
    for (const std::string& p : pages) s.pages += p + " ";
    for (TForm* f : Shown_Windows(main_)) s.windows += f->ClassName().str() + " ";
    s.settings = Settings_Of(*vexa);
    if (m->drawDXF != m->firstDXF) s.shaped = Digest(Chunk_Bytes(m->drawDXF));  // shown instead of the model
    s.clip = Model_Digest(&vexa->spareWorkArea);
    if (viewbase && viewbase->brushHeights && viewbase->brushCellCount > 0)
      s.brush = Digest(Bytes(viewbase->brushHeights, size_t(viewbase->brushCellCount) * sizeof(float)));
    std::vector<uint8_t> dib;  // asked only on the map, where the brush takes its pictures
    if (m->demActive == 2 && Clipboard() && Clipboard()->GetDib(dib)) s.dib = Digest(Bytes(dib.data(), dib.size()));
    // The two-dimensional map and the software view are pictures of their own.
    if (const TImage* map = main_->SoftImage(); (m->demActive == 2 || !m->openGLViewShown) && map->Visible())
      s.picture = Digest(Bytes(map->Pixels().data(), map->Pixels().size()));
    for (int i = 0; i < main_->ComponentCount(); ++i)
      if (auto* p = dynamic_cast<TPanel*>(main_->Components(i))) s.panels += p->Visible() ? '1' : '0';
    for (int i = 0; i < Application->ComponentCount(); ++i)
      if (auto* f = dynamic_cast<TForm*>(Application->Components(i)); f && f != main_ && f->Visible())
        for (int k = 0; k < f->ComponentCount(); ++k)
          if (auto* c = dynamic_cast<TControl*>(f->Components(k))) {
            s.shown += c->Visible() ? '1' : '0';
            if (auto* e = dynamic_cast<TEdit*>(c)) s.values += e->Text().str() + '\n';
          }
    return s;
  }

  // What differs, named, after the events; empty when nothing followed.
  static std::vector<std::string> Followed(const TShot& a, const TShot& b, TControl* clicked) {
    std::vector<std::string> out = g_events;
    if (a.pages != b.pages) out.push_back("page docked " + b.pages);
    if (a.windows != b.windows) out.push_back("window " + b.windows);
    if (a.panels != b.panels) out.push_back("panel shown or hidden");
    if (a.pages == b.pages && a.windows == b.windows && a.shown != b.shown) out.push_back("controls shown or hidden");
    if (a.pages == b.pages && a.windows == b.windows && a.values != b.values) out.push_back("values shown");
    if (a.area != b.area) out.push_back("work area changed");
    if (a.area == b.area && a.model != b.model) out.push_back("model changed");
    if (a.area == b.area && a.mode != b.mode) out.push_back("tool mode");
    if (a.area == b.area && a.camera != b.camera) out.push_back("view moved");
    if (a.area == b.area && a.picture != b.picture) out.push_back("map redrawn");
    if (a.area == b.area && a.shaped != b.shaped) out.push_back("profiles or outlines changed");
    if (a.clip != b.clip) out.push_back("layer clipboard changed");
    if (a.brush != b.brush) out.push_back("brush changed");
    if (a.dib != b.dib) out.push_back("picture on the clipboard");
    if (!(a.settings == b.settings)) out.push_back("setting");
    if (a.checks != b.checks) out.push_back("menu check");
    // The clicked button's own hint is where the mouse is, not what it did.
    const bool hint = clicked && TControl::IsLive(clicked) && b.status == GetLongHint(clicked->Hint()).str();
    if (a.status != b.status && !b.status.empty() && !hint) out.push_back("status \"" + First_Line(b.status) + "\"");
    return out;
  }

  static inline TVexaAppForm* main_ = nullptr;
  static inline RecordingUi* ui_ = nullptr;
  static inline xtest::TInput* hand_ = nullptr;
  static inline fs::path scratch_;
  static inline std::string grid_;
  RecordingBoxes boxes_;
};

// One thing a user clicks: a menu item or a button, and where it is.
struct TTarget {
  std::string kind, name, caption;
  TMenuItem* item = nullptr;
  std::function<TControl*()> control;  // null while it does not exist
  // Filled as the sweep goes.
  std::string scene, outcome;
  bool fired = false, ok = false;
  bool pending = false;  // on a pending tab
  // In the scene kAgainIn names for it, whatever it did before.
  bool againFired = false, againOk = false;
  std::string againOutcome;
};

bool Reachable(const TMenuItem* item) {
  if (item->IsLine()) return false;
  for (const TMenuItem* a = item; a && a->Parent(); a = a->Parent())
    if (!a->Enabled() || !a->Visible()) return false;
  return item->Count() == 0;
}

bool Clickable(TControl* c) {
  if (!c->Showing()) return false;
  for (TControl* a = c; a; a = a->Parent())
    if (!a->Enabled()) return false;
  return true;
}

// The tab page holding the control, made the shown page of its control.
void Show_Its_Page(TControl* c) {
  for (TControl* a = c; a; a = a->Parent())
    if (auto* page = dynamic_cast<TTabSheet*>(a))
      if (auto* pc = dynamic_cast<TPageControl*>(page->Parent()); pc && pc->ActivePage() != page && page->TabVisible())
        for (int i = 0, shown = 0; i < pc->PageCount(); ++i) {
          if (!pc->Pages(i)->TabVisible()) continue;
          if (pc->Pages(i) == page) Simulate::SelectTab(pc, i);
          ++shown;
        }
}

std::string Caption_Of(TControl* c) {
  if (auto* b = dynamic_cast<TSpeedButton*>(c)) return b->Caption().str();
  if (auto* b = dynamic_cast<TButton*>(c)) return b->Caption().str();
  return "";
}

// The docked page of that class, as it is now.
TForm* Docked_Page(const std::string& className) {
  for (int i = 0; i < Application->ComponentCount(); ++i)
    if (auto* f = dynamic_cast<TForm*>(Application->Components(i));
        f && f->Parent() && f->Visible() && f->ClassName().str() == className)
      return f;
  return nullptr;
}

// Every button of a docked page, found again on each use (pages come and go).
void Add_Page_Buttons(TForm* page, std::vector<TTarget>& out) {
  const std::string className = page->ClassName().str();
  for (int i = 0; i < page->ComponentCount(); ++i) {
    auto* c = dynamic_cast<TControl*>(page->Components(i));
    if (!c || !(dynamic_cast<TSpeedButton*>(c) || dynamic_cast<TButton*>(c))) continue;
    TTarget t;
    t.kind = "page " + className;
    t.name = c->Name().str();
    t.caption = Caption_Of(c);
    for (TControl* a = c; a; a = a->Parent()) t.pending = t.pending || kPendingTabs.count(a->Name().str());
    t.control = [className, name = t.name]() -> TControl* {
      TForm* f = Docked_Page(className);
      return f ? f->Find<TControl>(name.c_str()) : nullptr;
    };
    out.push_back(t);
  }
}

// The File menu opened on the window and walked with the arrow key: each
// highlighted item's hint shows in the status bar while the menu is open, an
// item without a hint clears it, and closing the menu clears it too.
TEST_F(ClickCheck, AHighlightedMenuItemShowsItsHintInTheStatusBar) {
  constexpr unsigned kDown = 0xff54;
  TStatusBar* bar = main_->StatusBar1();
  int x = 0, y = 0;
  ASSERT_TRUE(vclview::MenuTitlePlace(main_, 0, x, y));
  const struct {
    const char* passedOver;  // a toolbar button whose hint shows first
    int downs;
    const char* item;
    const char* shown;
  } cases[] = {
      {"SaveAs", 1, "FileOpenNew", "Read file (display selected file format)"},
      {"Save", 2, "FileOpenAllKnownFormats", "Read file (display all known file formats)"},
      {"SaveAs", 3, "FileOpenWithOptions", "Read file (display dialog box with options)"},
      {"Save", 4, "FileOpenAs", ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.item);
    // A button's hint shows first, as the mouse passes over it on its way.
    Simulate::Hover(main_->ToolbarControl(k.passedOver));
    ASSERT_FALSE(bar->SimpleText().IsEmpty());
    std::string shown = "(the menu did not open)", highlighted;
    vclview::CloseMenusAfter(1.0, [&] {
      shown = bar->SimpleText().str();
      TMenuItem* item = MenuHighlight(main_->MainMenu());
      highlighted = item ? item->Name().str() : "";
      std::vector<unsigned char> rgb;
      int w = 0, h = 0;
      if (k.downs == 1 && vclview::CaptureScreenOver(main_, rgb, w, h))
        Save_Rgb_Picture(rgb, w, h, fs::path(VEXA_BINARY_DIR) / "screenshots" / "menu_hint.png");
    });
    ASSERT_TRUE(vclview::SendDisplayClickAt(main_, x, y));
    for (int i = 0; i < k.downs; ++i) ASSERT_TRUE(vclview::SendDisplayKey(main_, kDown));
    for (int i = 0; i < 60 && !vclview::MenuForcedClosed(); ++i) Pump(0.05);
    Pump(0.1);
    EXPECT_TRUE(vclview::MenuForcedClosed());
    EXPECT_EQ(highlighted, k.item);
    EXPECT_EQ(shown, k.shown);
    EXPECT_EQ(bar->SimpleText().str(), "") << "the hint stayed after the menu closed";
    EXPECT_EQ(MenuHighlight(main_->MainMenu()), nullptr);
  }
}

// Every button of every form answers a click: a handler of its own, a
// modal result, or a press-and-drag handler. The palettes bind their
// buttons through the click table by name, so a name the table does not
// know leaves the button without a handler and fails here.
TEST_F(ClickCheck, EveryButtonOfEveryFormHasAHandler) {
  auto check = [](TForm* form, const std::string& name, int& buttons) {
    for (int i = 0; i < form->ComponentCount(); ++i) {
      auto* c = dynamic_cast<TControl*>(form->Components(i));
      auto* button = dynamic_cast<TButton*>(c);
      if (!c || !(button || dynamic_cast<TSpeedButton*>(c)) || !c->Visible()) continue;
      ++buttons;
      const bool answers = c->OnClick || c->OnMouseDown || (button && button->ModalResult != mrNone);
      const std::string full = name + "." + c->Name().str();
      EXPECT_TRUE(answers || kDoNothing.count(c->Name().str()) || kReportedButtons.count(full)) << full << " has no handler";
    }
  };
  int buttons = 0, forms = 0;
  // Pages made here would stay open for the core: the live ones are checked.
  const std::set<std::string> live = {"LayerEditDlg", "ObjectDlg",   "VertexColorsDlg", "DeleteCloudVertsDlg",
                                      "ExtrudeStlPlaneDlg", "AvatarDlg", "ImportDlg", "ToolPaletteDlg"};
  for (const std::string& name : RegisteredFormNames()) {
    if (live.count(name)) continue;
    IVexaForm* made = MakeRegisteredForm(name.c_str(), 0);
    if (auto* form = dynamic_cast<TForm*>(made)) check(form, name, buttons), ++forms;
    delete made;
  }
  // The outline extrusion dialog marks itself open as it is made, and its
  // command takes the mark off after it: made here, the mark stays.
  vexa->currentModel->ExtrudeDialogOpen = 0;
  // The palette as the window docks it, and the main window's toolbars.
  ASSERT_NE(LayerEditDlg, nullptr);
  check(dynamic_cast<TForm*>(LayerEditDlg->Form()), "LayerEditDlg", buttons);
  check(main_, "main window", buttons);
  EXPECT_GT(forms, 60);
  EXPECT_GT(buttons, 500);
}

// The sample house again with everything the first scene had the other way
// round: upper-case numbered layers, a line, an open floor, the layers
// unchecked, the camera moved and zoomed, flat shading, zoom speed 1 and a
// batch colour to apply; so the commands that keep a state already there
// have something to change.
std::string Write_Varied_Model(const fs::path& folder) {
  const std::string text =
      "v -1 0 -1\nv 1 0 -1\nv 1 0 1\nv -1 0 1\nv -1 1.2 -1\nv 1 1.2 -1\nv 1 1.2 1\nv -1 1.2 1\nv 0 2.0 0\n"
      "g 1_WALLS\nf 5 6 2 1\nf 6 7 3 2\nf 7 8 4 3\nf 8 5 1 4\n"
      "g 2_ROOF\nf 9 6 5\nf 9 7 6\nf 9 8 7\nf 9 5 8\n"
      "g 3_RIDGE\nl 5 9 7\n";
  const fs::path path = folder / "varied.obj";
  Write_File(path, text);
  return path.string();
}

// A drawing of one closed outline, read for extrusion (the file name says so).
std::string Write_Outline(const fs::path& folder) {
  std::string text = "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\nOUTLINE\n90\n5\n70\n1\n";
  for (const char* p : {"0\n20\n0", "2\n20\n0", "2\n20\n1", "1\n20\n1.5", "0\n20\n1"}) text += std::string("10\n") + p + "\n";
  text += "0\nENDSEC\n0\nEOF\n";
  const fs::path path = folder / "outline_extrude.dxf";
  Write_File(path, text);
  return path.string();
}

// What a click left queued, and the idle work it asked for.
void Settle_Window() {
  for (int i = 0; i < 2 && vexa; ++i) {
    Application->ProcessMessages();
    if (auto* main = dynamic_cast<TVexaAppForm*>(Application->MainForm)) main->MyIdleHandler();
  }
}
// The Layer Edit palette's shown button of that name, or of that name and a
// group's number after it.
TControl* Palette_Button(const char* name, bool numbered) {
  auto* page = LayerEditDlg ? dynamic_cast<TForm*>(LayerEditDlg->Form()) : nullptr;
  for (int i = 0; page && i < page->ComponentCount(); ++i) {
    auto* c = dynamic_cast<TControl*>(page->Components(i));
    const std::string n = c ? c->Name().str() : "";
    if (c && (n == name || (numbered && n.rfind(name, 0) == 0 && n.size() == std::strlen(name) + 1))) {
      Show_Its_Page(c);
      if (c->Showing()) return c;
    }
  }
  return nullptr;
}
void Click_Palette(const char* name, bool numbered = false) {
  if (TControl* c = Palette_Button(name, numbered)) Simulate::Click(c);
  Settle_Window();
}
void Drag_Palette(const char* name, int dx = 20) {
  if (TControl* c = Palette_Button(name, false)) {
    const int x = c->Width() / 2, y = c->Height() / 2;
    Simulate::Drag(c, x, y, {{x + dx / 2, y}, {x + dx, y}});
  }
  Settle_Window();
}
// The first faces of the triangle tool's layer put in these states (4
// hidden, 1 marked, 3 deleted and picked again in the undo), as clicks and
// the group's buttons leave them.
void Set_Face_States(std::initializer_list<uint8_t> states) {
  tag_OBJECT_DATA* m = vexa->currentModel;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    if (c->layer != m->triangleLayer || !c->faces || c->faceCount < int(states.size())) continue;
    int i = 0;
    for (uint8_t state : states) Get_Connect(c->faces, i++)->triStateFlag = state;
    c->layer->listDirty = 1;
    m->displayListsDirty = 2;
    vexa->View().Draw_Mesh();
    Settle_Window();
    return;
  }
}

bool Is_Work_Area_Button(const std::string& name) {
  return name.rfind("WorkArea", 0) == 0 || (name.rfind("Area", 0) == 0 && name.size() <= 6);
}

TEST_F(ClickCheck, EveryMenuItemAndButtonLeadsSomewhere) {
  // Modal forms answer Cancel as they open.
  Application->SetModalScript("*", [](TForm& f) {
    g_events.push_back("modal " + f.ClassName().str());
    if (!g_answerYes) return int(mrCancel);
    return int(f.ClassName() == "TMsgBoxDialog" ? mrYes : mrOk);
  });
  std::vector<TTarget> targets;
  int n = 0;
  const TMenuDef* rows = Main_Menu_Table(&n);
  for (int i = 0; i < n; ++i) {
    TTarget t;
    t.kind = "menu";
    t.name = rows[i].name;
    t.caption = rows[i].caption;
    t.item = main_->Find<TMenuItem>(rows[i].name);
    if (!t.item || t.item->Count() > 0 || t.item->IsLine() || !t.item->Parent() || !t.item->Parent()->Parent())
      continue;  // menus and separators
    targets.push_back(t);
  }
  for (int slot = 0; slot < kToolbarSlotCount; ++slot) {
    if (kToolbarSlotDefs[slot].edit) continue;
    TTarget t;
    t.kind = "toolbar";
    t.name = kToolbarSlotDefs[slot].name;
    t.control = [name = t.name] { return main_->ToolbarControl(name.c_str()); };
    t.caption = t.control() ? Caption_Of(t.control()) : "";
    targets.push_back(t);
  }
  // A work area's button leaves the scene's work area: those go last.
  std::stable_partition(targets.begin(), targets.end(), [](const TTarget& t) { return !Is_Work_Area_Button(t.name); });

  struct TScene {
    const char* name;
    int area;
    std::string file;
    std::function<void()> enter;  // after the read
    std::function<bool()> holds;  // its own state is still there
    std::function<void()> leave = nullptr;  // what the scene changed for the ones after it, put back
  };
  const std::string varied = Write_Varied_Model(scratch_);
  auto noTool = [] { return vexa->currentModel->toolMode == 0 && !vexa->AreaUi().alignMode; };
  std::vector<TScene> scenes = {
      {"sample", 0, kSample, nullptr, noTool},
      {"varied", 0, varied,
       [] {
         TCommandsPart& c = vexa->Commands();
         c.Cm_Show_Top();
         c.Cm_Camera_Zoom_In();
         c.Cm_Camera_Zoom_Speed_1();
         c.Cm_Display_Flat_Shading();
         if (tag_VIEW_CAMERA* cam = vexa->currentModel->currentCamera) cam->pivotPoint[0] += 0.5;
         my_strcpy(vexa->currentModel->dxfCommon.currentLayerName, sizeof vexa->currentModel->dxfCommon.currentLayerName,
                   "4_EMPTY");
         vexa->Layers().Find_Layer(0);
         vexa->Layers().LayerTreeDlg_SetLayersList();
         // The ridge unchecked, as a click in the layer tree leaves it.
         for (tag_DXF_LAYER* l = vexa->currentModel->firstLayer; l; l = l->next)
           if (!std::strcmp(l->name, "3_RIDGE")) l->display = 0;
         vexa->Layers().Count_displayLayers();
         vexa->Layers().LayerTreeDlg_SetLayersList();
         vexa->batchApply[38] = 1;
         vexa->batchLayerPrefs.colorRGB[0] = 0.25f;
         c.Cm_Tools_Check_For_Watertight_Meshes();  // and show the open edges it finds
       },
       noTool},
      {"layers unchecked", 0, kSample, [] { Click_Menu("ClearCheckFromLayers"); }, noTool},
      {"vertex editing", 0, kSample, Moved_And_Picked_Vertex,
       [] { return vexa->currentModel->toolMode == 10 && vexa->currentModel->pickState != 0; }},
      {"vertex group", 0, kSample,
       [] {
         Moved_And_Picked_Vertex();
         Click_Menu("PickAll");
       },
       [] { return vexa->currentModel->toolMode == 10 && vexa->currentModel->groupPicked; }},
      {"edge picked", 0, kSample, Picked_Edge,
       [] { return vexa->currentModel->toolMode == 10 && vexa->currentModel->pickedEdge >= 0; }},
      {"grid", 1, grid_, nullptr, [=] { return noTool() && vexa->currentModel->demActive == 1; }},
      {"grid switched 2D/3D", 1, grid_,
       [] {
         Click_Menu("DemSelect2D3D");
         Click_Menu("Freeform");
         Map_Drag({{1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 3}, {6, 4}});  // a pen's line, not added yet
       },
       [] { return vexa->currentModel->demActive != 0 && vexa->currentModel->toolMode == 0; }},
      {"grid region on the 2D map", 1, Write_Grid(scratch_, 40, 30),
       [] {
         Click_Menu("DemSelect2D3D");
         Region_On_The_Map();
       },
       [] {
         const tag_SANM_DATA* g = vexa->currentModel->currentGrid;
         return vexa->currentModel->demActive == 2 && g && g->regionState != 0;
       }},
  };
  // ---- Scenes of the tool states the extrusion rows and the palette follow ----
  // The outlines held for an extrusion; their bevel profiles and their
  // outlines being shaped, a vertex picked so that the vertex tools have
  // work; a ghost outline in use; an empty work area; the software view.
  {
    // A click on vertex i of the first profile or outline shown; with i
    // -1, on the shown vertex nearest the view's middle.
    auto clickShaped = [](int index) {
      vexa->Render().MainForm_OGL_RenderScene();
      Settle();
      const TVertexProjector projector(*vexa, vexa->openGLStarted != 0);
      const int w = vexa->View().viewAreaWidth, h = vexa->View().viewAreaHeight;
      int bx = -1, by = -1;
      long best = -1;
      for (tag_DXF_DATA* c = vexa->currentModel->drawDXF; c && (index < 0 || best < 0); c = c->next)
        for (int i = 0; c->vertexs && i < c->vertexCount; ++i) {
          tag_SVECTOR p{};
          projector.Project(Get_Vertex(c->vertexs, i), p);
          const long d = long(p.sx - w / 2) * (p.sx - w / 2) + long(p.sy - h / 2) * (p.sy - h / 2);
          const bool shown = p.sx > 10 && p.sy > 10 && p.sx < w - 10 && p.sy < h - 10;
          if (shown && (index < 0 ? best < 0 || d < best : i == index)) best = d, bx = p.sx, by = p.sy;
        }
      if (best >= 0) View_Click(bx, by);
    };
    auto pickShaped = [=] { clickShaped(-1); };
    // The outline's edge from its first vertex to its second, picked.
    auto outlineEdge = [=] {
      Click_Menu("ExtrudeMouse");
      Click_Menu("SwitchBevelsOutlines");
      Click_Menu("PickEdge");
      clickShaped(0);
      clickShaped(1);
    };
    auto shaping = [](int tool) {
      return [tool] { return vexa->currentModel->toolMode == tool && vexa->currentModel->pickState != 0; };
    };
    const std::string outline = Write_Outline(scratch_);
    const std::vector<TScene> toolStates = {
        {"outlines held", 0, outline, nullptr,
         [] { return vexa->currentModel->OutlinesHeld && vexa->currentModel->toolMode == 0; }},
        {"bevel editing", 0, outline,
         [=] {
           Click_Menu("ExtrudeMouse");
           pickShaped();
         },
         shaping(11)},
        {"outline editing", 0, outline,
         [=] {
           Click_Menu("ExtrudeMouse");
           Click_Menu("SwitchBevelsOutlines");
           pickShaped();
         },
         shaping(12)},
        {"outline edge picked", 0, outline, outlineEdge,
         [] { return vexa->currentModel->toolMode == 12 && vexa->currentModel->pickState == 2; }},
        {"open outline", 0, outline,
         [=] {
           outlineEdge();
           Click_Menu("OpenOutline");
           Click_Menu("PickPoint");
           clickShaped(0);
         },
         [] {
           const tag_OBJECT_DATA* m = vexa->currentModel;
           const tag_DXF_DATA* c = m->drawDXF;
           return m->toolMode == 12 && m->pickState == 1 && c && c->edgeCount == c->vertexCount - 1;
         }},
        {"ghost outline", 0, outline,
         [=] {
           Click_Menu("ExtrudeMouse");
           Click_Menu("PickGhostOutline");
           pickShaped();
           if (TForm* page = Docked_Page("TGhostDialog")) Simulate::Click(page->Find<TControl>("OK"));
           Settle();
         },
         [] {
           const tag_OBJECT_DATA* m = vexa->currentModel;
           return m->toolMode == 11 && m->Ghost_Outline() && m->useGhostOutline;
         }},
        {"empty work area", 2, "", nullptr, [] { return !vexa->currentModel->firstDXF; }},
        {"align mode", 0, kSample, [] { Click_Menu("ActivateAlign"); }, [] { return vexa->AreaUi().alignMode != 0; }},
        {"adjusting layers", 0, kSample,
         [] {
           Click_Palette("AdjustLayerStart");
           Click_Palette("MoveLayer");
           Drag_Palette("AdjustX");  // the layer moved, so that zeroing has work
         },
         [] { return vexa->currentModel->toolMode == 3; }},
        {"scaling layers", 0, kSample,
         [] {
           Click_Palette("AdjustLayerStart");
           Click_Palette("ScaleLayer");
         },
         [] { return vexa->currentModel->toolMode == 5; }},
        {"brush in use", 1, Write_Grid(scratch_, 40, 30, true),
         [] {
           Click_Menu("DemSelect2D3D");
           Pick_Up_Brush();  // it follows the pointer
         },
         [] { return vexa->currentModel->demActive == 2 && vexa->currentModel->demBrushState == 2; }},
        {"brush parked", 1, Write_Grid(scratch_, 40, 30, true),
         [] {
           Click_Menu("DemSelect2D3D");
           Pick_Up_Brush();
           Click_Menu("Pointer");  // a drawing tool lays the brush down
         },
         [] { return vexa->currentModel->demActive == 2 && vexa->currentModel->demBrushState == 1; }},
        {"brush on the clipboard", 1, Write_Grid(scratch_, 40, 30, true),
         [] {
           Click_Menu("DemSelect2D3D");
           Pick_Up_Brush();
           Click_Menu("brCopy");
           Click_Menu("brClear");
         },
         [] { return vexa->currentModel->demActive == 2 && vexa->currentModel->demBrushState == 0; }},
        {"legacy reduction", 0, kSample,
         [] {
           Click_Menu("ReducePolygonsLegacy");
           // Fewer shown, so the button has room both ways; a value button
           // follows the hand on the mouse, not posted moves.
           Real_Drag(Palette_Button("Reduce", false), -15, 0);
           Settle();
         },
         [] { return vexa->AreaUi().polygonReduceActive != 0; }},
        {"software view", 0, kSample,
         [] {
           if (vexa->set.render.useOgl) Click_Menu("ViewUseOpenGL");
         },
         [=] { return noTool() && !vexa->currentModel->openGLViewShown; },
         [] {
           if (!vexa->set.render.useOgl) Click_Menu("ViewUseOpenGL");
         }},
        {"software view in colours", 0, kSample,
         [] {
           if (vexa->set.render.useOgl) Click_Menu("ViewUseOpenGL");
           Click_Menu("PaintSolid");
           // The box and the vertices while rotating: each of the three has a change to make.
           if (!(vexa->set.view.rotationDisplay & 1)) Click_Menu("DisplayBBox");
           if (!(vexa->set.view.rotationDisplay & 2)) Click_Menu("DisplayPoints");
           if (vexa->set.view.rotationDisplay & 4) Click_Menu("DisplayWires");
         },
         [=] { return noTool() && !vexa->currentModel->openGLViewShown && (vexa->set.view.rotationDisplay & 7) == 3; },
         [] {
           if (!vexa->set.render.useOgl) Click_Menu("ViewUseOpenGL");
         }},
    };
    scenes.insert(scenes.end(), toolStates.begin(), toolStates.end());
    // The triangle tools, one face hidden and one marked (and for the
    // delete tool one deleted and picked in the undo), so that every button
    // of their groups has work.
    const std::pair<const char*, int> triangleTools[] = {{"TriangleDelete", kTriangleToolDelete},
                                                          {"TriangleDivide", kTriangleToolDivide},
                                                          {"TriangleFracture", kTriangleToolFracture},
                                                          {"TriangleRelocation", kTriangleToolRelocate}};
    for (const auto& [command, tool] : triangleTools)
      scenes.push_back({command, 0, kSample,
                        [command, tool] {
                          Click_Menu(command);
                          if (tool == kTriangleToolDelete)
                            Set_Face_States({4, 1, 3});
                          else
                            Set_Face_States({4, 1});
                        },
                        [tool] { return vexa->currentModel->triangleToolMode == tool; }});
    // Moving them to a new layer asks for its name.
    scenes.push_back({"new layer name asked", 0, kSample,
                      [] {
                        Click_Menu("TriangleRelocation");
                        Set_Face_States({4, 1});
                        Click_Palette("TriRelocationMoveNew");
                      },
                      [] { return Palette_Button("TriRelocationCancel", false) != nullptr; }});
  }
  auto enter = [&](const TScene& s) {
    if (vexa->currentModel != &vexa->workAreas[s.area]) vexa->SwitchObjData(s.area);
    g_answerYes = true;  // setting up, questions and option forms are answered Yes and OK
    if (s.file.empty()) {
      if (vexa->currentModel->firstDXF) Click_Menu("FileClose");  // a scene of an empty work area
    } else {
      Read(s.file, s.file.find("_extrude.dxf") != std::string::npos);
    }
    if (s.enter) s.enter();
    g_answerYes = false;
    main_->UpdateMenuItems();  // as the next command would: a drag on the map refreshes no menu
    Settle();
  };

  for (const TScene& scene : scenes) {
    enter(scene);
    // The pages docked in this scene: their buttons join the sweep.
    for (int i = 0; i < Application->ComponentCount(); ++i)
      if (auto* f = dynamic_cast<TForm*>(Application->Components(i)); f && f->Parent() && f->Visible()) {
        bool known = false;
        for (const TTarget& t : targets) known = known || t.kind == "page " + f->ClassName().str();
        if (!known) Add_Page_Buttons(f, targets);
      }
    std::stable_partition(targets.begin(), targets.end(),
                          [](const TTarget& t) { return !Is_Work_Area_Button(t.name); });
    const TShot clean = Shot();
    bool dirty = false;  // the model differs from the scene's start
    for (TTarget& t : targets) {
      const bool againHere = kAgainIn.count(t.name) && kAgainIn.at(t.name) == scene.name && !t.againFired;
      if (t.ok && !againHere) continue;
      TControl* control = t.control ? t.control() : nullptr;
      if (control) Show_Its_Page(control);
      if (t.item ? !Reachable(t.item) : !control || !Clickable(control)) continue;
      auto fire = [&] {
        g_events.clear();
        if (control && kTypedFirst.count(t.name))
          if (TComponent* form = control->Owner())
            if (auto* edit = form->Find<TEdit>(kTypedFirst.at(t.name).first))
              edit->SetText(kTypedFirst.at(t.name).second.c_str());
        const TShot before = Shot();
        if (t.item)
          Simulate::MenuClick(main_, t.item);
        else
          Simulate::Click(control);
        Settle();
        std::vector<std::string> followed = Followed(before, Shot(), control);
        // A press-and-drag button does its work while dragged.
        if (followed.empty() && control && TControl::IsLive(control) && control->OnMouseDown) {
          const int x = control->Width() / 2, y = control->Height() / 2;
          Simulate::Drag(control, x, y, {{x + 10, y - 10}, {x + 20, y - 20}});
          Settle();
          followed = Followed(before, Shot(), control);
          if (followed.empty() && TControl::IsLive(control) && kPointerDragged.count(t.name)) {
            Real_Drag(control);
            followed = Followed(before, Shot(), control);
          }
          if (!followed.empty()) followed.insert(followed.begin(), "dragged:");
        }
        return followed;
      };
      std::vector<std::string> followed = fire();
      // Nothing after earlier clicks changed the model: once more on the
      // scene as it starts.
      if (followed.empty() && dirty) {
        enter(scene);
        dirty = false;
        control = t.control ? t.control() : nullptr;
        if (control) Show_Its_Page(control);
        if (t.item ? Reachable(t.item) : control && Clickable(control)) followed = fire();
      }
      std::string text;
      for (const std::string& f : followed) text += (text.empty() || text == "dragged:" ? "" : "; ") + f;
      const bool unbuilt = main_->StatusBar1()->SimpleText().str().find("not available yet") != std::string::npos;
      if (againHere) {
        t.againFired = true;
        t.againOk = !followed.empty() && !unbuilt;
        t.againOutcome = text.empty() ? "nothing" : text;
      }
      if (!t.ok) {
        t.fired = true;
        t.scene = scene.name;
        t.ok = !followed.empty() && !unbuilt;
        t.outcome = text.empty() ? "nothing" : text;
      }
      if (followed.empty()) continue;
      // Back to the scene: forms closed, modes left, its work area and
      // settings back; read again only when its own state is gone.
      Leave_Global_Modes();
      for (TForm* f : Shown_Windows(main_))
        if (clean.windows.find(f->ClassName().str() + " ") == std::string::npos) f->Close();
      if (vexa->currentModel != clean.area) vexa->SwitchObjData(scene.area);
      if (!(Settings_Of(*vexa) == clean.settings)) {
        Restore_Settings(*vexa, clean.settings);
        main_->UpdateMenuItems();
      }
      Settle();
      if (Shot().pages != clean.pages && !scene.enter) {
        vexa->Dialogs().Close_Special_Modules();
        Settle();
      }
      const bool data = vexa->currentModel->firstDXF || vexa->currentModel->demActive;
      const TShot now = Shot();
      if (!data || !scene.holds() || now.pages != clean.pages) {
        enter(scene);
        dirty = false;
      } else {
        dirty = dirty || now.model != clean.model || now.picture != clean.picture || now.dib != clean.dib ||
                now.brush != clean.brush;
      }
    }
    if (scene.leave) scene.leave();
  }
  Application->ClearModalScripts();

  // The table, and what failed.
  std::map<std::string, int> counts;
  fs::create_directories(fs::path(VEXA_BINARY_DIR) / "screenshots");
  std::ofstream table(fs::path(VEXA_BINARY_DIR) / "screenshots" / "commands.txt");
  table << "# What a click on each menu item and button led to (kind, name, caption, scene, result, what followed)\n";
  std::vector<std::string> silent;
  for (const TTarget& t : targets) {
    std::string result;
    const bool notOffered = t.kind == "menu" && kNotOffered.count(t.name);
    if (!t.fired)
      result = notOffered                   ? "not offered: " + kNotOffered.at(t.name)
               : kNeverEnabled.count(t.name) ? "never clickable: " + kNeverEnabled.at(t.name)
               : kDoNothing.count(t.name)    ? "never clickable: " + kDoNothing.at(t.name)
                                             : "NEVER ENABLED";
    else if (notOffered) result = "OFFERED";
    else if (t.ok) result = "ok";
    else if (kPendingCommands.count(t.name) || t.pending) result = "pending";
    else if (kDoNothing.count(t.name)) result = "does nothing: " + kDoNothing.at(t.name);
    else if (kNotReached.count(t.name)) result = "not reached";
    else result = "SILENT";
    if (result == "SILENT") silent.push_back(t.kind + " " + t.name + " (" + t.scene + "): " + t.outcome);
    if (result == "OFFERED")
      silent.push_back(t.kind + " " + t.name + " (" + t.scene + "): offered, though kept out of the menus for the run");
    if (result == "NEVER ENABLED")
      silent.push_back(t.kind + " " + t.name + ": no scene enables it and the table names no reason");
    ++counts[result.substr(0, result.find(':'))];
    table << t.kind << "\t" << t.name << "\t\"" << t.caption << "\"\t" << (t.fired ? t.scene : "-") << "\t" << result
          << "\t" << (t.fired ? t.outcome : "") << "\n";
    if (kAgainIn.count(t.name) && t.kind.rfind("page ", 0) == 0) {
      const std::string& where = kAgainIn.at(t.name);
      const std::string again = !t.againFired     ? "NEVER ENABLED"
                                : t.againOk       ? "ok"
                                : kPendingCommands.count(t.name) ? "pending"
                                                  : "SILENT";
      if (again == "SILENT" || again == "NEVER ENABLED")
        silent.push_back(t.kind + " " + t.name + " (" + where + "): " + (t.againFired ? t.againOutcome : "never enabled"));
      ++counts[again];
      table << t.kind << "\t" << t.name << "\t\"" << t.caption << "\"\t" << where << "\t" << again << "\t"
            << t.againOutcome << "\n";
    }
  }
  table << "\n";
  for (const auto& [result, count] : counts) table << result << ": " << count << "\n";
  for (const std::string& s : silent) ADD_FAILURE() << s;
}

}  // namespace
