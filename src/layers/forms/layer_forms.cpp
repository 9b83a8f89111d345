/*
 * Builds and runs seven layer dialogs on the current model of the global vexa: a paged tick list,
 * three pages docked in the tool palette, and three small boxes that ask for a text. The tick list
 * edits a temporary flag on each item and moves these to the real selection on OK. The rename and
 * delete pages share one picked layer, while the transfer page keeps a source and a target per
 * work area. Docked pages switch click-picking on in Form_Setup and must pass through DoLeaveForm,
 * which switches it off and raises a close request. The modal dialogs answer through their modal
 * result, and the text boxes leave their input in fields of vexa.
 */
#include "layers/forms/layer_forms.h"

#include <cstring>
#include <iterator>
#include <string>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "layers/layer_settings.h"
#include "model/storage_part.h"
#include "formats/shared/dxf_part.h"
#include "geometry/geometry_part.h"
#include "io/forms/form_common.h"
#include "layers/forms/layer_edit_dialog.h"
#include "layers/forms/layer_tree_dialog.h"
#include "layers/forms/replacement_names_dialog.h"
#include "layers/layers_part.h"
#include "mainwindow/mainwindow_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "layers/forms/form_name.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"
#include "view/view_part.h"

namespace {
// A page docked in the tool palette: one tab, as high as the palette.
void Page_Frame(TForm* form, const char* name, const char* caption, const char* pages, const char* sheet,
                const char* tab) {
  // The sheet names the page control as its parent, and the page's own controls later name the
  // sheet in the same way. The names passed in here must therefore match the parent names in each
  // constructor's control list.
  Set_Free_Form_Name(form, name);
  form->SetCaption(caption);
  form->SetBorderStyle(bsNone);
  form->SetBorderIcons(0);
  form->SetBounds(0, 0, 270, 680);
  BuildControls(form, {{ckPageControl, pages, "", "", "", 0, 0, 270, 680}, {ckTabSheet, sheet, tab, "", pages}});
}

// Help first, customising second, then the action.
void On_Click(TForm* form, const char* name, int topic, std::function<void()> act) {
  // The topic and the action are captured by value, so they live on in the control after the
  // constructor returns. An action runs only when vexa exists and the help system has not taken
  // the click, which is why the click methods below use vexa without testing it.
  form->Find<TControl>(name)->OnClick = [topic, act](TObject*) {
    if (!vexa || Help_Takes_Click(*vexa, topic)) return;
    act();
  };
}

// The pick is only tested for null, not read. Callers pass null to ask for an empty view, for
// instance when the model has no firstDXF. The dirty mark is set before drawing and on the
// clearing branch too, so stale display lists are not taken as current later.
void Redraw_Or_Clear(TVexaBase& v, const tag_DXF_LAYER* pick) {
  v.currentModel->displayListsDirty = 1;
  if (pick)
    v.View().Draw_Mesh();
  else
    v.View().Clear_View();
}

std::string Count_Text(long n) { return std::to_string(n); }
}  // namespace

// ---- Select -----------------------------------------------------------------------------------------

TLayersDialog::TLayersDialog(TComponent* owner) : TVexaDialog<ILayersDialog>(owner) {
  Set_Free_Form_Name(this, "LayersDialog");
  SetCaption("Select Layers");
  SetBorderStyle(bsDialog);
  SetBorderIcons(0);
  Position = poScreenCenter;
  SetBounds(0, 0, 720, 354);
  BuildControls(this, {
      {ckPanel, "LeftPanel", "", "", "", 8, 8, 348, 270},
      {ckPanel, "RightPanel", "", "", "", 364, 8, 348, 270},
      {ckSpeedButton, "Backward", "<", "Previous page", "", 8, 290, 40, 26},
      {ckSpeedButton, "Forward", ">", "Next page", "", 52, 290, 40, 26},
      {ckSpeedButton, "Reset", "Reset", "Undo the changes on this page", "", 104, 290, 60, 26},
      {ckSpeedButton, "Check", "Check", "Tick every item on this page", "", 168, 290, 60, 26},
      {ckSpeedButton, "Clear", "Clear", "Clear every item on this page", "", 232, 290, 60, 26},
      {ckButton, "OK", "", "", "", 388, 290, 70, 28},
      {ckButton, "Help", "", "", "", 464, 290, 70, 28},
      {ckButton, "Cancel", "", "", "", 540, 290, 70, 28},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "", 616, 290, 40, 28},
  });
  // Boxes 0 to 9 fill the left panel and 10 to 19 the right. Box 12 is named Check13 and sits in
  // the right panel in row 2, at y = 6 + 2 * 26 = 58.
  for (int i = 0; i < 20; ++i) {
    auto* box = new TCheckBox(this);
    box->SetName(("Check" + std::to_string(i + 1)).c_str());
    box->SetParent(Find<TWinControl>(i < 10 ? "LeftPanel" : "RightPanel"));
    box->SetBounds(8, 6 + (i % 10) * 26, 332, 20);
    // In help mode the click still toggles the box, but checkState keeps the old value.
    // Set_All_Radio_Buttons later uses that value to put the tick back.
    box->OnClick = [this, i, box](TObject*) {
      if (vexa && !vexa->helpMode) checkState[i] = box->Checked() ? 1 : 0;
    };
    check[i] = box;
  }
  On_Click(this, "Forward", 437, [this] { ForwardClick(); });
  On_Click(this, "Backward", 434, [this] { BackwardClick(); });
  On_Click(this, "Reset", 438, [this] { ResetClick(); });
  On_Click(this, "Check", 435, [this] { SetCheck_All(1); });
  On_Click(this, "Clear", 436, [this] { SetCheck_All(0); });
  On_Click(this, "OK", kTopicOk, [this] { OKClick(); });
  // Cancel moves nothing to the real selection. Ticks already written by paging stay in the items'
  // tempSelected fields.
  On_Click(this, "Cancel", kTopicCancel, [this] { SetModalResult(mrCancel); });
  On_Click(this, "Help", kTopicHelp, [] {
    // The help topic follows the kind of item listed. A kind outside 4, 5, 6, 7 and 9 gives 0, and
    // then no help is opened.
    const int kind = vexa->Model().selectKind;
    const int topic = kind == 4 ? 706 : kind == 5 ? 704 : kind == 6 ? 707 : kind == 7 ? 708 : kind == 9 ? 705 : 0;
    if (topic) vexa->Ui().MainForm_DoHelpContext(topic);
  });
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  // A speed button stays down only when it has a nonzero group index, and a button alone in its
  // group can be released again only when all-up is allowed. Both settings are needed for an
  // on/off toggle.
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  if (vexa) Wire_Context_Help(this, *vexa, [this] { Set_All_Radio_Buttons(); });
  // Setup comes last because it writes captions and ticks into the twenty boxes and looks up
  // Forward and Backward by name.
  Form_Setup();
}

