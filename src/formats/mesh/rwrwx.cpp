/*
 * Reads RWX text into layers and mesh chunks and writes the model back as such text. The reader
 * loads the file's lines, then runs them one by one through Statement, which updates the
 * transform, joint, material and collision state and restores it from stacks when a block ends.
 * Clumps gather vertices and faces until End_Clump turns them into chunks; parents are linked once
 * the last clump is closed. The writer settles its options first, writes the header, lets
 * Write_Body choose the layout and closes the clump that may be left open.
 */
#include "formats/mesh/rwrwx.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <array>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "avatars/avatars_part.h"
#include "formats/kit/mesh_common.h"
#include "formats/kit/output_settings.h"
#include "formats/mesh/mesh_settings.h"
#include "formats/mesh/rwx_writer_internal.h"
#include "formats/shared/rwx_reader_steps.h"
#include "geometry/geometry_part.h"
#include "io/filescope.h"
#include "io/inmem_buffer.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "materials/materials_part.h"
#include "meshops/meshops_part.h"
#include "model/given_names.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/paged.h"
#include "model/setting_scope.h"
#include "model/storage_part.h"
#include "platform/rtl/paths.h"
#include "platform/vcl/message_box_codes.h"
#include "textures/picture_refs.h"
#include "textures/textures_part.h"

TRwrwx* rwrwx = nullptr;

// A clump of the file being read. clumps_ owns it through a unique_ptr until Do_rwxCleanup, so the
// raw parent, store and clump_ pointers stay good while that vector grows.
struct TRwrwx::Clump {
  struct Vert {
    double x, y, z;
    float u = 0, v = 0;
    bool uv = false;
    double prelight[3] = {0, 0, 0};
  };
  // Corners are zero-based indices into the verts of the clump that stores the face, not the
  // one-based numbers of the file.
  struct Face {
    std::vector<int> corners;
    tag_DXF_LAYER* layer;
    int tag;
  };
  std::string name;
  Clump* parent = nullptr;
  Matrix matrix{};
  std::vector<Vert> verts;
  std::vector<int> fileVerts;  // Vertex statement number - 1 -> verts; solids add to verts only
  std::vector<Face> faces;
  // One entry per distinct material drawn with in this clump. Alloc_RWX_Layer searches it before
  // making a layer, and Assign_Parents takes its front entry as the parent for layers of inner
  // clumps.
  std::vector<std::pair<Material, tag_DXF_LAYER*>> layers;
  tag_DXF_LAYER* current = nullptr;  // forgotten whenever the material changes
  // Names tried so far, taken ones included. Zero means none was tried yet, which marks the
  // clump's first layer, the one that receives the joint tag.
  int layerNames = 0;
  int depth = 0;
  Matrix pivot{};             // its origin is the pivot of the clump's layers
  unsigned tag = 0;           // the Tag statement's joint number
  Clump* store = nullptr;     // a transform block's vertices and faces go to the enclosing clump's
  bool transformBlock = false;
  TLayerTreeNode* node = nullptr;
  // Blocks inside blocks resolve in one step, because Begin_Clump copies the enclosing clump's own
  // Store() result.
  Clump* Store() { return store ? store : this; }
};

namespace {
constexpr char kRwxTitle[] = "RWX Error";
using Matrix = TRwrwx::Matrix;
using Material = TRwrwx::Material;

Matrix Identity() {
  Matrix r{};
  for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
  return r;
}
// Points are column vectors, so in a * b the matrix b acts on a point first. The sum needs r to
// start zeroed.
Matrix Mul(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
  return r;
}
// Decides whether a face can join an existing layer. The collision state and materialMode are not
// compared, so changing either does not split a layer; on a match Alloc_RWX_Layer updates twoSided
// instead.
bool Same(const Material& a, const Material& b) {
  auto near = [](float x, float y) { return std::fabs(x - y) < 0.000001f; };
  return near(a.rgb[0], b.rgb[0]) && near(a.rgb[1], b.rgb[1]) && near(a.rgb[2], b.rgb[2]) &&
         near(a.ambient, b.ambient) && near(a.diffuse, b.diffuse) && near(a.specular, b.specular) &&
         near(a.opacity, b.opacity) && a.lightSampling == b.lightSampling &&
         a.geometrySampling == b.geometrySampling && a.textureModes == b.textureModes &&
         my_stricmp(a.texture.c_str(), b.texture.c_str()) == 0 && my_stricmp(a.mask.c_str(), b.mask.c_str()) == 0;
}
// Splits at runs of spaces, tabs and commas, so no word is empty: "1, 2,,3" gives 1, 2 and 3.
// Callers that look at the first character of a word rely on this.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == ',' || line[i] == '\t')) ++i;
    size_t s = i;
    while (i < line.size() && line[i] != ' ' && line[i] != ',' && line[i] != '\t') ++i;
    if (i > s) out.push_back(line.substr(s, i - s));
  }
  return out;
}
bool Is(const std::string& w, const char* k) { return my_stricmp(w.c_str(), k) == 0; }
// A missing word reads as 0, so a caller that must tell "absent" from "zero" has to check w.size()
// itself.
double Num(const std::vector<std::string>& w, size_t i) { return i < w.size() ? my_atof_d(w[i].c_str()) : 0.0; }
float Abs(const std::vector<std::string>& w, size_t i) { return float(std::fabs(Num(w, i))); }
// Counts and densities: the absolute value, kept within 32 bits however long the word.
long Count(const std::vector<std::string>& w, size_t i) {
  if (i >= w.size()) return 0;
  long long n = std::strtoll(w[i].c_str(), nullptr, 10);
  // The limits are symmetric so that the negation below cannot overflow a 32-bit long. "-5" gives
  // 5, and "9999999999" gives 2147483647.
  n = std::clamp<long long>(n, -0x7fffffffLL, 0x7fffffffLL);
  return long(n < 0 ? -n : n);
}
}  // namespace

TRwrwx::TRwrwx(TVexaBase* core) : vexa_(core) {}
TRwrwx::~TRwrwx() = default;

// Has to run before the first statement of a read, so that no stack, name or prototype of an
// earlier file is carried over.
void TRwrwx::Do_rwxSetup() {
  layerNames_.Clear();
  lineNumber_ = 0;
  autoCounter_ = 0;
  protoCounter_ = 0;
  ended_ = false;
  clumps_.clear();
  clumpStack_.clear();
  clump_ = nullptr;
  matrixStack_.clear();
  matrix_ = Identity();
  materialStack_.clear();
  material_ = Material();
  // Collision counts as on until the file says otherwise. The writer leans on the same default
  // where it writes a line just for layers that have it off.
  collision_ = 1;
  protos_.clear();
  instancing_.clear();
  nextName_.clear();
  joint_ = Identity();
  jointStack_.clear();
  preModel_ = Identity();
  // The first ClumpBegin or ProtoBegin copies matrix_ into preModel_ and clears this flag; later
  // ones leave preModel_ alone.
  preModelPending_ = true;
  pelvisNaming_ = false;
  openingTransform_ = false;
  collisionStack_.clear();
  made_.clear();
}

// Drops the state of the read but frees no layer or chunk: made_ and the clumps merely point at
// them, and the model keeps them.
void TRwrwx::Do_rwxCleanup() {
  layerNames_.Clear();
  clumps_.clear();
  clumpStack_.clear();
  clump_ = nullptr;
  matrixStack_.clear();
  materialStack_.clear();
  protos_.clear();
  instancing_.clear();
  jointStack_.clear();
  collisionStack_.clear();
  made_.clear();
}

// The open clump's matrix, fixed when it began, times the transform built up since. Outside a
// clump it is matrix_ alone.
TRwrwx::Matrix TRwrwx::Ctm() const { return clump_ ? Mul(clump_->matrix, matrix_) : matrix_; }

// Where points of the current clump go: its composite, after the transform
// that was in force before the first clump.
TRwrwx::Matrix TRwrwx::Place() const { return Mul(preModel_, Ctm()); }

// Opens a clump inside the current one. Its name comes from nextName_, which a prototype instance
// sets, else from the comment word, else from a counter, as in Object_000. Transform blocks come
// through here too, with openingTransform_ set; they also use up a counter number, but their
// vertices and faces go to the enclosing clump.
void TRwrwx::Begin_Clump(const std::string& comment) {
  TVexaBase& v = *vexa_;
  if (clump_) clumpStack_.push_back(clump_);
  auto c = std::make_unique<Clump>();
  c->parent = clump_;
  c->depth = clump_ ? clump_->depth + 1 : 0;
  // The clump's name as the file gives it; its layers' names are made of it.
  if (!nextName_.empty()) {
    c->name = nextName_;
    nextName_.clear();
  } else if (!comment.empty()) {
    c->name = comment;
  } else {
    char name[96];
    my_sprintf(name, sizeof name, "%s_%03d", v.defaultObjectName[0] ? v.defaultObjectName : "Object", autoCounter_++);
    c->name = name;
  }
  const std::string name = Layer_Name_For(c->name);
  // A nested clump's matrix takes the parent's, the current transform and joint.
  c->matrix = clump_ ? Mul(Ctm(), joint_) : Identity();
  c->pivot = c->matrix;
  c->transformBlock = openingTransform_;
  if (openingTransform_ && clump_) {
    // Vertices and faces continue the enclosing clump's; its layer stays current.
    c->store = clump_->Store();
    c->current = clump_->current;
  }
  if (clump_ && clump_->node) c->node = v.Layers().LayerTreeDlg_LayersTree_AddChild(clump_->node, name.c_str());
  else if (v.currentModel->layerTreeDlg) c->node = v.Layers().LayerTreeDlg_LayersTree_Add(nullptr, name.c_str());
  // These pushes have to match the pops in End_Clump. A transform block saves the matrix alone
  // here, an ordinary clump its joint, material and collision as well, so a material set inside a
  // transform block stays in force after it.
  matrixStack_.push_back(matrix_);
  matrix_ = Identity();
  if (!openingTransform_) {
    jointStack_.push_back(joint_);
    joint_ = Identity();
    materialStack_.push_back(material_);
    collisionStack_.push_back(collision_);
  }
  clump_ = c.get();
  clumps_.push_back(std::move(c));
}

