/*
 * Shows the current grid's size, spacing and extent, and takes a new spacing and four new edges.
 * The two inputs travel differently: a spacing goes straight into the current grid and stays there
 * even after Cancel, while the edges are only left in the demNew values of the terrain tools part.
 * Boxes are filled from the grid, read back through TTypedBoxes, moved to cell lines and shown
 * again from demNew. Edges are measured in whole spacings, so a pending spacing must be taken
 * before the edges are verified.
 */
#include "terrain/forms/demsize_dialog.h"

#include <cmath>
#include <string>

#include "app/vexabase.h"
#include "formats/terrain/rwdem.h"
#include "io/forms/form_common.h"
#include "platform/vcl/formbuild.h"
#include "terrain/grid_ops.h"
#include "terrain/terrain_tools_part.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/forms/context_help_button.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"
#include "view/view_part.h"

namespace {
// The names are those the constructor gives its controls, so renaming a control means renaming it
// here too. Both spacing boxes share topic 856.
const TFormTopic kDemSizeTopics[] = {
    {"Rows", 853},   {"Columns", 854}, {"SetSpacing", 855}, {"XSpacing", 856}, {"YSpacing", 856},
    {"West1", 857},  {"South1", 858},  {"East1", 859},      {"North1", 860},   {"West2", 861},
    {"East2", 862},  {"South2", 863},  {"North2", 864},     {"CheckSettings", 866},
    {"OK", kTopicOk},     {"Cancel", kTopicCancel},  {"Help", kTopicHelp},
};

// The order matters: entries 0 and 1 are measured with the X spacing, 2 and 3 with the Y spacing.
// VerifySettings and the edge labels in the constructor index by the same order.
const char* const kDemSizeEdges[4] = {"West2", "East2", "South2", "North2"};
}  // namespace

IVexaForm* Make_DemSize_Form(int) { return new TDemSizeDialog(Application); }

