/*
 * Checks reading, recognising and writing of component text models. Reader tests build text in
 * memory, store it as m.mdl behind a comment line, read it and compare the resulting layers,
 * points and tree nodes. Components place one another through Refer blocks, starting from the one
 * marked Root where there is one, and a placed mesh becomes a layer, so many cases are about
 * names, transforms and nesting. Writer tests start from the fixture's two-layer model and compare
 * the whole text or read it back. Corner order is reversed on writing and again on reading, so a
 * round trip keeps it.
 */
#include <cstring>
#include <string>
#include <vector>

#include "formats/kit/output_settings.h"
#include "formats/render/rwstk.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "model/paged.h"
#include "render_fixture.h"

namespace {
// A red unit square as one polygon of four corners. Once read it counts 4 vertices, 2 faces and 5
// edges, the diagonal once.
const char* kMesh =
    "\tPolygonMesh\n\t\tFaceColor %255000000\n\t\tNumVerts 4\n\t\tData\n"
    "\t\t\t0 0 0\n\t\t\t1 0 0\n\t\t\t1 1 0\n\t\t\t0 1 0\n\t\tNumPolys 1\n\t\tPolys\n\t\t\t4 0 1 2 3\n\tEndPolygonMesh\n";

// Components L0 (the root) to L<levels - 1>, each placing the next; the last holds the mesh.
std::string Chain(int levels) {
  std::string s = "Component L0\nRoot\n";
  // Each pass ends one component and leaves the next open, so the mesh lands in the last. Chain(1)
  // is a root that holds the mesh itself.
  for (int i = 1; i < levels; ++i)
    s += "Refer\nComponent L" + std::to_string(i) + "\nEndRefer\nEndComponent\nComponent L" + std::to_string(i) + "\n";
  return s + kMesh + "EndComponent\n";
}

class StkTest : public RenderTest {
protected:
  void Read(const std::string& text) {
    Clear();
    rwstk->Read_SatelliteToolKit_File(Write("m.mdl", "# AGI 3D Model file\n" + text).c_str());
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) out.push_back(l->name);
    return out;
  }
};
}  // namespace

TEST(StkNames, FormatNameAndColours) {
  // An index of 0 adds no number. Others are padded with zeros to the width of the total, so 1 of
  // 12 gives _01 and 3 of 3 gives _3. A dot in the base becomes a dash.
  const struct {
    const char* base;
    int64_t index, total;
    const char* out;
  } names[] = {{"Hull", 0, 1, "Hull"}, {"Hull", 3, 3, "Hull_3"}, {"Hull", 1, 12, "Hull_01"}, {"a.b", 0, 1, "a-b"}};
  for (const auto& n : names) {
    char out[80] = "unchanged";
    TRwstk::Format_Name(out, sizeof out, n.base, n.index, n.total);
    EXPECT_STREQ(out, n.out);
  }
  // A long name is cut, or gives way to its number, and is always ended.
  const std::string longName(100, 'x');
  for (const int64_t index : {0, 7}) {
    char out[80];
    // The fill shows a missing end: without a zero in the last byte, the string built below could
    // run on past the buffer, hence the ASSERT.
    std::memset(out, 'q', sizeof out);
    TRwstk::Format_Name(out, sizeof out, longName.c_str(), index, 9);
    ASSERT_EQ(out[79], 0);
    // The number wins over the text: 77 characters and _7 fill the same 79 places that the bare
    // name gets.
    EXPECT_EQ(std::string(out), index == 0 ? std::string(79, 'x') : std::string(77, 'x') + "_7");
  }

  float rgb[3] = {};
  // Three digits per channel, so 128 gives 128/255. Eight or ten digits are refused.
  EXPECT_TRUE(TRwstk::Read_Color("%255000128", rgb));
  EXPECT_FLOAT_EQ(rgb[0], 1);
  EXPECT_FLOAT_EQ(rgb[1], 0);
  EXPECT_NEAR(rgb[2], 128 / 255.0, 1e-6);
  EXPECT_FALSE(TRwstk::Read_Color("%25500000", rgb));
  EXPECT_FALSE(TRwstk::Read_Color("%2550000000", rgb));
}

