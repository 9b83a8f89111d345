#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "formats/kit/output_settings.h"
#include "formats/mesh/rwstl.h"
#include "geometry/geometry_part.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "mesh_fixture.h"
#include "model/mystring.h"
#include "model/model_part.h"
#include "model/paged.h"
#include "model/read_facts.h"
#include "support/corpus.h"

namespace {
using Tri = std::vector<std::vector<float>>;  // three points in file order

void PutU32(std::string& s, uint32_t u) {
  for (int i = 0; i < 4; ++i) s.push_back(char(u >> (8 * i)));
}
void PutF(std::string& s, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  PutU32(s, u);
}

// One binary block: 80-byte header, the count, the facets.
std::string Block(const std::string& header, const std::vector<Tri>& tris, int64_t count = -1) {
  std::string s(80, '\0');
  s.replace(0, header.size(), header);
  PutU32(s, uint32_t(count < 0 ? tris.size() : uint64_t(count)));
  for (const Tri& t : tris) {
    for (int i = 0; i < 3; ++i) PutF(s, 0.0f);
    for (const auto& p : t)
      for (float c : p) PutF(s, c);
    s.append(2, '\0');
  }
  return s;
}

const Tri kTri = {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}};

std::string AsciiSolid(const std::string& head, int facets, const char* end = "endsolid") {
  std::string s = head + "\n";
  for (int i = 0; i < facets; ++i)
    s += "  facet normal 0 0 1\n    outer loop\n      vertex 1 2 3\n      vertex 4 5 6\n"
         "      vertex 7 8 10\n    endloop\n  endfacet\n";
  if (end) s += std::string(end) + "\n";
  return s;
}
}  // namespace

TEST_F(MeshTest, StlBinaryBlocksNamesAndAxes) {
  struct Case {
    std::string bytes;
    std::vector<LayerSummary> layers;
  } cases[] = {
      // Two concatenated blocks, one a header beginning with "solid".
      {Block("solid part one", {kTri}) + Block("second__- ", {kTri, kTri}),
       {{"solid_part_one", 1, 3, 3, 1}, {"second", 1, 3, 3, 2}}},
      {Block("x", {kTri}), {{"Object", 1, 3, 3, 1}}},
      {Block("", {kTri}), {{"Object", 1, 3, 3, 1}}},
      // A zero count ends the reading at that block.
      {Block("a1", {}) + Block("b1", {kTri}), {}},
      // A count far beyond the data is no STL at all.
      {Block("huge", {}, 0xFFFFFFFFll) + std::string(10, 'x'), {}},
      {Block("short", {kTri, kTri, kTri}, 5), {}},
      {Block("cut", {kTri, kTri}).substr(0, 84 + 50 + 30), {}},
      // A later block that does not fit ends the reading; the first stays.
      {Block("one", {kTri}) + Block("two", {kTri}, 9), {{"one", 1, 3, 3, 1}}},
  };
  for (const Case& c : cases) {
    Clear();
    rwstl->Read_STL_File(Write("b.stl", c.bytes).c_str());
    EXPECT_EQ(Layers(), c.layers) << c.bytes.substr(0, 20);
  }
  Clear();
  rwstl->Read_STL_File(Write("b.stl", Block("p", {kTri})).c_str());
  tag_DXF_DATA* chunk = ChunkOf(core->currentModel->firstLayer);
  ASSERT_NE(chunk, nullptr);
  // Corners reversed, (x, y, z) stored as (x, -z, y).
  std::vector<std::vector<double>> expected = {{7, -10, 8}, {4, -6, 5}, {1, -3, 2}};
  EXPECT_EQ(FacePoints(chunk, 0), expected);
  tag_EDGE* e = Get_Edge(chunk->edges, 0);
  EXPECT_EQ(e->startVertex, 2);
  EXPECT_EQ(e->endVertex, 1);
}

// Only an STL is read as one: a file of another kind named ".stl" is
// refused, not read as a binary STL of noise.
TEST_F(MeshTest, StlOnlyStlIsReadAsStl) {
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10\x08\x02\0\0\0\x90\x91\x68\x36", 33);
  png += std::string("\0\0\0\x40tEXtComment\0", 16) + std::string(54, 'p') + std::string(8, '\0');
  const std::string binary = Block("solid x facet normal 0 0 1 outer loop vertex 0 0 0", {kTri});
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<LayerSummary> layers;
  } cases[] = {
      {"OBJ", "# made elsewhere\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {}},
      {"text", std::string(2000, 't') + "\nsome notes\n", {}},
      {"PNG", png, {}},
      {"binary whose header reads like ASCII", binary, {{"solid_x_facet_normal_0_0_1_outer_loop_vertex_0_0_0", 1, 3, 3, 1}}},
      {"binary with bytes after its facets", Block("tail", {kTri}) + "trailing", {{"tail", 1, 3, 3, 1}}},
      {"count larger than the file", Block("big", {kTri}, 2), {}},
      {"ASCII", AsciiSolid("solid a", 2), {{"a", 1, 3, 3, 2}}},
  };
  for (const Case& c : cases) {
    Clear();
    core->errorCount = 0;
    testing::internal::CaptureStderr();
    rwstl->Read_STL_File(Write("m.stl", c.bytes).c_str());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Layers(), c.layers) << c.what;
    if (c.layers.empty()) {
      EXPECT_NE(said.find("NOT a StereoLithography file"), std::string::npos) << c.what << ": " << said;
    }
  }
}

