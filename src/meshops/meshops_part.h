// The core's mesh repair and operations: smooth normals, chunk splitting,
// surface alignment, triangles to quads, the watertight check and mesh
// count, chunk shrinking and interior polygons, the intersection repair,
// rotation into a plane, polyline joining, mesh extrusion, polygon
// reduction, quads by hand and 3D to 2D. The "Align" and "Convert 3D To 2D"
// menu commands stay members of the core: the command table names them.
// A tool works on the model with what it is given (a settings record, a
// status line) and returns what it did; it opens no dialog or box and writes
// no status of its own. Its command shows the dialog, calls it and reports:
// meshops_commands.cpp here, the Tools menu's in app/tool_commands.cpp.
#pragma once

#include "meshops/meshops_types.h"

class TVexaBase;
struct tag_DXF_BLOCK;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;

// Reverse_Triangle: whether the face turns, and whether its edges are made
// to run in its corner order.
enum TFaceTurn : int { kKeepTurn = 0, kReverseTurn = 1 };
enum TEdgeDirections : int { kLeaveEdgeDirections = 0, kSetEdgeDirections = 1 };

class TMeshopsPart {
public:
  explicit TMeshopsPart(TVexaBase& core);
  TMeshopsPart(const TMeshopsPart&) = delete;
  TMeshopsPart& operator=(const TMeshopsPart&) = delete;

  TVexaBase& core;

  // Merges the chunks of all displayed layers from `firstChunk` into at most one
  // mesh, one line set and one point cloud in the work area's `shrinkDXF`, each
  // element tagged with the output number of its layer. Leaves `shrinkDXF`
  // empty when fewer than two layers qualify or the merge fails.
  void MakeMultiMaterialObject(tag_DXF_DATA* firstChunk);

  // Vertex normals for smooth shading. Each face corner gets the weighted mean
  // (weights: the corner angles) of the flat normals of the faces around its
  // vertex that differ from its own face's by less than `creaseAngle` degrees;
  // the chunk's `hasNormals` is set. Nothing for a chunk without faces.
  void Create_Smooth_Normals(tag_DXF_DATA* chunk, double creaseAngle);
  // Create_Smooth_Normals on every chunk with faces of one layer; the layer's
  // material then asks for smooth shading when any of them has vertex normals.
  void Calculate_Smooth_Normals(tag_DXF_LAYER* layer, double creaseAngle);
  void Calculate_All_Smooth_Normals(double creaseAngle);
  // Clears the vertex-normal flag of the layer's chunks (the corner normals
  // stay) and its material's smooth shading; 1 when a chunk changed.
  int Erase_Smooth_Normals(tag_DXF_LAYER* layer);
  // Erase_Smooth_Normals on every layer; 1 when a chunk changed. The command
  // asks first (unless told not to ask again).
  int Erase_All_Smooth_Normals();
  // After a read: normalises the corner normals a reader brought and drops the
  // flag of chunks whose normals are all zero or all equal to the flat ones.
  void Check_VNormals_After_Read();
  // Before a write in a format with element limits: divides every chunk of a
  // displayed layer that exceeds the limits of the export's class, after asking
  // once (unless `splitWithoutPrompt`). Raises the error counter when the user
  // declines, in quiet mode, or when a chunk cannot be divided. It asks and
  // reports (meshops_commands.cpp); the steps below do the work.
  void Check_Split_DXF_Data(tag_DXF_DATA* firstChunk);
  // The limits of one mesh in the export's class; none for a kind that never divides.
  TSplitLimits Split_Limits();
  // The first chunk of the model's list, of a displayed layer, past the limits.
  tag_DXF_DATA* First_Oversized_Chunk(const TSplitLimits& limits);
  // Halves oversized chunks until none is left: Split_Chunk's outcome, 0 when
  // all were divided, else that of the chunk that stopped it (1 raises the
  // error counter).
  int Divide_Oversized_Chunks(const TSplitLimits& limits);
  // Halves one chunk of the model's list: the faces whose first corner lies
  // beyond the middle move to a new chunk in a new layer "<name>_NN".
  void Split_DXF_Data(tag_DXF_DATA* chunk, tag_DXF_DATA* firstChunk);
  // Split_DXF_Data with its outcome: 0 divided, 1 left unchanged, 2 failed
  // (error counter raised, model as it was).
  int Split_Chunk(tag_DXF_DATA* chunk, tag_DXF_DATA* firstChunk);

