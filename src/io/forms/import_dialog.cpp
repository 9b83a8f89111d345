/*
 * Builds the page of import options from tables and ties its controls to the core's settings. A
 * check box or radio button stores its value when clicked, the two number boxes go through
 * Take_Numbers before a read, and the action buttons run commands of the commands part. In the
 * other direction ResetGadgets writes the settings back into the controls, which FormShow does at
 * each showing. The page is hidden rather than destroyed, so FormShow and not the constructor is
 * the place for anything that must be fresh each time. Many handlers test help mode first, so that
 * a click there explains a control without changing a setting.
 */
#include "io/forms/import_dialog.h"

#include <functional>
#include <iterator>
#include <map>
#include <new>
#include <string>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "formats/collada/collada_settings.h"
#include "formats/dxf/dxf_settings.h"
#include "formats/kit/output_settings.h"
#include "formats/scene/scene_settings.h"
#include "formats/vrml/vrml_settings.h"
#include "io/forms/form_common.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "io/iotypes.h"
#include "model/mystring.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/form_fit.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/my_font.h"
#include "ui/ui_part.h"

namespace {

#define VEXA_FIELD(expr) [](TVexaBase& c) -> int* { return &(expr); }
struct TImportCheck {
  const char *name, *caption, *hint, *group;
  int topic;
  TCoreField field;
  void (TImportDialog::*after)();  // run after the setting was stored; may be null
};
// Name and group must match controls on this form, as both are looked up by text. Within DxfGroup
// and OptionsGroup the order of the rows is also their order on the page.
const TImportCheck kImportChecks[] = {
    {"FileTypeDisplay", "Use Import List", "If checked, display file formats selected by user", "TypeGroup", 211,
     VEXA_FIELD(c.set.io.useImportList), &TImportDialog::SetImportLabels},
    {"IsfStartupReset", "Reset to 1.0 on startup", "", "ScaleGroup", 1664, VEXA_FIELD(c.set.io.isfStartupReset), nullptr},
    {"DxfDivide", "DXF Divide", "", "DxfGroup", 413, VEXA_FIELD(c.set.dxf.dxfDivide), nullptr},
    {"Extrude", "Extrude (DXF)", "", "DxfGroup", 414, VEXA_FIELD(c.currentModel->dxfExtrude),
     &TImportDialog::ExtrudeClick},
    {"ClosePolyline", "Close DXF Polyline", "", "DxfGroup", 412, VEXA_FIELD(c.currentModel->dxfClosePolyline),
     nullptr},
    {"NoCheckPLine", "No Check DXF PLine", "", "DxfGroup", 416, VEXA_FIELD(c.currentModel->dxfNoCheckPLine), nullptr},
    {"JoinOpenPLine", "Join Open DXF PLine", "", "DxfGroup", 1495, VEXA_FIELD(c.currentModel->dxfJoinOpenPLine),
     nullptr},
    {"DxfRegionsBodies", "DXF Regions and Bodies", "", "DxfGroup", 1500, VEXA_FIELD(c.set.dxf.dxfRegionsBodies), nullptr},
    {"DxfAllLayersOn", "DXF All Layers On", "", "DxfGroup", 1534, VEXA_FIELD(c.set.io.dxfAllLayersOn), nullptr},
    {"Align", "Align", "", "OptionsGroup", 409, VEXA_FIELD(c.set.io.alignOnRead), nullptr},
    {"ChangePen", "Change Pen", "", "OptionsGroup", 411, VEXA_FIELD(c.set.io.dxfChangePen), nullptr},
    {"Use3DSKeyFrame", "Use 3DS Key Frame", "", "OptionsGroup", 1258, VEXA_FIELD(c.set.scene.use3dsKeyFrame), nullptr},
    {"CheckFixTransparencies", "Invert if all are transparent", "", "OptionsGroup", 1700,
     VEXA_FIELD(c.set.io.checkFixTransparencies), nullptr},
    {"KmzInputModelFactors", "Use KMZ Altitude, Rotations,", "", "OptionsGroup", 1703,
     VEXA_FIELD(c.set.collada.kmzInputModelFactors), nullptr},
};

// The value is both the number stored and the button's row in its group. Rows of one group must
// stay together and share one field, because Check_Radio_Rows finds a group's last button by
// comparing neighbours.
const TFormRadio kImportRadios[] = {
    {"DxfTextNo", "No Text", "", "DxfTextGroup", 0, 1100, VEXA_FIELD(c.set.dxf.dxfTextMode)},
    {"DxfTextFlat", "Flat Text", "", "DxfTextGroup", 1, 1100, VEXA_FIELD(c.set.dxf.dxfTextMode)},
    {"DxfTextThick", "Extruded Text", "", "DxfTextGroup", 2, 1100, VEXA_FIELD(c.set.dxf.dxfTextMode)},
    {"VrmlTextNo", "No Text", "", "VrmlGroup", 0, 1615, VEXA_FIELD(c.set.vrml.vrmlTextMode)},
    {"VrmlTextFlat", "Flat Text", "", "VrmlGroup", 1, 1615, VEXA_FIELD(c.set.vrml.vrmlTextMode)},
    {"VrmlTextThick", "Extruded Text", "", "VrmlGroup", 2, 1615, VEXA_FIELD(c.set.vrml.vrmlTextMode)},
    {"NoReplaceJointNames", "Do NOT Replace", "Do NOT replace avatar joint names", "JointGroup", 0, 739,
     VEXA_FIELD(c.set.out.jointNamesMode)},
    {"VexaJointNames", "Vexamorph 3D Names", "Replace avatar joint names with Vexamorph 3D joint names",
     "JointGroup", 1, 739, VEXA_FIELD(c.set.out.jointNamesMode)},
    {"AWJointNames", "Active Worlds Names", "Replace avatar joint names with Active Worlds joint names",
     "JointGroup", 2, 739, VEXA_FIELD(c.set.out.jointNamesMode)},
    {"WorldsJointNames", "WorldsPlayer Names", "Replace avatar joint names with WorldsPlayer joint names",
     "JointGroup", 3, 739, VEXA_FIELD(c.set.out.jointNamesMode)},
};
#undef VEXA_FIELD

// Action buttons. `before` spells the steps run first outside context help:
// H hide, E read the edits, P repaint, A list all known formats.
struct TActionRow {
  const char *name, *caption, *hint, *before;
  void (TCommandsPart::*command)();
  char after;  // F bring the page to the front, L refill the type list (outside context help)
};
// The order counts: the constructor works out each button's place from its index, and expects the
// seven buttons of the action group first and the two of the options group right after them.
const TActionRow kActions[] = {
    {"Read", "Open", "", "HEP", &TCommandsPart::Cm_File_Open_New, 0},
    {"AKF_Read", "AKF Open", "", "HAHEP", &TCommandsPart::Cm_File_Open_New, 0},
    {"Reload", "Reload", "", "HEP", &TCommandsPart::Cm_File_Reload, 0},
    {"Batch", "Batch", "", "HPE", &TCommandsPart::Cm_File_Batch, 0},
    {"MultiRead", "Multi Open", "Open multiple files", "EHP", &TCommandsPart::Cm_File_Multi_Open, 0},
    {"Text", "Text", "", "HP", &TCommandsPart::Cm_File_New_Text, 0},
    {"Model", "Model", "", "H", &TCommandsPart::Cm_File_New_Model, 0},
    {"DxfSegments", "DXF Segments Per Arc", "", "", &TCommandsPart::Cm_Prefs_Options_Dxf_Segments, 'F'},
    {"VrmlPrimitives", "VRML Primitives", "", "", &TCommandsPart::Cm_Prefs_Options_Vrml_Primitives, 'F'},
    {"EditImportList", "Edit Import File Format List", "", "",
     &TCommandsPart::Cm_Prefs_Options_File_Formats_To_Display, 'L'},
};

// Topics of controls that are in neither the check box table nor the radio table; those carry
// their topics in their own rows.
const TFormTopic kImportTopics[] = {{"ImportCombo", 423},         {"IsfEdit", 421},          {"JoinDistance", 1495},
                              {"DxfFontName", 1098},        {"VrmlFontNameSerif", 1614}, {"VrmlFontNameSans", 1614},
                              {"VrmlFontNameTypewriter", 1614}};

// Buttons whose edges follow the setting for image buttons; the action buttons and Reset follow
// the one for text buttons.
const char* const kPictureButtons[] = {"Cancel",          "Help",
                                       "ContextHelp",     "SelectDxfFont",
                                       "SelectVrmlFontSerif", "SelectVrmlFontSans",
                                       "SelectVrmlFontTypewriter"};
}  // namespace

