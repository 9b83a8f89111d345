// Quads by hand: joining two picked triangles, picking and freeing a quad,
// and flattening a bent quad by moving one corner onto the plane of the
// other three, alone or wave by wave with every quad connected to it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "meshops/meshops_part.h"
#include "meshops/tool_settings.h"
#include "meshops/work_list.h"
#include "model/model_part.h"
#include "model/paged.h"
#include "model/setting_scope.h"
#include "model/storage_part.h"
#include "model/upcalls.h"

namespace {
// A partner number is the other face's index plus one, with 0 for none. The range check is what
// lets callers use quadMate - 1 as a face index: in a chunk of 10 faces, 10 passes and means face
// 9, while 11 fails.
bool Is_Quad_Half(const tag_CONNECT* f, const tag_DXF_DATA* c) {
  return f->quadPart != 0 && f->quadMate >= 1 && f->quadMate <= c->faceCount;
}
}  // namespace

bool TMeshopsPart::Quad_Tool_Ready(bool needLayer) {
  const tag_OBJECT_DATA* m = core.currentModel;
  return m->firstDXF && m->viewOpen && !m->demActive && m->toolMode == kToolModifyQuads && (!needLayer || m->editLayer);
}

// Value 2 goes together with the one layer's own listDirty; Triangles_To_QuadFaces sets 1 instead
// when all layers changed.
void TMeshopsPart::Mark_Edit_Layer() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->editLayer) m->editLayer->listDirty = 1;
  m->displayListsDirty = 2;
}

// Run when another chunk becomes the edited one, because pickedVertex is a pointer that
// Planar_Pick and Flatten_Quad compare with the vertices of the edited chunk.
void TMeshopsPart::Clear_Vertex_Pick() {
  tag_OBJECT_DATA* m = core.currentModel;
  m->pickedVertex = m->pickedVertex2 = nullptr;
  m->pickState = m->groupPicked = m->pickCount = 0;
  core.Model().Zero_Point_pointMarkers();
  core.Model().Zero_Point_edgeMarkers();
}

// Works over two calls: the first leaves its face waiting in quadToolTriangle, the second tries to
// join its face to that one. A call that only changes the waiting face returns 0.
int TMeshopsPart::ModifyQuads_Pick_Triangle(int face, tag_DXF_DATA* chunk) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!Quad_Tool_Ready(false) || !chunk || !chunk->faces || face < 0 || face >= chunk->faceCount) return 0;
  tag_CONNECT* A = Get_Connect(chunk->faces, face);
  // Once the chunk has quads, only a face marked as a lone triangle (part 1, mate 0) can be
  // picked. Without quads the marks are not looked at, since they may still be 0.
  if (chunk->quadCount && !(A->quadPart == 1 && A->quadMate == 0)) return 0;
  if (chunk != m->editChunk) {
    m->editChunk = chunk;
    Clear_Vertex_Pick();
    m->quadToolTriangle = face;
    m->quadToolQuad = -1;
    Mark_Edit_Layer();
    return 0;
  }
  const int waiting = m->quadToolTriangle;
  // Picking the waiting face again takes the pick back; a waiting index that no longer fits the
  // chunk is replaced by the new face.
  if (waiting < 0 || waiting == face || waiting >= chunk->faceCount) {
    m->quadToolTriangle = waiting == face ? -1 : face;
    Mark_Edit_Layer();
    return 0;
  }
  tag_CONNECT* B = Get_Connect(chunk->faces, waiting);
  bool shared = false;
  for (int e : A->edges) shared |= e == B->edges[0] || e == B->edges[1] || e == B->edges[2];
  // The waiting triangle stays picked here and after a refused check, so another partner can be
  // tried.
  if (!shared) return 0;
  // T2QF_Add makes partner numbers from work + 1, so every face must hold its own index first;
  // Flatten_Connected_Quads leaves other values there.
  for (int i = 0; i < chunk->faceCount; ++i) Get_Connect(chunk->faces, i)->work = i;
  quadWork.chunk = chunk;
  quadWork.A = A, quadWork.B = B;
  quadWork.pairAccepted = quadWork.normalsAccepted = 0;
  // With strictSweep at 1 T2QF_Check leaves out its outline test, and outlineTests at 0 does the
  // same for the one in T2QF_Add. The convexity test in T2QF_Add still runs.
  quadWork.strictSweep = 1;
  quadWork.outlineTests = 0;
  // A hand-made quad may bend and open further than the automatic pairing allows.
  {
    const auto bend = Switch_For(core.triToQuadAngles[0], 120.0);
    // 175 is the widest corner allowed where the two triangles meet; the 0 drops the comparison of
    // the diagonals' lengths.
    T2QF_Check(175.0, 0);
  }
  if (!quadWork.pairAccepted || !quadWork.normalsAccepted) return 0;
  T2QF_Add();
  for (int i = 0; i < chunk->faceCount; ++i)
    if (tag_CONNECT* f = Get_Connect(chunk->faces, i); f->quadPart == 0) f->quadPart = 1, f->quadMate = 0;
  // The counts come before the flag, because SetQuadFaceBlockFlag reads quadCount.
  core.Storage().Check_Quad_Count(chunk);
  SetQuadFaceBlockFlag();
  if (m->hasQuads) core.set.tools.showQuads = 1;
  core.Storage().Get_Layer_Totals(m->firstDXF);
  m->quadToolTriangle = -1;
  Mark_Edit_Layer();
  return 1;
}

