// Triangle intersection search and repair, and the re-triangulation of a cut triangle.
#include <random>

#include "commands/commands_part.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "meshops/mesh_fixture.h"
#include "meshops/meshops_part.h"

namespace {
// Drives the intersection search, the cutting of crossed triangles and the geometry helpers for it
// through the core's Meshops part, on small meshes built in memory. Search results hang on the
// model as a linked list, which the fixture flattens into strings so that two searches can be
// compared with one equality check. That list has to be read before it is freed. The helper tests
// below call the triangulation, circle and turning routines directly with hand-picked coordinates.
class IntersectTest : public MeshTest {
protected:
  // The crossed triangles as (chunk, face, points) in list order.
  std::vector<std::string> Search_Result() {
    // The chunk's address is part of each string, so results compare only between searches over
    // the same chunks, not after a rebuild. Points are compared to nine decimals, and both the
    // triangle order and the point order count.
    std::vector<std::string> out;
    for (tag_INTERSECTED_POLYGON* r = m->intersectedPolygons; r; r = r->next) {
      std::string s = std::to_string(reinterpret_cast<uintptr_t>(r->check.dxfData)) + ":" +
                      std::to_string(r->check.faceIndex);
      for (int i = 0; i < r->points.GetCount(); ++i) {
        const auto* d = static_cast<tag_INTERSECT_DATA*>(r->points.GetItem(i));
        char text[96];
        std::snprintf(text, sizeof text, " %d(%.9f,%.9f,%.9f)", d->side, d->x, d->y, d->z);
        s += text;
      }
      out.push_back(s);
    }
    return out;
  }
};
}  // namespace

TEST_F(IntersectTest, TwoBoxesThroughEachOtherAreCutAndStayClosed) {
  std::vector<Point> pa, pb;
  std::vector<Tri> ta, tb;
  Box({0, 0, 0}, {2, 2, 2}, &pa, &ta);
  Box({1, 0.4, 0.6}, {3, 1.3, 1.5}, &pb, &tb);
  tag_DXF_DATA* a = Mesh(Layer("A"), pa, ta);
  tag_DXF_DATA* b = Mesh(Layer("B"), pb, tb);
  // Measured before the command changes the faces: 24 for A, and 8.82 for B, whose sides are 2,
  // 0.9 and 0.9.
  const double areaA = Area(a), areaB = Area(b);
  ui.answers = {6};
  core->Commands().Cm_Tools_Fix_Intersecting_Triangles();
  const std::string& report = ui.messages.back().text;
  EXPECT_NE(report, "Operation Complete\n\nTriangles Intersected: 0");
  ASSERT_NE(Named("Intersection_Vertices"), nullptr);
  tag_DXF_DATA* points = First_Chunk_Of(Named("Intersection_Vertices"));
  EXPECT_GT(points->vertexCount, 0);
  EXPECT_EQ(points->edges, nullptr);
  for (const char* name : {"A", "B"}) {
    tag_DXF_DATA* c = First_Chunk_Of(Named(name));
    ASSERT_NE(c, nullptr) << name;
    // An uncut box has 12 triangles, so more than 12 proves a cut. Cutting only subdivides the
    // surface, so the area must stay, and an edge used once would mean a gap along the cut.
    EXPECT_GT(c->faceCount, 12) << name;
    EXPECT_TRUE(Every_Edge_Twice(c)) << name;
    EXPECT_NEAR(Area(c), std::string(name) == "A" ? areaA : areaB, 1e-9) << name;
  }
}

TEST_F(IntersectTest, TouchingTrianglesGiveNoPoints) {
  // Sharing an edge record (and corners) in one chunk, sharing an edge by position only.
  const std::vector<Point> pts{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}};
  // These two share the edge record from (1, 0) to (0, 1). The triangle in the other chunk meets
  // the second one along (1, 0) to (1, 1) with its own vertices, so no index can reveal that
  // contact.
  Mesh(Layer("Edge"), pts, {{0, 1, 2}, {1, 3, 2}});
  Mesh(Layer("ByPosition"), pts, {{1, 4, 3}});
  EXPECT_EQ(core->Meshops().Fix_Intersecting_Triangles(), 0);
  EXPECT_EQ(Named("Intersection_Vertices"), nullptr);
}

