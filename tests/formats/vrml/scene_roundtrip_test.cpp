// VRML written by the writer and read back by the reader keeps the totals,
// layer names, materials, textures with their coordinates and, for nested
// Transforms, every vertex where it was and the layer parents.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "formats/kit/output_settings.h"
#include "formats/vrml/rwvrml.h"
#include "layers/layers_part.h"
#include "model/paged.h"
#include "scene_fixture.h"

namespace {
// Saves a model as VRML, reads the file back into the same core and compares what came out with
// what went in. A test takes Points() first, then saves, then calls Read_Back, which clears the
// model, so nothing of the first model can be compared later unless it was copied before. The
// comparisons are sorted, so they hold whatever order the reader gives chunks, vertices and face
// corners. X3D has no reader to rely on, so its text is compared with the VRML97 text of the same
// tree, and only the VRML file is read.
class RoundTripTest : public SceneTest {
protected:
  void Textured_Tri() {
    tag_DXF_LAYER* tri = LayerNamed("Tri");
    tag_CONNECT* f = Get_Connect(ChunkOf(tri)->faces, 0);
    // The three corners differ in both position and coordinates, so a coordinate that moved to
    // another corner shows up in the comparison.
    const float uv[3][2] = {{0, 0}, {1, 0}, {0.5f, 1}};
    tag_FACE_CORNERS* x = Face_Extra_Set(ChunkOf(tri)->faces, 0);
    ASSERT_NE(x, nullptr);
    std::memcpy(x->uv, uv, sizeof uv);
    f->uvFlag = 1;
    tri->hasTexels = 1;
    core->set.out.texturePathOut = 0;
    my_strcpy(tri->origLD.textureName, sizeof tri->origLD.textureName, "Stone");
    my_strcpy(tri->origLD.textureExt, sizeof tri->origLD.textureExt, ".jpg");
    core->set.out.uvOut = 1;
  }
  void Read_Back(const std::string& path) {
    Clear();
    // Counts from the save are dropped here, so the check below sees the reader's errors alone.
    core->errorCount = 0;
    rwvrml->Read_VRML_File(path.c_str());
    ASSERT_EQ(core->errorCount, 0);
  }
  // Every vertex of the model, rounded to 1e-4, sorted.
  std::vector<std::array<long long, 3>> Points() {
    std::vector<std::array<long long, 3>> out;
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next)
      for (int i = 0; i < c->vertexCount; ++i) {
        const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
        // Whole numbers compare exactly and sort cleanly where floats that went through text might
        // differ in the last digits: 0.5 becomes 5000. Equal points are all kept, so a lost or
        // doubled vertex changes the list.
        out.push_back({std::llround(p->x * 1e4), std::llround(p->y * 1e4), std::llround(p->z * 1e4)});
      }
    std::sort(out.begin(), out.end());
    return out;
  }
};
}  // namespace