void TMeshopsPart::ModifyQuads_Pick_Quad(int face, tag_DXF_DATA* chunk) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!Quad_Tool_Ready(false) || !chunk || !chunk->faces || !chunk->quadCount || face < 0 || face >= chunk->faceCount)
    return;
  const tag_CONNECT* f = Get_Connect(chunk->faces, face);
  if (!Is_Quad_Half(f, chunk)) return;
  // The second triangle stands for the quad's first.
  const int quad = f->quadPart == 2 ? f->quadMate - 1 : face;
  if (chunk != m->editChunk) {
    m->editChunk = chunk;
    Clear_Vertex_Pick();
    m->quadToolTriangle = -1;
    m->quadToolQuad = quad;
  } else {
    m->quadToolQuad = m->quadToolQuad == quad ? -1 : quad;
  }
  Mark_Edit_Layer();
}

int TMeshopsPart::ModifyQuads_Free_Quad() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_DATA* c = m->editChunk;
  if (!Quad_Tool_Ready(true) || !c || !c->faces || !c->quadCount || m->quadToolQuad < 0 ||
      m->quadToolQuad >= c->faceCount)
    return 0;
  tag_CONNECT* f = Get_Connect(c->faces, m->quadToolQuad);
  if (!Is_Quad_Half(f, c)) return 0;
  tag_CONNECT* mate = Get_Connect(c->faces, f->quadMate - 1);
  // Both halves become lone triangles rather than unmarked faces, the state
  // ModifyQuads_Pick_Triangle asks for while the chunk still has quads.
  f->quadPart = mate->quadPart = 1;
  f->quadMate = mate->quadMate = 0;
  m->quadToolQuad = -1;
  core.Storage().Check_Quad_Count(c);
  SetQuadFaceBlockFlag();
  if (m->hasQuads) core.set.tools.showQuads = 1;
  core.Storage().Get_Layer_Totals(m->firstDXF);
  Mark_Edit_Layer();
  upcall::Draw_Mesh(core);
  return 1;
}

