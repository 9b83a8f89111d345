// Closed outlines that lie inside another closed outline of their layer. The
// extrusion makes a solid of each outline, so such a one becomes a plug that
// fills the hole it marks: the user is told which, and that Join Polylines
// joins it into the outline around it as a hole.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "extrude/tmold.h"
#include "formats/dxf/rwdxf.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "platform/vcl/message_box_codes.h"

namespace {
// A closed outline: the sides of its rings (of a faced outline, the edges
// one face uses) and its box.
struct TNestOutline {
  std::vector<std::pair<tag_FVECTOR, tag_FVECTOR>> sides;
  double x0 = 1e308, y0 = 1e308, x1 = -1e308, y1 = -1e308;
  double Area() const { return (x1 - x0) * (y1 - y0); }
  bool Holds(const TNestOutline& b) const { return b.x0 >= x0 && b.x1 <= x1 && b.y0 >= y0 && b.y1 <= y1; }
  // Even-odd over all the rings, so a point in a joined hole is outside.
  bool Inside(double x, double y) const {
    bool in = false;
    for (const auto& [a, b] : sides)
      if ((a.y > y) != (b.y > y) && x < a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y)) in = !in;
    return in;
  }
  // A point within the outline, off its sides: outlines that only touch
  // (a traced picture's neighbouring regions) do not lie in one another.
  bool Interior_Point(double* x, double* y) const {
    std::vector<double> ys;
    for (const auto& [a, b] : sides) ys.push_back(a.y), ys.push_back(b.y);
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    if (ys.size() < 2) return false;
    const size_t k = (ys.size() - 1) / 2;
    *y = (ys[k] + ys[k + 1]) / 2;
    std::vector<double> xs;
    for (const auto& [a, b] : sides)
      if ((a.y > *y) != (b.y > *y)) xs.push_back(a.x + (b.x - a.x) * (*y - a.y) / (b.y - a.y));
    std::sort(xs.begin(), xs.end());
    if (xs.size() < 2 || !(xs[1] > xs[0])) return false;
    *x = (xs[0] + xs[1]) / 2;
    return true;
  }
};

// The chunk as a closed outline: false when its sides are no closed rings
// (every corner they use met by two of them).
bool Closed_Outline(const tag_DXF_DATA* c, TNestOutline* o) {
  if (!c->vertexs || !c->edges || c->vertexCount < 3 || c->edgeCount < 3) return false;
  const auto P = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
  const auto E = Paged_At<tag_EDGES>{c->edges, c->edgeCount}.Now();
  std::vector<int> faced(size_t(c->edgeCount), 0), met(size_t(c->vertexCount), 0);
  const bool hasFaces = c->faces && c->faceCount > 0;
  if (hasFaces) {
    const auto F = Paged_At<tag_CONNECTS>{c->faces, c->faceCount}.Now();
    for (int f = 0; f < c->faceCount; ++f)
      if (const tag_CONNECT* face = F(f))
        for (int e : face->edges)
          if (e >= 0 && e < c->edgeCount) ++faced[size_t(e)];
  }
  for (int e = 0; e < c->edgeCount; ++e) {
    const tag_EDGE* edge = E(e);
    if (!edge || edge->startVertex == edge->endVertex || (hasFaces && faced[size_t(e)] != 1)) continue;
    const tag_FVECTOR *a = edge->startVertex >= 0 && edge->startVertex < c->vertexCount ? P(edge->startVertex) : nullptr,
                      *b = edge->endVertex >= 0 && edge->endVertex < c->vertexCount ? P(edge->endVertex) : nullptr;
    if (!a || !b) return false;
    ++met[size_t(edge->startVertex)], ++met[size_t(edge->endVertex)];
    o->sides.emplace_back(*a, *b);
    for (const tag_FVECTOR* p : {a, b}) {
      o->x0 = std::min(o->x0, p->x), o->x1 = std::max(o->x1, p->x);
      o->y0 = std::min(o->y0, p->y), o->y1 = std::max(o->y1, p->y);
    }
  }
  for (int n : met)
    if (n != 0 && n != 2) return false;
  return o->sides.size() >= 3;
}

std::string Box_Text(const TNestOutline& b) {
  char text[160];
  std::snprintf(text, sizeof text, "from %g, %g to %g, %g", b.x0, b.y0, b.x1, b.y1);
  return text;
}
}  // namespace

