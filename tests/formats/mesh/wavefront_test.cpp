#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "formats/mesh/rwwft.h"
#include "geometry/flat_normal.h"
#include "io/io_part.h"
#include "mesh_fixture.h"
#include "meshops/meshops_part.h"
#include "meshops/tool_settings.h"
#include "model/lists.h"
#include "model/paged.h"
#include "support/corpus.h"

namespace {
const char* kThree = "v 1 2 3\nv 4 5 6\nv 7 8 10\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\nvn 0 1 0\nvn 1 0 0\n";
}  // namespace

TEST_F(MeshTest, ObjCornerFormsGiveTheSameFace) {
  const std::string faces[] = {"f 1 2 3", "f 1/1 2/2 3/3", "f 1//1 2//2 3//3", "f 1/1/1 2/2/2 3/3/3", "f -3 -2 -1",
                               "f 1 \\\n2 \\\n3", "f 1/1/1 \\\n 2/2/2 3/3/3 \\",
                               // Numbers read as atoll reads them: a sign, digits up to the first other
                               // character, more digits than 64 bits hold.
                               "f +1 2abc 3/", "fo 1 2 00000000000000000003", "f 1/1/1/9 002/2/ 3//3/3",
                               // Leading zeros up to ten digits, and a number at the end of the
                               // longest line.
                               "f 00000001/0000001/000000001 0000000002//02 000000003/3",
                               "f 1 2" + std::string(32759, ' ') + "3"};
  for (const std::string& f : faces) {
    Clear();
    rwwft->Read_WFT_File(Write("c.obj", std::string(kThree) + f + "\n").c_str());
    ASSERT_EQ(Layers(), (std::vector<LayerSummary>{{"Object", 1, 3, 3, 1}})) << f;
    tag_DXF_DATA* c = ChunkOf(LayerNamed("Object"));
    // (x, y, z) becomes (x, -z, y); corners reversed.
    std::vector<std::vector<double>> expected = {{7, -10, 8}, {4, -6, 5}, {1, -3, 2}};
    EXPECT_EQ(FacePoints(c, 0), expected) << f;
  }
  // Texture coordinates and normals turn with their corners.
  Clear();
  rwwft->Read_WFT_File(Write("c.obj", std::string(kThree) + "f 1/1/1 2/2/2 3/3/3\n").c_str());
  tag_CONNECT* f = Get_Connect(ChunkOf(LayerNamed("Object"))->faces, 0);
  const tag_FACE_EXTRA& x = Face_Extra(ChunkOf(LayerNamed("Object"))->faces, 0);
  EXPECT_EQ(f->uvFlag, 1);
  EXPECT_EQ(x.uv[0][1], 1.0f);  // the third corner's (0, 1)
  EXPECT_EQ(x.normals[0][0], 1.0f);
  EXPECT_EQ(x.normals[2][2], 0.0f);
  EXPECT_EQ(x.normals[2][1], -1.0f);  // (0, 0, 1) becomes (0, -1, 0)
}

// Triangles without texture coordinates in a model without normals become
// faces in the reader itself, others in the polygon builder: both give the
// same faces and edges, degenerate triangles and an unused first vertex
// included.
TEST_F(MeshTest, ObjPlainTrianglesAsTheBuilderMakesThem) {
  const std::string points = "v 9 9 9\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nv 5 5 5\n";
  const std::string faces = "f 2 3 4\nf 3 5 4\nf 2 3 2\nf 2 2 3\nf 3 2 2\nf 4 4 4\nf 5 6 3\n";
  auto read = [&](const std::string& normals) {
    Clear();
    rwwft->Read_WFT_File(Write("p.obj", points + normals + faces).c_str());
    tag_DXF_DATA* c = ChunkOf(LayerNamed("Object"));
    std::vector<std::vector<double>> made;
    for (int i = 0; c && i < c->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      made.push_back({double(f->verts[0]), double(f->verts[1]), double(f->verts[2]), double(f->edges[0]),
                      double(f->edges[1]), double(f->edges[2])});
      for (const auto& p : FacePoints(c, i)) made.push_back(p);
    }
    for (int i = 0; c && i < c->edgeCount; ++i)
      made.push_back({double(Get_Edge(c->edges, i)->startVertex), double(Get_Edge(c->edges, i)->endVertex)});
    return made;
  };
  const auto plain = read("");
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(plain, read("vn 0 0 1\n"));
}