// Closes the current clump: builds its chunks, then gives back the state saved by Begin_Clump.
// With no clump open it does nothing, so a surplus ClumpEnd is ignored.
void TRwrwx::End_Clump() {
  if (!clump_) return;
  Finish_Clump(clump_);
  if (!matrixStack_.empty()) {
    matrix_ = matrixStack_.back();
    matrixStack_.pop_back();
  }
  // JointTransformEnd and MaterialEnd pop from the same stacks, so an unbalanced file can leave
  // them empty by now; hence the test before each pop.
  if (!clump_->transformBlock) {
    if (!jointStack_.empty()) {
      joint_ = jointStack_.back();
      jointStack_.pop_back();
    }
    if (!materialStack_.empty()) {
      material_ = materialStack_.back();
      materialStack_.pop_back();
    }
    if (!collisionStack_.empty()) {
      collision_ = collisionStack_.back();
      collisionStack_.pop_back();
    }
  }
  if (clumpStack_.empty()) {
    clump_ = nullptr;
  } else {
    clump_ = clumpStack_.back();
    clumpStack_.pop_back();
  }
}

// Finds or makes the layer for the material in force. A file that switches back and forth between
// two colours in one clump gets two layers, however often it switches, because c->layers remembers
// them. Returns null when no layer can be had; Add_Face and Solid report that.
tag_DXF_LAYER* TRwrwx::Alloc_RWX_Layer(Clump* c) {
  TVexaBase& v = *vexa_;
  for (auto& [mat, layer] : c->layers)
    if (Same(mat, material_)) {
      // Same ignores this mode, so a layer first made single-sided becomes double-sided here. A
      // mode of 0 leaves the layer as it is.
      if (material_.materialMode) layer->origLD.twoSided = material_.materialMode;
      return layer;
    }
  const bool first = c->layerNames == 0;
  // Each layer is given a name of its own, so that clumps of one name keep
  // their own layers.
  std::string wanted;
  // The first try is the clump's bare name, later ones add _1, _2 and so on. The hint is looked up
  // by clump name, so clumps of one name share it: for "box" with a hint of 5, a taken "box" leads
  // straight to "box_5", and the hint then becomes 6.
  for (;;) {
    int suffix = 0;
    if (c->layerNames > 0) {
      // Every suffix below the hint is taken already: the search starts there.
      c->layerNames = std::max(c->layerNames, layerNames_.Suffix_Hint(c->name.c_str()));
      suffix = c->layerNames;
    }
    const std::string tail = suffix > 0 ? "_" + std::to_string(suffix) : "";
    wanted = v.Layers().Numbered_Given(c->name, tail);
    ++c->layerNames;
    const bool taken = v.Layers().Given_Taken(wanted);
    int& hint = layerNames_.Suffix_Hint(c->name.c_str());
    if (suffix == hint) hint = suffix + 1;  // taken, or given out now
    if (!taken) break;
  }
  tag_DXF_LAYER* layer = v.Layers().Find_Layer_Given(kNewLayer, wanted);
  if (!layer) return nullptr;
  tag_LAYERDATA* ld = &layer->origLD;
  layer->display = 1;
  layer->used = 1;
  ld->collision = int16_t(collision_);
  v.Materials().Set_Layer_Attribute_colorRGB(ld, material_.rgb);
  v.Materials().Set_Layer_Attribute_diffuseRGB(ld, material_.rgb);
  v.Materials().Set_Layer_Attribute_ambient1(ld, material_.ambient);
  v.Materials().Set_Layer_Attribute_diffuse1(ld, material_.diffuse);
  v.Materials().Set_Layer_Attribute_specular1(ld, material_.specular);
  // The file states opacity and the layer holds transparency: 0.75 is stored as 0.25.
  v.Materials().Set_Layer_Attribute_transparency1(ld, 1.0f - material_.opacity);
  v.Materials().Set_Layer_Attribute_rwxLightSampling(ld, material_.lightSampling);
  ld->geometrySampling = material_.geometrySampling;
  ld->textureModes = material_.textureModes;
  ld->twoSided = material_.materialMode;
  // Cuts a picture name into the layer's fixed-size name and type fields. An empty name leaves
  // both empty. Any folder in the name is dropped, in keeping with the folder fields being emptied
  // below.
  auto split = [&](const std::string& full, char* nameOut, size_t nameSize, char* extOut, size_t extSize) {
    nameOut[0] = 0;
    extOut[0] = 0;
    if (full.empty()) return;
    char drive[3], dir[256], base[256], ext[256];
    my_fnsplit(full.c_str(), drive, sizeof drive, dir, sizeof dir, base, sizeof base, ext, sizeof ext);
    my_strncpy(nameOut, nameSize, base, nameSize - 1);
    nameOut[nameSize - 1] = 0;
    // A name without its type is the picture of that name beside the file,
    // of whichever type is there; JPEG when none is.
    const char* type = ext[0] ? ext : ".jpg";
    if (!ext[0])
      for (const char* known : kPictureExtensions)
        if (!besideRwx_.Find(UnicodeString(folder_.c_str()), UnicodeString((std::string(base) + known).c_str())).IsEmpty()) {
          type = known;
          break;
        }
    my_strcpy(extOut, extSize, type);
  };
  split(material_.texture, ld->textureName, sizeof ld->textureName, ld->textureExt, sizeof ld->textureExt);
  split(material_.mask, ld->maskName, sizeof ld->maskName, ld->maskExt, sizeof ld->maskExt);
  ld->textureDir[0] = 0;
  ld->maskDir[0] = 0;
  // The tag goes to the clump's first layer alone and is read at this moment, so a Tag statement
  // has to stand before the face or solid that brings that layer about.
  ld->avTag = first ? int16_t(c->tag) : int16_t(0);
  // The pivot: the clump's pivot origin, in the model's axes.
  const Matrix at = Mul(preModel_, c->pivot);
  // Column 3 is the translation, turned from file axes to model axes: an origin at (1, 2, 3) in
  // the file gives the pivot (1, -3, 2).
  const double pivot[3] = {at.m[0][3], -at.m[2][3], at.m[1][3]};
  std::memcpy(layer->jointValues, pivot, sizeof pivot);
  std::memcpy(layer->position, pivot, sizeof pivot);
  // The copy comes last, since fields set in origLD after it would be missing from tempLD.
  layer->tempLD = layer->origLD;
  c->layers.emplace_back(material_, layer);
  // The layer that got the bare name takes over the clump's own tree node; one with a suffix is
  // hung below it as a child.
  if (c->node) {
    if (my_stricmp(wanted.c_str(), v.Layers().Numbered_Given(c->name, "").c_str()) != 0) v.Layers().LayerTreeDlg_LayersTree_AddChildObject(c->node, layer);
    else v.Layers().LayerTreeDlg_LayersTree_SetNodeData(c->node, layer);
  }
  return layer;
}

// Corners are the file's one-based Vertex numbers, translated through fileVerts because solids may
// have put points in between. After a Block, which adds 8 points, the first Vertex statement is
// number 1 but lies at index 8. The range check comes before the layer is made, so a dropped face
// leaves no empty layer behind.
void TRwrwx::Add_Face(const std::vector<int>& corners, int tag) {
  if (!clump_) {
    Refuse_Read_At_Line(*vexa_, lineNumber_, "Face outside any clump", kRwxTitle, MB_OK);
    return;
  }
  Clump* store = clump_->Store();
  const int64_t n = int64_t(store->fileVerts.size());
  for (int i : corners)
    if (i < 1 || i > n) return;  // out-of-range corners drop the face
  if (!clump_->current) clump_->current = Alloc_RWX_Layer(clump_);
  if (!clump_->current) {
    Refuse_Read_At_Line(*vexa_, lineNumber_, "Trouble or Out of Memory", kRwxTitle, MB_OK);
    return;
  }
  std::vector<int> zero;
  for (int i : corners) zero.push_back(store->fileVerts[size_t(i - 1)]);
  store->faces.push_back({zero, clump_->current, tag});
}

// Each layer's faces of the clump become one mesh chunk; polygons go through
// the polygon divider. A transform block leaves its faces to the clump it lies in.
void TRwrwx::Finish_Clump(Clump* c) {
  TVexaBase& v = *vexa_;
  if (c->store) return;
  std::vector<tag_DXF_LAYER*> layers;
  auto note = [&](tag_DXF_LAYER* l) {
    if (std::find(layers.begin(), layers.end(), l) == layers.end()) layers.push_back(l);
  };
  for (const auto& f : c->faces)
    if (f.corners.size() >= 3) note(f.layer);
  // With one layer the vertices keep the file's order, and those no face uses are kept too. With
  // several, a chunk takes just the vertices its own faces use, numbered as they are first met.
  const bool only = layers.size() == 1;
  for (tag_DXF_LAYER* layer : layers) {
    // remap leads from clump index to chunk index, and order leads back. In a chunk that starts
    // empty, corners met as 9, 4, 7 become 0, 1, 2, and order holds 9, 4, 7.
    std::vector<int> remap(c->verts.size(), -1);
    std::vector<int> order;
    if (only)
      for (size_t i = 0; i < c->verts.size(); ++i) {
        remap[i] = int(order.size());
        order.push_back(int(i));
      }
    std::vector<rwx::Polygon> polygons;
    for (const auto& f : c->faces) {
      if (f.layer != layer || f.corners.size() < 3) continue;
      rwx::Polygon p{{}, f.tag};
      // Corners go in reverse of the file's order.
      for (auto it = f.corners.rbegin(); it != f.corners.rend(); ++it) {
        const size_t i = size_t(*it);
        if (remap[i] < 0) {
          remap[i] = int(order.size());
          order.push_back(int(i));
        }
        p.corners.push_back(remap[i]);
      }
      polygons.push_back(std::move(p));
    }
    if (polygons.empty()) continue;
    tag_DXF_DATA* chunk = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer);
    if (!chunk) {
      Refuse_Read_At_Line(*vexa_, lineNumber_, "Trouble or Out of Memory", kRwxTitle, MB_OK);
      return;
    }
    // Noted before its vertices are allocated, so that a chunk cut short by a failure is still on
    // the list the end of the read works through.
    made_.push_back(chunk);
    chunk->layer = layer;
    chunk->vertexCount = int(order.size());
    v.Storage().Alloc_Vertexs(chunk);
    if (!chunk->vertexs) {
      Refuse_Read_At_Line(*vexa_, lineNumber_, "Trouble or Out of Memory", kRwxTitle, MB_OK);
      return;
    }
    for (size_t i = 0; i < order.size(); ++i) {
      tag_FVECTOR* p = Get_Vertex(chunk->vertexs, int(i));
      const Clump::Vert& q = c->verts[size_t(order[i])];
      p->x = q.x;
      p->y = q.y;
      p->z = q.z;
      p->mark = q.uv ? 1 : 0;
      p->u = q.u;
      p->v = q.v;
      // Only a vertex with prelight gives the chunk its block of triples.
      static const double kUnlit[3] = {0, 0, 0};
      if (std::memcmp(q.prelight, kUnlit, sizeof kUnlit) == 0) continue;
      double* lit = Vertex_Aux_Set(chunk->vertexs, int(i));
      if (!lit) {
        Refuse_Read_At_Line(*vexa_, lineNumber_, "Trouble or Out of Memory", kRwxTitle, MB_OK);
        return;
      }
      for (int k = 0; k < 3; ++k) lit[k] = q.prelight[k];
    }
    std::vector<const rwx::Polygon*> list;
    for (const auto& p : polygons) list.push_back(&p);
    if (!rwx::Divide_Polygons(v, chunk, list, layer)) {
      Refuse_Read_At_Line(*vexa_, lineNumber_, "Trouble or Out of Memory", kRwxTitle, MB_OK);
      return;
    }
    // Polygons that gave no triangle leave no chunk.
    if (chunk->faceCount <= 0) {
      made_.pop_back();
      v.currentModel->firstDXF = v.Storage().Free_One_DXF_Data(chunk, v.currentModel->firstDXF);
    }
  }
  // The clump object itself stays, since Assign_Parents still needs its layers, parent and depth
  // but not its faces.
  c->faces.clear();
  c->faces.shrink_to_fit();
}

