/*
 * Turns a snapshot of the work area's state into answers keyed by control name, without touching
 * any control. Palette_Control_Rules applies its groups of rules to one map in a fixed order, so a
 * later group may overwrite what the vertex-tool group decided. Availability and forced showing
 * are separate fields, written by separate helpers. Palette_Down_States works from the same facts
 * but independently, so a toggle can be down while it is unavailable.
 */
#include "layers/palette_rules.h"

#include <initializer_list>

namespace {
using TRuleMap = std::map<std::string, TControlRule>;

// Indexing the map creates a missing entry, and only `available` is written, so a forced showing
// set earlier survives.
void Set_Available(TRuleMap& r, std::initializer_list<const char*> names, bool on) {
  for (const char* n : names) r[n].available = on;
}
// Takes the decision away from the ghosting preference either way, since it writes 1 or 0 and not
// -1. A control named only here, such as PetPanel, keeps `available` false in the map.
void Set_Shown(TRuleMap& r, const char* name, bool shown) { r[name].forcedShown = shown ? 1 : 0; }

bool In(int v, std::initializer_list<int> set) {
  for (int s : set)
    if (v == s) return true;
  return false;
}

// Every control that the vertex-tool rule decides, in or out of those modes.
const std::initializer_list<const char*> kVertexTools = {
    "EditLayersCombo", "TypeEdit", "PointCountEdit", "EditPointX", "EditPointY", "EditPointZ", "AddTriangle",
    "DragBox", "PickPoint", "PickEdge", "NewEdge", "DragPoint", "PickAll", "DeleteVertex", "DivideEdge",
    "DivideEdgePlusSlide", "DivideEdgePlusSnap", "EdgeSlide", "PointSnap", "RotateGroup", "ScaleGroup",
    "ReduceVertices", "EditFlipX", "EditFlipY", "EditFlipZ", "TapeMeasure", "WeldVerts", "UndoVerticesSelected",
    "UndoVerticesLayer", "UndoVerticesAllLayers", "DisplayGrid", "GridSize", "SnapToGrid", "UseUpperFaces",
    "UseUpperBevels", "UseLowerFaces", "UseLowerBevels", "DivideExtrusion", "MoveBevelZero", "EditSwitch",
    "OpenOutline", "CloseOutline", "PickGhost", "UseGhost", "EditOkay", "VertexPanel", "VertexStep0", "VertexStep1",
    "VertexStep2", "VertexStep3", "VertexStep4", "VertexStep5", "VertexStepEdit", "VertexScrollX", "VertexScrollY",
    "VertexScrollZ"};

// Outside modes 10 to 12 it switches the whole kVertexTools list off and returns. Inside them each
// name in that list is decided below, so a control added to the list needs a line there too, or it
// stays unavailable in those modes.
void Vertex_Tool_Rules(TRuleMap& r, const TPaletteFacts& f) {
  const int mode = f.editMode;
  if (!In(mode, {10, 11, 12})) {
    Set_Shown(r, "EditListCombo", false);
    for (const char* n : kVertexTools) r[n].available = false;
    return;
  }
  const bool bevelOrOutline = mode == 11 || mode == 12;
  Set_Shown(r, "EditListCombo", bevelOrOutline);
  Set_Available(r, {"EdgeSlide", "DivideEdge", "DivideEdgePlusSlide", "DivideEdgePlusSnap"},
                f.pickTool == 2 && f.pickState == 2 && f.pickedEdge);
  // Group operations need at least two vertices in the picked chunk, while PointSnap below is
  // content with one. With pickedChunkVertices at 1 only PointSnap can be available; at -1, no
  // chunk, both tests fail.
  const bool pickAll = f.pickTool == 1 && f.pickState != 0 && f.pickedChunkVertices > 1 && f.pointMarkers;
  Set_Available(r, {"PickAll", "EditFlipX", "EditFlipY"}, pickAll);
  Set_Available(r, {"EditFlipZ"}, pickAll && mode == 10);
  Set_Available(r, {"RotateGroup", "ScaleGroup"}, pickAll && f.groupPicked);
  Set_Available(r, {"NewEdge", "DisplayGrid", "GridSize", "EditSwitch"}, bevelOrOutline);
  Set_Available(r, {"VertexScrollZ"}, mode == 10);
  Set_Available(r,
                {"EditLayersCombo", "TypeEdit", "PointCountEdit", "EditPointX", "EditPointY", "EditPointZ", "DragBox",
                 "PickPoint", "DragPoint", "VertexPanel", "VertexStep0", "VertexStep1", "VertexStep2", "VertexStep3",
                 "VertexStep4", "VertexStep5", "VertexStepEdit", "VertexScrollX", "VertexScrollY", "PickEdge"},
                true);
  Set_Available(r, {"PointSnap"},
                f.pickTool == 1 && f.pickState != 0 && f.pickedChunkVertices >= 1 && f.pointMarkers);
  // Modes 11 and 12 allow this outright; mode 10 allows it only for an outline model.
  Set_Available(r, {"DeleteVertex", "ReduceVertices"}, bevelOrOutline || (mode == 10 && f.outlineModel));
  Set_Available(r, {"AddTriangle"}, f.drawnWithGL && mode == 10);
  Set_Available(r, {"WeldVerts", "UndoVerticesSelected", "UndoVerticesLayer", "UndoVerticesAllLayers"}, mode == 10);
  Set_Available(r, {"SnapToGrid"}, bevelOrOutline && f.gridShown);
  Set_Available(r,
                {"UseUpperFaces", "UseUpperBevels", "UseLowerFaces", "UseLowerBevels", "DivideExtrusion",
                 "MoveBevelZero", "PickGhost"},
                mode == 11);
  Set_Available(r, {"OpenOutline", "CloseOutline"}, mode == 12);
  Set_Available(r, {"UseGhost"}, mode == 11 && f.ghostOutline);
  // Confirming is held back while a ghost is being picked.
  Set_Available(r, {"EditOkay"}, bevelOrOutline && !f.ghostPick);
  r["TapeMeasure"].available = false;
}
}  // namespace