TEST(StkMatrices, RotateThenTranslate) {
  double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  const double r[3] = {0, 0, 90}, t[3] = {1, 0, 0};
  // A positive angle about z turns clockwise seen from above. With the move first, the point would
  // go to (2, 0, 0) and then turn to (0, -2, 0), so the order of the calls shows in the result.
  TRwstk::Add_Rotate_To_Matrix(m, r);
  TRwstk::Add_Translate_To_Matrix(m, t);
  // (1, 0, 0) turns to (0, -1, 0), then moves to (1, -1, 0).
  EXPECT_NEAR(m[0][0] + m[0][3], 1, 1e-12);
  // Column 0 plus column 3 of a row is that coordinate of the transformed point (1, 0, 0).
  EXPECT_NEAR(m[1][0] + m[1][3], -1, 1e-12);
  EXPECT_NEAR(m[2][0] + m[2][3], 0, 1e-12);
}

TEST_F(StkTest, ComponentsBecomeLayers) {
  // Every case must finish without an error, even the one that announces 5 vertices over three
  // lines of data, which yields no layer. A comment after a name leaves an underscore, as in
  // Body_, and unnamed components are numbered from Object_0. The strip of 5 corners makes 5 - 2 =
  // 3 triangles with 9 unshared edges.
  const struct {
    const char* what;
    std::string text;
    std::vector<LayerSummary> layers;
  } cases[] = {
      {"one mesh", std::string("Component Body # main part\n") + kMesh + "EndComponent\n", {{"Body_", 1, 4, 5, 2}}},
      {"unnamed", std::string("Component #x\n") + kMesh + "EndComponent\nComponent\n" + "Component #y\n" + kMesh +
                      "EndComponent\n",
       {{"Object_0", 1, 4, 5, 2}, {"Object_1", 1, 4, 5, 2}}},
      {"other primitives", "Component S\nSphere\nRadius 2\nNumVerts 4\nEndSphere\n" + std::string(kMesh) + "EndComponent\n",
       {{"S_2", 1, 4, 5, 2}}},  // the mesh is the second of two primitives
      {"ended by another end", std::string("Component E\n") +
                                   "PolygonMesh\nNumVerts 3\nData\n0 0 0\n1 0 0\n0 1 0\nNumPolys 1\nPolys\n3 0 1 2\n"
                                   "EndSphere\nEndComponent\n",
       {{"E", 1, 3, 3, 1}}},
      {"counts that do not match", std::string("Component C\n") +
                                       "PolygonMesh\nNumVerts 5\nData\n0 0 0\n1 0 0\n0 1 0\nNumPolys 1\nPolys\n"
                                       "3 0 1 2\nEndPolygonMesh\nEndComponent\n",
       {}},
      {"strip", std::string("Component T\n") +
                    "PolygonMesh\nNumVerts 5\nData\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 2 0\nNumPolys 1\nPolys\n"
                    "-1 5 0 1 2 3 4\nEndPolygonMesh\nEndComponent\n",
       {{"T", 1, 5, 9, 3}}},
  };
  for (const auto& c : cases) {
    Read(c.text);
    EXPECT_EQ(Layers(), c.layers) << c.what;
    EXPECT_EQ(core->errorCount, 0) << c.what;
  }
}

TEST_F(StkTest, StripCornersAndReversedWinding) {
  Read("Component T\nPolygonMesh\nNumVerts 5\nData\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 2 0\nNumPolys 2\nPolys\n"
       "-1 5 0 1 2 3 4\n-2 3 0 1 2\nEndPolygonMesh\nEndComponent\n");
  tag_DXF_DATA* c = ChunkOf(LayerNamed("T"));
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->faceCount, 3);
  // Corners come out reversed, 0 1 2 as 2 1 0. In a strip the second triangle runs the other way,
  // so 1 2 3 keeps its direction, starting at 2, and all three faces wind alike. The entry that
  // starts with -2 adds no face.
  const std::vector<std::vector<int>> expected = {{2, 1, 0}, {2, 3, 1}, {4, 3, 2}};
  for (int i = 0; i < 3; ++i) {
    tag_CONNECT* f = Get_Connect(c->faces, i);
    EXPECT_EQ((std::vector<int>{f->verts[0], f->verts[1], f->verts[2]}), expected[size_t(i)]) << i;
  }
}

