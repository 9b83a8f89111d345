/*
 * Runs the dialog that edits the background colour and background image, applying each change to
 * the view at once. The colour is held three ways: bytes in colorMap, fractions in rgbFraction and
 * whole numbers in rgbValue. A new fraction enters through TakeComponent and a new whole number
 * through ComponentChange; each brings the other form into line, then RGBChange writes the map and
 * redraws. The rgbUpdating flag stops changes from feeding back, and rgbHold delays the redraw
 * while several components change.
 */
#include "render/forms/background_dialog.h"

#include <string>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "model/mystring.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "textures/textures_part.h"
#include "ui/forms/context_help_button.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

namespace {
// Index 0 is red, 1 green and 2 blue, the same order as in rgbValue, rgbFraction and a colorMap
// row. The first set of boxes shows whole numbers, the second fractions.
const char* const kEdit1[3] = {"RedEdit1", "GreenEdit1", "BlueEdit1"};
const char* const kEdit2[3] = {"RedEdit2", "GreenEdit2", "BlueEdit2"};
const char* const kScroll[4] = {"RedScroll", "GreenScroll", "BlueScroll", "RgbScroll"};
// SetRGBScroll reads this row of colorMap and RGBChange writes it, so both must use the same one,
// or the dialog would show one colour and change another.
constexpr int kBackgroundEntry = 272;

// The characters are copied into the returned string, so callers do not depend on how long the
// formatted value lives.
std::string Fraction(double v) { return vexa->FormatShowFloat(vexa->set.look.dropZerosDisplay, 4, v).c_str(); }
}  // namespace

IVexaForm* Make_Background_Form(int) { return new TBackgroundDialog(Application); }

