// Outlines made ready for extrusion: DXF line segments joined into closed
// outlines, outlines filled and stripped, profiles taken from the bevel
// layers, holes joined into their outlines.
#include "edit/edit_part.h"
#include "extrude/extrude_part.h"
#include "extrude_fixtures.h"
#include "model/paged.h"

namespace {

struct Segment {
  const char* layer;
  double a[3], b[3];
};

class JoinLinesTest : public ExtrudeTest {
protected:
  // The segments in list order (the main list keeps the newest first).
  void Segments(const std::vector<Segment>& list) {
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      Polyline(Layer(it->layer), {{it->a[0], it->a[1], it->a[2]}, {it->b[0], it->b[1], it->b[2]}}, false, 1);
  }
  std::string Report() {
    core->quietMessage[0] = 0;
    core->Extrude().Join_Lines_Before_Extrude(1);
    return core->quietMessage;
  }
};

TEST_F(JoinLinesTest, SegmentsMeetingEndToEndBecomeOutlines) {
  const double s = 5e-10, far = 2e-9;
  struct Case {
    const char* name;
    std::vector<Segment> segments;
    std::vector<std::pair<int, int>> chunks;  // vertices and edges of each chunk, in list order
    bool closed;
  } cases[] = {
      {"square in order", {{"A", {0, 0, 0}, {1, 0, 0}}, {"A", {1, 0, 0}, {1, 1, 0}}, {"A", {1, 1, 0}, {0, 1, 0}},
                           {"A", {0, 1, 0}, {0, 0, 0}}}, {{4, 4}}, true},
      // Listed 1, 3, 2, 4: the third side is found although it was passed.
      {"square out of order", {{"A", {0, 0, 0}, {1, 0, 0}}, {"A", {1, 1, 0}, {0, 1, 0}},
                               {"A", {1, 0, 0}, {1, 1, 0}}, {"A", {0, 1, 0}, {0, 0, 0}}}, {{4, 4}}, true},
      {"segment on top of another", {{"A", {0, 0, 0}, {1, 0, 0}}, {"A", {1, 0, 0}, {0, 0, 0}}}, {{2, 2}}, true},
      // A segment of no length at an end is dropped; it closes nothing.
      {"zero length at an end", {{"A", {0, 0, 0}, {1, 0, 0}}, {"A", {1, 0, 0}, {1, 0, 0}},
                                 {"A", {1, 0, 0}, {2, 1, 0}}}, {{3, 2}}, false},
      {"other layers never join", {{"A", {0, 0, 0}, {1, 0, 0}}, {"B", {1, 0, 0}, {1, 1, 0}}}, {{2, 1}, {2, 1}},
       false},
      {"ends within the tolerance meet", {{"A", {0, 0, 0}, {1, 0, 0}}, {"A", {1 + s, 0, 0}, {1, 1, 0}}}, {{3, 2}},
       false},
      {"ends beyond it do not", {{"A", {0, 0, 0}, {1, 0, 0}}, {"A", {1 + far, 0, 0}, {1, 1, 0}}}, {{2, 1}, {2, 1}},
       false},
  };
  for (const Case& k : cases) {
    Clear_Model();
    Segments(k.segments);
    EXPECT_EQ(Report(), "") << k.name;
    std::vector<std::pair<int, int>> got;
    bool closed = false;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
      got.push_back({c->vertexCount, c->edgeCount});
      closed = closed || c->entityType == 9019;
    }
    std::reverse(got.begin(), got.end());
    EXPECT_EQ(got, k.chunks) << k.name;
    EXPECT_EQ(closed, k.closed) << k.name;
  }
  // The square's last edge joins its last vertex and vertex 0.
  Clear_Model();
  Segments(cases[0].segments);
  Report();
  const tag_EDGE* last = Get_Edge(m->firstDXF->edges, 3);
  EXPECT_EQ(last->startVertex, 3);
  EXPECT_EQ(last->endVertex, 0);
}

TEST_F(JoinLinesTest, WhatIsDroppedIsReported) {
  tag_DXF_LAYER* a = Layer("A");
  Polyline(a, {{0, 0, 0}, {1, 0, 0}, {1, 1, 1e-6}}, false, 14);
  EXPECT_EQ(Report(), "2D data not in Z equals 0.0 plane was deleted.\nThere is NO 2D data for extrusion.");
  EXPECT_EQ(m->firstDXF, nullptr);

  // Edges 0-1, 2-3, 1-2, 3-4 are no chain; a flat drawing at z 5 stays.
  tag_DXF_DATA* c = Polyline(a, {{0, 0, 5}, {1, 0, 5}, {2, 0, 5}, {3, 0, 5}, {4, 0, 5}}, false, 22);
  std::swap(*Get_Edge(c->edges, 1), *Get_Edge(c->edges, 2));
  Polyline(a, {{0, 0, 5}, {1, 0, 5}, {1, 1, 5}}, false, 22);
  EXPECT_EQ(Report(), "2D data not suitable for extruding was deleted.");
  ASSERT_NE(m->firstDXF, nullptr);
  EXPECT_EQ(m->firstDXF->next, nullptr);

  core->multiOpenActive = 1;  // a batch run is told nothing
  Polyline(a, {{0, 0, 0}, {1, 0, 9}}, false, 1);
  EXPECT_EQ(Report(), "");
}

