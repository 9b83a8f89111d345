// Records of the view that each work area holds: the measuring state and its
// display parameters, and the two-dimensional elevation view's layout.
#pragma once

#include <cstdint>

#include "geometry/math_types.h"

struct tag_DXF_LAYER;
struct tag_DXF_DATA;

// One measured location: the cursor's screen position and, on the model,
// its point, layer, chunk and face.
enum : int32_t { kLocationEmpty = 0, kLocationScreen = 1, kLocationOnModel = 2 };
struct tag_MESH_SLOT {
  int32_t state;
  int32_t screenX, screenY;
  double point[3];
  tag_DXF_LAYER* layer;  // not owned
  tag_DXF_DATA* chunk;   // not owned
  int32_t face;          // -1 none
};

// The measure state: the current location, V1, V2, the obstruction vertex
// (OV) and the observer, with the measured and obstruction deltas.
enum : int { kSlotCurrent = 0, kSlotV1 = 1, kSlotV2 = 2, kSlotOV = 3 };
struct tag_MESH_LOCATION {
  tag_MESH_SLOT slots[4];
  int32_t useObserver;
  int32_t observerState;
  double observerPoint[3];
  double delta[3], distance;
  double obstructionDelta[3], obstructionDistance;
  double observerDelta[3];
};

// How the renderer draws the measurement; colours are red, green, blue 0..1.
struct tag_MEASURE_DISPLAY {
  float lineColor[3], vertex1Color[3], vertex2Color[3], obstructionColor[3], observerLineColor[3],
      observerVertexColor[3];
  float lineWidth, observerLineWidth, pointSize, obstructionPointSize, observerPointSize;
  int32_t useDepthTest, displayVertices, displayObstructionVertex, displayObserverLine, displayObserverVertex;
  double obstructionSkipDistance;
};

// The two-dimensional elevation view: the frame, the picture inside it and
// the scroll offsets, in pixels or cells.
struct tag_DEM_VIEW {
  int32_t mapRowLength;
  int32_t outlineLeft, outlineRight, outlineTop, outlineBottom;
  int32_t blitLeft, blitRight, blitTop, blitBottom;
  int32_t scrollX, scrollY;
  int32_t blitWidth, blitHeight;
};

// The measuring modes (the core's measureMode).
enum : int { kMeasureOff = 0, kMeasureOn = 1, kMeasurePause = 2, kMeasureContinue = 3 };

// The drawing pens by number: each holds a colour-map index (drawPens).
enum TDrawPen : int {
  penPoints, penLines, penPick, penMulti, penScale, penGrid, penGhost, penEdge, penFront, penBack, penOther,
  penJoin1, penJoin2, penJoin3, penTarget, penMove, penOthers, penAvJoint, penAvBBox, penObjectBBox, penTriStay,
  penTriMove, penTriTarget, penTriOthers, penTriUndoStay, penTriUndoMove
};

// A grid point as the elevation tools hand it to the software view: the
// projected point and the palette index of its colour.
struct tag_DEM_DRAW_POINT {
  tag_SVECTOR point;
  int32_t paletteIndex;
};