  // ---- face edge order and surface alignment --------------------------------------------
  // Side slot i of a face holds the edge joining corner i and corner i + 1.
  void Check_Face_Edge_Vertex_Order(tag_CONNECT* face, tag_DXF_DATA* chunk);
  // The same for every face of `chunk` and of every chunk after it in its list.
  void Check_AllFaces_Edge_Vertex_Order(tag_DXF_DATA* chunk);
  // The model's align work lists, sized for its largest mesh chunk.
  void Alloc_alignFaceList();
  void Alloc_alignEdgeConnectList();
  // Makes the winding of a chunk's faces agree across shared edges: every
  // surface from its lowest face (fromStartFace 0, its step said on `status`),
  // or the surface of face `startFace` after turning that face (fromStartFace
  // 1). Edges shared by three or more faces are never crossed.
  void Align_Surfaces(tag_DXF_DATA* chunk, int startFace, int fromStartFace, const TToolStatus& status = {});
  // Marks a face (and its quad partner) aligned, turns it when `reverse`, and
  // runs its edges in its corner order when `setEdgeDirections`.
  void Reverse_Triangle(tag_CONNECT* face, tag_DXF_DATA* chunk, int reverse, int setEdgeDirections);
  void Mark_Align_faceList(tag_CONNECT* face, tag_DXF_DATA* chunk, tag_EDGE_CONNECT_LIST* edgeFaces,
                           tag_CONNECT** faceList, int* count);
  // Orients a queued face by an edge a neighbour fixed; with `edgeFaces`,
  // by one that no more than two faces share, as the walk only crosses those.
  void Align_Triangle(tag_DXF_DATA* chunk, tag_CONNECT* face, const tag_EDGE_CONNECT_LIST* edgeFaces = nullptr);
  // Turns every face of the chunk, each quad once.
  void Align_Reverse_Triangles(tag_DXF_DATA* chunk);
  void Align_Selected_DXF_Data(const TToolStatus& status = {});
  void Align_Reverse_Selected();
  // For the "Align" menu: the preset, reverse and display refreshes act only
  // while the align mode runs on a work area with faces and no other tool.
  bool Align_Commands_Allowed();
  void Align_Preset(const char* question, bool all);
  // A click of the align tool or of a triangle tool at pixel (x, y).
  void Reset_Surfaces(int x, int y);

  // ---- triangles to quads and back ------------------------------------------------------
  // Pairs triangles into quads on every layer (oneLayer 0) or on `layer`.
  void Triangles_To_QuadFaces(int oneLayer, tag_DXF_LAYER* layer);
  // Turns the quads of every layer (or of `layer`) back into open triangles.
  void Delete_QuadFaces(int redraw, int oneLayer, tag_DXF_LAYER* layer);
  // The question before either (make: to quads) while its confirmation
  // setting is on; false on No (meshops_commands.cpp).
  bool Confirm_Quads(bool make, int oneLayer, tag_DXF_LAYER* layer);
  void Setup_Triangles_To_Quads(int oneLayer, tag_DXF_LAYER* layer);
  void Free_Setup_Triangles_To_Quads();
  void Do_Triangles_To_Quads(tag_DXF_DATA* chunk);
  // Whether quadWork's A and B form an acceptable quad (pairAccepted and normalsAccepted).
  void T2QF_Check(double edgeAngleLimit, int ratioTest);
  // Writes the verdict of the last test: pairs A and B, or makes A a lone triangle.
  void T2QF_Add();
  // After a read: a model whose reader paired faces gets consistent counts,
  // its unpaired faces standing alone; any other model keeps its faces open.
  void Check_For_Quads_After_Read();
  // hasQuads: some chunk of the main list has quads (never for a grid).
  void SetQuadFaceBlockFlag();
  tag_QUAD_WORK quadWork;

