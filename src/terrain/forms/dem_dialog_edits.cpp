// The grid page's read-outs and value edits: the step box, the region's
// edges, and the "Change" tab (name, spacing, height scale with its undo,
// texture window and texture file of the grid's layer).
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "formats/terrain/rwdem.h"
#include "io/forms/form_common.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "layers/layer_pages.h"
#include "model/mystring.h"
#include "model/names.h"
#include "platform/vcl/formbuild.h"
#include "terrain/forms/dem_dialog.h"
#include "terrain/grid_ops.h"
#include "terrain/terrain_tools_part.h"
#include "textures/layer_texture_edits.h"
#include "textures/textures_part.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "view/view_part.h"

namespace {
// ChangeNameClick uses this limit twice: it cuts the typed text to it, then hands it to the name
// check, so the name that comes back is held to the same length.
constexpr int kDemNameLimit = 65;  // the longest grid layer name the page gives
// The step taken and shown when "Step->" is chosen while no active grid is there to use a typed
// one.
constexpr int kNoCustomStep = 10;

// Null without a current model or without a grid in it, so a caller has to test the result before
// using it.
tag_SANM_DATA* Page_Grid(TVexaBase& v) { return v.currentModel ? v.currentModel->currentGrid : nullptr; }

// A cell index or count for the grid setters, which limit it further.
int Typed_Cell(double cells) {
  // A NaN would pass through floor and clamp unchanged, and turning it into an int is undefined,
  // so it becomes cell 0 here.
  if (std::isnan(cells)) return 0;
  // Rounding down picks the cell at or before the typed place: 25 at a spacing of 10 is 2.5 and
  // gives cell 2. Half the range of an int is kept free so that the offsets of -1 or +1 which
  // Dem_Cell_Entered adds cannot overflow.
  return int(std::clamp(std::floor(cells), double(INT_MIN / 2), double(INT_MAX / 2)));
}

// One edit of the region or the texture window: how its text becomes the
// value its setter takes, and what stands for text that is no number.
struct TDemCellEdit {
  // Names the edit control as well as the row: the builders create edits under these names, and
  // Find looks them up by the same text.
  const char* name;
  bool distance;                    // a distance from the west or south edge, else a cell number
  bool alongRows;                   // spacing and size of the rows (V, south, north), else the columns
  int numberOffset;                 // added to a typed cell number
  // Needed for the sizes only, where n samples span n - 1 spacings. A position, such as a region
  // edge or a texture offset, lies a whole number of spacings from its origin and adds 0.
  int distanceOffset;               // added to the cells of a typed distance
  double defaultCells, defaultEnd;  // the default: defaultCells + defaultEnd x (columns or rows)
  // Takes a cell index or a count, whichever way the value was typed, so the two rows of a pair
  // share one setter.
  void (TTerrainToolsPart::*setter)(int);
};

// Cell numbers on the page count from 1, the setters from 0.
const TDemCellEdit kDemRegionCells[8] = {
    {"RegionWest1", false, false, -1, 0, 1, 0, &TTerrainToolsPart::Set_DEM_Region_West},
    {"RegionWest2", true, false, 0, 0, 1, 0, &TTerrainToolsPart::Set_DEM_Region_West},
    {"RegionEast1", false, false, -1, 0, 0, 1, &TTerrainToolsPart::Set_DEM_Region_East},
    {"RegionEast2", true, false, 0, 0, -1, 1, &TTerrainToolsPart::Set_DEM_Region_East},
    {"RegionSouth1", false, true, -1, 0, 1, 0, &TTerrainToolsPart::Set_DEM_Region_South},
    {"RegionSouth2", true, true, 0, 0, 1, 0, &TTerrainToolsPart::Set_DEM_Region_South},
    {"RegionNorth1", false, true, -1, 0, 0, 1, &TTerrainToolsPart::Set_DEM_Region_North},
    {"RegionNorth2", true, true, 0, 0, -1, 1, &TTerrainToolsPart::Set_DEM_Region_North},
};
// Sizes are counts and offsets start at 0, so unlike the region's cells a typed number goes to the
// setter unchanged. The order of the rows matters: DisplayTextureDimensions pairs them by index
// with its labels.
const TDemCellEdit kDemTextureCells[8] = {
    {"TextureSizeU1", false, false, 0, 0, 0, 1, &TTerrainToolsPart::Set_DEM_Texture_SizeU},
    {"TextureSizeU2", true, false, 0, 1, 0, 1, &TTerrainToolsPart::Set_DEM_Texture_SizeU},
    {"TextureSizeV1", false, true, 0, 0, 0, 1, &TTerrainToolsPart::Set_DEM_Texture_SizeV},
    {"TextureSizeV2", true, true, 0, 1, 0, 1, &TTerrainToolsPart::Set_DEM_Texture_SizeV},
    {"TextureOffsetU1", false, false, 0, 0, 0, 0, &TTerrainToolsPart::Set_DEM_Texture_OffsetU},
    {"TextureOffsetU2", true, false, 0, 0, 0, 0, &TTerrainToolsPart::Set_DEM_Texture_OffsetU},
    {"TextureOffsetV1", false, true, 0, 0, 0, 0, &TTerrainToolsPart::Set_DEM_Texture_OffsetV},
    {"TextureOffsetV2", true, true, 0, 0, 0, 0, &TTerrainToolsPart::Set_DEM_Texture_OffsetV},
};

// A region or texture edit's value taken: to its setter, in cells.
void Dem_Cell_Entered(TVexaBase& v, const TDemCellEdit& e, double typed) {
  // The grid is looked up at the time of the entry, since the handlers are attached once while the
  // current grid can change.
  const tag_SANM_DATA* g = Page_Grid(v);
  if (!g) return;
  const double spacing = e.alongRows ? g->ySpacing : g->xSpacing;
  // At a spacing of 10, "5" in RegionWest1 gives 5 - 1 = 4, and 40 in RegionWest2 gives 40 / 10 =
  // 4, the same column. In TextureSizeU2 a width of 100 gives 10 + 1 = 11 columns.
  const int value = e.distance ? Typed_Cell(typed / spacing) + e.distanceOffset : Typed_Cell(typed) + e.numberOffset;
  (v.TerrainTools().*e.setter)(value);
}

// What a region edit may hold: a cell of the grid, or the distance of one
// from the grid's west or south edge.
TNumberRange Dem_Region_Range(const tag_SANM_DATA& g, const TDemCellEdit& e) {
  const int count = e.alongRows ? g.rows : g.columns;
  const double spacing = e.alongRows ? g.ySpacing : g.xSpacing;
  // Five columns at a spacing of 10 allow cells 1 to 5, or distances 0 to 40, because five samples
  // have four gaps between them. The max keeps the whole-number range from ending below its start
  // when the count is 0.
  return e.distance ? Number_From(0, (count - 1) * spacing) : Whole_From(1, std::max(count, 1));
}

// What a texture window edit may hold: a size of at least the grid's, an
// offset of at least 0 that leaves the grid inside the window.
TNumberRange Dem_Texture_Range(const tag_SANM_DATA& g, const TDemCellEdit& e) {
  const int count = e.alongRows ? g.rows : g.columns;
  const int size = e.alongRows ? g.textureSizeV : g.textureSizeU;
  const double spacing = e.alongRows ? g.ySpacing : g.xSpacing;
  // The default's end factor is 1 in the rows for sizes and 0 in those for offsets, so it also
  // tells the two kinds apart. A new row in the table has to keep to this.
  const bool isSize = e.defaultEnd != 0;
  // With five columns at a spacing of 10 the size must be at least 5, or the width at least 40.
  if (isSize) return e.distance ? Number_At_Least((count - 1) * spacing) : Whole_At_Least(count);
  // The room left for the offset: a window of 8 columns over a grid of 5 can start 0 to 3 columns
  // before it, which is 0 to 30 at a spacing of 10. A window smaller than the grid leaves no room
  // rather than a negative one.
  const int most = std::max(size - count, 0);
  return e.distance ? Number_From(0, most * spacing) : Whole_From(0, most);
}
}  // namespace

