/*
 * Lets the user choose which joints and stage parts a SEQ read or a SEQ, MTX or DirectX write
 * takes, and sets the options of the text SEQ form. The constructor builds the controls and ends
 * in Form_Setup, which fills them from the avatar part's dialog state and the settings. The joint
 * ticks live in a copy covering all rows; Show_Page and Store_Page move one page of it to and from
 * thirty check boxes, so a page must be stored before it is left. OKClick makes its checks first
 * and only then writes decimals, selections and stage choices back. The option check boxes instead
 * change their settings at once.
 */
#include "avatars/forms/seqinout_dialog.h"

#include <cmath>
#include <iterator>
#include <functional>
#include <string>

#include "app/vexabase.h"
#include "avatars/avatar_settings.h"
#include "avatars/avatars_part.h"
#include "model/mystring.h"
#include "platform/vcl/formbuild.h"
#include "io/forms/form_common.h"
#include "ui/forms/context_help_button.h"
#include "ui/forms/value_button_wiring.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

namespace {
// Rows count from 0 but the control names from 1: row 0 is JointCheck1 and row 29 is JointCheck30.
std::string Check_Name(int k) { return "JointCheck" + std::to_string(k + 1); }

// Mode 0 reads and the others write. Any value outside 0 to 2, negative ones included, gets the
// DirectX caption.
const char* Caption_Of(int mode) {
  if (mode == 0) return "Select Joints To Read From SEQ File";
  if (mode == 1) return "Select Joints To Write To SEQ File";
  if (mode == 2) return "Select Joints To Write To MTX File";
  return "Select Joints To Write To DirectX File";
}

// The decimals edits: name, label, setting.
struct TSeqDecimals {
  const char* edit;
  const char* label;
  int TAvatarSettings::*setting;
};
// One table drives the number boxes, their filling and their storing. Its order is also the order
// of the local `decimals` array in OKClick, which is matched to it by index.
constexpr TSeqDecimals kSeqDecimals[] = {
    {"AxisPrecision", "the axis decimals", &TAvatarSettings::seqAxisPrecision},
    {"AnglePrecision", "the angle decimals", &TAvatarSettings::seqAnglePrecision},
    {"TranslationPrecision", "the translation decimals", &TAvatarSettings::seqTranslationPrecision}};
}  // namespace

// The int argument is not used. Application becomes the owner of the new form.
IVexaForm* Make_SeqInOut_Form(int) { return new TSeqInOutDialog(Application); }

