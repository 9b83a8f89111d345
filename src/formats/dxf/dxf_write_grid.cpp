// Elevation grids as DXF polylines without a mesh: contour lines at a fixed
// height interval, and profiles along the grid's rows and columns.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "formats/dxf/dxf_internal.h"
#include "formats/dxf/rwdxf.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/io_part.h"
#include "model/model_part.h"
#include "model/mystring.h"

namespace {
// Work codes of the contour map.
constexpr uint8_t kBelow = 4, kAbove = 216, kOnLevel = 255, kOnLevelInside = 249, kRowLeft = 144, kRowRight = 162,
                  kColumnLower = 5, kColumnUpper = 70, kUsed = 1, kHole = 2;

// These are the codes a trace may begin at or step to. Used posts, holes, plain below and above
// posts and inner on-level posts are left out, so a trace runs dry once its neighbours have been
// visited.
bool Starts_Element(uint8_t b) {
  return b == kRowLeft || b == kRowRight || b == kColumnLower || b == kColumnUpper || b == kOnLevel;
}

// The region of a grid, cut to the grid.
struct Region {
  // The defaults describe an empty region: c1 lies one before c0, so Width gives 0 and Inside is
  // false for every post.
  int c0 = 0, c1 = -1, r0 = 0, r1 = -1;
  bool Inside(int c, int r) const { return c >= c0 && c <= c1 && r >= r0 && r <= r1; }
  int Width() const { return c1 - c0 + 1; }
};
// The result can be empty, with c1 < c0 or r1 < r0, when the chosen region lies outside the grid.
// Both writers test for that before they use it.
Region Region_Of(const tag_SANM_DATA& g) {
  Region k;
  k.c0 = std::max(0, g.regionWest);
  // side is the distance between two rows in the height array, so a column at or past it would
  // read a post of the next row. With 100 columns, side 100 and regionEast 120, c1 becomes 99.
  k.c1 = std::min(std::min(g.columns, g.side) - 1, g.regionEast);
  k.r0 = std::max(0, g.regionSouth);
  k.r1 = std::min(g.rows - 1, g.regionNorth);
  return k;
}
tag_FVECTOR Post_Point(double x, double y, double z) {
  tag_FVECTOR p{};
  p.x = x, p.y = y, p.z = z;
  return p;
}
// A hole is neither below nor above a level: no contour crosses it, and a
// line whose step from one element to the next (each given by its posts'
// corners c0, r0, c1, r1) spans one ends before it.
bool Hole_Between(const tag_SANM_DATA& g, const Region& k, const std::array<int, 4>& a, const std::array<int, 4>& b) {
  if (!g.noData) return false;
  // The scan covers the whole rectangle around both elements, cut to the region. From the row edge
  // (3,5)-(4,5) to the column edge (5,5)-(5,6) it tests the six posts of columns 3 to 5 and rows 5
  // to 6, so a hole at a corner that neither element touches also splits the line.
  for (int r = std::max(std::min(a[1], b[1]), k.r0); r <= std::min(std::max(a[3], b[3]), k.r1); ++r)
    for (int c = std::max(std::min(a[0], b[0]), k.c0); c <= std::min(std::max(a[2], b[2]), k.c1); ++c)
      if (g.Hole(r, c)) return true;
  return false;
}
bool Grid_Usable(const tag_SANM_DATA* g) {
  return g && g->Holds_Grid();
}
}  // namespace

void TRwdxf::Write_DXF_DemFloat(uint64_t stream, int code, double value) {
  TVexaBase& v = *vexa_;
  char number[40];
  v.Io().FormatOutFloat(number, sizeof number, "0.0##############", value);
  // The pattern keeps one decimal also for zero.
  if (std::strcmp(number, "0") == 0 || std::strcmp(number, "-0") == 0) my_strcpy(number, sizeof number, "0.0");
  // The code is padded to three characters, so 8 becomes two blanks and an 8. Code line and value
  // line are joined in groupText_ and go out in one Put_Group call.
  my_sprintf(demFloatText_, sizeof demFloatText_, "%3d", code);
  groupText_.assign(demFloatText_);
  groupText_ += v.lineEnd ? v.lineEnd : "\r\n";
  groupText_ += number;
  groupText_ += v.lineEnd ? v.lineEnd : "\r\n";
  Put_Group(stream, groupText_.data(), groupText_.size());
}

