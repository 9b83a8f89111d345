/*
 * Builds the DXF output form and ties its controls to the shared settings in vexa. Controls are
 * found by name, so the constructor creates them all before it wires handlers, then Form_Setup
 * fills them. Clicks on check boxes write into the settings directly, while OKClick checks the
 * typed precision and stores it with the font names. Set_All_Radio_Buttons goes the other way,
 * from settings to controls, and runs at setup and again after help has been shown, so the form
 * matches what is stored.
 */
#include "formats/dxf/forms/dxfout_dialog.h"

#include <iterator>
#include <string>

#include "app/vexabase.h"
#include "formats/dxf/dxf_settings.h"
#include "formats/kit/output_settings.h"
#include "io/forms/form_common.h"
#include "model/mystring.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

namespace {
// The five kept entity kinds: box, bit.
struct TKindBox {
  // Must equal the name of a check box built in the constructor, since Find looks it up by this
  // text.
  const char* name;
  const char* caption;
  // One distinct power of two per kind, so the kinds combine in a single mask: 5 keeps Shape (1)
  // and Attdef (4).
  int bit;
};
const TKindBox kKinds[] = {{"Shape", "Output Entity: SHAPE", 1},
                           {"Text", "Output Entity: TEXT", 2},
                           {"Attdef", "Output Entity: ATTDEF", 4},
                           {"Attrib", "Output Entity: ATTRIB", 8},
                           {"Dimension", "Output Entity: DIMENSION", 16}};

// Yields a function that returns the address of a setting, so one table can serve settings in
// different parts of TVexaBase.
#define S(name) [](TVexaBase& v) { return &v.name; }
// Each row gives a button, its panel, the value it stands for, its help topic and its setting.
// Rows of one group share a panel and a setting and differ in the value.
const TFormRadio kChoices[] = {
    {"OutputPolyface", "Output As Polyface", "", "Panel3", 0, 341, S(set.out.dxfFaceEntity)},
    {"Output3DFace", "Output As 3D Face", "", "Panel3", 1, 341, S(set.out.dxfFaceEntity)},
    {"OutputE", "Output Entites Section Only", "", "Panel4", 0, 345, S(set.dxf.dxfSections)},
    {"OutputTBE", "Output Tables, Blocks and Entites", "", "Panel4", 1, 345, S(set.dxf.dxfSections)},
    {"OutputHTBE", "Output Header, Tables, Blocks and Entities", "", "Panel4", 2, 345, S(set.dxf.dxfSections)},
    {"OutputCRLF", "Carriage Return and Line Feed (MS-DOS)", "", "Panel5", 0, 343, S(set.dxf.dxfLineEnd)},
    {"OutputLF", "Line Feed                                          (Amiga)", "", "Panel5", 1, 343, S(set.dxf.dxfLineEnd)},
    {"OutputCR", "Carriage Return                              (Macintosh)", "", "Panel5", 2, 343, S(set.dxf.dxfLineEnd)},
};
#undef S

// Help topics of the controls that are not in kChoices; the radio buttons carry theirs in their
// own rows.
const TFormTopic kTopics[] = {
    {"Precision", 344}, {"Shape", 340},       {"Text", 340},        {"Attdef", 340}, {"Attrib", 340},
    {"Dimension", 340}, {"Replace", 342},     {"PrimaryFont", 342}, {"BigFont", 342},
};
}  // namespace

IVexaForm* Make_DxfOut_Form(int) { return new TDxfOutDialog(Application); }

void Register_DxfOut_Form() {
  RegisterDialogForm("DxfOutDlg", Make_DxfOut_Form);
}

