// trueSpace mesh pass: groups become hierarchy records, mesh objects become
// a layer each (and one more per further material) with one chunk built
// through the polygon builder.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/vexabase.h"
#include "formats/kit/mesh_common.h"
#include "formats/scene/rwts.h"
#include "formats/scene/rwts_text.h"
#include "geometry/geometry_helpers.h"
#include "geometry/polygon_chunk.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "model/folded_key.h"
#include "model/given_names.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/storage_part.h"

using namespace ts_text;

namespace {

// Every file ends with an END chunk: one without it was cut short.
constexpr char kEndsEarly[] = "The file ends before its END chunk: it was cut short. What comes before that was read.";

// A group of another version is passed over: the binary loop goes straight on to the next chunk,
// the ASCII loop skips it by the size in its header.
bool Is_Group(const tag_TS_CHUNK& h) { return std::strncmp(h.type, "Grou", 4) == 0 && h.major == 0 && h.minor == 1; }

}  // namespace

// The text needs no closing zero, because strnlen stops at the given length. A zero or negative
// length gives an empty name.
void TRwts::Set_Name(const char* text, int64_t length) {
  // The name ends at its first zero, if it has one.
  const size_t n = size_t(std::max<int64_t>(length, 0));
  objectName_.assign(text, strnlen(text, n));
}

// Values 0 to 2 of a row weigh x, y and z, and value 3 is the shift added to them. The mesh
// readers apply the rows this way.
void TRwts::Read_Transform_Row(const float* values, int row) {
  for (int k = 0; k < 4; ++k) transform_[row][k] = Finite(values[k]);
}

// The twelve values are the centre (0-2), then the x axis (3-5), the y axis (6-8) and the z axis
// (9-11). They are stored for each group, since Build_Mesh may take its layer position from them.
// The test for a model on its side runs once, for the first orientation after an avatar name has
// armed it.
void TRwts::Group_Orientation(const float axes[12]) {
  std::memcpy(groupAxes_, axes, sizeof groupAxes_);
  if (!orientationArmed_) return;
  orientationArmed_ = false;
  auto near = [](float f, double to) { return f > to - 0.001 && f < to + 0.001; };
  // A y axis along -z and a z axis along y: the model stands on its side.
  if (near(axes[3], 1) && near(axes[8], -1) && near(axes[10], 1)) axesSwap_ = true;
}

bool TRwts::Is_It_aw_avatar(const char* name) {
  // The shortest name that can pass is "aw_avatar" with its nine characters, so anything up to
  // eight is turned away first.
  if (!name || std::strlen(name) <= 8 || my_strnicmp(name, "aw_", 3) != 0) return false;
  // The word may stand anywhere in the name, so each position is tried as its start.
  for (const char* p = name; *p; ++p)
    if (my_strnicmp(p, "avatar", 6) == 0) return true;
  return false;
}

// Bit 8 of the flags hides the mesh whose id is the entry's parent. The mesh readers ask this only
// once an avatar name has been seen.
bool TRwts::Is_Hidden(int32_t meshId) const {
  for (const tag_TS_HIDDEN& h : hiddens_)
    if (h.parent == meshId && (h.flags & 8)) return true;
  return false;
}

// The values are u, v pairs in one flat list, so its size has to be even. It has to be the mesh's
// whole list, because the shift is worked out from the lowest value of all.
void TRwts::After_Read_UV(std::vector<float>& uv) {
  if (uv.empty()) return;
  // Values that are not numbers or of tiny size become 0.
  for (float& f : uv)
    if (my_is_float_nan_or_infinite(f) || std::fabs(double(f)) < double(1e-6f)) f = 0;
  // Negative coordinates move up by whole tiles.
  for (size_t axis = 0; axis < 2; ++axis) {
    float low = uv[axis];
    for (size_t i = axis; i < uv.size(); i += 2) low = std::min(low, uv[i]);
    if (low < 0) {
      // The shift is a whole number, so a repeating texture looks the same. A low of -1.25 gives
      // floor(2.2499) = 2 and ends at 0.75; a low of exactly -1 gives floor(1.9999) = 1 and ends
      // at 0.
      const float shift = float(std::floor(std::fabs(double(low)) + 0.9999));
      for (size_t i = axis; i < uv.size(); i += 2) uv[i] += shift;
    }
  }
}

// ---- layers of a mesh ------------------------------------------------------------------