std::map<std::string, TControlRule> Palette_Control_Rules(const TPaletteFacts& f, bool ghosted) {
  TRuleMap r;
  const int mode = f.editMode;
  // Shared by joining, extruding and point editing: no page open and no other tool at work.
  // pagesClosed below is the weaker test, for rules that check the tool states themselves.
  const bool freeOfTools = !f.objectPage && !f.stlPlanePage && f.demState == 0 && f.alignState == 0 &&
                           f.triangleTool == 0 && !f.legacyReduce;
  const bool pagesClosed = !f.objectPage && !f.stlPlanePage;
  // 1. The tree button.
  Set_Available(r, {"ShowTreeView1"},
                f.hasData && f.inUseLayers != 0 && mode == 0 && pagesClosed && f.treeWindow && f.treeNodes > 0);
  // 2. Layer buttons.
  const bool layersOk = f.hasData && f.demState == 0;
  Set_Available(r, {"CheckAllLayers", "ClearAllLayers", "InvertAllLayers"}, layersOk);
  // The conditions tighten step by step. With a single layer and no DEM or align work, renaming is
  // available but transferring and deleting are not; outline chunks then block deleting alone.
  Set_Available(r, {"ChangeLayerName"}, layersOk && f.alignState == 0);
  Set_Available(r, {"TransferLayer"}, layersOk && f.alignState == 0 && f.layerCount >= 2);
  Set_Available(r, {"DeleteLayers"}, layersOk && f.alignState == 0 && f.layerCount >= 2 && !f.outlineChunks);
  // 3, 4. View switches.
  Set_Available(r, {"PickSolidWire", "OtherSolidWire"},
                f.drawnWithGL && f.hasData && f.viewOpen && f.demState != 2 && (mode == 10 || mode == 12));
  // Only demState 2 blocks the view switches, whereas the layer buttons above need it to be 0.
  Set_Available(r, {"LocalWorldSwitch"},
                f.hasData && f.viewOpen && f.demState != 2 && In(mode, {1, 2, 3, 4, 5, 10}));
  // 5-8. Outline and vertex tools.
  Set_Available(r, {"JoinPolylines"}, f.hasData && mode == 0 && f.joinable && freeOfTools);
  // Of the documented modes this leaves 0, 11 and 12, so extruding can start from bevel or outline
  // editing but not while adjusting or editing vertices.
  const bool extrude = f.hasData && f.outlineReady && freeOfTools && !In(mode, {1, 2, 3, 4, 5, 10}) &&
                       !f.extrudeDialogOpen && !f.ghostPick;
  Set_Available(r, {"ExtrudeKeyboard"}, extrude);
  // A running mouse extrusion disables its own button and leaves the keyboard one alone.
  Set_Available(r, {"ExtrudeMouse"}, extrude && !f.mouseExtrusion);
  // Mode 10 is in the set so that the button stays usable while it is down.
  Set_Available(r, {"EditPoints"}, f.hasData && freeOfTools && In(mode, {0, 1, 2, 3, 4, 5, 10}) && !f.extrudeDialogOpen);
  // 9, 10.
  Set_Shown(r, "PetPanel", mode != 0 && mode != 11 && mode != 12);
  // Must come before steps 11 and 12: in modes 1 to 5 it clears the coordinate boxes and
  // EditLayersCombo, which those steps then turn on again.
  Vertex_Tool_Rules(r, f);
  // 11. Typed values while adjusting.
  if (In(mode, {1, 2, 3, 4, 5})) Set_Available(r, {"EditPointX", "EditPointY", "EditPointZ"}, mode != 1);
  // 12. Adjust buttons.
  const bool adjusting = f.hasData && In(mode, {0, 1, 2, 3, 4, 5}) && pagesClosed && !f.joinable &&
                         f.alignState == 0 && f.triangleTool == 0 && f.demState == 0;
  const std::initializer_list<const char*> adjustButtons = {"PivotLayer",        "MoveLayer",         "RotateLayer",
                                                            "ScaleLayer",        "AdjustLayerOkay",   "AdjustLayerCancel",
                                                            "AdjustLayerZeroAll", "AdjustLayerZeroOne"};
  // Start and the other adjust buttons exclude each other: mode 0 offers only Start, modes 1 to 5
  // offer the rest. In mode 0 the group shows only when disabled buttons are ghosted.
  if (adjusting) {
    Set_Available(r, {"AdjustLayerStart"}, mode == 0);
    Set_Available(r, adjustButtons, mode != 0);
    Set_Shown(r, "AdjustGroup", ghosted || mode != 0);
    if (In(mode, {1, 2, 3, 4, 5})) Set_Available(r, {"EditLayersCombo"}, true);
  } else {
    Set_Available(r, {"AdjustLayerStart"}, false);
    Set_Available(r, adjustButtons, false);
    Set_Shown(r, "AdjustGroup", ghosted);
  }
  // 13. Clipboard.
  const bool clip = f.hasData && pagesClosed && mode == 0 && f.demState == 0 && f.alignState == 0 &&
                    f.triangleTool == 0 && !f.extrudeDialogOpen && !f.legacyReduce && !f.avatarPlays;
  Set_Available(r, {"ClipboardCopy"}, clip);
  // `clip` implies that the work area has data. When an outline is ready, the other branch
  // therefore turns paste, move and replace all off, though copying stays available.
  if (clip && !f.outlineReady) {
    Set_Available(r, {"ClipboardPaste", "ClipboardMove", "ClipboardReplace"}, f.clipboardHasData);
  } else {
    // An empty work area can still receive a paste or move, whatever the mode; replacing needs
    // existing data and so stays off.
    Set_Available(r, {"ClipboardPaste", "ClipboardMove"}, !f.hasData && f.clipboardHasData);
    Set_Available(r, {"ClipboardReplace"}, false);
  }
  // Depends on the clipboard alone, so it is unaffected by mode, pages or running tools.
  Set_Available(r, {"ClipboardDelete"}, f.clipboardHasData);
  // 14. Adjust increments.
  const bool increments = f.hasData && In(mode, {2, 3, 4, 5}) && pagesClosed && !f.joinable && f.alignState == 0 &&
                          f.triangleTool == 0 && f.demState == 0;
  Set_Available(r,
                {"AdjustStep0", "AdjustStep1", "AdjustStep2", "AdjustStep3", "AdjustStep4", "AdjustStep5",
                 "AdjustStepEdit", "AdjustX", "AdjustY", "AdjustZ"},
                increments);
  Set_Available(r, {"AdjustXYZ", "AdjustChildren"}, mode == 5);
  // 15. Align group.
  const bool aligning = f.hasData && mode == 0 && pagesClosed && !f.joinable && f.demState == 0;
  Set_Available(r, {"AlignActivate"}, aligning);
  Set_Available(r,
                {"AlignLayersCombo", "AlignShowEdit", "AlignFlipEdit", "AlignPresetAll", "AlignPresetSelected",
                 "AlignReverse", "AlignShowAll", "AlignFlipOne", "HelpAlign"},
                aligning && f.alignState > 0);
  return r;
}

