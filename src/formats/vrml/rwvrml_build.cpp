// The build step of the VRML reader: one walk over the node tree.
#include "formats/vrml/rwvrml_build.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "app/vexabase.h"
#include "formats/vrml/rwvrml_walk.h"
#include "geometry/geometry_part.h"
#include "geometry/polygon_chunk.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "model/given_names.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace vrml {

Mat Mat::Identity() {
  Mat r;
  TGeometryPart::Matrix_Init(r.m);
  return r;
}

Mat Mat::operator*(const Mat& b) const {
  Mat r;
  TGeometryPart::Matrix_Multiply(r.m, m, b.m);
  return r;
}

// Column-vector convention: the translation sits in column 3 and is added after the 3 x 3 part.
// The bottom row is not read, so only affine matrices give the right point.
void Mat::Apply(const double* p, double* out) const {
  for (int i = 0; i < 3; ++i) out[i] = m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + m[i][3];
}

// Column 3 is left out, so a translation does not move a direction. A scale in the matrix still
// changes its length, which is why Emit makes the turned normals unit again.
void Mat::Rotate(const double* p, double* out) const {
  for (int i = 0; i < 3; ++i) out[i] = m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2];
}

Mat Rotation(double x, double y, double z, double angle) {
  Mat r = Mat::Identity();
  const double len = std::sqrt(x * x + y * y + z * z);
  // Written as a negated test so that a NaN length also ends in the identity instead of reaching
  // the divisions below.
  if (!(len > 0)) return r;
  // The angle comes in as radians and goes into w as degrees: pi / 2 becomes 90. Axis_Angle makes
  // the opposite conversion on its way out.
  const tag_QUAT axisAngle{x / len, y / len, z / len, angle * 180 / M_PI};
  const tag_QUAT q = TGeometryPart::AxisAngle_To_Quaternion(&axisAngle);
  TGeometryPart::Quaternion_To_Matrix(&q, r.m);
  return r;
}

void Axis_Angle(const Mat& m, float* out) {
  // A quaternion and its negative are the same rotation, and w is the cosine of half the angle. A
  // 270 degree turn has w = cos 135 = -0.707; with the signs flipped it reads as 90 degrees about
  // the opposite axis.
  tag_QUAT q = TGeometryPart::Matrix_To_Quaternion(m.m);
  // The shorter way round: an angle of at most a half turn.
  if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
  const tag_QUAT a = TGeometryPart::Quaternion_To_AxisAngle(&q);
  double x = a.x, y = a.y, z = a.z;
  double len = std::sqrt(x * x + y * y + z * z);
  // With no turn the axis has no usable length. Setting len to 1 along with the substitute axis
  // keeps the divisions below defined.
  if (len < 1e-9) x = 0, y = 0, z = 1, len = 1;
  out[0] = float(x / len), out[1] = float(y / len), out[2] = float(z / len);
  out[3] = float(a.w * M_PI / 180);
}

namespace {
Mat Translation(double x, double y, double z) {
  Mat r;
  TGeometryPart::Init_Set_Matrix_Translate(r.m, x, y, z);
  return r;
}
Mat Scale(double x, double y, double z) {
  Mat r;
  TGeometryPart::Init_Set_Matrix_Scale(r.m, x, y, z);
  return r;
}
}  // namespace

Mat Translation_Of(const float* t) { return Translation(t[0], t[1], t[2]); }

// T(t) · T(c) · R(r) · R(so) · S(s) · R(so)⁻¹ · T(−c), as VRML97 defines a Transform.
Mat Transform_Matrix(const float* t, const float* c, const float* r, const float* s, const float* so) {
  // The rightmost factor acts on a point first: the centre moves to the origin, the scale is
  // applied along axes turned by so, then come the rotation, the way back from the centre and the
  // translation. Negating so[3] alone gives the inverse turn, as the axis stays the same. The
  // factors do not commute, so their order must stay.
  return Translation(t[0], t[1], t[2]) * Translation(c[0], c[1], c[2]) * Rotation(r[0], r[1], r[2], r[3]) *
         Rotation(so[0], so[1], so[2], so[3]) * Scale(s[0], s[1], s[2]) * Rotation(so[0], so[1], so[2], -so[3]) *
         Translation(-c[0], -c[1], -c[2]);
}

}  // namespace vrml

