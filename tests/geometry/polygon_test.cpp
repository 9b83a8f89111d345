#include <algorithm>
#include <array>
#include <map>
#include <numbers>
#include <random>
#include <set>
#include <string>

#include "geometry/polygon_divide_steps.h"
#include "geometry/ring_triangulate.h"
#include "model/storage_part.h"
#include "poly_fixture.h"
#include "ring_shapes.h"

namespace {

using namespace ring_shapes;

// A square frame cut open along one side, so it looks holed.
std::vector<tag_POYNT> OpenFrame() {
  return {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0.1, 0}, {1, 0.1, 0},
          {1, 3, 0}, {3, 3, 0}, {3, 1, 0}, {1.2, 1, 0}, {1.2, 0.05, 0}, {0, 0.05, 0}};
}

// Every triangle: corners in the polygon's cyclic order, the polygon's
// winding, and the areas adding up to the polygon's.
void Expect_Triangulated(PolyTest* t, const std::vector<tag_POYNT>& pts, const std::string& what) {
  SCOPED_TRACE(what);
  int n = int(pts.size());
  auto tris = t->Triangles();
  ASSERT_EQ(int(tris.size()), n - 2);
  double polygon = SignedArea(pts), sum = 0;
  for (auto& tri : tris) {
    int a = tri[0], b = tri[1], c = tri[2];
    EXPECT_LT((b - a + n) % n, (c - a + n) % n) << a << " " << b << " " << c;
    double area = SignedArea({pts[a], pts[b], pts[c]});
    EXPECT_TRUE(area * polygon >= -1e-12) << a << " " << b << " " << c;
    sum += area;
  }
  EXPECT_NEAR(sum, polygon, 1e-9 * std::max(1.0, std::fabs(polygon)));
}

// Triangles (corner numbers) that cover the ring exactly once: n - 2 of them,
// each wound as the ring, their areas adding up to its area, and each of
// their sides either a side of the ring or run both ways by two triangles.
// Corners at one place count as one, so bridges to holes pass.
void Expect_Covered(const std::vector<tag_POYNT>& pts, const std::vector<std::array<int, 3>>& tris,
                    const std::string& what) {
  SCOPED_TRACE(what);
  const int n = int(pts.size());
  ASSERT_EQ(int(tris.size()), n - 2);
  std::map<std::pair<double, double>, int> first;
  std::vector<int> place(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) place[size_t(i)] = first.emplace(std::make_pair(pts[size_t(i)].x, pts[size_t(i)].y), i).first->second;
  const double polygon = SignedArea(pts);
  double sum = 0;
  std::map<std::pair<int, int>, int> runs;
  for (int i = 0; i < n; ++i) --runs[{place[size_t(i)], place[size_t((i + 1) % n)]}];
  for (const auto& t : tris) {
    const double area = SignedArea({pts[size_t(t[0])], pts[size_t(t[1])], pts[size_t(t[2])]});
    EXPECT_GE(area * polygon, -1e-15) << t[0] << " " << t[1] << " " << t[2];
    sum += area;
    for (int k = 0; k < 3; ++k) ++runs[{place[size_t(t[size_t(k)])], place[size_t(t[size_t((k + 1) % 3)])]}];
  }
  EXPECT_NEAR(sum, polygon, 1e-9 * std::fabs(polygon));
  for (const auto& [side, count] : runs) {
    const auto back = runs.find({side.second, side.first});
    const int reverse = back == runs.end() ? 0 : back->second;
    EXPECT_TRUE(count >= 0 && count == reverse) << side.first << " - " << side.second;
  }
}

// The rings of many corners the tests divide: stars, a comb, a circle written
// with six decimals, a spiral strip and a disc with two holes.
std::vector<std::pair<std::string, std::vector<tag_POYNT>>> Big_Rings() {
  std::mt19937 rng(11);
  return {{"star", Star(3000, 0.6, 1)},
          {"random star-shaped", Star(3000, 0.3, 1, &rng)},
          {"comb", Comb(1000)},
          {"circle with six decimals", Circle_Six_Decimals(4000)},
          {"spiral strip", Spiral(3001)},
          {"two holes", Two_Holes(2000, 500)}};
}

}  // namespace

