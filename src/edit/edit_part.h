// The editing tools' members that only the tools, their pages and a few
// callers use: triangle picking, deleting, dividing, fracturing and
// relocating, edge lengths and the vertex octree, closed outlines, the bevel
// profile and outline views, and the vertex tools with their per-area pick
// records, and what the model's hooks call. The tools' menu commands live in
// the commands part (commands/commands_part.h).
#pragma once

#include <cstdint>

#include "edit/edit_types.h"

class TLayerTree;
class TVexaBase;
enum TCmd : int;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct tag_FVECTOR;
struct tag_IFF_EXTRUSION;
struct tag_OBJECT_DATA;

class TEditPart {
public:
  explicit TEditPart(TVexaBase& core);
  TEditPart(const TEditPart&) = delete;
  TEditPart& operator=(const TEditPart&) = delete;

  TVexaBase& core;

  // ---- what the model's hooks call: triangle picking and states, deleting, relocating, outlines ----
  // The nearest face of `layer` under pixel (x, y) of the software view goes to
  // the model's pickedChunk and pickedFace (null and -1 when none).
  void Find_Triangle(tag_DXF_LAYER* layer, int x, int y);
  // Toggles one face's state (selects or deselects only, under the selection
  // lock); its quad partner takes the same state.
  void TriSpecial_Reset_One(int face, tag_DXF_DATA* chunk);
  // Toggles the face and every face reached across shared edges through faces
  // in its old or new state.
  void TriSpecial_Reset_Siblings(int face, tag_DXF_DATA* chunk);
  // Deletes every face in states 2 and 3, with the chunks and layers left empty.
  void Delete_Triangles();
  // The tool layer's selected triangles into a new layer named by the start of
  // msgText, which takes the tool layer's material.
  void Triangle_Relocation_Move_To_New();
  // Fills a closed outline (vertices in ring order, no faces) with the
  // builder's triangles in place; 1 when the chunk now has faces. The error
  // counter is clear afterwards.
  int Divide_Polygon(tag_DXF_DATA* chunk);
  void Free_bevelDXF();

  // ---- triangle states (0 plain, 1 selected, 2 undo buffer, 3 both, 4 hidden) ----------------
  void Clear_TriStateFlag_All_Layers();

  // ---- dividing, fracturing ------------------------------------------------------------------
  // Every triangle of the layer into 3, 4 or 6 (the division type setting).
  void Divide_Triangles(tag_DXF_LAYER* layer);
  // Every selected triangle of the layer into 3 around its centroid, or around
  // the model's division point while its division mode is set.
  void FractureTriangles(tag_DXF_LAYER* layer);

  // Applies the align tool, a triangle tool or the vertex pages' pick to what
  // lies fully inside the closed lasso path and can be seen.
  void Do_Lasso_Pick();

  // ---- the triangle tools (tools 2 delete, 3 divide, 4 fracture) -------------------------------
  bool Triangle_Tool_Allowed();
  void Triangle_Tool_Start(int tool, TCmd row);
  // Ends any triangle tool: states cleared, totals recounted, full redraw.
  void Triangle_Tool_Stop();
  // The delete tool's buttons on the tool layer: 0 Delete (1 to 2), 1 Clear
  // (1 to 0), 2 Undo (3 to 0), 3 Clear Undo (3 to 2).
  void Change_TriDelete_Flag(int kind);

  // ---- relocation, copy, hiding ---------------------------------------------------------------
  void Triangle_Relocation_Start(int copy);
  void Triangle_Relocation_Clear(tag_DXF_LAYER* layer);
  int Are_There_Relocation_Triangles();
  // Moves (copies, with triangle tool 1) the tool layer's selected triangles
  // into the target layer's first mesh chunk.
  void Triangle_Relocation_Move_To_Existing();
  void Triangle_Relocation_Hide();
  void Triangle_Relocation_Unhide();

  // ---- edge lengths and the smallest vertex distance ----------------------------------------
  int Find_Min_Max_Triangle_Edge_Length(double* minLength, double* maxLength);
  int Find_Minimum_Vertex_Distance(double* distance);
  int Find_Min_Vertex_Distance_Brute(double* distance);
  int Find_Min_Vertex_Distance_Octree(double* distance);
  tag_VERT_OCTREE_NODE* Alloc_Vert_Octree_Node();
  int Subdivide_Vert_Octree_Node(tag_VERT_OCTREE_NODE* node, tag_VERT_OCTREE_NODE* root);
  void Insert_Vert_In_Octree(tag_VERT_OCTREE_NODE* node, tag_VERT_OCTREE_NODE* root, tag_FVECTOR* v);
  void Free_Vert_Octree_Node(tag_VERT_OCTREE_NODE* node);
  // Last node of the flat list while a tree is built.
  tag_VERT_OCTREE_NODE* octreeTail = nullptr;