TSeqInOutDialog::TSeqInOutDialog(TComponent* owner) : TVexaDialog<ISeqInOutDialog>(owner) {
  SetName("SeqInOutDialog");
  // Without border icons the caption bar offers no close box, which leaves OK as the button that
  // ends the dialog.
  SetBorderIcons(0);
  SetBounds(0, 0, 500, 480);
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 500, 480},
      {ckPanel, "JointPanel", "", "", "MasterPanel", 8, 8, 484, 340},
      {ckSpeedButton, "PrevPage", "<", "", "MasterPanel", 8, 354, 30, 25},
      {ckSpeedButton, "NextPage", ">", "", "MasterPanel", 44, 354, 30, 25},
      {ckSpeedButton, "ClearButton", "Clear - non rotated joints", "", "MasterPanel", 90, 354, 200, 25},
      {ckCheckBox, "LocationCheck", "Location", "", "MasterPanel", 16, 390, 120, 17},
      {ckCheckBox, "AltitudeCheck", "Altitude", "", "MasterPanel", 140, 390, 120, 17},
      {ckCheckBox, "FacingCheck", "Facing Angle", "", "MasterPanel", 264, 390, 120, 17},
      {ckPanel, "UsePanel", "", "", "MasterPanel", 300, 418, 190, 24},
      {ckCheckBox, "AwOutName", "Use Active Worlds Names", "Replace joint name with joint name used in Active Worlds",
       "UsePanel", 4, 4, 182, 17},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "MasterPanel", 98, 430, 40, 30},
      {ckSpeedButton, "Help", "", "Get help on Make Avatar", "MasterPanel", 144, 430, 60, 30},
      {ckSpeedButton, "OK", "", "Close this page", "MasterPanel", 210, 430, 60, 30},
      // Reading a text SEQ: its length and the rate its times become frames at.
      {ckPanel, "AwIn_Panel", "", "", "MasterPanel", 0, 16, 200, 150},
      {ckLabel, "InTitle", "AW SEQ File", "", "AwIn_Panel", 8, 8, 150, 16},
      {ckLabel, "InSecondsLabel", "Seconds", "", "AwIn_Panel", 8, 36, 70, 16},
      {ckEdit, "InSeconds", "", "", "AwIn_Panel", 84, 32, 80, 21},
      {ckLabel, "InFPSLabel", "FPS", "", "AwIn_Panel", 8, 66, 70, 16},
      {ckEdit, "InFPS", "", "", "AwIn_Panel", 84, 62, 50, 21},
      {ckSpeedButton, "InFpsScroll", "<|>", "Scroll Button: Adjust Frames Per Second", "AwIn_Panel", 138, 62, 34, 21},
      {ckLabel, "InFramesLabel", "Frames", "", "AwIn_Panel", 8, 96, 70, 16},
      {ckEdit, "InFrames", "", "", "AwIn_Panel", 84, 92, 80, 21},
      // Writing a SEQ: the text form and its numbers.
      {ckPanel, "AwOut_Panel", "", "", "MasterPanel", 0, 16, 240, 330},
      {ckCheckBox, "AwSeqOut", "AW SEQ File", "Save animation sequence as an Active World's SEQ file", "AwOut_Panel",
       8, 8, 200, 17},
      {ckLabel, "DecimalsLabel", "Decimal Places of Accuracy ( 0 to 15)", "", "AwOut_Panel", 8, 36, 228, 16},
      {ckLabel, "AxisLabel", "Axis", "", "AwOut_Panel", 8, 62, 80, 16},
      {ckEdit, "AxisPrecision", "", "", "AwOut_Panel", 96, 58, 50, 21},
      {ckLabel, "AngleLabel", "Angle", "", "AwOut_Panel", 8, 88, 80, 16},
      {ckEdit, "AnglePrecision", "", "", "AwOut_Panel", 96, 84, 50, 21},
      {ckLabel, "TranslationLabel", "Translation", "", "AwOut_Panel", 8, 114, 84, 16},
      {ckEdit, "TranslationPrecision", "", "", "AwOut_Panel", 96, 110, 50, 21},
      {ckCheckBox, "DropZeros", "Drop Zeros", "", "AwOut_Panel", 8, 140, 150, 17},
      {ckLabel, "OutFramesLabel", "Frames", "", "AwOut_Panel", 8, 172, 70, 16},
      {ckEdit, "OutFrames", "", "", "AwOut_Panel", 96, 168, 80, 21},
      {ckLabel, "OutFPSLabel", "FPS", "", "AwOut_Panel", 8, 200, 70, 16},
      {ckEdit, "OutFPS", "", "", "AwOut_Panel", 96, 196, 50, 21},
      {ckSpeedButton, "OutFpsScroll", "<|>", "Scroll Button: Adjust Frames Per Second", "AwOut_Panel", 150, 196, 34,
       21},
      {ckLabel, "OutSecondsLabel", "Seconds", "", "AwOut_Panel", 8, 228, 70, 16},
      {ckEdit, "OutSeconds", "", "", "AwOut_Panel", 96, 224, 80, 21},
      {ckCheckBox, "AwWalkAnim", "AW 'Walk' Anim", "", "AwOut_Panel", 8, 256, 200, 17},
  });
  // Two columns of fifteen.
  TWinControl* panel = Find<TWinControl>("JointPanel");
  for (int k = 0; k < kRowsPerPage; ++k) {
    TControl* c = CreateControl(ckCheckBox, this);
    c->SetName(Check_Name(k).c_str());
    // Rows run down the first column, then the second: k = 17 is column 1, row 2, so left is 8 +
    // 240 = 248 and top is 6 + 44 = 50. The fifteenth row ends at 6 + 308 + 19 = 333, inside the
    // panel's height of 340.
    c->SetBounds(8 + (k / 15) * 240, 6 + (k % 15) * 22, 230, 19);
    c->SetParent(panel);
  }
  TVexaBase* v = vexa;
  // In help mode a button shows its topic (read and write modes differ for Clear).
  auto click = [this, v](const char* name, std::function<int()> topic, std::function<void()> act) {
    // The topic is a function, asked at the moment of the click, because the topic of Clear
    // depends on the mode then in force.
    Find<TSpeedButton>(name)->OnClick = [v, topic, act](TObject*) {
      if (!Help_Takes_Click(*v, topic())) act();
    };
  };
  click("NextPage", [] { return 896; }, [this] { NextPageClick(); });
  click("PrevPage", [] { return 897; }, [this] { PrevPageClick(); });
  click("ClearButton", [v] { return v->Avatars().seqDialogMode == 0 ? 902 : 904; }, [this] { ClearClick(); });
  click("OK", [] { return kTopicOk; }, [this] { OKClick(); });
  click("Help", [] { return kTopicHelp; }, [v] {
    static const int kModeTopics[4] = {723, 724, 742, 1299};
    // The mode is the index into the four topics, so a value outside 0 to 3 must not reach the
    // table; Help then does nothing.
    if (v->Avatars().seqDialogMode >= 0 && v->Avatars().seqDialogMode < 4) v->Ui().MainForm_DoHelpContext(kModeTopics[v->Avatars().seqDialogMode]);
  });
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  // A group index makes the speed button stay down when clicked, and allowing all up lets a second
  // click release it, so it works as an on/off switch for help mode.
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, [this] { Set_All_Radio_Buttons(); });
  // Check boxes that take effect at once.
  const struct {
    const char* name;
    int TAvatarSettings::*setting;
  } immediate[] = {{"AwOutName", &TAvatarSettings::awOutName},
                   {"AwSeqOut", &TAvatarSettings::awSeqOut},
                   {"DropZeros", &TAvatarSettings::seqDropZeros},
                   {"AwWalkAnim", &TAvatarSettings::awWalkAnim}};
  for (const auto& c : immediate) {
    TCheckBox* box = Find<TCheckBox>(c.name);
    // Copied out of the table because the handler runs long after this local array is gone.
    auto setting = c.setting;
    box->OnClick = [this, box, setting](TObject*) {
      // Setting a tick from code can fire OnClick too, so inSetup keeps Form_Setup from writing
      // settings back. In help mode a click asks about the box and must not change the setting.
      if (!inSetup && !vexa->helpMode) vexa->set.avatar.*setting = box->Checked() ? 1 : 0;
    };
  }
  Wire_Value_Button(Find<TSpeedButton>("InFpsScroll"), *v, 92, 1127, [v](int t) { v->Ui().MainForm_DoContextSensitiveHelp(t); },
                    {});
  Wire_Value_Button(Find<TSpeedButton>("OutFpsScroll"), *v, 93, 1129,
                    [v](int t) { v->Ui().MainForm_DoContextSensitiveHelp(t); }, {});
  // These boxes only display: lengths and frame counts are given or derived, and the rates have
  // scroll buttons beside them.
  for (const char* e : {"InSeconds", "InFPS", "InFrames", "OutFrames", "OutFPS", "OutSeconds"})
    Find<TEdit>(e)->SetReadOnly(true);
  // The decimals accept whole numbers from 0 to 15. Unlike the check boxes above, they reach the
  // settings only through OKClick.
  for (const TSeqDecimals& d : kSeqDecimals) Number_Box(this, d.edit, d.label, Whole_From(0, 15));
  // Comes last because it looks the controls up by name, so all of them must exist.
  Form_Setup();
}