// Gives the name of item i, counted from 0, in the table that selectKind chooses. A missing table,
// an index out of range, an empty entry or an unknown kind gives null, which SwitchSelectBlocks
// shows as an empty caption. The helper takes the table by its element type, so one bounds check
// serves every kind.
const char* TLayersDialog::Item_Name(int i) const {
  const tag_OBJECT_DATA* m = vexa->currentModel;
  auto at = [i](auto** table, int count) { return table && i >= 0 && i < count ? table[i] : nullptr; };
  switch (vexa->Model().selectKind) {
    case 4:
      if (auto* l = at(m->layerPtrs, m->layerPtrsCount)) return l->name;
      break;
    case 5:
      if (auto* b = at(m->blockPtrs, m->blockCount)) return b->name;
      break;
    case 6:
      if (auto* t = at(m->lineTypePtrs, m->lineTypeCount)) return t->name;
      break;
    case 7:
      if (auto* s = at(m->stylePtrs, m->styleCount)) return s->name;
      break;
    case 9:
      if (auto* l = at(m->colorLayerPtrs, m->colorLayerPtrsSize)) return l->name;
      break;
    default: break;
  }
  return nullptr;
}

// Gives the address of the item's temporary tick, so callers can both read and write it, one byte
// at a time. Each kind must use the same table and count as Item_Name, or a tick would land on a
// different item than the one named beside it. Null means there is nothing to tick.
uint8_t* TLayersDialog::Item_Copy(int i) const {
  const tag_OBJECT_DATA* m = vexa->currentModel;
  auto at = [i](auto** table, int count) { return table && i >= 0 && i < count ? table[i] : nullptr; };
  switch (vexa->Model().selectKind) {
    case 4:
      if (auto* l = at(m->layerPtrs, m->layerPtrsCount)) return &l->tempSelected;
      break;
    case 5:
      if (auto* b = at(m->blockPtrs, m->blockCount)) return reinterpret_cast<uint8_t*>(&b->tempSelected);
      break;
    case 6:
      if (auto* t = at(m->lineTypePtrs, m->lineTypeCount)) return reinterpret_cast<uint8_t*>(&t->tempSelected);
      break;
    case 7:
      if (auto* s = at(m->stylePtrs, m->styleCount)) return reinterpret_cast<uint8_t*>(&s->tempSelected);
      break;
    case 9:
      if (auto* l = at(m->colorLayerPtrs, m->colorLayerPtrsSize)) return &l->tempSelected;
      break;
    default: break;
  }
  return nullptr;
}

// The indexes are set before SwitchSelectBlocks runs, because that method reads the page limits
// and the ticks to fill the boxes. Without vexa the dialog keeps the caption from its constructor.
void TLayersDialog::Form_Setup() {
  TVexaBase* v = vexa;
  if (!v) return;
  v->Model().Set_Select_Indexes();
  v->errorCount = v->viewAbort = 0;
  const int kind = v->Model().selectKind;
  // Kind 4 and any unlisted kind fall through to the layer caption.
  SetCaption(kind == 5   ? "Select Blocks"
             : kind == 6 ? "Select Line Types"
             : kind == 7 ? "Select Styles"
             : kind == 9 ? "Divide Layers With Multiple Colors"
                         : "Select Layers");
  SwitchSelectBlocks();
  if (v->dialogFont) Font()->SetName(v->dialogFont->name);
}

// Fills the boxes from the page limits, where selectBottom is the last item shown and not one past
// it. With selectTop 20 and selectBottom 24, boxes 0 to 4 show items 20 to 24 and boxes 5 to 19
// are hidden. Hidden boxes keep an old checkState, which does no harm because reading and bulk
// ticking stop at the page's end.
void TLayersDialog::SwitchSelectBlocks() {
  const tag_OBJECT_DATA* m = vexa->currentModel;
  const int first = m->selectTop, last = m->selectBottom;
  for (int i = 0; i < 20; ++i) {
    const int item = first + i;
    if (item > last) {
      check[i]->Hide();
      continue;
    }
    const char* name = Item_Name(item);
    const uint8_t* copy = Item_Copy(item);
    std::string text = name ? name : "";
    // A long name keeps its end, not its start: a name of 100 characters loses the first 21 and
    // shows the last 79.
    if (text.size() >= 80) text = text.substr(text.size() - 79);
    check[i]->SetCaption(text.c_str());
    checkState[i] = copy && *copy ? 1 : 0;
    check[i]->Show();
  }
  Set_All_Radio_Buttons();
  const TSelectPage p{first, last};
  Find<TControl>("Forward")->SetVisible(Select_Has_Next(p, m->selectTotal, m->selectPageSize));
  Find<TControl>("Backward")->SetVisible(Select_Has_Previous(p, m->selectPageSize));
}

// Stores the shown ticks in the items. It must run while selectTop and selectBottom still describe
// the page on screen. The difference is the last box index, so limits 20 and 24 read boxes 0 to 4,
// and a selectBottom one below selectTop reads none. The cap of 20 keeps the index inside the box
// array.
void TLayersDialog::ReadCheck_All() {
  const tag_OBJECT_DATA* m = vexa->currentModel;
  for (int i = 0; i <= m->selectBottom - m->selectTop && i < 20; ++i)
    if (uint8_t* copy = Item_Copy(m->selectTop + i)) *copy = check[i]->Checked() ? 1 : 0;
}

// Writes the value to both the item and checkState, then repaints from checkState. Writing only
// one of the two would let the boxes and the items disagree. Items on other pages are untouched.
void TLayersDialog::SetCheck_All(int value) {
  const tag_OBJECT_DATA* m = vexa->currentModel;
  for (int i = 0; i <= m->selectBottom - m->selectTop && i < 20; ++i) {
    if (uint8_t* copy = Item_Copy(m->selectTop + i)) *copy = uint8_t(value);
    checkState[i] = value;
  }
  Set_All_Radio_Buttons();
}

// checkState is the record and the boxes are its display. If setting a tick fires the box's
// OnClick, the handler stores the same value again, so nothing changes.
void TLayersDialog::Set_All_Radio_Buttons() {
  for (int i = 0; i < 20; ++i) check[i]->SetChecked(checkState[i] != 0);
}

void TLayersDialog::ForwardClick() {
  tag_OBJECT_DATA* m = vexa->currentModel;
  // The ticks are read before the limits move. In the other order the old page's ticks would be
  // written onto the new page's items.
  ReadCheck_All();
  const TSelectPage p = Select_Next_Page({m->selectTop, m->selectBottom}, m->selectTotal, m->selectPageSize);
  m->selectTop = p.first, m->selectBottom = p.last;
  SwitchSelectBlocks();
}

void TLayersDialog::BackwardClick() {
  tag_OBJECT_DATA* m = vexa->currentModel;
  ReadCheck_All();
  // As in ForwardClick, the ticks have been stored by now, so turning back to this page later
  // shows them again.
  const TSelectPage p = Select_Previous_Page({m->selectTop, m->selectBottom}, m->selectPageSize);
  m->selectTop = p.first, m->selectBottom = p.last;
  SwitchSelectBlocks();
}

