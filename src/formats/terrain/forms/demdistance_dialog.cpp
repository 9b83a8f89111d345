/*
 * Shows the extent and height range of the contour lines and works out how many columns, rows and
 * vertices a grid of the typed spacing would have. The spacing is kept in the terrain formats
 * object, not in the dialog, and DoCalculation reads it from there, so it must be stored before
 * the counts are refreshed. Form_Setup makes the stored spacing usable first, and OK takes the box
 * once more before closing.
 */
#include "formats/terrain/forms/demdistance_dialog.h"

#include <cmath>
#include <string>

#include "app/vexabase.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/forms/form_common.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

namespace {
// Replaces a stored spacing that is zero, negative or not finite.
constexpr double kFallbackSpacing = 30.0;

// Columns (or rows) of a grid over an extent at spacing d, as the conversion counts them.
long long Count_Over(double extent, double d) {
  // Counts grid lines, not gaps, hence the + 1: an extent of 90 at spacing 30 has 3 gaps and 4
  // lines.
  const double n = std::trunc(extent / d) + 1;
  // Checked before the cast, because converting a NaN or an oversized double to an integer is
  // undefined. The limit also lies below 2^53, where doubles still hold every whole number. The
  // caller takes 0 as no count.
  if (!std::isfinite(n) || n > 9e15) return 0;
  long long count = (long long)n;
  // Adds a line when the last one falls short of the edge: 100 at spacing 30 gives 4 lines ending
  // at 90, so a fifth goes to 120.
  if (extent > double(count - 1) * d) ++count;
  return count;
}
}  // namespace

IVexaForm* Make_DemDistance_Form(int) { return new TDemDistanceDialog(Application); }

TDemDistanceDialog::TDemDistanceDialog(TComponent* owner) : TVexaDialog<IDemDistanceDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("DemDistanceDialog");
  SetCaption("Convert Contour Lines To Landscape \\ Terrain");
  SetBorderIcons(0);
  SetBounds(0, 0, 360, 300);
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 360, 300},
      {ckLabel, "WidthLabel", "Width (X)", "", "MasterPanel", 12, 14, 100, 16},
      {ckEdit, "Width", "", "Width of landscape on the X axis", "MasterPanel", 120, 10, 220, 21},
      {ckLabel, "DepthLabel", "Depth (Y)", "", "MasterPanel", 12, 40, 100, 16},
      {ckEdit, "Depth", "", "Depth of the landscape on the Y axis", "MasterPanel", 120, 36, 220, 21},
      {ckLabel, "MinHeightLabel", "Min Z", "", "MasterPanel", 12, 66, 100, 16},
      {ckEdit, "MinHeight", "", "Minimum elevation", "MasterPanel", 120, 62, 220, 21},
      {ckLabel, "MaxHeightLabel", "Max   Z", "", "MasterPanel", 12, 92, 100, 16},
      {ckEdit, "MaxHeight", "", "Maximum elevation", "MasterPanel", 120, 88, 220, 21},
      {ckLabel, "SampleDistanceLabel", "Enter X and Y Spacing", "", "MasterPanel", 12, 122, 150, 16},
      {ckEdit, "SampleDistance", "", "", "MasterPanel", 170, 118, 170, 21},
      {ckLabel, "EnterLabel", "Press 'enter' to calculate", "", "MasterPanel", 170, 142, 170, 16},
      {ckLabel, "ColumnsLabel", "Cols", "", "MasterPanel", 12, 170, 100, 16},
      {ckEdit, "Columns", "", "Number of columns of elevations", "MasterPanel", 120, 166, 220, 21},
      {ckLabel, "RowsLabel", "Rows", "", "MasterPanel", 12, 196, 100, 16},
      {ckEdit, "Rows", "", "Number of rows of elevations", "MasterPanel", 120, 192, 220, 21},
      {ckLabel, "TotalVerticesLabel", "Total Vertices", "", "MasterPanel", 12, 222, 100, 16},
      {ckEdit, "TotalVertices", "", "Spacing of elevations on the Y axis", "MasterPanel", 120, 218, 220, 21},
      {ckSpeedButton, "OK", "OK", "", "MasterPanel", 120, 254, 60, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "MasterPanel", 186, 254, 40, 30},
  });
  // These boxes are results; SampleDistance is the one box that takes input.
  for (const char* shown : {"Width", "Depth", "MinHeight", "MaxHeight", "Columns", "Rows", "TotalVertices"})
    Find<TEdit>(shown)->SetReadOnly(true);
  // The counts follow the distance as soon as it is taken.
  Acting_Number_Box(this, "SampleDistance", "the sample distance", Number_Above(0), [this, v](double d) {
    // Stored first, since DoCalculation works from the setting and not from the text in the box.
    v->TerrainFormats().contourSampleDistance = d;
    Find<TEdit>("SampleDistance")->SetText(v->FormatShowFloat(0, 3, d).c_str());
    DoCalculation();
  });
  Find<TSpeedButton>("OK")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicOk)) OKClick();
  };
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, nullptr);
  Form_Setup();
}

