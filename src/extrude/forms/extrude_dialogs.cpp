/*
 * Edits the bevel sets that shape an extrusion and, on OK, checks that they can make solids before
 * extruding. TExtrudeDialog shows one set, ed.EditedSet, with six steps of each profile at a time.
 * Typed rows are mere text until Table_From_Gadgets stores them, so code that pages, switches
 * sets, saves or extrudes must call it first. TExtCCDialog changes a range of steps in that same
 * set, taking its side and action from the shared ed. Edits go straight into the set, so closing
 * with Cancel does not take them back.
 */
#include "app/dialogs_part.h"
#include "app/prefs_part.h"
#include "extrude/forms/extrude_dialogs.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "extrude/bevel_tables.h"
#include "extrude/extrude_part.h"
#include "extrude/tmold.h"
#include "geometry/geometry_part.h"
#include "io/forms/form_common.h"
#include "meshops/meshops_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/records.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

namespace {
// These values index kListNames and listIndex alike, so the enum and the names must keep one
// order: kTypeB is 4 and names "TypeBCombo".
enum { kMakeList, kSkipList, kLayersList, kTypeA, kTypeB, kInOutA, kInOutB };
const char* const kListNames[7] = {"MakeCombo",  "SkipCombo",  "LayersCombo", "TypeACombo",
                                   "TypeBCombo", "InOutACombo", "InOutBCombo"};

// Per side: the profile's letter, the flags' boxes and the count's controls.
const char kSide[2] = {'A', 'B'};
// The position is the action number handed to Special, where 1 means copy and 4 and above take a
// factor. kOperationTopics and kSpecialVerbs follow the same order.
const char* const kOperations[6] = {"Clear", "Copy", "Flip", "Invert", "Mult", "Divide"};
const int kOperationTopics[6] = {374, 375, 377, 382, 389, 376};
// The position is the button number Bevel_Page receives, and the captions and topics below run
// parallel to it.
const char* const kPages[6] = {"BackAll", "BackFast", "BackSlow", "ForwardSlow", "ForwardFast", "ForwardAll"};
const char* const kPageCaptions[6] = {"S", "<<", "<", ">", ">>", "E"};
const int kPageTopics[6] = {365, 366, 367, 380, 379, 378};

// Rows in control names count from 1 while the handlers count from 0. Named("W", 3, 1) gives
// "W3B", the width box of the third lower row.
std::string Named(const char* stem, int row, int side) {
  return std::string(stem) + std::to_string(row) + kSide[side];
}

// Element 0 is the set used by layers without one of their own. It lies inside the model's record,
// so it is recognised by address and is not a separate allocation.
tag_IFF_EXTRUSION* Default_Set(tag_OBJECT_DATA* m) { return &m->extrusionSettings[0]; }

// The flag fields of a set by check box.
struct TFlagBox {
  const char* name;
  // A pointer to member lets one loop serve all four flags, through set->*field.
  int32_t tag_IFF_EXTRUSION::*field;
  int topic;
};
const TFlagBox kFlagBoxes[4] = {{"UpperFaces", &tag_IFF_EXTRUSION::UpperFaces, 399},
                                {"LowerFaces", &tag_IFF_EXTRUSION::LowerFaces, 371},
                                {"UpperBevels", &tag_IFF_EXTRUSION::UpperBevels, 396},
                                {"LowerBevels", &tag_IFF_EXTRUSION::LowerBevels, 368}};

// The W and Z boxes are absent here because their names are made per row; ContextSensitiveHelp
// tests them itself.
const TFormTopic kExtrudeTopics[] = {{"Skip", 394},        {"SkipCombo", 395},   {"LayersCombo", 383},
                                     {"MakeCombo", 384},   {"UpperCount", 397},  {"LowerCount", 369},
                                     {"TotalEdit", 401},   {"TypeACombo", 403},  {"TypeBCombo", 403},
                                     {"InOutACombo", 381}, {"InOutBCombo", 381}, {"UpperFaces", 399},
                                     {"LowerFaces", 371},  {"UpperBevels", 396}, {"LowerBevels", 368}};
}  // namespace

IVexaForm* Make_Extrude_Form(int) { return new TExtrudeDialog(Application); }
IVexaForm* Make_ExtCC_Form(int) { return new TExtCCDialog(Application); }

// ================================ Extrude Outlines ================================

