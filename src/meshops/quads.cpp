// Triangles to quads and back. A quad is two faces of one chunk naming each
// other as partners: the first (q0, q1, q2) with mark 1, the second
// (q2, q3, q0) with mark 2, the diagonal q0-q2 shared.
#include <algorithm>
#include <cmath>

#include "app/vexabase.h"
#include "geometry/corner_values.h"
#include "geometry/geometry_part.h"
#include "meshops/meshops_part.h"
#include "meshops/tool_settings.h"
#include "model/chunk_walks.h"
#include "model/model_part.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "model/upcalls.h"

namespace {
// Least ratio of the shorter to the longer diagonal in the strict sweep: lengths 9.5 and 10 pass
// with 0.95, 9 and 10 fail with 0.9.
constexpr double kRatioLimit = 0.94;
// In degrees; lets a right angle that rounding puts slightly above 90 pass the 90 limit.
constexpr double kAngleSlack = 0.001;

// Direction is ignored, since two neighbouring faces may run along their shared edge in opposite
// senses.
bool Edge_Joins(const tag_EDGE* e, int a, int b) {
  return (e->startVertex == a && e->endVertex == b) || (e->startVertex == b && e->endVertex == a);
}

tag_DVECTOR Sub(const tag_FVECTOR* a, const tag_FVECTOR* b) { return {a->x - b->x, a->y - b->y, a->z - b->z}; }

// Unit (a x b), or false when it has no length.
bool Unit_Cross(const tag_DVECTOR& a, const tag_DVECTOR& b, tag_DVECTOR* n) {
  tag_DVECTOR c;
  TGeometryPart::Cross_DVectors(&a, &b, &c);
  const double len = TGeometryPart::Length_DVector(&c);
  // Written as a negation so that a NaN length is refused too.
  if (!(len > 0)) return false;
  *n = {c.x / len, c.y / len, c.z / len};
  return true;
}

// Whether the midpoint of corners i and j of a quad lies inside its outline,
// laid flat along its area normal.
bool Diagonal_Inside(tag_FVECTOR* const (&q)[4], int i, int j) {
  double n[3] = {0, 0, 0};
  // Newell's sum over the four sides gives a usable normal even when the corners do not lie in one
  // plane.
  for (int k = 0; k < 4; ++k) {
    const tag_FVECTOR *a = q[k], *b = q[(k + 1) % 4];
    n[0] += (a->y - b->y) * (a->z + b->z);
    n[1] += (a->z - b->z) * (a->x + b->x);
    n[2] += (a->x - b->x) * (a->y + b->y);
  }
  // Dropping the axis where the normal is largest keeps the flat outline as large as possible, so
  // it does not shrink to a line while the quad has area.
  const int drop = std::fabs(n[0]) >= std::fabs(n[1]) && std::fabs(n[0]) >= std::fabs(n[2]) ? 0
                   : std::fabs(n[1]) >= std::fabs(n[2])                                     ? 1
                                                                                            : 2;
  auto flat = [&](const tag_FVECTOR* p, double* u, double* v) {
    const double c[3] = {p->x, p->y, p->z};
    *u = c[(drop + 1) % 3], *v = c[(drop + 2) % 3];
  };
  double mu, mv, u1, v1, u2, v2;
  flat(q[i], &u1, &v1);
  flat(q[j], &u2, &v2);
  mu = 0.5 * (u1 + u2), mv = 0.5 * (v1 + v2);
  bool inside = false;
  // Even-odd count of the sides crossed going towards larger u. For (0,0), (4,0), (1,1), (0,4) the
  // midpoint of corners 1 and 3 is (2,2): only the last two sides span v = 2, at u = 0.67 and 0,
  // both left of it, so it is outside. Sides level in v fail the first condition, which also keeps
  // the divisor from being zero.
  for (int k = 0; k < 4; ++k) {
    double au, av, bu, bv;
    flat(q[k], &au, &av);
    flat(q[(k + 1) % 4], &bu, &bv);
    if ((av > mv) != (bv > mv) && mu < au + (mv - av) * (bu - au) / (bv - av)) inside = !inside;
  }
  return inside;
}

// Puts a face's edges into the slots of its corner pairs; a slot without a
// matching edge keeps what it held. False when an edge is missing.
bool Order_Edges(tag_DXF_DATA* c, tag_CONNECT* f) {
  tag_EDGE* e[3];
  for (int k = 0; k < 3; ++k) {
    const int i = f->edges[k];
    if (!(e[k] = i >= 0 && i < c->edgeCount ? Get_Edge(c->edges, i) : nullptr)) return false;
  }
  // Taken before any slot is rewritten; otherwise a slot already filled would lose the edge index
  // a later slot needs. A bad index returns above with the slots untouched.
  const int copy[3] = {f->edges[0], f->edges[1], f->edges[2]};
  for (int s = 0; s < 3; ++s)
    for (int k = 0; k < 3; ++k)
      if (Edge_Joins(e[k], f->verts[s], f->verts[(s + 1) % 3])) {
        f->edges[s] = copy[k];
        break;
      }
  return true;
}

// The chunks of all layers, or of one layer.
template <class F>
void For_Selected_Chunks(tag_OBJECT_DATA* m, int oneLayer, tag_DXF_LAYER* layer, F f) {
  // One layer needs a layer that is not null; callers rule that case out before they get here.
  if (!oneLayer) {
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) f(c);
  } else {
    For_Layer_Chunks(m, layer, f);
  }
}