// Triangles with texture and normal numbers are made in the reader too:
// faces, edges, texture places and normals as the builder makes them, for
// corners without a texture number, negative numbers, repeated vertices,
// zero places and quads beside them.
TEST_F(MeshTest, ObjCornerTrianglesAsTheBuilderMakesThem) {
  const std::string points = "v 9 9 9\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nv 5 5 5\n";
  const std::string texels = "vt 0 0\nvt 0.5 0.25\nvt 1 0.75\nvt -0 0\n";
  const std::string normals = "vn 0 0 1\nvn 0 1 0\nvn 1 0 0\n";
  const std::string faces =
      "f 2/2/1 3/3/2 4/1/3\nf 3/2 5 4/3\nf 2//3 3//2 4//1\nf -5/-3/-1 -4/-2/-2 -2/-1/-3\n"
      "f 2/2/1 3/3/2 2/1/3\nf 2/1/1 2/2/2 3/3/3\nf 3/3/3 2/2/2 2/1/1\nf 4/2/2 4/3/3 4/2/1\n"
      "f 2/1/1 3/1/2 4/1/3\nf 2/4/1 3/1/2 4/1/3\nf 2/2/2 3/3/3 5/1/1 4/2/2\nf 5/2/2 6/3/3 3/1/1\n";
  auto read = [&](const std::string& text, bool direct) {
    Clear();
    rwwft->directTriangles = direct;
    rwwft->Read_WFT_File(Write("t.obj", text).c_str());
    rwwft->directTriangles = true;
    tag_DXF_DATA* c = ChunkOf(LayerNamed("Object"));
    std::vector<std::vector<double>> made;
    for (int i = 0; c && i < c->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      const tag_FACE_EXTRA x = Face_Extra(c->faces, i);
      std::vector<double> row = {double(f->verts[0]), double(f->verts[1]), double(f->verts[2]), double(f->edges[0]),
                                 double(f->edges[1]), double(f->edges[2]), double(f->uvFlag), double(f->surface),
                                 double(f->quadPart), double(f->quadMate)};
      for (int k = 0; k < 3; ++k) {
        // The sign of a zero too.
        for (float u : x.uv[k]) row.push_back(std::signbit(u) ? -1 - u : u);
        for (float n : x.normals[k]) row.push_back(n);
      }
      made.push_back(row);
    }
    for (int i = 0; c && i < c->edgeCount; ++i)
      made.push_back({double(Get_Edge(c->edges, i)->startVertex), double(Get_Edge(c->edges, i)->endVertex)});
    return made;
  };
  for (const std::string& text : {points + texels + normals + faces, points + texels + faces, points + normals + faces,
                                  points + texels + normals + "f 2/1 3/1 4/1\nf 3/4 5/1 4/1\n"}) {
    const auto builder = read(text, false);
    ASSERT_FALSE(builder.empty()) << text;
    EXPECT_EQ(read(text, true), builder) << text;
  }
}

TEST_F(MeshTest, ObjMaterialsLinesAndGroups) {
  struct Case {
    std::string text;
    std::vector<LayerSummary> layers;
  } cases[] = {
      // Faces before any usemtl join the default material; equal names merge,
      // names that differ in letter case stay apart.
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\nusemtl _red # c\nf 2 4 3\ng body arm\nusemtl blue\nf 1 2 4\n"
       "usemtl RED\nf 1 3 4\nusemtl red\nf 1 2 3\n",
       {{"Object", 1, 3, 3, 1}, {"red", 1, 4, 5, 2}, {"blue", 1, 3, 3, 1}, {"RED_1", 1, 3, 3, 1}}},
      // Polygons and lines of one material: a mesh chunk and a line chunk.
      {"v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\nf 1 3\nf 2 2 4 4\n", {{"Object", 2, 4 + 4, 5 + 2, 2}}},
      // A face may name points given after it.
      {"v 0 0 0\nf 1 2 3\nf 1 3\nv 1 0 0\nv 0 1 0\n", {{"Object", 2, 3 + 2, 3 + 1, 1}}},
      // Single corners give nothing; a capital V and no usemtl fails the content test.
      {"v 0 0 0\nv 1 0 0\nf 1\n", {{"Object", 0, 0, 0, 0}}},
      {"V 0 0 0\nV 1 0 0\nV 0 1 0\nf 1 2 3\n", {}},
  };
  for (const Case& c : cases) {
    Clear();
    rwwft->Read_WFT_File(Write("m.obj", c.text).c_str());
    EXPECT_EQ(Layers(), c.layers) << c.text;
  }
}

// A face naming a vertex the file does not have was moved onto the last
// (or first) vertex, a face the file does not hold; a number of ten digits
// overflowed on its way to being refused. Such faces are left out, lines
// too, and the read says how many; with nothing left, nothing is read.
TEST_F(MeshTest, ObjFacesNamingMissingVerticesAreLeftOutNotClamped) {
  Expect_Faces_Left_Out("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n",
                        {
                            {"f 1 2 9\nf 1 2 3\n", {{"Object", 1, 3, 3, 1}}, 1},
                            {"f 1 2 5\nf -5 1 2\nf 1 3 4\nf 1/1 2/1 9/1\n", {{"Object", 1, 3, 3, 1}}, 3},
                            {"f 3 7 2147483648 2\nf 1 2 3 4\n", {{"Object", 1, 4, 5, 2}}, 1},
                            {"f 1 2 3 4999999999\nf 4294967297 1 2\nf 1 2 3\n", {{"Object", 1, 3, 3, 1}}, 2},
                            {"f 1 9\nf 1 2\nf 2 3 4\n", {{"Object", 2, 3 + 2, 3 + 1, 1}}, 1},
                            // Quads as a, a, b, b lines and polygons of the quick path alike.
                            {"f 1 1 9 9\nf 1 2 3 4 5 6 7\nf 4 3 2 1\n", {{"Object", 1, 4, 5, 2}}, 2},
                            {"f 1 2 3\n", {{"Object", 1, 3, 3, 1}}, 0},
                            {"f 1 2 9\n", {}, 1},
                        });
}