void TSeqInOutDialog::Form_Setup() {
  TVexaBase* v = vexa;
  SetCaption(Caption_Of(v->Avatars().seqDialogMode));
  // True for the modes other than SEQ reading (0) and SEQ writing (1); the facing box is not
  // offered in those.
  const bool writer = v->Avatars().seqDialogMode == 2 || v->Avatars().seqDialogMode > 2 || v->Avatars().seqDialogMode < 0;
  // A hidden stage box holds its choice, so OK leaves that choice as it was.
  const struct {
    const char* name;
    int choice;
    bool shown;
  } stage[] = {{"LocationCheck", v->Avatars().seqStageLocation, v->Avatars().seqStageLocation == 1},
               {"AltitudeCheck", v->Avatars().seqStageAltitude, v->Avatars().seqStageAltitude == 1},
               {"FacingCheck", v->Avatars().seqStageFacing, !writer && v->Avatars().seqStageFacing == 1}};
  for (const auto& s : stage) {
    TCheckBox* box = Find<TCheckBox>(s.name);
    // The tick follows the choice even when the box is hidden. With MTX output and a facing choice
    // of 1, the box is ticked but not shown, and OKClick writes the 1 back.
    box->SetChecked(s.choice != 0);
    box->SetVisible(s.shown);
  }
  ticks.clear();
  // Without rows the list stays empty; Show_Page then hides all thirty boxes and disables both
  // page buttons.
  for (int k = 0; v->Avatars().jointRows && k < v->Avatars().jointRowCount; ++k) ticks.push_back(v->Avatars().jointRows[k].selected != 0);
  page = 0;

  // The SEQ panels sit right of the joints; the form ends 12 pixels past
  // the last one shown.
  inSetup = 1;
  const int mode = v->Avatars().seqDialogMode;
  TWinControl* joints = Find<TWinControl>("JointPanel");
  // The joint panel gives 8 + 484 + 12 = 504, which is the whole width when no SEQ panel shows.
  // The reading panel makes it 504 + 200 + 12 = 716, the writing panel 504 + 240 + 12 = 756.
  const int right = joints->Left() + joints->Width() + 12;
  TWinControl* in = Find<TWinControl>("AwIn_Panel");
  TWinControl* out = Find<TWinControl>("AwOut_Panel");
  in->SetLeft(right), in->SetTop(16);
  out->SetLeft(right), out->SetTop(16);
  // Both panels get the same position, which works because they need different modes and so can't
  // show together. The reading panel also needs file kind 2.
  in->SetVisible(mode == 0 && v->Avatars().seqFileKind == 2);
  out->SetVisible(mode == 1);
  Find<TWinControl>("UsePanel")->SetVisible(mode == 1);
  int width = right;
  if (in->Visible()) width = in->Left() + in->Width() + 12;
  if (out->Visible()) width = out->Left() + out->Width() + 12;
  Find<TWinControl>("MasterPanel")->SetWidth(width);
  SetClientWidth(width);
  char text[40];
  // The duration is held in milliseconds, so 833 shows as 0.833 seconds.
  my_sprintf(text, sizeof text, "%s", v->FormatShowFloat(v->set.look.dropZerosDisplay, 3, v->Avatars().seqInDuration / 1000.0).c_str());
  Find<TEdit>("InSeconds")->SetText(text);
  DisplayInFrames();
  my_sprintf(text, sizeof text, "%d", v->Avatars().seqOutFrames);
  Find<TEdit>("OutFrames")->SetText(text);
  DisplayOutSeconds();
  for (const TSeqDecimals& d : kSeqDecimals) {
    my_sprintf(text, sizeof text, "%d", v->set.avatar.*d.setting);
    Find<TEdit>(d.edit)->SetText(text);
  }
  Find<TCheckBox>("AwOutName")->SetChecked(v->set.avatar.awOutName != 0);
  Find<TCheckBox>("AwSeqOut")->SetChecked(v->set.avatar.awSeqOut != 0);
  Find<TCheckBox>("AwWalkAnim")->SetChecked(v->set.avatar.awWalkAnim != 0);
  Find<TCheckBox>("DropZeros")->SetChecked(v->set.avatar.seqDropZeros != 0);
  inSetup = 0;
  Show_Page();
}