// The parent of a clump's layers is the first layer of the nearest
// enclosing clump that has one.
void TRwrwx::Assign_Parents() {
  for (const auto& c : clumps_) {
    tag_DXF_LAYER* parentLayer = nullptr;
    for (Clump* p = c->parent; p && !parentLayer; p = p->parent)
      if (!p->layers.empty()) parentLayer = p->layers.front().second;
    for (auto& entry : c->layers) {
      tag_DXF_LAYER* layer = entry.second;
      if (!layer->parent && parentLayer && layer != parentLayer) {
        layer->parent = parentLayer;
        layer->hierarchyLevel = c->depth;
      }
    }
  }
}

// Block, cone, cylinder, disc, hemisphere and sphere solids (a sphere of
// density 0 is a block), placed by the current transform.
void TRwrwx::Solid(const std::vector<std::string>& w) {
  if (!clump_) return;
  const std::string& k = w[0];
  std::vector<std::array<double, 3>> pts;
  std::vector<std::array<int, 3>> tris;
  bool inverted = false;
  // Spreads n points evenly round the y axis at height h. The first point is not repeated at the
  // end; the triangles wrap round with a modulo.
  auto ring = [&](double h, double r, int n) {
    for (int i = 0; i < n; ++i) {
      const double a = i * 2 * M_PI / n;
      pts.push_back({r * std::cos(a), h, r * std::sin(a)});
    }
  };
  // Point 0 is the apex and points 1 to n are the ring, so this expects an empty pts. For n = 3
  // the triangles are (2, 1, 0), (3, 2, 0) and (1, 3, 0). The open end is not covered.
  auto cone = [&](double h, double r, int n, double apexH) {
    pts.push_back({0, apexH, 0});
    ring(h, r, n);
    for (int i = 0; i < n; ++i) tris.push_back({1 + (i + 1) % n, 1 + i, 0});
  };
  // This word is a density for spheres and hemispheres alone; the other solids read it again as a
  // size. A missing density gives 0, so "Sphere 1" takes the block branch.
  const long density = Count(w, 2);
  if (Is(k, "Block") || (Is(k, "Sphere") && w.size() > 1 && density == 0)) {
    double s[3];
    if (Is(k, "Block")) {
      if (w.size() < 4) return;
      for (int i = 0; i < 3; ++i) s[i] = std::fabs(Num(w, size_t(i + 1))) / 2;
    } else {
      // The radius word serves as the full edge here: "Sphere 2 0" gives a cube reaching from -1
      // to 1 on each axis.
      s[0] = s[1] = s[2] = std::fabs(Num(w, 1)) / 2;
    }
    if (s[0] == 0 || s[1] == 0 || s[2] == 0) return;
    static const int kSigns[8][3] = {{-1, -1, -1}, {1, -1, -1}, {-1, -1, 1}, {1, -1, 1},
                                     {-1, 1, -1},  {1, 1, -1},  {-1, 1, 1},  {1, 1, 1}};
    static const int kTris[12][3] = {{2, 0, 1}, {1, 3, 2}, {0, 4, 5}, {5, 1, 0}, {6, 4, 0}, {0, 2, 6},
                                     {1, 5, 7}, {7, 3, 1}, {7, 6, 2}, {2, 3, 7}, {5, 4, 6}, {6, 7, 5}};
    for (const auto& g : kSigns) pts.push_back({g[0] * s[0], g[1] * s[1], g[2] * s[2]});
    for (const auto& t : kTris) tris.push_back({t[0], t[1], t[2]});
  } else if (Is(k, "Cone") || Is(k, "Disc")) {
    if (w.size() < 4) return;
    const double h = Num(w, 1), r = Num(w, 2);
    const long n = Count(w, 3);
    if (r == 0 || n < 3 || n > 100000) return;
    // A negative radius turns the surface inside out. For a cone a negative height does so too, so
    // the two together cancel.
    inverted = r < 0;
    if (Is(k, "Cone")) {
      if (h < 0) inverted = !inverted;
      cone(0, std::fabs(r), int(n), h);
    } else {
      // The apex lies at the height of the ring, which flattens the fan into a disc.
      cone(h, std::fabs(r), int(n), h);
    }
  } else if (Is(k, "Cylinder")) {
    if (w.size() < 5) return;
    const double h = Num(w, 1), r1 = Num(w, 2), r2 = Num(w, 3);
    const long n = Count(w, 4);
    if (r1 == 0 || n < 3 || n > 100000) return;
    inverted = r1 < 0 || r2 < 0;
    if (h < 0) inverted = !inverted;
    if (r2 == 0) {
      cone(0, std::fabs(r1), int(n), h);
    } else {
      // The ring at height h has indices 0 to m - 1 and the ring at 0 has m to 2m - 1. For m = 3
      // the last side, with i = 2 and j = 0, gives (2, 3, 5) and (2, 0, 3). Neither end is capped.
      ring(h, std::fabs(r2), int(n));
      ring(0, std::fabs(r1), int(n));
      const int m = int(n);
      for (int i = 0; i < m; ++i) {
        const int j = (i + 1) % m;
        tris.push_back({i, m + j, m + i});
        tris.push_back({i, j, m + j});
      }
    }
  } else if (Is(k, "Hemisphere") || Is(k, "Sphere")) {
    const double r = Num(w, 1);
    const bool sphere = Is(k, "Sphere");
    // A hemisphere of density 0 stops here and adds nothing, whereas a sphere of density 0 was
    // made a block above.
    if (r == 0 || density < 1) return;
    if (density > rwx::kMaxDomeDensity) {
      Refuse_Read_At_Line(*vexa_, lineNumber_, "Trouble or Out of Memory", kRwxTitle, MB_OK);
      return;
    }
    rwx::Dome(std::fabs(r), int(density), r < 0, sphere, &pts, &tris);
  } else {
    return;
  }
  if (!clump_->current) clump_->current = Alloc_RWX_Layer(clump_);
  if (!clump_->current) {
    Refuse_Read_At_Line(*vexa_, lineNumber_, "Trouble or Out of Memory", kRwxTitle, MB_OK);
    return;
  }
  const Matrix t = Place();
  Clump* store = clump_->Store();
  // Taken before the points go in, because the triangles count from the solid's own first point.
  const int base = int(store->verts.size());
  for (const auto& p : pts) {
    double q[3];
    for (int r = 0; r < 3; ++r) q[r] = t.m[r][0] * p[0] + t.m[r][1] * p[1] + t.m[r][2] * p[2] + t.m[r][3];
    store->verts.push_back({q[0], -q[2], q[1]});
  }
  // Faces are kept in file order (the chunk reverses them); domes turn their own.
  for (auto tr : tris) {
    if (inverted) std::swap(tr[0], tr[2]);
    store->faces.push_back({{base + tr[0], base + tr[1], base + tr[2]}, clump_->current, 0});
  }
}

// Runs the statements of `lines`; false ends the read.
bool TRwrwx::Run_Lines(const std::vector<std::string>& lines, size_t start, int lineBase, bool) {
  for (size_t i = start; i < lines.size() && !ended_; ++i) {
    // lineBase is the number of file lines ahead of lines[0], so messages from inside a prototype
    // quote the line of the file itself.
    lineNumber_ = lineBase + int(i) + 1;
    std::vector<std::string> w = Words(lines[i]);
    if (w.empty()) continue;
    if (!Statement(w, lines, &i, lineBase)) return false;
    if (vexa_->errorCount) return false;
  }
  return true;
}

// "ClumpBegin #Layer: wheel" names the clump "wheel". "#pelvis" turns joint naming on for the rest
// of the read, and the test after it then names this very clump "pelvis". A "#Layer:" with nothing
// after it gives no name.
bool TRwrwx::Clump_Begin_Statement(const std::vector<std::string>& w) {
  std::string comment;
  if (w.size() > 1) {
    size_t at = 1;
    if (Is(w[1], "#Layer:")) {
      if (w.size() > 2) comment = w[++at];
    } else if (Is(w[1], "#pelvis")) {
      pelvisNaming_ = true;
    }
    // With joint naming on, a "#name" word names the clump.
    if (pelvisNaming_ && at < w.size() && w[at].size() > 1 && w[at][0] == '#' && !Is(w[at], "#Layer:"))
      comment = w[at].substr(1);
  }
  if (clump_ && clump_->depth + 1 >= kMaxClumpDepth) {
    Refuse_Read_At_Line(*vexa_, lineNumber_, "Clumps nested too deeply", kRwxTitle, MB_OK);
    return false;
  }
  // What was in force ahead of the first clump applies to the whole model through Place(), so it
  // is captured once and not again for later clumps.
  if (preModelPending_) {
    preModel_ = matrix_;
    preModelPending_ = false;
  }
  Begin_Clump(comment);
  return true;
}

