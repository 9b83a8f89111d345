/*
 * Checks the RBS scene writer and reader, partly against each other and partly against bytes laid
 * out by hand. Reader tests chain calls on a byte builder, store the result as m.rbs, read it into
 * the emptied model and compare the layers, chunks and points that appear. Writer tests fill the
 * model through the render fixture, write it and look up keywords, ids and floats at computed
 * offsets. Both directions share the global core and its model. Stored points have y and z
 * exchanged against model points, and the expected values allow for it.
 */
#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "formats/render/rwrbs.h"
#include "io/byte_reader.h"
#include "io/byte_writer.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "materials/materials_part.h"
#include "model/storage_part.h"
#include "render_fixture.h"

namespace {
// A database built field by field.
struct Rbs {
  std::string b;
  Rbs& I(int64_t v) {
    TByteWriter(b, TByteWriter::kLittleEndian).I32(int32_t(v));
    return *this;
  }
  Rbs& F(float v) {
    TByteWriter(b, TByteWriter::kLittleEndian).F32(v);
    return *this;
  }
  // The length counts one more than the text, although two quotes are added: T("c") writes the
  // integer 2 and then three bytes.
  Rbs& T(const std::string& s) { return I(int64_t(s.size()) + 1).Raw("\"" + s + "\""); }
  Rbs& K(const std::string& s) { return Raw("\"" + s + "\""); }
  Rbs& Raw(const std::string& s) {
    b += s;
    return *this;
  }
  // The second integer acts as a version: 17 is read, and the malformed-file table expects an
  // error for 18.
  Rbs& Header() { return Raw(kRbsSignature).I(1812).I(17).T("c"); }
  Rbs& Material(int id, const std::string& name, float r, float g, float bl) {
    K("MATERIAL").I(id).F(r).F(g).F(bl);
    for (float f : {0.f, 0.f, 0.f, 0.3f, 1.f, 0.f, 1.25f, 0.f}) F(f);
    I(0).I(0);
    return name.empty() ? I(0) : T(name);
  }
  // Polygons: material id, then corner indexes.
  Rbs& Object(int id, const std::string& name, const std::vector<std::array<float, 3>>& points,
              const std::vector<std::vector<int>>& polygons, const std::vector<int>& children = {}) {
    K("OBJECT").I(id);
    name.empty() ? I(0) : T(name);
    I(int64_t(points.size()));
    for (const auto& p : points) F(p[0]).F(p[1]).F(p[2]);
    if (!points.empty()) {
      I(int64_t(polygons.size()));
      for (const auto& p : polygons) {
        // The first entry is the material, so {7, 0, 1, 2} writes material 7 and corner count 3.
        // The list must not be empty, since p[0] is read without a test.
        I(p[0]).I(int64_t(p.size()) - 1);
        // A corner takes 24 bytes: its index and five floats, of which the first three are the
        // normal.
        for (size_t k = 1; k < p.size(); ++k) I(p[k]).F(0).F(0).F(0).F(0).F(0);
        I(0);
      }
    }
    I(0);
    // An object without vertices skipped the polygon block above, so one more zero goes before its
    // child count: vertex count 0, two zeros, number of children.
    if (points.empty()) {
      I(0).I(int64_t(children.size()));
    } else {
      I(int64_t(children.size()));
    }
    for (int c : children) I(c);
    return *this;
  }
  Rbs& Instance(int id, int object, float dx = 0, float dy = 0, float dz = 0) {
    K("INSTANCE").I(id).T("i").I(1).I(1).I(object).F(0).I(0).F(0).I(0);
    // Three rows of four floats: unit axes with the move in the fourth column. The move is in
    // stored axes, so dz = 4 shifts the model by 4 along y.
    for (float f : {1.f, 0.f, 0.f, dx, 0.f, 1.f, 0.f, dy, 0.f, 0.f, 1.f, dz}) F(f);
    for (int k = 0; k < 9; ++k) I(0);
    return *this;
  }
  Rbs& View(const std::vector<int>& top) {
    K("VIEW").I(20).T("v");
    for (int k = 0; k < 14; ++k) I(0);
    I(int64_t(top.size()));
    for (int t : top) I(t);
    return *this;
  }
};

const std::vector<std::array<float, 3>> kTri = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

class RealiMationTest : public RenderTest {
protected:
  void Read(const std::string& bytes) {
    Clear();
    // Objects are read into named blocks, so these go too; otherwise firstBlock could still be one
    // from an earlier read. The error count and message are reset so that a table case answers
    // only for itself.
    core->Storage().Free_All_Blocks();
    core->errorCount = 0;
    core->msgText[0] = 0;
    rwrbs->Read_RBS_File(Write("m.rbs", bytes).c_str());
  }
  std::string Rbs_Of(const char* name) {
    return Written(kKindRealiMation, name, [](const char* p, tag_DXF_DATA* f) { rwrbs->Write_RBS_File(p, f); });
  }
  static TByteReader Numbers(const std::string& file) {
    return TByteReader(file.data(), file.size(), TByteReader::kLittleEndian);
  }
  // Each record's keyword and the id that follows it.
  static std::vector<std::pair<std::string, int>> Records(const std::string& file) {
    std::vector<std::pair<std::string, int>> out;
    for (const char* k : {"MATERIAL", "INSTANCE", "OBJECT", "LIGHTING", "LIGHT", "CAMERA", "VIEW"}) {
      // The closing quote keeps a search for LIGHT from matching LIGHTING.
      const std::string q = std::string("\"") + k + "\"";
      for (size_t at = file.find(q); at != std::string::npos; at = file.find(q, at + 1))
        out.push_back({k, int(Numbers(file).U32_At(at + q.size()))});
    }
    // Equal ids keep the keyword order of the loop above. With three layers OBJECT 20 and VIEW 20
    // meet, and OBJECT stays first.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return out;
  }
  static float Float_At(const std::string& file, size_t at) { return Numbers(file).F32_At(at); }
  tag_DXF_LAYER* Layer3(const char* name, float r, float g, float b) {
    tag_DXF_LAYER* l = Layer(name, r, g, b);
    float rgb[3] = {r, g, b};
    core->Materials().Set_Layer_Attribute_diffuseRGB(&l->origLD, rgb);
    return l;
  }
};
}  // namespace

