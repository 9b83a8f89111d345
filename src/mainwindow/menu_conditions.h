// What the menu refresh reads of the core, as plain switches named after
// the conditions of the menu tables: read once per refresh, then every row
// is a small expression over them.
#pragma once

#include <functional>
#include <initializer_list>

#include "model/tool_modes.h"

class TVexaBase;

struct TMenuConditions {
  // The current work area.
  bool Model = false, MultiChunk = false, Layers = false, SeveralLayers = false, LayersInUse = false;
  bool Dem = false, Dem3D = false, Dem2D = false, Viewer = false, OGL = false, OGLBarred = false, Playing = false;
  int Tool = 0, Sub = 0, TriTool = 0;
  bool DragBoxMode = false, Align = false, AlignAll = false, FlipOne = false, Reduce = false;
  bool AdjustPage = false, OriginAdj = false, StlPlanePage = false, StlPlaneForm = false;
  bool ExtrKbd = false, ExtrMouse = false, ExtrSetup = false, Outlines = false, Polylines = false;
  bool PickGhost = false, UseGhost = false, Bevel = false;
  bool BvUpperFaces = false, BvUpperBevels = false, BvLowerFaces = false, BvLowerBevels = false, BvDivide = false;
  bool GhostOutline = false, GridShown = false, GridSnap = false, OutlineSrc = false, HasQuads = false;
  bool Camera = false, CamFast = false, Parallel = false, Spare = false, Region = false, Filled = false;
  int Lake = 0, Pen = 0, Pickup = 0, Brush = 0;
  // The layer clipboard, the open pages, the modes.
  bool Clip = false, LakePage = false, AvatarPage = false, UVPage = false, LayerEditPage = false, DemPage = false;
  bool HelpMode = false, GhostMenus = true, GhostButtons = true;
  // Switches behind the check marks and down states.
  int OGLMode = 0, ZoomSpeed = 0;
  bool DemWire = false, DemSmooth = false, TwoSided = false, CullBack = false, BgImage = false, Stage = false;
  bool StageSquares = false, StageTexture = false, FracAmbient = false, FracDiffuse = false, FracSpecular = false;
  bool FracTransp = false, Textures = false, DefTexture = false, GLReplace = false, WhiteBase = false;
  bool RwxMat = false, Filmstrip = false, FilmTimer = false, QuadsView = false, HiddenWire = false;
  bool ObjBBox = false, ColorEdge = false, GreyEdge = false, RotBox = false, RotVerts = false, RotWires = false;
  bool ZoomAuto = false, LockPivot = false, LocalAxes = false, BatchOnRead = false, NoCtrlKeys = false;
  bool MergeTsMat = false, DupVerts = false, DupFaces = false, DemVarColor = false, CustomPopup = false;
  // Composites, filled by Derive().
  bool MeshReady = false, Free = false, GLReady = false, SoftReady = false, ViewReady = false;
  bool DemReady = false, SaveReady = false;

  // The system clipboard offers a bitmap; asked only when a row needs it.
  std::function<bool()> clipboardHasBitmap;
  bool ClipDIB() const { return clipboardHasBitmap && clipboardHasBitmap(); }

  void Derive();
};

inline bool In(int v, std::initializer_list<int> set) {
  for (int s : set)
    if (v == s) return true;
  return false;
}

TMenuConditions Read_Menu_Conditions(TVexaBase& core);