void TRwrwx::Vertex_Statement(const std::vector<std::string>& w) {
  if (!clump_) return;
  // File (x, y, z) is the model's (x, -z, y); a vertex short of a
  // coordinate keeps its zeros untransformed.
  double q[3] = {Num(w, 1), Num(w, 2), Num(w, 3)};
  if (w.size() >= 4) {
    const Matrix t = Place();
    const double p[3] = {q[0], q[1], q[2]};
    for (int r = 0; r < 3; ++r) q[r] = t.m[r][0] * p[0] + t.m[r][1] * p[1] + t.m[r][2] * p[2] + t.m[r][3];
  }
  Clump::Vert vert{q[0], -q[2], q[1]};
  std::vector<size_t> bare;
  bool uvWord = false, prelightWord = false;
  for (size_t i = 4; i < w.size(); ++i) {
    if (Is(w[i], "UV")) {
      uvWord = vert.uv = true;
      vert.u = float(Num(w, i + 1));
      vert.v = float(Num(w, i + 2));
      // The loop's own ++i steps over the keyword, so i moves on by the number of values alone.
      i += 2;
    } else if (Is(w[i], "Normal")) {
      i += 3;
    } else if (Is(w[i], "#!prelight") || Is(w[i], "prelight")) {
      prelightWord = true;
      for (int c = 0; c < 3; ++c) vert.prelight[c] = Num(w, i + 1 + size_t(c));
      i += 3;
    } else {
      bare.push_back(i);
    }
  }
  if (!uvWord && !prelightWord && bare.size() == 2) {
    vert.uv = true;
    vert.u = float(Num(w, bare[0]));
    vert.v = float(Num(w, bare[1]));
  }
  Clump* store = clump_->Store();
  // Recorded before verts grows, so the size is the index this vertex is about to get.
  store->fileVerts.push_back(int(store->verts.size()));
  store->verts.push_back(vert);
}

// Works out where the corners start and how many there are: "Polygon 5 1 2 3 4 5" has count 5 and
// first 2, while triangles and quads start at word 1. A line with too few words is dropped.
void TRwrwx::Face_Statement(const std::vector<std::string>& w) {
  const std::string& k = w[0];
  size_t first = 1, count = 3;
  if (Is(k, "Quad") || Is(k, "QuadExt")) count = 4;
  if (Is(k, "Polygon") || Is(k, "PolygonExt")) {
    long long n = w.size() > 1 ? std::atoll(w[1].c_str()) : 0;
    // Comparing with the number of words before the cast keeps a huge count from overflowing first
    // + count further down.
    if (n < 3 || uint64_t(n) > w.size()) return;
    count = size_t(n);
    first = 2;
  }
  if (w.size() < first + count) return;
  std::vector<int> corners;
  for (size_t i = 0; i < count; ++i) corners.push_back(std::atoi(w[first + i].c_str()));
  int tag = 0;
  if (w.size() > first + count + 1 && Is(w[first + count], "Tag")) {
    // Tags below 1 leave the face untagged.
    const long long t = std::strtoll(w[first + count + 1].c_str(), nullptr, 10);
    // Tags above 32767 are held at that value.
    tag = t > 0 ? int(std::min<long long>(t, 0x7fff)) : 0;
  }
  Add_Face(corners, tag);
}

// True means the keyword belongs to this group, even when the line was too short to be used; on
// false Statement goes on to the transform keywords. Colours and surface numbers are taken by
// absolute value.
bool TRwrwx::Material_Statement(const std::vector<std::string>& w) {
  const std::string& k = w[0];
  // A material change starts a new layer at the next face.
  auto resetLayer = [&] {
    if (clump_) clump_->current = nullptr;
  };
  if (Is(k, "Color")) {
    if (w.size() < 4) return true;
    for (int i = 0; i < 3; ++i) material_.rgb[i] = Abs(w, size_t(i + 1));
    resetLayer();
  } else if (Is(k, "Surface")) {
    if (w.size() < 4) return true;
    material_.ambient = Abs(w, 1);
    material_.diffuse = Abs(w, 2);
    material_.specular = Abs(w, 3);
    resetLayer();
  } else if (Is(k, "Ambient") || Is(k, "Diffuse") || Is(k, "Specular") || Is(k, "Opacity")) {
    if (w.size() < 2) return true;
    float& f = Is(k, "Ambient") ? material_.ambient
               : Is(k, "Diffuse") ? material_.diffuse
               : Is(k, "Specular") ? material_.specular
                                   : material_.opacity;
    f = Abs(w, 1);
    resetLayer();
  } else if (Is(k, "LightSampling")) {
    if (w.size() < 2) return true;
    material_.lightSampling = Is(w[1], "Facet") ? 0 : 1;
    resetLayer();
  } else if (Is(k, "GeometrySampling")) {
    if (w.size() < 2) return true;
    material_.geometrySampling = Is(w[1], "PointCloud") ? 0 : Is(w[1], "Wireframe") ? 1 : 2;
    resetLayer();
  } else if (Is(k, "TextureModes") || Is(k, "TextureMode") || Is(k, "AddTextureMode")) {
    if (w.size() < 2) return true;
    // TextureModes replaces the set while AddTextureMode adds to it, so "TextureModes Lit Filter"
    // gives 1 | 4 = 5. A word beginning with # ends the list, and unknown words add nothing.
    if (!Is(k, "AddTextureMode")) material_.textureModes = 0;
    for (size_t i = 1; i < w.size() && w[i][0] != '#'; ++i)
      material_.textureModes |= Is(w[i], "Lit") ? 1 : Is(w[i], "Foreshorten") ? 2 : Is(w[i], "Filter") ? 4 : 0;
    resetLayer();
  } else if (Is(k, "RemoveTextureMode")) {
    if (w.size() < 2) return true;
    material_.textureModes &= int16_t(~(Is(w[1], "Lit") ? 1 : Is(w[1], "Foreshorten") ? 2 : Is(w[1], "Filter") ? 4 : 0));
  } else if (Is(k, "MaterialModes") || Is(k, "MaterialMode") || Is(k, "AddMaterialMode")) {
    for (size_t i = 1; i < w.size(); ++i)
      if (Is(w[i], "Double")) material_.materialMode = 1;
      else if (Is(w[i], "Null")) material_.materialMode = 0;
    resetLayer();
  } else if (Is(k, "RemoveMaterialMode")) {
    for (size_t i = 1; i < w.size(); ++i)
      if (Is(w[i], "Double")) {
        material_.materialMode = 0;
        resetLayer();
      }
  } else if (Is(k, "Texture")) {
    if (w.size() < 2) return true;
    // A name runs to the next keyword: "Texture check A mask m" names "check A".
    auto name_from = [&](size_t& i) {
      std::string name = w[i++];
      for (; i < w.size() && !Is(w[i], "mask") && !Is(w[i], "bump"); ++i) name += " " + w[i];
      return name;
    };
    size_t i = 1;
    const std::string texture = name_from(i);
    if (Is(texture, "null")) material_.texture.clear();
    else if (texture.size() < 80) material_.texture = texture;
    // A mask belongs to the Texture statement that names it, so one from an earlier statement does
    // not carry over.
    material_.mask.clear();
    // Takes keyword and name in pairs. A bump name is read just to get past it and is then
    // discarded.
    while (i + 1 < w.size()) {
      const bool mask = Is(w[i++], "mask");
      const std::string other = name_from(i);
      if (mask && other.size() < 80) material_.mask = other;
    }
    resetLayer();
  } else if (Is(k, "Collision") || Is(k, "#!Collision") || (Is(k, "#!") && w.size() > 1 && Is(w[1], "Collision"))) {
    size_t at = Is(k, "#!") ? 2 : 1;
    if (at < w.size()) collision_ = Is(w[at], "On") ? 1 : 0;
    // Collision starts no new layer. It is remembered for layers made later and set on the layer
    // in use, which affects faces already in that layer too.
    if (clump_ && clump_->current) clump_->current->origLD.collision = int16_t(collision_);
  } else if (Is(k, "MaterialBegin")) {
    materialStack_.push_back(material_);
    resetLayer();
  } else if (Is(k, "MaterialEnd")) {
    if (!materialStack_.empty()) {
      material_ = materialStack_.back();
      materialStack_.pop_back();
    }
    // The next face looks its layer up again, and through Same it can find the one made earlier
    // for the restored material.
    resetLayer();
  } else {
    return false;
  }
  return true;
}

