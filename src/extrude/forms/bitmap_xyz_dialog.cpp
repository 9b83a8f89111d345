/*
 * Collects the size, precision and zero handling for turning the core's 8-bit picture into an XYZ
 * file, and answers with mrOk or mrCancel. The constructor builds the controls and their handlers,
 * then Form_Setup fills them from the core. Clicks on the axis and on the zero box go into the
 * settings at once, while typed numbers wait until OKClick has found them all acceptable. The
 * negative button inverts the core's map together with pictureCopy, so the two must keep the same
 * size and content.
 */
#include "extrude/forms/bitmap_xyz_dialog.h"

#include <cstring>
#include <iterator>
#include <string>

#include "app/vexabase.h"
#include "extrude/forms/picture_preview.h"
#include "formats/terrain/grid_settings.h"
#include "io/forms/form_common.h"
#include "model/mystring.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

namespace {
constexpr int kUnitDecimals = 10;
// Topics are found by control name, so a control renamed in the constructor must be renamed here
// as well. A radio button and its box share a topic: ScaleX and UnitsX both give 1452.
const TFormTopic kTopics[] = {{"ScaleX", 1452},       {"UnitsX", 1452}, {"ScaleY", 1453}, {"UnitsY", 1453},
                              {"UnitsZ", 1454},       {"NoZero", 1455}, {"Precision", 1456},
                              {"NegativeImage", 1458}, {"OK", kTopicOk},     {"Cancel", kTopicCancel}};

}  // namespace

IVexaForm* Make_BitmapToXyz_Form(int) { return new TBitmapToXyzDialog(Application); }

TBitmapToXyzDialog::TBitmapToXyzDialog(TComponent* owner) : TVexaDialog<IBitmapToXyzDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("BitmapToXyzDialog");
  SetCaption("Convert Bitmap To XYZ File");
  SetBorderIcons(0);
  SetBounds(0, 0, 470, 318);
  // Each row gives kind, name, caption, hint, parent and then left, top, width and height within
  // that parent. A parent's row stands above those of its children. UnitsX at 104, 20 in
  // SizeGroup, itself at 216, 40, therefore lands at 320, 60 on the panel.
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 470, 318},
      {ckPanel, "FilePanel", "", "", "MasterPanel", 8, 8, 454, 24},
      {ckImage, "Image1", "", "The bitmap is displayed as grayscale", "MasterPanel", 8, 40, 200, 200},
      {ckGroupBox, "PixelsGroup", "Pixels", "", "MasterPanel", 8, 246, 200, 50},
      {ckLabel, "WidthLabel", "Width", "", "PixelsGroup", 8, 22, 40, 16},
      {ckEdit, "WidthPixels", "", "", "PixelsGroup", 48, 18, 50, 21},
      {ckLabel, "HeightLabel", "Height", "", "PixelsGroup", 104, 22, 40, 16},
      {ckEdit, "HeightPixels", "", "", "PixelsGroup", 144, 18, 50, 21},
      {ckGroupBox, "SizeGroup", "Size", "", "MasterPanel", 216, 40, 246, 140},
      {ckRadioButton, "ScaleX", "Width (X)", "Use width to determine the size of the object", "SizeGroup", 10, 22,
       90, 17},
      {ckEdit, "UnitsX", "", "Enter the width of the object", "SizeGroup", 104, 20, 130, 21},
      {ckRadioButton, "ScaleY", "Depth (Y)", "Use depth to determine the size of the object", "SizeGroup", 10, 50,
       90, 17},
      {ckEdit, "UnitsY", "", "Enter the depth of the object", "SizeGroup", 104, 48, 130, 21},
      {ckLabel, "UnitsZLabel", "Height (Z)", "", "SizeGroup", 26, 80, 76, 16},
      {ckEdit, "UnitsZ", "", "Enter the  height of the object", "SizeGroup", 104, 76, 130, 21},
      {ckLabel, "PrecisionLabel", "Precision", "", "SizeGroup", 26, 108, 76, 16},
      {ckEdit, "Precision", "", "The number of decimal places to use for floating point numbers", "SizeGroup", 104,
       104, 50, 21},
      {ckCheckBox, "NoZero", "No Z = 0.0", "Do not write Z equal to zero to the XYZ file", "MasterPanel", 226, 190,
       120, 17},
      {ckSpeedButton, "NegativeImage", "Negative Image", "Do a negative image of the bitmap", "MasterPanel", 226, 216,
       120, 25},
      {ckSpeedButton, "OK", "", "Close the dialog box and write the XYZ file", "MasterPanel", 250, 266, 60, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "MasterPanel", 316, 266, 40, 30},
      {ckSpeedButton, "Cancel", "", "Close the dialog box and do not write the XYZ file ", "MasterPanel", 362, 266,
       60, 30},
  });
  // These show the size of the map and are not read back by OKClick, so they need no number rule.
  for (const char* shown : {"WidthPixels", "HeightPixels"}) Find<TEdit>(shown)->SetReadOnly(true);
  Number_Box(this, "UnitsX", "the width (X)", Number_Above(0));
  Number_Box(this, "UnitsY", "the depth (Y)", Number_Above(0));
  Number_Box(this, "UnitsZ", "the height (Z)", Number_Above(0));
  Number_Box(this, "Precision", "the precision", Whole_From(0, 15));
  // The axis is 0 for width and 1 for depth. The capture axis = axis gives each handler its own
  // copy, which it needs because the loop variable is gone by the time of a click.
  for (auto [name, axis] : {std::pair{"ScaleX", 0}, std::pair{"ScaleY", 1}})
    Find<TRadioButton>(name)->OnClick = [this, v, axis = axis](TObject*) {
      // In help mode the click asks for a topic, so the stored axis stays; DoContextSensitiveHelp
      // later puts the marks back from it.
      if (v->helpMode) return;
      v->set.grid.bitmapToXyzScaleAxis = axis;
      Set_Enabled();
    };
  TCheckBox* noZero = Find<TCheckBox>("NoZero");
  noZero->OnClick = [v, noZero](TObject*) {
    if (!v->helpMode) v->set.grid.bitmapToXyzNoZero = noZero->Checked() ? 1 : 0;
  };
  Find<TSpeedButton>("NegativeImage")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicNegativeImage)) NegativeImageClick();
  };
  Find<TSpeedButton>("OK")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicOk)) OKClick();
  };
  Find<TSpeedButton>("Cancel")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicCancel)) SetModalResult(mrCancel);
  };
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  // A non-zero group lets a speed button stay down, and AllowAllUp lets the only button of its
  // group come up again; together they make it a toggle.
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, [this] { Set_All_Radio_Buttons(); });
  Form_Setup();
}

