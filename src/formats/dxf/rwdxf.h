// The DXF service object: reads ASCII DXF drawings into the current work
// area and lends its grid layout, object-coordinate rotation and block
// instancing to other formats. Created once by the core, kept in `rwdxf`.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "formats/dxf/dxf_header.h"
#include "io/inmem_buffer.h"
#include "model/dxf_common.h"
#include "geometry/math_types.h"
#include "extrude/letter_source.h"
#include "io/read_budget.h"
#include "model/spare_pages.h"

class TVexaBase;
struct tag_DXF_DATA;
struct tag_DXF_BLOCK;
struct tag_DXF_LAYER;
struct tag_DXF_LTYPE;
struct tag_DXF_STYLE;
struct tag_DXF_COMMON;
struct tag_DVECTOR;
struct tag_FVECTOR;
struct tag_FVECTORS;

// A point of a scan while it is read, with the lower Z of a double-Z scan.
struct tag_SCAN_POINT {
  double x, y, z, lowerZ;
};
struct tag_EDGES;
struct tag_DXF_MESH;

// One loop of a cylinder wall with holes.
struct tag_BODY_CYLINDER {
  int32_t count, first, end, seam, seamIndex;
  tag_POYNT centre;
  double height;
};

// Entity codes: the index of an entity name in the reader's table.
enum DxfEntity : int {
  kDxfEndsec = 0, kDxfLine, kDxfPoint, kDxfCircle, kDxfArc, kDxfTrace, kDxfSolid, kDxfText, kDxfShape,
  kDxfBlock, kDxfEndblk, kDxfInsert, kDxfAttdef, kDxfAttrib, kDxfPolyline, kDxfVertex, kDxfSeqend,
  kDxf3DLine, kDxf3DFace, kDxfViewport, kDxfDimension, kDxfMText, kDxfLwPolyline, kDxf3DSolid, kDxfEllipse,
  kDxfRegion, kDxfBody, kDxfSpline, kDxfEntityNames
};
// A chunk copied from a block for an INSERT.
constexpr int kDxfInsertCopy = 9009;
// A closed outline that the extrusion modeller extrudes.
constexpr int kDxfExtrudeOutline = 9019;

class TRwdxf {
 public:
  explicit TRwdxf(TVexaBase* core);
  ~TRwdxf();
  TRwdxf(const TRwdxf&) = delete;
  TRwdxf& operator=(const TRwdxf&) = delete;

  // ---- reader frame
  int Is_It_DXF(uint64_t stream);
  void Read_DXF_File(const char* path);
  void GetGroupType(uint64_t stream);
  void SkipRead_DXF(uint64_t stream);
  void Clear_DXF_Header_Table();

  // ---- header variables
  void Set_DXF_Header_Names_Codes();
  void Clear_DXF_Header(tag_DXF_HEADER* h);
  void Transfer_DXF_Header(tag_DXF_HEADER* destination, tag_DXF_HEADER* source);
  void Get_DXF_Header_Value(tag_DXF_HEADER* h, int index, tag_DXF_HEADER_ATTRIBUTE* value);
  void Set_DXF_Header_Value(tag_DXF_HEADER* h, int index, tag_DXF_HEADER_ATTRIBUTE* value);
  void Read_DXF_Header(uint64_t stream);
  tag_DXF_HEADER header;
  const char* headerNames[kDxfHeaderRows] = {};
  int headerCodes[kDxfHeaderRows] = {};
  // Variables to be written into the HEADER section of a DXF output.
  int headerSelect[kDxfHeaderRows] = {};
  void Free_DXF_Specials(tag_DXF_DATA* chunk);

  // ---- sections
  void Read_DXF_Entities(uint64_t stream, int pass);
  void Read_DXF_Tables(uint64_t stream);
  void Read_DXF_LType(uint64_t stream, tag_DXF_LTYPE* lineType);
  void Read_DXF_Style(uint64_t stream, tag_DXF_STYLE* style);
  void Remove_Duplicate_Layers();
  tag_DXF_DATA* Attach_DXF_Data(int pass, tag_DXF_DATA* chunk, tag_DXF_BLOCK* block);

