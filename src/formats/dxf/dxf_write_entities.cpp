// The ENTITIES of an ordinary model: polyface meshes or 3D faces, texts,
// lines and points; an elevation grid straight from its heights.
#include <algorithm>
#include <cmath>

#include "formats/dxf/dxf_internal.h"
#include "formats/dxf/dxf_settings.h"
#include "formats/dxf/rwdxf.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "geometry/geometry_part.h"
#include "io/io_part.h"
#include "model/chunk_walks.h"
#include "model/model_part.h"
#include "model/paged.h"

namespace {
// The chunks of a layer in the order of the list being written.
template <class F>
void For_Written_Chunks(tag_OBJECT_DATA* m, tag_DXF_DATA* first, tag_DXF_LAYER* layer, F f) {
  For_Layer_Chunks_In(m, first, layer, f);
}

double Dot(const tag_DVECTOR& a, const tag_DVECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
}  // namespace

// An elevation grid leaves the chunk list unread. Otherwise faces go first, then texts, lines and
// points, and an error in one step skips those after it.
void TRwdxf::Write_DXF_Entities(uint64_t stream, tag_DXF_DATA* firstChunk) {
  TVexaBase& v = *vexa_;
  if (v.currentModel->demActive) {
    Write_DXF_Grid(stream);
    return;
  }
  if (v.set.out.dxfFaceEntity == 0)
    Write_Polyface(stream, firstChunk);
  else
    v.Io().WriteAllFaces(stream, firstChunk, 0);
  if (v.errorCount == 0 && v.set.dxf.textAsText) Write_Text(stream, firstChunk);
  if (v.errorCount == 0) v.Io().WriteAll2DEdges(stream, firstChunk, 0);
  if (v.errorCount == 0) Write_PointCloud(stream, firstChunk);
}

void TRwdxf::Write_DXF_Grid(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // Asked before the first group is written, so a refusal leaves no half-written entity behind.
  if (!v.TerrainFormats().Ask_DEM_Write_Step()) return;
  if (v.set.out.dxfFaceEntity) {
    v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
    return;
  }
  const char* name = m->firstLayer ? m->firstLayer->outName : "0";
  // Group 66 = 1 announces the VERTEX records, 70 = 64 marks a polyface mesh, and 71 and 72 state
  // its vertex and face counts.
  Write_DXF_String(stream, 0, "POLYLINE");
  Write_DXF_Name(stream, 8, name);
  Write_DXF_Int(stream, 66, 1);
  Write_DXF_Float(stream, 10, 0);
  Write_DXF_Float(stream, 20, 0);
  Write_DXF_Float(stream, 30, 0);
  Write_DXF_Int(stream, 70, 64);
  Write_DXF_Int(stream, 71, int(std::min<int64_t>(v.TerrainFormats().demOutVertexCount, INT32_MAX)));
  // Half of demOutFaceCount is stated, so 200 gives 100. Both counts are cut to INT32_MAX because
  // the group is written from an int.
  Write_DXF_Int(stream, 72, int(std::min<int64_t>(v.TerrainFormats().demOutFaceCount / 2, INT32_MAX)));
  if (v.errorCount == 0) v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
  if (v.errorCount == 0) v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
  if (v.errorCount) return;
  Write_DXF_String(stream, 0, "SEQEND");
  Write_DXF_Name(stream, 8, name);
}

// Each displayed layer with something to write becomes one POLYLINE. The header states the totals
// ahead of the records, so the layer's chunks are walked three times: to count, to write the
// vertices and to write the faces.
void TRwdxf::Write_Polyface(uint64_t stream, tag_DXF_DATA* firstChunk) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  const bool colour = v.Io().dxfColorOut != 0;
  auto quads = [&](const tag_DXF_DATA* c) { return v.set.out.quadFace && c->quadCount > 0; };
  // The three walks share this test; if they differed, the stated counts and the vertex numbers
  // would no longer fit the records. A text chunk is left out when Write_Text writes it as TEXT,
  // or it would appear twice.
  auto takes = [&](const tag_DXF_DATA* c) {
    if (c->text && v.set.dxf.textAsText) return false;
    return c->faces && c->vertexs && (quads(c) || c->triangleCount > 0 || c->faceCount > 0);
  };
  for (tag_DXF_LAYER* l = m->firstLayer; l && v.errorCount == 0; l = l->next) {
    if (!l->display) continue;
    int64_t vertices = 0, faces = 0;
    For_Written_Chunks(m, firstChunk, l, [&](tag_DXF_DATA* c) {
      if (!takes(c)) return;
      vertices += c->vertexCount;
      // Two triangles joined as a quad make one face record: 12 triangles in 6 quads count as 12 -
      // 6 = 6.
      faces += quads(c) ? c->faceCount - c->quadCount : c->faceCount;
    });
    if (vertices == 0 || faces == 0) continue;
    const char* name = l->outName;
    const int pen = l->origLD.colorNumber;
    auto head = [&](const char* entity) {
      Write_DXF_String(stream, 0, entity);
      Write_DXF_Name(stream, 8, name);
      if (colour) Write_DXF_Int(stream, 62, pen);
    };
    head("POLYLINE");
    Write_DXF_Int(stream, 66, 1);
    Write_DXF_Float(stream, 10, 0);
    Write_DXF_Float(stream, 20, 0);
    Write_DXF_Float(stream, 30, 0);
    Write_DXF_Int(stream, 70, 64);
    Write_DXF_Int(stream, 71, int(std::min<int64_t>(vertices, INT32_MAX)));
    Write_DXF_Int(stream, 72, int(std::min<int64_t>(faces, INT32_MAX)));
    For_Written_Chunks(m, firstChunk, l, [&](tag_DXF_DATA* c) {
      if (v.errorCount || !takes(c)) return;
      for (int i = 0; i < c->vertexCount && v.errorCount == 0; ++i) {
        const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
        if (!p) continue;
        tag_FVECTOR s = *p;
        v.Io().Scale_FVector_By_OutFactor(&s, p);
        head("VERTEX");
        Write_DXF_Float(stream, 10, s.x);
        Write_DXF_Float(stream, 20, s.y);
        Write_DXF_Float(stream, 30, s.z);
        // 192 is 128 + 64, a vertex with a position; the face records below carry 128 alone and a
        // dummy point at the origin.
        Write_DXF_Int(stream, 70, 192);
      }
    });
    // Counts the vertices of the layer's earlier chunks. Face records number vertices from 1
    // across the whole POLYLINE, so after a chunk of 8 vertices, vertex 0 of the next is 0 + 8 + 1
    // = 9.
    int64_t base = 0;
    For_Written_Chunks(m, firstChunk, l, [&](tag_DXF_DATA* c) {
      if (v.errorCount || !takes(c)) return;
      const bool q = quads(c);
      for (int f = 0; f < c->faceCount && v.errorCount == 0; ++f) {
        const tag_CONNECT* t = Get_Connect(c->faces, f);
        if (!t) continue;
        if (q && t->quadPart != 1) continue;
        const int a = t->verts[0], b = t->verts[1], cc = t->verts[2];
        int d = cc;
        // quadMate counts faces from 1, so 0 means no mate. With halves (0, 1, 2) and (2, 3, 0),
        // the mate's middle corner 3 becomes d, giving 0, 1, 2, 3. With no mate, d stays equal to
        // cc and a triangle is written.
        if (q && t->quadMate >= 1 && t->quadMate <= c->faceCount)
          if (const tag_CONNECT* mate = Get_Connect(c->faces, t->quadMate - 1)) d = mate->verts[1];
        auto index = [&](int i) { return int(std::min<int64_t>(i + base + 1, INT32_MAX)); };
        head("VERTEX");
        Write_DXF_Float(stream, 10, 0);
        Write_DXF_Float(stream, 20, 0);
        Write_DXF_Float(stream, 30, 0);
        Write_DXF_Int(stream, 70, 128);
        int corners[4] = {a, b, cc, d};
        // With lightscapeFaces, triangle 5, 6, 7 becomes 7, 6, 5 and quad 0, 1, 2, 3 becomes 0, 3,
        // 2, 1. A triangle ends at group 73.
        const int n = cc == d ? 3 : 4;
        // A quad the other way round from its first corner: readers split
        // it from the first corner to the third, the diagonal its halves share.
        if (v.set.out.lightscapeFaces) std::reverse(corners + (n == 4 ? 1 : 0), corners + n);
        for (int k = 0; k < n; ++k) Write_DXF_Int(stream, 71 + k, index(corners[k]));
      }
      base += c->vertexCount;
    });
    if (v.errorCount) return;
    Write_DXF_String(stream, 0, "SEQEND");
    Write_DXF_Name(stream, 8, name);
    v.Model().CheckCancelAbort();
  }
}