TExtrudeDialog::TExtrudeDialog(TComponent* owner) : TVexaDialog<IExtrudeDialog>(owner) {
  // Counted before the shared state is touched; the destructor lets go of the edited set when the
  // count returns to 0.
  ++liveDialogs_;
  TVexaBase* v = vexa;
  // Clears the state shared with Extrude Special, so ranges, targets and factors begin at their
  // defaults with each new dialog.
  ed = {};
  SetName("ExtrudeDialog");
  SetCaption("Extrude Outlines");
  SetBorderIcons(0);
  SetBounds(0, 0, 715, 562);
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 715, 562},
      {ckSpeedButton, "MakeAll", "All", "Give every layer a bevel set of its own", "MasterPanel", 8, 8, 50, 25},
      {ckSpeedButton, "Make1", "1->", "Give the chosen layer a bevel set of its own", "MasterPanel", 62, 8, 50, 25},
      {ckComboBox, "MakeCombo", "", "Layers that use the default bevel set", "MasterPanel", 118, 10, 236, 21},
      {ckCheckBox, "Skip", "Skip", "Copy the chosen layer flat instead of extruding it", "MasterPanel", 368, 12, 60,
       17},
      {ckComboBox, "SkipCombo", "", "The layer to copy flat", "MasterPanel", 432, 10, 272, 21},
      {ckPanel, "MinMaxPanel", "", "", "MasterPanel", 8, 42, 346, 100},
      {ckLabel, "MinimumLabel", "Minimum", "", "MinMaxPanel", 30, 4, 140, 16},
      {ckLabel, "MaximumLabel", "Maximum", "", "MinMaxPanel", 188, 4, 140, 16},
      {ckLabel, "XLabel", "X", "", "MinMaxPanel", 10, 26, 16, 16},
      {ckEdit, "MinX", "", "", "MinMaxPanel", 30, 22, 150, 21},
      {ckEdit, "MaxX", "", "", "MinMaxPanel", 188, 22, 150, 21},
      {ckLabel, "YLabel", "Y", "", "MinMaxPanel", 10, 50, 16, 16},
      {ckEdit, "MinY", "", "", "MinMaxPanel", 30, 46, 150, 21},
      {ckEdit, "MaxY", "", "", "MinMaxPanel", 188, 46, 150, 21},
      {ckLabel, "ZLabel", "Z", "", "MinMaxPanel", 10, 74, 16, 16},
      {ckEdit, "MinZ", "", "", "MinMaxPanel", 30, 70, 150, 21},
      {ckEdit, "MaxZ", "", "", "MinMaxPanel", 188, 70, 150, 21},
      {ckComboBox, "LayersCombo", "", "The bevel set to edit", "MasterPanel", 368, 42, 336, 21},
      {ckCheckBox, "UpperFaces", "Upper Faces", "", "MasterPanel", 368, 72, 130, 17},
      {ckCheckBox, "LowerFaces", "Lower Faces", "", "MasterPanel", 536, 72, 130, 17},
      {ckCheckBox, "UpperBevels", "Upper Bevels", "", "MasterPanel", 368, 94, 130, 17},
      {ckCheckBox, "LowerBevels", "Lower Bevels", "", "MasterPanel", 536, 94, 130, 17},
      {ckEdit, "UpperCount", "", "Upper bevel steps used", "MasterPanel", 368, 118, 50, 21},
      {ckSpeedButton, "UpperDown", "<", "One upper step fewer", "MasterPanel", 422, 117, 26, 23},
      {ckSpeedButton, "UpperUp", ">", "One upper step more", "MasterPanel", 452, 117, 26, 23},
      {ckEdit, "LowerCount", "", "Lower bevel steps used", "MasterPanel", 536, 118, 50, 21},
      {ckSpeedButton, "LowerDown", "<", "One lower step fewer", "MasterPanel", 590, 117, 26, 23},
      {ckSpeedButton, "LowerUp", ">", "One lower step more", "MasterPanel", 620, 117, 26, 23},
      {ckSpeedButton, "LoadBevels", "Load Bevels", "Read the profiles from a bevel file", "MasterPanel", 8, 150,
       100, 25},
      {ckSpeedButton, "SaveBevels", "Save Bevels", "Write the profiles to a bevel file", "MasterPanel", 112, 150,
       100, 25},
      {ckEdit, "TotalEdit", "", "Entries of each profile", "MasterPanel", 220, 152, 44, 21},
      {ckSpeedButton, "TotalBevels", "Total Bevels", "Give each profile this many entries", "MasterPanel", 268,
       150, 86, 25},
      {ckSpeedButton, "ShowBevels", "Show Bevels", "Edit the profiles with the mouse", "MasterPanel", 368, 150, 110,
       25},
      {ckSpeedButton, "ShowOutlines", "Show Outlines", "Edit the outlines with the mouse", "MasterPanel", 484, 150,
       110, 25},
      {ckGroupBox, "UpperGroup", "Upper", "", "MasterPanel", 8, 184, 346, 318},
      {ckGroupBox, "LowerGroup", "Lower", "", "MasterPanel", 362, 184, 346, 318},
      {ckSpeedButton, "OK", "", "Extrude the outlines", "MasterPanel", 250, 516, 60, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "MasterPanel", 316, 516, 40, 30},
      {ckSpeedButton, "Help", "", "", "MasterPanel", 362, 516, 50, 30},
      {ckSpeedButton, "Cancel", "", "Close without extruding", "MasterPanel", 418, 516, 60, 30},
  });
  // The two profile tables, built alike.
  for (int side = 0; side < 2; ++side) {
    // Side 0 is the upper profile with letter A, side 1 the lower one with letter B. This
    // numbering holds for every method that takes a side.
    TWinControl* group = Find<TWinControl>(side ? "LowerGroup" : "UpperGroup");
    auto make = [&](TControlKind kind, const std::string& name, const char* caption, const char* hint, int left,
                    int top, int width, int height) {
      TControl* c = CreateControl(kind, this);
      c->SetName(name.c_str());
      c->SetParent(group);
      c->SetCaption(caption);
      c->SetHint(hint);
      c->SetBounds(left, top, width, height);
      return c;
    };
    make(ckLabel, std::string("WidthLabel") + kSide[side], "Width", "", 56, 20, 90, 16);
    make(ckLabel, std::string("HeightLabel") + kSide[side], "Height", "", 150, 20, 90, 16);
    // Inserting the letter after the fourth character gives "TypeACombo" or "TypeBCombo", which
    // must match kListNames. The other list below inserts after the fifth, giving "InOutACombo".
    auto* type = static_cast<TComboBox*>(make(ckComboBox, std::string("TypeCombo").insert(4, 1, kSide[side]), "",
                                              "What Extrude Special changes", 244, 16, 92, 21));
    // One pass makes a step's row and, beside it, one of the six operation buttons. The two only
    // share the height: row 1 stands next to Clear, yet Clear works on a range of steps.
    for (int r = 0; r < 6; ++r) {
      const int y = 44 + r * 36;
      make(ckSpeedButton, Named("Action", r + 1, side), "", "Do the chosen action on this step", 10, y, 40, 25);
      make(ckEdit, Named("W", r + 1, side), "", "Width (inward move) of the step", 56, y + 2, 90, 21);
      make(ckEdit, Named("Z", r + 1, side), "",
           side ? "Height of the step: lower steps go down, 0 or below" : "Height (rise) of the step", 150, y + 2, 90, 21);
      make(ckSpeedButton, std::string(kOperations[r]) + kSide[side], kOperations[r],
           "Extrude Special on a range of steps", 250, y, 86, 25);
    }
    auto* action = static_cast<TComboBox*>(make(ckComboBox, std::string("InOutCombo").insert(5, 1, kSide[side]),
                                                "", "What a step's button does", 10, 260, 120, 21));
    for (int p = 0; p < 6; ++p)
      make(ckSpeedButton, std::string(kPages[p]) + kSide[side], kPageCaptions[p], "Page through the steps",
           10 + 46 * p, 286, 40, 25);
    // The order of the items is the stored value: Special_Title reads 0 as both, 1 as widths and 2
    // as heights.
    for (const char* t : {"Both", "Width", "Height"}) type->Items()->Add(t);
    // Here too the position is the value, passed on by DoAction as the kind of row action.
    for (const char* t : {"Insert", "Delete", "Flip", "Clear"}) action->Items()->Add(t);
  }
  for (const char* list : kListNames) Find<TComboBox>(list)->SetStyle(csDropDownList);
  for (const char* shown : {"MinX", "MinY", "MinZ", "MaxX", "MaxY", "MaxZ"}) {
    Find<TEdit>(shown)->SetReadOnly(true);
    Find<TEdit>(shown)->SetColor(clBtnFace);
  }

  // Attaches a handler that first offers the click to context help and acts only if help did not
  // take it. The action is copied into the handler, because these local names are gone when the
  // button is pressed.
  auto button = [this, v](const std::string& name, int topic, std::function<void()> act) {
    Find<TSpeedButton>(name.c_str())->OnClick = [this, v, topic, act](TObject*) {
      if (Help_Takes_Click(*v, topic, [this] { Set_All_Radio_Buttons(); })) return;
      act();
    };
  };
  // Attaches a handler that remembers the chosen index before it acts. The memory is what
  // Set_All_Radio_Buttons selects from.
  auto list = [this, v](int which, std::function<void()> act) {
    Find<TComboBox>(kListNames[which])->OnChange = [this, v, which, act](TObject*) {
      // A choice made in help mode is undone by selecting the remembered index again.
      if (v->helpMode) return Set_All_Radio_Buttons();
      listIndex[which] = Find<TComboBox>(kListNames[which])->ItemIndex();
      if (act) act();
    };
  };
  for (int side = 0; side < 2; ++side) {
    for (int r = 0; r < 6; ++r) {
      button(Named("Action", r + 1, side), 363, [this, side, r] { DoAction(side, r); });
      button(std::string(kOperations[r]) + kSide[side], kOperationTopics[r], [this, side, r] { Special(side, r); });
    }
    for (int p = 0; p < 6; ++p)
      button(std::string(kPages[p]) + kSide[side], kPageTopics[p], [this, side, p] { Page(side, p); });
    // A list with nothing chosen has index -1, which is raised to 0 so that the stored type stays
    // a valid one.
    list(side ? kTypeB : kTypeA, [this, side] { (side ? ed.TypeB : ed.TypeA) = std::max(0, listIndex[side ? kTypeB : kTypeA]); });
    list(side ? kInOutB : kInOutA,
         [this, side] { (side ? ed.InOutB : ed.InOutA) = std::max(0, listIndex[side ? kInOutB : kInOutA]); });
  }
  button("UpperDown", 398, [this] { Count_Step(0, 0); });
  button("UpperUp", 400, [this] { Count_Step(0, 1); });
  button("LowerDown", 370, [this] { Count_Step(1, 0); });
  button("LowerUp", 372, [this] { Count_Step(1, 1); });
  button("TotalBevels", 402, [this] { TotalBevelsClick(); });
  // A count goes into the set as soon as its box is accepted, without waiting for OK. The rule
  // given here is a placeholder that Show_Counts replaces with 0 to the steps of the profile;
  // Form_Setup reaches it through ResetDisplay.
  for (int side = 0; side < 2; ++side)
    Acting_Number_Box(this, side ? "LowerCount" : "UpperCount", "", Any_Number(), [this, side](double n) {
      if (tag_IFF_EXTRUSION* s = ed.EditedSet) (side ? s->LowerCount : s->UpperCount) = int(n);
      Show_Counts();
    });
  // The profiles are resized by their button only.
  Number_Box_Taken_By(this, "TotalEdit", "the entries of each profile", Whole_From(6, kMostBevels), "TotalBevels");
  // Every button reads the tables and counts before it acts; the check
  // presses a profile's "S" for OK, which extrudes the work area as well.
  for (int side = 0; side < 2; ++side)
    for (int r = 0; r < 6; ++r)
      for (const char* column : {"W", "Z"})
        Number_Box_Taken_By(this, Named(column, r + 1, side).c_str(), "", Any_Number(),
                            (std::string(kPages[0]) + kSide[side]).c_str());
  Number_Boxes_Confirm_With(this, "BackAllA");
  button("Make1", 387, [this] { Make1Click(); });
  button("MakeAll", 386, [this] { MakeAllClick(); });
  button("ShowBevels", 392, [this] { Show_Views(0); });
  button("ShowOutlines", 393, [this] { Show_Views(1); });
  button("LoadBevels", 385, [this] { LoadBevelsClick(); });
  button("SaveBevels", 391, [this] { SaveBevelsClick(); });
  button("OK", kTopicOk, [this] { OKClick(); });
  button("Cancel", kTopicCancel, [this] { CancelClick(); });
  Find<TSpeedButton>("Help")->OnClick = [v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicHelp)) v->Ui().MainForm_DoHelpContext(700);
  };
  // Choosing here changes nothing yet: the index is remembered, and Make1Click acts on it.
  list(kMakeList, nullptr);
  list(kSkipList, [this] { SkipComboChange(); });
  list(kLayersList, [this] { LayersComboChange(); });
  for (const TFlagBox& f : kFlagBoxes) {
    TCheckBox* box = Find<TCheckBox>(f.name);
    // The set is looked up at the click, not when the handler is made, so the box follows
    // whichever set the layer list has made current.
    box->OnClick = [v, box, f](TObject*) {
      if (!v->helpMode && ed.EditedSet) ed.EditedSet->*f.field = box->Checked() ? 1 : 0;
    };
  }
  TCheckBox* skip = Find<TCheckBox>("Skip");
  skip->OnClick = [v, skip](TObject*) {
    // Skip belongs to the model, unlike the four flags above, and so stays the same when another
    // set is chosen.
    if (!v->helpMode) v->currentModel->Skip = skip->Checked() ? 1 : 0;
  };
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, [this] { Set_All_Radio_Buttons(); });
  Form_Setup();
}

