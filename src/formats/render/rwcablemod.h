// The CableMod service object: reads the surfaces of a CableMod harness
// file (XML, scanned by its own small tag reader) as meshes, and writes the
// model as such a file, one Surface per layer. Created once by the core and
// kept in the global `rwcablemod`.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/kit/line_writer.h"
#include "model/memory.h"

class TVexaBase;
struct TLayerTreeNode;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct tag_FVECTOR;

class TRwcablemod {
public:
  explicit TRwcablemod(TVexaBase* core) : vexa_(core) {}
  ~TRwcablemod() = default;
  TRwcablemod(const TRwcablemod&) = delete;
  TRwcablemod& operator=(const TRwcablemod&) = delete;

  int Is_It_CableMod(uint64_t stream);
  void Read_CableMod_File(const char* path);
  void Write_CableMod_File(const char* path, tag_DXF_DATA* first);
  void Write_CableMod_Vertex(uint64_t stream, const tag_FVECTOR* vertex);
  void Write_CableMod_Face(uint64_t stream, const int* corners);

  // Tag numbers: places in the name table; a closing tag adds kClosing.
  enum Tag : int {
    kUnknown, kHarness, kDefaultSettings, kLaying, kMaterials, kCableLib, kShapes3D, kTopology, kCabling,
    kInterfaces, kConnectors, kConnections, kFixings, kObjectGroups, kSurface, kLocation, kRotation,
    kRotationCenter, kViewOptions, kDefinition, kFilms, kNodes, kSurfaceElements, kNode, kEp, kPt, kFilm,
    kConductivity, kPermittivity, kTanDelta, kKnots, kSegments, kRoutes, kTagCount
  };
  static constexpr int kClosing = 2000;
  // Tags longer than this are not read.
  static constexpr int64_t kMaxTagLength = 32768;

private:
  // Kept small: a large file holds millions of them.
  struct Element {
    // The Index attribute; a pt's RefId; for a Definition, the Index its text names.
    int64_t value = 0;
    int tag = kUnknown;
    int parent = -1;
    int slot = -1;  // a placed tag's x, y, z in places_; a Surface's name in names_
  };

  bool Scan_Tags();
  void Read_Attributes(char* text, Element* e);
  void Link_Parents();
  void Build_Meshes();
  int Do_Mesh(int s);

  // Writing.
  bool Failed() const;
  // One line: two blanks a level unless indentation or line ends are off.
  TLineRoutine Write_Buffer{this, &vexa_, 4,
                            [](void* w, uint64_t s, int l) { static_cast<TRwcablemod*>(w)->Put_Line(s, l); }};
  void Put_Line(uint64_t stream, int level);
  void Do_Laying(uint64_t stream, tag_DXF_DATA* first, int level);
  void Do_Objects(uint64_t stream, tag_DXF_DATA* first, int level);
  void Write_Surface(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int level, const double* offset);
  void Write_Object(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int level, const double* offset);
  void Write_CableMod_Node(uint64_t stream, TLayerTreeNode* node, tag_DXF_DATA* first, int level,
                           const double* origin);

  TVexaBase* vexa_;
  // The file and its elements come as untouched zero pages: they are the
  // bulk of a large read.
  Model_Block<char> text_;
  int64_t textSize_ = 0;
  Model_Block<Element> elements_;
  int elementCount_ = 0;
  std::vector<std::array<double, 3>> places_;
  std::vector<std::string> names_;
  int surfaceCounter_ = 0;
  int64_t copies_ = 0;
  // Writer state.
  int gridCounter_ = 0, gridLevel_ = 0, groupCounter_ = 0;
  char number_[4][40] = {};
};

extern TRwcablemod* rwcablemod;
