// What the LightWave writers take from a layer, in the order they write it:
// its chunks by kind (mesh, closed outline, lines, point cloud), the points
// of each, and each chunk's polygons with chunk-local point numbers. The
// counting and the writing passes, the polygon tags and the vertex maps all
// walk the polygons here, so they always agree on what is written.
#pragma once

#include <cstdint>

#include "app/vexabase.h"
#include "formats/lightwave/lw_out.h"
#include "io/io_part.h"
#include "model/layer_chains.h"
#include "model/mystring.h"
#include "model/paged.h"

enum class Lw_Kind { kNone, kMesh, kOutline, kLines, kCloud };

struct Lw_Geometry {
  TVexaBase& v;
  tag_DXF_DATA* list;  // the chunks written: the model's list or the merged object
  bool quads;          // paired faces are written as quads
  bool lines;          // line chunks are written
  bool clouds;         // point clouds are written
  bool colourLayers;   // point clouds are divided into temporary colour layers

  // A closed outline of this many points or more is written neither way.
  static constexpr int kOutlineLimit = 1024;
  // Which of a polygon's n points goes k-th into POLS: a mesh quad's fourth
  // first. Readers take LightWave's points the other way round and split a
  // quad from their first to their third, here the diagonal its halves share.
  static int Written_Point(Lw_Kind kind, int n, int k) { return kind == Lw_Kind::kMesh && n == 4 ? (k + 3) % 4 : k; }

  static Lw_Kind Kind_Of(const tag_DXF_DATA* c) {
    if (c->vertexCount <= 0 || !c->vertexs) return Lw_Kind::kNone;
    if (c->faceCount > 0 && c->faces) return Lw_Kind::kMesh;
    if (c->edgeCount > 0 && c->edges) {
      // The same closed-outline test as the generic writers.
      if (!c->ghostOutline) return Lw_Kind::kLines;
      return c->vertexCount < kOutlineLimit ? Lw_Kind::kOutline : Lw_Kind::kNone;
    }
    return c->edgeCount <= 0 && c->faceCount <= 0 ? Lw_Kind::kCloud : Lw_Kind::kNone;
  }
  bool Writes(Lw_Kind k) const {
    return k == Lw_Kind::kMesh || k == Lw_Kind::kOutline || (k == Lw_Kind::kLines && lines) ||
           (k == Lw_Kind::kCloud && clouds);
  }
  bool Colour_Layer(const tag_DXF_LAYER* l) const { return colourLayers && l->cloudColorIndex > 0; }

  // The chunks of a layer in the list written.
  template <class F>
  void Chunks(tag_DXF_LAYER* layer, F f) const {
    For_Layer_Chunks_In(v.currentModel, list, layer, f);
  }
  template <class F>
  void Chunks_Of_Kind(tag_DXF_LAYER* layer, Lw_Kind kind, F f) const {
    if (!Writes(kind)) return;
    Chunks(layer, [&](tag_DXF_DATA* c) {
      if (Kind_Of(c) == kind) f(c);
    });
  }

  // The points of a temporary colour layer.
  int Colour_Count(const tag_DXF_LAYER* l) const {
    const int i = l->cloudColorIndex - 1;
    return i >= 0 && i < 256 && v.Io().cloudPenVertices[i] ? v.Io().cloudPenFills[i] : 0;
  }
  tag_FVECTOR* Colour_Point(const tag_DXF_LAYER* l, int k) const { return v.Io().cloudPenVertices[l->cloudColorIndex - 1][k]; }

  // A point as written: offset by the output centre, scaled, in the order x, z, y.
  void Point(Lw_Out& out, const tag_FVECTOR* p) const {
    if (out.Counting()) {
      out.Raw(nullptr, 12);
      return;
    }
    tag_FVECTOR s = *p;
    v.Io().Scale_FVector_By_OutFactor(&s, p);
    out.F4(my_double_to_float(s.x));
    out.F4(my_double_to_float(s.z));
    out.F4(my_double_to_float(s.y));
  }
  void Points(Lw_Out& out, tag_DXF_DATA* c) const {
    for (int i = 0; i < c->vertexCount && out.Good(); ++i) Point(out, Get_Vertex(c->vertexs, i));
  }

  // Every polygon of a chunk written as `kind`, with chunk-local point
  // numbers: f(count, points, face, partner, tag of origin). A face that
  // names a point outside its chunk gives no polygon.
  template <class F>
  int64_t Polygons(tag_DXF_DATA* c, Lw_Kind kind, F f) const {
    int64_t made = 0;
    uint32_t idx[kOutlineLimit];
    switch (kind) {
      case Lw_Kind::kMesh: {
        const bool paired = quads && c->quadCount > 0;
        auto valid = [&](int i) { return i >= 0 && i < c->vertexCount; };
        for (int i = 0; i < c->faceCount && v.errorCount == 0; ++i) {
          const tag_CONNECT* face = Get_Connect(c->faces, i);
          if (!face || (paired && face->quadPart != 1)) continue;
          const tag_CONNECT* mate = paired && face->quadMate >= 1 && face->quadMate <= c->faceCount
                                        ? Get_Connect(c->faces, face->quadMate - 1)
                                        : nullptr;
          int n = 3;
          for (int k = 0; k < 3; ++k) idx[k] = uint32_t(face->verts[k]);
          if (!valid(face->verts[0]) || !valid(face->verts[1]) || !valid(face->verts[2])) continue;
          if (mate && valid(mate->verts[1])) {
            idx[3] = uint32_t(mate->verts[1]);
            n = 4;
          } else {
            mate = nullptr;
          }
          f(n, idx, face, mate, face->surface);
          ++made;
        }
        break;
      }
      case Lw_Kind::kOutline: {
        const int n = c->vertexCount;
        for (int k = 0; k < n; ++k) idx[k] = uint32_t(k);
        const tag_EDGE* e = Get_Edge(c->edges, 0);
        f(n, idx, nullptr, nullptr, e ? e->surface : 0);
        made = 1;
        break;
      }
      case Lw_Kind::kLines:
        for (int i = 0; i < c->edgeCount && v.errorCount == 0; ++i) {
          const tag_EDGE* e = Get_Edge(c->edges, i);
          if (!e || e->startVertex < 0 || e->startVertex >= c->vertexCount || e->endVertex < 0 ||
              e->endVertex >= c->vertexCount)
            continue;
          idx[0] = uint32_t(e->startVertex);
          idx[1] = uint32_t(e->endVertex);
          f(2, idx, nullptr, nullptr, e->surface);
          ++made;
        }
        break;
      case Lw_Kind::kCloud:
        for (int i = 0; i < c->vertexCount && v.errorCount == 0; ++i) {
          idx[0] = uint32_t(i);
          f(1, idx, nullptr, nullptr, Get_Vertex(c->vertexs, i)->mark);
          ++made;
        }
        break;
      case Lw_Kind::kNone: break;
    }
    return made;
  }
};
