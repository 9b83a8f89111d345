/*
 * Builds triangulated domes and spheres, turns collected RWX polygons into a chunk's faces, and
 * finishes the chunks once reading is done. Between these steps a face carries its polygon tag and
 * layer in `tag` and `owner`, while vertices hold working values in `mark`, `u` and `v`.
 * Finish_Read uses the tags to split chunks into tag layers and wipes the working values
 * afterwards, so division has to come first. An errorCount on the shared TVexaBase cuts the
 * finishing short.
 */
#include "formats/shared/rwx_reader_steps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <unordered_set>

#include "app/vexabase.h"
#include "avatars/avatars_part.h"
#include "formats/kit/output_settings.h"
#include "geometry/geometry_part.h"
#include "geometry/polygon_chunk.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "meshops/meshops_part.h"
#include "meshops/tool_settings.h"
#include "model/keep_values.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "textures/textures_part.h"

namespace rwx {

// Each half appends a pole and rings of 4, 8, ... 4n points: 1 + 2n(n+1) points and 4n² triangles,
// so 13 and 16 for n = 2. Indices start at `base`, so solids already in the vectors stay valid. A
// sphere holds its equator twice, once per half.
void Dome(double r, int n, bool inverted, bool sphere, std::vector<Point>* points, std::vector<Tri>* tris) {
  if (n < 1) return;
  for (int half = 0; half < (sphere ? 2 : 1); ++half) {
    const int base = int(points->size());
    const bool below = half == 1;
    // Mirroring y alone reverses the turning order, so the lower half needs the opposite swap. The
    // turned-over hemisphere negates x and y, a half turn that keeps the order, so its reversal
    // comes from here.
    const bool turned = below ? !inverted : inverted;
    const double ySign = below ? -1.0 : 1.0;
    // An inverted hemisphere is turned over; an inverted sphere only faces inwards.
    const double flip = !sphere && inverted ? -1.0 : 1.0;
    points->push_back({0.0, flip * ySign * r, 0.0});
    for (int m = 1; m <= n; ++m) {
      const double theta = (90.0 - m * 90.0 / n) * M_PI / 180.0;
      const double radius = r * std::cos(theta), height = r * std::sin(theta);
      for (int j = 0; j < 4 * m; ++j) {
        const double a = j * 2.0 * M_PI / (4 * m);
        points->push_back({flip * radius * std::cos(a), flip * ySign * height, radius * std::sin(a)});
      }
    }
    // Rings 1 to m-1 hold 2m(m-1) points after the pole, so ring 3 starts at base + 13.
    auto ringStart = [&](int m) { return m == 0 ? base : base + 1 + 2 * m * (m - 1); };
    auto add = [&](int a, int b, int c) {
      if (turned) std::swap(a, c);
      tris->push_back({a, b, c});
    };
    for (int m = 1; m <= n; ++m) {
      const int outer = 4 * m, inner = 4 * (m - 1);
      auto t = [&](int i) { return ringStart(m) + i % outer; };
      // The pole is handled apart because `inner` is 0 for m = 1 and the modulo would divide by
      // zero.
      auto p = [&](int j) { return m == 1 ? base : ringStart(m - 1) + j % inner; };
      int i = 0, j = 0;
      for (int quarter = 0; quarter < 4; ++quarter)
        for (int k = 0; k < 2 * m - 1; ++k) {
          // A quarter of ring m alternates m triangles based on the outer ring with m-1 based on
          // the inner one. For m = 2 that is outer, inner, outer, moving i by 2 and j by 1.
          if (k % 2 == 0) {
            add(p(j), t(i + 1), t(i));
            ++i;
          } else {
            add(p(j), p(j + 1), t(i));
            ++j;
          }
        }
    }
  }
}

bool Divide_Polygons(TVexaBase& v, tag_DXF_DATA* chunk, const std::vector<const Polygon*>& polygons,
                     tag_DXF_LAYER* layer) {
  tag_OBJECT_DATA* m = v.currentModel;
  // Having nothing to divide counts as success.
  if (!chunk || !chunk->vertexs || polygons.empty()) return true;
  TChunkPolygons list;
  list.count = int64_t(polygons.size());
  list.corners = [&](int64_t i) { return int64_t(polygons[size_t(i)]->corners.size()); };
  list.fill = [&](int64_t i, tag_LW_COMMON& polygon) {
    const Polygon* p = polygons[size_t(i)];
    polygon.pointCount = int(p->corners.size());
    for (int k = 0; k < polygon.pointCount; ++k) polygon.points[k] = uint32_t(p->corners[size_t(k)]);
    polygon.tag = uint32_t(p->tag);
  };
  // One polygon may yield several faces, so all from `first` up to the running count get its layer
  // and tag; Split_By_Tag reads the tag later.
  list.made = [&](int64_t i, int first) {
    for (int f = first; f < m->runFaceCount; ++f) {
      tag_CONNECT* face = Get_Connect(m->pfFaces, f);
      face->owner = layer;
      face->tag = polygons[size_t(i)]->tag;
    }
  };
  // The divider sees the points in the file's axes, as the polygons were
  // written, and follows this format's texture and tag rules.
  return Divide_Chunk_Polygons(v, chunk, kKindRwx, [&](int i) {
    // A model point (1, 2, 3) is passed on as (1, 3, -2).
    const tag_FVECTOR* p = Get_Vertex(chunk->vertexs, i);
    return tag_POYNT{p->x, p->z, -p->y};
  }, list);
}

namespace {

// Faces sorted by tag, each tag after the smallest on a layer of its own,
// named after the chunk's layer with a counter as wide as the number of tag changes.
void Split_By_Tag(TVexaBase& v, tag_DXF_DATA* chunk, std::vector<tag_DXF_DATA*>* made) {
  tag_OBJECT_DATA* m = v.currentModel;
  tag_DXF_LAYER* layer = chunk->layer;
  if (!layer || !chunk->faces || chunk->faceCount <= 0) return;
  std::vector<int> tags;
  tags.reserve(size_t(chunk->faceCount));
  int tagged = 0;
  for (int i = 0; i < chunk->faceCount; ++i) {
    tag_CONNECT* f = Get_Connect(chunk->faces, i);
    // Negative tags join the untagged faces in group 0, which sorts first and so stays on the
    // chunk's own layer.
    if (f->tag < 0) f->tag = 0;
    if (f->tag > 0) ++tagged;
    tags.push_back(f->tag);
  }
  if (tagged == 0) return;
  std::vector<int> distinct = tags;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  layer->origLD.polygonTag = int16_t(distinct.front());
  layer->tempLD.polygonTag = layer->origLD.polygonTag;
  if (distinct.size() == 1) return;
  const size_t changes = distinct.size() - 1;
  int width = 1;
  // With 13 distinct tags there are 12 changes, so the width is 2 and the suffixes run from _01 to
  // _12.
  for (size_t k = changes; k >= 10 && width < 6; k /= 10) ++width;
  std::vector<tag_DXF_LAYER*> of(distinct.size(), layer);
  TLayerTreeNode* node = m->layerTreeDlg ? v.Layers().LayerTreeDlg_LayersTree_FindNode(layer->name) : nullptr;
  for (size_t k = 1; k < distinct.size(); ++k) {
    my_sprintf(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "%s_%0*d", layer->name, width,
               int(k));
    tag_DXF_LAYER* extra = v.Layers().Find_Layer(kNewLayer);
    if (!extra) return;  // the chunk stays as it is
    char name[80];
    my_strcpy(name, sizeof name, extra->name);
    extra->origLD = layer->origLD;
    extra->origLD.polygonTag = int16_t(distinct[k]);
    // The joint tag stays with the original layer; a copy would make Finish_Read give both layers
    // the same joint name.
    extra->origLD.avTag = 0;
    extra->tempLD = extra->origLD;
    std::memcpy(extra->jointValues, layer->jointValues, sizeof extra->jointValues);
    std::memcpy(extra->position, layer->position, sizeof extra->position);
    extra->parent = layer;  // as in the tree: a child of the layer it came from
    extra->hierarchyLevel = layer->hierarchyLevel + 1;
    extra->display = extra->used = 1;
    if (node) v.Layers().LayerTreeDlg_LayersTree_AddChildObject(node, extra);
    of[k] = extra;
  }
  // Owners change only once every layer exists, so the early return above leaves the faces
  // unmoved. With distinct tags 0, 5 and 9, a face tagged 5 finds index 1 and goes to of[1].
  for (int i = 0; i < chunk->faceCount; ++i) {
    const size_t k = size_t(std::lower_bound(distinct.begin(), distinct.end(), tags[size_t(i)]) - distinct.begin());
    Get_Connect(chunk->faces, i)->owner = of[k];
  }
  // Relies on new chunks being linked in ahead of the old list head.
  tag_DXF_DATA* before = m->firstDXF;
  v.Geometry().Divide_DXF_Data(chunk);
  for (tag_DXF_DATA* c = m->firstDXF; c && c != before; c = c->next) made->push_back(c);
}

bool Is_Avatar(const std::vector<tag_DXF_LAYER*>& layers) {
  for (tag_DXF_LAYER* l : layers)
    if (l->origLD.avTag == 1) return true;
  return false;
}

}  // namespace

void Clear_Working_Values(const std::vector<tag_DXF_DATA*>& chunks) {
  for (tag_DXF_DATA* c : chunks) {
    for (int i = 0; c->vertexs && i < c->vertexCount; ++i) {
      tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      p->mark = 0;
      p->u = p->v = 0;
    }
    for (int i = 0; c->faces && i < c->faceCount; ++i) {
      tag_CONNECT* f = Get_Connect(c->faces, i);
      f->owner = nullptr;
      f->tag = 0;
    }
  }
}

void Finish_Read(TVexaBase& v, std::vector<tag_DXF_DATA*>* chunks, bool pelvisNaming) {
  tag_OBJECT_DATA* m = v.currentModel;
  // Emissive colours from prelight, before the splits below make new vertex records.
  for (tag_DXF_DATA* c : *chunks) {
    tag_DXF_LAYER* l = c->layer;
    if (!l || !c->vertexs) continue;
    float* e = l->origLD.emissiveRGB;
    // A colour already set wins, so among chunks sharing a layer the first lit one decides.
    if (e[0] != 0 || e[1] != 0 || e[2] != 0) continue;
    for (int i = 0; Has_Vertex_Aux(c->vertexs) && i < c->vertexCount; ++i) {
      const tag_VERTEX_AUX p = Vertex_Aux(c->vertexs, i);
      if (p.v[0] != 0 || p.v[1] != 0 || p.v[2] != 0) {  // a NaN counts as lit
        for (int k = 0; k < 3; ++k) e[k] = l->tempLD.emissiveRGB[k] = float(p.v[k]);
        break;
      }
    }
  }
  // The count is fixed beforehand because Split_By_Tag appends to this same vector, and the chunks
  // it adds need no second split.
  const size_t made = chunks->size();
  for (size_t i = 0; i < made && !v.errorCount; ++i) Split_By_Tag(v, (*chunks)[i], chunks);
  std::vector<tag_DXF_LAYER*> layers;
  std::unordered_set<const tag_DXF_LAYER*> listed;
  for (tag_DXF_DATA* c : *chunks)
    if (c->layer && listed.insert(c->layer).second) {
      c->layer->display = c->layer->used = 1;
      layers.push_back(c->layer);
    }
  {
    // The block ends `kept` right after the weld, before the later steps run.
    TKeepValues kept;
    kept.Set(v.set.tools.removeDuplicateVerticesOnMerge, 0);
    for (tag_DXF_DATA* c : *chunks)
      if (c->faces && c->faceCount > 0 && !v.errorCount) v.Geometry().Remove_Duplicates(c, kWeldExact, kKeepFreeEdges);
  }
  if (v.errorCount) {
    Clear_Working_Values(*chunks);
    return;
  }

  // Has to precede the loop below, which copies centerMark into the pivots of layers outside an
  // avatar.
  v.Geometry().Mark_LayerCenter(m->firstDXF);
  const bool avatar = Is_Avatar(layers);
  const int set = v.set.out.jointNamesMode;
  char(*table)[80] = set == 1   ? v.Avatars().avTagNames
                     : set == 2 ? v.Avatars().awTagNames
                     : set == 3 ? v.Avatars().worldsPlayerTagNames
                                : nullptr;
  const int count = set == 1   ? v.Avatars().avTagNamesCount
                    : set == 2 ? v.Avatars().awTagNamesCount
                               : v.Avatars().worldsPlayerTagNamesCount;
  // Names are used from entry 1. Set 3 with 40 names gives 32, with 20 names 19; an empty table
  // gives -1, so no tag passes the range test.
  const int last = std::min(set == 3 ? 32 : 81, count - 1);
  for (tag_DXF_LAYER* l : layers) {
    const int t = l->origLD.avTag;
    if (avatar && table && t >= 1 && t <= last) my_strcpy(l->name, sizeof l->name, table[t]);
    if (avatar && set == 1 && table && !pelvisNaming && !(t >= 1 && t <= last)) {
      // A layer named after a joint takes the joint name's letter case.
      for (int k = 1; k <= last; ++k) {
        const size_t n = std::strlen(table[k]);
        // Matches by prefix and overwrites just those letters: with an entry "Head", "HEAD_1"
        // becomes "Head_1". The first match wins; empty entries are skipped because they would
        // match any name.
        if (n && my_strnicmp(l->name, table[k], n) == 0) {
          std::memcpy(l->name, table[k], n);
          break;
        }
      }
    }
    if (!avatar) {
      std::memcpy(l->jointValues, l->centerMark, sizeof l->jointValues);
      std::memcpy(l->position, l->centerMark, sizeof l->position);
    }
  }
  if (m->layerTreeDlg) v.Layers().LayerTreeDlg_LayersTree_SetNames();
  Clear_Working_Values(*chunks);
  for (tag_DXF_DATA* c : *chunks) v.Textures().MoveTextureOriginToBottom(c);
  // Layers lit per vertex ("LightSampling Vertex") are shaded smoothly.
  for (tag_DXF_LAYER* l = m->firstLayer; l && !v.errorCount; l = l->next)
    if (l->origLD.smooth == 1) v.Meshops().Calculate_Smooth_Normals(l, v.set.tools.softAngle);
  if (m->firstDXF) v.Model().Set_DXF_Pens_After_Read();
  if (m->layerTreeDlg) {
    v.Layers().LayerTreeDlg_LayersTree_RwxRemoveNoData();
    if (TLayerTree* tree = v.Layers().LayersTree()) {
      // Collected after RwxRemoveNoData, so layers of this read that have no node in the remaining
      // tree are added back.
      std::set<const tag_DXF_LAYER*> shown;
      for (TLayerTreeNode* n = tree->GetFirstNode(); n; n = tree->GetNext(n))
        if (n->data) shown.insert(n->data);
      for (tag_DXF_LAYER* l : layers)
        if (!shown.count(l)) v.Layers().LayerTreeDlg_LayersTree_AddObject(nullptr, l);
    }
    v.Layers().LayerTreeDlg_MarkLayers();
    if (avatar && set) v.Layers().LayerTreeDlg_LayersTree_SetAvatarChildNames();
  }
}

}  // namespace rwx