// ---- controls ------------------------------------------------------------------------------------

void TDemDialog::Build_Region_Edits() {
  TVexaBase* v = vexa;
  static const char* const kSides[4] = {"North", "West", "East", "South"};
  // The sides stand in the order they are read on the page, which is not the order of
  // kDemRegionCells. That does no harm, because the handlers are attached by name and not by
  // position.
  for (int k = 0; k < 4; ++k) {
    const int y = 76 + k * 24;
    // The composed names are kept in locals because the control list holds only pointers to their
    // text, which must stay valid through the BuildControls call.
    const std::string side = kSides[k], label = "Region" + side + "Label";
    const std::string one = "Region" + side + "1", two = "Region" + side + "2";
    BuildControls(this, {
        {ckLabel, label.c_str(), kSides[k], "", "RegionGroup", 8, y + 3, 40, 16},
        {ckEdit, one.c_str(), "", "Cell number of the region's edge, counted from 1", "RegionGroup", 52, y, 56, 21},
        {ckEdit, two.c_str(), "", "Distance of the region's edge from the grid's edge", "RegionGroup", 112, y, 134,
         21},
    });
  }
  // The handler keeps a reference to its table row, which stays valid because the table lives as
  // long as the program. The box starts with no limits; DisplayRegionDimensions later calls
  // Number_Box on the same names with the range of the current grid.
  for (const TDemCellEdit& e : kDemRegionCells)
    Acting_Number_Box(this, e.name, e.name, Any_Number(), [this, v, &e](double typed) {
      Dem_Cell_Entered(*v, e, typed);
      // A value the setter would not take shows the region as it stays.
      UpdateMenuItems();
    });
}