TEST_F(ExtrudeTest, DividePolygonFillsTheChunkInPlace) {
  tag_DXF_LAYER* l = Layer("Fill");
  tag_DXF_DATA* c = Polyline(l, kSquare10, true, 9019);
  tag_DXF_DATA* other = Polyline(l, {{0, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(core->Edit().Divide_Polygon(c), 1);
  EXPECT_EQ(c->faceCount, 2);
  EXPECT_EQ(c->entityType, 0);
  EXPECT_EQ(c->layer, l);
  EXPECT_EQ(m->firstDXF, other);  // the list is as it was
  EXPECT_EQ(other->next, c);
  EXPECT_EQ(core->Edit().Divide_Polygon(c), 0);  // already faced
  EXPECT_EQ(core->errorCount, 0);
}

TEST_F(ExtrudeTest, StripKeepsRingsAndTakesProfiles) {
  tag_DXF_LAYER* a = Layer("A");
  // A closed outline walked around a hole and back along a bridge.
  tag_DXF_DATA* ring = Polyline(a,
                                {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}, {3, 3, 0}, {3, 6, 0},
                                 {6, 6, 0}, {6, 3, 0}, {3, 3, 0}},
                                true, 9019);
  // The main list keeps the newest chunk first: the second profile made here comes first and wins.
  Polyline(Layer("Bevel_U"), {{0, 0, 0}, {0, 9, 0}});
  Polyline(Layer("Bevel_U"), {{0, 0, 0}, {1, 1, 0}, {1, 3, 0}});
  Polyline(Layer("Bevel_L"), {{0, 0, 0}});             // one vertex: no lower bevels
  Polyline(a, {{5, 5, 0}});                            // a point alone goes
  core->Extrude().aka_StripPolygonsToOutline();
  ASSERT_EQ(core->errorCount, 0);
  EXPECT_EQ(m->firstDXF, nullptr);
  ASSERT_EQ(m->extrudeDXF, ring);
  EXPECT_EQ(ring->next, nullptr);
  EXPECT_EQ(ring->vertexCount, 8);
  EXPECT_EQ(ring->edgeCount, 8);  // the bridge's two copies are gone
  const tag_IFF_EXTRUSION* s = &m->extrusionSettings[0];
  EXPECT_EQ(s->UpperBevels, 1);
  EXPECT_EQ(s->UpperCount, 2);
  EXPECT_EQ(s->LowerBevels, 0);
  EXPECT_EQ(s->LowerCount, 1);
  EXPECT_EQ(s->StepWidth[1], 1);
  EXPECT_EQ(s->StepHeight[2], 2);
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) EXPECT_EQ(std::string(l->name), "A");
}

// A profile of more points than the set has entries makes the set larger.
TEST_F(ExtrudeTest, LongProfileResizesTheSet) {
  Faced(Layer("A"), kSquare10);
  Points steps;
  for (int i = 0; i <= 40; ++i) steps.push_back({0, double(i), 0});
  Polyline(Layer("Bevel_U"), steps);
  core->Extrude().aka_StripPolygonsToOutline();
  const tag_IFF_EXTRUSION* s = &m->extrusionSettings[0];
  EXPECT_EQ(s->TotalBevels, 40);
  EXPECT_EQ(s->UpperCount, 40);
  EXPECT_EQ(s->StepHeight[40], 1);
}

// Outlines on a layer that was never marked as holding data keep their
// layer when the profile layers are removed.
TEST_F(ExtrudeTest, StripLeavesNoOutlineWithoutItsLayer) {
  tag_DXF_LAYER* quiet = Layer("Quiet");
  quiet->used = 0;
  Faced(quiet, kSquare10);
  Polyline(Layer("Bevel_U"), {{0, 0, 0}, {0, 2, 0}});
  core->Extrude().aka_StripPolygonsToOutline();
  ASSERT_NE(m->extrudeDXF, nullptr);
  bool found = false;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) found = found || l == m->extrudeDXF->layer;
  EXPECT_TRUE(found);
  core->Extrude().aka_Perform_Extrusion();
  EXPECT_NE(m->firstDXF, nullptr);
}

TEST_F(ExtrudeTest, HoleJoinsItsOutlineAcrossABridge) {
  tag_DXF_LAYER* l = Layer("A");
  tag_DXF_DATA* hole = Polyline(l, {{6, 3, 0}, {6, 6, 0}, {3, 6, 0}, {3, 3, 0}}, true);
  tag_DXF_DATA* outer = Polyline(l, kSquare10, true);
  ASSERT_EQ(core->Edit().Join_Closed_Polylines(outer, hole, 0), 1);
  EXPECT_EQ(outer->vertexCount, 10);
  EXPECT_EQ(outer->edgeCount, 10);
  EXPECT_EQ(m->firstDXF, outer);
  EXPECT_EQ(outer->next, nullptr);
  // The bridge leaves the hole's leftmost-lowest corner and comes back to it.
  const tag_FVECTOR *first = Get_Vertex(outer->vertexs, 0), *back = Get_Vertex(outer->vertexs, 4);
  EXPECT_EQ(first->x, 3);
  EXPECT_EQ(first->y, 3);
  EXPECT_EQ(back->x, 3);
  EXPECT_EQ(back->y, 3);
  EXPECT_EQ(core->Edit().Divide_Polygon(outer), 1);

  tag_DXF_DATA* higher = Polyline(l, {{4, 4, 1}, {5, 4, 1}, {5, 5, 1}}, true);
  tag_DXF_DATA* box = Polyline(l, kSquare10, true);
  EXPECT_EQ(core->Edit().Join_Closed_Polylines(box, higher, 0), 0);
}

}  // namespace