IVexaForm* Make_Import_Form(int) { return new TImportDialog(Application); }

void Register_Import_Form() {
  RegisterDialogForm("ImportDlg", Make_Import_Form);
}

TImportDialog::TImportDialog(TComponent* owner) : TVexaDialog<IImportDialog>(owner) {
  TVexaBase* core = vexa;
  SetName("ImportDialog");
  SetCaption("Open With Options");
  SetBounds(0, 0, 760, 540);
  // A close box of its own: the page is left by it as by Cancel.
  SetBorderIcons(biSystemMenu);
  SetAutoScroll(true);
  Position = poScreenCenter;
  BuildControls(this, {
      {ckGroupBox, "TypeGroup", "Open File Type", "", "", 8, 8, 500, 80},
      {ckComboBox, "ImportCombo", "", "", "TypeGroup", 8, 50, 484, 21},
      {ckGroupBox, "ScaleGroup", "Input Scale Factor", "", "", 516, 8, 236, 80},
      {ckEdit, "IsfEdit", "", "", "ScaleGroup", 8, 20, 120, 21},
      {ckGroupBox, "DxfGroup", "DXF", "", "", 8, 96, 360, 260},
      {ckLabel, "DistanceLabel", "Distance", "", "DxfGroup", 200, 124, 60, 15},
      {ckEdit, "JoinDistance", "", "", "DxfGroup", 264, 120, 88, 21},
      {ckGroupBox, "DxfTextGroup", "", "", "DxfGroup", 200, 20, 152, 80},
      {ckLabel, "FontLabel", "Font", "", "DxfGroup", 8, 204, 40, 15},
      {ckEdit, "DxfFontName", "", "", "DxfGroup", 52, 200, 260, 21},
      {ckGroupBox, "OptionsGroup", "", "", "", 376, 96, 376, 140},
      {ckLabel, "KmzLabel", "and Scale Factors", "", "OptionsGroup", 28, 118, 200, 15},
      {ckGroupBox, "VrmlGroup", "VRML 2 (97)", "", "", 8, 362, 360, 170},
      {ckGroupBox, "VrmlFontGroup", "Font", "", "VrmlGroup", 120, 20, 232, 104},
      {ckLabel, "SerifLabel", "Serif", "", "VrmlFontGroup", 8, 25, 60, 15},
      {ckEdit, "VrmlFontNameSerif", "", "", "VrmlFontGroup", 72, 23, 120, 21},
      {ckLabel, "SansLabel", "Sans", "", "VrmlFontGroup", 8, 51, 60, 15},
      {ckEdit, "VrmlFontNameSans", "", "", "VrmlFontGroup", 72, 49, 120, 21},
      {ckLabel, "TypewriterLabel", "Typewriter", "", "VrmlFontGroup", 8, 77, 60, 15},
      {ckEdit, "VrmlFontNameTypewriter", "", "", "VrmlFontGroup", 72, 75, 120, 21},
      {ckGroupBox, "JointGroup", "Replace Joint Names", "", "", 376, 244, 376, 110},
      {ckGroupBox, "ActionGroup", "Action", "", "", 376, 362, 376, 170},
      {ckSpeedButton, "Reset", "Reset", "", "ScaleGroup", 136, 18, 92, 24},
      {ckSpeedButton, "SelectDxfFont", "", "", "DxfGroup", 318, 198, 34, 24},
      {ckSpeedButton, "SelectVrmlFontSerif", "", "", "VrmlFontGroup", 196, 21, 30, 24},
      {ckSpeedButton, "SelectVrmlFontSans", "", "", "VrmlFontGroup", 196, 47, 30, 24},
      {ckSpeedButton, "SelectVrmlFontTypewriter", "", "", "VrmlFontGroup", 196, 73, 30, 24},
      {ckSpeedButton, "Cancel", "", "Ignore changes and close this page", "ActionGroup", 8, 134, 40, 28},
      {ckSpeedButton, "Help", "", "", "ActionGroup", 52, 134, 40, 28},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "ActionGroup", 96, 134, 40, 28},
  });
  TComboBox* combo = Find<TComboBox>("ImportCombo");
  combo->SetStyle(csDropDownList);
  combo->DropDownCount = 24;
  Find<TEdit>("IsfEdit")->SetMaxLength(20);
  // These boxes only display a font name; the name is changed through the button beside each, in
  // Choose_Font.
  for (const char* e : {"DxfFontName", "VrmlFontNameSerif", "VrmlFontNameSans", "VrmlFontNameTypewriter"})
    Find<TEdit>(e)->SetReadOnly(true);
  // The group index and AllowAllUp together make this a switch that stays down until it is clicked
  // again.
  Find<TSpeedButton>("ContextHelp")->SetGroupIndex(9);
  Find<TSpeedButton>("ContextHelp")->SetAllowAllUp(true);

  std::map<std::string, int> rows;  // per group
  // The group boxes must exist by now, since each check box looks up its parent by name.
  for (const TImportCheck& c : kImportChecks) {
    TCheckBox* box = static_cast<TCheckBox*>(CreateControl(ckCheckBox, this));
    box->SetName(c.name);
    box->SetParent(Find<TWinControl>(c.group));
    box->SetCaption(c.caption);
    box->SetHint(c.hint);
    const int group = std::string(c.group) == "TypeGroup" ? 0 : std::string(c.group) == "ScaleGroup" ? 1 : 2;
    // The type and scale groups have one check box each at a fixed height. In the others the
    // counter starts at 0 and stacks them: DxfDivide lands at 18, Extrude at 38, ClosePolyline at
    // 58.
    const int top = group == 0 ? 20 : group == 1 ? 50 : 18 + 20 * rows[c.group]++;
    box->SetBounds(group == 0 ? 340 : 8, top, group == 0 ? 150 : 190, 17);
    // The table row is captured by value, so each handler keeps its own field and follow-up.
    box->OnClick = [this, core, box, c](TObject*) {
      if (core->helpMode) return;
      *c.field(*core) = box->Checked() ? 1 : 0;
      // Runs only after the store above, because SetImportLabels and ExtrudeClick act on the new
      // setting and not on the box.
      if (c.after) (this->*c.after)();
    };
  }
  Make_Radio_Rows(this, kImportRadios, std::size(kImportRadios), *core);

  int slot = 0;
  for (const TActionRow& a : kActions) {
    const bool typeRow = std::string(a.name) == "EditImportList";
    const bool option = a.after == 'F';
    // Action buttons fill rows of three: Text has slot 5, so column 2 and row 1, at 248 and 54.
    // The option buttons have slots 7 and 8, and slot - 7 puts them at 18 and 48. Adding an action
    // button before them means changing that 7.
    BuildControls(this, {{ckSpeedButton, a.name, a.caption, a.hint, typeRow ? "TypeGroup" : option ? "OptionsGroup" : "ActionGroup",
                          typeRow ? 8 : option ? 200 : 8 + 120 * (slot % 3), typeRow ? 18 : option ? 18 + 30 * (slot - 7) : 18 + 36 * (slot / 3),
                          typeRow ? 220 : option ? 168 : 116, 26}});
    ++slot;
    // Outside help mode the order is numbers, preparing steps, command, follow-up. In help mode
    // the command is still called, but without the numbers or the steps before it.
    Find<TSpeedButton>(a.name)->OnClick = [this, core, a](TObject*) {
      // A scale factor or distance that is no number stops the read that would use it.
      if (!core->helpMode && std::string(a.before).find('E') != std::string::npos && !Take_Numbers()) return;
      if (!core->helpMode)
        for (const char* s = a.before; *s; ++s) switch (*s) {
            case 'H': Hide(); break;
            case 'P': core->Dialogs().aka_UpdateWindow(); break;
            case 'A': core->openAllKnownFormats = 1; break;
          }
      (core->Commands().*a.command)();
      // Puts the controls back to the stored settings after a help click.
      if (core->helpMode) {
        Set_All_Radio_Buttons();
      } else if (a.after == 'F') {
        // The command may have put another window in front of this page, which stays open for more
        // options.
        BringToFront();
      } else if (a.after == 'L') {
        // The set of formats to show may have been edited, so the list is built again from it.
        SetImportLabels();
      }
    };
  }

  combo->OnChange = [this](TObject*) { ImportComboChange(); };
  // Each is taken when it is left, and before a read.
  Acting_Number_Box(this, "IsfEdit", "the input scale factor", Number_Not_Zero(), [this](double f) {
    // Stored first and then written back, so the box shows the value in the page's number format
    // instead of as it was typed.
    vexa->inputScale = f;
    SetInScaleFactor();
  });
  Acting_Number_Box(this, "JoinDistance", "the join distance", Number_At_Least(0), [this](double d) {
    vexa->joinOpenPolylineDistance = d;
    Set_JoinOpenDistance();
  });
  for (const char* font : {"DxfFontName", "VrmlFontNameSerif", "VrmlFontNameSans", "VrmlFontNameTypewriter"})
    Text_Box(this, font);
  Number_Boxes_Confirm_With(this, "Read");
  // Push buttons: their topic in context help, nothing while customising.
  auto button = [this, core](const char* name, int topic, std::function<void()> act) {
    Find<TSpeedButton>(name)->OnClick = [this, core, topic, act](TObject*) {
      if (core->helpMode) return DoContextSensitiveHelp(topic);
      if (!core->customiseMode) act();
    };
  };
  button("Cancel", kTopicCancel, [this] { Hide(); });
  button("Help", kTopicHelp, [core] { core->Ui().MainForm_DoHelpContext(60); });
  button("Reset", 420, [this, core] {
    core->inputScale = 1.0;
    SetInScaleFactor();
  });
  // The font buttons don't use the helper above, because Choose_Font makes the help and customise
  // tests itself.
  Find<TSpeedButton>("SelectDxfFont")->OnClick = [this, core](TObject*) {
    Choose_Font(core->dxfTextFontName, "DxfFontName", 1099);
  };
  Find<TSpeedButton>("SelectVrmlFontSerif")->OnClick = [this, core](TObject*) {
    Choose_Font(core->vrmlSerifFontName, "VrmlFontNameSerif", 1616);
  };
  Find<TSpeedButton>("SelectVrmlFontSans")->OnClick = [this, core](TObject*) {
    Choose_Font(core->vrmlSansFontName, "VrmlFontNameSans", 1616);
  };
  Find<TSpeedButton>("SelectVrmlFontTypewriter")->OnClick = [this, core](TObject*) {
    Choose_Font(core->vrmlTypewriterFontName, "VrmlFontNameTypewriter", 1616);
  };
  // The callback draws the check boxes, radio buttons and type list again from the stored state.
  Wire_Context_Help(this, *core, [this] { Set_All_Radio_Buttons(); });
  OnShow = [this](TObject*) { FormShow(); };
  OnResize = [this](TObject*) { FormResize(); };
  OnExitSizeMove = [this](TObject*) { WMExitSizeMove(); };
  // The page lives as long as the program: its close box and the window
  // manager's close hide it, as Cancel does. Escape is Cancel, Return Open.
  OnCloseQuery = [this](TObject*, bool& canClose) {
    canClose = false;
    Hide();
  };
  KeyPreview = true;
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key != VK_ESCAPE && key != VK_RETURN) return;
    TSpeedButton* button = Find<TSpeedButton>(key == VK_ESCAPE ? "Cancel" : "Read");
    // Cleared so that the focused control does not handle the key too. The click then goes through
    // the button's own handler, with its help test and, for Read, its number check.
    key = 0;
    button->Click();
  };
  // Comes last because it looks up controls by name and needs all of them in place.
  Form_Setup();
}

