// The XGL and ZGL service object. Created once by the core and kept in the
// global `rwxgl`. XGL is read without an XML library: the text is cut into
// tag and data segments by our own scanner, structural elements become nodes
// of a list, and an int stack tracks the open WORLD and OBJECT elements.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "formats/kit/line_writer.h"
#include "model/lists.h"

class TVexaBase;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct tag_LAYERDATA;
struct tag_FVECTOR;
struct tag_FTEXEL;
struct tag_POYNT;
struct tag_OGL_TEXTURE;
struct TLayerTreeNode;

// ---- records built while a document is read
// -----------------------------------------

struct tag_XGL_TRANSFORM {
  double matrix[4][4];  // row-major; columns right, up, forward, position
  float scale[3];
};

struct tag_XGL_MATERIAL {
  int id;
  float ambient[3], diffuse[3], specular[3], emissive[3];
  float alpha;
  float shine;
};

struct tag_XGL_TEXTURE {
  int id;
  int kind;  // 1 inline RGBA, 2 inline RGB, 3 RGBA reference, 4 RGB reference
  int imageRef;
  int envMode, wrapMode;
  float borderColor[4];
  float tcTransform[6];
  char path[260];
};

struct tag_XGL_IMAGE {
  int id;
  char path[260];
};

// Point and normal IDs are names, not indexes: any 64-bit number, sparse or
// not; kXglNoId for text that is no whole number or too long to hold: it names nothing.
constexpr int64_t kXglNoId = INT64_MIN;

struct tag_XGL_POSITION {
  int64_t id;
  int newIndex;
  double x, y, z;
};

struct tag_XGL_NORMAL {
  int64_t id;
  float x, y, z;
};

// A primitive without TEXTUREREF names no texture: texture 0 would give it
// another primitive's picture.
constexpr int kXglNoTextureRef = INT32_MIN;

struct tag_XGL_POINT {
  int64_t normalId;
  int64_t vertexId;
  float u, v;
  float normal[3];
  int16_t hasTc, hasNormal;
  int matRef, texRef;
};

struct tag_XGL_LINE {
  int64_t normalIds[2];
  int64_t vertexIds[2];
  float uv[2][2];
  float normals[2][3];
  int16_t hasTc, hasNormal;
  int matRef, texRef;
};

struct tag_XGL_FACE {
  int64_t normalIds[3];
  int64_t vertexIds[3];
  float uv[3][2];
  float normals[3][3];
  int16_t hasTc, hasNormal;
  int matRef, texRef;
};

struct tag_XGL_MESH {
  TMy_Pointer_List* positions;
  TMy_Pointer_List* normals;
  TMy_Pointer_List* points;
  TMy_Pointer_List* lines;
  TMy_Pointer_List* faces;
  // Set once the mesh was built: what a MESHREF builds again is not counted again.
  int built;
};

struct tag_XGL_NODE {
  int kind;  // 1 WORLD, 2 OBJECT, 15 MESH, 17 MESHREF, 73, 75, 84, 2002 end of OBJECT
  int id;
  int parent;
  int meshRef;
  char* name;
  TMy_Pointer_List* materials;
  TMy_Pointer_List* textures;
  TMy_Pointer_List* rgbImages;
  TMy_Pointer_List* rgbaImages;
  tag_XGL_MESH* mesh;
  tag_XGL_TRANSFORM* transform;
};

// Tag numbers used by name in the code; a closing tag adds kXglClose.
enum : int {
  kXglWorld = 1,
  kXglObject = 2,
  kXglName = 9,
  kXglTransform = 10,
  kXglForward = 11,
  kXglUp = 12,
  kXglPosition = 13,
  kXglScale = 14,
  kXglMesh = 15,
  kXglMeshRef = 17,
  kXglF = 19,
  kXglFv1 = 21,
  kXglFv2 = 22,
  kXglFv3 = 23,
  kXglL = 24,
  kXglLv1 = 25,
  kXglLv2 = 26,
  kXglPt = 32,
  kXglPv1 = 33,
  kXglP = 37,
  kXglPref = 38,
  kXglN = 39,
  kXglNref = 40,
  kXglTc = 41,
  kXglTexture = 43,
  kXglTextureBorderColor = 44,
  kXglTextureRgba = 46,
  kXglTextureRgb = 47,
  kXglTextureRgbaRef = 48,
  kXglTextureRgbRef = 49,
  kXglIncludeTextureBuffer = 50,
  kXglReplace = 51,
  kXglModulate = 52,
  kXglDecal = 53,
  kXglRepeat = 54,
  kXglClamp = 55,
  kXglTcTransform = 58,
  kXglSs = 59,
  kXglCt = 64,
  kXglMat = 65,
  kXglAmb = 66,
  kXglDiff = 67,
  kXglSpec = 68,
  kXglEmiss = 69,
  kXglAlpha = 70,
  kXglShine = 71,
  kXglMatRef = 72,
  kXglBackground = 73,
  kXglLighting = 75,
  kXglData = 84,
  kXglRef = 6,
  kXglRefType = 7,
  kXglTextureRef = 45,
  kXglClose = 2000,
};

