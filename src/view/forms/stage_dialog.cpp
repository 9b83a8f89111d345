/*
 * Builds a form whose handlers write straight into the view settings and the colour map, then
 * redraw. Typed sizes pass through TakeSize, which has the view check them and refills the boxes.
 * Colour edits pass through TakeComponent or ComponentChange into the shared red, green and blue
 * fields, and RGBChange copies these into the map entry picked by selectedColor. Two flags steer
 * this: settingUp mutes the radio and check box handlers while the form is filled, and helpMode
 * turns clicks into help requests. Controls are found by name, so they must be built before
 * anything is wired or filled.
 */
#include "app/dialogs_part.h"
#include "ui/ui_part.h"
#include "view/forms/stage_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/vcl/formbuild.h"
#include "textures/textures_part.h"
#include "ui/look_settings.h"
#include "view/forms/form_text.h"
#include "view/view_settings.h"
#include "view/viewbase.h"
#include "render/render_part.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/forms/value_button_wiring.h"
#include "ui/help_topic_names.h"
#include "view/view_part.h"

namespace {
constexpr int kStageColorEntry = 264;  // wire grid; 265 and 266 the squares
// The size boxes: box, label, setting.
struct TStageSize {
  const char* edit;
  const char* label;
  double TViewSettings::*field;
};
// The order is shared by index with the ranges array in SetEditBoxes and with the i given to
// TakeSize, so a new row needs its range at the same place.
const TStageSize kSizes[5] = {{"StageGridSpacing", "the grid spacing", &TViewSettings::stageGridSpacing},
                              {"StageWidth", "the stage width", &TViewSettings::stageWidth},
                              {"StageDepth", "the stage depth", &TViewSettings::stageDepth},
                              {"OriginX", "the origin X", &TViewSettings::stageOriginX},
                              {"OriginY", "the origin Y", &TViewSettings::stageOriginY}};
// Index k means red, green, blue here, in kFraction, in the shared colour fields and in the bytes
// of a colour map entry.
const char* const kWhole[3] = {"RedEdit1", "GreenEdit1", "BlueEdit1"};
const char* const kFraction[3] = {"RedEdit2", "GreenEdit2", "BlueEdit2"};

// Control names separated by spaces share one topic. ContextSensitiveHelp looks up the control
// under the mouse here, and the four scroll buttons take their topics from here too, so renaming a
// control means renaming it in this table.
const THelpRow kStageHelp[] = {
    {"StageGridSpacing StageWidth StageDepth", 988},
    {"OriginMiddle OriginSpecify OriginX OriginY", 1647},
    {"DisplayStage", 1646},
    {"TypeWires TypeSquares", 1649},
    {"TextureFileName DisplayTexture GetTexture EraseTexture", 1648},
    {"ColorWires ColorSquares1 ColorSquares2", 1645},
    {"RedEdit1", 1081}, {"RedEdit2", 1080}, {"GreenEdit1", 1084}, {"GreenEdit2", 1082},
    {"BlueEdit1", 1086}, {"BlueEdit2", 1088}, {"RgbColorPanel", 1090},
    {"RedScroll", 1083}, {"GreenScroll", 1085}, {"BlueScroll", 1087}, {"RgbScroll", 1214},
    {"ColorPicker", 1075}, {"OK", kTopicOk},
};

}  // namespace

TVexaBase* TStageDialog::core() const { return vexa; }
int& TStageDialog::Whole(int k) const { return core()->Ui().rgbValue[k]; }
float& TStageDialog::Fraction(int k) const { return core()->Render().rgbFraction[k]; }
int& TStageDialog::Updating() const { return core()->Render().rgbUpdating; }
int& TStageDialog::Hold() const { return core()->Ui().rgbHold; }

IVexaForm* Make_Stage_Form(int) { return new TStageDialog(Application); }

// The registry knows the form as StageDlg, while the component names itself StageDialog.
void Register_Stage_Form() {
  RegisterDialogForm("StageDlg", Make_Stage_Form);
}