void TImportDialog::Form_Setup() {
  TVexaBase* core = vexa;
  core->errorCount = 0;
  core->viewAbort = 0;
  // Must precede FormShow, whose ResetGadgets selects a type in the list filled here.
  SetImportLabels();
  Hide();
  AssignFont();
  SetButtonLook();
  // The design size is noted after the fonts are set and before FormShow fits the form to the
  // monitor. Noted later, it would be the fitted size, and later fits would start from that.
  designHeight = Height();
  designWidth = Width();
  FormShow();
}

void TImportDialog::FormShow() {
  TVexaBase* core = vexa;
  // Kept in a member because WMExitSizeMove passes it on when the form has been moved.
  core->Get_Monitor_Data(this, &monitorData);
  Fit_Form_To_Monitor(*core, this, designHeight, designWidth, false);
  core->errorCount = 0;
  core->viewAbort = 0;
  // These options hold for the reads started until the page shows again.
  tag_DXF_IMPORT_OPTIONS{}.Put(core->currentModel);
  // Align starts switched off at each showing. This and the DXF options above must be set before
  // ResetGadgets, which copies the settings into the controls.
  core->set.io.alignOnRead = 0;
  core->Set_importFlag();
  Show_Fonts();
  ResetGadgets();
}

void TImportDialog::Show_Fonts() {
  TVexaBase* core = vexa;
  Find<TEdit>("DxfFontName")->SetText(core->dxfTextFontName.c_str());
  Find<TEdit>("VrmlFontNameSerif")->SetText(core->vrmlSerifFontName.c_str());
  Find<TEdit>("VrmlFontNameSans")->SetText(core->vrmlSansFontName.c_str());
  Find<TEdit>("VrmlFontNameTypewriter")->SetText(core->vrmlTypewriterFontName.c_str());
}

