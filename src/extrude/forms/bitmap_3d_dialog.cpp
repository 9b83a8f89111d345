/*
 * Builds the modal window that asks how the loaded 8-bit picture is to be turned into outlines,
 * faces and an extrusion. The settings themselves live in the extrude part, and the check boxes
 * only mirror them: a click writes the setting, adjusts the ones that depend on it, and then all
 * boxes are redrawn from the settings. The height is different, as it stays in its edit box until
 * OK accepts it. While help mode is on, clicks change no setting.
 */
#include "extrude/forms/bitmap_3d_dialog.h"

#include <cmath>
#include <iterator>
#include <string>

#include "app/vexabase.h"
#include "extrude/extrude_part.h"
#include "extrude/forms/picture_preview.h"
#include "io/forms/form_common.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

namespace {
constexpr int kBitmap3dDecimals = 3;
// Pairs control names with help topics for ContextSensitiveHelp. Names here must match those given
// to BuildControls.
const TFormTopic kBitmap3dTopics[] = {{"Decode0", 1447},      {"AddFaces", 1448}, {"SaveOutlines", 1449},
                                      {"Extrude", 1450},      {"ExtrudeHeight", 1654},
                                      {"JoinOutlines", 1655}, {"OK", kTopicOk},        {"Help", kTopicHelp},
                                      {"Cancel", kTopicCancel}};
}  // namespace

// The int argument is ignored.
IVexaForm* Make_BitmapTo3d_Form(int) { return new TBitmapTo3dDialog(Application); }

