/*
 * Checks how flat or cylindrical outlines in drawing blocks are thinned, closed and turned into
 * faces. Some tests build a chunk by hand with Chain, run one step on it and compare the records
 * left behind. Others write DXF text with the string helpers, pass it through Read and fetch the
 * resulting chunk with BlockChunk. Expected areas and counts come from plain geometry, so a wrong
 * triangulation shows up even when the order of the faces is free. Chunks made on the stack are
 * released with Clean_DXF_Data before they go out of scope.
 */
#include <cmath>
#include <string>
#include <vector>

#include "dxf_fixture.h"
#include "formats/dxf/dxf_internal.h"
#include "formats/shared/dxf_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {

struct P {
  double x, y, z;
};

// A chunk holding one chain of points, closed or open.
void Chain(TVexaBase& v, tag_DXF_DATA* c, const std::vector<P>& points, bool closed) {
  const int n = int(points.size());
  // A closed chain has as many edges as points, an open one has one less. ASSERT_TRUE needs a void
  // function and returns from this helper only, not from the test that called it.
  ASSERT_TRUE(Dxf_Alloc(v, c, n, closed ? n : n - 1, 0));
  for (int i = 0; i < n; ++i) Dxf_Vertex(c, i, points[size_t(i)].x, points[size_t(i)].y, points[size_t(i)].z);
  for (int i = 0; i + 1 < n; ++i) Dxf_Edge(c, i, i, i + 1);
  if (closed) Dxf_Edge(c, n - 1, n - 1, 0);
}

std::vector<P> PointsOf(tag_DXF_DATA* c) {
  std::vector<P> out;
  for (int i = 0; i < c->vertexCount; ++i) {
    const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
    out.push_back({p->x, p->y, p->z});
  }
  return out;
}

// Comparison is exact and in order, so an outline that starts at another point or runs the other
// way counts as different.
bool Same(const std::vector<P>& a, const std::vector<P>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z) return false;
  return true;
}

// The blocks section with one anonymous block of the given flags.
std::string Block(const char* name, int flags, const std::string& body) {
  return Dxf({{0, "BLOCK"}, {8, "0"}, {2, name}, {70, std::to_string(flags)}, {10, "0"}, {20, "0"}, {30, "0"}}) +
         body + Dxf({{0, "ENDBLK"}});
}
// The entities section is left empty, so the geometry these tests inspect comes from the blocks
// alone.
std::string Drawing(const std::string& blocks) {
  return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n" + Entities("");
}
std::string Line(P a, P b) {
  // std::to_string writes six decimals, so coordinates computed with sin or cos reach the reader
  // rounded; checks on them need a tolerance of about 1e-6.
  auto s = [](double d) { return std::to_string(d); };
  return Dxf({{0, "LINE"}, {8, "R"}, {10, s(a.x)}, {20, s(a.y)}, {30, s(a.z)}, {11, s(b.x)}, {21, s(b.y)},
              {31, s(b.z)}});
}
std::string Polyline(const std::vector<P>& points, bool closed) {
  // Group 66 announces that VERTEX records follow, up to SEQEND. Bit 1 of group 70 closes the
  // outline, so the first point is not repeated at the end.
  std::string s = Dxf({{0, "POLYLINE"}, {8, "R"}, {66, "1"}, {70, closed ? "1" : "0"}});
  for (const P& p : points)
    s += Dxf({{0, "VERTEX"}, {8, "R"}, {10, std::to_string(p.x)}, {20, std::to_string(p.y)},
              {30, std::to_string(p.z)}});
  return s + Dxf({{0, "SEQEND"}});
}
std::string Circle(double x, double y, double r) {
  return Dxf({{0, "CIRCLE"}, {8, "R"}, {10, std::to_string(x)}, {20, std::to_string(y)}, {30, "0"},
              {40, std::to_string(r)}});
}