void TImportDialog::FormResize() { Cap_Form_To_Design(this, designHeight, designWidth); }

void TImportDialog::WMExitSizeMove() {
  // Does nothing when there is no core to refit the form with.
  if (vexa) Refit_Form_After_Move(*vexa, this, monitorData, designHeight, designWidth);
}

// ---- the type list -------------------------------------------------------------------------------

void TImportDialog::SetImportLabels() {
  TVexaBase* core = vexa;
  // In help mode the list and its selection stay as they are.
  if (core->helpMode) return;
  core->Io().Set_inTypeLabels();
  TComboBox* combo = Find<TComboBox>("ImportCombo");
  combo->Clear();
  // The list ends at the count or at the first empty label, whichever comes first.
  for (int i = 0; i < core->Io().inLabelCount && core->Io().inDisplayLabels[i][0]; ++i)
    combo->Items()->Add(core->Io().inDisplayLabels[i]);
  combo->SetItemIndex(-1);
  // The old index means nothing in the new list, so it is dropped until Select_Current_Type finds
  // the type again.
  typeIndex = -1;
  Select_Current_Type();
  core->Dialogs().MainForm_SetImportMenuLabels();
}

// A current type the list does not show gives way to the first listed one.
void TImportDialog::Select_Current_Type() {
  TVexaBase* core = vexa;
  TComboBox* combo = Find<TComboBox>("ImportCombo");
  const int type = core->set.io.inputType;
  // List position and combo index are the same number here. The type must be found in the list,
  // lie in range and be enabled; the range is tested before the type is used as an index.
  for (int i = 0; i < core->Io().inLabelCount; ++i)
    if (core->Io().inComboTypes[i] == type && type >= 0 && type < kInputTypes && core->Io().inTypeEnabled[type]) {
      combo->SetItemIndex(i);
      typeIndex = i;
      return;
    }
  // The setting itself is changed, not just the selection, so Set_importFlag has to run again for
  // the new type.
  core->set.io.inputType = core->Io().inComboTypes[0];
  core->Set_importFlag();
  combo->SetItemIndex(0);
  typeIndex = 0;
}