tag_DXF_LAYER* TRwts::Alloc_TS_Layer(int flag, std::string wanted) {
  TVexaBase& v = *vexa_;
  // With flag 1 the name passed in is ignored and built from the object's name and number: "Cube"
  // with 7 becomes "Cube_007", and number 0 adds nothing. Other flags look the layer up by the
  // name given.
  if (flag == 1) {
    if (objectName_.empty()) objectName_ = v.defaultObjectName[0] ? v.defaultObjectName : "Object";
    wanted = objectName_;
    if (nameNumber_) {
      char number[16];
      my_sprintf(number, sizeof number, "_%03d", nameNumber_);
      wanted += number;
    }
  }
  tag_DXF_LAYER* layer = v.Layers().Find_Layer_Given(flag == 1 ? kNewLayer : kLayerByName, wanted);
  if (!layer) {
    // The raised error count is what ends the reading loops; the null result alone stops only the
    // caller at hand.
    ++v.errorCount;
    return nullptr;
  }
  layer->display = layer->used = 1;
  // Add_matlayersStack lists the model's layer names just once, so each layer made or found here
  // has to be entered for that list to stay complete.
  layerNames_.insert(my_folded_key(layer->name));
  return layer;
}

namespace {

// The mesh id sits above the low 16 bits, which hold the material number: mesh 2 with number 3
// gives 131075. The casts to unsigned keep the sign bits of a negative number from running over
// the id.
uint64_t Material_Key(int32_t meshId, int16_t number) { return uint64_t(uint32_t(meshId)) << 16 | uint16_t(number); }

}  // namespace

// The index holds positions in materials_, so it has to be built again after that list changes and
// before Find_Material is used. When two entries share a mesh and number, try_emplace keeps the
// first.
void TRwts::Index_Materials() {
  materialIndex_.clear();
  for (size_t i = 0; i < materials_.size(); ++i)
    materialIndex_.try_emplace(Material_Key(materials_[i].ownerId, materials_[i].number), int(i));
}

int TRwts::Find_Material(int32_t meshId, int number) const {
  // A number that does not fit 16 bits would be cut down to another material's key: 65539 would be
  // found as 3.
  if (number != int16_t(number)) return -1;
  const auto it = materialIndex_.find(Material_Key(meshId, int16_t(number)));
  if (it == materialIndex_.end()) return -1;
  const tag_MAT_LIST_TS& t = materials_[size_t(it->second)];
  // A merged material stands for the one it was merged into. Only one step is followed, so merged
  // has to name the final entry.
  return t.merged >= 0 ? t.merged : it->second;
}

// Null means either that the material has not been met in this mesh or that its layer could not be
// made.
tag_DXF_LAYER* TRwts::Get_matlayersStack(int material) const {
  const auto it = matlayersStack_.find(material);
  return it == matlayersStack_.end() ? nullptr : it->second;
}

void TRwts::Add_matlayersStack(tag_DXF_LAYER* meshLayer, int material) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // The material is a position in materials_, not the number in the file. Each gets one layer per
  // mesh, as the readers empty the stack when a mesh begins.
  if (!meshLayer || material < 0 || matlayersStack_.count(material)) return;
  // The first material's layer is the mesh's own: asked for by the name the
  // mesh layer was given.
  const std::string* given = v.Layers().given.Given_Of(meshLayer);
  const std::string base = given ? *given : std::string(meshLayer->name);
  std::string name = base;
  if (!matlayersStack_.empty()) {
    // The first free of name, name-1, name-2 ...: names are only added while
    // reading, so each name's search goes on where it last stopped.
    if (!layerNamesKnown_) {
      // Layers that were in the model before this reading are entered once; later ones are added
      // by Alloc_TS_Layer.
      for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) layerNames_.insert(my_folded_key(l->name));
      layerNamesKnown_ = true;
    }
    // Held by reference, so the search position outlives this call. With base "Cube_007" the
    // second material finds the plain name taken and gets "Cube_007-1"; the third starts at 1,
    // finds that taken too and gets "Cube_007-2".
    int& k = nextSuffix_[my_folded_key(base.c_str())];
    for (; k < 1000000; ++k) {
      if (k) name = base + "-" + std::to_string(k);
      // A candidate must be free in both forms: as the layer name it would turn into, and as a
      // given name.
      if (!layerNames_.count(my_folded_key(Layer_Name_For(name).c_str())) && !v.Layers().Layer_Given(name)) break;
    }
    if (k >= 1000000) name = base + "-999999";
  }
  tag_DXF_LAYER* layer = Alloc_TS_Layer(0, name);
  if (layer) {
    const tag_MAT_LIST_TS& t = materials_[size_t(material)];
    tag_LAYERDATA* ld = &layer->origLD;
    float rgb[3] = {t.rgb[0], t.rgb[1], t.rgb[2]};
    v.Materials().Set_Layer_Attribute_diffuseRGB(ld, rgb);
    v.Materials().Set_Layer_Attribute_ambient1(ld, t.ka);
    v.Materials().Set_Layer_Attribute_specular1(ld, t.ks);
    // The material stores opacity while the layer wants transparency: an alpha of 0.25 is set as
    // 0.75.
    v.Materials().Set_Layer_Attribute_transparency1(ld, 1.0f - t.alpha);
    ld->tsShader = t.textureFlags;
    if (!t.texture.empty()) v.Materials().Set_Layer_Attribute_TextureName(ld, t.texture.substr(0, 259).c_str());
    ld->tsValues[0] = t.offset[0], ld->tsValues[1] = t.offset[1];
    ld->tsValues[2] = t.repeats[0], ld->tsValues[3] = t.repeats[1];
    // The working copy is taken last, so that it holds all the attributes set above.
    layer->tempLD = layer->origLD;
  }
  // A failed layer is entered as null too, so the same material is not tried again for this mesh.
  matlayersStack_.emplace(material, layer);
}