  // ---- closed outlines -------------------------------------------------------------------------
  // Joins the hole `inner` into `outer` across a keyhole bridge; `inner` is
  // freed. plain 1 (letters): no height check, no leftmost start, and no
  // obstacles but the `otherCount` chunks at `others`, which the bridge may
  // not cross. 1 when joined.
  int Join_Closed_Polylines(tag_DXF_DATA* outer, tag_DXF_DATA* inner, int plain, tag_DXF_DATA* const* others = nullptr,
                            int otherCount = 0);

  // ---- the bevel profile view (11) and the outline view (12) ------------------------------------
  // which 0: the current bevel set's profiles as the polylines "Bevel_U" and
  // "Bevel_L"; which 1: the held outlines, edited in place.
  void Show_Bevels_Outlines(int which);
  // Leaves either view; the profile view first writes the polylines back as steps.
  void Stop_Show_Bevels_Outlines();
  void Switch_Bevel_Set(tag_IFF_EXTRUSION* set);
  // The edited profile's far end becomes its start.
  void Move_Bevel_Zero();

  // ---- polyline edits (the edited chunk and the vertex pick) ------------------------------------
  // Delete_Bevel_Vertex and Delete_Bevel_Edge are declared with the view's calls.
  void Remove_Bevel_Vertex(tag_FVECTOR* vertex);
  void Divide_Bevel_Edge();
  void Open_Bevel_Outline();
  void Close_Bevel_Outline();
  void Face_Bevel_Outline();
  // What every edit ends with: the layer's lists rebuilt and the view redrawn;
  // `added` when vertices came or went.
  void Bevel_Edit_Done(int added);