TEST_F(MeshTest, StlAsciiSolids) {
  struct Case {
    std::string text;
    std::vector<LayerSummary> layers;
  } cases[] = {
      {AsciiSolid("solid", 1) + AsciiSolid("solid ", 2) + AsciiSolid("solid", 1),
       {{"Object", 1, 3, 3, 1}, {"Object_001", 1, 3, 3, 2}, {"Object_002", 1, 3, 3, 1}}},
      {AsciiSolid("SOLID Big Part", 1, "ENDSOLID Big Part"), {{"Big_Part", 1, 3, 3, 1}}},
      {AsciiSolid("solid a", 1, "end solid") + AsciiSolid("solid a", 1), {{"a", 1, 3, 3, 1}, {"a_1", 1, 3, 3, 1}}},
      // An empty solid gives no layer; a last solid without its end line is kept.
      {AsciiSolid("solid empty", 0) + AsciiSolid("solid last", 2, nullptr), {{"last", 1, 3, 3, 2}}},
      {"facet normal 0 0 1\nouter loop\nvertex 1 2 3\nendloop\nendfacet\n", {}},
      // Tabs separate words, keywords take any case, and a word that only
      // begins with a keyword is none: "facets" starts no facet.
      {"solid\tT1\n\tFACET normal 0 0 1\n\tOuter \t Loop\n\tVERTEX\t1 2 3\n  vertex 4 5 6\n  vertex  7 8 10\n"
       "  endloopx\n  ENDLOOP\n endfacet\nfacets normal 0 0 1\nouter loop\nvertex 1 2 3\nvertex 4 5 6\n"
       "vertex 7 8 10\nendloop\nendfacet\nendsolid\n",
       {{"T1", 1, 3, 3, 1}}},
  };
  for (const Case& c : cases) {
    Clear();
    rwstl->Read_STL_File(Write("a.stl", c.text).c_str());
    EXPECT_EQ(Layers(), c.layers) << c.text;
  }
  // A loop of four vertex lines takes the first three; a short vertex line
  // counts as one of them and stores nothing. Lines end alike with CR, LF
  // or both, and numbers in any form are read.
  for (const char* end : {"\n", "\r", "\r\n"}) {
    Clear();
    std::string odd =
        "solid o\nfacet normal 0 0 1\nouter loop\nvertex 1 2 3\nvertex 4 5 6\nvertex 7 8 10\nvertex 9 9 9\n"
        "endloop\nendfacet\nfacet normal 0 0 1\nouter loop\nvertex 1e1 2.00000000000000000001 +3\nvertex 4 5 6\n"
        "vertex 7 8 10\nendloop\nendfacet\nfacet normal 0 0 1\nouter loop\nvertex 1 1\nvertex 2 2 2\n"
        "vertex 3 3 3\nendloop\nendfacet\nendsolid\n";
    for (size_t at = 0; (at = odd.find('\n', at)) != std::string::npos; at += std::strlen(end)) odd.replace(at, 1, end);
    rwstl->Read_STL_File(Write("o.stl", odd).c_str());
    tag_DXF_DATA* c = ChunkOf(LayerNamed("o"));
    ASSERT_NE(c, nullptr);
    std::vector<std::vector<double>> first = {{7, -10, 8}, {4, -6, 5}, {1, -3, 2}};
    EXPECT_EQ(FacePoints(c, 0), first);
    std::vector<std::vector<double>> second = {{7, -10, 8}, {4, -6, 5}, {10, -3, 2}};
    EXPECT_EQ(FacePoints(c, 1), second);
    std::vector<std::vector<double>> third = {{0, 0, 0}, {3, -3, 3}, {2, -2, 2}};
    EXPECT_EQ(FacePoints(c, 2), third);
  }
}

// Text of several read windows: lines end with LF, CR LF or CR, indents and
// lengths vary, a CR LF pair and a line stand across window edges, a line
// is longer than the window takes in place, and a second solid starts
// inside a window. Every facet is counted and read as written.
TEST_F(MeshTest, StlAsciiLinesAcrossReadWindows) {
  const size_t window = size_t(TReadScope::kWindowBytes);
  const char* ends[] = {"\n", "\r\n", "\r", "\n\n", "\r\r\n"};
  const std::string indents[] = {"", "  ", "\t", std::string(20, ' '), " \t "};
  std::string text;
  int lines = 0;
  auto line = [&](const std::string& words) {
    text += indents[lines / 5 % 5] + words + ends[lines % 5];
    ++lines;
  };
  // A line of other words that brings the text to `at` with its CR there;
  // its LF, if any, follows.
  auto filler = [&](size_t at, const char* end) {
    text += std::string(at - text.size(), 'x');
    text += end;
  };
  const int facets[2] = {5000, 3000};
  for (int solid = 0; solid < 2; ++solid) {
    text += solid ? "solid b\n" : "solid a\r\n";
    for (int i = 0; i < facets[solid]; ++i) {
      for (int edge : {1, 2})
        if (text.size() < edge * window - 1 && text.size() + 1000 > edge * window)
          filler(edge * window - 1, edge == 1 ? "\r\n" : "\rfacets\n");
      if (i == 3000) text += std::string(32730, 'y') + "\n";
      line("facet normal 0 0 1");
      line("outer loop");
      for (int k = 0; k < 3; ++k)
        line("vertex " + std::to_string(i) + " " + std::to_string(k + solid) + " 0.5" +
             (k == 1 ? std::string(60, ' ') + "trailing" : ""));
      line("endloop");
      line("endfacet");
    }
    line("endsolid");
  }
  ASSERT_GT(text.size(), 4 * window);
  rwstl->Read_STL_File(Write("w.stl", text).c_str());
  for (int solid = 0; solid < 2; ++solid) {
    tag_DXF_DATA* c = ChunkOf(LayerNamed(solid ? "b" : "a"));
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->faceCount, facets[solid]);
    for (int i = 0; i < facets[solid]; ++i) {
      const double x = i, y = solid;
      const std::vector<std::vector<double>> points = {{x, -0.5, y + 2}, {x, -0.5, y + 1}, {x, -0.5, y}};
      ASSERT_EQ(FacePoints(c, i), points) << "solid " << solid << " facet " << i;
    }
  }
}