// Works in three stages whose order counts: the controls are created, the read-outs are made
// read-only, and the handlers are attached. The last two find controls by name, so the controls
// must exist by then. In the list, too, a group box stands before the controls that name it as
// their parent.
void TDemDialog::Build_Change_Sheet() {
  TVexaBase* v = vexa;
  BuildControls(this, {
      {ckTabSheet, "ChangeSheet", "Change", "", "DemPageControl"},
      {ckGroupBox, "NameGroup", "DEM Name", "", "ChangeSheet", 4, 4, 254, 76},
      {ckLabel, "OldNameLabel", "Old", "", "NameGroup", 8, 21, 30, 16},
      {ckEdit, "OldDemName", "", "Current name for layer", "NameGroup", 40, 18, 206, 21},
      {ckLabel, "NewNameLabel", "New", "", "NameGroup", 8, 47, 30, 16},
      {ckEdit, "NewDemName", "", "Enter new name for layer", "NameGroup", 40, 44, 118, 21},
      {ckSpeedButton, "ChangeName", "Change Name", "Give the grid's layer the new name", "NameGroup", 162, 43, 84, 23},
      {ckGroupBox, "SpacingGroup", "X and Y Spacing", "", "ChangeSheet", 4, 84, 254, 100},
      {ckLabel, "OldXLabel", "X", "", "SpacingGroup", 8, 21, 12, 16},
      {ckEdit, "OldXSpacing", "", "Distance between the columns", "SpacingGroup", 22, 18, 100, 21},
      {ckLabel, "OldYLabel", "Y", "", "SpacingGroup", 130, 21, 12, 16},
      {ckEdit, "OldYSpacing", "", "Distance between the rows", "SpacingGroup", 144, 18, 102, 21},
      {ckLabel, "NewXLabel", "X", "", "SpacingGroup", 8, 47, 12, 16},
      {ckEdit, "NewXSpacing", "", "New distance between the columns", "SpacingGroup", 22, 44, 100, 21},
      {ckLabel, "NewYLabel", "Y", "", "SpacingGroup", 130, 47, 12, 16},
      {ckEdit, "NewYSpacing", "", "New distance between the rows", "SpacingGroup", 144, 44, 102, 21},
      {ckSpeedButton, "ChangeSpacing", "Change Spacing", "Give the grid the new spacing", "SpacingGroup", 136, 70,
       110, 23},
      {ckGroupBox, "EntireGroup", "Entire DEM", "", "ChangeSheet", 4, 188, 254, 170},
      {ckLabel, "WidthXLabel", "Width (X)", "", "EntireGroup", 8, 21, 66, 16},
      {ckEdit, "WidthX", "", "Width of landscape on the X axis", "EntireGroup", 76, 18, 170, 21},
      {ckLabel, "DepthLabel", "Depth (Y)", "", "EntireGroup", 8, 45, 66, 16},
      {ckEdit, "Depth", "", "Depth of the landscape on the Y axis", "EntireGroup", 76, 42, 170, 21},
      {ckLabel, "MinHeightLabel", "Minimum Z", "", "EntireGroup", 8, 69, 66, 16},
      {ckEdit, "MinHeight", "", "Minimum elevation", "EntireGroup", 76, 66, 170, 21},
      {ckLabel, "MaxHeightLabel", "Maximum Z", "", "EntireGroup", 8, 93, 66, 16},
      {ckEdit, "MaxHeight", "", "Maximum elevation", "EntireGroup", 76, 90, 170, 21},
      {ckLabel, "ColumnsLabel", "Cols", "", "EntireGroup", 8, 117, 30, 16},
      {ckEdit, "Columns", "", "Number of columns of elevations", "EntireGroup", 40, 114, 82, 21},
      {ckLabel, "RowsLabel", "Rows", "", "EntireGroup", 128, 117, 34, 16},
      {ckEdit, "Rows", "", "Number of rows of elevations", "EntireGroup", 164, 114, 82, 21},
      {ckEdit, "ScaleFactor", "", "Factor the heights are multiplied by", "EntireGroup", 8, 140, 100, 21},
      {ckSpeedButton, "Scale", "Scale", "Multiply every height by the factor", "EntireGroup", 114, 139, 64, 23},
      {ckSpeedButton, "ScaleUndo", "Undo", "Undo the last scaling of the heights", "EntireGroup", 182, 139, 64, 23},
      {ckGroupBox, "TextureGroup", "Texture", "", "ChangeSheet", 4, 362, 254, 230},
      {ckSpeedButton, "GetTexture", "", "Browse for texture or mask for selected layer", "TextureGroup", 8, 16, 28, 28},
      {ckSpeedButton, "EraseTexture", "", "Erase texture or mask name for selected layer", "TextureGroup", 40, 16, 28,
       28},
      {ckEdit, "TextureName", "", "Name of the grid's texture", "TextureGroup", 74, 19, 118, 21},
      {ckEdit, "TextureExtension", "", "Extension of the texture's file", "TextureGroup", 196, 19, 50, 21},
      {ckEdit, "TexturePath", "", "Folder of the texture's file", "TextureGroup", 8, 50, 238, 21},
  });
  // The texture window: its size, then its offset, each along U and V.
  static const struct {
    // The last two texts are the hints of the row's pair of edits, the one for cells and the one
    // for a distance.
    const char *group, *label, *cells, *distance;
    // Measured inside the row's own group box, which is why the Size and the Offset rows use the
    // same two values.
    int top;
  } kWindowRows[4] = {
      {"Size", "Size U", "Columns the texture spans", "Width the texture spans", 18},
      {"Size", "Size V", "Rows the texture spans", "Depth the texture spans", 43},
      {"Offset", "Offset U", "Columns of the texture west of the grid", "Width of the texture west of the grid", 18},
      {"Offset", "Offset V", "Rows of the texture south of the grid", "Depth of the texture south of the grid", 43},
  };
  // Rows 0 and 1 fill the Size group, rows 2 and 3 the Offset group; an even row is the U axis and
  // an odd one the V axis.
  for (int k = 0; k < 4; ++k) {
    const auto& r = kWindowRows[k];
    const std::string group = std::string("Texture") + r.group + "Group";
    // Row 3 gives "TextureOffsetV", and with "1" and "2" added the names TextureOffsetV1 and
    // TextureOffsetV2. These must match the names in kDemTextureCells, by which the handlers and
    // read-outs reach the edits.
    const std::string edit = std::string("Texture") + r.group + (k % 2 ? "V" : "U");
    const std::string label = std::string(r.group) + (k % 2 ? "V" : "U") + "Label";
    // The U row comes first in its group and creates the box that the V row then shares: at 76 for
    // the sizes (k is 0) and at 152 for the offsets (k is 2).
    if (k % 2 == 0)
      BuildControls(this, {{ckGroupBox, group.c_str(), "", "", "TextureGroup", 6, k ? 152 : 76, 242, 72}});
    // The strings joined inside the list are temporaries that last until the whole call has ended,
    // so their pointers are good while BuildControls runs.
    BuildControls(this, {
        {ckLabel, label.c_str(), r.label, "", group.c_str(), 6, r.top + 3, 50, 16},
        {ckEdit, (edit + "1").c_str(), "", r.cells, group.c_str(), 58, r.top, 60, 21},
        {ckEdit, (edit + "2").c_str(), "", r.distance, group.c_str(), 122, r.top, 114, 21},
    });
  }
  // These edits only display; the page's own methods fill them through SetText, and the matching
  // "New" edits take the input.
  for (const char* shown : {"OldDemName", "OldXSpacing", "OldYSpacing", "WidthX", "Depth", "MinHeight", "MaxHeight",
                            "Columns", "Rows", "TextureName", "TextureExtension", "TexturePath"})
    Find<TEdit>(shown)->SetReadOnly(true);
  // Enter in the name or the factor does what its button does.
  auto enter = [this, v](const char* edit, void (TDemDialog::*act)()) {
    // The method pointer is captured by value, since the handler outlives both the enter helper
    // and this function.
    Find<TEdit>(edit)->OnKeyPress = [this, v, act](TObject*, char& key) {
      if (key != kEnterKey || v->helpMode) return;
      // Setting the key to 0 tells the VCL that the key has been dealt with, so the edit does not
      // beep at an Enter it has no use for.
      if (v->set.look.noBeepEnterKey) key = 0;
      (this->*act)();
    };
  };
  enter("NewDemName", &TDemDialog::ChangeNameClick);
  Text_Box(this, "NewDemName");
  // The factor scales the heights: only its button and Return apply it.
  enter("ScaleFactor", &TDemDialog::ScaleClick);
  // The factor must be above 0 because ScaleUndoClick takes a scaling back by multiplying with 1 /
  // factor.
  Number_Box_Taken_By(this, "ScaleFactor", "the height scale factor", Number_Above(0), "Scale");
  // A spacing is taken as a region edge is; "Change Spacing" takes both.
  for (int k = 0; k < 2; ++k)
    Acting_Number_Box(this, k ? "NewYSpacing" : "NewXSpacing", k ? "the new Y spacing" : "the new X spacing",
                      Number_At_Least(0.01), [this, v, k](double d) {
                        // The value goes straight into the grid, X for k = 0 and Y for k = 1. The
                        // lower limit of 0.01 keeps a zero from being entered here, by which
                        // Dem_Cell_Entered would divide.
                        if (tag_SANM_DATA* g = Page_Grid(*v)) (k ? g->ySpacing : g->xSpacing) = d;
                        Spacing_Changed();
                      });
  for (const TDemCellEdit& e : kDemTextureCells)
    Acting_Number_Box(this, e.name, e.name, Any_Number(), [this, v, &e](double typed) {
      Dem_Cell_Entered(*v, e, typed);
      // The offsets' room follows the sizes.
      DisplayTextureDimensions();
    });
  const std::pair<const char*, void (TDemDialog::*)()> buttons[] = {
      {"ChangeName", &TDemDialog::ChangeNameClick}, {"ChangeSpacing", &TDemDialog::ChangeSpacingClick},
      {"Scale", &TDemDialog::ScaleClick},           {"ScaleUndo", &TDemDialog::ScaleUndoClick},
      {"GetTexture", &TDemDialog::GetTextureClick}, {"EraseTexture", &TDemDialog::EraseTextureClick},
  };
  // The capture act = act makes a copy under the same name, because before C++20 a lambda cannot
  // capture a structured binding directly.
  for (const auto& [name, act] : buttons) Find<TSpeedButton>(name)->OnClick = [this, act = act](TObject*) { (this->*act)(); };
}