  // ---- vertex editing: picking, moving, the tool steps and the Edit and Undo menus --------
  // Per work area: the picked indexes, slide line, division inputs and triangle corners.
  tag_VERTEX_EDIT vertexEditAreas[13] = {};
  tag_VERTEX_EDIT& VertexEdit(const tag_OBJECT_DATA* m = nullptr);
  // The renderer reads the pick under its own names; this brings them in step.
  void Vertex_Edit_Sync();
  // Marks the edited layer changed, asks for its lists again and redraws.
  void Vertex_Edit_Redraw();
  // After a move of the picked vertex or the marked group and nothing else:
  // the view's lists follow the moved vertices in place where they can.
  void Vertex_Edit_Redraw_Moved();
  void Vertex_Edit_Redraw_Tool();
  void Vertex_Edit_Refetch();
  void Show_Pick_Type();
  void Show_Pick_Count();
  void Reset_Find_Vertex();
  int Set_First_Find_Vertex(tag_DXF_DATA* chunk, int index, tag_FVECTOR* vertex);
  void Mark_Edges_Of_Vertex(tag_DXF_DATA* chunk, int v);
  void After_Find_Vertex_Reset_Count(tag_DXF_DATA* chunk);
  void Find_All_Vertices();
  int Find_First_Vertex(int left, int top, int right, int bottom, bool openGL, bool depthTest);
  int Mark_Vertices_In(int left, int top, int right, int bottom, bool openGL);
  void Start_Move_Vertex();
  // Adds the move deltas to the picked vertex or the marked group; viewAxes
  // turns them from the view's axes first while the view-axes switch is on.
  void Add_Move_Distance_To_Vertex(bool viewAxes = true);
  void Move_Vertex_By_Deltas(bool viewAxes);
  void Adjust_Translation_Deltas(double& dx, double& dy, double& dz);
  // Slide of the vertex along its edge's line (positive away from the far end).
  void Update_Vertex_Slide(double d);
  void Undo_Vertex_Slide();
  void Do_Slide_Vertex();
  void Do_Snap_Vertex();
  void Vertex_Snap_DoOkay(int weld);
  void Vertex_Snap_DoCancel();
  void Vertex_Snap_DoLeave(int weld);
  void Scale_Verts_DoScale();
  void Scale_Verts_DoOkay();
  void Scale_Group_Faces(const double f[3]);
  void Scale_Verts_DoCancel();
  void Scale_Verts_DoLeave();
  void Rotate_Verts_DoRotation();
  void Rotate_Verts_DoOkay();
  void Rotate_Verts_DoCancel();
  void Rotate_Verts_DoLeave();
  void Bevel_Profile_To_Origin();
  void Divide_Connect_Edge();
  // Keeps the chunk's undo copy of the vertex at `index` equal to it.
  void Keep_Undo_Vertex(tag_DXF_DATA* chunk, int index);
  int Set_Add_Triangle_Vertex(tag_DXF_DATA* chunk, const tag_FVECTOR* point);
  void Find_Add_Triangle_Vertex(int x, int y);
  tag_DXF_DATA* Add_Triangle_Target();
  void Do_Add_Triangle();
  // Whole-model transforms: axis 0 X, 1 Y, 2 Z; kind 3 turns by the view's angles.
  void Object_DoFlip(int axis);
  void Object_DoRotation(int kind, double radians, int redraw);
  // Kind 0 minimum to 0,0,0; 1 minimum to (x, y, z); 2 move by -(x, y, z) and
  // clear the drawing centre; 3 scale about 0,0,0 (a zero factor leaves its
  // axis); 4 move the origin point onto 0,0,0.
  void Object_SetMinPosition(int kind, double x, double y, double z);
  // The faces of a chunk whose corners were just scaled by f (only those
  // `taken` marks, one flag a face, or all): their normals follow the scale,
  // and where the factors' product is negative their corners are reversed,
  // as a mirror does, so that their outside stays out.
  void Scale_Face_Normals(tag_DXF_DATA* chunk, const double f[3], const char* taken = nullptr);
  // The same for faces whose points went through the 3 x 3 matrix a (a
  // turn, a layer's joint): normals by a's inverse transpose, renormalised,
  // corners reversed where det a < 0.
  void Turn_Face_Normals(tag_DXF_DATA* chunk, const double a[3][3], const char* taken = nullptr);
  // The vertex editor's undo of faces: their corners kept before a tool first
  // turns them (while the chunk holds undo positions), and put back with the
  // positions (all, or those whose corners are all marked).
  void Keep_Undo_Faces(tag_DXF_DATA* chunk);
  void Restore_Undo_Faces(tag_DXF_DATA* chunk, bool selectedOnly);
  // The first axis whose factor takes a vertex of the model (or only the
  // picked group of the edited chunk) past the largest number, said in a box
  // titled `title`; -1 when every axis fits.
  int Scale_Past_Range(const double f[3], const double centre[3], const char* title, bool groupOnly = false);
  // Whether moving every vertex by d would take one past the largest number
  // (said, naming the axis).
  bool Move_Past_Range(const double d[3]);
  void ZeroAll_Z();
  // The scale-factor calculator's result and wanted size (its axis is
  // scaleFactorAxis).
  double calcScaleFactor = 1.0, calcNewSize = 1.0;
  // Adjusting layers: per layer a move (adjustOffset), angles (adjustRotate,
  // stored negated), factors (layerScale) about its pivot (position).
  void Adjust_Layers_Okay(int apply);
  // Every vertex and pivot through its layer's joint matrix; with scaleFirst
  // each layer's factors are applied about its pivot before.
  void UseJointMatrixToChangeVerts(int scaleFirst = 0);
  TLayerTree* Adjust_Layers_Tree();
  bool Adjust_Layers_Guard();
  void Adjust_Layers_Step(TCmd row, int step);
  // Point clouds of the edited layer: colour arrays in the layer's colour for
  // clouds that have none; the marked vertices of the edited chunk painted
  // (entry 331..334 a preset, 0 the colour `first`, -1 their undo colours);
  // the marked vertices of an edited point cloud removed (their count).
  int Create_VColors_For_Cloud();
  int Change_Vertex_Colors(int entry, const uint8_t first[3]);
  int Delete_Marked_Cloud_Vertices();
  // On while the Object page's "Adjust Origin" group is shown.
  int originAdjusting = 0;
  void Save_Verts_To_PointMarkers();
  void Restore_Verts_From_PointMarkers();
  void Determine_World_Rotate_Angles(double ax, double ay, double az);
  // The view camera's angles (degrees), then a redraw.
  void Set_View_Rotation(double x, double y, double z);
  void Mirror_Picked_Chunk(int axis);
  void Vertex_Undo_Done();
  void Start_Pick_Drag_Vertex(int drag);
  void Add_Triangle_DoOkay(int weld);
  void Add_Triangle_DoCancel();
  void Add_Triangle_DoLeave(int weld);
  void Add_Triangle_Undo();
  void Add_Triangle_Flip();
  void Vertex_Slide_DoOkay(int weld);
  void Vertex_Slide_DoCancel();
  void Vertex_Slide_DoLeave(int weld);
};