// A vertex line met again is not read again, and a number's digits are
// read several at a time: lines that differ from an earlier one in a
// single byte or only in length come between its repeats, and numbers of
// each length of fraction, and ones too long or not plain, read as strtod
// reads them.
TEST_F(MeshTest, StlAsciiVertexLinesRepeatedAndNear) {
  const std::string base = " 0.00999999978 -0.0127812438 12.5";
  std::vector<std::string> texts = {base, base + " ", base + "0", base.substr(0, base.size() - 1),
                                    " 1.0000000000000 2.000000000000000 3.00000000000",
                                    " 1.0000000000000 2.000000000000000 3.000000000000",
                                    " 1.0000000000000 2.000000000000000 3.0000000000000",
                                    " 12345678901234567890 -.5 1e-3", " 0 -0 7."};
  for (size_t j = 0; j < base.size(); ++j)
    if (base[j] >= '0' && base[j] <= '9') {
      std::string near = base;
      near[j] = char('0' + (base[j] - '0' + 1) % 10);
      texts.push_back(near);
    }
  const std::string digits = "1234567890123456789";
  for (size_t n = 0; n <= digits.size(); ++n)
    texts.push_back(" 3." + digits.substr(0, n) + " -" + digits.substr(0, n) + "1 0." + digits.substr(0, n) + "9");
  const size_t n = texts.size();
  std::vector<std::vector<std::string>> facets;
  for (size_t k = 0; k < 2 * n; ++k) facets.push_back({texts[k % n], base, texts[(k * 7 + 3) % n]});
  std::string text = "solid n\n";
  for (const auto& f : facets) {
    text += " facet normal 0 0 1\n  outer loop\n";
    for (const std::string& v : f) text += "   vertex" + v + "\n";
    text += "  endloop\n endfacet\n";
  }
  text += "endsolid\n";
  rwstl->Read_STL_File(Write("n.stl", text).c_str());
  tag_DXF_DATA* c = ChunkOf(LayerNamed("n"));
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->faceCount, int(facets.size()));
  for (size_t k = 0; k < facets.size(); ++k) {
    std::vector<std::vector<double>> points;
    for (int i = 2; i >= 0; --i) {
      double xyz[3];
      const char* p = facets[k][size_t(i)].c_str();
      for (double& x : xyz) x = std::strtod(p, const_cast<char**>(&p));
      points.push_back({xyz[0], -xyz[2], xyz[1]});
    }
    EXPECT_EQ(FacePoints(c, int(k)), points) << "facet " << k;
  }
}

TEST_F(MeshTest, StlRoundTripsInBothForms) {
  rwstl->Read_STL_File(Write("in.stl", AsciiSolid("solid Alpha", 2) + AsciiSolid("solid beta", 1)).c_str());
  ASSERT_EQ(Layers().size(), 2u);
  std::vector<std::vector<double>> expected = {{7, -10, 8}, {4, -6, 5}, {1, -3, 2}};
  // Text keeps one solid per layer.
  core->set.out.outputType = 13;
  std::string out = (dir / "out_a.stl").string();
  rwstl->Write_STL_File(out.c_str(), core->currentModel->firstDXF);
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_STREQ(core->currentModel->saveName, out.c_str());
  std::string text = Slurp(out);
  EXPECT_EQ(text.rfind("solid alpha\r\n  facet normal ", 0), 0u) << text.substr(0, 60);
  EXPECT_NE(text.find("      vertex 7.0 8.0 10.0\r\n    endloop\r\n  endfacet\r\nendsolid\r\n"), std::string::npos);
  Clear();
  rwstl->Read_STL_File(out.c_str());
  EXPECT_EQ(Layers(), (std::vector<LayerSummary>{{"alpha", 1, 3, 3, 2}, {"beta", 1, 3, 3, 1}}));
  EXPECT_EQ(FacePoints(ChunkOf(LayerNamed("beta")), 0), expected);
  // Binary keeps the points of one layer.
  Clear();
  rwstl->Read_STL_File(Write("one.stl", AsciiSolid("solid Beta", 1)).c_str());
  core->set.out.outputType = 14;
  out = (dir / "out_b.stl").string();
  rwstl->Write_STL_File(out.c_str(), core->currentModel->firstDXF);
  EXPECT_EQ(core->errorCount, 0);
  Clear();
  rwstl->Read_STL_File(out.c_str());
  EXPECT_EQ(Layers(), (std::vector<LayerSummary>{{"beta", 1, 3, 3, 1}}));
  EXPECT_EQ(FacePoints(ChunkOf(LayerNamed("beta")), 0), expected);
}

