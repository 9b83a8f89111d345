#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "geometry/geometry_helpers.h"
#include "geometry/geometry_part.h"

namespace {

// A division record over a set of corners in the XY plane. Point indexes
// are 100 + corner position, so position and point index never coincide.
struct Division {
  std::vector<tag_POYNT> vv;
  std::vector<int32_t> pList;
  std::vector<tag_LW_DATA> records;
  std::vector<uint8_t> flags;
  tag_LW_SPECIAL lws{};

  explicit Division(std::vector<tag_POYNT> corners) : vv(std::move(corners)) {
    int n = static_cast<int>(vv.size());
    for (int i = 0; i < n; ++i) pList.push_back(100 + i);
    std::vector<std::pair<int, int>> ring;
    for (int i = 0; i < n; ++i) ring.push_back({i, (i + 1) % n});
    Records(ring);
  }

  // Replaces the edge records (boundary records first).
  void Records(const std::vector<std::pair<int, int>>& ends) {
    records.assign(ends.size() + 8, tag_LW_DATA{});
    flags.assign(records.size(), 1);
    lws.vv = vv.data();
    lws.pList = pList.data();
    lws.lwData = records.data();
    lws.checkEdgeFlags = flags.data();
    lws.maxPoints = static_cast<int32_t>(vv.size());
    lws.maxEdges = static_cast<int32_t>(records.size());
    for (size_t k = 0; k < ends.size(); ++k) {
      records[k].a = ends[k].first;
      records[k].b = ends[k].second;
      records[k].state = 1;
      vexa_lws::Set_Min_Max_LW_Data(lws, &records[k]);
    }
  }

  void Candidate(int i, int j) {
    lws.checkEdge.endA = &vv[i];
    lws.checkEdge.endB = &vv[j];
    lws.checkPointA = pList[i];
    lws.checkPointB = pList[j];
    vexa_lws::Set_Min_Max_LW_Check_Edge(lws);
  }

  int Crossing(int i, int j, int count, const int* errorCount = nullptr) {
    Candidate(i, j);
    return vexa_lws::Check_Edge_Crossing(lws, count, errorCount);
  }

  int Crossing_From(int i, int j, int count, int* blocker, const int* errorCount = nullptr) {
    Candidate(i, j);
    return vexa_lws::Check_Edge_Crossing(lws, count, errorCount, blocker);
  }

  int Outside(int i, int j) {
    Candidate(i, j);
    return vexa_lws::Check_Edge_In_Polygon(lws, static_cast<int>(vv.size()));
  }
};

TEST(CompareRange, StrictAndInclusive) {
  EXPECT_EQ(TGeometryPart::CompareRange(2, 1, 1, 1), 0);
  EXPECT_EQ(TGeometryPart::CompareRange(2, 1, 1, 0), 1);
  EXPECT_EQ(TGeometryPart::CompareRange(2, 1, 1.5, 1), 1);
  EXPECT_EQ(TGeometryPart::CompareRange(-1, -3, -3.5, 0), 0);
  EXPECT_EQ(TGeometryPart::CompareRange(4, 4, 4, 0), 1);
  EXPECT_EQ(TGeometryPart::CompareRange(4, 4, 4, 1), 0);
}

TEST(EdgeRecords, GeometryFromTheCorners) {
  Division d({{1, 5, 0}, {1, 2, 0}, {0, 0, 0}, {2, 1, 0}, {0, 0, 7}, {3, 1e-9, 0}});
  d.Records({{0, 1}, {2, 3}, {2, 5}});
  const tag_LW_DATA& vertical = d.records[0];
  EXPECT_EQ(vertical.dx, 0.0);
  EXPECT_EQ(vertical.dy, 3.0);
  EXPECT_EQ(vertical.slope, 0.0);
  EXPECT_EQ(vertical.minY, 2.0);
  EXPECT_EQ(vertical.maxY, 5.0);
  EXPECT_EQ(vertical.endA, &d.vv[0]);
  const tag_LW_DATA& general = d.records[1];
  EXPECT_EQ(general.dx, -2.0);
  EXPECT_EQ(general.dy, -1.0);
  EXPECT_EQ(general.slope, 2.0);
  EXPECT_EQ(general.maxX, 2.0);
  // A rise below 1e-8 counts as flat.
  EXPECT_EQ(d.records[2].dy, 0.0);
  EXPECT_EQ(d.records[2].slope, 0.0);

  // The candidate's own slope snaps below 1e-8 as well.
  d.Candidate(2, 4);  // same x and y: no extent at all
  EXPECT_EQ(d.lws.checkEdge.dx, 0.0);
  EXPECT_EQ(d.lws.checkEdge.slope, 0.0);
  Division steep({{0, 0, 0}, {1e-7, 100, 0}});
  steep.Candidate(0, 1);
  EXPECT_EQ(steep.lws.checkEdge.slope, 0.0);
}

TEST(EdgeCrossing, SeparateEdges) {
  // Candidate corners 0 → 1 against the single record 2 → 3.
  const struct {
    const char* name;
    std::vector<tag_POYNT> corners;
    int noCrossing;
  } cases[] = {
      {"through the other edge's end point", {{0, 0, 0}, {2, 2, 0}, {1, 1, 0}, {2, 0, 0}}, 0},
      {"parallel, boxes overlap", {{0, 0, 0}, {2, 2, 0}, {1, 0, 0}, {3, 2, 0}}, 1},
      {"proper X", {{0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0.5, 0}}, 0},
      {"would meet beyond the record", {{0, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 3.5, 0}}, 1},
      {"boxes apart", {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 0, 0}}, 1},
      {"record vertical, crossed", {{0, 0, 0}, {2, 2, 0}, {1, -1, 0}, {1, 3, 0}}, 0},
      {"record vertical, passed", {{0, 0, 0}, {2, 2, 0}, {1, 1.5, 0}, {1, 3, 0}}, 1},
      {"record horizontal, crossed", {{0, 0, 0}, {2, 2, 0}, {-1, 1, 0}, {3, 1, 0}}, 0},
      {"candidate horizontal, crossed", {{0, 1, 0}, {4, 1, 0}, {1, 0, 0}, {3, 2, 0}}, 0},
      {"candidate horizontal, touched at its end", {{0, 1, 0}, {4, 1, 0}, {3, 0, 0}, {5, 2, 0}}, 1},
      {"candidate vertical, crossed", {{1, 0, 0}, {1, 4, 0}, {0, 1, 0}, {2, 3, 0}}, 0},
      {"candidate vertical against vertical", {{1, 0, 0}, {1, 4, 0}, {1, 1, 0}, {1, 2, 0}}, 0},
  };
  for (const auto& c : cases) {
    Division d(c.corners);
    d.Records({{2, 3}});
    EXPECT_EQ(d.Crossing(0, 1, 1), c.noCrossing) << c.name;
  }
}

