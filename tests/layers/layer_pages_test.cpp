// The layer pages headless: names, stepping, selection paging, transfer,
// delete, the palette's control rules and totals, the replacement names file
// and the name look-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/dialogs_part.h"
#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "extrude/forms/stlplane_page.h"
#include "extrude/surface_extrude.h"
#include "io/forms/form_common.h"
#include "io/model_builder.h"
#include "layers/forms/layer_edit_dialog.h"
#include "layers/forms/layer_forms.h"
#include "layers/forms/layer_tree_dialog.h"
#include "layers/forms/replacement_names_dialog.h"
#include "layers/layer_pages.h"
#include "layers/layers_part.h"
#include "layers/palette_rules.h"
#include "layers/replacement_names.h"
#include "mainwindow/mainwindow_part.h"
#include "model/model_fixture.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "meshops/meshops_part.h"
#include "model/storage_part.h"
#include "platform/vcl/screen.h"
#include "render/forms/ogllights_dialog.h"
#include "support/fake_pointer.h"
#include "support/files.h"
#include "textures/forms/createuv_dialog.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"

namespace fs = std::filesystem;

namespace {
// Every test works on the base fixture's model `m`, its `core` and the fake `ui` that collects the
// message boxes. Application is shared by the whole process, so it is reset after the base set-up
// and again before the base tear-down, and no form or handler state passes from one test to the
// next.
class LayerPages : public CoreModelTest {
protected:
  void SetUp() override {
    CoreModelTest::SetUp();
    Application->ResetForTests();
  }
  void TearDown() override {
    Application->ResetForTests();
    CoreModelTest::TearDown();
  }
  // A layer holding one triangle (three vertices, three edges).
  tag_DXF_LAYER* Triangle_Layer(const char* name, bool shown = true) {
    // The visibility flag is written straight into the layer, so it must be set before Finish
    // counts the displayed layers. A later change to `display` in a test does not update that
    // count by itself.
    tag_DXF_LAYER* l = Add_Layer(*core, name);
    Add_Chunk(*core, l, {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {{0, 1}, {1, 2}, {2, 0}}, {}});
    l->display = shown ? 1 : 0;
    return l;
  }
  // Rebuilds what is derived from the layer and chunk lists: first-chunk links, the pointer table,
  // the totals per layer and the count of displayed layers. Call it after the last Triangle_Layer
  // or Add_Chunk and before a page is built; the pages show these totals, such as the "3" in
  // LayerPoints. The old pointer table is freed before the new one is set.
  void Finish() {
    core->Storage().Put_firstDXF_In_Layers();
    core->Storage().Free_layerPtrs();
    core->Storage().Set_layerPtrs();
    core->Storage().Get_Layer_Totals(m->firstDXF);
    core->Layers().Count_displayLayers();
  }
  // Walks the linked list rather than a sorted view, so the result shows the real order of the
  // layers. The tests rely on this to tell a rename, which keeps the order, from a sort.
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) out.push_back(l->name);
    return out;
  }
};

TEST_F(LayerPages, TypedNamesAreMadeSafeAndRefusedWhenTaken) {
  tag_DXF_LAYER* wall = Triangle_Layer("Wall");
  Triangle_Layer("hidden", false);
  Finish();
  struct Case {
    const char* typed;
    TNameCommit result;
    const char* shown;  // what the box shows after the commit
    const char* name;   // the layer's name afterwards
  };
  // The rows run in order on the same layer, so each expected name builds on the row before. The
  // first three leave "Wall" alone; the fourth turns the dot into a hyphen and the space into an
  // underscore, and the fifth renames the result of the fourth.
  const Case cases[] = {
      {"WALL", TNameCommit::Unchanged, "WALL", "Wall"},        // own name in other case: nothing
      {"", TNameCommit::Unchanged, "", "Wall"},                // empty: nothing
      {"HIDDEN", TNameCommit::Taken, "HIDDEN", "Wall"},        // a hidden layer's name counts too
      {"wall.1 a", TNameCommit::Renamed, "wall-1_a", "wall-1_a"},
      {"my part.new", TNameCommit::Renamed, "my_part-new", "my_part-new"},
  };
  for (const Case& c : cases) {
    // Commit_Layer_Name takes the text by reference and writes the name really given back into it,
    // so each row passes a copy. On Unchanged and Taken the text stays as typed.
    std::string typed = c.typed;
    EXPECT_EQ(Commit_Layer_Name(*core, wall, typed), c.result) << c.typed;
    EXPECT_EQ(typed, c.shown) << c.typed;
    EXPECT_STREQ(wall->name, c.name) << c.typed;
  }
  // One message for the refusal and one for each of the two renames the rules altered. The two
  // Unchanged rows must stay silent.
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[0].text, "HIDDEN\nThis name is being used already");
  // rfind with position 0 is a prefix test: only the start of the message is fixed here, and the
  // explanation after the colon may change freely.
  EXPECT_EQ(ui.messages[1].text.rfind("\"wall.1 a\" is named wall-1_a: ", 0), 0u) << ui.messages[1].text;
  EXPECT_EQ(ui.messages[2].text.rfind("\"my part.new\" is named my_part-new: ", 0), 0u) << ui.messages[2].text;
}

// Change Layer Name made "Käse Ü" K__se___ without a word, then refused
// "Kése ü" with "K__se___ This name is being used already", a name the
// user never typed.
TEST_F(LayerPages, ATypedNameTheRulesChangeIsSaidAndARefusalNamesWhatWasTyped) {
  tag_DXF_LAYER* a = Triangle_Layer("A");
  tag_DXF_LAYER* b = Triangle_Layer("B");
  Finish();
  // The text is UTF-8, and each byte outside ASCII becomes its own underscore. The umlaut gives
  // two, the space one and the last letter two more, which makes K__se___.
  std::string typed = "K\xC3\xA4se \xC3\x9C";
  EXPECT_EQ(Commit_Layer_Name(*core, a, typed), TNameCommit::Renamed);
  EXPECT_STREQ(a->name, "K__se___");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].title, "Change Layer Name");
  EXPECT_NE(ui.messages[0].text.find("\"K\xC3\xA4se \xC3\x9C\" is named K__se___"), std::string::npos) << ui.messages[0].text;
  // Other letters, but again two bytes each, so the rules arrive at the same K__se___ that layer A
  // now holds.
  typed = "K\xC3\xA9se \xC3\xBC";
  EXPECT_EQ(Commit_Layer_Name(*core, b, typed), TNameCommit::Taken);
  EXPECT_STREQ(b->name, "B");
  ASSERT_EQ(ui.messages.size(), 2u);
  // The refusal quotes both the typed text and the name made from it, because they differ. Where
  // the rules change nothing, as with "HIDDEN" in the test above, the shorter text is used.
  EXPECT_EQ(ui.messages[1].text, "\"K\xC3\xA9se \xC3\xBC\" would be named K__se___, the name of another layer.");
}