TEST(RealiMationIds, OneAndThreeLayers) {
  // Ids run on from 13 with one material, instance and object per layer. Three layers take
  // materials 13 to 15, instances 16 to 18, group instance 19, objects 20 to 22 and group object
  // 23, then light, lighting and camera.
  const TRwrbs::Ids one = TRwrbs::Record_Ids(1), three = TRwrbs::Record_Ids(3);
  EXPECT_EQ((std::vector<int>{one.material, one.instance, one.object, one.light, one.lighting, one.camera}),
            (std::vector<int>{13, 14, 15, 16, 17, 18}));
  EXPECT_EQ((std::vector<int>{three.material, three.instance, three.groupInstance, three.object, three.groupObject,
                              three.light, three.lighting, three.camera}),
            (std::vector<int>{13, 16, 19, 20, 23, 24, 25, 26}));
}

TEST_F(RealiMationTest, WriterRecordsAndValues) {
  tag_DXF_LAYER* a = Layer3("A", 1, 1, 1);
  Chunk(a, {{1, 2, 3}, {2, 2, 3}, {1, 3, 3}}, {{0, 1, 2}});
  tag_DXF_LAYER* hidden = Layer3("Hidden", 0, 0, 0);
  Chunk(hidden, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  // The chunk stays in the model, yet the list below has the ids of a one-layer file, 13 to 18,
  // with no group records.
  hidden->display = 0;
  std::string file = Rbs_Of("one.rbs");
  ASSERT_EQ(core->errorCount, 0);
  EXPECT_EQ(file.substr(0, 23), kRbsSignature);
  const std::string comment = "\"File produced by Vexamorph 3D\"";
  EXPECT_EQ(Numbers(file).U32_At(23), 1812u);
  EXPECT_EQ(Numbers(file).U32_At(31), comment.size() - 1);
  EXPECT_EQ(file.substr(35, comment.size()), comment);
  // Ids 1 to 4 belong to the fixed colour materials White, Red, Green and Blue; the model's own
  // materials start at 13.
  EXPECT_EQ(Records(file), (std::vector<std::pair<std::string, int>>{{"MATERIAL", 1},
                                                                       {"MATERIAL", 2},
                                                                       {"MATERIAL", 3},
                                                                       {"MATERIAL", 4},
                                                                       {"MATERIAL", 13},
                                                                       {"INSTANCE", 14},
                                                                       {"OBJECT", 15},
                                                                       {"LIGHT", 16},
                                                                       {"LIGHTING", 17},
                                                                       {"CAMERA", 18},
                                                                       {"VIEW", 20}}));
  // White becomes 254/255; the name follows the block.
  const size_t mat = file.find("\"MATERIAL\"", file.find("\"Blue\"")) + 10;
  EXPECT_FLOAT_EQ(Float_At(file, mat + 4), 254 / 255.0f);
  // Id, eleven floats and two integers take 56 bytes and the name's length 4.
  EXPECT_EQ(file.substr(mat + 60, 7), "\"MAT_A\"");
  // The vertex (1, 2, 3) is written as 1, 3, 2; the triangle's normal (0, 0, -1) as 0, -1, 0.
  const size_t obj = file.find("\"OBJECT\"") + 8 + 4 + 4 + 3;
  // The offset passes the 8-byte keyword, the id, the name length and the 3 bytes of the quoted
  // name A. A longer layer name would move it.
  EXPECT_EQ(Numbers(file).U32_At(obj), 3u);
  EXPECT_EQ((std::vector<float>{Float_At(file, obj + 4), Float_At(file, obj + 8), Float_At(file, obj + 12)}),
            (std::vector<float>{1, 3, 2}));
  // Past the vertex count, three vertices of 12 bytes and the polygon count. From there, material,
  // corner count and first corner index fill 12 bytes before the normal.
  const size_t poly = obj + 4 + 36 + 4;
  EXPECT_EQ(Numbers(file).U32_At(poly), 13u);
  EXPECT_EQ((std::vector<float>{Float_At(file, poly + 12), Float_At(file, poly + 16), Float_At(file, poly + 20)}),
            (std::vector<float>{0, -1, 0}));

  // Three layers: a group instance and object gather them.
  hidden->display = 1;
  Chunk(Layer3("C", 0.5f, 0.6f, 0), {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  file = Rbs_Of("three.rbs");
  std::vector<std::pair<std::string, int>> records = Records(file);
  records.erase(records.begin(), records.begin() + 4);
  EXPECT_EQ(records, (std::vector<std::pair<std::string, int>>{{"MATERIAL", 13}, {"MATERIAL", 14},
                                                                {"MATERIAL", 15}, {"INSTANCE", 16},
                                                                {"INSTANCE", 17}, {"INSTANCE", 18},
                                                                {"INSTANCE", 19}, {"OBJECT", 20},
                                                                {"VIEW", 20},     {"OBJECT", 21},
                                                                {"OBJECT", 22},   {"OBJECT", 23},
                                                                {"LIGHT", 24},    {"LIGHTING", 25},
                                                                {"CAMERA", 26}}));
  const size_t c = file.find("\"MATERIAL\"", file.find("\"MAT_Hidden\"")) + 10;
  // 0.5 of 255 is 127.5 and is cut to 127; 0.6 gives 153.
  EXPECT_FLOAT_EQ(Float_At(file, c + 4), 127 / 255.0f);
  EXPECT_FLOAT_EQ(Float_At(file, c + 8), 153 / 255.0f);
}

TEST_F(RealiMationTest, NothingToWriteMakesNoFile) {
  tag_DXF_LAYER* l = Layer3("A", 1, 0, 0);
  Chunk(l, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  l->display = 0;
  Rbs_Of("none.rbs");
  EXPECT_NE(core->errorCount, 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "none.rbs"));
}

TEST_F(RealiMationTest, RoundTripKeepsPositionsTrianglesAndColours) {
  Build_Model();
  // Build_Model sets the colours without the materials part's setter, so they are passed through
  // it here, as Layer3 does.
  for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next)
    core->Materials().Set_Layer_Attribute_diffuseRGB(&l->origLD, l->origLD.diffuseRGB);
  const std::string path = (dir / "rt.rbs").string();
  Rbs_Of("rt.rbs");
  ASSERT_EQ(core->errorCount, 0);
  Clear();
  core->Storage().Free_All_Blocks();
  rwrbs->Read_RBS_File(path.c_str());
  EXPECT_EQ(core->errorCount, 0);
  // The four fixed materials come back as empty layers. MAT_Quad has 6 edges because its halves
  // are written as separate triangles of 3 edges each.
  EXPECT_EQ(Layers(), (std::vector<LayerSummary>{{"White", 0, 0, 0, 0},
                                                  {"Red", 0, 0, 0, 0},
                                                  {"Green", 0, 0, 0, 0},
                                                  {"Blue", 0, 0, 0, 0},
                                                  {"MAT_Tri", 1, 3, 3, 1},
                                                  {"MAT_Quad", 1, 4, 6, 2}}));
  EXPECT_EQ(FacePoints(ChunkOf(LayerNamed("MAT_Tri")), 0),
            (std::vector<std::vector<double>>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
  EXPECT_NEAR(LayerNamed("MAT_Quad")->origLD.colorRGB[1], 127 / 255.0, 1e-6);
  EXPECT_NEAR(LayerNamed("MAT_Tri")->origLD.colorRGB[0], 254 / 255.0, 1e-6);
}

TEST_F(RealiMationTest, ObjectsSplitByMaterialAndKind) {
  const std::vector<std::array<float, 3>> five = {{0, 0, 0}, {2, 0, 0}, {3, 0, 1}, {1, 0, 2}, {-1, 0, 1}};
  // Vertices, edges and faces follow the chunk count. A quad gives 5 edges, its diagonal counted
  // once, and a pentagon 5 + 2 = 7. Polygons with one corner or with an index outside the five
  // points are dropped without an error. A two-corner polygon becomes a line in a chunk of its
  // own, so that case has 2 + 5 vertices and 1 + 3 edges. The polygon of unknown material 99 joins
  // M.
  const struct {
    const char* what;
    std::vector<std::vector<int>> polygons;
    std::vector<LayerSummary> layers;
  } cases[] = {
      {"quad", {{7, 0, 1, 2, 3}}, {{"M", 1, 5, 5, 2}, {"N", 0, 0, 0, 0}}},
      {"pentagon", {{7, 0, 1, 2, 3, 4}}, {{"M", 1, 5, 7, 3}, {"N", 0, 0, 0, 0}}},
      {"one corner", {{7, 0}}, {{"M", 0, 0, 0, 0}, {"N", 0, 0, 0, 0}}},
      {"corner outside", {{7, 0, 1, 9}, {7, 0, 1, 2}}, {{"M", 1, 5, 3, 1}, {"N", 0, 0, 0, 0}}},
      // The last material's chunk keeps every vertex.
      {"two materials", {{7, 0, 1, 2}, {8, 2, 3, 4}}, {{"M", 1, 3, 3, 1}, {"N", 1, 5, 3, 1}}},
      {"lines and faces", {{7, 0, 1}, {7, 2, 3, 4}}, {{"M", 2, 7, 4, 1}, {"N", 0, 0, 0, 0}}},
      {"unknown material", {{7, 0, 1, 2}, {99, 2, 3, 4}}, {{"M", 1, 5, 6, 2}, {"N", 0, 0, 0, 0}}},
  };
  for (const auto& c : cases) {
    Read(Rbs().Header().Material(7, "M", 1, 0, 0).Material(8, "N", 0, 1, 0).Object(5, "o", five, c.polygons)
             .Instance(6, 5).b);
    EXPECT_EQ(core->errorCount, 0) << c.what;
    EXPECT_EQ(Layers(), c.layers) << c.what;
  }
}

TEST_F(RealiMationTest, NamesViewsAndGroups) {
  // Unnamed material and object; the stored (1, 2, 3) comes back as (1, 3, 2).
  Read(Rbs().Header().Material(1, "", 1, 0, 0).Material(2, "a", 1, 0, 0).Material(3, "b", 1, 0, 0)
           .Material(13, "", 0, 0, 1).Object(9, "", {{1, 2, 3}, {2, 2, 3}, {1, 2, 4}}, {{13, 0, 1, 2}})
           .Instance(6, 9).b);
  // The layer name comes from material id 13, while the number in the block name OBJ_5 is not the
  // object's id, which is 9.
  ASSERT_NE(LayerNamed("Object_013"), nullptr);
  EXPECT_STREQ(core->currentModel->firstBlock->name, "OBJ_5");
  EXPECT_EQ(Points(ChunkOf(LayerNamed("Object_013")))[0], (std::vector<double>{1, 3, 2}));
  // A long material name is cut to a layer name.
  const std::string longName(100, 'm');
  Read(Rbs().Header().Material(7, longName, 1, 0, 0).Object(5, "o", kTri, {{7, 0, 1, 2}}).Instance(1, 5).b);
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_NE(LayerNamed(longName.substr(0, 79).c_str()), nullptr);

  // Without a view every instance is placed; with one, only its list.
  const Rbs scene = Rbs().Header().Material(7, "M", 1, 0, 0).Object(5, "o", kTri, {{7, 0, 1, 2}})
                        .Instance(1, 5).Instance(2, 5, 10, 0, 0);
  Read(scene.b);
  EXPECT_EQ(Layers()[0].chunks, 2);
  // The copy keeps scene unchanged. The first view decides: the second lists both instances, yet
  // one chunk is placed.
  Read(Rbs(scene).View({2}).View({1, 2}).b);
  ASSERT_EQ(Layers()[0].chunks, 1);
  EXPECT_EQ(Points(core->currentModel->firstDXF)[0], (std::vector<double>{10, 0, 0}));

  // A group object places its children moved by their instances; a missing
  // object places nothing; groups that hold each other end.
  Read(Rbs().Header().Material(7, "M", 1, 0, 0).Object(5, "leaf", kTri, {{7, 0, 1, 2}}).Instance(1, 5, 0, 0, 4)
           .Object(8, "group", {}, {}, {1}).Instance(2, 8, 1, 0, 0).Instance(3, 77).View({2, 3}).b);
  EXPECT_EQ(core->errorCount, 0);
  ASSERT_EQ(Layers()[0].chunks, 1);
  // The leaf moves by z 4 as stored, which is y 4 in the model, then the group's instance adds x
  // 1.
  EXPECT_EQ(Points(core->currentModel->firstDXF)[0], (std::vector<double>{1, 4, 0}));
  Read(Rbs().Header().Object(5, "a", {}, {}, {2}).Instance(1, 5).Object(6, "b", {}, {}, {1}).Instance(2, 6)
           .Instance(3, 5).b);
  // Object 5 holds instance 2 of object 6, which holds instance 1 of object 5. The walk has to end
  // there without an error.
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(core->currentModel->firstDXF, nullptr);
}

TEST_F(RealiMationTest, HostileFilesFailCleanly) {
  const Rbs good = Rbs().Header().Material(7, "M", 1, 0, 0);
  // Apart from the first two, the cases start with a valid header and material and stop at a count
  // or length that is negative or larger than the bytes behind it.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"signature alone", kRbsSignature},
      {"other version", Rbs().Raw(kRbsSignature).I(1812).I(18).T("c").b},
      {"negative vertices", Rbs(good).K("OBJECT").I(5).T("o").I(-1).b},
      {"negative polygons", Rbs(good).K("OBJECT").I(5).T("o").I(1).F(0).F(0).F(0).I(-3).b},
      {"huge vertices", Rbs(good).K("OBJECT").I(5).T("o").I(0x7fffffff).F(0).b},
      {"huge corners", Rbs(good).K("OBJECT").I(5).T("o").I(1).F(0).F(0).F(0).I(1).I(7).I(0x7fffffff).b},
      {"huge references", Rbs(good).K("INSTANCE").I(5).T("i").I(1).I(0x7fffffff).b},
      {"cut text", Rbs(good).K("OBJECT").I(5).I(40).Raw("\"abc").b},
  };
  for (const auto& c : cases) {
    Read(c.bytes);
    EXPECT_TRUE(core->errorCount != 0 || core->currentModel->firstDXF == nullptr) << c.what;
  }
  // The loop also accepts a read that merely leaves no geometry, but the other version must give
  // an error. The index ties this line to the table's order.
  Read(cases[1].bytes);
  EXPECT_NE(core->errorCount, 0);
}

TEST_F(RealiMationTest, ContentTest) {
  // A leading line break and letter case do not matter, but a signature one letter short fails.
  const struct {
    std::string text;
    int result;
  } cases[] = {
      {std::string(kRbsSignature) + "rest", 1},
      {"\r\n\"reality_database\"\"b\"ii", 1},
      {"\"Reality_Database\"\"B\"I", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    TReadScope file(*core, Write("t.rbs", c.text).c_str());
    EXPECT_EQ(rwrbs->Is_It_RealiMation(file.Handle()), c.result) << c.text;
  }
}