void TImportDialog::ImportComboChange() {
  TVexaBase* core = vexa;
  // The combo has already moved to the clicked entry, so it is put back to typeIndex and the
  // setting stays.
  if (core->helpMode) return Set_All_Radio_Buttons();
  const int i = Find<TComboBox>("ImportCombo")->ItemIndex();
  // An empty selection is -1 and changes nothing.
  if (i < 0 || i >= core->Io().inLabelCount) return;
  typeIndex = i;
  core->set.io.inputType = core->Io().inComboTypes[i];
  core->Set_importFlag();
  // Reload then reads the file of that kind read last.
  const int kind = core->importFileKind;
  // The kind is checked against the table's size before it is used as an index. When no path is
  // remembered for that kind, inputPath stays as it was.
  if (kind >= 0 && kind < int(std::size(core->Io().inFolders)) && core->Io().inFolders[kind][0])
    my_strcpy(core->inputPath, sizeof core->inputPath, core->Io().inFolders[kind]);
}

// ---- controls from the settings ---------------------------------------------------------------------

void TImportDialog::ResetGadgets() {
  // The type is settled first, because Set_All_Radio_Buttons puts typeIndex back into the combo.
  Select_Current_Type();
  Polyline_Controls_Enabled(vexa->currentModel->dxfExtrude != 0);
  Set_All_Radio_Buttons();
  SetInScaleFactor();
  Set_JoinOpenDistance();
}