// Each quad is counted through its first triangle alone; a face with mark 2 adds nothing. Two
// quads and three lone triangles thus give 2 and 3 from seven faces.
void Recount(tag_DXF_DATA* c) {
  c->triangleCount = c->quadCount = 0;
  for (int i = 0; i < c->faceCount; ++i) {
    const tag_CONNECT* f = Get_Connect(c->faces, i);
    if (f && f->quadPart == 1) ++(f->quadMate ? c->quadCount : c->triangleCount);
  }
}
}  // namespace

void TMeshopsPart::Triangles_To_QuadFaces(int oneLayer, tag_DXF_LAYER* layer) {
  tag_OBJECT_DATA* m = core.currentModel;
  Setup_Triangles_To_Quads(oneLayer, layer);
  // Without the table there is nothing to pair or setup failed, and the model's counts and flags
  // stay as they are.
  if (!quadWork.edgeTable) return;
  core.SetCursor_ScreenBusy();
  For_Selected_Chunks(m, oneLayer, layer, [&](tag_DXF_DATA* c) {
    if (c->faces) Do_Triangles_To_Quads(c);
  });
  Free_Setup_Triangles_To_Quads();
  // Needs the counts that Do_Triangles_To_Quads has just written.
  SetQuadFaceBlockFlag();
  if (m->hasQuads) {
    core.set.tools.showQuads = 1;
    if (m->triangleToolMode != kTriangleToolDivide) {
      if (!oneLayer) {
        m->displayListsDirty = 1;
      } else if (layer) {
        layer->listDirty = 1;
        m->displayListsDirty = 2;
      }
      upcall::Draw_Mesh(core);
    }
  }
  core.Storage().Get_Layer_Totals(m->firstDXF);
  core.errorCount = core.viewAbort = 0;
  core.SetCursor_ScreenDefault();
}

// Prepares one edge table, sized for the chunk with the most edges, that serves the selected
// chunks in turn.
void TMeshopsPart::Setup_Triangles_To_Quads(int oneLayer, tag_DXF_LAYER* layer) {
  tag_OBJECT_DATA* m = core.currentModel;
  core.errorCount = core.viewAbort = 0;
  Free_Setup_Triangles_To_Quads();
  if (oneLayer && !layer) return;
  core.Model().Free_LW_InData();
  int edges = 0, faces = 0;
  For_Selected_Chunks(m, oneLayer, layer, [&](tag_DXF_DATA* c) {
    if (!c->faces) return;
    for (int i = 0; i < c->edgeCount; ++i)
      if (tag_EDGE* e = Get_Edge(c->edges, i)) e->work = i;
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* f = Get_Connect(c->faces, i);
      if (!f) continue;
      // T2QF_Add turns this index into the partner number.
      f->work = i;
      // Lone triangles are opened again for pairing, while existing quads keep their marks and are
      // passed over.
      if (f->quadPart == 1 && f->quadMate == 0) f->quadPart = 0;
    }
    edges = std::max(edges, c->edgeCount);
    faces = std::max(faces, c->faceCount);
  });
  quadWork.maxFaceCount = faces;
  if (edges <= 0) return;
  quadWork.edgeTable = Model_New<tag_QUAD_EDGE_FACES>(edges);
  if (!quadWork.edgeTable || core.errorCount) {
    Free_Setup_Triangles_To_Quads();
    core.errorCount = core.viewAbort = 0;
    return;
  }
  quadWork.edgeTableSize = edges;
  quadWork.outlineTests = 1;
}

