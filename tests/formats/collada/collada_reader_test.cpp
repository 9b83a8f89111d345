#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <minizip/unzip.h>

#include "app/conversion.h"
#include "dae_fixture.h"
#include "geometry/geometry_part.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "io/read_budget.h"
#include "meshops/tool_settings.h"
#include "model/paged.h"
#include "support/checks.h"
#include "support/corpus.h"
#include "support/files.h"

namespace {
const char kTri[] = "0 0 0  1 0 0  0 1 0  1 2 3";
std::string Box(const std::string& id = "box", const char* material = nullptr) {
  return "<library_geometries>" + DaeGeometry(id, kTri, 4, DaeTriangles(id, 1, "0 1 3", material)) +
         "</library_geometries>";
}
}  // namespace

TEST_F(DaeTest, UpAxisAndUnitTurnAndScaleTheReadsVertices) {
  struct Case {
    const char* up;
    const char* unit;
    double x, y, z;  // where the file's (1, 2, 3) lands
  } cases[] = {
      {"Y_UP", "", 1, -3, 2},
      {"X_UP", "", 2, 3, 1},
      {"Z_UP", "", 1, 2, 3},
      {"Z_UP", "<unit meter=\"0.0254\"/>", 0.0254, 0.0508, 0.0762},
      {"Z_UP", "<unit meter=\"1.0000000001\"/>", 1, 2, 3},
      {"Z_UP", "<unit meter=\"abc\"/>", 1, 2, 3},
  };
  for (const Case& c : cases) {
    core->Free_Object_Data_Memory();
    Read(Box(), c.up, c.unit);
    auto chunks = Chunks();
    ASSERT_EQ(chunks.size(), 1u) << c.up << c.unit;
    // Corners are taken in reverse: vertex 0 is the file's third corner.
    tag_FVECTOR* p = Vertex(chunks[0], 0);
    EXPECT_NEAR(p->x, c.x, 1e-9) << c.up << c.unit;
    EXPECT_NEAR(p->y, c.y, 1e-9) << c.up << c.unit;
    EXPECT_NEAR(p->z, c.z, 1e-9) << c.up << c.unit;
  }
}

// The libraries' cameras and lights were read past without a word.
TEST_F(DaeTest, CamerasAndLightsNotReadAreSaidOnce) {
  const std::string cameras = "<library_cameras><camera id=\"c1\"><optics/></camera><camera id=\"c2\"/></library_cameras>";
  const std::string lights = "<library_lights><light id=\"l1\"><technique_common><point/></technique_common></light>"
                             "<light id=\"l2\"/><light id=\"l3\"/></library_lights>";
  testing::internal::CaptureStderr();
  Read(cameras + lights + Box());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(core->errorCount, 0);
  const std::string sentence = "Collada File Read: 2 cameras and 3 lights were not read.";
  ASSERT_NE(said.find(sentence), std::string::npos) << said;
  EXPECT_EQ(said.find(sentence, said.find(sentence) + 1), std::string::npos) << "said once: " << said;
  Clear();
  testing::internal::CaptureStderr();
  Read(Box());
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("not read"), std::string::npos);
}

TEST_F(DaeTest, AChunkAlreadyInTheModelIsNotTurned) {
  Read(Box("first"), "Y_UP");
  tag_DXF_DATA* earlier = Chunks().back();
  const double y = Vertex(earlier, 0)->y;
  m->fileNumber = 2;
  Read(Box("second"), "Y_UP", "<unit meter=\"2\"/>");
  ASSERT_EQ(Chunks().size(), 2u);
  EXPECT_DOUBLE_EQ(Vertex(earlier, 0)->y, y);
  EXPECT_DOUBLE_EQ(Vertex(Chunks().front(), 0)->y, 2 * y);
}

TEST_F(DaeTest, StrideComesFromTheIndexCountAndNormalsFollow) {
  const std::string geometry =
      "<library_geometries><geometry id=\"g\"><mesh>"
      "<source id=\"p\"><float_array count=\"9\">0 0 0 1 0 0 0 1 0</float_array><technique_common>"
      "<accessor count=\"3\" stride=\"3\"/></technique_common></source>"
      "<source id=\"n\"><float_array count=\"6\">0 0 1 1 0 0</float_array><technique_common>"
      "<accessor count=\"2\" stride=\"3\"/></technique_common></source>"
      "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices>"
      "<triangles count=\"2\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/>"
      "<input semantic=\"NORMAL\" source=\"#n\" offset=\"1\"/><p>0 0 1 1 2 9  2 1 1 1 0 0</p></triangles>"
      "</mesh></geometry></library_geometries>";
  Read(geometry, "Z_UP");
  auto chunks = Chunks();
  ASSERT_EQ(chunks.size(), 1u);
  tag_DXF_DATA* c = chunks[0];
  EXPECT_EQ(c->faceCount, 2);
  EXPECT_EQ(c->vertexCount, 3);  // the second triangle's corners name the first one's positions
  tag_CONNECT* f = Get_Connect(c->faces, 0);
  // Corner 0 is the file's slot 4 (position 2, normal index 9: past the source).
  EXPECT_DOUBLE_EQ(Vertex(c, f->verts[0])->y, 1);
  const tag_FACE_EXTRA& x = Face_Extra(c->faces, 0);
  EXPECT_FLOAT_EQ(x.normals[0][1], -1);
  EXPECT_FLOAT_EQ(x.normals[1][0], 1);  // slot 3: normal 1
  EXPECT_FLOAT_EQ(x.normals[2][2], 1);  // slot 1: normal 0
}