TStageDialog::TStageDialog(TComponent* owner) : TVexaDialog(owner) {
  SetName("StageDialog");
  SetCaption("Stage Attributes");
  SetBounds(0, 0, 420, 380);
  // A row gives kind, name, caption, hint, parent, then left, top, width and height within the
  // parent. StageWidth at 100, 42 inside SizeGroup at 8, 8 thus lands at 108, 50 on the form. A
  // group stands before the controls that name it as parent.
  BuildControls(
      this,
      {
          {ckGroupBox, "SizeGroup", "Stage Size", "", "", 8, 8, 200, 100},
          {ckLabel, "SpacingLabel", "Grid Spacing", "", "SizeGroup", 8, 22, 80, 15},
          {ckEdit, "StageGridSpacing", "", "Enter the size of the squares on the stage", "SizeGroup", 100, 18, 90, 21},
          {ckLabel, "WidthLabel", "Width   (X)", "", "SizeGroup", 8, 46, 80, 15},
          {ckEdit, "StageWidth", "", "Enter the stage width on X axis", "SizeGroup", 100, 42, 90, 21},
          {ckLabel, "DepthLabel", "Depth  (Y)", "", "SizeGroup", 8, 70, 80, 15},
          {ckEdit, "StageDepth", "", "Enter the stage width on the Y axis", "SizeGroup", 100, 66, 90, 21},
          {ckGroupBox, "OriginGroup", "Set Origin At", "", "", 212, 8, 200, 100},
          {ckRadioButton, "OriginMiddle", "Middle of stage", "", "OriginGroup", 8, 18, 180, 17},
          {ckRadioButton, "OriginSpecify", "From SW corner of stage", "", "OriginGroup", 8, 38, 180, 17},
          {ckLabel, "OriginXLabel", "X", "", "OriginGroup", 8, 66, 12, 15},
          {ckEdit, "OriginX", "", "", "OriginGroup", 22, 62, 70, 21},
          {ckLabel, "OriginYLabel", "Y", "", "OriginGroup", 100, 66, 12, 15},
          {ckEdit, "OriginY", "", "", "OriginGroup", 114, 62, 70, 21},
          {ckGroupBox, "TypeGroup", "Stage Type", "", "", 8, 112, 200, 64},
          {ckRadioButton, "TypeWires", "Wireframe", "", "TypeGroup", 8, 18, 180, 17},
          {ckRadioButton, "TypeSquares", "Colored Squares", "", "TypeGroup", 8, 38, 180, 17},
          {ckCheckBox, "DisplayStage", "Display Stage", "", "", 220, 118, 150, 17},
          {ckGroupBox, "TextureGroup", "Texture", "", "", 8, 180, 404, 72},
          {ckSpeedButton, "GetTexture", "", "", "TextureGroup", 8, 18, 26, 24},
          {ckSpeedButton, "EraseTexture", "", "", "TextureGroup", 38, 18, 26, 24},
          {ckEdit, "TextureFileName", "", "Texture or Mask path", "TextureGroup", 70, 20, 326, 21},
          {ckCheckBox, "DisplayTexture", "Display Texture", "", "TextureGroup", 8, 48, 150, 17},
          {ckGroupBox, "ColorsGroup", "Stage Colors", "", "", 8, 256, 404, 84},
          {ckRadioButton, "ColorWires", "Wireframe", "", "ColorsGroup", 8, 18, 90, 17},
          {ckRadioButton, "ColorSquares1", "Squares 1", "", "ColorsGroup", 8, 38, 90, 17},
          {ckRadioButton, "ColorSquares2", "Squares 2", "", "ColorsGroup", 8, 58, 90, 17},
          {ckLabel, "RedLabel", "Red", "", "ColorsGroup", 104, 18, 40, 15},
          {ckEdit, "RedEdit1", "", "Enter Red component of color and press Enter key", "ColorsGroup", 146, 14, 44, 21},
          {ckEdit, "RedEdit2", "", "Enter Red component of color and press Enter key", "ColorsGroup", 192, 14, 60, 21},
          {ckSpeedButton, "RedScroll", "<R>", "Scroll Button: Adjust Red component of the color", "ColorsGroup", 254,
           14, 40, 21},
          {ckLabel, "GreenLabel", "Green", "", "ColorsGroup", 104, 40, 40, 15},
          {ckEdit, "GreenEdit1", "", "Enter Green component of color and press Enter key", "ColorsGroup", 146, 36, 44,
           21},
          {ckEdit, "GreenEdit2", "", "Enter Green component of color and press Enter key", "ColorsGroup", 192, 36, 60,
           21},
          {ckSpeedButton, "GreenScroll", "<G>", "Scroll Button: Adjust Green component of the color", "ColorsGroup",
           254, 36, 40, 21},
          {ckLabel, "BlueLabel", "Blue", "", "ColorsGroup", 104, 62, 40, 15},
          {ckEdit, "BlueEdit1", "", "Enter Blue component of color and press Enter key", "ColorsGroup", 146, 58, 44,
           21},
          {ckEdit, "BlueEdit2", "", "Enter Blue component of color and press Enter key", "ColorsGroup", 192, 58, 60,
           21},
          {ckSpeedButton, "BlueScroll", "<B>", "Scroll Button: Adjust Blue component of the color", "ColorsGroup", 254,
           58, 40, 21},
          {ckPanel, "RgbColorPanel", "", "Displays the color", "ColorsGroup", 300, 14, 50, 42},
          {ckSpeedButton, "RgbScroll", "<RGB>", "Scroll Button: Adjust RGB components of the color", "ColorsGroup",
           300, 58, 50, 21},
          {ckSpeedButton, "ColorPicker", "", "Use Windows Color dialog box to select color", "ColorsGroup", 356, 14,
           40, 40},
          {ckSpeedButton, "OK", "OK", "", "", 8, 346, 70, 26},
          {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "", 84, 346, 30, 26},
      });
  // Each size takes its value on Return, when left changed and at OK.
  for (int i = 0; i < 5; ++i)
    Acting_Number_Box(this, kSizes[i].edit, kSizes[i].label, Any_Number(), [this, i](double value) { TakeSize(i, value); });
  // The handler gets a component index and a fraction, and TakeComponent works out the whole
  // number from it.
  Acting_Rgb_Boxes(this, [this](int k, float f) { TakeComponent(k, f); });
  // The picture is chosen by its button.
  C<TEdit>("TextureFileName")->SetReadOnly(true);
  // Checking a button from code can fire OnClick as a user's click does. The settingUp test keeps
  // Form_Setup from writing settings and redrawing, and the helpMode test keeps a click made for
  // help from changing anything.
  auto radio = [this](const char* name, auto action) {
    C<TRadioButton>(name)->OnClick = [this, action](TObject*) {
      if (settingUp || core()->helpMode) return;
      action();
    };
  };
  // The origin choice is stored before changed boxes are taken, so a TakeSize run from there
  // checks and draws with the new choice. The stage is marked dirty even when no box had changed.
  radio("OriginMiddle", [this] {
    core()->set.view.stageOriginSpecified = 0;
    Take_Changed_Boxes(this, false);
    core()->View().stageDirty = 1;
    RenderScene();
  });
  radio("OriginSpecify", [this] {
    core()->set.view.stageOriginSpecified = 1;
    Take_Changed_Boxes(this, false);
    core()->View().stageDirty = 1;
    RenderScene();
  });
  // The stage type only asks for a redraw; unlike the origin buttons it leaves stageDirty alone.
  radio("TypeWires", [this] {
    core()->set.view.useStageSquares = 0;
    RenderScene();
  });
  radio("TypeSquares", [this] {
    core()->set.view.useStageSquares = 1;
    RenderScene();
  });
  // Picking a colour changes no setting: it moves selectedColor and loads that map entry into the
  // edits, so nothing is redrawn.
  for (int i = 0; i < 3; ++i)
    radio(i == 0 ? "ColorWires" : i == 1 ? "ColorSquares1" : "ColorSquares2", [this, i] {
      selectedColor = i;
      SetRGBScroll();
    });
  // One handler serves both check boxes; the member pointer says which setting receives 1 or 0.
  auto box = [this](const char* name, int32_t TViewSettings::*setting) {
    TCheckBox* b = C<TCheckBox>(name);
    b->OnClick = [this, b, setting](TObject*) {
      if (settingUp || core()->helpMode) return;
      core()->set.view.*setting = b->Checked() ? 1 : 0;
      RenderScene();
    };
  };
  box("DisplayStage", &TViewSettings::useStage);
  box("DisplayTexture", &TViewSettings::useStageTexture);
  // Helping comes first in each of these button handlers: in help mode it shows the topic and
  // returns true, so the action itself is skipped.
  C<TSpeedButton>("EraseTexture")->OnClick = [this](TObject*) {
    if (Helping(kTopicStageTexture) || core()->customiseMode) return;
    core()->View().stageTexturePath[0] = 0;
    C<TEdit>("TextureFileName")->SetText("");
    core()->View().stageDirty = 1;
    RenderScene();
  };
  C<TSpeedButton>("GetTexture")->OnClick = [this](TObject*) {
    if (Helping(kTopicStageTexture) || core()->customiseMode) return;
    GetTextureClick();
  };
  C<TSpeedButton>("ColorPicker")->OnClick = [this](TObject*) {
    if (Helping(kTopicColorPicker) || core()->customiseMode) return;
    ColorPickerClick();
  };
  // The dialog closes only if Take_Changed_Boxes succeeds; when it returns false the form stays
  // open.
  C<TSpeedButton>("OK")->OnClick = [this](TObject*) {
    if (Helping(kTopicOk) || core()->customiseMode || !Take_Changed_Boxes(this)) return;
    SetModalResult(mrOk);
  };
  // When help mode ends, the buttons are set back to the stored settings while helpMode is still
  // on, so the handlers this may fire return at once.
  C<TSpeedButton>("ContextHelp")->OnClick = [this](TObject*) {
    if (core()->helpMode) {
      Set_All_Radio_Buttons();
      core()->Ui().StopContextHelp();
    } else {
      core()->Ui().StartContextHelp();
    }
  };
  // The position in this array gives the button's id: 94 for red, 95 for green, 96 for blue and 97
  // for all three. Reordering the names would tie the buttons to the wrong ids.
  const char* const valueButtons[4] = {"RedScroll", "GreenScroll", "BlueScroll", "RgbScroll"};
  for (int i = 0; i < 4; ++i)
    Wire_Value_Button(C<TSpeedButton>(valueButtons[i]), *core(), 94 + i,
                      HelpTopicOf(kStageHelp, int(std::size(kStageHelp)), valueButtons[i]),
                      [this](int topic) { DoContextSensitiveHelp(topic); });
  // This comes last because it fills controls created above and gives the size boxes their real
  // ranges in place of Any_Number.
  Form_Setup();
}