// Area of the faces of a chunk, seen from +Z.
double FaceArea(tag_DXF_DATA* c) {
  // Half the cross product of two sides, without its sign, so winding does not matter: (0,0),
  // (4,0), (0,3) gives |4*3 - 0*0| / 2 = 6. Overlapping faces would count twice and faces parallel
  // to Z count as nothing.
  double area = 0;
  for (int i = 0; i < c->faceCount; ++i) {
    const tag_CONNECT* f = Get_Connect(c->faces, i);
    const tag_FVECTOR* a = Get_Vertex(c->vertexs, f->verts[0]);
    const tag_FVECTOR* b = Get_Vertex(c->vertexs, f->verts[1]);
    const tag_FVECTOR* d = Get_Vertex(c->vertexs, f->verts[2]);
    area += std::fabs((b->x - a->x) * (d->y - a->y) - (d->x - a->x) * (b->y - a->y)) / 2;
  }
  return area;
}

class DxfRegionTest : public DxfTest {
 protected:
  // Names match without regard to case. Only the first chunk of the block is returned, and null
  // can mean either no such block or a block without chunks.
  tag_DXF_DATA* BlockChunk(const char* name) {
    for (tag_DXF_BLOCK* b = core->currentModel->firstBlock; b; b = b->next)
      if (my_stricmp(b->name, name) == 0) return b->firstDXF;
    return nullptr;
  }
};

}  // namespace

TEST_F(DxfRegionTest, OutlineReductionKeepsCornersAndEnds) {
  // The two bend cases have the same angle: 0.00982 / 0.75 and 0.01964 / 1.5 are both about
  // 0.0131. Only the distance from the straight line doubles, so the angle alone cannot decide
  // whether a point goes. In the last case (0,1) lies between (0,2) and the first point, which
  // tests the step across the closing edge.
  struct Case {
    const char* what;
    std::vector<P> points;
    bool closed;
    // Indices into points of those that must survive, in order.
    std::vector<int> kept;
  } cases[] = {
      {"square with points on its sides",
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {3, 2.5, 0}, {3, 3, 0}, {0, 3, 0}},
       true,
       {0, 3, 7, 8}},
      {"a near-straight point on a short span goes",
       {{0, 0, 0}, {0.75, -0.00982, 0}, {1.5, 0, 0}, {1.5, 10, 0}},
       false,
       {0, 2, 3}},
      {"the same bend on a longer span stays",
       {{0, 0, 0}, {1.5, -0.01964, 0}, {3, 0, 0}, {3, 10, 0}},
       false,
       {0, 1, 2, 3}},
      {"a spike stays", {{0, 0, 0}, {5, 0, 0}, {0, 0.1, 0}, {0, 5, 0}}, false, {0, 1, 2, 3}},
      {"a closed outline may lose its last point", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 1, 0}}, true,
       {0, 1, 2, 3}},
  };
  for (const Case& k : cases) {
    tag_DXF_DATA c{};
    Chain(*core, &c, k.points, k.closed);
    // The copy is made before the reduction, so the reduction has to drop the same records from
    // both arrays for the check below to hold.
    core->Storage().Alloc_and_Set_UndoVertexs(&c);
    core->Dxf().aka_Reduce_Outline_Points(&c, 0);
    std::vector<P> want;
    for (int i : k.kept) want.push_back(k.points[size_t(i)]);
    EXPECT_TRUE(Same(PointsOf(&c), want)) << k.what;
    const int n = int(want.size());
    ASSERT_EQ(c.edgeCount, k.closed ? n : n - 1) << k.what;
    // Edges must be renumbered to the surviving points: edge i runs from i to i + 1. The wrap to 0
    // is reached only by the last edge of a closed outline.
    for (int i = 0; i < c.edgeCount; ++i) {
      const tag_EDGE* e = Get_Edge(c.edges, i);
      EXPECT_EQ(e->startVertex, i) << k.what;
      EXPECT_EQ(e->endVertex, i + 1 < n ? i + 1 : 0) << k.what;
    }
    // The undo copy follows the vertices record for record.
    ASSERT_EQ(c.undoVertexCount, n) << k.what;
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(Get_Vertex(c.undoVertexs, i)->x, Get_Vertex(c.vertexs, i)->x) << k.what;
    core->Storage().Clean_DXF_Data(&c);
  }
}