// The controls are built first because the wiring and Form_Setup look them up by name. Form_Setup
// comes last, when there are boxes to fill.
TDemSizeDialog::TDemSizeDialog(TComponent* owner) : TVexaDialog<IDemSizeDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("DemSizeDialog");
  SetCaption("Change The Size Of DEM (Landscape \\ Terrain)");
  SetBorderIcons(0);
  SetBounds(0, 0, 400, 330);
  // A row gives kind, name, caption, hint and parent, then left, top, width and height. The panel
  // leads the list because the other rows name it as their parent.
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 400, 330},
      {ckLabel, "RowsLabel", "Rows", "", "MasterPanel", 12, 14, 60, 16},
      {ckEdit, "Rows", "", "Number of rows of the DEM", "MasterPanel", 80, 10, 100, 21},
      {ckLabel, "ColumnsLabel", "Columns", "", "MasterPanel", 200, 14, 70, 16},
      {ckEdit, "Columns", "", "Number of columns of the DEM", "MasterPanel", 280, 10, 100, 21},
      {ckSpeedButton, "SetSpacing", "Set Spacing", "Set the X and Y spacing of the DEM now", "MasterPanel", 12, 42,
       100, 26},
      {ckLabel, "XLabel", "X", "", "MasterPanel", 124, 47, 14, 16},
      {ckEdit, "XSpacing", "", "Distance between the columns", "MasterPanel", 140, 44, 100, 21},
      {ckLabel, "YLabel", "Y", "", "MasterPanel", 256, 47, 14, 16},
      {ckEdit, "YSpacing", "", "Distance between the rows", "MasterPanel", 272, 44, 108, 21},
      {ckLabel, "NowLabel", "Now", "", "MasterPanel", 12, 84, 120, 16},
      {ckLabel, "NewLabel", "New", "", "MasterPanel", 260, 84, 120, 16},
      {ckEdit, "West1", "", "West edge of the DEM now", "MasterPanel", 12, 106, 120, 21},
      {ckLabel, "WestLabel", "West", "", "MasterPanel", 150, 110, 90, 16},
      {ckEdit, "West2", "", "New west edge", "MasterPanel", 260, 106, 120, 21},
      {ckEdit, "East1", "", "East edge of the DEM now", "MasterPanel", 12, 134, 120, 21},
      {ckLabel, "EastLabel", "East", "", "MasterPanel", 150, 138, 90, 16},
      {ckEdit, "East2", "", "New east edge", "MasterPanel", 260, 134, 120, 21},
      {ckEdit, "South1", "", "South edge of the DEM now", "MasterPanel", 12, 162, 120, 21},
      {ckLabel, "SouthLabel", "South", "", "MasterPanel", 150, 166, 90, 16},
      {ckEdit, "South2", "", "New south edge", "MasterPanel", 260, 162, 120, 21},
      {ckEdit, "North1", "", "North edge of the DEM now", "MasterPanel", 12, 190, 120, 21},
      {ckLabel, "NorthLabel", "North", "", "MasterPanel", 150, 194, 90, 16},
      {ckEdit, "North2", "", "New north edge", "MasterPanel", 260, 190, 120, 21},
      {ckSpeedButton, "CheckSettings", "Check Settings", "Move the new edges to the DEM's cells", "MasterPanel",
       260, 222, 120, 26},
      {ckSpeedButton, "OK", "OK", "Change the size of the DEM", "MasterPanel", 12, 282, 60, 30},
      {ckSpeedButton, "Cancel", "", "Ignore changes and close this dialog box", "MasterPanel", 78, 282, 60, 30},
      {ckSpeedButton, "Help", "", "", "MasterPanel", 144, 282, 60, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "MasterPanel", 210, 282, 40, 30},
  });
  // These boxes report the grid as it stands. Input comes from the two spacing boxes and the four
  // boxes ending in 2.
  for (const char* shown : {"Rows", "Columns", "West1", "East1", "South1", "North1"})
    Find<TEdit>(shown)->SetReadOnly(true);
  // The handlers ask Help_Takes_Click first; when it returns true the click has been used up by
  // help and the button's own action must not run.
  Find<TSpeedButton>("SetSpacing")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicDemSetSpacing)) SetSpacingClick();
  };
  // Putting the grid's spacing back first drops one that was typed but not set, so the spacing on
  // show is the one the edges are measured with. If an edge is refused, the typed edges stay in
  // their boxes.
  Find<TSpeedButton>("CheckSettings")->OnClick = [this, v](TObject*) {
    if (Help_Takes_Click(*v, kTopicDemCheckSettings)) return;
    DisplaySpacings();
    if (VerifySettings()) DisplayNewDimensions();
  };
  // Take_Spacing is called here rather than SetSpacingClick, which would refill the edge boxes and
  // lose what the user typed. A refused spacing or edge returns before the modal result is set, so
  // the dialog stays open.
  Find<TSpeedButton>("OK")->OnClick = [this, v](TObject*) {
    if (Help_Takes_Click(*v, kTopicOk)) return;
    // A spacing typed and not yet set is set as the new edges are read.
    if (Find<TEdit>("XSpacing")->Modified() || Find<TEdit>("YSpacing")->Modified())
      if (!Take_Spacing()) return;
    if (VerifySettings()) SetModalResult(mrOk);
  };
  // A spacing starts at 1 because VerifySettings divides by it. An edge may be 0, which is the
  // west or south border of the grid.
  Number_Box_Taken_By(this, "XSpacing", "the X spacing", Number_At_Least(1), "SetSpacing");
  Number_Box_Taken_By(this, "YSpacing", "the Y spacing", Number_At_Least(1), "SetSpacing");
  // The edges go to the grid's cells, and the grid is cut to them: the next
  // opening shows the grid that is left.
  const char* edgeLabels[4] = {"the new west edge", "the new east edge", "the new south edge", "the new north edge"};
  for (int k = 0; k < 4; ++k) Number_Box_Used_Once(this, kDemSizeEdges[k], edgeLabels[k], Number_At_Least(0));
  Find<TSpeedButton>("Cancel")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicCancel)) SetModalResult(mrCancel);
  };
  Find<TSpeedButton>("Help")->OnClick = [v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicHelp)) v->Ui().MainForm_DoHelpContext(690);
  };
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  // A speed button with a group index stays down when clicked; being allowed all up lets a second
  // click release it. Together they make a lone button an on/off switch.
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, nullptr);
  Form_Setup();
}

void TDemSizeDialog::Form_Setup() {
  SetInitialDistances();
  AssignFont();
  SetButtonLook();
}

// Refills everything from the grid, including the demNew values, so edges typed or checked earlier
// are replaced. Without a current grid the boxes and demNew stay as they are.
void TDemSizeDialog::SetInitialDistances() {
  TVexaBase* v = vexa;
  const tag_SANM_DATA* g = v->currentModel ? v->currentModel->currentGrid : nullptr;
  if (!g) return;
  Find<TEdit>("Rows")->SetText(std::to_string(g->rows).c_str());
  Find<TEdit>("Columns")->SetText(std::to_string(g->columns).c_str());
  DisplaySpacings();
  Find<TEdit>("West1")->SetText("0");
  Find<TEdit>("South1")->SetText("0");
  // The extent runs from the first column to the last, so there is one step fewer than columns:
  // 101 columns at a spacing of 30 give 3000, not 3030.
  Find<TEdit>("East1")->SetText(v->FormatCommaFloat(v->set.look.dropZerosDisplay, 2, (g->columns - 1) * g->xSpacing).c_str());
  Find<TEdit>("North1")->SetText(v->FormatCommaFloat(v->set.look.dropZerosDisplay, 2, (g->rows - 1) * g->ySpacing).c_str());
  TTerrainToolsPart& t = v->TerrainTools();
  // The proposed edges start at the grid's region, which is held in cell numbers and turned into
  // distance here. A regionWest of 10 at a spacing of 30 proposes 300.
  t.demNewWest = g->regionWest * g->xSpacing;
  t.demNewEast = g->regionEast * g->xSpacing;
  t.demNewSouth = g->regionSouth * g->ySpacing;
  t.demNewNorth = g->regionNorth * g->ySpacing;
  DisplayNewDimensions();
}

