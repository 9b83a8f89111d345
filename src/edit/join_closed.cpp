// A hole joined into the closed polyline around it by a keyhole bridge, so
// that the polygon division, which knows nothing of holes, can fill the two
// as one closed polyline.
#include <cmath>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "geometry/geometry_part.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/storage_part.h"
#include "view/view_part.h"

namespace {
// The polygon work arrays of the builder for the length of one join; the
// caller's are put back afterwards.
struct TJoinWork {
  TVexaBase& v;
  tag_LW_SPECIAL kept;
  bool ready = false;
  TJoinWork(TVexaBase& core, int points) : v(core), kept(core.currentModel->lws) {
    tag_LW_SPECIAL& lws = v.currentModel->lws;
    lws = {};
    lws.maxPoints = lws.maxEdges = points;
    lws.maxFaces = points;
    const int before = v.errorCount;
    v.errorCount = 0;
    v.Storage().Alloc_LW_Special();
    ready = v.errorCount == 0 && lws.vv && lws.pList && lws.lwData;
    v.errorCount += before;
  }
  ~TJoinWork() {
    v.Storage().Free_LW_Special();
    v.currentModel->lws = kept;
  }
};

bool Chain_Form(const tag_DXF_DATA* c) { return c && c->vertexs && c->vertexCount > 0 && c->edges && !c->faces; }

bool Same_Place(const tag_POYNT& a, const tag_POYNT& b) {
  return std::fabs(a.x - b.x) <= 1e-6 && std::fabs(a.y - b.y) <= 1e-6 && std::fabs(a.z - b.z) <= 1e-6;
}

// Where a ring passes the bridge's corner more than once (an earlier hole
// was joined there, or holes that touch at a corner were joined as one),
// the pass whose side the bridge leaves on: joined at another, the ring
// crosses itself at that corner and its division drops triangles and lays
// others twice. `out` is the ring in the plane, `start` the bridge's other
// end; the bridge leaves an outline on the side the ring encloses, a hole
// on the other (`enclosed` false).
int Pass_Taking_Bridge(const tag_POYNT* out, int n, int bridge, const tag_POYNT& start, bool enclosed = true) {
  const tag_POYNT& at = out[bridge];
  int passes = 0;
  for (int j = 0; j < n; ++j) passes += Same_Place(out[j], at) ? 1 : 0;
  if (passes < 2) return bridge;
  double area = 0;
  for (int i = 0, j = n - 1; i < n; j = i++) area += out[j].x * out[i].y - out[i].x * out[j].y;
  auto cross = [](double ax, double ay, double bx, double by) { return ax * by - ay * bx; };
  const double sx = start.x - at.x, sy = start.y - at.y;
  for (int j = 0; j < n; ++j) {
    if (!Same_Place(out[j], at)) continue;
    // The inside runs from the side out of the corner round to the side
    // into it: counter-clockwise for a counter-clockwise ring.
    const tag_POYNT &p = out[j ? j - 1 : n - 1], &q = out[j + 1 < n ? j + 1 : 0];
    double ax = q.x - at.x, ay = q.y - at.y, bx = p.x - at.x, by = p.y - at.y;
    if ((area < 0) == enclosed) std::swap(ax, bx), std::swap(ay, by);
    const bool convex = cross(ax, ay, bx, by) > 0;
    const bool afterA = cross(ax, ay, sx, sy) > 0, beforeB = cross(sx, sy, bx, by) > 0;
    if (convex ? afterA && beforeB : afterA || beforeB) return j;
  }
  return bridge;
}
}  // namespace

