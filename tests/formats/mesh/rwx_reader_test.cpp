// The RWX reader's solids, joints, transform blocks, vertex extras,
// polygon division and the finishing of a read.
#include <cmath>
#include <string>
#include <vector>

#include "avatars/avatars_part.h"
#include "formats/kit/output_settings.h"
#include "formats/mesh/rwrwx.h"
#include "layers/layers_part.h"
#include "mesh_fixture.h"
#include "model/paged.h"

namespace {
const char* kTriangle = "Vertex 0 0 0\nVertex 1 0 0\nVertex 0 1 0\nTriangle 1 2 3\n";

struct Totals {
  int vertices = 0, faces = 0;
};
}  // namespace

class RwxReaderTest : public MeshTest {
protected:
  void Read(const std::string& text) {
    Clear();
    rwrwx->Read_RWX_File(Write("in.rwx", text).c_str());
  }
  Totals Count() {
    Totals t;
    for (const LayerSummary& l : Layers()) t.vertices += l.vertices, t.faces += l.faces;
    return t;
  }
  // The model's face normal, as the writers compute it.
  std::vector<double> Normal(tag_DXF_DATA* c, int face) {
    auto p = FacePoints(c, face);
    double a[3], b[3];
    for (int k = 0; k < 3; ++k) a[k] = p[2][k] - p[0][k], b[k] = p[1][k] - p[0][k];
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  }
  // +1 when every face turns away from the middle of the chunk's points, -1
  // when every one turns towards it, 0 otherwise.
  int Facing(tag_DXF_DATA* c) {
    double mid[3] = {0, 0, 0};
    for (int i = 0; i < c->vertexCount; ++i) {
      tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      mid[0] += p->x / c->vertexCount, mid[1] += p->y / c->vertexCount, mid[2] += p->z / c->vertexCount;
    }
    int out = 0, in = 0;
    for (int f = 0; f < c->faceCount; ++f) {
      auto p = FacePoints(c, f);
      auto n = Normal(c, f);
      double d = 0;
      for (int k = 0; k < 3; ++k) d += n[size_t(k)] * ((p[0][k] + p[1][k] + p[2][k]) / 3 - mid[k]);
      (d > 0 ? out : in)++;
    }
    return in == 0 ? 1 : out == 0 ? -1 : 0;
  }
  std::vector<double> Point(tag_DXF_DATA* c, int i) {
    tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
    return {p->x, p->y, p->z};
  }
};

TEST_F(RwxReaderTest, SolidsCountAndFaceOutwards) {
  struct Case {
    const char* text;
    int vertices, faces, facing;
  } cases[] = {
      {"Hemisphere 1 1", 5, 4, 1},       {"Hemisphere 1 3", 25, 36, 1}, {"Hemisphere -1 2", 13, 16, -1},
      {"Hemisphere 1 0", 0, 0, 0},       {"Hemisphere 0 4", 0, 0, 0},   {"Sphere 1 1", 10, 8, 1},
      {"Sphere 2 2", 26, 32, 1},         {"Sphere -2 2", 26, 32, -1},   {"Block 2 4 6", 8, 12, 1},
      {"Cylinder 1 2 1 8", 16, 16, 1},   {"Cone 1 -2 6", 7, 6, -1},
  };
  for (const Case& c : cases) {
    Read(std::string("ClumpBegin\n") + c.text + "\nClumpEnd\n");
    EXPECT_EQ(core->errorCount, 0) << c.text;
    Totals t = Count();
    EXPECT_EQ(t.vertices, c.vertices) << c.text;
    EXPECT_EQ(t.faces, c.faces) << c.text;
    if (c.facing) {
      EXPECT_EQ(Facing(ChunkOf(LayerNamed("Object_000"))), c.facing) << c.text;
    }
  }
  // The pole of a hemisphere is up (the model's z); an inverted one is turned over.
  for (auto [text, z] : {std::pair<const char*, double>{"Hemisphere 2 1", 2}, {"Hemisphere -2 1", -2}}) {
    Read(std::string("ClumpBegin\n") + text + "\nClumpEnd\n");
    tag_DXF_DATA* c = ChunkOf(LayerNamed("Object_000"));
    ASSERT_NE(c, nullptr) << text;
    double top = 0;
    for (int i = 0; i < c->vertexCount; ++i) top = std::fabs(Point(c, i)[2]) > std::fabs(top) ? Point(c, i)[2] : top;
    EXPECT_DOUBLE_EQ(top, z) << text;
  }
}

