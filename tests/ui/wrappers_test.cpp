/*
 * Checks the wrappers through which the core works its windows, using fake forms in place of real
 * ones. FakeUi decides whether a wrapper gets a form, so it is made and set up before the wrappers
 * in each test. Without a form, operations must return a neutral answer instead of failing. With
 * one, the tests call the wrapper and then look at the fake form's controls or its record of
 * calls. The main window's wrapper is tested apart, as it attaches to a form that already exists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/fake_ui.h"
#include "ui/main_form.h"
#include "ui/wrappers.h"

namespace {
// Calls a wrapper operation with default arguments and checks its answer
// against the neutral value of the table (nothing to check for void).
template <class R, class W, class... A, class... N>
void CheckNeutral(W& w, R (W::*op)(A...), const char* name, N... neutral) {
  // A void result cannot be passed to EXPECT_EQ, so such an operation is only called, and
  // returning at all is the test.
  if constexpr (std::is_void_v<R>) {
    (w.*op)(A{}...);
  } else {
    // A{} makes each argument zero or null. With no neutral value listed, R() is expected, which
    // is 0 for a number and null for a pointer; a listed value such as -1 is converted to R first.
    EXPECT_EQ((w.*op)(A{}...), R(neutral...)) << name;
  }
}

// Run for each entry of an operation table. Only the return type, the name and the optional
// neutral value are used, and __VA_OPT__ drops the comma when there is no such value.
#define CHECK_NEUTRAL(kind, ret, name, params, args, ...) \
  CheckNeutral<ret>(w, &W::name, #name __VA_OPT__(, __VA_ARGS__));
// Builds type and table names from one word: Export gives WExportDialog and VEXA_OPS_Export. The
// block gives each wrapper its own W and w and frees it before the next is made.
#define CHECK_WRAPPER(Name, Arg)                                \
  {                                                             \
    using W = W##Name##Dialog;                                  \
    std::unique_ptr<W> made(new W(VEXA_TEST_CTOR_##Arg));       \
    W& w = *made;                                               \
    EXPECT_EQ(w.Form(), nullptr) << #Name;                      \
    VEXA_OPS_##Name(CHECK_NEUTRAL)                              \
  }
#define VEXA_TEST_CTOR_NONE
// Pasted in as the constructor's argument list: NONE leaves it empty, INT passes 1.
#define VEXA_TEST_CTOR_INT 1
}  // namespace

TEST(Wrappers, EveryOperationIsNeutralWithoutAForm) {
  FakeUi ui;
  ui.failForms = {"ExportDlg"};  // a form whose construction throws is the same as none
  ui.makeWrappers = false;
  VEXA_WRAPPERS(CHECK_WRAPPER)
  CHECK_WRAPPER(LayerTree, NONE)
  ui.makeWrappers = true;
  // Wrappers get forms again by now, so the null form here comes from the failed construction
  // alone.
  WExportDialog failed;
  EXPECT_EQ(failed.Form(), nullptr);
  EXPECT_EQ(failed.ShowModal(), 0);
  // Neutral is not 0 everywhere: context help answers -1 when there is no form.
  EXPECT_EQ(failed.ContextSensitiveHelp(0x202, nullptr), -1);
}

TEST(Wrappers, ModalResultsMapToOkOrNothing) {
  FakeUi ui;
  const struct {
    // Only 1 (OK) maps to 1. Yes, which is 6, gives 0 just as No and Cancel do, so this answer
    // cannot tell Yes from No.
    int modalResult, answer;
  } cases[] = {{1, 1}, {2, 0}, {7, 0}, {6, 0}, {0, 0}};
  for (auto c : cases) {
    ui.modalResults["ZeroAreaDlg"] = c.modalResult;
    WZeroAreaDialog w;
    EXPECT_EQ(w.ShowModal(), c.answer) << c.modalResult;
  }
  // The message box's int reaches its form; the mapping is the same.
  WMsgBoxDialog withBox(1), without(0);
  // Both boxes go by the same form name, so each form is reached through its own wrapper below.
  EXPECT_EQ(ui.forms.count("MsgBoxDlg"), 1u);
  EXPECT_EQ(static_cast<FakeMsgBoxForm*>(withBox.Form())->arg, 1);
  EXPECT_EQ(static_cast<FakeMsgBoxForm*>(without.Form())->arg, 0);
}

TEST(Wrappers, OperationsThatReachIntoControls) {
  FakeUi ui;
  WDemDialog dem;
  auto* demForm = static_cast<FakeDemForm*>(dem.Form());
  const struct {
    int step;
    const char* text;
  } steps[] = {{0, "0"}, {25, "25"}, {-3, "-3"}};
  for (auto s : steps) {
    dem.Set_DemStepEdit(s.step);
    EXPECT_EQ(dynamic_cast<TEdit*>(demForm->Control("DemStepEdit"))->Text(), s.text);
  }
  auto* combo = dynamic_cast<TComboBox*>(demForm->Control("DemStepCombo"));
  combo->Items()->Add("1");
  combo->Items()->Add("2");
  // The index counts from 0, so 1 selects the second item, "2".
  dem.Set_DemStepCombo_ItemIndex(1);
  EXPECT_EQ(combo->ItemIndex(), 1);
  dem.Set_ENH_Text("1.5", "2.5", "3.5");
  EXPECT_EQ(dynamic_cast<TEdit*>(demForm->Control("NorthEdit"))->Text(), "2.5");
  // Empty strings must clear the boxes, not leave the earlier numbers standing.
  dem.Set_ENH_Text("", "", "");
  for (const char* n : {"EastEdit", "NorthEdit", "HeightEdit"})
    EXPECT_EQ(dynamic_cast<TEdit*>(demForm->Control(n))->Text(), "") << n;

  WLayerEditDialog edit;
  auto* editForm = static_cast<FakeLayerEditForm*>(edit.Form());
  EXPECT_EQ(edit.Get_TriDivideGroup_Visible(), 0);
  dynamic_cast<TControl*>(editForm->Control("TriDivideGroup"))->Show();
  EXPECT_EQ(edit.Get_TriDivideGroup_Visible(), 1);
  EXPECT_EQ(edit.Get_ReduceGroup_Visible(), 0);
  auto* tree = dynamic_cast<TSpeedButton*>(editForm->Control("ShowTreeView1"));
  // A speed button stays down only when it belongs to a group, and the last one down can be
  // released only if the group allows all up. Without these two lines the Down checks below would
  // fail.
  tree->SetGroupIndex(3);
  tree->SetAllowAllUp(true);
  edit.Set_ShowTreeView1_Down(7);
  EXPECT_TRUE(tree->Down());
  edit.Set_ShowTreeView1_Down(0);
  EXPECT_FALSE(tree->Down());
  edit.SetPage(2);
  EXPECT_EQ(editForm->calls.back(), (std::pair<std::string, int>{"SetPage", 2}));

  // The layer tree window comes back through the hidden state and keeps the
  // size the core set.
  WLayerTreeDialog layers;
  auto* layersForm = static_cast<FakeLayerTreeForm*>(layers.Form());
  layers.SetHeight(300);
  EXPECT_EQ(layers.GetHeight(), 300);
  EXPECT_EQ(layersForm->rememberedHeight, 300);
  layers.Show();
  // Drops the record of the first Show, so that only the calls made by showing an already visible
  // window are compared.
  layersForm->calls.clear();
  layers.Show();
  EXPECT_EQ(layersForm->calls, (std::vector<std::pair<std::string, int>>{{"Hide", 0}, {"Show", 0}}));
  EXPECT_EQ(layers.GetVisible(), 1);
  EXPECT_EQ(layers.LayersList_GetViewStyle(), 0);  // the list view's own default
  layers.LayersList_SetViewStyle_vsReport();
  // 3 is the ordinal of vsReport, after vsIcon, vsSmallIcon and vsList.
  EXPECT_EQ(layers.LayersList_GetViewStyle(), 3);
  layers.LayersTree_SetIndent(19);
  EXPECT_EQ(layers.LayersTree_GetIndent(), 19);

  WCamerasDialog floating;
  EXPECT_EQ(floating.Get_Parent(), nullptr);
}

TEST(MainFormWrapper, ForwardsAndGuards) {
  FakeUi ui;
  WMainAppDialog w;
  ASSERT_EQ(w.Form(), &ui.appForm);
  // An empty or null status text shows one blank.
  for (const char* t : {"", static_cast<const char*>(nullptr)}) {
    w.Set_StatusBar1_SimpleText(t);
    EXPECT_EQ(ui.appForm.statusBar->SimpleText(), " ");
  }
  w.Set_StatusBar1_SimpleText("Reading");
  EXPECT_EQ(ui.appForm.statusBar->SimpleText(), "Reading");
  w.Set_CameraFieldOfView_Text("30.0");
  EXPECT_EQ(ui.appForm.fieldOfView->Text(), "30.0");
  EXPECT_EQ(w.Get_DemHScroll_Height(), 17);
  EXPECT_EQ(w.Get_DemVScroll_Width(), 16);
  w.Set_ContextHelp1_Down(3);
  EXPECT_TRUE(ui.appForm.contextHelp->Down());
  w.Set_ContextHelp1_Down(0);
  EXPECT_FALSE(ui.appForm.contextHelp->Down());
  w.UpdateMenuItems();
  EXPECT_EQ(ui.events.back(), "MainForm_UpdateMenuItems");

  // Rectangles: left, right, top, bottom; one null pointer writes nothing.
  int l = -7, r = -7, t = -7, b = -7;
  w.Get_Form_Rectangle(&l, nullptr, &t, &b);
  // The value of l is untouched although its own pointer was good: the four are written together
  // or not at all.
  EXPECT_EQ(l, -7);
  w.Get_Form_Rectangle(&l, &r, &t, &b);
  EXPECT_EQ((std::vector<int>{l, r, t, b}), (std::vector<int>{100, 900, 50, 650}));
  w.Get_SoftImage_Rectangle(&l, &r, &t, &b);
  int ox, oy;
  ui.appForm.form.ClientOrigin(ox, oy);
  // The image rectangle is in screen coordinates: the form's client origin plus 40 to 540 across
  // and 60 to 460 down, a picture of 500 by 400.
  EXPECT_EQ((std::vector<int>{l, r, t, b}), (std::vector<int>{ox + 40, ox + 540, oy + 60, oy + 460}));
  // Before the OpenGL panel exists everything about it is 0 or nothing.
  EXPECT_EQ(w.Does_OglPanel_Exist(), 0);
  EXPECT_EQ(w.Get_OglPanel_Handle(), nullptr);
  // Has no panel to act on, so the 10 by 10 is not remembered and both sizes still read 0.
  w.Set_OglPanel_Size(10, 10);
  EXPECT_EQ(w.Get_OglPanel_Width(), 0);
  EXPECT_EQ(w.Get_OglPanel_Height(), 0);

  // A wrapper made while no main form existed stays neutral.
  VexaAppForm = nullptr;
  WMainAppDialog none;
  none.Get_Client_Rectangle(&l, &r, &t, &b);
  // Unlike the call with a null pointer, a missing form does write: the numbers left from the
  // image rectangle become 0.
  EXPECT_EQ((std::vector<int>{l, r, t, b}), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(none.GetWidth(), 0);
  EXPECT_EQ(none.Does_SoftImage_Exist(), 0);
  none.Set_StatusBar1_SimpleText("x");
  none.Close();
}
