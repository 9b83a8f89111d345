// The 3D Metafile service object: reads ".3dmf" files in the text form and
// the binary form of either byte order into a tree of objects, builds layers
// and chunks from it, and writes the text or big-endian binary form. Created
// once by the core and kept in the global `rw3dmf`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/byte_reader.h"
#include "io/inmem_buffer.h"

class TVexaBase;
class TMy_Bitmap;
struct tag_DXF_LAYER;
struct tag_DXF_DATA;
struct tag_FVECTOR;

// Rows of the object type table the reader and writer act on.
enum Qd3dType : int {
  kQdNoObject = 0,
  kQdMetafile = 1,
  kQdContainer = 6,
  kQdPoint = 9,
  kQdLine = 10,
  kQdPolyLine = 11,
  kQdTriangle = 12,
  kQdPolygon = 13,
  kQdBox = 16,
  kQdMesh = 19,
  kQdTriMesh = 22,
  kQdAttributeArray = 23,
  kQdEllipse = 24,
  kQdNURBPatch = 28,
  kQdEllipsoid = 29,
  kQdCaps = 30,
  kQdCylinder = 31,
  kQdDisk = 32,
  kQdCone = 33,
  kQdMarker = 35,
  kQdDiffuseColor = 36,
  kQdSpecularColor = 37,
  kQdSpecularControl = 38,
  kQdTransparencyColor = 39,
  kQdSurfaceUV = 40,
  kQdNormal = 43,
  kQdAmbientCoefficient = 44,
  kQdHighlightState = 45,
  kQdAttributeSet = 46,
  kQdFaceCapAttributeSet = 49,
  kQdGeometryAttributeSetList = 50,
  kQdFaceAttributeSetList = 51,
  kQdVertexAttributeSetList = 52,
  kQdBackfacingStyle = 53,
  kQdDisplayGroup = 82,
  kQdBeginGroup = 88,
  kQdEndGroup = 89,
  kQdTextureShader = 95,
  kQdPixmapTexture = 96,
  kQdRows = 104,
};

// The name (text form) and code (binary form) of each row.
struct Qd3dRow {
  const char* name;
  const char* code;
};
extern const Qd3dRow kQd3dTable[kQdRows];

// A geometry's material as read; merged with its equals before layers are made.
struct tag_QD3D_MATERIAL {
  int merged = -1;     // the material it was merged into
  int32_t group = 0;   // display group number when made
  float ambient = 0, diffuse[3] = {}, specular[3] = {}, specularControl = 0, transparency[3] = {1, 1, 1};
  int32_t highlight = 0;
  int texture = 0;     // the embedded picture (uv_image_N) its texture shader holds; 0 none
  std::string label;   // the label of its geometry's container ("wall:"), or empty
};

struct tag_QD3D_PIXMAPTEXTURE {
  int32_t width = 0, height = 0, rowBytes = 0, pixelSize = 0, pixelType = 0, bitOrder = 0, byteOrder = 0;
};

// One object as read, in reading order.
struct tag_QD3D_NODE {
  int parent = -1;
  int geometry = -1;  // a container's first object when it is a geometry
  int type = 0;
  bool awaitingOpen = true, open = true;
  float params[16] = {};
  int32_t topCap = 0, bottomCap = 0;
  float point[3] = {};
  int64_t vertexCount = 0;
  std::vector<float> xyz;
  // Mesh.
  int64_t faceCount = 0, contourCount = 0;
  std::vector<std::vector<int32_t>> lists;
  int64_t listAt = -1;
  // TriMesh.
  int64_t triangleCount = 0, edgeCount = 0;
  int section = 0;
  std::vector<int32_t> triangles;
  int material = -1;
  tag_QD3D_PIXMAPTEXTURE pixmap;
  // A geometry's texture coordinates as the file gives them, one (u, v) per
  // point; for a SurfaceUV or an AttributeArray, the geometry they belong to.
  std::vector<float> uv;
  int uvOwner = -1;
  std::string label;  // the label the object followed ("wall:"), or empty
};

class TRw3dmf {
public:
  explicit TRw3dmf(TVexaBase* core) : vexa_(core) {}
  ~TRw3dmf();
  TRw3dmf(const TRw3dmf&) = delete;
  TRw3dmf& operator=(const TRw3dmf&) = delete;

  int Is_It_3DMF(uint64_t stream);
  void Read_3DMF_File(const char* path);
  void Write_3DMF_File(const char* path, tag_DXF_DATA* firstChunk);

  // Deepest nesting of objects a file may have.
  static constexpr int kMaxDepth = 10000;

private:
  struct Writer;
  friend struct Writer;

  // ---- reading: tree ------------------------------------------------------------------
  void Do_qd3dSetup();
  void Do_qd3dCleanup();
  int Recognise(const char* word, int rows);
  int Check_If_Node(int row);
  bool Pop_Node();
  // The title of a refusal; a read tells only its first (failed_).
  static constexpr char kReadTitle[] = "Read 3D Metafile";
  bool CountFits(int64_t count, int64_t perItem);
  bool Alloc_verts(tag_QD3D_NODE& n, int64_t count);
  tag_QD3D_NODE* Current() { return current_ >= 0 ? &nodes_[size_t(current_)] : nullptr; }
  tag_QD3D_MATERIAL* MaterialOf(const tag_QD3D_NODE& n) {
    return n.material >= 0 ? &materials_[size_t(n.material)] : nullptr;
  }