// The controls must be built first, because the wiring and Form_Setup look them up by name.
// Form_Setup runs last and fills them from the current settings.
TBackgroundDialog::TBackgroundDialog(TComponent* owner) : TVexaDialog(owner) {
  SetCaption("OpenGL Background Attributes");
  SetBounds(200, 150, 330, 292);
  BuildControls(this, {
      {ckGroupBox, "GroupBox2", "Background Color", "", "", 8, 6, 312, 132},
      {ckLabel, "Label1", "Red", "", "GroupBox2", 10, 22, 40, 16},
      {ckLabel, "Label2", "Green", "", "GroupBox2", 10, 48, 40, 16},
      {ckLabel, "Label3", "Blue", "", "GroupBox2", 10, 74, 40, 16},
      {ckEdit, "RedEdit1", "", "Enter Red component of color and press Enter key", "GroupBox2", 56, 20, 50, 21},
      {ckEdit, "GreenEdit1", "", "Enter Green component of color and press Enter key", "GroupBox2", 56, 46, 50, 21},
      {ckEdit, "BlueEdit1", "", "Enter Blue component of color and press Enter key", "GroupBox2", 56, 72, 50, 21},
      {ckEdit, "RedEdit2", "", "Enter Red component of color and press Enter key", "GroupBox2", 112, 20, 60, 21},
      {ckEdit, "GreenEdit2", "", "Enter Green component of color and press Enter key", "GroupBox2", 112, 46, 60, 21},
      {ckEdit, "BlueEdit2", "", "Enter Blue component of color and press Enter key", "GroupBox2", 112, 72, 60, 21},
      {ckSpeedButton, "RedScroll", "<R>", "Scroll Button: Adjust Red component of the color", "GroupBox2", 178, 20,
       50, 21},
      {ckSpeedButton, "GreenScroll", "<G>", "Scroll Button: Adjust Green component of the color", "GroupBox2", 178,
       46, 50, 21},
      {ckSpeedButton, "BlueScroll", "<B>", "Scroll Button: Adjust Blue component of color", "GroupBox2", 178, 72, 50,
       21},
      {ckSpeedButton, "RgbScroll", "<RGB>",
       "Scroll Button: Adjust Red, Green and Blue components of the color at the same time", "GroupBox2", 178, 98,
       50, 21},
      {ckSpeedButton, "ColorPicker", "", "Use Windows Color dialog box to select color", "GroupBox2", 236, 98, 26,
       24},
      {ckPanel, "RgbColorPanel", "", "Displays the color", "GroupBox2", 236, 20, 66, 72},
      {ckGroupBox, "GroupBox3", "Background Image", "", "", 8, 144, 312, 100},
      {ckSpeedButton, "GetImage", "", "", "GroupBox3", 10, 20, 26, 24},
      {ckSpeedButton, "EraseImage", "", "", "GroupBox3", 40, 20, 26, 24},
      {ckEdit, "ImageFileName", "", "", "GroupBox3", 10, 48, 292, 21},
      {ckCheckBox, "DisplayImage", "Display Background Image", "", "GroupBox3", 10, 74, 200, 17},
      {ckSpeedButton, "OK", "", "", "", 8, 252, 40, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "", 280, 252, 40, 30},
  });
  // Typing cannot make this box differ from backgroundImageName; the two image buttons set the
  // name and the text together.
  Find<TEdit>("ImageFileName")->SetReadOnly(true);
  Find<TSpeedButton>("ContextHelp")->SetGroupIndex(1);
  Find<TSpeedButton>("ContextHelp")->SetAllowAllUp(true);
  for (int c = 0; c < 3; ++c) {
  }
  for (int i = 0; i < 4; ++i) WireScrollButton(i);
  TVexaBase* core = vexa;
  Find<TSpeedButton>("ColorPicker")->OnClick = [this, core](TObject*) {
    if (core->helpMode) return DoContextSensitiveHelp(kTopicColorPicker);
    if (core->customiseMode) return;
    uint8_t now[3] = {uint8_t(core->Ui().rgbValue[0]), uint8_t(core->Ui().rgbValue[1]), uint8_t(core->Ui().rgbValue[2])}, picked[3];
    core->Dialogs().Do_ColorDialog(now, picked);
    for (int c = 0; c < 3; ++c) core->Ui().rgbValue[c] = picked[c];
    // Red and green change quietly; the blue change redraws once.
    core->Ui().rgbHold = 1;
    RedChange();
    GreenChange();
    // The hold must end before the blue change. That call then writes all three fractions to the
    // map, so the red and green held back above go in with it; still held, neither the view nor
    // the colour panel would change.
    core->Ui().rgbHold = 0;
    BlueChange();
  };
  Find<TSpeedButton>("GetImage")->OnClick = [this, core](TObject*) {
    if (core->helpMode) return DoContextSensitiveHelp(kTopicBackgroundImage);
    if (core->customiseMode) return;
    char filter[512];
    core->Textures().Set_Texture_Read_Filter(filter, sizeof filter, 0);
    char drive[3] = {}, dir[256] = {}, name[256] = {}, ext[256] = {}, folder[260] = {};
    // The file dialog starts in the current image's folder: drive and directory are joined again
    // without name and extension. If the split returns zero, folder stays as initialised.
    if (my_fnsplit(core->Render().backgroundImageName, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext,
                   sizeof ext))
      my_fnmerge(folder, sizeof folder, drive, dir, "", "");
    // The file and its folder must exist.
    if (!core->Dialogs().Do_OpenFileDlg(0x1000 | 0x800, filter, 1, folder, core->Render().backgroundImageName, "Background Image"))
      return;
    if (core->fileDlgName.c_str()[0] == 0) return;
    // Set after the last early return, so a cancelled choice does not leave the busy cursor on.
    core->SetCursor_ScreenBusy();
    my_strncpy(core->Render().backgroundImageName, sizeof core->Render().backgroundImageName, core->fileDlgName.c_str(), 259);
    // A name of 259 characters or more is ended here, so the array needs at least 260 elements.
    core->Render().backgroundImageName[259] = 0;
    Find<TEdit>("ImageFileName")->SetText(core->Render().backgroundImageName);
    // Raised before RenderScene, so the redraw already finds the flag set.
    core->backgroundChanged = 1;
    RenderScene();
    core->SetCursor_ScreenDefault();
  };
  Find<TSpeedButton>("EraseImage")->OnClick = [this, core](TObject*) {
    if (core->helpMode) return DoContextSensitiveHelp(kTopicBackgroundImage);
    if (core->customiseMode) return;
    // The name alone is cleared; the display setting and its check box stay as they are.
    core->Render().backgroundImageName[0] = 0;
    Find<TEdit>("ImageFileName")->SetText("");
    core->backgroundChanged = 1;
    RenderScene();
  };
  Find<TCheckBox>("DisplayImage")->OnClick = [this, core](TObject*) {
    // Form_Setup ticks the box from the setting while settingUp is 1, and a click event caused by
    // that must not write the setting back or redraw.
    if (core->helpMode || settingUp) return;
    core->set.render.useBackgroundImage = Find<TCheckBox>("DisplayImage")->Checked() ? 1 : 0;
    RenderScene();
  };
  Acting_Rgb_Boxes(this, [this](int c, float f) { TakeComponent(c, f); });
  Find<TSpeedButton>("OK")->OnClick = [this, core](TObject*) {
    if (core->helpMode) return DoContextSensitiveHelp(kTopicOk);
    // In customise mode the boxes are not even taken. Otherwise they are taken first, and a zero
    // result keeps the dialog open.
    if (!core->customiseMode && Take_Changed_Boxes(this)) SetModalResult(mrOk);
  };
  Wire_Context_Help(this, *core, [this] { Set_All_Radio_Buttons(); });
  Form_Setup();
}