// A corner numbered 0 was read as vertex 1: "f 0 2 4" became a triangle
// over vertices 1, 2 and 4 that the file does not have. 0 names no vertex,
// written alone, with texture and normal numbers, as "00" or "-0", over a
// continued line, in a line or a polygon; such faces are left out and
// counted with the others.
TEST_F(MeshTest, ObjFaceIndexZeroIsLeftOutNotReadAsVertexOne) {
  Expect_Faces_Left_Out(
      "vt 0 0\nvn 0 0 1\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n",
      {
          {"f 0 2 4\n", {}, 1},
          {"f 0 2 4\nf 1 2 3\n", {{"Object", 1, 3, 3, 1}}, 1},
          {"f 0/1/1 2/1/1 4/1/1\nf 1/1 00/1 3/1\nf 1//1 2//1 -0//1\nf 2 3 4\n", {{"Object", 1, 3, 3, 1}}, 3},
          {"f 1 2 \\\n0 4\nf 1 2 3 4\n", {{"Object", 1, 4, 5, 2}}, 1},
          {"f 0 3\nf 0 0 3 3\nf 1 3\nf 1 2 3\n", {{"Object", 2, 3 + 2, 3 + 1, 1}}, 2},
          // Texture and normal numbers of 0 stay as they were read.
          {"f 1/0/0 2/0/0 3/0/0\n", {{"Object", 1, 3, 3, 1}}, 0},
      });
}

// Thousands of faces lie in many blocks of faces and corners as read, which
// the reader gives back while it builds: each face keeps its own corners,
// whether it gives vertex numbers only, the same number thrice or three
// different ones.
TEST_F(MeshTest, ObjFacesOverManyBlocksKeepTheirCorners) {
  const int side = 40, row = side + 1;
  std::ostringstream text;
  text << "vt 0 0\nvn 0 0 1\nvn 0 1 0\n";
  for (int y = 0; y < row; ++y)
    for (int x = 0; x < row; ++x) text << "v " << x << " " << y << " " << (x * y) % 7 << "\n";
  std::vector<std::vector<int>> faces;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const int a = y * row + x + 1, c = a + row;
      faces.push_back({a, a + 1, c + 1});
      faces.push_back({a, c + 1, c});
    }
  for (size_t i = 0; i < faces.size(); ++i) {
    text << "f";
    for (int a : faces[i]) {
      text << " " << a;
      if (i % 3 == 1) text << "/" << a << "/" << a;
      if (i % 3 == 2) text << "/1/2";
    }
    text << "\n";
  }
  rwwft->Read_WFT_File(Write("grid.obj", text.str()).c_str());
  tag_DXF_DATA* c = ChunkOf(LayerNamed("Object"));
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->faceCount, int(faces.size()));
  for (size_t i = 0; i < faces.size(); ++i) {
    std::vector<std::vector<double>> expected;
    for (int k = 2; k >= 0; --k) {
      const int x = (faces[i][size_t(k)] - 1) % row, y = (faces[i][size_t(k)] - 1) / row;
      expected.push_back({double(x), -double((x * y) % 7), double(y)});
    }
    ASSERT_EQ(FacePoints(c, int(i)), expected) << "face " << i;
  }
}

// Triangles that share no edge need more edges than meshes usually do: each
// face's edges still join its own corners, one edge per pair.
TEST_F(MeshTest, ObjEdgesOfTrianglesThatShareNone) {
  std::ostringstream text;
  const int count = 500;
  for (int i = 0; i < count; ++i)
    text << "v " << i << " 0 0\nv " << i << " 1 0\nv " << i << " 0 1\nf " << 3 * i + 1 << " " << 3 * i + 2 << " "
         << 3 * i + 3 << "\n";
  text << "f 1 2 4\n";  // shares one edge with the first
  rwwft->Read_WFT_File(Write("apart.obj", text.str()).c_str());
  tag_DXF_DATA* c = ChunkOf(LayerNamed("Object"));
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->faceCount, count + 1);
  EXPECT_EQ(c->edgeCount, 3 * count + 2);
  for (int i = 0; i < c->faceCount; ++i) {
    const tag_CONNECT* f = Get_Connect(c->faces, i);
    for (int k = 0; k < 3; ++k) {
      const tag_EDGE* e = Get_Edge(c->edges, f->edges[k]);
      ASSERT_NE(e, nullptr);
      auto pair = [](int a, int b) { return std::pair<int, int>(std::min(a, b), std::max(a, b)); };
      EXPECT_EQ(pair(e->startVertex, e->endVertex), pair(f->verts[k], f->verts[(k + 1) % 3]))
          << "face " << i << " edge " << k;
      EXPECT_EQ(e->work, 0);
    }
  }
}