// Corners naming one position share its vertex only when the after-read
// weld would merge them anyway; a triangle whose corners repeat a position,
// or name none that is there, keeps corners of its own as the weld expects.
TEST_F(DaeTest, TriangleCornersShareAVertexOnlyWhenTheWeldFollows) {
  const std::string geometry =
      "<library_geometries>" +
      DaeGeometry("g", "0 0 0  1 0 0  1 1 0  0 1 0", 4,
                  DaeTriangles("g", 4, "0 1 2  2 3 0  1 1 3  0 2 7")) +
      "</library_geometries>";
  const double want[4][3][2] = {{{1, 1}, {1, 0}, {0, 0}},  // corners in reverse, as (x, y)
                                {{0, 0}, {0, 1}, {1, 1}},
                                {{0, 1}, {1, 0}, {1, 0}},
                                {{0, 0}, {1, 1}, {0, 0}}};  // position 7 is not there: the origin
  struct Case {
    int weld;
    int vertices;
  } cases[] = {{1, 4 + 3 + 3}, {0, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weld);
    core->Free_Object_Data_Memory();
    core->set.tools.removeDuplicateVerticesOnMerge = c.weld;
    Read(geometry, "Z_UP");
    auto chunks = Chunks();
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0]->vertexCount, c.vertices);
    ASSERT_EQ(chunks[0]->faceCount, 4);
    for (int f = 0; f < 4; ++f)
      for (int k = 0; k < 3; ++k) {
        const tag_FVECTOR* p = Vertex(chunks[0], Get_Connect(chunks[0]->faces, f)->verts[k]);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->x, want[f][k][0]) << f << k;
        EXPECT_EQ(p->y, want[f][k][1]) << f << k;
      }
  }
  core->set.tools.removeDuplicateVerticesOnMerge = 1;
}

// Polylists of triangles go straight into the chunk, corners at one place
// sharing a vertex while they are read when the weld follows; after the
// weld the chunk must be the one a vertex per corner gives. A shared read
// tells the weld what it knows (edges and faces none repeats, vertices
// placed and turned where the weld finds them apart), which the weld then
// need not find out: repeated faces, up axes, a unit and a placing node
// are where such a word could be wrong.
TEST_F(DaeTest, PolylistTrianglesSharedWeldAsUnshared) {
  const char* up = "Z_UP";
  std::string unit, node;
  auto weldOf = [&](const std::string& positions, int count, const std::string& corners, int triangles, bool own,
                    int* readVertices) {
    std::string vcount, p = corners;
    for (int t = 0; t < triangles; ++t) vcount += "3 ";
    const std::string list =
        "<source id=\"g-n\"><float_array count=\"6\">0 0 1  0 1 0</float_array><technique_common>"
        "<accessor count=\"2\" stride=\"3\"/></technique_common></source>"
        "<source id=\"g-t\"><float_array count=\"8\">0 0  1 0  1 1  0.5 0.25</float_array><technique_common>"
        "<accessor count=\"4\" stride=\"2\"/></technique_common></source>"
        "<polylist count=\"" + std::to_string(triangles) + "\">"
        "<input semantic=\"VERTEX\" source=\"#g-vtx\" offset=\"0\"/><input semantic=\"NORMAL\" source=\"#g-n\" "
        "offset=\"1\"/><input semantic=\"TEXCOORD\" source=\"#g-t\" offset=\"2\"/><vcount>" + vcount +
        "</vcount><p>" + p + "</p></polylist>";
    core->Free_Object_Data_Memory();
    core->skipWeldOnce = own;  // corners get vertices of their own
    const std::string scene =
        node.empty() ? std::string() : DaeScene("<node id=\"n\">" + node + "<instance_geometry url=\"#g\"/></node>");
    Read("<library_geometries>" + DaeGeometry("g", positions, count, list) + "</library_geometries>" + scene, up,
         unit.c_str());
    core->skipWeldOnce = 0;
    std::vector<uint64_t> out;
    auto chunks = Chunks();
    if (chunks.size() != 1) return out;
    tag_DXF_DATA* c = chunks[0];
    *readVertices = c->vertexCount;
    core->Geometry().Remove_Duplicates(c, 0, 1);
    auto bits = [&](double d) { out.push_back(std::bit_cast<uint64_t>(d)); };
    auto point = [&](int i) {
      const tag_FVECTOR* v = Vertex(c, i);
      for (double d : {v->x, v->y, v->z}) bits(d);
    };
    out.push_back(uint64_t(c->vertexCount));
    for (int f = 0; f < c->faceCount; ++f) {
      const tag_CONNECT* face = Get_Connect(c->faces, f);
      const tag_FACE_EXTRA& fx = Face_Extra(c->faces, f);
      for (int k = 0; k < 3; ++k) {
        point(face->verts[k]);
        const tag_EDGE* e = Get_Edge(c->edges, face->edges[k]);
        point(e->startVertex);
        point(e->endVertex);
        for (float x : fx.normals[k]) bits(x);
        for (float x : fx.uv[k]) bits(x);
      }
      out.insert(out.end(), {uint64_t(face->uvFlag), uint64_t(face->quadPart), uint64_t(face->quadMate),
                             uint64_t(face->surface), uint64_t(face->edges[0]), uint64_t(face->edges[1]),
                             uint64_t(face->edges[2])});
    }
    // The edges themselves, in their order and each its own way round.
    out.push_back(uint64_t(c->edgeCount));
    for (int e = 0; e < c->edgeCount; ++e) {
      point(Get_Edge(c->edges, e)->startVertex);
      point(Get_Edge(c->edges, e)->endVertex);
    }
    return out;
  };
  // A fan of 40 triangles around its first position: more edges meet there
  // than a shared read looks through.
  std::string fan = "0 0 0", fanCorners;
  for (int k = 0; k <= 40; ++k)
    fan += "  " + std::to_string(std::cos(k * 0.15)) + " " + std::to_string(std::sin(k * 0.15)) + " 0";
  for (int k = 0; k < 40; ++k)
    fanCorners += "0 0 0  " + std::to_string(k + 1) + " 0 1  " + std::to_string(k + 2) + " 0 2   ";
  const std::string square = "0 0 0  1 0 0  1 1 0  0 1 0";
  struct Case {
    const char* what;
    std::string positions;
    int count;
    std::string corners;  // position, normal and texture index of each corner
    int triangles;
    bool shared;  // whether the read kept fewer vertices than three per triangle
  } cases[] = {
      // Repeats, the other way round, and texture coordinates that differ at one place.
      {"strip", square, 4, "0 0 0  1 0 1  2 0 2   2 1 2  3 1 3  0 1 0   2 0 3  1 0 1  0 0 0", 3, true},
      // Two corners at one place, by index and by value; a position and a
      // normal that are not there.
      {"degenerate and missing", square + "  1 0 0", 5, "0 0 0  1 0 1  4 0 2   0 0 0  0 0 0  2 0 2   1 0 0  2 9 1  70 0 0   0 0 0  1 0 1  2 0 2",
       4, true},
      {"minus zero", "0 0 0  -0 0 0  1 0 0  0 1 0", 4, "0 0 0  2 0 0  3 0 0   1 0 0  3 0 0  2 0 0", 2, true},
      // A chain of close values that only the weld's full sort settles.
      {"chain", "0 0 0  0.000000006 0 0  0.000000012 0 0  1 0 0  0 1 0", 5,
       "0 0 0  3 0 0  4 0 0   1 0 0  4 0 0  3 0 0   2 0 0  3 0 0  4 0 0", 3, false},
      {"fan", fan, 42, fanCorners, 40, true},
      // A face again with its corners in their turn, from the first corner
      // or another: the weld drops it, so no read may call it distinct.
      {"repeated face", square, 4, "0 0 0  1 0 1  2 0 2   2 0 2  3 0 3  0 0 0   0 0 0  1 0 1  2 0 2", 3, true},
      {"repeat from another corner", square, 4, "0 0 0  1 0 1  2 0 2   1 0 1  2 0 2  0 0 0", 2, true},
      // A tetrahedron's last face makes none of its edges, and repeats none.
      {"tetrahedron", "0 0 0  1 0 0  0 1 0  0 0 1", 4,
       "0 0 0  2 0 1  1 0 2   0 0 0  1 0 1  3 0 2   0 0 0  3 0 1  2 0 2   1 0 0  2 0 1  3 0 2", 4, true},
  };
  // Up axes turn the positions, a unit scales them, a node places them (by
  // a matrix that leaves them or one that moves them).
  struct Placing {
    const char* up;
    const char* unit;
    const char* node;
  } placings[] = {{"Z_UP", "", ""},
                  {"Y_UP", "", ""},
                  {"X_UP", "", ""},
                  {"Y_UP", "<unit meter=\"0.5\"/>", ""},
                  {"Y_UP", "", "<matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix>"},
                  {"Y_UP", "", "<translate>0.25 -3 7</translate>"},
                  {"Z_UP", "", "<scale>0.000000001 1 1</scale>"}};
  for (const Placing& placing : placings) {
    up = placing.up;
    unit = placing.unit;
    node = placing.node;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", " + up + unit + node);
      int own = 0, shared = 0;
      const std::vector<uint64_t> expected = weldOf(c.positions, c.count, c.corners, c.triangles, true, &own);
      const std::vector<uint64_t> got = weldOf(c.positions, c.count, c.corners, c.triangles, false, &shared);
      ASSERT_FALSE(expected.empty());
      EXPECT_EQ(got, expected);
      EXPECT_EQ(own, 3 * c.triangles);
      EXPECT_EQ(shared < own, c.shared) << shared;
    }
  }
}