// The replacement names list took a typed name as the rules made it, and
// dropped one it held already, without a word.
TEST_F(LayerPages, ATypedReplacementNameTheRulesChangeIsSaidAndOneTheListHoldsRefused) {
  TLayerReplacementNamesDialog list(nullptr);
  list.editing = 1;
  TEdit* edit = list.Find<TEdit>("NameEdit");
  edit->SetText("K\xC3\xA4se \xC3\x9C");
  list.AddClick();
  EXPECT_EQ(list.names.Names(), std::vector<std::string>{"K__se___"});
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].title, "Layer Replacement Names");
  EXPECT_NE(ui.messages[0].text.find("\"K\xC3\xA4se \xC3\x9C\" is named K__se___"), std::string::npos) << ui.messages[0].text;
  edit->SetText("K\xC3\xA9se \xC3\xBC");
  list.AddClick();
  EXPECT_EQ(list.names.Names().size(), 1u);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, "\"K\xC3\xA9se \xC3\xBC\" would be named K__se___, a name the list holds already.");
  // The entry replaced by its own name in another case: nothing to say.
  list.names.Add("Wall");
  // names.Add goes past the page, so the list box has to be filled again before its second entry
  // can be selected. The list is kept sorted, which puts "Wall" at index 1, after K__se___.
  list.ShowList();
  list.Find<TListBox>("NameList")->SetItemIndex(1);
  edit->SetText("WALL");
  list.ReplaceClick();
  // The count is still 2, so no message came. The box goes back to the spelling the list holds,
  // "Wall", and the entry itself does not take the typed case.
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(edit->Text(), "Wall");
  // This time the name belongs to entry 0 while entry 1 is selected, so it is a real clash. The
  // rules leave the typed text as it is, hence the short form of the refusal.
  edit->SetText("k__se___");
  list.ReplaceClick();
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[2].text, "k__se___\nThis name is being used already");
  EXPECT_EQ(list.names.Names(), (std::vector<std::string>{"K__se___", "Wall"}));
}

// The pages that work on one layer started at the first layer while the
// user had chosen another in the layer list: each starts at the one
// chosen, over the layer it worked on last.
TEST_F(LayerPages, EveryPageOfOneLayerStartsAtTheLayerChosenInTheList) {
  tag_DXF_LAYER* a = Triangle_Layer("A");
  tag_DXF_LAYER* b = Triangle_Layer("B");
  Triangle_Layer("C");
  Finish();
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) l->reduceMark = 1;
  // The work area's own layer list window.
  Register_LayerTree_Form();
  // The list window made earlier has to go first, and the form's name must be in realForms before
  // Alloc_LayerTreeDlg runs. Otherwise the cast below does not find a real TLayerTreeDialog.
  core->Free_LayerTreeDlg();
  ui.realForms.insert("LayerTreeDlg");
  core->Alloc_LayerTreeDlg();
  auto* tree = m->layerTreeDlg ? dynamic_cast<TLayerTreeDialog*>(m->layerTreeDlg->Form()) : nullptr;
  ASSERT_NE(tree, nullptr);
  tree->SetLayersList();
  TListView* list = tree->Find<TListView>("LayersList");
  for (int i = 0; i < list->Items()->Count(); ++i)
    if (list->Items()->Item(i)->Caption() == "B") list->SetSelected(list->Items()->Item(i));
  // The rest of the test depends on this choice, so it stops here if the core does not see B as
  // the chosen layer.
  ASSERT_EQ(core->Dialogs().LayerTreeDlg_LayersList_Chosen(), b);
  // A reference to the pointer itself: the entries below use it both to plant A as the layer
  // worked on last and to read what the page put there.
  tag_DXF_LAYER*& active = core->AreaUi().activeLayer;
  // Each `start` opens one page or tool and returns the layer it began with. Where the page
  // remembers a layer, A is planted first, so a page that ignores the list is caught by returning
  // A. The returned pointer is copied before the local `page` is destroyed, so what the page does
  // on closing cannot change the result.
  const struct {
    const char* page;
    std::function<tag_DXF_LAYER*()> start;
  } pages[] = {
      {"Change Layer Name", [&] { active = a; TLayerNameDialog page(nullptr); return active; }},
      {"Delete Layer", [&] { active = a; TLayerDeleteDialog page(nullptr); return active; }},
      {"Transfer Layers",
       [&] {
         // The transfer page has two layers. The chosen one becomes the target, replacing the
         // planted A, and the source must then be a different layer.
         core->Layers().transferTarget[core->Layers().Work_Area_Index(m)] = a;
         TTransferDialog page(nullptr);
         EXPECT_NE(page.Source(), b);
         return page.Target();
       }},
      {"Reduce Polygons",
       [&] {
         active = a;
         TLayerEditDialog page(nullptr);
         page.Start_Reduce_Polygons_Legacy();
         // The combo is checked as well as the active layer, so that the page does not show one
         // layer while it works on another.
         EXPECT_EQ(page.Find<TComboBox>("ReduceCombo")->Text().str(), "B");
         return active;
       }},
      {"Flip Polygons",
       [&] {
         m->alignLayer = a;
         // The same command starts and stops the tool. The layer is read between the two calls,
         // while the tool is running, and the second call leaves it off for the entries that
         // follow.
         core->Commands().Cm_Align_Start_Stop();
         tag_DXF_LAYER* start = m->alignLayer;
         core->Commands().Cm_Align_Start_Stop();
         return start;
       }},
      {"Triangle Delete",
       [&] {
         m->triangleLayer = a;
         core->Commands().Cm_Tools_Start_Triangle_Delete();
         tag_DXF_LAYER* start = m->triangleLayer;
         core->Edit().Triangle_Tool_Stop();
         return start;
       }},
      {"Triangle Relocation",
       [&] {
         // Nothing is planted here: starting from null shows that the tool takes the layer from
         // the list and not from a leftover of the entry before.
         m->triangleLayer = nullptr;
         core->Edit().Triangle_Relocation_Start(0);
         tag_DXF_LAYER* start = m->triangleLayer;
         core->Edit().Triangle_Tool_Stop();
         return start;
       }},
      {"Extrude STL Plane",
       [&] {
         TExtrudeStlPlaneDialog page(nullptr);
         return page.engine ? page.engine->pageLayer : nullptr;
       }},
      {"Lights: Layers", [&] { TOglLightsDialog page(nullptr); return page.selectedLayer; }},
      {"Create UV", [&] { TCreateUVDialog page(nullptr); return core->Ui().createUVLayer; }},
  };
  for (const auto& p : pages) {
    tag_DXF_LAYER* start = p.start();
    // A page that found no layer is reported as "(none)" with its title, and the loop goes on to
    // the remaining pages.
    EXPECT_STREQ(start ? start->name : "(none)", "B") << p.page;
  }
}