// ---- read-outs -----------------------------------------------------------------------------------

void TDemDialog::DisplayDemDimensions() {
  TVexaBase& v = *vexa;
  const tag_SANM_DATA* g = Page_Grid(v);
  // Holds the edits of both tabs that have no table of their own; the region's and the texture
  // window's edits are blanked from their own lists below.
  static const char* const kShown[] = {"DemRows",     "DemColumns", "DemXSpacing", "DemYSpacing", "DemWidth",
                                       "DemDepth",    "DemMinHeight", "DemMaxHeight", "Columns",  "Rows",
                                       "OldXSpacing", "NewXSpacing", "OldYSpacing", "NewYSpacing", "WidthX",
                                       "Depth",       "MinHeight",  "MaxHeight",   "ScaleFactor"};
  // A grid whose heights are not there counts as no grid: the page is blanked, so numbers of an
  // earlier grid do not linger.
  if (!g || !g->heights) {
    for (const char* name : kShown) Find<TEdit>(name)->SetText("");
    for (const char* name : kRegionEdits) Find<TEdit>(name)->SetText("");
    for (const TDemCellEdit& e : kDemTextureCells) Find<TEdit>(e.name)->SetText("");
    return;
  }
  auto count = [&](const char* name, int n) { Find<TEdit>(name)->SetText(v.Io().MyFormatInteger(n)); };
  auto distance = [&](const char* name, double d) {
    Find<TEdit>(name)->SetText(v.FormatShowFloat(v.set.look.dropZerosDisplay, 6, d).c_str());
  };
  auto height = [&](const char* name, double h) {
    Find<TEdit>(name)->SetText(v.FormatCommaFloat(v.set.look.dropZerosDisplay, 6, h).c_str());
  };
  // The DEM tab tells of the region shown, the "Change" tab of the whole grid.
  const int rows = g->regionNorth - g->regionSouth + 1, columns = g->regionEast - g->regionWest + 1;
  // A step leaves at least two samples each way.
  Number_Box(this, "DemStepEdit", "the step", Whole_From(1, std::max(1, std::min(g->columns, g->rows) / 2)));
  // Both edges belong to the region, hence the + 1 in the counts above: a south edge of 2 and a
  // north edge of 5 make 4 rows.
  count("DemRows", rows);
  count("DemColumns", columns);
  distance("DemXSpacing", g->xSpacing);
  distance("DemYSpacing", g->ySpacing);
  // A width counts the gaps between samples: 4 columns at a spacing of 10 are 30 wide. The same
  // holds for the depth and for the whole grid's figures below.
  distance("DemWidth", (columns - 1) * g->xSpacing);
  distance("DemDepth", (rows - 1) * g->ySpacing);
  // The limits within the region only; those of the whole grid go to MinHeight and MaxHeight.
  height("DemMinHeight", g->regionMinimum);
  height("DemMaxHeight", g->regionMaximum);
  DisplayRegionDimensions();
  DisplayTextureDimensions();
  count("Columns", g->columns);
  count("Rows", g->rows);
  // The "New" box is reset to the present spacing along with the "Old" one, so a refresh replaces
  // whatever was being typed there.
  for (const char* name : {"OldXSpacing", "NewXSpacing"}) distance(name, g->xSpacing);
  for (const char* name : {"OldYSpacing", "NewYSpacing"}) distance(name, g->ySpacing);
  distance("WidthX", (g->columns - 1) * g->xSpacing);
  distance("Depth", (g->rows - 1) * g->ySpacing);
  height("MinHeight", g->minimum);
  height("MaxHeight", g->maximum);
  distance("ScaleFactor", v.demScaleFactor);
}