// The result tells whether the keyword was one of these. *ok becomes false just when blocks are
// nested too deeply, and that ends the read.
bool TRwrwx::Transform_Statement(const std::vector<std::string>& w, bool* ok) {
  const std::string& k = w[0];
  *ok = true;
  if (Is(k, "Identity")) {
    matrix_ = Identity();
  } else if (Is(k, "Translate") || Is(k, "Scale") || Is(k, "Rotate") || Is(k, "RotateJoint")) {
    const bool rotate = Is(k, "Rotate") || Is(k, "RotateJoint");
    if (w.size() < (rotate ? 5u : 4u)) return true;
    const double x = Num(w, 1), y = Num(w, 2), z = Num(w, 3);
    Matrix t = Identity();
    if (Is(k, "Translate")) {
      t.m[0][3] = x;
      t.m[1][3] = y;
      t.m[2][3] = z;
    } else if (Is(k, "Scale")) {
      t.m[0][0] = x;
      t.m[1][1] = y;
      t.m[2][2] = z;
    } else {
      // The four words are an axis and an angle in degrees. "Rotate 0 0 1 90" has c = 0, s = 1 and
      // u = 1, giving the rows (0, -1, 0), (1, 0, 0) and (0, 0, 1), which turn the x axis onto y.
      const double a = Num(w, 4) * M_PI / 180.0, c = std::cos(a), s = std::sin(a), u = 1 - c;
      const double r[3][3] = {{u * x * x + c, u * x * y - s * z, u * x * z + s * y},
                              {u * x * y + s * z, u * y * y + c, u * y * z - s * x},
                              {u * x * z - s * y, u * y * z + s * x, u * z * z + c}};
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) t.m[i][j] = r[i][j];
    }
    Matrix& target = Is(k, "RotateJoint") ? joint_ : matrix_;
    // The new step is multiplied on the right, so the statement nearest the vertex acts first:
    // after Translate and then Scale, a point is scaled and then moved.
    target = Mul(target, t);
  } else if (Is(k, "Transform") || Is(k, "TransformJoint")) {
    if (w.size() < 17) return true;
    // Rows of the file's matrix, translation last, stored for column vectors.
    Matrix t = Identity();
    // Words 1 to 16 are four rows of four, and the last word of each row is not read. Words 13, 14
    // and 15 end up in column 3. The result replaces the matrix in force instead of multiplying
    // it.
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 3; ++c) t.m[c][r] = Num(w, size_t(1 + r * 4 + c));
    (Is(k, "TransformJoint") ? joint_ : matrix_) = t;
  } else if (Is(k, "TransformBegin")) {
    // Both limits are needed: outside a clump a block grows the matrix stack alone, while inside
    // one it adds a clump level and a second saved matrix too.
    if (matrixStack_.size() >= size_t(kMaxClumpDepth) * 4 || (clump_ && clump_->depth + 1 >= kMaxClumpDepth)) {
      Refuse_Read_At_Line(*vexa_, lineNumber_, "Transforms nested too deeply", kRwxTitle, MB_OK);
      *ok = false;
      return true;
    }
    // The block is a clump of its own inside the current one, starting from
    // the transform in force.
    matrixStack_.push_back(matrix_);
    collisionStack_.push_back(collision_);
    if (clump_) {
      openingTransform_ = true;
      Begin_Clump("");
      openingTransform_ = false;
    }
  } else if (Is(k, "TransformEnd")) {
    if (clump_ && clump_->transformBlock) {
      // The layer in use stays in use after the block.
      tag_DXF_LAYER* current = clump_->current;
      // This pops the matrix that Begin_Clump pushed. The two pops below undo the pushes
      // TransformBegin made itself, which also exist for a block opened outside a clump.
      End_Clump();
      if (clump_) clump_->current = current;
    }
    if (!collisionStack_.empty()) {
      collision_ = collisionStack_.back();
      collisionStack_.pop_back();
    }
    if (!matrixStack_.empty()) {
      matrix_ = matrixStack_.back();
      matrixStack_.pop_back();
    }
  } else {
    return false;
  }
  return true;
}

// Stores the body as text and leaves *index on the ProtoEnd line, so Run_Lines goes on right after
// it. The statements first run when an instance asks for them. A second prototype of the same name
// replaces the first.
bool TRwrwx::Proto_Begin_Statement(const std::vector<std::string>& w, const std::vector<std::string>& lines,
                                   size_t* index, int lineBase) {
  if (clump_) {
    Refuse_Read_At_Line(*vexa_, lineNumber_, "ProtoBegin inside a clump", kRwxTitle, MB_OK);
    return false;
  }
  if (preModelPending_) {
    preModel_ = matrix_;
    preModelPending_ = false;
  }
  std::string name = w.size() > 1 ? w[1] : "RWXPROTO_" + std::to_string(protoCounter_++);
  Prototype p;
  p.firstLine = lineBase + int(*index) + 1;
  size_t i = *index + 1;
  for (; i < lines.size(); ++i) {
    std::vector<std::string> pw = Words(lines[i]);
    if (!pw.empty() && Is(pw[0], "ProtoEnd")) break;
    if (!pw.empty() && Is(pw[0], "ProtoBegin")) {
      lineNumber_ = lineBase + int(i) + 1;
      Refuse_Read_At_Line(*vexa_, lineNumber_, "ProtoBegin inside a prototype", kRwxTitle, MB_OK);
      return false;
    }
    p.lines.push_back(lines[i]);
  }
  if (i >= lines.size()) {
    Refuse_Read_At_Line(*vexa_, lineNumber_, "Prototype without ProtoEnd", kRwxTitle, MB_OK);
    return false;
  }
  protos_[name] = std::move(p);
  *index = i;
  return true;
}

// Replays a stored body inside a clump of its own; a name that is not known is passed over.
// instancing_ lists the prototypes being replayed, so one that reaches itself, directly or through
// others, is refused instead of recursing without end.
bool TRwrwx::Proto_Instance_Statement(const std::vector<std::string>& w) {
  if (w.size() < 2) return true;
  auto it = protos_.find(w[1]);
  if (it == protos_.end()) return true;
  for (const std::string& active : instancing_)
    if (active == w[1]) {
      Refuse_Read_At_Line(*vexa_, lineNumber_, "Prototype instances itself", kRwxTitle, MB_OK);
      return false;
    }
  if (int(instancing_.size()) >= kMaxInstanceDepth) {
    Refuse_Read_At_Line(*vexa_, lineNumber_, "Prototype instances nested too deeply", kRwxTitle, MB_OK);
    return false;
  }
  if (clump_ && clump_->depth + 1 >= kMaxClumpDepth) {
    Refuse_Read_At_Line(*vexa_, lineNumber_, "Clumps nested too deeply", kRwxTitle, MB_OK);
    return false;
  }
  // An untagged clump pivots where its instances are placed.
  if (clump_ && clump_->tag == 0) clump_->pivot = Ctm();
  // The instance is a clump of its own holding the prototype's statements.
  nextName_ = w[1];
  Begin_Clump("");
  instancing_.push_back(w[1]);
  // The reference stays good during the replay: a stored body cannot contain ProtoBegin, so
  // protos_ does not change meanwhile.
  const Prototype& p = it->second;
  const int saved = lineNumber_;
  // Measured after Begin_Clump, so a deeper stack later means clumps the body opened and did not
  // close. Comparing clump_ with self keeps the instance's clump from being closed twice when the
  // body has already closed it.
  const size_t depthBefore = clumpStack_.size();
  Clump* self = clump_;
  bool ok = Run_Lines(p.lines, 0, p.firstLine, false);
  instancing_.pop_back();
  lineNumber_ = saved;
  // On failure the clumps stay open; Read_RWX_File closes them at the end.
  if (!ok) return false;
  // Close clumps the prototype left open, then the instance's own.
  while (clump_ && clump_ != self && clumpStack_.size() > depthBefore) End_Clump();
  if (clump_ == self) End_Clump();
  return true;
}

// Runs one statement, and false ends the read. Material and transform keywords are offered to
// their own methods, which answer whether the word was theirs. A keyword that nothing claims is
// ignored, so comment lines need no handling of their own.
bool TRwrwx::Statement(const std::vector<std::string>& w, const std::vector<std::string>& lines, size_t* index,
                       int lineBase) {
  const std::string& k = w[0];
  if (Is(k, "ModelEnd")) {
    ended_ = true;
  } else if (Is(k, "ClumpBegin")) {
    return Clump_Begin_Statement(w);
  } else if (Is(k, "ClumpEnd")) {
    End_Clump();
  } else if (Is(k, "Vertex") || Is(k, "VertexExt")) {
    Vertex_Statement(w);
  } else if (Is(k, "Block") || Is(k, "Cone") || Is(k, "Cylinder") || Is(k, "Disc") || Is(k, "Sphere") ||
             Is(k, "Hemisphere")) {
    Solid(w);
  } else if (Is(k, "Tag")) {
    if (!clump_ || w.size() < 2) return true;
    clump_->tag = unsigned(Count(w, 1));
    // Takes back any move of the pivot made by an earlier prototype instance. The pivot is read
    // when a layer is made, so layers that already exist are not affected.
    clump_->pivot = clump_->matrix;
  } else if (Is(k, "IdentityJoint")) {
    joint_ = Identity();
  } else if (Is(k, "JointTransformBegin")) {
    if (jointStack_.size() >= size_t(kMaxClumpDepth) * 4) {
      Refuse_Read_At_Line(*vexa_, lineNumber_, "Transforms nested too deeply", kRwxTitle, MB_OK);
      return false;
    }
    jointStack_.push_back(joint_);
  } else if (Is(k, "JointTransformEnd")) {
    if (!jointStack_.empty()) {
      joint_ = jointStack_.back();
      jointStack_.pop_back();
    }
  } else if (Is(k, "Triangle") || Is(k, "TriangleExt") || Is(k, "Quad") || Is(k, "QuadExt") || Is(k, "Polygon") ||
             Is(k, "PolygonExt")) {
    Face_Statement(w);
  } else if (Material_Statement(w)) {
  } else if (bool ok = true; Transform_Statement(w, &ok)) {
    return ok;
  } else if (Is(k, "ProtoBegin")) {
    return Proto_Begin_Statement(w, lines, index, lineBase);
  } else if (Is(k, "ProtoInstance") || Is(k, "ProtoInstanceGeometry")) {
    return Proto_Instance_Statement(w);
  }
  return true;
}