// ---- one mesh into the model -----------------------------------------------------------

// One mesh on its way into a chunk: the polygons kept, and the layer of
// each polygon's material, made when first met.
struct TRwts::MeshBuild {
  TRwts& rw;
  TVexaBase& v;
  const tag_TS_CHUNK& h;
  tag_TS_MESH& mesh;
  tag_DXF_LAYER* meshLayer;
  tag_DXF_DATA* chunk = nullptr;
  TDivideSize size = {};
  // Stays true until Keep_Polygons keeps a polygon with another corner count. Build_Mesh then
  // chooses the way to fill the chunk by it.
  bool triangles = true;
  std::vector<uint8_t> textured = {};
  // The last material number looked up, as the polygons give it, with its layer below. Runs of
  // polygons with the same material then need no search.
  int cached = -1;
  tag_DXF_LAYER* cachedLayer = nullptr;

  tag_DXF_LAYER* Layer_Of(const tag_TS_MESH::Polygon& p) {
    if (p.material < 0) return meshLayer;
    if (p.material != cached || !cachedLayer) {
      const int mat = rw.Find_Material(h.id, p.material);
      // A number with no known material falls back to the mesh's layer and leaves the cache empty,
      // so the next polygon searches afresh.
      cached = -1, cachedLayer = meshLayer;
      if (mat >= 0) {
        rw.Add_matlayersStack(meshLayer, mat);
        if (tag_DXF_LAYER* l = rw.Get_matlayersStack(mat)) cachedLayer = l;
        cached = p.material;
      }
    }
    return cachedLayer;
  }
  void Keep_Polygons(int64_t nv);
  bool Put_Triangles();
  bool Divide_Polygons();
};

// Faces naming vertices that are not there are left out before anything writes through them.
void TRwts::MeshBuild::Keep_Polygons(int64_t nv) {
  const int64_t nt = int64_t(mesh.uv.size() / 2);
  // A lone texture vertex at (0, 0) is what untextured meshes name so that
  // their indexes exist: it maps nothing.
  const bool mapped = nt > 1 || (nt == 1 && (mesh.uv[0] != 0 || mesh.uv[1] != 0));
  // Runs parallel to mesh.polygons, which is why dropped polygons stay in the list with a count of
  // 0 instead of being erased.
  textured.assign(mesh.polygons.size(), 0);
  for (size_t i = 0; i < mesh.polygons.size(); ++i) {
    tag_TS_MESH::Polygon& p = mesh.polygons[i];
    bool ok = p.count >= 3, uvOk = mapped;
    for (int k = 0; ok && k < p.count; ++k) {
      const int32_t c = mesh.corners[size_t(p.first + k)];
      ok = c >= 0 && c < nv;
      const int32_t t = mesh.texels[size_t(p.first + k)];
      // A bad texture index costs the polygon only its mapping, whereas a bad vertex index costs
      // the whole polygon.
      uvOk = uvOk && t >= 0 && t < nt;
    }
    if (!ok) {
      // Polygons with fewer than three corners go without being counted as dropped.
      if (p.count >= 3) ++rw.droppedFaces_;
      p.count = 0;
      continue;
    }
    textured[i] = uvOk;
    triangles = triangles && p.count == 3;
    size.Add(p.count);
  }
}