// Sets the range of the eight region edits before filling them. The values come from the grid's
// saved edges, whereas the row and column counts in DisplayDemDimensions come from its region
// edges.
void TDemDialog::DisplayRegionDimensions() {
  TVexaBase& v = *vexa;
  const tag_SANM_DATA* g = Page_Grid(v);
  if (!g) return;
  static const char* const kRegionLabels[8] = {"the west edge's cell",  "the west edge's distance",
                                               "the east edge's cell",  "the east edge's distance",
                                               "the south edge's cell", "the south edge's distance",
                                               "the north edge's cell", "the north edge's distance"};
  // Labels and table rows are matched by index, so kRegionLabels must keep the table's order of
  // west, east, south, north, each with the cell before the distance.
  for (int i = 0; i < 8; ++i) Number_Box(this, kDemRegionCells[i].name, kRegionLabels[i], Dem_Region_Range(*g, kDemRegionCells[i]));
  const struct {
    const char* name;
    int cell;
    double spacing;
  } sides[4] = {{"West", g->savedWest, g->xSpacing},
                {"East", g->savedEast, g->xSpacing},
                {"South", g->savedSouth, g->ySpacing},
                {"North", g->savedNorth, g->ySpacing}};
  for (const auto& s : sides) {
    const std::string edit = std::string("Region") + s.name;
    // Shown counted from 1, so edge 4 reads "5", the reverse of the -1 that Dem_Cell_Entered
    // applies. Widening to 64 bits first keeps the + 1 from overflowing.
    Find<TEdit>((edit + "1").c_str())->SetText(std::to_string(int64_t(s.cell) + 1).c_str());
    // The distance uses the index counted from 0: edge 4 at a spacing of 10 reads 40, and the
    // first column or row reads 0.
    Find<TEdit>((edit + "2").c_str())->SetText(v.FormatShowFloat(v.set.look.dropZerosDisplay, 6, s.cell * s.spacing).c_str());
  }
}

