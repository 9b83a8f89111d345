// Division of chunks over the element limits of an output format.
#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "formats/kit/output_settings.h"
#include "formats/mesh/rwsc.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "meshops/tool_settings.h"
#include "model/memory.h"
#include "model/model_fixture.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {
using Point = std::array<double, 3>;
using Corners = std::array<Point, 3>;

// Fixture that builds small meshes, lowers the limits in core's own table and lets
// Check_Split_DXF_Data work on the model. Grid and Mesh give every face a tag, and Faces reads the
// model back by tag. Comparing that map before and after a split therefore shows lost, doubled or
// moved faces, whichever chunk they ended up in.
class ChunkSplitTest : public CoreModelTest {
protected:
  void SetUp() override {
    CoreModelTest::SetUp();
    core->exportFileKind = 3;  // a class with limits of its own
    // Points into core's table, so whatever Limit writes is what the split reads. Export kind 3
    // goes with row 5; the tests for kinds 0 and 4 use rows 0 and 6.
    limits = core->tdddMaximums[5];
  }

  tag_DXF_LAYER* Layer(const char* name) {
    // Find_Layer gets no name as an argument, so the current layer name has to be set before the
    // call.
    my_strcpy(m->dxfCommon.currentLayerName, 80, name);
    tag_DXF_LAYER* l = core->Layers().Find_Layer(0);
    l->used = l->display = 1;
    my_strcpy(l->outName, 80, name);
    return l;
  }