// Triangles need no dividing: each goes straight into the chunk with three
// edges of its own, as the polygon builder would have made them.
bool TRwts::MeshBuild::Put_Triangles() {
  const auto V = Paged_At<tag_FVECTORS>{chunk->vertexs, chunk->vertexCount}.Now();
  const auto E = Paged_At<tag_EDGES>{chunk->edges, chunk->edgeCount}.Now();
  const auto F = Paged_At<tag_CONNECTS>{chunk->faces, chunk->faceCount}.Now();
  int f = 0;
  for (size_t i = 0; i < mesh.polygons.size() && !v.errorCount; ++i) {
    const tag_TS_MESH::Polygon& p = mesh.polygons[i];
    if (p.count != 3) continue;
    const int32_t* c = &mesh.corners[size_t(p.first)];
    // Face f owns edges 3f to 3f + 2, so face 2 has edges 6, 7 and 8. f counts only the kept faces
    // and so can lag behind i.
    const int e = 3 * f;
    tag_CONNECT* face = F(f++);
    for (int k = 0; k < 3; ++k) {
      tag_EDGE* edge = E(e + k);
      edge->startVertex = c[k];
      // The third edge runs from the last corner back to the first and closes the triangle.
      edge->endVertex = c[k < 2 ? k + 1 : 0];
      face->edges[k] = e + k;
    }
    vexa_geom::Corners_From_Two_Edges(c[0], c[1], c[1], c[2], face->verts);
    face->owner = Layer_Of(p);
    if (!textured[i]) continue;
    // The corners' coordinates go through their vertices: a vertex named twice keeps the last.
    const int32_t* t = &mesh.texels[size_t(p.first)];
    for (int k = 0; k < 3; ++k) {
      tag_FVECTOR* q = V(c[k]);
      q->u = mesh.uv[size_t(2 * t[k])];
      q->v = mesh.uv[size_t(2 * t[k] + 1)];
    }
    face->uvFlag = 1;
    // f has already moved on, so this face is f - 1. Its corner coordinates are read back through
    // face->verts, so they follow the corner order set there and not the order in the file.
    tag_FACE_CORNERS* x = Face_Extra_Set(chunk->faces, f - 1);
    for (int k = 0; x && k < 3; ++k) {
      const tag_FVECTOR* q = V(face->verts[k]);
      x->uv[k][0] = q->u;
      x->uv[k][1] = q->v;
    }
  }
  return !v.errorCount;
}

// Other polygons go through the polygon builder, on their material's layer.
bool TRwts::MeshBuild::Divide_Polygons() {
  tag_OBJECT_DATA* m = v.currentModel;
  {
    // The divider asks for its points by number; they come from the mesh's flat list of x, y, z.
    TPolygonDivider divider(v, chunk, size.largest, -1, [&](int i) {
      const size_t at = 3 * size_t(i);
      return tag_POYNT{mesh.xyz[at], mesh.xyz[at + 1], mesh.xyz[at + 2]};
    });
    if (!divider.Has_Points()) return false;
    if (divider.Ready()) {
      tag_LW_COMMON& polygon = divider.Polygon();
      const Paged_At<tag_FVECTORS> V{m->pfVertices, m->pfVertexCount};
      for (size_t i = 0; i < mesh.polygons.size() && !v.errorCount; ++i) {
        const tag_TS_MESH::Polygon& p = mesh.polygons[i];
        if (p.count < 3) continue;
        // Has to be set before Divide, and is cleared once the divider is gone so that no later
        // work meets this mesh's layer.
        m->trueSpaceLayer = Layer_Of(p);
        polygon.pointCount = p.count;
        for (int k = 0; k < p.count; ++k) {
          polygon.points[k] = uint32_t(mesh.corners[size_t(p.first + k)]);
          if (!textured[i]) continue;
          tag_FVECTOR* corner = V(int(polygon.points[k]));
          const int32_t t = mesh.texels[size_t(p.first + k)];
          // The mark goes with coordinates written for this polygon. It is taken off after Divide,
          // since the next polygon may share the vertex and have no mapping of its own.
          corner->mark = 1;
          corner->u = mesh.uv[size_t(2 * t)];
          corner->v = mesh.uv[size_t(2 * t + 1)];
        }
        divider.Divide();
        for (int k = 0; textured[i] && k < p.count; ++k) V(int(polygon.points[k]))->mark = 0;
      }
      divider.Finish();
    }
    m->trueSpaceLayer = nullptr;
  }
  return !v.errorCount;
}