// Two closed fans on one rim, one after the other: each hub joins far more
// edges than any other vertex, and every edge is met by two faces, the
// second often long after the first.
TEST_F(MeshTest, ObjEdgesAroundAVertexWithManyEdges) {
  for (int count : {3, 40, 1000}) {
    Clear();
    std::ostringstream text;
    text << "v 0 0 0\n";
    for (int i = 0; i < count; ++i) text << "v " << std::cos(i * 0.1) << " " << std::sin(i * 0.1) << " " << i << "\n";
    text << "v 0 0 1000\n";
    for (int i = 0; i < count; ++i) text << "f 1 " << i + 2 << " " << (i + 1) % count + 2 << "\n";
    for (int i = 0; i < count; ++i) text << "f " << count + 2 << " " << (i + 1) % count + 2 << " " << i + 2 << "\n";
    rwwft->Read_WFT_File(Write("fan.obj", text.str()).c_str());
    tag_DXF_DATA* c = ChunkOf(LayerNamed("Object"));
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->faceCount, 2 * count);
    EXPECT_EQ(c->edgeCount, 3 * count);
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < c->edgeCount; ++i) {
      const tag_EDGE* e = Get_Edge(c->edges, i);
      pairs.emplace_back(std::min(e->startVertex, e->endVertex), std::max(e->startVertex, e->endVertex));
      EXPECT_EQ(e->work, 0);
    }
    for (int i = 0; i < c->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      for (int k = 0; k < 3; ++k) {
        const int a = f->verts[k], b = f->verts[(k + 1) % 3];
        EXPECT_EQ(pairs.at(size_t(f->edges[k])), std::make_pair(std::min(a, b), std::max(a, b)))
            << count << " face " << i << " edge " << k;
      }
    }
    std::sort(pairs.begin(), pairs.end());
    EXPECT_EQ(std::adjacent_find(pairs.begin(), pairs.end()), pairs.end()) << count;
  }
}

TEST_F(MeshTest, ObjTexelsAndNormalsFromSeveralListBlocks) {
  // One face whose corners take their texture places and normals from
  // different blocks of the lists that hold them.
  const int uvBlock = TMy_UV_List::kSlots, normalBlock = TMy_VNORM_List::kSlots;
  std::ostringstream text;
  text << "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  for (int i = 1; i <= 2 * uvBlock + 1; ++i)
    text << (i == 1 ? "vt 0.25 0.5\n" : i == uvBlock + 1 ? "vt 0.75 0.125\n" : i == 2 * uvBlock + 1 ? "vt 0.5 0.375\n" : "vt 0 0\n");
  for (int i = 1; i <= 2 * normalBlock + 1; ++i)
    text << (i == 1 ? "vn 1 0 0\n" : i == normalBlock + 1 ? "vn 0 1 0\n" : i == 2 * normalBlock + 1 ? "vn 0 0 1\n" : "vn 0 0 -1\n");
  text << "f 1/1/1 2/" << uvBlock + 1 << "/" << normalBlock + 1 << " 3/" << 2 * uvBlock + 1 << "/" << 2 * normalBlock + 1
       << "\n";
  rwwft->Read_WFT_File(Write("blocks.obj", text.str()).c_str());
  tag_DXF_DATA* c = ChunkOf(LayerNamed("Object"));
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->faceCount, 1);
  const tag_FACE_EXTRA& x = Face_Extra(c->faces, 0);
  // Corners reversed; a normal (x, y, z) becomes (x, -z, y).
  const float uv[3][2] = {{0.5f, 0.375f}, {0.75f, 0.125f}, {0.25f, 0.5f}};
  const float normals[3][3] = {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(x.uv[k][0], uv[k][0]) << k;
    EXPECT_EQ(x.uv[k][1], uv[k][1]) << k;
    for (int a = 0; a < 3; ++a) EXPECT_EQ(x.normals[k][a], normals[k][a]) << k << " " << a;
  }
}

