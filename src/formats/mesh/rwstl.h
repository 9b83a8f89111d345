// The StereoLithography service object: reads ASCII and binary STL files
// (one layer per solid) and writes either form. Created once by the core and
// kept in the global `rwstl`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/position_table.h"
#include "io/inmem_buffer.h"
#include "model/memory.h"
#include "model/spare_pages.h"

class TVexaBase;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct tag_CONNECT;
struct tag_EDGE;
struct tag_FVECTOR;

class TRwstl {
public:
  explicit TRwstl(TVexaBase* core);
  ~TRwstl() = default;
  TRwstl(const TRwstl&) = delete;
  TRwstl& operator=(const TRwstl&) = delete;

  void Read_STL_File(const char* path);
  void Write_STL_File(const char* path, tag_DXF_DATA* first);
  void Read_STL_Line(uint64_t stream);
  tag_DXF_DATA* Create_DXF_Data(int facetCount);

private:
  void Read_Binary(uint64_t stream);
  void Read_Ascii(uint64_t stream);
  bool Is_Ascii(uint64_t stream);
  void Count_Line(uint64_t stream);
  int64_t Line_Stop(const char* p, int64_t from, int64_t run, int64_t held);
  const char* Window_Line(const char** end, const char** readable);
  void Take_Line(const char* p, const char* e, const char* readable);
  struct Solid_Walk {
    tag_DXF_DATA* chunk = nullptr;  // none in the first pass
    int state = 0;
    int facets = 0;  // counted in the first pass
    int taken = 0;   // vertex lines of the current loop
  };
  bool Solid_Step(Solid_Walk* walk);
  bool Walk_Step(const char* p, const char* e, const char* readable, Solid_Walk* walk);
  void Take_Vertex(Solid_Walk* walk, const char* from, const char* end, const char* readable);
  void Put_Corner(double x, double y, double z, uint32_t hash);
  void End_Loop(Solid_Walk* walk);
  void Put_Waiting();
  void Walk_Solid(uint64_t stream, Solid_Walk* walk);
  const char* Line_Copy();
  // The name the file gives the solid being read, as it stands.
  std::string solidName_;
  bool Takes(tag_DXF_LAYER* layer, tag_DXF_DATA* chunk) const;
  struct Written_Layer {
    tag_DXF_LAYER* layer;
    std::vector<tag_DXF_DATA*> chunks;
  };
  std::vector<Written_Layer> Written_Layers(tag_DXF_DATA* first) const;
  void Count_Layer(const std::vector<tag_DXF_DATA*>& chunks, uint64_t* facets, int* nonPositive);
  void Write_Layers(uint64_t stream, tag_DXF_DATA* first, int* solids, int* nonPositive);
  void Write_Binary(uint64_t stream, tag_DXF_DATA* first, const char* path, int* solids, int* nonPositive);
  bool Write_Text_Facet(uint64_t stream, tag_DXF_DATA* chunk, int face);
  void Write_Grid(uint64_t stream, tag_DXF_DATA* first, int binary, int* solids);
  // Vertices as they are read: in file order, or shared by exact position.
  void Begin_Vertices(tag_DXF_DATA* chunk);
  void Put_Vertex(double x, double y, double z);
  // As above, with the position's hash when shared (a reader that asked
  // for its table slot has it already).
  void Put_Vertex(double x, double y, double z, uint32_t hash);
  bool End_Vertices();
  void End_Block_Vertices();
  // A facet's corners as the chunk holds them, with their positions'
  // hashes when shared.
  struct Corners {
    double p[3][3];
    uint32_t hash[3];
  };
  void Put_Facet();
  void Put_Facet(const Corners& corners);
  bool Unshare_Vertices(tag_DXF_DATA* chunk);
  void Create_Facets_In_Order(tag_DXF_DATA* chunk);

  TVexaBase* vexa_;
  tag_INMEM_BUFFER inBuf_ = {};
  // The chunks this read made: plain triangles, told as such when it ends
  // well (model/read_facts.h), and whether the weld would keep them whole.
  struct Made {
    tag_DXF_DATA* chunk;
    bool weldKeeps;
  };
  std::vector<Made> made_;
  // The current line after its leading blanks: in the read window or in
  // the core's line buffer.
  const char* lineText_ = "";
  const char* lineEnd_ = lineText_;
  const char* wordEnd_ = lineText_;  // the end of its first word
  // Line ends found ahead: bit i of stops_ for the file's byte stopsAt_ + i,
  // while the window starts at stopsWindow_.
  int64_t stopsAt_ = -1;
  int64_t stopsWindow_ = -1;
  uint64_t stops_ = 0;
  int lineCount_ = 0;
  int progressInterval_ = 0;
  int oneObject_ = 0;
  char oneObjectName_[256] = {};
  char numX_[40] = {}, numY_[40] = {}, numZ_[40] = {};

  // Whether facets share the vertices at one exact position while they are
  // read: only when the weld after the read merges them anyway.
  bool share_ = false;
  bool floatCorners_ = false;  // positions read as floats (a binary file)
  uint32_t Corner_Hash(double x, double y, double z) const;
  tag_DXF_DATA* chunk_ = nullptr;
  int stored_ = 0;    // vertices read into the chunk so far, in file order
  int distinct_ = 0;  // vertices made while sharing
  bool repeats_ = false;  // whether two shared-read vertices may be at one position
  int edgesMade_ = 0;     // edges made while sharing
  bool edgesRepeat_ = false;  // whether an edge may have been made again for a pair
  bool facesRepeat_ = false;  // whether a facet may repeat another's corners in their turn
  uint64_t faceSum_ = 0;      // the facets' shares of the weld's sum (Face_Corners_Share)
  Model_Pages_Ahead vertexPages_, edgePages_, facePages_;
  // The chunk's arrays when each is one block that holds all a shared read
  // can make: indexed directly, not a call an element.
  tag_FVECTOR* vertexBlock_ = nullptr;
  tag_EDGE* edgeBlock_ = nullptr;
  tag_CONNECT* faceBlock_ = nullptr;
  Corners pending_ = {};  // the shared read's facet as its corners come
  // An ASCII shared read's corners read but not yet put, oldest first.
  struct Waiting {
    double x, y, z;
    uint32_t hash;
  };
  static constexpr int kWaiting = 6;
  Waiting waiting_[kWaiting] = {};
  int waitingFirst_ = 0, waitingCount_ = 0;
  Position_Table positions_;
  // The vertices the table gave lately, one a slot by their hashes:
  // neighbouring facets share most corners, and so do the rows of a grid,
  // and a look here spares a probe of the table. Only vertices the table
  // holds are kept, so a position found here is the one it would give.
  struct Recent {
    int32_t index;  // -1 for none
    uint32_t hash;
  };
  static constexpr uint32_t kRecentMost = 4096;  // 32 KB
  std::unique_ptr<Recent[]> recent_;
  uint32_t recentMask_ = 0;
  // Vertex lines read lately, one a slot by their text: a mesh's corner is
  // written once for each of its facets, and a line met again is not read
  // again. What a line reads as depends on its text alone, so a slot stays
  // good from file to file.
  struct Vertex_Text {
    alignas(16) char text[48];  // the line after "vertex", zeros after it
    double xyz[3];
    uint32_t hash;   // Position_Hash of the corner, y up
    int32_t length;  // -1 for none
  };
  static constexpr int kVertexTextBytes = 48;
  static constexpr uint32_t kVertexTexts = 4096;  // 320 KB
  std::unique_ptr<Vertex_Text[]> vertexTexts_;
};

extern TRwstl* rwstl;