TEST_F(PolyTest, PolygonsOfThreeTo200CornersKeepWindingAndCount) {
  std::mt19937 rng(7);
  for (int n : {3, 5, 6, 7, 12, 31, 64, 100, 157, 200}) {
    auto convex = Star(n, 1, 1);
    Divide(convex);
    Expect_Triangulated(this, convex, "convex " + std::to_string(n));
    std::reverse(convex.begin(), convex.end());
    Divide(convex);
    Expect_Triangulated(this, convex, "clockwise " + std::to_string(n));
    if (n % 2 == 0 && n >= 6) {
      auto star = Star(n, 0.4, 1);
      Divide(star);
      Expect_Triangulated(this, star, "star " + std::to_string(n));
    }
    if (n >= 5) {
      auto wobbly = Star(n, 0.3, 1, &rng);
      Divide(wobbly);
      Expect_Triangulated(this, wobbly, "random star-shaped " + std::to_string(n));
    }
  }
  for (int teeth : {2, 5, 20}) {
    auto comb = Comb(teeth);
    Divide(comb);
    Expect_Triangulated(this, comb, "comb " + std::to_string(teeth));
  }
  auto frame = OpenFrame();
  Divide(frame);
  Expect_Triangulated(this, frame, "open frame");
}

TEST_F(PolyTest, PentagonInnerEdgesAndTriangles) {
  auto pts = Star(5, 1, 1);
  int e = Divide(pts);
  EXPECT_EQ(e, 7);  // five sides, then (0, 2) and (0, 3)
  EXPECT_EQ(Edge(5)->startVertex, 0);
  EXPECT_EQ(Edge(5)->endVertex, 2);
  EXPECT_EQ(Edge(6)->startVertex, 0);
  EXPECT_EQ(Edge(6)->endVertex, 3);
  std::vector<std::vector<int>> want = {{0, 1, 2}, {3, 0, 2}, {3, 4, 0}};
  EXPECT_EQ(Triangles(), want);
  EXPECT_EQ(m->runEdgeCount, 7);
}

TEST_F(PolyTest, TiltedPolygonDividesInItsOwnPlane) {
  // A concave hexagon, tilted about x and moved; it divides as it does flat.
  std::vector<tag_POYNT> flat = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {2, 1, 0}, {0, 3, 0}, {-1, 1.5, 0}};
  std::vector<tag_POYNT> tilted;
  for (auto p : flat) tilted.push_back({p.x + 10, p.y * 0.8, p.y * 0.6 - 2});
  Divide(tilted);
  Expect_Triangulated(this, flat, "tilted hexagon");
  EXPECT_NEAR(std::fabs(m->lws.polygonNormal[1]), 0.6, 1e-9);
  for (int i = 1; i < 6; ++i) EXPECT_NEAR(m->lws.vv[i].z, m->lws.vv[0].z, 1e-9);
}

TEST_F(PolyTest, StarsDivideInTheirOwnPlane) {
  // Tips and notches of a regular star cancel in the corner average.
  struct Case {
    const char* what;
    tag_POYNT (*place)(const tag_POYNT&);
  } cases[] = {
      {"x-z plane", [](const tag_POYNT& p) { return tag_POYNT{p.x, 3, p.y}; }},
      {"y-z plane", [](const tag_POYNT& p) { return tag_POYNT{-2, p.x, p.y}; }},
      {"tilted", [](const tag_POYNT& p) { return tag_POYNT{p.x, p.y * 0.8, p.y * 0.6 + 1}; }},
  };
  for (const Case& c : cases) {
    auto flat = Star(10, 0.4, 1);
    std::vector<tag_POYNT> placed;
    for (auto& p : flat) placed.push_back(c.place(p));
    Divide(placed);
    Expect_Triangulated(this, flat, c.what);
  }
}

TEST_F(PolyTest, NearlyStraightCornersAreLeftOutOfThePlane) {
  // A square whose left side bends out of its plane at a corner of its own,
  // by `bend` degrees: that corner's normal lies along x. Bends under 0.1
  // degrees count as straight and leave the plane flat; 0.5 is decided
  // from the arc cosine, 5 from the cosine alone.
  const struct {
    double bend;
    bool counted;
  } cases[] = {{0.05, false}, {0.5, true}, {5, true}};
  for (const auto& c : cases) {
    const double lift = 2 * std::tan(c.bend * std::numbers::pi / 360);
    Divide({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 2, lift}});
    if (c.counted)
      EXPECT_GT(std::fabs(m->lws.polygonNormal[0]), 0.1) << c.bend;
    else
      EXPECT_LT(std::fabs(m->lws.polygonNormal[0]), 0.01) << c.bend;
  }
}

