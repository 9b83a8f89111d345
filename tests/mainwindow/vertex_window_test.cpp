// Vertex editing in the real window: Tools > Edit Vertices, Edit > Drag
// Vertex, a drag in the OpenGL view and File > Save As STL.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/prefs_part.h"
#include "app/dialog_globals.h"
#include "app/vexabase.h"
#include "mainwindow/app_form.h"
#include "mainwindow/forms_ui.h"
#include "mainwindow/menu_table.h"
#include "model/paged.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/simulate.h"
#include "platform/vcl/view.h"
#include "render/render_part.h"
#include "support/corpus.h"
#include "support/files.h"
#include "support/pictures.h"
#include "support/unscripted_boxes.h"
#include "ui/form_registry.h"
#include "ui/ogl_panel.h"
#include "ui/wrappers.h"
#include "view/view_part.h"

namespace {
namespace fs = std::filesystem;
using Corner = std::tuple<float, float, float>;

// The corners of an STL, text or binary.
std::set<Corner> Stl_Corners(const std::string& bytes, uint32_t* facets) {
  // A set keeps each exact coordinate triple once, so a corner shared by several facets counts as
  // one corner.
  std::set<Corner> out;
  *facets = 0;
  // A binary STL may also begin its 80-byte header with "solid", so the word alone does not settle
  // the format; the text "facet normal" must appear as well.
  if (bytes.rfind("solid", 0) == 0 && bytes.find("facet normal") != std::string::npos) {
    std::istringstream in(bytes);
    std::string word;
    while (in >> word) {
      // Words are compared whole, so "endfacet" does not count and each facet adds one.
      if (word == "facet") ++*facets;
      if (word != "vertex") continue;
      float x, y, z;
      in >> x >> y >> z;
      out.emplace(x, y, z);
    }
    return out;
  }
  // 84 bytes are the 80-byte header plus the 4-byte facet count. Anything shorter yields no
  // corners and a count of 0.
  if (bytes.size() < 84) return out;
  std::memcpy(facets, bytes.data() + 80, 4);
  // Each binary facet takes 50 bytes: a 12-byte normal, three 12-byte corners and 2 bytes of
  // attributes. Facet 0 therefore needs a file of at least 134 bytes. A truncated file ends the
  // loop early, while *facets still holds the count the header claims.
  for (uint32_t f = 0; f < *facets && 84 + size_t(f + 1) * 50 <= bytes.size(); ++f)
    for (int k = 0; k < 3; ++k) {
      float p[3];
      // Facet 1, corner 2 starts at 84 + 50 + 12 + 24 = 170. Such offsets need not be aligned for
      // a float, hence the copy.
      std::memcpy(p, bytes.data() + 84 + f * 50 + 12 + k * 12, 12);
      out.emplace(p[0], p[1], p[2]);
    }
  return out;
}

TEST(VertexEditWindow, DragACornerAndSaveItAsStl) {
  if (!Application->OpenDisplay()) GTEST_SKIP() << "no display can be opened";
  CORPUS_PATH_OR_SKIP(model, "assimp-test-models/OBJ/box.obj");
  const fs::path scratch = Make_Scratch_Dir("vertex_window");
  // Set before the form is created, so that a settings lookup following the XDG convention lands
  // in the scratch directory and not in the user's own.
  setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
  const std::string output = (scratch / "moved.stl").string();
  TFormsUi ui;
  SetVexaUi(&ui);
  Register_All_Forms();
  TUnscriptedBoxesFail unscripted;
  TScriptedDialogs boxes;
  // The answers are laid down before any menu click: the open dialog gets the model, the save
  // dialog the output path. AllAnswered checks near the end that both were used.
  boxes.ExpectOpen({model}).ExpectSave(output);
  SetDialogServices(&boxes);
  auto* form = new TVexaAppForm(Application, TStartupCommand{});
  if (vexa) vexa->Prefs().helpIntroPending = 0;  // the first start's help notice would wait for an answer
  auto pump = [&](int passes) {
    // No application loop runs here, so each pass dispatches the waiting messages and then calls
    // the idle handler by hand.
    for (int i = 0; i < passes; ++i) {
      Application->ProcessMessages();
      form->MyIdleHandler();
    }
  };
  // The window goes on every way out of the test, a failed assertion too.
  struct TWindowGone {
    std::function<void()> run;
    ~TWindowGone() { run(); }
  } gone{[&] {
    // The guard is declared after ui, unscripted and boxes, so it is destroyed first and the form
    // closes while they still exist. The services are unset only once the form is deleted.
    form->Close_vexa();
    delete form;
    SetDialogServices(nullptr);
    SetVexaUi(nullptr);
    unsetenv("XDG_CONFIG_HOME");
    Remove_Scratch_Dir(scratch);
  }};
  pump(20);
  if (!vexa || !vexa->openGLStarted) GTEST_SKIP() << "OpenGL did not start on this display";
  Simulate::MenuClick(form, form->Find<TMenuItem>("FileOpenNew"));
  pump(20);
  tag_OBJECT_DATA* m = vexa->currentModel;
  ASSERT_NE(m->firstDXF, nullptr);
  Simulate::MenuClick(form, form->Find<TMenuItem>("EditPoints"));
  pump(5);
  ASSERT_EQ(m->toolMode, 10);
  Simulate::MenuClick(form, form->Find<TMenuItem>("DragPoint"));
  pump(5);
  ASSERT_EQ(m->pickTool, 3);
  vexa->Render().MainForm_OGL_RenderScene();
  pump(5);

  // The nearest vertex on screen of the model's front, projected as the pick does.
  TControl* view = form->OglPanel();
  ASSERT_NE(view, nullptr);
  const TVertexProjector projector(*vexa, true);
  tag_DXF_DATA* c = m->firstDXF;
  int best = -1;
  tag_SVECTOR at{};
  for (int i = 0; i < c->vertexCount; ++i) {
    tag_SVECTOR s{};
    projector.Project(Get_Vertex(c->vertexs, i), s);
    // The right margin is wider because the drag goes 30 pixels to the right: with sx below width
    // - 40, the release still lies more than 10 pixels inside the view.
    const bool inside =
        s.sx > 10 && s.sy > 10 && s.sx < vexa->View().viewAreaWidth - 40 && s.sy < vexa->View().viewAreaHeight - 10;
    // The smallest ty wins, and a tie keeps the earlier vertex. The position is stored along with
    // the index because the mouse events below are aimed at it.
    if (inside && (best < 0 || s.ty < at.ty)) best = i, at = s;
  }
  ASSERT_GE(best, 0);
  // A copy of the coordinates, since the comparisons below need the values from before the drag.
  const tag_FVECTOR before = *Get_Vertex(c->vertexs, best);
  Simulate::MouseDown(view, mbLeft, at.sx, at.sy);
  pump(2);
  ASSERT_EQ(m->pickState, 1);
  Simulate::MouseMove(view, at.sx + 15, at.sy, {ssLeft});
  pump(2);
  Simulate::MouseMove(view, at.sx + 30, at.sy, {ssLeft});
  pump(2);
  Simulate::MouseUp(view, mbLeft, at.sx + 30, at.sy);
  pump(5);
  const tag_FVECTOR* picked = m->pickedVertex;
  ASSERT_NE(picked, nullptr);
  const tag_FVECTOR moved = *picked;
  // The later corner count tells corners apart by x, so it means something only if the drag
  // changed x.
  EXPECT_NE(moved.x, before.x);
  std::vector<unsigned char> rgb;
  int w = 0, h = 0;
  if (vclview::CaptureForm(form, rgb, w, h)) {
    EXPECT_TRUE(Save_Rgb_Picture(rgb, w, h, fs::path(VEXA_BINARY_DIR) / "screenshots" / "vertex_drag.png"));
  }

  Simulate::MenuClick(form, form->Find<TMenuItem>("FileSaveAs"));
  pump(10);
  EXPECT_TRUE(boxes.AllAnswered());
  uint32_t facets = 0;
  const std::set<Corner> corners = Stl_Corners(Read_File(output), &facets);
  // A box has 6 faces of 2 triangles each.
  EXPECT_EQ(facets, 12u);
  // The writer may turn the axes about x (Y up): corners are told apart by x.
  int atBefore = 0, atMoved = 0;
  for (const Corner& k : corners) {
    atBefore += std::fabs(std::get<0>(k) - before.x) < 1e-6;
    atMoved += std::fabs(std::get<0>(k) - moved.x) < 1e-5;
  }
  // Four of the box's eight corners share each x. Dragging one away leaves three at the old x and
  // puts a single one at the new x.
  EXPECT_EQ(atBefore, 3);
  EXPECT_EQ(atMoved, 1);

  // The vertex tools' pages, docked in the tool palette as the tools show
  // them: laid out without faults, and pictured beside the dialogs.
  ASSERT_NE(ToolPaletteDlg, nullptr);
  const fs::path shots = fs::path(VEXA_BINARY_DIR) / "screenshots" / "dialogs";
  fs::create_directories(shots);
  for (const char* page : {"SlideDlg", "AddTriangleDlg", "SnapDlg", "RotateDlg", "ScaleDlg"}) {
    SCOPED_TRACE(page);
    IVexaForm* made = MakeRegisteredForm(page, 0);
    auto* docked = dynamic_cast<TForm*>(made);
    ASSERT_NE(docked, nullptr);
    made->Set_Parent(ToolPaletteDlg->Get_Handle());
    made->Set_Position(3, 2);
    made->Show();
    pump(5);
    // Each fault is reported without ending the test, so one run lists the faults of all five
    // pages.
    for (const std::string& fault : vclview::LayoutFaults(docked)) ADD_FAILURE() << fault;
    if (vclview::CaptureForm(docked, rgb, w, h)) {
      EXPECT_TRUE(Save_Rgb_Picture(rgb, w, h, shots / (std::string(page) + ".png")));
    }
    made->Hide();
    // The page is taken out of the palette before it is deleted, and the palette is free for the
    // next one.
    made->Set_Parent(nullptr);
    delete made;
    pump(2);
  }
}

}  // namespace