// The same i picks the name, the id and the help topic, so the three tables must keep one order. A
// click serves help alone; the scrolling itself runs from press, move and release.
void TBackgroundDialog::WireScrollButton(int i) {
  TSpeedButton* b = Find<TSpeedButton>(kScroll[i]);
  TVexaBase* core = vexa;
  const int id = kScrollIds[i];
  b->OnClick = [this, core, i](TObject*) {
    if (core->helpMode) DoContextSensitiveHelp(kScrollTopics[i]);
  };
  b->OnMouseDown = [this, core, b, id](TObject*, TMouseButton button, TShiftState, int, int) {
    if (core->helpMode || button != mbLeft || core->customiseMode) return;
    SetSpecialButton(b, id);
  };
  b->OnMouseMove = [core, id](TObject*, TShiftState, int, int) {
    // Moves count for the button whose id was stored at the press, so passing over another scroll
    // button does nothing.
    if (!core->helpMode && core->Ui().scrollButtonId == id) core->Ui().Do_ScrollButton_Move();
  };
  b->OnMouseUp = [core, id](TObject*, TMouseButton, TShiftState, int, int) {
    if (!core->helpMode && core->Ui().scrollButtonId == id) core->Ui().Do_ScrollButton_Stop();
  };
}

void TBackgroundDialog::Form_Setup() {
  TVexaBase* core = vexa;
  settingUp = 1;
  core->Ui().scrollButtonId = 0;
  for (int c = 0; c < 3; ++c) core->Ui().rgbValue[c] = 0, core->Render().rgbFraction[c] = 0;
  // Cleared before loading, since a flag left set would make later component changes return early
  // or skip their redraw.
  core->Render().rgbUpdating = core->Ui().rgbHold = 0;
  SetRGBScroll();
  Find<TEdit>("ImageFileName")->SetText(core->Render().backgroundImageName);
  Set_All_Radio_Buttons();
  settingUp = 0;
  AssignFont();
  SetButtonLook();
}

// Shows the stored values without converting them, so callers must first make rgbFraction and
// rgbValue agree.
void TBackgroundDialog::ShowComponent(int c) {
  TVexaBase* core = vexa;
  Find<TEdit>(kEdit2[c])->SetText(Fraction(core->Render().rgbFraction[c]).c_str());
  Find<TEdit>(kEdit1[c])->SetText(std::to_string(core->Ui().rgbValue[c]).c_str());
}

// Loads the dialog from the colour map. The map itself does not change, so there is no redraw.
void TBackgroundDialog::SetRGBScroll() {
  TVexaBase* core = vexa;
  for (int c = 0; c < 3; ++c) core->Render().rgbFraction[c] = my_change_256_int_to_float(core->colorMap[kBackgroundEntry][c]);
  // While this is set ComponentChange returns at once, so filling the boxes cannot come back as a
  // new change.
  core->Render().rgbUpdating = 1;
  for (int c = 0; c < 3; ++c) {
    core->Ui().rgbValue[c] = my_change_float_to_256_int(core->Render().rgbFraction[c]);
    ShowComponent(c);
  }
  DoRgbColorBox();
  core->Render().rgbUpdating = 0;
}

void TBackgroundDialog::Set_All_Radio_Buttons() {
  Find<TCheckBox>("DisplayImage")->SetChecked(vexa->set.render.useBackgroundImage != 0);
}

// Either font may be null; the controls concerned then keep the font they have.
void TBackgroundDialog::AssignFont() {
  TVexaBase* core = vexa;
  if (core->dialogFont) Font()->SetName(core->dialogFont->name);
  if (core->accentFont)
    for (const char* name : kScroll) Find<TSpeedButton>(name)->Font()->SetName(core->accentFont->name);
}

void TBackgroundDialog::SetButtonLook() {
  TVexaBase* core = vexa;
  for (const char* name : {"OK", "ContextHelp", "ColorPicker", "GetImage", "EraseImage"})
    Find<TSpeedButton>(name)->SetFlat(!core->set.look.imageButtonEdges);
  for (const char* name : kScroll) Find<TSpeedButton>(name)->SetFlat(!core->set.look.textButtonEdges);
}