// Buttons compared with one value form exclusive groups: pickTool 3 presses DragPoint and releases
// PickPoint, PickEdge and NewEdge. Mode 1 presses none of the four adjust toggles. The bevel
// toggles stay up until bevelSet, whatever their own flags hold.
std::map<std::string, bool> Palette_Down_States(const TPaletteFacts& f) {
  const int mode = f.editMode;
  std::map<std::string, bool> d = {
      {"PickSolidWire", f.pickWire},
      {"OtherSolidWire", f.otherWire},
      {"LocalWorldSwitch", f.localAxes},
      {"EditPoints", mode == 10},
      {"DragBox", f.dragBox},
      {"PickPoint", f.pickTool == 1},
      {"PickEdge", f.pickTool == 2},
      {"NewEdge", f.pickTool == 4},
      {"DragPoint", f.pickTool == 3},
      {"DisplayGrid", f.gridShown},
      {"SnapToGrid", f.snapToGrid},
      {"UseUpperFaces", f.bevelSet && f.useUpperFaces},
      {"UseUpperBevels", f.bevelSet && f.useUpperBevels},
      {"UseLowerFaces", f.bevelSet && f.useLowerFaces},
      {"UseLowerBevels", f.bevelSet && f.useLowerBevels},
      {"DivideExtrusion", f.bevelSet && f.divideIntoLayers},
      {"UseGhost", f.useGhost},
      {"PivotLayer", mode == 2},
      {"MoveLayer", mode == 3},
      {"RotateLayer", mode == 4},
      {"ScaleLayer", mode == 5},
      {"AlignActivate", f.alignState > 0},
      {"AlignShowAll", f.alignShowAll},
      {"AlignFlipOne", f.alignFlipOne},
  };
  // One flag drives several buttons here and in the next loop, so the copies cannot disagree.
  for (const char* n : {"UseTextures1", "UseTextures2", "UseTextures3", "UseTextures4"}) d[n] = f.textureDisplay;
  for (const char* n : {"SelectLock1", "SelectLock3", "SelectLock4"}) d[n] = f.selectLock;
  return d;
}