// Refreshes the temporary ticks of this page alone, then refills the boxes from them. The ticks on
// screen are dropped because they are not read first, and the other pages keep their changes.
void TLayersDialog::ResetClick() {
  const tag_OBJECT_DATA* m = vexa->currentModel;
  vexa->Model().Move_Select_Main_Temp(1, m->selectTop, m->selectBottom);
  SwitchSelectBlocks();
}

// Only the shown page still has unread ticks, since paging stored the others, so one read is
// enough before the whole range 0 to selectTotal - 1 is moved. The argument 0 asks for the
// opposite direction to the 1 in ResetClick. The division loop tests colorSelected and not
// tempSelected, so it has to follow that move.
void TLayersDialog::OKClick() {
  TVexaBase* v = vexa;
  tag_OBJECT_DATA* m = v->currentModel;
  ReadCheck_All();
  v->Model().Move_Select_Main_Temp(0, 0, m->selectTotal - 1);
  if (v->Model().selectKind == 9) {
    for (tag_DXF_LAYER* l = m->firstLayer; l;) {
      // The next layer is noted before the division, so the walk does not depend on how the
      // division changes this layer's links, and it skips anything inserted directly after it.
      tag_DXF_LAYER* next = l->next;
      if (l->colorSelected) v->Dxf().aka_Divide_MultiColor_Layer(l);
      l = next;
    }
    // The pointer table is dropped before the list is sorted and built again afterwards. Item_Name
    // and Item_Copy index that table, so it must not keep the order from before the sort.
    v->Storage().Free_layerPtrs();
    v->Layers().SortLayers(kSortOnly);
    v->Storage().Set_layerPtrs();
    v->Model().Count_colorLayers();
  }
  SetModalResult(mrOk);
}