// The work area's flag says the dialog is up: however the form goes, it is
// not up afterwards, or the extrusion commands would stay refused. The set
// it edited is no longer edited: it may go with its layer or its core.
TExtrudeDialog::~TExtrudeDialog() {
  if (vexa && vexa->currentModel) vexa->currentModel->ExtrudeDialogOpen = 0;
  // Let go with the last of the dialogs editing it (one made beside it, as
  // the dialog check makes one, leaves it to the one still open).
  if (--liveDialogs_ == 0) ed.EditedSet = nullptr;
}

// Takes over from the mouse views, fills the layer lists from the model and then lets ResetDisplay
// show the current set. The lists must be complete by then, because SetLayersIndex searches them
// for the layer's name.
void TExtrudeDialog::Form_Setup() {
  TVexaBase& v = *vexa;
  tag_OBJECT_DATA* m = v.currentModel;
  m->ExtrudeDialogOpen = 1;
  if (m->toolMode) {
    v.Edit().Stop_Show_Bevels_Outlines();
    m->toolMode = kToolNone;
  }
  m->pickTool = 0;
  // Skip list: every layer; the layer copied flat defaults to the first.
  TComboBox* skipList = Find<TComboBox>("SkipCombo");
  skipList->Items()->Clear();
  // Each layer adds one item, so the running count is also its index in the list. The index stays
  // -1 if the remembered layer is not among the model's layers.
  int skipAt = -1, at = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next, ++at) {
    skipList->Items()->Add(l->name);
    if (l == m->SkipLayer) skipAt = at;
  }
  // With no layer remembered the first one is taken and stored, so list and model agree; a model
  // without layers keeps null and -1.
  if (!m->SkipLayer && m->firstLayer) m->SkipLayer = m->firstLayer, skipAt = 0;
  listIndex[kSkipList] = skipAt;
  TComboBox* layers = Find<TComboBox>("LayersCombo");
  TComboBox* make = Find<TComboBox>("MakeCombo");
  layers->Items()->Clear();
  make->Items()->Clear();
  layers->Items()->Add("Default");
  // A layer stands in one of two lists: with a set of its own it can be edited, without one it can
  // be given one. "Default" was added first and so holds index 0.
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) (l->extrusion ? layers : make)->Items()->Add(l->name);
  v.errorCount = 0;
  v.viewAbort = 0;
  ShowMinMax();
  skipList->SetItemIndex(skipAt);
  // A model with fewer than two layers hides the layer controls and offers no choice of set or of
  // a layer to copy flat.
  const bool several = m->layerCount >= 2;
  for (const char* c : {"Skip", "SkipCombo", "LayersCombo"}) Find<TControl>(c)->SetVisible(several);
  const bool makeShown = several && make->Items()->Count() > 0;
  for (const char* c : {"MakeCombo", "MakeAll", "Make1"}) Find<TControl>(c)->SetVisible(makeShown);
  if (several) {
    layers->SetItemIndex(0);
    listIndex[kLayersList] = 0;
    if (makeShown) make->SetItemIndex(0), listIndex[kMakeList] = 0;
  }
  ResetDisplay();
  if (v.dialogFont) Font()->SetName(v.dialogFont->name);
  // Goes through all components because most of the buttons were made in loops. The four named
  // ones follow the setting for picture buttons, the others the one for text buttons.
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* b = dynamic_cast<TSpeedButton*>(Components(i))) {
      const std::string name = b->Name().str();
      const bool picture = name == "OK" || name == "Help" || name == "Cancel" || name == "ContextHelp";
      b->SetFlat(!(picture ? v.set.look.imageButtonEdges : v.set.look.textButtonEdges));
    }
}