// Takes in the whole file as lines and closes it before interpreting anything. After an error the
// clumps read so far are still closed and parented, so their geometry stays in the model.
void TRwrwx::Read_RWX_File(const char* path) {
  TVexaBase& v = *vexa_;
  tag_INMEM_BUFFER buf = {};
  TReadScope file(v, path, &buf);
  if (!file.Enter(kKindRwx)) return;
  // The folder has to be set and the finder cleared before the first layer is made, because
  // Alloc_RWX_Layer uses both to find the type of a picture named without one.
  folder_ = ExtractFilePath(UnicodeString(path)).c_str();
  besideRwx_.Forget();
  const uint64_t stream = file.Handle();
  Do_rwxSetup();
  v.Io().MyFileRewind(stream, &buf);
  v.lastReadChar = 0;
  std::vector<std::string> lines;
  while (v.lastReadChar != -1) {
    v.lineBuffer[0] = 0;
    v.Io().Read_Ascii_Line(stream, v.lineBuffer, int(sizeof v.lineBuffer), &buf);
    v.lineBuffer[sizeof v.lineBuffer - 1] = 0;
    // A last line without a line break is still kept; an empty remainder at the end is not.
    if (v.lastReadChar == -1 && !v.lineBuffer[0]) break;
    lines.emplace_back(v.lineBuffer);
  }
  file.Close();
  // Lines up to and including ModelBegin are skipped. If a ClumpBegin comes first, the run starts
  // at the top, so transforms and materials ahead of that clump count. With neither, start stays
  // at the end and nothing runs.
  size_t start = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    std::vector<std::string> w = Words(lines[i]);
    if (w.empty()) continue;
    if (Is(w[0], "ModelBegin")) {
      start = i + 1;
      break;
    }
    if (Is(w[0], "ClumpBegin")) {
      start = 0;
      break;
    }
  }
  bool ok = Run_Lines(lines, start, 0, true);
  if (ok) {
    // A ModelEnd inside a clump is accepted, while simply running out of lines there is reported.
    if (clump_ && !ended_) {
      lineNumber_ = int(lines.size());
      Refuse_Read_At_Line(v, lineNumber_, "Trouble or Out of Memory\nThe file ends inside a clump", kRwxTitle, MB_OK);
    }
  }
  // Whatever was read stays in the model.
  while (clump_) End_Clump();
  // Works on clumps_, so it has to come after the loop that closes the clumps and before
  // Do_rwxCleanup empties the list.
  Assign_Parents();
  if (!v.errorCount) rwx::Finish_Read(v, &made_, pelvisNaming_);
  else rwx::Clear_Working_Values(made_);
  Do_rwxCleanup();
  Mesh_InMsg(v, ".");
}

// ---- writer ------------------------------------------------------------------------------------
namespace {
// Translate x, z, -y of a model offset; false when every part reads back as 0.
bool Translate_Text(TVexaBase& v, const double* d, char* out, size_t size) {
  char t[3][40];
  const double xyz[3] = {d[0], d[2], -d[1]};
  bool any = false;
  for (int k = 0; k < 3; ++k) {
    v.Io().FormatOutFloat(t[k], 40, v.transOutFormatStr, xyz[k]);
    // Judged by the printed digits, not the number itself: with three decimals 0.0004 prints as
    // 0.000 and counts as no move.
    any = any || std::fabs(my_atof_d(t[k])) >= 1e-9;
  }
  my_sprintf(out, size, "Translate %s %s %s", t[0], t[1], t[2]);
  return any;
}

// The offset of a layer's centre from a point, in output units.
void Offset_From(TVexaBase& v, const tag_DXF_LAYER* l, const double* from, double* out) {
  for (int k = 0; k < 3; ++k) out[k] = (l->centerMark[k] - from[k]) * v.outputScale[k];
}

// Strips the folder and the last extension: "dir/a.b.rwx" gives "a.b". A dot at the very start is
// not taken for an extension, so ".rwx" stays whole. The result has at most 79 characters.
std::string Base_Name(const char* path) {
  std::string s(path);
  size_t slash = s.find_last_of("/\\");
  if (slash != std::string::npos) s = s.substr(slash + 1);
  size_t dot = s.find_last_of('.');
  if (dot != std::string::npos && dot > 0) s = s.substr(0, dot);
  if (s.size() > 79) s.resize(79);
  return s;
}
}  // namespace

// Passes through the shared v.lineBuffer and overwrites it, so callers build their text in a
// buffer of their own.
int64_t TRwrwx::Line(uint64_t stream, int level, const char* text) {
  TVexaBase& v = *vexa_;
  my_strcpy(v.lineBuffer, sizeof v.lineBuffer, text);
  return Write_Buffer(stream, level);
}

int64_t TRwrwx::Write_Buffer(uint64_t stream, int level) { return vexa_->Io().Write_Text_Buffer(stream, level, 1, 0); }

void TRwrwx::Write_BlankLine(uint64_t stream) {
  vexa_->lineBuffer[0] = 0;
  Write_Buffer(stream, 0);
}

// The player's own name for joints 1 to 32, else the layer's.
const char* TRwrwx::Joint_Name(tag_DXF_LAYER* layer) const {
  // The table is indexed by the tag itself, so the tag is tested against both the fixed range and
  // the table's count before it is used.
  const TVexaBase& v = *vexa_;
  const int tag = layer->origLD.avTag;
  if (tag >= 1 && tag <= 32 && tag < v.Avatars().worldsPlayerTagNamesCount && v.Avatars().worldsPlayerTagNames &&
      v.Avatars().worldsPlayerTagNames[tag][0])
    return v.Avatars().worldsPlayerTagNames[tag];
  return layer->outName;
}

// With both false a line appears just for collision off, since on is what a reader assumes. With
// both true either state is written, which a switch back to on inside an "off" parent needs. The
// "#! " form is one Material_Statement understands as well.
void TRwrwx::Write_Collision(uint64_t stream, tag_DXF_LAYER* layer, bool both, int level) {
  TVexaBase& v = *vexa_;
  const bool on = layer->origLD.collision != 0;
  if (!both && on) return;
  char t[60];
  my_sprintf(t, sizeof t, "%sCollision %s", v.set.out.noRwxSpecialChar ? "" : "#! ", on ? "on" : "off");
  Line(stream, level, t);
}

// Writes one layer as points followed by faces. clump wraps it in ClumpBegin and ClumpEnd; without
// it the caller has a clump or prototype open already. translate expects clumpTranslate_ to be
// filled in beforehand, as Write_RWX_Clump does. A hidden layer or one without mesh writes
// nothing.
void TRwrwx::Write_RWX_Layer(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* list, bool clump, bool translate,
                             int a) {
  TVexaBase& v = *vexa_;
  if (!layer || !layer->display || !list || !Rwx_Has_Mesh(v, list, layer)) return;
  char t[300];
  const int structure = v.set.mesh.rwxOutputMode;
  if (translate) {
    // The centre and the Translate line both stem from centerMark, so a change to one of them has
    // to be made to the other.
    std::memcpy(v.currentModel->drawingCentre, layer->centerMark, sizeof layer->centerMark);
    if (Translate_Text(v, clumpTranslate_, t, sizeof t)) Line(stream, a, t);
  }
  if (clump) {
    if (structure == 1 || structure == 2 || (structure == 3 && v.set.mesh.rwxUsePrototypes) || NameFlag(kNoLayerName))
      my_strcpy(t, sizeof t, "ClumpBegin");
    else
      my_sprintf(t, sizeof t, v.set.mesh.forWorldsPlayer ? "ClumpBegin #%s" : "ClumpBegin #Layer: %s", layer->outName);
    Line(stream, a, t);
    if (v.set.mesh.rwxCollision) {
      // Without prototypes the layer's own clump carries its collision. In the tree layout with
      // prototypes a line is needed just where the state differs from the parent's.
      if (structure == 0 || (structure == 3 && !v.set.mesh.rwxUsePrototypes))
        Write_Collision(stream, layer, false, a + 1);
      else if (structure == 3 && collisionChange_)
        Write_Collision(stream, layer, true, a + 1);
    }
    if (!oneObjectFlag_ && (layer->origLD.avTag != 0 || v.set.mesh.rwxTagZero)) {
      my_sprintf(t, sizeof t, "Tag %d", layer->origLD.avTag);
      Line(stream, a + 1, t);
    }
    if (Write_Failed()) return;
  }
  if (!oneObjectFlag_) Set_prelightFlag(layer);
  v.Io().rwxVertexLabelCount = 0;
  bool written = false;
  for (tag_DXF_DATA* c : Rwx_Layer_Chunks(v, list, layer)) {
    if (!Rwx_Is_Mesh(c)) continue;
    // Material and texture lines go out once, ahead of the layer's first mesh chunk, so a layer
    // whose chunks hold no mesh gets neither these nor the closing texture line.
    if (!written && !oneObjectFlag_) {
      Write_RWX_Material(stream, 0, layer, a + 1);
      Write_TexBegin(stream, layer, 1, a + 1);
    }
    if (v.set.out.avatarOut && v.set.mesh.forWorldsPlayer && v.set.out.saveAsBoundingBoxes) SetVertices_DummyLimb(c);
    v.Io().textIndent = a + 1;
    v.Io().WritePoints(stream, c, 0, oneObjectFlag_ ? 1 : 0);
    written = true;
    if (Write_Failed()) return;
  }
  if (written && !oneObjectFlag_) Write_TexEnd(stream, layer);
  v.Io().rwxPrelightPending = 0;
  v.Io().textIndent = a + 1;
  // The faces come after the points of the layer's last chunk, because a face can refer just to
  // vertices already given; Add_Face drops others.
  v.Io().WriteFaces(stream, list, layer, 0, oneObjectFlag_ ? 1 : 0);
  if (clump) Line(stream, a, "ClumpEnd");
}