  // ---- object coordinates
  void Get_Extrusion_X_Y_Axes(tag_DVECTOR* xAxis, tag_DVECTOR* yAxis, tag_DVECTOR* zAxis);
  void RotateExtrusion(tag_DXF_DATA* chunk, int withReferencePoints);

  // ---- builders
  void Do_Line(tag_DXF_DATA* chunk);
  void Do_Point(tag_DXF_DATA* chunk);
  void Do_3DFace(tag_DXF_DATA* chunk);
  void Do_Trace(tag_DXF_DATA* chunk);
  void Do_Solid(tag_DXF_DATA* chunk);
  void Do_Polymesh(tag_DXF_DATA* chunk);
  void Do_Polyface(tag_DXF_DATA* chunk);
  void Do_Polyline(tag_DXF_DATA* chunk, tag_DXF_BLOCK* block);
  void Do_Circle_Arc(tag_DXF_DATA* chunk);
  void Do_Ellipse(tag_DXF_DATA* chunk);
  void Do_Text(tag_DXF_DATA* chunk);
  void Do_MText(tag_DXF_DATA* chunk);
  void Build_Text(const char* text, tag_DXF_DATA* chunk);
  void Rotate_Text(double radians, tag_DXF_DATA* chunk);
  void Place_Text(tag_DXF_DATA* chunk);
  // The letter tables text entities are built from; without them text
  // entities build nothing.
  TLetterSource* letters = nullptr;
  void Do_Dimension(int pass, tag_DXF_BLOCK* block);
  void Do_Spline(tag_DXF_DATA*) {}

  // ---- regions and bodies
  void Build_Regions_Bodies();
  void Combine_Regions_Bodies();
  void Check_Polyline_Direction_Regions_Bodies();
  void Polyline_Direction_Check(tag_DXF_BLOCK* block, int n, tag_FVECTORS* run, int closed);
  int Do_Polyline_Direction_Check(int n, tag_FVECTORS* a, tag_FVECTORS* b, int closed);
  void Reduce_Outlines_Regions_Bodies(tag_DXF_DATA* chunk);
  void Check_End_Vertices_Regions_Bodies(tag_DXF_DATA* chunk);
  void Assemble_Regions_Bodies(tag_DXF_DATA* chunk);
  int Check_Outlines_Regions_Bodies(tag_DXF_DATA* chunk);
  void Do_Region(tag_DXF_DATA* chunk, int loops);
  void Get_Arc_Center(int n, tag_FVECTORS* vertices, tag_PLANE_EQ* plane, tag_POYNT* centre, tag_POYNT* axisPoint);
  void Do_Body_Curve(tag_DXF_DATA* chunk, tag_POYNT* axis, int loops);
  void Do_Body_Cylinder(tag_DXF_DATA* chunk);
  void Do_Body_Cylinder_With_Holes(tag_DXF_DATA* chunk, int loops);
  // The steps of the above: the loops of the outline (empty when they do not
  // tile it); the two end loops marked, the body turned along their axis;
  // the holes turned off the 0/360 seam; the unrolled outline built (false
  // when it cannot be); its flat positions.
  std::vector<tag_BODY_CYLINDER> Body_Loops(tag_DXF_DATA* chunk, int loops);
  bool Body_Cylinder_Ends(tag_DXF_DATA* chunk, std::vector<tag_BODY_CYLINDER>& loops, int ends[2]);
  void Body_Holes_Off_Seam(tag_DXF_DATA* chunk, std::vector<tag_BODY_CYLINDER>& loops);
  bool Unroll_Body_Outline(tag_DXF_DATA* chunk, std::vector<tag_BODY_CYLINDER>& loops, const int ends[2]);
  void Flatten_Unrolled_Body(tag_DXF_DATA* chunk);
  // 1 when every other loop lies in the axis-coordinate box of the two ends.
  int Check_Body_Cylinder_Ends(tag_DXF_DATA* chunk, const tag_BODY_CYLINDER* loops, int count, int a, int b);
  void Revolve_Region_To_XY_Plane(tag_DXF_DATA* chunk, tag_POYNT origin, tag_DVECTOR direction);
  void Get_Body_Polyline_Center(int n, tag_FVECTORS* vertices, int first, tag_POYNT* centre);
  void Set_Body_Polyline_Angles(tag_DXF_DATA* chunk);
  void Order_Body_Vertices_By_Angle(tag_DXF_DATA* chunk, int first, int end);
  void Mark_Body_Angles_Used(tag_DXF_DATA* chunk, int firstEdge, int endEdge);
  void Revolve_Flatten_Curve_Body(tag_DXF_DATA* chunk, tag_POYNT base, tag_DVECTOR direction);
  void Revolve_Flat_Body_From_XZ_To_XY_Plane(tag_DXF_DATA* chunk);
  // Thins an outline chain; noWeld 0 welds coincident vertices first.
  void Reduce_Outline_Points(tag_DXF_DATA* chunk, int noWeld);

