// The DXF service object: reads ASCII DXF drawings into the current work
// area and lends its grid layout, object-coordinate rotation and block
// instancing to other formats. Created once by the core, kept in `rwdxf`.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "formats/dxf/dxf_header.h"
#include "io/iotypes.h"

class TVexaBase;
struct tag_DXF_DATA;
struct tag_DXF_BLOCK;
struct tag_DXF_LAYER;
struct tag_DXF_LTYPE;
struct tag_DXF_STYLE;
struct tag_DVECTOR;
struct tag_FVECTOR;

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
  void Do_Dimension(int pass, tag_DXF_BLOCK* block);
  void Do_Spline(tag_DXF_DATA*) {}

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
  void Convert_From_DXF_Specials(int mode, tag_DXF_DATA* chunk);

  // Copies of block chunks an INSERT may make before the read stops.
  int64_t insertVertexBudget = 50'000'000;

  // Reader state.
  int groupCode = 0;
  int currentEntity = 0;
  int pointCount = 0;
  int acisFound = 0;
  int entitiesFound = 0;
  tag_INMEM_BUFFER inBuffer = {};

#include "formats/terrain/rwdxf_xyz.inc"

 private:
  friend struct TDxfReadAccess;
  bool Read_Line(uint64_t stream);
  bool Read_Code(uint64_t stream);
  bool At_End() const;
  void Scan_Sections(uint64_t stream, int pass);
  void Trace_Solid(tag_DXF_DATA* chunk, bool trace);
  int Arc_Points(double sweepDegrees, bool whole) const;
  bool Polyline_Clean(tag_DXF_BLOCK* block);
  void Polyline_Segments(bool closed);
  void Polyline_Points(tag_DXF_DATA* chunk, int n, bool wide, bool closed);
  bool Wall_Face_Reversed(tag_DXF_DATA* chunk, int n, bool closed, double nx, double ny);
  bool Point_Cloud_Check();
  void Finish_Blocks();
  void Finish_Read();
  void Store_Group(int entity, tag_DXF_DATA* chunk);
  void Build_Entity(int pass, int entity, tag_DXF_DATA*& chunk, tag_DXF_BLOCK* block);
  void Insert_Copies(tag_DXF_BLOCK* source, int pass, tag_DXF_BLOCK* target, int depth);
  void Blank_Chunk(tag_DXF_DATA* chunk);
  tag_DXF_BLOCK* Find_Block(const char* name, tag_DXF_BLOCK* except);
  int64_t insertVerticesMade_ = 0;
  // First chunk of a list by (list, layer, colour, kind): the partner search.
  struct PartnerKey {
    const void* list;
    const void* layer;
    int pen;
    int kind;
    bool operator==(const PartnerKey& o) const {
      return list == o.list && layer == o.layer && pen == o.pen && kind == o.kind;
    }
  };
  struct PartnerHash {
    size_t operator()(const PartnerKey& k) const {
      return std::hash<const void*>()(k.list) * 31 + std::hash<const void*>()(k.layer) * 17 + size_t(k.pen) * 7 +
             size_t(k.kind);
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
