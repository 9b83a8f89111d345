// The COLLADA service object. Created once by the core and kept in the
// global `rwdae`. Reading has no XML library: the document is cut into tag
// and text segments by our own scanner, whose element names depend on where
// the caller stands (the scan context); the libraries become an element tree
// (dae_records.h), and the model is built from the tree afterwards.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/collada/dae_records.h"
#include "formats/kit/line_writer.h"
#include "formats/kit/xml_text.h"
#include "io/read_budget.h"

class TVexaBase;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct tag_FVECTOR;
struct tag_VERTNORM;
struct tag_POYNT;
struct TLayerTreeNode;

// Element numbers used by name; an end tag adds kDaeEnd.
enum : int {
  kDaeEnd = 2000,
  kDaeAsset = 13,
  kDaeCollada = 41,
  kDaeCamera = 31,
  kDaeExtra = 86,
  kDaeGeometry = 105,
  kDaeImage = 110,
  kDaeLight = 158,
  kDaeNode = 212,
  kDaeScene = 275,
  kDaeVisualScene = 353,
};

class TRwdae {
 public:
  static constexpr int kNameCount = 358;
  // Deepest node nesting a document may have; deeper is refused.
  static constexpr int kMaxNodeDepth = 1000;
  // Largest tag the scanner takes apart.
  static constexpr int kMaxTag = 32768;

  explicit TRwdae(TVexaBase* core);
  ~TRwdae();
  TRwdae(const TRwdae&) = delete;
  TRwdae& operator=(const TRwdae&) = delete;

  // ---- entry and scanner ----
  int Is_It_DAE(uint64_t handle);
  void Read_DAE_File(const char* path);
  char* Alloc_daeFileBuffer(int64_t size);
  // Reads the document from an open file through a window that refills as
  // the scan moves on; false when its buffer could not be had.
  bool Open_daeFileWindow(uint64_t handle, int64_t size);
  void Free_daeFileBuffer();
  int Get_DAE_Segment(int position, int context, int attributesWanted);
  int Get_DAE_Tag(int position);
  int Get_DAE_Data(int position);
  void Init_tagData();
  int Skip_Element(int context, int element, int position);
  void Push_daeNodeStack(tag_DAE_NODE* node);
  void Pop_daeNodeStack();
  static const char* Element_Name(int number);

  // ---- document walk ----
  void Do_Read_DAE_File(int fromArchive);
  int Handle_Collada_Asset(int position);
  int Handle_Library(int element, int position);
  int Handle_Scene(int position);

  // ---- element tree ----
  int Add_Effect(tag_DAE_EFFECT* effect, int position);
  int Do_Add_Image(DaeList<tag_DAE_IMAGE>& list, int position);
  int Add_Profile_Common(tag_DAE_PROFILE_COMMON* profile, int position);
  int Add_Profile_Common_Extra(tag_DAE_PROFILE_COMMON* profile, int position);
  int Add_Profile_Common_Newparam(tag_DAE_PROFILE_COMMON_NEWPARAM* newparam, int position);
  int Add_Surface_Or_Sampler(tag_DAE_PROFILE_COMMON_NEWPARAM* newparam, int position, bool surface);
  int Add_Profile_Common_Technique(tag_DAE_PROFILE_COMMON_TECHNIQUE* technique, int position);
  int Add_Shader_Element(tag_DAE_SHADER_ELEMENT* shader, int position);
  int Add_Common_Color_Or_Texture_Type(tag_DAE_COMMON_COLOR_OR_TEXTURE_TYPE* value, int position);
  int Add_Common_Float_Or_ParamType(tag_DAE_COMMON_FLOAT_OR_PARAM_TYPE* value, int position);
  int Add_Material(tag_DAE_MATERIAL* material, int position);
  int Add_Geometry(tag_DAE_GEOMETRY* geometry, int position);
  int Add_Mesh(tag_DAE_MESH* mesh, int position);
  int Add_Source(tag_DAE_SOURCE* source, int position);
  int Add_Vertices(tag_DAE_MESH* mesh, int position);
  int Add_Primitive(tag_DAE_PRIMITIVE* primitive, int context, int element, int position);
  int Add_VisualScene(tag_DAE_VISUAL_SCENE* scene, int position);
  int Do_Add_Node(DaeList<tag_DAE_NODE>& list, int position);
  int Add_Instance_Geometry(tag_DAE_INSTANCE_GEOMETRY* instance, int position);
  int Add_Bind_Material(tag_DAE_BIND_MATERIAL* bind, int position);
  int Add_Instance_Node(tag_DAE_INSTANCE_NODE* instance, int position);
  void Free_Libraries();

