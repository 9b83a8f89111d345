// Point-based forms of the vertex geometry and the plane tests of the
// polygon divider. The core object's vertex routines and its division
// record forward to these, so the math is kept (and tested) in one place.
#pragma once

#include <cmath>
#include <functional>
#include <type_traits>

#include "geometry/math_types.h"
#include "geometry/polygon_types.h"

namespace vexa_geom {

// Normal (C − A) × (B − A), made unit: it points to the side from which
// A, B, C run clockwise.
tag_DVECTOR Triangle_Normal(const tag_POYNT& A, const tag_POYNT& B, const tag_POYNT& C);

// Heron's formula; 0 for a degenerate triangle.
double Triangle_Area(const tag_POYNT& A, const tag_POYNT& B, const tag_POYNT& C);

// 1 when the quad A, B, C, D (in that order) is convex.
int Quad_Convex(const tag_POYNT& A, const tag_POYNT& B, const tag_POYNT& C, const tag_POYNT& D);

// The corners of a triangle from two of its edges, a1-b1 and a2-b2: the far
// end of the first, the end they share, the far end of the second. Edges that
// share no end give a1, b1, a2. False when two corners are the same point.
inline bool Corners_From_Two_Edges(int a1, int b1, int a2, int b2, int corners[3]) {
  if (a1 == a2)
    corners[0] = b1, corners[1] = a1, corners[2] = b2;
  else if (a1 == b2)
    corners[0] = b1, corners[1] = a1, corners[2] = a2;
  else if (b1 == a2)
    corners[0] = a1, corners[1] = b1, corners[2] = b2;
  else
    corners[0] = a1, corners[1] = b1, corners[2] = a2;
  return corners[0] != corners[1] && corners[1] != corners[2] && corners[0] != corners[2];
}

// True for +0 only: a texture place of -0 counts as given.
inline bool Positive_Zero(float x) { return x == 0 && !std::signbit(x); }

// Item i of a block list, keeping the block of the last one asked for: the
// corners of neighbouring polygons mostly lie in one block, and each block
// look-up is a call into the list's index. Null past the end or with no list.
template <class L>
class Block_List_At {
public:
  explicit Block_List_At(const L* list) : list_(list) {}
  auto* operator()(int i) {
    using E = std::remove_reference_t<decltype(block_->slot[0])>;
    if (!list_ || !list_->headBlock || !list_->blockIndex || i < 0 || i >= list_->count)
      return static_cast<E*>(nullptr);
    if (i / L::kSlots != number_) {
      number_ = i / L::kSlots;
      block_ = static_cast<typename L::Block*>(list_->blockIndex->GetItem(number_));
    }
    return block_ ? &block_->slot[i % L::kSlots] : nullptr;
  }

private:
  const L* list_;
  int number_ = -1;
  typename L::Block* block_ = nullptr;
};

// Fetches point i (0 .. n − 1) of a set; false when it does not exist.
using PointSource = std::function<bool(int i, tag_POYNT* p)>;

// 1 when the n points all lie within tolerance of one plane, which then goes
// to out; otherwise 0. out is zeroed first (when given) once n is known.
int Points_In_Same_Plane(int n, const PointSource& points, double tolerance, tag_PLANE_EQ* out);

}  // namespace vexa_geom

// The plane tests read the division record given to them and stop early
// when *errorCount (if given) turns nonzero.
namespace vexa_lws {

void Set_Min_Max_LW_Data(tag_LW_SPECIAL& lws, tag_LW_DATA* record);
void Set_Min_Max_LW_Check_Edge(tag_LW_SPECIAL& lws);
// With `blocker` (a record index, or -1) the walk starts there and leaves
// it at the record that stopped the edge, for a caller that tries many edges.
int Check_Edge_Crossing(tag_LW_SPECIAL& lws, int recordCount, const int* errorCount, int* blocker = nullptr);
int Check_Edge_In_Polygon(tag_LW_SPECIAL& lws, int pointCount);
int Check_No_Points_In_Face(tag_LW_SPECIAL& lws, int pointCount, int pointA, int pointB, int pointC,
                            const int* errorCount);

}  // namespace vexa_lws