// One grid polyline: header with its first two points, then vertices.
struct TRwdxf::DemPolyline {
  TRwdxf& w;
  uint64_t stream;
  const char* layer;
  int points = 0;
  tag_FVECTOR held{};
  void Vertex(const tag_FVECTOR& p) {
    TVexaBase& v = *w.vexa_;
    tag_FVECTOR s = p;
    v.Io().Scale_FVector_By_OutFactor(&s, &p);
    w.Write_DXF_String(stream, 0, "VERTEX");
    w.Write_DXF_Name(stream, 8, layer);
    w.Write_DXF_DemFloat(stream, 10, s.x);
    w.Write_DXF_DemFloat(stream, 20, s.y);
    w.Write_DXF_DemFloat(stream, 30, s.z);
  }
  void Add(const tag_FVECTOR& p) {
    if (++points == 1) {
      held = p;
      return;
    }
    if (points == 2) {
      w.Write_DXF_String(stream, 0, "POLYLINE");
      w.Write_DXF_Name(stream, 8, layer);
      w.Write_DXF_Int(stream, 66, 1);
      // The POLYLINE's own point is written as zeros, since the positions come from the vertices.
      for (int code : {10, 20, 30}) w.Write_DXF_DemFloat(stream, code, 0);
      Vertex(held);
    }
    Vertex(p);
  }
  void End() {
    // SEQEND belongs only to a header that was really written, which takes two points. Calling End
    // on an empty line therefore does nothing.
    if (points >= 2) {
      w.Write_DXF_String(stream, 0, "SEQEND");
      w.Write_DXF_Name(stream, 8, layer);
    }
    points = 0;
  }
};

void TRwdxf::WriteDXF_Dem_LatLong_Profiles(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  const tag_SANM_DATA* g = m->currentGrid;
  if (!m->demActive || !Grid_Usable(g)) return;
  v.TerrainFormats().Set_DEM_Write_Step();
  const Region k = Region_Of(*g);
  // A step of zero or less is raised to 1 so that the indexes below always advance.
  const int nc = v.TerrainFormats().demOutColumns, nr = v.TerrainFormats().demOutRows,
            step = std::max(1, v.demWriteStep);
  if (nc <= 0 || nr <= 0 || k.c1 < k.c0 || k.r1 < k.r0) return;
  // Written columns and rows with their coordinates, added up step by step.
  auto axis = [&](int n, int first, int last, int lastStep, double spacing, std::vector<int>& index,
                  std::vector<double>& at) {
    // The last step may differ from the others, so that the line ends where the written region
    // ends. With n = 4, first = 0, step 3, last step 2 and spacing 30, the indexes are 0, 3, 6, 8
    // and the coordinates 0, 90, 180, 240.
    index.assign(size_t(n), first);
    at.assign(size_t(n), first * spacing);
    for (int j = 1; j < n; ++j) {
      const int add = j == n - 1 ? lastStep : step;
      index[size_t(j)] = std::min(last, index[size_t(j) - 1] + add);
      at[size_t(j)] = at[size_t(j) - 1] + add * spacing;
    }
  };
  std::vector<int> cols, rows;
  std::vector<double> xs, ys;
  axis(nc, k.c0, k.c1, v.TerrainFormats().demLastStepX, g->xSpacing, cols, xs);
  axis(nr, k.r0, k.r1, v.TerrainFormats().demLastStepY, g->ySpacing, rows, ys);
  const char* layer = m->firstLayer ? m->firstLayer->outName : "0";
  auto post = [&](int i, int j) {
    // Here i counts written rows and j written columns, and both are mapped to grid posts first.
    // The product is taken in 64 bits because row times side can exceed an int on a large grid.
    return Post_Point(xs[size_t(j)], ys[size_t(i)], g->heights[int64_t(rows[size_t(i)]) * g->side + cols[size_t(j)]]);
  };
  DemPolyline line{*this, stream, layer};
  auto profile = [&](int count, auto point) {
    for (int q = 0; q < count; ++q) {
      line.Add(point(q));
      if (v.errorCount) return false;
    }
    line.End();
    return v.errorCount == 0;
  };
  // 0 writes the rows, 1 the columns and 2 both. For 4 written columns and 3 written rows, 2 gives
  // three lines of four points and then four lines of three.
  const int choice = v.set.out.dxfProfiles;
  if (choice == 0 || choice == 2)
    for (int i = 0; i < nr; ++i)
      if (!profile(nc, [&](int j) { return post(i, j); })) return;
  if (choice == 1 || choice == 2)
    for (int j = 0; j < nc; ++j)
      if (!profile(nr, [&](int i) { return post(i, j); })) return;
}