TEST_F(RwxReaderTest, HostileStatementsGiveAMessageOrASaneResult) {
  struct Case {
    const char* text;
    bool refused;  // the read ends with a message
    int faces;     // otherwise; -1: any number
  } cases[] = {
      {"Sphere 1 100000", true, 0},
      {"Hemisphere 1 99999999999999999999", true, 0},
      {"Sphere 1 -99999999999999999999", true, 0},
      {"Cone 1 1 -9223372036854775808", false, 0},
      {"RotateJoint 1 0 0\nClumpBegin\nVertex 0 0 0\nVertex 1 0 0\nVertex 0 1 0\nTriangle 1 2 3\nClumpEnd", false, 1},
      {"TransformJoint nan inf -inf 1e308 1 2\nClumpBegin\nVertex 0 0 0\nVertex 1 0 0\nVertex 0 1 0\nTriangle 1 2 "
       "3\nClumpEnd",
       false, 1},
      {"TransformJoint 1e308 0 0 0 0 1e308 0 0 0 0 1e308 0 1e308 1e308 1e308 1\nClumpBegin\nVertex 0 0 0\n"
       "Vertex 1 0 0\nVertex 0 1 0\nTriangle 1 2 3\nClumpEnd",
       false, 1},
      {"Vertex 0 0 0 UV\nVertex 1 0 0 UV 0.5\nVertex 0 1 0 #!prelight\nTriangle 1 2 3", false, 1},
      {"Vertex 1 2\nVertex\nVertex 0 1 0 Normal\nTriangle 1 2 3", false, 1},
      {"JointTransformEnd\nJointTransformEnd\nTransformEnd\nIdentityJoint\nTriangle 9 9 9", false, 0},
      {"Polygon 2147483647 1 2 3", false, 0},
      {"Vertex 0 0 0\nVertex 1 0 0\nPolygon 5 1 1 1 1 1\nQuad 2 2 2 2\nPolygon 4 1 2 1 2", false, -1},
      {"Triangle 1 2 3 Tag -2147483649", false, 0},
  };
  for (const Case& c : cases) {
    ui.messages.clear();
    core->quietMode = 0;
    Read(std::string("ModelBegin\nClumpBegin\n") + c.text + "\nClumpEnd\nModelEnd\n");
    core->quietMode = 1;
    EXPECT_EQ(core->errorCount != 0, c.refused) << c.text;
    EXPECT_EQ(!ui.messages.empty(), c.refused) << c.text;
    if (!c.refused && c.faces >= 0) {
      EXPECT_EQ(Count().faces, c.faces) << c.text;
    }
  }
}