  // ---- mesh edges, the watertight check and the mesh count -------------------------------
  // One edge per distinct vertex pair of the poly-face work faces; a face with
  // a degenerate or out-of-range side is cleared instead.
  void Create_pfData_Edges();
  // Leaves each edge's use count in its work word (displayed mesh chunks) and
  // judges: 1 watertight, 2 watertight with edges of three or more faces,
  // -1 holes, -2 holes and such edges, 0 nothing to judge. Sets meshCount.
  int Check_For_Watertight_Meshes();
  // Line layers of the open or over-shared edges; they need the counts of the
  // check that has just run.
  void Make_Edges_For_Holes_Layer();
  void Make_Edges_For_Shared_Edges_Layer();
  void Make_Check_Layer(bool holes);
  // Each removes its check's layers and returns how many it removed.
  int Remove_Layers_Watertight_Check();
  int Remove_Layers_Intersecting_Polygons_Check();
  // The number of edge-connected meshes of the displayed chunks; each face's
  // work word keeps its mesh number. 0 when there are none (or memory ran out).
  int Count_Meshes();
  // Each mesh the count numbered onto a layer of its own in the layer clipboard.
  void Copy_Meshes_To_Clipboard(int count);
  // Meshes found by the last watertight check.
  int meshCount = 0;
  // Set while a tool works in another work area: the view is neither cleared nor drawn.
  int drawSuppressed = 0;

  // ---- chunk shrinking, interior polygons, holes, volume, zero-area triangles ----------------
  // Folds, per displayed layer, the chunks of one kind in `list` (those of
  // `block`, null for none) into one chunk each, appended at the list's end;
  // returns the new head. `layerColours` gives uncoloured points the colour
  // of the layer their chunk came from.
  tag_DXF_DATA* Shrink_DXF_Data_Set(tag_DXF_DATA* list, tag_DXF_BLOCK* block, int layerColours);
  // The layer merge over every layer, shown or not, removing duplicates.
  void Force_Merge_DXF_Data(int redraw, int weld);
  void Clear_tempLayer_From_DXF_Data();
  // 1 when the model keeps chunks, its totals brought up to date; 0 when none are left.
  int Remove_Interior_Polygons();
  void Do_Remove_Interior_Polygons(tag_DXF_DATA* chunk);
  // Removes the triangles with two or more open edges; how many went.
  int Remove_Orphan_Polygons();
  // Closes the three-sided holes the watertight check finds.
  THoleFill Fix_Simple_Holes();
  // Signed volume of the displayed meshes about their bounding box's centre:
  // 1 when a face contributed, 0 none, -1 no displayed layer, -2 no mesh.
  int Calculate_Mesh_Volume(double* volume, const TToolStatus& status = {});
  // Collapses the triangles below the settings' minimum area; the number of
  // triangles that went, or -1 when Esc or a close stopped it (the model is
  // then as it was). The layer totals and the view are the caller's.
  int Remove_Triangles_With_Zero_Area(const TZeroAreaSettings& settings, const TToolStatus& status = {});