// Coordinates as the decimal reader reads each token alone: a sign, an
// exponent, a hexadecimal form, text after the number, tabs, missing and
// extra numbers, and a line continued by '\\'.
TEST_F(MeshTest, ObjCoordinateForms) {
  struct Case {
    const char* v;
    const char* vt;
    const char* vn;
    double x, y, z;
    float u, w;
    float n[3];  // as turned into the model's axes
  };
  const Case cases[] = {
      {"1.5 -2.25 3", "0.5 0.25", "0 0 1", 1.5, -2.25, 3, 0.5f, 0.25f, {0, -1, 0}},
      {"+1 1e2 .5", "+0.5 2.5e-1", "0 +0 2e0", 1, 100, 0.5, 0.5f, 0.25f, {0, -1, 0}},
      {"1.5abc -.25 0x10", "0.5x 1", "-3.0z 0 0", 1.5, -0.25, 16, 0.5f, 1, {-1, 0, 0}},
      {"7\t8", "-", "0 -", 7, 8, 0, 0, 0, {0, 0, 0}},
      {"1 \\\n 2 3", "0.75 \\\n0.5", "0 \\\n 4 0", 1, 2, 3, 0.75f, 0.5f, {0, 0, 1}},
      {"1 2 3 4 5", "1 0 9", "0 0 -1 7", 1, 2, 3, 1, 0, {0, 1, 0}},
      {"  -0.000000\t\t12345678901234567 1.25\r", "0.1", "1e400 0 0", 0, 12345678901234567.0, 1.25, 0.1f, 0, {0, 0, 0}},
  };
  for (const Case& k : cases) {
    Clear();
    const std::string text = std::string("v ") + k.v + "\nv 4 5 6\nv 7 8 10\nvt " + k.vt + "\nvn " + k.vn +
                             "\nf 1/1/1 2/1/1 3/1/1\n";
    rwwft->Read_WFT_File(Write("forms.obj", text).c_str());
    tag_DXF_DATA* c = ChunkOf(LayerNamed("Object"));
    ASSERT_NE(c, nullptr) << text;
    // Corners reversed: the first vertex is the last corner; (x, y, z)
    // becomes (x, -z, y).
    EXPECT_EQ(FacePoints(c, 0)[2], (std::vector<double>{k.x, -k.z, k.y})) << text;
    const tag_FACE_EXTRA& x = Face_Extra(c->faces, 0);
    EXPECT_EQ(x.uv[2][0], k.u) << text;
    EXPECT_EQ(x.uv[2][1], k.w) << text;
    // Normals all zero are dropped.
    ASSERT_EQ(c->hasNormals != 0, k.n[0] != 0 || k.n[1] != 0 || k.n[2] != 0) << text;
    for (int a = 0; a < 3 && c->hasNormals; ++a) EXPECT_EQ(x.normals[2][a], k.n[a]) << text << " " << a;
  }
}

TEST_F(MeshTest, ObjPolygonsFollowTheirOutline) {
  // A square with a notch cut from its top edge: a fan from the first corner
  // would cover the notch.
  rwwft->Read_WFT_File(Write("p.obj", "v 0 4 0\nv 0 0 0\nv 4 0 0\nv 4 4 0\nv 2 1 0\nf 1 2 3 4 5\n").c_str());
  tag_DXF_DATA* c = ChunkOf(LayerNamed("Object"));
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->faceCount, 3);
  double area = 0;
  for (int i = 0; i < c->faceCount; ++i) {
    std::vector<std::vector<double>> p = FacePoints(c, i);
    // Points lie in the model's x-z plane.
    area += std::fabs((p[1][0] - p[0][0]) * (p[2][2] - p[0][2]) - (p[2][0] - p[0][0]) * (p[1][2] - p[0][2])) / 2;
  }
  EXPECT_NEAR(area, 10.0, 1e-9);
  // A quad: corners 1, 2, 3 and 3, 4, 1 (reversed into the model), each half naming the other.
  Clear();
  rwwft->Read_WFT_File(Write("q.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n").c_str());
  c = ChunkOf(LayerNamed("Object"));
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->faceCount, 2);
  tag_CONNECT* first = Get_Connect(c->faces, 0);
  tag_CONNECT* second = Get_Connect(c->faces, 1);
  EXPECT_EQ(first->quadPart, 1);
  EXPECT_EQ(first->quadMate, 2);
  EXPECT_EQ(second->quadPart, 2);
  EXPECT_EQ(second->quadMate, 1);
  EXPECT_EQ(FacePoints(c, 0), (std::vector<std::vector<double>>{{1, 0, 1}, {1, 0, 0}, {0, 0, 0}}));
  EXPECT_EQ(FacePoints(c, 1), (std::vector<std::vector<double>>{{0, 0, 0}, {0, 0, 1}, {1, 0, 1}}));
}