  // ---- grid meshes
  // Closure edges and faces of an M x N grid by the polyline flags; false
  // (with a counted error) when the grid is too large to hold.
  int SetMeshCounts(tag_DXF_DATA* chunk, int m, int n, int flags);
  void Set_Edges_Faces(tag_DXF_DATA* chunk, int m, int n, int flags);

  // ---- blocks
  void Do_InsertBlock(int pass, tag_DXF_BLOCK* block);
  void BuildBlocks();
  // Do_InsertBlock for callers outside a read: merges only into its own copies.
  void Insert_From_Outside(int list, tag_DXF_BLOCK* target) {
    End_Partners();
    Do_InsertBlock(list, target);
    End_Partners();
  }
  void Divide_MultiColor_Layer(tag_DXF_LAYER* layer);

  // ---- special records (DXF to DXF, pending INSERTs and DIMENSIONs)
  // Moves the common record onto the chunk; false when it could not be kept.
  bool To_DXF_Special(tag_DXF_DATA* chunk, int kind);
  // Moves a chunk's record back into the common record (blanked first).
  bool From_DXF_Special(tag_DXF_DATA* chunk);
  // Without a chunk: ends the merge search of the conversions, so that the
  // gathered pieces join their chunks.
  void Convert_From_DXF_Specials(int mode, tag_DXF_DATA* chunk);
  // Marks the line type and (for a text) the style a kept entity names.
  void Mark_Tables_In_Use(const tag_DXF_COMMON& record, bool text);
  // Forgets the names of the line types and styles (their lists changed).
  void Forget_Table_Names() { tableNamesBuilt_ = false; }

  // ---- writer
  void Write_DXF_File(const char* path, tag_DXF_DATA* firstChunk);
  void Write_DXF_String(uint64_t stream, int code, const char* text);
  // A name of 80 characters or more keeps its last 79.
  void Write_DXF_Name(uint64_t stream, int code, const char* name);
  void Write_DXF_Int(uint64_t stream, int code, int value);
  void Write_DXF_Float(uint64_t stream, int code, double value);
  void Write_DXF_LTypes(uint64_t stream);
  void Write_DXF_Layers(uint64_t stream);
  void Write_DXF_Styles(uint64_t stream);
  void Write_DXF_Header_Variables(uint64_t stream);
  void Write_DXF_Blocks(uint64_t stream);
  void Write_DXF_Entities(uint64_t stream, tag_DXF_DATA* firstChunk);
  void Write_Polyface(uint64_t stream, tag_DXF_DATA* firstChunk);
  void Write_Text(uint64_t stream, tag_DXF_DATA* firstChunk);
  void Write_PointCloud(uint64_t stream, tag_DXF_DATA* firstChunk);
  // An elevation grid as one polyface mesh or as 3D faces.
  void Write_DXF_Grid(uint64_t stream);
  // Kept entities of a DXF-to-DXF drawing.
  void Write_DXF_Entities_Set(uint64_t stream, tag_DXF_DATA* firstChunk);
  void Write_DC_Entity(uint64_t stream, const int* selectors);
  void Set_DC_Elevation_Write_DXF();
  // Elevation grids as contour lines and profiles.
  void WriteDXF_Dem_Contour_Lines(uint64_t stream);
  void WriteDXF_Dem_LatLong_Profiles(uint64_t stream);
  void Write_DXF_DemFloat(uint64_t stream, int code, double value);
  static const char* Entity_Name(int code);