TBitmapTo3dDialog::TBitmapTo3dDialog(TComponent* owner) : TVexaDialog<IBitmapTo3dDialog>(owner) {
  // A local copy of the pointer, so the handlers below can capture it by value and still use it
  // after the constructor returns.
  TVexaBase* v = vexa;
  SetName("BitmapTo3dDialog");
  SetCaption("Convert Bitmap To 3D");
  SetBorderIcons(0);
  SetBounds(0, 0, 520, 318);
  // Each row gives kind, name, caption, hint, parent, then left, top, width and height. Positions
  // are relative to the parent: MapWidth at 48, 18 inside PixelsGroup at 8, 246 sits at 56, 264 in
  // MasterPanel. The handlers and Form_Setup look controls up by these names, so a rename must be
  // made there too.
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 520, 318},
      {ckPanel, "FilePanel", "", "", "MasterPanel", 8, 8, 504, 24},
      {ckImage, "Image1", "", "", "MasterPanel", 8, 40, 200, 200},
      {ckGroupBox, "PixelsGroup", "Bitmap", "", "MasterPanel", 8, 246, 200, 50},
      {ckLabel, "WidthLabel", "Width", "", "PixelsGroup", 8, 22, 40, 16},
      {ckEdit, "MapWidth", "", "", "PixelsGroup", 48, 18, 50, 21},
      {ckLabel, "HeightLabel", "Height", "", "PixelsGroup", 104, 22, 40, 16},
      {ckEdit, "MapHeight", "", "", "PixelsGroup", 144, 18, 50, 21},
      {ckPanel, "Color0Panel", "", "The colour of palette index 0", "MasterPanel", 220, 42, 24, 20},
      {ckLabel, "Color0Label", "Color 0", "", "MasterPanel", 252, 44, 80, 16},
      {ckCheckBox, "Decode0", "Decode Color Palette Index 0", "Trace palette index 0 like the other colours",
       "MasterPanel", 220, 72, 290, 17},
      {ckCheckBox, "SaveOutlines", "Save Outlines as Polylines to a DXF file", "Write the outlines to a DXF file",
       "MasterPanel", 220, 98, 290, 17},
      {ckCheckBox, "JoinOutlines", "Join Inner Outlines To Outer Outline",
       "Join the holes of each colour to the outline around them", "MasterPanel", 220, 124, 290, 17},
      {ckCheckBox, "AddFaces", "Add Faces  to  Outlines", "Fill the joined outlines with triangles", "MasterPanel",
       220, 150, 290, 17},
      {ckCheckBox, "Extrude", "Extrude Outlines", "Extrude the faced outlines", "MasterPanel", 220, 176, 290, 17},
      {ckLabel, "ExtrudeHeightLabel", "Height of Extrusion", "", "MasterPanel", 220, 208, 130, 16},
      {ckEdit, "ExtrudeHeight", "", "The height of the extrusion in pixels", "MasterPanel", 356, 204, 100, 21},
      {ckSpeedButton, "OK", "", "Close the dialog box and convert the bitmap", "MasterPanel", 252, 266, 60, 30},
      {ckSpeedButton, "Help", "", "Help", "MasterPanel", 318, 266, 40, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "MasterPanel", 364, 266, 40, 30},
      {ckSpeedButton, "Cancel", "", "Close the dialog box and do not convert the bitmap", "MasterPanel", 410,
       266, 60, 30},
  });
  for (const char* shown : {"MapWidth", "MapHeight"}) Find<TEdit>(shown)->SetReadOnly(true);
  // The three steps build on each other: a box needs the ones before it.
  auto box = [this](const char* name) { return Find<TCheckBox>(name); };
  box("Decode0")->OnClick = [v, box](TObject*) {
    if (!v->helpMode) v->Extrude().decode0 = box("Decode0")->Checked() ? 1 : 0;
  };
  box("SaveOutlines")->OnClick = [v, box](TObject*) {
    if (!v->helpMode) v->Extrude().saveOutlines = box("SaveOutlines")->Checked() ? 1 : 0;
  };
  // Switching joining off also switches off faces and extrusion, while switching it on leaves
  // those two as they are. With this and the next two handlers, extrusion implies faces and faces
  // imply joining.
  box("JoinOutlines")->OnClick = [this, v, box](TObject*) {
    if (v->helpMode) return;
    v->Extrude().joinOutlines = box("JoinOutlines")->Checked() ? 1 : 0;
    if (!v->Extrude().joinOutlines) v->Extrude().addFaces = v->Extrude().bitmapExtrude = 0;
    Set_All_Radio_Buttons();
  };
  // Works in both directions: faces on pulls joining on, faces off drops extrusion. From 1, 1, 1
  // for join, faces and extrude, clearing this box gives 1, 0, 0.
  box("AddFaces")->OnClick = [this, v, box](TObject*) {
    if (v->helpMode) return;
    v->Extrude().addFaces = box("AddFaces")->Checked() ? 1 : 0;
    if (v->Extrude().addFaces)
      v->Extrude().joinOutlines = 1;
    else
      v->Extrude().bitmapExtrude = 0;
    Set_All_Radio_Buttons();
  };
  // Last of the three steps, so switching it on needs both earlier ones and switching it off
  // affects neither.
  box("Extrude")->OnClick = [this, v, box](TObject*) {
    if (v->helpMode) return;
    v->Extrude().bitmapExtrude = box("Extrude")->Checked() ? 1 : 0;
    if (v->Extrude().bitmapExtrude) v->Extrude().joinOutlines = v->Extrude().addFaces = 1;
    Set_All_Radio_Buttons();
  };
  // Help gets the first chance at a click on each of these buttons; the button's own action runs
  // only when help did not take it.
  Find<TSpeedButton>("OK")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicOk, [this] { Set_All_Radio_Buttons(); })) OKClick();
  };
  Find<TSpeedButton>("Help")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicHelp, [this] { Set_All_Radio_Buttons(); })) v->Ui().MainForm_DoHelpContext(91);
  };
  Find<TSpeedButton>("Cancel")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicCancel, [this] { Set_All_Radio_Buttons(); })) SetModalResult(mrCancel);
  };
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  // A group index of its own together with AllowAllUp makes the button stay down when clicked and
  // come up again on the next click.
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, [this] { Set_All_Radio_Buttons(); });
  Number_Box(this, "ExtrudeHeight", "the height of extrusion", Number_Above(0));
  Form_Setup();
}