void TDemDistanceDialog::Form_Setup() {
  TVexaBase* v = vexa;
  // Written as `!(x > 0)` so that NaN, which fails every comparison, is caught along with zero and
  // negatives; isfinite then catches infinity.
  if (!(v->TerrainFormats().contourSampleDistance > 0) || !std::isfinite(v->TerrainFormats().contourSampleDistance))
    v->TerrainFormats().contourSampleDistance = kFallbackSpacing;
  auto show = [this, v](const char* box, double value) {
    Find<TEdit>(box)->SetText(v->FormatCommaFloat(0, 3, value).c_str());
  };
  show("Width", v->TerrainFormats().contourWidth);
  show("Depth", v->TerrainFormats().contourDepth);
  show("MinHeight", v->TerrainFormats().contourMinZ);
  show("MaxHeight", v->TerrainFormats().contourMaxZ);
  Find<TEdit>("SampleDistance")->SetText(v->FormatShowFloat(0, 3, v->TerrainFormats().contourSampleDistance).c_str());
  DoCalculation();
  AssignFont();
  SetButtonLook();
}

void TDemDistanceDialog::DoCalculation() {
  TVexaBase* v = vexa;
  const double d = v->TerrainFormats().contourSampleDistance;
  const long long columns = d > 0 ? Count_Over(v->TerrainFormats().contourWidth, d) : 0;
  const long long rows = d > 0 ? Count_Over(v->TerrainFormats().contourDepth, d) : 0;
  // One unusable count blanks all three boxes, so no figure from an earlier spacing stays on show.
  if (columns <= 0 || rows <= 0) {
    for (const char* box : {"Columns", "Rows", "TotalVertices"}) Find<TEdit>(box)->SetText("");
    return;
  }
  Find<TEdit>("Columns")->SetText(std::to_string(columns).c_str());
  Find<TEdit>("Rows")->SetText(std::to_string(rows).c_str());
  // Multiplied as doubles because two large counts can exceed a 64-bit integer. Below 9e18 the
  // product fits the cast; from there on the box is left empty.
  const double total = double(columns) * double(rows);
  Find<TEdit>("TotalVertices")->SetText(total < 9e18 ? std::to_string((long long)total).c_str() : "");
}

// Reads the box again, so a distance typed without pressing Enter still counts. When Take_Typed
// fails, the dialog stays open and the stored spacing is unchanged.
void TDemDistanceDialog::OKClick() {
  double d = 0;
  if (!Take_Typed(this, "SampleDistance", d)) return;
  vexa->TerrainFormats().contourSampleDistance = d;
  SetModalResult(mrOk);
}

void TDemDistanceDialog::AssignFont() {
  // Only the typeface name is taken over, and without a dialog font the form keeps its own.
  if (vexa->dialogFont) Font()->SetName(vexa->dialogFont->name);
}

void TDemDistanceDialog::SetButtonLook() {
  // Flat is the opposite of the setting: buttons drawn with edges are not flat.
  for (const char* b : {"OK", "ContextHelp"}) Find<TSpeedButton>(b)->SetFlat(!vexa->set.look.imageButtonEdges);
}

// The spacing box alone has a topic here; other windows give -1. The topic is returned even when
// no help is opened.
int TDemDistanceDialog::ContextSensitiveHelp(int message, HWND window) {
  const int topic = Find<TWinControl>("SampleDistance")->Handle() == window ? 1156 : -1;
  if (message == WM_LBUTTONUP && topic > 0) DoContextSensitiveHelp(topic);
  return topic;
}

void TDemDistanceDialog::DoContextSensitiveHelp(int topic) {
  if (vexa->helpMode) vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
}