  // A cols x rows grid of quads, each as two triangles sharing their edges;
  // slot k of a face's edges joins corners k and k+1.
  tag_DXF_DATA* Grid(tag_DXF_LAYER* l, int cols, int rows, double z = 0) {
    std::vector<Point> pts;
    for (int r = 0; r <= rows; ++r)
      for (int c = 0; c <= cols; ++c) pts.push_back({double(c), double(r), z});
    std::vector<std::array<int, 3>> tris;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        // Vertices are numbered row by row. With cols = 4 the first cell has a = 0, b = 1, d = 5,
        // e = 6 and gives triangles (0, 1, 6) and (6, 5, 0), which share the diagonal 0-6 as one
        // edge.
        const int a = r * (cols + 1) + c, b = a + 1, d = a + cols + 1, e = d + 1;
        tris.push_back({a, b, e});
        tris.push_back({e, d, a});
      }
    return Mesh(l, pts, tris);
  }

  // `loose`: edges that no face uses, appended after the faces' edges.
  tag_DXF_DATA* Mesh(tag_DXF_LAYER* l, const std::vector<Point>& pts, const std::vector<std::array<int, 3>>& tris,
                     const std::vector<std::pair<int, int>>& loose = {}) {
    std::map<std::pair<int, int>, int> edgeOf;
    std::vector<std::pair<int, int>> edges;
    std::vector<std::array<int, 3>> faceEdges;
    for (auto& t : tris) {
      std::array<int, 3> fe{};
      for (int k = 0; k < 3; ++k) {
        // Neighbouring faces run along a shared edge in opposite directions. Ordering the two
        // indices gives both the same key, so the edge is stored once, from the lower index to the
        // higher.
        auto key = std::minmax(t[size_t(k)], t[size_t((k + 1) % 3)]);
        // The candidate index is the size of the list before the push. A new edge lands at exactly
        // that index, and a known edge keeps the index it already has.
        auto [it, fresh] = edgeOf.emplace(key, int(edges.size()));
        if (fresh) edges.push_back(key);
        fe[size_t(k)] = it->second;
      }
      faceEdges.push_back(fe);
    }
    edges.insert(edges.end(), loose.begin(), loose.end());
    tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, l);
    c->layer = l;
    // The counts go in before the Alloc calls, which are handed nothing but the chunk.
    c->vertexCount = int(pts.size());
    c->edgeCount = int(edges.size());
    c->faceCount = int(tris.size());
    core->Storage().Alloc_Vertexs(c);
    core->Storage().Alloc_Edges(c);
    core->Storage().Alloc_Connects(c);
    for (size_t i = 0; i < pts.size(); ++i) {
      tag_FVECTOR* v = Get_Vertex(c->vertexs, int(i));
      v->x = pts[i][0], v->y = pts[i][1], v->z = pts[i][2];
    }
    for (size_t i = 0; i < edges.size(); ++i) {
      tag_EDGE* e = Get_Edge(c->edges, int(i));
      e->startVertex = edges[i].first, e->endVertex = edges[i].second;
    }
    for (size_t i = 0; i < tris.size(); ++i) {
      tag_CONNECT* f = Get_Connect(c->faces, int(i));
      f->quadPart = 1;
      f->tag = int(i);  // identifies the face wherever it ends up
      f->owner = l;
      for (int k = 0; k < 3; ++k) f->verts[k] = tris[i][size_t(k)], f->edges[k] = faceEdges[i][size_t(k)];
    }
    // Must follow the loop above, since the quad fields of the faces are what gets counted.
    core->Storage().Check_Quad_Count(c);
    return c;
  }

  std::vector<tag_DXF_DATA*> Chunks() {
    std::vector<tag_DXF_DATA*> v;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) v.push_back(c);
    return v;
  }
  Point At(tag_DXF_DATA* c, int i) {
    tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
    // An index without a vertex yields a position no test mesh uses, so a bad reference fails a
    // comparison instead of crashing the test.
    return v ? Point{v->x, v->y, v->z} : Point{-1e9, -1e9, -1e9};
  }
  // Face tag -> corner positions, over the whole model; every face must
  // point at vertices and edges of its own chunk, with edge k joining
  // corners k and k+1.
  std::map<int, Corners> Faces() {
    std::map<int, Corners> out;
    for (tag_DXF_DATA* c : Chunks())
      for (int i = 0; i < c->faceCount; ++i) {
        tag_CONNECT* f = Get_Connect(c->faces, i);
        Corners k{};
        for (int j = 0; j < 3; ++j) {
          EXPECT_GE(f->verts[j], 0);
          EXPECT_LT(f->verts[j], c->vertexCount);
          k[size_t(j)] = At(c, f->verts[j]);
          tag_EDGE* e = Get_Edge(c->edges, f->edges[j]);
          if (!e) {
            ADD_FAILURE() << "face edge out of range";
            continue;
          }
          // Ends are compared as positions because a piece numbers its vertices anew, and as sets
          // because a shared edge runs against the corner order in one of its faces.
          std::set<Point> ends{At(c, e->startVertex), At(c, e->endVertex)};
          EXPECT_EQ(ends, (std::set<Point>{At(c, f->verts[j]), At(c, f->verts[(j + 1) % 3])}));
        }
        // A repeated tag fails here. A missing face goes unnoticed until the caller compares the
        // whole map.
        EXPECT_TRUE(out.emplace(f->tag, k).second) << "face " << f->tag << " kept twice";
      }
    return out;
  }
  std::string Names() {
    std::string s;
    // The space follows the name directly only for a displayed layer, so finding "Wall_03 " also
    // proves that the layer is visible.
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) s += std::string(l->name) + (l->display ? " " : "(hidden) ");
    return s;
  }
  // A value of 0 switches that limit off. Entry 0 of the row is left alone.
  void Limit(int vertices, int edges, int faces) { limits[1] = vertices, limits[2] = edges, limits[3] = faces; }

  int* limits = nullptr;
};

