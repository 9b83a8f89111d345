/*
 * Feeds the DXF reader small drawings built as text, then checks the chunks, layers and tables it
 * leaves in the current model. Most tests go through Read, which frees the storage, clears the
 * work area, resets the error count, writes the text to a file and returns the errors counted. The
 * test then walks the list from firstDXF and compares counts, positions and links. Mode fields
 * such as dxfToDxfMode, dxfExtrude and dxfPointCloudPass are set on the model before the read and
 * are back at 0 when the test ends. A new read replaces the chunks of the one before, so figures
 * to be compared across reads are first copied into vectors.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "dxf_fixture.h"
#include "formats/dxf/dxf_internal.h"
#include "formats/dxf/rwdxf.h"
#include "geometry/geometry_part.h"
#include "io/io_part.h"
#include "io/read_budget.h"
#include "layers/layers_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "mesh_fixture.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "support/corpus.h"

// Ends the reader's partner search from a test.
struct TDxfReadAccess {
  // A test that attaches chunks by hand calls this before the first Attach_DXF_Data, so that no
  // partner from an earlier read takes part, and again before it looks at the merged arrays.
  static void End_Partners(TRwdxf& r) { r.End_Partners(); }
};


// The match is exact: a trailing blank or lower case in SECTION gives 0, while a 999 comment and a
// blank line ahead of the pair are passed over. An empty file also gives 0 rather than an error.
TEST_F(DxfTest, ContentTestNeedsSectionAfterCommentsAndBlanks) {
  struct Case {
    std::string text;
    int want;
  } cases[] = {
      {"0\nSECTION\n", 1},
      {"999\ncomment\n\n0\nSECTION\n", 1},
      {"0\nSECTION \n", 0},
      {"0\nsection\n", 0},
      {"", 0},
      {"AutoCAD Binary DXF\r\n\x1a", 0},
  };
  for (const Case& c : cases) {
    std::string path = Write("t.dxf", c.text);
    // Handle 0 stands for a file that did not open, so it is ruled out before the content test
    // gets the handle.
    uint64_t h = core->Io().MyFileOpen(path.c_str(), 1);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(core->Io().Check_If_DXF(h), c.want) << c.text;
    core->Io().MyFileClose(h);
  }
}

TEST_F(DxfTest, EntitiesMergeByLayerColourAndKind) {
  // The two lines on A are alike in layer, colour and kind and so share a chunk. The line on B
  // differs by layer, and the triangle, the quad and the point on A differ by kind, which makes
  // five chunks on two layers.
  const std::string text = Entities(Line("A") + Line("A") + Line("B") + Face3("A", false) + Face3("A", true) +
                                    Dxf({{0, "POINT"}, {8, "A"}, {10, "5"}, {20, "6"}, {30, "7"}}));
  ASSERT_EQ(Read(text), 0);
  // A: two lines in one chunk; a triangle, a quad and a point on chunks of their own.
  std::vector<LayerSummary> want = {{"A", 4, 4 + 3 + 4 + 1, 2 + 3 + 5, 1 + 2}, {"B", 1, 2, 1, 0}};
  // For A the row works out as 4 chunks, 12 vertices, 10 edges and 3 faces. The quad brings 5
  // edges, its four sides and the diagonal that cuts it into two triangles, and the point brings a
  // vertex without an edge.
  EXPECT_EQ(Layers(), want);
}

// Merged entities follow their chunk's own elements newest first, with
// every index moved to its new place.
TEST_F(DxfTest, MergedEntitiesJoinTheirChunkNewestFirst) {
  // Quad k spans x from 10k to 10k + 1, so the x of a piece's first vertex tells which quad it
  // came from after the merge.
  std::string body;
  for (int k = 0; k < 4; ++k) {
    const std::string x0 = std::to_string(10 * k), x1 = std::to_string(10 * k + 1);
    body += Dxf({{0, "3DFACE"}, {8, "A"}, {10, x0}, {20, "0"}, {30, "0"}, {11, x1}, {21, "0"}, {31, "0"},
                 {12, x1}, {22, "1"}, {32, "0"}, {13, x0}, {23, "1"}, {33, "0"}});
    // A line between the second and the third quad must not break up the merge: the quads still
    // have to end in one chunk.
    if (k == 1) body += Line("A");
  }
  ASSERT_EQ(Read(Entities(body)), 0);
  tag_DXF_DATA* c = nullptr;
  // The line's chunk has no face array, which is how the chunk of quads is told apart here without
  // relying on list order.
  for (tag_DXF_DATA* d = core->currentModel->firstDXF; d; d = d->next)
    if (d->faces) c = d;
  ASSERT_TRUE(c);
  // Four quads of 4 vertices, 5 edges and 2 triangles give 16, 20 and 8. Checking these first also
  // keeps the indexes used below in range.
  ASSERT_EQ(c->vertexCount, 16);
  ASSERT_EQ(c->edgeCount, 20);
  ASSERT_EQ(c->faceCount, 8);
  EXPECT_EQ(c->quadCount, 4);
  // The first quad is the chunk's own and stays in front; the others follow from last read to
  // first. Piece 1 is therefore quad 3, whose first vertex lies at x 30.
  const int order[4] = {0, 3, 2, 1};
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(Get_Vertex(c->vertexs, 4 * p)->x, 10 * order[p]) << p;
    // The fifth edge of a piece is the diagonal. For piece 2 that is edge 14, which must run from
    // vertex 8 to vertex 10; without the shift by the piece's first vertex it would still point
    // into piece 0.
    tag_EDGE* diagonal = Get_Edge(c->edges, 5 * p + 4);
    EXPECT_EQ(diagonal->startVertex, 4 * p);
    EXPECT_EQ(diagonal->endVertex, 4 * p + 2);
    // A quad's two triangles lie next to each other, at 2p and 2p + 1. For piece 1 the first has
    // vertices 4, 7, 6 and edges 5, 6, 9.
    tag_CONNECT* f = Get_Connect(c->faces, 2 * p);
    tag_CONNECT* g = Get_Connect(c->faces, 2 * p + 1);
    EXPECT_EQ((std::array<int, 3>{f->verts[0], f->verts[1], f->verts[2]}),
              (std::array<int, 3>{4 * p, 4 * p + 3, 4 * p + 2}));
    EXPECT_EQ((std::array<int, 3>{f->edges[0], f->edges[1], f->edges[2]}),
              (std::array<int, 3>{5 * p, 5 * p + 1, 5 * p + 4}));
    // quadMate counts from one while the face index counts from zero. In piece 1 the halves are
    // faces 2 and 3, so face 2 holds 4 and face 3 holds 3. The merge has to move these numbers
    // along with the vertex and edge indexes.
    EXPECT_EQ(f->quadMate, 2 * p + 2);
    EXPECT_EQ(g->quadMate, 2 * p + 1);
    // The sum of 3 is checked so that the two halves carry different part numbers, without fixing
    // which half has which.
    EXPECT_EQ(f->quadPart + g->quadPart, 3);
  }

  // Pieces with more than positions and links keep every field, in order
  // with the plain pieces around them; a piece whose links differ from
  // those of the pieces before it keeps its own.
  Clear();
  TDxfReadAccess::End_Partners(*rwdxf);
  // The name goes into the common record before Find_Layer is called, as the call itself passes no
  // layer name.
  my_strcpy(core->currentModel->dxfCommon.currentLayerName, 80, "L");
  tag_DXF_LAYER* layer = core->Layers().Find_Layer(1);
  ASSERT_TRUE(layer);
  // The template chunk serves as the work chunk for all seven pieces, so its layer and arrays are
  // set afresh on each turn before it is attached.
  tag_DXF_DATA* work = &core->currentModel->templateDXF;
  for (int k = 0; k < 7; ++k) {
    work->layer = layer;
    ASSERT_TRUE(Dxf_Alloc(*core, work, 2, 1, 0));
    Dxf_Vertex(work, 0, k, 0, 0);
    Dxf_Vertex(work, 1, k, 1, 0);
    // The edge runs from vertex 1 to vertex 0 except in piece 5, where it runs the other way. A
    // merge that reused the links of the neighbouring pieces would turn this one round.
    Dxf_Edge(work, 0, k == 5 ? 0 : 1, k == 5 ? 1 : 0);
    // Piece 2 alone carries a mark and a visible edge, fields that a merge copying just positions
    // and links would lose.
    if (k == 2) Get_Vertex(work->vertexs, 1)->mark = 7, Get_Edge(work->edges, 0)->visible = 1;
    rwdxf->Attach_DXF_Data(1, work, nullptr);
  }
  // The arrays are looked at after the partner search has ended; until then the attached pieces
  // need not be in their final place.
  TDxfReadAccess::End_Partners(*rwdxf);
  c = core->currentModel->firstDXF;
  ASSERT_TRUE(c && !c->next);
  ASSERT_EQ(c->vertexCount, 14);
  ASSERT_EQ(c->edgeCount, 7);
  // Piece 0 leads and the rest follow newest first, so piece 5 lands in place 2 and piece 2 in
  // place 5.
  const int pieces[7] = {0, 6, 5, 4, 3, 2, 1};
  for (int p = 0; p < 7; ++p) {
    const int k = pieces[p];
    EXPECT_EQ(Get_Vertex(c->vertexs, 2 * p)->x, k);
    // The mark belongs to vertex 11, the second vertex of place 5; the other thirteen vertices
    // must hold 0.
    EXPECT_EQ(Get_Vertex(c->vertexs, 2 * p + 1)->mark, k == 2 ? 7 : 0);
    tag_EDGE* e = Get_Edge(c->edges, p);
    // Place 2 holds the reversed piece, whose edge runs from vertex 4 to 5. Its neighbour in place
    // 1 runs from 3 to 2.
    EXPECT_EQ(e->startVertex, k == 5 ? 2 * p : 2 * p + 1) << k;
    EXPECT_EQ(e->endVertex, k == 5 ? 2 * p + 1 : 2 * p) << k;
    EXPECT_EQ(e->visible, k == 2 ? 1 : 0);
  }
}

TEST_F(DxfTest, GroupValuesElevationAndColour) {
  // Group 38 replaces the z of a LINE's points; colour 256 is the layer's own.
  ASSERT_EQ(Read(Entities(Dxf({{0, "LINE"}, {8, "L"}, {62, "256"}, {38, "5"}, {10, "0"}, {20, "0"}, {30, "1"},
                                {11, "1"}, {21, "0"}, {31, "2"}}))),
            0);
  tag_DXF_DATA* c = core->currentModel->firstDXF;
  ASSERT_TRUE(c);
  // Colour 256 in the file is stored as pen 0, the value that leaves the colour to the layer.
  EXPECT_EQ(c->pen, 0);
  // The points were given z 1 and z 2. Both must read 5, so the elevation replaces a z instead of
  // being added to it, which would give 6 and 7.
  EXPECT_DOUBLE_EQ(Get_Vertex(c->vertexs, 0)->z, 5);
  EXPECT_DOUBLE_EQ(Get_Vertex(c->vertexs, 1)->z, 5);
}

// TRACE and SOLID list their corners in zigzag order, the third opposite the first along one side
// and the fourth opposite the second. The sign of y decides which way the outline turns, so one of
// the two signs needs its winding reversed to come out clockwise.
TEST_F(DxfTest, TraceAndSolidWindClockwiseFromAbove) {
  struct Case {
    const char* entity;
    double y;
  } cases[] = {{"TRACE", 1}, {"TRACE", -1}, {"SOLID", 1}, {"SOLID", -1}};
  for (const Case& k : cases) {
    const std::string y = std::to_string(k.y);
    // With y 1 the corners are (0,0), (1,0), (0,1), (1,1). Joined in the order given they would
    // cross like a bow tie; the outline takes the fourth corner before the third.
    ASSERT_EQ(Read(Entities(Dxf({{0, k.entity}, {8, "T"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "0"},
                                 {22, y}, {13, "1"}, {23, y}}))),
              0);
    tag_DXF_DATA* c = core->currentModel->firstDXF;
    ASSERT_TRUE(c && c->faceCount == 2);
    for (int f = 0; f < 2; ++f) {
      auto p = FacePoints(c, f);
      // This is the z part of the cross product of two sides leaving the first corner. The
      // triangle (0,0), (0,1), (1,1) gives 0 * 1 - 1 * 1 = -1, which is clockwise seen from above;
      // a triangle without area would give 0 and fail too.
      const double nz = (p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[1][1] - p[0][1]) * (p[2][0] - p[0][0]);
      EXPECT_LT(nz, 0) << k.entity << " y " << k.y << " face " << f;
    }
  }
}

TEST_F(DxfTest, PolygonMeshGridAndPolyfaceQuads) {
  // Group 70 of 16 makes the POLYLINE a polygon mesh, and 71 and 72 give its size, here 3 by 2.
  // The vertices follow with the second index running fastest.
  std::string mesh = Dxf({{0, "POLYLINE"}, {8, "M"}, {66, "1"}, {70, "16"}, {71, "3"}, {72, "2"}});
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j)
      mesh += Dxf({{0, "VERTEX"}, {8, "M"}, {10, std::to_string(j)}, {20, std::to_string(i)}, {30, "0"}, {70, "64"}});
  mesh += Dxf({{0, "SEQEND"}});
  std::string face = Dxf({{0, "POLYLINE"}, {8, "F"}, {66, "1"}, {70, "64"}, {71, "4"}, {72, "1"}});
  // The points are laid out row by row: (0,0), (1,0), (0,1), (1,1).
  for (int i = 0; i < 4; ++i)
    face += Dxf({{0, "VERTEX"}, {8, "F"}, {10, std::to_string(i % 2)}, {20, std::to_string(i / 2)}, {30, "0"},
                 {70, "192"}});
  // Corners count from one and go round the square as 1, 2, 4, 3, since the points themselves are
  // in row order. The minus on 3 marks an edge as hidden; the corner is still vertex 3 and the
  // quad still gets its 5 edges.
  face += Dxf({{0, "VERTEX"}, {8, "F"}, {70, "128"}, {71, "1"}, {72, "2"}, {73, "4"}, {74, "-3"}});
  face += Dxf({{0, "SEQEND"}});
  ASSERT_EQ(Read(Entities(mesh + face)), 0);
  // 3 x 2 grid: 6 vertices, 3 + 4 + 2 edges, 2 cells of two triangles; polyface: one quad whose
  // halves share their diagonal.
  std::vector<LayerSummary> want = {{"M", 1, 6, 9, 4}, {"F", 1, 4, 5, 2}};
  EXPECT_EQ(Layers(), want);

  // The header's elevation lifts a polyface only when all its vertices lie at z 0.
  for (const char* z : {"0", "2"}) {
    // The elevation of 5 stands in the header's group 30. The third point alone takes z from the
    // loop, so the second round has a single vertex off the plane, which is enough to switch the
    // lift off.
    std::string raised = Dxf({{0, "POLYLINE"}, {8, "F"}, {66, "1"}, {30, "5"}, {70, "64"}, {71, "3"}, {72, "1"}});
    for (int i = 0; i < 3; ++i)
      raised += Dxf({{0, "VERTEX"}, {8, "F"}, {10, std::to_string(i % 2)}, {20, std::to_string(i / 2)},
                     {30, i == 2 ? z : "0"}, {70, "192"}});
    raised += Dxf({{0, "VERTEX"}, {8, "F"}, {70, "128"}, {71, "1"}, {72, "2"}, {73, "3"}}) + Dxf({{0, "SEQEND"}});
    ASSERT_EQ(Read(Entities(raised)), 0);
    tag_DXF_DATA* c = core->currentModel->firstDXF;
    ASSERT_TRUE(c && c->vertexCount == 3);
    std::vector<double> zs;
    for (int i = 0; i < 3; ++i) zs.push_back(Get_Vertex(c->vertexs, i)->z);
    // Sorting takes the order of the vertices out of the comparison; what matters is 5, 5, 5
    // against 0, 0, 2.
    std::sort(zs.begin(), zs.end());
    EXPECT_EQ(zs, (z[0] == '0' ? std::vector<double>{5, 5, 5} : std::vector<double>{0, 0, 2})) << z;
  }
}

// The counts a polyface gives first only size its lists: wrong or missing
// ones, or a point after the faces, read as the right ones.
TEST_F(DxfTest, PolyfaceCountsGivenFirstDoNotChangeTheMesh) {
  // Builds one polyface of five points and two faces. A null `points` leaves out both counts, and
  // `pointLast` moves the fifth point behind the face records, so that both faces name a vertex
  // which has not yet been read.
  auto polyface = [](const char* points, bool pointLast) {
    std::string head = Dxf({{0, "POLYLINE"}, {8, "P"}, {66, "1"}, {70, "64"}});
    if (points) head += Dxf({{71, points}, {72, "2"}});
    std::string pts, last;
    for (int i = 0; i < 5; ++i) {
      const std::string p = Dxf({{0, "VERTEX"}, {8, "P"}, {10, std::to_string(i % 3)}, {20, std::to_string(i / 3)},
                                 {30, std::to_string(i * 0.5)}, {70, "192"}});
      (pointLast && i == 4 ? last : pts) += p;
    }
    // The quad 1, 2, 5, 4 and the triangle 2, 3, 5 both use point 5, the one that may come late.
    // Together they make three triangles.
    const std::string faces = Dxf({{0, "VERTEX"}, {8, "P"}, {70, "128"}, {71, "1"}, {72, "2"}, {73, "5"}, {74, "4"}}) +
                              Dxf({{0, "VERTEX"}, {8, "P"}, {70, "128"}, {71, "2"}, {72, "3"}, {73, "5"}});
    return Entities(head + pts + faces + last + Dxf({{0, "SEQEND"}}));
  };
  // Flattens the mesh into one list: three numbers for a vertex, then -1 and three corner indexes
  // for a face. Two lists are equal when the order of vertices and faces agrees as well. Without a
  // chunk the list is empty.
  auto mesh = [&]() {
    std::vector<double> out;
    tag_DXF_DATA* c = core->currentModel->firstDXF;
    if (!c) return out;
    for (int i = 0; i < c->vertexCount; ++i) {
      const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
      out.insert(out.end(), {v->x, v->y, v->z});
    }
    for (int i = 0; i < c->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      out.insert(out.end(), {-1.0, double(f->verts[0]), double(f->verts[1]), double(f->verts[2])});
    }
    return out;
  };
  ASSERT_EQ(Read(polyface("5", false)), 0);
  const std::vector<double> want = mesh();
  // Five vertices give 15 numbers and three triangles give 12, so 27 in all. This keeps the later
  // comparisons from passing on two empty meshes.
  ASSERT_EQ(want.size(), 5 * 3 + 3 * 4u);
  struct Case {
    const char* points;
    bool pointLast;
  } cases[] = {{nullptr, false}, {"3", false}, {"9", false}, {"5", true}, {"4", true}};
  // The counts are left out, too small, too large, right with a late point, and 4 with a late
  // point, where the count fits the points that precede the faces but not the total.
  for (const Case& k : cases) {
    ASSERT_EQ(Read(polyface(k.points, k.pointLast)), 0) << (k.points ? k.points : "none");
    EXPECT_EQ(mesh(), want) << (k.points ? k.points : "none") << " " << k.pointLast;
  }
}

// A polyface mesh's faces share the edge of a pair of corners as read; after
// the weld the chunk must be the one an edge per face side gives.
TEST_F(DxfTest, PolyfaceSharedEdgesWeldAsOnePerSide) {
  // Lists the whole chunk in order, with -1 ahead of an edge and -2 ahead of a face. The edge
  // indexes and quad fields are included, so the comparison also covers links that leave the
  // picture unchanged.
  auto arrays = [](tag_DXF_DATA* c) {
    std::vector<double> out;
    for (int i = 0; i < c->vertexCount; ++i) {
      const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
      out.insert(out.end(), {v->x, v->y, v->z});
    }
    for (int i = 0; i < c->edgeCount; ++i) {
      const tag_EDGE* e = Get_Edge(c->edges, i);
      out.insert(out.end(), {-1.0, double(e->startVertex), double(e->endVertex)});
    }
    for (int i = 0; i < c->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      out.insert(out.end(), {-2.0, double(f->verts[0]), double(f->verts[1]), double(f->verts[2]), double(f->edges[0]),
                             double(f->edges[1]), double(f->edges[2]), double(f->quadMate), double(f->quadPart)});
    }
    return out;
  };
  // Each face side its own edge, as the faces' corners give them.
  auto onePerSide = [&](tag_DXF_DATA* c) {
    // The old edges are freed while edgeCount still describes them; the new count is set before
    // Alloc_Edges, which takes no size in its call.
    core->Storage().Free_Edges(c);
    c->edgeCount = 3 * c->faceCount;
    core->Storage().Alloc_Edges(c);
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* f = Get_Connect(c->faces, i);
      for (int k = 0; k < 3; ++k) {
        // Side k of face i gets edge 3i + k, from corner k to the next, with the third side
        // closing back to the first corner. Face 2 thus owns edges 6, 7 and 8, and nothing is
        // shared before the weld.
        tag_EDGE* e = Get_Edge(c->edges, 3 * i + k);
        e->startVertex = f->verts[k];
        e->endVertex = f->verts[(k + 1) % 3];
        f->edges[k] = 3 * i + k;
      }
    }
  };
  auto polyface = [](const std::vector<std::array<double, 2>>& points,
                     const std::vector<std::array<int, 4>>& faces) {
    std::string s = Dxf({{0, "POLYLINE"}, {8, "P"}, {66, "1"}, {70, "64"}, {71, std::to_string(points.size())},
                         {72, std::to_string(faces.size())}});
    for (const auto& p : points)
      s += Dxf({{0, "VERTEX"}, {8, "P"}, {10, std::to_string(p[0])}, {20, std::to_string(p[1])}, {30, "0"},
                {70, "192"}});
    // A fourth corner of 0 makes the face a triangle. The zero coordinates in a face record are
    // not a point of the mesh.
    for (const auto& k : faces)
      s += Dxf({{0, "VERTEX"}, {8, "P"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "128"}, {71, std::to_string(k[0])},
                {72, std::to_string(k[1])}, {73, std::to_string(k[2])}, {74, std::to_string(k[3])}});
    return Entities(s + Dxf({{0, "SEQEND"}}));
  };
  // Two quads on a common side, a triangle over a pair the other way round,
  // a face repeated, one with two corners alike, a point on another's place
  // (merged by the weld) and a fan of 40 triangles round one corner, deeper
  // than the search for a pair reaches; the quads and the fan alone, points
  // all apart, whose repeated edges the weld must still find; and the two
  // quads alone, whose
  // edges it is told are distinct.
  std::vector<std::array<double, 2>> points = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 0}};
  // Corner numbers are one-based. Points 2 and 7 both lie at (1,0), so the last face here shares
  // side 3-6 with others by number, and further sides only once the weld has joined the two
  // points.
  std::vector<std::array<int, 4>> faces = {{1, 2, 5, 4}, {2, 3, 6, 5}, {5, 2, 4, 0}, {1, 2, 5, 4}, {3, 3, 6, 0},
                                           {7, 3, 6, 0}};
  for (int i = 0; i < 41; ++i) points.push_back({double(i), 5});
  // The added points carry numbers 8 to 48, and the fan joins 1 to each neighbouring pair, from
  // (8, 9) up to (47, 48). Every triangle of the fan has an edge at vertex 1, which is what makes
  // the search there so long.
  for (int i = 0; i < 40; ++i) faces.push_back({1, 8 + i, 9 + i, 0});
  // This is the fan's first triangle, 1, 8, 9, started from another corner, so its three edges
  // repeat ones read forty faces earlier.
  faces.push_back({9, 1, 8, 0});
  // Takes the two quads and everything from index 6 on, which leaves out the four awkward faces in
  // between.
  std::vector<std::array<int, 4>> quadsAndFan(faces.begin(), faces.begin() + 2);
  quadsAndFan.insert(quadsAndFan.end(), faces.begin() + 6, faces.end());
  std::vector<std::array<double, 2>> apart = points;
  // Point 7 moves away from (1,0) to a place no other point has, so the weld finds no points to
  // join in this case.
  apart[6] = {3, 3};
  struct Case {
    std::string text;
    int faces;
  };
  // The full set is three quads, three triangles and 41 fan faces: 6 + 3 + 41 = 50 triangles. The
  // face with two corners alike counts as well, as the read itself does not drop it.
  Case cases[] = {{polyface(points, faces), 3 * 2 + 3 + 41},
                  {polyface(apart, quadsAndFan), 4 + 41},
                  {polyface({points.begin(), points.begin() + 6}, {faces.begin(), faces.begin() + 2}), 4}};
  for (const Case& k : cases) {
    ASSERT_EQ(Read(k.text), 0);
    tag_DXF_DATA* c = core->currentModel->firstDXF;
    ASSERT_TRUE(c && c->faceCount == k.faces);
    // Fewer than three edges per face shows that the read did share edges. Two quads side by side
    // need 7 sides and 2 diagonals, 9 edges, where one per face side would be 12.
    EXPECT_LT(c->edgeCount, 3 * c->faceCount);
    // Every face side holds the edge joining its two corners.
    for (int i = 0; i < c->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      for (int j = 0; j < 3; ++j) {
        const tag_EDGE* e = Get_Edge(c->edges, f->edges[j]);
        const int a = f->verts[j], b = f->verts[(j + 1) % 3];
        // Two neighbouring faces run along their common side in opposite directions, so a shared
        // edge can match its corners either way round.
        EXPECT_TRUE((e->startVertex == a && e->endVertex == b) || (e->startVertex == b && e->endVertex == a)) << i;
      }
    }
    core->Geometry().Remove_Duplicates(c, 0, 1);
    const std::vector<double> shared = arrays(c);
    // The weld has changed the chunk, so the drawing is read again to give the second run the same
    // starting point.
    ASSERT_EQ(Read(k.text), 0);
    c = core->currentModel->firstDXF;
    ASSERT_TRUE(c);
    // The shared edges are exchanged for one per side before the weld, leaving the vertices and
    // corners as read. Both runs must then give the same arrays, down to the order of their
    // entries.
    onePerSide(c);
    core->Geometry().Remove_Duplicates(c, 0, 1);
    EXPECT_EQ(shared, arrays(c)) << k.faces;
  }
}

// The arrays of an entity merged into its partner go to the next entity of
// the same counts, cleared to the bytes fresh ones hold.
TEST_F(DxfTest, KeptEntityArraysComeBackCleared) {
  auto zero = [](const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    return std::all_of(b, b + n, [](unsigned char x) { return x == 0; });
  };
  tag_DXF_DATA a = {}, b = {}, t = {};
  ASSERT_TRUE(Dxf_Alloc(*core, &a, 4, 5, 2));
  // The block addresses are noted now because Dxf_Keep_Arrays takes the arrays away from `a`. They
  // are later compared by address alone to see whether the same memory has come back.
  const void* blocks[3] = {a.vertexs->block, a.edges->block, a.faces->block};
  // Filling the blocks with a nonzero byte makes leftovers visible: a block handed out again
  // without clearing would still hold 0x5a.
  std::memset(a.vertexs->block, 0x5a, 4 * sizeof(tag_FVECTOR));
  std::memset(a.edges->block, 0x5a, 5 * sizeof(tag_EDGE));
  std::memset(a.faces->block, 0x5a, 2 * sizeof(tag_CONNECT));
  Dxf_Keep_Arrays(&a);
  EXPECT_TRUE(!a.vertexs && !a.edges && !a.faces);
  // Other counts get arrays of their own; the kept ones wait.
  ASSERT_TRUE(Dxf_Alloc(*core, &t, 3, 3, 1));
  EXPECT_NE(t.vertexs->block, blocks[0]);
  ASSERT_TRUE(Dxf_Alloc(*core, &b, 4, 5, 2));
  // The same counts of 4, 5 and 2 must bring back the kept blocks, even though a request for 3, 3
  // and 1 came in between.
  EXPECT_EQ(b.vertexs->block, blocks[0]);
  EXPECT_EQ(b.edges->block, blocks[1]);
  EXPECT_EQ(b.faces->block, blocks[2]);
  EXPECT_TRUE(b.vertexSize == 4 && b.edgeSize == 5 && b.faceSize == 2);
  // Whole blocks are checked byte by byte, not field by field, so padding and seldom used fields
  // are covered too.
  EXPECT_TRUE(zero(b.vertexs->block, 4 * sizeof(tag_FVECTOR)));
  EXPECT_TRUE(zero(b.edges->block, 5 * sizeof(tag_EDGE)));
  EXPECT_TRUE(zero(b.faces->block, 2 * sizeof(tag_CONNECT)));
  // `a` has no arrays left at this point, while `b` and `t` own theirs. The kept store is emptied
  // separately afterwards.
  for (tag_DXF_DATA* c : {&a, &b, &t}) core->Storage().Clean_DXF_Data(c);
  Dxf_Free_Kept_Arrays(*core);
}

TEST_F(DxfTest, InsertTransformsArraysAndLayerZero) {
  // The block's base point is (1,1) and its one point lies at (2,1), one unit to the right of the
  // base. The point is on layer 0, so it takes the layer of the INSERT.
  const std::string blocks = "0\nSECTION\n2\nBLOCKS\n" +
                             Dxf({{0, "BLOCK"}, {8, "0"}, {2, "B"}, {70, "0"}, {10, "1"}, {20, "1"}, {30, "0"}}) +
                             Dxf({{0, "POINT"}, {8, "0"}, {10, "2"}, {20, "1"}, {30, "0"}}) + Dxf({{0, "ENDBLK"}}) +
                             "0\nENDSEC\n";
  // The INSERT writes the name as "b" although the block is called "B", so the lookup must ignore
  // case.
  const std::string ins = Dxf({{0, "INSERT"}, {8, "INS"}, {2, "b"}, {10, "10"}, {20, "0"}, {30, "0"}, {41, "2"},
                               {42, "2"}, {43, "2"}, {50, "90"}});
  ASSERT_EQ(Read(blocks + Entities(ins)), 0);
  tag_DXF_LAYER* l = LayerNamed("INS");
  ASSERT_TRUE(l);
  tag_DXF_DATA* c = nullptr;
  for (tag_DXF_DATA* d = core->currentModel->firstDXF; d; d = d->next)
    if (d->layer == l) c = d;
  ASSERT_TRUE(c && c->vertexCount == 1);
  tag_FVECTOR* p = Get_Vertex(c->vertexs, 0);
  // Taking off the base leaves (1,0), the scale of 2 makes it (2,0), the quarter turn (0,2), and
  // the insertion point (10,0) brings it to (10,2). Another order of these steps would put the
  // point elsewhere.
  EXPECT_NEAR(p->x, 10, 1e-9);
  EXPECT_NEAR(p->y, 2, 1e-9);
  // 3 columns x 2 rows, spacing 5 and 7: six copies.
  const std::string arr = Dxf({{0, "INSERT"}, {8, "ARR"}, {2, "B"}, {10, "0"}, {20, "0"}, {70, "3"}, {71, "2"},
                               {44, "5"}, {45, "7"}});
  ASSERT_EQ(Read(blocks + Entities(arr)), 0);
  int points = 0;
  // Vertices are summed over the whole list, so the result does not depend on how the copies were
  // merged into chunks.
  for (tag_DXF_DATA* d = core->currentModel->firstDXF; d; d = d->next) points += d->vertexCount;
  EXPECT_EQ(points, 6);
}

// Each hostile file ends with a message or a counted error, in bounded time.
TEST_F(DxfTest, HostileInputFailsCleanly) {
  auto block = [](const char* name, const std::string& inner) {
    return Dxf({{0, "BLOCK"}, {8, "0"}, {2, name}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}}) + inner +
           Dxf({{0, "ENDBLK"}});
  };
  // One number serves as both the column and the row count, so 65535 asks for 65535 x 65535
  // copies, over four thousand million.
  auto insert = [](const char* name, const char* cols = "1") {
    return Dxf({{0, "INSERT"}, {8, "0"}, {2, name}, {10, "0"}, {20, "0"}, {70, cols}, {71, cols}});
  };
  auto blocks = [](const std::string& b) { return "0\nSECTION\n2\nBLOCKS\n" + b + "0\nENDSEC\n"; };
  std::string chain;
  // Block K0 inserts K1 twice, K1 inserts K2 twice, and so on down to the point in K39. A short
  // file thus stands for 2 to the power 39 points, and no block contains itself.
  for (int i = 0; i < 40; ++i) {
    const std::string me = "K" + std::to_string(i), next = "K" + std::to_string(i + 1);
    chain += block(me.c_str(), i == 39 ? Dxf({{0, "POINT"}, {10, "0"}, {20, "0"}, {30, "0"}})
                                       : insert(next.c_str()) + insert(next.c_str()));
  }
  // The texts cover files cut off inside a group, a group code that is no number, an overlong
  // line, counts far beyond the records present, corner numbers out of range, blocks that insert
  // themselves directly or in a ring, and copies that multiply. The layer table placed after the
  // entities checks that order as well.
  const std::string cases[] = {
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n8",
      "0\nSECTION\n2\nENTITIES\n0\nLINE\nx\n8\n0\nENDSEC\n",
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n1\n" + std::string(40000, 'x') + "\n0\nENDSEC\n",
      Entities(Dxf({{0, "POLYLINE"}, {70, "16"}, {71, "65535"}, {72, "65535"}, {0, "VERTEX"}, {10, "1"},
                    {0, "SEQEND"}})),
      Entities(Dxf({{0, "LWPOLYLINE"}, {90, "2000000000"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}, {10, "1"},
                    {20, "1"}})),
      Entities(Dxf({{0, "POLYLINE"}, {70, "64"}, {0, "VERTEX"}, {70, "192"}, {0, "VERTEX"}, {70, "128"},
                    {71, "2000000000"}, {72, "-2147483648"}, {73, "1"}, {0, "SEQEND"}})),
      Entities(Dxf({{0, "SPLINE"}, {72, "2"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {40, "1"}, {72, "9"}})),
      blocks(block("A", insert("B")) + block("B", insert("A"))) + Entities(insert("A")),
      blocks(block("A", insert("A"))) + Entities(insert("A")),
      blocks(chain) + Entities(insert("K0")),
      blocks(block("P", Dxf({{0, "POINT"}, {10, "0"}, {20, "0"}}))) + Entities(insert("P", "65535")),
      blocks(Dxf({{0, "LINE"}, {10, "0"}, {11, "1"}}) + block("Q", "")) + Entities(Line("0")),
      Entities(Line("L")) + "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nL\n70\n0\n0\nENDTAB\n0\nENDSEC\n",
      "AutoCAD Binary DXF\r\n\x1a" + std::string(100, '\0'),
  };
  for (const std::string& text : cases) {
    // The scope is opened inside the loop, so one text's use of the budget of 64 << 20 =
    // 67,108,864 does not carry over to the next.
    TReadBudgetScope budget(int64_t(64) << 20);
    // The returned count is left aside here, since what is compared is the model the read leaves
    // behind, whole or partial.
    Read(text);
    // The model stays consistent: every chunk has a layer.
    for (tag_DXF_DATA* d = core->currentModel->firstDXF; d; d = d->next) EXPECT_TRUE(d->layer) << text.substr(0, 200);
  }
}

// Blocks that insert blocks ten times, seven deep, would make 10^7 faces: the
// copies all blocks will make are weighed before the first is made, and the
// drawing is refused at once. Two levels (100 faces) are read.
TEST_F(DxfTest, NestedInsertsAreWeighedBeforeTheFirstCopy) {
  auto nested = [](int levels) {
    std::string blocks = Dxf({{0, "BLOCK"}, {8, "0"}, {2, "B0"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}}) +
                         Face3("0", true) + Dxf({{0, "ENDBLK"}});
    // Level k holds ten copies of level k - 1, side by side at x 0 to 9, so `levels` inserts deep
    // the one quad of B0 appears 10 to that power times.
    for (int k = 1; k <= levels; ++k) {
      blocks += Dxf({{0, "BLOCK"}, {8, "0"}, {2, "B" + std::to_string(k)}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}});
      for (int i = 0; i < 10; ++i)
        blocks += Dxf({{0, "INSERT"}, {8, "0"}, {2, "B" + std::to_string(k - 1)}, {10, std::to_string(i)}, {20, "0"}});
      blocks += Dxf({{0, "ENDBLK"}});
    }
    return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n" +
           Entities(Dxf({{0, "INSERT"}, {8, "0"}, {2, "B" + std::to_string(levels)}, {10, "0"}, {20, "0"}}));
  };
  {
    // The braces end this budget before the second read opens its own.
    TReadBudgetScope budget(int64_t(64) << 20);
    EXPECT_NE(Read(nested(7)), 0);
  }
  // The text of the message is checked as well as the error count, so that a refusal for some
  // other reason does not pass as the weighing at work.
  EXPECT_NE(std::string(core->quietMessage).find("would need"), std::string::npos) << core->quietMessage;
  {
    TReadBudgetScope budget(int64_t(64) << 20);
    ASSERT_EQ(Read(nested(2)), 0);
  }
  int faces = 0;
  for (tag_DXF_DATA* d = core->currentModel->firstDXF; d; d = d->next) faces += d->faceCount;
  EXPECT_EQ(faces, 200);  // each quadrilateral is two triangles
}

TEST_F(DxfTest, PointCloudPassesCountThenStore) {
  const std::string text = Entities(Dxf({{0, "POINT"}, {8, "C"}, {10, "1"}, {20, "2"}, {30, "3"}}) +
                                    Dxf({{0, "POINT"}, {8, "C"}, {10, "4"}, {20, "5"}, {30, "6"}}));
  // The pass field is set before Read, which clears the work area first; the setting has to
  // outlast that clearing for the read to see it.
  tag_OBJECT_DATA* m = core->currentModel;
  m->dxfPointCloudPass = 1;
  m->dxfPointTotal = 0;
  ASSERT_EQ(Read(text), 0);
  // One call to Read runs both passes: the total shows that the points were counted, and the array
  // that they were then stored.
  EXPECT_EQ(m->dxfPointTotal, 2);
  ASSERT_TRUE(m->dxfPointArray);
  EXPECT_DOUBLE_EQ(Get_Vertex(m->dxfPointArray, 1)->z, 6);
  // The test releases the array and clears the pointer and the mode, so that a later read neither
  // meets old points nor runs as a point cloud read.
  core->Storage().Free_Vertex_Array(m->dxfPointArray);
  m->dxfPointArray = nullptr;
  m->dxfPointCloudPass = 0;
}

TEST_F(DxfTest, CorpusFilesRead) {
  struct Case {
    std::string file;
    int faces;  // -1: only a clean read
  } cases[] = {
      {"public-samples/dxf/3dface_r2018.dxf", -1},
      {"public-samples/dxf/AC1003_LINE_Example.dxf", -1},
      {"public-samples/dxf/images_r2000_crlf.dxf", -1},
      {"public-samples/dxf/uncommon_r2018.dxf", -1},
      {"assimp-test-models/DXF/lineTest.dxf", -1},
      {"assimp-test-models/DXF/points.dxf", -1},
  };
  for (const Case& c : cases) {
    std::string totals, error;
    CORPUS_PATH_OR_SKIP(in, c.file);
    // The corpus files go through the whole conversion, not just the reader. The error text is
    // printed with a result other than 0.
    const int rc = Vexa_Convert(*core, in.c_str(), "-", 12, &totals, &error);
    EXPECT_EQ(rc, 0) << c.file << ": " << error;
  }
}

// Figures from an independent count (scripts/check/dxf_counts.py): the
// entities of ENTITIES as the reader builds them, before the after-read steps.
TEST_F(DxfTest, CorpusTotalsMatchAnIndependentCount) {
  struct Case {
    std::string file;
    int faces, lineEdges;  // 3DFACE: triangles + 2 x quads; LINE: one edge each
  } cases[] = {
      // Also five closed four-corner LWPOLYLINEs of width 0 (group 43): their
      // strips have no area, so each stays as its four sides.
      {"public-samples/dxf/3dface_r2018.dxf", 8 + 2 * 36, 5 * 4},
      {"assimp-test-models/DXF/lineTest.dxf", 1 + 2 * 1, 1},
      {"assimp-test-models/DXF/lineTest", 1 + 2 * 1, 1},
  };
  for (const Case& c : cases) {
    // Read would write its argument out as a file, so for a file already on disk its preparations
    // are repeated here by hand.
    core->Storage().Free_All_Blocks();
    Clear();
    core->errorCount = 0;
    CORPUS_PATH_OR_SKIP(in, c.file);
    rwdxf->Read_DXF_File(in.c_str());
    ASSERT_EQ(core->errorCount, 0) << c.file;
    int faces = 0, lineEdges = 0;
    for (tag_DXF_DATA* d = core->currentModel->firstDXF; d; d = d->next) {
      faces += d->faceCount;
      // Chunks with faces have edges too, the sides and diagonals of their triangles. Counting
      // them would spoil the figure for LINE entities, so they are passed over.
      if (!d->faces) lineEdges += d->edgeCount;
    }
    EXPECT_EQ(faces, c.faces) << c.file;
    // A negative figure leaves the line edges uncompared for that file.
    if (c.lineEdges >= 0) {
      EXPECT_EQ(lineEdges, c.lineEdges) << c.file;
    }
  }
}

TEST_F(DxfTest, DxfToDxfKeepsEveryEntityAndConvertsToAnOrdinaryRead) {
  const std::string blocks = "0\nSECTION\n2\nBLOCKS\n" +
                             Dxf({{0, "BLOCK"}, {8, "0"}, {2, "B"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}}) +
                             Face3("0", true) + Dxf({{0, "ENDBLK"}}) + "0\nENDSEC\n";
  std::string poly = Dxf({{0, "POLYLINE"}, {8, "P"}, {66, "1"}, {70, "1"}});
  for (int i = 0; i < 3; ++i)
    poly += Dxf({{0, "VERTEX"}, {8, "P"}, {10, std::to_string(i)}, {20, std::to_string(i * i)}, {30, "0"}});
  poly += Dxf({{0, "SEQEND"}});
  const std::string text =
      blocks + Entities(Line("A") + Face3("A", true) + Face3("T", false) + poly +
                        Dxf({{0, "INSERT"}, {8, "I"}, {2, "B"}, {10, "5"}, {20, "0"}, {30, "0"}}) +
                        Dxf({{0, "CIRCLE"}, {8, "C"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "2"}}));
  // Sums vertices, edges and faces over the list, so the two ways of reading may split the drawing
  // into chunks differently and still agree.
  auto totals = [&] {
    std::vector<int> t(3);
    for (tag_DXF_DATA* d = core->currentModel->firstDXF; d; d = d->next)
      t[0] += d->vertexCount, t[1] += d->edgeCount, t[2] += d->faceCount;
    return t;
  };
  ASSERT_EQ(Read(text), 0);
  // The ordinary totals are stored before the next Read throws the chunks away.
  const std::vector<int> ordinary = totals();
  tag_OBJECT_DATA* m = core->currentModel;
  m->dxfToDxfMode = 1;
  ASSERT_EQ(Read(text), 0);
  int kept = 0, built = 0;
  for (tag_DXF_DATA* d = m->firstDXF; d; d = d->next) {
    // A kept entity is a chunk with dxfSpecials set and no vertices of its own.
    kept += d->dxfSpecials != nullptr;
    built += d->vertexCount;
  }
  // The six are the line, the quad, the triangle, the polyline, the INSERT and the circle. The
  // quad inside the block is not an entity of the drawing and does not count.
  EXPECT_EQ(kept, 6);
  EXPECT_EQ(built, 0);
  // The conversion builds the geometry from the kept entities and also ends the mode. The totals
  // afterwards must equal those of the ordinary read, including the block's quad that the INSERT
  // brings in.
  core->Model().Convert_Special_DXF();
  EXPECT_EQ(m->dxfToDxfMode, 0);
  EXPECT_EQ(totals(), ordinary);
}

// When a layer's chunks differ in colour, they move to layers named after the colour, such as
// WALL_005, and their own pen goes to 0. The old layer stays, empty. When the chunks agree,
// nothing moves and the layer takes their colour: two lines of colour 5 turn WALL from 7 to 5.
TEST_F(DxfTest, LayersDivideByChunkColour) {
  auto table = [](const std::vector<std::pair<std::string, int>>& layers) {
    std::string s = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n";
    for (const auto& l : layers) s += Dxf({{0, "LAYER"}, {2, l.first}, {70, "0"}, {62, std::to_string(l.second)}});
    return s + "0\nENDTAB\n0\nENDSEC\n";
  };
  auto line = [](const std::string& layer, int pen) {
    std::string s = Dxf({{0, "LINE"}, {8, layer}});
    // Pen 0 writes no group 62 at all, which leaves the line in its layer's colour.
    if (pen) s += Dxf({{62, std::to_string(pen)}});
    return s + Dxf({{10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"}});
  };
  // Per layer: colour, chunks and the colour number of its first chunk.
  struct Want {
    std::string name;
    int colour, chunks, pen;
  };
  // A name of 78 characters has no room for a suffix of four. It is cut to 75, so that "_001"
  // brings it to 79, and both colour layers must still get different names.
  const std::string longName(78, 'N');
  struct Case {
    std::string text;
    std::vector<Want> want;
  } cases[] = {
      {table({{"WALL", 7}}) + Entities(line("WALL", 1) + line("WALL", 5)),
       {{"WALL", 7, 0, 0}, {"WALL_001", 1, 1, 0}, {"WALL_005", 5, 1, 0}}},
      // Colour-0 chunks take the layer's colour, and move with it: no colour layer is left empty.
      {table({{"WALL", 7}}) + Entities(line("WALL", 0) + line("WALL", 3)),
       {{"WALL", 7, 0, 0}, {"WALL_003", 3, 1, 0}, {"WALL_007", 7, 1, 0}}},
      {table({{"WALL", 7}}) + Entities(line("WALL", 0) + line("WALL", 7) + line("WALL", 2)),
       {{"WALL", 7, 0, 0}, {"WALL_002", 2, 1, 0}, {"WALL_007", 7, 2, 0}}},
      {table({{"WALL", 7}}) + Entities(line("WALL", 5) + line("WALL", 5)), {{"WALL", 5, 1, 0}}},
      {table({{"WALL", 7}}) + Entities(line("WALL", 0)), {{"WALL", 7, 1, 0}}},
      // An existing layer of the new name receives the chunks and the colour.
      {table({{"WALL", 7}, {"WALL_003", 9}}) + Entities(line("WALL", 3) + line("WALL", 4)),
       {{"WALL", 7, 0, 0}, {"WALL_003", 3, 1, 0}, {"WALL_004", 4, 1, 0}}},
      {Entities(line(longName, 1) + line(longName, 2)),
       {{longName, 7, 0, 0}, {std::string(75, 'N') + "_001", 1, 1, 0}, {std::string(75, 'N') + "_002", 2, 1, 0}}},
  };
  for (const Case& k : cases) {
    ASSERT_EQ(Read(k.text), 0) << k.text;
    std::vector<Want> got;
    for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) {
      // A pen of -1 means that no chunk of this layer has been met yet.
      Want w{l->name, l->origLD.colorNumber, 0, -1};
      for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next)
        if (c->layer == l && w.chunks++ == 0) w.pen = c->pen;
      // A layer without chunks is reported with pen 0, the value its row in the table has.
      if (w.pen < 0) w.pen = 0;
      got.push_back(w);
    }
    // The counts must match before the loop below may use one index for both lists.
    ASSERT_EQ(got.size(), k.want.size()) << k.text;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].name, k.want[i].name);
      EXPECT_EQ(got[i].colour, k.want[i].colour) << got[i].name;
      EXPECT_EQ(got[i].chunks, k.want[i].chunks) << got[i].name;
      EXPECT_EQ(got[i].pen, k.want[i].pen) << got[i].name;
    }
  }
  // A layer that is off gives layers that are off.
  ASSERT_EQ(Read("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n" +
                 Dxf({{0, "LAYER"}, {2, "OFF"}, {70, "0"}, {62, "-7"}}) + "0\nENDTAB\n0\nENDSEC\n" +
                 Entities(line("OFF", 1) + line("OFF", 2))),
            0);
  int off = 0;
  for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) off += l->offMark;
  // A negative colour number in the layer table means the layer is off. The three are OFF itself,
  // now empty, and its two colour layers; had the new ones been left on, the sum would be 1.
  EXPECT_EQ(off, 3);
}

namespace {
std::string Lw(const std::vector<std::pair<int, std::string>>& head, const std::vector<std::array<double, 3>>& pts,
               const std::vector<std::pair<int, std::string>>& tail = {}) {
  // Group 90 is taken from the number of points, so the count in these texts is right. The groups
  // in `head`, such as flags, width and thickness, come before the first point, and a bulge
  // follows the point it belongs to.
  std::string s = Dxf({{0, "LWPOLYLINE"}, {8, "P"}, {90, std::to_string(pts.size())}}) + Dxf(head);
  for (const auto& p : pts) {
    s += Dxf({{10, std::to_string(p[0])}, {20, std::to_string(p[1])}});
    if (p[2] != 0) s += Dxf({{42, std::to_string(p[2])}});
  }
  return Entities(s + Dxf(tail));
}
// A POLYLINE whose VERTEX records carry (x, y, bulge, group 70).
std::string Pl(const std::vector<std::pair<int, std::string>>& head, const std::vector<std::array<double, 4>>& pts) {
  std::string s = Dxf({{0, "POLYLINE"}, {8, "P"}, {66, "1"}}) + Dxf(head);
  for (const auto& p : pts)
    s += Dxf({{0, "VERTEX"}, {8, "P"}, {10, std::to_string(p[0])}, {20, std::to_string(p[1])}, {30, "0"},
              {42, std::to_string(p[2])}, {70, std::to_string(int(p[3]))}});
  return Entities(s + Dxf({{0, "SEQEND"}}));
}
// Signed volume by the counter-clockwise rule.
double Volume(tag_DXF_DATA* c) {
  double vol = 0;
  for (int f = 0; f < c->faceCount; ++f) {
    const tag_CONNECT* k = Get_Connect(c->faces, f);
    const tag_FVECTOR *a = Get_Vertex(c->vertexs, k->verts[0]), *b = Get_Vertex(c->vertexs, k->verts[1]),
                      *d = Get_Vertex(c->vertexs, k->verts[2]);
    // This is a sixth of a · (b × d), the signed volume of the tetrahedron between the face and
    // the origin. Over a closed mesh the parts outside cancel, so the sum does not depend on where
    // the solid stands. Faces counter-clockwise seen from outside give a positive sum.
    vol += (a->x * (b->y * d->z - b->z * d->y) - a->y * (b->x * d->z - b->z * d->x) +
            a->z * (b->x * d->y - b->y * d->x)) / 6;
  }
  return vol;
}
}  // namespace

TEST_F(DxfTest, PolylineChainsWallsStripsAndTubes) {
  const auto open3 = std::vector<std::array<double, 3>>{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  // Rows 3, 8 and 9 are read again by index after the loop, so a new row belongs at the end of the
  // list. A count of -1 is not compared. As an example, the wall has four sides: 8 vertices, 16
  // edges from two rings, four uprights and four diagonals, and 8 triangles.
  struct Case {
    const char* what;
    std::string text;
    int vertices, edges, faces;
  } cases[] = {
      {"open chain", Lw({{70, "0"}}, open3), 3, 2, 0},
      {"closed chain", Lw({{70, "1"}}, open3), 3, 3, 0},
      {"closing repeat dropped", Lw({{70, "1"}}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}), 4, 4, 0},
      {"half-turn bulge", Lw({{70, "0"}}, {{0, 0, 1}, {2, 0, 0}}), 17, 16, 0},
      {"bulge on the open end dropped", Lw({{70, "0"}}, {{0, 0, 0}, {2, 0, 1}}), 2, 1, 0},
      {"whole circle", Pl({{70, "33"}}, {{0, 0, 1, 0}, {2, 0, 1, 0}}), 32, 32, 0},
      {"frame point dropped, 48 kept", Pl({{70, "0"}}, {{0, 0, 0, 0}, {5, 5, 0, 16}, {1, 0, 0, 48}, {1, 1, 0, 0}}), 3,
       2, 0},
      {"wall", Lw({{70, "1"}, {39, "5"}}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), 8, 16, 8},
      {"strip welded at the mitre", Lw({{70, "0"}, {43, "2"}}, open3), 6, -1, -1},
      {"tube", Lw({{70, "0"}, {43, "2"}, {39, "3"}}, {{0, 0, 0}, {10, 0, 0}}), 8, 18, 12},
  };
  for (const Case& k : cases) {
    ASSERT_EQ(Read(k.text), 0) << k.what;
    tag_DXF_DATA* c = core->currentModel->firstDXF;
    ASSERT_TRUE(c) << k.what;
    EXPECT_FALSE(c->next) << k.what;
    EXPECT_EQ(c->vertexCount, k.vertices) << k.what;
    if (k.edges >= 0) {
      EXPECT_EQ(c->edgeCount, k.edges) << k.what;
    }
    if (k.faces >= 0) {
      EXPECT_EQ(c->faceCount, k.faces) << k.what;
    }
  }
  // The half-turn from (0,0) to (2,0) runs below its centre (1,0).
  ASSERT_EQ(Read(cases[3].text), 0);
  // A bulge is the tangent of a quarter of the arc's angle, so 1 means a half turn. It gives 16
  // steps and 17 points, of which number 8 is the middle one.
  const tag_FVECTOR* mid = Get_Vertex(core->currentModel->firstDXF->vertexs, 8);
  EXPECT_NEAR(mid->x, 1, 1e-9);
  EXPECT_NEAR(mid->y, -1, 1e-9);
  // The right-angle joint meets at the offset corners; strips face down.
  ASSERT_EQ(Read(cases[8].text), 0);
  tag_DXF_DATA* strip = core->currentModel->firstDXF;
  // The path turns left at (10,0) with half a width of 1 to either side, so the mitre corners are
  // (11,-1) on the outside and (9,1) on the inside. A count of 2 means each is there once;
  // unwelded pieces would give 4.
  int corners = 0;
  for (int i = 0; i < strip->vertexCount; ++i) {
    const tag_FVECTOR* p = Get_Vertex(strip->vertexs, i);
    corners += (std::fabs(p->x - 11) < 1e-9 && std::fabs(p->y + 1) < 1e-9) ||
               (std::fabs(p->x - 9) < 1e-9 && std::fabs(p->y - 1) < 1e-9);
  }
  EXPECT_EQ(corners, 2);
  for (int f = 0; f < strip->faceCount; ++f) {
    auto p = FacePoints(strip, f);
    const double nz = (p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[1][1] - p[0][1]) * (p[2][0] - p[0][0]);
    // The small tolerance accepts a face with no area but not one that faces up.
    EXPECT_LE(nz, 1e-9) << "strip face " << f;
  }
  // The tube is a closed box 10 x 2 x 3, every face wound the same way.
  ASSERT_EQ(Read(cases[9].text), 0);
  // The minus comes from faces wound clockwise seen from outside. One face turned the other way
  // would change the sum, so the value checks both size and winding.
  EXPECT_NEAR(Volume(core->currentModel->firstDXF), -60, 1e-6);
}

TEST_F(DxfTest, PolylineExtrusionOutlineMarks) {
  tag_OBJECT_DATA* m = core->currentModel;
  const auto square = std::vector<std::array<double, 3>>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // Forced closing belongs to reads for the extrusion modeller.
  m->dxfExtrude = m->dxfClosePolyline = 1;
  ASSERT_EQ(Read(Lw({{70, "0"}}, square)), 0);
  EXPECT_EQ(m->firstDXF->entityType, kDxfExtrudeOutline);
  // The polyline is not flagged closed and would have 3 edges; the fourth is the closing side
  // added by dxfClosePolyline.
  EXPECT_EQ(m->firstDXF->edgeCount, 4);
  // A wide polyline is a strip of faces: read for extrusion it goes with the other 3D data.
  ASSERT_EQ(Read(Lw({{70, "0"}, {43, "1"}}, square)), 0);
  EXPECT_EQ(m->firstDXF, nullptr);
  // Two points make no outline: the mark is taken back.
  ASSERT_EQ(Read(Lw({{70, "1"}}, {{0, 0, 0}, {1, 0, 0}})), 0);
  // A closed flag does not help a polyline of two points, which encloses nothing.
  EXPECT_NE(m->firstDXF->entityType, kDxfExtrudeOutline);
  m->dxfExtrude = m->dxfClosePolyline = 0;
}

TEST_F(DxfTest, CircleArcAndEllipsePointsFromTheArcTable) {
  auto arc = [](const char* from, const char* to) {
    return Entities(Dxf({{0, "ARC"}, {8, "C"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "1"}, {50, from}, {51, to}}));
  };
  auto circle = [](const char* thickness) {
    return Entities(Dxf({{0, "CIRCLE"}, {8, "C"}, {39, thickness}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "1"}}));
  };
  struct Case {
    std::string text;
    int vertices, edges, faces;
  } cases[] = {
      {circle("0"), 32, 32, 0},     {arc("0", "90"), 9, 8, 0},     {arc("0", "45"), 5, 4, 0},
      {arc("0", "46"), 9, 8, 0},    {arc("30", "10"), 33, 32, 0},  {circle("5"), 64, 128, 64},
      {Entities(Dxf({{0, "ELLIPSE"}, {8, "C"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "2"}, {21, "0"}, {31, "0"},
                     {40, "0.5"}, {41, "0"}, {42, "3.14159265358979"}})),
       17, 16, 0},
  };
  // The full circle has 32 steps here, and the arc counts fit a share of these rounded up to a
  // multiple of 4. An arc of 45 degrees is exactly 4 steps, 46 degrees is 4.09 and gives 8, and
  // 340 degrees is 30.2 and gives 32. An open arc has one point more than it has steps.
  for (const Case& k : cases) {
    ASSERT_EQ(Read(k.text), 0) << k.text;
    std::vector<LayerSummary> want = {{"C", 1, k.vertices, k.edges, k.faces}};
    EXPECT_EQ(Layers(), want) << k.text;
  }
  // A table row of 2 still gives an arc of 4 points.
  const int saved = core->arcSegments[0][0];
  core->arcSegments[0][0] = 2;
  ASSERT_EQ(Read(arc("0", "30")), 0);
  EXPECT_EQ(core->currentModel->firstDXF->vertexCount, 4);
  // A huge stored row (an untested preferences file) is capped for the arc and kept as stored.
  core->arcSegments[0][0] = INT_MAX;
  ASSERT_EQ(Read(arc("0", "30")), 0);
  // The cap is 4096 steps, hence 4097 points on the open arc.
  EXPECT_EQ(core->currentModel->firstDXF->vertexCount, 4097);
  EXPECT_EQ(core->arcSegments[0][0], INT_MAX);
  // The table belongs to the core and is not reset by Read, so the saved row has to be put back
  // before the next circle.
  core->arcSegments[0][0] = saved;
  // A negative thickness hangs the band below: the first ring is the lower one.
  ASSERT_EQ(Read(circle("-5")), 0);
  EXPECT_DOUBLE_EQ(Get_Vertex(core->currentModel->firstDXF->vertexs, 0)->z, -5);
  EXPECT_DOUBLE_EQ(Get_Vertex(core->currentModel->firstDXF->vertexs, 32)->z, 0);
}

TEST_F(DxfTest, DxfToDxfKeepsHeaderValuesLineTypesAndStyles) {
  // The odd entries have a purpose: a trailing blank that must survive, a lower-case name that
  // must not replace the first value, a third coordinate on a 2D point, a 999 comment between name
  // and value, blanks before a number, and $CECOLOR with a group other than its own.
  const std::string header =
      "0\nSECTION\n2\nHEADER\n" +
      Dxf({{9, "$ACADVER"}, {1, "AC1015 "}, {9, "$acadver"}, {1, "lower"}, {9, "$EXTMIN"}, {10, "1.5"}, {20, "-2"},
           {30, "3e2"}, {9, "$LIMMIN"}, {10, "1"}, {20, "2"}, {30, "3"}, {9, "$INSUNITS"}, {999, "note"},
           {70, "  4"}, {9, "$CECOLOR"}, {70, "5"}, {9, "$ANGBASE"}, {50, "90"}}) +
      "0\nENDSEC\n";
  // DASHED announces 2 elements but lists 3, and HUGE announces a thousand million and lists one.
  // The layer table comes after the line types, so that layer L can find DASHED by name.
  const std::string tables =
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n70\n1\n" +
      Dxf({{0, "LTYPE"}, {2, "DASHED"}, {3, "__ __"}, {72, "65"}, {73, "2"}, {40, "0.75"}, {49, "0.5"}, {49, "-0.25"},
           {49, "9"}}) +
      Dxf({{0, "LTYPE"}, {2, "HUGE"}, {73, "1000000000"}, {49, "1"}}) +
      "0\nENDTAB\n0\nTABLE\n2\nSTYLE\n" +
      Dxf({{0, "STYLE"}, {2, "NOTES"}, {3, "txt"}, {40, "2.5"}, {41, "0.8"}, {50, "15"}, {71, "2"}}) +
      "0\nENDTAB\n0\nTABLE\n2\nLAYER\n" + Dxf({{0, "LAYER"}, {2, "L"}, {6, "DASHED"}, {62, "3"}}) +
      "0\nENDTAB\n0\nENDSEC\n";
  const std::string text = header + tables + Entities(Line("L"));
  tag_OBJECT_DATA* m = core->currentModel;
  auto value = [&](const char* name) {
    // The record starts with "x" and nines, so a getter that leaves a field untouched shows up. A
    // name that is not in the table also returns this filler.
    tag_DXF_HEADER_ATTRIBUTE a{"x", 9, 9, {9, 9, 9}};
    for (int i = 1; i < kDxfHeaderRows; ++i)
      if (std::string(rwdxf->headerNames[i]) == name) rwdxf->Get_DXF_Header_Value(&rwdxf->header, i, &a);
    return a;
  };
  auto selected = [&](const char* name) {
    for (int i = 0; i < kDxfHeaderRows; ++i)
      if (std::string(rwdxf->headerNames[i]) == name) return rwdxf->headerSelect[i];
    return -1;
  };
  // An ordinary read passes over the header and keeps no line types.
  ASSERT_EQ(Read(text), 0);
  EXPECT_STREQ(value("$ACADVER").text.c_str(), "");
  EXPECT_EQ(selected("$ACADVER"), 0);
  EXPECT_FALSE(m->firstLineType);
  m->dxfToDxfMode = 1;
  ASSERT_EQ(Read(text), 0);
  EXPECT_STREQ(value("$ACADVER").text.c_str(), "AC1015 ");
  // A text row must give 0 for the number, not the filler 9.
  EXPECT_EQ(value("$ACADVER").value, 0);
  EXPECT_EQ(selected("$ACADVER"), 1);
  const auto ext = value("$EXTMIN"), lim = value("$LIMMIN");
  EXPECT_EQ(std::vector<double>(ext.xyz, ext.xyz + 3), (std::vector<double>{1.5, -2, 300}));
  // $LIMMIN is a 2D point, so the 3 from the file is dropped and z reads 0.
  EXPECT_EQ(std::vector<double>(lim.xyz, lim.xyz + 3), (std::vector<double>{1, 2, 0}));
  EXPECT_EQ(value("$INSUNITS").value, 4);
  // The value came under group 70, which is not the group of $CECOLOR, and is not taken. The row
  // is selected all the same, because the name was in the file.
  EXPECT_EQ(value("$CECOLOR").value, 0);
  EXPECT_EQ(selected("$CECOLOR"), 1);
  EXPECT_EQ(value("$ANGBASE").real, 90);
  // Values set through the value record land in the field of the row's kind.
  tag_DXF_HEADER_ATTRIBUTE a{"text", 5, 7, {1, 2, 3}};
  rwdxf->Set_DXF_Header_Value(&rwdxf->header, 125, &a);  // $LIMMIN, a 2D point
  EXPECT_EQ(value("$LIMMIN").xyz[2], 0);
  EXPECT_EQ(value("$LIMMIN").xyz[1], 2);
  rwdxf->Get_DXF_Header_Value(&rwdxf->header, 238, &a);
  EXPECT_STREQ(a.text.c_str(), "text");
  ASSERT_TRUE(m->firstLineType);
  const tag_DXF_LTYPE* dashed = m->firstLineType;
  EXPECT_STREQ(dashed->name, "DASHED");
  EXPECT_STREQ(dashed->description, "__ __");
  // The announced count sets the limit: the third element, 9, is left out.
  ASSERT_EQ(dashed->elementCount, 2);
  EXPECT_EQ(dashed->elements[1], -0.25);
  EXPECT_EQ(dashed->alignment, 65);
  ASSERT_TRUE(dashed->next);
  EXPECT_EQ(dashed->next->elementCount, 0);  // a count the file cannot hold
  ASSERT_TRUE(m->firstStyle);
  EXPECT_STREQ(m->firstStyle->name, "NOTES");
  EXPECT_STREQ(m->firstStyle->fontFile, "txt");
  EXPECT_EQ(m->firstStyle->widthFactor, 0.8);
  EXPECT_EQ(m->firstStyle->generationFlags, 2);
  tag_DXF_LAYER* l = m->firstLayer;
  ASSERT_TRUE(l);
  // The layer refers to the very entry in the model's list, not to a copy, so the pointers are
  // compared.
  EXPECT_EQ(l->lineType, dashed);
  // Clearing empties the values and keeps the selection.
  rwdxf->Clear_DXF_Header_Table();
  EXPECT_STREQ(value("$ACADVER").text.c_str(), "");
  EXPECT_EQ(selected("$ACADVER"), 1);
  m->dxfToDxfMode = 0;
  // The line types and styles are freed by the test along with ending the mode, which leaves the
  // model as an ordinary read expects it.
  core->Storage().Free_DXF_LType();
  core->Storage().Free_DXF_Style();
}

TEST_F(DxfTest, AFailedReadUnderAddKeepsTheEarlierLayers) {
  ASSERT_EQ(Read(Entities(Line("A") + Face3("B", true))), 0);
  const std::vector<LayerSummary> before = Layers();
  // A file number above the first makes the read add to the model. Read cannot be used from here
  // on, as it would clear the layers that are to be kept.
  core->currentModel->fileNumber = 2;
  // Both texts put their bad entity on a layer that already exists, A and then B, so anything left
  // over from the failed read would show in that layer's counts.
  const std::string bad[] = {
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n1\n" + std::string(40000, 'x') + "\n0\nENDSEC\n",
      Entities(Dxf({{0, "LWPOLYLINE"}, {8, "B"}, {90, "2000000000"}, {10, "0"}, {20, "0"}})),
  };
  for (const std::string& text : bad) {
    core->errorCount = 0;
    rwdxf->Read_DXF_File(Write("bad.dxf", text).c_str());
    EXPECT_NE(core->errorCount, 0) << text.substr(0, 60);
    std::vector<LayerSummary> after = Layers();
    // The failed read may leave further layers behind the earlier ones, and these are cut off.
    // Taking the smaller size avoids padding the list, so a lost layer still shows as a
    // difference.
    after.resize(std::min(after.size(), before.size()));
    EXPECT_EQ(after, before) << text.substr(0, 60);
  }
  core->currentModel->fileNumber = 0;
}

TEST_F(DxfTest, DxfToDxfMarksTheLineTypesAndStylesInUse) {
  const std::string tables =
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n" +
      Dxf({{0, "LTYPE"}, {2, "DASHED"}, {0, "LTYPE"}, {2, "HIDDEN"}, {0, "LTYPE"}, {2, "SPARE"}, {0, "LTYPE"},
           {2, "dashed"}}) +
      "0\nENDTAB\n0\nTABLE\n2\nSTYLE\n" +
      Dxf({{0, "STYLE"}, {2, "Notes"}, {0, "STYLE"}, {2, "NOTES"}, {0, "STYLE"}, {2, "SPARE"}, {0, "STYLE"},
           {2, "LINE"}}) +
      "0\nENDTAB\n0\nTABLE\n2\nLAYER\n" + Dxf({{0, "LAYER"}, {2, "L"}, {6, "HIDDEN"}, {0, "LAYER"}, {2, "EMPTY"},
                                             {6, "SPARE"}}) +
      "0\nENDTAB\n0\nENDSEC\n";
  // A line on L names DASHED; a text names NOTES; a line's style name is no text style.
  const std::string body = Line("L", "6\nDASHED\n7\nLINE\n") +
                           Dxf({{0, "TEXT"}, {8, "L"}, {7, "NOTES"}, {1, "hi"}, {10, "0"}, {20, "0"}, {40, "1"}});
  tag_OBJECT_DATA* m = core->currentModel;
  m->dxfToDxfMode = 1;
  ASSERT_EQ(Read(tables + Entities(body)), 0);
  std::vector<std::pair<std::string, int>> types, styles;
  // Both marks are packed into one number, 1 for used and 2 for selected, so 3 means both and 0
  // neither.
  for (tag_DXF_LTYPE* t = m->firstLineType; t; t = t->next) types.push_back({t->name, t->used + 2 * t->selected});
  for (tag_DXF_STYLE* s = m->firstStyle; s; s = s->next) styles.push_back({s->name, s->used + 2 * s->selected});
  // DASHED is named by the line itself and HIDDEN by its layer L, which has entities. SPARE is
  // named just by the layer EMPTY, which has none, and so stays at 0. The second "dashed" differs
  // in case and gets no mark.
  const std::vector<std::pair<std::string, int>> wantTypes = {{"DASHED", 3}, {"HIDDEN", 3}, {"SPARE", 0}, {"dashed", 0}};
  // Styles follow another rule than line types: the text names NOTES, and both spellings are
  // marked. The style called LINE stays at 0 because group 7 on a LINE entity is not taken as a
  // text style.
  const std::vector<std::pair<std::string, int>> wantStyles = {{"Notes", 3}, {"NOTES", 3}, {"SPARE", 0}, {"LINE", 0}};
  EXPECT_EQ(types, wantTypes);
  EXPECT_EQ(styles, wantStyles);
  m->dxfToDxfMode = 0;
  core->Storage().Free_DXF_LType();
  core->Storage().Free_DXF_Style();
}