TEST(EdgeCrossing, SharedEndsAndPolygonSides) {
  // The diagonal 0 → 2 of a quad whose corners 0, 1, 2 lie on one line
  // overlaps the side 0 → 1.
  Division flat({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}});
  EXPECT_EQ(flat.Crossing(0, 2, 4), 0);
  // A square's diagonal touches sides only at shared ends.
  Division square({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
  EXPECT_EQ(square.Crossing(0, 2, 4), 1);
  // The same pair as a record crosses, in either direction.
  EXPECT_EQ(square.Crossing(1, 0, 4), 0);
  // Collinear overlap along a slant with one shared end.
  Division slant({{0, 0, 0}, {2, 2, 0}, {1, 1, 0}});
  slant.Records({{0, 2}});
  EXPECT_EQ(slant.Crossing(0, 1, 1), 0);
  // Shared end, not collinear.
  Division corner({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}});
  corner.Records({{0, 2}});
  EXPECT_EQ(corner.Crossing(0, 1, 1), 1);
  // Both vertical, sharing an end and overlapping.
  Division upright({{0, 0, 0}, {0, 4, 0}, {0, 2, 0}});
  upright.Records({{0, 2}});
  EXPECT_EQ(upright.Crossing(0, 1, 1), 0);
}

TEST(EdgeCrossing, FlagsAndErrorCounterLimitTheScan) {
  // Record 0 crosses; record 1 does not.
  Division d({{0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, {5, 5, 0}, {6, 5, 0}});
  d.Records({{2, 3}, {4, 5}});
  EXPECT_EQ(d.Crossing(0, 1, 2), 0);
  d.flags[0] = 0;
  EXPECT_EQ(d.Crossing(0, 1, 2), 1);
  d.flags[0] = 1;
  // Scanning from the last record, a raised counter stops before record 0.
  int errors = 1;
  EXPECT_EQ(d.Crossing(0, 1, 2, &errors), 1);
  errors = 0;
  EXPECT_EQ(d.Crossing(0, 1, 2, &errors), 0);
}

// A caller that tries many edges keeps the record that stopped the last
// one; it is only a first guess, so every answer is the plain scan's.
TEST(EdgeCrossing, RememberedBlockerGivesThePlainAnswer) {
  // A comb: teeth along the top, so that most pairs of corners are stopped
  // by one tooth or another.
  std::vector<tag_POYNT> comb = {{0, 0, 0}, {12, 0, 0}};
  for (int t = 6; t > 0; --t) {
    comb.push_back({2.0 * t, 6, 0});
    comb.push_back({2.0 * t - 1, 2, 0});
  }
  comb.push_back({0, 6, 0});
  Division d(comb);
  const int n = int(comb.size());
  for (int start : {-1, 0, 5, n - 1, n, n + 5}) {
    int blocker = start, stopped = 0;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        if (i == j) continue;
        const int plain = d.Crossing(i, j, n);
        ASSERT_EQ(d.Crossing_From(i, j, n, &blocker), plain) << i << " -> " << j << " from " << start;
        if (plain) continue;
        ++stopped;
        // The record kept is one that stops this edge.
        ASSERT_GE(blocker, 0);
        ASSERT_LT(blocker, n);
        std::vector<uint8_t> all = d.flags;
        std::fill(d.flags.begin(), d.flags.end(), 0);
        d.flags[size_t(blocker)] = 1;
        EXPECT_EQ(d.Crossing(i, j, n), 0) << i << " -> " << j;
        d.flags = all;
      }
    EXPECT_GT(stopped, n);
  }
  // Records past the count are not looked at, remembered or not.
  Division x({{0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}});
  x.Records({{0, 3}, {2, 3}});
  int blocker = 1;
  EXPECT_EQ(x.Crossing_From(0, 1, 1, &blocker), 1);
  // A raised error counter stops the scan after the last record, as it
  // does without one remembered: record 0 crosses, record 1 does not.
  x.Records({{2, 3}, {0, 3}});
  int errors = 1;
  blocker = 0;
  EXPECT_EQ(x.Crossing_From(0, 1, 2, &blocker, &errors), 1);
  errors = 0;
  EXPECT_EQ(x.Crossing_From(0, 1, 2, &blocker, &errors), 0);
}