int TMeshopsPart::Flatten_Quad(tag_DXF_DATA* chunk, int face, tag_FVECTOR* moving) {
  if (!chunk || !chunk->faces || !chunk->quadCount || face < 0 || face >= chunk->faceCount || !moving) return 0;
  const tag_CONNECT* f = Get_Connect(chunk->faces, face);
  if (!Is_Quad_Half(f, chunk)) return 0;
  const tag_CONNECT* mate = Get_Connect(chunk->faces, f->quadMate - 1);
  // The partner's middle corner is the one off the diagonal, so the ring comes out in order from
  // either half: q0 q1 q2 q3 from the first, q2 q3 q0 q1 from the second.
  const int ring[4] = {f->verts[0], f->verts[1], f->verts[2], mate->verts[1]};
  tag_FVECTOR* q[4];
  for (int k = 0; k < 4; ++k) {
    q[k] = ring[k] >= 0 && ring[k] < chunk->vertexCount ? Get_Vertex(chunk->vertexs, ring[k]) : nullptr;
    if (!q[k]) return 0;
  }
  int at = -1;
  for (int k = 0; k < 4; ++k)
    if (q[k] == moving) at = k;
  // The corner is matched by address, so a different vertex at the same position does not count.
  if (at < 0) return 0;
  const tag_FVECTOR *P = q[(at + 1) % 4], *C = q[(at + 2) % 4], *D = q[(at + 3) % 4];
  const tag_DVECTOR u{P->x - C->x, P->y - C->y, P->z - C->z}, w{D->x - C->x, D->y - C->y, D->z - C->z};
  tag_DVECTOR n;
  core.Geometry().Cross_DVectors(&u, &w, &n);
  // This also keeps the division by len below from dividing by zero.
  if (n.x == 0 && n.y == 0 && n.z == 0) return 0;  // the other three lie on a line
  const double len = core.Geometry().Length_DVector(&n);
  n = {n.x / len, n.y / len, n.z / len};
  // Along the plane's normal onto the plane of the other three corners.
  const double t = (n.x * (C->x - moving->x) + n.y * (C->y - moving->y) + n.z * (C->z - moving->z));
  // t is the signed distance to the plane. With C (0,0,0), P (1,0,0) and D (0,1,0) the normal is
  // (0,0,1); a corner at (1,1,0.5) gives t = -0.5 and ends at (1,1,0). The other three corners
  // stay put.
  moving->x += t * n.x, moving->y += t * n.y, moving->z += t * n.z;
  return 1;
}

// Here kPlanarMade means only that quad and corner are fit to use; nothing has moved yet.
TMakePlanar TMeshopsPart::Planar_Pick() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_DATA* c = m->editChunk;
  const int q = m->quadToolQuad;
  if (!Quad_Tool_Ready(true) || !c || !c->faces || !c->quadCount || q < 0 || q >= c->faceCount ||
      !Is_Quad_Half(Get_Connect(c->faces, q), c))
    return kPlanarNoQuad;
  if (!m->pickedVertex) return kPlanarNoVertex;
  const tag_CONNECT* f = Get_Connect(c->faces, q);
  const tag_CONNECT* mate = Get_Connect(c->faces, f->quadMate - 1);
  bool corner = false;
  for (int v : {f->verts[0], f->verts[1], f->verts[2], mate->verts[0], mate->verts[1], mate->verts[2]})
    corner = corner || (v >= 0 && v < c->vertexCount && Get_Vertex(c->vertexs, v) == m->pickedVertex);
  return corner ? kPlanarMade : kPlanarNotACorner;
}

TMakePlanar TMeshopsPart::ModifyQuads_Make_Planar() {
  const TMakePlanar pick = Planar_Pick();
  if (pick != kPlanarMade) return pick;
  tag_OBJECT_DATA* m = core.currentModel;
  // The pick was already checked, so a refusal here is reported as having no plane to move onto.
  if (!Flatten_Quad(m->editChunk, m->quadToolQuad, m->pickedVertex)) return kPlanarNoPlane;
  Mark_Edit_Layer();
  upcall::Draw_Mesh(core);
  return kPlanarMade;
}