TEST_F(ChunkSplitTest, OversizedChunkIsHalvedUntilWithinLimits) {
  tag_DXF_LAYER* wall = Layer("Wall");
  wall->origLD.colorNumber = 5;
  wall->dxfFlags = 3;
  Layer("Wall_01");
  Layer("wall_02");  // names compare without regard to case
  Grid(wall, 8, 2);  // 27 vertices, 58 edges, 32 faces
  // Taken before the split as the reference for the comparison below. Corner order is part of it,
  // so a face that came back turned would count as changed.
  const std::map<int, Corners> before = Faces();
  // Each vertex's auxiliary triple, known by its position, goes with it.
  auto key = [](const tag_FVECTOR* p) { return p->x * 100 + p->y + 0.5; };
  // The key differs for every grid point, for example 302.5 at (3, 2), and the added 0.5 keeps it
  // from being zero at the origin, where a lost triple could otherwise pass.
  for (tag_DXF_DATA* c : Chunks())
    for (int i = 0; i < c->vertexCount; ++i) Vertex_Aux_Set(c->vertexs, i)[1] = key(Get_Vertex(c->vertexs, i));
  // The 32 faces at no more than 6 per chunk need at least 6 chunks, as 5 would hold only 30.
  // Edges are unlimited here.
  Limit(12, 0, 6);
  ui.answers.push_back(6);

  core->Meshops().Check_Split_DXF_Data(m->firstDXF);

  EXPECT_EQ(core->errorCount, 0);
  // One answer covers the whole run, although pieces that are still too large are divided again.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Too many vertices, edges or faces\n\nDivide all layers?");
  EXPECT_EQ(ui.messages[0].title, "Write File");
  EXPECT_EQ(Faces(), before);
  const auto chunks = Chunks();
  EXPECT_GE(chunks.size(), 6u);
  for (tag_DXF_DATA* c : chunks) {
    EXPECT_LE(c->vertexCount, 12);
    EXPECT_LE(c->faceCount, 6);
    // Each piece's arrays are sized exactly to its counts, with no spare room left over.
    EXPECT_EQ(c->vertexSize, c->vertexCount);
    EXPECT_EQ(c->faceSize, c->faceCount);
    ASSERT_NE(c->layer, nullptr);
    EXPECT_TRUE(c->layer->display);
    EXPECT_EQ(c->layer->origLD.colorNumber, 5);
    EXPECT_EQ(c->layer->dxfFlags, 3);
    // Faces carry their own layer pointer, which has to move to the piece's new layer along with
    // them.
    for (int i = 0; i < c->faceCount; ++i) EXPECT_EQ(Get_Connect(c->faces, i)->owner, c->layer);
    for (int i = 0; i < c->vertexCount; ++i) EXPECT_EQ(Vertex_Aux(c->vertexs, i).v[1], key(Get_Vertex(c->vertexs, i)));
  }
  // The first piece cut from Wall takes the lowest free suffix; pieces of
  // pieces take a second one. Each piece has a layer of its own.
  // Later pieces take the derived (lower-case) output name as their base.
  EXPECT_NE(Names().find("Wall_03 "), std::string::npos) << Names();
  EXPECT_NE(Names().find("wall_03_01 "), std::string::npos) << Names();
  std::set<tag_DXF_LAYER*> layers;
  for (tag_DXF_DATA* c : chunks) layers.insert(c->layer);
  EXPECT_EQ(layers.size(), chunks.size());
  EXPECT_EQ(m->displayListsDirty, 1);
}

TEST_F(ChunkSplitTest, ChunksWithinLimitsOrOutOfScopeStayWhole) {
  struct Case {
    const char* what;
    int kind, faceEntity, limitFaces;
    bool hidden;
  };
  const Case cases[] = {
      {"count equal to the limit", 3, 0, 8, false},
      {"limit 0 is no limit", 3, 0, 0, false},
      {"hidden layer", 3, 0, 4, true},
      {"DXF written as 3D faces", 0, 1, 4, false},
      {"format without limits", 7, 0, 4, false},
  };
  // The grid has 8 faces, so a limit of 4 would force a split if the case did not exempt it, while
  // a limit of 8 is just met.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    core->Model().Clear_Memory();
    ui.messages.clear();
    tag_DXF_LAYER* l = Layer("Box");
    Grid(l, 4, 1);  // 8 faces
    l->display = !k.hidden;
    core->exportFileKind = k.kind;
    core->set.out.dxfFaceEntity = k.faceEntity;
    // Kind 7 also lowers row 5, which shows that the kind decides whether limits apply, not the
    // contents of the table.
    int* row = core->tdddMaximums[k.kind == 0 ? 0 : 5];
    const std::array<int, 4> kept{row[0], row[1], row[2], row[3]};
    row[1] = row[2] = 0, row[3] = k.limitFaces;
    core->Meshops().Check_Split_DXF_Data(m->firstDXF);
    // The table outlives Clear_Memory, so the row is put back before the next case.
    for (int i = 0; i < 4; ++i) row[i] = kept[size_t(i)];
    EXPECT_EQ(core->errorCount, 0);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Chunks().size(), 1u);
    EXPECT_EQ(m->firstDXF->faceCount, 8);
  }
}