void TExtrudeDialog::ShowMinMax() {
  TVexaBase& v = *vexa;
  const tag_OBJECT_DATA* m = v.currentModel;
  static const char* const kMin[3] = {"MinX", "MinY", "MinZ"};
  static const char* const kMax[3] = {"MaxX", "MaxY", "MaxZ"};
  for (int k = 0; k < 3; ++k) {
    Find<TEdit>(kMin[k])->SetText(v.FormatCommaFloat(v.set.look.dropZerosDisplay, 2, m->modelMin[k]).c_str());
    Find<TEdit>(kMax[k])->SetText(v.FormatCommaFloat(v.set.look.dropZerosDisplay, 2, m->modelMax[k]).c_str());
  }
}

// Selects the entry of the set now current. The position of a layer does not give its index, since
// Make1Click appends: if layer Q had a set first and P gets one later, the list reads Default, Q,
// P. The owner of the set is therefore found first and its name looked up in the list.
void TExtrudeDialog::SetLayersIndex() {
  tag_OBJECT_DATA* m = vexa->currentModel;
  TComboBox* layers = Find<TComboBox>("LayersCombo");
  if (m->currentExtrusionSettings == Default_Set(m)) {
    layers->SetItemIndex(0);
    listIndex[kLayersList] = 0;
    return;
  }
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (!l->extrusion || l->extrusion != m->currentExtrusionSettings) continue;
    for (int i = 0; i < layers->Items()->Count(); ++i)
      if (my_stricmp(layers->Items()->Strings(i).c_str(), l->name) == 0) {
        layers->SetItemIndex(i);
        listIndex[kLayersList] = i;
        return;
      }
  }
}

// Puts the marks and selections back to what is stored, without touching the rows or the counts.
// Help calls it after a click that changed a control but was meant as a question.
void TExtrudeDialog::Set_All_Radio_Buttons() {
  TVexaBase& v = *vexa;
  Find<TCheckBox>("Skip")->SetChecked(v.currentModel->Skip != 0);
  if (const tag_IFF_EXTRUSION* s = ed.EditedSet)
    for (const TFlagBox& f : kFlagBoxes) Find<TCheckBox>(f.name)->SetChecked(s->*f.field != 0);
  for (int k = 0; k < 7; ++k) {
    TComboBox* c = Find<TComboBox>(kListNames[k]);
    // A remembered index past the end of a list that has shrunk is passed over. An index of -1
    // does go through and leaves the list with nothing selected.
    if (listIndex[k] < c->Items()->Count()) c->SetItemIndex(listIndex[k]);
  }
}

// Starts afresh on the current set: both pages return to step 1 and the four table lists to their
// first item. Typed rows that were not stored are overwritten, so callers store them first.
void TExtrudeDialog::ResetDisplay() {
  TVexaBase& v = *vexa;
  tag_OBJECT_DATA* m = v.currentModel;
  // A model that has no current set yet gets its default one before the reset works on it.
  if (!m->currentExtrusionSettings) m->currentExtrusionSettings = Default_Set(m);
  tablesUsable_ = Bevel_Edit_Reset(v);
  FirstUpperRow = FirstLowerRow = 1;
  SetLayersIndex();
  Show_Counts();
  for (int k : {kTypeA, kTypeB, kInOutA, kInOutB}) listIndex[k] = 0;
  Set_All_Radio_Buttons();
  Upper_To_Gadgets();
  Lower_To_Gadgets();
}

void TExtrudeDialog::Table_To_Gadgets(int side) {
  TVexaBase& v = *vexa;
  const tag_IFF_EXTRUSION* s = ed.EditedSet;
  const int first = side ? FirstLowerRow : FirstUpperRow;
  for (int r = 0; r < 6; ++r) {
    const int step = first + r;
    Find<TSpeedButton>(Named("Action", r + 1, side).c_str())->SetCaption(std::to_string(step).c_str());
    std::string w, h;
    // A set whose arrays could not be made shows empty rows and is never touched.
    if (tablesUsable_ && s && s->StepWidth && step >= 1 && step <= s->TotalBevels) {
      // Both profiles share one array with steps counted from 1, the lower one behind the upper.
      // With 10 steps each, upper step 3 is element 3 and lower step 3 is element 13.
      const int e = step + (side ? s->TotalBevels : 0);
      w = v.FormatShowFloat(v.set.look.dropZerosDisplay, 6, s->StepWidth[e]).c_str();
      h = v.FormatShowFloat(v.set.look.dropZerosDisplay, 6, s->StepHeight[e]).c_str();
    }
    Find<TEdit>(Named("W", r + 1, side).c_str())->SetText(w.c_str());
    Find<TEdit>(Named("Z", r + 1, side).c_str())->SetText(h.c_str());
    // The rule is given again at each redraw so that its description names the step now in the
    // row, such as "the width of lower step 9".
    const std::string of = std::string(side ? " of lower step " : " of upper step ") + std::to_string(step);
    Number_Box(this, Named("W", r + 1, side).c_str(), ("the width" + of).c_str(), Any_Number());
    Number_Box(this, Named("Z", r + 1, side).c_str(), ("the height" + of).c_str(), Any_Number());
  }
}

// Stores the six visible rows of one profile and returns false only if a box was refused. Having
// no usable arrays counts as success, since there is nothing to store and the caller may go on.
bool TExtrudeDialog::Table_From_Gadgets(int side) {
  tag_IFF_EXTRUSION* s = ed.EditedSet;
  if (!tablesUsable_ || !s || !s->StepWidth || !s->StepHeight) return true;
  const int first = side ? FirstLowerRow : FirstUpperRow;
  // The page's rows all read before any is stored.
  TTypedBoxes typed(this);
  double w[6] = {}, h[6] = {};
  for (int r = 0; r < 6; ++r) {
    w[r] = typed.Number(Named("W", r + 1, side).c_str());
    h[r] = typed.Number(Named("Z", r + 1, side).c_str());
  }
  // A refusal in the last row must not leave the first five stored, hence two loops with this test
  // between them.
  if (typed.Refused()) return false;
  for (int r = 0; r < 6; ++r) {
    const int step = first + r;
    // Rows beyond the profile are the ones Table_To_Gadgets left blank, and they have no element
    // to go to.
    if (step < 1 || step > s->TotalBevels) continue;
    const int e = step + (side ? s->TotalBevels : 0);
    s->StepWidth[e] = w[r];
    s->StepHeight[e] = h[r];
  }
  return true;
}

