/*
 * Lays out the window and ties its controls straight to the shared settings, so a change to By
 * Color or Release counts at once and there is nothing to confirm. The list and header dialogs
 * learn what to show from selectKind, which is set just before they open and zeroed afterwards.
 * Form_Setup fills the controls and hides selection buttons that would have nothing to list.
 * Set_All_Radio_Buttons copies the settings back into the controls, which also undoes a click made
 * in help mode. Save leaves the window open, while Convert and Clear can close it.
 */
#include "formats/dxf/forms/dxf2dxf_dialog.h"

#include <iterator>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "formats/dxf/dxf_settings.h"
#include "formats/kit/output_settings.h"
#include "io/forms/form_common.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "model/keep_values.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/form_fit.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

namespace {
// The message box result for Yes, the same number as the Windows constant IDYES.
constexpr int kAnswerYes = 6;
// List dialog kinds of the selection modes.
constexpr int kSelectLayers = 4, kSelectBlocks = 5, kSelectLineTypes = 6, kSelectStyles = 7, kSelectHeader = 8,
              kDivideLayers = 9;

// The position in this list is what dxfRelease stores: picking "Release 11+" stores 2. Reordering
// the labels or inserting one would change the meaning of stored settings.
const char* const kReleaseLabels[] = {"Release 10 (FLATLAND = 1)", "Release 10 (FLATLAND = 0)", "Release 11+"};
// These are control names, not captions: "Write" is the button that reads Save. They must match
// the names given to BuildControls, since the font and edge loops look the buttons up by them.
const char* const kCommandButtons[] = {"SetOutput",    "SetHeader",    "SelectLineTypes", "SelectStyles", "SelectLayers",
                                       "SelectBlocks", "DivideLayers", "Write",           "Convert",      "Clear"};
// Help topics for the two controls that are not buttons. The buttons carry their topic in the
// click handler instead.
const TFormTopic kDxfToDxfTopics[] = {{"ByColor", 319}, {"Release", 327}};

// Whether a list of the kind has any item in the work area.
bool Has_Items(const tag_OBJECT_DATA* m, int mode) {
  switch (mode) {
    case kSelectLayers: return m->layerCount > 0;
    case kSelectBlocks: return m->blockCount > 0;
    case kSelectLineTypes: return m->lineTypeCount > 0;
    case kSelectStyles: return m->styleCount > 0;
    // Dividing needs layers and also color layers. A kind not listed here counts as empty, so
    // ShowLists would do nothing for it.
    case kDivideLayers: return m->layerCount > 0 && m->colorLayerCount > 0;
    default: return false;
  }
}
}  // namespace

IVexaForm* Make_Dxf2Dxf_Form(int) { return new TDxf2DxfDialog(Application); }

void Register_Dxf2Dxf_Form() {
  RegisterDialogForm("Dxf2DxfDlg", Make_Dxf2Dxf_Form);
}