bool TStageDialog::Helping(int topic) {
  if (!core()->helpMode) return false;
  DoContextSensitiveHelp(topic);
  return true;
}

// Loads the form from the settings. selectedColor is reset before SetRGBScroll and
// Set_All_Radio_Buttons because both read it, and settingUp spans every step that sets a check.
void TStageDialog::Form_Setup() {
  settingUp = 1;
  core()->Ui().scrollButtonId = 0;
  for (int k = 0; k < 3; ++k) Whole(k) = 0, Fraction(k) = 0;
  // A leftover Updating would make ComponentChange return without doing anything, and a leftover
  // Hold would keep it from applying the colour.
  Updating() = Hold() = 0;
  SetEditBoxes();
  selectedColor = 0;
  SetRGBScroll();
  C<TEdit>("TextureFileName")->SetText(core()->View().stageTexturePath);
  Set_All_Radio_Buttons();
  settingUp = 0;
  AssignFont();
  SetButtonLook();
}

// Rewrites all five boxes, not just the edited one, because one size can change both the values
// and the limits of the others.
void TStageDialog::SetEditBoxes() {
  TVexaBase* v = core();
  for (const TStageSize& size : kSizes)
    C<TEdit>(size.edit)->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, 6, v->set.view.*size.field).c_str());
  // The stage holds two squares each way, and its origin lies on it.
  const TViewSettings& s = v->set.view;
  // The limits follow the current settings and so are rebuilt on each call. With a spacing of 10,
  // width and depth must be at least 20; with a width of 500, origin X may run from 0 to 500.
  const TNumberRange ranges[5] = {Number_At_Least(0.0001), Number_At_Least(2 * s.stageGridSpacing),
                                  Number_At_Least(2 * s.stageGridSpacing), Number_From(0, s.stageWidth),
                                  Number_From(0, s.stageDepth)};
  for (int i = 0; i < 5; ++i) Number_Box(this, kSizes[i].edit, kSizes[i].label, ranges[i]);
}