void TSeqInOutDialog::DisplayInFrames() {
  TVexaBase* v = vexa;
  char text[40];
  my_sprintf(text, sizeof text, "%d", v->set.avatar.seqInFrameRate);
  Find<TEdit>("InFPS")->SetText(text);
  // The last frame as the reader places keys, to the nearest frame: the
  // times are whole milliseconds, so a 26-frame file at 30 frames a second
  // lasts 833 ms, which cut down would be frame 25.
  const double last = std::floor(double(v->Avatars().seqInDuration) * v->set.avatar.seqInFrameRate / 1000.0 + 0.5);
  // Frames count from 0, so the count is one more than the last frame. For 833 ms at 30 a second,
  // 24.99 + 0.5 is cut down to 25, and the box shows 26.
  my_sprintf(text, sizeof text, "%lld", (long long)(last) + 1);
  Find<TEdit>("InFrames")->SetText(text);
}

void TSeqInOutDialog::DisplayOutSeconds() {
  TVexaBase* v = vexa;
  char text[40];
  my_sprintf(text, sizeof text, "%d", v->set.avatar.seqOutFrameRate);
  Find<TEdit>("OutFPS")->SetText(text);
  // A rate below 1 counts as 1 to keep the division from meeting zero, while the FPS box still
  // shows the setting itself. 45 frames at 30 a second give 1.5 seconds.
  const int fps = v->set.avatar.seqOutFrameRate < 1 ? 1 : v->set.avatar.seqOutFrameRate;
  Find<TEdit>("OutSeconds")->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, 3, double(v->Avatars().seqOutFrames) / fps).c_str());
}