void TImportDialog::Polyline_Controls_Enabled(bool on) {
  // These four controls follow Extrude: they can be used only while it is on.
  for (const char* n : {"ClosePolyline", "NoCheckPLine", "JoinOpenPLine", "JoinDistance"})
    Find<TControl>(n)->SetEnabled(on);
}

void TImportDialog::Set_All_Radio_Buttons() {
  TVexaBase* core = vexa;
  Check_Radio_Rows(this, kImportRadios, std::size(kImportRadios), *core);
  // Selects the remembered entry, which undoes a choice made in help mode.
  Find<TComboBox>("ImportCombo")->SetItemIndex(typeIndex);
  for (const TImportCheck& c : kImportChecks) Find<TCheckBox>(c.name)->SetChecked(*c.field(*core) != 0);
}

void TImportDialog::ExtrudeClick() {
  TVexaBase* core = vexa;
  // The check box's handler has already stored the click, so this reads the new state. Switching
  // Extrude off unticks the three dependent boxes before they are disabled.
  const bool on = core->currentModel->dxfExtrude != 0;
  if (!on)
    for (const char* n : {"ClosePolyline", "NoCheckPLine", "JoinOpenPLine"}) Find<TCheckBox>(n)->SetChecked(false);
  Polyline_Controls_Enabled(on);
}

