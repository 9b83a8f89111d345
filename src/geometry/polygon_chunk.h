// Polygons of a reader divided into the triangles of one chunk through the
// poly-face builder: the set-up, the lending of the chunk and the clean-up
// that every such reader needs, in one place.
#pragma once

#include <cstdint>
#include <functional>

#include "model/records.h"

class TVexaBase;

// Edges and faces a chunk needs for its polygons once divided, and the most
// corners of any one polygon.
struct TDivideSize {
  int64_t edges = 0, faces = 0;
  int largest = 4;
  void Add(int64_t corners) {
    edges += corners == 3 ? 3 : corners == 4 ? 5 : 2 * corners + 2;
    faces += corners - 2;
    if (corners > largest) largest = int(corners);
  }
  bool Fits() const { return edges <= 0x3fffffff && faces <= 0x3fffffff; }
};

// Sizes the chunk's edges and faces for the polygons and allocates them.
// False when they do not fit or memory runs out.
bool Alloc_Divided_Chunk(TVexaBase& v, tag_DXF_DATA* chunk, const TDivideSize& size);

// A lone triangle counts as a first half without a mate; then the chunk's
// triangles and quads are counted.
void Settle_Lone_Triangles(TVexaBase& v, tag_DXF_DATA* chunk);

// Polygons handed to Divide_Chunk_Polygons: how many, the corners of
// polygon i, filling the builder's polygon for it, and the faces it became
// (from `first` to the model's runFaceCount).
struct TChunkPolygons {
  int64_t count = 0;
  std::function<int64_t(int64_t)> corners;
  std::function<void(int64_t, tag_LW_COMMON&)> fill;
  std::function<void(int64_t, int first)> made;
};

// Sizes and allocates the chunk's edges and faces and divides every polygon
// into them in one run (see TPolygonDivider); the chunk's vertices are in
// place. False when memory runs out or a failure was counted.
bool Divide_Chunk_Polygons(TVexaBase& v, tag_DXF_DATA* chunk, int fileKind, const std::function<tag_POYNT(int)>& point,
                           const TChunkPolygons& polygons, bool checkDuplicates = false,
                           const char* layerName = nullptr);

// One division run. The chunk's vertices, edges and faces are allocated; the
// constructor copies the points (point(i) gives vertex i as the polygons were
// written) and lends the chunk to the poly-face data. Fill Polygon() and call
// Divide() for each polygon, then Finish(). Whatever was set up is freed and
// restored on every exit.
class TPolygonDivider {
 public:
  // fileKind: the import kind whose divider rules apply while dividing, or -1
  // to keep the current one. trianglesOnly: no polygon has more than three
  // corners and Divide_Loops is not called, so the points are not copied.
  TPolygonDivider(TVexaBase& v, tag_DXF_DATA* chunk, int largest, int fileKind,
                  const std::function<tag_POYNT(int)>& point, bool trianglesOnly = false);
  ~TPolygonDivider();
  TPolygonDivider(const TPolygonDivider&) = delete;
  TPolygonDivider& operator=(const TPolygonDivider&) = delete;

  bool Has_Points() const { return copied_; }  // the copy of the points was made
  bool Ready() const { return lent_; }         // polygons can be divided
  tag_LW_COMMON& Polygon() { return polygon_; }
  // Divides Polygon(); returns the index of its first face in the poly-face
  // data, whose faces run to the model's runFaceCount.
  int Divide();
  // Divides Polygon() along the loops that the chunk's first edges trace
  // (one per corner, holes included); the chunk's edges come first.
  void Divide_Loops();
  // Gives the chunk back with the edges and faces made (the triangles of
  // neighbouring polygons share their edges); with checkDuplicates the faces
  // are first checked for duplicates, reported under layerName. True when
  // nothing failed.
  bool Finish(bool checkDuplicates = false, const char* layerName = nullptr);

 private:
  TVexaBase& v_;
  tag_DXF_DATA* chunk_;
  tag_LW_SPECIAL keptLws_{};
  tag_LW_COMMON polygon_{};
  int keptKind_ = 0;
  int64_t quadsBefore_ = 0;  // quads divided before this chunk
  int fileKind_;
  int e_ = 0;
  bool copied_ = false, lent_ = false;
};