void TMeshopsPart::Free_Setup_Triangles_To_Quads() {
  Model_Free(quadWork.edgeTable);
  // The reset also leaves edgeTable null, which the other methods read as not set up.
  quadWork = {};
}

// Greedy pairing in passes: nearly equal diagonals before unequal ones, narrow corner angles
// before wide ones, and faces with few neighbours before the rest. A pair that stands is not
// reconsidered, so the order of the passes decides the result.
void TMeshopsPart::Do_Triangles_To_Quads(tag_DXF_DATA* chunk) {
  tag_QUAD_WORK& w = quadWork;
  if (!w.edgeTable || !chunk || !chunk->faces || chunk->edgeCount > w.edgeTableSize) return;
  const int faceCount = chunk->faceCount;
  w.chunk = chunk;
  w.A = w.B = nullptr;
  // The entries are edge indices of one chunk, so what the previous chunk left must go.
  std::fill(w.edgeTable, w.edgeTable + w.edgeTableSize, tag_QUAD_EDGE_FACES{0, 0});
  for (int i = 0; i < faceCount; ++i) {
    const tag_CONNECT* f = Get_Connect(chunk->faces, i);
    for (int k = 0; f && k < 3; ++k) {
      // Faces are stored as index + 1 with 0 for an empty place. A third face on an edge takes the
      // place of the second.
      const int e = f->edges[k];
      if (e < 0 || e >= chunk->edgeCount) continue;
      (w.edgeTable[e].first ? w.edgeTable[e].second : w.edgeTable[e].first) = i + 1;
    }
  }
  // The faces across each side of a face, in slot order (0 for none).
  auto neighbours = [&](int i, const tag_CONNECT* f, int (&n)[3]) {
    int k = 0;
    for (int s = 0; s < 3; ++s) {
      n[s] = 0;
      const int e = f->edges[s];
      if (e < 0 || e >= chunk->edgeCount) continue;
      const tag_QUAD_EDGE_FACES& r = w.edgeTable[e];
      // A face that was displaced from its edge's entry finds no neighbour there.
      n[s] = r.first == i + 1 ? r.second : r.second == i + 1 ? r.first : 0;
      // Counts neighbours whether or not they are already paired.
      if (n[s]) ++k;
    }
    return k;
  };
  auto lone = [&](tag_CONNECT* f) {
    w.A = f;
    // With this at 0, T2QF_Add marks and counts A as a lone triangle and ignores whatever B was
    // left from an earlier pair.
    w.pairAccepted = 0;
    T2QF_Add();
  };
  // A corner angle cannot exceed 180 degrees, so neither need the schedule.
  const double edgeAngle = std::isfinite(core.triToQuadAngles[1]) ? std::min(core.triToQuadAngles[1], 180.0) : 130.0;
  for (int strict = 1; strict >= 0 && !core.errorCount; --strict) {
    w.strictSweep = strict;
    // With a final angle of 112 the passes run at 90, 95, 100, 105, 110 and 112; with 80 there is
    // a single pass at 80.
    for (double limit = 90;; limit += 5) {
      const bool last = limit >= edgeAngle;
      if (last) limit = edgeAngle;
      for (int phase = 1; phase <= 3 && !core.errorCount; ++phase)
        for (int i = 0; i < faceCount && !core.errorCount; ++i) {
          tag_CONNECT* A = Get_Connect(chunk->faces, i);
          if (!A || A->quadPart != 0) continue;
          int n[3];
          const int k = neighbours(i, A, n);
          if (k == 0) {
            lone(A);
            continue;
          }
          // Phase 1 takes faces with one neighbour, phase 2 those with two, phase 3 any still
          // open. Faces with the least choice thus go before their only partner is used up.
          if ((phase == 1 && k != 1) || (phase == 2 && k != 2)) continue;
          for (int s = 0; s < 3; ++s) {
            // A face that lists the same edge twice would otherwise find itself as its partner.
            if (!n[s] || n[s] == i + 1) continue;
            tag_CONNECT* B = Get_Connect(chunk->faces, n[s] - 1);
            if (!B || B->quadPart != 0) continue;
            w.A = A, w.B = B;
            T2QF_Check(limit, 1);
            if (!w.pairAccepted || !w.normalsAccepted) continue;
            T2QF_Add();
            // The first partner in slot order that fits is taken. If T2QF_Add undoes the pair,
            // both faces stay open for a later pass.
            break;
          }
        }
      if (last) break;
    }
  }
  for (int i = 0; i < faceCount; ++i)
    if (tag_CONNECT* f = Get_Connect(chunk->faces, i); f && f->quadPart == 0) f->quadPart = 1, f->quadMate = 0;
  // Counted afresh from the marks, as T2QF_Add only adds to whatever the chunk held before.
  Recount(chunk);
}