TEST_F(DxfRegionTest, OutlineReductionLeavesOtherShapesAlone) {
  // Points 1 and 2 lie on a straight line and would be dropped from a plain chain, so a count that
  // stays at 4 shows that the spoiled shape was left alone.
  const std::vector<P> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  struct Case {
    const char* what;
    // A plain function pointer takes only lambdas without captures, which is why the core object
    // is passed in as an argument.
    void (*spoil)(TVexaBase&, tag_DXF_DATA*);
  } cases[] = {
      {"faces", [](TVexaBase& v, tag_DXF_DATA* c) {
         // Alloc_Connects is handed nothing but the chunk, so the face count is set first.
         c->faceCount = 1;
         v.Storage().Alloc_Connects(c);
       }},
      {"a gap", [](TVexaBase&, tag_DXF_DATA* c) { Dxf_Edge(c, 1, 1, 3); }},
      {"a branch", [](TVexaBase&, tag_DXF_DATA* c) { Dxf_Edge(c, 2, 1, 2); }},
  };
  for (const Case& k : cases) {
    tag_DXF_DATA c{};
    Chain(*core, &c, line, false);
    k.spoil(*core, &c);
    core->Dxf().aka_Reduce_Outline_Points(&c, 1);
    EXPECT_EQ(c.vertexCount, 4) << k.what;
    core->Storage().Clean_DXF_Data(&c);
  }
  // Two coincident points are not welded without the weld, and stay.
  tag_DXF_DATA c{};
  Chain(*core, &c, {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 5, 0}}, false);
  core->Dxf().aka_Reduce_Outline_Points(&c, 1);
  EXPECT_EQ(c.vertexCount, 4);
  core->Storage().Clean_DXF_Data(&c);
}

TEST_F(DxfRegionTest, AnonymousBlockOutlinesBecomeRegions) {
  // The point (5,0) sits on a side and tells the outcomes apart: a block that was processed ends
  // with 4 vertices, one left alone keeps all 5.
  const std::vector<P> square = {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  // The gaps between neighbouring ends are about 0.07, 0.09 and 0.05. Joined, the corners are
  // (0,0), (10,0), (10,10.09) and (0,10), whose area is (100.9 + 100) / 2 = 100.45.
  const std::string lines = Line({0, 0, 0}, {10, 0, 0}) + Line({10.05, 0.05, 0}, {10, 10, 0}) +
                            Line({10, 10.09, 0}, {0, 10, 0}) + Line({0, 10, 0}, {0.05, 0, 0});
  struct Case {
    const char* what;
    std::string blocks;
    // Edges are compared only where no faces are expected, area only where there are some. Two
    // triangles sharing a corner give 3 + 3 - 1 = 5 vertices and 6 edges.
    int vertices, edges, faces;
    double area;
  } cases[] = {
      {"closed polyline", Block("*U1", 1, Polyline(square, true)), 4, 5, 2, 100},
      {"named or flagged blocks are left alone", Block("*U1", 3, Polyline(square, true)) +
                                                     Block("PLAIN", 0, Polyline(square, true)),
       5, 5, 0, 0},
      // The last end snaps to the corner of the piece before it: (10, 10.09).
      {"lines whose ends nearly meet", Block("*U1", 1, lines), 4, 5, 2, 100.45},
      {"a triangle gets one face", Block("*U1", 1, Polyline({{0, 0, 0}, {4, 0, 0}, {0, 3, 0}}, true)), 3, 3, 1, 6},
      {"loops sharing a corner stay lines",
       Block("*U1", 1,
             Polyline({{0, 0, 0}, {4, 0, 0}, {0, 3, 0}}, true) + Polyline({{0, 0, 0}, {-4, 0, 0}, {0, -3, 0}}, true)),
       5, 6, 0, 0},
      {"an open chain stays lines",
       Block("*U1", 1, Line({0, 0, 0}, {10, 0, 0}) + Line({10, 0, 0}, {10, 10, 0}) + Line({10, 10, 0}, {0, 10, 0})),
       4, 3, 0, 0},
  };
  for (const Case& k : cases) {
    ASSERT_EQ(Read(Drawing(k.blocks)), 0) << k.what;
    tag_DXF_DATA* c = BlockChunk("*U1");
    ASSERT_TRUE(c) << k.what;
    EXPECT_EQ(c->vertexCount, k.vertices) << k.what;
    EXPECT_EQ(c->faceCount, k.faces) << k.what;
    if (k.faces) { EXPECT_NEAR(FaceArea(c), k.area, 1e-9) << k.what; }
    if (!k.faces) { EXPECT_EQ(c->edgeCount, k.edges) << k.what; }
  }
}

TEST_F(DxfRegionTest, RegionIsFilledAroundItsHole) {
  ASSERT_EQ(Read(Drawing(Block("*U2", 1, Polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true) +
                                             Circle(5, 5, 2)))),
            0);
  tag_DXF_DATA* c = BlockChunk("*U2");
  ASSERT_TRUE(c);
  ASSERT_GT(c->faceCount, 0);
  // The circle's polygon is cut out: the faces cover the square less the hole.
  const int circlePoints = c->vertexCount - 4;
  ASSERT_GE(circlePoints, 8);
  // Area of a regular polygon with n corners on a circle of radius 2: n triangles of 2 * 2 * sin(2
  // pi / n) / 2 each. It is a little less than the true circle, so pi * r * r would not match at
  // this tolerance.
  const double hole = circlePoints * 2.0 * 2.0 * std::sin(2 * M_PI / circlePoints) / 2;
  EXPECT_NEAR(FaceArea(c), 100 - hole, 1e-6);
  // A polygon with V vertices in total and h holes splits into V + 2h - 2 triangles, which is V
  // for a single hole.
  EXPECT_EQ(c->faceCount, c->vertexCount);
}