TEST_F(PolyTest, PlaneFacingDownIsNotTurned) {
  std::vector<tag_POYNT> pts = {{0, 0, 5}, {0, 2, 5}, {1, 3, 5}, {2, 2, 5}, {2, 0, 5}};
  Divide(pts);
  EXPECT_EQ(m->lws.polygonNormal[2], 1.0);
  for (int i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(m->lws.vv[i].x, pts[size_t(i)].x);
    EXPECT_DOUBLE_EQ(m->lws.vv[i].y, pts[size_t(i)].y);
  }
  Expect_Triangulated(this, pts, "clockwise pentagon");
}

TEST_F(PolyTest, KeyholeSquareWithHole) {
  // Outer square, its first corner again, the hole the other way round, the
  // hole's first corner again: the bridge is run twice.
  std::vector<tag_POYNT> pts = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0},
                                {1, 1, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}, {1, 1, 0}};
  Divide(pts);
  auto tris = Triangles();
  ASSERT_EQ(tris.size(), 8u);
  double area = 0;
  for (auto& t : tris) area += std::fabs(SignedArea({pts[size_t(t[0])], pts[size_t(t[1])], pts[size_t(t[2])]}));
  EXPECT_NEAR(area, 12.0, 1e-9);
}

TEST_F(PolyTest, SpikeTipIsPulledOntoTheNextCorner) {
  std::vector<tag_POYNT> spike = {{0, 0, 0}, {2, 2, 0}, {1, 1, 0}, {0, 2, 0}, {-1, 1, 0}};
  Divide(spike);
  EXPECT_EQ(ring[1], 2u);
  EXPECT_EQ(Edge(0)->endVertex, 2);
  std::vector<tag_POYNT> kept = {{0, 2, 0}, {2, 0, 0}, {1, 1, 0}, {3, 3, 0}, {-1, 1, 0}};
  Divide(kept);
  EXPECT_EQ(ring[1], 1u);
}

TEST_F(PolyTest, LargePolygonsShowTheirSizeInTheStatusBar) {
  Divide(Star(100, 1, 1));
  ASSERT_GE(ui.status.size(), 2u);
  EXPECT_NE(std::find(ui.status.begin(), ui.status.end(), "Trianglulating NGON with  100  vertices."),
            ui.status.end());
  EXPECT_EQ(ui.status.back(), "");
  ui.status.clear();
  Divide(Star(99, 1, 1));
  EXPECT_TRUE(ui.status.empty());
}

TEST_F(PolyTest, DegeneratePolygonsNeverCrash) {
  struct Case {
    const char* what;
    std::vector<tag_POYNT> pts;
    std::vector<uint32_t> corners;
  };
  std::vector<tag_POYNT> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
  std::vector<tag_POYNT> same(6, tag_POYNT{1, 1, 1});
  std::vector<tag_POYNT> bow = {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}, {1, 3, 0}};
  std::vector<tag_POYNT> pentagram;
  for (int i = 0; i < 5; ++i) pentagram.push_back({std::cos(4 * kPi * i / 5), std::sin(4 * kPi * i / 5), 0});
  std::vector<Case> cases = {
      {"collinear", line, {0, 1, 2, 3, 4, 5}},
      {"all corners at one place", same, {0, 1, 2, 3, 4, 5}},
      {"repeated point indexes", line, {0, 0, 0, 0, 0}},
      {"repeated corners of a square", Star(4, 1, 1), {0, 1, 1, 2, 3, 3, 0}},
      {"self-intersecting", bow, {0, 1, 2, 3, 4}},
      {"pentagram", pentagram, {0, 1, 2, 3, 4}},
      {"zero-area back and forth", line, {0, 1, 2, 3, 2, 1}},
      {"index beyond the points", Star(5, 1, 1), {0, 1, 2, 3, 99}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare(c.pts, int(c.corners.size()));
    int e = Emit(c.corners);
    EXPECT_LE(m->runFaceCount, int(c.corners.size()) - 2);
    EXPECT_LE(e, m->pfEdgeCount);
    for (int i = 0; i < m->runFaceCount; ++i)
      for (int k = 0; k < 3; ++k) EXPECT_LT(Face(i)->edges[k], e);
    EXPECT_EQ(core->errorCount, 0);
  }
}