void TRwdxf::WriteDXF_Dem_Contour_Lines(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  const tag_SANM_DATA* g = m->currentGrid;
  if (!m->demActive || !Grid_Usable(g)) return;
  const Region k = Region_Of(*g);
  if (k.c1 < k.c0 || k.r1 < k.r0) return;
  double interval = v.demInterval;
  // Written as a negation so that a NaN interval also falls back to 1.
  if (!(interval > 0)) interval = 1;
  // Levels count up from the lowest height, not from round multiples of the interval. Minimum 100,
  // maximum 147 and interval 10 give 5.7, hence the five levels 100 to 140. The clamp comes before
  // the cast because converting an out-of-range double to an integer is undefined.
  const double span = (g->maximum - g->minimum) / interval + 1;
  const int64_t levels = std::isfinite(span) ? int64_t(std::clamp(span, 1.0, double(INT32_MAX))) : 1;
  const float base = float(g->minimum);
  const double dx = g->xSpacing, dy = g->ySpacing;
  // The margin of 0.1 keeps points on the region's border from being dropped through rounding.
  const double boxX0 = k.c0 * dx - 0.1, boxX1 = k.c1 * dx + 0.1, boxY0 = k.r0 * dy - 0.1, boxY1 = k.r1 * dy + 0.1;
  const char* layer = m->firstLayer ? m->firstLayer->outName : "0";
  // Cleared so that the test in the level loop sees only errors raised from here on.
  v.errorCount = 0;
  v.viewAbort = 0;

  // The work map: one byte per post of the region (the grid's own colour
  // map stays as it is shown).
  const int width = k.Width();
  std::vector<uint8_t> map(size_t(width) * size_t(k.r1 - k.r0 + 1));
  auto at = [&](int c, int r) -> uint8_t& { return map[size_t(r - k.r0) * size_t(width) + size_t(c - k.c0)]; };
  // Height and Hole take the row first, while height, at and cls take the column first.
  auto height = [&](int c, int r) { return g->Height(r, c); };
  DemPolyline line{*this, stream, layer};

  for (int64_t j = 0; j < levels; ++j) {
    if (j % 31 == 0) {
      char text[80];
      my_sprintf(text, sizeof text, "Writing contour %lld of %lld", (long long)(j + 1), (long long)levels);
      v.SetStatusbarText(text);
    }
    v.Model().CheckCancelAbort();
    if (v.errorCount) {
      // A user's cancel ends the contours quietly; a failed write stays an error.
      if (v.lastWriteResult >= 0) v.errorCount = 0;
      v.viewAbort = 0;
      break;
    }
    // Each level is computed afresh from the base, so rounding does not add up over many levels.
    const float level = float(base + double(j) * interval);
    auto cls = [&](int c, int r) {
      if (g->Hole(r, c)) return kHole;
      // Heights within 0.001 of the level count as on it. At level 110 a post of 110.0005 is on
      // the level and one of 110.002 is above.
      const float d = height(c, r) - level;
      return d < -0.001f ? kBelow : d > 0.001f ? kAbove : kOnLevel;
    };
    auto crossing = [](uint8_t a, uint8_t b) {
      return (a == kBelow && b == kAbove) || (a == kAbove && b == kBelow);
    };
    for (int r = k.r0; r <= k.r1; ++r)
      for (int c = k.c0; c <= k.c1; ++c) {
        at(c, r) = cls(c, r);
        // The classes are computed again from the heights because the map may already hold an edge
        // mark for the left post. A later edge overwrites an earlier one: heights 90, 110, 90 at
        // level 100 end as left, left, right, so the first post stands for edge 0-1 and the other
        // two for edge 1-2.
        if (c > k.c0 && crossing(cls(c - 1, r), cls(c, r))) {
          at(c, r) = kRowRight;
          at(c - 1, r) = kRowLeft;
        }
      }
    auto rowMarked = [&](int c, int r) { return at(c, r) == kRowLeft || at(c, r) == kRowRight; };
    for (int c = k.c0; c <= k.c1; ++c)
      for (int r = k.r0 + 1; r <= k.r1; ++r)
        if (crossing(cls(c, r - 1), cls(c, r)) && !rowMarked(c, r) && !rowMarked(c, r - 1)) {
          at(c, r) = kColumnUpper;
          at(c, r - 1) = kColumnLower;
        }
    for (int r = k.r0 + 1; r <= k.r1 - 1; ++r) {
      // left keeps the code the neighbour had before this pass changed it. The row below has
      // already been thinned, which is why the test for on-level neighbours accepts the inside
      // code too.
      uint8_t left = at(k.c0, r);
      for (int c = k.c0 + 1; c <= k.c1; ++c) {
        const uint8_t self = at(c, r);
        if (self == kOnLevel && c + 1 <= k.c1) {
          const uint8_t lower = at(c, r - 1), upper = at(c, r + 1), right = at(c + 1, r);
          auto side = [](uint8_t b) { return b == kBelow || b == kAbove; };
          auto on = [](uint8_t b) { return b == kOnLevel || b == kOnLevelInside; };
          if ((side(left) && side(lower) && side(upper) && side(right)) ||
              (on(left) && on(lower) && on(upper) && right == kOnLevel))
            at(c, r) = kOnLevelInside;
        }
        left = self;
      }
    }

    // An element: a row edge, a column edge or a single post, made from a
    // post by its code; its first post must lie in the region.
    struct Element {
      int kind = 0;  // 0 none, 1 row edge, 2 column edge, 3 single post
      int c = 0, r = 0;
    };
    auto make = [&](int c, int r) {
      Element e;
      switch (at(c, r)) {
        case kRowLeft: e = {1, c, r}; break;
        case kRowRight: e = {1, c - 1, r}; break;
        case kColumnLower: e = {2, c, r}; break;
        case kColumnUpper: e = {2, c, r - 1}; break;
        case kOnLevel: e = {3, c, r}; break;
        default: break;
      }
      if (e.kind && !k.Inside(e.c, e.r)) e.kind = 0;
      return e;
    };
    // Marks the element's posts as used before it computes the point, so a trace moves on and
    // cannot return even when no point results. With the codes left, left, right from above, using
    // edge 0-1 clears posts 0 and 1, but post 2 still leads to edge 1-2.
    auto use = [&](const Element& e) {
      at(e.c, e.r) = kUsed;
      const int c2 = e.kind == 1 ? e.c + 1 : e.c, r2 = e.kind == 2 ? e.r + 1 : e.r;
      if (e.kind != 3 && k.Inside(c2, r2)) at(c2, r2) = kUsed;
      if (e.kind == 3) return std::pair(true, Post_Point(e.c * dx, e.r * dy, height(e.c, e.r)));
      if (!k.Inside(c2, r2)) return std::pair(false, tag_FVECTOR{});
      const double h1 = height(e.c, e.r), h2 = height(c2, r2);
      if (!(std::fabs(h1 - h2) > 1e-12)) return std::pair(false, tag_FVECTOR{});
      // Linear interpolation along the edge. Heights 90 and 110 at level 95 give t = 0.25, which
      // between x 30 and x 60 puts the point at 37.5.
      const double t = (h1 - level) / (h1 - h2);
      if (e.kind == 1) {
        const double x1 = e.c * dx, x2 = c2 * dx;
        return std::pair(true, Post_Point(x1 - (x1 - x2) * t, e.r * dy, level));
      }
      const double y1 = e.r * dy, y2 = r2 * dy;
      return std::pair(true, Post_Point(e.c * dx, y1 - (y1 - y2) * t, level));
    };
    // The posts around an element as offsets from its first post, starting at its left and going
    // round once. The order matters, since the trace takes the first neighbour that can start an
    // element.
    static constexpr int kAfterRow[10][2] = {{-1, 0}, {-1, 1}, {0, 1},  {1, 1},  {2, 1},
                                             {2, 0},  {2, -1}, {1, -1}, {0, -1}, {-1, -1}};
    static constexpr int kAfterColumn[10][2] = {{-1, 0}, {-1, 1}, {-1, 2}, {0, 2},   {1, 2},
                                                {1, 1},  {1, 0},  {1, -1}, {0, -1}, {-1, -1}};
    static constexpr int kAfterPost[8][2] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}};
    for (int r = k.r0; r <= k.r1 && v.errorCount == 0; ++r)
      for (int c = k.c0; c <= k.c1 && v.errorCount == 0; ++c) {
        if (!Starts_Element(at(c, r))) continue;
        Element e = make(c, r);
        // Ends for certain, because each pass turns at least one startable post into a used one.
        while (e.kind && v.errorCount == 0) {
          const auto [counted, p] = use(e);
          if (counted && p.x >= boxX0 && p.x <= boxX1 && p.y >= boxY0 && p.y <= boxY1) line.Add(p);
          const int(*order)[2] = e.kind == 1 ? kAfterRow : e.kind == 2 ? kAfterColumn : kAfterPost;
          const int n = e.kind == 3 ? 8 : 10;
          Element next;
          for (int q = 0; q < n; ++q) {
            const int nc = e.c + order[q][0], nr = e.r + order[q][1];
            if (k.Inside(nc, nr) && Starts_Element(at(nc, nr))) {
              next = make(nc, nr);
              break;
            }
          }
          // Only the polyline is closed at a hole. The trace itself goes on, and the next point
          // begins a new polyline.
          if (next.kind && Hole_Between(*g, k, {e.c, e.r, e.c + (e.kind == 1), e.r + (e.kind == 2)},
                                        {next.c, next.r, next.c + (next.kind == 1), next.r + (next.kind == 2)}))
            line.End();
          e = next;
        }
        line.End();
      }
  }
}