// False stops the reading of the whole file; true means go on, even when this mesh was left out
// with a warning. The points have to be in world space already.
bool TRwts::Build_Mesh(const tag_TS_CHUNK& h, tag_TS_MESH& mesh, bool emptyMeshMakesLayer) {
  TVexaBase& v = *vexa_;
  const int64_t nv = int64_t(mesh.xyz.size() / 3);
  if (nv == 0 && !emptyMeshMakesLayer) return true;
  // Progress is shown at every eleventh mesh that gets this far. The call can raise the error
  // count, which ends the reading.
  if (++meshCounter_ > 10) {
    meshCounter_ = 0;
    Mesh_Progress_At(v, progressData_, progressSize_, progressAt_);
    if (v.errorCount) return false;
  }
  if (nv > 0x3fffffff) {
    Warn("A trueSpace mesh holds more vertices than a chunk can take.");
    return true;
  }
  tag_DXF_LAYER* meshLayer = Alloc_TS_Layer(1);
  if (!meshLayer) return false;
  // Ties the layer to the mesh's id and parent. Group records are added without a layer set.
  tag_TS_ID record;
  record.id = h.id, record.parentId = h.parent, record.layer = meshLayer;
  ids_.push_back(record);
  // State 2 means that a group's axes have been read since an avatar name was met. The first mesh
  // after them takes the group's centre and sets the state back to 1, so the meshes that follow
  // use their own.
  const float* centre = avatarState_ == 2 ? groupAxes_ : localAxes_;
  if (avatarState_ == 2) avatarState_ = 1;
  for (int k = 0; k < 3; ++k) meshLayer->position[k] = meshLayer->jointValues[k] = centre[k];
  if (nv == 0) return true;

  MeshBuild build{*this, v, h, mesh, meshLayer};
  // Has to run before the edges and faces are allocated, as their numbers come from the polygons
  // it keeps.
  build.Keep_Polygons(nv);
  const TDivideSize& size = build.size;
  if (!size.Fits()) {
    Warn("A trueSpace mesh holds more faces than a chunk can take.");
    return true;
  }

  tag_DXF_DATA* chunk = build.chunk = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, meshLayer);
  if (!chunk) return false;
  chunk->layer = meshLayer;
  chunk->vertexCount = int(nv);
  v.Storage().Alloc_Vertexs(chunk);
  if (v.errorCount || !chunk->vertexs) return false;
  {
    const auto V = Paged_At<tag_FVECTORS>{chunk->vertexs, chunk->vertexCount}.Now();
    for (int64_t i = 0; i < nv; ++i) {
      tag_FVECTOR* p = V(int(i));
      p->x = mesh.xyz[size_t(3 * i)], p->y = mesh.xyz[size_t(3 * i + 1)], p->z = mesh.xyz[size_t(3 * i + 2)];
    }
  }
  // A mesh with no usable faces still keeps its chunk, holding the vertices alone.
  if (size.faces == 0) return true;
  chunk->edgeCount = int(size.edges);
  chunk->faceCount = int(size.faces);
  v.Storage().Alloc_Edges(chunk);
  if (!v.errorCount) v.Storage().Alloc_Connects(chunk);
  if (v.errorCount || !chunk->edges || !chunk->faces) return false;
  // A single kept polygon that is no triangle sends the whole mesh through the divider.
  return build.triangles ? build.Put_Triangles() : build.Divide_Polygons();
}

// ---- binary form -----------------------------------------------------------------------

void TRwts::Read_TS_PolH_Binary(Cursor c) {
  TVexaBase& v = *vexa_;
  tag_TS_CHUNK h;
  Cursor body;
  bool ended = false;
  while (!v.errorCount && Read_Binary_Header(c, &h, &body)) {
    progressAt_ = int64_t(c.At());
    if (Is_Group(h)) {
      tag_TS_ID record;
      record.id = h.id, record.parentId = h.parent;
      ids_.push_back(record);
      Cursor r = body;
      int16_t number = 0, length = 0;
      // The record is already stored, so a group cut short here keeps its place in the hierarchy.
      if (!r.I16(&number) || !r.I16(&length)) continue;
      if (length >= 1) {
        const int64_t n = std::min<int64_t>(length, int64_t(r.Left()));
        Set_Name(reinterpret_cast<const char*>(r.Here()), n);
        r.Skip(uint64_t(n));
        if (!avatarState_ && Is_It_aw_avatar(objectName_.c_str())) avatarState_ = 1, orientationArmed_ = true;
      }
      float f[12];
      if (Floats(r, f, 12)) Group_Orientation(f);
      if (Floats(r, f, 12))
        for (int row = 0; row < 3; ++row) Read_Transform_Row(f + 4 * row, row);
      // The binary form stores three rows only; the fourth is filled in as 0, 0, 0, 1.
      transform_[3][0] = transform_[3][1] = transform_[3][2] = 0, transform_[3][3] = 1;
      if (avatarState_) avatarState_ = 2;
    } else if (Is_Mesh(h)) {
      if (!Read_Binary_Mesh(body, h)) break;
    } else if (Is_End(h)) {
      ended = true;
      break;
    }
  }
  if (!ended && !v.errorCount) Warn(kEndsEarly);
}