TEST_F(PolyTest, TriangleAndShortPolygons) {
  std::vector<tag_POYNT> pts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  Prepare(pts, 3);
  std::vector<uint32_t> tri = {2, 0, 1};
  EXPECT_EQ(Emit(tri), 3);
  ASSERT_EQ(m->runFaceCount, 1);
  EXPECT_EQ(Triangles()[0], (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(Face(0)->edges[0], 0);
  EXPECT_EQ(Face(0)->edges[2], 2);
  EXPECT_EQ(Edge(2)->startVertex, 1);
  EXPECT_EQ(Edge(2)->endVertex, 2);

  Prepare(pts, 3);
  std::vector<uint32_t> two = {0, 1};
  EXPECT_EQ(Emit(two), 1);
  EXPECT_EQ(m->runFaceCount, 0);
  std::vector<uint32_t> loop = {0, 1, 2};
  EXPECT_EQ(Emit(loop, 1, 1), 4);
  EXPECT_EQ(m->runFaceCount, 0);
}

TEST_F(PolyTest, QuadDivision) {
  struct Case {
    const char* what;
    std::vector<tag_POYNT> pts;
    int otherDiagonal;
  };
  std::vector<Case> cases = {
      {"square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0},
      {"reflex at corner 2", {{0, 0, 0}, {2, 0, 0}, {1, 0.5, 0}, {1, 2, 0}}, 0},
      {"dart, reflex at corner 1", {{0, 0, 0}, {1, 0.5, 0}, {2, 0, 0}, {1, 2, 0}}, 1},
      {"corner 1 on the diagonal", {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {0, 2, 0}}, 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Divide(c.pts);
    ASSERT_EQ(m->runFaceCount, 2);
    EXPECT_EQ(Edge(4)->startVertex, c.otherDiagonal);
    EXPECT_EQ(Edge(4)->endVertex, c.otherDiagonal + 2);
    auto t = Triangles();
    if (c.otherDiagonal)
      EXPECT_EQ(t, (std::vector<std::vector<int>>{{3, 0, 1}, {1, 2, 3}}));
    else
      EXPECT_EQ(t, (std::vector<std::vector<int>>{{0, 1, 2}, {2, 3, 0}}));
    EXPECT_EQ(Face(0)->quadPart, 1);
    EXPECT_EQ(Face(0)->quadMate, 2);
    EXPECT_EQ(Face(1)->quadPart, 2);
    EXPECT_EQ(Face(1)->quadMate, 1);
    EXPECT_EQ(Face(0)->edges[2], 4);
    EXPECT_EQ(Face(1)->edges[2], 4);
  }
}

TEST_F(PolyTest, DegenerateQuads) {
  std::vector<tag_POYNT> pts(10);
  for (int i = 0; i < 10; ++i) pts[size_t(i)] = {double(i % 3), double(i / 3), 0};
  Prepare(pts, 4, 2);
  std::vector<uint32_t> q = {7, 7, 8, 9};
  EXPECT_EQ(Emit(q), 5);
  ASSERT_EQ(m->runFaceCount, 1);
  EXPECT_EQ(Triangles()[0], (std::vector<int>{7, 8, 9}));
  EXPECT_EQ(Edge(4)->startVertex, 9);
  EXPECT_EQ(Edge(4)->endVertex, 7);
  EXPECT_EQ(Face(0)->quadPart, 0);
  std::vector<uint32_t> opposite = {7, 8, 7, 9};
  EXPECT_EQ(Emit(opposite, 5), 9);
  EXPECT_EQ(m->runFaceCount, 1);

  // No free face slot: the edge index comes back and no diagonal is written.
  Prepare({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 4);
  m->runFaceCount = m->pfFaceCount;
  std::vector<uint32_t> square = {0, 1, 2, 3};
  EXPECT_EQ(Emit(square), 4);
}

// A quad with a lone triangle folded onto one half of it (the COLLADA duck
// holds two) was cut along the diagonal that repeats that triangle: every
// triangle writer wrote back-to-back pairs, edges of four faces. The chunk's
// quads are cut along the other diagonal when that one repeats nothing,
// whether the triangle comes before or after the quad; every other quad
// keeps its cut. Point 5 stands on point 2's place: points, not numbers,
// make a repeat.
TEST_F(PolyTest, QuadFoldedOntoALoneTriangleIsCutAlongItsOtherDiagonal) {
  using Faces = std::vector<std::vector<int>>;
  const Faces along02 = {{0, 1, 2}, {2, 3, 0}}, along13 = {{3, 0, 1}, {1, 2, 3}};
  struct Case {
    const char* what;
    std::vector<std::vector<uint32_t>> triangles;
    bool after;
    Faces quad;
  } cases[] = {
      {"reversed half before", {{2, 1, 0}}, false, along13},
      {"reversed half after", {{2, 1, 0}}, true, along13},
      {"same turn, as other points", {{5, 3, 0}}, true, along13},
      {"the other diagonal's half", {{1, 0, 3}}, false, along02},
      {"both diagonals repeat", {{2, 1, 0}, {1, 0, 3}}, true, along02},
      {"a triangle beside it", {{1, 4, 2}}, false, along02},
  };
  // Alone, and after three quads of their own: the chunk's few lone
  // triangles, or its few quads, are sieved first.
  for (const Case& c : cases)
    for (int others : {0, 3}) {
      SCOPED_TRACE(std::string(c.what) + (others ? ", after other quads" : ""));
      std::vector<tag_POYNT> pts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {1, 1, 0}};
      for (int k = 0; k < 4 * others; ++k)
        pts.push_back({10.0 + k / 4 * 2 + (k % 4 == 1 || k % 4 == 2), double(k % 4 >= 2), 0});
      Prepare(pts, 4, 3 + others);
      const int64_t before = core->Geometry().quadsDivided;
      int e = 0;
      for (int q = 0; q < others; ++q) {
        const uint32_t at = uint32_t(6 + 4 * q);
        std::vector<uint32_t> other = {at, at + 1, at + 2, at + 3};
        e = Emit(other, e);
      }
      std::vector<uint32_t> quad = {0, 1, 2, 3};
      auto triangles = [&] {
        for (auto t : c.triangles) e = Emit(t, e);
      };
      if (!c.after) triangles();
      const int first = m->runFaceCount;
      e = Emit(quad, e);
      const int diagonal = e - 1;
      if (c.after) triangles();
      core->Geometry().Turn_Folded_Quads(0, before);
      const Faces all = Triangles();
      EXPECT_EQ(Faces(all.begin() + first, all.begin() + first + 2), c.quad);
      for (int q = 0; q < others; ++q)
        EXPECT_EQ(all[size_t(2 * q)], (std::vector<int>{6 + 4 * q, 7 + 4 * q, 8 + 4 * q}));
      const bool turned = c.quad == along13;
      EXPECT_EQ(Edge(diagonal)->startVertex, turned ? 1 : 0);
      EXPECT_EQ(Edge(diagonal)->endVertex, turned ? 3 : 2);
      // Each side keeps its edge: side k of a face joins its corners k and k + 1.
      for (int f = first; f < first + 2; ++f)
        for (int k = 0; k < 3; ++k) {
          const tag_EDGE* edge = Edge(Face(f)->edges[k]);
          const std::set<int> ends = {edge->startVertex, edge->endVertex};
          EXPECT_EQ(ends, (std::set<int>{Face(f)->verts[k], Face(f)->verts[(k + 1) % 3]})) << f << " " << k;
        }
      EXPECT_EQ(Face(first)->quadMate, first + 2);
      EXPECT_EQ(Face(first + 1)->quadMate, first + 1);
    }
}

// One big polygon used to try every corner pair against every edge; rings
// from a few hundred corners on now go through a sweep.
TEST_F(PolyTest, OneBigPolygonIsQuadratic) {
  for (auto& [what, pts] : Big_Rings()) {
    ASSERT_GE(int(pts.size()), vexa_divide::kLargeRing);
    for (int pass = 0; pass < 2; ++pass) {
      const std::string name = what + (pass ? " clockwise" : "");
      Divide(pts);
      auto made = Triangles();
      std::vector<std::array<int, 3>> tris;
      for (auto& t : made) tris.push_back({t[0], t[1], t[2]});
      Expect_Covered(pts, tris, name);
      // Each triangle's corners come in the polygon's order.
      if (what != "two holes") Expect_Triangulated(this, pts, name);
      EXPECT_EQ(core->errorCount, 0);
      std::reverse(pts.begin(), pts.end());
    }
  }
  // A face running round the same star three times is the star once.
  const auto star = Star(200, 0.6, 1);
  Prepare(star, 600);
  ring.clear();
  for (int lap = 0; lap < 3; ++lap)
    for (uint32_t i = 0; i < 200; ++i) ring.push_back(i);
  Emit(ring);
  std::vector<std::array<int, 3>> once;
  for (auto& t : Triangles()) once.push_back({t[0], t[1], t[2]});
  Expect_Covered(star, once, "star three times");
}

// Both methods on rings given counter-clockwise: the sweep, and the ear
// clipping that takes the rings the sweep refuses.
TEST(RingTriangulation, SweepAndEarsCoverEachRing) {
  for (auto& [what, pts] : Big_Rings()) {
    if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    const int n = int(pts.size());
    std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    std::vector<int32_t> place(static_cast<size_t>(n));
    std::vector<uint8_t> shared(static_cast<size_t>(n), 0);
    std::map<std::pair<double, double>, int> first;
    for (int i = 0; i < n; ++i) {
      x[size_t(i)] = pts[size_t(i)].x, y[size_t(i)] = pts[size_t(i)].y;
      auto [it, added] = first.emplace(std::make_pair(x[size_t(i)], y[size_t(i)]), i);
      place[size_t(i)] = it->second;
      if (!added) shared[size_t(i)] = shared[size_t(it->second)] = 1;
    }
    const vexa_ring::Ring ring{x.data(), y.data(), n};
    auto as_triples = [](const std::vector<int32_t>& flat) {
      std::vector<std::array<int, 3>> t;
      for (size_t i = 0; i + 2 < flat.size(); i += 3) {
        std::array<int, 3> c = {flat[i], flat[i + 1], flat[i + 2]};
        std::sort(c.begin(), c.end());  // the ring's order, so its winding
        t.push_back(c);
      }
      return t;
    };
    std::vector<int32_t> flat;
    EXPECT_TRUE(vexa_ring::Triangulate_By_Sweep(ring, &flat)) << what;
    Expect_Covered(pts, as_triples(flat), what + " by the sweep");
    vexa_ring::Triangulate_By_Ears(ring, place.data(), shared.data(), int64_t(1) << 40, &flat);
    Expect_Covered(pts, as_triples(flat), what + " by ears");
  }
}

// Rings the sweep refuses end in bounded time with what ears can be found.
TEST_F(PolyTest, BigRingsThatCrossThemselvesNeverCrash) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> r(-1, 1);
  std::vector<tag_POYNT> scattered;
  for (int i = 0; i < 2000; ++i) scattered.push_back({r(rng), r(rng), 0});
  auto bowtie = Star(1000, 0.6, 1);
  std::swap(bowtie[10], bowtie[500]);
  // Down from a tooth's foot and straight back up past it.
  auto needle = Comb(400);
  needle.insert(needle.begin() + 5, {{needle[4].x, 0.5, 0}, {needle[4].x, 1.2, 0}});
  for (auto* pts : {&scattered, &bowtie, &needle}) {
    Divide(*pts);
    EXPECT_LE(m->runFaceCount, int(pts->size()) - 2);
    EXPECT_GT(m->runFaceCount, 0);
    for (int i = 0; i < m->runFaceCount; ++i)
      for (int k = 0; k < 3; ++k) EXPECT_LT(Face(i)->edges[k], m->pfEdgeCount);
    EXPECT_EQ(core->errorCount, 0);
  }
}

// The corners of a big polygon's triangles take the normals given for their
// positions, found through a table rather than by a scan per corner.
TEST_F(PolyTest, BigPolygonCornersKeepTheirNormals) {
  const auto star = Star(1000, 0.6, 1);
  Prepare(star, 1000);
  core->Storage().Free_LW_Special();
  m->lws.wantVnormals = 1;
  core->Storage().Alloc_LW_Special();
  ASSERT_NE(m->lws.vnormals, nullptr);
  for (int j = 0; j < 1000; ++j) m->lws.vnormals[j][0] = float(j), m->lws.vnormals[j][2] = 1;
  ring.resize(1000);
  for (uint32_t i = 0; i < 1000; ++i) ring[i] = i;
  Emit(ring);
  ASSERT_EQ(m->runFaceCount, 998);
  for (int i = 0; i < m->runFaceCount; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Face_Extra(m->pfFaces, i).normals[k][0], float(Face(i)->verts[k])) << i;
}

// Spike tips renamed in every boundary edge end, as renaming them one by one
// over all the ends would.
TEST(SpikeRenames, MatchRenamingEveryEnd) {
  std::mt19937 rng(9);
  std::uniform_int_distribution<int> value(0, 7);
  for (int round = 0; round < 200; ++round) {
    std::vector<int32_t> ends(12);
    for (auto& e : ends) e = value(rng);
    std::vector<int32_t> renamed = ends;
    vexa_divide::EndRenames renames;
    for (int r = 0; r < 6; ++r) {
      const int32_t from = value(rng), to = value(rng);
      renames.Rename(from, to);
      for (auto& e : renamed)
        if (e == from) e = to;
    }
    for (size_t i = 0; i < ends.size(); ++i) ASSERT_EQ(renames.Current(ends[i]), renamed[i]) << round;
  }
}