TEST_F(RwxReaderTest, VertexTexturesAndPrelight) {
  struct Case {
    const char* extras;
    bool textured;
    float u, v;  // the first corner's, with the origin at the bottom
    float emissive;
  } cases[] = {
      {"0.5 0.25", true, 0.5f, 0.75f, 0},
      {"0.5 0.25 0.125", false, 0, 0, 0},
      {"UV 0.1 0.2 0.7 0.8", true, 0.1f, 0.8f, 0},
      {"Normal 0 0 1 UV 0.3 0.4", true, 0.3f, 0.6f, 0},
      {"UV", true, 0, 0, 0},
      {"#!prelight 0.2 0.3 0.4", false, 0, 0, 0.2f},
      {"prelight 0.2 0.3 0.4 0.5 0.25", false, 0, 0, 0.2f},
  };
  for (const Case& c : cases) {
    const std::string x = std::string(" ") + c.extras + "\n";
    Read("ClumpBegin\nVertex 0 0 0" + x + "Vertex 1 0 0" + x + "Vertex 0 1 0" + x + "Triangle 1 2 3\nClumpEnd\n");
    tag_DXF_LAYER* l = LayerNamed("Object_000");
    ASSERT_NE(l, nullptr) << c.extras;
    tag_DXF_DATA* chunk = ChunkOf(l);
    tag_CONNECT* f = Get_Connect(chunk->faces, 0);
    EXPECT_EQ(f->uvFlag != 0, c.textured) << c.extras;
    // Corners are stored in reverse: the file's first vertex is the third corner.
    EXPECT_FLOAT_EQ(Face_Extra(chunk->faces, 0).uv[2][0], c.u) << c.extras;
    EXPECT_FLOAT_EQ(Face_Extra(chunk->faces, 0).uv[2][1], c.v) << c.extras;
    EXPECT_FLOAT_EQ(l->origLD.emissiveRGB[0], c.emissive) << c.extras;
    if (c.emissive) {
      EXPECT_FLOAT_EQ(l->origLD.emissiveRGB[2], 0.4f) << c.extras;
    }
    // The working texture values of the vertices are cleared.
    EXPECT_EQ(Get_Vertex(chunk->vertexs, 0)->mark, 0) << c.extras;
  }
  // A face gets texture coordinates only when all its corners carry them;
  // the first lit vertex gives the emissive colour.
  Read("ClumpBegin\nVertex 0 0 0 0.5 0.5\nVertex 1 0 0\nVertex 0 1 0 #!prelight 0 0 0\n"
       "Vertex 1 1 0 #!prelight 0.6 0.7 0.8\nTriangle 1 2 3\nTriangle 2 4 3\nClumpEnd\n");
  tag_DXF_LAYER* l = LayerNamed("Object_000");
  EXPECT_EQ(Get_Connect(ChunkOf(l)->faces, 0)->uvFlag, 0);
  EXPECT_FLOAT_EQ(l->origLD.emissiveRGB[1], 0.7f);
}

// A texture name with a space was cut at it ("check A" read as "check"):
// a name runs to the next keyword.
TEST_F(RwxReaderTest, TextureNameWithASpaceIsWhole) {
  const struct {
    const char* statement;
    const char *texture, *mask;
  } cases[] = {
      {"Texture check A", "check A", ""},
      {"Texture check A mask m b", "check A", "m b"},
      {"Texture wood mask wood_m", "wood", "wood_m"},
  };
  for (const auto& c : cases) {
    Read(std::string("ClumpBegin\n") + c.statement +
         "\nVertex 0 0 0 UV 0 0\nVertex 1 0 0 UV 1 0\nVertex 0 1 0 UV 0 1\nTriangle 1 2 3\nClumpEnd\n");
    tag_DXF_LAYER* l = LayerNamed("Object_000");
    ASSERT_NE(l, nullptr) << c.statement;
    EXPECT_STREQ(l->origLD.textureName, c.texture) << c.statement;
    EXPECT_STREQ(l->origLD.maskName, c.mask) << c.statement;
  }
}

// A texture written by name alone ("Texture check A", as the writer writes
// it) was taken for "check A.jpg": the PNG beside the file was not found.
TEST_F(RwxReaderTest, ATextureNamedWithoutItsTypeIsThePictureBesideTheFile) {
  Write("check A.png", "png");
  Write("wood.JPG", "jpg");
  const struct {
    const char* statement;
    const char *ext, *maskExt;
  } cases[] = {{"Texture check A", ".png", ""}, {"Texture check A mask wood", ".png", ".jpg"},
               {"Texture gone", ".jpg", ""}, {"Texture check A.bmp", ".bmp", ""}};
  for (const auto& c : cases) {
    Read(std::string("ClumpBegin\n") + c.statement +
         "\nVertex 0 0 0 UV 0 0\nVertex 1 0 0 UV 1 0\nVertex 0 1 0 UV 0 1\nTriangle 1 2 3\nClumpEnd\n");
    tag_DXF_LAYER* l = LayerNamed("Object_000");
    ASSERT_NE(l, nullptr) << c.statement;
    EXPECT_STREQ(l->origLD.textureExt, c.ext) << c.statement;
    EXPECT_STREQ(l->origLD.maskExt, c.maskExt) << c.statement;
  }
}