// Stores the value, lets the view check the whole stage, then shows what came out of that check.
void TStageDialog::TakeSize(int i, double value) {
  TVexaBase* v = core();
  if (v->helpMode) return;
  double& field = v->set.view.*kSizes[i].field;
  const double before = field;
  field = value;
  v->View().Check_Stage_Parameters();
  SetEditBoxes();
  // The comparison uses the field after the check, so retyping the same number, or one the check
  // turns back to the old value, does not mark the stage dirty.
  if (std::fabs(field - before) > 1e-6) v->View().stageDirty = 1;
  RenderScene();
}

void TStageDialog::ShowComponent(int k) {
  TVexaBase* v = core();
  C<TEdit>(kWhole[k])->SetText(std::to_string(Whole(k)));
  C<TEdit>(kFraction[k])->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, 4, Fraction(k)).c_str());
}

// Loads the selected map entry into the shared fields and the edits. It never writes the map, so
// switching between colours leaves them as they are.
void TStageDialog::SetRGBScroll() {
  const uint8_t* entry = core()->colorMap[kStageColorEntry + selectedColor];
  for (int k = 0; k < 3; ++k) Fraction(k) = my_change_256_int_to_float(entry[k]);
  // Setting the edit texts below may call change handlers; with this flag up ComponentChange
  // ignores them.
  Updating() = 1;
  for (int k = 0; k < 3; ++k) {
    Whole(k) = my_change_float_to_256_int(Fraction(k));
    ShowComponent(k);
  }
  DoRgbColorBox();
  Updating() = 0;
}