// The upper page is stored before the lower one is read. If the upper page is refused the lower
// one is not looked at, and a false result means the caller must stop.
bool TExtrudeDialog::Tables_From_Gadgets() { return Table_From_Gadgets(0) && Table_From_Gadgets(1); }

void TExtrudeDialog::Upper_To_Gadgets() { Table_To_Gadgets(0); }
void TExtrudeDialog::Lower_To_Gadgets() { Table_To_Gadgets(1); }

void TExtrudeDialog::DoAction(int side, int row) {
  // Typed numbers go in first: the action works on the set, and the redraw afterwards would wipe
  // out whatever was still only text.
  if (!Table_From_Gadgets(side)) return;
  // The row counts from 0, so row 2 on a page that starts at step 7 is step 9.
  const int step = (side ? FirstLowerRow : FirstUpperRow) + row;
  if (tablesUsable_) Bevel_Row_Action(ed.EditedSet, side, side ? ed.InOutB : ed.InOutA, step);
  Table_To_Gadgets(side);
}

void TExtrudeDialog::Page(int side, int button) {
  // The null test has to come first, as the set is used below. The boxes are then stored, because
  // the same six rows are about to show other steps.
  if (!ed.EditedSet || !Take_Changed_Boxes(this) || !Table_From_Gadgets(side)) return;
  // A reference, so the new first step lands in the member for the side being paged while the
  // other profile keeps its page.
  int& first = side ? FirstLowerRow : FirstUpperRow;
  first = Bevel_Page(first, ed.EditedSet->TotalBevels, button);
  Table_To_Gadgets(side);
}

void TExtrudeDialog::Count_Step(int side, int up) {
  tag_IFF_EXTRUSION* s = ed.EditedSet;
  if (!s || !Take_Changed_Boxes(this)) return;
  // Refers to the count inside the set, so the stepped value is stored by the assignment below.
  int& count = side ? s->LowerCount : s->UpperCount;
  count = Bevel_Count_Step(count, s->TotalBevels, up);
  Show_Counts();
}

void TExtrudeDialog::Show_Counts() {
  const tag_IFF_EXTRUSION* s = ed.EditedSet;
  // Without a set all three boxes show 0, and the rules below allow 0 alone.
  const int total = s ? s->TotalBevels : 0;
  Find<TEdit>("UpperCount")->SetText(std::to_string(s ? s->UpperCount : 0).c_str());
  Find<TEdit>("LowerCount")->SetText(std::to_string(s ? s->LowerCount : 0).c_str());
  Find<TEdit>("TotalEdit")->SetText(std::to_string(total).c_str());
  // The steps used lie within the steps of each profile.
  Number_Box(this, "UpperCount", "the upper bevel steps used", Whole_From(0, std::max(total, 0)));
  Number_Box(this, "LowerCount", "the lower bevel steps used", Whole_From(0, std::max(total, 0)));
}

void TExtrudeDialog::TotalBevelsClick() {
  double total = 0;
  // A refused entry stops here and the profiles keep their length.
  if (Take_Typed(this, "TotalEdit", total)) Set_Total_Bevels(int(total));
}

// Gives both profiles a new number of steps. The rows are stored while the old length still holds,
// because the place of a lower step depends on it: step 3 is element 13 with 10 steps but 15 with
// 12.
void TExtrudeDialog::Set_Total_Bevels(int total) {
  TVexaBase& v = *vexa;
  tag_IFF_EXTRUSION* s = ed.EditedSet;
  if (!s) return;
  // The same number again needs no new arrays and leaves the pages where they are.
  if (total == s->TotalBevels) return;
  if (!Tables_From_Gadgets()) return;
  v.Extrude().aka_ReAllocInside_IFF_Extrude(s, total);
  // The arrays may have been replaced, so their usability is judged anew before the tables read
  // them.
  tablesUsable_ = s->StepWidth && s->StepHeight;
  Show_Counts();
  // The page shown may lie beyond the end of a shortened profile, so both go back to step 1.
  FirstUpperRow = FirstLowerRow = 1;
  Table_To_Gadgets(0);
  Table_To_Gadgets(1);
}

// Hands side and action to Extrude Special through ed and redraws the profile it changed. A copy
// touches both profiles, so for action 1 the other page is stored too, before the redraw replaces
// its text.
void TExtrudeDialog::Special(int side, int action) {
  if (!Table_From_Gadgets(side) || (action == 1 && !Table_From_Gadgets(1 - side))) return;
  ed.SpecialSide = side;
  ed.SpecialAction = action;
  vexa->Dialogs().Do_ExtCCDlg();
  // The dialog worked on the set itself; a copy changed the other profile.
  Table_To_Gadgets(action == 1 ? 1 - side : side);
}

void TExtrudeDialog::LayersComboChange() {
  tag_OBJECT_DATA* m = vexa->currentModel;
  // A table refused keeps the set it belongs to.
  if (!Tables_From_Gadgets()) return SetLayersIndex();
  TComboBox* layers = Find<TComboBox>("LayersCombo");
  const int i = layers->ItemIndex();
  if (i < 0) return;
  const std::string text = layers->Items()->Strings(i).str();
  // Both index and text are tested: a layer that is itself named "Default" stands further down and
  // is found by the loop.
  if (i == 0 && text == "Default") {
    m->currentExtrusionSettings = Default_Set(m);
  } else {
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (l->extrusion && text == l->name) {
        m->currentExtrusionSettings = l->extrusion;
        break;
      }
  }
  // Until this call the old set is still the edited one, which is why the boxes could be stored
  // into it above.
  ResetDisplay();
}

void TExtrudeDialog::Hide_Make_Controls() {
  for (const char* c : {"MakeCombo", "MakeAll", "Make1"}) Find<TControl>(c)->SetVisible(false);
}

void TExtrudeDialog::Make1Click() {
  TVexaBase& v = *vexa;
  TComboBox* make = Find<TComboBox>("MakeCombo");
  const int i = make->ItemIndex();
  if (i < 0) return;
  const std::string text = make->Items()->Strings(i).str();
  // The list holds names only, so the layer is found by its exact name; the walk ends at null when
  // there is none.
  tag_DXF_LAYER* layer = v.currentModel->firstLayer;
  while (layer && text != layer->name) layer = layer->next;
  if (layer && !layer->extrusion) {
    // The layer changes lists only once it has a set. If none could be made it stays among those
    // without one and can be tried again.
    if ((layer->extrusion = v.Extrude().aka_Make_New_Bevel_Set())) {
      Find<TComboBox>("LayersCombo")->Items()->Add(layer->name);
      make->Items()->Delete(i);
      // Deleting the item drops the selection, so the first remaining layer is chosen and
      // remembered for the next press.
      if (make->Items()->Count() > 0) make->SetItemIndex(0), listIndex[kMakeList] = 0;
    }
  }
  if (make->Items()->Count() == 0) Hide_Make_Controls();
}

void TExtrudeDialog::MakeAllClick() {
  TVexaBase& v = *vexa;
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next) {
    if (l->extrusion) continue;
    // The first set that cannot be made ends the loop; layers served before it keep theirs.
    if (!(l->extrusion = v.Extrude().aka_Make_New_Bevel_Set())) break;
    Find<TComboBox>("LayersCombo")->Items()->Add(l->name);
  }
  Find<TComboBox>("MakeCombo")->Items()->Clear();
  // The list is now empty, and -1 is the index that says so to Set_All_Radio_Buttons.
  listIndex[kMakeList] = -1;
  Hide_Make_Controls();
}