// The controls must exist before the first Find, and the handlers are bound before Form_Setup
// fills in the values at the end.
TDxf2DxfDialog::TDxf2DxfDialog(TComponent* owner) : TVexaDialog<IDxf2DxfDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("Dxf2DxfDialog");
  SetCaption("DXF To DXF Output");
  SetBorderIcons(0);
  SetAutoScroll(true);
  ShowHint = true;
  SetBounds(0, 0, 326, 487);
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 326, 487},
      {ckGroupBox, "ImportFile", "Import File", "", "MasterPanel", 8, 8, 310, 80},
      {ckLabel, "PathLabel", "Path:", "", "ImportFile", 8, 18, 40, 16},
      {ckLabel, "NameLable", "Name:", "", "ImportFile", 8, 36, 40, 16},
      {ckLabel, "TypeLabel", "Type:", "", "ImportFile", 8, 54, 40, 16},
      {ckLabel, "Path", "", "", "ImportFile", 52, 18, 250, 16},
      {ckLabel, "Name", "", "", "ImportFile", 52, 36, 250, 16},
      {ckLabel, "Type", "", "", "ImportFile", 52, 54, 250, 16},
      {ckPanel, "Panel1", "", "", "MasterPanel", 8, 94, 310, 340},
      {ckSpeedButton, "SetOutput", "Set Output", "", "Panel1", 8, 8, 180, 30},
      {ckSpeedButton, "SetHeader", "Set Header", "", "Panel1", 8, 42, 180, 30},
      {ckSpeedButton, "SelectLineTypes", "Select Line Types", "", "Panel1", 8, 76, 180, 30},
      {ckSpeedButton, "SelectStyles", "Select Styles", "", "Panel1", 8, 110, 180, 30},
      {ckSpeedButton, "SelectLayers", "Select Layers", "", "Panel1", 8, 144, 180, 30},
      {ckSpeedButton, "SelectBlocks", "Select Blocks", "", "Panel1", 8, 178, 180, 30},
      {ckSpeedButton, "DivideLayers", "Divide Layers", "", "Panel1", 8, 212, 180, 30},
      {ckCheckBox, "ByColor", "By Color", "", "Panel1", 200, 218, 100, 17},
      {ckComboBox, "Release", "", "", "Panel1", 8, 252, 292, 21},
      {ckSpeedButton, "Write", "Save", "", "Panel1", 8, 290, 92, 30},
      {ckSpeedButton, "Convert", "Convert", "Convert to a 3D object and close the dialog box", "Panel1", 108, 290, 92, 30},
      {ckSpeedButton, "Clear", "Clear", "Clear memory and close the dialog box", "Panel1", 208, 290, 92, 30},
      {ckSpeedButton, "Help", "", "", "MasterPanel", 110, 442, 60, 32},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "MasterPanel", 178, 442, 40, 32},
  });
  for (const char* b : kCommandButtons) Find<TControl>(b)->Font()->SetStyle(fsBold);
  // Wraps a button's action with two modes: in help mode the click shows the topic, and in
  // customise mode it does nothing. The handler captures `act` by value because it outlives this
  // constructor.
  auto action = [this, v](const char* name, int topic, auto act) {
    Find<TSpeedButton>(name)->OnClick = [this, v, topic, act](TObject*) {
      if (v->helpMode) return DoContextSensitiveHelp(topic);
      if (!v->customiseMode) act();
    };
  };
  action("SetOutput", 326, [v] { v->Dialogs().Do_DxfOutDlg(); });
  // The header dialog is opened directly and not through ShowLists, as its kind has no entry in
  // Has_Items. selectKind must go back to 0 once the dialog returns.
  action("SetHeader", 323, [v] {
    v->Model().selectKind = kSelectHeader;
    v->Dialogs().Do_DxfHeaderDlg();
    v->Model().selectKind = 0;
  });
  action("SelectLineTypes", 325, [this] { ShowLists(kSelectLineTypes); });
  action("SelectStyles", 328, [this] { ShowLists(kSelectStyles); });
  action("SelectLayers", 324, [this] { ShowLists(kSelectLayers); });
  action("SelectBlocks", 318, [this] { ShowLists(kSelectBlocks); });
  action("DivideLayers", 322, [this, v] {
    ShowLists(kDivideLayers);
    // The list dialog may leave no color layers. The button is then hidden at once, since the
    // visibility set by Form_Setup is not worked out again while the window stays open.
    if (v->currentModel->colorLayerCount <= 0) Find<TControl>("DivideLayers")->Hide();
  });
  action("Write", 329, [this] { WriteClick(); });
  action("Convert", 321, [this] { ConvertClick(); });
  action("Clear", 320, [this] { ClearClick(); });
  action("Help", kTopicHelp, [v] { v->Ui().MainForm_DoHelpContext(694); });
  TCheckBox* byColor = Find<TCheckBox>("ByColor");
  // In help mode the box itself still flips, but the setting does not follow, so
  // Set_All_Radio_Buttons can put the box back.
  byColor->OnClick = [v, byColor](TObject*) {
    if (!v->helpMode) v->set.dxf.layersByColor = byColor->Checked() ? 1 : 0;
  };
  TComboBox* release = Find<TComboBox>("Release");
  release->OnChange = [this, v, release](TObject*) {
    // A choice made in help mode is undone.
    if (v->helpMode) return Set_All_Radio_Buttons();
    // An index of -1 means no line is chosen and must not reach dxfRelease.
    if (release->ItemIndex() >= 0) v->set.out.dxfRelease = release->ItemIndex();
  };
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  // A group of its own plus AllowAllUp makes the button a toggle: it stays down when clicked and
  // comes up again on the next click.
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, [this] { Set_All_Radio_Buttons(); });
  OnCloseQuery = [](TObject*, bool& canClose) { canClose = true; };
  Keep_Form_On_Monitor(this, &monitorData, &designHeight, &designWidth);
  Form_Setup();
}