TEST_F(MeshTest, ObjMaterialLibraries) {
  Write("lib one.MTL",
        "Kd 9 9 9\nnewmtl _Steel\nKd 0.5\nKs 0.2 0.4\nNs 128\nd 1.5\nmap_Kd \"Wood.PNG\",1,2\n"
        "newmtl my.mat\nd 0\nKa 0.1 0.2 0.3\n");
  Write("sub/wood.png", "x");
  Write("Wood.PNG", "x");
  std::string obj =
      "mtllib \"lib one.mtl\"\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nusemtl steel\nf 1/1 2/1 3/1\nusemtl my.mat\n"
      "f 1 2 3\n";
  rwwft->Read_WFT_File(Write("m.obj", obj).c_str());
  tag_DXF_LAYER* steel = LayerNamed("steel");
  tag_DXF_LAYER* mat = LayerNamed("my-mat");
  ASSERT_TRUE(steel && mat);
  const tag_LAYERDATA& s = steel->origLD;
  EXPECT_EQ(std::vector<float>(s.diffuseRGB, s.diffuseRGB + 3), (std::vector<float>{0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(std::vector<float>(s.specularRGB, s.specularRGB + 3), (std::vector<float>{0.2f, 0.4f, 0.0f}));
  EXPECT_FLOAT_EQ(s.shininess, 1.0f);
  EXPECT_FLOAT_EQ(s.transparency1, 0.0f);
  EXPECT_STREQ(s.textureName, "Wood");
  EXPECT_STREQ(s.textureExt, ".PNG");
  EXPECT_FLOAT_EQ(mat->origLD.transparency1, 1.0f);
  EXPECT_FLOAT_EQ(mat->origLD.ambientRGB[2], 0.3f);
}

// Materials whose names differ only in letter case or punctuation were one
// layer with the first one's colour; each keeps its own MTL colour.
TEST_F(MeshTest, ObjWallAndwallStayTwoMaterials) {
  Write("walls.mtl", "newmtl Wall\nKd 1 0 0\nnewmtl wall\nKd 0 1 0\nnewmtl x!\nKd 0 0 1\nnewmtl x?\nKd 1 1 0\n");
  std::string obj = "mtllib walls.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n";
  for (const char* name : {"Wall", "wall", "x!", "x?"}) obj += std::string("usemtl ") + name + "\nf 1 2 3\n";
  rwwft->Read_WFT_File(Write("walls.obj", obj).c_str());
  const struct {
    const char* layer;
    float rgb[3];
  } cases[] = {{"Wall", {1, 0, 0}}, {"wall_1", {0, 1, 0}}, {"x_", {0, 0, 1}}, {"x__1", {1, 1, 0}}};
  for (const auto& k : cases) {
    tag_DXF_LAYER* l = LayerNamed(k.layer);
    ASSERT_TRUE(l) << k.layer;
    EXPECT_EQ(std::vector<float>(l->origLD.diffuseRGB, l->origLD.diffuseRGB + 3),
              std::vector<float>(k.rgb, k.rgb + 3))
        << k.layer;
  }
}

// A face without normals in a file whose other faces have them took the
// file's first normal (a base quad read with a side's normal): it takes
// its own flat normal, and the faces with normals keep theirs.
TEST_F(MeshTest, ObjBaseQuadWithoutVnTakesItsOwnNormal) {
  const char* forms[] = {"f 1 4 3 2\n", "f 1/1 4/1 3/1 2/1\n", "f 1// 4// 3// 2//\n"};
  for (const char* base : forms) {
    SCOPED_TRACE(base);
    Clear();
    const std::string obj = std::string("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0.5 0.5 1\nvt 0 0\nvn 0 -0.8944 0.4472\n") +
                            "f 1//1 2//1 5//1\n" + base;
    rwwft->Read_WFT_File(Write("pyramid.obj", obj).c_str());
    tag_DXF_DATA* c = ChunkOf(LayerNamed("Object"));
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->faceCount, 3);
    int own = 0, side = 0;
    for (int i = 0; i < c->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      const tag_FNORMAL flat = Get_Normal(Get_Vertex(c->vertexs, f->verts[0]), Get_Vertex(c->vertexs, f->verts[1]),
                                          Get_Vertex(c->vertexs, f->verts[2]));
      const tag_FACE_EXTRA x = Face_Extra(c->faces, i);
      for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(std::isnan(x.normals[k][0]));
        own += std::fabs(x.normals[k][0] - flat.x) < 1e-4f && std::fabs(x.normals[k][1] - flat.y) < 1e-4f &&
               std::fabs(x.normals[k][2] - flat.z) < 1e-4f;
        side += std::fabs(x.normals[k][2]) > 0.1f && std::fabs(x.normals[k][2]) < 0.9f;  // the side's (0, -z, y)
      }
    }
    EXPECT_EQ(own, 9);  // the side's normal is its flat one too
    EXPECT_EQ(side, 3);
  }
}

TEST_F(MeshTest, ObjRoundTripKeepsMaterialsTexelsNormalsAndQuads) {
  Write("in.mtl", "newmtl wood\nKd 0.25 0.5 0.75\nNs 65\nd 0.5\nmap_Kd grain.png\nnewmtl plain\nKd 1 0 0\n");
  Write("grain.png", "x");
  std::string obj =
      "mtllib in.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\n"
      "usemtl wood\nf 1/1/1 2/2/1 3/3/1 4/4/1\nusemtl plain\nf 1 2 5\nf 1 5\n";
  rwwft->Read_WFT_File(Write("in.obj", obj).c_str());
  core->Meshops().Check_For_Quads_After_Read();  // as the open command does: the chunks' quad counts
  std::vector<LayerSummary> before = Layers();
  ASSERT_EQ(before.size(), 2u);
  std::vector<std::vector<double>> woodFace = FacePoints(ChunkOf(LayerNamed("wood")), 0);
  std::vector<std::vector<double>> woodFace2 = FacePoints(ChunkOf(LayerNamed("wood")), 1);
  Mesh_VertexNormals(*core) = 1;
  std::string out = (dir / "out.obj").string();
  rwwft->Write_WFT_File(out.c_str(), core->currentModel->firstDXF);
  Mesh_VertexNormals(*core) = 0;
  EXPECT_EQ(core->errorCount, 0);
  std::string text = Slurp(out);
  EXPECT_EQ(text.rfind("# File produced by Vexamorph 3D\r\n\r\nmtllib out.mtl\r\n", 0), 0u) << text;
  // Each distinct texture coordinate once; every corner names its own.
  EXPECT_NE(text.find("\r\nvt 0 0\r\nvt 0 1.0\r\nvt 1.0 0\r\nvt 1.0 1.0\r\n# 4 texture vertices\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\r\nf 3/4/1 4/2/1 1/1/1 2/3/1\r\n# 1 faces\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nf 8 8 9 9\r\n"), std::string::npos) << text;
  std::string mtl = Slurp((dir / "out.mtl").string());
  EXPECT_NE(mtl.find("newmtl wood\r\n  Ns 65.0"), std::string::npos) << mtl;
  EXPECT_NE(mtl.find("  map_Kd grain.png\r\n"), std::string::npos) << mtl;
  Clear();
  rwwft->Read_WFT_File(out.c_str());
  EXPECT_EQ(Layers(), before);
  tag_DXF_LAYER* wood = LayerNamed("wood");
  ASSERT_NE(wood, nullptr);
  EXPECT_FLOAT_EQ(wood->origLD.diffuseRGB[2], 0.75f);
  EXPECT_NEAR(wood->origLD.shininess, 64.0 / 127, 1e-4);
  EXPECT_NEAR(wood->origLD.transparency1, 0.5f, 1e-4);
  EXPECT_STREQ(wood->origLD.textureName, "grain");
  tag_DXF_DATA* c = ChunkOf(wood);
  tag_CONNECT* f = Get_Connect(c->faces, 0);
  EXPECT_EQ(f->quadPart, 1);
  EXPECT_EQ(f->uvFlag, 1);
  // Normals equal to the flat ones carry nothing: the chunk is shaded flat, they stay in the faces.
  EXPECT_EQ(c->hasNormals, 0);
  EXPECT_FLOAT_EQ(Face_Extra(c->faces, 0).normals[0][1], -1.0f);
  // The same quad comes back, split along the other diagonal.
  auto corners = [](std::vector<std::vector<double>> a, const std::vector<std::vector<double>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    for (auto& p : a)
      for (double& x : p) x += 0.0;  // -0 and 0 alike
    std::sort(a.begin(), a.end());
    a.erase(std::unique(a.begin(), a.end()), a.end());
    return a;
  };
  EXPECT_EQ(corners(FacePoints(c, 0), FacePoints(c, 1)), corners(woodFace, woodFace2));
}

// A body many times the size of the output buffer: every line arrives whole
// and in order, between the lines written before and after it.
TEST_F(MeshTest, ObjLargeBodyWrittenWholeAndInOrder) {
  const int side = 150, row = side + 1;
  std::ostringstream text;
  for (int y = 0; y < row; ++y)
    for (int x = 0; x < row; ++x) text << "v " << x << " " << y << " " << (x * y) % 7 << "\n";
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const int a = y * row + x + 1, c = a + row;
      text << "f " << a << " " << a + 1 << " " << c + 1 << "\nf " << a << " " << c + 1 << " " << c << "\n";
    }
  rwwft->Read_WFT_File(Write("big.obj", text.str()).c_str());
  const std::vector<LayerSummary> before = Layers();
  tag_DXF_DATA* in = ChunkOf(LayerNamed("Object"));
  ASSERT_NE(in, nullptr);
  std::vector<std::vector<std::vector<double>>> faces;
  for (int i = 0; i < in->faceCount; ++i) faces.push_back(FacePoints(in, i));
  const std::string out = (dir / "out.obj").string();
  rwwft->Write_WFT_File(out.c_str(), core->currentModel->firstDXF);
  EXPECT_EQ(core->errorCount, 0);
  const std::string written = Slurp(out);
  ASSERT_GT(written.size(), size_t(8 * core->outFileBufferSize));
  // Lines are whole: each one a vertex, a face or one of the few others.
  std::istringstream lines(written);
  int vertices = 0, faceLines = 0, others = 0;
  for (std::string line; std::getline(lines, line);) {
    ASSERT_TRUE(!line.empty() && line.back() == '\r') << line;
    if (line.rfind("v ", 0) == 0) ++vertices;
    else if (line.rfind("f ", 0) == 0) ++faceLines;
    else ++others;
  }
  EXPECT_EQ(vertices, row * row);
  EXPECT_EQ(faceLines, 2 * side * side);
  EXPECT_LT(others, 20);
  EXPECT_NE(written.find("\r\n# " + std::to_string(row * row) + " vertices\r\n"), std::string::npos);
  const std::string last = "\r\n# " + std::to_string(2 * side * side) + " faces\r\n";
  EXPECT_EQ(written.substr(written.size() - last.size()), last);
  Clear();
  rwwft->Read_WFT_File(out.c_str());
  EXPECT_EQ(Layers(), before);
  tag_DXF_DATA* back = ChunkOf(LayerNamed("Object"));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->faceCount, int(faces.size()));
  for (int i = 0; i < back->faceCount; ++i) ASSERT_EQ(FacePoints(back, i), faces[size_t(i)]) << "face " << i;
}