  // ---- triangle intersection search and repair ------------------------------------------------
  // Cuts every triangle that another triangle crosses (or on which an edge
  // ends) through its crossing points, adds an "Intersection_Vertices" point
  // layer; the number of triangles cut, -1 when Esc stopped the search (the
  // model as it was) or there is no model.
  int Fix_Intersecting_Triangles(const TToolStatus& status = {});
  // Builds the model's list of crossed triangles with their points.
  void Find_Triangle_Intersections(const TToolStatus& status = {});
  void Add_Intersection_Point(tag_POYNT* point, tag_INTERSECTED_POLYGON* polygon, int side,
                              tag_CHECK_EDGE_INTERSECT* edge);
  int Fill_Check_Edge_Intersect_Data(tag_CHECK_EDGE_INTERSECT* edge);
  int Fill_Check_Polygon_Intersect_Data(tag_CHECK_POLYGON_INTERSECT* polygon);
  tag_INTERSECT_DATA* Alloc_Intersect_Data();
  void Free_Intersect_Data(tag_INTERSECT_DATA* data);
  tag_INTERSECTED_POLYGON* Alloc_Intersected_Polygon();
  void Free_Intersected_Polygon(tag_INTERSECTED_POLYGON* polygon);
  void Free_All_Intersected_Polygons();
  void Debug_Create_Intersection_Vertices_Layer();
  // Cuts every listed triangle; the number of triangles cut.
  int Retopo_Intersected_Polygons();
  static int IXYZCompare(const void* a, const void* b);
  void Delete_Divide_Marked_Triangles();
  // Look-ups of one search run: records by (chunk, face), faces by edge.
  struct tag_INTERSECT_INDEX;
  tag_INTERSECT_INDEX* intersectIndex = nullptr;
  // Compares every triangle with every edge instead of the edges its box meets
  // (the reference the spatial index must equal).
  bool intersectPairwise = false;

  // ---- re-triangulation of a cut triangle ------------------------------------------------------
  // Turns the points (the first three are the triangle's corners) so that the
  // triangle lies flat.
  void Revolve_Triangle_To_XY_Plane(tag_POYNT* points, int count);
  // Delaunay triangulation of the first nv points (sorted by x; three further
  // writable records after them); 0 on success, 1 to 4 on failure.
  int Retopo_Triangulate(int nv, tag_IXYZ** points, tag_ITRIANGLE* triangles, int* count);
  // Whether (xp, yp) lies in the circle through the three corners (a point on
  // it counts); writes the centre and squared radius unless the corners lie on one row.
  int Retopo_CircumCircle(double xp, double yp, double x1, double y1, double x2, double y2, double x3, double y3,
                          double* xc, double* yc, double* rsqr);

  // ---- rotation into and out of a plane, polyline joining, mesh extrusion ------------------------
  // Turns the chunk about `origin` by the angles (degrees): about Z, then X, then Y.
  void Forward_Rotate_Object(tag_DXF_DATA* dxf, tag_POYNT origin, tag_POYNT angles);
  // Turns the chunk about `origin` so that `direction` becomes +Z; the angles
  // used (x and y, degrees) go to `angles`. Forward_Rotate_Object with
  // (-x, -y, 0) undoes it.
  void Reverse_Rotate_Object(tag_DXF_DATA* dxf, tag_POYNT origin, tag_DVECTOR direction, tag_POYNT* angles);
  // Joins, per layer, the open polylines whose ends meet within the join
  // distance; a chain whose ends meet too becomes a closed outline (9019).
  void Auto_Join_Open_Polylines();
  // Boundary edges (used by one face) keep mark 1 and their vertices mark 1.
  void Find_Boundary_Edges(tag_DXF_DATA* chunk, int* boundaryVertexCount, int* boundaryEdgeCount,
                           const TToolStatus& status = {});
  // Sizes the solid: 2V vertices, BV + 2E + B edges, 2F + 2B faces.
  void Setup_extrudeStlDXF(tag_DXF_DATA* solid, tag_DXF_DATA* source, int boundaryVertexCount, int boundaryEdgeCount);
  // Top and bottom copies and the side walls; welds and aligns the solid.
  void Set_Edges_Faces_extrudeStlDXF(tag_DXF_DATA* solid, tag_DXF_DATA* source, int boundaryVertexCount,
                                     const TToolStatus& status = {});
  // Extrudes the surface down by `thickness` below its lowest point (or to
  // each vertex's bottom height), and gives a lone result chunk texture
  // coordinates from its vertices when `addUV`.
  void Do_Extrude_Mesh(tag_DXF_DATA* chunk, int addBase, double thickness, int addUV, int bottomFromVertices,
                       const TToolStatus& status = {});