TEST_F(RwxReaderTest, JointsTagsAndAvatarNames) {
  const std::string avatar = std::string(
                                 "ModelBegin\n"
                                 "ClumpBegin #pelvis\n  Tag 1\n") +
                             kTriangle +
                             "  TransformJoint 1 0 0 0  0 1 0 0  0 0 1 0  0 3 0 1\n"
                             "  ClumpBegin #rthip\n    Tag 15\n" +
                             kTriangle +
                             "  ClumpEnd\n"
                             "  JointTransformBegin\n  RotateJoint 0 0 1 90\n"
                             "  ClumpBegin #lfhip\n" +
                             kTriangle +
                             "  ClumpEnd\n  JointTransformEnd\n"
                             "ClumpEnd\nModelEnd\n";
  core->set.out.jointNamesMode = 0;
  Read(avatar);
  EXPECT_EQ(core->errorCount, 0);
  ASSERT_NE(LayerNamed("pelvis"), nullptr);
  tag_DXF_LAYER* hip = LayerNamed("rthip");
  ASSERT_NE(hip, nullptr);
  EXPECT_EQ(LayerNamed("pelvis")->origLD.avTag, 1);
  EXPECT_EQ(hip->origLD.avTag, 15);
  EXPECT_EQ(hip->parent, LayerNamed("pelvis"));
  // The joint matrix moves the nested clump: the file's y is the model's z.
  EXPECT_EQ(Point(ChunkOf(hip), 0), (std::vector<double>{0, 0, 3}));
  // An avatar keeps the clumps' pivots.
  EXPECT_EQ(std::vector<double>(hip->jointValues, hip->jointValues + 3), (std::vector<double>{0, 0, 3}));
  // The joint pushed for lfhip (turned about the file's z, then moved up) is
  // gone after JointTransformEnd.
  tag_DXF_DATA* lf = ChunkOf(LayerNamed("lfhip"));
  ASSERT_NE(lf, nullptr);
  bool turned = false;
  for (int i = 0; i < lf->vertexCount; ++i) {
    auto p = Point(lf, i);
    turned = turned || (std::fabs(p[0] + 1) < 1e-9 && std::fabs(p[2] - 3) < 1e-9);  // file (1,0,0) -> (0,1,0) + (0,3,0)
  }
  EXPECT_TRUE(turned);

  core->set.out.jointNamesMode = 1;
  Read(avatar);
  EXPECT_NE(LayerNamed(core->Avatars().avTagNames[1]), nullptr);
  EXPECT_NE(LayerNamed(core->Avatars().avTagNames[15]), nullptr);
  EXPECT_EQ(LayerNamed("rthip"), nullptr);

  // Without "#pelvis" a comment word does not name the clump, and a model
  // without a joint 1 takes the layers' centres as pivots.
  Read(std::string("ClumpBegin #rthip\nTag 15\nTranslate 4 0 0\n") + kTriangle + "ClumpEnd\n");
  tag_DXF_LAYER* plain = LayerNamed("Object_000");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(std::vector<double>(plain->jointValues, plain->jointValues + 3),
            std::vector<double>(plain->centerMark, plain->centerMark + 3));
  EXPECT_DOUBLE_EQ(plain->centerMark[0], 4.5);
}

