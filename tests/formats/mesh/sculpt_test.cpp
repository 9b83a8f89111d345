#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "formats/kit/output_settings.h"
#include "formats/mesh/rwsc.h"
#include "io/iotypes.h"
#include "mesh_fixture.h"
#include "model/model_part.h"
#include "model/paged.h"

namespace {
void Put32(std::string& s, uint32_t u) {
  for (int i = 3; i >= 0; --i) s.push_back(char(u >> (8 * i)));
}
std::string Chunk(const char* id, const std::string& body, int64_t size = -1) {
  std::string s(id, 4);
  Put32(s, uint32_t(size < 0 ? body.size() : uint64_t(size)));
  return s + body;
}
struct SceneTri {
  int a, b, c;
  uint8_t r, g, bl, flags;
};
// Points on a strip, the edges each face needs, faces as given.
std::string Scene(int points, const std::vector<std::pair<int, int>>& edges, const std::vector<SceneTri>& faces,
                  const std::string& extra = "") {
  std::string vert, edge, face;
  for (int i = 0; i < points; ++i) {
    Put32(vert, uint32_t(i));
    Put32(vert, uint32_t(i % 2));
    Put32(vert, uint32_t(-i));
  }
  for (auto [a, b] : edges) {
    Put32(edge, uint32_t(a));
    Put32(edge, uint32_t(b));
  }
  for (const SceneTri& t : faces) {
    Put32(face, uint32_t(t.a));
    Put32(face, uint32_t(t.b));
    Put32(face, uint32_t(t.c));
    face += std::string{char(t.r), char(t.g), char(t.bl), char(t.flags)};
  }
  std::string body = "SC3D" + Chunk("VERT", vert) + extra + Chunk("EDGE", edge) + Chunk("FACE", face);
  std::string s = "FORM";
  Put32(s, uint32_t(body.size()));
  return s + body;
}
const std::vector<std::pair<int, int>> kEdges = {{0, 1}, {1, 2}, {2, 0}, {1, 3}, {3, 2}};
}  // namespace

TEST_F(MeshTest, SculptReadsLayersByMaterial) {
  // Second face first in the file but last in material order.
  std::string three = Scene(4, kEdges, {{0, 1, 2, 9, 0, 0, 0x85}, {1, 3, 2, 1, 2, 3, 0}, {0, 1, 2, 9, 0, 0, 0}},
                            Chunk("JUNK", "abc") + std::string(1, '\0'));
  rwsc->Read_SC_File(Write("a.scene", three).c_str());
  EXPECT_EQ(core->errorCount, 0);
  std::vector<LayerSummary> layers = Layers();
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(layers[0].name, "Object");
  EXPECT_EQ(layers[1].name, "Object_1");
  EXPECT_EQ(layers[2].name, "Object_2");
  int faces = 0;
  for (auto& l : layers) faces += l.faces;
  EXPECT_EQ(faces, 3);
  tag_DXF_LAYER* metal = LayerNamed("Object_2");
  EXPECT_EQ(metal->origLD.smooth, 1);
  EXPECT_EQ(metal->origLD.scTexture, 5);
  EXPECT_NEAR(metal->origLD.diffuseRGB[0], 9 / 255.0, 1e-6);
  // Each layer takes the DXF colour nearest to its own.
  for (auto [name, rgb] : {std::pair<const char*, std::array<float, 3>>{"Object", {1 / 255.f, 2 / 255.f, 3 / 255.f}},
                           {"Object_2", {9 / 255.f, 0, 0}}})
    EXPECT_EQ(LayerNamed(name)->origLD.colorNumber, core->Model().Find_DXF_Pen(rgb[0], rgb[1], rgb[2], 0)) << name;
  // Corners come back from the edges.
  tag_DXF_DATA* c = ChunkOf(LayerNamed("Object"));
  tag_CONNECT* f = Get_Connect(c->faces, 0);
  tag_FVECTOR* a = Get_Vertex(c->vertexs, f->verts[0]);
  tag_FVECTOR* b = Get_Vertex(c->vertexs, f->verts[1]);
  EXPECT_EQ((std::vector<double>{a->x, b->x}), (std::vector<double>{1, 3}));

  // Round trip keeps counts and materials.
  std::string out = (dir / "out.scene").string();
  rwsc->Write_SC_File(out.c_str(), core->currentModel->firstDXF);
  EXPECT_EQ(core->errorCount, 0);
  std::vector<LayerSummary> before = Layers();
  Clear();
  rwsc->Read_SC_File(out.c_str());
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(Layers(), before);
  EXPECT_EQ(LayerNamed("Object_2")->origLD.scTexture, 5);
  EXPECT_NEAR(LayerNamed("Object")->origLD.diffuseRGB[2], 3 / 255.0, 1e-6);
}

TEST_F(MeshTest, SculptLayersTakeTheNearestPen) {
  rwsc->Read_SC_File(Write("red.scene", Scene(3, {{0, 1}, {1, 2}, {2, 0}}, {{0, 1, 2, 250, 10, 0, 0}})).c_str());
  EXPECT_EQ(core->errorCount, 0);
  ASSERT_EQ(Layers().size(), 1u);
  EXPECT_EQ(core->currentModel->firstLayer->origLD.colorNumber, 1);  // red, not the white every layer starts with
}

