// Records of the whole-mesh tools that the core object's members name.
#pragma once

#include <cstdint>

#include "geometry/math_types.h"
#include "model/lists.h"

struct tag_CONNECT;
struct tag_EDGE;
struct tag_DXF_DATA;
struct tag_FVECTOR;

// The faces that use one edge: the first five in face order fill slots 0 to
// 4, slot 5 keeps the last of any further ones. Slot 2 filled means the edge
// is shared by three or more faces.
struct tag_EDGE_CONNECT_LIST {
  tag_CONNECT* face[6];
};

// Enters `face` into an edge's record by the rule above.
inline void Enter_Edge_Face(tag_EDGE_CONNECT_LIST* record, tag_CONNECT* face) {
  for (int s = 0; s < 5; ++s)
    if (!record->face[s]) {
      record->face[s] = face;
      return;
    }
  record->face[5] = face;
}

// The work state of one triangles-to-quads conversion: per edge the first
// and second face that use it, and the pair under test.
struct tag_QUAD_EDGE_FACES {
  int32_t first, second;  // face index + 1, 0 none
};
struct tag_QUAD_WORK {
  tag_QUAD_EDGE_FACES* edgeTable = nullptr;
  int32_t edgeTableSize = 0;
  int32_t maxFaceCount = 0;
  // Set while a conversion runs: the pair write then also tests the quad's
  // diagonal against its outline (a pairing by hand does not).
  int32_t outlineTests = 0;
  tag_DXF_DATA* chunk = nullptr;
  tag_CONNECT* A = nullptr;
  tag_CONNECT* B = nullptr;
  int32_t q[4] = {};
  float uv[4][2] = {};
  float normals[4][3] = {};
  float colors[4][4] = {};
  tag_FVECTOR* corners[4] = {};
  int32_t pairAccepted = 0, normalsAccepted = 0, strictSweep = 0;
};

// ---- the intersection repair ---------------------------------------------------------------

// One edge of a mesh chunk prepared for the crossing search.
struct tag_CHECK_EDGE_INTERSECT {
  tag_DXF_DATA* dxfData;
  tag_EDGE* edgeRecord;
  int32_t edgeIndex;
  int32_t vertex1, vertex2;
  tag_POYNT point1, point2;
  double minX, maxX, minY, maxY, minZ, maxZ;
};

// One triangle prepared for the search.
struct tag_CHECK_POLYGON_INTERSECT {
  tag_DXF_DATA* dxfData;
  tag_CONNECT* faceRecord;
  int32_t faceIndex;
  int32_t vertex1, vertex2, vertex3;
  tag_POYNT point1, point2, point3;
  double minX, maxX, minY, maxY, minZ, maxZ;
  tag_POYNT center;
  tag_DVECTOR normal;
};

// A crossing point: side 0..2 where an edge crosses that side of the
// triangle, 3 inside it.
struct tag_INTERSECT_DATA {
  int32_t side;
  double x, y, z;
};

// A triangle with crossing points; the records form a list, newest first.
struct tag_INTERSECTED_POLYGON {
  tag_INTERSECTED_POLYGON* next = nullptr;
  tag_CHECK_POLYGON_INTERSECT check = {};
  TMy_Pointer_List points;  // of tag_INTERSECT_DATA, owned
};

// A point of a re-triangulation: its position before sorting, the sort's
// first key, and the point (x and y are used).
struct tag_IXYZ {
  int32_t index;
  int32_t flag;
  double x, y, z;
};

// A triangle of the re-triangulation: positions in the sorted point array.
struct tag_ITRIANGLE {
  int32_t p1, p2, p3;
};

// ---- what the tools are given and what they say they did -----------------------------------

class TVexaBase;

// Where a long tool says which step it is at (a null text clears it). A tool
// shows nothing itself: an empty one says nothing, and the caller that wants
// the steps on the status bar passes Status_Line(core).
class TToolStatus {
 public:
  TToolStatus() = default;
  TToolStatus(void (*show)(void* context, const char* text), void* context) : show_(show), context_(context) {}
  void operator()(const char* text) const {
    if (show_) show_(context_, text);
  }

 private:
  void (*show_)(void*, const char*) = nullptr;
  void* context_ = nullptr;
};
// The status bar of the core's window (meshops_commands.cpp).
TToolStatus Status_Line(TVexaBase& core);

// What Make Planar or Make Connected Planar did, or why it could not
// (kPlanarSaid: a message has said why already).
enum TMakePlanar : int { kPlanarMade, kPlanarNoQuad, kPlanarNoVertex, kPlanarNotACorner, kPlanarNoPlane, kPlanarSaid };

// Remove Triangles With Zero Area: a triangle under `threshold` square units
// whose corners lie apart is collapsed.
struct TZeroAreaSettings {
  double threshold = 0;
};

// Fix Simple Holes: whether the watertight check found holes, and the
// triangles that closed three-sided ones.
struct THoleFill {
  bool holes = false;
  int added = 0;
};

// Convert 3D To 2D: the step the caller takes before the model is cleared
// for the outlines (the window closes the pages that show the model), and
// the status line.
struct TFlattenSteps {
  void (*beforeClear)(TVexaBase& core) = nullptr;
  TToolStatus status;
};

// The element limits of one mesh in the export's format (0: no limit); all
// zero when the format has none.
struct TSplitLimits {
  int64_t vertices = 0, edges = 0, faces = 0;
};