void TBitmapToXyzDialog::Form_Setup() {
  TVexaBase* v = vexa;
  v->errorCount = 0;
  v->viewAbort = 0;
  Find<TPanel>("FilePanel")->SetCaption(File_Name_Of(v->inputPath).c_str());
  const tag_INPUTMAP8& map = v->input8Picture;
  // Without pixels both sizes read 0, whatever width and height the map still holds.
  const int W = map.pixels ? map.width : 0, H = map.pixels ? map.height : 0;
  Find<TEdit>("WidthPixels")->SetText(std::to_string(W).c_str());
  Find<TEdit>("HeightPixels")->SetText(std::to_string(H).c_str());
  // The copy must be taken before Show_Preview, which draws from it, and NegativeImageClick
  // compares its size with the map's.
  pictureCopy = Picture_Bytes(map);
  Show_Preview();
  auto show = [this, v](const char* box, double value) {
    Find<TEdit>(box)->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, kUnitDecimals, value).c_str());
  };
  show("UnitsX", v->bitmapToXyz[0]);
  show("UnitsY", v->bitmapToXyz[1]);
  show("UnitsZ", v->bitmapToXyz[2]);
  Find<TEdit>("Precision")->SetText(std::to_string(v->set.grid.bitmapToXyzPrecision).c_str());
  Set_All_Radio_Buttons();
  AssignFont();
  SetButtonLook();
}

