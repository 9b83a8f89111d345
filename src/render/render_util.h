// Small helpers the renderer's drawing files share: colour-map entries as
// intensities, the model-to-OpenGL axis change, the walk over a layer's chunks.
#pragma once

#include "app/vexabase.h"
#include "model/layer_chains.h"
#include "model/mystring.h"

// Colour-map entries of the OpenGL view, named by the colour-map dialog's labels.
enum : int {
  kColorAvatarSelected = 258,      // "Avatar: selected layer / joint"
  kColorAvatarOther = 259,         // "Avatar: non selected layers"
  kColorAvatarEdge = 260,          // "Avatar: edge for triangles"
  kColorAvatarJoint = 261,         // "Avatar: joint pivot point"
  kColorAvatarBackground = 262,    // "Avatar: background for wireframe"
  kColorAvatarShadedBackground = 263,
  kColorStageWire = 264,
  kColorStageSquare1 = 265,
  kColorStageSquare2 = 266,
  kColorObjectBox = 267,       // "OpenGL: object bounding box"
  kColorWireEdge = 268,        // "OpenGL: wireframe (one color) edge"
  kColorWireFill = 269,        // "OpenGL: wireframe (one color) fill"
  kColorWireMultiFill = 270,   // "OpenGL: wireframe (multi color) fill"
  kColorFlatEdge = 271,        // "OpenGL: edge for flat rendering"
  kColorBackground = 272,      // the OpenGL background
  kColorAlignFront = 273,
  kColorAlignBack = 274,
  kColorAlignOther = 275,
  kColorAlignEdge = 276,
  kColorEditLines = 277,
  kColorEditVertices = 278,
  kColorEditPickVertex = 279,
  kColorEditMultiPick = 280,
  kColorEditOtherLayers = 281,
  kColorEditGhost = 282,
  kColorEditGrid = 283,
  kColorEditDragBox = 284,
  kColorJoinRed = 285,
  kColorJoinBlue = 286,
  kColorJoinOther = 287,
  kColorLayerTarget = 288,
  kColorLayerMove = 289,
  kColorLayerOther = 290,
  kColorGhostPastEdge = 291,
  kColorGhostFutureEdge = 292,
  kColorArrowX = 293,
  kColorArrowY = 294,
  kColorArrowZ = 295,
  kColorTriStay = 296,
  kColorTriMove = 297,
  kColorTriTarget = 298,
  kColorTriOther = 299,
  kColorTriEdge = 300,
  kColorTriStayUndo = 301,
  kColorTriMoveUndo = 302,
  kColorEditPickedLines = 303,
  kColorEditFill = 304,
  kColorEditLasso = 305,
  kColorAlignLasso = 306,
  kColorQuadPlanar = 307,
  kColorQuadBent = 308,
  kColorQuadTriangle = 309,
  kColorQuadPickTriangle = 310,
  kColorQuadPickPlanar = 311,
  kColorQuadPickBent = 312,
  kColorQuadOtherFill = 313,
  kColorQuadLines = 314,
  kColorQuadPickLines = 315,
  kColorQuadOtherLines = 316,
  kColorQuadPoints = 317,
  kColorQuadPickPoint = 318,
  kColorVcFirstPick = 319,
  kColorVcMultiPick = 320,
  kColorVcNotPicked = 321,
  kColorVcFill = 322,
  kColorVcLines = 324,
  kColorVcPickedLines = 325,
  kColorVcOtherLayerLines = 326,
  kColorVcDragBox = 329,
  kColorVcLasso = 330,
};

// Entry n of the colour map as three intensities; black for an entry out of range.
inline void MapColor(const TVexaBase* core, int entry, float out[3]) {
  if (entry < 0 || entry >= 335) {
    out[0] = out[1] = out[2] = 0;
    return;
  }
  for (int k = 0; k < 3; ++k) out[k] = my_change_256_int_to_float(core->colorMap[entry][k]);
}

// The same with alpha 1, for material calls.
inline void MapColor4(const TVexaBase* core, int entry, float out[4]) {
  MapColor(core, entry, out);
  out[3] = 1.0f;
}

// Walks the chunks of a layer in the list shown. `f` is called with each chunk.
template <class F>
void ForEachLayerChunk(const tag_OBJECT_DATA* m, const tag_DXF_LAYER* layer, F&& f) {
  if (!m) return;
  // Drawing changes no chunk; the walk may only bring the chains up to date.
  auto* model = const_cast<tag_OBJECT_DATA*>(m);
  For_Layer_Chunks_In(model, model->drawDXF, const_cast<tag_DXF_LAYER*>(layer), f);
}

// The layers a pass walks: the bevel-outline layers in edit mode 11, else the layer list.
inline tag_DXF_LAYER* PassLayers(const tag_OBJECT_DATA* m) {
  if (!m) return nullptr;
  return m->toolMode == kToolBevels ? m->bevelLayers : m->firstLayer;
}

// The adjust-layers tool modes.
inline bool AdjustMode(int toolMode) { return toolMode >= kToolAdjustLayers && toolMode <= kToolAdjustScale; }

class TVexaOGL;
// The GL state of one pass of a hidden-line drawing: pass 0 fills the lit
// faces pushed back a little, pass 1 draws their outlines unlit over them.
void Set_Edge_Pass_State(int pass);
// Pass 0 of the two wireframe styles: the faces show the style's fill
// colour. False, and nothing set, for any other style.
bool Set_Wire_Fill(const TVexaBase* core, int style);
// Set_Edge_Pass_State, with the outlines of pass 1 in the edge colour.
void Set_HiddenLine_Pass(TVexaOGL& gl, int pass, int edgeColor);