TEST_F(LayerPages, SteppingVisitsDisplayedLayersAndWraps) {
  tag_DXF_LAYER* a = Triangle_Layer("A");
  Triangle_Layer("B", false);
  tag_DXF_LAYER* c = Triangle_Layer("C");
  Finish();
  // B is hidden and skipped in both directions. Forward from A gives C, forward from C wraps to A,
  // and backward from A wraps to C. A null start counts as standing before the first layer.
  EXPECT_EQ(Step_Displayed_Layer(m, a, true), c);
  EXPECT_EQ(Step_Displayed_Layer(m, c, true), a);
  EXPECT_EQ(Step_Displayed_Layer(m, a, false), c);
  EXPECT_EQ(Step_Displayed_Layer(m, nullptr, true), a);
  // One displayed layer stays; none displayed ends on the list's end.
  c->display = 0;
  EXPECT_EQ(Step_Displayed_Layer(m, a, true), a);
  EXPECT_EQ(Step_Displayed_Layer(m, a, false), a);
  a->display = 0;
  // With A, B and C all hidden the step still returns a layer, A going forward and C going
  // backward. A non-null result therefore does not prove that the layer is displayed.
  EXPECT_EQ(Step_Displayed_Layer(m, a, true), a);
  EXPECT_EQ(Step_Displayed_Layer(m, a, false), c);
  // A transfer candidate is never the other group's layer nor hidden.
  a->display = c->display = 1;
  // The third argument is the layer of the other group, which is left out. With B hidden and A
  // taken, C is the only candidate, so stepping from C stays on C.
  EXPECT_EQ(Step_Transfer_Candidate(m, c, a, true), c);
  EXPECT_EQ(Step_Transfer_Candidate(m, nullptr, a, false), c);
  c->display = 0;
  // Unlike Step_Displayed_Layer, this one returns null when no candidate is left, and callers have
  // to allow for that.
  EXPECT_EQ(Step_Transfer_Candidate(m, nullptr, a, true), nullptr);
}

TEST_F(LayerPages, NamePageRenamesStepsAndSortsWhenLeft) {
  Triangle_Layer("zeta");
  Triangle_Layer("alpha");
  Finish();
  TLayerNameDialog page(nullptr);
  EXPECT_EQ(core->AreaUi().activeLayer, m->firstLayer);
  EXPECT_EQ(core->MainWindow().pickLayersByClick, 1);
  page.Find<TEdit>("NameNew")->SetText("wall.1 a");
  // Step first commits the typed name to the current layer and only then moves on. The list is not
  // sorted yet, so the renamed layer stays first and the step reaches "alpha".
  page.Step(true);
  EXPECT_EQ(Names(), (std::vector<std::string>{"wall-1_a", "alpha"}));
  EXPECT_STREQ(page.Find<TEdit>("NameOld")->Text().c_str(), "alpha");
  // A taken name keeps the page on its layer, with the box emptied.
  page.Find<TEdit>("NameNew")->SetText("WALL-1_A");
  page.Step(true);
  EXPECT_STREQ(core->AreaUi().activeLayer->name, "alpha");
  EXPECT_STREQ(page.Find<TEdit>("NameNew")->Text().c_str(), "");
  page.DoLeaveForm();
  // Sorting waits until the page is left. Doing it at each rename would move layers about under
  // the user while stepping.
  EXPECT_EQ(Names(), (std::vector<std::string>{"alpha", "wall-1_a"}));
  EXPECT_EQ(core->MainWindow().layerNameDlgCloseRequest, 1);
  // Picking layers by a click in the view is switched on by the page's constructor and must be
  // switched off again when it is left.
  EXPECT_EQ(core->MainWindow().pickLayersByClick, 0);
}

TEST_F(LayerPages, SelectionPagesOfTwentyAndCancelChangesNothing) {
  // Names from L100 to L144 have equal length, so alphabetical and numeric order agree. The 45
  // layers give pages of 20, 20 and 5.
  for (int i = 0; i < 45; ++i) Triangle_Layer(("L" + std::to_string(100 + i)).c_str());
  Finish();
  core->Model().selectKind = 4;
  // The same check boxes serve every page and the unused ones are hidden, so the number of visible
  // boxes is the number of layers on the page.
  auto shown = [](TLayersDialog& d) {
    int n = 0;
    for (TCheckBox* c : d.check) n += c->Visible();
    return n;
  };
  auto arrows = [](TLayersDialog& d) {
    return std::string(d.Find<TControl>("Backward")->Visible() ? "<" : "") +
           (d.Find<TControl>("Forward")->Visible() ? ">" : "");
  };
  {
    TLayersDialog d(nullptr);
    EXPECT_EQ(d.Caption(), "Select Layers");
    EXPECT_EQ(shown(d), 20);
    EXPECT_EQ(arrows(d), ">");
    // Clears the box of L100. After the step forward the same check[0] stands for L120, so the
    // dialog has to remember the state per layer and not per box.
    d.check[0]->SetChecked(false);
    d.ForwardClick();
    EXPECT_EQ(shown(d), 20);
    EXPECT_EQ(arrows(d), "<>");
    EXPECT_STREQ(d.check[0]->Caption().c_str(), "L120");
    d.ForwardClick();
    EXPECT_EQ(shown(d), 5);
    EXPECT_EQ(arrows(d), "<");
    d.BackwardClick();
    // selectTop is the zero-based index of the page's first layer: 40 on the last page, 20 after
    // one step back.
    EXPECT_EQ(m->selectTop, 20);
    d.BackwardClick();
    EXPECT_FALSE(d.check[0]->Checked()) << "the page keeps its change";
    // Cancel: the dialog goes without OK.
  }
  // The dialog has been destroyed at the end of the block without OKClick. The cleared box lived
  // only in the dialog, so no layer may have changed.
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) EXPECT_EQ(l->display, 1) << l->name;
  {
    TLayersDialog d(nullptr);
    d.check[0]->SetChecked(false);
    d.ForwardClick();
    // Reset touches only the page that is showing. The box cleared on the first page keeps its
    // state, and OK then hides that one layer.
    d.ResetClick();  // page 2 only
    d.OKClick();
  }
  EXPECT_EQ(m->firstLayer->display, 0);
  EXPECT_EQ(m->firstLayer->next->display, 1);
  // Exactly twenty: one page without arrows.
  EXPECT_EQ(Select_Next_Page(Select_First_Page(45, 20), 45, 20).last, 39);
  EXPECT_FALSE(Select_Has_Next(Select_First_Page(20, 20), 20, 20));
}