TEST_F(ChunkSplitTest, DecisionAndRefusals) {
  struct Case {
    const char* what;
    int quiet, withoutPrompt, answer;
    bool divided;
    size_t messages;
  };
  // Answer 7 declines, and 0 means that no answer is queued. Both ways of not dividing must raise
  // errorCount and leave a single chunk.
  const Case cases[] = {
      {"user says No", 0, 0, 7, false, 1},
      {"quiet mode never asks", 1, 0, 0, false, 0},
      {"quiet mode with divide-without-asking", 1, 1, 0, true, 0},
      {"divide-without-asking needs no question", 0, 1, 0, true, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    core->Model().Clear_Memory();
    ui.messages.clear();
    ui.answers.clear();
    // A refused case leaves the count raised, which would spoil the check of the next one.
    core->errorCount = 0;
    Grid(Layer("Box"), 4, 1);
    Limit(0, 0, 4);
    core->quietMode = k.quiet;
    core->set.tools.splitWithoutPrompt = k.withoutPrompt;
    if (k.answer) ui.answers.push_back(k.answer);
    core->Meshops().Check_Split_DXF_Data(m->firstDXF);
    EXPECT_EQ(core->errorCount != 0, !k.divided);
    EXPECT_EQ(Chunks().size() > 1, k.divided);
    EXPECT_EQ(ui.messages.size(), k.messages);
  }
}

TEST_F(ChunkSplitTest, DxfAsksItsOwnQuestion) {
  core->exportFileKind = 0;
  core->set.out.dxfFaceEntity = 0;
  Grid(Layer("Box"), 4, 1);
  int* row = core->tdddMaximums[0];
  const int kept = row[1];
  // Only the vertex limit is lowered: the grid has 10 vertices against 6. With dxfFaceEntity at 0
  // the limits count for DXF, unlike the 3D face case above.
  row[1] = 6;
  core->Meshops().Check_Split_DXF_Data(m->firstDXF);
  // Restored ahead of the ASSERT, which would leave the test early and skip it.
  row[1] = kept;
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text,
            "Too many vertices for a DXF Polyface.\nSome programs may not be able to read the file\nDivide all layers?");
  EXPECT_NE(core->errorCount, 0);  // the default answer is No
}

TEST_F(ChunkSplitTest, LooseEdgesStrayVerticesAndQuadsSurvive) {
  // A strip of four triangles, plus a loose line and a stray point on each end.
  std::vector<Point> pts = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0},
                            {-5, 0, 0}, {-5, 1, 0}, {9, 0, 0}, {-6, 0, 0}, {10, 0, 0}};
  tag_DXF_DATA* c = Mesh(Layer("Box"), pts, {{0, 1, 4}, {4, 3, 0}, {1, 2, 5}, {5, 4, 1}}, {{6, 7}, {8, 5}});
  // The first two faces form a quad.
  Get_Connect(c->faces, 0)->quadMate = 2;
  // Mates are numbered from 1, so face 0 names 2 and face 1 names 1, with quadPart telling the
  // halves apart.
  Get_Connect(c->faces, 1)->quadMate = 1;
  Get_Connect(c->faces, 1)->quadPart = 2;
  core->Storage().Check_Quad_Count(c);
  ASSERT_EQ(c->quadCount, 1);
  // Four faces against a limit of 3 need one division, hence exactly two chunks below.
  Limit(0, 0, 3);
  core->set.tools.splitWithoutPrompt = 1;

  core->Meshops().Check_Split_DXF_Data(m->firstDXF);

  ASSERT_EQ(core->errorCount, 0);
  ASSERT_EQ(Chunks().size(), 2u);
  EXPECT_EQ(Faces().size(), 4u);
  std::multiset<Point> all;
  std::set<std::set<Point>> lines;
  for (tag_DXF_DATA* d : Chunks()) {
    // Neither piece reports a quad after the division, and the model's flag is cleared to match,
    // while all four triangles remain.
    EXPECT_EQ(d->quadCount, 0);
    for (int i = 0; i < d->vertexCount; ++i) all.insert(At(d, i));
    for (int i = 0; i < d->edgeCount; ++i) {
      tag_EDGE* x = Get_Edge(d->edges, i);
      lines.insert({At(d, x->startVertex), At(d, x->endVertex)});
    }
  }
  // Points on the cut belong to both pieces and may appear twice. The two stray points, used by no
  // edge or face, must appear exactly once.
  for (const Point& p : pts) EXPECT_GE(all.count(p), 1u) << p[0] << "," << p[1];
  EXPECT_EQ(all.count(Point{-6, 0, 0}), 1u);
  EXPECT_EQ(all.count(Point{10, 0, 0}), 1u);
  EXPECT_TRUE(lines.count({Point{-5, 0, 0}, Point{-5, 1, 0}}));
  // This loose edge hangs on a corner of the strip, so its piece needs that vertex as well as the
  // far end.
  EXPECT_TRUE(lines.count({Point{9, 0, 0}, Point{2, 1, 0}}));
  EXPECT_EQ(m->hasQuads, 0);
}