// Does more than display: it writes the corrected window back into the grid, which is why the grid
// is not const here. The correction has to come first, as the ranges and texts that follow are
// worked out from the stored sizes and offsets.
void TDemDialog::DisplayTextureDimensions() {
  TVexaBase& v = *vexa;
  tag_SANM_DATA* g = Page_Grid(v);
  if (!g) return;
  // The window covers at least the grid, from an offset of at least 0.
  g->textureSizeU = std::max(g->textureSizeU, g->columns);
  g->textureSizeV = std::max(g->textureSizeV, g->rows);
  g->textureOffsetU = std::max(g->textureOffsetU, 0);
  g->textureOffsetV = std::max(g->textureOffsetV, 0);
  static const char* const kTextureLabels[8] = {
      "the texture's columns", "the texture's width",  "the texture's rows",       "the texture's depth",
      "the texture's columns west of the grid", "the texture's width west of the grid",
      "the texture's rows south of the grid",   "the texture's depth south of the grid"};
  for (int i = 0; i < 8; ++i) Number_Box(this, kDemTextureCells[i].name, kTextureLabels[i], Dem_Texture_Range(*g, kDemTextureCells[i]));
  // Takes 1 off a size and 0 off an offset before multiplying: a size of 11 columns at a spacing
  // of 10 shows 100, an offset of 3 columns shows 30. This mirrors the distanceOffset of the
  // table, so an entry is turned back the same way.
  auto show = [&](const char* axis, int cells, double spacing, int lessOne) {
    Find<TEdit>((std::string(axis) + "1").c_str())->SetText(std::to_string(cells).c_str());
    Find<TEdit>((std::string(axis) + "2").c_str())
        ->SetText(v.FormatShowFloat(v.set.look.dropZerosDisplay, 6, (double(cells) - lessOne) * spacing).c_str());
  };
  show("TextureSizeU", g->textureSizeU, g->xSpacing, 1);
  show("TextureSizeV", g->textureSizeV, g->ySpacing, 1);
  show("TextureOffsetU", g->textureOffsetU, g->xSpacing, 0);
  show("TextureOffsetV", g->textureOffsetV, g->ySpacing, 0);
}

// Without a grid or without its layer the data pointer is null; the three edits are then emptied
// and both buttons disabled.
void TDemDialog::SetTextureName() {
  const tag_SANM_DATA* g = Page_Grid(*vexa);
  const tag_LAYERDATA* d = g && g->proxyLayer ? &g->proxyLayer->origLD : nullptr;
  Find<TEdit>("TexturePath")->SetText(d ? d->textureDir : "");
  Find<TEdit>("TextureName")->SetText(d ? d->textureName : "");
  Find<TEdit>("TextureExtension")->SetText(d ? d->textureExt : "");
  // Pictures held in memory are not the page's to replace or erase; a name
  // that is not there has nothing to erase.
  const bool own = d && !Is_InMemory_Texture_Folder(d->textureDir);
  Find<TSpeedButton>("GetTexture")->SetEnabled(own);
  // The test of own comes first for a reason: it is false when there is no layer data, so the name
  // is not read through a null pointer.
  Find<TSpeedButton>("EraseTexture")->SetEnabled(own && d->textureName[0]);
}

