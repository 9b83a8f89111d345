// 3D Metafile reading, building the model from the tree: equal materials
// merged, one layer per material, polygons, lines and points of a material in
// one chunk each, then the file's axes turned into the program's.
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "app/vexabase.h"
#include "formats/kit/mesh_common.h"
#include "formats/scene/rw3dmf.h"
#include "geometry/polygon_chunk.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {

// The values two materials must share, bit for bit, to become one layer.
std::string Material_Key(const tag_QD3D_MATERIAL& m) {
  // The key is the raw bytes, taken before any clamping, so colour values 1.0 and 1.5 keep two
  // materials apart though both end as 1.0, and 0.0 differs from -0.0. The label is not part of
  // it; Examine_Materials handles that separately.
  std::string key(reinterpret_cast<const char*>(&m.group), sizeof m.group);
  auto add = [&](const void* p, size_t n) { key.append(static_cast<const char*>(p), n); };
  add(&m.ambient, 4), add(m.diffuse, 12), add(m.specular, 12), add(&m.specularControl, 4), add(m.transparency, 12);
  add(&m.highlight, 4), add(&m.texture, sizeof m.texture);
  return key;
}

float Unit(float f) { return std::clamp(f, 0.0f, 1.0f); }

// These types get a chunk per geometry in Create_Layers_Meshes. The list must agree with the
// switch there, whose default branch is Do_TriMesh: a type added here without its own case would
// be built as a TriMesh.
bool Is_Built_Alone(int type) {
  return type == kQdBox || type == kQdCone || type == kQdCylinder || type == kQdDisk || type == kQdEllipse ||
         type == kQdEllipsoid || type == kQdMesh || type == kQdTriMesh;
}
// Shapes of the geometry rows that no builder reads (the other rows qualify
// a geometry: attribute arrays, caps, mesh corners and edges, hints).
bool Is_Unread_Shape(int type) {
  static const char* kShapes[] = {"GeneralPolygon", "TriGrid", "Polyhedron", "NURBCurve", "NURBCurve2D",
                                  "NURBPatch", "Torus", "Marker"};
  for (const char* name : kShapes)
    if (std::strcmp(kQd3dTable[type].name, name) == 0) return true;
  return false;
}

}  // namespace

void TRw3dmf::Examine_Materials() {
  if (vexa_->errorCount || nodes_.empty() || materials_.empty()) return;
  // Geometries the file labels apart stay apart; one without a label joins
  // the first labelled one of its material (the objects a label heads).
  std::unordered_map<std::string, int> first, firstLabelled, byLabel;
  // This pass has to finish before any merging, because an unlabelled material may join a labelled
  // one that comes later in the file. emplace keeps an existing entry, so the lowest index wins.
  for (size_t i = 0; i < materials_.size(); ++i) {
    const std::string key = Material_Key(materials_[i]);
    first.emplace(key, int(i));
    if (!materials_[i].label.empty()) firstLabelled.emplace(key, int(i));
  }
  for (size_t i = 0; i < materials_.size(); ++i) {
    tag_QD3D_MATERIAL& m = materials_[i];
    const std::string key = Material_Key(m);
    int into = -1;
    if (!m.label.empty()) {
      into = byLabel.emplace(key + '\0' + m.label, int(i)).first->second;
    } else {
      const auto labelled = firstLabelled.find(key);
      into = labelled != firstLabelled.end() ? labelled->second : first[key];
    }
    if (into != int(i)) m.merged = into;
  }
  // Clamping waits until the keys above are done, since they compare the file's own numbers.
  // Merged materials keep their raw values, as no layer is made from them.
  for (tag_QD3D_MATERIAL& m : materials_) {
    if (m.merged >= 0) continue;
    m.ambient = Unit(m.ambient);
    for (int k = 0; k < 3; ++k) {
      m.diffuse[k] = Unit(m.diffuse[k]);
      m.specular[k] = Unit(m.specular[k]);
      // The file's transparency colour is an opacity: (1, 1, 1) is opaque.
      m.transparency[k] = 1.0f - Unit(m.transparency[k]);
    }
  }
}