TEST_F(DxfRegionTest, IdenticalOutlinesOfTwoBlocksTakeOneOrder) {
  const std::vector<P> a = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {1, 5, 0}, {0, 3, 0}};
  // Same starting point, opposite direction. Without a common order the two blocks would differ
  // from the second vertex on.
  const std::vector<P> reversed = {a[0], a[4], a[3], a[2], a[1]};
  ASSERT_EQ(Read(Drawing(Block("*U1", 1, Polyline(a, true)) + Block("*U2", 1, Polyline(reversed, true)))), 0);
  tag_DXF_DATA* first = BlockChunk("*U1");
  tag_DXF_DATA* second = BlockChunk("*U2");
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(Same(PointsOf(second), PointsOf(first)));
  EXPECT_EQ(second->faceCount, 3);
}

TEST_F(DxfRegionTest, ArcCentreOfAPlanarOutline) {
  // The plane is given as a, b, c, d with ax + by + cz + d = 0, so (0, 0, 1, -3) and (0, 0, -1, 3)
  // are both z = 3 with opposite normals.
  auto run = [&](const std::vector<P>& points, tag_PLANE_EQ plane, tag_POYNT* centre, tag_POYNT* axis) {
    tag_DXF_DATA c{};
    Chain(*core, &c, points, false);
    rwdxf->Get_Arc_Center(c.vertexCount, c.vertexs, &plane, centre, axis);
    core->Storage().Clean_DXF_Data(&c);
  };
  tag_POYNT centre, axis;
  // Quarter points of a circle about (1, 2, 3) of radius 2.
  run({{3, 2, 3}, {2.4142, 3.4142, 3}, {1, 4, 3}, {-1, 2, 3}}, {0, 0, 1, -3}, &centre, &axis);
  // The second point is rounded to four decimals and lies slightly off the circle. A centre this
  // exact can only come from the other three, which are on it exactly.
  EXPECT_NEAR(centre.x, 1, 1e-9);
  EXPECT_NEAR(centre.y, 2, 1e-9);
  EXPECT_NEAR(centre.z, 3, 1e-9);
  // The axis point lies 10 units from the centre along the normal: 3 + 10 = 13.
  EXPECT_NEAR(axis.z, 13, 1e-9);
  // Facing down, the outline is turned and the axis point still lies on the normal line.
  run({{3, 2, 3}, {2.4142, 3.4142, 3}, {1, 4, 3}, {-1, 2, 3}}, {0, 0, -1, 3}, &centre, &axis);
  EXPECT_NEAR(centre.x, 1, 1e-6);
  EXPECT_NEAR(centre.y, 2, 1e-6);
  EXPECT_NEAR(std::fabs(axis.z - centre.z), 10, 1e-6);
  EXPECT_NEAR(axis.x, 1, 1e-6);
  // Collinear first, middle and last points have no centre.
  run({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, {0, 0, 1, 0}, &centre, &axis);
  // The variables still hold non-zero results from the run before, so zeros here prove that the
  // call writes its outputs even when it finds no centre.
  EXPECT_EQ(centre.x, 0);
  EXPECT_EQ(axis.z, 0);
}

TEST_F(DxfRegionTest, TwoCoaxialCirclesBecomeACylinderWall) {
  ASSERT_EQ(Read(Drawing(Block("*U1", 1,
                               Circle(0, 0, 5) +
                                   Dxf({{0, "CIRCLE"}, {8, "R"}, {10, "0"}, {20, "0"}, {30, "10"}, {40, "5"}})))),
            0);
  tag_DXF_DATA* c = BlockChunk("*U1");
  ASSERT_TRUE(c);
  const int N = c->vertexCount / 2;
  ASSERT_GE(N, 4);
  // Each of the N segments around the wall is a quad of two triangles. There are no caps and no
  // repeated seam points.
  EXPECT_EQ(c->faceCount, 2 * N);
  // At equal counts the second loop is the lower ring.
  for (int i = 0; i < 2 * N; ++i) {
    const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
    EXPECT_NEAR(std::hypot(p->x, p->y), 5, 1e-6) << i;
    EXPECT_EQ(p->z, i < N ? 10 : 0) << i;
  }
}

TEST_F(DxfRegionTest, TubeWithAHoleInItsWall) {
  std::string hole;
  {
    std::vector<P> points;
    for (double z : {20.0, 30.0})
      for (int k = 0; k < 3; ++k) {
        // The lower row runs from 80 to 100 degrees and the upper row back from 100 to 80, so the
        // six points go round the hole without crossing.
        const double a = (z == 20 ? 80 + 10 * k : 100 - 10 * k) * M_PI / 180;
        points.push_back({10 * std::cos(a), 10 * std::sin(a), z});
      }
    hole = Polyline(points, true);
    // The first match is the flag in the POLYLINE header. 9 is closed (1) plus 3D polyline (8).
    hole.replace(hole.find("70\n1\n"), 5, "70\n9\n");
  }
  const std::string top = Dxf({{0, "CIRCLE"}, {8, "R"}, {10, "0"}, {20, "0"}, {30, "50"}, {40, "10"}});
  ASSERT_EQ(Read(Drawing(Block("*U1", 1, Circle(0, 0, 10) + top + hole))), 0);
  tag_DXF_DATA* c = BlockChunk("*U1");
  ASSERT_TRUE(c);
  ASSERT_GT(c->faceCount, 0);
  // The outline gains the two repeated seam points; the faces lie on the wall.
  double area = 0;
  // FaceArea looks along Z and would see an upright wall as zero, so the full cross product in
  // space is used here.
  for (int i = 0; i < c->faceCount; ++i) {
    const tag_CONNECT* f = Get_Connect(c->faces, i);
    const tag_FVECTOR* a = Get_Vertex(c->vertexs, f->verts[0]);
    const tag_FVECTOR* b = Get_Vertex(c->vertexs, f->verts[1]);
    const tag_FVECTOR* d = Get_Vertex(c->vertexs, f->verts[2]);
    const double u[3] = {b->x - a->x, b->y - a->y, b->z - a->z}, w[3] = {d->x - a->x, d->y - a->y, d->z - a->z};
    area += std::hypot(u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]) / 2;
  }
  for (int i = 0; i < c->vertexCount; ++i) {
    const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
    EXPECT_NEAR(std::hypot(p->x, p->y), 10, 1e-6) << i;
  }
  // Take away the 2 seam points and the 6 points of the hole, and two equal rings remain.
  const int ring = (c->vertexCount - 2 - 6) / 2;
  const double wall = ring * 2 * 10 * std::sin(M_PI / ring) * 50;
  // The hole spans two facets of 10 degrees, each 2 * 10 * sin(5°) = 1.743 wide and 10 high, about
  // 34.9 together. The tolerance is wide because the area of flat triangles between points on a
  // cylinder depends on which points they join.
  const double holeArea = 2 * (2 * 10 * std::sin(5 * M_PI / 180)) * 10;
  EXPECT_NEAR(area, wall - holeArea, 1.5);
}