namespace {
// The closed outlines of `list` (chunks of `kind`, or of any kind for -1)
// that lie inside another closed outline of their layer, the first three
// named in `lines`; how many. Each layer's outlines are filed in a grid by
// their boxes, so that a traced picture's many small regions each meet only
// their neighbours (and the few large outlines).
int Nested_Outlines(const tag_DXF_DATA* list, int kind, std::string* lines) {
  std::map<const tag_DXF_LAYER*, std::vector<TNestOutline>> byLayer;
  for (const tag_DXF_DATA* c = list; c; c = c->next) {
    TNestOutline o;
    if (c->layer && (kind < 0 || c->entityType == kind) && Closed_Outline(c, &o))
      byLayer[c->layer].push_back(std::move(o));
  }
  int nested = 0;
  for (auto& entry : byLayer) {
    // Named, not bound: the lambdas below take them, which clang refuses for bindings.
    const tag_DXF_LAYER* layer = entry.first;
    std::vector<TNestOutline>& outlines = entry.second;
    if (outlines.size() < 2) continue;
    TNestOutline all;
    for (const TNestOutline& o : outlines)
      all.x0 = std::min(all.x0, o.x0), all.y0 = std::min(all.y0, o.y0), all.x1 = std::max(all.x1, o.x1),
      all.y1 = std::max(all.y1, o.y1);
    const int G = std::clamp(int(std::sqrt(double(outlines.size()))), 1, 1024);
    const double w = std::max(all.x1 - all.x0, 1e-300) / G, h = std::max(all.y1 - all.y0, 1e-300) / G;
    auto cell = [&](double v, double lo, double size) { return std::clamp(int((v - lo) / size), 0, G - 1); };
    std::vector<std::vector<size_t>> cells(size_t(G) * size_t(G));
    std::vector<size_t> large;
    for (size_t a = 0; a < outlines.size(); ++a) {
      const TNestOutline& o = outlines[a];
      const int c0 = cell(o.x0, all.x0, w), c1 = cell(o.x1, all.x0, w), r0 = cell(o.y0, all.y0, h),
                r1 = cell(o.y1, all.y0, h);
      if (int64_t(c1 - c0 + 1) * (r1 - r0 + 1) > 64) {
        large.push_back(a);
        continue;
      }
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) cells[size_t(r) * size_t(G) + size_t(c)].push_back(a);
    }
    for (size_t b = 0; b < outlines.size(); ++b) {
      const TNestOutline& inner = outlines[b];
      double x = 0, y = 0;
      if (!inner.Interior_Point(&x, &y)) continue;
      // The one around it: larger, or as large and listed first (an outline drawn twice).
      auto around = [&](size_t a) {
        const TNestOutline& o = outlines[a];
        return a != b && (o.Area() > inner.Area() || (o.Area() == inner.Area() && a < b)) && o.Holds(inner) &&
               o.Inside(x, y);
      };
      const std::vector<size_t>& near = cells[size_t(cell(y, all.y0, h)) * size_t(G) + size_t(cell(x, all.x0, w))];
      const size_t* found = nullptr;
      for (const std::vector<size_t>* group : {&near, static_cast<const std::vector<size_t>*>(&large)})
        for (size_t k = 0; k < group->size() && !found; ++k)
          if (around((*group)[k])) found = &(*group)[k];
      if (!found) continue;
      if (++nested <= 3)
        *lines += "On layer \"" + std::string(layer->name) + "\" the closed outline " + Box_Text(inner) +
                  " lies inside the one " + Box_Text(outlines[*found]) + ".\n";
    }
  }
  if (nested == 4) *lines += "1 more closed outline lies inside another.\n";
  if (nested > 4) *lines += std::to_string(nested - 3) + " more closed outlines lie inside others.\n";
  return nested;
}
}  // namespace

void TExtrude::Say_Nested_Outlines() {
  std::string lines;
  if (Nested_Outlines(vexa_->currentModel->extrudeDXF, -1, &lines) == 0) return;
  lines += "Each is extruded as a solid of its own, filling the hole it marks. Join Polylines joins an inner "
           "outline into the one around it, to be extruded as its hole.";
  vexa_->aka_MessageBox(lines.c_str(), "Extrude Outlines", MB_OK | MB_ICONINFORMATION);
}

bool TExtrude::Hold_Nested_Outlines() {
  TVexaBase& v = *vexa_;
  if (v.quietMode || v.unattendedRun || v.Commands().batchRunning) return false;
  std::string lines;
  if (Nested_Outlines(v.currentModel->firstDXF, kDxfExtrudeOutline, &lines) == 0) return false;
  lines += "The outlines are left unextruded: Join Polylines joins an inner outline into the one around it as its "
           "hole; once all are faced, its extrude mode extrudes them.";
  v.aka_MessageBox(lines.c_str(), "Extrude Outlines", MB_OK | MB_ICONINFORMATION);
  return true;
}