  // ---- building ----
  void Build_Node(tag_DAE_NODE* node, int pass);
  // The node an instance_node names: a top-level node of library_nodes
  // first, then the first with that id anywhere else (deeper in the
  // library, in a visual scene); null for none.
  tag_DAE_NODE* Find_Instanced_Node(const std::string& url);
  // `last`: the geometry is not built again, so its arrays may go back as they are read.
  void Build_Geometry(tag_DAE_GEOMETRY* geometry, const double matrix[4][4], tag_DAE_BIND_MATERIAL* bound,
                      bool last = false);
  void Release_Geometry_Arrays(tag_DAE_GEOMETRY* geometry);
  static TModelCost Instance_Cost(const tag_DAE_GEOMETRY& geometry);
  bool Weigh_Instances(bool counted);
  void Get_Mesh_ArrayData(tag_DAE_MESH* mesh, const DaeList<tag_DAE_INPUT>& inputs, tag_DAE_MESH_ARRAY_DATA* out);
  tag_DAE_EFFECT* Find_Effect(const std::string& symbol, tag_DAE_BIND_MATERIAL* bound);
  void Transfer_Effect_To_Layer(tag_DAE_EFFECT* effect, tag_DXF_LAYER* layer);
  void Remove_Google_Earth_Duplicates();
  void Apply_KMZ_Input_Factors();

  // ---- writer ----
  void Write_DAE_File(const char* path, tag_DXF_DATA* firstChunk, int googleEarthMode, const char* modelName);
  int64_t Write_Buffer(uint64_t stream, int indent, int newline);
  void Write_DAE_Vertex(uint64_t stream, tag_FVECTOR* vertex, float u, float v);
  void Write_DAE_Normal(uint64_t stream, tag_VERTNORM* normal);
  void Write_DAE_Quad(uint64_t stream, int a, int b, int c, int d);
  int Is_It_doUV(tag_DXF_LAYER* layer, tag_DXF_DATA* chunk);
  int Is_It_doVertNorm(tag_DXF_LAYER* layer, tag_DXF_DATA* chunk);

  // ---- state (public for the walk's steps and tests) ----
  TVexaBase* vexa_;
  // Document text; positions in the document are ints. fileText holds the
  // bytes [windowStart, windowStart + windowLength): all of a document held
  // whole, or a window of the file `windowFile` that refills as the scan
  // moves on, so that a large file is never held whole.
  char* fileText = nullptr;
  int fileSize = 0;
  int windowStart = 0, windowLength = 0, windowRoom = 0;
  uint64_t windowFile = 0;
  // Bytes the window reads at a time (smaller in tests, to cross its edges).
  int windowStep = 1 << 20;
  // The file gave fewer bytes than its size: the document ends early.
  bool windowShort = false;
  // Current segment and tag.
  std::string segment;
  // Long number lists are read where they stand: with `dataInPlace` set, a
  // text segment is left out of `segment` and only `dataText` names it.
  bool dataInPlace = false;
  std::string_view dataText;
  // The most characters the whole run of `dataText` can have: a run longer
  // than the window comes as several.
  int64_t dataRunMost = 0;
  int tagFound = 0, tagEmpty = 0, tagNumber = -1;
  // Attribute slots of the last tag, when asked for.
  enum TextAttr {
    aId, aSid, aName, aFormat, aMaterial, aMeter, aConvexHullOf, aSource, aUrl, aXmlns, aProfile, aType,
    aSemantic, aTarget, aSymbol, aTexture, aTexcoord, aOpaque, kTextAttrs
  };
  enum IntAttr { aCount, aOffset, aStride, aSet, aWidth, aHeight, aDepth, aDigits, aMagnitude, aMin, aMax, kIntAttrs };
  std::string attrText[kTextAttrs];
  int attrInt[kIntAttrs] = {};
  bool attrIntGiven[kIntAttrs] = {};
  int attrClosed = 0;
  double attrStart = 0, attrEnd = 0;
  // Takes (moves out) a text attribute.
  std::string Take(TextAttr a) { return std::move(attrText[a]); }