bool TRwts::Read_Binary_Mesh(Cursor body, const tag_TS_CHUNK& h) {
  // Material layers belong to one mesh, so the next one starts with none.
  matlayersStack_.clear();
  if (avatarState_ && Is_Hidden(h.id)) return true;
  Cursor r = body;
  int16_t number = 0, length = 0;
  if (!r.I16(&number) || !r.I16(&length)) return true;
  nameNumber_ = number;
  objectName_.clear();
  if (length >= 1) {
    const int64_t n = std::min<int64_t>(length, int64_t(r.Left()));
    Set_Name(reinterpret_cast<const char*>(r.Here()), n);
    r.Skip(uint64_t(n));
  }
  float f[12];
  // A chunk too short for its axes and transform is passed over before any layer is made.
  if (!Floats(r, localAxes_, 12) || !Floats(r, f, 12)) return true;
  for (int row = 0; row < 3; ++row) Read_Transform_Row(f + 4 * row, row);
  transform_[3][0] = transform_[3][1] = transform_[3][2] = 0, transform_[3][3] = 1;

  tag_TS_MESH mesh;
  int32_t count = 0;
  if (!r.I32(&count)) return true;
  // Counts are held against the bytes the chunk still has before anything is made for them.
  if (count > 0 && int64_t(count) * 12 > int64_t(r.Left())) {
    Warn("A trueSpace mesh claims more vertices than its chunk holds; it was left out.");
    return true;
  }
  mesh.xyz.reserve(size_t(std::max(count, 0)) * 3);
  for (int32_t i = 0; i < count; ++i) {
    float p[3];
    Floats(r, p, 3);
    // Points go into world space as they are read: a row of 1, 0, 0, 5 turns an x of 2 into 7.
    for (int row = 0; row < 3; ++row)
      mesh.xyz.push_back(transform_[row][0] * p[0] + transform_[row][1] * p[1] + transform_[row][2] * p[2] +
                         transform_[row][3]);
  }
  // A chunk that ends here, or before its face count, is still built from what was read.
  if (!r.I32(&count)) return Build_Mesh(h, mesh, false);
  // A texture vertex or face count beyond the chunk keeps what the chunk does hold.
  if (count > 0 && int64_t(count) * 8 > int64_t(r.Left())) {
    Warn("A trueSpace mesh claims more texture vertices than its chunk holds; only those there were read.");
    count = int32_t(r.Left() / 8);
  }
  if (count > 0) {
    mesh.uv.resize(size_t(count) * 2);
    Floats(r, mesh.uv.data(), 2 * count);
    After_Read_UV(mesh.uv);
  }
  if (!r.I32(&count)) return Build_Mesh(h, mesh, false);
  // Three bytes is the smallest face: one of flags and two of corner count.
  if (count > 0 && int64_t(count) * 3 > int64_t(r.Left())) {
    Warn("A trueSpace mesh claims more faces than its chunk holds; only those there were read.");
    count = int32_t(r.Left() / 3);
  }
  mesh.polygons.reserve(size_t(std::max(count, 0)));
  // Mostly triangles: three corners of eight bytes each and five bytes of head.
  const size_t corners = size_t(std::min<int64_t>(int64_t(std::max(count, 0)) * 3, int64_t(r.Left() / 8)));
  mesh.corners.reserve(corners);
  mesh.texels.reserve(corners);
  for (int32_t i = 0; i < count; ++i) {
    if (r.Left() < 3) break;
    const uint8_t flags = r.U8();
    int16_t corners = 0, material = -1;
    r.I16(&corners);
    if (corners < 0) break;  // a negative corner count ends the mesh
    // With bit 8 set the face stores no material number, so none may be read; the polygon then
    // gets -1 and lands on the mesh's layer.
    if (!(flags & 8) && !r.I16(&material)) break;
    // A face that runs past the chunk ends the list, and the faces before it are still built.
    if (int64_t(corners) * 8 > int64_t(r.Left())) break;
    tag_TS_MESH::Polygon p{int(mesh.corners.size()), corners, (flags & 8) ? -1 : material};
    for (int k = 0; k < corners; ++k) {
      int32_t a = 0, b = 0;
      r.I32(&a), r.I32(&b);
      mesh.corners.push_back(a);
      mesh.texels.push_back(b);
    }
    mesh.polygons.push_back(p);
  }
  return Build_Mesh(h, mesh, false);
}

