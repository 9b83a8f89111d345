// A DXF drawing made ready for extrusion: everything that is not flat line
// data goes, two-point segments of one layer that meet end to end become
// polylines, chains that close on themselves become closed outlines, and the
// user is told what was thrown away.
#include <cmath>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/vexabase.h"
#include "extrude/extrude_part.h"
#include "formats/dxf/rwdxf.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/storage_part.h"

namespace {
constexpr double kFlat = 1e-12;
constexpr double kMeet = 1e-9;

bool Is_Bevel_Layer(const tag_DXF_LAYER* l) {
  return l && (my_stricmp(l->name, "Bevel_U") == 0 || my_stricmp(l->name, "Bevel_L") == 0);
}

struct Point3 {
  double x, y, z;
};

bool Meet(const Point3& a, const Point3& b) {
  return std::fabs(a.x - b.x) <= kMeet && std::fabs(a.y - b.y) <= kMeet && std::fabs(a.z - b.z) <= kMeet;
}

// The two-point segments of one layer with their end points in a grid of
// cells twice the match tolerance wide, so a chain end finds the segments
// that meet it without walking the list.
class TSegmentIndex {
public:
  struct Segment {
    tag_DXF_DATA* chunk;
    Point3 a, b;
    bool used;
  };
  std::vector<Segment> segments;  // in list order