  // ---- polygon reduction ---------------------------------------------------------------------------
  // Orders the vertices of every displayed mesh chunk for removal and makes
  // the work area's reduction run, each reduced layer at its full vertex count;
  // 1 when it runs (its last step stays on `status` for the caller to clear).
  int Start_Polygon_Reduce_Legacy(const TToolStatus& status = {});
  // Ends the reduction: `keep` writes the reduced meshes into the model;
  // otherwise the quads, normal flags and smooth shading that the start
  // dropped come back.
  void Stop_Polygon_Reduce_Legacy(int keep);
  // Writes the reduced meshes into their chunks: kept for good (saveCopy 0),
  // or for a save, with the unreduced arrays held until the cleanup.
  void Setup_Polygon_Reduce_Save_Legacy(int saveCopy);
  void Cleanup_Polygon_Reduce_Save_Legacy();
  // Draws the layer's reduced chunks at its target (OpenGL immediate mode).
  void Display_Polygon_Reduce_Legacy(tag_DXF_LAYER* layer, int smooth);
  // The triangles the layer keeps when its target is written (by OK or a
  // save), kept as the layer's reduced count: the count the page shows,
  // drawn or not.
  int Reduced_Face_Count(tag_DXF_LAYER* layer);

  // ---- quads by hand (the "Modify Quads" page) -------------------------------------------------
  // The page's conditions: a model in its 3D view, no grid, the quad tool
  // on (and a chosen layer where asked).
  bool Quad_Tool_Ready(bool needLayer);
  // The chosen layer's display lists are rebuilt at the next redraw.
  void Mark_Edit_Layer();
  // No vertex stays picked.
  void Clear_Vertex_Pick();
  // 1 when the pick made a quad (the totals changed).
  int ModifyQuads_Pick_Triangle(int face, tag_DXF_DATA* chunk);
  void ModifyQuads_Pick_Quad(int face, tag_DXF_DATA* chunk);
  // 1 when the picked quad was freed (the totals changed).
  int ModifyQuads_Free_Quad();
  // Flattens the picked quad by moving the picked vertex, or says why not.
  TMakePlanar ModifyQuads_Make_Planar();
  // The same, then every quad connected to it.
  TMakePlanar ModifyQuads_Make_Connected_Planar();
  // Moves `moving` (a corner of the quad of `face`) onto the plane of the
  // other three corners along that plane's normal; 1 when it moved.
  int Flatten_Quad(tag_DXF_DATA* chunk, int face, tag_FVECTOR* moving);
  // The quad of `face`, then wave by wave every quad sharing an outer side,
  // never moving a corner an earlier quad has fixed; 1 when any was
  // flattened, -1 when its table did not fit (said).
  int Flatten_Connected_Quads(tag_DXF_DATA* chunk, int face, tag_FVECTOR* moving);
  // kPlanarMade when a quad and one of its corners are picked, else why not.
  TMakePlanar Planar_Pick();
  // The modify-quads page asked to be closed (the main form deletes it).
  int modifyQuadsDlgCloseRequest = 0;
  // One step of the vertex buttons (the Layer Edit palette's and this
  // page's), and the step last typed in the palette; kept for the run.
  double vertexStep = 0.01;
  double vertexStepCustom = 5.0;

  // ---- 3D to 2D ---------------------------------------------------------------------------------
  // 1 when the model was replaced by the outlines of its opaque displayed layers.
  int Convert_3D_To_2D(const TFlattenSteps& steps = {});
  // Clears the model without asking, leaving the input picture map held.
  void Clear_Model_Keeping_Picture(const TFlattenSteps& steps = {});
};