// Spreads breadth first from the given quad. Returns -1 when the edge table cannot be had, 0 when
// nothing was flattened, 1 otherwise.
int TMeshopsPart::Flatten_Connected_Quads(tag_DXF_DATA* chunk, int face, tag_FVECTOR* moving) {
  if (!chunk || !chunk->faces || !chunk->quadCount || face < 0 || face >= chunk->faceCount || !moving) return 0;
  struct Sides {
    int32_t first, second;  // quad (first triangle) + 1, 0 none
  };
  TWorkList<Sides> table(std::max(chunk->edgeCount, 1));
  if (!table) {
    core.Display_OutOfMemory_Msg64("Edge Connect List", Model_ByteCount(chunk->edgeCount, sizeof(Sides)));
    return -1;
  }
  // The outer sides of a quad: slots 0 and 1 of each of its triangles.
  auto outer = [&](int q, auto g) {
    const tag_CONNECT* a = Get_Connect(chunk->faces, q);
    const tag_CONNECT* b = Get_Connect(chunk->faces, a->quadMate - 1);
    // Slot 2 is left out because, in corner order (q0, q1, q2) and (q2, q3, q0), it holds the
    // diagonal in both triangles.
    for (int e : {a->edges[0], a->edges[1], b->edges[0], b->edges[1]})
      if (e >= 0 && e < chunk->edgeCount) g(e);
  };
  for (int i = 0; i < chunk->faceCount; ++i) {
    tag_CONNECT* f = Get_Connect(chunk->faces, i);
    const bool first = f->quadPart == 1 && f->quadMate >= 1 && f->quadMate <= chunk->faceCount;
    // Face states: 0 not reached, 2 queued for the next wave, 1 in the present wave, -1 finished
    // or not the first triangle of a quad.
    f->work = !first ? -1 : i == face ? 2 : 0;
    if (first)
      outer(i, [&](int e) { (table[e].first ? table[e].second : table[e].first) = i + 1; });
  }
  // For vertices, 0 means free to move and 1 means held by a quad already flattened.
  for (int i = 0; i < chunk->vertexCount; ++i) Get_Vertex(chunk->vertexs, i)->work = 0;
  // Unlike Flatten_Quad, this needs the quad's first triangle; the second was marked -1 above.
  if (Get_Connect(chunk->faces, face)->work != 2) return 0;
  int flattened = 0;
  std::vector<int> wave{face}, next;
  while (!wave.empty()) {
    // Ascending face order makes the choice of corners independent of the order in which the quads
    // were found.
    std::sort(wave.begin(), wave.end());
    for (int q : wave) Get_Connect(chunk->faces, q)->work = 1;
    next.clear();
    for (int q : wave) {
      tag_CONNECT* f = Get_Connect(chunk->faces, q);
      if (f->work != 1) continue;
      f->work = -1;
      const tag_CONNECT* mate = Get_Connect(chunk->faces, f->quadMate - 1);
      const int ring[4] = {f->verts[0], f->verts[1], f->verts[2], mate->verts[1]};
      tag_FVECTOR* corner[4];
      bool whole = true;
      for (int k = 0; k < 4; ++k) {
        corner[k] = ring[k] >= 0 && ring[k] < chunk->vertexCount ? Get_Vertex(chunk->vertexs, ring[k]) : nullptr;
        whole = whole && corner[k];
      }
      if (!whole) continue;
      tag_FVECTOR* mover = nullptr;
      if (q == face) {
        mover = moving;
      } else {
        for (tag_FVECTOR* v : corner)
          if (!mover && v->work == 0) mover = v;
      }
      // A quad whose four corners are all held, or whose other three lie on a line, is left as it
      // is and passes the wave no further.
      if (!mover || !Flatten_Quad(chunk, q, mover)) continue;
      ++flattened;
      // Holding all four corners keeps this quad flat: later quads may move only free vertices,
      // and none of those belongs to a flattened quad.
      for (tag_FVECTOR* v : corner) v->work = 1;
      outer(q, [&](int e) {
        for (int other : {table[e].first, table[e].second})
          if (other && Get_Connect(chunk->faces, other - 1)->work == 0) {
            // Marked when queued, so a quad that touches two quads of this wave enters the next
            // one once.
            Get_Connect(chunk->faces, other - 1)->work = 2;
            next.push_back(other - 1);
          }
      });
    }
    wave.swap(next);
  }
  return flattened ? 1 : 0;
}

TMakePlanar TMeshopsPart::ModifyQuads_Make_Connected_Planar() {
  const TMakePlanar pick = Planar_Pick();
  if (pick != kPlanarMade) return pick;
  tag_OBJECT_DATA* m = core.currentModel;
  const int flattened = Flatten_Connected_Quads(m->editChunk, m->quadToolQuad, m->pickedVertex);
  // The picked quad goes first: nothing flattened means its corner could not move.
  if (flattened <= 0) return flattened < 0 ? kPlanarSaid : kPlanarNoPlane;
  Mark_Edit_Layer();
  upcall::Draw_Mesh(core);
  return kPlanarMade;
}