TEST_F(RwxReaderTest, TransformBlocksAndTheTransformBeforeTheFirstClump) {
  Read("ModelBegin\nTranslate 0 0 -7\n"
       "ClumpBegin #Layer: outer\n"
       "  Vertex 0 0 0\n  Vertex 1 0 0\n  Vertex 0 1 0\n  Triangle 1 2 3\n"
       "  TransformBegin\n    Translate 0 0 5\n    Vertex 1 1 0\n    Triangle 1 2 4\n"
       "    Color 1 0 0\n    Triangle 4 2 1\n  TransformEnd\n"
       "  Vertex 2 1 0\n  Triangle 1 2 5\n"
       "ClumpEnd\nModelEnd\n");
  EXPECT_EQ(core->errorCount, 0);
  // The block's faces continue the clump's chunk, numbering and layer; a
  // material change inside it gives a layer of the block's own clump, under
  // the clump, which stays current after the block.
  EXPECT_EQ(Layers(), (std::vector<LayerSummary>{{"outer", 1, 4, 5, 2}, {"Object_000", 1, 4, 5, 2}}));
  EXPECT_EQ(LayerNamed("Object_000")->parent, LayerNamed("outer"));
  double moved = 0, after = 0;
  for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next)
    for (int i = 0; i < c->vertexCount; ++i) {
      auto p = Point(c, i);
      if (p[0] == 1 && p[2] == 1) moved = p[1];
      if (p[0] == 2 && p[2] == 1) after = p[1];
    }
  // The transform before the first clump moves everything (file z is the
  // model's -y); the block's translation ends with it.
  EXPECT_DOUBLE_EQ(moved, 2.0);
  EXPECT_DOUBLE_EQ(after, 7.0);
}

TEST_F(RwxReaderTest, FaceTagsMakeTagLayers) {
  auto tagged = [](const std::vector<int>& tags) {
    // A fan of distinct triangles, one per tag.
    std::string s = "ClumpBegin #Layer: part\nVertex 0 0 0\n";
    for (size_t i = 0; i <= tags.size(); ++i) s += "Vertex " + std::to_string(i) + " 1 0\n";
    for (size_t i = 0; i < tags.size(); ++i)
      s += "Triangle 1 " + std::to_string(i + 2) + " " + std::to_string(i + 3) + " Tag " + std::to_string(tags[i]) + "\n";
    return s + "ClumpEnd\n";
  };
  struct Case {
    std::vector<int> tags;
    std::vector<std::pair<std::string, int>> layers;  // name and face tag
  } cases[] = {
      {{2, 5, 2}, {{"part", 2}, {"part_1", 5}}},
      {{3, 3}, {{"part", 3}}},
      {{0, 4}, {{"part", 0}, {"part_1", 4}}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
       {{"part", 1}, {"part_01", 2}, {"part_02", 3}, {"part_03", 4}, {"part_04", 5}, {"part_05", 6},
        {"part_06", 7}, {"part_07", 8}, {"part_08", 9}, {"part_09", 10}, {"part_10", 11}}},
  };
  for (const Case& c : cases) {
    Read(tagged(c.tags));
    std::vector<std::pair<std::string, int>> got;
    for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) {
      got.emplace_back(l->name, l->origLD.polygonTag);
      if (l != core->currentModel->firstLayer) {
        EXPECT_EQ(l->parent, core->currentModel->firstLayer) << l->name;
      }
    }
    EXPECT_EQ(got, c.layers) << c.tags.size();
    int faces = 0;
    for (const LayerSummary& l : Layers()) faces += l.faces;
    EXPECT_EQ(faces, int(c.tags.size()));
  }
}

TEST_F(RwxReaderTest, PolygonsAreDividedInsideTheirOutline) {
  // A U shape of area 5: a fan from its first corner would cover 7.
  Read("ClumpBegin\nVertex 0 0 0\nVertex 3 0 0\nVertex 3 2 0\nVertex 2 2 0\nVertex 2 1 0\nVertex 1 1 0\n"
       "Vertex 1 2 0\nVertex 0 2 0\nPolygon 8 1 2 3 4 5 6 7 8\nQuad 1 2 3 8\nClumpEnd\n");
  tag_DXF_DATA* c = ChunkOf(LayerNamed("Object_000"));
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->faceCount, 8);
  double area = 0, turning = 0;
  for (int f = 0; f < 6; ++f) {
    auto n = Normal(c, f);
    area += std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2;
    turning += n[1];
  }
  EXPECT_NEAR(area, 5.0, 1e-9);
  // All in one turning: the file's +z, which is the model's -y.
  EXPECT_NEAR(turning, -10.0, 1e-9);
  // The quad's two halves are marked as a pair.
  tag_CONNECT* a = Get_Connect(c->faces, 6);
  tag_CONNECT* b = Get_Connect(c->faces, 7);
  EXPECT_EQ(a->quadPart + b->quadPart, 3);

  // A star standing in the file's x-y plane, whose corner turns cancel out.
  std::string star = "ClumpBegin\n";
  for (int i = 0; i < 8; ++i) {
    const double r = i % 2 ? 0.5 : 1.0, t = i * M_PI / 4;
    star += "Vertex " + std::to_string(r * std::cos(t)) + " " + std::to_string(r * std::sin(t)) + " 0\n";
  }
  Read(star + "Polygon 8 1 2 3 4 5 6 7 8\nClumpEnd\n");
  EXPECT_EQ(Count().faces, 6);
}