void TRwdxf::Write_Text(uint64_t stream, tag_DXF_DATA* firstChunk) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!v.set.dxf.textAsText) return;
  for (tag_DXF_LAYER* l = m->firstLayer; l && v.errorCount == 0; l = l->next) {
    if (!l->display) continue;
    For_Written_Chunks(m, firstChunk, l, [&](tag_DXF_DATA* c) {
      const tag_DXF_TEXT* t = c->text;
      if (!t || v.errorCount) return;
      tag_DVECTOR n{t->extrusion[0], t->extrusion[1], t->extrusion[2]};
      TGeometryPart::Unit_DVector(&n);
      tag_DVECTOR ax{1, 0, 0}, ay{0, 1, 0};
      // A TEXT entity states its point and angle along these axes, not the model's. With ax (-1,
      // 0, 0), ay (0, 1, 0) and n (0, 0, -1), the point (5, 2, 3) is written as (-5, 2, -3).
      Get_Extrusion_X_Y_Axes(&ax, &ay, &n);
      const double limit = 1.0 / 64.0;
      // Close to +Z the groups 210 to 230 are left out, as (0, 0, 1) is their default. (0, 0, -1)
      // passes both 1/64 tests but not z > 0, so it is written.
      const bool extruded = !(std::fabs(n.x) < limit && std::fabs(n.y) < limit && n.z > 0);
      tag_FVECTOR raw{}, s{};
      raw.x = t->insertion[0], raw.y = t->insertion[1], raw.z = t->insertion[2];
      s = raw;
      v.Io().Scale_FVector_By_OutFactor(&s, &raw);
      const tag_DVECTOR p{s.x, s.y, s.z};
      const tag_DVECTOR xDir{t->xAxis[0], t->xAxis[1], t->xAxis[2]};
      tag_DVECTOR d{Dot(ax, xDir), Dot(ay, xDir), Dot(n, xDir)};
      tag_DVECTOR e{Dot(ax, ax), Dot(ay, ax), Dot(n, ax)};
      TGeometryPart::Unit_DVector(&d);
      TGeometryPart::Unit_DVector(&e);
      double rotation = TGeometryPart::Angle_Between_DVectors(&d, &e);
      // The angle between two vectors has no sign, so d.y supplies it: a text running down its
      // plane's y axis gets a negative rotation.
      if (rotation > 0.001 && d.y < 0) rotation = -rotation;
      // Only the second output factor scales the height; with vrmlText set, a height of 2 at
      // factor 1 is written as 1.3.
      const double height = t->height * (t->vrmlText ? 0.65 : 1.0) * v.outputScale[1];
      Write_DXF_String(stream, 0, "TEXT");
      Write_DXF_Name(stream, 8, l->outName);
      if (v.Io().dxfColorOut) Write_DXF_Int(stream, 62, l->origLD.colorNumber);
      Write_DXF_Float(stream, 10, Dot(ax, p));
      Write_DXF_Float(stream, 20, Dot(ay, p));
      Write_DXF_Float(stream, 30, Dot(n, p));
      Write_DXF_Float(stream, 40, height);
      Write_DXF_String(stream, 1, t->string.c_str());
      if (std::fabs(rotation) > 0.001) Write_DXF_Float(stream, 50, rotation);
      // These are the bits Do_Text reads back: 2 for x, 4 for y, 6 for both.
      if (t->mirrorX || t->mirrorY) Write_DXF_Int(stream, 71, (t->mirrorX ? 2 : 0) + (t->mirrorY ? 4 : 0));
      if (extruded) {
        Write_DXF_Float(stream, 210, n.x);
        Write_DXF_Float(stream, 220, n.y);
        Write_DXF_Float(stream, 230, n.z);
      }
    });
    v.Model().CheckCancelAbort();
  }
}