void TBitmapToXyzDialog::Set_All_Radio_Buttons() {
  TVexaBase* v = vexa;
  // Any stored axis other than 1 shows as width, in line with Set_Enabled and OKClick.
  Find<TRadioButton>(v->set.grid.bitmapToXyzScaleAxis == 1 ? "ScaleY" : "ScaleX")->SetChecked(true);
  Find<TCheckBox>("NoZero")->SetChecked(v->set.grid.bitmapToXyzNoZero != 0);
  Set_Enabled();
}

// Leaves one of the two boxes open: axis 1 opens UnitsY and closes UnitsX, anything else does the
// reverse.
void TBitmapToXyzDialog::Set_Enabled() {
  const bool depth = vexa->set.grid.bitmapToXyzScaleAxis == 1;
  Find<TControl>("UnitsX")->SetEnabled(!depth);
  Find<TControl>("UnitsY")->SetEnabled(depth);
}

void TBitmapToXyzDialog::Show_Preview() {
  Show_Picture_Preview(Find<TImage>("Image1"), vexa->input8Picture, pictureCopy);
}

void TBitmapToXyzDialog::NegativeImageClick() {
  const tag_INPUTMAP8& map = vexa->input8Picture;
  // The loop indexes the copy by the map's width and height, so it may run only while the copy
  // holds exactly that many bytes.
  if (!map.pixels || pictureCopy.size() != size_t(map.width) * size_t(map.height)) return;
  // The map itself turns negative, so the file is written from it.
  for (int r = 0; r < map.height; ++r) {
    // Rows of the map lie rowBytes apart, rows of the copy lie width apart. With width 5 and
    // rowBytes 8, row 2 begins at byte 16 of the map and byte 10 of the copy. The 64-bit product
    // keeps the offset of a large picture from overflowing an int.
    uint8_t* row = map.pixels + int64_t(r) * map.rowBytes;
    uint8_t* copy = &pictureCopy[size_t(r) * size_t(map.width)];
    for (int c = 0; c < map.width; ++c) {
      // The complement is worked out as an int and cut back to eight bits, which equals 255 minus
      // the byte: 200 becomes 55. A second click restores the picture.
      row[c] = uint8_t(~row[c]);
      copy[c] = uint8_t(~copy[c]);
    }
  }
  Show_Preview();
}

void TBitmapToXyzDialog::OKClick() {
  TVexaBase* v = vexa;
  // Width or depth, whichever the scale axis leaves enabled.
  const bool depth = v->set.grid.bitmapToXyzScaleAxis == 1;
  TTypedBoxes typed(this);
  // The closed box is not read, so its text cannot hold up OK, and the stored number for that axis
  // is written back as it was.
  const double x = depth ? v->bitmapToXyz[0] : typed.Number("UnitsX");
  const double y = depth ? typed.Number("UnitsY") : v->bitmapToXyz[1];
  const double z = typed.Number("UnitsZ");
  const int precision = typed.Whole("Precision");
  // Asked once after all the reads and before the first store: one refused box leaves every stored
  // number as it was and the dialog open.
  if (typed.Refused()) return;
  v->bitmapToXyz[0] = x;
  v->bitmapToXyz[1] = y;
  v->bitmapToXyz[2] = z;
  v->set.grid.bitmapToXyzPrecision = precision;
  SetModalResult(mrOk);
}

void TBitmapToXyzDialog::AssignFont() {
  if (vexa->dialogFont) Font()->SetName(vexa->dialogFont->name);
}

void TBitmapToXyzDialog::SetButtonLook() {
  for (const char* b : {"OK", "Cancel", "ContextHelp"}) Find<TSpeedButton>(b)->SetFlat(!vexa->set.look.imageButtonEdges);
  Find<TSpeedButton>("NegativeImage")->SetFlat(!vexa->set.look.textButtonEdges);
}

int TBitmapToXyzDialog::ContextSensitiveHelp(int message, HWND window) {
  const int topic = Topic_For_Window(this, kTopics, std::size(kTopics), window);
  // The topic is returned for every message, but help is shown only when the left button comes up
  // over a known control and the screen is not being customised.
  if (message == WM_LBUTTONUP && topic > 0 && !vexa->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}

void TBitmapToXyzDialog::DoContextSensitiveHelp(int topic) {
  if (!vexa->helpMode) return;
  vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  Set_All_Radio_Buttons();
}
