// 3D Metafile reading: the object table, the content test, the read entry,
// the tree of objects both forms build, and the text form.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>

#include "app/vexabase.h"
#include "formats/kit/mesh_common.h"
#include "formats/scene/rw3dmf.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "io/io_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "ui/my_bitmap.h"

TRw3dmf* rw3dmf = nullptr;

// The row number is what the nodes keep as their type, so the order of the rows carries meaning:
// Is_Geometry takes every row from Point to Marker, and the constants checked below point at fixed
// places. The code column has four characters per code, with shorter ones padded by a blank, as in
// "box ".
constexpr Qd3dRow kQd3dTable[kQdRows] = {
    {"NoObject", ""},
    {"3DMetafile", "3DMF"}, {"TableOfContents", "toc "}, {"Reference", "rfrn"}, {"ExternalReference", "rfex"},
    {"Type", "type"}, {"Container", "cntr"}, {"CString", "strc"}, {"Unicode", "uncd"}, {"Point", "pnt "},
    {"Line", "line"}, {"PolyLine", "plyl"}, {"Triangle", "trng"}, {"Polygon", "plyg"},
    {"GeneralPolygon", "gpgn"}, {"GeneralPolygonHint", "gplh"}, {"Box", "box "}, {"TriGrid", "trig"},
    {"Polyhedron", "plhd"}, {"Mesh", "mesh"}, {"MeshCorners", "crnr"}, {"MeshEdges", "edge"},
    {"TriMesh", "tmsh"}, {"AttributeArray", "atar"}, {"Ellipse", "elps"}, {"NURBCurve", "nrbc"},
    {"NURBCurve2D", "nb2c"}, {"TrimLoop", "trml"}, {"NURBPatch", "nrbp"}, {"Ellipsoid", "elpd"},
    {"Caps", "caps"}, {"Cylinder", "cyln"}, {"Disk", "disk"}, {"Cone", "cone"}, {"Torus", "tors"},
    {"Marker", "mrkr"}, {"DiffuseColor", "kdif"}, {"SpecularColor", "kspc"}, {"SpecularControl", "cspc"},
    {"TransparencyColor", "kxpr"}, {"SurfaceUV", "sruv"}, {"ShadingUV", "shuv"}, {"SurfaceTangent", "srtn"},
    {"Normal", "nrml"}, {"AmbientCoefficient", "camb"}, {"HighlightState", "hlst"}, {"AttributeSet", "attr"},
    {"TopCapAttributeSet", "tcas"}, {"BottomCapAttributeSet", "bcas"}, {"FaceCapAttributeSet", "fcas"},
    {"GeometryAttributeSetList", "gasl"}, {"FaceAttributeSetList", "fasl"}, {"VertexAttributeSetList", "vasl"},
    {"BackfacingStyle", "bckf"}, {"InterpolationStyle", "intp"}, {"FillStyle", "fist"},
    {"HighlightStyle", "high"}, {"SubdivisionStyle", "sbdv"}, {"OrientationStyle", "ornt"},
    {"ReceiveShadowsStyle", "rcsh"}, {"PickIDStyle", "pkid"}, {"PickPartsStyle", "pkpt"}, {"Translate", "trns"},
    {"Scale", "scal"}, {"Matrix", "mtrx"}, {"Rotate", "rott"}, {"RotateAboutPoint", "rtap"},
    {"RotateAboutAxis", "rtaa"}, {"Quaternion", "qtrn"}, {"ShaderTransform", "sdxf"},
    {"ShaderUVTransform", "sduv"}, {"LightData", "lght"}, {"AmbientLight", "ambn"},
    {"DirectionalLight", "drct"}, {"PointLight", "pntl"}, {"SpotLight", "spot"}, {"CameraPlacement", "cmpl"},
    {"CameraRange", "cmrg"}, {"CameraViewPort", "cmvp"}, {"OrthographicCamera", "orth"},
    {"ViewPlaneCamera", "vwpl"}, {"ViewAngleAspectCamera", "vana"}, {"DisplayGroup", "dspg"},
    {"OrderedDisplayGroup", "ordg"}, {"LightGroup", "lghg"}, {"IOProxyDisplayGroup", "iopx"},
    {"InfoGroup", "info"}, {"Group", "grup"}, {"BeginGroup", "bgng"}, {"EndGroup", "endg"},
    {"DisplayGroupState", "dgst"}, {"WireFrame", "wrfr"}, {"InteractiveRenderer", "ctwn"},
    {"GenericRenderer", "gnrr"}, {"Shader", "shdr"}, {"TextureShader", "txsu"}, {"PixmapTexture", "txpm"},
    {"ViewHints", "vwhn"}, {"ImageMask", "immk"}, {"ImageDimensions", "imdm"}, {"ImageClearColor", "imcc"},
    {"UnknownText", "uktx"}, {"UnknownBinary", "ukbn"}, {"Andro:Identity", ""},
};