// Fills the ring of four corners and their values for T2QF_Add and gives two answers, pairAccepted
// for shape and surface and normalsAccepted for the bend. Callers go on only when both are set.
void TMeshopsPart::T2QF_Check(double edgeAngleLimit, int ratioTest) {
  tag_QUAD_WORK& w = quadWork;
  w.pairAccepted = w.normalsAccepted = 0;
  tag_DXF_DATA* c = w.chunk;
  tag_CONNECT *A = w.A, *B = w.B;
  if (!c || !A || !B) return;
  int shared = -1;
  for (int e : A->edges)
    if (e == B->edges[0] || e == B->edges[1] || e == B->edges[2]) {
      shared = e;
      break;
    }
  const tag_EDGE* e = shared >= 0 && shared < c->edgeCount ? Get_Edge(c->edges, shared) : nullptr;
  if (!e) return;
  w.pairAccepted = 1;
  // q0 and q2 are the shared edge's ends, q1 is A's third corner; the ring
  // keeps A's turning sense.
  int order[3];
  // For A = (5, 8, 9) and B = (8, 5, 7) the shared edge is 5-8, so order is 1, 2, 0 and b is 2:
  // the ring becomes 8, 9, 5, 7 with the diagonal 8-5.
  if (Edge_Joins(e, A->verts[0], A->verts[1]))
    order[0] = 1, order[1] = 2, order[2] = 0;
  else if (Edge_Joins(e, A->verts[1], A->verts[2]))
    order[0] = 2, order[1] = 0, order[2] = 1;
  else
    order[0] = 0, order[1] = 1, order[2] = 2;
  const int b = Edge_Joins(e, B->verts[0], B->verts[1]) ? 2 : Edge_Joins(e, B->verts[1], B->verts[2]) ? 0 : 1;
  // Corner values only where the faces have any; T2QF_Add writes them back alike.
  const bool extras = Has_Face_Extras(c->faces);
  const tag_FACE_EXTRA va = Face_Extra(c->faces, A), vb = Face_Extra(c->faces, B);
  const tag_FACE_EXTRA* xa = extras ? &va : nullptr;
  const tag_FACE_EXTRA* xb = extras ? &vb : nullptr;
  for (int k = 0; k < 4; ++k) {
    const tag_CONNECT* from = k < 3 ? A : B;
    const int corner = k < 3 ? order[k] : b;
    w.q[k] = from->verts[corner];
    if (const tag_FACE_EXTRA* x = k < 3 ? xa : xb) {
      for (int a = 0; a < 2; ++a) w.uv[k][a] = x->uv[corner][a];
      for (int a = 0; a < 3; ++a) w.normals[k][a] = x->normals[corner][a];
      for (int a = 0; a < 4; ++a) w.colors[k][a] = x->colors[corner][a];
    }
    w.corners[k] = w.q[k] >= 0 && w.q[k] < c->vertexCount ? Get_Vertex(c->vertexs, w.q[k]) : nullptr;
    if (!w.corners[k]) {
      w.pairAccepted = 0;
      return;
    }
  }
  // A quad holds one material and one value a corner: two triangles of two
  // materials, or that hold other values where they meet (a seam along the
  // diagonal), stay apart.
  if (!Same_Surface(*A, *B)) {
    w.pairAccepted = 0;
    return;
  }
  if (extras)
    for (int k : {0, 2}) {
      const int inB = B->verts[0] == w.q[k] ? 0 : B->verts[1] == w.q[k] ? 1 : 2;
      if (!Same_Corner_Values(*A, va, order[k], *B, vb, inB, c->hasNormals != 0)) {
        w.pairAccepted = 0;
        return;
      }
    }
  tag_FVECTOR* const* q = w.corners;
  tag_DVECTOR na, nb;
  // Both normals are built from the ring, not from B's own corner order, so a flat pair gives an
  // angle of 0 even if B was turned the other way. A triangle without area is refused.
  if (!Unit_Cross(Sub(q[2], q[0]), Sub(q[1], q[0]), &na) || !Unit_Cross(Sub(q[0], q[2]), Sub(q[3], q[2]), &nb)) {
    w.pairAccepted = 0;
  } else {
    double angle = core.Geometry().Angle_Between_DVectors(&nb, &na);
    // Removes rounding noise, so a bend limit of 0 still accepts flat pairs.
    if (angle < 0.001) angle = 0;
    if (angle > core.triToQuadAngles[0])
      w.pairAccepted = 0;
    else
      w.normalsAccepted = 1;
  }
  if (w.strictSweep && ratioTest) {
    const tag_DVECTOR d1 = Sub(q[2], q[0]), d2 = Sub(q[3], q[1]);
    const double l1 = core.Geometry().Length_DVector(&d1), l2 = core.Geometry().Length_DVector(&d2);
    if (!(l1 > 0) || !(l2 > 0) || std::min(l1, l2) / std::max(l1, l2) < kRatioLimit) w.pairAccepted = 0;
  }
  // Only at q0 and q2 do the two triangles' angles add up. The angle is measured between the sides
  // directly, so a corner of 200 degrees reads as 160 here and is left to the outline and
  // convexity tests.
  for (int at : {0, 2}) {
    const tag_DVECTOR u = Sub(q[3], q[at]), v = Sub(q[1], q[at]);
    if (!(core.Geometry().Length_DVector(&u) > 0) || !(core.Geometry().Length_DVector(&v) > 0) ||
        core.Geometry().Angle_Between_DVectors(&u, &v) > edgeAngleLimit + kAngleSlack)
      w.pairAccepted = 0;
  }
  if (!w.strictSweep && w.pairAccepted && w.outlineTests && !Diagonal_Inside(w.corners, 1, 3)) w.pairAccepted = 0;
}