TEST_F(DxfRegionTest, ABlockOfTooManyPiecesStaysLines) {
  std::string lines;
  // The lines form a closed flat triangle, with 5999 needless points along its base. Apart from
  // its size it could be filled, so 6002 remaining edges show that neither filling nor thinning
  // took place.
  for (int i = 0; i < 6000; ++i) lines += Line({double(i), 0, 0}, {double(i + 1), 0, 0});
  ASSERT_EQ(Read(Drawing(Block("*U1", 1, lines + Line({6000, 0, 0}, {0, 5, 0}) + Line({0, 5, 0}, {0, 0, 0})))), 0);
  tag_DXF_DATA* c = BlockChunk("*U1");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->faceCount, 0);
  EXPECT_EQ(c->edgeCount, 6002);
}

TEST_F(DxfRegionTest, ManySeparateTwistedLoopsStayLinesQuickly) {
  // Loops apart from each other on a grid and not flat: a cylinder wall
  // with holes is looked for, on an outline far too large to fill, and no
  // two loops hold the others between them.
  std::string loops;
  const int count = 5000;
  for (int i = 0; i < count; ++i) {
    // Loops are 1 wide and start 3 apart, in 50 rows of 100, so none touch. Raising one corner to
    // z = 1 keeps each loop from being flat.
    const double x = 3.0 * (i % 100), y = 3.0 * (i / 100);
    loops += Polyline({{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 1}, {x, y + 1, 0}}, true);
  }
  ASSERT_EQ(Read(Drawing(Block("*U1", 1, loops))), 0);
  tag_DXF_DATA* c = BlockChunk("*U1");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->faceCount, 0);
  EXPECT_EQ(c->vertexCount, 4 * count);
  EXPECT_EQ(c->edgeCount, 4 * count);
}