// Only the button to be on is set, since checking one radio button clears the others in its group
// box.
void TStageDialog::Set_All_Radio_Buttons() {
  TVexaBase* v = core();
  C<TRadioButton>(v->set.view.stageOriginSpecified ? "OriginSpecify" : "OriginMiddle")->SetChecked(true);
  C<TRadioButton>(v->set.view.useStageSquares ? "TypeSquares" : "TypeWires")->SetChecked(true);
  const char* colors[3] = {"ColorWires", "ColorSquares1", "ColorSquares2"};
  // selectedColor is a public field, so the clamp keeps the array index within 0 to 2 whatever it
  // holds.
  C<TRadioButton>(colors[std::clamp(selectedColor, 0, 2)])->SetChecked(true);
  C<TCheckBox>("DisplayStage")->SetChecked(v->set.view.useStage != 0);
  C<TCheckBox>("DisplayTexture")->SetChecked(v->set.view.useStageTexture != 0);
}

void TStageDialog::AssignFont() {
  if (core()->dialogFont) Font()->SetName(core()->dialogFont->name);
}

// Flat is the opposite of having edges, hence the negation. Image and text buttons follow separate
// settings, and OK goes with the image buttons.
void TStageDialog::SetButtonLook() {
  for (const char* name : {"OK", "ContextHelp", "ColorPicker", "GetTexture", "EraseTexture"})
    C<TSpeedButton>(name)->SetFlat(!core()->set.look.imageButtonEdges);
  for (const char* name : {"RedScroll", "GreenScroll", "BlueScroll", "RgbScroll"})
    C<TSpeedButton>(name)->SetFlat(!core()->set.look.textButtonEdges);
}

void TStageDialog::DoRgbColorBox() {
  int c[3];
  for (int k = 0; k < 3; ++k) c[k] = my_change_float_to_256_int(Fraction(k));
  // Windows colours keep red in the lowest byte, then green, then blue: 255, 128, 0 gives 255 +
  // 256 * 128 = 33023.
  C<TPanel>("RgbColorPanel")->SetColor(c[0] + 256 * c[1] + 65536 * c[2]);
}

// Reads the fractions, not the whole numbers, so callers must bring Fraction up to date first.
void TStageDialog::RGBChange() {
  uint8_t* entry = core()->colorMap[kStageColorEntry + selectedColor];
  for (int k = 0; k < 3; ++k) entry[k] = uint8_t(my_change_float_to_256_int(Fraction(k)));
  RenderScene();
}