// Relies on T2QF_Check having just filled the ring for this A and B, and on both faces' work
// holding their own index.
void TMeshopsPart::T2QF_Add() {
  tag_QUAD_WORK& w = quadWork;
  tag_DXF_DATA* c = w.chunk;
  tag_CONNECT *A = w.A, *B = w.B;
  if (!c || !A) return;
  A->quadPart = 1;
  if (!Order_Edges(c, A)) return;
  if (!w.pairAccepted || !B) {
    ++c->triangleCount;
    return;
  }
  ++c->quadCount;
  A->quadMate = B->work + 1;
  B->quadPart = 2;
  B->quadMate = A->work + 1;
  // A becomes (q0, q1, q2) and B (q2, q3, q0), whatever B's own sense was.
  static const int ring[2][3] = {{0, 1, 2}, {2, 3, 0}};
  tag_CONNECT* faces[2] = {A, B};
  const bool extras = Has_Face_Extras(c->faces);
  for (int t = 0; t < 2; ++t) {
    tag_FACE_EXTRA x{};
    for (int k = 0; k < 3; ++k) {
      const int q = ring[t][k];
      // Corners and values come from the copies in quadWork, so rewriting A first takes nothing
      // away that B still needs.
      faces[t]->verts[k] = w.q[q];
      for (int a = 0; a < 2; ++a) x.uv[k][a] = w.uv[q][a];
      for (int a = 0; a < 3; ++a) x.normals[k][a] = w.normals[q][a];
      for (int a = 0; a < 4; ++a) x.colors[k][a] = w.colors[q][a];
    }
    // A failed write raises errorCount, which also ends the loops of Do_Triangles_To_Quads.
    if (extras && !Face_Extra_Put(c->faces, Face_Index(c->faces, faces[t]), x)) ++core.errorCount;
  }
  // The edges must follow the new corner order, so that slot 2 of both faces holds the diagonal;
  // the ordering of A above was for its old corners.
  Order_Edges(c, A);
  Order_Edges(c, B);
  bool stands = !w.outlineTests || Diagonal_Inside(w.corners, 0, 2);
  if (stands) stands = core.Geometry().Is_Quad_Convex(w.corners[0], w.corners[1], w.corners[2], w.corners[3]) != 0;
  if (stands) return;
  // Undone: both open again, in their rewritten order.
  w.pairAccepted = 0;
  --c->quadCount;
  A->quadPart = B->quadPart = 0;
  A->quadMate = B->quadMate = 0;
}

