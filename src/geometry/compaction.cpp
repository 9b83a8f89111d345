// Deleting by mark: each survivor carries its new dense index in its work
// mark and each deleted element a negative mark; the arrays are then closed
// up in place, keeping the survivors' order and allocating nothing.
#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/storage_part.h"

namespace {

// Default for Compact when an element keeps nothing outside its record.
struct No_Side_Values {
  void operator()(int, int) const {}
};

// Closes the holes of the first n elements; get(i) returns element i or null,
// moved(to, from) carries what an element keeps beside its record.
template <class Get, class Moved = No_Side_Values>
void Compact(int n, int keptCount, Get get, Moved moved = {}) {
  // The work marks must be set before this call, and keptCount must be the number of marks that
  // are not negative. With marks 0, -1, 1, -1, 2 and keptCount 3, element 2 moves to slot 1 and
  // element 4 to slot 2, leaving 0, 1, 2 in front.
  if (keptCount <= 0 || keptCount >= n) return;
  int k = 0, s = -1;
  // The last slot has no later element to draw from, and once keptCount slots are filled the rest
  // is of no interest.
  for (int j = 0; j < n - 1 && k < keptCount; ++j) {
    auto* e = get(j);
    if (!e) continue;
    if (e->work < 0) {
      // The source only moves forward, so each survivor is copied once.
      for (int m = (s > j + 1 ? s : j + 1); m < n; ++m) {
        auto* src = get(m);
        if (src && src->work >= 0) {
          *e = *src;
          moved(j, m);
          // A moved element leaves a hole, so its old slot may be filled in turn when j gets
          // there.
          src->work = -1;
          s = m;
          ++k;
          break;
        }
      }
    } else {
      ++k;
    }
  }
}

}  // namespace

// Edge ends are not touched here. They must be mapped through the vertices' work marks before the
// call, since closing the array up overwrites those marks.
void TGeometryPart::Shrink_pfData_Vertexs(int keptCount) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (keptCount <= 0 || keptCount >= m->pfVertexCount) return;
  auto moved = [vertices = m->pfVertices](int to, int from) {
    if (!Has_Vertex_Aux(vertices)) return;
    const tag_VERTEX_AUX x = Vertex_Aux(vertices, from);
    if (double* t = Vertex_Aux_Set(vertices, to))
      for (int k = 0; k < 3; ++k) t[k] = x.v[k];
  };
  Compact(m->pfVertexCount, keptCount, Paged_At<tag_FVECTORS>{m->pfVertices, m->pfVertexCount}, moved);
  m->pfVertexCount = keptCount;
}

void TGeometryPart::Shrink_pfData_Edges(int keptCount) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (keptCount <= 0 || keptCount >= m->pfEdgeCount) return;
  Compact(m->pfEdgeCount, keptCount, Paged_At<tag_EDGES>{m->pfEdges, m->pfEdgeCount});
  m->pfEdgeCount = keptCount;
}

// quadMate is copied as it stands, so mates must already be in the new numbering. Corner values
// that cannot be stored for a moved face add to errorCount, and the move goes on.
void TGeometryPart::Shrink_pfData_Connects(int keptCount) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (keptCount <= 0 || keptCount >= m->pfFaceCount) return;
  auto moved = [faces = m->pfFaces, this](int to, int from) {
    if (Has_Face_Extras(faces) && !Face_Extra_Put(faces, to, Face_Extra(faces, from))) ++core.errorCount;
  };
  Compact(m->pfFaceCount, keptCount, Paged_At<tag_CONNECTS>{m->pfFaces, m->pfFaceCount}, moved);
  m->pfFaceCount = keptCount;
  int quads = 0;
  for (int i = 0; i < keptCount; ++i) {
    tag_CONNECT* f = Get_Connect(m->pfFaces, i);
    // Counting only part 1 of a pair counts each quad once.
    if (f && f->quadPart == 1 && f->quadMate != 0) ++quads;
  }
  m->pfQuadCount = quads;
  // Ten faces with three quads leave four triangles. Without quads the count is set to 0, not
  // keptCount, so 0 does not mean that there are no faces.
  m->pfTriangleCount = quads ? keptCount - 2 * quads : 0;
}

void TGeometryPart::Shrink_DXF_Edges(tag_DXF_DATA* chunk, int keptCount) {
  if (!chunk || keptCount <= 0 || keptCount >= chunk->edgeCount) return;
  Compact(chunk->edgeCount, keptCount, Paged_At<tag_EDGES>{chunk->edges, chunk->edgeCount});
  chunk->edgeCount = keptCount;
}

// quadMate is a 1-based index, with 0 for no mate. The partner is released as well and lives on as
// a plain triangle.
void TGeometryPart::Mark_As_Bad_Face(tag_CONNECT* face, tag_CONNECTS* faces, int faceCount) {
  if (!face || !faces) return;
  if (face->quadMate != 0) {
    face->quadPart = 1;
    if (face->quadMate >= 1 && face->quadMate <= faceCount) {
      if (tag_CONNECT* mate = Get_Connect(faces, face->quadMate - 1)) {
        mate->quadMate = 0;
        mate->quadPart = 1;
      }
    }
    face->quadMate = 0;
  }
  // Three equal edges fail the distinctness test of Check_Range_Edges_Faces, so the face is
  // rejected again if it is ever checked there.
  for (int k = 0; k < 3; ++k) face->edges[k] = face->verts[k] = 0;
  face->uvFlag = 0;
}

