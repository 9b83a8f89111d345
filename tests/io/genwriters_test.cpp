/*
 * Builds a small three-layer model for each test, runs the vertex, face and line writers of Io()
 * on a scratch file and compares what they wrote with the expected text or bytes. A test picks an
 * output type, sets the options that matter to it and then writes; the writers take both from the
 * shared core, so settings must be in place before the call. Vertex numbers run on from chunk to
 * chunk through the base that the face writer returns and the line writer takes over. OBJ texture
 * and normal numbers run on counters held by Io() instead, which have to be zeroed before a new
 * pass. Later tests add a point cloud or per-corner texture coordinates and normals to the same
 * model.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "formats/kit/output_settings.h"
#include "formats/render/renderer_settings.h"
#include "io/io_part.h"
#include "io_fixture.h"
#include "model/model_part.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "model_builder.h"
#include "textures/textures_part.h"

namespace {
class WriterTest : public IoTest {
protected:
  void SetUp() override {
    IoTest::SetUp();
    Build_Three_Layer_Model(*core);
    // Dropped zeros make whole coordinates print as 0 or 1 in most of the expected texts. The
    // format string is made last, once both settings it follows are in place.
    core->set.out.dropZerosOut = 1;
    core->set.out.vertOutPrecision = 6;
    core->Io().Set_vertOutFormatStr();
  }
  void Use(int outputType) {
    // Set_exportFlag must follow each change of outputType, or the writers would go on with what
    // was derived from the type before.
    core->set.out.outputType = outputType;
    core->Set_exportFlag();
  }
  // Runs `body` on a fresh output file and returns what it wrote.
  std::string Run(const std::function<void(uint64_t)>& body) {
    std::string path = (dir / "out.bin").string();
    uint64_t h = core->Io().MyFile_OpenWrite(path.c_str());
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot be
    // used in a function that returns a string.
    EXPECT_NE(h, 0u);
    body(h);
    // Closed before it is read back, so that everything written has reached the file.
    core->Io().MyFileClose(h);
    return Slurp(path);
  }
  // Vertices, faces and lines of the whole model, as a mesh writer calls them.
  std::string Whole_Model() {
    return Run([&](uint64_t h) {
      core->Io().WriteAllPoints(h, core->currentModel->firstDXF);
      // The returned base is where the line chunk's vertices start. Layer A has 3 vertices and B
      // has 4, so it is 7, and the line's two points become 8 and 9 in OBJ, which counts from 1,
      // but 7 and 8 in VideoScape, which counts from 0.
      int base = core->Io().WriteAllFaces(h, core->currentModel->firstDXF, 0);
      core->Io().WriteAll2DEdges(h, core->currentModel->firstDXF, base);
    });
  }
};
}  // namespace

TEST_F(WriterTest, TextFormatsWithRunningBasesQuadsAndLines) {
  // The model has z up. OBJ, VRML and RWX get (x, z, -y), so corner c of the triangle, (0, 1, 0),
  // is written as 0 0 -1; VideoScape and POV-Ray get (x, z, y) and write 0 0 1. The OBJ, VRML and
  // RWX faces list their corners in reverse, as in "f 3 2 1". Layer B is two triangles that make
  // up one quad, hence one face or two depending on the quads setting.
  struct Case {
    const char* what;
    int outputType, quads, labels;
    std::string expected;
  } cases[] = {
      {"OBJ keeps quads", 12, 1, 0,
       "v 0 0 0\r\nv 1 0 0\r\nv 0 0 -1\r\nv 0 1 0\r\nv 1 1 0\r\nv 1 1 -1\r\nv 0 1 -1\r\nv 0 2 0\r\nv 1 2 0\r\n"
       "f 3 2 1\r\n# 1 faces\r\nf 4 7 6 5\r\n# 1 faces\r\nf 8 8 9 9\r\n"},
      {"OBJ as triangles", 12, 0, 0,
       "v 0 0 0\r\nv 1 0 0\r\nv 0 0 -1\r\nv 0 1 0\r\nv 1 1 0\r\nv 1 1 -1\r\nv 0 1 -1\r\nv 0 2 0\r\nv 1 2 0\r\n"
       "f 3 2 1\r\n# 1 faces\r\nf 6 5 4\r\nf 4 7 6\r\n# 2 faces\r\nf 8 8 9 9\r\n# 1 lines\r\n"},
      {"VideoScape", 6, 1, 0,
       "0.0000 0.0000 0.0000\n1.0000 0.0000 0.0000\n0.0000 0.0000 1.0000\n0.0000 1.0000 0.0000\n"
       "1.0000 1.0000 0.0000\n1.0000 1.0000 1.0000\n0.0000 1.0000 1.0000\n0.0000 2.0000 0.0000\n"
       "1.0000 2.0000 0.0000\n3 0 1 2 15\n4 3 4 5 6 15\n2 7 8 15\n"},
      {"VRML writes no quads or lines", 19, 1, 0,
       "0 0 0,\r\n1 0 0,\r\n0 0 -1,\r\n0 1 0,\r\n1 1 0,\r\n1 1 -1,\r\n0 1 -1,\r\n0 2 0,\r\n1 2 0,\r\n"
       "2, 1, 0, -1,\r\n5, 4, 3, -1,\r\n3, 6, 5, -1,\r\n"},
      {"POV-Ray always indents", 21, 1, 0,
       "    <0, 0, 0>,\r\n    <1, 0, 0>,\r\n    <0, 0, 1>,\r\n    <0, 1, 0>,\r\n    <1, 1, 0>,\r\n    <1, 1, 1>,\r\n"
       "    <0, 1, 1>,\r\n    <0, 2, 0>,\r\n    <1, 2, 0>,\r\n    <0, 1, 2>,\r\n    <3, 4, 5>,\r\n    <5, 6, 3>,\r\n"},
      {"RWX with labels and a polygon tag", 24, 1, 1,
       "Vertex 0 0 0 #1\r\nVertex 1 0 0 #2\r\nVertex 0 0 -1 #3\r\nVertex 0 1 0 #4\r\nVertex 1 1 0 #5\r\n"
       "Vertex 1 1 -1 #6\r\nVertex 0 1 -1 #7\r\nVertex 0 2 0 #8\r\nVertex 1 2 0 #9\r\n"
       "Triangle 3 2 1\r\nQuad 7 6 5 4 Tag 5\r\n"},
  };
  // Layer B alone gets a tag, so it shows on the RWX quad and not on the triangle; the other
  // formats in the table do not write it.
  core->currentModel->firstLayer->next->origLD.polygonTag = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Use(c.outputType);
    core->set.out.quadFace = c.quads;
    core->set.out.rwxVertexLabel = c.labels;
    // RWX labels count on from this number; from 0 the nine vertices are labelled #1 to #9.
    core->Io().rwxVertexLabelCount = 0;
    core->set.out.noIndent = 1;  // POV-Ray indents all the same
    EXPECT_EQ(Whole_Model(), c.expected);
    EXPECT_EQ(core->errorCount, 0);
  }
}

TEST_F(WriterTest, HiddenLayersAndLinesOffWriteNothing) {
  Use(12);
  core->set.out.saveLines = 0;
  // A hidden layer drops its vertices as well as its faces, so B's quad is numbered from 1 here,
  // as "1 4 3 2", instead of "4 7 6 5". With lines off the two end points of C are gone too.
  core->currentModel->firstLayer->display = 0;  // A
  EXPECT_EQ(Whole_Model(), "v 0 1 0\r\nv 1 1 0\r\nv 1 1 -1\r\nv 0 1 -1\r\nf 1 4 3 2\r\n# 1 faces\r\n");
}

TEST_F(WriterTest, LightWaveRecordsAndLongIndexes) {
  tag_DXF_LAYER* a = core->currentModel->firstLayer;
  tag_DXF_LAYER* b = a->next;
  a->lwSurfaceNumber = 1;
  core->set.out.quadFace = 1;
  Use(4);  // the original form: fixed 16-bit records with the surface number
  // Five 16-bit numbers, high byte first: 3 corners, indexes 0, 1 and 2, then surface 1. The
  // length is given because the text holds zero bytes, at which a plain literal would end.
  EXPECT_EQ(Run([&](uint64_t h) { core->Io().WriteFaces(h, core->currentModel->firstDXF, a, 0, 0); }),
            std::string("\0\3\0\0\0\1\0\2\0\1", 10));
  // The quad takes a count, four indexes and a surface, six numbers of two bytes.
  EXPECT_EQ(Run([&](uint64_t h) { core->Io().WriteFaces(h, core->currentModel->firstDXF, b, 0, 0); }).size(), 12u);
  Use(5);  // the newer form: indexes from 0xFF00 take four bytes
  // The base 65278 is 0xFEFE, so the three indexes are 0xFEFE, 0xFEFF and 0xFF00: the first two
  // still fit two bytes and the third is the first to need four. With the count that is 2 + 2 + 2
  // + 4 = 10 bytes, and the base returned is 65278 + 3.
  EXPECT_EQ(Run([&](uint64_t h) { EXPECT_EQ(core->Io().WriteFaces(h, core->currentModel->firstDXF, a, 65278, 0), 65281); }),
            std::string("\0\3\xFE\xFE\xFE\xFF\xFF\0\xFF\0", 10));
}

TEST_F(WriterTest, DxfFacesAndLinesUseModelCoordinatesInLightscapeOrder) {
  Use(0);
  core->set.out.lightscapeFaces = 1;
  // One decimal place, and DXF prints it even for whole numbers, although SetUp asked for zeros to
  // be dropped.
  core->set.out.vertOutPrecision = 1;
  std::string out = Run([&](uint64_t h) {
    core->Io().WriteFaces(h, core->currentModel->firstDXF, core->currentModel->firstLayer, 8, 0);
  });
  // Corners c, b, a, a; the running base never touches DXF.
  EXPECT_EQ(out,
            "  0\r\n3DFACE\r\n  8\r\nA\r\n"
            " 10\r\n0.0\r\n 20\r\n1.0\r\n 30\r\n0.0\r\n 11\r\n1.0\r\n 21\r\n0.0\r\n 31\r\n0.0\r\n"
            " 12\r\n0.0\r\n 22\r\n0.0\r\n 32\r\n0.0\r\n 13\r\n0.0\r\n 23\r\n0.0\r\n 33\r\n0.0\r\n");
  // The line keeps its height of 2 in z, the third coordinate, where the OBJ text has it in y.
  out = Run([&](uint64_t h) { core->Io().WriteAll2DEdges(h, core->currentModel->firstDXF, 8); });
  EXPECT_EQ(out, "  0\r\nLINE\r\n  8\r\nC\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n2.0\r\n 11\r\n1.0\r\n 21\r\n0.0\r\n"
                 " 31\r\n2.0\r\n");
}

TEST_F(WriterTest, LightscapeEntities) {
  Use(23);
  core->set.out.quadFace = 1;
  tag_DXF_LAYER* a = core->currentModel->firstLayer;
  // The points come as c, b, a, and the plane follows that order: (b - c) x (a - c) is (1, -1, 0)
  // x (0, -1, 0) = (0, 0, -1), a normal facing down, with distance 0 because the triangle lies in
  // z = 0.
  EXPECT_EQ(Run([&](uint64_t h) { core->Io().WriteFaces(h, core->currentModel->firstDXF, a, 0, 0); }),
            "Entity:\r\n\tFlags: 0x4\r\n\tLayer: A\r\n\tAttr: A\r\n\tPolygon:\r\n\t\tFlags: 0x6\r\n"
            "\t\tSub Factor: 1\r\n\t\tPnt1: 0 1 0\r\n\t\tPnt2: 1 0 0\r\n\t\tPnt3: 0 0 0\r\n"
            "\t\tPlane EQ: 0 0 -1 0\r\n");
  // With the layer's texture on (its faces carry texture coordinates and it
  // names a picture) every point carries its corner's u and v; the vertices
  // keep their own flag word and u, v.
  tag_DXF_DATA* chunkA = core->currentModel->firstDXF;
  while (chunkA->layer != a) chunkA = chunkA->next;
  // Stored in corner order a, b, c but written with the points in reverse, so Pnt1 carries 0 1 and
  // Pnt3 carries .5 .25.
  const float uv[3][2] = {{0.5f, 0.25f}, {1, 0}, {0, 1}};
  std::memcpy(Face_Extra_Set(chunkA->faces, 0)->uv, uv, sizeof uv);
  tag_FVECTOR* v0 = Get_Vertex(chunkA->vertexs, 0);
  // Differs from corner a's 0.5, so a writer that took the vertex's own u, or left the corner's
  // value behind in it, would be noticed.
  v0->u = 0.75f;
  core->set.out.uvOut = 1;
  a->hasTexels = 1;
  my_strcpy(a->origLD.textureName, sizeof a->origLD.textureName, "wood");
  EXPECT_EQ(Run([&](uint64_t h) { core->Io().WriteFaces(h, core->currentModel->firstDXF, a, 0, 0); }),
            "Entity:\r\n\tFlags: 0x4\r\n\tLayer: A\r\n\tAttr: A\r\n\tPolygon:\r\n\t\tFlags: 0x816\r\n"
            "\t\tSub Factor: 1\r\n\t\tPnt1: 0 1 0 0 1 0\r\n\t\tPnt2: 1 0 0 1 0 0\r\n\t\tPnt3: 0 0 0 .5 .25 0\r\n"
            "\t\tPlane EQ: 0 0 -1 0\r\n\t\tTexture Orientation:\r\n\t\t\tFlags: 0x100\r\n\t\t\tv0: 0 0 0\r\n"
            "\t\t\tv1: 1 0 0\r\n\t\t\tv2: 0 1 0\r\n");
  EXPECT_EQ(v0->mark, 0);
  EXPECT_EQ(v0->u, 0.75f);
  // uvOut and the picture name stay set, which shows that the layer's own switch is enough to turn
  // the texture off.
  a->hasTexels = 0;  // texture switched off: plain points
  EXPECT_NE(Run([&](uint64_t h) { core->Io().WriteFaces(h, core->currentModel->firstDXF, a, 0, 0); }).find("Flags: 0x6\r\n"),
            std::string::npos);

  // A double-sided quad in block output: four points d c b a, no triangle bit, every line indented.
  tag_DXF_LAYER* b = a->next;
  b->origLD.twoSided = 1;
  core->set.renderer.lightscapeOutputAsBlock = 1;
  std::string out = Run([&](uint64_t h) { core->Io().WriteFaces(h, core->currentModel->firstDXF, b, 0, 0); });
  EXPECT_NE(out.find("\t\t\t\tFlags: 0x1002\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\t\t\t\tPnt1: 0 1 1\r\n\t\t\t\tPnt2: 1 1 1\r\n\t\t\t\tPnt3: 1 0 1\r\n\t\t\t\tPnt4: 0 0 1\r\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.rfind("\t\tEntity:", 0), 0u);
}

TEST_F(WriterTest, PointCloudSplitByPen) {
  tag_DXF_LAYER* cloudLayer = Add_Layer(*core, "Scan");
  Add_Layer(*core, "Cloud_Color_12");
  tag_DXF_DATA* cloud = Add_Chunk(*core, cloudLayer, {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {}, {}, {}});
  core->Storage().Alloc_Cloud_Colors(cloud);
  // Two pens over three points: 250 gets vertices 0 and 2, and 7 gets vertex 1. The larger pen
  // comes first in the data, so finding 7 as item 0 shows that the layers are made in pen order.
  const int pens[3] = {250, 7, 250};
  for (int i = 0; i < 3; ++i) Get_Cloud_Color(cloud->cloudColors, i)->pen = pens[i];
  // Counted after both layers were added, so it is the number that the clean-up must come back to.
  const int layersBefore = core->currentModel->layerCount;

  ASSERT_EQ(core->Io().Setup_Cloud_Color_Output(core->currentModel->firstDXF), 1);
  // Fills in the per-layer vertex totals checked below; it needs the pen layers that the setup has
  // just made.
  core->Io().Get_Cloud_Color_Layer_Totals();
  // The scan layer is hidden while its points stand under the pen layers, otherwise they would go
  // out twice; the clean-up shows it again.
  EXPECT_EQ(cloudLayer->display, 0);
  tag_DXF_LAYER* l7 = static_cast<tag_DXF_LAYER*>(core->Io().cloudColorLayers.GetItem(0));
  tag_DXF_LAYER* l250 = static_cast<tag_DXF_LAYER*>(core->Io().cloudColorLayers.GetItem(1));
  ASSERT_TRUE(l7 && l250);
  // "Cloud_Color_12" also rules out the base "Cloud_Color_1".
  EXPECT_STREQ(l7->name, "Cloud_Color_2_007");
  EXPECT_STREQ(l250->name, "Cloud_Color_2_250");
  EXPECT_EQ(l250->cloudVertexTotal, 2);
  // The lists are indexed by pen and then by order of appearance, and point at the cloud's own
  // vertices rather than at copies.
  EXPECT_EQ(core->Io().cloudPenVertices[250][0], Get_Vertex(cloud->vertexs, 0));
  EXPECT_EQ(core->Io().cloudPenVertices[250][1], Get_Vertex(cloud->vertexs, 2));

  core->Io().Cleanup_Cloud_Color_Output();
  EXPECT_EQ(core->currentModel->layerCount, layersBefore);
  EXPECT_EQ(cloudLayer->display, 1);
  EXPECT_STREQ(core->currentModel->lastLayer->name, "Cloud_Color_12");

  // With the split switched off the setup reports 0, meaning that there are no pen layers to
  // write.
  core->set.out.vColorDivide = 0;
  EXPECT_EQ(core->Io().Setup_Cloud_Color_Output(core->currentModel->firstDXF), 0);
}

namespace {
// Walks the chunk list and returns the first chunk on the layer, or null when the layer has none.
tag_DXF_DATA* Chunk_Of(TVexaBase& v, tag_DXF_LAYER* layer) {
  for (tag_DXF_DATA* c = v.currentModel->firstDXF; c; c = c->next)
    if (c->layer == layer) return c;
  return nullptr;
}

// Per-corner UVs and normals on the chunks of layers A (one triangle) and B (two).
void Give_Corners_UV_And_Normals(TVexaBase& v) {
  tag_DXF_DATA* a = Chunk_Of(v, v.currentModel->firstLayer);
  tag_DXF_DATA* b = Chunk_Of(v, v.currentModel->firstLayer->next);
  // Three different pairs and three different normals, so each corner of A needs an entry of its
  // own in the lists built from them.
  const float uvA[3][2] = {{0, 0}, {1, 0}, {0, 1}};
  const float nA[3][3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
  Get_Connect(a->faces, 0)->uvFlag = 1;
  tag_FACE_CORNERS* f = Face_Extra_Set(a->faces, 0);
  for (int k = 0; k < 3; ++k) {
    f->uv[k][0] = uvA[k][0], f->uv[k][1] = uvA[k][1];
    for (int q = 0; q < 3; ++q) f->normals[k][q] = nA[k][q];
  }
  // All six corners of B share one pair and one normal, so B adds a single entry to each list.
  for (int i = 0; i < b->faceCount; ++i) {
    Get_Connect(b->faces, i)->uvFlag = 1;
    tag_FACE_CORNERS* g = Face_Extra_Set(b->faces, i);
    for (int k = 0; k < 3; ++k) {
      g->uv[k][0] = g->uv[k][1] = 0.5f;
      g->normals[k][0] = g->normals[k][1] = 0, g->normals[k][2] = 1;
    }
  }
  a->hasNormals = b->hasNormals = 1;
}
}  // namespace

TEST_F(WriterTest, ObjTextureAndNormalIndexesRunAcrossChunks) {
  struct Case {
    const char* what;
    int uv, normals;
    // A's texture pairs are numbered in sorted order, (0,0), (0,1), (1,0), so corner c gets 2 and
    // b gets 3, giving "3/2/3 2/3/2 1/1/1". B's shared entry follows as number 4, which is also
    // where the counters end: 3 + 1. A counter whose kind is switched off stays 0.
    std::string expected;
    int texelBase, normalBase;
  } cases[] = {
      {"both", 1, 1, "f 3/2/3 2/3/2 1/1/1\r\n# 1 faces\r\nf 6/4/4 5/4/4 4/4/4\r\nf 4/4/4 7/4/4 6/4/4\r\n# 2 faces\r\n", 4, 4},
      {"texture only", 1, 0, "f 3/2 2/3 1/1\r\n# 1 faces\r\nf 6/4 5/4 4/4\r\nf 4/4 7/4 6/4\r\n# 2 faces\r\n", 4, 0},
      {"normals only", 0, 1, "f 3//3 2//2 1//1\r\n# 1 faces\r\nf 6//4 5//4 4//4\r\nf 4//4 7//4 6//4\r\n# 2 faces\r\n", 0, 4},
  };
  Use(12);
  core->set.out.quadFace = 0;
  Give_Corners_UV_And_Normals(*core);
  tag_DXF_DATA* first = core->currentModel->firstDXF;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    core->set.out.uvOut = c.uv;
    core->set.out.vertexNormalsOut = c.normals;
    // Lists left by the case before are freed first, then just the ones this case asks for are
    // built.
    core->Textures().Free_vertexUVLists(first);
    core->Model().Free_vertNormLists(first);
    if (c.uv) core->Textures().Alloc_vertexUVLists(first);
    if (c.normals) core->Model().Alloc_vertNormLists(first);
    // Without this the second case would number its texture pairs from 5, after the 4 already
    // counted.
    core->Io().objTexelBase = core->Io().objNormalBase = 0;
    int base = -1;
    EXPECT_EQ(Run([&](uint64_t h) { base = core->Io().WriteAllFaces(h, first, 0); }), c.expected);
    EXPECT_EQ(base, 7);  // vertex numbers still run by the chunks' vertex counts
    EXPECT_EQ(core->Io().objTexelBase, c.texelBase);
    EXPECT_EQ(core->Io().objNormalBase, c.normalBase);
  }
  core->Textures().Free_vertexUVLists(first);
  core->Model().Free_vertNormLists(first);
}

TEST_F(WriterTest, RwxWritesOneVertexPerDistinctPositionAndUV) {
  Use(24);
  core->set.out.quadFace = 0;
  core->set.out.uvOut = 1;
  core->set.out.uvOutPrecision = 4;
  core->set.out.rwxVertexLabel = 0;
  // Has to follow the precision, from which the texture format is made.
  core->Textures().Set_uvOutFormatStr();
  Give_Corners_UV_And_Normals(*core);
  tag_DXF_DATA* first = core->currentModel->firstDXF;
  tag_DXF_DATA* a = Chunk_Of(*core, core->currentModel->firstLayer);
  // Built from the corner data, so it comes after the coordinates have been handed out. A's three
  // corners differ in position, which gives three groups.
  core->Textures().Alloc_vertexUVLists(first);
  ASSERT_EQ(Chunk_Extra(a).uvListGroups, 3);
  int base = -1;
  // Sorted by position; v flipped to a lower-left origin.
  EXPECT_EQ(Run([&](uint64_t h) {
              // Points go first, since the triangle refers to them by their new places. Sorted
              // they are a, c, b, so the reversed face c, b, a becomes "2 3 1". Corner c has v = 1
              // and is written with 0.
              core->Io().WritePoints(h, a, 0, 0);
              base = core->Io().WriteFaces(h, first, core->currentModel->firstLayer, 0, 0);
            }),
            "Vertex 0 0 0 UV 0 1\r\nVertex 0 0 -1 UV 0 0\r\nVertex 1 0 0 UV 1 1\r\nTriangle 2 3 1\r\n");
  EXPECT_EQ(base, 3);
  core->Textures().Free_vertexUVLists(first);
}