void TRwdxf::Write_PointCloud(uint64_t stream, tag_DXF_DATA* firstChunk) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!v.set.out.savePointCloud) return;
  for (tag_DXF_LAYER* l = m->firstLayer; l && v.errorCount == 0; l = l->next) {
    if (!l->display) continue;
    For_Written_Chunks(m, firstChunk, l, [&](tag_DXF_DATA* c) {
      // Only chunks of bare vertices are taken as clouds; the vertices of edges and faces would
      // otherwise appear again as points.
      if (v.errorCount || c->vertexCount <= 0 || c->edgeCount > 0 || c->faceCount > 0) return;
      const bool colours = c->cloudColors && c->cloudColorCount > 0;
      for (int i = 0; i < c->vertexCount && v.errorCount == 0; ++i) {
        const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
        if (!p) continue;
        tag_FVECTOR s = *p;
        v.Io().Scale_FVector_By_OutFactor(&s, p);
        Write_DXF_String(stream, 0, "POINT");
        Write_DXF_Name(stream, 8, l->outName);
        if (colours) {
          // Points past the last cloud colour get no group 62 and so fall back to the layer's
          // colour. Cloud pens are written even when dxfColorOut is off.
          if (i < c->cloudColorCount)
            if (const tag_CLOUD_COLOR_RGB* k = Get_Cloud_Color(c->cloudColors, i)) Write_DXF_Int(stream, 62, k->pen);
        } else if (v.Io().dxfColorOut) {
          Write_DXF_Int(stream, 62, l->origLD.colorNumber);
        }
        Write_DXF_Float(stream, 10, s.x);
        Write_DXF_Float(stream, 20, s.y);
        Write_DXF_Float(stream, 30, s.z);
      }
    });
    v.Model().CheckCancelAbort();
  }
}
