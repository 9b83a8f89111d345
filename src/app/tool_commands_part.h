// The core's members behind the Tools-menu commands that are not commands
// themselves: the guards the tool commands share, the state of the extrude
// and merge dialogs, and the start and end of the vertex tools.
#pragma once

class TVexaBase;

class TToolCommandsPart {
public:
  explicit TToolCommandsPart(TVexaBase& core);
  TToolCommandsPart(const TToolCommandsPart&) = delete;
  TToolCommandsPart& operator=(const TToolCommandsPart&) = delete;

  // The guards the tool commands share: the model holds data and no tool,
  // page, grid, alignment, triangle tool, keyboard extrusion or polygon
  // reduction is under way; the view tools need the OpenGL view; the texture
  // tools a model that is no grid.
  bool Mesh_Tools_Idle();
  bool View_Tools_Ready();
  bool Texture_Tools_Ready();
  // Set while the extrude dialog runs.
  int keyboardExtrude = 0;
  // The merge dialog's scope (1: the edited layer only) and type (0 exact, 1 within the tolerance).
  int mergeOneLayer = 0;
  int mergeType = 0;

  // The vertex tools (7 modify quads, 8 vertex colours, 9 point-cloud vertex
  // deletion, 10 vertex editing): undo copies of every vertex, a fresh pick
  // state and the tool's layer list on the way in; the copies dropped, each
  // layer's chunks merged and the bounds recomputed on the way out.
  void Start_Edit_Vertices(int mode);
  void Stop_Edit_Vertices(int redraw);
  void Modify_Quads_DoLeave();
  void Modify_Quads_DoOkay();

private:
  TVexaBase& core;
};
