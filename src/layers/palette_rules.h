// Which controls of the Layer Edit palette are available, shown and pressed,
// from the state of the work area and the core. Kept apart from the form so
// the rules are one table-tested function.
#pragma once

#include <map>
#include <string>

struct TPaletteFacts {
  bool hasData = false;          // the work area holds mesh data
  int inUseLayers = 0;           // layers that hold geometry
  int layerCount = 0;
  int editMode = 0;              // 0 none, 1..5 adjusting, 10 vertices, 11 bevels, 12 outlines
  bool objectPage = false, stlPlanePage = false;
  int demState = 0, alignState = 0, triangleTool = 0;
  bool legacyReduce = false;
  bool treeWindow = false;
  int treeNodes = 0;
  bool outlineChunks = false;
  bool drawnWithGL = false, viewOpen = false;
  bool joinable = false, outlineReady = false, extrudeDialogOpen = false, ghostPick = false, mouseExtrusion = false;
  int pickTool = 0, pickState = 0;
  bool pickedEdge = false;
  int pickedChunkVertices = -1;  // -1: no picked chunk
  bool pointMarkers = false, groupPicked = false, outlineModel = false;
  bool gridShown = false, bevelSet = false, ghostOutline = false;
  bool clipboardHasData = false, avatarPlays = false;
  // Toggles.
  bool pickWire = false, otherWire = false, localAxes = false, dragBox = false, snapToGrid = false;
  bool useUpperFaces = false, useUpperBevels = false, useLowerFaces = false, useLowerBevels = false,
       divideIntoLayers = false, useGhost = false, textureDisplay = false, selectLock = false;
  bool alignShowAll = false, alignFlipOne = false;
};

// A control's state after the rules: available, and whether it is shown
// whatever the ghosting preference (-1 the preference decides).
struct TControlRule {
  bool available = false;
  int forcedShown = -1;
};

// The rules in their order, a later rule overriding an earlier one.
// `ghosted` is the preference "Display disabled buttons as ghosted".
std::map<std::string, TControlRule> Palette_Control_Rules(const TPaletteFacts& f, bool ghosted);
// Toggle buttons and whether each is down.
std::map<std::string, bool> Palette_Down_States(const TPaletteFacts& f);