// Chunks are listed in made_ so that Convert_Axes can find them later; one that is not listed
// would keep the file's axes. The layer is marked shown and used at once, before the chunk has any
// content.
tag_DXF_DATA* TRw3dmf::New_Chunk(tag_DXF_LAYER* layer) {
  TVexaBase& v = *vexa_;
  tag_DXF_DATA* c = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer);
  if (!c) return nullptr;
  c->layer = layer;
  layer->display = layer->used = 1;
  made_.push_back(c);
  return c;
}

// Counts come in as 64 bit and are checked before they are narrowed to int. Zero edges or faces
// allocate nothing and are not a failure, so a caller can ask for bare vertices. True means that
// the arrays asked for exist and can be filled.
bool TRw3dmf::Size_Chunk(tag_DXF_DATA* c, int64_t vertices, int64_t edges, int64_t faces) {
  TVexaBase& v = *vexa_;
  if (vertices > 0x3fffffff || edges > 0x3fffffff || faces > 0x3fffffff) {
    Refuse_Read_Once(*vexa_, failed_,
                     "A 3D Metafile geometry is larger than a chunk can take.\nNothing was read.", kReadTitle);
    return false;
  }
  c->vertexCount = int(vertices);
  v.Storage().Alloc_Vertexs(c);
  if (edges > 0 && !v.errorCount) {
    c->edgeCount = int(edges);
    v.Storage().Alloc_Edges(c);
  }
  if (faces > 0 && !v.errorCount) {
    c->faceCount = int(faces);
    v.Storage().Alloc_Connects(c);
  }
  return !v.errorCount && c->vertexs && (edges <= 0 || c->edges) && (faces <= 0 || c->faces);
}