void TImportDialog::SetInScaleFactor() {
  TVexaBase* core = vexa;
  // Written from the stored value, so typed text that has not been taken is replaced.
  Find<TEdit>("IsfEdit")->SetText(core->FormatShowFloat(core->set.look.dropZerosDisplay, 6, core->inputScale).c_str());
}

bool TImportDialog::Take_Numbers() {
  TVexaBase* core = vexa;
  // Both boxes are read before either value is stored. If one is refused, both settings stay as
  // they were and the caller drops the read, so a good scale is never kept beside a bad distance.
  TTypedBoxes typed(this);
  const double scale = typed.Number("IsfEdit", core->inputScale);
  const double distance = typed.Number("JoinDistance", core->joinOpenPolylineDistance);
  if (typed.Refused()) return false;
  core->inputScale = scale;
  core->joinOpenPolylineDistance = distance;
  // Both boxes are written again, so they show exactly the values the read is going to use.
  SetInScaleFactor();
  Set_JoinOpenDistance();
  return true;
}

void TImportDialog::Set_JoinOpenDistance() {
  TVexaBase* core = vexa;
  Find<TEdit>("JoinDistance")
      ->SetText(core->FormatShowFloat(core->set.look.dropZerosDisplay, 6, core->joinOpenPolylineDistance).c_str());
}