TEST_F(DxfRegionTest, ManyLongNearlyEqualOutlinesAreNotComparedForOrder) {
  // Outlines of equal counts that differ only at their last vertex each
  // take a full comparison with every other one.
  core->Storage().Free_All_Blocks();
  Clear();
  // Comparing every pair would mean about 1.1 million pairs of 500 points each. No time is
  // measured, so such a search would show only as a very long run.
  const int blocks = 1500, n = 500;
  for (int b = 0; b < blocks; ++b) {
    tag_DXF_BLOCK* block = core->Storage().Alloc_DXF_Block();
    ASSERT_TRUE(block);
    my_strcpy(block->name, sizeof block->name, ("*U" + std::to_string(b + 1)).c_str());
    block->defined = 1;
    tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(0, block, nullptr);
    ASSERT_TRUE(c);
    c->entityType = kDxfPolyline;
    std::vector<P> points;
    // The zigzag in y keeps the points off a straight line. Only the z of the last point tells the
    // blocks apart.
    for (int j = 0; j < n; ++j) points.push_back({double(j), double(j % 2), j + 1 == n ? double(b) : 0});
    // The second block is the first one's outline in reverse.
    if (b == 1) points = {points.rbegin(), points.rend()}, points.back().z = points.front().z = 0;
    Chain(*core, c, points, false);
  }
  const std::vector<P> second = PointsOf(BlockChunk("*U2"));
  rwdxf->Check_Polyline_Direction_Regions_Bodies();
  // A small pair like this would be brought to one order, so an unchanged second outline shows
  // that the comparison was skipped.
  EXPECT_TRUE(Same(PointsOf(BlockChunk("*U2")), second));
}