// Needs Examine_Materials to have run, since it reads merged both to count the layers and to
// gather the geometries.
void TRw3dmf::Create_Layers_Meshes() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (v.errorCount || nodes_.empty() || materials_.empty()) return;
  int64_t total = 0;
  for (const tag_QD3D_MATERIAL& mat : materials_) total += mat.merged < 0;
  // Numbers start at 0, so ten layers still fit one digit (0 to 9), while eleven need two and run
  // from _00 to _10.
  const int width = total <= 10 ? 1 : total <= 100 ? 2 : total <= 1000 ? 3 : total <= 10000 ? 4 : total <= 100000 ? 5 : 6;
  const char* base = v.defaultObjectName[0] ? v.defaultObjectName : "Object";
  // Remembers the first unread shape that a container refers to; zero counts as none found yet.
  for (const tag_QD3D_NODE& n : nodes_)
    if (n.type == kQdContainer && n.geometry >= 0 && Is_Unread_Shape(nodes_[size_t(n.geometry)].type) &&
        !unreadGeometry_)
      unreadGeometry_ = nodes_[size_t(n.geometry)].type;
  // Each material's geometries in reading order, gathered once.
  byMaterial_.assign(materials_.size(), {});
  // The lists hold pointers into nodes_, so nodes_ must not grow until the layers are built. A
  // geometry used by two containers is listed twice, and one without a material is not listed, so
  // it is not built.
  for (const tag_QD3D_NODE& n : nodes_) {
    if (n.type != kQdContainer || n.geometry < 0) continue;
    const tag_QD3D_NODE& g = nodes_[size_t(n.geometry)];
    if (g.material < 0) continue;
    const int merged = materials_[size_t(g.material)].merged;
    byMaterial_[size_t(merged >= 0 ? merged : g.material)].push_back(&g);
  }
  int k = 0;
  for (size_t i = 0; i < materials_.size() && !v.errorCount; ++i) {
    const tag_QD3D_MATERIAL& mat = materials_[i];
    if (mat.merged >= 0) continue;
    char* name = m->dxfCommon.currentLayerName;
    if (total == 1)
      my_strcpy(name, sizeof m->dxfCommon.currentLayerName, base);
    else
      my_sprintf(name, sizeof m->dxfCommon.currentLayerName, "%s_%0*d", base, width, k);
    // The number advances even when no layer is obtained below, so the names can have a gap;
    // merged materials use up no number.
    ++k;
    tag_DXF_LAYER* layer =
        mat.label.empty() ? v.Layers().Find_Layer(kNewLayer) : v.Layers().Find_Layer_Given(kNewLayer, mat.label);
    if (!layer) continue;
    tag_LAYERDATA* ld = &layer->origLD;
    float rgb[3];
    std::copy(mat.diffuse, mat.diffuse + 3, rgb), v.Materials().Set_Layer_Attribute_diffuseRGB(ld, rgb);
    std::copy(mat.specular, mat.specular + 3, rgb), v.Materials().Set_Layer_Attribute_specularRGB(ld, rgb);
    std::copy(mat.transparency, mat.transparency + 3, rgb), v.Materials().Set_Layer_Attribute_transparencyRGB(ld, rgb);
    v.Materials().Set_Layer_Attribute_ambient1(ld, mat.ambient);
    if (mat.texture > 0) {
      // The picture the file carries, served from memory.
      char path[260];
      my_sprintf(path, sizeof path, "c:\\vexa_embedded_image\\uv_image_%d.png", mat.texture);
      v.Materials().Set_Layer_Attribute_TextureName(ld, path);
    }
    // Copied after the last attribute is set; done sooner, tempLD would miss the colours or the
    // texture.
    layer->tempLD = layer->origLD;
    layer->display = layer->used = 1;
    const int self = int(i);
    Do_Polygons(self, layer);
    if (!v.errorCount) Do_Lines(self, layer);
    if (!v.errorCount) Do_Points(self, layer);
    for (const tag_QD3D_NODE* geometry : byMaterial_[i]) {
      const tag_QD3D_NODE& g = *geometry;
      if (v.errorCount) break;
      if (!Is_Built_Alone(g.type)) continue;
      tag_DXF_DATA* chunk = New_Chunk(layer);
      if (!chunk) break;
      switch (g.type) {
        case kQdBox: Do_Box(g, chunk); break;
        case kQdCone: Do_Cone(g, chunk); break;
        case kQdCylinder: Do_Cylinder(g, chunk); break;
        case kQdDisk: Do_Disk(g, chunk); break;
        case kQdEllipse: Do_Ellipse(g, chunk); break;
        case kQdEllipsoid: Do_Ellipsoid(g, chunk); break;
        case kQdMesh: Do_Mesh(g, chunk, layer->name); break;
        default: Do_TriMesh(g, chunk); break;
      }
    }
  }
}

// ---- triangles and polygons, lines, points of one material ------------------------------