TEST_F(MeshTest, SculptRefusesHostileFiles) {
  std::string good = Scene(3, {{0, 1}, {1, 2}, {2, 0}}, {{0, 1, 2, 1, 1, 1, 0}});
  std::string huge = good;
  huge[12 + 4] = char(0x7f);  // VERT size far past the end
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"truncated", good.substr(0, good.size() - 5)},
      {"count past the end", huge},
      {"edge index", Scene(3, {{0, 3}}, {})},
      {"negative edge", Scene(3, {{-1, 0}}, {})},
      {"face index", Scene(3, {{0, 1}}, {{0, 1, 7, 0, 0, 0, 0}})},
  };
  for (const Case& c : cases) {
    Clear();
    core->quietMode = 0;
    ui.messages.clear();
    rwsc->Read_SC_File(Write("h.scene", c.bytes).c_str());
    EXPECT_NE(core->errorCount, 0) << c.what;
    EXPECT_FALSE(ui.messages.empty()) << c.what;
  }
  // Not a Sculpt file: nothing happens.
  Clear();
  rwsc->Read_SC_File(Write("n.scene", "FORMxxxxILBM").c_str());
  EXPECT_TRUE(Layers().empty());
}

TEST_F(MeshTest, SculptWriterLimits) {
  // Two materials, two chunks: each within the limits (so nothing is offered
  // for division), together one face over them.
  std::string two = Scene(4, kEdges, {{0, 1, 2, 1, 1, 1, 0}, {1, 3, 2, 9, 0, 0, 0}});
  rwsc->Read_SC_File(Write("o.scene", two).c_str());
  tag_DXF_DATA* c = ChunkOf(LayerNamed("Object"));
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->faceCount, 1);
  const int saved = c->faceCount;
  c->faceCount = TRwsc::kMaxCount;  // counted only, never walked
  core->set.out.outputType = 7;             // the export a Sculpt save runs under
  core->Set_exportFlag();
  core->quietMode = 0;
  std::string out = (dir / "big.scene").string();
  rwsc->Write_SC_File(out.c_str(), core->currentModel->firstDXF);
  c->faceCount = saved;
  EXPECT_NE(core->errorCount, 0);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text,
            out + "\nToo Many Faces\nFaces = 65531; a Sculpt file holds at most 65530.\nNothing was written.");
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(MeshTest, SculptFaceEdgesFollowFileOrder) {
  struct Case {
    std::vector<std::pair<int, int>> edges;
    std::vector<int> slots;  // AB, BC, CA
    std::vector<int> verts = {0, 1, 2};
  } cases[] = {
      {{{0, 1}, {1, 2}, {2, 0}}, {0, 1, 2}},
      // Reversed pairs match; a duplicate after the third match is not seen.
      {{{1, 0}, {2, 1}, {0, 2}, {1, 0}}, {0, 1, 2}},
      // AB finds nothing and keeps edge 0, the BC edge: no corners.
      {{{2, 1}, {2, 1}, {0, 2}, {0, 1}}, {0, 1, 2}, {0, 0, 0}},
      // A later duplicate wins and counts as a match, so the search stops
      // before CA.
      {{{0, 1}, {0, 1}, {1, 2}, {2, 0}}, {1, 2, 0}},
  };
  for (const Case& c : cases) {
    Clear();
    rwsc->Read_SC_File(Write("e.scene", Scene(3, c.edges, {{0, 1, 2, 5, 5, 5, 0}})).c_str());
    tag_DXF_DATA* chunk = ChunkOf(LayerNamed("Object"));
    ASSERT_NE(chunk, nullptr);
    tag_CONNECT* f = Get_Connect(chunk->faces, 0);
    EXPECT_EQ((std::vector<int>{f->edges[0], f->edges[1], f->edges[2]}), c.slots);
    EXPECT_EQ((std::vector<int>{f->verts[0], f->verts[1], f->verts[2]}), c.verts);
  }
}

// The format row said Sculpt writes faces only, so every quiet save of a
// model of lines was refused, although the writer writes their points and
// edges when "Lines" is on.
TEST_F(MeshTest, SculptQuietSaveOfLinesOnlyIsWritten) {
  const std::string lines = Write("l.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2\nf 2 3\n");
  const std::string out = (dir / "l.scene").string();
  std::string error;
  for (int saveLines : {1, 0}) {
    Clear();
    ASSERT_EQ(Vexa_Convert(*core, lines.c_str(), "-", 0, nullptr, &error), 0) << error;
    core->set.out.saveLines = saveLines;
    const int failed = Vexa_Save(*core, out.c_str(), kOutSculpt, &error);
    if (!saveLines) {
      EXPECT_NE(failed, 0);
      EXPECT_NE(error.find("Nothing was written"), std::string::npos) << error;
      continue;
    }
    ASSERT_EQ(failed, 0) << error;
    Clear();
    rwsc->Read_SC_File(out.c_str());
    EXPECT_EQ(Layers(), (std::vector<LayerSummary>{{"Object", 1, 3, 2, 0}}));
  }
}