// ---- ASCII form ------------------------------------------------------------------------

namespace {

// "Name text, number": the text up to the comma (left out when 80 characters
// or more) and the number after it.
void Ascii_Name(const std::string& line, std::string* name, int* number) {
  // Skips the keyword and its space: "Name Cube, 7" gives "Cube" and 7. Without a comma the whole
  // rest is the name and the number is 0.
  std::string rest = line.size() > 5 ? line.substr(5) : "";
  const size_t comma = rest.find(',');
  *number = comma == std::string::npos ? 0 : std::atoi(rest.c_str() + comma + 1);
  if (comma != std::string::npos) rest.resize(comma);
  *name = rest;
}

}  // namespace

void TRwts::Read_TS_PolH_ASCII(Cursor c) {
  TVexaBase& v = *vexa_;
  std::string line;
  bool ended = false;
  while (!v.errorCount && Next_Line(c, &line)) {
    Words w(line);
    // Lines that open no known chunk are passed over, so whatever a chunk's reader leaves behind
    // is skipped up to the next keyword.
    if (!(w.Is(0, "Grou") || w.Is(0, "PolH") || w.Is(0, "Mat1") || w.Is(0, "END"))) continue;
    progressAt_ = int64_t(c.At());
    tag_TS_CHUNK h;
    Read_Ascii_Header(line, &h);
    if (Is_Group(h)) {
      Read_Ascii_Group(c, h);
    } else if (Is_Mesh(h)) {
      if (!Read_Ascii_Mesh(c, h)) break;
    } else if (Is_End(h)) {
      ended = true;
      break;
    } else {
      Skip_Ascii_Chunk(c, h.size);
    }
  }
  if (!ended && !v.errorCount) Warn(kEndsEarly);
}

// The axis lines may come in any order, and an axis that is missing keeps the values the caller's
// array already held.
void TRwts::Read_Ascii_Axes(Cursor& c, float axes[12]) {
  std::string line;
  for (int n = 0; n < 3; ++n) {
    const size_t at = c.At();
    if (!Next_Line(c, &line)) break;
    const int slot = line.compare(0, 6, "x axis") == 0 ? 3 : line.compare(0, 6, "y axis") == 0 ? 6
                   : line.compare(0, 6, "z axis") == 0 ? 9 : -1;
    if (slot < 0) {
      c.Seek(at);  // not an axis: the next keyword
      break;
    }
    Words a(line);
    // Words 0 and 1 are the label, such as "x axis", so the numbers start at word 2.
    for (int k = 0; k < 3; ++k) axes[slot + k] = Finite(a.Float(2 + size_t(k)));
  }
}

void TRwts::Read_Ascii_Transform(Cursor& c) {
  std::string line;
  // This form carries all four rows. If the text ends early, the remaining rows keep their former
  // values.
  for (int row = 0; row < 4 && Next_Line(c, &line); ++row) {
    Words t(line);
    const float values[4] = {t.Float(0), t.Float(1), t.Float(2), t.Float(3)};
    Read_Transform_Row(values, row);
  }
}

void TRwts::Read_Ascii_Group(Cursor& c, const tag_TS_CHUNK& h) {
  tag_TS_ID record;
  record.id = h.id, record.parentId = h.parent;
  ids_.push_back(record);
  matlayersStack_.clear();
  objectName_.clear();
  std::string line;
  for (;;) {
    const size_t start = c.At();
    if (!Next_Line(c, &line)) break;
    Words w(line);
    if (w.Count() == 0) continue;
    if (w.Is(0, "Name")) {
      Ascii_Name(line, &objectName_, &nameNumber_);
      if (!avatarState_ && Is_It_aw_avatar(objectName_.c_str())) avatarState_ = 1, orientationArmed_ = true;
    } else if (w.Is(0, "center")) {
      // The axes start as the identity, which stands for any axis line the group leaves out.
      float axes[12] = {Finite(w.Float(1)), Finite(w.Float(2)), Finite(w.Float(3)), 1, 0, 0, 0, 1, 0, 0, 0, 1};
      Read_Ascii_Axes(c, axes);
      Group_Orientation(axes);
      if (avatarState_) avatarState_ = 2;
    } else if (w.Is(0, "Transform")) {
      Read_Ascii_Transform(c);
    } else {
      // The first line that is not the group's goes back, as it may be the header of the next
      // chunk.
      c.Seek(start);
      break;
    }
  }
}