// The order matters: panels before the radio rows placed on them, all controls before their
// handlers, and Form_Setup last.
TDxfOutDialog::TDxfOutDialog(TComponent* owner) : TVexaDialog<IDxfOutDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("DxfOutDialog");
  SetCaption("DXF Output");
  SetBorderIcons(0);
  SetBounds(0, 0, 576, 337);
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 576, 337},
      {ckPanel, "Panel6", "", "", "MasterPanel", 8, 8, 560, 32},
      {ckLabel, "Label1", "Decimal Places of Accuracy ( 0 to 15)", "", "Panel6", 8, 8, 260, 16},
      {ckEdit, "Precision", "", "", "Panel6", 280, 5, 60, 21},
      {ckPanel, "Panel1", "", "", "MasterPanel", 8, 46, 272, 118},
      {ckCheckBox, "Shape", "Output Entity: SHAPE", "", "Panel1", 8, 8, 250, 17},
      {ckCheckBox, "Text", "Output Entity: TEXT", "", "Panel1", 8, 29, 250, 17},
      {ckCheckBox, "Attdef", "Output Entity: ATTDEF", "", "Panel1", 8, 50, 250, 17},
      {ckCheckBox, "Attrib", "Output Entity: ATTRIB", "", "Panel1", 8, 71, 250, 17},
      {ckCheckBox, "Dimension", "Output Entity: DIMENSION", "", "Panel1", 8, 92, 250, 17},
      {ckPanel, "Panel2", "", "", "MasterPanel", 288, 46, 280, 118},
      {ckCheckBox, "Replace", "Replace Font File Names", "", "Panel2", 8, 8, 250, 17},
      {ckLabel, "PrimaryFontLabel", "Primary Font", "", "Panel2", 8, 40, 90, 16},
      {ckEdit, "PrimaryFont", "", "", "Panel2", 100, 37, 170, 21},
      {ckLabel, "BigFontLabel", "Big Font", "", "Panel2", 8, 72, 90, 16},
      {ckEdit, "BigFont", "", "", "Panel2", 100, 69, 170, 21},
      {ckPanel, "Panel3", "", "", "MasterPanel", 8, 170, 272, 66},
      {ckPanel, "Panel4", "", "", "MasterPanel", 288, 170, 280, 86},
      {ckPanel, "Panel5", "", "", "MasterPanel", 8, 240, 272, 86},
      {ckPanel, "OkPanel", "", "", "MasterPanel", 288, 262, 280, 64},
      {ckSpeedButton, "OK", "OK", "", "OkPanel", 20, 14, 60, 32},
      {ckSpeedButton, "Help", "", "", "OkPanel", 100, 14, 60, 32},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "OkPanel", 180, 14, 40, 32},
  });
  Make_Radio_Rows(this, kChoices, std::size(kChoices), *v);
  for (const TFormRadio& r : kChoices) Find<TControl>(r.name)->SetWidth(260);
  for (const TKindBox& k : kKinds) {
    TCheckBox* box = Find<TCheckBox>(k.name);
    // Box and bit are captured by value because the handler runs long after this loop has ended.
    box->OnClick = [v, box, bit = k.bit](TObject*) {
      // In help mode a click only asks for help, so the setting stays as it was.
      if (v->helpMode) return;
      // Changes this kind's bit alone: with 5 stored, clearing Shape gives 5 & ~1 = 4, and
      // checking Text then gives 4 | 2 = 6.
      v->set.dxf.dxfEntityKinds = box->Checked() ? v->set.dxf.dxfEntityKinds | bit : v->set.dxf.dxfEntityKinds & ~bit;
    };
  }
  TCheckBox* replace = Find<TCheckBox>("Replace");
  replace->OnClick = [v, replace](TObject*) {
    if (!v->helpMode) v->set.dxf.dxfReplace = replace->Checked() ? 1 : 0;
  };
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  // The callback sets the buttons back from the settings, as a click made for help can change a
  // button's look without storing anything.
  Wire_Context_Help(this, *v, [this] { Set_All_Radio_Buttons(); });
  Find<TSpeedButton>("OK")->OnClick = [this](TObject*) { OKClick(); };
  // Help mode comes first and explains this button itself; customise mode ignores the click;
  // otherwise the form's help page opens.
  Find<TSpeedButton>("Help")->OnClick = [this, v](TObject*) {
    if (v->helpMode) return DoContextSensitiveHelp(kTopicHelp);
    if (!v->customiseMode) v->Ui().MainForm_DoHelpContext(696);
  };
  // Esc and the close box end the dialog as Cancel would: nothing is taken.
  // The label promises 0 to 15; more would not fit the writers' number lines.
  Number_Box(this, "Precision", "the vertex precision", Whole_From(0, 15));
  for (const char* font : {"PrimaryFont", "BigFont"}) Text_Box(this, font);
  Form_Setup();
}