// A large body keeps the text of each coordinate and face number it has
// written for the next time the value comes: every number must read as it
// reads written alone, whatever value came before it in its slot of the
// kept texts (a negative zero, long texts, numbers that collide there).
TEST_F(MeshTest, ObjNumbersKeptWriteAsWrittenAlone) {
  const char* values[] = {"0",           "-0",     "1",          "-1",         "0.000001", "-0.0000004",
                          "123456789.5", "1e17",   "-2.5e16",    "0.1",        "0.3333333333333333",
                          "7.25",        "1e-300", "99999.99999", "-123.456789", "42"};
  constexpr int kValues = int(sizeof values / sizeof values[0]);
  const int side = 60, row = side + 1;
  std::ostringstream text;
  for (int y = 0; y < row; ++y)
    for (int x = 0; x < row; ++x)
      text << "v " << values[(x * 7 + y) % kValues] << " " << values[(x + y * 3) % kValues] << " "
           << (x + y * row) * 0.001 << "\n";
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const int a = y * row + x + 1, c = a + row;
      text << "f " << a << " " << a + 1 << " " << c + 1 << "\nf " << a << " " << c + 1 << " " << c << "\n";
    }
  const int saveWeld = core->set.tools.removeDuplicateVerticesOnMerge;
  core->set.tools.removeDuplicateVerticesOnMerge = 0;  // every vertex as listed, repeats and all
  rwwft->Read_WFT_File(Write("numbers.obj", text.str()).c_str());
  core->set.tools.removeDuplicateVerticesOnMerge = saveWeld;
  tag_DXF_DATA* c = ChunkOf(LayerNamed("Object"));
  ASSERT_NE(c, nullptr);
  ASSERT_GE(c->vertexCount, 1024);
  ASSERT_GE(c->faceCount, 4096);
  const std::string out = (dir / "numbers_out.obj").string();
  rwwft->Write_WFT_File(out.c_str(), core->currentModel->firstDXF);
  ASSERT_EQ(core->errorCount, 0);
  std::istringstream lines(Slurp(out));
  int vertex = 0, face = 0, wrong = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string kind, w[3];
    words >> kind >> w[0] >> w[1] >> w[2];
    if (kind == "v") {
      tag_FVECTOR o = {};
      core->Io().Scale_FVector_By_OutFactor(&o, Get_Vertex(c->vertexs, vertex++));
      const double want[3] = {o.x, o.z, -o.y};
      for (int k = 0; k < 3; ++k) {
        char alone[40];
        core->Io().FormatOutFloat(alone, sizeof alone, core->vertOutFormatStr, want[k]);
        wrong += w[k] != alone;
      }
    } else if (kind == "f") {
      const tag_CONNECT* f = Get_Connect(c->faces, face++);
      for (int k = 0; k < 3; ++k) wrong += w[k] != std::to_string(f->verts[2 - k] + 1);
    }
  }
  EXPECT_EQ(vertex, c->vertexCount);
  EXPECT_EQ(face, c->faceCount);
  EXPECT_EQ(wrong, 0);
}