  // Node stack of the scene builder.
  std::vector<tag_DAE_NODE*> nodeStack;
  tag_DAE_NODE* currentNode = nullptr;
  int layerCounter = 0;
  int meshSerial = 0;
  // Libraries.
  DaeList<tag_DAE_EFFECT> effects;
  DaeList<tag_DAE_GEOMETRY> geometries;
  DaeList<tag_DAE_IMAGE> images;
  DaeList<tag_DAE_MATERIAL> materials;
  DaeList<tag_DAE_NODE> nodes;
  DaeList<tag_DAE_VISUAL_SCENE> visualScenes;
  std::string sceneSid, sceneName, sceneUrl;
  int upAxis = 1;       // 0 X_UP, 1 Y_UP, 2 Z_UP
  int fromArchive = 0;  // 1 for a document out of a KMZ archive
  // For a document out of a KMZ archive, its KML's ResourceMap aliases
  // (the model's picture name, the archive's picture it stands for), and
  // the model's entry name, whose folder the aliases start from.
  void Set_Archive_Aliases(const std::vector<std::pair<std::string, std::string>>& aliases,
                           const std::string& modelEntry = {});
  // The name of the archive's picture that the model's picture name stands
  // for, or the model's name when no alias leads to a picture the archive
  // holds.
  std::string Archive_Picture(const std::string& modelName) const;
  // By the name in lower case, and by its file name alone (empty when two
  // aliases share that file name).
  std::map<std::string, std::string> archiveAliases, archiveAliasFiles;
  // The model's pictures whose alias names a file outside the archive (an
  // absolute path, a URL, a climb above its top) and which the archive does
  // not hold: (the model's name, the alias's target), once each. Nothing
  // outside the archive is opened, so they are left out.
  mutable std::vector<std::pair<std::string, std::string>> picturesOutsideArchive;
  int archiveModelDepth = 0;  // folders above the model's entry
  double unitScale = 1.0;
  int depth = 0;        // node nesting while reading
  int nestingRefused = 0;
  // Cameras and lights of the libraries, which are read past: said once.
  int camerasNotRead = 0, lightsNotRead = 0;

  // Writer state.
  const char* outPath = nullptr;
  int googleEarth = 0;
  int oneObjectFlag = 0;
  char objectName[256] = {};
  int outputLayerCount = 0;
  char numText[8][40] = {};
  int firstItem = 0, uvPass = 0, gridUv = 0, gridNormal = 0, quadCounter = 0;
  // The model's first chunk before this read; only chunks in front of it are this read's.
  tag_DXF_DATA* readBefore = nullptr;
  int64_t nodeVisits = 0;
  // Every node by its id in lower case, made at the first instance_node
  // that no top-level library node answers; emptied with the libraries.
  std::map<std::string, tag_DAE_NODE*> nodeIds, nodeIdsAnyCase;  // by id as written, and in lower case
  bool nodeIdsMade = false;