  // Text form.
  void Read_3DMF_ASCII();
  bool Next_Line();
  const char* GetParseToken();
  bool Skip_Object();
  void Field(const char* word);
  void Field_Mesh(tag_QD3D_NODE& n, const char* word);
  void Field_TriMesh(tag_QD3D_NODE& n, const char* word);
  void Get_InlineImage(tag_QD3D_NODE& n);
  // Pictures and texture coordinates, both forms.
  int Uv_Owner(int node) const;
  void Add_Texel(int owner, float value);
  bool Pixmap_Sound(const tag_QD3D_PIXMAPTEXTURE& p, int64_t bytesLeft) const;
  void Make_Picture(const tag_QD3D_PIXMAPTEXTURE& p, const uint8_t* bytes, int64_t count);
  void Bind_Texture(int pixmapNode, int image);

  // Binary form.
  struct Header {
    uint32_t type = 0;
    int64_t size = 0;
    int64_t start = 0;  // where its data begins
    int row = 0;
  };
  void Read_3DMF_Binary();
  bool ReadQd3d_Header(Header* h);
  void Read_cntr_Object(const Header& container);
  void Read_Object(const Header& h, tag_QD3D_NODE* n, int containerGeometry);
  TByteReader Numbers() const;              // from at_, in the file's byte order
  bool HoldsWords(int64_t count);           // false, with a message, past the file's end
  bool Read_floats(float* out, int64_t count);
  bool Read_int32s(int32_t* out, int64_t count);
  void Read_Mesh(tag_QD3D_NODE& n, const Header& h);
  void Read_TriMesh(tag_QD3D_NODE& n, const Header& h);
  void Read_AttributeArray(tag_QD3D_NODE& n, const Header& h);
  void Read_PixmapTexture(tag_QD3D_NODE& n, const Header& h);
  int64_t BytesLeft() const { return size_ - at_; }
  // What the text file holds from the start of the line being read on.
  int64_t TextLeft() const { return size_ - lineStart_; }

  // ---- building the model -----------------------------------------------------------
  void Examine_Materials();
  void Create_Layers_Meshes();
  tag_DXF_DATA* New_Chunk(tag_DXF_LAYER* layer);
  void Do_Polygons(int material, tag_DXF_LAYER* layer);
  void Do_Lines(int material, tag_DXF_LAYER* layer);
  void Do_Points(int material, tag_DXF_LAYER* layer);
  void Do_Box(const tag_QD3D_NODE& n, tag_DXF_DATA* c);
  void Do_Cone(const tag_QD3D_NODE& n, tag_DXF_DATA* c);
  void Do_Cylinder(const tag_QD3D_NODE& n, tag_DXF_DATA* c);
  void Do_Disk(const tag_QD3D_NODE& n, tag_DXF_DATA* c);
  void Do_Ellipse(const tag_QD3D_NODE& n, tag_DXF_DATA* c);
  void Do_Ellipsoid(const tag_QD3D_NODE& n, tag_DXF_DATA* c);
  void Do_Mesh(const tag_QD3D_NODE& n, tag_DXF_DATA* c, const char* layerName);
  void Do_TriMesh(const tag_QD3D_NODE& n, tag_DXF_DATA* c);
  void Set_Texel(const tag_QD3D_NODE& g, int64_t i, tag_FVECTOR* p);
  void Clear_Texel_Marks(tag_DXF_DATA* c);
  bool Size_Chunk(tag_DXF_DATA* c, int64_t vertices, int64_t edges, int64_t faces);
  static void Fill_Primitive_Matrix(const tag_QD3D_NODE& n, double m[4][4]);
  void Adjust_Primitive_Vertices(tag_DXF_DATA* c, const double m[4][4]);
  void Place_Primitive(const tag_QD3D_NODE& n, tag_DXF_DATA* c);
  void Flip_Primitive_Connects(tag_DXF_DATA* c);
  void Convert_Axes();

  TVexaBase* vexa_;
  tag_INMEM_BUFFER inBuf_{};
  bool binary_ = false, littleEndian_ = false;

  // One read's state.
  const uint8_t* data_ = nullptr;
  int64_t size_ = 0, at_ = 0, lineStart_ = 0;
  int rows_ = 0;
  std::vector<tag_QD3D_NODE> nodes_;
  std::vector<int> stack_;
  std::vector<tag_QD3D_MATERIAL> materials_;
  std::vector<std::vector<const tag_QD3D_NODE*>> byMaterial_;
  std::vector<tag_DXF_DATA*> made_;  // chunks of this read, for the axis conversion
  int current_ = -1;
  bool awaitingOpen_ = false, open_ = false, leaf_ = false, inFields_ = false;
  std::string label_;  // a label read, for the object that follows
  int64_t fieldIndex_ = 0, fieldCount_ = 0;
  int32_t displayGroup_ = 0;
  int embeddedImages_ = 0;
  int groupTexture_ = 0;    // the picture a texture shader gave the geometries after it in its group
  std::vector<int> groupTextures_;  // the pictures of the groups around the current one
  int unreadGeometry_ = 0;  // a geometry row found that no builder reads
  int droppedFaces_ = 0;
  bool failed_ = false;     // a message was shown for this read
  // Text tokenizer.
  std::string line_;
  size_t linePos_ = 0;
  std::vector<std::string> words_;
  size_t wordAt_ = 0;
  // Progress of the text form: reported each time the line count passes the threshold.
  int64_t lineCount_ = 0, progressStep_ = 0, nextProgress_ = 0;
};

extern TRw3dmf* rw3dmf;