// Fills the controls from the loaded picture and the current settings. It runs at the end of the
// constructor because it needs the controls to exist.
void TBitmapTo3dDialog::Form_Setup() {
  TVexaBase* v = vexa;
  v->errorCount = 0;
  v->viewAbort = 0;
  Find<TPanel>("FilePanel")->SetCaption(File_Name_Of(v->inputPath).c_str());
  const tag_INPUTMAP8& map = v->input8Picture;
  // Without pixels both sizes are shown as 0, whatever the map's width and height hold.
  Find<TEdit>("MapWidth")->SetText(std::to_string(map.pixels ? map.width : 0).c_str());
  Find<TEdit>("MapHeight")->SetText(std::to_string(map.pixels ? map.height : 0).c_str());
  pictureCopy = Picture_Bytes(map);
  Show_Picture_Preview(Find<TImage>("Image1"), map, pictureCopy);
  if (map.palette) {
    const uint8_t* c = map.palette[0];  // blue, green, red
    // Windows colours keep red in the lowest byte, so the palette order is reversed. Bytes 10, 20,
    // 30 give 30 + 5120 + 655360 = 660510. Without a palette the panel keeps its colour.
    Find<TPanel>("Color0Panel")->SetColor(c[2] + 256 * c[1] + 65536 * c[0]);
  }
  Find<TEdit>("ExtrudeHeight")
      ->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, kBitmap3dDecimals, v->Extrude().extrudeHeight).c_str());
  Set_All_Radio_Buttons();
  AssignFont();
  SetButtonLook();
}

// Copies from settings to check boxes, never back, so it also restores a box whose click was not
// meant to change anything.
void TBitmapTo3dDialog::Set_All_Radio_Buttons() {
  TVexaBase* v = vexa;
  Find<TCheckBox>("Decode0")->SetChecked(v->Extrude().decode0 != 0);
  Find<TCheckBox>("SaveOutlines")->SetChecked(v->Extrude().saveOutlines != 0);
  Find<TCheckBox>("JoinOutlines")->SetChecked(v->Extrude().joinOutlines != 0);
  Find<TCheckBox>("AddFaces")->SetChecked(v->Extrude().addFaces != 0);
  Find<TCheckBox>("Extrude")->SetChecked(v->Extrude().bitmapExtrude != 0);
}

// If the typed height is not accepted, the window stays open and the stored height is unchanged.
void TBitmapTo3dDialog::OKClick() {
  double height = 0;
  if (!Take_Typed(this, "ExtrudeHeight", height)) return;
  vexa->Extrude().extrudeHeight = height;
  SetModalResult(mrOk);
}

void TBitmapTo3dDialog::AssignFont() {
  if (vexa->dialogFont) Font()->SetName(vexa->dialogFont->name);
}

void TBitmapTo3dDialog::SetButtonLook() {
  // Flat is the opposite of the setting: buttons with edges are not flat.
  for (const char* b : {"OK", "Help", "Cancel", "ContextHelp"}) Find<TSpeedButton>(b)->SetFlat(!vexa->set.look.imageButtonEdges);
}

// Returns the topic for every message, but opens help only when the left button is released over a
// control that has one, and not in customise mode.
int TBitmapTo3dDialog::ContextSensitiveHelp(int message, HWND window) {
  const int topic = Topic_For_Window(this, kBitmap3dTopics, std::size(kBitmap3dTopics), window);
  if (message == WM_LBUTTONUP && topic > 0 && !vexa->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}

void TBitmapTo3dDialog::DoContextSensitiveHelp(int topic) {
  if (!vexa->helpMode) return;
  vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  // A check box clicked for help may have flipped its mark though its handler left the setting
  // alone, so the marks are put back.
  Set_All_Radio_Buttons();
}