int TEditPart::Join_Closed_Polylines(tag_DXF_DATA* outer, tag_DXF_DATA* inner, int plain, tag_DXF_DATA* const* others,
                                     int otherCount) {
  tag_OBJECT_DATA* m = core.currentModel;
  core.errorCount = 0;
  core.viewAbort = 0;
  if (!outer || !inner || outer == inner || outer->layer != inner->layer || !Chain_Form(outer) || !Chain_Form(inner))
    return 0;
  const int Vi = inner->vertexCount, Vo = outer->vertexCount;
  if (plain == 0) {
    const tag_FVECTOR *a = Get_Vertex(outer->vertexs, 0), *b = Get_Vertex(inner->vertexs, 0);
    if (!a || !b || std::fabs(a->z - b->z) > 1e-12) return 0;
  }
  core.SetCursor_ScreenBusy();
  struct Cursor {
    TVexaBase& v;
    ~Cursor() { v.SetCursor_ScreenDefault(); }
  } cursor{core};

  std::vector<tag_DXF_DATA*> obstacles;
  int64_t total = int64_t(Vi) + Vo;
  auto obstacle = [&](tag_DXF_DATA* c) {
    if (c != outer && c != inner && c->vertexs && c->vertexCount > 0) {
      obstacles.push_back(c);
      total += c->vertexCount;
    }
  };
  if (plain == 0)
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) obstacle(c);
  for (int k = 0; k < otherCount; ++k)
    if (others[k]) obstacle(others[k]);
  if (total > 0x3fffffff) return 0;
  const int N = int(total);
  TJoinWork work(core, N);
  tag_LW_SPECIAL& lws = m->lws;
  int joined = 0;
  if (work.ready) {
    const auto In = Paged_At<tag_FVECTORS>{inner->vertexs, inner->vertexCount}.Now();
    // The hole starts at its leftmost vertex (the lowest of those as far left).
    if (plain == 0) {
      int best = 0;
      for (int i = 1; i < Vi; ++i) {
        const tag_FVECTOR *p = In(i), *b = In(best);
        if (!p || !b) continue;
        if (p->x < b->x - 1e-6 || (std::fabs(p->x - b->x) <= 1e-6 && p->y < b->y)) best = i;
      }
      if (best > 0) {
        std::vector<tag_FVECTOR> turned(static_cast<size_t>(Vi));
        for (int i = 0; i < Vi; ++i) turned[size_t(i)] = *In(i);
        for (int i = 0; i < Vi; ++i) *In(i) = turned[size_t((i + best) % Vi)];
      }
    }
    // Rings: the hole, the outline, then every other chunk as an obstacle.
    int at = 0;
    auto ring = [&](tag_DXF_DATA* c) {
      const int first = at;
      const auto P = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
      for (int i = 0; i < c->vertexCount; ++i, ++at) {
        const tag_FVECTOR* p = P(i);
        lws.vv[at] = p ? tag_POYNT{p->x, p->y, p->z} : tag_POYNT{0, 0, 0};
        lws.pList[at] = at;
        // The turn below sets the rest of the record.
        lws.lwData[at].a = at;
        lws.lwData[at].b = i + 1 < c->vertexCount ? at + 1 : first;
        lws.lwData[at].state = 1;
      }
    };
    ring(inner);
    ring(outer);
    for (tag_DXF_DATA* c : obstacles) ring(c);
    // The turn sets every record's box as it leaves the corners.
    core.Geometry().Revolve_Surface_To_XY_Plane(N);

    int bridge = -1, blocker = -1;
    for (int s = 0; s < Vi && bridge < 0 && core.errorCount == 0; ++s) {
      if (s > 0) {
        // The next start: the hole's ring turns on by one vertex.
        const tag_FVECTOR first = *In(0);
        const tag_POYNT firstAt = lws.vv[0];
        for (int i = 0; i + 1 < Vi; ++i) *In(i) = *In(i + 1), lws.vv[i] = lws.vv[i + 1];
        *In(Vi - 1) = first;
        lws.vv[Vi - 1] = firstAt;
        for (int k = 0; k < Vi; ++k) core.Geometry().Set_Min_Max_LW_Data(&lws.lwData[k]);
      }
      const tag_POYNT& start = lws.vv[0];
      for (int j = 0; j < Vo && bridge < 0; ++j) {
        const tag_POYNT& far = lws.vv[Vi + j];
        const tag_FVECTOR *p = In(0), *q = Get_Vertex(outer->vertexs, j);
        auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-6; };
        if (p && q && near(p->x, q->x) && near(p->y, q->y) && near(p->z, q->z)) continue;
        if (far.x > start.x) continue;
        lws.checkEdge.endA = &lws.vv[0];
        lws.checkEdge.endB = &lws.vv[Vi + j];
        lws.checkPointA = 0;
        lws.checkPointB = Vi + j;
        core.Geometry().Set_Min_Max_LW_Check_Edge();
        if (core.Geometry().Check_Edge_Crossing(N, &blocker) == 1 && core.Geometry().Check_Edge_In_Polygon(N) == 0)
          bridge = j;
      }
    }

    int from = 0;  // the hole's pass that takes the bridge
    if (bridge >= 0) {
      from = Pass_Taking_Bridge(lws.vv, Vi, 0, lws.vv[Vi + bridge], false);
      bridge = Pass_Taking_Bridge(&lws.vv[Vi], Vo, bridge, lws.vv[0]);
    }
    if (bridge >= 0) {
      const int V = Vi + Vo + 2;
      tag_FVECTORS* vs = core.Storage().Alloc_Vertex_Array(V);
      tag_EDGES* es = vs ? core.Storage().Alloc_Edge_Array(V) : nullptr;
      if (es) {
        const auto Out = Paged_At<tag_FVECTORS>{outer->vertexs, outer->vertexCount}.Now();
        int k = 0;
        auto put = [&](const tag_FVECTOR* p) {
          if (tag_FVECTOR* to = Get_Vertex(vs, k++); to && p) *to = *p;
        };
        for (int i = 0; i < Vi; ++i) put(In((from + i) % Vi));
        put(In(from));
        for (int i = 0; i < Vo; ++i) put(Out((bridge + i) % Vo));
        put(Out(bridge));
        for (int e = 0; e < V; ++e)
          if (tag_EDGE* edge = Get_Edge(es, e)) edge->startVertex = e, edge->endVertex = e + 1 < V ? e + 1 : 0;
        m->firstDXF = core.Storage().Free_One_DXF_Data(inner, m->firstDXF);
        m->drawDXF = m->firstDXF;
        core.Storage().Free_Vertexs(outer);
        core.Storage().Free_Edges(outer);
        outer->vertexs = vs, outer->vertexCount = outer->vertexSize = V;
        outer->edges = es, outer->edgeCount = outer->edgeSize = V;
        core.View().aka_Set_Surface_Maximums(outer);
        joined = 1;
      } else {
        core.Storage().Free_Vertex_Array(vs);
      }
    }
  }
  core.errorCount = 0;
  core.viewAbort = 0;
  return joined;
}