void TExtrudeDialog::SkipComboChange() {
  tag_OBJECT_DATA* m = vexa->currentModel;
  TComboBox* list = Find<TComboBox>("SkipCombo");
  const int i = list->ItemIndex();
  // Cleared first because the loop below runs only while no layer is set. That also makes the
  // first of several layers with the same name win.
  m->SkipLayer = nullptr;
  if (i < 0) return;
  const std::string text = list->Items()->Strings(i).str();
  for (tag_DXF_LAYER* l = m->firstLayer; l && !m->SkipLayer; l = l->next)
    if (text == l->name) m->SkipLayer = l;
}

void TExtrudeDialog::Show_Views(int which) {
  TVexaBase& v = *vexa;
  // The rows are stored before the dialog closes, since a refusal must keep it open with the text
  // still there.
  if (!Tables_From_Gadgets()) return;
  v.Edit().Show_Bevels_Outlines(which);
  v.Dialogs().Open_Special_Page(1);
  // Not a Cancel: the view shows what was set here, which stays set.
  SetModalResult(mrOk);
}

void TExtrudeDialog::LoadBevelsClick() {
  TVexaBase& v = *vexa;
  tag_IFF_EXTRUSION* s = ed.EditedSet;
  if (!s) return;
  // This path is shared with SaveBevelsClick, so loading and saving each start where the other
  // left off.
  char* remembered = v.Prefs().otherFolders[1];
  char drive[3] = {}, dir[256] = {}, name[256] = {}, ext[256] = {}, folder[260] = {};
  // Keeps drive and folder and drops the name. With nothing remembered, or a path that cannot be
  // split, folder stays empty.
  if (remembered[0] && my_fnsplit(remembered, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext))
    my_fnmerge(folder, sizeof folder, drive, dir, "", "");
  if (!v.Dialogs().Do_OpenFileDlg(0x1000 | 0x800, "Bevels File (*.bvl)|*.bvl|All Files (*.*)|*.*", 1, folder, remembered,
                        nullptr))
    return;
  const char* chosen = v.fileDlgName.c_str();
  // A path that does not fit the 260 characters ends here, before the set is touched.
  if (!chosen[0] || !my_strcpy(remembered, 260, chosen)) return;
  v.Extrude().Load_Bevel_File(remembered, s);
  // Loading can replace the arrays and change their length, so usability, counts and first steps
  // are all taken anew before the redraw.
  tablesUsable_ = s->StepWidth && s->StepHeight;
  Show_Counts();
  FirstUpperRow = FirstLowerRow = 1;
  Table_To_Gadgets(0);
  Table_To_Gadgets(1);
}

void TExtrudeDialog::SaveBevelsClick() {
  TVexaBase& v = *vexa;
  tag_IFF_EXTRUSION* s = ed.EditedSet;
  // The file is written from the set, so pending counts and both pages must be in it first; a
  // refused box means no file dialog.
  if (!s || !Take_Changed_Boxes(this) || !Tables_From_Gadgets()) return;
  char* remembered = v.Prefs().otherFolders[1];
  char drive[3] = {}, dir[256] = {}, name[256] = {}, ext[256] = {}, folder[260] = {};
  if (remembered[0]) my_fnsplit(remembered, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext);
  my_fnmerge(folder, sizeof folder, drive, dir, "", "");
  // Proposes the last name with the extension renewed: after "round.bvl" it is "round.bvl" again,
  // and with nothing remembered it is "test.bvl".
  const std::string proposed = std::string(name[0] ? name : "test") + ".bvl";
  if (!v.Dialogs().Do_SaveFileDlg(TDialogsPart::kSaveAskReplace, "Bevels File (*.bvl)|*.bvl|All Files (*.*)|*.*", 1,
                                  folder, proposed.c_str(), nullptr, ".bvl"))
    return;
  const std::string path = v.fileDlgName.c_str();
  if (path.empty()) return;
  if (!my_strcpy(remembered, 260, path.c_str())) return;
  v.Extrude().Save_Bevel_File(remembered, s);
}

