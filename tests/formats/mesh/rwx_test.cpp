/*
 * Runs the RWX reader on short scripts and checks the model they leave: layers, materials,
 * parents, points and face counts. Script text goes through Read, which empties the model, writes
 * in.rwx, has rwrwx parse it and ends with Finish; the tests then walk the layer and chunk lists
 * of core->currentModel. The round trip also writes that model in several body forms and reads
 * them back, and the last test does the same through Vexa_Convert. Writer options sit in
 * core->set, which outlives a single write, so they are set before the write that depends on them.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "formats/mesh/mesh_settings.h"
#include "formats/mesh/rwrwx.h"
#include "layers/layers_part.h"
#include "mesh_fixture.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "support/corpus.h"

namespace {
// Two clumps; the first alternates between two colours.
const char* kTwoClumps =
    "ModelBegin\n"
    "ClumpBegin #Layer: box\n"
    "  Color 1 0 0\n  Surface 0.2 0.7 0.1\n"
    "  Vertex 0 0 0\n  Vertex 1 0 0\n  Vertex 1 1 0\n  Vertex 0 1 0\n  Vertex 0 0 1\n"
    "  Quad 1 2 3 4\n"
    "  Color 0 0 1\n"
    "  Triangle 1 2 5 Tag 7\n"
    "  Polygon 5 1 2 3 4 5\n"
    "ClumpEnd\n"
    "ClumpBegin\n"
    "  Opacity 0.5\n  Texture wood.png mask woodm\n"
    "  Vertex 0 0 0\n  Vertex 1 0 0\n  Vertex 1 1 0\n"
    "  Triangle 1 2 3\n"
    "  ClumpBegin #Layer: child\n"
    "    Translate 5 0 0\n    Color 0 1 0\n"
    "    Vertex 0 0 0\n  Vertex 1 0 0\n  Vertex 1 1 0\n"
    "    Triangle 3 2 1\n"
    "  ClumpEnd\n"
    "ClumpEnd\n"
    "ModelEnd\n"
    "ClumpBegin\nVertex 0 0 0\nVertex 1 0 0\nVertex 1 1 0\nTriangle 1 2 3\nClumpEnd\n";
}  // namespace

class RwxTest : public MeshTest {
protected:
  // Finish comes last because it walks the chunks the parser has just added. The error count is
  // left to the caller, so broken text can be fed through here too.
  void Read(const std::string& text) {
    Clear();
    rwrwx->Read_RWX_File(Write("in.rwx", text).c_str());
    Finish();
  }
  // The points of each layer, sorted, at 1e-6.
  std::vector<std::vector<std::array<long long, 3>>> Points() {
    // A layer without chunks still gets an (empty) entry, so two results line up layer by layer.
    std::vector<std::vector<std::array<long long, 3>>> out;
    for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) {
      out.emplace_back();
      // The layer test is part of the inner loop's condition: a chunk of another layer ends that
      // loop at once and adds nothing.
      for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next)
        for (int i = 0; c->layer == l && i < c->vertexCount; ++i) {
          tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
          // Whole millionths compare exactly where doubles could differ in their last digits: 5.0
          // gives 5000000, and so does 4.9999999.
          out.back().push_back({std::llround(p->x * 1e6), std::llround(p->y * 1e6), std::llround(p->z * 1e6)});
        }
      // The order of vertices within a layer may change in a round trip; sorted, only their
      // positions and their number matter.
      std::sort(out.back().begin(), out.back().end());
    }
    return out;
  }
  // What the after-read steps give every model: quad counts and the layer tree.
  void Finish() {
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next) core->Storage().Check_Quad_Count(c);
    // Filled only while it has no first node, so a tree that is already built is not transferred
    // twice.
    if (TLayerTree* tree = core->Layers().LayersTree(); tree && !tree->GetFirstNode()) core->Layers().LayerTreeDlg_Transfer_To_LayersTree();
  }
};

// The last clump of kTwoClumps stands after ModelEnd and must add nothing, hence five layers and
// not six. The tagged triangle is read under the blue colour, so its layer is named after box_1.
// In the summaries a quad counts 4 corners, 4 sides plus a diagonal (5) and 2 triangles; the
// five-corner polygon counts 5, 5 + 2 = 7 and 3.
TEST_F(RwxTest, ReadsClumpsMaterialsAndHierarchy) {
  Read(kTwoClumps);
  EXPECT_EQ(core->errorCount, 0);
  // box: quad (2 faces) on the red layer; a five-corner polygon (3
  // triangles) on the blue one, and its tagged triangle on a tag layer.
  EXPECT_EQ(Layers(), (std::vector<LayerSummary>{{"box", 1, 4, 5, 2},
                                                  {"box_1", 1, 5, 7, 3},
                                                  {"Object_000", 1, 3, 3, 1},
                                                  {"child", 1, 3, 3, 1},
                                                  {"box_1_1", 1, 3, 3, 1}}));
  tag_DXF_LAYER* red = LayerNamed("box");
  EXPECT_FLOAT_EQ(red->origLD.colorRGB[0], 1.0f);
  EXPECT_FLOAT_EQ(red->origLD.ambient1, 0.2f);
  EXPECT_EQ(LayerNamed("box_1")->origLD.polygonTag, 0);
  EXPECT_EQ(LayerNamed("box_1_1")->origLD.polygonTag, 7);
  tag_DXF_LAYER* tex = LayerNamed("Object_000");
  EXPECT_STREQ(tex->origLD.textureName, "wood");
  EXPECT_STREQ(tex->origLD.textureExt, ".png");
  EXPECT_STREQ(tex->origLD.maskName, "woodm");
  // The script names the mask without an extension, so this one is supplied by the reader.
  EXPECT_STREQ(tex->origLD.maskExt, ".jpg");
  // Opacity is stored as its complement: 1 - 0.5.
  EXPECT_NEAR(tex->origLD.transparency1, 0.5f, 1e-6);
  // The child keeps its parent in the model and takes its own translation.
  tag_DXF_LAYER* child = LayerNamed("child");
  EXPECT_EQ(child->parent, tex);
  // Vertices keep the order of their statements, not that of the face: Triangle 3 2 1 starts at
  // the third vertex, yet index 0 is the first one, at 0 + 5.
  EXPECT_DOUBLE_EQ(Get_Vertex(ChunkOf(child)->vertexs, 0)->x, 5.0);
  // File (x, y, z) is the model's (x, -z, y): the file's (0, 0, 1) is there as (0, -1, 0).
  tag_DXF_DATA* blue = ChunkOf(LayerNamed("box_1"));
  bool found = false;
  for (int i = 0; i < blue->vertexCount; ++i) {
    tag_FVECTOR* p = Get_Vertex(blue->vertexs, i);
    found = found || (p->x == 0 && p->y == -1 && p->z == 0);
  }
  EXPECT_TRUE(found);
}

TEST_F(RwxTest, PrototypesInstanceAndRefuseThemselves) {
  // The table clump has no faces of its own, so no layer carries its name; the two instances give
  // leg and leg_1. Translate acts on what follows it, so only the second leg moves.
  const std::string proto =
      "ModelBegin\nProtoBegin leg\nVertex 0 0 0\nVertex 1 0 0\nVertex 1 1 0\nTriangle 1 2 3\nProtoEnd\n"
      "ClumpBegin #Layer: table\nProtoInstance leg\nTranslate 2 0 0\nProtoInstance leg\nClumpEnd\nModelEnd\n";
  Read(proto);
  EXPECT_EQ(core->errorCount, 0);
  std::vector<LayerSummary> layers = Layers();
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0], (LayerSummary{"leg", 1, 3, 3, 1}));
  EXPECT_EQ(layers[1], (LayerSummary{"leg_1", 1, 3, 3, 1}));
  EXPECT_DOUBLE_EQ(Get_Vertex(ChunkOf(LayerNamed("leg_1"))->vertexs, 0)->x, 2.0);

  // Scripts that must end in a counted error and a message, not in endless recursion: prototypes
  // that reach themselves directly or through another, nesting without end, a face in no clump,
  // and text that stops early.
  struct Case {
    const char* what;
    std::string text;
  } hostile[] = {
      {"self", "ModelBegin\nProtoBegin a\nClumpBegin\nProtoInstance a\nClumpEnd\nProtoEnd\n"
               "ClumpBegin\nProtoInstance a\nClumpEnd\nModelEnd\n"},
      {"cycle", "ModelBegin\nProtoBegin a\nProtoInstance b\nProtoEnd\nProtoBegin b\nProtoInstance a\nProtoEnd\n"
                "ClumpBegin\nProtoInstance a\nClumpEnd\nModelEnd\n"},
      {"deep clumps", "ClumpBegin\n" + [] {
         std::string s;
         // With the one in front this makes 100001 open clumps and not one ClumpEnd.
         for (int i = 0; i < 100000; ++i) s += "ClumpBegin\n";
         return s;
       }()},
      {"face outside", "ModelBegin\nVertex 0 0 0\nTriangle 1 1 1\nModelEnd\n"},
      {"truncated", "ModelBegin\nClumpBegin\nVertex 0 0 0\nVertex 1 0 0\nVertex 1 1 0\nTriangle 1 2 3\nCl"},
      {"no ProtoEnd", "ModelBegin\nProtoBegin a\nVertex 0 0 0\n"},
  };
  for (const Case& c : hostile) {
    // Emptied for each case, or a message from the case before would satisfy the check below.
    ui.messages.clear();
    core->quietMode = 0;
    Read(c.text);
    EXPECT_NE(core->errorCount, 0) << c.what;
    EXPECT_FALSE(ui.messages.empty()) << c.what;
  }
  // What was read before the trouble stays.
  Read(hostile[4].text);
  // Entry 4 is the truncated script, whose triangle is complete before the text breaks off at
  // "Cl". The index depends on the order of the table.
  EXPECT_EQ(Layers().size(), 1u);
}

TEST_F(RwxTest, IgnoresBadIndexesAndShortStatements) {
  // Three vertices are numbered from 1, so 4 and 0 are both out of range. Those faces, the short
  // Quad and Color, and the polygons whose count does not fit are skipped without an error; the
  // last triangle alone makes the layer.
  Read("ClumpBegin\nVertex 0 0 0\nVertex 1 0 0\nVertex 1 1 0\nTriangle 1 2 4\nTriangle 0 1 2\n"
       "Quad 1 2\nPolygon 99 1 2 3\nPolygon -3 1 2 3\nColor 1 1\nTriangle 1 2 3\nClumpEnd\n");
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(Layers(), (std::vector<LayerSummary>{{"Object_000", 1, 3, 3, 1}}));
  // Outside a clump, and with no ModelBegin either, the statements leave no layer at all.
  Read("Vertex 1 2 3\nTriangle 1 2 3\n");
  EXPECT_TRUE(Layers().empty());
}

TEST_F(RwxTest, PrimitiveSolids) {
  // Expected counts follow from the shape. A cone with 8 sides has 8 rim points and a tip, 9, and
  // 8 side triangles without a base. A cylinder whose second radius is 0 gives the same; with two
  // radii it has 2 * 8 points and 8 * 2 triangles, no caps. A disc of 5 has a centre, 6 points. A
  // zero size or two sides give nothing, and two blocks are not welded.
  struct Case {
    const char* text;
    int vertices, faces;
  } cases[] = {
      {"Block 2 4 6", 8, 12},       {"Block 2 0 6", 0, 0},    {"Sphere 2 0", 8, 12},
      {"Cone 1 2 8", 9, 8},         {"Cone 1 2 2", 0, 0},     {"Cylinder 1 2 0 8", 9, 8},
      {"Cylinder 1 2 1 8", 16, 16}, {"Disc 1 -2 5", 6, 5},    {"Block 2 4 6\nBlock 1 1 1", 16, 24},
  };
  for (const Case& c : cases) {
    std::string text = std::string("ClumpBegin\nVertex 0 0 0\n") + c.text + "\nClumpEnd\n";
    Read(text);
    EXPECT_EQ(core->errorCount, 0) << c.text;
    int v = 0, f = 0;
    for (const LayerSummary& l : Layers()) v += l.vertices, f += l.faces;
    // The lone Vertex statement, on no face, leaves nothing.
    EXPECT_EQ(v, c.vertices) << c.text;
    EXPECT_EQ(f, c.faces) << c.text;
  }
  Read("ClumpBegin\nBlock 2 4 6\nClumpEnd\n");
  tag_DXF_DATA* chunk = ChunkOf(LayerNamed("Object_000"));
  ASSERT_NE(chunk, nullptr);
  tag_FVECTOR* p = Get_Vertex(chunk->vertexs, 0);
  // The block's sizes are halved about the origin, so the file's corner is (-1, -2, -3); swapped
  // to (x, -z, y) that is (-1, 3, -2).
  EXPECT_EQ((std::vector<double>{p->x, p->y, p->z}), (std::vector<double>{-1, 3, -2}));
}

TEST_F(RwxTest, RoundTripsEveryBodyForm) {
  struct Form {
    const char* what;
    // Modes as used below: 0 a clump per layer, 1 one clump, 2 prototypes, 3 the layer hierarchy.
    int mode, oneObject, group, noModelBegin, prototypes = 0;
    std::vector<LayerSummary> again = {};  // empty: the same as read
  } forms[] = {
      {"one clump per layer", 0, 0, 0, 0},
      {"grouped clumps", 0, 0, 1, 0},
      {"no ModelBegin", 0, 0, 0, 1},
      {"hierarchy", 3, 0, 0, 0},
      {"hierarchy of prototypes", 3, 0, 0, 0, 1},
      {"one clump", 1, 0, 0, 0},
      {"one object", 0, 1, 0, 0},
      {"prototype", 2, 0, 0, 0},
  };
  // Face tags are not written, so a tag layer would come back merged.
  std::string untagged = kTwoClumps;
  // The count 6 is the length of " Tag 7"; the two must change together.
  untagged.erase(untagged.find(" Tag 7"), 6);
  for (const Form& f : forms) {
    Read(untagged);
    std::vector<LayerSummary> first = Layers();
    const auto points = Points();
    std::vector<float> colors;
    for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next)
      for (float c : l->origLD.colorRGB) colors.push_back(c);
    core->set.mesh.rwxOutputMode = f.mode;
    core->set.mesh.rwxGroupClump1 = f.group;
    core->set.mesh.rwxNoModelBegin = f.noModelBegin;
    core->set.mesh.rwxUsePrototypes = f.prototypes;
    Mesh_OneObject(*core) = f.oneObject;
    std::string out = (dir / "out.rwx").string();
    rwrwx->Write_RWX_File(out.c_str(), core->currentModel->firstDXF);
    // Put back right after the write, so that the read and the next form do not run with it.
    Mesh_OneObject(*core) = 0;
    EXPECT_EQ(core->errorCount, 0) << f.what;
    // Read would write in.rwx from a text first, so for a file already on disk its other steps are
    // done by hand.
    Clear();
    rwrwx->Read_RWX_File(out.c_str());
    Finish();
    EXPECT_EQ(core->errorCount, 0) << f.what;
    std::vector<LayerSummary> again = Layers();
    if (f.oneObject) {
      // One object is welded as a whole: faces that other layers repeat at the
      // same points are written once, and the layers left come back by material.
      int faces = 0;
      for (const LayerSummary& l : again) faces += l.faces;
      EXPECT_EQ(again.size(), 4u) << Slurp(out);  // red, blue, wood, green
      // The model read has 8 faces in all, so one repeated face is gone.
      EXPECT_EQ(faces, 7);
      continue;
    }
    // Has to stop the test here, since the loop below indexes both lists by the size of the first.
    ASSERT_EQ(again.size(), first.size()) << f.what << "\n" << Slurp(out);
    int v0 = 0, v1 = 0, f0 = 0, f1 = 0;
    for (size_t i = 0; i < first.size(); ++i) {
      v0 += first[i].vertices, v1 += again[i].vertices, f0 += first[i].faces, f1 += again[i].faces;
      EXPECT_EQ(again[i].faces, first[i].faces) << f.what << " " << i;
    }
    EXPECT_EQ(v1, v0) << f.what;
    EXPECT_EQ(f1, f0) << f.what;
    std::vector<float> colors2;
    for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next)
      for (float c : l->origLD.colorRGB) colors2.push_back(c);
    EXPECT_EQ(colors2, colors) << f.what;
    // Names and the remaining summary fields are held to only for ungrouped clumps per layer; the
    // other forms answer for faces, totals, colours and points.
    if (f.mode == 0 && !f.group && !f.oneObject) {
      EXPECT_EQ(again, first) << f.what;
    }
    // Every form puts every point back where it was, translated parts included.
    EXPECT_EQ(Points(), points) << f.what << "\n" << Slurp(out);
  }
  core->set.mesh.rwxOutputMode = 0;
}

TEST_F(RwxTest, CorpusFilesRead) {
  // Declares folder, or skips the test where the samples are not installed.
  CORPUS_PATH_OR_SKIP(folder, "public-samples/rwx");
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    Clear();
    rwrwx->Read_RWX_File(entry.path().string().c_str());
    EXPECT_EQ(core->errorCount, 0) << entry.path();
    int faces = 0;
    for (const LayerSummary& l : Layers()) faces += l.faces;
    EXPECT_GT(faces, 0) << entry.path();
  }
}

// Both formats through the read and save dispatch, from the sample model.
TEST_F(RwxTest, ConvertsThroughTheDispatch) {
  const std::string sample = std::string(VEXA_SOURCE_DIR) + "/src/resources/models/vexa_sample.obj";
  // Compares from "faces=" to the end, leaving out whatever precedes it. If the word is absent,
  // substr throws, so two empty totals cannot pass as equal.
  auto faces = [](const std::string& totals) { return totals.substr(totals.find("faces=")); };
  for (auto [name, type] : {std::pair<const char*, int>{"house.rwx", 24}, {"house.scene", 7}}) {
    std::string out = (dir / name).string(), first, again, error;
    Clear();
    ASSERT_EQ(Vexa_Convert(*core, sample.c_str(), out.c_str(), type, &first, &error), 0) << name << error;
    Clear();
    // The second conversion is run for its totals, which are set against those of the first.
    ASSERT_EQ(Vexa_Convert(*core, out.c_str(), "-", 0, &again, &error), 0) << name << error;
    EXPECT_EQ(faces(again), faces(first)) << name << "\n" << Slurp(out);
  }
}
