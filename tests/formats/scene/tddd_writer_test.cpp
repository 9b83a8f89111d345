/*
 * Builds models in memory, saves them through Vexa_Save as Imagine 1, Imagine 2 or Turbo Silver
 * files, and checks the result. Some tests walk the written bytes with the fixture's Top_Chunks
 * and Desc_Chunks, which also proves that the sizes add up, while others read the file back and
 * compare names, faces and colours. Settings on core->set.scene, above all writeParent, shape the
 * output, so a test that depends on one sets it before saving. Refused saves must give a reason
 * and leave no file.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "formats/scene/rwtddd.h"
#include "formats/scene/scene_settings.h"
#include "io/iotypes.h"
#include "io/model_builder.h"
#include "materials/materials_part.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "support/corpus.h"
#include "tddd_fixture.h"
#include "tds_fixture.h"

using namespace tddd_test;

namespace {
// n triangles side by side, with their edges, on a layer.
tag_DXF_DATA* Triangles_On(TVexaBase& v, tag_DXF_LAYER* l, int n, double z = 0) {
  ChunkSpec s;
  for (int i = 0; i < n; ++i) {
    s.points.push_back({2.0 * i, 0, z}), s.points.push_back({2.0 * i + 1, 0, z}), s.points.push_back({2.0 * i, 1, z});
    s.faces.push_back({3 * i, 3 * i + 1, 3 * i + 2});
    s.edges.push_back({3 * i, 3 * i + 1}), s.edges.push_back({3 * i + 1, 3 * i + 2}), s.edges.push_back({3 * i + 2, 3 * i});
  }
  tag_DXF_DATA* c = Add_Chunk(v, l, s);
  // The corner points went in through the spec, but a FACE chunk stores edge numbers, so these are
  // filled in by hand. Triangle 1 gets edges 3, 4 and 5.
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) Get_Connect(c->faces, i)->edges[k] = 3 * i + k;
  return c;
}
std::vector<std::string> Ids(const std::vector<Entry>& e) {
  std::vector<std::string> out;
  for (const Entry& x : e) out.push_back(x.id);
  return out;
}
bool Has(const std::vector<Entry>& e, const char* id) {
  for (const Entry& x : e)
    if (x.id == id) return true;
  return false;
}
}  // namespace

// Adds saving and the finding of objects in a written file to the shared test base.
class TdddWriteTest : public TdsTest {
 protected:
  std::string Save(int type, const char* name = "out.iob", std::string* error = nullptr) {
    std::string why;
    const std::string path = (dir / name).string();
    const int rc = Vexa_Save(*core, path.c_str(), type, &why);
    // A caller that passes `error` expects a possible refusal and gets its text, or an empty
    // string on success. Without it, a failed save fails the test. The path comes back in both
    // cases.
    if (error)
      *error = rc ? why : "";
    else
      EXPECT_EQ(rc, 0) << why;
    return path;
  }
  // Every object's DESC offset in a written file.
  std::vector<size_t> Descs(const std::string& s) {
    std::vector<size_t> out;
    for (size_t at = 20; at + 8 <= s.size(); at += 8 + Get32(s, at + 4) + (Get32(s, at + 4) & 1))
      if (s.compare(at, 4, "DESC") == 0) out.push_back(at);
    return out;
  }
  // The name lies 16 bytes in: the DESC header and the NAME header take 8 each. This needs NAME to
  // be the first sub-chunk and its text to end in a zero.
  std::string Object_Name(const std::string& s, size_t desc) { return std::string(s.c_str() + desc + 16); }
};

TEST_F(TdddWriteTest, ObjectsNestUnderTheRootAndSizesAddUp) {
  Triangles_On(*core, Add_Layer(*core, "A"), 1);
  Triangles_On(*core, Add_Layer(*core, "B"), 1);
  // With a parent, the root's DESC opens first and its TOBJ closes last, around both layers.
  // Without one, the first layer takes that place and B nests inside A.
  struct Case {
    int parent;
    std::vector<std::string> ids;
  } const cases[] = {
      {1, {"DESC", "DESC", "TOBJ", "DESC", "TOBJ", "TOBJ"}},
      {0, {"DESC", "DESC", "TOBJ", "TOBJ"}},
  };
  for (const Case& k : cases) {
    core->set.scene.writeParent = k.parent;
    const std::string s = Slurp(Save(kOutImagine1));
    const std::vector<Entry> top = Top_Chunks(s);
    EXPECT_EQ(Ids(top), k.ids) << k.parent;
    ASSERT_EQ(s.substr(0, 4), "FORM");
    // The FORM size leaves out its own 8-byte header.
    EXPECT_EQ(Get32(s, 4), s.size() - 8);
    EXPECT_EQ(s.substr(8, 8), "TDDDOBJ ");
    uint32_t descs = 0;
    for (const Entry& e : top) descs += e.id == "DESC" ? e.size : 0;
    // Offset 16 holds the OBJ size. Each object adds two headers to its DESC data, 8 for DESC and
    // 8 for TOBJ, so three objects add 48.
    EXPECT_EQ(Get32(s, 16), descs + 16 * (k.parent ? 3 : 2)) << k.parent;
    const std::vector<size_t> at = Descs(s);
    EXPECT_EQ(Object_Name(s, at.back()), "B");
  }
  // The parent without a remembered axis.
  core->set.scene.writeParent = 1;
  core->set.scene.useOriginalImagineParent = 0;
  const std::string s = Slurp(Save(kOutImagine1));
  std::vector<size_t> offsets;
  // With writeParent on, the parent is the first object, so its DESC is at 20.
  const std::vector<Entry> parent = Desc_Chunks(s, 20, &offsets);
  EXPECT_EQ(Ids(parent), (std::vector<std::string>{"NAME", "SHAP", "POSI", "AXIS", "SIZE", "COLR", "REFL", "TRAN"}));
  EXPECT_EQ(Object_Name(s, 20), "Parent");
  EXPECT_EQ(Get32(s, offsets[4] + 8), 32u * 65536);  // size 32
  EXPECT_EQ(Get32(s, offsets[3] + 8), 65536u);       // unit X axis
  // Byte 9 is the first colour component: 8 bytes of header, then the zero byte that leads a
  // colour chunk.
  EXPECT_EQ(uint8_t(s[offsets[5] + 9]), core->colorMap[1][0]);
  EXPECT_EQ(s.substr(offsets[6] + 8, 4), std::string(4, '\0'));

  // Nothing to write: refused, where an empty object was once written.
  for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) l->display = 0;
  core->set.scene.writeParent = 0;
  std::string error;
  const std::string none = Save(kOutImagine1, "none.iob", &error);
  EXPECT_NE(error.find("Nothing was written"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(none));
}

// Three chunks of 8000, 8000 and 4000 points make two Imagine 1 objects,
// and one Imagine 2 object; parts nest in a chain.
TEST_F(TdddWriteTest, SplitFollowsTheOutputLimits) {
  tag_DXF_LAYER* l = Add_Layer(*core, "ABCDEFGHIJKLMNOPQRST");
  for (int points : {4000, 8000, 8000}) {  // each new chunk goes to the head of the list
    tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, l);
    c->layer = l;
    // The counts go in before the Alloc calls, which receive only the chunk and so must take their
    // sizes from it.
    c->vertexCount = points;
    c->edgeCount = 100;
    c->faceCount = 50;
    core->Storage().Alloc_Vertexs(c);
    core->Storage().Alloc_Edges(c);
    core->Storage().Alloc_Connects(c);
    for (int i = 0; i < points; ++i) Get_Vertex(c->vertexs, i)->x = i;
    for (int i = 0; i < 100; ++i) Get_Edge(c->edges, i)->startVertex = i, Get_Edge(c->edges, i)->endVertex = i + 1;
    for (int i = 0; i < 50; ++i)
      for (int k = 0; k < 3; ++k) Get_Connect(c->faces, i)->edges[k] = i + k;
  }
  core->set.scene.writeParent = 1;
  std::string s = Slurp(Save(kOutImagine1));
  auto records = [&] {
    std::vector<int> points;
    // The walk starts at the second record, passing over the one at the head of the list; the rest
    // are the layer's parts. The records are still on the model after the save.
    for (tag_TDDD_DATA* r = core->currentModel->tdddData->next; r; r = r->next) points.push_back(r->vertexCount);
    return points;
  };
  // 8000 + 8000 would pass the 15000-point limit of Imagine 1, so the second chunk opens a new
  // part, where 8000 + 4000 = 12000 fits.
  EXPECT_EQ(records(), (std::vector<int>{8000, 12000}));
  EXPECT_EQ(Ids(Top_Chunks(s)), (std::vector<std::string>{"DESC", "DESC", "DESC", "TOBJ", "TOBJ", "TOBJ"}));
  const std::vector<size_t> at = Descs(s);
  // NAME has room for 17 characters and a zero. The 20-letter name keeps its last 17, and the
  // second part gives up two more letters to fit ".1".
  EXPECT_EQ(Object_Name(s, at[1]), "DEFGHIJKLMNOPQRST");
  EXPECT_EQ(Object_Name(s, at[2]), "FGHIJKLMNOPQRST.1");
  s = Slurp(Save(kOutImagine2));
  EXPECT_EQ(records(), (std::vector<int>{20000}));
}

TEST_F(TdddWriteTest, VersionsUseTheirCountFormsAndPropertyChunks) {
  tag_DXF_LAYER* l = Add_Layer(*core, "A");
  Triangles_On(*core, l, 1);
  tag_LAYERDATA& m = l->origLD;
  struct Case {
    int type;
    float refraction;
    std::vector<const char*> present, absent;
  } const cases[] = {
      {kOutImagine1, 1.33f, {"PNTS", "EDGE", "FACE", "CLST", "SPC1", "PRP1"}, {"PNT2", "CLS2", "MTTR", "PRP0"}},
      {kOutImagine2, 4.0f, {"PNT2", "EDG2", "FAC2", "CLS2", "RLS2", "TLS2", "PRP1"}, {"PNTS", "EDGE", "CLST", "SPEC"}},
      {kOutTurboSilver, 1.33f, {"PNTS", "MTTR", "SPEC", "PRP0"}, {"SPC1", "PRP1", "PNT2"}},
  };
  for (const Case& k : cases) {
    // Set again for each type, because a save may lower the material's own index: 4.0 comes back
    // as 3.55.
    m.refraction = k.refraction;
    m.hardness = 1;
    const float spec[3] = {1 / 255.f, 15 / 255.f, 239 / 255.f};
    core->Materials().Set_Layer_Attribute_specularRGB(&m, const_cast<float*>(spec));
    core->set.scene.writeParent = 0;
    const std::string s = Slurp(Save(k.type));
    std::vector<size_t> offsets;
    const std::vector<Entry> subs = Desc_Chunks(s, 20, &offsets);
    for (const char* id : k.present) EXPECT_TRUE(Has(subs, id)) << k.type << " " << id;
    for (const char* id : k.absent) EXPECT_FALSE(Has(subs, id)) << k.type << " " << id;
    for (size_t i = 0; i < subs.size(); ++i) {
      const size_t data = offsets[i] + 8;
      if (subs[i].id == "PRP1") {
        // The index is stored in hundredths above 1: 1.33 gives 33, and anything over 3.55 is held
        // at 255, the most a byte can take.
        EXPECT_EQ(uint8_t(s[data + 4]), k.refraction > 3.55f ? 255 : 33) << k.type;
      }
      if (subs[i].id == "MTTR") {
        EXPECT_EQ(s.substr(data, 2), std::string("\x01\x21", 2));
      }
      if (subs[i].id == "SPEC") {
        EXPECT_EQ(s.substr(data, 2), std::string("\xff\x1f", 2));
      }
      // One face: an odd list, its pad byte counted in the DESC size.
      if (subs[i].id == "CLST") {
        // Two bytes of count and three of colour. The size field excludes the pad byte, so a walk
        // must step over it.
        EXPECT_EQ(subs[i].size, 5u);
      }
    }
    EXPECT_EQ(Top_Chunks(s).size(), 2u) << k.type;  // the DESC walk ends exactly at its TOBJ
    if (k.refraction > 3.55f) {
      EXPECT_FLOAT_EQ(m.refraction, 3.55f);  // the material keeps the limited index
    }
  }
}

TEST_F(TdddWriteTest, RoundTripsKeepFacesCornersNamesAndColours) {
  for (int type : {kOutImagine1, kOutImagine2, kOutTurboSilver}) {
    Clear();
    tag_DXF_LAYER* a = Add_Layer(*core, "Alpha");
    tag_DXF_DATA* c = Triangles_On(*core, a, 2);
    core->Storage().Alloc_faceRGB(c);
    // Three bytes per face: the first triangle is red and the second blue, so reading the file
    // back divides Alpha in two.
    const uint8_t colours[6] = {200, 0, 0, 0, 0, 200};
    std::memcpy(Chunk_Extra(c).faceRGB, colours, 6);
    Triangles_On(*core, Add_Layer(*core, "Beta"), 3, 5);
    const float blue[3] = {0, 0, 1};
    core->Materials().Set_Layer_Attribute_diffuseRGB(&LayerNamed("Beta")->origLD, const_cast<float*>(blue));
    // Taken before the file is read back, since Convert replaces the model these corners come
    // from.
    const auto corners = FacePoints(ChunkOf(LayerNamed("Beta")), 2);
    const std::string out = Save(type);
    ASSERT_EQ(Convert(out, (dir / "back.obj").string(), kOutObj).find("error"), std::string::npos) << type;
    std::vector<std::string> names;
    for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) names.push_back(l->name);
    // Imagine object names are upper case; Alpha is divided by its two face colours.
    EXPECT_EQ(names, (std::vector<std::string>{"ALPHA", "ALPHA_1", "BETA"})) << type;
    ASSERT_NE(LayerNamed("BETA"), nullptr) << type;
    EXPECT_EQ(FaceTotal(), 5) << type;
    // Beta lies at z = 5 and face 2 is its last triangle, so the comparison covers both depth and
    // face order.
    EXPECT_EQ(FacePoints(ChunkOf(LayerNamed("BETA")), 2), corners) << type;
    EXPECT_FLOAT_EQ(LayerNamed("BETA")->origLD.diffuseRGB[2], 1) << type;
  }
}

TEST_F(TdddWriteTest, RealModelRoundTrip) {
  CORPUS_PATH_OR_SKIP(in, "public-samples/3ds/furniture_meshlab.3ds");
  const std::string out = (dir / "furniture.iob").string();
  ASSERT_EQ(Convert(in, out, kOutImagine2).find("error"), std::string::npos);
  // Counted once after the source is read and again after the written file is read, so a face lost
  // on either side shows.
  EXPECT_EQ(FaceTotal(), 2184);
  ASSERT_EQ(Convert(out, (dir / "back.obj").string(), kOutObj).find("error"), std::string::npos);
  EXPECT_EQ(FaceTotal(), 2184);
}

TEST_F(TdddWriteTest, ChunkOverTheLimitsStopsTheSaveBeforeTheFile) {
  ChunkSpec points;
  // One point over the Imagine 1 limit, all in a single chunk. The split works on whole chunks, so
  // it cannot help here and the save is refused.
  for (int i = 0; i < 15001; ++i) points.points.push_back({double(i), 0, 0});
  Add_Chunk(*core, Add_Layer(*core, "L"), points);
  std::string error;
  const std::string path = Save(kOutImagine1, "big.iob", &error);
  // The refusal says which count is over and by how much.
  EXPECT_NE(error.find("15001"), std::string::npos) << error;
  EXPECT_NE(error.find("at most 15000"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(path));
  // The same model must still save as Imagine 2, which shows that the limit belongs to the output
  // type and not to the model.
  Save(kOutImagine2, "big2.iob");
  EXPECT_TRUE(std::filesystem::exists(dir / "big2.iob"));
}