namespace {
// The set an outline is extruded with: its layer's own, or the model's default when it has no
// layer or the layer has no set. Callers compare the result by address.
const tag_IFF_EXTRUSION* Set_Of(const tag_OBJECT_DATA* m, const tag_DXF_DATA* o) {
  return o->layer && o->layer->extrusion ? o->layer->extrusion : &m->extrusionSettings[0];
}

// The outlines that use `set` at most `width` wide (the smaller side of
// their box), and the narrowest one's width.
int Outlines_Narrower(const tag_OBJECT_DATA* m, const tag_IFF_EXTRUSION* set, double width, double* narrowest) {
  // Returns how many outlines count as narrow. The caller must start narrowest at HUGE_VAL,
  // because it is only ever lowered here.
  int narrow = 0;
  for (const tag_DXF_DATA* o = m->extrudeDXF; o; o = o->next) {
    // Left out are outlines that will be copied flat, those that use another set and those without
    // vertices.
    if ((m->Skip == 1 && o->layer == m->SkipLayer) || Set_Of(m, o) != set || o->vertexCount <= 0) continue;
    // The box starts inside out, so the first vertex sets all four sides.
    double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
    for (int i = 0; i < o->vertexCount; ++i)
      if (const tag_FVECTOR* p = Get_Vertex(o->vertexs, i))
        lo[0] = std::min(lo[0], p->x), hi[0] = std::max(hi[0], p->x), lo[1] = std::min(lo[1], p->y),
        hi[1] = std::max(hi[1], p->y);
    // An outline 12 wide and 3 deep counts as 3, the side on which opposite bevels would meet
    // first.
    const double w = std::min(hi[0] - lo[0], hi[1] - lo[1]);
    // An outline exactly as wide as the limit is counted too, since bevels from both sides then
    // meet in its middle.
    if (!(w > width)) ++narrow, *narrowest = std::min(*narrowest, w);
  }
  return narrow;
}

// The first lower step in use whose height rises, 1-based; 0 when none does.
int Lower_Step_Rising(const tag_IFF_EXTRUSION* s) {
  // With the lower bevels switched off their heights do not matter, so a rising step is reported
  // only while they are in use.
  if (!s || s->LowerBevels != 1 || !s->StepHeight) return 0;
  // The count is held to 0 through n, so n + k stays within the lower profile. With n 10, step 2
  // is element 12, and a height of 0.5 there returns 2.
  const int n = s->TotalBevels, L = std::clamp(s->LowerCount, 0, n);
  for (int k = 1; k <= L; ++k)
    if (s->StepHeight[n + k] > 0) return k;
  return 0;
}

// Whether every set the held outlines use makes a solid of them; when one
// does not, the user is told which and what it needs.
bool Bevels_Make_Solids(TVexaBase& v) {
  tag_OBJECT_DATA* m = v.currentModel;
  std::vector<const tag_IFF_EXTRUSION*> seen;
  for (const tag_DXF_DATA* o = m->extrudeDXF; o; o = o->next) {
    if (m->Skip == 1 && o->layer == m->SkipLayer) continue;  // copied flat
    const tag_IFF_EXTRUSION* set = Set_Of(m, o);
    // Many outlines can share a set, but each set is examined once, at the first outline that uses
    // it.
    if (std::find(seen.begin(), seen.end(), set) != seen.end()) continue;
    seen.push_back(set);
    // Any set other than the default came from the outline's layer, so the layer cannot be null
    // when its name is taken.
    const std::string name = set == &m->extrusionSettings[0] ? "Default" : o->layer->name;
    const TExtrude::Section section = TExtrude::Bevel_Section(set);
    // Stays empty while no objection is found. The tests run in a fixed order and the first that
    // applies supplies the message.
    std::string text;
    if (section == TExtrude::Section::kCrossed)
      text = "The bevels of \"" + name +
             "\" cross each other or a cap: the solid would overlap itself.\nChange the widths or heights of the steps.";
    else if (section == TExtrude::Section::kFlat)
      text = "The bevels of \"" + name + "\" give the solid no thickness.\nGive a step a height.";
    else if (const int up = Lower_Step_Rising(set); up > 0)
      text = "The lower bevels of \"" + name + "\" go down from the base: step " + std::to_string(up) +
             " has a height above 0, which would hollow the solid's underside.\nGive the lower steps heights of 0 "
             "or below.";
    // Bevels reaching past an outline's middle from both sides cross there,
    // or land on the far side and leave it as it was: a traced photograph's
    // regions are a pixel or two wide.
    const double reach = TExtrude::Bevel_Reach(set);
    double narrowest = HUGE_VAL;
    const int narrow = text.empty() && reach > 0 ? Outlines_Narrower(m, set, 2 * reach, &narrowest) : 0;
    if (narrow > 0) {
      char line[320];
      my_sprintf(line, sizeof line,
                 "The bevels of \"%s\" reach %.3f into the outline: %d of the outlines that use them are at most "
                 "twice that wide (the narrowest %.3f), and their bevels would cross.\nGive the steps less width, or "
                 "those outlines' layers sets of their own.",
                 name.c_str(), reach, narrow, narrowest);
      text = line;
    }
    if (text.empty()) continue;
    v.aka_MessageBox(text.c_str(), "Extrude Outlines", MB_OK | MB_ICONWARNING);
    // One message at a time: the remaining sets are examined when OK is pressed again.
    return false;
  }
  // An inset whose ring folds over itself (a notch narrower than the
  // bevels) leaves no cap that covers it once.
  TExtrude::TCapFold fold;
  // Needs the mould object; without one the folding test is left out and the sets count as
  // accepted.
  if (!tmold || !tmold->Bevel_Caps_Fold(&fold)) {
    // The error count is cleared on both ways out, and CancelClick does its recalculation only
    // when it is 0.
    v.errorCount = 0;
    return true;
  }
  v.errorCount = 0;
  // The fold may come without a layer, so the pointer is tested before its name is used, here and
  // in the message.
  const std::string name = fold.set == &m->extrusionSettings[0] || !fold.layer ? "Default" : fold.layer->name;
  char text[512];
  my_sprintf(text, sizeof text,
             "The %s bevels of \"%s\" fold the %s of an outline on layer \"%s\" near (%.3f, %.3f): %s.\nGive the "
             "steps less width, or that layer a set of its own.",
             fold.top ? "upper" : "lower", name.c_str(), fold.top ? "top" : "bottom",
             fold.layer ? fold.layer->name : "", fold.x, fold.y,
             fold.swept ? "its inset sweeps over the cap there and turns the bevel's faces over"
                        : "its inset crosses itself there and cannot be capped once");
  v.aka_MessageBox(text, "Extrude Outlines", MB_OK | MB_ICONWARNING);
  return false;
}
}  // namespace

// Stores all the boxes, checks the sets and then extrudes, in that order, because both the check
// and the extrusion work from the sets and not from the text. A failure in either of the first two
// leaves the dialog open.
void TExtrudeDialog::OKClick() {
  TVexaBase& v = *vexa;
  if (!Take_Changed_Boxes(this) || !Tables_From_Gadgets()) return;
  if (!Bevels_Make_Solids(v)) return;
  v.Dialogs().aka_UpdateWindow();
  v.Extrude().aka_Perform_Extrusion();
  // Marks the display lists as out of date now that the model has been extruded.
  v.currentModel->displayListsDirty = 1;
  v.SetCursor_WindowDefault();
  SetModalResult(mrOk);
}

void TExtrudeDialog::CancelClick() {
  TVexaBase& v = *vexa;
  // The model's extent, centre and viewpoint are worked out again only if no error has been
  // counted.
  if (v.errorCount == 0) {
    v.Geometry().Calculate_dwgDXF_Min_Max();
    v.Geometry().Set_objCenterPoint();
    v.Geometry().Set_viewpoint();
    v.Meshops().SetQuadFaceBlockFlag();
  }
  v.currentModel->displayListsDirty = 1;
  v.SetCursor_WindowDefault();
  SetModalResult(mrCancel);
}

int TExtrudeDialog::ContextSensitiveHelp(int message, HWND window) {
  int topic = Topic_For_Window(this, kExtrudeTopics, std::size(kExtrudeTopics), window);
  // A topic below 0 means the table had no match. The outer loop stops after the side on which a
  // box was found.
  for (int side = 0; side < 2 && topic < 0; ++side)
    for (int r = 0; r < 6; ++r) {
      // Widths and heights have one topic each, 404 and 405, whatever the row or side.
      if (Find<TWinControl>(Named("W", r + 1, side).c_str())->Handle() == window) topic = 404;
      if (Find<TWinControl>(Named("Z", r + 1, side).c_str())->Handle() == window) topic = 405;
    }
  if (topic > 0 && !vexa->customiseMode && message == WM_LBUTTONUP) DoContextSensitiveHelp(topic);
  return topic;
}

void TExtrudeDialog::DoContextSensitiveHelp(int topic) {
  if (!vexa->helpMode) return;
  vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  Set_All_Radio_Buttons();
}

// ================================ Extrude Special ================================

namespace {
const char* const kSpecialVerbs[6] = {"Clear", "Copy", "Flip", "Invert", "Multiply", "Divide"};

// Builds the heading from side, action and type. A copy names the profile that is written to, so
// side 1, action 1, type 2 reads "Copy to Upper Heights". Flip ignores the type, and multiply and
// divide share the word "Factor".
std::string Special_Title(int side, int action, int type) {
  static const char* const kWhat[3] = {"Bevels", "Widths", "Heights"};
  const char* own = side ? "Lower" : "Upper";
  const char* other = side ? "Upper" : "Lower";
  // A type outside 0 to 2 is shown as 0, which keeps the index inside the table.
  const char* what = kWhat[type >= 0 && type <= 2 ? type : 0];
  switch (action) {
    case 0: return std::string("Clear ") + own + " " + what;
    case 1: return std::string("Copy to ") + other + " " + what;
    case 2: return std::string("Flip ") + own + " Bevels";
    case 3: return std::string("Invert ") + own + " " + what;
    default: return std::string("Factor ") + own + " " + what;
  }
}
}  // namespace