TEST_F(StkTest, RootPlacesComponentsTwice) {
  Read("Component B\n" + std::string(kMesh) +
       "EndComponent\nComponent Root\nRoot\nRotate 0 0 90\nTranslate 1 0 0\n"
       "Refer\nComponent B\nEndRefer\nRefer\nComponent B\nTranslate 0 0 5\nEndRefer\nEndComponent\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"B_1", "B_2"}));
  tag_DXF_DATA* c = ChunkOf(LayerNamed("B_1"));
  ASSERT_NE(c, nullptr);
  tag_FVECTOR* p = Get_Vertex(c->vertexs, 1);  // (1, 0, 0) rotated, then moved
  EXPECT_NEAR(p->x, 1, 1e-9);
  EXPECT_NEAR(p->y, -1, 1e-9);
  // The second placement's own move of 5 along z is unchanged by the root's turn about z.
  EXPECT_NEAR(Get_Vertex(ChunkOf(LayerNamed("B_2"))->vertexs, 1)->z, 5, 1e-9);
  EXPECT_FLOAT_EQ(LayerNamed("B_1")->origLD.diffuseRGB[0], 1);
  TLayerTreeNode* root = core->Layers().LayerTreeDlg_LayersTree_FindNode("C_Root");
  ASSERT_NE(root, nullptr);
  EXPECT_NE(core->Layers().LayerTreeDlg_LayersTree_FindNode("C_B_1"), nullptr);
  EXPECT_NE(core->Layers().LayerTreeDlg_LayersTree_FindNode("C_B_2"), nullptr);
}

TEST_F(StkTest, HostileFilesAreRefused) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"self reference", "Component A\nRoot\nRefer\nComponent A\nEndRefer\nEndComponent\n"},
      {"cycle", "Component A\nRoot\nRefer\nComponent B\nEndRefer\nEndComponent\n"
                "Component B\nRefer\nComponent A\nEndRefer\nEndComponent\n"},
      {"fan-out", [] {
         // Each level places the next one ten times: 10^6 copies.
         std::string s = "Component L0\nRoot\n";
         for (int i = 0; i < 6; ++i) {
           for (int k = 0; k < 10; ++k) s += "Refer\nComponent L" + std::to_string(i + 1) + "\nEndRefer\n";
           s += "EndComponent\nComponent L" + std::to_string(i + 1) + "\n";
         }
         return s + kMesh + "EndComponent\n";
       }()},
      {"deep chain", Chain(200)},
      {"no usable polygon", "Component P\nPolygonMesh\nNumVerts 3\nData\n0 0 0\n1 0 0\n0 1 0\nNumPolys 1\nPolys\n"
                            "2 0 1\nEndPolygonMesh\nEndComponent\n"},
  };
  for (const auto& c : cases) {
    core->msgText[0] = 0;
    Read(c.text);
    EXPECT_NE(core->errorCount, 0) << c.what;
    EXPECT_NE(core->msgText[0], 0) << c.what;
  }
  // A chain within the depth limit still reads.
  Read(Chain(40));
  // 40 levels pass and 200 are refused, so the limit on nesting lies between. The one layer is
  // named after the last component, which holds the mesh.
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"L39"}));
  // Huge counts read no more lines than the file holds.
  Read("Component H\nPolygonMesh\nNumVerts 2147483648\nData\n0 0 0\nNumPolys 99999999999\nPolys\n"
       "2000000000 0 1 2\nEndPolygonMesh\nEndComponent\n");
  EXPECT_TRUE(Layers().empty());
}

TEST_F(StkTest, ContentTest) {
  // One other line before the component is accepted; fifty are not, nor are 300 KB of blanks. A
  // component without its end is not recognised.
  const struct {
    std::string text;
    int result;
  } cases[] = {
      {"# c\nComponent A\nEndComponent\n", 1},
      {"Component A\n", 0},
      {"Parm x\nComponent A\nEndComponent\n", 1},
      {[] {
         std::string s;
         for (int i = 0; i < 50; ++i) s += "Line\n";
         return s + "Component A\nEndComponent\n";
       }(),
       0},
      // A component whose end lies past the first 256 KB: a large model.
      {"Component A\nPolygonMesh\nNumVerts 30000\nData\n" + [] {
         std::string s;
         // 30000 lines of 15 bytes are 450000 bytes, well past 262144.
         for (int i = 0; i < 30000; ++i) s += "0.125 0.25 0.5\n";
         return s;
       }() + "EndPolygonMesh\nEndComponent\n",
       1},
      {std::string(300 * 1024, ' ') + "\nComponent A\nEndComponent\n", 0},
  };
  for (const auto& c : cases) {
    const std::string path = Write("t.mdl", c.text);
    TReadScope file(*core, path.c_str());
    EXPECT_EQ(rwstk->Is_It_SatelliteToolKit(file.Handle()), c.result) << c.text.substr(0, 40);
  }
}