// A polylist nothing reads after its faces gives its values and indexes
// back as the faces are made (a quarter megabyte at a time, so the list is
// long): in whatever order the indexes meet the values, every face keeps
// the values the document gives, the positions and normals of one source
// too, and a geometry placed twice is whole both times. Positions of their
// own go back once the shared vertices have them, before any face is made.
TEST_F(DaeTest, PolylistArraysGivenBackBehindTheBuildAreNotReadAgain) {
  constexpr int kTriangles = 12000, kPositions = 3 * kTriangles;
  std::string positions, normals, vcount;
  for (int p = 0; p < kPositions; ++p) positions += std::to_string(p % 1000) + " " + std::to_string(p / 1000) + " 1 ";
  for (int p = 0; p < kPositions; ++p) normals += "0 0." + std::to_string(p % 10) + " 1 ";
  for (int t = 0; t < kTriangles; ++t) vcount += "3 ";
  struct Case {
    const char* what;
    int (*first)(int t);  // the first position of triangle t
    bool ownNormals;      // normals from a source of their own
  } cases[] = {
      {"in order", [](int t) { return 3 * t; }, false},
      {"last triangle first", [](int t) { return 3 * (kTriangles - 1 - t); }, false},
      {"in order, normals of their own", [](int t) { return 3 * t; }, true},
      {"last triangle first, normals of their own", [](int t) { return 3 * (kTriangles - 1 - t); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string p;
    for (int t = 0; t < kTriangles; ++t)
      for (int k = 0; k < 3; ++k) p += std::to_string(c.first(t) + k) + " " + std::to_string(c.first(t) + k) + " ";
    const std::string list =
        (c.ownNormals ? "<source id=\"g-n\"><float_array count=\"" + std::to_string(3 * kPositions) + "\">" + normals +
                            "</float_array><technique_common><accessor count=\"" + std::to_string(kPositions) +
                            "\" stride=\"3\"/></technique_common></source>"
                      : std::string()) +
        "<polylist count=\"" + std::to_string(kTriangles) +
        "\"><input semantic=\"VERTEX\" source=\"#g-vtx\" offset=\"0\"/><input semantic=\"NORMAL\" source=\"" +
        (c.ownNormals ? "#g-n" : "#g-pos") + "\" offset=\"1\"/><vcount>" + vcount + "</vcount><p>" + p +
        "</p></polylist>";
    core->Free_Object_Data_Memory();
    Read("<library_geometries>" + DaeGeometry("g", positions, kPositions, list) + "</library_geometries>" +
             DaeScene("<node id=\"a\"><instance_geometry url=\"#g\"/></node><node id=\"b\"><translate>0 0 5"
                      "</translate><instance_geometry url=\"#g\"/></node>"),
         "Z_UP");
    const auto chunks = Chunks();
    ASSERT_EQ(chunks.size(), 2u);
    for (tag_DXF_DATA* chunk : chunks) {
      ASSERT_EQ(chunk->faceCount, kTriangles);
      const double lift = Vertex(chunk, 0)->z - 1;
      int wrong = 0;
      for (int t = 0; t < kTriangles; ++t) {
        const tag_CONNECT* face = Get_Connect(chunk->faces, t);
        const tag_FACE_EXTRA x = Face_Extra(chunk->faces, t);
        for (int k = 0; k < 3; ++k) {
          // Corners are turned: the face's first is the polygon's last.
          const int q = c.first(t) + 2 - k;
          const tag_FVECTOR* v = Vertex(chunk, face->verts[k]);
          wrong += v->x != q % 1000 || v->y != q / 1000 || v->z != 1 + lift || !(x.normals[k][2] > 0);
          // Turned and made unit length, a normal (0, y, 1) of its own keeps y / |(0, y, 1)|.
          if (c.ownNormals) {
            const double y = (q % 10) / 10.0;
            wrong += std::fabs(x.normals[k][1] - y / std::sqrt(1 + y * y)) > 1e-6;
          }
        }
      }
      EXPECT_EQ(wrong, 0) << "lifted by " << lift;
    }
  }
}

TEST_F(DaeTest, PolylistsLinesAndPointsBecomeChunksOfOneLayer) {
  const std::string prims =
      "<polylist count=\"5\"><input semantic=\"VERTEX\" source=\"#g-vtx\" offset=\"0\"/>"
      "<vcount>4 3 2 1 3</vcount><p>0 1 2 3  0 1 2  1 2  3  0 1 3</p></polylist>"
      "<lines count=\"3\"><input semantic=\"VERTEX\" source=\"#g-vtx\" offset=\"0\"/><p>0 1 1 2 2 3</p></lines>";
  Read("<library_geometries>" + DaeGeometry("g", "0 0 0 1 0 0 1 1 0 0 1 0", 4, prims) + "</library_geometries>");
  int meshes = 0, lineChunks = 0, clouds = 0;
  for (tag_DXF_DATA* c : Chunks()) {
    EXPECT_STREQ(c->layer->name, "g");
    if (c->faceCount) {
      ++meshes;
      EXPECT_EQ(c->vertexCount, 10);  // 4 + 3 + 3 corners
      EXPECT_EQ(c->faceCount, 2 + 1 + 1);
    } else if (c->edgeCount) {
      ++lineChunks;
      EXPECT_TRUE(c->vertexCount == 2 || c->vertexCount == 6);
      EXPECT_EQ(c->edgeCount, c->vertexCount / 2);
    } else {
      ++clouds;
      EXPECT_EQ(c->vertexCount, 1);
    }
  }
  EXPECT_EQ(meshes, 1);
  EXPECT_EQ(lineChunks, 2);
  EXPECT_EQ(clouds, 1);
}

TEST_F(DaeTest, InstancesNameLayersAndNodesPlaceThem) {
  std::string nodes;
  for (int i = 0; i < 3; ++i)
    nodes += "<node id=\"n" + std::to_string(i) + "\"><translate>" + std::to_string(10 * i) +
             " 0 0</translate><instance_geometry url=\"#BOX\"/></node>";
  Read(Box() + DaeScene(nodes), "Z_UP");
  EXPECT_EQ(LayerNames(), (std::vector<std::string>{"box", "box_1", "box_2"}));
  tag_DXF_LAYER* second = Layer("box_1");
  for (tag_DXF_DATA* c : Chunks())
    if (c->layer == second) {
      EXPECT_DOUBLE_EQ(Vertex(c, 0)->x, 11);  // (1, 2, 3) moved by 10
    }
}

// An instance_node naming a node of the visual scene (a second teapot
// placed beside the first) was looked for among library_nodes only, and the
// second teapot never built. Every node with that id is found; a library
// node comes first; a node that instances itself or an ancestor is not
// entered again.
TEST_F(DaeTest, InstanceNodeOfASceneNodeBuildsIt) {
  const std::string placed = "<node id=\"a\"><translate>5 0 0</translate><instance_geometry url=\"#box\"/></node>";
  struct Case {
    const char* what;
    std::string library, nodes;
    std::vector<double> xs;  // the first vertex of each chunk, from the last built
  } cases[] = {
      {"a top-level node", "",
       placed + "<node id=\"b\"><translate>10 0 0</translate><instance_node url=\"#A\"/></node>", {16, 6}},
      {"a nested node",
       "", "<node id=\"p\"><translate>100 0 0</translate>" + placed +
               "</node><node id=\"b\"><instance_node url=\"#a\"/></node>",
       {6, 106}},
      {"a library node before a scene node", "<library_nodes><node id=\"a\"><instance_geometry url=\"#box\"/></node>"
                                             "</library_nodes>",
       placed + "<node id=\"b\"><instance_node url=\"#a\"/></node>", {1, 6}},
      {"itself and its parent", "",
       "<node id=\"p\"><translate>100 0 0</translate><node id=\"c\"><instance_geometry url=\"#box\"/>"
       "<instance_node url=\"#c\"/><instance_node url=\"#p\"/></node></node>",
       {101}},
      {"a node that is not there", "", placed + "<node id=\"b\"><instance_node url=\"#nowhere\"/></node>", {6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    Read(Box() + c.library + DaeScene(c.nodes), "Z_UP");
    EXPECT_EQ(core->errorCount, 0);
    std::vector<double> xs;
    for (tag_DXF_DATA* chunk : Chunks()) xs.push_back(Vertex(chunk, 0)->x);
    EXPECT_EQ(xs, c.xs);
  }
}

TEST_F(DaeTest, ParentScaleAppliesToTheChildsTranslationAndRotationComposes) {
  Read(Box() + DaeScene("<node id=\"p\"><scale>2 2 2</scale><node id=\"c\"><translate>1 2 3</translate>"
                        "<rotate>0 0 1 90</rotate><instance_geometry url=\"#box\"/></node></node>"),
       "Z_UP");
  auto chunks = Chunks();
  ASSERT_EQ(chunks.size(), 1u);
  // (1, 2, 3) turned 90 degrees about z is (-2, 1, 3); + (1, 2, 3); * 2.
  tag_FVECTOR* p = Vertex(chunks[0], 0);
  EXPECT_NEAR(p->x, -2, 1e-9);
  EXPECT_NEAR(p->y, 6, 1e-9);
  EXPECT_NEAR(p->z, 12, 1e-9);
}

TEST_F(DaeTest, MaterialsResolveThroughBindingsAndTransparencyModes) {
  const std::string effects =
      "<library_effects><effect id=\"fx\" name=\"Red\"><profile_COMMON>"
      "<newparam sid=\"surf\"><surface type=\"2D\"><init_from>img</init_from></surface></newparam>"
      "<newparam sid=\"samp\"><sampler2D><source>surf</source></sampler2D></newparam>"
      "<technique sid=\"c\"><lambert><diffuse><color>0 0 1 1</color></diffuse></lambert>"
      "<phong><diffuse><texture texture=\"samp\" texcoord=\"t\"/></diffuse>"
      "<transparent opaque=\"RGB_ZERO\"><color>0.5 0.5 0.5 1</color></transparent>"
      "<transparency><float>0.5</float></transparency><index_of_refraction><float>10</float>"
      "</index_of_refraction></phong></technique>"
      "<extra><technique profile=\"GOOGLEEARTH\"><double_sided>1</double_sided></technique></extra>"
      "</profile_COMMON><annotate><string>x</string></annotate></effect></library_effects>"
      "<library_images><image id=\"img\"><init_from>./images/wall.jpg</init_from></image></library_images>"
      "<library_materials><material id=\"Red\"><instance_effect url=\"#fx\"/></material></library_materials>";
  const std::string scene = DaeScene(
      "<node id=\"a\"><instance_geometry url=\"#box\"><bind_material><technique_common>"
      "<instance_material symbol=\"mat1\" target=\"#Red\"/></technique_common></bind_material>"
      "</instance_geometry></node>");
  Read(effects + Box("box", "mat1") + scene);
  tag_DXF_LAYER* l = Layer("box");
  ASSERT_NE(l, nullptr);
  const tag_LAYERDATA& ld = l->origLD;
  EXPECT_STREQ(ld.textureName, "wall");
  EXPECT_STREQ(ld.textureExt, ".jpg");
  EXPECT_STREQ(ld.textureDir, "./images/");
  EXPECT_FLOAT_EQ(ld.refraction, 3.55f);
  EXPECT_EQ(ld.twoSided, 1);
  EXPECT_FLOAT_EQ(ld.transparencyRGB[0], 0.25f);
  EXPECT_FLOAT_EQ(ld.diffuseRGB[2], core->defaultLayerPrefs[0].diffuseRGB[2]);  // texture, no colour
}

TEST_F(DaeTest, APrimitiveWithoutMaterialIsBuiltBesideOneWithMaterial) {
  const std::string lib =
      "<library_effects><effect id=\"fx\" name=\"A\"><profile_COMMON><technique sid=\"c\"><lambert>"
      "<transparency><float>0.25</float></transparency></lambert></technique></profile_COMMON></effect>"
      "</library_effects><library_materials><material id=\"m\"><instance_effect url=\"#fx\"/></material>"
      "</library_materials>";
  const std::string prims = DaeTriangles("g", 1, "0 1 2", "m") + DaeTriangles("g", 1, "1 2 3");
  Read(lib + "<library_geometries>" + DaeGeometry("g", kTri, 4, prims) + "</library_geometries>");
  EXPECT_EQ(Faces(), 2);
  EXPECT_EQ(LayerNames().size(), 2u);
  ASSERT_NE(Layer("g-A"), nullptr);
  EXPECT_FLOAT_EQ(Layer("g-A")->origLD.transparency1, 0.75f);
}

// A coordinate far past the search cells' range once overflowed the cell's
// integer; there only equal values are duplicates.
TEST_F(DaeTest, GoogleEarthDuplicatesOfTexturedTrianglesAreRemovedAtFarCoordinatesToo) {
  core->set.tools.removeDuplicateFacesOnMerge = 1;
  const std::string lib =
      "<library_effects><effect id=\"t\"><profile_COMMON><newparam sid=\"s\"><surface type=\"2D\"><init_from>i"
      "</init_from></surface></newparam><newparam sid=\"x\"><sampler2D><source>s</source></sampler2D></newparam>"
      "<technique sid=\"c\"><lambert><diffuse><texture texture=\"x\" texcoord=\"u\"/></diffuse></lambert>"
      "</technique></profile_COMMON></effect><effect id=\"p\"><profile_COMMON><technique sid=\"c\"><lambert/>"
      "</technique></profile_COMMON></effect></library_effects><library_images><image id=\"i\"><init_from>w.png"
      "</init_from></image></library_images><library_materials><material id=\"mt\"><instance_effect url=\"#t\"/>"
      "</material><material id=\"mp\"><instance_effect url=\"#p\"/></material></library_materials>";
  const std::string prims =
      "<triangles count=\"1\" material=\"mt\"><input semantic=\"VERTEX\" source=\"#g-vtx\" offset=\"0\"/>"
      "<input semantic=\"TEXCOORD\" source=\"#g-uv\" offset=\"1\"/><p>0 0 1 1 2 0</p></triangles>" +
      DaeTriangles("g", 2, "2 1 0  1 2 3", "mp");
  for (const char* positions : {kTri, "-3e37 0 0  1 0 0  0 1 -3e37  1 2 3", "1e300 0 0  1e300 1 0  0 1 0  1 2 3"}) {
    core->Free_Object_Data_Memory();
    std::string geometry = DaeGeometry("g", positions, 4, prims);
    geometry.insert(geometry.find("<vertices"),
                    "<source id=\"g-uv\"><float_array count=\"4\">0 0 1 1</float_array><technique_common>"
                    "<accessor count=\"2\" stride=\"2\"/></technique_common></source>");
    Read(lib + "<library_geometries>" + geometry + "</library_geometries>");
    // The reversed copy of the textured triangle goes; the other untextured one stays.
    EXPECT_EQ(Faces(), 2) << positions;
  }
}

TEST_F(DaeTest, HostileDocumentsEndWithAMessageAndNoCrash) {
  struct Case {
    const char* name;
    std::string body;
  };
  std::string deep;
  for (int i = 0; i < 200000; ++i) deep += "<node>";
  deep = Box() + DaeScene(deep);
  const Case cases[] = {
      // The accessor claims more than the array holds: reads stay in the array.
      {"accessor overrun",
       "<library_geometries><geometry id=\"g\"><mesh><source id=\"p\"><float_array count=\"3\">1 2 3"
       "</float_array><technique_common><accessor count=\"1000\" stride=\"3\"/></technique_common></source>"
       "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices><triangles count=\"1\">"
       "<input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>999 500 0</p></triangles></mesh></geometry>"
       "</library_geometries>"},
      {"huge counts",
       "<library_geometries>" +
           DaeGeometry("g", kTri, 4,
                       "<triangles count=\"500000000\"><input semantic=\"VERTEX\" source=\"#g-vtx\" offset=\"0\"/>"
                       "<p>0 1 2</p></triangles><polylist count=\"2000000000\"><input semantic=\"VERTEX\" "
                       "source=\"#g-vtx\" offset=\"0\"/><vcount>2000000000 3</vcount><p>0 1 2</p></polylist>")
               +
           "</library_geometries>"},
      {"instance_node cycle",
       Box() + "<library_nodes><node id=\"a\"><instance_node url=\"#b\"/><instance_geometry url=\"#box\"/></node>"
               "<node id=\"b\"><instance_node url=\"#a\"/></node></library_nodes>" +
           DaeScene("<node id=\"top\"><instance_node url=\"#a\"/></node>")},
      {"deep nesting", deep},
  };
  for (const Case& c : cases) {
    core->Free_Object_Data_Memory();
    core->errorCount = 0;
    Read(c.body);
    SCOPED_TRACE(c.name);
    if (std::string(c.name) == "deep nesting") {
      EXPECT_NE(core->errorCount, 0);
      continue;
    }
    EXPECT_EQ(core->errorCount, 0);
    EXPECT_GE(Faces(), 1);
  }
}

// Found by fuzzing: a tag inside an array that is not text took the text run
// of an earlier segment, on the next read one in the last file's freed text.
TEST_F(DaeTest, ATagInsideAnArrayTakesNoOldText) {
  const std::string doc =
      "<?xml version=\"1.0\"?>\n<COLLADA xmlns=\"x\">\n<library_geometries><geometry id=\"g\"><mesh>"
      "<source id=\"s\"><float_array id=\"a\"><modi03T10/11/COLLADASchema\" version=\"1.4.1\">\n t";
  for (int i = 0; i < 2; ++i) {
    ReadRaw(doc);
    EXPECT_EQ(Faces(), 0);
  }
}

// Nodes left open to the end of the document are each read once, not again
// by every node around them: twelve open nodes made 2^12 instances before.
TEST_F(DaeTest, UnclosedNodesAreReadOnce) {
  std::string nodes;
  for (int i = 0; i < 12; ++i) nodes += "<node id=\"n" + std::to_string(i) + "\"><instance_geometry url=\"#box\"/>";
  Read(Box() + "<scene><instance_visual_scene url=\"#Scene\"/></scene>"
               "<library_visual_scenes><visual_scene id=\"Scene\">" + nodes);
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(Faces(), 12);
}

// instance_node fanning out 8 ways on each of 6 levels is weighed before the
// build: 262,144 instances are refused at once; 8 of them are built.
TEST_F(DaeTest, InstanceFanOutIsWeighedBeforeTheBuild) {
  auto fanned = [](int levels) {
    std::string library = "<library_nodes><node id=\"N0\"><instance_geometry url=\"#box\"/></node>";
    for (int k = 1; k <= levels; ++k) {
      library += "<node id=\"N" + std::to_string(k) + "\">";
      for (int i = 0; i < 8; ++i) library += "<instance_node url=\"#N" + std::to_string(k - 1) + "\"/>";
      library += "</node>";
    }
    return Box() + library + "</library_nodes>" +
           DaeScene("<node id=\"top\"><instance_node url=\"#N" + std::to_string(levels) + "\"/></node>");
  };
  {
    TReadBudgetScope budget(int64_t(64) << 20);
    Read(fanned(6));
  }
  EXPECT_NE(core->errorCount, 0);
  EXPECT_EQ(m->firstDXF, nullptr);
  EXPECT_NE(std::string(core->quietMessage).find("would need"), std::string::npos) << core->quietMessage;
  core->errorCount = 0;
  {
    TReadBudgetScope budget(int64_t(64) << 20);
    Read(fanned(1));
  }
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(Faces(), 8);
}

TEST_F(DaeTest, ADocumentOf2GiBOrMoreIsRefused) {
  const std::string path = Write("big.dae", Doc(Box()));
  std::filesystem::resize_file(path, (int64_t(1) << 31) + 10);
  rwdae->Read_DAE_File(path.c_str());
  EXPECT_NE(core->errorCount, 0);
  EXPECT_EQ(m->firstDXF, nullptr);
}

// A file is read through a window that refills as the scan moves on. Any
// window, down to a byte, reads what a window holding the whole file reads:
// runs of numbers and tags that cross its edges, a comment holding '>', a
// word longer than the window.
TEST_F(DaeTest, AWindowOfAnySizeReadsTheWholeDocument) {
  std::string positions, corners;
  const int n = 120;
  for (int i = 0; i < n; ++i) {
    positions += std::to_string(i * 0.125) + " " + std::to_string(i % 5) + "\r\n\t" +
                 (i == 7 ? "0.00000000000000000000000000000000012500" : std::to_string((i % 7) * 0.25)) + "  ";
    if (i + 2 < n) corners += std::to_string(i) + " " + std::to_string(i + 1) + " " + std::to_string(i + 2) + "\n";
  }
  const std::string doc = "<!-- a > b -->" + std::string("<library_geometries>") +
                          DaeGeometry("g", positions, n, DaeTriangles("g", n - 2, corners)) +
                          "<extra name=\"" + std::string(3000, 'x') + "\"/></library_geometries>";
  struct Read_Result {
    int faces = 0;
    std::vector<float> xyz;
  };
  auto read = [&](int step) {
    core->Free_Object_Data_Memory();
    core->errorCount = 0;
    rwdae->windowStep = step;
    Read(doc);
    rwdae->windowStep = 1 << 20;
    Read_Result r;
    r.faces = Faces();
    for (tag_DXF_DATA* c : Chunks())
      for (int v = 0; v < c->vertexCount; ++v)
        if (tag_FVECTOR* p = Vertex(c, v)) r.xyz.insert(r.xyz.end(), {float(p->x), float(p->y), float(p->z)});
    return r;
  };
  const Read_Result whole = read(1 << 20);
  ASSERT_EQ(whole.faces, n - 2);
  for (int step : {1, 2, 7, 64, 1000}) {
    SCOPED_TRACE(step);
    const Read_Result r = read(step);
    EXPECT_EQ(core->errorCount, 0);
    EXPECT_EQ(r.faces, whole.faces);
    EXPECT_EQ(r.xyz, whole.xyz);
  }
}

// A file that ends before the size it had when it was opened (it changed
// while it was read) is an error with a message, not a document cut short.
TEST_F(DaeTest, AFileShorterThanItsSizeIsAnError) {
  const std::string text = Doc(Box());
  const std::string path = Write("short.dae", text);
  const uint64_t handle = core->Io().MyFileOpen(path.c_str(), 1);
  ASSERT_NE(handle, 0u);
  rwdae->windowStep = 64;
  ASSERT_TRUE(rwdae->Open_daeFileWindow(handle, int64_t(text.size()) + 4096));
  rwdae->Do_Read_DAE_File(0);
  rwdae->windowStep = 1 << 20;
  core->Io().MyFileClose(handle);
  EXPECT_NE(core->errorCount, 0);
  EXPECT_EQ(m->firstDXF, nullptr);
  EXPECT_NE(std::string(core->quietMessage).find("could not be read whole"), std::string::npos) << core->quietMessage;
}

namespace {
// The polygons of a written OBJ file (or the facets of an ASCII STL file),
// corners matched by their written coordinates: their triangles, and the
// edges used by one polygon only, by three or more, or twice the same way
// round.
struct ObjEdges {
  int triangles = 0, open = 0, overShared = 0, sameWay = 0;
};
ObjEdges Polygon_Edges(const std::vector<std::vector<std::string>>& polygons) {
  ObjEdges out;
  std::map<std::pair<std::string, std::string>, int> uses;  // by direction
  for (const auto& corners : polygons) {
    out.triangles += int(corners.size()) - 2;
    for (size_t k = 0; k < corners.size(); ++k) ++uses[{corners[k], corners[(k + 1) % corners.size()]}];
  }
  for (const auto& [edge, n] : uses) {
    if (edge.first > edge.second && uses.count({edge.second, edge.first})) continue;  // seen from the other end
    const auto back = uses.find({edge.second, edge.first});
    const int m = back == uses.end() ? 0 : back->second;
    out.open += n + m == 1;
    out.overShared += n + m >= 3;
    out.sameWay += n + m == 2 && n != 1;
  }
  return out;
}
ObjEdges Obj_Edges(const std::string& text) {
  std::vector<std::string> points;
  std::vector<std::vector<std::string>> polygons;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string tag, x, y, z;
    words >> tag;
    if (tag == "v" && words >> x >> y >> z) points.push_back(x + " " + y + " " + z);
    if (tag != "f") continue;
    std::vector<std::string> corners;
    for (std::string w; words >> w;) corners.push_back(points.at(std::stoul(w) - 1));
    polygons.push_back(corners);
  }
  return Polygon_Edges(polygons);
}
ObjEdges Stl_Edges(const std::string& text) {
  std::vector<std::vector<std::string>> facets;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string tag, x, y, z;
    if (!(words >> tag) || tag != "vertex" || !(words >> x >> y >> z)) continue;
    if (facets.empty() || facets.back().size() == 3) facets.emplace_back();
    facets.back().push_back(x + " " + y + " " + z);
  }
  return Polygon_Edges(facets);
}
}  // namespace

// A triangle (d, b, a) before the quad (a, b, c, d) lies on the quad's half
// (a, b, d) the other way round: a back face, kept as OBJ and the peers keep
// it. With (b, d, c) the four corners (d lifted) close into a tetrahedron,
// which must come out closed; so must a pentagonal prism, whose pentagons are
// divided into triangles turned as the pentagons are.
TEST_F(DaeTest, ATriangleFoldedOntoAQuadIsKeptAndClosedModelsStayClosed) {
  // A regular pentagon at height 0, then at height 1.
  const std::string ring = "1 0 Z  0.309017 0.951057 Z  -0.809017 0.587785 Z  -0.809017 -0.587785 Z  "
                           "0.309017 -0.951057 Z  ";
  std::string prism;
  for (char z : {'0', '1'})
    for (char ch : ring) prism += ch == 'Z' ? z : ch;
  struct Case {
    const char* what;
    std::string points;
    const char* vcount;
    const char* corners;  // 0-based
    int triangles;
    bool closed;
  } cases[] = {
      {"triangle, then quad", "0 0 0  1 0 0  1 1 0  0 1 0.5", "3 4", "3 1 0  0 1 2 3", 3, false},
      {"tetrahedron", "0 0 0  1 0 0  1 1 0  0 1 0.5", "3 4 3", "3 1 0  0 1 2 3  1 3 2", 4, true},
      {"pentagonal prism", prism, "5 5 4 4 4 4 4", "4 3 2 1 0  5 6 7 8 9  0 1 6 5  1 2 7 6  2 3 8 7  3 4 9 8  4 0 5 9",
       16, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream numbers(c.points);
    std::vector<std::string> xyz;
    for (std::string w; numbers >> w;) xyz.push_back(w);
    const int count = int(xyz.size() / 3);
    const std::string list = std::string("<polylist count=\"") + std::to_string(Count_Occurrences(c.vcount, " ") + 1) +
                             "\"><input semantic=\"VERTEX\" source=\"#g-vtx\" offset=\"0\"/><vcount>" + c.vcount +
                             "</vcount><p>" + c.corners + "</p></polylist>";
    const std::string dae = Write("model.dae", Doc("<library_geometries>" + DaeGeometry("g", c.points, count, list) +
                                                       "</library_geometries>" +
                                                       DaeScene("<node id=\"n\"><instance_geometry url=\"#g\"/></node>"),
                                                   "Z_UP"));
    // The same polygons as OBJ, 1-based.
    std::string obj;
    for (size_t i = 0; i + 2 < xyz.size(); i += 3) obj += "v " + xyz[i] + " " + xyz[i + 1] + " " + xyz[i + 2] + "\n";
    std::istringstream vc(c.vcount), ix(c.corners);
    for (int n; vc >> n;) {
      obj += "f";
      for (int k = 0, i; k < n && ix >> i; ++k) obj += " " + std::to_string(i + 1);
      obj += "\n";
    }
    for (const std::string& in : {dae, Write("model.obj", obj)}) {
      std::string totals, error;
      const std::string out = (dir / "out.obj").string();
      ASSERT_EQ(Vexa_Convert(*core, in.c_str(), out.c_str(), kOutObj, &totals, &error), 0) << in << ": " << error;
      EXPECT_NE(totals.find("faces=" + std::to_string(c.triangles)), std::string::npos) << in << ": " << totals;
      const ObjEdges e = Obj_Edges(Slurp(out));
      EXPECT_EQ(e.triangles, c.triangles) << in;
      if (c.closed) {
        EXPECT_EQ(e.open, 0) << in;
        EXPECT_EQ(e.overShared, 0) << in;
        EXPECT_EQ(e.sameWay, 0) << in;
      }
    }
  }
}

// A quad (a, b, c, d) with the lone triangles (d, b, a) and (c, b, d) on its
// halves, before or after it in the file, closes into a tetrahedron (d
// lifted). Cut along b-d (the COLLADA reader's first diagonal, its corners
// turned; the OBJ reader's, its corners given from b), every triangle writer
// wrote each half back to back with its triangle: edges of four faces, edges
// used twice one way. The quad is cut along a-c.
TEST_F(DaeTest, QuadFoldedOntoLoneTrianglesIsNotWrittenAsBackToBackPairs) {
  const char* const points = "0 0 0  1 0 0  1 1 0  0 1 0.5";
  struct Case {
    const char* what;
    const char* vcount;
    const char* corners;  // 0-based
  } cases[] = {
      {"triangles first", "3 4 3", "3 1 0  0 1 2 3  1 3 2"},
      {"triangles after", "4 3 3", "0 1 2 3  3 1 0  1 3 2"},
      {"quad from b", "3 4 3", "3 1 0  1 2 3 0  1 3 2"},
      {"quad from b, triangles after", "4 3 3", "1 2 3 0  3 1 0  1 3 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string list = std::string("<polylist count=\"3\"><input semantic=\"VERTEX\" source=\"#g-vtx\" "
                                         "offset=\"0\"/><vcount>") +
                             c.vcount + "</vcount><p>" + c.corners + "</p></polylist>";
    const std::string dae = Write("fold.dae", Doc("<library_geometries>" + DaeGeometry("g", points, 4, list) +
                                                      "</library_geometries>" +
                                                      DaeScene("<node id=\"n\"><instance_geometry url=\"#g\"/></node>"),
                                                  "Z_UP"));
    std::string obj = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0.5\n";
    std::istringstream vc(c.vcount), ix(c.corners);
    for (int n; vc >> n;) {
      obj += "f";
      for (int k = 0, i; k < n && ix >> i; ++k) obj += " " + std::to_string(i + 1);
      obj += "\n";
    }
    for (const std::string& in : {dae, Write("fold.obj", obj)}) {
      std::string error;
      const std::string out = (dir / "fold.stl").string();
      ASSERT_EQ(Vexa_Convert(*core, in.c_str(), out.c_str(), kOutStlAscii, nullptr, &error), 0) << in << ": " << error;
      const ObjEdges e = Stl_Edges(Slurp(out));
      EXPECT_EQ(e.triangles, 4) << in;
      EXPECT_EQ(e.open + e.overShared + e.sameWay, 0) << in << ": " << e.open << " open, " << e.overShared
                                                      << " over-shared, " << e.sameWay << " used twice one way";
    }
  }
}

// ---- real files ----

TEST(DaeCorpus, TriangleTotalsAndClearRefusals) {
  struct Case {
    const char* file;
    int faces;  // 0: refused with a message
  } cases[] = {
      {"assimp-test-models/Collada/duck_triangulate.dae", 4212},
      {"assimp-test-models/Collada/sphere.dae", 760},
      {"public-samples/dae/Cinema4D.dae", 1296},
      {"assimp-test-models/Collada/cube_xmlspecialchars.dae", 12},
      {"assimp-test-models/Collada/cube_UTF16LE.dae", 0},
      {"assimp-test-models/Collada/cube_tristrips.dae", 0},
      {"assimp-test-models/Collada/earthCylindrical.DAE", 0},
  };
  for (const Case& c : cases) {
    CORPUS_PATH_OR_SKIP(in, c.file);
    TVexaBase core;
    std::string totals, error;
    const int status = Vexa_Convert(core, in.c_str(), "-", 0, &totals, &error);
    if (c.faces) {
      EXPECT_EQ(status, 0) << c.file << ": " << error;
      EXPECT_NE(totals.find("faces=" + std::to_string(c.faces)), std::string::npos) << c.file << ": " << totals;
    } else {
      EXPECT_NE(status, 0) << c.file;
      EXPECT_EQ(core.currentModel->firstDXF, nullptr) << c.file;
    }
    core.Close_vexabase();
    vexa = nullptr;
  }
}

// The duck of 2,144 polygons in one polylist (quads, triangles, pentagons,
// one quad folded back onto a triangle) reads as its triangulated twin:
// 4,212 triangles, written closed and turned one way.
TEST(DaeCorpus, PolylistDuckReadsAsItsTriangulatedTwin) {
  CORPUS_PATH_OR_SKIP(zae, "assimp-test-models/Collada/duck.zae");
  CORPUS_PATH_OR_SKIP(twin, "assimp-test-models/Collada/duck_triangulate.dae");
  std::string text;
  if (unzFile z = unzOpen64(zae.c_str())) {
    unz_file_info64 info;
    if (unzLocateFile(z, "duck zae.dae", 0) == UNZ_OK &&
        unzGetCurrentFileInfo64(z, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
        unzOpenCurrentFile(z) == UNZ_OK) {
      text.resize(size_t(info.uncompressed_size));
      if (unzReadCurrentFile(z, text.data(), unsigned(text.size())) != int(text.size())) text.clear();
      unzCloseCurrentFile(z);
    }
    unzClose(z);
  }
  ASSERT_FALSE(text.empty()) << zae;
  const std::filesystem::path dir = Make_Scratch_Dir("dae_duck");
  ASSERT_TRUE(Write_File(dir / "duck.dae", text));
  for (const std::string& in : {(dir / "duck.dae").string(), twin}) {
    TVexaBase core;
    std::string totals, error;
    const std::string out = (dir / "duck.obj").string();
    EXPECT_EQ(Vexa_Convert(core, in.c_str(), out.c_str(), kOutObj, &totals, &error), 0) << in << ": " << error;
    EXPECT_NE(totals.find("faces=4212"), std::string::npos) << in << ": " << totals;
    const ObjEdges e = Obj_Edges(Read_File(out));
    EXPECT_EQ(e.triangles, 4212) << in;
    EXPECT_EQ(e.open + e.overShared + e.sameWay, 0) << in << ": " << e.open << " open, " << e.overShared
                                                    << " over-shared, " << e.sameWay << " turned the wrong way";
    core.Close_vexabase();
    vexa = nullptr;
  }
  Remove_Scratch_Dir(dir);
}