TEST_F(LayerPages, TransferSumsTheTotalsAndTheEmptiedLayerGoesOnLeave) {
  tag_DXF_LAYER* a = Triangle_Layer("A");
  tag_DXF_LAYER* b = Add_Layer(*core, "B");
  // A square of four vertices cut into two triangles. Together with A's three vertices and one
  // triangle this gives the 7 points and 3 faces checked below.
  Add_Chunk(*core, b, {{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, {{0, 1, 2}, {2, 3, 0}}, {{0, 1}}, {}});
  b->display = 1;
  Finish();
  TTransferDialog page(nullptr);
  // The first displayed layer becomes the target and the next one the source. The test stops if
  // that is not so, as the sums below depend on it.
  ASSERT_EQ(page.Target(), a);
  ASSERT_EQ(page.Source(), b);
  page.StepTransfer(true);  // no other candidate: stays on B
  EXPECT_EQ(page.Source(), b);
  // The New boxes show the sum before anything is moved, as a preview. After the transfer the
  // target's own boxes have to show the same figures.
  const std::string points = page.Find<TEdit>("NewPoints")->Text().c_str();
  const std::string faces = page.Find<TEdit>("NewFaces")->Text().c_str();
  EXPECT_EQ(points, "7");
  EXPECT_EQ(faces, "3");
  page.DoTransferClick();
  EXPECT_STREQ(page.Find<TEdit>("TargetPoints")->Text().c_str(), "7");
  EXPECT_STREQ(page.Find<TEdit>("TargetFaces")->Text().c_str(), "3");
  EXPECT_STREQ(page.Find<TEdit>("TransferFaces")->Text().c_str(), "0");
  // The chunks are handed over by changing their layer pointer, and none may still point to B,
  // which is removed from the list next.
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) EXPECT_EQ(c->layer, a);
  // The emptied layer stays while the page is open, where it shows 0 faces, and is deleted only on
  // leaving.
  page.DoLeaveForm();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A"}));
  EXPECT_EQ(core->MainWindow().transferDlgCloseRequest, 1);
}

TEST_F(LayerPages, DeletePageDeletesThePickedLayerAfterAsking) {
  Triangle_Layer("A");
  Triangle_Layer("B");
  Triangle_Layer("C", false);
  Finish();
  TLayerDeleteDialog page(nullptr);
  EXPECT_STREQ(core->AreaUi().activeLayer->name, "A");
  EXPECT_STREQ(page.Find<TEdit>("LayerPoints")->Text().c_str(), "3");
  page.Step(false);  // wraps past the hidden C to B
  EXPECT_STREQ(core->AreaUi().activeLayer->name, "B");
  // The answers are used up by the message boxes in turn, with the Win32 button codes: 7 is No,
  // and 6 further down is Yes.
  ui.answers = {7};  // No
  page.DeleteForeverClick();
  EXPECT_EQ(Names().size(), 3u);
  ASSERT_EQ(ui.messages.size(), 1u);
  // The question names the layer with its vertices, edges and faces, so the user can see which one
  // will go. For one triangle these are 3, 3 and 1.
  EXPECT_EQ(ui.messages[0].text, "B\nV: 3, E: 3, F: 1\nDelete Layer / Object Forever?");
  ui.answers = {6};
  page.DeleteForeverClick();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C"}));
  // After the deletion the page moves to a displayed layer that still exists. C is hidden, so only
  // A is possible.
  EXPECT_STREQ(core->AreaUi().activeLayer->name, "A");
  // The deleted layer's chunks must go with it; one left behind would hold a pointer to a layer
  // that is no longer in the list.
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) EXPECT_STRNE(c->layer->name, "B");
  EXPECT_FALSE(page.Find<TControl>("DeleteForever")->Visible() && m->layerCount < 2);
}

