/*
 * Edits the 256 palette colours in a working copy and writes them to the palette in force at one
 * point, the OK handler. Form_Setup fills the copy and selects index 0; after that the buttons and
 * drag callbacks change `working` or `selected` and redraw from them, so those two members are the
 * state that the controls display. Each button made here first offers its click to
 * Help_Takes_Click and does nothing more when help claims it. The constructor has to build the
 * controls before it wires them, because handlers and setup look them up by name.
 */
#include "formats/terrain/forms/demcolors_dialog.h"

#include <cstring>
#include <string>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "io/forms/form_common.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/colour_entry.h"
#include "ui/forms/value_button_wiring.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"
#include "view/view_part.h"

namespace {

// The press-and-drag buttons: caption, identifier the core's drag handlers know, help topic.
struct TDemValueButton {
  const char* name;
  int id, topic;
};
// The names must match rows of the control table in the constructor, since the wiring loop finds
// each button by this text.
const TDemValueButton kDemValueButtons[5] = {
    {"RedScroll", 34, 293}, {"GreenScroll", 35, 292}, {"BlueScroll", 36, 288}, {"RGBScroll", 37, 1217},
    {"ColorScroll", 38, 296}};
const char* const kDemSwatch = "RgbPanelDemColors";
}  // namespace

// The tests run upwards, so each one needs only its upper limit: 200 fails the first two and stops
// at `<= 243`, while 255 passes them all and reaches the last line. The Band labels in the dialog
// spell out the same limits and have to change together with these.
const char* Dem_Color_Band_Name(int index) {
  if (index <= 3) return "Elevations below sea level";
  if (index == 4) return "Sea level";
  if (index <= 243) return "Elevations above sea level";
  if (index == 244) return "Background";
  if (index <= 254) return "Drawing pen colors for 2D map";
  return "Color to mark the lake";
}

IVexaForm* Make_DemColors_Form(int) { return new TDemColorsDialog(Application); }

TDemColorsDialog::TDemColorsDialog(TComponent* owner) : TVexaDialog<IDemColorsDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("DemColorsDialog");
  SetCaption("DEM (Landscape \\ Terrain) Colors");
  SetBorderIcons(0);
  SetBounds(0, 0, 466, 306);
  // The fifth column names the parent, and a child's position counts from that parent's corner, so
  // moving ColorGroup moves its labels and boxes too.
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 466, 306},
      {ckGroupBox, "ColorGroup", "Colors", "", "MasterPanel", 8, 8, 450, 124},
      {ckLabel, "Band1", "0 to 3 - elevations below sea level", "", "ColorGroup", 8, 18, 236, 15},
      {ckLabel, "Band2", "4 - sea level", "", "ColorGroup", 8, 34, 236, 15},
      {ckLabel, "Band3", "5 to 243 - elevations above sea level", "", "ColorGroup", 8, 50, 236, 15},
      {ckLabel, "Band4", "244 - background", "", "ColorGroup", 8, 66, 236, 15},
      {ckLabel, "Band5", "245 to 254 - drawing pens for 2D map", "", "ColorGroup", 8, 82, 236, 15},
      {ckLabel, "Band6", "255 - color to mark the lake", "", "ColorGroup", 8, 98, 236, 15},
      {ckEdit, "ColorEdit", "", "The selected palette index", "ColorGroup", 252, 18, 60, 21},
      {ckSpeedButton, "ColorScroll", "<|>", "Press and drag to select a palette index", "ColorGroup", 318, 18, 44,
       21},
      {ckEdit, "ColorName", "", "What the selected index stands for", "ColorGroup", 252, 46, 190, 21},
      {ckEdit, "RedEdit", "", "Red", "MasterPanel", 8, 142, 50, 21},
      {ckSpeedButton, "RedScroll", "<R>", "Press and drag to change red", "MasterPanel", 62, 142, 60, 21},
      {ckEdit, "GreenEdit", "", "Green", "MasterPanel", 8, 168, 50, 21},
      {ckSpeedButton, "GreenScroll", "<G>", "Press and drag to change green", "MasterPanel", 62, 168, 60, 21},
      {ckEdit, "BlueEdit", "", "Blue", "MasterPanel", 8, 194, 50, 21},
      {ckSpeedButton, "BlueScroll", "<B>", "Press and drag to change blue", "MasterPanel", 62, 194, 60, 21},
      {ckPanel, "RgbPanelDemColors", "", "", "MasterPanel", 130, 142, 80, 48},
      {ckSpeedButton, "RGBScroll", "<RGB>", "Press and drag to change all three", "MasterPanel", 130, 194, 80, 21},
      {ckSpeedButton, "DefaultAll", "Default All", "Every colour to its built-in value", "MasterPanel", 230, 142,
       100, 24},
      {ckSpeedButton, "Default1", "Default 1", "The selected colour to its built-in value", "MasterPanel", 334,
       142, 100, 24},
      {ckSpeedButton, "Reset1", "Reset 1", "The selected colour as it was", "MasterPanel", 230, 170, 100, 24},
      {ckSpeedButton, "ResetAll", "Reset All", "Every colour as it was", "MasterPanel", 334, 170, 100, 24},
      {ckSpeedButton, "ColorPicker", "", "Use the color dialog box to select the color", "MasterPanel", 230, 200, 40,
       40},
      {ckSpeedButton, "OK", "", "Keep the colors", "MasterPanel", 230, 260, 60, 30},
      {ckSpeedButton, "Help", "", "", "MasterPanel", 296, 260, 50, 30},
      {ckSpeedButton, "Cancel", "", "Close without changing the colors", "MasterPanel", 352, 260, 60, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "MasterPanel", 418, 260, 40, 30},
  });
  // The boxes only display; values change through the buttons, so no typed text has to be checked
  // here.
  for (const char* e : {"ColorEdit", "ColorName", "RedEdit", "GreenEdit", "BlueEdit"}) Find<TEdit>(e)->SetReadOnly(true);
  for (const TDemValueButton& vb : kDemValueButtons)
    Wire_Value_Button(Find<TSpeedButton>(vb.name), *v, vb.id, vb.topic,
                      [v](int topic) { v->Ui().MainForm_DoContextSensitiveHelp(topic); });
  // Defaults and resets act on the working copy only.
  struct TPaletteButton {
    const char* name;
    int topic;
    // `all` picks the whole palette or just the selected entry; `defaults` picks the built-in
    // palette or the one in force as the source.
    bool all, defaults;
  };
  static const TPaletteButton kPaletteButtons[] = {
      {"DefaultAll", 291, true, true}, {"Default1", 290, false, true}, {"Reset1", 294, false, false},
      {"ResetAll", 295, true, false}};
  for (const TPaletteButton& p : kPaletteButtons)
    Find<TSpeedButton>(p.name)->OnClick = [this, v, p](TObject*) {
      if (Help_Takes_Click(*v, p.topic)) return;
      // A reset can read the palette in force because this dialog leaves it alone until OK.
      const uint8_t(*from)[3] = p.defaults ? v->defaultDemColorMap : v->demColorMap;
      // `working` is an array member, not a pointer, so sizeof gives the full 256 * 3 = 768 bytes.
      if (p.all) std::memcpy(working, from, sizeof working);
      else std::memcpy(working[selected], from[selected], 3);
      DoChangeDemColors();
    };
  Find<TSpeedButton>("ColorPicker")->OnClick = [this, v](TObject*) {
    if (Help_Takes_Click(*v, kTopicColorPicker)) return;
    uint8_t picked[3];
    v->Dialogs().Do_ColorDialog(working[selected], picked);
    std::memcpy(working[selected], picked, 3);
    DoChangeDemColors();
  };
  Find<TSpeedButton>("OK")->OnClick = [this, v](TObject*) {
    if (Help_Takes_Click(*v, kTopicOk)) return;
    // The copy comes before the redraw, so that Draw_DEM finds the new colours already in force.
    // With no current model, or one whose DEM is not active, the palette is still stored and only
    // the drawing is skipped.
    std::memcpy(v->demColorMap, working, sizeof working);
    if (v->currentModel && v->currentModel->demActive) v->View().Draw_DEM();
    SetModalResult(mrOk);
  };
  // Nothing has to be restored, since the edits went to `working` alone.
  Find<TSpeedButton>("Cancel")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicCancel)) SetModalResult(mrCancel);
  };
  Find<TSpeedButton>("Help")->OnClick = [v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicHelp)) v->Ui().MainForm_DoHelpContext(687);
  };
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  // A non-zero group makes the button stay down when clicked, and AllowAllUp lets a second click
  // release it.
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, nullptr);
  Form_Setup();
}