// Runs at the end of the constructor. It also clears errorCount and viewAbort, so an earlier
// failure or abort does not carry over into this dialog's work.
void TDxf2DxfDialog::Form_Setup() {
  TVexaBase* v = vexa;
  const tag_OBJECT_DATA* m = v->currentModel;
  TComboBox* release = Find<TComboBox>("Release");
  // Emptied first, so that calling this again would not list the releases twice.
  release->Items()->Clear();
  for (const char* label : kReleaseLabels) release->Items()->Add(label);
  release->SetItemIndex(-1);
  v->errorCount = 0;
  v->viewAbort = 0;
  Find<TControl>("Path")->SetCaption(v->inputFolder);
  Find<TControl>("Name")->SetCaption(v->inputFileName);
  Find<TControl>("Type")->SetCaption(v->inputFormatLabel);
  Find<TControl>("SelectLineTypes")->SetVisible(Has_Items(m, kSelectLineTypes));
  Find<TControl>("SelectStyles")->SetVisible(Has_Items(m, kSelectStyles));
  Find<TControl>("SelectLayers")->SetVisible(Has_Items(m, kSelectLayers));
  Find<TControl>("SelectBlocks")->SetVisible(Has_Items(m, kSelectBlocks));
  Find<TControl>("DivideLayers")->SetVisible(Has_Items(m, kDivideLayers));
  Set_All_Radio_Buttons();
  if (v->dialogFont) Font()->SetName(v->dialogFont->name);
  if (v->accentUnderlineFont)
    for (const char* b : kCommandButtons) Find<TControl>(b)->Font()->SetName(v->accentUnderlineFont->name);
  for (const char* b : {"Help", "ContextHelp"}) Find<TSpeedButton>(b)->SetFlat(!v->set.look.imageButtonEdges);
  for (const char* b : kCommandButtons) Find<TSpeedButton>(b)->SetFlat(!v->set.look.textButtonEdges);
  // Taken last, once fonts and controls are in place, as the size the form was designed with.
  designHeight = Height();
  designWidth = Width();
}

void TDxf2DxfDialog::Set_All_Radio_Buttons() {
  TVexaBase* v = vexa;
  Find<TCheckBox>("ByColor")->SetChecked(v->set.dxf.layersByColor != 0);
  const int release = v->set.out.dxfRelease;
  // A stored release outside the list, such as 3 with three labels, shows as no choice. The
  // setting itself is left as it is until the user picks a line.
  Find<TComboBox>("Release")->SetItemIndex(release >= 0 && release < int(std::size(kReleaseLabels)) ? release : -1);
}

// Do_LayersDlg takes no argument, so the kind travels in selectKind. An empty list is not opened
// at all.
void TDxf2DxfDialog::ShowLists(int mode) {
  TVexaBase* v = vexa;
  if (!Has_Items(v->currentModel, mode)) return;
  v->Model().selectKind = mode;
  v->Dialogs().Do_LayersDlg();
  v->Model().selectKind = 0;
}

void TDxf2DxfDialog::WriteClick() {
  TVexaBase* v = vexa;
  // The kept drawing is always saved as DXF; the user's output type stays.
  TKeepValues kept;
  // `kept` must live until the save returns, because the save reads outputType from the shared
  // settings.
  kept.Set(v->set.out.outputType, kOutDxf);
  v->Io().Do_Save_Other_Files();
}

// Answering anything but Yes leaves the window open with nothing changed. After Yes, the window is
// hidden before the conversion starts and then closed with mrOk.
void TDxf2DxfDialog::ConvertClick() {
  TVexaBase* v = vexa;
  if (v->aka_MessageBox("Convert DXF data to 3D object?", "Convert DXF", MB_YESNO | MB_ICONQUESTION) != kAnswerYes)
    return;
  Hide();
  v->Dialogs().aka_UpdateWindow();
  my_strcpy(v->inputFormatLabel, sizeof v->inputFormatLabel, "DXF");
  v->Model().Convert_Special_DXF();
  SetModalResult(mrOk);
}

void TDxf2DxfDialog::ClearClick() {
  TVexaBase* v = vexa;
  v->Model().CmClearObject();
  // Closes just when the drawing is really gone. If firstDXF is still set after the clear call,
  // the window stays open.
  if (!v->currentModel->firstDXF) SetModalResult(mrOk);
}

// Returns the topic for the window in any case, but shows the help only when the left button is
// released and customise mode is off. The test for help mode is in DoContextSensitiveHelp.
int TDxf2DxfDialog::ContextSensitiveHelp(int message, HWND window) {
  const int topic = Topic_For_Window(this, kDxfToDxfTopics, std::size(kDxfToDxfTopics), window);
  if (topic > 0 && !vexa->customiseMode && message == WM_LBUTTONUP) DoContextSensitiveHelp(topic);
  return topic;
}

void TDxf2DxfDialog::DoContextSensitiveHelp(int topic) {
  TVexaBase* v = vexa;
  if (!v->helpMode) return;
  v->Ui().MainForm_DoContextSensitiveHelp(topic);
  // The click that asked for help may also have changed By Color or Release on screen, so both are
  // set again from the settings.
  Set_All_Radio_Buttons();
}