void TSeqInOutDialog::Show_Page() {
  TVexaBase* v = vexa;
  for (int k = 0; k < kRowsPerPage; ++k) {
    TCheckBox* box = Find<TCheckBox>(Check_Name(k).c_str());
    const int index = page * kRowsPerPage + k;
    // The loop goes on past the last row, since boxes left over from a fuller page must be hidden
    // as well. With 40 rows, the second page shows ten boxes and hides twenty.
    if (index >= int(ticks.size())) {
      box->SetVisible(false);
      continue;
    }
    // `ticks` and jointRows share one index, so the rows must stay in place and in order while the
    // dialog is open.
    const tag_SEQ_JOINT& row = v->Avatars().jointRows[index];
    char caption[120];
    my_sprintf(caption, sizeof caption, "%d - %s", row.jointTag, row.jointName);
    box->SetCaption(caption);
    box->SetChecked(ticks[size_t(index)]);
    // Blue marks a joint that the animation rotates or translates. The gray ones are those
    // ClearClick unticks.
    box->Font()->SetColor(row.hasRotation || row.hasTranslation ? clBlue : clGray);
    box->SetVisible(true);
  }
  Find<TSpeedButton>("PrevPage")->SetEnabled(page > 0);
  // There is a next page only if a row lies beyond this one: with 60 rows, page 0 tests 30 < 60
  // and page 1 tests 60 < 60, so the button goes gray there.
  Find<TSpeedButton>("NextPage")->SetEnabled((page + 1) * kRowsPerPage < int(ticks.size()));
}

// The counterpart of Show_Page. It relies on `page` still naming the page on screen, so the paging
// methods call it before they change the number.
void TSeqInOutDialog::Store_Page() {
  for (int k = 0; k < kRowsPerPage; ++k) {
    const size_t index = size_t(page * kRowsPerPage + k);
    if (index >= ticks.size()) break;
    ticks[index] = Find<TCheckBox>(Check_Name(k).c_str())->Checked();
  }
}

void TSeqInOutDialog::NextPageClick() {
  if ((page + 1) * kRowsPerPage >= int(ticks.size())) return;
  Store_Page();
  ++page;
  Show_Page();
}

void TSeqInOutDialog::PrevPageClick() {
  if (page == 0) return;
  Store_Page();
  --page;
  Show_Page();
}

// Works on the boxes of the shown page alone; other pages keep their ticks. The change reaches
// `ticks` when Store_Page next runs, on paging or OK. A joint with translation but no rotation
// keeps its tick.
void TSeqInOutDialog::ClearClick() {
  TVexaBase* v = vexa;
  for (int k = 0; k < kRowsPerPage; ++k) {
    const int index = page * kRowsPerPage + k;
    if (index >= int(ticks.size())) break;
    const tag_SEQ_JOINT& row = v->Avatars().jointRows[index];
    if (!row.hasRotation && !row.hasTranslation) Find<TCheckBox>(Check_Name(k).c_str())->SetChecked(false);
  }
}

