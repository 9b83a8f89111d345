// VRML written by the writer and read back by the reader keeps the totals,
// layer names, materials, textures with their coordinates and, for nested
// Transforms, every vertex where it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "formats/vrml/rwvrml.h"
#include "scene_fixture.h"

namespace {
class RoundTripTest : public SceneTest {
protected:
  void Textured_Tri() {
    tag_DXF_LAYER* tri = LayerNamed("Tri");
    tag_CONNECT* f = core->Get_Connect(ChunkOf(tri)->faces, 0);
    const float uv[3][2] = {{0, 0}, {1, 0}, {0.5f, 1}};
    std::memcpy(f->uv, uv, sizeof uv);
    f->uvFlag = 1;
    tri->hasTexels = 1;
    core->texturePathOut = 0;
    my_strcpy(tri->origLD.textureName, sizeof tri->origLD.textureName, "Stone");
    my_strcpy(tri->origLD.textureExt, sizeof tri->origLD.textureExt, ".jpg");
    core->uvOut = 1;
  }
  void Read_Back(const std::string& path) {
    Clear();
    core->errorCount = 0;
    rwvrml->Read_VRML_File(path.c_str());
    ASSERT_EQ(core->errorCount, 0);
  }
  // Every vertex of the model, rounded to 1e-4, sorted.
  std::vector<std::array<long long, 3>> Points() {
    std::vector<std::array<long long, 3>> out;
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next)
      for (int i = 0; i < c->vertexCount; ++i) {
        const tag_FVECTOR* p = core->Get_Vertex(c->vertexs, i);
        out.push_back({std::llround(p->x * 1e4), std::llround(p->y * 1e4), std::llround(p->z * 1e4)});
      }
    std::sort(out.begin(), out.end());
    return out;
  }
};
}  // namespace

TEST_F(RoundTripTest, BothDialectsReadBack) {
  for (int type : {kOutVrml1, kOutVrml2}) {
    Clear();
    Two_Layers();
    Textured_Tri();
    const auto before = Points();
    const std::string path = Path(type == kOutVrml1 ? "v1.wrl" : "v2.wrl");
    Save(type, path);
    ASSERT_EQ(core->errorCount, 0);
    Read_Back(path);
    const auto layers = Layers();
    ASSERT_EQ(layers.size(), 2u) << Slurp(path);
    EXPECT_EQ(layers[0].name, "Tri");
    EXPECT_EQ(layers[1].name, "Top");
    for (const auto& l : layers) EXPECT_EQ(l.faces, 1) << l.name;
    EXPECT_EQ(Points(), before) << type;
    tag_DXF_LAYER* tri = LayerNamed("Tri");
    tag_DXF_LAYER* top = LayerNamed("Top");
    ASSERT_TRUE(tri && top);
    EXPECT_FLOAT_EQ(tri->origLD.diffuseRGB[0], 1);
    EXPECT_FLOAT_EQ(top->origLD.diffuseRGB[2], 1);
    EXPECT_STREQ(tri->origLD.textureName, "Stone") << type;
    // The corners keep their texture coordinates, whatever their order.
    tag_DXF_DATA* c = ChunkOf(tri);
    ASSERT_TRUE(c);
    tag_CONNECT* f = core->Get_Connect(c->faces, 0);
    std::vector<std::array<long long, 5>> corners;
    for (int k = 0; k < 3; ++k) {
      const tag_FVECTOR* p = core->Get_Vertex(c->vertexs, f->verts[k]);
      corners.push_back({std::llround(p->x), std::llround(p->y), std::llround(p->z), std::llround(f->uv[k][0] * 10),
                         std::llround(f->uv[k][1] * 10)});
    }
    std::sort(corners.begin(), corners.end());
    const std::vector<std::array<long long, 5>> expected = {{0, 0, 0, 0, 0}, {1, 0, 0, 10, 0}, {1, 2, 3, 5, 10}};
    EXPECT_EQ(corners, expected) << type << "\n" << Slurp(path);
  }
}

// Nested Transforms relative to each pivot put every vertex back where it was.
TEST_F(RoundTripTest, HierarchyKeepsEveryVertex) {
  Two_Layers();
  tag_DXF_LAYER* tri = LayerNamed("Tri");
  tag_DXF_LAYER* top = LayerNamed("Top");
  tri->jointValues[0] = 1, tri->jointValues[1] = 2, tri->jointValues[2] = 3;
  top->jointValues[0] = -1, top->jointValues[1] = 0.5, top->jointValues[2] = 4;
  core->LayerTreeDlg_LayersTree_Clear();
  core->LayerTreeDlg_LayersTree_AddChildObject(core->LayerTreeDlg_LayersTree_AddObject(nullptr, tri), top);
  core->hierarchyOutput = 1;
  const auto before = Points();
  const std::string path = Path("tree.wrl");
  const std::string text = Save(kOutVrml2, path);
  ASSERT_TRUE(Has(text, "DEF Top Transform {")) << text;
  Read_Back(path);
  EXPECT_EQ(Points(), before) << text;
  int faces = 0;
  for (const auto& l : Layers()) faces += l.faces;
  EXPECT_EQ(faces, 2);
  // Nested Transforms give the same layer parents.
  ASSERT_TRUE(LayerNamed("Tri") && LayerNamed("Top"));
  EXPECT_EQ(LayerNamed("Top")->parent, LayerNamed("Tri")) << text;
  EXPECT_EQ(LayerNamed("Tri")->parent, nullptr);
}