// ---- value handlers ----------------------------------------------------------------------------

void TDemDialog::DemStepComboClick() {
  TVexaBase& v = *vexa;
  // In help mode the choice is not taken: the method leaves before the step index or the stored
  // step changes.
  if (v.helpMode) {
    Set_All_Radio_Buttons();
    return;
  }
  tag_OBJECT_DATA* m = v.currentModel;
  stepIndex = Find<TComboBox>("DemStepCombo")->ItemIndex();
  const tag_SANM_DATA* g = Page_Grid(v);
  // The typed step is taken when it is the step chosen; without a grid there is none.
  if (stepIndex == kCustomStepChoice && m && m->demActive && g) {
    double typed = 0;
    if (!Take_Typed(this, "DemStepEdit", typed)) return;
    // A fraction would be cut off here; DisplayDemDimensions gives the box a whole-number range
    // from 1 to half the smaller side, so a grid of 100 by 60 allows steps up to 30.
    v.demPickedStep = int(typed);
  } else if (stepIndex == kCustomStepChoice) {
    v.demPickedStep = kNoCustomStep;
    Find<TEdit>("DemStepEdit")->SetText(std::to_string(kNoCustomStep).c_str());
  }
  // The step can be typed only while "Step->" is the choice; the other choices do not read this
  // edit.
  Find<TEdit>("DemStepEdit")->SetEnabled(stepIndex == kCustomStepChoice);
  // A combo box with nothing selected reports -1, and the fallback of 2 keeps such a value out of
  // the stored index. Choices 0 to 4 pass unchanged.
  v.demStepIndex = stepIndex >= 0 && stepIndex <= kCustomStepChoice ? stepIndex : 2;
  v.demStepBySize = kGridStepPicked;
  // This call is given no arguments, so the step's index, its picked value and the way it was
  // picked are stored beforehand. The redraw comes last, to follow the new step.
  v.View().aka_Get_demWriteStep();
  if (m && m->demActive) v.View().Draw_DEM();
}

void TDemDialog::ChangeNameClick() {
  TVexaBase& v = *vexa;
  // A true result means the click was used up by the help, so the handler ends without acting. The
  // other button handlers of this page open with the same test.
  if (Help_Takes_Click(v, kTopicDemNewName, [this] { Set_All_Radio_Buttons(); })) return;
  tag_SANM_DATA* g = Page_Grid(v);
  std::string typed = Find<TEdit>("NewDemName")->Text().str();
  if (typed.size() > size_t(kDemNameLimit)) typed.resize(kDemNameLimit);
  // A layer keeps a name: an empty entry gives the old one back.
  if (typed.empty()) {
    if (g && g->proxyLayer) Find<TEdit>("NewDemName")->SetText(g->proxyLayer->name);
    return;
  }
  // From here on the name that comes back is used instead of the typed text. An empty or taken one
  // changes nothing on the layer, and the edit gets the layer's present name back.
  const TTypedName name = Typed_Layer_Name(v, typed, g ? g->proxyLayer : nullptr, "Change Layer Name", kDemNameLimit);
  if (name.name.empty() || name.taken) {
    if (g && g->proxyLayer) Find<TEdit>("NewDemName")->SetText(g->proxyLayer->name);
    return;
  }
  // Points into the result above, which stays alive to the end of the method, so the edits and the
  // rename all receive the same text.
  const char* clean = name.name.c_str();
  Find<TEdit>("NewDemName")->SetText(clean);
  Find<TEdit>("OldDemName")->SetText(clean);
  if (g && g->proxyLayer) v.Layers().Rename_Layer(g->proxyLayer, clean);
}

void TDemDialog::ChangeSpacingClick() {
  TVexaBase& v = *vexa;
  if (Help_Takes_Click(v, kTopicDemNewSpacing, [this] { Set_All_Radio_Buttons(); })) return;
  tag_SANM_DATA* g = Page_Grid(v);
  if (!g) return;
  // Both boxes are read before the outcome is tested, and the grid is written only after that. One
  // refused number therefore leaves both spacings as they were, with no half-made change.
  TTypedBoxes typed(this);
  const double x = typed.Number("NewXSpacing", g->xSpacing), y = typed.Number("NewYSpacing", g->ySpacing);
  if (typed.Refused()) return;
  g->xSpacing = x;
  g->ySpacing = y;
  Spacing_Changed();
}