// Other programs read one header, one count and the facets: layers written
// together make one block named after the file, however many layers.
TEST_F(MeshTest, StlBinaryOfSeveralLayersIsOneBlock) {
  // Seven triangles apart from each other, in the old form of one block per layer.
  std::vector<Tri> tris;
  for (float i = 0; i < 7; ++i) tris.push_back({{i, 0, 0}, {i + 1, 0, 0}, {i, 1, 1}});
  rwstl->Read_STL_File(Write("in.stl", Block("a", {tris[0], tris[1]}) + Block("b", {tris[2]}) +
                                           Block("c", {tris[3], tris[4], tris[5], tris[6]}))
                           .c_str());
  ASSERT_EQ(Layers().size(), 3u);
  for (int oneObject : {0, 1}) {
    core->set.out.oneObject = oneObject;
    core->set.out.outputType = 14;
    std::string out = (dir / ("House_" + std::to_string(oneObject) + ".stl")).string();
    rwstl->Write_STL_File(out.c_str(), core->currentModel->firstDXF);
    EXPECT_EQ(core->errorCount, 0);
    // The layout checked on its own: size = 84 + 50 n, with n the count field.
    const std::string bytes = Slurp(out);
    ASSERT_GE(bytes.size(), 84u);
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= uint32_t(uint8_t(bytes[size_t(80 + i)])) << (8 * i);
    EXPECT_EQ(n, 7u);
    EXPECT_EQ(bytes.size(), 84u + 50u * n);
    EXPECT_EQ(bytes.substr(0, 8), std::string("house_") + char('0' + oneObject) + '\0');
    Clear();
    rwstl->Read_STL_File(out.c_str());
    ASSERT_EQ(Layers().size(), 1u);
    EXPECT_EQ(Layers()[0].faces, 7);
    Clear();
    rwstl->Read_STL_File((dir / "in.stl").string().c_str());
  }
  core->set.out.oneObject = 0;
}

// Corners come back as read, over more facets than one write takes, and
// values out of float's range or too close to zero are clamped.
TEST_F(MeshTest, StlBinaryCornersWriteAsRead) {
  const float odd[] = {1e-39f, -1e-39f, 2.9e-37f, 3.3e38f, -3.3e38f, 0.0f, -0.0f, 1.5f};
  std::vector<Tri> tris;
  for (int i = 0; i < 600; ++i) {
    const float x = float(i);
    tris.push_back({{x, 3, odd[i % 8]}, {x + 0.5f, 1, 2}, {x, 2, 5}});
  }
  rwstl->Read_STL_File(Write("in.stl", Block("w", tris)).c_str());
  core->set.out.outputType = 14;
  const std::string out = (dir / "w.stl").string();
  rwstl->Write_STL_File(out.c_str(), core->currentModel->firstDXF);
  const std::string bytes = Slurp(out);
  ASSERT_EQ(bytes.size(), 84u + 50u * tris.size());
  for (size_t i = 0; i < tris.size(); ++i)
    for (int k = 0; k < 9; ++k) {
      float got;
      std::memcpy(&got, bytes.data() + 84 + 50 * i + 12 + 4 * k, 4);
      const float want = my_double_to_float(tris[i][size_t(k / 3)][size_t(k % 3)]);
      EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want)) << "facet " << i << ", value " << k;
    }
}

// The binary writer, facet by facet: each written facet's record is its
// unit normal and its corners, worked out in doubles and clamped into
// float's range as Facet_Geometry and my_double_to_float do, in a file far
// larger than one run of the writer, with faces it leaves out (two corners
// at one vertex) and corners that need clamping in some runs only. The
// header's count is the number of facets written.
TEST_F(MeshTest, StlBinaryWriteIsEachFacetsEncoding) {
  std::vector<Tri> tris;
  for (int i = 0; i < 45000; ++i) {
    const float x = float(i % 300), y = float(i / 300), h = float((i * 7919) % 13) * 0.125f;
    const float z = i > 30000 && i < 30040 ? (i % 2 ? 3.3e38f : 1e-39f) : h;  // clamped
    if (i % 2)
      tris.push_back({{x, y, h}, {x + 1, y, z}, {x + 1, y + 1e-9f, h}});  // a normal with parts below 1e-15
    else
      tris.push_back({{x, y, 0}, {x + 1, y + 1, h}, {x, y + 1, z}});
  }
  core->inputScale = 2.0;  // every facet's own vertices, so that faces can be made degenerate
  rwstl->Read_STL_File(Write("in.stl", Block("w", tris)).c_str());
  core->inputScale = 1.0;
  tag_DXF_DATA* c = core->currentModel->firstDXF;
  ASSERT_NE(c, nullptr);
  for (int i = 5; i < c->faceCount; i += 997) Get_Connect(c->faces, i)->verts[2] = Get_Connect(c->faces, i)->verts[0];
  core->set.out.outputType = 14;
  const std::string out = (dir / "big.stl").string();
  rwstl->Write_STL_File(out.c_str(), core->currentModel->firstDXF);
  EXPECT_EQ(core->errorCount, 0);
  const std::string bytes = Slurp(out);
  auto toFloat = [](double x) {
    const double a = std::fabs(x);
    return (a >= 3e-37 && a <= 3e38) || x == 0 ? float(x) : my_double_to_float(x);
  };
  ASSERT_GE(bytes.size(), 84u);
  std::string want = bytes.substr(0, 80);  // the name, which other tests look at
  PutU32(want, 0);
  uint32_t written = 0;
  for (int i = 0; i < c->faceCount; ++i) {
    const tag_CONNECT* f = Get_Connect(c->faces, i);
    if (f->verts[0] == f->verts[1] || f->verts[1] == f->verts[2] || f->verts[0] == f->verts[2]) continue;
    double p[3][3];
    for (int k = 0; k < 3; ++k) {
      const tag_FVECTOR* v = Get_Vertex(c->vertexs, f->verts[k]);
      double q[3];
      TIoPart::Scale_For_Output(core->outputScale, core->currentModel->drawingCentre, v->x, v->y, v->z, q);
      p[k][0] = q[0], p[k][1] = q[2], p[k][2] = -q[1];
    }
    double a[3], b[3], n[3];
    for (int j = 0; j < 3; ++j) a[j] = p[2][j] - p[0][j], b[j] = p[1][j] - p[0][j];
    n[0] = a[1] * b[2] - a[2] * b[1];
    n[1] = a[2] * b[0] - a[0] * b[2];
    n[2] = a[0] * b[1] - a[1] * b[0];
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (double& x : n) {
      if (len > 0) x /= len;
      if (std::fabs(x) < 1e-15) x = 0;
    }
    for (double x : n) PutF(want, toFloat(x));
    for (int k = 2; k >= 0; --k)
      for (double x : p[k]) PutF(want, toFloat(x));
    want.append(2, '\0');
    ++written;
  }
  want[80] = char(written), want[81] = char(written >> 8), want[82] = char(written >> 16), want[83] = char(written >> 24);
  ASSERT_LT(written, uint32_t(c->faceCount));
  ASSERT_EQ(bytes.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i)
    if (bytes[i] != want[i]) {
      ADD_FAILURE() << "byte " << i << " (facet " << (i < 84 ? -1 : int64_t(i - 84) / 50) << ") differs";
      break;
    }
}