// The topic is returned for any message over one of the boxes, and -1 for other windows. Help
// itself is opened only when the left button is released outside customise mode.
int TLayersDialog::ContextSensitiveHelp(int message, HWND window) {
  int topic = -1;
  for (TCheckBox* c : check)
    if (c->Handle() == window) topic = 1712;
  if (topic > 0 && message == WM_LBUTTONUP && vexa && !vexa->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}

void TLayersDialog::DoContextSensitiveHelp(int topic) {
  if (!vexa || !vexa->helpMode) return;
  vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  // The click that asked for help has also toggled the box, so the ticks are put back from
  // checkState, which the box's handler left alone.
  Set_All_Radio_Buttons();
}

// ---- Change Name of Layer -----------------------------------------------------------------------------

TLayerNameDialog::TLayerNameDialog(TComponent* owner) : TVexaDialog<ILayerNameDialog>(owner) {
  Page_Frame(this, "LayerNameDialog", "Change Name of Layer", "LNamePageControl", "LayerNameSheet",
             "Change Name of Layer");
  BuildControls(this, {
      {ckLabel, "OldLabel", "Old Name", "", "LayerNameSheet", 8, 8, 120, 16},
      {ckEdit, "NameOld", "", "Current name for layer", "LayerNameSheet", 8, 26, 246, 21},
      {ckLabel, "NewLabel", "New Name", "", "LayerNameSheet", 8, 56, 120, 16},
      {ckEdit, "NameNew", "", "Enter new name for layer", "LayerNameSheet", 8, 74, 246, 21},
      {ckSpeedButton, "NameUp", "<", "Move up through layer names", "LayerNameSheet", 8, 104, 36, 26},
      {ckSpeedButton, "NameDown", ">", "Move down through layer names", "LayerNameSheet", 48, 104, 36, 26},
      {ckLabel, "SelectLabel", "Select Layer", "", "LayerNameSheet", 92, 110, 100, 16},
      {ckSpeedButton, "OK", "", "Close this page", "LayerNameSheet", 8, 138, 60, 28},
      {ckSpeedButton, "Help", "", "Get help on Change Name of Layer", "LayerNameSheet", 72, 138, 60, 28},
  });
  Find<TEdit>("NameOld")->SetReadOnly(true);
  Find<TEdit>("NameNew")->SetMaxLength(79);
  Text_Box(this, "NameNew");
  On_Click(this, "NameUp", 441, [this] { Step(false); });
  On_Click(this, "NameDown", 441, [this] { Step(true); });
  On_Click(this, "OK", kTopicOk, [this] { OKClick(); });
  On_Click(this, "Help", kTopicHelp, [] { vexa->Ui().MainForm_DoHelpContext(709); });
  OnShow = [this](TObject*) {
    // With the whole name selected, the first key typed replaces it.
    if (auto* e = Find<TEdit>("NameNew")) e->SelectAll();
  };
  Form_Setup();
}

void TLayerNameDialog::Form_Setup() {
  TVexaBase* v = vexa;
  if (!v) return;
  v->errorCount = v->viewAbort = 0;
  // This is a reference to the shared slot, so assigning to it changes the pick for the other code
  // that uses activeLayer. The previous pick is handed to Page_Start_Layer as its starting point.
  tag_DXF_LAYER*& pick = v->AreaUi().activeLayer;
  pick = Page_Start_Layer(*v, pick, Page_Takes_Displayed);
  Find<TEdit>("NameNew")->SetText("");
  Show_Pick();
  v->MainWindow().pickLayersByClick = 1;
  // Without a firstDXF null is passed whatever the pick is, which clears the view instead of
  // drawing.
  Redraw_Or_Clear(*v, v->currentModel->firstDXF ? pick : nullptr);
  AssignFont();
  SetButtonLook();
}

// Both boxes start with the same name, so leaving the page without typing hands the layer's
// current name to Commit_Layer_Name.
void TLayerNameDialog::Show_Pick() {
  const tag_DXF_LAYER* pick = vexa->AreaUi().activeLayer;
  Find<TEdit>("NameOld")->SetText(pick ? pick->name : "");
  Find<TEdit>("NameNew")->SetText(pick ? pick->name : "");
}

// Applies the typed name to the picked layer. Only a taken name gives 1, which tells callers to
// stay where they are; no pick, or any other outcome, gives 0. The text is written back to the box
// after the commit, so a change made to it there becomes visible.
int TLayerNameDialog::LNameCheck() {
  TVexaBase* v = vexa;
  tag_DXF_LAYER* pick = v->AreaUi().activeLayer;
  if (!pick) return 0;
  std::string typed = Find<TEdit>("NameNew")->Text().c_str();
  const TNameCommit r = Commit_Layer_Name(*v, pick, typed);
  Find<TEdit>("NameNew")->SetText(typed.c_str());
  if (r == TNameCommit::Taken) {
    Find<TEdit>("NameNew")->SetText("");
    return 1;
  }
  return 0;
}

void TLayerNameDialog::Step(bool forward) {
  TVexaBase* v = vexa;
  // The rename is applied to the current layer before the pick moves. A name already taken stops
  // the step, leaving the same layer picked and the new-name box empty.
  if (LNameCheck()) return;
  tag_DXF_LAYER*& pick = v->AreaUi().activeLayer;
  pick = Step_Displayed_Layer(v->currentModel, pick, forward);
  Find<TEdit>("NameNew")->SetText("");
  Show_Pick();
  Redraw_Or_Clear(*v, pick);
  Find<TEdit>("NameNew")->SelectAll();
}

void TLayerNameDialog::ReplacePickLayer() {
  TVexaBase* v = vexa;
  // The name check comes before the look at the pick slot, so a call that brings no new layer
  // still commits what was typed. The slot is read only when that commit did not end in a taken
  // name.
  if (!v || LNameCheck()) return;
  tag_DXF_LAYER*& pick = v->AreaUi().activeLayer;
  if (!v->MainWindow().firstPickSlot || v->MainWindow().firstPickSlot == pick) return;
  pick = v->MainWindow().firstPickSlot;
  Show_Pick();
  Redraw_Or_Clear(*v, pick);
}

// A name from elsewhere takes the same route as a typed one. The result is not passed on: a taken
// name merely leaves the box empty. A null or empty name changes nothing.
void TLayerNameDialog::RemoteChange(char* name) {
  if (!name || !name[0]) return;
  Find<TEdit>("NameNew")->SetText(name);
  LNameCheck();
}

void TLayerNameDialog::OKClick() {
  // A taken name keeps the page open so that another can be entered.
  if (LNameCheck() == 0) DoLeaveForm();
}

// The page does not close itself but raises a flag for the main window. Renaming can change the
// alphabetical place of a layer, so the list is sorted and its pointer table rebuilt around the
// sort. The layer tree is refilled after that, so it shows the new order.
void TLayerNameDialog::DoLeaveForm() {
  TVexaBase* v = vexa;
  if (!v) return;
  v->MainWindow().layerNameDlgCloseRequest = 1;
  v->MainWindow().pickLayersByClick = 0;
  v->Storage().Free_layerPtrs();
  v->Layers().SortLayers(kSortOnly);
  v->Storage().Set_layerPtrs();
  if (v->currentModel->layerTreeDlg) v->Layers().LayerTreeDlg_SetLayersList();
  v->currentModel->displayListsDirty = 1;
  if (v->currentModel->firstDXF) v->View().Draw_Mesh();
}

void TLayerNameDialog::AssignFont() {
  if (vexa && vexa->dialogFont) Font()->SetName(vexa->dialogFont->name);
}

void TLayerNameDialog::SetButtonLook() {
  if (!vexa) return;
  // The settings say whether edges are shown, while the buttons ask whether they are flat, hence
  // the negation. Picture buttons and text buttons follow separate settings.
  for (const char* n : {"OK", "Help"}) Find<TSpeedButton>(n)->SetFlat(!vexa->set.look.imageButtonEdges);
  for (const char* n : {"NameUp", "NameDown"}) Find<TSpeedButton>(n)->SetFlat(!vexa->set.look.textButtonEdges);
}

int TLayerNameDialog::ContextSensitiveHelp(int message, HWND window) {
  // Only the edit boxes are listed, because the buttons get their topics through On_Click. The
  // names must match those in the constructor's control list.
  static const TFormTopic kNameTopics[] = {{"NameOld", 440}, {"NameNew", 439}};
  const int topic = Topic_For_Window(this, kNameTopics, std::size(kNameTopics), window);
  if (topic > 0 && message == WM_LBUTTONUP && vexa && !vexa->customiseMode && vexa->helpMode)
    vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  return topic;
}

// ---- Delete Layer Forever -----------------------------------------------------------------------------

TLayerDeleteDialog::TLayerDeleteDialog(TComponent* owner) : TVexaDialog<ILayerDeleteDialog>(owner) {
  Page_Frame(this, "LayerDeleteDialog", "Delete Layer Forever", "LDeletePageControl", "LayerDeleteSheet",
             "Delete Layers");
  BuildControls(this, {
      {ckLabel, "Label15", "Layer", "", "LayerDeleteSheet", 8, 8, 100, 16},
      {ckEdit, "LayerName", "", "Name of selected layer", "LayerDeleteSheet", 8, 26, 246, 21},
      {ckLabel, "PointsLabel", "V", "", "LayerDeleteSheet", 8, 58, 14, 16},
      {ckEdit, "LayerPoints", "", "Number of vertices", "LayerDeleteSheet", 24, 56, 64, 21},
      {ckLabel, "EdgesLabel", "E", "", "LayerDeleteSheet", 94, 58, 14, 16},
      {ckEdit, "LayerEdges", "", "Number of edges", "LayerDeleteSheet", 110, 56, 64, 21},
      {ckLabel, "FacesLabel", "F", "", "LayerDeleteSheet", 180, 58, 14, 16},
      {ckEdit, "LayerFaces", "", "Number of triangles", "LayerDeleteSheet", 196, 56, 58, 21},
      {ckSpeedButton, "DeleteUp", "<", "Move up through layer names", "LayerDeleteSheet", 8, 86, 36, 26},
      {ckSpeedButton, "DeleteDown", ">", "Move down through layer names", "LayerDeleteSheet", 48, 86, 36, 26},
      {ckLabel, "Label18", "Select Layer", "", "LayerDeleteSheet", 92, 92, 100, 16},
      {ckSpeedButton, "DeleteForever", "Delete Layer", "Delete selected layer", "LayerDeleteSheet", 8, 120, 110, 26},
      {ckCheckBox, "DeletePrompt", "Prompt on Delete", "Prompt to confirm deletion of layer", "LayerDeleteSheet", 8,
       154, 160, 17},
      {ckSpeedButton, "OK", "", "Close this page", "LayerDeleteSheet", 8, 180, 60, 28},
      {ckSpeedButton, "Help", "", "Get help on Delete Layer", "LayerDeleteSheet", 72, 180, 60, 28},
  });
  for (const char* e : {"LayerName", "LayerPoints", "LayerEdges", "LayerFaces"}) Find<TEdit>(e)->SetReadOnly(true);
  // The button is hidden and gets no click handler, but it still has to exist because
  // SetButtonLook finds it by name.
  Find<TControl>("Help")->Hide();
  On_Click(this, "DeleteUp", 808, [this] { Step(false); });
  On_Click(this, "DeleteDown", 808, [this] { Step(true); });
  On_Click(this, "DeleteForever", 813, [this] { DeleteForeverClick(); });
  On_Click(this, "OK", kTopicOk, [this] { DoLeaveForm(); });
  TCheckBox* prompt = Find<TCheckBox>("DeletePrompt");
  prompt->OnClick = [prompt](TObject*) {
    // In help mode the setting is not changed, so Set_All_Radio_Buttons can put the tick back from
    // it.
    if (vexa && !vexa->helpMode) vexa->set.layers.layerDeletePrompt = prompt->Checked() ? 1 : 0;
  };
  Form_Setup();
}

void TLayerDeleteDialog::Form_Setup() {
  TVexaBase* v = vexa;
  if (!v) return;
  tag_OBJECT_DATA* m = v->currentModel;
  v->errorCount = v->viewAbort = 0;
  // The totals are taken first, so that the counts shown and the test of layerCount below rest on
  // the model as it is now.
  v->Storage().Get_Layer_Totals(m->firstDXF);
  v->Model().Count_colorLayers();
  v->Layers().Count_displayLayers();
  tag_DXF_LAYER*& pick = v->AreaUi().activeLayer;
  pick = Page_Start_Layer(*v, pick, Page_Takes_Displayed);
  // Emptying both slots keeps a layer clicked before this page opened from being taken by
  // ReplacePickLayer.
  v->MainWindow().firstPickSlot = v->MainWindow().secondPickSlot = nullptr;
  FillEditBoxes();
  // The last remaining layer cannot be deleted from here: with a layerCount of 1 or 0 the button
  // is hidden.
  if (m->layerCount < 2) Find<TControl>("DeleteForever")->Hide();
  v->MainWindow().pickLayersByClick = 1;
  Redraw_Or_Clear(*v, m->firstDXF ? pick : nullptr);
  Set_All_Radio_Buttons();
  AssignFont();
  SetButtonLook();
}

void TLayerDeleteDialog::FillEditBoxes() {
  const tag_DXF_LAYER* pick = vexa->AreaUi().activeLayer;
  // This is called with a null pick as well, so Layer_Counts has to accept null. The name box is
  // then empty.
  const TLayerCounts c = Layer_Counts(pick);
  Find<TEdit>("LayerName")->SetText(pick ? pick->name : "");
  Find<TEdit>("LayerPoints")->SetText(Count_Text(c.vertices).c_str());
  Find<TEdit>("LayerEdges")->SetText(Count_Text(c.edges).c_str());
  Find<TEdit>("LayerFaces")->SetText(Count_Text(c.triangles).c_str());
}

void TLayerDeleteDialog::Step(bool forward) {
  TVexaBase* v = vexa;
  tag_DXF_LAYER*& pick = v->AreaUi().activeLayer;
  pick = Step_Displayed_Layer(v->currentModel, pick, forward);
  // A layer that is not displayed is not accepted as the pick. It becomes null, which empties the
  // name box and clears the view.
  if (pick && !pick->display) pick = nullptr;
  FillEditBoxes();
  Redraw_Or_Clear(*v, pick);
}

void TLayerDeleteDialog::DeleteForeverClick() {
  TVexaBase* v = vexa;
  tag_OBJECT_DATA* m = v->currentModel;
  tag_DXF_LAYER*& pick = v->AreaUi().activeLayer;
  if (!pick) return;
  if (v->set.layers.layerDeletePrompt) {
    const TLayerCounts c = Layer_Counts(pick);
    char question[200];
    // The %ld fields need counts of type long, because variable arguments are not converted to fit
    // the format.
    my_sprintf(question, sizeof question, "%s\nV: %ld, E: %ld, F: %ld\nDelete Layer / Object Forever?", pick->name,
               c.vertices, c.edges, c.triangles);
    if (v->aka_MessageBox(question, "Delete Forever", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  }
  // pick refers to the shared slot and is about to change, so the layer to delete needs its own
  // pointer. The successor is looked up now because the layer's links cannot be relied on once it
  // is deleted.
  tag_DXF_LAYER* doomed = pick;
  // The pick moves on to the next displayed layer, wrapping to the top.
  tag_DXF_LAYER* next = doomed->next;
  while (next && !next->display) next = next->next;
  // With layers A, B and C displayed, deleting C runs off the end and picks A. If C alone is
  // displayed, the search from the top returns C itself, and the next line turns that into no
  // pick.
  if (!next) next = First_Displayed_Layer(m);
  pick = next == doomed ? nullptr : next;
  // The shared pick has already moved on, so it does not point at the layer while it is being
  // deleted.
  Delete_Layer_Forever(*v, doomed);
  FillEditBoxes();
  v->Storage().Get_Layer_Totals(m->firstDXF);
  v->Model().Count_colorLayers();
  v->Layers().Count_displayLayers();
  if (m->layerCount < 2) Find<TControl>("DeleteForever")->Hide();
  m->displayListsDirty = 1;
  // The deleted layer may have set the model's extent, so the bounds are computed again before the
  // centre point, and both before the view is set up and drawn. With no pick left, the view is
  // cleared after that drawing.
  v->Geometry().Calculate_dwgDXF_Min_Max();
  v->Geometry().Set_objCenterPoint();
  m->viewSetupState = 1;
  v->View().aka_View_3D();
  if (!pick) v->View().Clear_View();
}

void TLayerDeleteDialog::ReplacePickLayer() {
  TVexaBase* v = vexa;
  tag_DXF_LAYER*& pick = v->AreaUi().activeLayer;
  // An empty slot, or a click on the layer already picked, changes nothing and costs no redraw.
  if (!v->MainWindow().firstPickSlot || v->MainWindow().firstPickSlot == pick) return;
  pick = v->MainWindow().firstPickSlot;
  FillEditBoxes();
  Redraw_Or_Clear(*v, pick);
}

// Bounds and centre are refreshed once more before the full view is set up. The pick stays in
// activeLayer, and the next Form_Setup of this page or the rename page starts from it.
void TLayerDeleteDialog::DoLeaveForm() {
  TVexaBase* v = vexa;
  if (!v) return;
  v->MainWindow().layerDeleteDlgCloseRequest = 1;
  v->MainWindow().pickLayersByClick = 0;
  if (v->currentModel->layerTreeDlg) v->Layers().LayerTreeDlg_SetLayersList();
  v->Geometry().Calculate_dwgDXF_Min_Max();
  v->Geometry().Set_objCenterPoint();
  v->currentModel->displayListsDirty = 1;
  v->currentModel->viewSetupState = 1;
  if (v->currentModel->firstDXF) v->View().aka_View_3D();
}

void TLayerDeleteDialog::AssignFont() {
  if (vexa && vexa->dialogFont) Font()->SetName(vexa->dialogFont->name);
}

void TLayerDeleteDialog::SetButtonLook() {
  if (!vexa) return;
  for (const char* n : {"OK", "Help"}) Find<TSpeedButton>(n)->SetFlat(!vexa->set.look.imageButtonEdges);
  for (const char* n : {"DeleteUp", "DeleteDown", "DeleteForever"})
    Find<TSpeedButton>(n)->SetFlat(!vexa->set.look.textButtonEdges);
}

void TLayerDeleteDialog::Set_All_Radio_Buttons() {
  if (vexa) Find<TCheckBox>("DeletePrompt")->SetChecked(vexa->set.layers.layerDeletePrompt != 0);
}

int TLayerDeleteDialog::ContextSensitiveHelp(int message, HWND window) {
  static const TFormTopic kDeleteTopics[] = {
      {"LayerName", 809}, {"LayerPoints", 810}, {"LayerEdges", 811}, {"LayerFaces", 812}, {"DeletePrompt", 814}};
  const int topic = Topic_For_Window(this, kDeleteTopics, std::size(kDeleteTopics), window);
  if (topic > 0 && message == WM_LBUTTONUP && vexa && !vexa->customiseMode && vexa->helpMode) {
    vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
    Set_All_Radio_Buttons();
  }
  return topic;
}

// ---- Transfer Layers -----------------------------------------------------------------------------------

TTransferDialog::TTransferDialog(TComponent* owner) : TVexaDialog<ITransferDialog>(owner) {
  Page_Frame(this, "TransferDialog", "Transfer Layers", "LTransferPageControl", "LayerTransferSheet", "Transfer");
  BuildControls(this, {
      {ckGroupBox, "GroupBox1", "Transfer Layer", "", "LayerTransferSheet", 4, 4, 254, 104},
      {ckSpeedButton, "TransferUp", "<", "Move up through list of layers", "GroupBox1", 8, 20, 32, 24},
      {ckSpeedButton, "TransferDown", ">", "Move down through list of layers", "GroupBox1", 44, 20, 32, 24},
      {ckEdit, "TransferLayer", "", "Layer to transfer object from", "GroupBox1", 8, 48, 238, 21},
      {ckEdit, "TransferPoints", "", "Number of vertices", "GroupBox1", 8, 74, 74, 21},
      {ckEdit, "TransferEdges", "", "Number of edges", "GroupBox1", 90, 74, 74, 21},
      {ckEdit, "TransferFaces", "", "Number of triangles", "GroupBox1", 172, 74, 74, 21},
      {ckGroupBox, "GroupBox2", "Target Layer", "", "LayerTransferSheet", 4, 112, 254, 104},
      {ckSpeedButton, "TargetUp", "<", "Move up through list of layers", "GroupBox2", 8, 20, 32, 24},
      {ckSpeedButton, "TargetDown", ">", "Move down through list of layers", "GroupBox2", 44, 20, 32, 24},
      {ckEdit, "TargetLayer", "", "Layer to which object will be transferred", "GroupBox2", 8, 48, 238, 21},
      {ckEdit, "TargetPoints", "", "Number of vertices", "GroupBox2", 8, 74, 74, 21},
      {ckEdit, "TargetEdges", "", "Number of edges", "GroupBox2", 90, 74, 74, 21},
      {ckEdit, "TargetFaces", "", "Number of triangles", "GroupBox2", 172, 74, 74, 21},
      {ckGroupBox, "GroupBox3", "New Totals on Target Layer", "", "LayerTransferSheet", 4, 220, 254, 50},
      {ckEdit, "NewPoints", "", "Number of vertices", "GroupBox3", 8, 20, 74, 21},
      {ckEdit, "NewEdges", "", "Number of edges", "GroupBox3", 90, 20, 74, 21},
      {ckEdit, "NewFaces", "", "Number of triangles", "GroupBox3", 172, 20, 74, 21},
      {ckSpeedButton, "DoTransfer", "Transfer Data", "Move object from transfer to target layer",
       "LayerTransferSheet", 4, 278, 120, 26},
      {ckCheckBox, "AlsoExtrudeMasters", "Also Extrude Masters", "If set, transfer extrusion master objects",
       "LayerTransferSheet", 4, 312, 180, 17},
      {ckSpeedButton, "OK", "", "Close this page", "LayerTransferSheet", 4, 338, 60, 28},
      {ckSpeedButton, "Help", "", "Get help on Transfer Layer", "LayerTransferSheet", 68, 338, 60, 28},
  });
  for (const char* e : {"TransferLayer", "TransferPoints", "TransferEdges", "TransferFaces", "TargetLayer",
                        "TargetPoints", "TargetEdges", "TargetFaces", "NewPoints", "NewEdges", "NewFaces"})
    Find<TEdit>(e)->SetReadOnly(true);
  On_Click(this, "TransferUp", 655, [this] { StepTransfer(false); });
  On_Click(this, "TransferDown", 655, [this] { StepTransfer(true); });
  On_Click(this, "TargetUp", 656, [this] { StepTarget(false); });
  On_Click(this, "TargetDown", 656, [this] { StepTarget(true); });
  On_Click(this, "DoTransfer", 651, [this] { DoTransferClick(); });
  On_Click(this, "OK", kTopicOk, [this] { DoLeaveForm(); });
  On_Click(this, "Help", kTopicHelp, [] { vexa->Ui().MainForm_DoHelpContext(725); });
  TCheckBox* masters = Find<TCheckBox>("AlsoExtrudeMasters");
  masters->OnClick = [masters](TObject*) {
    if (vexa && !vexa->helpMode) vexa->Layers().transferFlag = masters->Checked() ? 1 : 0;
  };
  Form_Setup();
}

// Returns the slot itself, so callers assign through it even though the method is const. The slots
// lie outside the dialog, one per work area, and so outlive the page. Slot 12 serves a model that
// has no work area index, which means the array needs at least 13 entries. Each call follows the
// current model.
tag_DXF_LAYER*& TTransferDialog::Target() const {
  const int i = vexa->Layers().Work_Area_Index(vexa->currentModel);
  return vexa->Layers().transferTarget[i < 0 ? 12 : i];
}

// This uses the same indexing as Target, so both ends of a transfer belong to one work area.
tag_DXF_LAYER*& TTransferDialog::Source() const {
  const int i = vexa->Layers().Work_Area_Index(vexa->currentModel);
  return vexa->Layers().transferSource[i < 0 ? 12 : i];
}

void TTransferDialog::Form_Setup() {
  TVexaBase* v = vexa;
  if (!v) return;
  tag_OBJECT_DATA* m = v->currentModel;
  v->errorCount = v->viewAbort = 0;
  // Layers freed since the page last closed are not kept.
  auto listed = [m](const tag_DXF_LAYER* l) {
    // Only addresses are compared and the candidate is not read, so the test works even when its
    // layer has been freed.
    for (const tag_DXF_LAYER* k = m->firstLayer; k; k = k->next)
      if (k == l) return true;
    return false;
  };
  if (!listed(Source())) Source() = nullptr;
  // The target is settled first because the source must be a different layer. A missing source, or
  // one equal to the target, is replaced by a candidate that leaves the target out.
  Target() = Page_Start_Layer(*v, Target(), Page_Takes_Displayed);
  if (!Source() || Source() == Target()) Source() = Step_Transfer_Candidate(m, nullptr, Target(), true);
  Find<TControl>("AlsoExtrudeMasters")->SetEnabled(m->extrudeDXF != nullptr);
  v->MainWindow().pickLayersByClick = 1;
  ResetDisplay();
  Redraw_Or_Clear(*v, m->firstDXF ? Target() : nullptr);
  Set_All_Radio_Buttons();
  AssignFont();
  SetButtonLook();
}

// Recounts the model, then fills both groups and the expected totals. The helper joins prefix and
// suffix, so Transfer gives TransferPoints, TransferEdges and TransferFaces, and it returns the
// counts so that the sums use the numbers shown. With 100 and 40 vertices NewPoints shows 140; if
// either layer is missing, all three totals are 0.
void TTransferDialog::ResetDisplay() {
  TVexaBase* v = vexa;
  v->Storage().Get_Layer_Totals(v->currentModel->firstDXF);
  auto show = [this](const char* prefix, const char* nameBox, const tag_DXF_LAYER* l) {
    const TLayerCounts c = Layer_Counts(l);
    Find<TEdit>(nameBox)->SetText(l ? l->name : "");
    Find<TEdit>((std::string(prefix) + "Points").c_str())->SetText(Count_Text(c.vertices).c_str());
    Find<TEdit>((std::string(prefix) + "Edges").c_str())->SetText(Count_Text(c.edges).c_str());
    Find<TEdit>((std::string(prefix) + "Faces").c_str())->SetText(Count_Text(c.triangles).c_str());
    return c;
  };
  const TLayerCounts a = show("Transfer", "TransferLayer", Source());
  const TLayerCounts b = show("Target", "TargetLayer", Target());
  const bool both = Source() && Target();
  Find<TEdit>("NewPoints")->SetText(Count_Text(both ? a.vertices + b.vertices : 0).c_str());
  Find<TEdit>("NewEdges")->SetText(Count_Text(both ? a.edges + b.edges : 0).c_str());
  Find<TEdit>("NewFaces")->SetText(Count_Text(both ? a.triangles + b.triangles : 0).c_str());
}

void TTransferDialog::StepTransfer(bool forward) {
  // The other end is passed as the layer to leave out, so stepping does not bring source and
  // target together. StepTarget does the same with the roles swapped.
  Source() = Step_Transfer_Candidate(vexa->currentModel, Source(), Target(), forward);
  ResetDisplay();
  Redraw_Or_Clear(*vexa, Target());
}

void TTransferDialog::StepTarget(bool forward) {
  Target() = Step_Transfer_Candidate(vexa->currentModel, Target(), Source(), forward);
  ResetDisplay();
  Redraw_Or_Clear(*vexa, Target());
}

void TTransferDialog::DoTransferClick() {
  TVexaBase* v = vexa;
  if (!Source() || !Target()) return;
  v->SetCursor_ScreenBusy();
  // The flag is kept in Layers() and can still be on when the model has no extrusion masters and
  // the box is disabled, so extrudeDXF is tested again here. The emptied source stays selected
  // until the page is left.
  Transfer_Layer_Data(*v, Source(), Target(), v->Layers().transferFlag && v->currentModel->extrudeDXF);
  ResetDisplay();
  Redraw_Or_Clear(*v, Target());
  v->SetCursor_ScreenDefault();
}

void TTransferDialog::ReplacePickLayer() {
  TVexaBase* v = vexa;
  tag_DXF_LAYER* l = v->MainWindow().firstPickSlot;
  // The first pick slot feeds the target and the second, in ReplaceMoveLayer, the source. A layer
  // already used at either end is refused, so the two stay different.
  if (!l || l == Target() || l == Source()) return;
  Target() = l;
  ResetDisplay();
  Redraw_Or_Clear(*v, Target());
}

void TTransferDialog::ReplaceMoveLayer() {
  TVexaBase* v = vexa;
  tag_DXF_LAYER* l = v->MainWindow().secondPickSlot;
  if (!l || l == Target() || l == Source()) return;
  Source() = l;
  ResetDisplay();
  Redraw_Or_Clear(*v, Target());
}

// The source is forgotten unless the page is due to reopen. A source that is kept may still be
// freed by the removal below, which is why Form_Setup looks for it in the layer list before using
// it.
void TTransferDialog::DoLeaveForm() {
  TVexaBase* v = vexa;
  if (!v) return;
  if (!v->AreaUi().reopenTransfer) Source() = nullptr;
  v->MainWindow().pickLayersByClick = 0;
  // An emptied transfer layer goes with the other empty layers.
  v->Storage().Get_Layer_Totals(v->currentModel->firstDXF);
  // The recount above keeps layerCount current for this test. A model with a single layer skips
  // the removal, so that layer stays even when it is empty.
  if (v->currentModel->layerCount >= 2) {
    v->Model().Remove_Unused_Layers(kDeleteLayerNode);
    v->Layers().LayerTreeDlg_SetLayersList();
  }
  // The target is cleared only after the removal, and the next opening then chooses a fresh one.
  Target() = nullptr;
  v->currentModel->displayListsDirty = 1;
  if (v->currentModel->firstDXF) v->View().Draw_Mesh();
  v->MainWindow().transferDlgCloseRequest = 1;
}

void TTransferDialog::AssignFont() {
  if (vexa && vexa->dialogFont) Font()->SetName(vexa->dialogFont->name);
}

void TTransferDialog::SetButtonLook() {
  if (!vexa) return;
  for (const char* n : {"OK", "Help"}) Find<TSpeedButton>(n)->SetFlat(!vexa->set.look.imageButtonEdges);
  for (const char* n : {"TransferUp", "TransferDown", "TargetUp", "TargetDown", "DoTransfer"})
    Find<TSpeedButton>(n)->SetFlat(!vexa->set.look.textButtonEdges);
}

void TTransferDialog::Set_All_Radio_Buttons() {
  if (vexa) Find<TCheckBox>("AlsoExtrudeMasters")->SetChecked(vexa->Layers().transferFlag != 0);
}

int TTransferDialog::ContextSensitiveHelp(int message, HWND window) {
  static const TFormTopic kTransferTopics[] = {
      {"TransferLayer", 649}, {"TransferPoints", 652}, {"TransferEdges", 642}, {"TransferFaces", 645},
      {"TargetLayer", 650},   {"TargetPoints", 653},   {"TargetEdges", 643},   {"TargetFaces", 646},
      {"NewPoints", 654},     {"NewEdges", 644},       {"NewFaces", 647},      {"AlsoExtrudeMasters", 648}};
  const int topic = Topic_For_Window(this, kTransferTopics, std::size(kTransferTopics), window);
  if (topic > 0 && message == WM_LBUTTONUP && vexa && !vexa->customiseMode && vexa->helpMode) {
    vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
    Set_All_Radio_Buttons();
  }
  return topic;
}

// ---- Add Prefix, Remove or Change Prefix, Rename Plus Number --------------------------------------------

namespace {
// The frame the three share: texts, then OK and Cancel under them.
void Text_Dialog_Frame(TForm* form, const char* name, const char* caption, int height) {
  // The buttons hang 44 units above the given height: a height of 130 puts them at 86 and 170 at
  // 126. Cancel is wired here because it is alike for the three, while each dialog wires its own
  // OK, since each stores different text.
  Set_Free_Form_Name(form, name);
  form->SetCaption(caption);
  form->SetBorderStyle(bsDialog);
  form->SetBorderIcons(0);
  form->Position = poScreenCenter;
  form->SetBounds(0, 0, 400, height);
  BuildControls(form, {
      {ckButton, "OK", "", "", "", 120, height - 44, 75, 28},
      {ckButton, "Cancel", "", "Ignore changes and close this dialog box", "", 205, height - 44, 75, 28},
  });
  form->Find<TControl>("Cancel")->OnClick = [form](TObject*) {
    if (vexa && !Help_Takes_Click(*vexa, kTopicCancel)) form->SetModalResult(mrCancel);
  };
  if (vexa && vexa->dialogFont) form->Font()->SetName(vexa->dialogFont->name);
}

// The field must hold at least 80 bytes: 79 characters and the closing zero. The text boxes below
// are limited to 79 characters, so what was typed fits.
void Copy_Text(char* field, const String& text) { my_strncpy(field, 80, text.c_str(), 79); }
}  // namespace

TAddPrefixDialog::TAddPrefixDialog(TComponent* owner) : TVexaDialog<IAddPrefixDialog>(owner) {
  Text_Dialog_Frame(this, "AddPrefixDialog", "Add Prefix", 130);
  BuildControls(this, {
      {ckLabel, "PrefixLabel", "Enter prefix for layer names", "", "", 12, 12, 370, 16},
      {ckEdit, "Prefix", "", "", "", 12, 34, 370, 21},
  });
  Find<TEdit>("Prefix")->SetMaxLength(79);
  Text_Box(this, "Prefix");
  // The field is emptied on opening, so after Cancel it holds no prefix from an earlier use.
  if (vexa) vexa->newPrefix[0] = 0;
  Find<TControl>("OK")->OnClick = [this](TObject*) {
    if (!vexa || Help_Takes_Click(*vexa, kTopicOk)) return;
    // The text is stored before the modal result is set, so it is in place when the caller sees
    // mrOk.
    Copy_Text(vexa->newPrefix, Find<TEdit>("Prefix")->Text());
    SetModalResult(mrOk);
  };
}

TRemovePrefixDialog::TRemovePrefixDialog(TComponent* owner) : TVexaDialog<IRemovePrefixDialog>(owner) {
  Text_Dialog_Frame(this, "RemovePrefixDialog", "Remove or Change Prefix", 170);
  BuildControls(this, {
      {ckLabel, "RemoveLabel", "Enter prefix to remove", "", "", 12, 12, 370, 16},
      {ckEdit, "RemovePrefix", "", "", "", 12, 34, 370, 21},
      {ckCheckBox, "ReplaceCheck", "Replace with", "", "", 12, 66, 120, 17},
      {ckEdit, "ReplacePrefix", "", "", "", 12, 88, 370, 21},
  });
  for (const char* e : {"RemovePrefix", "ReplacePrefix"}) Find<TEdit>(e)->SetMaxLength(79), Text_Box(this, e);
  // Both prefixes and the flag start empty, and the box is unticked below to agree with the flag.
  if (vexa) vexa->newPrefix[0] = vexa->oldPrefix[0] = 0, vexa->changePrefix = 0;
  TCheckBox* replace = Find<TCheckBox>("ReplaceCheck");
  replace->SetChecked(false);
  replace->OnClick = [replace](TObject*) {
    // The flag follows each click and does not wait for OK, so it can be 1 after Cancel. Callers
    // need to look at the modal result first.
    if (vexa && !vexa->helpMode) vexa->changePrefix = replace->Checked() ? 1 : 0;
  };
  Find<TControl>("OK")->OnClick = [this](TObject*) {
    if (!vexa || Help_Takes_Click(*vexa, kTopicOk)) return;
    Copy_Text(vexa->oldPrefix, Find<TEdit>("RemovePrefix")->Text());
    // The replacement text is copied whether or not the box is ticked; changePrefix is what tells
    // the two cases apart.
    Copy_Text(vexa->newPrefix, Find<TEdit>("ReplacePrefix")->Text());
    SetModalResult(mrOk);
  };
}

TLayerRenamePlusNumberDialog::TLayerRenamePlusNumberDialog(TComponent* owner)
    : TVexaDialog<ILayerRenamePlusNumberDialog>(owner) {
  Text_Dialog_Frame(this, "LayerRenamePlusNumberDialog", "Rename Plus Number", 170);
  BuildControls(this, {
      {ckLabel, "NameLabel", "Enter new name for all layers.", "", "", 12, 12, 370, 16},
      {ckLabel, "NumberLabel", "For each layer, a unique number ranging from 1 to N", "", "", 12, 32, 370, 16},
      {ckLabel, "NumberLabel2", "(total number of layers) will be appended to the name.", "", "", 12, 50, 370, 16},
      {ckEdit, "NewName", "", "", "", 12, 74, 370, 21},
  });
  Find<TEdit>("NewName")->SetMaxLength(79);
  Text_Box(this, "NewName");
  if (vexa) vexa->renameBase[0] = 0;
  Find<TControl>("OK")->OnClick = [this](TObject*) {
    if (!vexa || Help_Takes_Click(*vexa, kTopicOk)) return;
    // Only the base name is kept here. The numbers are not added by this dialog.
    Copy_Text(vexa->renameBase, Find<TEdit>("NewName")->Text());
    SetModalResult(mrOk);
  };
}

// Application owns each form made here and frees it at the end if nothing has done so before. The
// integer argument is not used.
IVexaForm* Make_Layers_Form(int) { return new TLayersDialog(Application); }
IVexaForm* Make_LayerName_Form(int) { return new TLayerNameDialog(Application); }
IVexaForm* Make_LayerDelete_Form(int) { return new TLayerDeleteDialog(Application); }
IVexaForm* Make_Transfer_Form(int) { return new TTransferDialog(Application); }
IVexaForm* Make_AddPrefix_Form(int) { return new TAddPrefixDialog(Application); }
IVexaForm* Make_RemovePrefix_Form(int) { return new TRemovePrefixDialog(Application); }
IVexaForm* Make_LayerRenamePlusNumber_Form(int) { return new TLayerRenamePlusNumberDialog(Application); }

// Ties each dialog's name to its maker. These keys end in Dlg and differ from the form names set
// in the constructors, so whoever asks for a form must use the key exactly as written here.
void Register_Layer_Forms() {
  RegisterDialogForm("LayersDlg", Make_Layers_Form);
  RegisterDialogForm("LayerNameDlg", Make_LayerName_Form);
  RegisterDialogForm("LayerDeleteDlg", Make_LayerDelete_Form);
  RegisterDialogForm("TransferDlg", Make_Transfer_Form);
  RegisterDialogForm("AddPrefixDlg", Make_AddPrefix_Form);
  RegisterDialogForm("RemovePrefixDlg", Make_RemovePrefix_Form);
  RegisterDialogForm("LayerRenamePlusNumberDlg", Make_LayerRenamePlusNumber_Form);
  Register_LayerEdit_Form();
  Register_LayerTree_Form();
  Register_ReplacementNames_Form();
}