void TDemColorsDialog::Form_Setup() {
  TVexaBase* v = vexa;
  v->Ui().scrollButtonId = 0;
  v->errorCount = 0;
  v->viewAbort = 0;
  // Copy and selection must be set before DoChangeDemColors, which shows `working[selected]`.
  std::memcpy(working, v->demColorMap, sizeof working);
  selected = 0;
  DoChangeDemColors();
  if (v->dialogFont) Font()->SetName(v->dialogFont->name);
  Colour_Dialog_Button_Look(this, *v);
}

// The full refresh, for a new selection or a colour replaced as a whole; DoRgbColorBox repaints
// just the swatch.
void TDemColorsDialog::DoChangeDemColors() {
  Show_Colour_Entry(this, *vexa, selected, Dem_Color_Band_Name(selected), working[selected], kDemSwatch);
}

void TDemColorsDialog::DoRgbColorBox() { Show_Colour_Swatch(this, working[selected], kDemSwatch); }

// `k` is the byte within the entry: 0 red, 1 green, 2 blue. The helper gets the row of `working`
// itself, so a drag edits the copy in place.
void TDemColorsDialog::ComponentChange(int k) { Colour_Component_Change(this, *vexa, working[selected], k, kDemSwatch); }

void TDemColorsDialog::SelectChange() {
  // The result indexes `working` directly, so it has to stay within 0 to 255.
  selected = Chosen_Colour_Entry(*vexa, 256);
  DoChangeDemColors();
}

// Returns 289 for the swatch and -1 for other windows, whatever the message. Help opens only when
// the left button is released in help mode and the interface is not being customised.
int TDemColorsDialog::ContextSensitiveHelp(int message, HWND window) {
  const int topic = Find<TWinControl>("RgbPanelDemColors")->Handle() == window ? 289 : -1;
  if (topic > 0 && message == WM_LBUTTONUP && vexa->helpMode && !vexa->customiseMode)
    vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  return topic;
}