// The palette's rules over the cases that tell them apart.
TEST(PaletteRules, TableOfStates) {
  // Palette_Control_Rules depends only on the facts and the `ghosted` flag, so this test needs
  // neither model nor form. Each row lists only the controls that tell its state from the others,
  // and controls not listed are not checked. `available` says whether a control can be used;
  // `shown` holds forcedShown, with 1 for shown and 0 for hidden.
  struct Case {
    const char* what;
    TPaletteFacts facts;
    bool ghosted;
    std::vector<std::pair<const char*, bool>> available;
    std::vector<std::pair<const char*, int>> shown;
  };
  TPaletteFacts empty;
  TPaletteFacts loaded;
  // The base state of a loaded model. Most of the states below copy it and change a few facts, so
  // a change here reaches nearly the whole table.
  loaded.hasData = true, loaded.inUseLayers = 3, loaded.layerCount = 3, loaded.treeWindow = true;
  loaded.treeNodes = 3;
  TPaletteFacts vertex = loaded;
  vertex.editMode = 10, vertex.pickTool = 1, vertex.drawnWithGL = true;
  TPaletteFacts onePicked = vertex;
  onePicked.pickState = 1, onePicked.pickedChunkVertices = 1, onePicked.pointMarkers = true;
  TPaletteFacts bevel = loaded;
  bevel.editMode = 11;
  TPaletteFacts pivot = loaded;
  pivot.editMode = 2;
  TPaletteFacts adjust = loaded;
  adjust.editMode = 1;
  TPaletteFacts scaleBlocked = loaded;
  scaleBlocked.editMode = 5, scaleBlocked.demState = 1;
  // Starts from the empty facts on purpose: with no model loaded there is nothing to copy, but
  // what the clipboard holds can still be pasted, moved or deleted.
  TPaletteFacts clip;
  clip.clipboardHasData = true;
  TPaletteFacts joinable = loaded;
  joinable.joinable = true;
  TPaletteFacts outlines = loaded;
  outlines.outlineChunks = true;
  const Case cases[] = {
      {"no data, ghosted", empty, true,
       {{"ChangeLayerName", false}, {"CheckAllLayers", false}, {"EditPoints", false}, {"AdjustLayerStart", false},
        {"ClipboardCopy", false}, {"ShowTreeView1", false}},
       {{"AdjustGroup", 1}, {"PetPanel", 0}, {"EditListCombo", 0}}},
      {"no data, hidden", empty, false, {{"DeleteLayers", false}}, {{"AdjustGroup", 0}, {"PetPanel", 0}}},
      {"a model", loaded, true,
       {{"ChangeLayerName", true}, {"TransferLayer", true}, {"DeleteLayers", true}, {"ShowTreeView1", true},
        {"EditPoints", true}, {"AdjustLayerStart", true}, {"PivotLayer", false}, {"AlignActivate", true},
        {"AlignLayersCombo", false}, {"ClipboardCopy", true}, {"ClipboardPaste", false}},
       {}},
      {"outline chunks", outlines, true, {{"DeleteLayers", false}, {"TransferLayer", true}}, {}},
      {"vertex editing, nothing picked", vertex, true,
       {{"PickAll", false}, {"EditFlipZ", false}, {"PointSnap", false}, {"DeleteVertex", false},
        {"WeldVerts", true}, {"UndoVerticesLayer", true}, {"PickPoint", true}, {"DragBox", true},
        {"VertexStep5", true}, {"NewEdge", false}, {"DisplayGrid", false}, {"AddTriangle", true},
        {"ShowTreeView1", false}, {"TapeMeasure", false}},
       {{"PetPanel", 1}, {"EditListCombo", 0}}},
      {"one vertex picked", onePicked, true, {{"PointSnap", true}, {"PickAll", false}}, {}},
      {"bevel editing without a set", bevel, true,
       {{"UseGhost", false}, {"UseUpperFaces", true}, {"NewEdge", true}, {"OpenOutline", false}},
       {{"EditListCombo", 1}, {"PetPanel", 0}}},
      {"pivot", pivot, true, {{"EditPointX", true}, {"PivotLayer", true}, {"AdjustX", true}}, {}},
      {"adjusting, no sub-mode", adjust, true,
       {{"EditPointX", false}, {"EditLayersCombo", true}, {"AdjustX", false}}, {}},
      {"scale mode under a grid", scaleBlocked, true,
       {{"AdjustXYZ", true}, {"AdjustChildren", true}, {"AdjustX", false}}, {}},
      {"clipboard only", clip, true,
       {{"ClipboardPaste", true}, {"ClipboardMove", true}, {"ClipboardDelete", true}, {"ClipboardCopy", false},
        {"ClipboardReplace", false}},
       {}},
      {"joinable polylines", joinable, true,
       {{"JoinPolylines", true}, {"AdjustLayerStart", false}, {"AlignActivate", false}}, {}},
  };
  for (const Case& c : cases) {
    const auto rules = Palette_Control_Rules(c.facts, c.ghosted);
    for (const auto& [name, on] : c.available) {
      // at() would throw for an unknown name, so the lookup is checked first. A misspelt or
      // removed control stops the test with its name instead of passing unnoticed.
      ASSERT_TRUE(rules.count(name)) << c.what << ": " << name;
      EXPECT_EQ(rules.at(name).available, on) << c.what << ": " << name;
    }
    for (const auto& [name, shown] : c.shown) {
      ASSERT_TRUE(rules.count(name)) << c.what << ": " << name;
      EXPECT_EQ(rules.at(name).forcedShown, shown) << c.what << ": " << name;
    }
  }
  // The toggle's own fact is on, yet the button must not appear pressed, because there is no bevel
  // set for it to act on.
  TPaletteFacts noSet = bevel;
  noSet.useUpperFaces = true;
  EXPECT_FALSE(Palette_Down_States(noSet).at("UseUpperFaces")) << "no bevel set releases the bevel toggles";
  EXPECT_TRUE(Palette_Down_States(pivot).at("PivotLayer"));
}

TEST_F(LayerPages, PaletteTotalsCountDisplayedLayersOnly) {
  Triangle_Layer("A");
  tag_DXF_LAYER* q = Add_Layer(*core, "Quads");
  Add_Chunk(*core, q, {{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, {{0, 1, 2}, {2, 3, 0}}, {{0, 1}}, {}});
  q->display = 1;
  Triangle_Layer("hidden", false);
  Finish();
  // Finish has already set up the totals, so the two triangles are now declared to be one quad by
  // hand. The layer then has no single faces.
  q->quadTotal = 1, q->singleFaceTotal = 0;
  const TModelTotals t = Displayed_Totals(m);
  // Vertices are 3 + 4 and triangles 1 + 2. Polygons are one quad plus A's single triangle, so 2,
  // since a quad's two triangles are not counted again as singles. The hidden layer adds nothing.
  EXPECT_EQ(t.layers, 2);
  EXPECT_EQ(t.vertices, 7);
  EXPECT_EQ(t.triangles, 3);
  EXPECT_EQ(t.quads, 1);
  EXPECT_EQ(t.singles, 1);
  EXPECT_EQ(t.polygons, 2);
  TLayerEditDialog palette(nullptr);
  palette.Set_Total_PET_Edit();
  EXPECT_STREQ(palette.Find<TEdit>("TotalLayersEdit")->Text().c_str(), "2");
  EXPECT_STREQ(palette.Find<TEdit>("TotalPolygonsEdit")->Text().c_str(), "2");
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) l->display = 0;
  palette.Set_Total_PET_Edit();
  EXPECT_STREQ(palette.Find<TEdit>("TotalLayersEdit")->Text().c_str(), "") << "empty, not 0";
}