void TRw3dmf::Do_Polygons(int material, tag_DXF_LAYER* layer) {
  TVexaBase& v = *vexa_;
  std::vector<const tag_QD3D_NODE*> polygons;
  TDivideSize size;
  int64_t vertices = 0;
  for (const tag_QD3D_NODE* geometry : byMaterial_[size_t(material)]) {
    const tag_QD3D_NODE& g = *geometry;
    // Geometries with fewer than three corners or without coordinates are dropped before they are
    // counted, so the vertex total matches what the fill loop writes.
    if ((g.type != kQdTriangle && g.type != kQdPolygon) || g.vertexCount <= 2 || g.xyz.empty()) continue;
    polygons.push_back(&g);
    size.Add(g.vertexCount);
    vertices += g.vertexCount;
  }
  if (polygons.empty()) return;
  tag_DXF_DATA* chunk = New_Chunk(layer);
  if (!chunk || !size.Fits() || !Size_Chunk(chunk, vertices, 0, 0)) {
    if (!size.Fits())
      Refuse_Read_Once(*vexa_, failed_,
                       "A 3D Metafile material holds more polygons than a chunk can take.\nNothing was read.",
                       kReadTitle);
    return;
  }
  std::vector<uint32_t> first;  // each polygon's first vertex
  first.reserve(polygons.size());
  int at = 0;
  // Polygons share no vertices: a quad followed by a triangle gives first = {0, 4}, and the
  // triangle's points become 4, 5 and 6.
  for (const tag_QD3D_NODE* g : polygons) {
    first.push_back(uint32_t(at));
    for (int64_t i = 0; i < g->vertexCount; ++i, ++at) {
      tag_FVECTOR* p = Get_Vertex(chunk->vertexs, at);
      p->x = g->xyz[size_t(3 * i)], p->y = g->xyz[size_t(3 * i + 1)], p->z = g->xyz[size_t(3 * i + 2)];
      Set_Texel(*g, i, p);
    }
  }
  TChunkPolygons list;
  list.count = int64_t(polygons.size());
  list.corners = [&](int64_t i) { return polygons[size_t(i)]->vertexCount; };
  list.fill = [&](int64_t i, tag_LW_COMMON& polygon) {
    polygon.pointCount = int(polygons[size_t(i)]->vertexCount);
    for (int k = 0; k < polygon.pointCount; ++k) polygon.points[k] = first[size_t(i)] + uint32_t(k);
  };
  Divide_Chunk_Polygons(v, chunk, kKind3dmf, [&](int i) {
    const tag_FVECTOR* p = Get_Vertex(chunk->vertexs, i);
    return tag_POYNT{p->x, p->y, p->z};
  }, list, true, layer->name);
  Clear_Texel_Marks(chunk);
}

// A point's texture coordinate, when the geometry gives one to every point:
// the file's v runs down from the picture's top.
void TRw3dmf::Set_Texel(const tag_QD3D_NODE& g, int64_t i, tag_FVECTOR* p) {
  // Two numbers per vertex are needed: four vertices take eight. With any other amount, none
  // included, the point keeps its u, v and mark as they were.
  if (int64_t(g.uv.size()) != 2 * g.vertexCount) return;
  p->u = g.uv[size_t(2 * i)];
  p->v = 1.0f - g.uv[size_t(2 * i + 1)];
  p->mark = 1;
}

void TRw3dmf::Clear_Texel_Marks(tag_DXF_DATA* c) {
  for (int i = 0; i < c->vertexCount && c->vertexs; ++i) Get_Vertex(c->vertexs, i)->mark = 0;
}

void TRw3dmf::Do_Lines(int material, tag_DXF_LAYER* layer) {
  std::vector<const tag_QD3D_NODE*> lines;
  int64_t vertices = 0, edges = 0;
  for (const tag_QD3D_NODE* geometry : byMaterial_[size_t(material)]) {
    const tag_QD3D_NODE& g = *geometry;
    const bool line = (g.type == kQdLine && g.vertexCount == 2) || (g.type == kQdPolyLine && g.vertexCount > 1);
    if (!line || g.xyz.empty()) continue;
    lines.push_back(&g);
    vertices += g.vertexCount;
    edges += g.vertexCount - 1;
  }
  if (!vertices || !edges) return;
  tag_DXF_DATA* chunk = New_Chunk(layer);
  if (!chunk || !Size_Chunk(chunk, vertices, edges, 0)) return;
  int b = 0, e = 0;
  // b is the geometry's first vertex and e the next free edge. After a two-point line, a polyline
  // of three points has b = 2 and gets edges 1 (2 to 3) and 2 (3 to 4). Nothing joins it to the
  // line, as i = 0 makes no edge.
  for (const tag_QD3D_NODE* g : lines) {
    for (int64_t i = 0; i < g->vertexCount; ++i) {
      tag_FVECTOR* p = Get_Vertex(chunk->vertexs, b + int(i));
      p->x = g->xyz[size_t(3 * i)], p->y = g->xyz[size_t(3 * i + 1)], p->z = g->xyz[size_t(3 * i + 2)];
      if (i > 0) Mesh_Edge(chunk, e++, b + int(i) - 1, b + int(i));
    }
    b += int(g->vertexCount);
  }
}