// Red goes in the lowest byte, then green, then blue: 255, 128, 0 gives 255 + 128 * 256 = 33023.
void TBackgroundDialog::DoRgbColorBox() {
  TVexaBase* core = vexa;
  int rgb[3];
  for (int c = 0; c < 3; ++c) rgb[c] = my_change_float_to_256_int(core->Render().rgbFraction[c]);
  Find<TPanel>("RgbColorPanel")->SetColor(TColor(rgb[0] + rgb[1] * 256 + rgb[2] * 65536));
}

// The map is written at each change, not at OK, and the dialog keeps no copy of the earlier
// colour. All three components are written, whichever one changed.
void TBackgroundDialog::RGBChange() {
  TVexaBase* core = vexa;
  for (int c = 0; c < 3; ++c) core->colorMap[kBackgroundEntry][c] = uint8_t(my_change_float_to_256_int(core->Render().rgbFraction[c]));
  RenderScene();
}

// A model without any DXF data still has its view cleared, so a new background can show there too;
// without a model nothing is drawn.
void TBackgroundDialog::RenderScene() {
  TVexaBase* core = vexa;
  if (!core->currentModel) return;
  if (core->currentModel->firstDXF)
    core->Render().MainForm_OGL_RenderScene();
  else
    core->Render().MainForm_OGL_ClearScene();
}

// The fraction is stored as given, while the map gets the whole number it converts to. Later
// redraws convert from the stored fraction again. Unlike ComponentChange, this redraws even while
// rgbHold is set.
void TBackgroundDialog::TakeComponent(int c, float fraction) {
  TVexaBase* core = vexa;
  if (core->helpMode) return;
  core->Render().rgbUpdating = 1;
  core->Render().rgbFraction[c] = fraction;
  core->Ui().rgbValue[c] = my_change_float_to_256_int(fraction);
  ShowComponent(c);
  core->Render().rgbUpdating = 0;
  RGBChange();
  DoRgbColorBox();
}

// The caller must have put the new whole number in rgbValue beforehand; the fraction is derived
// from it here.
void TBackgroundDialog::ComponentChange(int c) {
  TVexaBase* core = vexa;
  if (core->Render().rgbUpdating) return;
  core->Render().rgbFraction[c] = my_change_256_int_to_float(core->Ui().rgbValue[c]);
  ShowComponent(c);
  if (!core->Ui().rgbHold) {
    RGBChange();
    DoRgbColorBox();
  }
}

void TBackgroundDialog::RedChange() { ComponentChange(0); }
void TBackgroundDialog::GreenChange() { ComponentChange(1); }
void TBackgroundDialog::BlueChange() { ComponentChange(2); }

void TBackgroundDialog::DoContextSensitiveHelp(int topic) {
  TVexaBase* core = vexa;
  if (!core->helpMode) return;
  core->Ui().MainForm_DoContextSensitiveHelp(topic);
  // A click in help mode may have toggled the check box while its handler left the setting alone,
  // so the tick is put back from the setting.
  Set_All_Radio_Buttons();
}

// Returns the help topic of the control that owns the window, or -1 if none in the table does. The
// colour, image and OK buttons are absent because their click handlers ask for help themselves.
int TBackgroundDialog::ContextSensitiveHelp(int message, HWND window) {
  static const struct {
    const char* control;
    int topic;
  } kTopics[] = {{"ImageFileName", 1653}, {"DisplayImage", 1653}, {"RedEdit1", 1081},   {"RedEdit2", 1080},
                 {"GreenEdit1", 1084},    {"GreenEdit2", 1082},   {"BlueEdit1", 1086},  {"BlueEdit2", 1088},
                 {"RgbColorPanel", 1090}};
  for (const auto& t : kTopics) {
    const TWinControl* c = Find<TWinControl>(t.control);
    if (!c || c->Handle() != window) continue;
    // Other messages just get the topic number back. Outside help mode the call returns without
    // showing anything.
    if (!vexa->customiseMode && message == WM_LBUTTONUP) DoContextSensitiveHelp(t.topic);
    return t.topic;
  }
  return -1;
}

void TBackgroundDialog::SetSpecialButton(TSpeedButton* button, int id) {
  TVexaBase* core = vexa;
  core->Ui().ScrollButton_Capture(button, 0);
  // From here the button's move and release handlers find their own id and act.
  core->Ui().scrollButtonId = id;
}