TEST_F(MeshTest, StlWriterSkipsOffLayersAndDegenerateFaces) {
  rwstl->Read_STL_File(Write("in.stl", AsciiSolid("solid a", 2) + AsciiSolid("solid b", 1)).c_str());
  tag_DXF_DATA* a = ChunkOf(LayerNamed("a"));
  Get_Connect(a->faces, 1)->verts[1] = Get_Connect(a->faces, 1)->verts[0];
  LayerNamed("b")->display = 0;
  core->set.out.outputType = 14;
  std::string out = (dir / "o.stl").string();
  rwstl->Write_STL_File(out.c_str(), core->currentModel->firstDXF);
  std::string bytes = Slurp(out);
  ASSERT_EQ(bytes.size(), 84u + 50u);
  EXPECT_EQ(uint8_t(bytes[80]), 1);
  // Nothing on: no file.
  LayerNamed("a")->display = 0;
  std::string none = (dir / "none.stl").string();
  rwstl->Write_STL_File(none.c_str(), core->currentModel->firstDXF);
  EXPECT_FALSE(std::filesystem::exists(none));
}

TEST_F(MeshTest, StlCorpusFilesRead) {
  CORPUS_PATH_OR_SKIP(folder, "assimp-test-models/STL");
  struct Expect {
    const char* file;
    size_t layers;
    int faces;  // -1: only plausible
  } expects[] = {
      {"triangle.stl", 1, 1},
      {"triangle_with_two_solids.stl", 2, 2},
      {"triangle_with_empty_solid.stl", 1, 1},
      {"Spider_ascii.stl", 1, -1},
      {"3DSMaxExport.STL", 1, -1},
  };
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    Clear();
    rwstl->Read_STL_File(entry.path().string().c_str());
    EXPECT_EQ(core->errorCount, 0) << entry.path();
    std::vector<LayerSummary> layers = Layers();
    int faces = 0;
    for (const LayerSummary& l : layers) {
      EXPECT_LE(l.vertices, 3 * l.faces) << entry.path();
      faces += l.faces;
    }
    EXPECT_GT(faces, 0) << entry.path();
    for (const Expect& e : expects)
      if (entry.path().filename() == e.file) {
        ++seen;
        EXPECT_EQ(layers.size(), e.layers) << e.file;
        if (e.faces >= 0) {
          EXPECT_EQ(faces, e.faces) << e.file;
        }
      }
  }
  EXPECT_EQ(seen, 5);
}

namespace {
// One ASCII solid; each facet lists its vertex lines as given (a facet may
// hold fewer or more than three).
std::string StlSolidOf(const std::vector<std::vector<std::string>>& facets) {
  std::string s = "solid w\n";
  for (const auto& f : facets) {
    s += "facet normal 0 0 1\nouter loop\n";
    for (const std::string& p : f) s += "vertex " + p + "\n";
    s += "endloop\nendfacet\n";
  }
  return s + "endsolid\n";
}

// A chunk's arrays after the weld, bit for bit where it matters.
struct WeldedChunk {
  std::vector<uint64_t> vertices;  // x, y, z bits
  std::vector<int> edges, faces;   // start, end; verts, edges
  bool operator==(const WeldedChunk&) const = default;
};
}  // namespace