TEST_F(LayerPages, PaletteTypedVertexValuesGridSizeAndEditedLayer) {
  tag_DXF_LAYER* a = Triangle_Layer("A");
  tag_DXF_LAYER* b = Triangle_Layer("B");
  Finish();
  // A local that the model points to for the length of the test. The pointer is cleared in the
  // last line, before the local goes and the fixture is torn down.
  tag_VIEW_SCALE scale = {};
  m->currentViewScale = &scale;
  TLayerEditDialog palette(nullptr);
  // Types into a box and presses Enter by calling the key handler directly. The handler takes the
  // key by reference, so a returned 0 means that it used the key up.
  auto type = [&](const char* box, const char* text) {
    palette.Find<TEdit>(box)->SetText(text);
    WORD key = VK_RETURN;
    palette.Find<TEdit>(box)->OnKeyDown(nullptr, key, TShiftState());
    return key;
  };
  tag_FVECTOR* p = Get_Vertex(a->firstDXF->vertexs, 1);
  // Puts the whole pick in place and the vertex back to (1, 0, 0), so each check starts from the
  // same point whatever the one before moved.
  auto pick = [&](int mode, int tool) {
    m->toolMode = mode, m->pickTool = tool, m->pickState = 1, m->pickedVertex = p, m->editLayer = a;
    m->editChunk = a->firstDXF;
    p->x = 1, p->y = 0, p->z = 0;
  };
  // Vertex editing: Enter in any box puts the picked vertex on the typed point.
  pick(10, 1);
  palette.Find<TEdit>("EditPointX")->SetText("2.5");
  palette.Find<TEdit>("EditPointY")->SetText("-1");
  EXPECT_EQ(type("EditPointZ", "3"), 0) << "Enter is swallowed";
  EXPECT_EQ(p->x, 2.5);
  EXPECT_EQ(p->y, -1);
  EXPECT_EQ(p->z, 3);
  EXPECT_STREQ(palette.Find<TEdit>("EditPointX")->Text().c_str(), "2.5") << "the moved vertex is shown again";
  // Outline editing works in a plane: the typed Z is put back.
  pick(11, 1);
  palette.Find<TEdit>("EditPointX")->SetText("4");
  palette.Find<TEdit>("EditPointY")->SetText("5");
  type("EditPointZ", "9");
  EXPECT_EQ(p->x, 4);
  // X follows the typed 4 while Z stays 0. The box is then refreshed from the vertex, so the
  // refused 9 does not remain on the screen.
  EXPECT_EQ(p->z, 0);
  EXPECT_STREQ(palette.Find<TEdit>("EditPointZ")->Text().c_str(), "0");
  // No move with the edge tool, nothing picked, or outside the edit modes.
  for (auto [mode, tool, state] : {std::tuple{10, 2, 1}, {10, 1, 0}, {0, 1, 1}}) {
    // Each row breaks just one condition for a move: tool 2 instead of 1, pickState 0, and mode 0.
    pick(mode, tool);
    // Has to come after pick(), which sets pickState to 1 itself.
    m->pickState = state;
    palette.Find<TEdit>("EditPointX")->SetText("7");
    type("EditPointY", "7");
    EXPECT_EQ(p->x, 1) << mode << " " << tool << " " << state;
  }
  // A typed point that is no number moves nothing and names its box, kept as
  // typed; a decimal comma is read.
  pick(10, 1);
  ui.messages.clear();
  palette.Find<TEdit>("EditPointX")->SetText("abc");
  // The Y value is a good number, but the X box still says "abc". The point is taken as a whole or
  // not at all, so Y stays 0 as well.
  type("EditPointY", "5");
  EXPECT_EQ(p->x, 1);
  EXPECT_EQ(p->y, 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("The value for X (\"abc\") is not one number"), std::string::npos)
      << ui.messages[0].text;
  EXPECT_STREQ(palette.Find<TEdit>("EditPointX")->Text().c_str(), "abc");
  palette.Find<TEdit>("EditPointX")->SetText("2,5");
  type("EditPointY", "5");
  EXPECT_EQ(p->x, 2.5);
  EXPECT_EQ(p->y, 5);
  // Grid size: read on Enter while the grid is shown; text that is no number is named.
  m->toolMode = 10;
  scale.gridSpacing = 5;
  type("GridSize", "0.25");
  EXPECT_EQ(scale.gridSpacing, 5) << "the grid is not shown";
  scale.gridOn = 1;
  ui.messages.clear();
  for (auto [text, stored] : {std::pair{"0.25", 0.25}, {"abc", 0.25}, {"0", 0.0}}) {
    // The rows build on each other: "abc" leaves the 0.25 of the first row in place. A typed 0 is
    // accepted as a grid size, unlike the vertex step, where it is refused.
    type("GridSize", text);
    EXPECT_EQ(scale.gridSpacing, stored) << text;
  }
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("the grid size (\"abc\")"), std::string::npos) << ui.messages[0].text;
  scale.gridSpacing = 2.5;
  palette.SetEditGridSize();
  // The box is read back as a number, so the check does not depend on how the text is formatted.
  EXPECT_EQ(User_Number(palette.Find<TEdit>("GridSize")->Text(), 0), 2.5);
  // Choosing another layer to edit drops the pick.
  pick(10, 3);
  m->pickCount = 1;
  palette.SetEditComboBoxes();
  auto* layers = palette.Find<TComboBox>("EditLayersCombo");
  ASSERT_EQ(layers->Items()->Count(), 2);
  EXPECT_EQ(layers->ItemIndex(), 0);
  // In the VCL, setting the index from code raises no click, so the handler is called by hand as
  // the user's choice would do it.
  layers->SetItemIndex(1);
  layers->OnClick(nullptr);
  EXPECT_EQ(m->editLayer, b);
  EXPECT_EQ(m->pickState, 0);
  EXPECT_EQ(m->pickTool, 1);
  // The picked vertex belonged to A. Were the pointer kept, typed values would move a vertex of a
  // layer that is no longer being edited.
  EXPECT_EQ(m->pickedVertex, nullptr);
  EXPECT_STREQ(palette.Find<TEdit>("PointCountEdit")->Text().c_str(), "P: 0");
  EXPECT_STREQ(palette.Find<TEdit>("EditPointX")->Text().c_str(), "");
  m->currentViewScale = nullptr;
}