void TMeshopsPart::Check_For_Quads_After_Read() {
  if (core.errorCount) return;
  tag_OBJECT_DATA* m = core.currentModel;
  bool paired = false;
  for (tag_DXF_DATA* c = m->firstDXF; c && !paired; c = c->next)
    for (int i = 0; c->faces && i < c->faceCount && !paired; ++i)
      if (const tag_CONNECT* f = Get_Connect(c->faces, i)) paired = f->quadPart != 0 && f->quadMate != 0;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    // When no face in the model has a partner, the marks stay as read and only the counts are
    // cleared.
    if (!paired || !c->faces) {
      c->triangleCount = c->quadCount = 0;
      continue;
    }
    for (int i = 0; i < c->faceCount; ++i)
      if (tag_CONNECT* f = Get_Connect(c->faces, i); f && f->quadPart == 0) f->quadPart = 1, f->quadMate = 0;
    // Counts, and a pairing that does not add up is dropped.
    core.Storage().Check_Quad_Count(c);
  }
  if (!paired) return;
  // Must follow the counting above, since a dropped pairing can leave the model without quads.
  SetQuadFaceBlockFlag();
  core.Storage().Get_Layer_Totals(m->firstDXF);
  core.set.tools.showQuads = m->hasQuads;
  core.currentHasQuads = m->hasQuads;
}

void TMeshopsPart::SetQuadFaceBlockFlag() {
  tag_OBJECT_DATA* m = core.currentModel;
  m->hasQuads = 0;
  if (m->demActive) return;
  for (tag_DXF_DATA* c = m->firstDXF; c && !m->hasQuads; c = c->next)
    if (c->quadCount) m->hasQuads = 1;
}

void TMeshopsPart::Delete_QuadFaces(int redraw, int oneLayer, tag_DXF_LAYER* layer) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!oneLayer || layer)
    For_Selected_Chunks(m, oneLayer, layer, [&](tag_DXF_DATA* c) {
      if (!c->faces) return;
      // Only the pairing goes; corners and edges keep the order T2QF_Add gave them.
      for (int i = 0; i < c->faceCount; ++i)
        if (tag_CONNECT* f = Get_Connect(c->faces, i)) f->quadPart = 0, f->quadMate = 0;
      c->triangleCount = c->quadCount = 0;
    });
  SetQuadFaceBlockFlag();
  core.Storage().Get_Layer_Totals(m->firstDXF);
  m->displayListsDirty = 1;
  // After one layer is cleared this stays on if another still has quads.
  core.set.tools.showQuads = m->hasQuads;
  if (redraw && m->viewOpen) upcall::Draw_Mesh(core);
}