// Facets share the vertices at one position as they are read; after the
// weld the chunk must be the one the facets' own vertices would give, on
// every path of the weld.
TEST_F(MeshTest, StlSharedVerticesWeldAsUnshared) {
  auto weldOf = [&](const std::string& bytes, double scale, int* readVertices) {
    Clear();
    core->inputScale = scale;  // any scale but 1 reads every facet's own vertices
    rwstl->Read_STL_File(Write("w.stl", bytes).c_str());
    core->inputScale = 1.0;
    WeldedChunk w;
    tag_DXF_DATA* c = core->currentModel->firstDXF;
    if (!c) return w;
    *readVertices = c->vertexCount;
    core->Geometry().Remove_Duplicates(c, 0, 1);
    for (int i = 0; i < c->vertexCount; ++i) {
      const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
      for (double d : {v->x, v->y, v->z}) w.vertices.push_back(std::bit_cast<uint64_t>(d));
    }
    for (int i = 0; i < c->edgeCount; ++i) {
      const tag_EDGE* e = Get_Edge(c->edges, i);
      w.edges.insert(w.edges.end(), {e->startVertex, e->endVertex});
    }
    for (int i = 0; i < c->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      w.faces.insert(w.faces.end(), {f->verts[0], f->verts[1], f->verts[2], f->edges[0], f->edges[1], f->edges[2]});
    }
    return w;
  };
  // A strip of quads with repeats, a facet with two corners at one place, a
  // facet repeated the other way round, and -0 beside 0.
  const std::vector<std::vector<std::string>> strip = {
      {"0 0 0", "1 0 0", "1 1 0"}, {"0 0 0", "1 1 0", "0 1 0"}, {"1 0 0", "2 0 0", "2 1 0"},
      {"1 0 0", "2 1 0", "1 1 0"}, {"2 0 0", "2 0 0", "3 1 0"}, {"1 1 0", "0 0 0", "1 0 0"},
      {"-0 1 0", "1 1 0", "1 2 -0"}};
  // A fan of 100 facets round one apex, then its first facet again the other
  // way round: its edges lie too deep in the apex's chain to be found.
  std::vector<std::vector<std::string>> fan;
  for (int i = 0; i < 100; ++i)
    fan.push_back({"0 0 0", std::to_string(i) + " 1 0", std::to_string(i + 1) + " 1 0"});
  fan.push_back({"1 1 0", "0 1 0", "0 0 0"});
  // A binary grid, read over several windows of facets.
  std::vector<Tri> grid;
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 50; ++x) {
      const float fx = float(x), fy = float(y);
      grid.push_back(Tri{{fx, fy, 0}, {fx + 1, fy, 0}, {fx + 1, fy + 1, 0.5f}});
      grid.push_back(Tri{{fx, fy, 0}, {fx + 1, fy + 1, 0.5f}, {fx, fy + 1, 0}});
    }
  struct Case {
    const char* what;
    std::string bytes;
    bool shared;  // whether the read kept fewer vertices than three per facet
  } cases[] = {
      {"binary grid", Block("grid", grid), true},
      {"fan", StlSolidOf(fan), true},
      {"strip", StlSolidOf(strip), true},
      {"binary strip", Block("b", {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}}}), true},
      // -0 beside 0 on each axis, the file's z (the model's -y) too.
      {"binary -0", Block("z", {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{-0.0f, -0.0f, -0.0f}, {1, 1, -0.0f}, {0, 1, 0}}}),
       true},
      // Positions all apart, with a facet repeated the other way round.
      {"apart", StlSolidOf({{"0 0 0", "1 0 0", "1 1 0"}, {"0 0 0", "1 1 0", "0 1 0"}, {"1 1 0", "0 0 0", "1 0 0"}}),
       true},
      // Values closer than the tolerance that gather in groups: the weld
      // settles them by position.
      {"close groups", StlSolidOf({{"1 0 0", "2 0 0", "2 1 0"}, {"1.000000005 0 0", "2 1 0", "1 1 0"},
                                   {"2 1 0", "1 1.000000003 0", "1 2 0"}}),
       true},
      // A chain of close values longer than the tolerance: the weld's full
      // sort, which needs every facet's own vertices.
      {"chain", StlSolidOf({{"0 0 0", "1 0 0", "1 1 0"}, {"0.000000006 0 0", "1 1 0", "0 1 0"},
                            {"0.000000012 0 0", "1 0 0", "0 1 0"}, {"0 0 0", "0 1 0", "1 1 0"}}),
       false},
      {"not a number", StlSolidOf({{"0 0 0", "1 0 0", "1 1 0"}, {"nan 0 0", "1 1 0", "0 0 0"}}), false},
      // Vertex lines counted across facets as the file gives them, and the
      // corners the file leaves out at the origin.
      {"short and long facets",
       StlSolidOf({{"0 0 0", "1 0 0"}, {"1 1 0", "0 0 0", "1 0 0", "0 1 0"}, {"5 5 5", "1 1 0"}}), true},
  };
  for (const Case& c : cases) {
    int own = 0, shared = 0;
    const WeldedChunk expected = weldOf(c.bytes, 2.0, &own);
    const WeldedChunk got = weldOf(c.bytes, 1.0, &shared);
    EXPECT_FALSE(expected.faces.empty()) << c.what;
    EXPECT_EQ(got, expected) << c.what;
    EXPECT_EQ(shared < own, c.shared) << c.what << ": " << shared << " of " << own;
  }
  // The read found its positions apart; a vertex moved onto another after
  // it still merges in the weld.
  Clear();
  rwstl->Read_STL_File(Write("m.stl", StlSolidOf({{"0 0 0", "1 0 0", "1 1 0"}, {"0 0 0", "1 1 0", "0 1 0"}})).c_str());
  tag_DXF_DATA* c = core->currentModel->firstDXF;
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->vertexCount, 4);
  *Get_Vertex(c->vertexs, 3) = *Get_Vertex(c->vertexs, 0);
  core->Geometry().Remove_Duplicates(c, 0, 1);
  EXPECT_EQ(c->vertexCount, 3);
  // So do edges: one made to join another's pair after the read still goes.
  Clear();
  rwstl->Read_STL_File(Write("e.stl", StlSolidOf({{"0 0 0", "1 0 0", "1 1 0"}, {"0 0 0", "1 1 0", "0 1 0"}})).c_str());
  c = core->currentModel->firstDXF;
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->edgeCount, 5);
  const tag_EDGE first = *Get_Edge(c->edges, 0);
  tag_EDGE* last = Get_Edge(c->edges, 4);
  last->startVertex = first.endVertex;
  last->endVertex = first.startVertex;
  core->Geometry().Remove_Duplicates(c, 0, 1);
  EXPECT_EQ(c->edgeCount, 4);
  // And faces: one given another's corners in their turn after the read
  // still goes.
  Clear();
  rwstl->Read_STL_File(Write("f.stl", StlSolidOf({{"0 0 0", "1 0 0", "1 1 0"}, {"0 0 0", "1 1 0", "0 1 0"}})).c_str());
  c = core->currentModel->firstDXF;
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->faceCount, 2);
  const tag_CONNECT* kept = Get_Connect(c->faces, 0);
  tag_CONNECT* moved = Get_Connect(c->faces, 1);
  for (int k = 0; k < 3; ++k) moved->verts[k] = kept->verts[(k + 1) % 3];
  core->Geometry().Remove_Duplicates(c, 0, 1);
  EXPECT_EQ(c->faceCount, 1);
  // Every facet of the grid arrives over its windows, the last one whole
  // (file x, y, z read as x, -z, y).
  Clear();
  rwstl->Read_STL_File(Write("g.stl", Block("grid", grid)).c_str());
  c = core->currentModel->firstDXF;
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->faceCount, 2500);
  std::set<std::vector<double>> corners;
  for (int k = 0; k < 3; ++k) {
    const tag_FVECTOR* v = Get_Vertex(c->vertexs, Get_Connect(c->faces, 2499)->verts[k]);
    corners.insert({v->x, v->y, v->z});
  }
  EXPECT_EQ(corners, (std::set<std::vector<double>>{{49, 0, 24}, {50, -0.5, 25}, {49, 0, 25}}));
}