class TRwxgl {
public:
  static constexpr int kTagCount = 87;
  static constexpr int kSegmentSize = 32768;
  // Deepest nesting of WORLD and OBJECT elements a document may have, as in
  // the other scene readers: every chunk walks its objects up to the top.
  static constexpr int kMaxStackCapacity = 1000;
  // Segments read between two looks for Esc or a close request.
  static constexpr int kSegmentsPerPoll = 4096;
  // Largest side of a picture carried inline.
  static constexpr int kMaxPictureSide = 16384;

  explicit TRwxgl(TVexaBase* core);
  ~TRwxgl();
  TRwxgl(const TRwxgl&) = delete;
  TRwxgl& operator=(const TRwxgl&) = delete;

  // ---- scanner and element stack ----
  int Get_XGL_Segment(int start, int mode);
  int Get_XGL_Tag(int start);
  int Get_XGL_Data(int start);
  tag_XGL_NODE* Alloc_XGL_Node();
  void Alloc_xglStack();
  void Resize_xglStack();
  void Push_xglStack(int nodeIndex);
  void Pop_xglStack();
  void Free_xglStack();
  // The title of every refusal of a read.
  static constexpr char kAbortTitle[] = "XGL File Read Aborted";
  // The title of what a read that went through says of what it left.
  static constexpr char kReadTitle[] = "Read XGL File";
  // Sets the text that the scanner walks (not owned); for the reader and tests.
  void Set_Text(char* text, int64_t size) {
    fileText = text;
    fileSize = size;
  }
  // What a handler returns for its element when no end tag of its own comes:
  // the place just before the end tag of an element around it, or else the
  // end of the text. The caller goes on from there, so no text is read twice.
  // Without one, the text ended inside the element: that is noted.
  int Open_Element_End() {
    if (!tagEndsEnclosing) textEndsInside = 1;
    return tagEndsEnclosing ? segmentBegin - 1 : int(fileSize - 1);
  }
  tag_XGL_NODE* Node(int index) const;
  int NodeCount() const { return nodeList.GetCount(); }
  void Free_All_Nodes();

  // ---- reader ----
  void Read_XGL_File(const char* path);
  // The passes over text already set with Set_Text; the work of Read_XGL_File
  // after the file was loaded.
  void Parse_And_Build();
  int Add_Name(int node, int start);
  int Handle_Transform(int node, int start);
  int Handle_Lighting(int node, int start);
  int Handle_Background(int node, int start);
  int Handle_Data(int node, int start);
  int Handle_MeshRef(int node, int start);

  // ---- materials and textures ----
  int Add_Material(int node, int start, int id);
  int Add_Texture(int node, int start, int id);
  int Add_TextureRgb(int node, int start, int id, int width, int height);
  int Add_TextureRgba(int node, int start, int id, int width, int height);
  void Get_InlineImage(char* path, int size, int start, int kind, int width, int height);
  tag_XGL_MATERIAL* Find_Material(int meshNode, int id);
  const char* Find_Texture_Path(int meshNode, int id);
  void Apply_Material_And_Texture(tag_DXF_LAYER* layer, int meshNode, int matRef, int texRef, int hasTc);

  // ---- mesh builder ----
  int Handle_Mesh(int node, int start);
  int Add_Vertex(tag_XGL_MESH* mesh, int start, int64_t id);
  int Add_Normal(tag_XGL_MESH* mesh, int start, int64_t id);
  int Add_Point(tag_XGL_MESH* mesh, int start);
  int Add_Line(tag_XGL_MESH* mesh, int start);
  int Add_Face(tag_XGL_MESH* mesh, int start);
  void Do_Mesh(int meshNode, int viaReference, int nameNode);
  static void Sort_pointList(void* table, int count, int elementSize);
  static void Sort_lineList(void* table, int count, int elementSize);
  static void Sort_faceList(void* table, int count, int elementSize);
  static int Compare_pointList(const void* a, const void* b);
  static int Compare_lineList(const void* a, const void* b);
  static int Compare_faceList(const void* a, const void* b);