// Starts with the shared error count and abort flag at zero, then loads every control from the
// settings.
void TDxfOutDialog::Form_Setup() {
  TVexaBase* v = vexa;
  v->errorCount = 0;
  v->viewAbort = 0;
  Find<TEdit>("Precision")->SetText(std::to_string(v->set.out.vertOutPrecision).c_str());
  Find<TEdit>("PrimaryFont")->SetText(v->dxfPrimaryFont);
  Find<TEdit>("BigFont")->SetText(v->dxfBigFont);
  Set_All_Radio_Buttons();
  if (v->dialogFont) Font()->SetName(v->dialogFont->name);
  for (const char* b : {"OK", "Help", "ContextHelp"}) Find<TSpeedButton>(b)->SetFlat(!v->set.look.imageButtonEdges);
}

// Shows the stored settings and discards any button state that was not stored.
void TDxfOutDialog::Set_All_Radio_Buttons() {
  TVexaBase* v = vexa;
  Find<TRadioButton>(v->set.out.dxfFaceEntity ? "Output3DFace" : "OutputPolyface")->SetChecked(true);
  // Any value other than 0 or 1 shows as OutputCR.
  Find<TRadioButton>(v->set.dxf.dxfLineEnd == 0 ? "OutputCRLF" : v->set.dxf.dxfLineEnd == 1 ? "OutputLF" : "OutputCR")->SetChecked(true);
  // A sections value outside the three leaves the buttons as they are.
  static const char* const kSections[3] = {"OutputE", "OutputTBE", "OutputHTBE"};
  if (v->set.dxf.dxfSections >= 0 && v->set.dxf.dxfSections < 3) Find<TRadioButton>(kSections[v->set.dxf.dxfSections])->SetChecked(true);
  // Read once before the loop, so every box is set from the same mask even if a handler stores
  // while the loop runs.
  const int kinds = v->set.dxf.dxfEntityKinds;
  for (const TKindBox& k : kKinds) Find<TCheckBox>(k.name)->SetChecked((kinds & k.bit) != 0);
  Find<TCheckBox>("Replace")->SetChecked(v->set.dxf.dxfReplace != 0);
}

// Help mode and customise mode both return before anything is read, so the dialog stays open in
// either.
void TDxfOutDialog::OKClick() {
  TVexaBase* v = vexa;
  if (v->helpMode) return DoContextSensitiveHelp(kTopicOk);
  if (v->customiseMode) return;
  TTypedBoxes typed(this);
  const int decimals = typed.Whole("Precision");
  // A refused number ends the click before the first store: precision and both font names keep
  // their old values and the dialog stays open.
  if (typed.Refused()) return;
  v->set.out.vertOutPrecision = decimals;
  // A name too long for its buffer is dropped and the old one stays.
  my_strcpy_VCL(v->dxfPrimaryFont, sizeof v->dxfPrimaryFont, Find<TEdit>("PrimaryFont")->Text());
  my_strcpy_VCL(v->dxfBigFont, sizeof v->dxfBigFont, Find<TEdit>("BigFont")->Text());
  SetModalResult(mrOk);
}

// Returns the topic of the control under the window, and shows it only when the left button is
// released outside customise mode.
int TDxfOutDialog::ContextSensitiveHelp(int message, HWND window) {
  int topic = Topic_For_Window(this, kTopics, std::size(kTopics), window);
  // Receives the topic found so far, so a window that is no radio button can keep its result from
  // kTopics.
  topic = Row_Topic(this, kChoices, std::size(kChoices), window, topic);
  if (topic > 0 && !vexa->customiseMode && message == WM_LBUTTONUP) DoContextSensitiveHelp(topic);
  return topic;
}

void TDxfOutDialog::DoContextSensitiveHelp(int topic) {
  TVexaBase* v = vexa;
  // ContextSensitiveHelp calls this for ordinary clicks too, so outside help mode it must do
  // nothing.
  if (!v->helpMode) return;
  v->Ui().MainForm_DoContextSensitiveHelp(topic);
  Set_All_Radio_Buttons();
}