TExtCCDialog::TExtCCDialog(TComponent* owner) : TVexaDialog<IExtCCDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("ExtCCDialog");
  SetCaption("Extrude Special");
  SetBorderIcons(0);
  SetBounds(0, 0, 401, 164);
  // To2 has two uses, the target step of a copy or the factor; its caption, text and rule are
  // settled in Form_Setup.
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 401, 164},
      {ckLabel, "Title", "", "", "MasterPanel", 8, 8, 385, 18},
      {ckSpeedButton, "All", "", "Do it on every step", "MasterPanel", 8, 36, 120, 25},
      {ckSpeedButton, "Range", "", "Do it on the steps from .. to", "MasterPanel", 8, 68, 120, 25},
      {ckLabel, "FromLabel", "From", "", "MasterPanel", 144, 42, 40, 16},
      {ckEdit, "From1", "", "First step", "MasterPanel", 186, 38, 60, 21},
      {ckLabel, "To1Label", "to", "", "MasterPanel", 256, 42, 24, 16},
      {ckEdit, "To1", "", "Last step", "MasterPanel", 282, 38, 60, 21},
      {ckLabel, "ToLabel", "To", "", "MasterPanel", 144, 72, 40, 16},
      {ckEdit, "To2", "", "", "MasterPanel", 186, 68, 100, 21},
      {ckPanel, "ButtonPanel", "", "", "MasterPanel", 8, 112, 385, 44},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "ButtonPanel", 204, 7, 40, 30},
      {ckSpeedButton, "Help", "", "", "ButtonPanel", 250, 7, 50, 30},
      {ckSpeedButton, "Cancel", "", "Close without changing the steps", "ButtonPanel", 306, 7, 60, 30},
  });
  // Both buttons run DoAction and differ only in the flag: 1 for every step, 0 for the typed
  // range.
  for (auto [name, whole] : {std::pair{"All", 1}, std::pair{"Range", 0}})
    Find<TSpeedButton>(name)->OnClick = [this, v, whole = whole](TObject*) {
      if (!Help_Takes_Click(*v, kTopicExtrudeAllOrRange)) DoAction(whole);
    };
  Find<TSpeedButton>("Cancel")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicCancel)) SetModalResult(mrCancel);
  };
  Find<TSpeedButton>("Help")->OnClick = [v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicHelp)) v->Ui().MainForm_DoHelpContext(698);
  };
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  // No callback is needed, as this dialog has no check boxes, radio buttons or lists to put back.
  Wire_Context_Help(this, *v, nullptr);
  Form_Setup();
}

void TExtCCDialog::Form_Setup() {
  TVexaBase& v = *vexa;
  // Side and action come from Special through ed and are held to valid values, because the action
  // indexes the verb table.
  const int side = ed.SpecialSide ? 1 : 0, action = std::clamp(ed.SpecialAction, 0, 5);
  const int n = ed.EditedSet ? ed.EditedSet->TotalBevels : 1;
  // Brings a remembered step into 1 to n, since the set may have become shorter: with 10 steps, 0
  // becomes 1 and 14 becomes 10. std::clamp could not stand in here, as its bounds would be
  // reversed when n is 0.
  auto within = [n](int k) { return k < 1 ? 1 : k > n ? n : k; };
  const int from = within(side ? ed.FromB : ed.FromA), to = within(side ? ed.ToB : ed.ToA);
  const int target = within(side ? ed.TargetB : ed.TargetA);
  ed.SpecialResult = 1;
  v.errorCount = 0;
  v.viewAbort = 0;
  Find<TLabel>("Title")->SetCaption(Special_Title(side, action, side ? ed.TypeB : ed.TypeA).c_str());
  Find<TSpeedButton>("All")->SetCaption((std::string(kSpecialVerbs[action]) + " All").c_str());
  Find<TSpeedButton>("Range")->SetCaption((std::string(kSpecialVerbs[action]) + " Range").c_str());
  Find<TEdit>("From1")->SetText(std::to_string(from).c_str());
  Find<TEdit>("To1")->SetText(std::to_string(to).c_str());
  const bool copy = action == 1, factor = action >= 4;
  Find<TLabel>("ToLabel")->SetCaption(copy ? "To" : "Factor");
  if (copy) Find<TEdit>("To2")->SetText(std::to_string(target).c_str());
  if (factor)
    Find<TEdit>("To2")->SetText(
        v.FormatShowFloat(v.set.look.dropZerosDisplay, 6, side ? ed.FactorB : ed.FactorA).c_str());
  // Clear, flip and invert need neither a target nor a factor, so the box and its label are
  // hidden.
  for (const char* c : {"ToLabel", "To2"}) Find<TControl>(c)->SetVisible(copy || factor);
  Number_Box(this, "From1", "the first step", Whole_From(1, std::max(n, 1)));
  Number_Box(this, "To1", "the last step", Whole_From(1, std::max(n, 1)));
  // The same box gets the rule for its present use: a step within the profile for a copy, any
  // number for a factor.
  if (copy) Number_Box(this, "To2", "the step to copy to", Whole_From(1, std::max(n, 1)));
  if (factor) Number_Box(this, "To2", "the factor", Any_Number());
  Number_Boxes_Confirm_With(this, "Range");
  if (v.dialogFont) Font()->SetName(v.dialogFont->name);
  for (const char* b : {"Help", "Cancel", "ContextHelp"}) Find<TSpeedButton>(b)->SetFlat(!v.set.look.imageButtonEdges);
  for (const char* b : {"All", "Range"}) Find<TSpeedButton>(b)->SetFlat(!v.set.look.textButtonEdges);
}

void TExtCCDialog::DoAction(int whole) {
  const int side = ed.SpecialSide ? 1 : 0;
  TTypedBoxes typed(this);
  // "All" needs no range.
  const int from = whole ? 0 : typed.Whole("From1"), to = whole ? 0 : typed.Whole("To1");
  // Target and factor start from the remembered values, so an action that does not read the box
  // still passes them on unchanged.
  int target = side ? ed.TargetB : ed.TargetA;
  double factor = side ? ed.FactorB : ed.FactorA;
  if (ed.SpecialAction == 1) target = typed.Whole("To2");
  if (ed.SpecialAction >= 4) factor = typed.Number("To2");
  // Nothing has been applied yet, so a refused box leaves the set untouched and the dialog open.
  if (typed.Refused()) return;
  // Side and action are not arguments; Special left them in ed. The change is made before the
  // dialog closes, so that Special redraws the new numbers.
  Extrude_Special_Apply(whole, from, to, target, factor);
  SetModalResult(mrOk);
}

int TExtCCDialog::ContextSensitiveHelp(int message, HWND window) {
  int topic = -1;
  for (const char* e : {"From1", "To1", "To2"})
    if (Find<TWinControl>(e)->Handle() == window) topic = 909;
  if (topic > 0 && message == WM_LBUTTONUP && vexa->helpMode && !vexa->customiseMode)
    vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  return topic;
}