TEST_F(ChunkSplitTest, ChunkThatCannotBeHalvedEndsTheCheck) {
  // A fan: every face starts at the centre, so every face falls on one side.
  std::vector<Point> pts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
  Mesh(Layer("Fan"), pts, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}});
  // Four faces exceed the limit, but a cut would leave one side without faces. The check has to
  // stop with an error instead of trying the same chunk again.
  Limit(0, 0, 2);
  ui.answers.push_back(6);
  core->Meshops().Check_Split_DXF_Data(m->firstDXF);
  EXPECT_NE(core->errorCount, 0);
  EXPECT_EQ(Chunks().size(), 1u);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, "Can not divide object due to error");
}

TEST_F(ChunkSplitTest, AllocationFailureLeavesTheModelAsItWas) {
  Grid(Layer("Box"), 4, 1);
  Limit(0, 0, 4);
  core->set.tools.splitWithoutPrompt = 1;
  const std::map<int, Corners> before = Faces();
  const std::string names = Names();
  bool divided = false;
  int k = 0;
  // Each round makes allocation k fail, one later than the round before, until the split gets
  // through. The model is not rebuilt in between, so every round also starts from what the
  // previous failure left behind.
  for (; k < 100 && !divided; ++k) {
    SCOPED_TRACE(k);
    ui.messages.clear();
    core->errorCount = 0;
    SetAllocFailure(k, 1);
    core->Meshops().Check_Split_DXF_Data(m->firstDXF);
    // Read before the injection is switched off by the next call.
    const bool failed = AllocFailuresInjected() > 0;
    SetAllocFailure(-1, 0);
    divided = Chunks().size() > 1;
    if (divided) break;
    // An undivided model is accepted only if a failure was really injected; otherwise the split
    // gave up for some other reason.
    ASSERT_TRUE(failed);
    EXPECT_NE(core->errorCount, 0);
    EXPECT_EQ(Names(), names);
    EXPECT_EQ(m->layerCount, 1);
    EXPECT_EQ(Faces(), before);
    EXPECT_EQ(m->firstDXF->vertexCount, 10);
    // The 4 x 1 grid has 8 horizontal, 5 vertical and 4 diagonal edges, 17 in all.
    EXPECT_EQ(m->firstDXF->edgeCount, 17);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().text, "Can not divide object due to error");
  }
  EXPECT_TRUE(divided);
  // The break skips the increment, so k equals the number of rounds that failed.
  EXPECT_GE(k, 5);  // the layer, the chunk and both halves' arrays each failed once
  EXPECT_EQ(Faces(), before);
}

TEST_F(ChunkSplitTest, SculptWriterDividesOrRefuses) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("vexa_split_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  core->exportFileKind = 4;
  // Quiet mode rules out a question, so splitWithoutPrompt alone decides between a divided model
  // with a file and an error without one.
  core->quietMode = 1;
  int* row = core->tdddMaximums[6];
  TRwsc writer(core);
  for (int withoutPrompt : {0, 1}) {
    SCOPED_TRACE(withoutPrompt);
    core->Model().Clear_Memory();
    core->errorCount = 0;
    Grid(Layer("Box"), 4, 1);
    const std::array<int, 3> kept{row[1], row[2], row[3]};
    row[1] = row[2] = 0, row[3] = 4;
    core->set.tools.splitWithoutPrompt = withoutPrompt;
    const std::string out = (dir / ("box" + std::to_string(withoutPrompt) + ".scene")).string();
    // The test never calls the split check itself; the writer has to run it before it creates the
    // file.
    writer.Write_SC_File(out.c_str(), m->firstDXF);
    row[1] = kept[0], row[2] = kept[1], row[3] = kept[2];
    EXPECT_EQ(std::filesystem::exists(out), withoutPrompt == 1);
    EXPECT_EQ(Chunks().size() > 1, withoutPrompt == 1);
    EXPECT_EQ(core->errorCount != 0, withoutPrompt == 0);
  }
  std::filesystem::remove_all(dir);
}
}  // namespace
