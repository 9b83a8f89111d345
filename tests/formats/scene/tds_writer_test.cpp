/*
 * Saves models in the binary and text 3D Studio forms and checks the result in two ways: by
 * walking the chunks of the written bytes, or by reading the file back and comparing layers,
 * corners, materials and parents. A test usually reads a file built by the fixture, changes
 * settings or layers, calls Save and then inspects the output. Settings live in the shared core
 * and outlast a read, so tests switch output options around the save. Meshes too large for 16-bit
 * counts must be refused and leave no file.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "formats/kit/output_settings.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "support/corpus.h"
#include "tds_fixture.h"

using namespace tds_test;

namespace {
// Going through uint8_t keeps a byte of 0x80 or more from being sign-extended into the higher bits
// where char is signed. The caller makes sure that four bytes remain at `at`.
uint32_t Le32(const std::string& s, size_t at) {
  uint32_t u = 0;
  for (int k = 0; k < 4; ++k) u |= uint32_t(uint8_t(s[at + k])) << (8 * k);
  return u;
}
uint16_t Le16(const std::string& s, size_t at) { return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8); }

// Every chunk of the file with its offset: the tree walked by the known
// container IDs.
struct Found {
  uint16_t id;
  size_t at;
  uint32_t length;
};
// Lists a container before what it holds, so the first entry is the outer chunk and the rest
// follow in file order.
void Walk(const std::string& s, size_t from, size_t to, std::vector<Found>* out) {
  while (from + 6 <= to) {
    const uint16_t id = Le16(s, from);
    const uint32_t length = Le32(s, from + 2);
    // A length under 6 does not even cover the header, and 0 would keep the loop on one spot. Such
    // a chunk, or one that runs past its parent, ends this level: neither it nor what follows it
    // there is listed, and a test looking for them fails.
    if (length < 6 || from + length > to) return;
    out->push_back({id, from, length});
    size_t data = from + 6;
    // An object's name stands before its sub-chunks. For "box" the first sub-chunk starts 6 + 4 =
    // 10 bytes into the object.
    if (id == 0x4000) data = s.find('\0', data) + 1;
    // The face records stand before the material groups: two faces mean 2 + 16 bytes to step over.
    if (id == 0x4120) data += 2 + 8 * size_t(Le16(s, data));
    // Chunks with other ids are listed but not entered, since their data could be mistaken for
    // chunk headers. 0xA204 is one of these, so a test that wants its content has to go by offset.
    if (id == 0xAFFF || id == 0x4D4D || id == 0x3D3D || id == 0x4000 || id == 0x4100 || id == 0x4120 ||
        id == 0xB000 || id == 0xB002 || id == 0xA200 || id == 0xA210 || (id >= 0xA010 && id <= 0xA053))
      Walk(s, data, from + length, out);
    from += length;
  }
}
// The count goes down at matching ids alone, so nth = 1 gives the second chunk of that id; too few
// matches give null. The result points into `all` and holds as long as that vector is left
// unchanged.
const Found* Find(const std::vector<Found>& all, uint16_t id, int nth = 0) {
  for (const Found& f : all)
    if (f.id == id && nth-- == 0) return &f;
  return nullptr;
}
}  // namespace

class TdsWriteTest : public TdsTest {
 protected:
  std::string Save(int type = kOut3ds, const char* name = "out.3ds") {
    std::string error;
    const std::string path = (dir / name).string();
    // A fatal ASSERT cannot stand in a function that returns a value, so a failed save is recorded
    // and the path is returned all the same.
    EXPECT_EQ(Vexa_Save(*core, path.c_str(), type, &error), 0) << error;
    return path;
  }
  // A chunk of `vertices` vertices (all at the origin), 3 edges and 1 face on `layer`.
  void Add_Large_Chunk(tag_DXF_LAYER* layer, int vertices) {
    tag_DXF_DATA* d = core->Storage().Alloc_DXF_Data(1, nullptr, layer);
    d->layer = layer;
    // The counts must be set before the three allocations below, which are handed nothing but the
    // chunk.
    d->vertexCount = vertices;
    d->edgeCount = 3;
    d->faceCount = 1;
    core->Storage().Alloc_Vertexs(d);
    core->Storage().Alloc_Edges(d);
    core->Storage().Alloc_Connects(d);
  }
  // Makes `parent` the parent of `child` in the layer tree, as a drop on its label does.
  void Nest(const char* child, const char* parent) {
    TLayersPart& layers = core->Layers();
    TLayerTreeNode* node = layers.LayerTreeDlg_LayersTree_FindNode(child);
    TLayerTreeNode* onto = layers.LayerTreeDlg_LayersTree_FindNode(parent);
    // A failed ASSERT leaves this helper but not the test that called it, which goes on with the
    // tree as it was.
    ASSERT_TRUE(node && onto) << child << " " << parent;
    layers.aka_MoveTo_Node(node, onto, 2);
  }
};

// The lengths the writer computes are the lengths of what it writes.
TEST_F(TdsWriteTest, ChunkLengthsMatchTheirContent) {
  Read(File({Material("A", {Colour24(0xA020, 10, 20, 30), Map(0xA200, "tex.png")}),
             Object("tri", {Vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), Mapping({{0, 0}, {1, 0}, {0, 1}}),
                            Faces({{0, 1, 2}}, {{"A", {0}}})})}));
  // L, M and T are name lengths without the zero byte; n and m count vertices and faces. M is 3,
  // the length of the layer name "tri", although the material was read as "A". The object's 84
  // already holds the three vertices and the one face: 7 for header and name end, 6 for the mesh
  // header, 44 for the vertex list and 27 for the face list without M. With 6 for the names and 32
  // for the mapping that makes 122.
  struct Case {
    const char* what;
    int hierarchy;
    uint16_t id;
    uint32_t length;
  } cases[] = {
      {"vertex list 8 + 12n", 0, 0x4110, 8 + 12 * 3},
      {"mapping 8 + 8n", 0, 0x4140, 8 + 8 * 3},
      {"face list 17 + M + 10m", 0, 0x4120, 17 + 3 + 10},
      {"material group 9 + M + 2m", 0, 0x4130, 9 + 3 + 2},
      {"object 0x4000: L + M + 84 + 8n + 8 with mapping", 0, 0x4000, 3 + 3 + 84 + 24 + 8},
      {"material 114 + M + map 21 + T", 0, 0xAFFF, 114 + 3 + 21 + 7},
      {"local axes", 1, 0x4160, 54},
      {"node 163 + L", 1, 0xB002, 163 + 3},
      {"keyframer 51 + nodes", 1, 0xB000, 51 + 163 + 3},
  };
  for (const Case& k : cases) {
    // The local axes and the keyframer are looked for with the hierarchy on. The object is
    // measured with it off, as 54 bytes of axes would not fit into its expected 122.
    core->set.out.hierarchyOutput = k.hierarchy;
    const std::string bytes = Slurp(Save());
    std::vector<Found> all;
    Walk(bytes, 0, bytes.size(), &all);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0].length, bytes.size()) << "outer length";
    const Found* f = Find(all, k.id);
    ASSERT_NE(f, nullptr) << k.what;
    EXPECT_EQ(f->length, k.length) << k.what;
  }
}

// Written and read again, the model keeps faces, corners, materials, textures and names.
TEST_F(TdsWriteTest, RoundTripsKeepTheModel) {
  // The two materials split "house" into the layers house and house_1 of one face each. With the
  // two faces of the other square that makes the 4 counted below.
  const std::string original =
      File({Material("RED", {Colour24(0xA020, 255, 0, 0), Map(0xA200, "wood.png")}), Material("BLUE"),
            Square("house", {{"RED", {0}}, {"BLUE", {1}}}, {Mapping({{0, 0}, {1, 0}, {1, 1}, {0, 1}})}),
            Square("a_long_object_name")});
  struct Case {
    const char* what;
    int type;
    const char* name;
    int hierarchy;
  } cases[] = {
      {"plain", kOut3ds, "out.3ds", 0},
      {"keyframer", kOut3ds, "out.3ds", 1},
      {"text", kOut3dsAscii, "out.asc", 0},
  };
  for (const Case& k : cases) {
    Read(original);
    const auto before = Layers();
    tag_DXF_DATA* c0 = ChunkOf(LayerNamed("house"));
    // The corners are taken as values now, because the next Read clears the model that c0 points
    // into.
    const auto corners = FacePoints(c0, 0);
    core->set.out.hierarchyOutput = k.hierarchy;
    const std::string path = Save(k.type, k.name);
    // Slurp has the whole file in memory before Read writes a file of the same name.
    Read(Slurp(path), k.name);
    std::vector<std::string> names;
    for (const LayerSummary& s : Layers()) names.push_back(s.name);
    // The text form has no materials: its layers come back sorted by name.
    const std::vector<std::string> expected =
        k.type == kOut3ds ? std::vector<std::string>{"house", "house_1", "a_long_obj"}
                          : std::vector<std::string>{"a_long_obj", "house", "house_1"};
    EXPECT_EQ(names, expected) << k.what;
    EXPECT_EQ(FaceTotal(), 4) << k.what;
    EXPECT_EQ(FacePoints(ChunkOf(LayerNamed("house")), 0), corners) << k.what;
    if (k.type == kOut3ds) {
      tag_DXF_LAYER* l = LayerNamed("house");
      EXPECT_FLOAT_EQ(l->origLD.diffuseRGB[0], 1.0f) << k.what;
      EXPECT_STREQ(l->origLD.textureName, "wood") << k.what;
      EXPECT_EQ(Get_Connect(ChunkOf(l)->faces, 0)->uvFlag, 1) << k.what;
    }
    if (k.hierarchy) {
      // The file first read has no keyframer, so this parent link comes from the save: the layer
      // of the second material is written as a child of the first.
      EXPECT_EQ(LayerNamed("house_1")->parent, LayerNamed("house")) << k.what;
    }
  }
}

// An avatar goes out under its joints' SEQ names in keyframer form and comes
// back with the chosen joint names, its tags and its hierarchy.
TEST_F(TdsWriteTest, AvatarRoundTripKeepsJointsAndHierarchy) {
  Read(File({Material("A"), Square("HIP"), Square("SPINE"), Square("FLAG")}));
  const auto corners = FacePoints(ChunkOf(LayerNamed("SPINE")), 1);
  LayerNamed("HIP")->origLD.avTag = 1;
  LayerNamed("SPINE")->origLD.avTag = 2;
  Nest("SPINE", "HIP");
  Nest("FLAG", "SPINE");
  // hierarchyOutput stays 0 from SetUp, so the parents found after the read show that avatar
  // output writes the hierarchy without it.
  core->set.out.avatarOut = 1;
  core->set.out.avatarLocation = 0;
  const std::string path = Save();
  core->set.out.avatarOut = 0;
  // Set after the save because it concerns the names given on reading. The joints come back as
  // Pelvis and Torso, not as the HIP and SPINE they were called before, while FLAG, which has no
  // tag, keeps its name.
  core->set.out.jointNamesMode = 1;
  Read(Slurp(path));
  std::vector<std::string> names;
  for (const LayerSummary& s : Layers()) names.push_back(s.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Pelvis", "Torso", "FLAG"}));
  ASSERT_NE(LayerNamed("Torso"), nullptr);
  EXPECT_EQ(LayerNamed("Pelvis")->origLD.avTag, 1);
  EXPECT_EQ(LayerNamed("Torso")->origLD.avTag, 2);
  EXPECT_EQ(LayerNamed("Torso")->parent, LayerNamed("Pelvis"));
  EXPECT_EQ(LayerNamed("FLAG")->parent, LayerNamed("Torso"));
  EXPECT_EQ(FaceTotal(), 6);
  EXPECT_EQ(FacePoints(ChunkOf(LayerNamed("Torso")), 1), corners);
}

// The hierarchy is the layer tree's: a parent set there reaches the file
// without any other save first, and a 3D Studio file read back fills the tree.
TEST_F(TdsWriteTest, ParentsSetInTheLayerTreeAreWritten) {
  Read(File({Material("A"), Square("base"), Square("arm"), Square("hand"), Square("lamp")}));
  Nest("arm", "base");
  Nest("hand", "arm");
  // Nest changes the tree and leaves the layers' own parent pointers null, so the links found in
  // the saved file can have come from the tree alone.
  for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) EXPECT_EQ(l->parent, nullptr) << l->name;
  core->set.out.hierarchyOutput = 1;
  const std::string path = Save();
  core->set.out.hierarchyOutput = 0;
  Read(Slurp(path));
  EXPECT_EQ(LayerNamed("arm")->parent, LayerNamed("base"));
  EXPECT_EQ(LayerNamed("hand")->parent, LayerNamed("arm"));
  EXPECT_EQ(LayerNamed("lamp")->parent, nullptr);
  // The node is looked up afresh, since the read has replaced the layers that the tree showed
  // before.
  TLayerTreeNode* hand = core->Layers().LayerTreeDlg_LayersTree_FindNode("hand");
  ASSERT_NE(hand, nullptr);
  ASSERT_NE(hand->parent, nullptr);
  EXPECT_EQ(hand->parent->data, LayerNamed("arm")) << "the tree shows what was read";
}

// A specular map goes out as it came in, and a material without a picture
// gets no texture map chunk at all.
TEST_F(TdsWriteTest, SpecularMapsRoundTripAndNoMapIsWrittenEmpty) {
  Write("shine.png", "not read");
  Read(File({Material("A", {Map(0xA204, "shine.png")}),
             Object("box", {Vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), Mapping({{0, 0}, {1, 0}, {0, 1}}),
                            Faces({{0, 1, 2}}, {{"A", {0}}})})}));
  EXPECT_EQ(std::string(LayerNamed("box")->origLD.specularMap), (dir / "shine.png").string());
  EXPECT_STREQ(LayerNamed("box")->origLD.textureName, "");
  // Saving one folder deeper makes the stored name differ from the one read, which shows that it
  // is worked out from the place of the output file.
  std::filesystem::create_directories(dir / "sub");
  const std::string bytes = Slurp(Save(kOut3ds, "sub/out.3ds"));
  std::vector<Found> all;
  Walk(bytes, 0, bytes.size(), &all);
  EXPECT_EQ(Find(all, 0xA200), nullptr);
  EXPECT_EQ(Find(all, 0xA210), nullptr);
  const Found* spec = Find(all, 0xA204);
  ASSERT_NE(spec, nullptr);
  // The name follows the header of 0xA204 (6), a whole percentage chunk (8) and the header of the
  // name chunk (6). Its 12 characters and the zero byte make 13; the explicit size keeps that zero
  // in the expected string.
  EXPECT_EQ(bytes.substr(spec->at + 6 + 8 + 6, 13), std::string("../shine.png\0", 13)) << "named from the file's folder";
  EXPECT_EQ(Find(all, 0xAFFF)->length, 114 + 3 + 21 + 12) << "the material's length counts the map";
  // Read back from the same subfolder, so that "../shine.png" leads to the same picture again.
  Read(bytes, "sub/again.3ds");
  EXPECT_EQ(std::string(LayerNamed("box")->origLD.specularMap), (dir / "shine.png").string());
}

TEST_F(TdsWriteTest, PercentagesPackAndLargeLayersAreRefused) {
  Read(File({Material("A", {Percent(0xA040, 12345), Percent(0xA052, -40)}), Square("s")}));
  tag_DXF_LAYER* l = LayerNamed("s");
  // In hundredths this would be 40000, more than a signed 16-bit value holds, so the writer is
  // expected to stop at 32767 instead of wrapping to a negative number.
  l->origLD.shininess = 400.0f;  // held to 16 bits
  l->origLD.useTransparencyFalloff = 1;
  const std::string bytes = Slurp(Save());
  std::vector<Found> all;
  Walk(bytes, 0, bytes.size(), &all);
  const Found* shine = Find(all, 0xA040);
  ASSERT_NE(shine, nullptr);
  // The value lies behind two headers of 6 bytes, that of the property and that of the percentage
  // chunk inside it.
  EXPECT_EQ(int16_t(Le16(bytes, shine->at + 12)), 32767);
  const Found* falloff = Find(all, 0xA052);
  EXPECT_EQ(int16_t(Le16(bytes, falloff->at + 12)), -40);
  EXPECT_NE(Find(all, 0xA240), nullptr);

  // Chunks of one layer that together pass 16-bit counts.
  for (int k = 0; k < 2; ++k) Add_Large_Chunk(l, 40000);
  std::string error;
  const std::string path = (dir / "big.3ds").string();
  // Each added chunk would fit by itself, as 40000 is below 65535. Together with the square's 4
  // vertices the layer has 80004, so the refusal has to come from the sum.
  EXPECT_NE(Vexa_Save(*core, path.c_str(), kOut3ds, &error), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
}

// Both forms refuse a mesh past 16-bit counts in a quiet run, naming the
// file, the layer, its counts and the limit.
TEST_F(TdsWriteTest, OversizedMeshRefusalsSayWhatAndWhere) {
  struct Case {
    int type;
    const char* name;
    const char* counts;  // the chunk's, or the whole layer's
  } cases[] = {{kOut3ds, "big.3ds", "70000 vertices"}, {kOut3dsAscii, "big.asc", "70004 vertices"}};
  // The binary form reports the added chunk by itself, 70000 vertices. The text form reports the
  // layer, where the square's 4 vertices bring the count to 70004.
  for (const Case& c : cases) {
    // A fresh read for each case drops the large chunk of the case before, which would otherwise
    // add to the layer's count.
    Read(File({Material("A"), Square("wall")}));
    Add_Large_Chunk(LayerNamed("wall"), 70000);
    core->quietMode = 1;
    std::string error;
    const std::string path = (dir / c.name).string();
    testing::internal::CaptureStderr();
    EXPECT_NE(Vexa_Save(*core, path.c_str(), c.type, &error), 0) << c.name;
    // What goes to stderr is caught and dropped; the checks below look at the error string that
    // the caller gets.
    testing::internal::GetCapturedStderr();
    for (const std::string& said : {path, std::string("Layer wall"), std::string(c.counts), std::string("65535")})
      EXPECT_NE(error.find(said), std::string::npos) << c.name << ": " << error;
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

TEST_F(TdsWriteTest, FurnitureConvertsAndReadsBack) {
  CORPUS_PATH_OR_SKIP(in, "public-samples/3ds/furniture_meshlab.3ds");
  const std::string out = (dir / "out.3ds").string();
  EXPECT_NE(Convert(in, out, kOut3ds).find("faces=2184"), std::string::npos);
  // The file just written is now the input, so an equal total shows that no faces were lost on the
  // way out or back.
  EXPECT_NE(Convert(out, "-", 0).find("faces=2184"), std::string::npos);
}