// Only the family name is kept; size and style chosen are dropped.
void TImportDialog::Choose_Font(TMy_AnsiString& setting, const char* edit, int topic) {
  TVexaBase* core = vexa;
  if (core->helpMode) return DoContextSensitiveHelp(topic);
  if (core->customiseMode) return;
  TFontChoice font;
  // Copying the current name can run out of memory; the user is told and the setting is left
  // alone.
  try {
    font.Name = setting.c_str();
  } catch (const std::bad_alloc&) {
    core->Display_OutOfMemory_Msg("tempFont", 56);
    return;
  }
  font.Size = 8;
  // When no font is picked this returns before the setting or its box is touched.
  if (!Dialogs().PickFont(font, 8, 10)) return;
  setting = font.Name.c_str();
  Find<TEdit>(edit)->SetText(setting.c_str());
}

// ---- fonts, look, context help ----------------------------------------------------------------------

void TImportDialog::AssignFont() {
  TVexaBase* core = vexa;
  // The whole form gets its font before the buttons below get theirs.
  if (core->dialogFont && core->dialogFont->font) Font()->Assign(*core->dialogFont->font);
  // Captioned buttons take the second speed-button font.
  const TMy_Font* speed = core->accentUnderlineFont;
  // Without that font the buttons keep the one they have.
  if (!speed || !speed->font) return;
  for (const TActionRow& a : kActions) Find<TSpeedButton>(a.name)->Font()->Assign(*speed->font);
  Find<TSpeedButton>("Reset")->Font()->Assign(*speed->font);
}

void TImportDialog::SetButtonLook() {
  TVexaBase* core = vexa;
  // Flat is the opposite of the setting: edges switched on mean buttons that are not flat.
  for (const TActionRow& a : kActions) Find<TSpeedButton>(a.name)->SetFlat(!core->set.look.textButtonEdges);
  Find<TSpeedButton>("Reset")->SetFlat(!core->set.look.textButtonEdges);
  for (const char* b : kPictureButtons) Find<TSpeedButton>(b)->SetFlat(!core->set.look.imageButtonEdges);
}

int TImportDialog::ContextSensitiveHelp(int message, HWND window) {
  // The three lookups are chained: Row_Topic hands back the topic it was given when no row
  // matches, so a hit in an earlier table survives the later ones and -1 comes out only when all
  // three miss.
  int topic = Topic_For_Window(this, kImportTopics, std::size(kImportTopics), window);
  topic = Row_Topic(this, kImportChecks, std::size(kImportChecks), window, topic);
  topic = Row_Topic(this, kImportRadios, std::size(kImportRadios), window, topic);
  // The topic is returned in any case, but help is shown only when the button is released and
  // never in customise mode.
  if (message == WM_LBUTTONUP && topic > 0 && !vexa->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}

void TImportDialog::DoContextSensitiveHelp(int topic) {
  TVexaBase* core = vexa;
  if (!core->helpMode) return;
  core->Ui().MainForm_DoContextSensitiveHelp(topic);
  // The click may have changed the control it asked about, so all of them are set from the stored
  // settings again.
  Set_All_Radio_Buttons();
}
