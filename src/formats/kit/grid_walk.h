// The sampled walk over the current grid that the four grid output
// operations share: output column k is grid column min(W + k s, E), output
// row j grid row min(S + j s, N), so the last ones are always E and N.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/vexabase.h"
#include "formats/kit/step_callers.h"

struct Grid_Walk {
  const tag_SANM_DATA* g = nullptr;
  int64_t W = 0, E = 0, S = 0, N = 0, s = 1;
  int64_t Co = 0, Ro = 0;
  // Texture coordinates are written: the option is on and the grid's layer has a texture.
  bool uv = false;

  int64_t Col(int64_t k) const { return std::min(W + k * s, E); }
  int64_t Row(int64_t j) const { return std::min(S + j * s, N); }
  // A one-column (or one-row) texture has no extent: its coordinate is 0.
  float U(int64_t c) const {
    const int64_t d = int64_t(g->textureSizeU) - 1;
    return d > 0 ? float(double(c + g->textureOffsetU) / double(d)) : 0.0f;
  }
  float V(int64_t r) const {
    const int64_t d = int64_t(g->textureSizeV) - 1;
    return d > 0 ? float(double(r + g->textureOffsetV) / double(d)) : 0.0f;
  }
  float Height(int64_t row, int64_t col) const { return g->heights[row * g->side + col]; }
  // Whether the source held no height for the cell: its height is the fill.
  bool Hole(int64_t row, int64_t col) const { return g->noData && g->noData[row * g->side + col] != 0; }
  // The holes among the walk's cells.
  int64_t Holes() const {
    int64_t n = 0;
    for (int64_t j = 0; g->noData && j < Ro; ++j)
      for (int64_t k = 0; k < Co; ++k) n += Hole(Row(j), Col(k)) ? 1 : 0;
    return n;
  }
  // The walk cut to the lattice of its step: columns W + k s and rows
  // S + j s that reach no further than E and N, never a last short interval.
  Grid_Walk Lattice() const {
    Grid_Walk l = *this;
    l.Co = (E - W) / s + 1;
    l.Ro = (N - S) / s + 1;
    return l;
  }
  // The cell at its place in the model (the grid's origin is not added).
  tag_FVECTOR Point(int64_t row, int64_t col) const {
    tag_FVECTOR p{};
    p.x = double(col) * g->xSpacing;
    p.y = double(row) * g->ySpacing;
    p.z = double(Height(row, col));
    return p;
  }
};

// The decimals, from `least` (1 or more) up to 15, with which v is written
// closely enough to read back as itself: a spacing of 30 needs none past
// `least`, one of 1/1200 of a degree all fifteen.
inline int Exact_Decimals(double v, int least) {
  if (!std::isfinite(v) || v == 0 || std::fabs(v) >= 1e15) return least;
  char text[48];
  for (int d = least; d < 15; ++d) {
    std::snprintf(text, sizeof text, "%.*f", d, v);
    if (std::fabs(std::strtod(text, nullptr) - v) <= 1e-15 * std::fabs(v)) return d;
  }
  return 15;
}

// The walk over the current grid at the core's write step. False (nothing
// to write) without heights or cells; a write-step record that no longer
// matches the grid counts an error, so that the writer whose header carries
// those counts does not report success.
bool Make_Grid_Walk(TVexaBase& v, Grid_Walk* w);

class TExportScope;
// The start every grid writer shares: counters cleared, the file opened, the
// write step asked as `caller` (demStepCaller) and the walk made. False when
// nothing is to be written; a missing grid or a failure is counted.
bool Open_Grid_Write(TVexaBase& v, TExportScope& out, const char* path, int caller, Grid_Walk* w);
// Says once that `filled` written cells carry the fill of cells the source
// held no height for, the format having no mark for them; nothing for 0.
void Say_Filled_Cells(TVexaBase& v, const char* path, int64_t filled, const char* title);
// The line (after a line end) a whole-number layout says of `cut` heights
// whose decimals it dropped; empty for none.
std::string Cut_Heights_Line(int64_t cut);

// Bytes that the trueSpace text form of the grid's vertices, and of its
// faces, will take at the walk's step: its writer puts the object's size
// before them.
int64_t TS_Grid_Vertex_Text_Bytes(TVexaBase& v, const Grid_Walk& w);
int64_t TS_Grid_Face_Text_Bytes(const Grid_Walk& w, bool texels);

// The cell scaled for output.
tag_FVECTOR Grid_Scaled_Point(TVexaBase& v, const Grid_Walk& w, int64_t row, int64_t col);