namespace {
// The model after the read and its set-up, every field of every element and
// what the set-up leaves in the chunks, the layers and the model.
struct SetUpModel {
  std::vector<std::vector<int64_t>> chunks;  // counts and sizes, then each element's fields
  std::vector<std::vector<int64_t>> layers;
  std::vector<int64_t> model;
  bool operator==(const SetUpModel&) const = default;
};

// Where two set-up models first differ, for the failure message.
std::string First_Difference(const SetUpModel& a, const SetUpModel& b) {
  auto in = [](const char* what, const std::vector<std::vector<int64_t>>& x,
               const std::vector<std::vector<int64_t>>& y) -> std::string {
    if (x.size() != y.size()) return std::string(what) + " count " + std::to_string(x.size()) + " vs " + std::to_string(y.size());
    for (size_t i = 0; i < x.size(); ++i)
      for (size_t j = 0; j < std::max(x[i].size(), y[i].size()); ++j)
        if (j >= x[i].size() || j >= y[i].size() || x[i][j] != y[i][j])
          return std::string(what) + " " + std::to_string(i) + " value " + std::to_string(j) + ": " +
                 (j < x[i].size() ? std::to_string(x[i][j]) : "none") + " vs " +
                 (j < y[i].size() ? std::to_string(y[i][j]) : "none");
    return "";
  };
  std::string d = in("chunk", a.chunks, b.chunks);
  if (d.empty()) d = in("layer", a.layers, b.layers);
  if (d.empty()) d = in("model", {a.model}, {b.model});
  return d;
}
}  // namespace