void TSeqInOutDialog::OKClick() {
  TVexaBase* v = vexa;
  // The ticks of the page on screen are still only in the boxes, and the checks below read
  // `ticks`.
  Store_Page();
  TTypedBoxes typed(this);
  // The numbers wait in a local array, so a refused box or a "No" further down leaves the settings
  // untouched and the dialog open.
  int decimals[std::size(kSeqDecimals)];
  for (size_t k = 0; k < std::size(kSeqDecimals); ++k) decimals[k] = typed.Whole(kSeqDecimals[k].edit);
  if (typed.Refused()) return;
  bool any = false, moved = false;
  for (size_t k = 0; k < ticks.size(); ++k) {
    any = any || ticks[k];
    // Only ticked rows count, so a translated joint that is left out raises no question.
    moved = moved || (ticks[k] && v->Avatars().jointRows[k].hasTranslation);
  }
  if (v->Avatars().seqDialogMode == 1 && !v->set.avatar.awSeqOut && moved &&
      v->aka_MessageBox("Animation contains joint translations.\n'AW SEQ File' check box is NOT checked.\n"
                        "Continue Save?",
                        "Write SEQ File", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // Reading with no joint ticked is allowed, while the writing modes need at least one. The stage
  // boxes don't count as a selection.
  if (!any && v->Avatars().seqDialogMode != 0) {
    v->aka_MessageBox("No joints were selected.\n\nSelect at least one joint.",
                      v->Avatars().seqDialogMode == 1 ? "Write SEQ File" : Caption_Of(v->Avatars().seqDialogMode),
                      MB_ICONINFORMATION);
    return;
  }
  for (size_t k = 0; k < std::size(kSeqDecimals); ++k) v->set.avatar.*kSeqDecimals[k].setting = decimals[k];
  // `ticks` has the length the rows had in Form_Setup, so the present row count is tested as well
  // before a row is written.
  for (size_t k = 0; k < ticks.size() && int(k) < v->Avatars().jointRowCount; ++k) v->Avatars().jointRows[k].selected = ticks[k] ? 1 : 0;
  v->Avatars().seqStageLocation = Find<TCheckBox>("LocationCheck")->Checked() ? 1 : 0;
  v->Avatars().seqStageAltitude = Find<TCheckBox>("AltitudeCheck")->Checked() ? 1 : 0;
  v->Avatars().seqStageFacing = Find<TCheckBox>("FacingCheck")->Checked() ? 1 : 0;
  SetModalResult(mrOk);
}

void TSeqInOutDialog::Set_All_Radio_Buttons() {
  TVexaBase* v = vexa;
  // Outside help mode the boxes hold the user's own choices, which must not be overwritten.
  if (!v->helpMode) return;
  inSetup = 1;  // a box set here must not store itself
  for (int k = 0; k < kRowsPerPage; ++k) {
    const size_t index = size_t(page * kRowsPerPage + k);
    // Joint boxes go back to `ticks`, stage boxes to the stored stage choices and option boxes to
    // the settings.
    if (index < ticks.size()) Find<TCheckBox>(Check_Name(k).c_str())->SetChecked(ticks[index]);
  }
  Find<TCheckBox>("LocationCheck")->SetChecked(v->Avatars().seqStageLocation != 0);
  Find<TCheckBox>("AltitudeCheck")->SetChecked(v->Avatars().seqStageAltitude != 0);
  Find<TCheckBox>("FacingCheck")->SetChecked(v->Avatars().seqStageFacing != 0);
  if (v->Avatars().seqDialogMode == 1) {
    Find<TCheckBox>("AwOutName")->SetChecked(v->set.avatar.awOutName != 0);
    Find<TCheckBox>("AwSeqOut")->SetChecked(v->set.avatar.awSeqOut != 0);
    Find<TCheckBox>("AwWalkAnim")->SetChecked(v->set.avatar.awWalkAnim != 0);
  }
  Find<TCheckBox>("DropZeros")->SetChecked(v->set.avatar.seqDropZeros != 0);
  inSetup = 0;
}

int TSeqInOutDialog::ContextSensitiveHelp(int message, HWND window) {
  TVexaBase* v = vexa;
  // The three writing modes share the second topic of each pair; only mode 0 uses the first.
  const bool read = v->Avatars().seqDialogMode == 0;
  const struct {
    const char* name;
    int read, write;
  } kRows[] = {{"LocationCheck", 899, 905},  {"AltitudeCheck", 900, 906},  {"FacingCheck", 901, 907},
               {"AwOutName", 908, 908},      {"InFPS", 1130, 1130},        {"OutFPS", 1131, 1131},
               {"InSeconds", 1132, 1132},    {"InFrames", 1133, 1133},     {"OutFrames", 1134, 1134},
               {"OutSeconds", 1135, 1135},   {"AwSeqOut", 1128, 1128},     {"AxisPrecision", 1125, 1125},
               {"AnglePrecision", 1125, 1125}, {"TranslationPrecision", 1125, 1125}, {"DropZeros", 1126, 1126},
               {"AwWalkAnim", 1148, 1148}};
  int topic = -1;
  // The window handle identifies the control. The joint boxes are searched only if no named
  // control matched, and a window found in neither place gives -1.
  for (const auto& r : kRows)
    if (Find<TWinControl>(r.name)->Handle() == window) topic = read ? r.read : r.write;
  for (int k = 0; k < kRowsPerPage && topic < 0; ++k)
    if (Find<TWinControl>(Check_Name(k).c_str())->Handle() == window) topic = read ? 898 : 903;
  // Help opens when the left button is released in help mode, outside customise mode. For other
  // messages the topic is just returned.
  if (topic > 0 && message == WM_LBUTTONUP && !v->customiseMode && v->helpMode) {
    v->Ui().MainForm_DoContextSensitiveHelp(topic);
    // The click that asked for help may also have switched a check box, so the boxes are put back.
    Set_All_Radio_Buttons();
  }
  return topic;
}