TEST_F(IntersectTest, SpatialIndexFindsWhatThePairwiseSearchFinds) {
  // The fixed seed gives the same triangles on every run.
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> d(0, 4);
  for (int round = 0; round < 4; ++round) {
    core->Free_Object_Data_Memory();
    core->Layers().Free_All_Layers();
    for (int chunk = 0; chunk < 3; ++chunk) {
      std::vector<Point> pts;
      std::vector<Tri> tris;
      for (int t = 0; t < 40; ++t) {
        const int base = int(pts.size());
        const Point p{d(rng), d(rng), d(rng)};
        // Corners lie at most 1.6 from their base point along each axis, which keeps the triangles
        // small but crowded enough to cross.
        for (int k = 0; k < 3; ++k) pts.push_back({p[0] + d(rng) * 0.4, p[1] + d(rng) * 0.4, p[2] + d(rng) * 0.4});
        tris.push_back({base, base + 1, base + 2});
      }
      Mesh(Layer(("Soup" + std::to_string(chunk)).c_str()), pts, tris);
    }
    core->Meshops().intersectPairwise = true;
    core->Meshops().Find_Triangle_Intersections();
    const auto pairwise = Search_Result();
    // Freed before the next search so that the list read afterwards holds the indexed search's
    // results alone.
    core->Meshops().Free_All_Intersected_Polygons();
    core->Meshops().intersectPairwise = false;
    core->Meshops().Find_Triangle_Intersections();
    EXPECT_EQ(Search_Result(), pairwise) << round;
    // Without this, two searches that both found nothing would pass as equal.
    EXPECT_FALSE(pairwise.empty());
    core->Meshops().Free_All_Intersected_Polygons();
  }
}

TEST_F(IntersectTest, FourPointsTriangulateIntoThreeTriangles) {
  // The fourth point, (1.5, 1), lies inside the triangle of the other three, so joining it to each
  // side gives three triangles.
  tag_IXYZ records[7] = {{0, 1, 0, 0, 0}, {1, 1, 4, 0, 0}, {2, 1, 1, 3, 0}, {3, 1, 1.5, 1, 0}};
  tag_IXYZ* points[7];
  for (int i = 0; i < 7; ++i) points[i] = &records[i];
  std::sort(points, points + 4, [](tag_IXYZ* a, tag_IXYZ* b) { return TMeshopsPart::IXYZCompare(&a, &b) < 0; });
  tag_ITRIANGLE tris[16];
  int count = 0;
  ASSERT_EQ(core->Meshops().Retopo_Triangulate(4, points, tris, &count), 0);
  ASSERT_EQ(count, 3);
  for (int k = 0; k < count; ++k) {
    const int corner[3] = {tris[k].p1, tris[k].p2, tris[k].p3};
    bool inner = false;
    // Triangle corners are positions in the sorted pointer array, so the point's own number has to
    // be read through it.
    for (int p : corner) inner |= points[p]->index == 3;
    EXPECT_TRUE(inner) << k;
  }
}

TEST_F(IntersectTest, InCircleTestTable) {
  double xc = 7, yc = 7, r = 7;
  // Three corners on one row: no circle, nothing written.
  EXPECT_EQ(core->Meshops().Retopo_CircumCircle(0, 0, 0, 1, 1, 1, 2, 1.0000001, &xc, &yc, &r), 0);
  EXPECT_EQ(xc, 7);
  // The unit circle through (1, 0), (0, 1), (-1, 0): a point just past it by
  // less than the tolerance counts as inside.
  EXPECT_EQ(core->Meshops().Retopo_CircumCircle(0, 1.0000004, 1, 0, 0, 1, -1, 0, &xc, &yc, &r), 1);
  EXPECT_NEAR(xc, 0, 1e-12);
  EXPECT_NEAR(r, 1, 1e-12);
  // A return of 0 covers both a point outside and corners without a circle; only the outputs tell
  // them apart.
  EXPECT_EQ(core->Meshops().Retopo_CircumCircle(0, 1.01, 1, 0, 0, 1, -1, 0, &xc, &yc, &r), 0);
}

TEST_F(IntersectTest, TurningFlatTable) {
  // Normals in the XZ and YZ planes come out exactly flat; a doubly tilted one close.
  const std::vector<std::vector<tag_POYNT>> cases{
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {0.2, 0.3, 0.3}},
      {{0, 0, 0}, {1, 0, 1}, {0, 1, 0}, {0.3, 0.2, 0.3}},
      {{1, 2, 3}, {2, 2.5, 3.2}, {1.3, 3, 3.9}, {1.4, 2.6, 3.5}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    std::vector<tag_POYNT> p = cases[i];
    // The points are turned in place, hence the copy. The normal is then taken from the turned
    // corners, and either facing is accepted.
    core->Meshops().Revolve_Triangle_To_XY_Plane(p.data(), int(p.size()));
    const tag_POYNT n = TGeometryPart::Calculate_DNormal(&p[0], &p[1], &p[2]);
    EXPECT_GT(std::fabs(n.z), i < 2 ? 1 - 1e-12 : 0.99) << i;
  }
  std::vector<tag_POYNT> three{{1, 1, 1}, {2, 1, 1}, {1, 2, 2}};
  core->Meshops().Revolve_Triangle_To_XY_Plane(three.data(), 3);
  EXPECT_EQ(three[0].x, 1);
}