// The STL reader tells the set-up its chunks are plain triangles, which
// spares the free-edge split, the range check and the quad and flag passes:
// the model after the set-up is the one the full passes make, on open and
// closed meshes, with repeated and degenerate facets, short facets and
// several solids, each through the weld that keeps or drops elements.
TEST_F(MeshTest, StlToldPlainTrianglesSetUpAsUnTold) {
  bool keeps = false;  // whether the read told the weld keeps every chunk whole
  auto setUp = [&](const std::string& bytes, bool told) {
    Clear();
    core->Model().Clear_Memory();
    core->importFileKind = kKindStl;
    rwstl->Read_STL_File(Write("t.stl", bytes).c_str());
    bool plain = true;
    keeps = core->currentModel->firstDXF != nullptr;
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next) {
      plain = plain && Read_Fact_Is_Plain(c);
      keeps = keeps && Read_Fact_Weld_Would_Keep(c);
    }
    EXPECT_TRUE(plain) << "the reader tells of every chunk";
    if (!told) Read_Facts_Forget();
    core->Model().After_Read_Setup();
    SetUpModel s;
    tag_OBJECT_DATA* m = core->currentModel;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
      std::vector<int64_t> k = {c->vertexCount, c->edgeCount,     c->faceCount,  c->vertexSize, c->edgeSize,
                                c->faceSize,    c->triangleCount, c->quadCount,  c->hasNormals, c->entityType,
                                c->pen,         c->vertexs != nullptr, c->edges != nullptr, c->faces != nullptr};
      for (int i = 0; i < c->vertexCount; ++i) {
        const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
        k.insert(k.end(), {v->work, v->mark, std::bit_cast<int64_t>(v->x), std::bit_cast<int64_t>(v->y),
                           std::bit_cast<int64_t>(v->z), std::bit_cast<int32_t>(v->u), std::bit_cast<int32_t>(v->v)});
      }
      for (int i = 0; i < c->edgeCount; ++i) {
        const tag_EDGE* e = Get_Edge(c->edges, i);
        k.insert(k.end(), {e->work, e->startVertex, e->endVertex, e->imagineFlag, e->visible, e->mark, e->seenInView,
                           e->surface});
      }
      for (int i = 0; i < c->faceCount; ++i) {
        const tag_CONNECT* f = Get_Connect(c->faces, i);
        k.insert(k.end(), {f->work, f->edges[0], f->edges[1], f->edges[2], f->verts[0], f->verts[1], f->verts[2],
                           f->quadMate, f->owner == nullptr, f->owner == c->layer, f->surface, f->groupKey, f->tag,
                           f->quadPart, f->backState, f->drawOrder, f->inView, f->visible, f->uvFlag, f->vColorFlag,
                           f->triStateFlag, f->divideMark, f->bentFlag, f->extrudePart});
      }
      s.chunks.push_back(k);
    }
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      s.layers.push_back({l->hasVertexColors, l->hasTexels, l->display, l->used, l->meshVertexTotal,
                          std::bit_cast<int64_t>(l->position[0]), std::bit_cast<int64_t>(l->position[1]),
                          std::bit_cast<int64_t>(l->position[2])});
    s.model = {m->runVertexCount, m->runEdgeCount, m->runFaceCount, m->hasQuads, core->errorCount,
               std::bit_cast<int64_t>(m->modelMin[0]), std::bit_cast<int64_t>(m->modelMax[2]), m->pfVertexCount,
               m->pfEdgeCount, m->pfFaceCount};
    return s;
  };
  std::vector<Tri> grid;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      const float fx = float(x), fy = float(y), h = float((x * 7 + y * 3) % 5) * 0.25f;
      grid.push_back(Tri{{fx, fy, h}, {fx + 1, fy, 0}, {fx + 1, fy + 1, h}});
      grid.push_back(Tri{{fx, fy, h}, {fx + 1, fy + 1, h}, {fx, fy + 1, 0}});
    }
  std::vector<Tri> repeated = grid;
  repeated.push_back(grid[5]);                                      // a facet again
  repeated.push_back(Tri{grid[9][1], grid[9][2], grid[9][0]});      // again, from another corner
  repeated.push_back(Tri{{3, 3, 3}, {3, 3, 3}, {4, 4, 4}});         // two corners at one place
  repeated.push_back(Tri{{7, 7, 7}, {7, 7, 7}, {7, 7, 7}});         // all three
  repeated.push_back(Tri{grid[0][0], grid[0][2], grid[0][1]});      // a facet the other way round
  // A closed box: every facet that closes it finds its edges made.
  const std::vector<std::vector<std::string>> box = {
      {"0 0 0", "1 1 0", "1 0 0"}, {"0 0 0", "0 1 0", "1 1 0"}, {"0 0 1", "1 0 1", "1 1 1"},
      {"0 0 1", "1 1 1", "0 1 1"}, {"0 0 0", "1 0 0", "1 0 1"}, {"0 0 0", "1 0 1", "0 0 1"},
      {"0 1 0", "1 1 1", "1 1 0"}, {"0 1 0", "0 1 1", "1 1 1"}, {"0 0 0", "0 0 1", "0 1 1"},
      {"0 0 0", "0 1 1", "0 1 0"}, {"1 0 0", "1 1 0", "1 1 1"}, {"1 0 0", "1 1 1", "1 0 1"}};
  std::string solids = StlSolidOf(box);
  solids += "solid second\n" + StlSolidOf(box).substr(std::string("solid w\n").size());
  std::vector<std::vector<std::string>> asciiGrid;
  for (const Tri& t : grid) {
    std::vector<std::string> corners;
    for (const auto& p : t) corners.push_back(std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]));
    asciiGrid.push_back(corners);
  }
  struct Case {
    const char* what;
    std::string bytes;
    bool weldKeeps;  // whether the reader finds the weld would keep it whole
  } cases[] = {
      {"open binary grid", Block("grid", grid), true},
      {"open ASCII grid", StlSolidOf(asciiGrid), true},
      {"repeated and degenerate facets", Block("rep", repeated), false},
      {"closed box", StlSolidOf(box), false},
      {"box twice over", StlSolidOf([&] {
         auto twice = box;
         twice.insert(twice.end(), box.begin(), box.end());
         return twice;
       }()), false},
      {"two solids", solids, false},
      {"two binary blocks", Block("one", grid) + Block("two", repeated), false},
      {"two open grids", Block("one", grid) + Block("two", grid), true},
      {"short and long facets",
       StlSolidOf({{"0 0 0", "1 0 0"}, {"1 1 0", "0 0 0", "1 0 0", "0 1 0"}, {"5 5 5", "1 1 0"}}), false},
      {"a chain of close values", StlSolidOf({{"0 0 0", "1 0 0", "1 1 0"}, {"0.000000006 0 0", "1 1 0", "0 1 0"},
                                              {"0.000000012 0 0", "1 0 0", "0 1 0"}, {"0 0 0", "0 1 0", "1 1 0"}}),
       false},
      {"close groups", StlSolidOf({{"1 0 0", "2 0 0", "2 1 0"}, {"1.000000005 0 0", "2 1 0", "1 1 0"},
                                   {"2 1 0", "1 1.000000003 0", "1 2 0"}}),
       false},
  };
  for (const Case& c : cases) {
    const SetUpModel full = setUp(c.bytes, false);
    const SetUpModel told = setUp(c.bytes, true);
    EXPECT_EQ(keeps, c.weldKeeps) << c.what;
    EXPECT_FALSE(full.chunks.empty()) << c.what;
    EXPECT_TRUE(told == full) << c.what << ": " << First_Difference(told, full);
  }
  // Every scale but 1 reads each facet's own vertices, which the weld merges.
  core->inputScale = 2.0;
  for (const Case& c : cases) {
    const SetUpModel full = setUp(c.bytes, false);
    const SetUpModel told = setUp(c.bytes, true);
    EXPECT_TRUE(told == full) << c.what << ", scaled: " << First_Difference(told, full);
  }
  core->inputScale = 1.0;
  // The set-up forgets what it was told: a chunk is told of once.
  setUp(Block("grid", grid), true);
  EXPECT_FALSE(Read_Fact_Is_Plain(core->currentModel->firstDXF));
}