// Writes a node, its following siblings and, by recursion, their children. parent is the centre
// the offsets are measured from, and parentCollision the state already in force there. Names, tags
// and collision lines come before the mesh or ProtoInstance line.
void TRwrwx::Write_RWX_Clump(uint64_t stream, TLayerTreeNode* node, int l, tag_DXF_DATA* list, const double* parent,
                             int parentCollision, int depth) {
  TVexaBase& v = *vexa_;
  TLayerTree* tree = v.Layers().LayersTree();
  if (!tree || depth > kMaxClumpDepth) return;
  const bool avatar = v.set.out.avatarOut != 0;
  char t[300];
  for (; node && !Write_Failed(); node = tree->GetNextSibling(node)) {
    tag_DXF_LAYER* layer = node->data;
    const bool data = layer && layer->display && Rwx_Has_Mesh(v, list, layer);
    double childPoint[3] = {parent[0], parent[1], parent[2]};
    int childCollision = parentCollision;
    if (data) {
      Line(stream, l, "TransformBegin");
      // With a parent centre of (10, 0, 0), a layer centre of (12, 1, 5) and a scale of 1 the
      // offset is (2, 1, 5), written as x 2, y 5, z -1. The member is overwritten for later nodes,
      // so it must be used before the recursion.
      Offset_From(v, layer, parent, clumpTranslate_);
      collisionChange_ = (parentCollision != 0) != (layer->origLD.collision != 0);
      if (v.set.mesh.rwxUsePrototypes || (avatar && v.set.mesh.forWorldsPlayer)) {
        if (Translate_Text(v, clumpTranslate_, t, sizeof t)) Line(stream, l + 1, t);
        if (avatar) {
          if (v.set.mesh.forWorldsPlayer)
            my_sprintf(t, sizeof t, "ClumpBegin #%s", Joint_Name(layer));
          else
            my_strcpy(t, sizeof t, "ClumpBegin");
          Line(stream, l + 1, t);
          if (layer->origLD.avTag != 0 || v.set.mesh.rwxTagZero) {
            my_sprintf(t, sizeof t, "Tag %d", layer->origLD.avTag);
            Line(stream, l + 2, t);
          }
        }
        if (collisionChange_ && v.set.mesh.rwxCollision) Write_Collision(stream, layer, true, avatar ? l + 2 : l + 1);
        if (avatar && v.set.mesh.forWorldsPlayer) {
          std::memcpy(v.currentModel->drawingCentre, layer->centerMark, sizeof layer->centerMark);
          Write_RWX_Layer(stream, layer, list, false, false, l + 1);
        } else {
          my_sprintf(t, sizeof t, "ProtoInstance %s", layer->outName);
          Line(stream, avatar ? l + 2 : l + 1, t);
        }
      } else {
        Write_RWX_Layer(stream, layer, list, true, true, l + 1);
      }
      // Children are written inside this node's TransformBegin and inherit its Translate, so they
      // measure from this centre. A node without mesh opens no block and hands on its own parent's
      // centre and collision.
      std::memcpy(childPoint, layer->centerMark, sizeof childPoint);
      childCollision = layer->origLD.collision != 0;
    } else {
      collisionChange_ = false;
    }
    if (TLayerTreeNode* child = tree->GetFirstChild(node))
      Write_RWX_Clump(stream, child, data ? (avatar ? l + 2 : l + 1) : l, list, childPoint, childCollision,
                      depth + 1);
    if (data) {
      // An avatar's clump is held open across the children so that the joints nest. In the other
      // case the layer's clump is already closed, or a ProtoInstance line stands in its place.
      if (avatar) {
        if (v.set.mesh.forWorldsPlayer && NameFlag(kNameAfterClumpEnd))
          my_sprintf(t, sizeof t, "ClumpEnd #%s", Joint_Name(layer));
        else
          my_strcpy(t, sizeof t, "ClumpEnd");
        Line(stream, l + 1, t);
      }
      Line(stream, l, "TransformEnd");
    }
  }
}

// The body in the form the options choose; true when it opened a clump that
// the caller closes.
bool TRwrwx::Write_Body(uint64_t stream, tag_DXF_DATA* list, int L, const char* path) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  char t[300];
  if (m->demActive) {
    // The grid clump closes itself; a grid without its layer writes nothing.
    Write_RWX_Grid(stream, L + 1);
    return false;
  }
  if (oneObjectFlag_) {
    // The merged object: its faces switch material where their layer changes.
    for (tag_DXF_DATA* c = list; c; c = c->next)
      if (c->layer && c->vertexs && c->vertexCount > 0 && c->faces && c->faceCount > 0) {
        Write_RWX_Layer(stream, c->layer, list, true, false, L + 1);
        break;
      }
    return false;
  }
  TLayerTree* tree = v.Layers().LayersTree();
  TLayerTreeNode* root = tree ? tree->GetFirstNode() : nullptr;

  if (v.set.mesh.rwxOutputMode == 3 && root) {
    // Nodes whose layer is gone are detached first.
    std::set<const tag_DXF_LAYER*> alive;
    // Node pointers are looked up among the model's layers without being followed, since a layer
    // that is gone must not be read.
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) alive.insert(l);
    for (TLayerTreeNode* n = root; n; n = tree->GetNext(n))
      if (n->data && !alive.count(n->data)) n->data = nullptr;
    const auto centred = Switch_For(v.set.mesh.rwxCenterPrototype, 1);
    Write_RWX_ProtoSetup();
    if (v.set.mesh.rwxUsePrototypes) Write_RWX_Prototypes(stream, list, L + 1);
    double top[3] = {savedCenter_[0], savedCenter_[1], savedCenter_[2]};
    // An avatar is measured from below its tag 1 joint, at the model's lowest z. With that joint
    // at height 90 and the lowest point at -10, the first offset rises by 100, which puts the
    // lowest point at height 0.
    if (v.set.out.avatarOut)
      for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
        if (l->display && l->origLD.avTag == 1) {
          top[0] = l->jointValues[0];
          top[1] = l->jointValues[1];
          top[2] = m->modelMin[2];
          break;
        }
    collisionChange_ = false;
    bool opened = false;
    if (!Write_Failed()) {
      // A lone root without a layer is passed over and its children are written directly.
      // Otherwise a clump is opened round the roots, and the caller closes it.
      if (root->data || tree->Roots().size() > 1) {
        Line(stream, L + 1, "ClumpBegin");
        Write_RWX_Clump(stream, root, L + 2, list, top, 1, 0);
        opened = true;
      } else if (TLayerTreeNode* child = tree->GetFirstChild(root)) {
        Write_RWX_Clump(stream, child, L + 1, list, top, 1, 0);
      }
    }
    Write_RWX_ProtoCleanup();
    return opened;
  }

  if (v.set.mesh.rwxOutputMode == 2) {
    Write_RWX_ProtoSetup();
    Write_RWX_Prototypes(stream, list, L + 1);
    std::vector<tag_DXF_LAYER*> groups[2];  // collision on, collision off
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (l->display) groups[l->origLD.collision ? 0 : 1].push_back(l);
    // If both groups have layers, an outer clump holds one clump per group; the inner ones are
    // closed here and the outer one by the caller. With a single group its own clump is the one
    // left open, which is why the result is true in both cases.
    const bool both = !groups[0].empty() && !groups[1].empty();
    int lv = L;
    if (both && !Write_Failed()) {
      Line(stream, L + 1, "ClumpBegin");
      ++lv;
    }
    for (int g = 0; g < 2 && !Write_Failed(); ++g) {
      if (groups[g].empty()) continue;
      Line(stream, lv + 1, "ClumpBegin");
      if (g == 1 && v.set.mesh.rwxCollision) Write_Collision(stream, groups[g].front(), false, lv + 2);
      for (tag_DXF_LAYER* l : groups[g]) {
        if (!Rwx_Has_Mesh(v, list, l)) continue;
        my_sprintf(t, sizeof t, "ProtoInstance %s", l->outName);
        if (v.set.mesh.rwxCenterPrototype) {
          Line(stream, lv + 2, "TransformBegin");
          double d[3];
          Offset_From(v, l, savedCenter_, d);
          char tr[300];
          if (Translate_Text(v, d, tr, sizeof tr)) Line(stream, lv + 3, tr);
          Line(stream, lv + 3, t);
          Line(stream, lv + 2, "TransformEnd");
        } else {
          Line(stream, lv + 2, t);
        }
      }
      if (both) Line(stream, lv + 1, "ClumpEnd");
    }
    Write_RWX_ProtoCleanup();
    return !groups[0].empty() || !groups[1].empty();
  }

  if (v.set.mesh.rwxOutputMode == 1) {
    if (NameFlag(kNoLayerName))
      my_strcpy(t, sizeof t, "ClumpBegin");
    else
      my_sprintf(t, sizeof t, v.set.mesh.forWorldsPlayer ? "ClumpBegin #%s" : "ClumpBegin #Layer: %s", Base_Name(path).c_str());
    Line(stream, L + 1, t);
    tag_DXF_LAYER* firstOn = nullptr;
    for (tag_DXF_LAYER* l = m->firstLayer; l && !firstOn; l = l->next)
      if (l->display) firstOn = l;
    if (firstOn && v.set.mesh.rwxCollision) Write_Collision(stream, firstOn, false, L + 2);
    const int at = L + 2;
    // One clump has one run of vertex numbers, so the points of the shown layers go out first and
    // the faces with their materials in a second pass.
    for (tag_DXF_LAYER* l = m->firstLayer; l && !Write_Failed(); l = l->next) {
      if (!l->display) continue;
      Set_prelightFlag(l);
      bool written = false;
      for (tag_DXF_DATA* c : Rwx_Layer_Chunks(v, list, l)) {
        if (!Rwx_Is_Mesh(c)) continue;
        if (!written) {
          // The name line is left out when names are switched off, and also when the layer has a
          // texture and texture marks are wanted.
          const bool hidden = NameFlag(kNoLayerName) || (l->origLD.textureName[0] && !NameFlag(kNoTexBegin));
          if (!hidden) {
            my_sprintf(t, sizeof t, v.set.mesh.forWorldsPlayer ? "#%s" : "#Layer: %s", l->outName);
            Line(stream, at, t);
          }
          Write_TexBegin(stream, l, 1, at);
        }
        v.Io().textIndent = at;
        v.Io().WritePoints(stream, c, 0, 0);
        written = true;
        if (Write_Failed()) break;
      }
      if (written) Write_TexEnd(stream, l);
      v.Io().rwxPrelightPending = 0;
      v.Model().CheckCancelAbort();
    }
    bool first = true;
    for (tag_DXF_LAYER* l = m->firstLayer; l && !Write_Failed(); l = l->next) {
      if (!l->display || !Rwx_Has_Mesh(v, list, l)) continue;
      noTexBeginForced_ = true;
      Write_RWX_Material(stream, first ? 0 : 1, l, at);
      noTexBeginForced_ = false;
      first = false;
      Write_RWX_Texture(stream, l, at);
      v.Io().textIndent = at;
      // Carries the result of each call forward as the base for the next layer: if the first call
      // returns 8, the second layer's faces are written with a base of 8.
      v.Io().rwxVertexBase += v.Io().WriteFaces(stream, list, l, 0, 0);
      v.Model().CheckCancelAbort();
    }
    return true;
  }

  // One clump per layer, optionally inside one grouping clump.
  const bool group = v.set.mesh.rwxGroupClump1 && layersOn_ != 1;
  if (group) Line(stream, L + 1, "ClumpBegin");
  for (tag_DXF_LAYER* l = m->firstLayer; l && !Write_Failed(); l = l->next)
    Write_RWX_Layer(stream, l, list, true, false, group ? L + 2 : L + 1);
  return group;
}