  // Reader state.
  int groupCode = 0;
  int currentEntity = 0;
  int pointCount = 0;
  int acisFound = 0;
  int entitiesFound = 0;
  tag_INMEM_BUFFER inBuffer = {};

#include "formats/dxf/rwdxf_xyz.inc"

 private:
  friend struct TDxfReadAccess;
  // ---- writer state
  void Put_Group(uint64_t stream, const char* text, size_t length);
  void One_Object_Names(const char* path, tag_DXF_DATA* first);
  // Copies a chunk's kept record into `dc_`; false when it has none.
  bool Restore_Kept(tag_DXF_DATA* chunk);
  tag_DXF_BLOCK* Output_Block(const char* name) const;
  struct DemPolyline;
  std::string groupText_;
  char demFloatText_[40] = {};
  // The kept entity being written and how often its z moved into group 38.
  tag_DXF_COMMON dc_ = {};
  int elevationMoved_ = 0;
  bool Read_Line(uint64_t stream);
  bool Read_Code(uint64_t stream);
  // Read_Code without the copy into the line buffer, for readers that read
  // the value line next and never look at the code line's text.
  bool Read_Code_Only(uint64_t stream);
  // A value line where it stands, up to *end (its CR, LF or NUL); null
  // where Read_Line is false. The line buffer gets it from Keep_Line.
  const char* Read_Line_View(uint64_t stream, const char** end);
  void Keep_Line(const char* line, const char* end);
  bool At_End() const;
  void Scan_Sections(uint64_t stream, int pass);
  void Trace_Solid(tag_DXF_DATA* chunk, bool trace);
  int Arc_Points(double sweepDegrees, bool whole) const;
  bool Polyline_Clean(tag_DXF_BLOCK* block);
  void Polyline_Segments(bool closed);
  void Polyline_Points(tag_DXF_DATA* chunk, int n, bool wide, bool closed);
  bool Wall_Face_Reversed(tag_DXF_DATA* chunk, int n, bool closed, double nx, double ny);
  bool Point_Cloud_Check();
  void Free_Letters();
  bool Piece_Closed(tag_EDGES* edges, int edgeCount);
  void Number_Outlines(tag_DXF_MESH* list);
  void Body_Of_Loops(tag_DXF_DATA* chunk, tag_DXF_MESH* list, int loops);
  // Whole degrees 0 to 360 that a body's edges pass.
  uint8_t bodyAngles_[361] = {};
  // Outline pieces already given their vertex order.
  std::unordered_set<const void*> directionCompared_;
  // The first line type of each name, the first style of each name and of
  // each name in any case: built on first use after the lists change.
  bool tableNamesBuilt_ = false;
  std::unordered_map<std::string, tag_DXF_LTYPE*> lineTypeNames_;
  std::unordered_map<std::string, tag_DXF_STYLE*> styleNames_, styleNamesAnyCase_;
  // The polyface mesh being read outside DXF-to-DXF reads, kept here
  // instead of as pending vertex records (an allocation each): the
  // positions of its points, the corners of its faces, and whether a VERTEX
  // that is no point lies off z 0 (which keeps the elevation off). The
  // groups of the VERTEX at hand go to faceVertex_.
  std::vector<tag_DXF_POINT3> facePoints_;
  std::vector<std::array<uint32_t, 4>> faceCorners_;
  // With its count of points given first, the points go straight into a
  // vertex array of that count instead of facePoints_, which the mesh then
  // takes as it is; more points than that move them back to facePoints_.
  tag_FVECTORS* pointArray_ = nullptr;
  int pointCount_ = 0;
  Model_Pages_Ahead pointPages_;
  void Points_To_List();
  bool faceOtherRaised_ = false;
  tag_DXF_VERTEX faceVertex_ = {};
  void Clear_Face_Vertices(bool release);
  void Finish_Blocks();
  void Finish_Read();
  void Store_Group(int entity, tag_DXF_DATA* chunk);
  // An entity's group 8: whole in layerGiven_, cut to its field in the
  // common record.
  void Put_Layer_Name(const char* value);
  // The layer of the name last put (or of the record's, when it was kept since).
  tag_DXF_LAYER* Named_Layer();
  std::string layerGiven_;
  void Build_Entity(int pass, int entity, tag_DXF_DATA*& chunk, tag_DXF_BLOCK* block);
  // What one pass over an ENTITIES or BLOCKS section carries from entity to
  // entity, and what the entity at hand is.
  struct EntityScan {
    uint64_t stream = 0;
    int pass = 0;
    bool keep = false;  // DXF to DXF: entities are kept, not built
    tag_DXF_DATA* work = nullptr;
    int64_t fileSize = 0;
    tag_DXF_DATA* chunk = nullptr;
    tag_DXF_BLOCK* block = nullptr;
    tag_DXF_VERTEX* vertex = nullptr;
    tag_DXF_LAYER* lastLayer = nullptr;
    std::string lastLayerGiven;  // the name lastLayer was asked for
    int polylineState = 0, vertexCounter = 0;
    // A POLYLINE's groups 71 and 72 in full (the common record keeps 16
    // bits): the room a polyface mesh's lists are given.
    int64_t meshCounts[2] = {0, 0};
    bool lwPolyline = false, readFlag = false, layerLookup = false, unnamedBlock = false;
    int insertAttributes = 0;
    int threshold = 10;  // next percentage shown
    int entity = 0;
    bool endMarker = false, skip = false, homeless = false;
  };
  int64_t Scan_Position(const EntityScan& s);
  void Scan_Own_Chunk(EntityScan& s);
  void Scan_Open_Entity(EntityScan& s);
  bool Scan_Start_Vertex(EntityScan& s);
  void Scan_End_Polyline(EntityScan& s);
  void Scan_Blank_Entity(EntityScan& s);
  void Scan_Read_Groups(EntityScan& s);
  void Scan_Block_Group(EntityScan& s, int code, const char* value);
  bool Scan_LwPolyline_Group(EntityScan& s, int code, const char* value, tag_DXF_VERTEX*& current);
  bool Scan_Keep_Face_Vertex();
  bool Scan_Finish_Entity(EntityScan& s);
  void Insert_Copies(tag_DXF_BLOCK* source, int pass, tag_DXF_BLOCK* target, int depth);
  void Blank_Chunk(tag_DXF_DATA* chunk);
  tag_DXF_BLOCK* Find_Block(const char* name, tag_DXF_BLOCK* except);
  // What a block's own chunks hold; all blocks weighed with their inserts
  // multiplied out, against the read's budget.
  TModelCost Own_Cost(tag_DXF_BLOCK* block) const;
  // Whether the block's letters cost more than the rest of what it holds.
  bool Mostly_Letters(tag_DXF_BLOCK* block) const;
  bool Weigh_Blocks();
  bool blocksWeighed_ = false;
  // First chunk of a list by (list, layer, colour, kind): the partner search.
  struct PartnerKey {
    const void* list;
    const void* layer;
    int pen;
    int kind;
    // The anonymous block an insert copy of the main list came from.
    const void* source;
    bool operator==(const PartnerKey& o) const {
      return list == o.list && layer == o.layer && pen == o.pen && kind == o.kind && source == o.source;
    }
  };
  struct PartnerHash {
    size_t operator()(const PartnerKey& k) const {
      return std::hash<const void*>()(k.list) * 31 + std::hash<const void*>()(k.layer) * 17 + size_t(k.pen) * 7 +
             size_t(k.kind) + std::hash<const void*>()(k.source) * 13;
    }
  };
  struct Gathered;
  struct PartnerEntry {
    tag_DXF_DATA* chunk = nullptr;
    // Pieces of the main list waiting to be put behind the chunk's own.
    Gathered* gathered = nullptr;
  };
  std::unordered_map<PartnerKey, PartnerEntry, PartnerHash> partners_;
  struct Gathered_Delete {
    void operator()(Gathered* g) const;
  };
  std::vector<std::unique_ptr<Gathered, Gathered_Delete>> gathered_;
  bool Gather_Piece(PartnerEntry& partner, tag_DXF_DATA* work);
  void Place_Gathered(Gathered& g);
  // Ends a partner search: gathered pieces join their chunks.
  void End_Partners();
  TVexaBase* vexa_;
};

extern TRwdxf* rwdxf;