TEST_F(RoundTripTest, BothDialectsReadBack) {
  for (int type : {kOutVrml1, kOutVrml2}) {
    // Each dialect starts from an empty model; otherwise the layers read back in the first pass
    // would be counted in the second.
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
    tag_CONNECT* f = Get_Connect(c->faces, 0);
    const tag_FACE_EXTRA& x = Face_Extra(c->faces, 0);
    std::vector<std::array<long long, 5>> corners;
    for (int k = 0; k < 3; ++k) {
      const tag_FVECTOR* p = Get_Vertex(c->vertexs, f->verts[k]);
      // Position and coordinates go into one row, so sorting cannot part them: the corner at (1,
      // 2, 3) with (0.5, 1) gives {1, 2, 3, 5, 10}.
      corners.push_back({std::llround(p->x), std::llround(p->y), std::llround(p->z), std::llround(x.uv[k][0] * 10),
                         std::llround(x.uv[k][1] * 10)});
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
  // The pivots differ on every axis and Top's is not whole. Top's step from Tri is (-2, -1.5, 1),
  // written with height as y as "-2 1 1.5", so a mixed-up axis or sign moves its vertices.
  tri->jointValues[0] = 1, tri->jointValues[1] = 2, tri->jointValues[2] = 3;
  top->jointValues[0] = -1, top->jointValues[1] = 0.5, top->jointValues[2] = 4;
  core->Layers().LayerTreeDlg_LayersTree_Clear();
  core->Layers().LayerTreeDlg_LayersTree_AddChildObject(core->Layers().LayerTreeDlg_LayersTree_AddObject(nullptr, tri), top);
  core->set.out.hierarchyOutput = 1;
  const auto before = Points();
  const std::string path = Path("tree.wrl");
  const std::string text = Save(kOutVrml2, path);
  // A flat file would keep the points too, so this makes sure that the nested form was really
  // written.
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

// X3D is written, not read: its tree is checked against the VRML97 one,
// which reads back with its parents. Both files nest the same named
// Transforms with the same translations, and the read-back parents are the
// layer tree's.
TEST_F(RoundTripTest, X3dNestsAsTheVrmlThatReadsBack) {
  Two_Layers();
  tag_DXF_LAYER* leaf = Layer("Leaf", 0, 1, 0);
  Chunk(leaf, {{5, 0, 0}, {6, 0, 0}, {5, 1, 1}}, {{0, 1, 2}});
  tag_DXF_LAYER* side = Layer("Side", 1, 1, 0);
  Chunk(side, {{0, 5, 0}, {1, 5, 0}, {0, 6, 2}}, {{0, 1, 2}});
  // Row i is the pivot of names[i]. Leaf under Top gives (5, 0, 1) - (-1, 0.5, 4) = (6, -0.5, -3),
  // written as "6 -3 .5"; Side is a root and keeps its full pivot, "0 0 -7".
  const double pivots[4][3] = {{1, 2, 3}, {-1, 0.5, 4}, {5, 0, 1}, {0, 7, 0}};
  const char* const names[] = {"Tri", "Top", "Leaf", "Side"};
  for (int i = 0; i < 4; ++i) std::copy(pivots[i], pivots[i] + 3, LayerNamed(names[i])->jointValues);
  core->Layers().LayerTreeDlg_LayersTree_Clear();
  TLayerTreeNode* tri = core->Layers().LayerTreeDlg_LayersTree_AddObject(nullptr, LayerNamed("Tri"));
  core->Layers().LayerTreeDlg_LayersTree_AddChildObject(core->Layers().LayerTreeDlg_LayersTree_AddChildObject(tri, LayerNamed("Top")),
                                               leaf);
  // Side follows a branch three deep, so it has no parent only if every Transform of that branch
  // was closed before it.
  core->Layers().LayerTreeDlg_LayersTree_AddObject(nullptr, side);
  core->set.out.hierarchyOutput = 1;
  const std::map<std::string, std::string> tree = {{"Tri", ""}, {"Top", "Tri"}, {"Leaf", "Top"}, {"Side", ""}};

  // name -> (parent, translation) as each file writes them.
  using Placed = std::map<std::string, std::pair<std::string, std::string>>;
  const std::string x3d = Save(kOutX3d, Path("tree.x3d"));
  scene_checks::Xml_Element root;
  ASSERT_EQ(scene_checks::Parse_Xml(x3d, &root), "") << x3d;
  Placed fromX3d;
  std::function<void(const scene_checks::Xml_Element&, const std::string&)> walk =
      [&](const scene_checks::Xml_Element& e, const std::string& parent) {
        // Elements without a DEF pass their parent's name on, so the unnamed Transform around the
        // whole scene leaves Tri with the parent "".
        std::string inner = parent;
        if (e.name == "Transform" && e.attributes.count("DEF")) {
          inner = e.attributes.at("DEF");
          fromX3d[inner] = {parent, e.attributes.count("translation") ? e.attributes.at("translation") : ""};
        }
        for (const auto& c : e.children) walk(c, inner);
      };
  walk(root, "");

  const std::string path = Path("tree.wrl");
  // Without Lf each translation would end in a carriage return and never equal the X3D attribute.
  const std::string vrml = Lf(Save(kOutVrml2, path));
  Placed fromVrml;
  std::vector<std::pair<std::string, size_t>> open;  // named Transforms by the depth of their line
  std::istringstream lines(vrml);
  std::string line, pending;
  while (std::getline(lines, line)) {
    // Nesting is read from the indentation, so this works only while noIndent is 0, as SetUp
    // leaves it.
    const size_t depth = line.find_first_not_of(' ');
    if (depth == std::string::npos) continue;
    // A line at the same or a smaller depth ends the Transforms above it on the stack. "DEF Side"
    // at depth 4 drops Leaf, Top and Tri, so its parent is "". Closing brackets drop nothing; the
    // next other line does.
    while (!open.empty() && open.back().second >= depth && line.compare(depth, 1, "}") != 0 &&
           line.compare(depth, 1, "]") != 0)
      open.pop_back();
    if (line.compare(depth, 4, "DEF ") == 0 && Has(line, " Transform {")) {
      pending = line.substr(depth + 4, line.find(' ', depth + 4) - depth - 4);
      fromVrml[pending].first = open.empty() ? "" : open.back().first;
      open.emplace_back(pending, depth);
    } else if (!pending.empty() && line.compare(depth, 12, "translation ") == 0) {
      fromVrml[pending].second = line.substr(depth + 12);
      pending.clear();
    }
  }
  // Two empty maps would be equal, so the number of nodes found is checked before the maps are
  // compared.
  ASSERT_EQ(fromX3d.size(), tree.size()) << x3d;
  EXPECT_EQ(fromX3d, fromVrml) << x3d << vrml;
  for (const auto& [name, parent] : tree) EXPECT_EQ(fromX3d[name].first, parent) << name;

  Read_Back(path);
  for (const auto& [name, parent] : tree) {
    ASSERT_TRUE(LayerNamed(name.c_str())) << name;
    EXPECT_EQ(LayerNamed(name.c_str())->parent, parent.empty() ? nullptr : LayerNamed(parent.c_str())) << name;
  }
}