// Takes the whole number as the source and derives the fraction from it, the reverse of
// TakeComponent. A whole value of 300 is cut to 255 before it is converted and shown.
void TStageDialog::ComponentChange(int k) {
  if (Updating()) return;
  Whole(k) = std::clamp(Whole(k), 0, 255);
  Fraction(k) = my_change_256_int_to_float(Whole(k));
  ShowComponent(k);
  // While Hold is set the component is stored and shown but not applied, leaving the map and the
  // scene untouched until the last component arrives.
  if (Hold()) return;
  RGBChange();
  DoRgbColorBox();
}

void TStageDialog::TakeComponent(int k, float fraction) {
  if (core()->helpMode) return;
  Updating() = 1;
  Fraction(k) = fraction;
  Whole(k) = my_change_float_to_256_int(fraction);
  ShowComponent(k);
  Updating() = 0;
  RGBChange();
  DoRgbColorBox();
}

// Draws only with an open view, a loaded firstDXF and demActive other than 2. Otherwise the
// settings already written stay, and a stageDirty set by the caller is left standing.
void TStageDialog::RenderScene() {
  tag_OBJECT_DATA* m = core()->currentModel;
  if (!m->firstDXF || !m->viewOpen || m->demActive == 2) return;
  core()->lightsDirty = 1;
  core()->View().Render_View();
}

void TStageDialog::ColorPickerClick() {
  uint8_t in[3], out[3];
  // The clamp comes before the narrowing cast, which would otherwise wrap 256 round to 0.
  for (int k = 0; k < 3; ++k) in[k] = uint8_t(std::clamp(Whole(k), 0, 255));
  core()->Dialogs().Do_ColorDialog(in, out);
  for (int k = 0; k < 3; ++k) Whole(k) = out[k];
  // Red and green are taken under Hold and blue without it, so the map is written and the scene
  // drawn once, with all three new values. Without Hold, the first step would draw the new red
  // with the old green and blue.
  Hold() = 1;
  RedChange();
  GreenChange();
  Hold() = 0;
  BlueChange();
}

void TStageDialog::GetTextureClick() {
  TVexaBase* v = core();
  char filter[2048] = {};
  v->Textures().Set_Texture_Read_Filter(filter, sizeof filter, 0);
  // The open box starts in the picture's folder with its name preset.
  std::string path = v->View().stageTexturePath, folder, name = path;
  const size_t slash = path.find_last_of("/\\");
  if (slash != std::string::npos) folder = path.substr(0, slash + 1), name = path.substr(slash + 1);
  if (!v->Dialogs().Do_OpenFileDlg(0x4 | 0x20, filter, 1, folder.c_str(), name.c_str(), "Texture")) return;
  const std::string chosen = v->fileDlgName.c_str();
  if (chosen.empty()) return;
  // The strict comparison leaves room for the closing zero, which the copy of size + 1 brings
  // along. A longer path leaves the current picture in place.
  if (chosen.size() < sizeof v->View().stageTexturePath) {
    std::memcpy(v->View().stageTexturePath, chosen.c_str(), chosen.size() + 1);
    C<TEdit>("TextureFileName")->SetText(v->View().stageTexturePath);
    v->View().stageDirty = 1;
    RenderScene();
  }
}

void TStageDialog::DoContextSensitiveHelp(int topic) {
  core()->Ui().MainForm_DoContextSensitiveHelp(topic);
  // A click made to ask for help may have moved a radio button or check box, so they are set back
  // to the stored settings.
  Set_All_Radio_Buttons();
}

// The window handle here is really a control pointer, which is why it is cast and asked for its
// name. The topic is returned for any message, but help opens only on the release of the left
// button; a null window gives -1.
int TStageDialog::ContextSensitiveHelp(int message, HWND window) {
  const TControl* control = static_cast<const TControl*>(window);
  const int topic = control ? HelpTopicOf(kStageHelp, int(std::size(kStageHelp)), control->Name()) : -1;
  if (topic >= 0 && message == WM_LBUTTONUP && !core()->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}