TEST_F(MeshTest, ObjTextureNumbersFollowEachLayersList) {
  // Two textured layers sharing texture coordinates: each layer writes its
  // own distinct entries, and its faces count on from the layers before.
  std::string obj =
      "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nvt 0 0\nvt 1 0\nvt 0 1\nvt 0.5 0.25\n"
      "usemtl a\nf 1/1 2/2 3/3\nf 1/1 3/3 4/4\nusemtl b\nf 1/4 2/2 4/3\n";
  rwwft->Read_WFT_File(Write("uv.obj", obj).c_str());
  auto corners = [&] {
    std::vector<std::vector<float>> out;
    for (const char* name : {"a", "b"}) {
      tag_DXF_DATA* c = ChunkOf(LayerNamed(name));
      for (int i = 0; c && i < c->faceCount; ++i) {
        const tag_FACE_EXTRA& x = Face_Extra(c->faces, i);
        for (auto& p : FacePoints(c, i)) out.push_back({float(p[0]), float(p[1]), float(p[2])});
        for (int k = 0; k < 3; ++k) out.push_back({x.uv[k][0], x.uv[k][1]});
      }
    }
    return out;
  };
  std::vector<std::vector<float>> before = corners();
  ASSERT_EQ(before.size(), 18u);
  std::string out = (dir / "uv_out.obj").string();
  rwwft->Write_WFT_File(out.c_str(), core->currentModel->firstDXF);
  std::string text = Slurp(out);
  EXPECT_NE(text.find("# 4 texture vertices"), std::string::npos) << text;
  EXPECT_NE(text.find("# 3 texture vertices"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nf 5/6 6/7 7/5\r\n"), std::string::npos) << text;  // layer b: numbers after a's
  Clear();
  rwwft->Read_WFT_File(out.c_str());
  EXPECT_EQ(corners(), before);
}

TEST_F(MeshTest, ObjCorpusFilesRead) {
  CORPUS_PATH_OR_SKIP(folder, "assimp-test-models/OBJ");
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".obj") continue;
    ++files;
    Clear();
    rwwft->Read_WFT_File(entry.path().string().c_str());
    int faces = 0;
    for (const LayerSummary& l : Layers()) {
      EXPECT_GE(l.vertices, 0) << entry.path();
      faces += l.faces;
    }
    std::string name = entry.path().filename().string();
    if (name == "box.obj") {
      EXPECT_EQ(faces, 12) << name;
    }
  }
  EXPECT_GT(files, 10);
}
