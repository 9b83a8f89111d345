// Whole-grid edits of elevation heights held row by row (cell (r, c) at
// r * side + c, side the row stride, row 0 the southern row): flips, quarter turns, slope
// smoothing, the lake fill and the resize copy. Plain functions over plain
// arrays, so the view's commands, the brush and the benchmarks share them.
#pragma once

#include <cstdint>

struct tag_SANM_DATA;

// Sides of a region in cells, inclusive.
struct TGridSides {
  int32_t west, east, south, north;
};

// h := level - h over rows x columns, through the clamping float conversion.
void Grid_Flip_Heights(float* heights, int side, int rows, int columns, double level);
// Row i and row rows - 1 - i exchange their first `columns` values.
void Grid_Flip_Rows(float* heights, int side, int rows, int columns);
// In every row, value j and value columns - 1 - j exchange.
void Grid_Flip_Columns(float* heights, int side, int rows, int columns);
// A quarter turn of the whole side x side array in place: clockwise
// (r, c) goes to (side - 1 - c, r), counter-clockwise to (c, side - 1 - r).
void Grid_Rotate_Square(float* heights, int side, int counterClockwise);
// A quarter turn of rows x columns (at stride side) into `to`, which takes
// columns rows at stride rows: clockwise old (r, c) lands at
// (columns - 1 - c, r), counter-clockwise at (c, rows - 1 - r).
void Grid_Turn(const float* from, int side, int rows, int columns, float* to, int counterClockwise);
// The region's sides after such a turn of a grid of rows x columns.
TGridSides Grid_Rotate_Sides(TGridSides s, int rows, int columns, int counterClockwise);
// One west-to-east pass over each row, then one south-to-north pass over
// each column: a middle value between its neighbours becomes their mean.
// The brush form only looks at triples above -1 and means in float.
void Grid_Smooth(float* heights, int side, int rows, int columns, bool brushForm);

// The whole grid record: flips and the turn with the region in force and
// the saved region kept in step.
void Grid_Record_Flip_NS(tag_SANM_DATA& g);
void Grid_Record_Flip_WE(tag_SANM_DATA& g);
// A turn of a grid that is no square needs a copy of its cells: false,
// nothing changed, when there is no memory for it.
bool Grid_Record_Rotate(tag_SANM_DATA& g, int counterClockwise);
// Smoothing and the height flip (about flipSum) of the record's real cells:
// a hole is never written to, and a triple holding one is left alone.
void Grid_Record_Smooth(tag_SANM_DATA& g);
void Grid_Record_Flip_Heights(tag_SANM_DATA& g);

// Marks the cells joined to (column, row) through neighbours (diagonals
// too) no higher than level: marks[r * columns + c] 1 for each cell reached,
// the seed 2. The colour map, when given, shows reached cells as `lakePen`
// (cell (r, c) at map row mapHeight - 1 - r).
void Grid_Mark_Lake(const float* heights, int side, int rows, int columns, int column, int row, int8_t* marks,
                    float level, uint8_t* map, int mapHeight, int mapRowBytes, uint8_t lakePen);

// The cells to add (negative: remove) on each side when a grid of rows x
// columns spaced xs, ys takes the edges west..east, south..north (map units
// from column 0 and row 0): whole cells, truncated toward zero.
struct TGridResize {
  int addNorth, removeSouth, addEast, removeWest;
  int newRows, newColumns;
};
TGridResize Grid_Resize_Plan(int rows, int columns, double xs, double ys, double west, double east, double south,
                             double north);
// Whether the edges describe the grid as it is, or a grid smaller than ten
// spacings each way (both leave the grid alone).
bool Grid_Resize_Unchanged(int rows, int columns, double xs, double ys, double west, double east, double south,
                           double north);
bool Grid_Resize_Too_Small(double xs, double ys, double west, double east, double south, double north);
// Fills `to` (plan.newRows at stride toSide, zeroed) from `from` (rows at
// stride fromSide): kept cells copied, added columns and rows copies of the
// nearest old edge.
void Grid_Resize_Copy(const float* from, int fromSide, int rows, int columns, float* to, int toSide,
                      const TGridResize& plan);