// The palette's <X>, <Y> and <Z> buttons as a user works them: pressed,
// the pointer moved, released; the core's value buttons 49 to 51 hand each
// step to the palette, which moves the picked vertex.
TEST_F(LayerPages, PaletteVertexButtonsStepAndDragThePickedVertex) {
  tag_DXF_LAYER* a = Triangle_Layer("A");
  Finish();
  Register_LayerEdit_Form();
  // Set before the wrapper is made, so that NewWrapper builds the real form and the cast below
  // succeeds.
  ui.realForms = {"LayerEditDlg"};
  FakePointer pointer{500, 300};
  SetPointerDevice(&pointer);
  // A destructor does the cleaning up, so it also happens when an ASSERT leaves the test early. It
  // is declared after `pointer` and therefore destroyed first: the pointer device is unset while
  // the fake pointer still exists.
  struct Cleanup {
    ~Cleanup() {
      delete LayerEditDlg;
      LayerEditDlg = nullptr;
      SetPointerDevice(nullptr);
    }
  } cleanup;
  LayerEditDlg = NewWrapper<WLayerEditDialog>();
  auto* palette = dynamic_cast<TLayerEditDialog*>(LayerEditDlg->Form());
  ASSERT_NE(palette, nullptr);
  tag_FVECTOR* p = Get_Vertex(a->firstDXF->vertexs, 1);
  // `before` is the vertex just before the release.
  tag_FVECTOR before{};
  // Presses the named button on its right half (1) or left half (-1), makes the moves and
  // releases. The callback runs just before the release, which lets a test tell what the drag did
  // from what the release added.
  auto work = [&](const char* name, int half, std::vector<std::pair<int, int>> moves) {
    Drag_Value_Button(palette->Find<TSpeedButton>(name), pointer, half, moves, [&] { before = *p; });
  };
  // Selects the step of 0.1 that the expected moves below are worked out with.
  palette->Find<TRadioButton>("VertexStep3")->SetChecked(true);
  EXPECT_EQ(core->Meshops().vertexStep, 0.1);
  // A click moves the vertex by one step, its sign given by the half pressed. A drag moves it one
  // step per pixel, and the half does not matter: 10 + 10 + 5 pixels at 0.1 give 2.5, though the
  // left half was pressed. If the release added a click after a drag, the result would be 2.4. In
  // modes 11 and 12 Z stays put.
  const struct {
    const char* what;
    int mode, picked;
    const char* button;
    int half;
    std::vector<std::pair<int, int>> moves;
    double dx, dy, dz;  // the move from (1, 0, 0)
  } cases[] = {
      {"Y clicked on its right half", 10, 1, "VertexScrollY", 1, {}, 0, 0.1, 0},
      {"Y clicked on its left half", 10, 1, "VertexScrollY", -1, {}, 0, -0.1, 0},
      {"X dragged 25 pixels right in three moves", 10, 1, "VertexScrollX", -1, {{10, 0}, {10, 0}, {5, 0}}, 2.5, 0, 0},
      {"Z dragged 10 pixels left", 10, 1, "VertexScrollZ", 1, {{-10, 0}}, 0, 0, -1},
      {"Z clicked in the bevel editor", 11, 1, "VertexScrollZ", 1, {}, 0, 0, 0},
      {"Z dragged in the outline editor", 12, 1, "VertexScrollZ", 1, {{30, 0}}, 0, 0, 0},
      {"X clicked in the outline editor", 12, 1, "VertexScrollX", 1, {}, 0.1, 0, 0},
      {"X clicked with nothing picked", 10, 0, "VertexScrollX", 1, {}, 0, 0, 0},
      {"X clicked outside the vertex editors", 7, 1, "VertexScrollX", 1, {}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    m->toolMode = c.mode, m->pickTool = 1, m->pickState = c.picked, m->pickedVertex = p;
    m->editLayer = a, m->editChunk = a->firstDXF;
    p->x = 1, p->y = 0, p->z = 0;
    work(c.button, c.half, c.moves);
    // Steps of 0.1 cannot be held exactly in binary and they add up over a drag, so the results
    // are compared with a tolerance.
    EXPECT_NEAR(p->x, 1 + c.dx, 1e-12) << c.what;
    EXPECT_NEAR(p->y, c.dy, 1e-12) << c.what;
    EXPECT_NEAR(p->z, c.dz, 1e-12) << c.what;
    // The release must clear the active button in the rows that move nothing too, or later pointer
    // moves would still belong to it.
    EXPECT_EQ(core->Ui().scrollButtonId, 0) << c.what;
  }
  // Straight up or down the drag moves nothing; the release then counts as one step.
  m->toolMode = 10, m->pickState = 1;
  p->x = 1, p->y = 0, p->z = 0;
  work("VertexScrollX", 1, {{0, -20}, {0, 40}});
  // Only sideways movement counts, so before the release X is still 1. The release then acts as a
  // plain click on the right half and adds 0.1.
  EXPECT_EQ(before.x, 1);
  EXPECT_NEAR(p->x, 1.1, 1e-12);
  // The typed step: its size; text that is no number, or 0, is named and the
  // step stays.
  auto stepEnter = [&](const char* text) {
    palette->Find<TEdit>("VertexStepEdit")->SetText(text);
    WORD key = VK_RETURN;
    palette->Find<TEdit>("VertexStepEdit")->OnKeyDown(nullptr, key, TShiftState());
  };
  palette->Find<TRadioButton>("VertexStep5")->SetChecked(true);
  // The sign is dropped, as the direction comes from the button half: -0.5 is stored as 0.5.
  stepEnter("-0.5");
  EXPECT_EQ(core->Meshops().vertexStep, 0.5);
  ui.messages.clear();
  for (const char* text : {"abc", "0"}) {
    stepEnter(text);
    EXPECT_EQ(core->Meshops().vertexStep, 0.5) << text;
    // The custom value is kept next to the step in use, and a refused text must alter neither. The
    // box keeps the text as typed so that the user can correct it.
    EXPECT_EQ(core->Meshops().vertexStepCustom, 0.5) << text;
    EXPECT_STREQ(palette->Find<TEdit>("VertexStepEdit")->Text().c_str(), text);
  }
  EXPECT_EQ(ui.messages.size(), 2u);
}

TEST_F(LayerPages, TreeWindowTicksRenamesAndDragsUnderAParent) {
  tag_DXF_LAYER* a = Triangle_Layer("A");
  tag_DXF_LAYER* b = Triangle_Layer("B");
  Finish();
  // Builds the core's own tree of layers. The window made next shows a copy of it, so the order of
  // the two matters.
  core->Layers().LayerTreeDlg_Build_LayersTree();
  TLayerTreeDialog window(nullptr);
  window.SetLayersList();
  TListView* list = window.Find<TListView>("LayersList");
  ASSERT_EQ(list->Items()->Count(), 2);
  // A click on the tick flips it; one on the name does not.
  const int row = TListView::RowHeight + TListView::RowHeight / 2;
  window.clickState = 1;
  window.LayersListMouseUp(mbLeft, list->StateIconLeft() + 4, row);
  EXPECT_EQ(b->display, 0);
  window.clickState = 1;
  window.LayersListMouseUp(mbLeft, list->Items()->Item(1)->Position().x + 20, row);
  EXPECT_EQ(b->display, 0);
  // Renaming in the list makes the name safe and refuses a taken one.
  String text = "b part.2";
  // The list, the layer and the tree node all have to follow a rename. "b part.2" becomes b_part-2
  // in each of them.
  window.LayersListEdited(list->Items()->Item(1), text);
  EXPECT_STREQ(b->name, "b_part-2");
  EXPECT_EQ(window.Find<TTreeView>("LayersTree")->Items()->GetFirstNode()->getNextSibling()->Text(), "b_part-2")
      << "the renamed node is shown at once";
  // Differs from layer A's name only in case, so it counts as taken and B keeps its name.
  text = "a";
  window.LayersListEdited(list->Items()->Item(1), text);
  EXPECT_STREQ(b->name, "b_part-2");
  // Dropping B on A's label makes A its parent, which writers take from the tree.
  TTreeView* tree = window.Find<TTreeView>("LayersTree");
  ASSERT_EQ(tree->Items()->Count(), 2);
  TTreeNode* nodeA = tree->Items()->GetFirstNode();
  TTreeNode* nodeB = nodeA->getNextSibling();
  // The drop moves the selected node, so B is selected first. The drop point is then worked out
  // from A's row and the left edge of its label, four pixels inside both.
  tree->SetSelected(nodeB);
  window.LayersTreeDragDrop(tree->LabelLeft(nodeA) + 4, tree->RowOf(nodeA) * TTreeView::RowHeight + 4);
  // The drop only rearranges the tree. The layers' parent pointers are filled from it by this
  // call, so b->parent must not be read before it.
  core->Layers().LayerTreeDlg_Get_ParentForLayer_From_LayersTree();
  EXPECT_EQ(b->parent, a);
  EXPECT_EQ(tree->Items()->GetFirstNode()->getFirstChild()->Text(), "b_part-2") << "the window mirrors the tree";
}

TEST_F(LayerPages, TreeTextFilesLogAddedNodesAndIndentTheHierarchy) {
  tag_DXF_LAYER* a = Triangle_Layer("A");
  Triangle_Layer("B");
  Finish();
  const fs::path dir = Make_Scratch_Dir("layer_tree_text");
  TLayerTreeDialog window(nullptr);
  window.LayersTree_Open_Add_Node_Txt_File((dir / "added.txt").c_str());
  // Run while the log is open, yet A and B do not appear in the text expected below. Only the
  // nodes added through the window are logged.
  core->Layers().LayerTreeDlg_Build_LayersTree();
  TLayerTreeNode* group = window.LayersTree_Add(nullptr, "Group");
  window.LayersTree_AddChild(group, "Inner");
  EXPECT_FALSE(fs::exists(dir / "added.txt")) << "written when closed";
  window.LayersTree_Close_Txt_File();
  EXPECT_EQ(Read_File(dir / "added.txt"), "Group\nInner\n");
  // B under A, the group with its child after them.
  TLayerTreeNode* nodeA = window.LayersTree_FindNode(a->name);
  ASSERT_NE(nodeA, nullptr);
  // Added after the log was closed, so it appears only in the hierarchy file. A node needs no
  // layer of its own: no layer is named "Deep".
  window.LayersTree_AddChild(nodeA, "Deep");
  window.LayersTree_Write_Hierarchy_Txt_File((dir / "tree.txt").c_str());
  // One tab per level, with each node's children directly after it and before its next sibling.
  EXPECT_EQ(Read_File(dir / "tree.txt"), "A\n\tDeep\nB\nGroup\n\tInner\n");
  Remove_Scratch_Dir(dir);
}

TEST_F(LayerPages, FindLayerLooksUpByNameAfterRenamesAndFrees) {
  for (int i = 0; i < 50; ++i) Add_Layer(*core, ("part" + std::to_string(i)).c_str());
  // The name is handed over in the model's currentLayerName field and not as an argument.
  // Find_Layer(1) adds a layer when none matches, so a non-null result proves little; the tests of
  // layerCount show whether a layer was found or made.
  auto find = [&](const char* name) {
    my_strcpy(m->dxfCommon.currentLayerName, 80, name);
    return core->Layers().Find_Layer(1);
  };
  tag_DXF_LAYER* p7 = find("PART7");
  EXPECT_STREQ(p7->name, "part7");
  EXPECT_EQ(m->layerCount, 50);
  // Rename_Layer keeps the name look-up in step, so the new name leads to the same layer at once
  // and the count stays 50.
  core->Layers().Rename_Layer(p7, "wheel");
  EXPECT_EQ(find("wheel"), p7);
  EXPECT_EQ(m->layerCount, 50);
  // A name changed in place is found again after the layers are sorted.
  my_strcpy(p7->name, 80, "axle");
  core->Layers().SortLayers(0);
  EXPECT_EQ(find("axle"), p7);
  // p7 must not be used from here on. The next find makes a new layer of the same name, and 50 - 1
  // + 1 gives 50 again. The new pointer is not compared with p7, as freed memory may be handed out
  // again at the same address.
  core->Layers().Free_One_Layer(p7, 1);
  tag_DXF_LAYER* fresh = find("axle");
  EXPECT_NE(fresh, nullptr);
  EXPECT_EQ(m->layerCount, 50);
}

TEST(ReplacementNames, FileReadsByItsRulesAndRoundTrips) {
  struct Case {
    const char* what;
    std::string bytes;
    bool read;
    std::vector<std::string> names;
  };
  const std::string h = kReplacementNamesHeader;
  // A successful read replaces the list, so "keep" disappears even when only the header is there.
  // A refused one leaves the list as it was. CR, LF and CRLF all end a line, the header is matched
  // without regard to case but must be exact otherwise, the first spelling of a repeated name
  // wins, and names are cut to 79 characters.
  const Case cases[] = {
      {"blank lines anywhere", "\r\n\n" + h + "\r\n\r\nbeta\n\nalpha\r", true, {"alpha", "beta"}},
      {"header in lower case", "vexa_layerreplacementnames_v1.0\nx", true, {"x"}},
      {"trailing space on the header", h + " \nx", false, {"keep"}},
      {"byte-order mark", "\xEF\xBB\xBF" + h + "\nx", false, {"keep"}},
      {"no header", "x\ny", false, {"keep"}},
      {"empty file", "", false, {"keep"}},
      {"same name twice", h + "\nWheel\nwheel\n", true, {"Wheel"}},
      {"long and unsafe names", h + "\n" + std::string(100, 'n') + "\nmy part.new\n", true,
       {"my_part-new", std::string(79, 'n')}},
      {"only the header", h + "\r\n", true, {}},
  };
  for (const Case& c : cases) {
    TReplacementNames names;
    // Put in before each read so that a refused file can be told from an accepted one that holds
    // no names.
    names.Add("keep");
    EXPECT_EQ(names.Read(c.bytes), c.read) << c.what;
    EXPECT_EQ(names.Names(), c.names) << c.what;
  }
  TReplacementNames names;
  // Added out of order on purpose: the text below must come out sorted, with a CRLF after every
  // line, the last one included.
  for (const char* n : {"wheel", "Axle", "door_2", "$cab-1"}) names.Add(n);
  // Differs from "Axle" only in case. Add reports a name it holds already with -1 and leaves the
  // list alone.
  EXPECT_EQ(names.Add("AXLE"), -1);
  EXPECT_EQ(names.Text(), h + "\r\n$cab-1\r\nAxle\r\ndoor_2\r\nwheel\r\n");
  // The process id in the folder name keeps test runs going on at the same time out of each
  // other's files.
  const fs::path dir = fs::temp_directory_path() / ("vexa_names_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / "LayerNames.txt").string();
  int why = 0;
  ASSERT_TRUE(Save_Replacement_Names_File(path.c_str(), names, &why));
  TReplacementNames back;
  ASSERT_TRUE(Read_Replacement_Names_File(path.c_str(), &back));
  EXPECT_EQ(back.Names(), names.Names());
  // A save that cannot be written says so and keeps the file that was there.
  const std::string blocked = (dir / "missing" / "LayerNames.txt").string();
  EXPECT_FALSE(Save_Replacement_Names_File(blocked.c_str(), names, &why));
  EXPECT_NE(why, 0);
  fs::remove_all(dir);
}
}  // namespace