TEST(EdgeInPolygon, RayCastWithNudge) {
  Division square({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
  EXPECT_EQ(square.Outside(0, 2), 0);
  EXPECT_EQ(square.Outside(1, 3), 0);
  // Dart: the edge 0 → 2 runs below the notch (its test point first lands on
  // x = 1, where two corners lie, and moves to x = 0.5); 1 → 3 runs inside.
  Division dart({{0, 0, 0}, {1, 0.5, 0}, {2, 0, 0}, {1, 2, 0}});
  EXPECT_EQ(dart.Outside(0, 2), 1);
  EXPECT_EQ(dart.Outside(1, 3), 0);
  // L shape: the diagonal across the notch leaves the polygon.
  Division ell({{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {1, 1, 0}, {1, 4, 0}, {0, 4, 0}});
  EXPECT_EQ(ell.Outside(2, 4), 1);
  EXPECT_EQ(ell.Outside(0, 3), 0);
  EXPECT_EQ(ell.Outside(1, 5), 1);  // the long diagonal passes the notch
  // A test point level with two corners is nudged so the ray misses them.
  Division hexagon({{0, 0, 0}, {2, -1, 0}, {4, 0, 0}, {4, 2, 0}, {2, 1, 0}, {0, 2, 0}});
  EXPECT_EQ(hexagon.Outside(0, 3), 0);
  EXPECT_EQ(hexagon.Outside(1, 4), 0);
}

TEST(NoPointsInFace, CornersInsideTheTriangle) {
  Division dart({{0, 0, 0}, {1, 0.5, 0}, {2, 0, 0}, {1, 2, 0}});
  // By point index: 100 + corner position.
  EXPECT_EQ(vexa_lws::Check_No_Points_In_Face(dart.lws, 4, 100, 102, 103, nullptr), 0);
  EXPECT_EQ(vexa_lws::Check_No_Points_In_Face(dart.lws, 4, 100, 101, 103, nullptr), 1);
  EXPECT_EQ(vexa_lws::Check_No_Points_In_Face(dart.lws, 4, 101, 102, 103, nullptr), 1);

  Division pentagon({{0, 0, 0}, {4, 0, 0}, {2, 1, 0}, {4, 4, 0}, {0, 4, 0}});
  EXPECT_EQ(vexa_lws::Check_No_Points_In_Face(pentagon.lws, 5, 100, 101, 103, nullptr), 0);
  EXPECT_EQ(vexa_lws::Check_No_Points_In_Face(pentagon.lws, 5, 100, 102, 104, nullptr), 1);
  // A corner on the triangle's border is not inside.
  Division border({{0, 0, 0}, {4, 0, 0}, {2, 2, 0}, {0, 4, 0}, {1, 1, 0}});
  EXPECT_EQ(vexa_lws::Check_No_Points_In_Face(border.lws, 5, 100, 101, 102, nullptr), 1);
  // A raised error counter ends the scan after the first corner.
  int errors = 1;
  EXPECT_EQ(vexa_lws::Check_No_Points_In_Face(pentagon.lws, 5, 100, 101, 103, &errors), 1);
}

}  // namespace