// ---- layers and chunks -----------------------------------------------------------------------
namespace vrml {

namespace {
// The mesh's polygons as triangles of the chunk, through the poly-face
// builder; the chunk's vertices are in place. Each face takes the normals
// and colours its polygon gives its corners. False when memory runs out.
// Polygons divided between two looks at the queue; a mesh of fewer than
// four such runs is divided in well under a second.
constexpr int64_t kPolygonsPerPoll = 16384;

// The divider is driven through callbacks: fill hands it polygon i, and made then finishes the
// faces that came out of that polygon. The corners must already be numbers of the chunk's own
// vertices, so Emit renumbers them and fills the vertices before calling this.
bool Divide(TVexaBase& v, tag_DXF_DATA* chunk, const Polygons& polygons, tag_DXF_LAYER* layer) {
  tag_OBJECT_DATA* m = v.currentModel;
  const int64_t count = int64_t(polygons.size());
  // That is 65536 polygons; smaller meshes neither touch the status bar nor poll for a cancel in
  // here.
  const bool long_ = count >= 4 * kPolygonsPerPoll;
  std::unordered_map<int, size_t> cornerOf;  // for large polygons only
  const bool uv = !polygons.uv.empty(), normals = !polygons.normals.empty(), colors = !polygons.colors.empty();
  TChunkPolygons list;
  list.count = int64_t(polygons.size());
  list.corners = [&](int64_t i) { return int64_t(polygons.Count(size_t(i))); };
  list.fill = [&](int64_t i, tag_LW_COMMON& polygon) {
    if (long_ && i % kPolygonsPerPoll == 0) {
      // A large mesh shows how far its division is; Esc stops it.
      my_sprintf(v.msgText, sizeof v.msgText, "Building Geometry: %3d %% complete", int(100 * i / count));
      v.SetStatusbarText(v.msgText);
      v.Model().CheckCancelAbort();
    }
    // The offset of the polygon's first corner in the flat arrays, shared by uv, normals and
    // colors. With start = {0, 4, 7}, polygon 1 begins at 4 and has 3 corners, so its last texture
    // point is uv[6].
    const size_t at = polygons.Begin(size_t(i));
    const int* corners = polygons.Corners(size_t(i));
    polygon.pointCount = int(polygons.Count(size_t(i)));
    for (int k = 0; k < polygon.pointCount; ++k) {
      polygon.points[k] = uint32_t(corners[k]);
      if (uv) {
        // The corner's texture point rides on its vertex while the polygon is divided.
        tag_FVECTOR* q = Get_Vertex(m->pfVertices, corners[k]);
        q->mark = 1;
        q->u = polygons.uv[at + size_t(k)][0];
        q->v = polygons.uv[at + size_t(k)][1];
      }
    }
    // The divider keeps each face's packed colour under this kind.
    v.vrmlFaceColor = polygons.color.empty() ? 0 : polygons.color[size_t(i)];
  };
  list.made = [&](int64_t i, int first) {
    const size_t at = polygons.Begin(size_t(i)), count = polygons.Count(size_t(i));
    const int* corners = polygons.Corners(size_t(i));
    // Only polygons of more than 16 corners pay for a hash map; shorter ones are searched
    // directly. When a polygon names a vertex twice, emplace keeps the first corner, just as
    // std::find does, so both ways give the same answer. The map is reused, hence the clear.
    if ((normals || colors) && count > 16) {
      cornerOf.clear();
      for (size_t k = 0; k < count; ++k) cornerOf.emplace(corners[k], k);
    }
    // Gives the position of a vertex within the polygon, or count when the vertex is not one of
    // its corners. The loop below skips such a corner and leaves its normal and colour as they
    // are.
    auto corner = [&](int vertex) -> size_t {
      if (count <= 16) return size_t(std::find(corners, corners + count, vertex) - corners);
      auto it = cornerOf.find(vertex);
      return it == cornerOf.end() ? count : it->second;
    };
    // The faces from first up to runFaceCount are those made from polygon i, so the corner lookup
    // must use this polygon's data and no other's.
    for (int f = first; f < m->runFaceCount; ++f) {
      tag_CONNECT* face = Get_Connect(m->pfFaces, f);
      face->owner = layer;
      tag_FACE_CORNERS* x = normals ? Face_Extra_Set(m->pfFaces, f) : nullptr;
      tag_FACE_COLOURS* y = colors ? Face_Colours_Set(m->pfFaces, f) : nullptr;
      for (int k = 0; k < 3 && (x || y); ++k) {
        const size_t c = corner(face->verts[k]);
        if (c >= count) continue;
        if (x) std::copy(polygons.normals[at + c].begin(), polygons.normals[at + c].end(), x->normals[k]);
        if (y) {
          std::copy(polygons.colors[at + c].begin(), polygons.colors[at + c].end(), (*y)[k]);
          (*y)[k][3] = 1;
        }
      }
      if (colors) face->vColorFlag = 1;
    }
    // The marks fill set on this polygon's vertices are taken off again. A vertex shared with a
    // later polygon gets that polygon's own texture point when its turn comes.
    if (uv)
      for (size_t k = 0; k < count; ++k) Get_Vertex(m->pfVertices, corners[k])->mark = 0;
  };
  const bool ok = Divide_Chunk_Polygons(
      v, chunk, kKindVrml,
      [&](int i) {
        const tag_FVECTOR* p = Get_Vertex(chunk->vertexs, i);
        return tag_POYNT{p->x, p->y, p->z};
      },
      list, true, layer ? layer->name : nullptr);
  // This value is shared state on the application object, so the last polygon's colour must not
  // stay behind after the run.
  v.vrmlFaceColor = 0;
  if (long_) {
    v.SetStatusbarText(nullptr);
    // Esc while the duplicates were looked for.
    if (ok) v.Model().CheckCancelAbort();
  }
  // An error reported during the run fails the mesh even if the divider itself succeeded. Emit
  // looks at errorCount to tell this case from running out of memory.
  return ok && !v.errorCount;
}
}  // namespace

// The names and the number are put into the model's shared dxfCommon just before Find_Layer makes
// the layer, and presetOutputName is raised only around that call. On failure stop_ is set and
// null returned, which Emit accepts and ignores.
tag_DXF_LAYER* TVrmlBuild::Make_Layer(tag_VRML_NODE* nameNode, const Material& mat, const std::string& texture,
                                      const Mat& m) {
  tag_OBJECT_DATA* md = v_.currentModel;
  const char* dflt = v_.defaultObjectName[0] ? v_.defaultObjectName : "Object";
  tag_DXF_COMMON& dc = md->dxfCommon;
  // The counter moves on for each layer, here and in Split_By_Color, so the working names differ
  // even when output names repeat: Object_000012 is followed by Object_000013.
  my_sprintf(dc.currentLayerName, sizeof dc.currentLayerName, "%s_%06d", dflt, layerCounter_++);
  // The output name: the USE's name, else the DEF name of the Transform
  // around the Shape, of the node itself, or of its parent (numbered when it
  // names several layers); else the default object name.
  const tag_VRML_NODE* parent = nameNode ? nameNode->parent : nullptr;
  const tag_VRML_NODE* grand = parent ? parent->parent : nullptr;
  std::string out, tail;
  if (!useName_.empty()) {
    out = useName_;
  } else if (nameNode && nameNode->kind >= 2000 && grand && !grand->defName.empty()) {
    out = grand->defName;
  } else if (nameNode && !nameNode->defName.empty()) {
    out = nameNode->defName;
  } else if (parent && !parent->defName.empty()) {
    tag_VRML_NODE* p = const_cast<tag_VRML_NODE*>(parent);
    // The count lives on the parent node, hence the const_cast. Starting from 0, a parent named
    // Car gives its layers the names Car, Car-1 and Car-2.
    if (p->nameUses > 0) tail = "-" + std::to_string(p->nameUses);
    out = p->defName;
    ++p->nameUses;
  } else {
    out = dflt;
  }
  // The number stays when a long name is cut to the 79 characters a name holds.
  my_strcpy(dc.outputName, sizeof dc.outputName, Layer_Name_With(out, tail).c_str());
  // Joined only now, because Layer_Name_With needs the name and its number apart to know what may
  // be cut. Made_For below then gets the uncut whole.
  out += tail;
  dc.presetOutputName = 1;
  // Layers made under a USE name get 0 and do not use up a sequence number.
  dc.layerNumber = useName_.empty() ? layerSequence_++ : 0;
  tag_DXF_LAYER* layer = v_.Layers().Find_Layer(kNewLayer);
  dc.presetOutputName = 0;
  if (!layer) {
    stop_ = true;
    return nullptr;
  }
  // The layer takes its node's name in the end: that name, whole, is the one given.
  v_.Layers().given.Made_For(layer, out);
  // Records the transform frame the layer was made in. Assign_Parents works from these pairs, and
  // their order decides which layer stands for a frame.
  layers_.emplace_back(layer, frame_);
  layer->used = layer->display = 1;
  tag_LAYERDATA* ld = &layer->origLD;
  float rgb[3];
  std::copy(mat.diffuse, mat.diffuse + 3, rgb);
  v_.Materials().Set_Layer_Attribute_diffuseRGB(ld, rgb);
  std::copy(mat.emissive, mat.emissive + 3, rgb);
  v_.Materials().Set_Layer_Attribute_emissiveRGB(ld, rgb);
  std::copy(mat.specular, mat.specular + 3, rgb);
  v_.Materials().Set_Layer_Attribute_specularRGB(ld, rgb);
  v_.Materials().Set_Layer_Attribute_ambient1(ld, mat.ambient);
  v_.Materials().Set_Layer_Attribute_transparency1(ld, mat.transparency);
  ld->shininess = mat.shininess;
  if (!texture.empty()) v_.Materials().Set_Layer_Attribute_TextureName(ld, texture.c_str());
  // The pivot: where the node's transform puts its origin.
  const double pivot[3] = {m.m[0][3], m.m[1][3], m.m[2][3]};
  // Column 3 of m is the image of (0, 0, 0). The bytes are copied raw, so jointValues and position
  // must each have room for three doubles.
  std::memcpy(layer->jointValues, pivot, sizeof pivot);
  std::memcpy(layer->position, pivot, sizeof pivot);
  // Copied after the last setter has written origLD, so that both sets of values agree. Later
  // changes to origLD in Emit and Split_By_Color repeat this copy for the same reason.
  layer->tempLD = layer->origLD;
  return layer;
}

// Makes up to three chunks on the layer: one for polygons, one for lines and lone points, one for
// a point set. The mesh is used up on the way, since its corners are renumbered and may be
// reversed, so it must not be emitted twice. A failure sets stop_, which turns further calls into
// no-ops.
void TVrmlBuild::Emit(tag_DXF_LAYER* layer, Mesh& mesh, const Mat& m) {
  if (!layer || stop_) return;
  const int64_t n = int64_t(mesh.points.size());
  // Vertex i of the chunk takes mesh point number from, moved by m. The mark starts at 0 because
  // Divide uses it to flag a vertex that carries a texture point.
  auto place = [&](tag_DXF_DATA* chunk, int i, int64_t from) {
    tag_FVECTOR* p = Get_Vertex(chunk->vertexs, i);
    double out[3];
    m.Apply(mesh.points[size_t(from)].data(), out);
    p->x = out[0], p->y = out[1], p->z = out[2];
    p->mark = 0;
    p->u = p->v = 0;
  };
  auto new_chunk = [&](int vertices) -> tag_DXF_DATA* {
    tag_DXF_DATA* chunk = v_.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer);
    if (!chunk) {
      stop_ = true;
      return nullptr;
    }
    chunk->layer = layer;
    // Listed before its vertices are allocated, so a chunk whose allocation fails is in made_ as
    // well.
    made_.push_back(chunk);
    // The count is set first because Alloc_Vertexs is given nothing but the chunk. The edge and
    // cloud colour counts below are set ahead of their allocations for the same reason.
    chunk->vertexCount = vertices;
    v_.Storage().Alloc_Vertexs(chunk);
    if (!chunk->vertexs) stop_ = true;
    return chunk->vertexs ? chunk : nullptr;
  };
  // Points that no polygon or line uses do not become vertices; the others
  // keep the order of their numbers.
  auto compact = [&](auto&& each_corner, Large_Vector<int>* order) {
    // Two passes over the same numbers: the first marks the points in use, the second rewrites
    // each number. With five points and corners {4, 1, 3}, order becomes {1, 3, 4} and the corners
    // become {2, 0, 1}. A number outside the points marks nothing and is rewritten to 0.
    Large_Vector<int> remap(size_t(n), -1);
    order->reserve(size_t(n));
    each_corner([&](int& c) {
      if (c >= 0 && c < n) remap[size_t(c)] = 0;
    });
    for (int64_t i = 0; i < n; ++i)
      if (remap[size_t(i)] >= 0) {
        remap[size_t(i)] = int(order->size());
        order->push_back(int(i));
      }
    each_corner([&](int& c) { c = c >= 0 && c < n ? remap[size_t(c)] : 0; });
  };
  if (!mesh.polygons.empty()) {
    Large_Vector<int> order;
    compact(
        [&](auto&& f) {
          for (int& c : mesh.polygons.corners) f(c);
        },
        &order);
    Polygons& polygons = mesh.polygons;
    // A clockwise mesh has each polygon's corners reversed, {a, b, c, d} to {d, c, b, a}. The
    // arrays that run alongside the corners must be reversed over the same range, or texture
    // points, normals and colours would land on the wrong corners. The packed colour is one per
    // polygon and stays.
    if (!mesh.ccw)
      for (size_t i = 0; i < polygons.size(); ++i) {
        const size_t a = polygons.Begin(i), b = a + polygons.Count(i);
        std::reverse(polygons.corners.begin() + ptrdiff_t(a), polygons.corners.begin() + ptrdiff_t(b));
        if (!polygons.uv.empty()) std::reverse(polygons.uv.begin() + ptrdiff_t(a), polygons.uv.begin() + ptrdiff_t(b));
        if (!polygons.normals.empty())
          std::reverse(polygons.normals.begin() + ptrdiff_t(a), polygons.normals.begin() + ptrdiff_t(b));
        if (!polygons.colors.empty())
          std::reverse(polygons.colors.begin() + ptrdiff_t(a), polygons.colors.begin() + ptrdiff_t(b));
      }
    // Given normals turn with the points (by the scaled 3 x 3 part) and are made unit again.
    for (auto& d : polygons.normals) {
      const double in[3] = {d[0], d[1], d[2]};
      double out[3];
      m.Rotate(in, out);
      const double len = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
      // A normal that the matrix flattens to zero or makes non-finite keeps the value it was
      // given.
      if (len > 0 && std::isfinite(len)) d = {float(out[0] / len), float(out[1] / len), float(out[2] / len)};
    }
    tag_DXF_DATA* chunk = new_chunk(int(order.size()));
    if (!chunk) return;
    // order[i] is the old point number of new vertex i, the counterpart of the corners compact has
    // just rewritten.
    for (size_t i = 0; i < order.size(); ++i) place(chunk, int(i), order[i]);
    if (!Divide(v_, chunk, mesh.polygons, layer)) {
      // If an error has already been reported, no second message is added; the build stops either
      // way.
      if (!v_.errorCount) Refuse_Read_At_Line(v_, r_.lineNumber, "Out of memory", kErrorTitle, MB_ICONERROR);
      stop_ = true;
      return;
    }
    if (!polygons.normals.empty()) chunk->hasNormals = 1;
    if (!polygons.colors.empty()) layer->hasVertexColors = 1;
    const int front = polygons.color.empty() ? 0 : polygons.color.front();
    bool colored = false;
    // One face that differs from the first is enough to need several layers. A single shared
    // colour is handled below without making any.
    for (int c : polygons.color) colored = colored || c != front;
    if (colored) Split_By_Color(chunk);
    else if (front) {
      // One colour for all faces: it is the layer's colour.
      const int c = front;
      // Unpacks 0xRRGGBB into parts from 0 to 1: 0xFF8000 gives 1, 128 / 255 = 0.502 and 0.
      float rgb[3] = {((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f};
      v_.Materials().Set_Layer_Attribute_diffuseRGB(&layer->origLD, rgb);
      layer->tempLD = layer->origLD;
    }
  }
  if (!mesh.lines.empty() || !mesh.lonePoints.empty()) {
    Large_Vector<int> order;
    compact(
        [&](auto&& f) {
          // Line ends and lone points are renumbered together because they share one chunk. A lone
          // point ends up as a vertex that no edge needs to name.
          for (auto& e : mesh.lines) f(e[0]), f(e[1]);
          for (int& p : mesh.lonePoints) f(p);
        },
        &order);
    tag_DXF_DATA* chunk = new_chunk(int(order.size()));
    if (!chunk) return;
    for (size_t i = 0; i < order.size(); ++i) place(chunk, int(i), order[i]);
    chunk->edgeCount = int(mesh.lines.size());
    if (chunk->edgeCount > 0) v_.Storage().Alloc_Edges(chunk);
    if (chunk->edgeCount > 0 && !chunk->edges) {
      stop_ = true;
      return;
    }
    for (size_t i = 0; i < mesh.lines.size(); ++i) {
      tag_EDGE* e = Get_Edge(chunk->edges, int(i));
      // These are already vertex numbers of this chunk, as compact rewrote them in place.
      e->startVertex = mesh.lines[i][0];
      e->endVertex = mesh.lines[i][1];
    }
  }
  // A point set keeps its points uncompacted and in order, so that colour i belongs to vertex i.
  if (mesh.isPoints && n > 0) {
    tag_DXF_DATA* chunk = new_chunk(int(n));
    if (!chunk) return;
    for (int64_t i = 0; i < n; ++i) place(chunk, int(i), i);
    if (!mesh.colors.empty()) {
      chunk->cloudColorCount = int(n);
      v_.Storage().Alloc_Cloud_Colors(chunk);
      if (!chunk->cloudColors) {
        stop_ = true;
        return;
      }
      // Bounded by both lists: with fewer colours than points, only the first points are given one
      // here.
      for (int64_t i = 0; i < n && i < int64_t(mesh.colors.size()); ++i) {
        tag_CLOUD_COLOR_RGB* c = Get_Cloud_Color(chunk->cloudColors, int(i));
        c->r = std::clamp(mesh.colors[size_t(i)][0], 0.0f, 1.0f);
        c->g = std::clamp(mesh.colors[size_t(i)][1], 0.0f, 1.0f);
        c->b = std::clamp(mesh.colors[size_t(i)][2], 0.0f, 1.0f);
        c->pen = 7;
      }
      v_.Io().Find_DXF_Pen_For_Cloud_Colors(chunk);
    }
  }
}

// Faces of several colours: one layer per colour, the lowest on the chunk's
// own layer, each further one on a new layer with a copy of its material.
void TVrmlBuild::Split_By_Color(tag_DXF_DATA* chunk) {
  // Relies on each face's surface still holding its packed colour, so it has to run after Divide
  // and before anything else reuses that field.
  tag_OBJECT_DATA* md = v_.currentModel;
  tag_DXF_LAYER* layer = chunk->layer;
  if (!layer || !chunk->faces || chunk->faceCount <= 0) return;
  std::vector<int> colors;
  for (int i = 0; i < chunk->faceCount; ++i) colors.push_back(Get_Connect(chunk->faces, i)->surface);
  // Sorted and without repeats, so a colour's position here is also the position of its layer in
  // the list `of`. Faces coloured {0xFF0000, 0x0000FF, 0xFF0000} give {0x0000FF, 0xFF0000}: face 1
  // stays on the chunk's own layer, faces 0 and 2 go to the new one.
  std::vector<int> distinct = colors;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  auto rgb_of = [](int c, float* rgb) {
    rgb[0] = ((c >> 16) & 255) / 255.0f, rgb[1] = ((c >> 8) & 255) / 255.0f, rgb[2] = (c & 255) / 255.0f;
  };
  float rgb[3];
  rgb_of(distinct.front(), rgb);
  v_.Materials().Set_Layer_Attribute_diffuseRGB(&layer->origLD, rgb);
  layer->tempLD = layer->origLD;
  if (distinct.size() == 1) return;
  const char* dflt = v_.defaultObjectName[0] ? v_.defaultObjectName : "Object";
  // Filled with the chunk's own layer, which is right for slot 0; the loop replaces the others.
  std::vector<tag_DXF_LAYER*> of(distinct.size(), layer);
  for (size_t k = 1; k < distinct.size(); ++k) {
    tag_DXF_COMMON& dc = md->dxfCommon;
    my_sprintf(dc.currentLayerName, sizeof dc.currentLayerName, "%s_%06d", dflt, layerCounter_++);
    // The further layers share the first one's output name; only their working names and numbers
    // differ.
    my_strcpy(dc.outputName, sizeof dc.outputName, layer->outName);
    dc.presetOutputName = 1;
    dc.layerNumber = layerSequence_++;
    tag_DXF_LAYER* extra = v_.Layers().Find_Layer(kNewLayer);
    dc.presetOutputName = 0;
    if (!extra) return;  // the chunk stays undivided
    if (const std::string* given = v_.Layers().given.Given_Of(layer)) v_.Layers().given.Made_For(extra, *given);
    // The new layer joins the frame of the layer it was split from, so Assign_Parents treats the
    // two alike. The search runs from the newest entry back, and the break keeps the layer from
    // being entered twice.
    for (size_t i = layers_.size(); i-- > 0;)
      if (layers_[i].first == layer) {
        layers_.emplace_back(extra, layers_[i].second);
        break;
      }
    extra->origLD = layer->origLD;
    rgb_of(distinct[k], rgb);
    v_.Materials().Set_Layer_Attribute_diffuseRGB(&extra->origLD, rgb);
    extra->tempLD = extra->origLD;
    std::memcpy(extra->jointValues, layer->jointValues, sizeof extra->jointValues);
    std::memcpy(extra->position, layer->position, sizeof extra->position);
    extra->display = extra->used = 1;
    of[k] = extra;
  }
  // Owners change only once the needed layers exist, so the early return above leaves the faces
  // where they were.
  for (int i = 0; i < chunk->faceCount; ++i) {
    const size_t k =
        size_t(std::lower_bound(distinct.begin(), distinct.end(), colors[size_t(i)]) - distinct.begin());
    Get_Connect(chunk->faces, i)->owner = of[k];
  }
  // The division puts new chunks at the head of the model's list. Remembering the old head lets
  // the walk below add just those to made_.
  tag_DXF_DATA* before = md->firstDXF;
  v_.Geometry().Divide_DXF_Data(chunk);
  for (tag_DXF_DATA* c = md->firstDXF; c && c != before; c = c->next) made_.push_back(c);
}

// Works in two passes over layers_, so it belongs after the last layer is made. The first pass
// picks for each frame its earliest surviving layer; the second looks outward from each layer's
// frame for such owners. Layers missing from surviving neither get nor become a parent.
void TVrmlBuild::Assign_Parents(const std::vector<tag_DXF_LAYER*>& surviving) {
  const std::unordered_set<const tag_DXF_LAYER*> alive(surviving.begin(), surviving.end());
  std::vector<tag_DXF_LAYER*> owner(frames_.size(), nullptr);
  for (const auto& [layer, frame] : layers_)
    if (frame >= 0 && !owner[size_t(frame)] && alive.count(layer)) owner[size_t(frame)] = layer;
  // The walk starts at the outer frame, so layers of one frame become siblings. With frames_ =
  // {-1, 0, 1} and owners in frames 0 and 2 only, a layer of frame 2 passes frame 1 and gets frame
  // 0's owner as parent, at level 1: frames without an owner do not count.
  for (const auto& [layer, frame] : layers_) {
    if (frame < 0 || !alive.count(layer)) continue;
    tag_DXF_LAYER* parent = nullptr;
    int level = 0;
    // Each frame's index is above its outer frame's, so the walk ends.
    for (int f = frames_[size_t(frame)]; f >= 0; f = frames_[size_t(f)])
      if (owner[size_t(f)]) {
        if (!parent) parent = owner[size_t(f)];
        ++level;
      }
    if (parent && parent != layer) {
      layer->parent = parent;
      layer->hierarchyLevel = level;
    }
  }
}

}  // namespace vrml
