// Steps the tracing of one palette index shares between its files: the
// outlines' boxes, the chunk list's end, and the joining of holes that
// touch their outline at a corner.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "extrude/tmold.h"
#include "geometry/polygon_types.h"
#include "model/records.h"

class TVexaBase;

inline TBitmapBox Empty_Box(tag_DXF_DATA* chunk, size_t order, bool outer) {
  return {1e300, -1e300, 1e300, -1e300, chunk, uint32_t(order), outer, false, false};
}
inline void Box_Take(TBitmapBox& b, const tag_FVECTOR* p) {
  b.minX = std::min(b.minX, p->x), b.maxX = std::max(b.maxX, p->x);
  b.minY = std::min(b.minY, p->y), b.maxY = std::max(b.maxY, p->y);
}

// The chunk, made at the head of the main list, goes to its end behind the
// outlines already traced; `tail` is that end.
void Move_To_List_End(tag_OBJECT_DATA* m, tag_DXF_DATA* c, tag_DXF_DATA** tail);

// Joins each hole of boxes [first, end) that touches the outline around it
// at a corner into that outline there, and cuts the ring into the pieces
// that each go round one region; new pieces are appended to the list and
// to `boxes`. `pinch(x, y)` tells whether regions touch at corner (x, y).
void Join_Touching_Holes(TVexaBase& v, std::vector<TBitmapBox>& boxes, size_t first,
                         const std::function<bool(double, double)>& pinch, tag_DXF_DATA** tail);

// Whether the read that traces a picture welds the model afterwards with
// the settings it has now: then Weld_Traced_Layer may weld a layer first.
bool Read_Welds_Traced_Solids(TVexaBase& v);
// A chunk of solids, each of them as the weld leaves one, welded as the
// read's weld would weld it, and told to the read as one that weld keeps.
// False, the chunk left as it was, when that weld would find more than
// solids touching at corners, or faces other than plain ones, or when
// `stop`, asked every so many elements while the chunk is looked over,
// answers true (an Esc, a close or the session's end).
bool Weld_Traced_Layer(tag_DXF_DATA* chunk, const std::function<bool()>& stop = {});

// Faces traced outlines one by one as Divide_Polygon does, small ones in
// work arrays kept from one to the next (see bitmap_faces.cpp).
class TOutlineFaces {
 public:
  // Without `arranged` the faces are not set up for the software view:
  // outlines faced to be extruded are never drawn, and the view sets up
  // what it draws.
  TOutlineFaces(TVexaBase& v, bool arranged);
  ~TOutlineFaces();
  TOutlineFaces(const TOutlineFaces&) = delete;
  TOutlineFaces& operator=(const TOutlineFaces&) = delete;
  // The outline's faces, unless it has some.
  void Face(tag_DXF_DATA* chunk);
  static constexpr int kMostCorners = 32;

 private:
  bool Ready();
  void Release();
  bool Face_Small(tag_DXF_DATA* chunk);
  bool Face_By_Ears(tag_DXF_DATA* chunk);
  void Sides_First(tag_DXF_DATA* chunk);
  // The ring's corners as x, y pairs, when all are whole numbers in z = 0
  // and the ring passes some place twice.
  static bool Whole_Corners(const tag_DXF_DATA* chunk, std::vector<int64_t>* corners);
  // The faces of the ring `corners` made again, unless they cover it once.
  void Mend_Division(tag_DXF_DATA* chunk, const std::vector<int64_t>& corners);
  // The faced outline's records in place of its ring.
  void Take_Records(tag_DXF_DATA* chunk, tag_FVECTORS* vs, int vertices, tag_EDGES* es, int edges, tag_CONNECTS* fs,
                    int faces);

  TVexaBase& v_;
  const bool arranged_;
  bool ready_ = false;
  tag_LW_SPECIAL keptLws_{};
  tag_LW_COMMON polygon_{};
  uint32_t points_[4] = {};
};