  // ---- writer ----
  void Write_XGL_File(const char* path, tag_DXF_DATA* first);
  int64_t Write_Buffer(uint64_t stream, int level, int lineMode);
  const char* Num(int slot, const char* pattern, double value);
  TLineRoutine Write_Line{this, &vexa_, 0,
                          [](void* w, uint64_t s, int l) { static_cast<TRwxgl*>(w)->Write_Buffer(s, l, 1); }};
  void Write_Setup(tag_DXF_DATA* first);
  void Write_Lighting(uint64_t stream, int level);
  void Write_Background(uint64_t stream, int level);
  void Do_Objects(uint64_t stream, tag_DXF_DATA* first, int level);
  void Write_Material(uint64_t stream, tag_DXF_LAYER* layer, int id, int level);
  // An elevation grid: its OBJECT, and the grid output's callbacks for its P and F elements.
  void Write_Grid_Object(uint64_t stream, int level);
  void Write_XGL_Vertex(uint64_t stream, tag_FVECTOR* vertex);
  void Write_XGL_Face(uint64_t stream, int* vertexIndexes, int hasTextureCoordinates, tag_FTEXEL* textureCoordinates);
  void Write_Object(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int level);
  void Write_Mesh_Faces(uint64_t stream, tag_DXF_DATA* c, int level, tag_OGL_TEXTURE*& texture, int& vertexBase,
                        int& normalBase);
  void Write_Textures(uint64_t stream, tag_DXF_DATA* first, int level);
  void Write_XGL_Node(uint64_t stream, TLayerTreeNode* node, tag_DXF_DATA* first, int level,
                      const tag_POYNT& parentPosition);
  // The texture-list entry of the layer's texture, or null.
  tag_OGL_TEXTURE* Texture_Entry(tag_DXF_LAYER* layer);
  // One-object mode: numbers the layers and merges them; returns the list to
  // write (the merged one when it was built).
  tag_DXF_DATA* Start_One_Object(const char* path, tag_DXF_DATA* first);
  tag_DXF_LAYER* Numbered_Layer(int number);
  bool Any_Numbered_Texels();
  // ---- state (public for the reader's passes and tests) ----
  TVexaBase* vexa_;
  const char* tagNames[kTagCount];
  char* fileText = nullptr;
  int64_t fileSize = 0;
  int tagFound = 0;
  int tagNumber = -1;
  int tagId = -1;
  int64_t tagIdName = -1;  // the same ID whole, for P and N
  int tagWidth = 0;
  int tagHeight = 0;
  char segment[kSegmentSize];
  TMy_Pointer_List nodeList;
  int* stackArray = nullptr;
  int stackCapacity = 0;
  int stackLength = 0;
  int currentElement = -1;
  int objectCounter = 0;
  int imageCounter = 0;
  // Where the last segment began (a tag's '<'), and whether it is the end tag
  // of an element around the one being read: an element left open ends there.
  int segmentBegin = 0;
  int tagEndsEnclosing = 0;
  // The end tags of the elements around the handler that reads (WORLD, an
  // OBJECT, a MESH).
  int enclosingEnds[3] = {};
  int enclosingCount = 0;
  int segmentsRead = 0;
  // What a read says when it is done: the text ended inside an element, and
  // how many faces, lines and points named points that are not there.
  int textEndsInside = 0;
  int64_t primitivesLeftOut = 0;
  // Point IDs given to more than one point in a mesh, and the first of them.
  int64_t pointIdsRepeated = 0, firstRepeatedPointId = 0;

  // Writer state.
  char numText[8][40];
  int textureOutput = 0;
  int normalOutput = 0;
  int pointLayerCount = 0, lineLayerCount = 0, meshLayerCount = 0;
  int gridVertexCounter = 0, gridLevel = 0;
  int oneObject = 0;
  char oneObjectName[256];
  int cloudColorOutput = 0;
  // Until the renderer's texture mode is in the tree, textures are written to modulate.
  int textureReplaceMode = 0;

private:
  void Reset_Segment_Result();
  bool Valid_Start(int start) const { return fileText && start >= 0 && start < fileSize; }
  // Shows how far the read is and looks for Esc or a close request.
  void Poll(int at);
  // Whether the character after position p exists and is not '<'.
  bool Data_Follows(int p) const { return fileText && p + 1 < fileSize && fileText[p + 1] != '<'; }
  template <class T>
  T* Add_Record(TMy_Pointer_List** list, const char* listName, const char* recordName);
  void Free_Node(tag_XGL_NODE* node);
  void Parse_Pass();
  int Parent_Pass();
  void Build_Pass();
  void Say_What_Was_Left(bool kept);
  void Apply_Transforms();
  void Axis_Change();
  bool Picture_Size_Ok(int width, int height);
  void Embed_Picture(char* path, int size, int start, int kind, int width, int height);
  // The last record with `id` of a node's list of materials, textures or
  // images. Every chunk looks its material up: a long list is indexed once.
  template <class R>
  R* Last_With_Id(TMy_Pointer_List* list, int id);
  struct Id_Index {
    int count = -1;
    std::unordered_map<int, void*> byId;
  };
  std::unordered_map<const TMy_Pointer_List*, Id_Index> idIndexes_;
};

extern TRwxgl* rwxgl;