// Shared by the "Change Spacing" button and the entry handlers of the two spacing edits. The grid
// must already hold the new spacing, since the calls here take no values.
void TDemDialog::Spacing_Changed() {
  TVexaBase& v = *vexa;
  DisplayDemDimensions();
  v.TerrainTools().aka_Check_DEM_Min_Max();
  v.TerrainTools().Refit_DEM_View();
}

void TDemDialog::ScaleClick() {
  TVexaBase& v = *vexa;
  if (Help_Takes_Click(v, kTopicDemScale, [this] { Set_All_Radio_Buttons(); })) return;
  double factor = 1;
  if (!Take_Typed(this, "ScaleFactor", factor)) return;
  // A factor a float cannot hold, or heights it cannot hold, could not be
  // scaled back: such a factor is refused.
  const tag_SANM_DATA* g = Page_Grid(v);
  // The largest magnitude lies at one of the two extremes: heights from -300 to 200 give 300.
  // Without a grid it is 0, and then only the factor itself is tested.
  const double highest = g && g->heights ? std::max(std::fabs(g->minimum), std::fabs(g->maximum)) : 0;
  const bool keptAsFloat = my_double_to_float(factor) == float(factor);
  // The product is formed in double, so a result beyond the float limit can still be compared with
  // it instead of overflowing first.
  if (!keptAsFloat || highest * factor > FLT_MAX) {
    v.aka_MessageBox("The heights scaled by this factor would be too large or too small to hold.", "Scale DEM Heights",
                     MB_ICONINFORMATION);
    // Fills the factor box again from demScaleFactor, which has not been changed yet, so the
    // refused number disappears.
    DisplayDemDimensions();
    return;
  }
  // Stored before Do_Scale runs, because the scaling is called without arguments.
  v.demScaleFactor = factor;
  if (scaleUndoTop >= kScaleUndoSize - 1) {
    v.aka_MessageBox("The Scale Undo Buffer is full.", "Scale DEM Heights", MB_ICONINFORMATION);
  } else {
    // The top is the index of the newest factor, so the first one goes from -1 to slot 0 and the
    // hundredth into slot 99. The max keeps a top below -1 from giving a negative index.
    scaleUndoTop = std::max(scaleUndoTop, -1) + 1;
    scaleUndo[scaleUndoTop] = factor;
    UpdateMenuItems();
  }
  Do_Scale();
}

void TDemDialog::ScaleUndoClick() {
  TVexaBase& v = *vexa;
  if (Help_Takes_Click(v, kTopicDemScale, [this] { Set_All_Radio_Buttons(); })) return;
  if (scaleUndoTop < 0 || scaleUndoTop >= kScaleUndoSize) return;
  // Factors come off newest first: after scaling by 2 and then by 5, the first undo takes the 5
  // and leaves the 2 on top.
  const double factor = scaleUndo[scaleUndoTop--];
  // Undoing is another scaling by the inverse, so a factor of 5 is taken back with 0.2. The factor
  // box is filled from this field, and the inverse is not put on the undo stack.
  v.demScaleFactor = 1.0 / factor;
  UpdateMenuItems();
  Do_Scale();
}

// The common end of scaling and undoing, which expects the factor in demScaleFactor. The read-outs
// follow the scaling because they show the grid's lowest and highest elevations.
void TDemDialog::Do_Scale() {
  TVexaBase& v = *vexa;
  v.TerrainTools().aka_Scale_DEM();
  DisplayDemDimensions();
  v.TerrainTools().Refit_DEM_View();
}

// Updates what depends on the layer's picture: the page's own texture edits and buttons, the
// materials page, the texture list and lastly the view.
void TDemDialog::Texture_Changed() {
  TVexaBase& v = *vexa;
  SetTextureName();
  v.Dialogs().OglLightsDlg_ResetMaterialsPage();
  v.Textures().Fill_OglTextureList();
  v.View().Draw_DEM();
}

void TDemDialog::GetTextureClick() {
  TVexaBase& v = *vexa;
  if (Help_Takes_Click(v, kTopicDemGetTexture, [this] { Set_All_Radio_Buttons(); })) return;
  const tag_SANM_DATA* g = Page_Grid(v);
  // The grid is tested before its layer is read, and the refresh is skipped when the browse call
  // returns false.
  if (g && Browse_Layer_Texture(v, g->proxyLayer, false, false, "")) Texture_Changed();
}

void TDemDialog::EraseTextureClick() {
  TVexaBase& v = *vexa;
  if (Help_Takes_Click(v, kTopicDemEraseTexture, [this] { Set_All_Radio_Buttons(); })) return;
  const tag_SANM_DATA* g = Page_Grid(v);
  // Erase_Layer_Texture has no result tested here, so the refresh that follows runs whether or not
  // there was a grid to act on.
  if (g) Erase_Layer_Texture(g->proxyLayer, false);
  Texture_Changed();
}