void TRw3dmf::Do_Points(int material, tag_DXF_LAYER* layer) {
  std::vector<const tag_QD3D_NODE*> points;
  for (const tag_QD3D_NODE* geometry : byMaterial_[size_t(material)]) {
    const tag_QD3D_NODE& g = *geometry;
    if (g.type == kQdPoint) points.push_back(&g);
  }
  if (points.empty()) return;
  tag_DXF_DATA* chunk = New_Chunk(layer);
  if (!chunk || !Size_Chunk(chunk, int64_t(points.size()), 0, 0)) return;
  for (size_t i = 0; i < points.size(); ++i) {
    tag_FVECTOR* p = Get_Vertex(chunk->vertexs, int(i));
    p->x = points[i]->point[0], p->y = points[i]->point[1], p->z = points[i]->point[2];
  }
}

// ---- the file's axes into the program's ----------------------------------------------------

// Only the chunks of this read turn: what an "Add" kept is already in the program's axes.
void TRw3dmf::Convert_Axes() {
  // Turns (x, y, z) into (x, -z, y), so (0, 1, 0) becomes (0, 0, 1). made_ is not emptied here, so
  // a second call would turn the same chunks again.
  for (tag_DXF_DATA* c : made_) {
    for (int i = 0; i < c->vertexCount && c->vertexs; ++i) {
      tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      const double y = p->y;
      p->y = -p->z, p->z = y;
    }
    for (int i = 0; i < c->faceCount && c->faces; ++i) {
      tag_CONNECT* f = Get_Connect(c->faces, i);
      // The turn is a pure rotation and keeps the winding; this swap is what reverses it. Texture
      // coordinates, normals and colours are stored per corner and have to be swapped along with
      // it, or they would land on the wrong corners.
      std::swap(f->verts[0], f->verts[2]);
      tag_FACE_CORNERS* x = (f->uvFlag || c->hasNormals) && Has_Face_Extras(c->faces) ? Face_Extra_Set(c->faces, i) : nullptr;
      if (x && f->uvFlag) std::swap(x->uv[0], x->uv[2]);
      if (x && c->hasNormals) {
        std::swap(x->normals[0], x->normals[2]);
        for (auto& n : x->normals) {
          const float y = n[1];
          n[1] = -n[2], n[2] = y;
        }
      }
      if (f->vColorFlag && Has_Face_Colours(c->faces))
        if (tag_FACE_COLOURS* colours = Face_Colours_Set(c->faces, i)) std::swap((*colours)[0], (*colours)[2]);
      // Edge slot k joins corners k and k + 1.
      int32_t edges[3] = {f->edges[0], f->edges[1], f->edges[2]};
      // Edges are found again by their end points, in either direction, so the order they came in
      // does not matter. Corners 0, 1, 2 with edges 0-1, 1-2, 2-0 become corners 2, 1, 0 with
      // edges 1-2, 0-1, 2-0. A slot without a match keeps its old edge.
      for (int k = 0; k < 3 && c->edges; ++k) {
        const int a = f->verts[k], b = f->verts[(k + 1) % 3];
        for (int32_t e : edges) {
          const tag_EDGE* edge = e >= 0 && e < c->edgeCount ? Get_Edge(c->edges, e) : nullptr;
          if (edge && ((edge->startVertex == a && edge->endVertex == b) || (edge->startVertex == b && edge->endVertex == a))) {
            f->edges[k] = e;
            break;
          }
        }
      }
    }
  }
}