  void Build() {
    cells_.clear();
    for (size_t i = 0; i < segments.size(); ++i) {
      Add(segments[i].a, int(i));
      Add(segments[i].b, int(i));
    }
  }
  // The unused segment first in list order with an end meeting p or q.
  int First_Meeting(const Point3& p, const Point3& q) const {
    int best = -1;
    for (const Point3* at : {&p, &q}) {
      const int64_t cx = Cell(at->x), cy = Cell(at->y), cz = Cell(at->z);
      for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy)
          for (int64_t dz = -1; dz <= 1; ++dz) {
            auto it = cells_.find(Key(cx + dx, cy + dy, cz + dz));
            if (it == cells_.end()) continue;
            for (int s : it->second) {
              const Segment& g = segments[size_t(s)];
              if (g.used || (best >= 0 && s >= best)) continue;
              if (Meet(g.a, *at) || Meet(g.b, *at)) best = s;
            }
          }
    }
    return best;
  }

private:
  static int64_t Cell(double v) {
    const double c = std::floor(v / (2 * kMeet));
    return std::isfinite(c) && std::fabs(c) < 4e18 ? int64_t(c) : 0;
  }
  static uint64_t Key(int64_t x, int64_t y, int64_t z) {
    uint64_t h = uint64_t(x) * 0x9E3779B97F4A7C15ull;
    h ^= uint64_t(y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= uint64_t(z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return h;
  }
  void Add(const Point3& p, int s) { cells_[Key(Cell(p.x), Cell(p.y), Cell(p.z))].push_back(s); }
  std::unordered_map<uint64_t, std::vector<int>> cells_;
};

Point3 Position(tag_DXF_DATA* c, int i) {
  const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
  return {p->x, p->y, p->z};
}

// Grows a chain from the seed through the segments that meet its ends and
// gives the seed the joined polyline. False when memory ran out.
bool Grow_Chain(TVexaBase& v, TSegmentIndex& index, int seed) {
  TSegmentIndex::Segment& s = index.segments[size_t(seed)];
  // A segment of no length has no direction to grow in; a chain may still take it up.
  if (Meet(s.a, s.b)) return true;
  s.used = true;
  std::deque<Point3> chain{s.a, s.b};
  std::vector<tag_DXF_DATA*> consumed;
  bool closed = false;
  for (;;) {
    const int f = index.First_Meeting(chain.front(), chain.back());
    if (f < 0) break;
    TSegmentIndex::Segment& g = index.segments[size_t(f)];
    g.used = true;
    consumed.push_back(g.chunk);
    // A segment of no length touching an end adds nothing, and must not
    // close the chain with an edge of no length either.
    if (Meet(g.a, g.b)) continue;
    const bool startA = Meet(chain.front(), g.a), startB = Meet(chain.front(), g.b);
    const bool endA = Meet(chain.back(), g.a), endB = Meet(chain.back(), g.b);
    if (int(startA) + int(startB) + int(endA) + int(endB) >= 2) {
      closed = true;
      break;
    }
    if (startA || startB)
      chain.push_front(startA ? g.b : g.a);
    else
      chain.push_back(endA ? g.b : g.a);
  }
  tag_DXF_DATA* c = s.chunk;
  if (consumed.empty()) return true;
  const int vertices = int(chain.size());
  const int edges = closed ? vertices : vertices - 1;
  tag_FVECTORS* vs = v.Storage().Alloc_Vertex_Array(vertices);
  tag_EDGES* es = vs ? v.Storage().Alloc_Edge_Array(edges) : nullptr;
  if (!vs || !es) {
    v.Storage().Free_Vertex_Array(vs);
    if (closed) c->entityType = kDxfExtrudeOutline;
    return false;
  }
  for (int i = 0; i < vertices; ++i) {
    tag_FVECTOR* p = Get_Vertex(vs, i);
    p->x = chain[size_t(i)].x, p->y = chain[size_t(i)].y, p->z = chain[size_t(i)].z;
  }
  for (int i = 0; i < edges; ++i) {
    tag_EDGE* e = Get_Edge(es, i);
    e->startVertex = i;
    e->endVertex = i + 1 < vertices ? i + 1 : 0;
  }
  v.Storage().Free_Vertexs(c);
  v.Storage().Free_Edges(c);
  c->vertexs = vs, c->vertexCount = c->vertexSize = vertices;
  c->edges = es, c->edgeCount = c->edgeSize = edges;
  if (closed) c->entityType = kDxfExtrudeOutline;
  for (tag_DXF_DATA* d : consumed) {
    v.Storage().Free_Vertexs(d);
    v.Storage().Free_Edges(d);
  }
  return true;
}

bool Two_Point_Segment(const tag_DXF_DATA* c, const tag_DXF_LAYER* l) {
  return c->layer == l && c->entityType != kDxfExtrudeOutline && c->vertexCount == 2 && c->vertexs && c->edges &&
         !c->faces;
}
}  // namespace

void TExtrudePart::Join_Lines_Before_Extrude(int report) {
  tag_OBJECT_DATA* m = core.currentModel;
  bool cloud = false, solid = false, notFlat = false, notSuitable = false, outlines = false;

  for (tag_DXF_DATA* c = m->firstDXF; c;) {
    tag_DXF_DATA* next = c->next;
    if (!c->vertexs || !c->edges || c->faces) {
      if (c->vertexs && c->edges && c->faces) solid = true;
      if (c->vertexs && !c->edges) cloud = true;
      m->firstDXF = core.Storage().Free_One_DXF_Data(c, m->firstDXF);
    }
    c = next;
  }
  for (tag_DXF_DATA* c = m->firstDXF; c;) {
    tag_DXF_DATA* next = c->next;
    const auto P = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
    bool have = false, flat = true;
    double z0 = 0;
    for (int i = 0; i < c->vertexCount && flat; ++i) {
      const tag_FVECTOR* p = P(i);
      if (!p) continue;
      if (!have) {
        z0 = p->z, have = true;
      } else if (std::fabs(p->z - z0) > kFlat) {
        flat = false;
      }
    }
    if (!flat) {
      notFlat = true;
      m->firstDXF = core.Storage().Free_One_DXF_Data(c, m->firstDXF);
    }
    c = next;
  }
  for (tag_DXF_DATA* c = m->firstDXF; c;) {
    tag_DXF_DATA* next = c->next;
    const int kind = c->entityType;
    if (c->vertexCount > 2 && kind != kDxfCircle && kind != kDxfArc && kind != kDxfPolyline &&
        kind != kDxfExtrudeOutline) {
      const auto E = Paged_At<tag_EDGES>{c->edges, c->edgeCount}.Now();
      bool chain = true;
      for (int i = 0; i < c->edgeCount && chain; ++i) {
        const tag_EDGE* e = E(i);
        if (!e) continue;
        chain = (e->startVertex == i && e->endVertex == i + 1) || (e->startVertex == i + 1 && e->endVertex == i);
      }
      if (!chain) {
        notSuitable = true;
        m->firstDXF = core.Storage().Free_One_DXF_Data(c, m->firstDXF);
      }
    }
    c = next;
  }

  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    TSegmentIndex index;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
      if (!Two_Point_Segment(c, l)) continue;
      tag_EDGE* e = Get_Edge(c->edges, 0);
      if (!Get_Vertex(c->vertexs, 0) || !Get_Vertex(c->vertexs, 1) || !e) continue;
      e->startVertex = 0;
      e->endVertex = 1;
      index.segments.push_back({c, Position(c, 0), Position(c, 1), false});
    }
    if (index.segments.size() < 2) continue;
    index.Build();
    for (size_t s = 0; s < index.segments.size(); ++s) {
      if (index.segments[s].used) continue;
      if (!Grow_Chain(core, index, int(s))) return;
    }
  }

  for (tag_DXF_DATA* c = m->firstDXF; c;) {
    tag_DXF_DATA* next = c->next;
    if (!c->vertexs)
      m->firstDXF = core.Storage().Free_One_DXF_Data(c, m->firstDXF);
    else if (!Is_Bevel_Layer(c->layer))
      outlines = true;
    c = next;
  }
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    if (c->vertexCount <= 2 || Is_Bevel_Layer(c->layer) || c->edgeCount <= 0) continue;
    const tag_EDGE* e = Get_Edge(c->edges, c->edgeCount - 1);
    const int last = c->vertexCount - 1;
    if (e && ((e->startVertex == 0 && e->endVertex == last) || (e->startVertex == last && e->endVertex == 0)))
      c->entityType = kDxfExtrudeOutline;
  }

  const bool dropped = cloud || solid || notFlat || notSuitable;
  if (core.multiOpenActive || report == 0 || (!dropped && outlines)) return;
  std::string text;
  auto line = [&](bool when, const char* what) {
    if (!when) return;
    if (!text.empty()) text += "\n";
    text += what;
  };
  line(cloud, "All Point Cloud data was deleted");
  line(solid, "All 3D data was deleted.");
  line(notFlat, "2D data not in Z equals 0.0 plane was deleted.");
  line(notSuitable, "2D data not suitable for extruding was deleted.");
  line(!outlines, "There is NO 2D data for extrusion.");
  core.aka_MessageBox(text.c_str(), "Extrusion Setup", outlines ? MB_ICONINFORMATION : MB_ICONERROR);
}