bool TRwts::Read_Ascii_Mesh(Cursor& c, const tag_TS_CHUNK& h) {
  matlayersStack_.clear();
  if (avatarState_ && Is_Hidden(h.id)) {
    Skip_Ascii_Chunk(c, h.size);
    return true;
  }
  objectName_.clear();
  tag_TS_MESH mesh;
  // Set by the "World Vertices" line. Without one nothing is built; with one, even a count of 0
  // makes a layer, unlike in the binary form.
  bool world = false;
  std::string line, corners;
  for (;;) {
    const size_t start = c.At();
    if (!Next_Line(c, &line)) break;
    Words w(line);
    if (w.Count() == 0) continue;
    if (w.Is(0, "Name")) {
      Ascii_Name(line, &objectName_, &nameNumber_);
    } else if (w.Is(0, "center")) {
      localAxes_[0] = Finite(w.Float(1)), localAxes_[1] = Finite(w.Float(2)), localAxes_[2] = Finite(w.Float(3));
      Read_Ascii_Axes(c, localAxes_);
    } else if (w.Is(0, "Transform")) {
      // Has to come before the vertices, which are transformed as their lines are read.
      Read_Ascii_Transform(c);
    } else if (w.Is(0, "World") && w.Is(1, "Vertices")) {
      world = true;
      const long n = w.Int(2);
      // Each vertex takes a line: a count beyond what is left reads to the end.
      mesh.xyz.reserve(size_t(std::clamp<int64_t>(n, 0, int64_t(c.Left() / 6))) * 3);
      for (long i = 0; i < n && Next_Line(c, &line); ++i) {
        Words p(line);
        if (p.Count() < 3) continue;
        const double x = Finite(p.Float(0)), y = Finite(p.Float(1)), z = Finite(p.Float(2));
        for (int row = 0; row < 3; ++row)
          mesh.xyz.push_back(transform_[row][0] * x + transform_[row][1] * y + transform_[row][2] * z +
                             transform_[row][3]);
      }
    } else if (w.Is(0, "Texture") && w.Is(1, "Vertices")) {
      const long n = w.Int(2);
      mesh.uv.reserve(size_t(std::clamp<int64_t>(n, 0, int64_t(c.Left() / 4))) * 2);
      for (long i = 0; i < n && Next_Line(c, &line); ++i) {
        Words p(line);
        // Taken as they are, since After_Read_UV clears values that are not finite once the list
        // is complete.
        mesh.uv.push_back(p.Float(0));
        mesh.uv.push_back(p.Float(1));
      }
      After_Read_UV(mesh.uv);
    } else if (w.Is(0, "Faces")) {
      const long n = w.Int(1);
      mesh.polygons.reserve(size_t(std::clamp<int64_t>(n, 0, int64_t(c.Left() / 8))));
      for (long i = 0; i < n && Next_Line(c, &line); ++i) {
        // A face takes two lines, and the second is read before the first is checked, so that an
        // entry without "Face" is skipped as a pair.
        const bool hasCorners = Next_Line(c, &corners);
        Words f(line);
        if (!f.Is(0, "Face")) continue;
        long count = 0, flags = 0, material = -1;
        // After "Face" the words come as name and value: "verts 3 flags 0 mat 1" gives three
        // corners and material 1.
        for (size_t k = 1; k + 1 < f.Count(); k += 2) {
          if (f.Is(k, "verts")) count = f.Int(k + 1);
          else if (f.Is(k, "flags")) flags = f.Int(k + 1);
          else if (f.Is(k, "mat")) material = f.Int(k + 1);
        }
        if (count < 0) break;  // a negative corner count ends the mesh
        if (!hasCorners) break;
        Words pairs(corners, "<>, \t");
        // Each corner is a vertex and a texture index: "<0,0> <1,1> <2,2>" splits into six
        // numbers, thus three corners. A count beyond the pairs on the line is cut to them.
        const long got = std::min<long>(count, long(pairs.Count() / 2));
        tag_TS_MESH::Polygon p{int(mesh.corners.size()), int(got), (flags & 8) ? -1 : int(material)};
        for (long k = 0; k < got; ++k) {
          mesh.corners.push_back(int32_t(pairs.Int(size_t(2 * k))));
          mesh.texels.push_back(int32_t(pairs.Int(size_t(2 * k + 1))));
        }
        mesh.polygons.push_back(p);
      }
    } else {
      c.Seek(start);
      break;
    }
  }
  if (!world) return true;
  return Build_Mesh(h, mesh, true);
}