// Inserts of anonymous region blocks: faceted copies of different blocks on
// one layer end as one chunk ahead of the others, a single copy stays alone.
TEST_F(DxfRegionTest, RegionCopiesOfAnonymousBlocksCombinePerLayer) {
  const std::string holed = Polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true) + Circle(5, 5, 2);
  const std::string square = Polyline({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true);
  // Block entities on layer "0" take the layer of their INSERT.
  auto onZero = [](std::string s) {
    // The search resumes at the replaced spot, which no longer matches, so the loop moves on and
    // ends.
    for (size_t at = s.find("8\nR\n"); at != std::string::npos; at = s.find("8\nR\n", at)) s.replace(at, 4, "8\n0\n");
    return s;
  };
  auto insert = [](const char* block, const char* layer, double x) {
    return Dxf({{0, "INSERT"}, {8, layer}, {2, block}, {10, std::to_string(x)}, {20, "0"}, {30, "0"}});
  };
  const std::string blocks = Block("*U1", 1, onZero(holed)) + Block("*U2", 1, onZero(square));
  const std::string face = Face3("L", false);
  struct Case {
    const char* what;
    std::string entities;
    // Two for the lone copy plus the 3DFACE, and two again when both copies merge beside it;
    // unmerged there would be three. The copy on layer M is not counted.
    int chunksOnL;    // chunks with faces on layer L
    bool firstIsCopy; // the model's first chunk holds region faces
  } cases[] = {
      {"one copy is left as it is", insert("*U1", "L", 0) + face, 2, false},
      {"two blocks on one layer become one chunk first", face + insert("*U1", "L", 0) + insert("*U2", "L", 20), 2,
       true},
      {"copies on two layers stay apart", insert("*U1", "L", 0) + insert("*U2", "M", 20), 1, true},
  };
  for (const Case& k : cases) {
    ASSERT_EQ(Read("0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n" + Entities(k.entities)), 0) << k.what;
    tag_OBJECT_DATA* m = core->currentModel;
    int onL = 0;
    double regionArea = 0;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
      // Chunks in the model's own list must not belong to a block, even when they were copied from
      // one by an INSERT.
      EXPECT_EQ(c->block, nullptr) << k.what;
      if (!c->faces) continue;
      onL += my_stricmp(c->layer->name, "L") == 0;
      // Summed over all layers, so the total also covers the copy on M.
      if (c->faceCount > 1) regionArea += FaceArea(c);  // the 3DFACE is one triangle
    }
    EXPECT_EQ(onL, k.chunksOnL) << k.what;
    ASSERT_TRUE(m->firstDXF) << k.what;
    EXPECT_EQ(m->firstDXF->faceCount > 1, k.firstIsCopy) << k.what;
    // The hole stays cut out of the holed square whatever was combined.
    tag_DXF_DATA* holedBlock = BlockChunk("*U1");
    ASSERT_TRUE(holedBlock && holedBlock->faceCount > 0) << k.what;
    const double holedArea = FaceArea(holedBlock);
    // The full square is 100 and the hole takes roughly 12.5, so a value under 95 means the hole
    // is really cut out.
    EXPECT_LT(holedArea, 95) << k.what;
    const bool both = k.entities.find("*U2") != std::string::npos;
    // The second block adds its 4 by 4 square, 16. Its offset of 20 keeps it clear of the first,
    // and moving a copy does not change its area.
    EXPECT_NEAR(regionArea, holedArea + (both ? 16 : 0), 1e-6) << k.what;
  }
}