// Shows what the grid holds, not what was typed. That serves both to confirm a spacing just taken
// and to discard one that was not.
void TDemSizeDialog::DisplaySpacings() {
  TVexaBase* v = vexa;
  const tag_SANM_DATA* g = v->currentModel ? v->currentModel->currentGrid : nullptr;
  if (!g) return;
  Find<TEdit>("XSpacing")->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, 2, g->xSpacing).c_str());
  Find<TEdit>("YSpacing")->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, 2, g->ySpacing).c_str());
}

// Reads demNew rather than the grid, so after VerifySettings the user sees the edges as moved to
// the cells.
void TDemSizeDialog::DisplayNewDimensions() {
  TVexaBase* v = vexa;
  const TTerrainToolsPart& t = v->TerrainTools();
  const std::pair<const char*, double> boxes[] = {
      {"East2", t.demNewEast}, {"West2", t.demNewWest}, {"North2", t.demNewNorth}, {"South2", t.demNewSouth}};
  for (const auto& [box, value] : boxes)
    Find<TEdit>(box)->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, 2, value).c_str());
}

// Returning true with help mode on, no grid or no positive spacing means there was nothing to
// check; demNew is then left alone.
bool TDemSizeDialog::VerifySettings() {
  TVexaBase* v = vexa;
  const tag_SANM_DATA* g = v->currentModel ? v->currentModel->currentGrid : nullptr;
  if (v->helpMode || !g || !(g->xSpacing > 0) || !(g->ySpacing > 0)) return true;
  TTypedBoxes typed(this);
  double edge[4];
  // All four boxes are read before Refused is asked, so one bad edge leaves all of demNew
  // unchanged instead of mixing old and new edges.
  for (int k = 0; k < 4; ++k) edge[k] = typed.Number(kDemSizeEdges[k]);
  if (typed.Refused()) return false;
  // The edges lie on the grid's cells.
  auto onRaster = [](double value, double spacing) { return std::floor(value / spacing) * spacing; };
  TTerrainToolsPart& t = v->TerrainTools();
  // With a spacing of 30, a typed 95 is 3.17 cells, is cut to 3 and becomes 90; a typed 90 stays
  // 90. East and north are rounded down too, so they move inward, never outward.
  t.demNewWest = onRaster(edge[0], g->xSpacing);
  t.demNewEast = onRaster(edge[1], g->xSpacing);
  t.demNewSouth = onRaster(edge[2], g->ySpacing);
  t.demNewNorth = onRaster(edge[3], g->ySpacing);
  return true;
}

bool TDemSizeDialog::Take_Spacing() {
  TVexaBase* v = vexa;
  tag_SANM_DATA* g = v->currentModel ? v->currentModel->currentGrid : nullptr;
  if (!g) return true;
  TTypedBoxes typed(this);
  // Both numbers are read before either is stored, so a bad Y spacing cannot leave the grid with a
  // new X spacing alone.
  const double x = typed.Number("XSpacing", g->xSpacing), y = typed.Number("YSpacing", g->ySpacing);
  if (typed.Refused()) return false;
  g->xSpacing = x;
  g->ySpacing = y;
  DisplaySpacings();
  // The new spacing changes the grid's proportions on the map, so its limits are checked again and
  // the view refitted once both values are in place.
  if (rwdem) rwdem->Check_DEM_Min_Max();
  v->TerrainTools().Refit_DEM_View();
  return true;
}

// Distances shown in the dialog scale with the spacing: 101 columns going from 30 to 10 shrink the
// east edge from 3000 to 1000. A refused spacing leaves the boxes as typed.
void TDemSizeDialog::SetSpacingClick() {
  if (Take_Spacing()) SetInitialDistances();
}

void TDemSizeDialog::AssignFont() {
  if (vexa->dialogFont) Font()->SetName(vexa->dialogFont->name);
}

void TDemSizeDialog::SetButtonLook() {
  // Flat is the opposite of the edges setting. Picture buttons and text buttons follow separate
  // settings, and OK counts as a picture button here.
  for (const char* b : {"OK", "Help", "Cancel", "ContextHelp"}) Find<TSpeedButton>(b)->SetFlat(!vexa->set.look.imageButtonEdges);
  for (const char* b : {"SetSpacing", "CheckSettings"}) Find<TSpeedButton>(b)->SetFlat(!vexa->set.look.textButtonEdges);
}

// The topic is returned for whatever message comes in, but help opens only when the left button is
// released in help mode over a control that has a topic.
int TDemSizeDialog::ContextSensitiveHelp(int message, HWND window) {
  const int topic = Topic_For_Window(this, kDemSizeTopics, std::size(kDemSizeTopics), window);
  if (message == WM_LBUTTONUP && topic > 0 && vexa->helpMode) vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  return topic;
}