// Needs every face's new index in work and must run once, before the copy, as it turns old mate
// numbers into new ones. Part 1 writes both sides: faces going to 2 and 5 get mates 6 and 3. If
// one of them goes, the other becomes a triangle.
void TGeometryPart::CheckQuads_Before_Old_To_New(tag_CONNECTS* faces, int faceCount) {
  if (!faces) return;
  for (int i = 0; i < faceCount; ++i) {
    tag_CONNECT* f = Get_Connect(faces, i);
    if (!f || f->quadPart != 1 || f->work < 0) continue;
    tag_CONNECT* mate =
        f->quadMate >= 1 && f->quadMate <= faceCount ? Get_Connect(faces, f->quadMate - 1) : nullptr;
    if (!mate) {
      f->quadPart = 1;
      f->quadMate = 0;
    } else if (mate->work < 0) {
      f->quadPart = mate->quadPart = 1;
      f->quadMate = mate->quadMate = 0;
    } else {
      f->quadMate = mate->work + 1;
      mate->quadMate = f->work + 1;
    }
  }
}

// Faces land in the order their marks were dealt, so mates renumbered from those marks fit the new
// array.
int TGeometryPart::CopyFaces_Old_To_New(tag_CONNECTS* newFaces, tag_CONNECTS* oldFaces, int oldCount) {
  if (!newFaces || !oldFaces) return 0;
  int next = 0, quads = 0;
  for (int i = 0; i < oldCount; ++i) {
    tag_CONNECT* f = Get_Connect(oldFaces, i);
    if (!f || f->work < 0) continue;
    if (!Get_Connect(newFaces, next)) continue;
    Copy_Face(newFaces, next, oldFaces, i);
    ++next;
    if (f->quadPart == 1 && f->quadMate != 0) ++quads;
  }
  return quads;
}

void TGeometryPart::Check_Range_Edges_Faces(tag_DXF_DATA* chunk, Chunk_Face_Facts* facts) {
  if (facts) *facts = {};
  if (!chunk || !chunk->edges) return;
  // What the faces that stay have, told once they are all walked.
  unsigned quadMates = 0, colours = 0, texels = 0;
  // Until this runs the facts stay empty, which is how they are left when the new face array
  // cannot be allocated.
  auto tell = [&] {
    if (!facts) return;
    facts->chunk = chunk;
    facts->noQuadMates = quadMates == 0;
    facts->noColours = colours == 0;
    facts->noTexels = texels == 0;
  };
  int n = chunk->edgeCount, good = 0;
  const auto E = Paged_At<tag_EDGES>{chunk->edges, chunk->edgeCount}.Now();
  for (int i = 0; i < n; ++i) {
    tag_EDGE* e = E(i);
    if (!e) continue;
    bool ok = e->startVertex != e->endVertex && e->startVertex >= 0 && e->startVertex < chunk->vertexCount &&
              e->endVertex >= 0 && e->endVertex < chunk->vertexCount;
    e->work = ok ? good++ : -1;
  }
  // No face can stand without edges, so the faces go too.
  if (good == 0) {
    core.Storage().Free_Edges(chunk);
    if (chunk->faces) core.Storage().Free_Connects(chunk);
    tell();
    return;
  }
  // Face edges are renumbered while the marks are still in place, before the shrink moves them. If
  // edge 1 of four is bad, the marks are 0, -1, 1, 2: a face on 0, 2, 3 becomes 0, 1, 2, and one
  // using edge 1 becomes 0, 0, 0 and fails the test below.
  if (good < n) {
    for (int i = 0; chunk->faces && i < chunk->faceCount; ++i) {
      tag_CONNECT* f = Get_Connect(chunk->faces, i);
      if (!f) continue;
      for (int k = 0; k < 3; ++k) {
        int ei = f->edges[k];
        tag_EDGE* e = ei >= 0 && ei < n ? Get_Edge(chunk->edges, ei) : nullptr;
        if (!e || e->work < 0) {
          f->edges[0] = f->edges[1] = f->edges[2] = 0;
          break;
        }
        f->edges[k] = e->work;
      }
    }
    Shrink_DXF_Edges(chunk, good);
  }
  if (!chunk->faces) {
    tell();
    return;
  }

  int fn = chunk->faceCount, kept = 0;
  const auto F = Paged_At<tag_CONNECTS>{chunk->faces, chunk->faceCount}.Now();
  for (int i = 0; i < fn; ++i) {
    tag_CONNECT* f = F(i);
    if (!f) continue;
    const int* ed = f->edges;
    bool ok = ed[0] != ed[1] && ed[1] != ed[2] && ed[0] != ed[2];
    for (int k = 0; k < 3; ++k) ok = ok && ed[k] >= 0 && ed[k] < chunk->edgeCount;
    if (ok) {
      f->work = kept++;
      quadMates |= unsigned(f->quadMate);
      colours |= f->vColorFlag;
      texels |= f->uvFlag;
    } else {
      f->work = -1;
      Mark_As_Bad_Face(f, chunk->faces, fn);
    }
  }
  if (kept == 0) {
    core.Storage().Free_Connects(chunk);
    tell();
    return;
  }
  if (kept == fn) {
    tell();
    return;
  }
  // The new array is secured first, so a failure leaves the old faces and
  // their quad mates as they were.
  tag_CONNECTS* fresh = core.Storage().Alloc_Connect_Array(kept);
  if (!fresh) return;
  // Faces that go only take mates away from those that stay.
  tell();
  CheckQuads_Before_Old_To_New(chunk->faces, fn);
  int quads = CopyFaces_Old_To_New(fresh, chunk->faces, fn);
  // The old array is freed only after the copy has read it, and while the chunk still points at
  // it.
  core.Storage().Free_Connects(chunk);
  chunk->faces = fresh;
  chunk->faceCount = chunk->faceSize = kept;
  chunk->quadCount = quads;
  chunk->triangleCount = quads ? kept - 2 * quads : 0;
}