namespace {

// Usable at compile time, which the static_assert below needs. The loop stops at the first
// difference or at the end of a, so "Box" against "Boxes" ends on a terminator against "e" and is
// not the same.
constexpr bool Same(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}
// The named rows must be where the table has them.
static_assert(Same(kQd3dTable[kQdContainer].name, "Container") && Same(kQd3dTable[kQdPoint].name, "Point") &&
              Same(kQd3dTable[kQdBox].name, "Box") && Same(kQd3dTable[kQdMesh].name, "Mesh") &&
              Same(kQd3dTable[kQdTriMesh].name, "TriMesh") && Same(kQd3dTable[kQdEllipse].name, "Ellipse") &&
              Same(kQd3dTable[kQdNURBPatch].name, "NURBPatch") && Same(kQd3dTable[kQdEllipsoid].name, "Ellipsoid") &&
              Same(kQd3dTable[kQdCone].name, "Cone") && Same(kQd3dTable[kQdMarker].name, "Marker") &&
              Same(kQd3dTable[kQdDiffuseColor].name, "DiffuseColor") &&
              Same(kQd3dTable[kQdTransparencyColor].name, "TransparencyColor") &&
              Same(kQd3dTable[kQdSurfaceUV].name, "SurfaceUV") && Same(kQd3dTable[kQdNormal].name, "Normal") &&
              Same(kQd3dTable[kQdAmbientCoefficient].name, "AmbientCoefficient") &&
              Same(kQd3dTable[kQdHighlightState].name, "HighlightState") &&
              Same(kQd3dTable[kQdAttributeSet].name, "AttributeSet") &&
              Same(kQd3dTable[kQdFaceCapAttributeSet].name, "FaceCapAttributeSet") &&
              Same(kQd3dTable[kQdVertexAttributeSetList].name, "VertexAttributeSetList") &&
              Same(kQd3dTable[kQdBackfacingStyle].name, "BackfacingStyle") &&
              Same(kQd3dTable[kQdDisplayGroup].name, "DisplayGroup") &&
              Same(kQd3dTable[kQdBeginGroup].name, "BeginGroup") && Same(kQd3dTable[kQdEndGroup].name, "EndGroup") &&
              Same(kQd3dTable[kQdTextureShader].name, "TextureShader") &&
              Same(kQd3dTable[kQdPixmapTexture].name, "PixmapTexture") &&
              Same(kQd3dTable[kQdAttributeArray].name, "AttributeArray") &&
              Same(kQd3dTable[kQdRows - 1].name, "Andro:Identity"));

// The range also takes in MeshCorners, AttributeArray and Caps. They do not displace a geometry
// that stands before them, because Check_If_Node records just the first object of a container.
bool Is_Geometry(int row) { return row >= kQdPoint && row <= kQdMarker; }
// Objects whose words are fields, not the names of objects inside them.
bool Is_Leaf(int row) {
  // Inside these four the text reader looks words up as object names; inside all other objects a
  // word goes straight to Field, even if it spells a name from the table.
  return !(row == kQdContainer || row == kQdBeginGroup || row == kQdGeometryAttributeSetList ||
           row == kQdFaceAttributeSetList);
}
bool Is_Attribute(int row) {
  // The attributes whose values Field writes into a material. Normal and SurfaceUV belong to
  // points and are left out.
  return row == kQdDiffuseColor || row == kQdSpecularColor || row == kQdTransparencyColor ||
         row == kQdSpecularControl || row == kQdAmbientCoefficient || row == kQdHighlightState;
}
// The text spells out the limit that Check_If_Node and Skip_Object test as kMaxDepth, so the
// number and the constant have to change together.
const char kTooDeep[] = "The 3D Metafile nests its objects more than 10000 deep.\nNothing was read.";

// A word that can name an object: not a label ("name:"), a reference
// ("name>"), a number or a quoted text.
bool Is_Object_Name(const char* w) {
  const size_t n = std::strlen(w);
  // Must come before w[n - 1], which would read in front of an empty word.
  if (n == 0) return false;
  const char first = w[0], last = w[n - 1];
  return ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')) && last != ':' && last != '>';
}
// A word without leading digits gives 0 and one too large for 64 bits gives the nearest limit, so
// callers check the range of what comes back.
int64_t Integer(const char* w) { return std::strtoll(w, nullptr, 10); }
float Real(const char* w) {
  const double d = my_atof_d(w);
  // NaN, infinity and anything beyond about the largest float become 0, because converting a
  // double outside the range of float is undefined.
  if (my_is_double_nan_or_infinite(d) || d > 3.4e38 || d < -3.4e38) return 0.0f;
  return float(d);
}
// Gives the position in kWords, or 4 for an unknown word. Pixmap_Sound accepts 1 to 3, so both
// RGB8 and unknown words lead to no picture.
int Pixel_Type(const char* w) {
  static const char* kWords[] = {"RGB8", "RGB16", "RGB24", "RGB32"};
  for (int k = 0; k < 4; ++k)
    if (my_stricmp(w, kWords[k]) == 0) return k;
  return 4;
}
// The answer 2 stands for an unknown word; Pixmap_Sound turns it away because it asks for an order
// of at most 1.
int Order(const char* w) {
  if (my_stricmp(w, "BigEndian") == 0) return 0;
  if (my_stricmp(w, "LittleEndian") == 0) return 1;
  return 2;
}
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

TRw3dmf::~TRw3dmf() = default;

// ---- content test ----------------------------------------------------------------------

int TRw3dmf::Is_It_3DMF(uint64_t stream) {
  // Besides answering 1 or 0, the test records the form it found in binary_ and littleEndian_. On
  // a 0 both flags keep their earlier values.
  TVexaBase& v = *vexa_;
  if (!stream) return 0;
  v.Io().MyFileRewind(stream, nullptr);
  // The first line that is not empty decides; a text file may open with blank lines.
  char head[4096];
  const int64_t got = v.Io().MyFileRead(stream, head, sizeof head, nullptr);
  // Rewound again so that whoever reads next starts at the first byte, whatever the answer is.
  v.Io().MyFileRewind(stream, nullptr);
  int64_t at = 0;
  while (at < got && (head[at] == '\r' || head[at] == '\n')) ++at;
  // Also covers a read that returned nothing or failed with a negative count, and a file whose
  // first 4096 bytes are all line breaks.
  if (at >= got) return 0;
  const char* line = head + at;
  // The lengths are tested before memcmp so that a very short file is not compared past the bytes
  // that were read.
  const int64_t left = got - at;
  if (left >= 10 && std::memcmp(line, "3DMetafile", 10) == 0) {
    binary_ = littleEndian_ = false;
    return 1;
  }
  if (left >= 4 && (std::memcmp(line, "3DMF", 4) == 0 || std::memcmp(line, "FMD3", 4) == 0)) {
    binary_ = true;
    // "FMD3" is "3DMF" with its four bytes reversed, which is how the code looks when the file was
    // written with the low byte first.
    littleEndian_ = line[0] == 'F';
    return 1;
  }
  return 0;
}

// ---- read entry ------------------------------------------------------------------------

void TRw3dmf::Read_3DMF_File(const char* path) {
  TVexaBase& v = *vexa_;
  binary_ = littleEndian_ = false;
  progressStep_ = 0;  // no progress while the header line is read
  TReadScope file(v, path, &inBuf_);
  if (!file.Enter(kKind3dmf)) return;
  data_ = file.Bytes();
  size_ = file.Byte_Count();
  tag_OBJECT_DATA* m = v.currentModel;
  // Remembers the end of the layer list before anything is added, so that a failed read can be
  // undone back to this point. Without a lastLayer the list is walked from its start; null means
  // the model had no layers.
  tag_DXF_LAYER* lastKept = m->lastLayer;
  if (!lastKept)
    for (lastKept = m->firstLayer; lastKept && lastKept->next; lastKept = lastKept->next) {
    }
  // Has to follow Enter, since the number of usable rows depends on binary_.
  Do_qd3dSetup();
  try {
    if (binary_) {
      Read_3DMF_Binary();
    } else {
      // The header line: "3DMetafile", "(", two version numbers and one more word.
      at_ = 0;
      const char* w[5] = {};
      int n = 0;
      // GetParseToken returns a pointer into words_, which the next line overwrites. The header
      // may be spread over several lines, so its words are copied, and w points into the copies.
      std::string kept[5];
      for (; n < 5; ++n) {
        const char* t = GetParseToken();
        if (!t) break;
        kept[n] = t;
        w[n] = kept[n].c_str();
      }
      // A file that ends before five words is refused too. Read_3DMF_ASCII starts again at byte 0,
      // so the header is then read a second time as an ordinary object.
      if (n == 5 && std::strcmp(w[0], "3DMetafile") == 0 && std::strcmp(w[1], "(") == 0)
        Read_3DMF_ASCII();
      else
        Refuse_Read_Once(*vexa_, failed_,
                         "The file's first line is not a 3D Metafile header.\nNothing was read.", kReadTitle);
    }
    // A material is added for each geometry found first in a container, so an empty materials_
    // means there is nothing to build layers from.
    if (!v.errorCount && !nodes_.empty() && !materials_.empty()) {
      Examine_Materials();
      Create_Layers_Meshes();
    }
  } catch (const std::bad_alloc&) {
    // Counting the error sends the code below into the branch that discards the layers made so
    // far, so running out of memory ends like any other failed read.
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64("3D Metafile", uint64_t(size_));
  }
  file.Close();
  // The bytes came from the file scope just closed, so the pointer is dropped with it.
  data_ = nullptr;
  Mesh_InMsg(v, ".");
  // Both values are copied out because Do_qd3dCleanup sets the members to zero before the messages
  // are shown.
  const int unread = unreadGeometry_;
  const int dropped = droppedFaces_;
  // Stays true when no layers were made at all; a single layer with a point is enough to make it
  // false. This must run before the cleanup empties made_.
  bool madeNothing = true;
  for (const tag_DXF_DATA* c : made_) madeNothing = madeNothing && c->vertexCount == 0;
  if (!v.errorCount) Convert_Axes();
  Do_qd3dCleanup();
  if (v.errorCount) {
    Mesh_Discard_Failed_Read(v, lastKept);
    return;
  }
  // Layers whose geometry all came to nothing (a mesh cut off before its
  // faces) would outlive the refusal of the file.
  if (madeNothing && (lastKept ? lastKept->next : m->firstLayer)) Mesh_Discard_Failed_Read(v, lastKept);
  // Holds a row of kQd3dTable, with 0 for none, so it serves both as the condition and as the
  // index of the name shown.
  if (unread) {
    char text[300];
    my_sprintf(text, sizeof text,
               madeNothing ? "This 3D Metafile holds only geometry that is not read here (%s).\nNothing was read."
                           : "This 3D Metafile holds geometry that is not read here (%s); it was left out.",
               kQd3dTable[unread].name);
    v.aka_MessageBox(text, "Read 3D Metafile", MB_ICONWARNING);
  }
  if (dropped) {
    char text[200];
    my_sprintf(text, sizeof text, "%d faces name points that are not there; they were left out.", dropped);
    v.aka_MessageBox(text, "Read 3D Metafile", MB_ICONWARNING);
  }
}

// ---- the tree ----------------------------------------------------------------------------

void TRw3dmf::Do_qd3dSetup() {
  // Room for ordinary nesting without moving the stack; deeper files still make it grow, up to
  // kMaxDepth.
  stack_.reserve(2000);
  // In the binary form the last row, Andro:Identity, is cut off: Recognise answers 0 for a row at
  // or above this limit.
  rows_ = binary_ ? kQdRows - 1 : kQdRows;
}

// Puts the reading state back to its start so that the same object can read another file. It runs
// after good and failed reads alike, and anything wanted from these members has to be copied
// before the call.
void TRw3dmf::Do_qd3dCleanup() {
  nodes_.clear();
  // clear alone would keep the memory of the node array, which can be large.
  nodes_.shrink_to_fit();
  stack_.clear();
  materials_.clear();
  byMaterial_.clear();
  made_.clear();
  current_ = -1;
  awaitingOpen_ = open_ = leaf_ = inFields_ = false;
  fieldIndex_ = fieldCount_ = 0;
  displayGroup_ = 0;
  embeddedImages_ = 0;
  groupTexture_ = 0;
  groupTextures_.clear();
  unreadGeometry_ = 0;
  droppedFaces_ = 0;
  failed_ = false;
  at_ = 0;
  line_.clear();
  words_.clear();
  wordAt_ = 0;
}

namespace {
// Each word of the text form and each binary header is looked up: hashed
// once, not compared with every row. The first row of a name or code wins.
using RowIndex = std::unordered_map<std::string_view, int>;
// The keys are views of the literals in kQd3dTable, so no text is copied and they stay valid for
// the whole run. Row 0 is skipped, which leaves 0 free to mean "not found" in Recognise.
RowIndex Index_Rows(bool codes) {
  RowIndex index;
  for (int r = 1; r < kQdRows; ++r) index.emplace(codes ? kQd3dTable[r].code : kQd3dTable[r].name, r);
  return index;
}
}  // namespace

int TRw3dmf::Recognise(const char* word, int rows) {
  // Both indexes are built once, at the first call, and shared by later reads.
  static const RowIndex byName = Index_Rows(false), byCode = Index_Rows(true);
  const RowIndex& index = binary_ ? byCode : byName;
  // The match is exact, including case: in the text form "Box" is found and "box" is not.
  const auto it = index.find(word);
  return it != index.end() && it->second < rows ? it->second : 0;
}

// Adds a node for the table row as a child of the current object, makes it current and sets up the
// counters that Field works with. Returns its index, or -1 when the row is 0, an error has been
// counted or the nesting is too deep.
int TRw3dmf::Check_If_Node(int row) {
  TVexaBase& v = *vexa_;
  if (row <= 0 || v.errorCount) return -1;
  // Nesting comes from the file: bounded so a hostile file cannot exhaust memory.
  if (stack_.size() >= size_t(kMaxDepth)) {
    Refuse_Read_Once(*vexa_, failed_, kTooDeep, kReadTitle);
    return -1;
  }
  // These members mirror the state of the current node. The object now waits for its "(", and
  // until that comes Pop_Node refuses to close it.
  awaitingOpen_ = open_ = true;
  inFields_ = false;
  const int parent = current_;
  // An object at the top level pushes nothing, so an empty stack tells Pop_Node that the object
  // being closed has no parent.
  if (parent >= 0) stack_.push_back(parent);
  const int self = int(nodes_.size());
  nodes_.emplace_back();
  // Taken after emplace_back, which may move the whole array. For the same reason nodes refer to
  // one another by index and not by pointer.
  tag_QD3D_NODE& n = nodes_.back();
  n.parent = parent;
  n.type = row;
  n.label = std::move(label_);
  // A moved-from string may still hold text; clearing it keeps the label from passing to the next
  // object as well.
  label_.clear();
  current_ = self;
  fieldIndex_ = 0;
  float* p = n.params;
  // Presets for values the file leaves out. Positions 0, 4 and 8 are the ones of three unit
  // vectors, (1,0,0), (0,1,0) and (0,0,1). Field overwrites from the front, so an object that
  // stops early keeps the rest.
  auto box = [&] {
    p[0] = 1, p[4] = 1, p[8] = 1;
    p[13] = 1, p[15] = 1;
  };
  switch (row) {
    case kQdPoint: fieldCount_ = 3; break;
    case kQdLine: case kQdPolyLine: case kQdTriangle: case kQdPolygon: case kQdMesh:
      // At -1 the first word is not yet stored as a plain coordinate: PolyLine, Polygon and Mesh
      // read it as their point count, while Line and Triangle use that moment to make room for
      // their points.
      fieldCount_ = 1, fieldIndex_ = -1;
      break;
    // The six counts that open a TriMesh are numbered -6 to -1, so index 0 is the first number
    // after them.
    case kQdTriMesh: fieldCount_ = 1, fieldIndex_ = -6; break;
    case kQdBox: fieldCount_ = 12, box(); break;
    // Ellipse and Disk store their values three places further on, so their presets are shifted
    // too: field 0 lands in p[3], and the thirteenth Disk field in p[15].
    case kQdEllipse: fieldCount_ = 11, p[3] = 2, p[7] = 1, p[13] = 1; break;
    case kQdDisk: fieldCount_ = 13, p[3] = 1, p[7] = 1, p[13] = 1, p[15] = 1; break;
    case kQdCone: case kQdCylinder: case kQdEllipsoid: fieldCount_ = 16, box(); break;
    case kQdCaps: case kQdDiffuseColor: case kQdSpecularColor: case kQdTransparencyColor: fieldCount_ = 3; break;
    case kQdSpecularControl: case kQdAmbientCoefficient: case kQdHighlightState: fieldCount_ = 1; break;
    case kQdPixmapTexture: fieldCount_ = 7; break;
    case kQdSurfaceUV: fieldCount_ = 2; break;
    case kQdAttributeArray: fieldCount_ = 5; break;
    case kQdDisplayGroup:
      if (parent >= 0 && nodes_[size_t(parent)].type == kQdBeginGroup) {
        // The number grows with every group opened inside a BeginGroup and is never reused within
        // a read; the materials below carry it as their group.
        ++displayGroup_;
        // A shader in a group reaches the end of that group.
        groupTextures_.push_back(groupTexture_);
      }
      break;
    case kQdEndGroup:
      // An EndGroup without a matching group finds the stack empty and changes nothing.
      if (!groupTextures_.empty()) {
        groupTexture_ = groupTextures_.back();
        groupTextures_.pop_back();
      }
      break;
    default: break;
  }
  auto isContainer = [&](int i) { return i >= 0 && nodes_[size_t(i)].type == kQdContainer; };
  // Nodes are stored in the order they are met, so the first child of node i can stand nowhere but
  // at i + 1. If the node there has another parent, i has no children.
  auto firstIs = [&](int i, int type) {
    return size_t(i) + 1 < nodes_.size() && nodes_[size_t(i) + 1].parent == i && nodes_[size_t(i) + 1].type == type;
  };
  // A geometry counts when it is the first object in its container, for example Container at 7 and
  // Mesh at 8. It gets a material of its own, started with the group, texture and label that hold
  // at this moment.
  if (Is_Geometry(row) && isContainer(parent) && parent == self - 1) {
    nodes_[size_t(parent)].geometry = self;
    tag_QD3D_MATERIAL mat;
    mat.group = displayGroup_;
    mat.texture = groupTexture_;
    mat.label = nodes_[size_t(parent)].label;
    n.material = int(materials_.size());
    materials_.push_back(mat);
  }
  // Finds the geometry an attribute colours. With 0 Container, 1 Mesh, 2 Container, 3 AttributeSet
  // and 4 DiffuseColor, node 4 climbs from 2 to 0 and takes the material of node 1. A face cap's
  // set lies one container deeper. Attributes in a vertex or face list reach no geometry here, so
  // they do not colour the whole object.
  if (Is_Attribute(row) && isContainer(parent) && firstIs(parent, kQdAttributeSet)) {
    const int up = nodes_[size_t(parent)].parent;
    int geometry = -1;
    if (isContainer(up) && nodes_[size_t(up)].geometry >= 0) {
      geometry = nodes_[size_t(up)].geometry;
    } else if (isContainer(up) && firstIs(up, kQdFaceCapAttributeSet)) {
      const int top = nodes_[size_t(up)].parent;
      if (isContainer(top)) geometry = nodes_[size_t(top)].geometry;
    }
    if (geometry >= 0) n.material = nodes_[size_t(geometry)].material;
  }
  // Looked up once, before the values arrive, so that Add_Texel need not climb the tree for every
  // number.
  if (row == kQdSurfaceUV || row == kQdAttributeArray) n.uvOwner = Uv_Owner(self);
  leaf_ = Is_Leaf(row);
  return self;
}

// The geometry whose points a texture coordinate belongs to: a SurfaceUV
// stands in an attribute set's container, listed in the container that opens
// with a VertexAttributeSetList beside the geometry; a TriMesh's
// AttributeArray stands in the geometry's own container.
int TRw3dmf::Uv_Owner(int node) const {
  auto container = [&](int i) { return i >= 0 && nodes_[size_t(i)].type == kQdContainer; };
  auto opensWith = [&](int i, int type) {
    return container(i) && size_t(i) + 1 < nodes_.size() && nodes_[size_t(i) + 1].parent == i &&
           nodes_[size_t(i) + 1].type == type;
  };
  // Example for the SurfaceUV path: 0 Container, 1 Mesh, 2 Container, 3 VertexAttributeSetList, 4
  // Container, 5 AttributeSet, 6 SurfaceUV. From 6 the way goes over 4 and 2 to 0, whose geometry
  // is 1.
  const tag_QD3D_NODE& n = nodes_[size_t(node)];
  int geometry = -1;
  if (n.type == kQdAttributeArray) {
    if (container(n.parent)) geometry = nodes_[size_t(n.parent)].geometry;
    return geometry >= 0 && nodes_[size_t(geometry)].type == kQdTriMesh ? geometry : -1;
  }
  if (!opensWith(n.parent, kQdAttributeSet)) return -1;
  const int list = nodes_[size_t(n.parent)].parent;
  if (!opensWith(list, kQdVertexAttributeSetList)) return -1;
  const int outer = nodes_[size_t(list)].parent;
  if (container(outer)) geometry = nodes_[size_t(outer)].geometry;
  if (geometry < 0) return -1;
  const int type = nodes_[size_t(geometry)].type;
  // For other geometries the answer is -1, and Add_Texel then drops the values.
  return type == kQdMesh || type == kQdTriangle || type == kQdPolygon ? geometry : -1;
}

// One value more of the owner's coordinates, never more than its points take.
void TRw3dmf::Add_Texel(int owner, float value) {
  if (owner < 0) return;
  tag_QD3D_NODE& g = nodes_[size_t(owner)];
  // Two values for each point. The limit relies on vertexCount being set already, which holds
  // because the geometry stands before its attributes in the container.
  if (int64_t(g.uv.size()) < 2 * g.vertexCount) g.uv.push_back(value);
}

// A texture shader inside a material's attribute set belongs to that
// material's geometry; anywhere else it textures the geometries after it.
void TRw3dmf::Bind_Texture(int pixmapNode, int image) {
  auto container = [&](int i) { return i >= 0 && nodes_[size_t(i)].type == kQdContainer; };
  // The way up is the same as for a colour, with one container more: the picture's container, the
  // one that opens with an AttributeSet, then the one that holds the geometry.
  const int shader = nodes_[size_t(pixmapNode)].parent;
  const int set = container(shader) ? nodes_[size_t(shader)].parent : -1;
  const bool inMaterial = container(set) && size_t(set) + 1 < nodes_.size() &&
                          nodes_[size_t(set) + 1].parent == set && nodes_[size_t(set) + 1].type == kQdAttributeSet;
  const int outer = inMaterial ? nodes_[size_t(set)].parent : -1;
  const int geometry = container(outer) ? nodes_[size_t(outer)].geometry : -1;
  if (geometry >= 0 && nodes_[size_t(geometry)].material >= 0)
    materials_[size_t(nodes_[size_t(geometry)].material)].texture = image;
  else
    groupTexture_ = image;
}

// Closes the current object and brings the mirrored flags back to those of its parent. False means
// the file was refused and reading has to stop.
bool TRw3dmf::Pop_Node() {
  if (awaitingOpen_ || !open_ || current_ < 0) {
    Refuse_Read_Once(*vexa_, failed_,
                     "A 3D Metafile object is closed that was never opened.\nNothing was read.", kReadTitle);
    return false;
  }
  nodes_[size_t(current_)].open = false;
  open_ = leaf_ = inFields_ = false;
  // A top-level object was closed; with current_ at -1 the next name starts a new tree.
  if (stack_.empty()) {
    current_ = -1;
    return true;
  }
  current_ = stack_.back();
  stack_.pop_back();
  // The parent's own state was kept in its node while the child was read. Without restoring it,
  // the parent's remaining words and its ")" would be judged by the child's flags.
  const tag_QD3D_NODE& n = nodes_[size_t(current_)];
  awaitingOpen_ = n.awaitingOpen;
  open_ = n.open;
  leaf_ = Is_Leaf(n.type);
  inFields_ = !n.awaitingOpen && n.open;
  return true;
}

// A count read from the file must fit in what the file still holds, each item
// taking at least perItem bytes.
bool TRw3dmf::CountFits(int64_t count, int64_t perItem) {
  // Dividing avoids the overflow that count * perItem could cause. The added 1 allows for the last
  // item having no separator after it: with 5 bytes left, "0 0 0" still fits one point of 6 bytes,
  // as 6 / 6 is 1.
  if (count >= 0 && count <= (TextLeft() + 1) / std::max<int64_t>(perItem, 1)) return true;
  char text[200];
  my_sprintf(text, sizeof text, "A 3D Metafile object declares %lld items, more than the file holds.\nNothing was read.",
             (long long)count);
  Refuse_Read_Once(*vexa_, failed_, text, kReadTitle);
  return false;
}

// Callers bound a count taken from the file before this call, since three floats are allocated per
// point. The zeros remain where the file ends early. It also sets fieldCount_ to the number of
// coordinates to come.
bool TRw3dmf::Alloc_verts(tag_QD3D_NODE& n, int64_t count) {
  if (count < 2 || !n.xyz.empty()) {
    Refuse_Read_Once(*vexa_, failed_,
                     "A 3D Metafile geometry has fewer than two points or its points twice.\nNothing was read.",
                     kReadTitle);
    return false;
  }
  n.vertexCount = count;
  n.xyz.assign(size_t(3 * count), 0.0f);
  fieldCount_ = 3 * count;
  return true;
}

// ---- text form ---------------------------------------------------------------------------

bool TRw3dmf::Next_Line() {
  // False means the end of the file. True does not promise words: a blank line or a pure comment
  // leaves words_ empty, and GetParseToken goes on to the next line.
  if (at_ >= size_) return false;
  const char* text = reinterpret_cast<const char*>(data_);
  int64_t end = at_;
  while (end < size_ && text[end] != '\n' && text[end] != '\r') ++end;
  line_.assign(text + at_, size_t(end - at_));
  lineStart_ = at_;
  // With a progressStep_ of 0 nothing is reported, which keeps the header quiet.
  if (++lineCount_ > nextProgress_ && progressStep_ > 0) {
    nextProgress_ += progressStep_;
    Mesh_Progress_At(*vexa_, data_, size_, at_);
  }
  // CR, LF and CR LF each end one line; the pair is taken together.
  if (end < size_ && text[end] == '\r') ++end;
  if (end < size_ && text[end] == '\n') ++end;
  at_ = end;
  // Brackets are words of their own; "#" outside quotes starts a comment.
  words_.clear();
  wordAt_ = 0;
  size_t i = 0;
  while (i < line_.size() && (line_[i] == ' ' || line_[i] == '\t' || line_[i] == ',')) ++i;
  std::string word;
  bool quoted = false;
  auto flush = [&] {
    if (!word.empty()) words_.push_back(word), word.clear();
  };
  for (; i < line_.size(); ++i) {
    const char c = line_[i];
    // Quotes stay part of the word and protect just the "#". Blanks and brackets inside them still
    // split, so "a#b c" in quotes gives two words, the first with the opening quote and the second
    // with the closing one.
    if (c == '"') quoted = !quoted;
    // Brackets need no blanks around them: Box(1 becomes the three words Box, ( and 1.
    if (c == '(' || c == ')') {
      flush();
      words_.emplace_back(1, c);
    } else if (c == '#' && !quoted) {
      flush();
      break;
    } else if (c == ' ' || c == '\t') {
      flush();
    } else {
      word.push_back(c);
    }
  }
  flush();
  // A word that begins with "#" (inside quotes) still ends the line.
  for (size_t k = 0; k < words_.size(); ++k)
    if (words_[k][0] == '#') {
      words_.resize(k);
      break;
    }
  return true;
}

const char* TRw3dmf::GetParseToken() {
  // A loop, because several lines in a row may hold no words. The returned pointer is valid until
  // a later call loads another line.
  while (wordAt_ >= words_.size())
    if (!Next_Line()) return nullptr;
  return words_[wordAt_++].c_str();
}

void TRw3dmf::Read_3DMF_ASCII() {
  TVexaBase& v = *vexa_;
  // Back to the first byte, as reading the header has already moved on and left words behind.
  at_ = 0;
  words_.clear();
  wordAt_ = 0;
  // Progress every 1/400 of the file's bytes in lines, at least every 499 lines.
  lineCount_ = 0;
  progressStep_ = std::max<int64_t>(size_ / 400, 499);
  nextProgress_ = 99;
  bool unknownName = false;  // the word before was a name the table lacks
  for (const char* w; !v.errorCount && (w = GetParseToken());) {
    const bool open = w[0] == '(' && !w[1], close = w[0] == ')' && !w[1];
    // The memory of an unknown name lasts for one word, so a "(" is passed over just when it comes
    // directly after that name.
    const bool afterUnknown = unknownName;
    unknownName = false;
    // A label names the object that follows ("wall:"); a container's names its layer.
    const size_t length = std::strlen(w);
    // Inside a leaf a word ending in ":" is a field like any other, and a lone ":" is no label.
    // The text waits in label_ until Check_If_Node gives it to the next node.
    if (!leaf_ && length > 1 && w[length - 1] == ':') {
      label_.assign(w, length - 1);
      continue;
    }
    if (!open && !close && !leaf_) {
      if (const int row = Recognise(w, rows_)) {
        Check_If_Node(row);
        continue;
      }
      // No node is made for the name. If no "(" follows, the word has no further effect here
      // beyond being counted as a field of the open object.
      unknownName = Is_Object_Name(w);
    }
    if (open) {
      if (!awaitingOpen_ || !open_ || current_ < 0) {
        // Other writers use objects we have no row for: passed over whole.
        if (afterUnknown) {
          if (!Skip_Object()) break;
          continue;
        }
        Refuse_Read_Once(*vexa_, failed_, "A 3D Metafile \"(\" follows no object name.\nNothing was read.", kReadTitle);
        break;
      }
      // Cleared in the node as well as in the member, because Pop_Node restores the member from
      // the node when a child closes.
      nodes_[size_t(current_)].awaitingOpen = false;
      awaitingOpen_ = false;
      inFields_ = true;
    } else if (close) {
      if (!Pop_Node()) break;
    } else if (inFields_ && current_ >= 0) {
      Field(w);
    }
  }
}

// Skips the fields and the objects inside an object whose "(" was just read,
// up to its own ")"; false when it nests deeper than any object may.
bool TRw3dmf::Skip_Object() {
  // Starts at 1 for the "(" the caller has already taken. When the file ends first, the result is
  // still true and the caller's loop finds no more words.
  size_t depth = 1;
  for (const char* w; depth > 0 && !vexa_->errorCount && (w = GetParseToken());) {
    if (w[1]) continue;
    if (w[0] == '(') {
      // The skipped levels are added to the levels already open, so both share one limit although
      // no nodes are made here.
      if (stack_.size() + ++depth > size_t(kMaxDepth)) {
        Refuse_Read_Once(*vexa_, failed_, kTooDeep, kReadTitle);
        return false;
      }
    } else if (w[0] == ')') {
      --depth;
    }
  }
  return true;
}

// Stores one word in the current object, at the place fieldIndex_ names. One pair of counters is
// enough for all objects, because the leaves that use it never have child nodes.
void TRw3dmf::Field(const char* w) {
  tag_QD3D_NODE& n = nodes_[size_t(current_)];
  const int64_t i = fieldIndex_;
  switch (n.type) {
    case kQdBox: case kQdCone: case kQdCylinder: case kQdEllipsoid:
      if (i < fieldCount_) n.params[i] = Real(w);
      break;
    case kQdDisk: case kQdEllipse:
      // Shifted by three so that the values meet the presets from Check_If_Node; a Disk's last
      // field, 12, goes to p[15].
      if (i < fieldCount_) n.params[i + 3] = Real(w);
      break;
    case kQdPoint:
      if (i < 3) n.point[i] = Real(w);
      break;
    case kQdCaps:
      if (n.parent >= 0) {
        // Caps stands beside its geometry in the same container, so the flags are set on that
        // geometry. For "Top | Bottom" the words come one by one: both flags are set, and the "|"
        // matches nothing.
        const int g = nodes_[size_t(n.parent)].geometry;
        if (g >= 0 && (nodes_[size_t(g)].type == kQdCone || nodes_[size_t(g)].type == kQdCylinder)) {
          tag_QD3D_NODE& geometry = nodes_[size_t(g)];
          if (my_stricmp(w, "None") == 0) geometry.topCap = geometry.bottomCap = 0;
          if (my_stricmp(w, "Top") == 0) geometry.topCap = 1;
          if (my_stricmp(w, "Bottom") == 0) geometry.bottomCap = 1;
        }
      }
      break;
    case kQdDiffuseColor: case kQdSpecularColor: case kQdTransparencyColor:
      // An attribute that reached no geometry has no material, and its values are dropped.
      if (tag_QD3D_MATERIAL* m = MaterialOf(n); m && i < 3)
        (n.type == kQdDiffuseColor ? m->diffuse : n.type == kQdSpecularColor ? m->specular : m->transparency)[i] =
            Real(w);
      break;
    case kQdSpecularControl:
      if (tag_QD3D_MATERIAL* m = MaterialOf(n)) m->specularControl = Real(w);
      break;
    case kQdAmbientCoefficient:
      if (tag_QD3D_MATERIAL* m = MaterialOf(n)) m->ambient = Real(w);
      break;
    case kQdHighlightState:
      if (tag_QD3D_MATERIAL* m = MaterialOf(n)) m->highlight = std::strcmp(w, "1") == 0 || my_stricmp(w, "True") == 0;
      break;
    case kQdPixmapTexture: {
      tag_QD3D_PIXMAPTEXTURE& p = n.pixmap;
      if (i <= 3) (i == 0 ? p.width : i == 1 ? p.height : i == 2 ? p.rowBytes : p.pixelSize) = int32_t(Integer(w));
      if (i == 4) p.pixelType = Pixel_Type(w);
      if (i == 5) p.bitOrder = Order(w);
      if (i == 6) {
        p.byteOrder = Order(w);
        Get_InlineImage(n);
        // Get_InlineImage reads through the closing ")" and pops the node, so the index must not
        // be advanced for an object that is no longer current.
        return;
      }
      break;
    }
    case kQdSurfaceUV:
      if (i < 2) n.point[i] = Real(w);
      // Passed on when the second value is there, so the owner gets whole pairs and a lone first
      // value is left out.
      if (i == 1) Add_Texel(n.uvOwner, n.point[0]), Add_Texel(n.uvOwner, n.point[1]);
      break;
    case kQdAttributeArray:
      // Type, reserved, position, rank, use; then the values. Surface UVs
      // per point (type 1, position 2) are the TriMesh's coordinates.
      if (i < 5)
        n.params[i] = float(Integer(w));
      else if (n.params[0] == 1 && n.params[2] == 2)
        Add_Texel(n.uvOwner, Real(w));
      break;
    case kQdLine: case kQdTriangle:
      // These two have no count in the file. The first word is already a coordinate, so it is
      // stored at once and the index goes straight to 1.
      if (i == -1) {
        if (!Alloc_verts(n, n.type == kQdLine ? 2 : 3)) return;
        n.xyz[0] = Real(w);
        fieldIndex_ = 1;
        return;
      }
      if (i < fieldCount_ && i < int64_t(n.xyz.size())) n.xyz[size_t(i)] = Real(w);
      break;
    case kQdPolyLine: case kQdPolygon:
      if (i == -1) {
        const int64_t count = Integer(w);
        if (count < (n.type == kQdPolygon ? 3 : 2)) {
          Refuse_Read_Once(*vexa_, failed_,
                           "A 3D Metafile polygon or polyline has too few points.\nNothing was read.", kReadTitle);
          return;
        }
        // Six bytes is the least a point can take: three digits, each with a separator. The break
        // leads to the increment below, which moves the index from -1 to 0, the first coordinate.
        if (!CountFits(count, 6) || !Alloc_verts(n, count)) return;
        break;
      }
      if (i < fieldCount_ && i < int64_t(n.xyz.size())) n.xyz[size_t(i)] = Real(w);
      break;
    case kQdMesh: Field_Mesh(n, w); return;
    case kQdTriMesh: Field_TriMesh(n, w); return;
    default: break;
  }
  ++fieldIndex_;
}

// Mesh sections: 0 the points, 1 the face count, 2 the contour count, 3 a
// list's index count, 4 its indexes.
void TRw3dmf::Field_Mesh(tag_QD3D_NODE& n, const char* w) {
  if (fieldIndex_ == -1) {
    const int64_t count = Integer(w);
    if (count < 2) {
      Refuse_Read_Once(*vexa_, failed_, "A 3D Metafile Mesh has fewer than two points.\nNothing was read.", kReadTitle);
      return;
    }
    if (!CountFits(count, 6) || !Alloc_verts(n, count)) return;
    fieldIndex_ = 0;
    n.section = 0;
    return;
  }
  switch (n.section) {
    case 0:
      if (fieldIndex_ < int64_t(n.xyz.size())) n.xyz[size_t(fieldIndex_)] = Real(w);
      // For 4 points the section changes after the twelfth number; the next word is then the face
      // count.
      if (++fieldIndex_ >= fieldCount_) n.section = 1;
      return;
    case 1: n.faceCount = Integer(w), n.section = 2; return;
    case 2: {
      n.contourCount = Integer(w);
      if (n.faceCount < 0 || n.contourCount < 0 || (n.faceCount == 0 && n.contourCount == 0)) {
        Refuse_Read_Once(*vexa_, failed_, "A 3D Metafile Mesh has no faces.\nNothing was read.", kReadTitle);
        return;
      }
      // Each count is bounded by the file before the two are added.
      if (!CountFits(n.faceCount, 8) || !CountFits(n.contourCount, 8)) return;
      const int64_t total = n.faceCount + n.contourCount;
      // Faces and contours may each fit alone and still be too many together, and both share one
      // array of lists.
      if (!CountFits(total, 8)) return;
      n.lists.resize(size_t(total));
      // One before the first list, since section 3 advances it before use.
      n.listAt = -1;
      n.section = 3;
      return;
    }
    case 3: {
      const int64_t k = Integer(w);
      // The second test stops a file that goes on with more lists than it declared, which would
      // index past the array.
      if (k < 3 || n.listAt + 1 >= int64_t(n.lists.size())) {
        Refuse_Read_Once(*vexa_, failed_,
                         "A 3D Metafile Mesh face has fewer than three corners or is more than the Mesh declares.\n"
                         "Nothing was read.",
                         kReadTitle);
        return;
      }
      if (!CountFits(k, 2)) return;
      n.lists[size_t(++n.listAt)].assign(size_t(k), 0);
      fieldIndex_ = 0;
      fieldCount_ = k;
      n.section = 4;
      return;
    }
    default: {
      auto& list = n.lists[size_t(n.listAt)];
      if (fieldIndex_ < int64_t(list.size())) list[size_t(fieldIndex_)] = int32_t(Integer(w));
      // Back to waiting for the next list's count; the two sections alternate until the object is
      // closed.
      if (++fieldIndex_ >= fieldCount_) n.section = 3;
      return;
    }
  }
}

// TriMesh: six counts, then sections 0 triangles, 1 edges, 2 points, 3 the box.
void TRw3dmf::Field_TriMesh(tag_QD3D_NODE& n, const char* w) {
  // The negative index tells which count this is. Those at -5 and -3 are passed over by the
  // default case. A refused count returns without advancing.
  if (fieldIndex_ < 0) {
    const int64_t value = Integer(w);
    switch (fieldIndex_) {
      case -6:
        if (value <= 0) {
          Refuse_Read_Once(*vexa_, failed_, "A 3D Metafile TriMesh has no triangles.\nNothing was read.", kReadTitle);
          return;
        }
        if (!CountFits(value, 6)) return;
        n.triangleCount = value;
        n.triangles.assign(size_t(3 * value), 0);
        break;
      case -4:
        // Four numbers an edge, at least two bytes each.
        if (value > 0 && !CountFits(value, 8)) return;
        n.edgeCount = std::max<int64_t>(value, 0);
        break;
      case -2:
        if (value < 3) {
          Refuse_Read_Once(*vexa_, failed_,
                           "A 3D Metafile TriMesh has fewer than three points.\nNothing was read.", kReadTitle);
          return;
        }
        if (!CountFits(value, 6)) return;
        n.vertexCount = value;
        break;
      case -1:
        // Alloc_verts sets fieldCount_ to the number of coordinates, but the triangles come first
        // in the file. The count has to be replaced after the call, not before it.
        if (!Alloc_verts(n, n.vertexCount)) return;
        n.section = 0;
        fieldCount_ = 3 * n.triangleCount;
        break;
      default: break;
    }
    ++fieldIndex_;
    return;
  }
  if (n.section == 0 && fieldIndex_ < int64_t(n.triangles.size())) n.triangles[size_t(fieldIndex_)] = int32_t(Integer(w));
  if (n.section == 2 && fieldIndex_ < int64_t(n.xyz.size())) n.xyz[size_t(fieldIndex_)] = Real(w);
  // Past section 3 the remaining words are ignored. Example with 2 triangles, no edges and 4
  // points: 6 indexes, then section 0 goes over 1 directly to 2 for 12 coordinates, then 7 numbers
  // for the box.
  if (++fieldIndex_ < fieldCount_ || n.section > 3) return;
  fieldIndex_ = 0;
  ++n.section;
  if (n.section == 1) {
    if (n.edgeCount > 0)
      fieldCount_ = 4 * n.edgeCount;
    else
      n.section = 2;
  }
  // A separate test and not an else, because the step above may just have moved the section from 1
  // to 2.
  if (n.section == 2) fieldCount_ = 3 * n.vertexCount;
  if (n.section == 3) fieldCount_ = 7;
}

bool TRw3dmf::Pixmap_Sound(const tag_QD3D_PIXMAPTEXTURE& p, int64_t bytesLeft) const {
  // The rows may be padded: 10 pixels of 24 bits need 30 bytes, so rowBytes of 32 passes and 28
  // does not. The products are taken in 64 bits so that large sizes from the file cannot wrap
  // around.
  const int bytesPerPixel = p.pixelSize / 8;
  return p.width > 0 && p.height > 0 && (p.pixelSize == 16 || p.pixelSize == 24 || p.pixelSize == 32) &&
         p.pixelType >= 1 && p.pixelType <= 3 && p.bitOrder == p.byteOrder && p.byteOrder <= 1 &&
         int64_t(p.width) * bytesPerPixel <= p.rowBytes && int64_t(p.rowBytes) * p.height <= bytesLeft;
}

// The picture of a PixmapTexture as one of the work area's embedded pictures,
// "uv_image_N.png"; the layers of the geometries it textures name it.
void TRw3dmf::Make_Picture(const tag_QD3D_PIXMAPTEXTURE& p, const uint8_t* bytes, int64_t count) {
  TVexaBase& v = *vexa_;
  tag_EMBEDDED_IMAGE_FILE* record = v.Model().Alloc_EmbeddedImageFile();
  if (!record) return;
  // When the list does not take the record it has to be freed here, as nothing else holds it.
  if (v.currentModel->embeddedImages.Add(record) < 0) {
    v.Model().Free_EmbeddedImageFile(record);
    return;
  }
  // Numbering starts at 1, which leaves 0, the starting value of groupTexture_, to mean no
  // picture.
  ++embeddedImages_;
  char name[40];
  my_sprintf(name, sizeof name, "uv_image_%d.png", embeddedImages_);
  v.Model().Set_EmbeddedImageFile_Filename(record, name);
  TMy_Bitmap* bitmap = nullptr;
  if (record->fileName) bitmap = record->bitmap = v.Model().Alloc_EmbeddedImageFile_Bitmap(p.width, p.height, p.pixelType == 3);
  // Leaves before Bind_Texture, so no geometry is tied to a picture without a bitmap; its number
  // stays used.
  if (!bitmap) return;
  const int bytesPerPixel = p.pixelSize / 8;
  const int format = bitmap->GetPixelFormat();
  const int out = format == pf32bit ? 4 : 3;
  // The byte order matters for 16-bit pixels alone; the 24-bit and 32-bit ones are picked byte by
  // byte below.
  TByteReader pixels(bytes, size_t(std::max<int64_t>(count, 0)),
                     p.byteOrder == 1 ? TByteReader::kLittleEndian : TByteReader::kBigEndian);
  for (int y = 0; y < p.height; ++y) {
    uint8_t* row = bitmap->GetScanLine(y);
    if (!row) continue;
    for (int x = 0; x < p.width; ++x) {
      const int64_t at = int64_t(y) * p.rowBytes + int64_t(x) * bytesPerPixel;
      // The data may be shorter than the header promises. Pixels beyond its end are not written.
      if (at + bytesPerPixel > count) break;
      const uint8_t* s = bytes + at;
      uint8_t r, g, b, a = 255;
      if (p.pixelSize == 16) {
        const int word = pixels.U16_At(uint64_t(at));
        // Five bits a channel, red highest, stretched from 0..31 to 0..255: 31 gives 255 and 16
        // gives 131.
        r = uint8_t((word >> 10 & 31) * 255 / 31), g = uint8_t((word >> 5 & 31) * 255 / 31),
        b = uint8_t((word & 31) * 255 / 31);
      } else if (p.pixelSize == 24) {
        r = s[0], g = s[1], b = s[2];
      } else {
        a = s[0], r = s[1], g = s[2], b = s[3];
      }
      uint8_t* px = row + size_t(x) * size_t(out);
      // The bitmap's rows hold blue, green, red and then alpha, the reverse of the file's order.
      // With three bytes a pixel the alpha is dropped.
      px[0] = b, px[1] = g, px[2] = r;
      if (out == 4) px[3] = a;
    }
  }
  // current_ must still be the PixmapTexture's node, since the search for its geometry starts
  // there. That is why Get_InlineImage pops the node after this call.
  Bind_Texture(current_, embeddedImages_);
}

void TRw3dmf::Get_InlineImage(tag_QD3D_NODE& n) {
  const tag_QD3D_PIXMAPTEXTURE& p = n.pixmap;
  // The picture must fit in what the file still holds: two hex digits a byte.
  const bool sound = Pixmap_Sound(p, TextLeft() / 2 + 1);
  // The image data up to the ")" that closes the PixmapTexture.
  std::vector<uint8_t> bytes;
  // The size comes from the file, so memory is reserved after the check and not before.
  if (sound) bytes.reserve(size_t(int64_t(p.rowBytes) * p.height));
  for (const char* w; (w = GetParseToken());) {
    if (w[0] == ')' && !w[1]) break;
    // Words are still read when the picture is not usable, so that reading goes on behind its ")".
    // Words that do not start with 0x are passed over.
    if (!sound || (w[0] != '0' || (w[1] != 'x' && w[1] != 'X'))) continue;
    // Takes two digits at a time and stops at an odd last digit or once the picture is full:
    // 0xFF7C adds 255 and 124.
    for (const char* c = w + 2; c[0] && c[1] && int64_t(bytes.size()) < int64_t(p.rowBytes) * p.height; c += 2) {
      const int hi = Hex(c[0]), lo = Hex(c[1]);
      if (hi < 0 || lo < 0) break;
      bytes.push_back(uint8_t(hi * 16 + lo));
    }
  }
  if (sound) Make_Picture(p, bytes.data(), int64_t(bytes.size()));
  // The ")" was consumed here and will not reach Read_3DMF_ASCII, so the node is closed in its
  // place.
  Pop_Node();
}