 private:
  bool Valid(int p) const { return fileText && p >= 0 && p < fileSize; }
  // Makes position p readable in the window, keeping the bytes from `keep`
  // (at most p) when the window moves on; false past the document's end.
  bool Window_Reach(int p, int keep);
  bool Window_Reach(int p) { return (p >= windowStart && p - windowStart < windowLength) || Window_Reach(p, p); }
  // The byte at p, which the window holds.
  char At(int p) const { return fileText[p - windowStart]; }
  int Skip_Blanks(int p);
  int Copy_Until(int p, char stop, bool inclusive, size_t most);
  // Where a routine whose element never ends stops: the document's end, so
  // that no caller reads the rest of the document again.
  int Document_End() const { return fileSize; }
  void Read_Attributes(const std::string& inside, size_t from);
  bool Failed() const;
  // Writer steps.
  void Write_Setup(tag_DXF_DATA* first);
  TLineRoutine Write_Line{this, &vexa_, 4,
                          [](void* w, uint64_t s, int l) { static_cast<TRwdae*>(w)->Write_Buffer(s, l, 1); }};
  void Write_Text(uint64_t stream, const char* text);
  const char* Num(int slot, const char* pattern, double value);
  void Axis(const double in[3], double out[3]) const;
  void Write_Library_Images(uint64_t stream, tag_DXF_DATA* first, int indent);
  void Write_Library_Materials(uint64_t stream, int indent);
  void Write_Library_Effects(uint64_t stream, tag_DXF_DATA* first, int indent);
  void Write_Library_Geometries(uint64_t stream, tag_DXF_DATA* first, int indent);
  void Write_Geometry(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int indent);
  void Write_Triangles(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int indent);
  void Write_Lines(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int indent);
  void Write_Scene_Nodes(uint64_t stream, tag_DXF_DATA* first, int indent);
  void Write_Scene(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int indent);
  void Write_DAE_Node(uint64_t stream, TLayerTreeNode* node, tag_DXF_DATA* first, int indent, const tag_POYNT& parent);
  void Write_Instance_Material(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int indent);
  bool Output_Layer(tag_DXF_LAYER* layer) const;
  bool Textured(tag_DXF_LAYER* layer, tag_DXF_DATA* first);
  const char* Out_Name(tag_DXF_LAYER* layer) const;
  // Build steps.
  // A vertex placed by a node's matrix, and turned to the model's up axis
  // (in line, from dae_build.h).
  static inline void Place_Position(const double matrix[4][4], tag_FVECTOR* p);
  inline void Turn_Position(tag_FVECTOR* p) const;
  // `placed`, where not null, is the node's matrix when it leaves every
  // position as it is: polylist triangles whose vertices are shared are
  // placed and turned at once, so that the weld's check of them sees the
  // positions the weld after the read sees. True when the chunk's vertices
  // were placed and turned so.
  bool Build_Kind(tag_DAE_MESH* mesh, tag_DXF_DATA* chunk, tag_DAE_EFFECT* effect, int kind, int largest,
                  bool lastRead, bool sole, const double (*placed)[4]);
  // Build_Kind's kinds: triangles (0), lines (4) and polylists (1 to 3).
  void Build_Triangles(tag_DAE_MESH* mesh, tag_DXF_DATA* chunk, tag_DAE_EFFECT* effect);
  void Build_Lines(tag_DAE_MESH* mesh, tag_DXF_DATA* chunk, tag_DAE_EFFECT* effect);
  void Build_Polylists(tag_DAE_MESH* mesh, tag_DXF_DATA* chunk, tag_DAE_EFFECT* effect, int kind, int largest);
  // `lastRead`: nothing reads the mesh's arrays after this build. `sole`:
  // the chunk is the only one made from the mesh.
  bool Build_Polylist_Triangles(tag_DAE_MESH* mesh, tag_DXF_DATA* chunk, tag_DAE_EFFECT* effect, bool lastRead,
                                bool sole, const double (*placed)[4]);
  // One such build: its arrays and counts, carried from step to step.
  struct Polylist_Triangles;
  // Build_Geometry's steps.
  std::vector<tag_DAE_EFFECT*> Effect_Groups(tag_DAE_MESH& mesh, tag_DAE_BIND_MATERIAL* bound);
  std::string Name_Geometry_Layer(const tag_DAE_GEOMETRY& geometry, const tag_DAE_EFFECT* effect, int groups, int number);
  void Place_Chunk(tag_DXF_DATA* chunk, const double matrix[4][4], bool turned);
  void Turn_Normals(tag_DXF_DATA* chunk, const double matrix[4][4]);
  // `positionsGone`: a polylist whose positions went back once its shared
  // vertices were made, which is walked all the same.
  template <class List, class Polygon>
  void Each_Polylist_Polygon(tag_DAE_MESH* mesh, tag_DAE_EFFECT* effect, const tag_DAE_PRIMITIVE* positionsGone,
                             List list, Polygon polygon);
};

extern TRwdae* rwdae;

// Entities back to characters, for texts read from XML.
std::string Dae_Unescape(const std::string& text);
// A URI's %XX escapes as their bytes; a '%' that starts none stays.
std::string Dae_Uri_Unescape(const std::string& uri);
// A path as a URI holds it (init_from, a KML href): a blank is %20, and the
// characters a URI gives other meanings (%, #, ?) are escaped too.
std::string Dae_Uri_Path(const std::string& path);