namespace {
// RenderWare names a picture without its folder (and, unless asked, its
// type): a reader looks for it beside the file. The pictures not there are
// said once.
void Say_Rwx_Pictures_Not_Beside(TVexaBase& v, const char* path) {
  const UnicodeString folder = ExtractFilePath(UnicodeString(path));
  TFolderFinder beside;
  std::vector<std::string> missing;
  std::set<std::string> said;
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next) {
    if (!l->display) continue;
    for (int pass = 0; pass < 2; ++pass) {
      const RefFields r = Ref(l, pass);
      if (!r.name[0] || TTexturesPart::Is_Pseudo_Folder(r.dir)) continue;
      bool found = false;
      auto look = [&](const char* type) {
        found = found || !beside.Find(folder, UnicodeString((std::string(r.name) + type).c_str())).IsEmpty();
      };
      // With types written, the picture must be there under that very type. Without them any known
      // type will do, since the name alone is what a reader gets.
      if (v.set.mesh.rwxTextureExtension)
        look(r.ext);
      else
        for (const char* known : kPictureExtensions) look(known);
      const std::string file = std::string(r.name) + r.ext;
      if (!found && said.insert(file).second) missing.push_back(file);
    }
  }
  if (missing.empty()) return;
  std::string text = std::string(path) + "\nA RenderWare file names its pictures without their folder, so they are looked for "
                                          "beside it; " +
                     std::to_string(missing.size()) + (missing.size() == 1 ? " is" : " are") + " not there:";
  constexpr size_t kNamed = 8;
  // Names up to eight pictures and counts the rest: ten missing ones give eight names and "and 2
  // more".
  for (size_t i = 0; i < missing.size() && i < kNamed; ++i) text += (i ? ", " : " ") + missing[i];
  if (missing.size() > kNamed) text += " and " + std::to_string(missing.size() - kNamed) + " more";
  v.aka_MessageBox((text + ".").c_str(), "Write File", MB_ICONINFORMATION);
}
}  // namespace

// Settles the options, opens the file, writes header, body and footer, and then tells about
// pictures that are not beside it. The order matters: merging can replace the chunk list, the
// avatar test can override the layout, and both must be settled before the first line is written.
void TRwrwx::Write_RWX_File(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  if (!Mesh_Begin_Write(v, path, first)) return;
  tag_OBJECT_DATA* m = v.currentModel;
  // Every option this write changes comes back on every way out.
  TExportScope out(v);
  for (int* option : {&v.set.out.avatarOut, &v.set.out.saveLines, &v.set.out.savePointCloud, &v.set.out.vertexNormalsOut, &v.set.mesh.rwxNameFlags,
                      &v.set.mesh.rwxTitleComment, &v.set.mesh.rwxNoModelBegin, &v.set.out.rwxVertexLabel, &v.set.mesh.rwxComments, &v.set.out.quadFace,
                      &v.set.out.uvOut, &v.set.mesh.rwxOutputMode, &v.set.mesh.rwxUsePrototypes, &v.set.mesh.rwxCenterPrototype, &v.set.out.adjustCenterPoint,
                      &v.set.out.holdCenterPoint, &v.Io().textIndent})
    out.Keep(*option);
  out.Keep(m->drawingCentre);
  out.Set(v.exportFileKind, kKindRwx);
  out.Release(v.Model(), &TModelPart::Free_shrinkDXF);
  out.Release(*this, &TRwrwx::Free_DummyLimb);
  // Cleared before Keep sees it, so false is the value it returns to after the write.
  oneObjectFlag_ = false;
  out.Keep(oneObjectFlag_);

  // Comes first because the numbering below reads meshVertexTotal, and is repeated once first
  // points to the merged object.
  v.Storage().Get_Layer_Totals(first);
  v.Model().Free_shrinkDXF();
  if (Mesh_OneObject(v) && !m->demActive) {
    int number = 0;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      l->outputIndex = l->display && l->meshVertexTotal > 0 ? number++ : -1;
    v.Meshops().MakeMultiMaterialObject(first);
    if (m->shrinkDXF) {
      // A merged object has no joints left to write, so the avatar form is given up here, before
      // boxes and the avatar test look at it.
      v.set.out.avatarOut = 0;
      v.set.out.saveLines = v.set.out.savePointCloud = v.set.out.vertexNormalsOut = 0;
      oneObjectFlag_ = true;
      first = m->shrinkDXF;
      v.Storage().Get_Layer_Totals(first);
    }
  }

  const bool boxes = v.set.out.avatarOut && v.set.out.saveAsBoundingBoxes;
  if (boxes) {
    Alloc_DummyLimb();
    if (!v.Io().dummyLimbVertexs) return;
  }
  if (!out.Open(path)) {
    ++v.errorCount;
    return;
  }
  const uint64_t stream = out.Handle();
  Mesh_OutMsg(v, "Writing RenderWare File");
  // The file's own name fills in just when no prototype name has been set.
  if (!v.Io().rwxProtoName[0]) my_strcpy(v.Io().rwxProtoName, sizeof v.Io().rwxProtoName, Base_Name(path).c_str());

  out.Prepare(kKindRwx, first);
  // Brought into range before the number format is built from it; Translate_Text prints with that
  // format.
  if (v.set.mesh.rwxPrecision < 0) v.set.mesh.rwxPrecision = 0;
  if (v.set.mesh.rwxPrecision > 15) v.set.mesh.rwxPrecision = 15;
  v.Io().Set_transOutFormatStr(v.set.mesh.rwxPrecision);
  v.Geometry().Mark_LayerCenter(first);
  v.Io().rwxVertexLabelCount = 0;
  v.Io().rwxVertexBase = 0;
  layersOn_ = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (l->display) ++layersOn_;

  // The quad option survives just when some chunk really has quads.
  if (v.set.out.quadFace) {
    bool quads = false;
    for (tag_DXF_DATA* c = first; c && !quads; c = c->next) quads = c->faces && c->faceCount > 0 && c->quadCount > 0;
    if (!quads) v.set.out.quadFace = 0;
  }

  if (v.set.out.avatarOut && !m->demActive) {
    // The avatar form is granted again if there is a layer tree, more than one shown layer and a
    // shown layer with tag 1. If any of these is absent, the model is written in the ordinary
    // layout.
    v.set.out.avatarOut = 0;
    TLayerTree* tree = v.Layers().LayersTree();
    bool pelvis = false;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) pelvis = pelvis || (l->display && l->origLD.avTag == 1);
    if (tree && tree->GetFirstNode() && layersOn_ > 1 && pelvis) {
      v.set.out.avatarOut = 1;
      v.set.mesh.rwxOutputMode = 3;
      v.set.mesh.rwxUsePrototypes = v.set.mesh.forWorldsPlayer ? 0 : 1;
      if (v.set.mesh.forWorldsPlayer) {
        v.set.mesh.rwxNameFlags = (v.set.mesh.rwxNameFlags | kNoTexBegin) & ~kNoLayerName;
        v.set.mesh.rwxTitleComment = v.set.mesh.rwxNoModelBegin = v.set.out.rwxVertexLabel = v.set.mesh.rwxComments = 0;
      }
      // Joints turn about their pivots, so these replace the centres. This has to come after
      // Mark_LayerCenter, which would otherwise set the centres again.
      for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
        std::memcpy(l->centerMark, l->jointValues, sizeof l->centerMark);
    }
  }
  if (boxes) v.set.out.uvOut = 0;
  v.Layers().Set_All_OutName_Layer({.maxLength = 79});

  // Levels below are counted as L + 1, so without a ModelBegin line -1 brings the outermost clump
  // back to level 0.
  const int L = v.set.mesh.rwxNoModelBegin ? -1 : 0;
  if (v.set.mesh.rwxTitleComment) {
    Line(stream, 0, "# RenderWare(TM) Script File");
    Write_BlankLine(stream);
  }
  if (v.set.mesh.rwxComments && v.rwxNameList && v.rwxNameList->GetCount() > 0) {
    for (int i = 0; i < v.rwxNameList->GetCount(); ++i) {
      const char* s = v.rwxNameList->GetString(i);
      char line[80] = {};
      // One line of at most 79 characters, cut at its first line break.
      for (int k = 0; s && s[k] && s[k] != '\r' && s[k] != '\n' && k < 79; ++k) line[k] = s[k];
      Line(stream, 0, line);
    }
    Write_BlankLine(stream);
  }
  if (!v.set.mesh.rwxNoModelBegin) Line(stream, 0, "ModelBegin");
  Set_outDefaultMaterial(stream, L + 1);
  if (!Write_Failed()) {
    // Lists from earlier work are dropped before the body is written, and the texture coordinate
    // lists are built afresh unless a grid is being written; they are released again at the end.
    v.Model().Free_vertNormLists(first);
    v.Textures().Free_vertexUVLists(first);
    v.Textures().Free_vertNormUVLists(first);
    v.Model().Free_vertColorLists(first);
    if (!m->demActive) v.Textures().Alloc_vertexUVLists(first);
    lastEmissive_[0] = lastEmissive_[1] = lastEmissive_[2] = 0;
    const bool opened = Write_Body(stream, first, L, path);
    if (!Write_Failed()) {
      // Write_Body closes its inner clumps itself, so at most this one is left to close, and it
      // has to come before ModelEnd.
      if (opened) Line(stream, L + 1, "ClumpEnd");
      if (!v.set.mesh.rwxNoModelBegin) Line(stream, 0, "ModelEnd");
    }
  }
  // The model takes on the new file name just when the write went through.
  if (!Write_Failed()) my_strcpy(Mesh_SavedFileName(v), 260, path);
  out.Close();
  if (!Write_Failed()) Say_Rwx_Pictures_Not_Beside(v, path);
  Mesh_OutMsg(v, ".");
  v.Textures().Free_vertexUVLists(first);
  v.Io().rwxPrelightPending = 0;
}