TEST_F(StkTest, WriterText) {
  Build_Model();
  // These switches shape the text below: no texture lines for Tri, .5 without its leading zero,
  // tabs, and the two halves of Quad joined into one polygon.
  core->set.out.uvOut = 0;
  core->set.out.dropZerosOut = 1;
  core->set.out.quadFace = 1;
  core->set.out.noIndent = 0;
  tag_DXF_LAYER* quad = LayerNamed("Quad");
  quad->origLD.specular1 = 0.5f;
  const std::string text =
      Written(kKindStk, "part.mdl", [](const char* p, tag_DXF_DATA* f) { rwstk->Write_SatelliteToolKit_File(p, f); });
  // Each polygon line is the corner count and then the corners in reverse, so the quad reads 4 3 2
  // 1 0. Colour 0.5 is cut to 127 while 1 stays 255. The main component takes the file's name
  // without its extension.
  const std::string expected =
      "# AGI 3D Model file\r\n# File produced by " + std::string(core->producerName.c_str()) + "\r\n#\r\n"
      "Component Tri\r\n\tPolygonMesh\r\n\t\tFaceColor %255000000\r\n\t\tFaceEmissionColor %000000000\r\n"
      "\t\tSmoothShading No\r\n\t\tBackfaceCullable Yes\r\n\t\tTranslucency 0\r\n\t\tSpecularity 0\r\n"
      "\t\tShininess 0\r\n\t\tNumVerts 3\r\n\t\tData\r\n\t\t\t0 0 0\r\n\t\t\t1 0 0\r\n\t\t\t0 1 0\r\n"
      "\t\tNumPolys 1\r\n\t\tPolys\r\n\t\t\t3 2 1 0\r\n\tEndPolygonMesh\r\nEndComponent\r\n#\r\n"
      "Component Quad\r\n\tPolygonMesh\r\n\t\tFaceColor %000127255\r\n\t\tFaceEmissionColor %000000000\r\n"
      "\t\tSmoothShading No\r\n\t\tBackfaceCullable Yes\r\n\t\tTranslucency 0\r\n\t\tSpecularity .5\r\n"
      "\t\tShininess 64\r\n\t\tNumVerts 4\r\n\t\tData\r\n\t\t\t0 0 1\r\n\t\t\t2 0 1\r\n\t\t\t2 2 1\r\n"
      "\t\t\t0 2 1\r\n\t\tNumPolys 1\r\n\t\tPolys\r\n\t\t\t4 3 2 1 0\r\n\tEndPolygonMesh\r\nEndComponent\r\n#\r\n"
      "# Main Body:\r\nComponent part\r\n\tRoot\r\n\tRefer\r\n\t\tComponent Tri\r\n\tEndRefer\r\n\tRefer\r\n"
      "\t\tComponent Quad\r\n\tEndRefer\r\nEndComponent\r\n#\r\nBoundRadius 1\r\n#\r\n# End of part.mdl\r\n" +
      std::string(59, '#') + "\r\n";
  EXPECT_EQ(text, expected);
}

TEST_F(StkTest, RoundTripKeepsLayersColoursAndQuads) {
  Build_Model();
  core->set.out.uvOut = 1;
  core->set.out.quadFace = 1;
  const std::string path = (dir / "rt.mdl").string();
  core->exportFileKind = kKindStk;
  rwstk->Write_SatelliteToolKit_File(path.c_str(), core->currentModel->firstDXF);
  ASSERT_EQ(core->errorCount, 0);
  Clear();
  rwstk->Read_SatelliteToolKit_File(path.c_str());
  EXPECT_EQ(core->errorCount, 0);
  // Quad returns with 5 edges instead of the 6 it was built with, because it was saved as one
  // polygon and split again along a shared diagonal.
  EXPECT_EQ(Layers(), (std::vector<LayerSummary>{{"Tri", 1, 3, 3, 1}, {"Quad", 1, 4, 5, 2}}));
  tag_DXF_LAYER* quad = LayerNamed("Quad");
  ASSERT_NE(quad, nullptr);
  EXPECT_NEAR(quad->origLD.diffuseRGB[1], 127 / 255.0, 1e-6);
  tag_DXF_DATA* c = ChunkOf(quad);
  EXPECT_EQ(Get_Connect(c->faces, 0)->quadPart, 1);
  EXPECT_EQ(Get_Connect(c->faces, 1)->quadPart, 2);
  EXPECT_EQ(FacePoints(ChunkOf(LayerNamed("Tri")), 0),
            (std::vector<std::vector<double>>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
  EXPECT_STREQ(LayerNamed("Tri")->origLD.textureName, "Stone");
}