TEST_F(RwxReaderTest, ClumpsBecomeTreeNodes) {
  if (!core->currentModel->layerTreeDlg) GTEST_SKIP() << "no layer-tree window in this build";
  Read(std::string("ClumpBegin #Layer: house\n") + kTriangle + "Color 1 0 0\n" + kTriangle +
       "ClumpBegin #Layer: door\n" + kTriangle + "ClumpEnd\n" +
       "ClumpBegin #Layer: empty\nVertex 0 0 0\nClumpEnd\nClumpEnd\n");
  TLayerTree* tree = core->Layers().LayersTree();
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->Roots().size(), 1u);
  TLayerTreeNode* house = tree->Roots()[0];
  EXPECT_EQ(house->data, LayerNamed("house"));
  std::vector<std::string> children;
  for (TLayerTreeNode* n : house->children) children.push_back(n->text);
  // The second material's layer and the nested clump; the clump without faces is gone.
  EXPECT_EQ(children, (std::vector<std::string>{"house_1", "door"}));
}

TEST_F(RwxReaderTest, VertexLightSamplingGivesSmoothNormals) {
  // Two triangles folded about 17 degrees along a shared edge.
  const std::string body = "Vertex 0 0 0\nVertex 1 0 0\nVertex 0 1 0\nVertex 1 1 0.3\nTriangle 1 2 3\nTriangle 2 4 3\n";
  for (const char* sampling : {"Vertex", "Facet"}) {
    Read(std::string("ClumpBegin\nLightSampling ") + sampling + "\n" + body + "ClumpEnd\n");
    tag_DXF_LAYER* l = LayerNamed("Object_000");
    ASSERT_NE(l, nullptr) << sampling;
    tag_DXF_DATA* c = ChunkOf(l);
    ASSERT_EQ(c->faceCount, 2) << sampling;
    const bool vertex = std::string(sampling) == "Vertex";
    EXPECT_EQ(c->hasNormals, vertex ? 1 : 0) << sampling;
    EXPECT_EQ(l->origLD.smooth, vertex ? 1 : 0) << sampling;
    if (!vertex) continue;
    // The corners on the shared edge carry one blended normal in both faces.
    tag_CONNECT* f[2] = {Get_Connect(c->faces, 0), Get_Connect(c->faces, 1)};
    const tag_FACE_EXTRA x[2] = {Face_Extra(c->faces, 0), Face_Extra(c->faces, 1)};
    int shared = 0;
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b)
        if (f[0]->verts[a] == f[1]->verts[b]) {
          ++shared;
          for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(x[0].normals[a][k], x[1].normals[b][k]);
        }
    EXPECT_EQ(shared, 2);
  }
}

// Two clumps of one name too long for a layer name: the "_1" suffix was cut
// off with the name's tail, so the search for a free name never ended (found
// by fuzzing).
TEST_F(RwxReaderTest, LongClumpNameTakenTwiceStillGetsALayerOfItsOwn) {
  const std::string name(100, 'n');
  const std::string clump = "ClumpBegin #Layer: " + name + "\n" + kTriangle + "ClumpEnd\n";
  Read("ModelBegin\n" + clump + clump + "ModelEnd\n");
  const std::vector<LayerSummary> layers = Layers();
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0].name, std::string(79, 'n'));
  EXPECT_EQ(layers[1].name, std::string(77, 'n') + "_1");
}
