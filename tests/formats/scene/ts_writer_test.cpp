/*
 * Saves small scenes in the text and binary Caligari forms, then checks the bytes, the chunk
 * headers and what comes back when the file is read. Apart from the corpus conversion, the tests
 * build a model from synthetic chunks through Read, some rearrange the layer tree by hand, and
 * Save returns the written file as a string. That string goes to TsWalk or TsTexelUse or is
 * searched directly. Round trips Clear the model before reading the file, so nothing left in
 * memory can satisfy the checks. Options live on the shared core and must be set before Save.
 */
#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/kit/output_settings.h"
#include "formats/scene/scene_settings.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "model/paged.h"
#include "support/corpus.h"
#include "ts_fixture.h"

using namespace ts_test;

namespace {

struct TsHeader {
  std::string type;
  int id, parent;
  bool operator==(const TsHeader& o) const { return type == o.type && id == o.id && parent == o.parent; }
};
std::ostream& operator<<(std::ostream& os, const TsHeader& h) {
  return os << h.type << " " << h.id << "/" << h.parent;
}

// Assembles four bytes, lowest first, whatever the byte order of the host. Going through uint8_t
// stops a byte such as 0x80 from sign-extending over the higher bits. There is no bounds check:
// the caller must ensure that at + 3 lies inside s.
int32_t TsLe32(const std::string& s, size_t at) {
  uint32_t u = 0;
  for (int k = 0; k < 4; ++k) u |= uint32_t(uint8_t(s[at + k])) << (8 * k);
  return int32_t(u);
}

// The chunk headers of a file, found by following each chunk's Size: a
// wrong Size loses the walk.
std::vector<TsHeader> TsWalk(const std::string& s, bool ascii) {
  std::vector<TsHeader> out;
  // Both forms open with a 32-byte header. Binary chunks start right after it, but the text walk
  // starts on the header's closing line feed, because each text step expects to stand on the line
  // feed before a chunk.
  size_t at = ascii ? 31 : 32;
  while (at < s.size()) {
    if (!ascii) {
      // A binary chunk header takes 20 bytes, with the type at 0, id at 8, parent at 12 and Size
      // at 16. Stopping when fewer remain keeps TsLe32 inside the string.
      if (at + 20 > s.size()) break;
      out.push_back({s.substr(at, 4), TsLe32(s, at + 8), TsLe32(s, at + 12)});
      at += 20 + size_t(TsLe32(s, at + 16));
      continue;
    }
    // A line feed, the header text, then Size bytes up to the next line feed.
    if (s[at] != '\n') break;
    const size_t end = s.find('\n', at + 1);
    std::istringstream line(s.substr(at + 1, end - at - 1));
    std::string type, version, word;
    int id = 0, parent = 0;
    long size = 0;
    // The labels Id, Parent and Size land in word and are dropped. Extraction skips padding, so
    // the type loses its trailing spaces and a right-aligned Size still parses.
    line >> type >> version >> word >> id >> word >> parent >> word >> size;
    out.push_back({type, id, parent});
    if (type == "END") break;
    // Size counts from the header's own line feed through the one closing the body. With end at
    // 100 and a body of "ab" plus its line feed, Size is 4 and the walk lands on 103, that last
    // line feed.
    at = end + size_t(size) - 1;
  }
  return out;
}

}  // namespace

class TsWriteTest : public TsTest {
protected:
  // Returns the file's exact bytes; binary mode matters because the walks count offsets. A failed
  // save is reported without ending the test, so callers check the size of the result before
  // indexing into it.
  std::string Save(int type, const char* name) {
    std::string error;
    const std::string path = (dir / name).string();
    EXPECT_EQ(Vexa_Save(*core, path.c_str(), type, &error), 0) << error;
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Layers A (A1, A2), B (B1), C in the tree.
  void Tree_Model() {
    // The meshes are all read with parent 0, so the hierarchy the writer sees comes from the tree
    // built below. They must be read first, since the nodes look their layers up by name.
    Read(Head(true) + BinMesh(TsSquare("A"), 1, 0) + BinMesh(TsSquare("A1"), 2, 0) + BinMesh(TsSquare("A2"), 3, 0) +
         BinMesh(TsSquare("B"), 4, 0) + BinMesh(TsSquare("B1"), 5, 0) + BinMesh(TsSquare("C"), 6, 0) + BinEnd());
    TLayerTree* t = core->Layers().LayersTree();
    t->Clear();
    auto add = [&](TLayerTreeNode* under, const char* name) {
      TLayerTreeNode* n = under ? t->AddChild(under, name) : t->Add(nullptr, name);
      n->data = LayerNamed(name);
      return n;
    };
    TLayerTreeNode* a = add(nullptr, "A");
    add(a, "A1"), add(a, "A2");
    add(add(nullptr, "B"), "B1");
    add(nullptr, "C");
  }
};

TEST_F(TsWriteTest, TreeGivesGroupsIdsAndParents) {
  // Ids run from 1 in file order, and a material's parent is the object just before it. Group 1
  // holds everything directly or through group 8, which keeps two of the six objects.
  const std::vector<TsHeader> expected = {
      {"Grou", 1, 0}, {"PolH", 2, 1}, {"Mat1", 3, 2},  {"PolH", 4, 1},  {"Mat1", 5, 4},
      {"PolH", 6, 1}, {"Mat1", 7, 6}, {"Grou", 8, 1},  {"PolH", 9, 8},  {"Mat1", 10, 9},
      {"PolH", 11, 8}, {"Mat1", 12, 11}, {"PolH", 13, 1}, {"Mat1", 14, 13}, {"END", 0, 0}};
  for (bool ascii : {false, true}) {
    Tree_Model();
    const std::string file = Save(ascii ? kOutTrueSpaceAscii : kOutTrueSpace, ascii ? "t.coa" : "t.cob");
    std::vector<TsHeader> got = TsWalk(file, ascii);
    // The binary tag is four bytes, "END " with a space, which text extraction drops. Renaming the
    // last header lets one table serve both forms.
    if (!ascii && !got.empty()) got.back().type = "END";
    EXPECT_EQ(got, expected) << ascii;
    if (ascii) {
      EXPECT_EQ(file.substr(0, 32), std::string("Caligari V00.01ALH") + std::string(13, ' ') + "\n");
      // The literal is exactly 40 bytes long, so this also checks that nothing follows the end
      // chunk.
      EXPECT_EQ(file.substr(file.size() - 40), "\nEND  V1.00 Id 0 Parent 0 Size        0\n");
      // No prompt could be shown: the top group takes the stand-in name.
      EXPECT_NE(file.find("\nName NoName\n"), std::string::npos);
    }
  }
  // A switched-off layer hides its children.
  Tree_Model();
  // Of six objects, A takes A1 and A2 with it although their own display flags are not touched,
  // which leaves B, B1 and C.
  LayerNamed("A")->display = 0;
  const std::vector<TsHeader> got = TsWalk(Save(kOutTrueSpace, "off.cob"), false);
  int objects = 0;
  for (const TsHeader& h : got) objects += h.type == "PolH";
  EXPECT_EQ(objects, 3);
}

TEST_F(TsWriteTest, SingleLayerIsOneObjectAndItsMaterial) {
  Read(Head(true) + BinMesh(TsSquare("Solo"), 7, 0) + BinEnd());
  std::vector<TsHeader> got = TsWalk(Save(kOutTrueSpace, "one.cob"), false);
  // The third header is the end chunk. With one layer there is no group, so the object itself
  // takes id 1 and parent 0.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], (TsHeader{"PolH", 1, 0}));
  EXPECT_EQ(got[1], (TsHeader{"Mat1", 2, 1}));
}

// The plain y axis was written (0, 1, -0): "-0.000000" in text, 00 00 00 80
// in binary.
TEST_F(TsWriteTest, PlainYAxisHasNoNegativeZero) {
  Read(Head(true) + BinMesh(TsSquare("Solo"), 7, 0) + BinEnd());
  const std::string text = Save(kOutTrueSpaceAscii, "axes.coa");
  EXPECT_NE(text.find("\ny axis 0.000000 1.000000 0.000000\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("axis 0.000000 1.000000 -0"), std::string::npos) << text;
  const std::string bytes = Save(kOutTrueSpace, "axes.cob");
  const size_t mesh = bytes.find("PolH");
  ASSERT_NE(mesh, std::string::npos);
  // After the chunk header, the name (number, length, letters) and the centre.
  const size_t axes = mesh + 20 + 4 + size_t(uint8_t(bytes[mesh + 22])) + 12;
  ASSERT_LE(axes + 36, bytes.size());
  const float want[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // Bit patterns are compared because -0.0f == 0.0f holds for floats, so a plain comparison would
  // accept the sign bit this test looks for.
  for (int k = 0; k < 9; ++k) EXPECT_EQ(uint32_t(TsLe32(bytes, axes + 4 * size_t(k))), std::bit_cast<uint32_t>(want[k])) << k;
}

// Writing and reading back keeps faces, materials, textures and coordinates.
TEST_F(TsWriteTest, RoundTripsKeepTheModel) {
  TsMat red;
  red.rgb[1] = red.rgb[2] = 0;
  red.alpha = 0.5f;
  red.texture = "wood.png";
  TsMat blue;
  blue.number = 1, blue.rgb[0] = 0;
  // The two material numbers make the square come back as two layers, "box" with the red material
  // and "box-1" with the blue one. The lift of 3 along z shows below whether the position
  // survives.
  TsMesh box = TsSquare("Box", 0, 1);
  box.move[2] = 3;
  for (bool ascii : {false, true}) {
    Read(Head(true) + BinMesh(box, 1, 0) + BinMat(red, 2, 1) + BinMat(blue, 3, 1) + BinGroup("G", 4, 0) +
         BinMesh(TsSquare("Other"), 5, 4) + BinEnd());
    const auto before = Layers();
    Save(ascii ? kOutTrueSpaceAscii : kOutTrueSpace, ascii ? "r.coa" : "r.cob");
    Read(std::string(), "unused.cob");
    Clear();
    rwts->Read_TS_File((dir / (ascii ? "r.coa" : "r.cob")).string().c_str());
    // Names come back in lower case; the layers in the order the file lists them.
    auto summary = [](std::vector<LayerSummary> all) {
      // Lower case and sorting remove the two differences the round trip is allowed to make;
      // whatever else LayerSummary compares must match.
      for (LayerSummary& s : all)
        for (char& ch : s.name) ch = char(std::tolower(ch));
      std::sort(all.begin(), all.end(), [](const LayerSummary& a, const LayerSummary& b) { return a.name < b.name; });
      return all;
    };
    EXPECT_EQ(summary(Layers()), summary(before)) << ascii;
    // Names are written in lower case.
    tag_DXF_LAYER* l = LayerNamed("box");
    ASSERT_NE(l, nullptr) << ascii;
    EXPECT_FLOAT_EQ(l->origLD.diffuseRGB[1], 0.0f);
    EXPECT_FLOAT_EQ(l->origLD.transparency1, 0.5f);
    EXPECT_STREQ(l->origLD.textureName, "wood");
    ASSERT_NE(LayerNamed("box-1"), nullptr);
    EXPECT_FLOAT_EQ(LayerNamed("box-1")->origLD.diffuseRGB[0], 0.0f);
    tag_DXF_DATA* c = ChunkOf(l);
    tag_CONNECT* f = Get_Connect(c->faces, 0);
    EXPECT_EQ(f->uvFlag, 1);
    const tag_FACE_EXTRA& x = Face_Extra(c->faces, 0);
    // The square's texture coordinates equal its x and y, and the box is moved along z alone, so
    // the vertex position itself serves as the expected value.
    for (int k = 0; k < 3; ++k) {
      tag_FVECTOR* p = Get_Vertex(c->vertexs, f->verts[k]);
      EXPECT_DOUBLE_EQ(p->z, 3.0);
      EXPECT_NEAR(x.uv[k][0], p->x, 1e-6);
      EXPECT_NEAR(x.uv[k][1], p->y, 1e-6);
    }
  }
}

// Per object of a text file: its texture vertex count and the largest
// texture index its faces name.
std::vector<std::pair<long, long>> TsTexelUse(const std::string& file) {
  std::vector<std::pair<long, long>> out;
  for (size_t at = file.find("\nTexture Vertices "); at != std::string::npos;
       at = file.find("\nTexture Vertices ", at + 1)) {
    // Stays -1 when no index is found, which is still below any count.
    long largest = -1;
    // With no material chunk after this object, find gives npos, the largest size_t, and min falls
    // back to the end of the file.
    const size_t end = std::min(file.find("\nMat1 ", at), file.size());
    // In a pair such as <3,5> the comma follows a digit and the nearest bracket to its left is the
    // opening one, so the 5 counts as a texture index. Commas elsewhere are passed over.
    for (size_t c = file.find(',', at); c < end; c = file.find(',', c + 1))
      if (file[c - 1] >= '0' && file[c - 1] <= '9' && file.rfind('<', c) > file.rfind('>', c))
        largest = std::max(largest, std::atol(file.c_str() + c + 1));
    out.emplace_back(std::atol(file.c_str() + at + 18), largest);
  }
  return out;
}

// Untextured faces once named texture vertices that the file did not hold,
// and other readers dropped the whole mesh.
TEST_F(TsWriteTest, TsFacesWithoutUVNameTextureVerticesThatExist) {
  TsMat wood;
  wood.texture = "wood.png";
  TsMesh bare = TsSquare("Bare");
  bare.uv.clear();
  Read(Head(true) + BinMesh(TsSquare("Wood"), 1, 0) + BinMat(wood, 2, 1) + BinMesh(bare, 3, 0) + BinEnd());
  // With uvOut at 0 even the textured layer is written without its coordinates, yet its faces
  // still name an index, so at least one texture vertex must exist in both passes.
  for (int uv : {1, 0}) {
    core->set.out.uvOut = uv;
    const auto use = TsTexelUse(Save(kOutTrueSpaceAscii, "mixed.coa"));
    ASSERT_EQ(use.size(), 2u) << uv;
    for (const auto& [count, largest] : use) {
      EXPECT_GE(count, 1) << uv;
      EXPECT_LT(largest, count) << uv;
    }
    // The binary form writes the same indexes; read back, the bare layer
    // stays without texture coordinates and the textured one keeps them.
    Save(kOutTrueSpace, "mixed.cob");
    Clear();
    rwts->Read_TS_File((dir / "mixed.cob").string().c_str());
    ASSERT_NE(LayerNamed("bare"), nullptr);
    EXPECT_EQ(Get_Connect(ChunkOf(LayerNamed("bare"))->faces, 0)->uvFlag, 0) << uv;
    EXPECT_EQ(Get_Connect(ChunkOf(LayerNamed("wood"))->faces, 0)->uvFlag, uv) << uv;
    Clear();
    // The model in memory came from mixed.cob and may have lost its coordinates, so the source
    // model is rebuilt for the next pass.
    Read(Head(true) + BinMesh(TsSquare("Wood"), 1, 0) + BinMat(wood, 2, 1) + BinMesh(bare, 3, 0) + BinEnd());
  }
  core->set.out.uvOut = 1;
}

TEST_F(TsWriteTest, OneObjectModeWritesOneObjectOfSeveralMaterials) {
  TsMesh b = TsSquare("B");
  b.move[0] = 2;
  Read(Head(true) + BinMesh(TsSquare("A"), 1, 0) + BinMesh(b, 2, 0) + BinEnd());
  // A colour of its own gives B a second material, which must appear as a second Mat1 under the
  // one object.
  LayerNamed("B")->origLD.diffuseRGB[0] = 0;
  Mesh_OneObject(*core) = 1;
  const std::vector<TsHeader> got = TsWalk(Save(kOutTrueSpace, "merged.cob"), false);
  // Switched off before the first ASSERT, so a failure there cannot leave the mode on.
  Mesh_OneObject(*core) = 0;
  ASSERT_EQ(got.size(), 4u) << ::testing::PrintToString(got);
  EXPECT_EQ(got[0], (TsHeader{"PolH", 1, 0}));
  EXPECT_EQ(got[1], (TsHeader{"Mat1", 2, 1}));
  EXPECT_EQ(got[2], (TsHeader{"Mat1", 3, 1}));
  Clear();
  rwts->Read_TS_File((dir / "merged.cob").string().c_str());
  std::vector<std::string> names;
  for (const LayerSummary& s : Layers()) names.push_back(s.name);
  // Reading splits the single object by material again, and the layers take their names from the
  // merged object. Two squares of two triangles give the total of 4.
  EXPECT_EQ(names, (std::vector<std::string>{"merged", "merged-1"}));
  EXPECT_EQ(FaceTotal(), 4);
}

TEST_F(TsWriteTest, CorpusConvertsToAsciiAndKeepsTotals) {
  CORPUS_PATH_OR_SKIP(in, "assimp-test-models/COB/molecule.cob");
  // This call has to come first: it writes the out.coa that the second one reads. The strings
  // returned for the original and for its text copy must then be equal.
  const std::string read = Convert(in, (dir / "out.coa").string(), kOutTrueSpaceAscii);
  EXPECT_EQ(Convert((dir / "out.coa").string(), "-", 0), read);
}

class TsAvatarTest : public TsWriteTest {
protected:
  // Pelvis (joint 1) holding Back (joint 2) and Tail (no joint), raised off the ground.
  void Avatar_Model() {
    TsMesh pelvis = TsSquare("Pelvis"), back = TsSquare("Back"), tail = TsSquare("Tail");
    pelvis.move[2] = 2, back.move[1] = 5, tail.move[0] = -3;
    for (TsMesh* m : {&pelvis, &back, &tail}) m->points[2][2] = 1;  // boxes with depth
    Read(Head(true) + BinMesh(pelvis, 1, 0) + BinMesh(back, 2, 0) + BinMesh(tail, 3, 0) + BinEnd());
    TLayerTree* t = core->Layers().LayersTree();
    t->Clear();
    TLayerTreeNode* p = t->Add(nullptr, "Pelvis");
    p->data = LayerNamed("Pelvis");
    t->AddChild(p, "Back")->data = LayerNamed("Back");
    t->AddChild(p, "Tail")->data = LayerNamed("Tail");
    LayerNamed("Pelvis")->origLD.avTag = 1;
    LayerNamed("Back")->origLD.avTag = 2;
    // The pivot lies inside Back's own box, which spans 0 to 1, 5 to 6 and 0 to 1.
    const double pivot[3] = {0.5, 5.5, 1};
    std::copy(pivot, pivot + 3, LayerNamed("Back")->position);
    core->set.out.avatarOut = 1;
    core->set.scene.forAW = 0;
  }
  // Rounding to four decimals absorbs the small errors of writing and transforming, and sorting
  // makes the result independent of chunk and vertex order, so two models can be compared with ==.
  std::vector<std::vector<double>> Points() {
    std::vector<std::vector<double>> out;
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next)
      for (int i = 0; i < c->vertexCount; ++i) {
        const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
        out.push_back({std::round(p->x * 1e4) / 1e4, std::round(p->y * 1e4) / 1e4, std::round(p->z * 1e4) / 1e4});
      }
    std::sort(out.begin(), out.end());
    return out;
  }
  // Runs even when an ASSERT has ended the test early, and resets the settings while the base
  // class still holds the core.
  void TearDown() override {
    core->set.out.avatarOut = 0, core->set.scene.forAW = 0, core->set.out.saveAsBoundingBoxes = 0;
    TsWriteTest::TearDown();
  }
};

// Each leaf joint gets a group; for Active Worlds a hidden marker beside it
// whose mark shares the id of the marker's material.
TEST_F(TsAvatarTest, ActiveWorldsAvatarGivesJointGroupsAndHiddenMarkers) {
  Avatar_Model();
  core->set.scene.forAW = 1;
  const auto before = Points();
  const std::string file = Save(kOutTrueSpace, "aw.cob");
  // The Hidn chunk repeats id 8 of the material before it, and the next object takes 10, so 9
  // stays unused. Group 4 holds the joint's object and its marker side by side.
  const std::vector<TsHeader> expected = {
      {"Grou", 1, 0}, {"PolH", 2, 1}, {"Mat1", 3, 2}, {"Grou", 4, 1}, {"PolH", 5, 4}, {"Mat1", 6, 5},
      {"PolH", 7, 4}, {"Mat1", 8, 7}, {"Hidn", 8, 7}, {"PolH", 10, 1}, {"Mat1", 11, 10}, {"END ", 0, 0}};
  EXPECT_EQ(TsWalk(file, false), expected);
  for (const char* name : {"aw_avatar", "aw_pelvis", "aw_back", "hidden", "tail"})
    EXPECT_NE(file.find(name), std::string::npos) << name;
  EXPECT_EQ(core->set.out.avatarOut, 1);  // put back after the write

  // Read back: upright again, markers left out, joints tagged and named.
  Clear();
  rwts->Read_TS_File((dir / "aw.cob").string().c_str());
  EXPECT_EQ(Points(), before);
  std::vector<std::string> names;
  for (const LayerSummary& s : Layers()) names.push_back(s.name);
  std::sort(names.begin(), names.end());
  // Back was written as aw_back and returns under the joint's name, Torso, while Tail, which has
  // no joint, keeps its own.
  EXPECT_EQ(names, (std::vector<std::string>{"Pelvis", "Tail", "Torso"}));
  EXPECT_EQ(LayerNamed("Torso")->origLD.avTag, 2);
}

TEST_F(TsAvatarTest, OrdinaryFileUnlessEveryConditionHolds) {
  struct Case {
    const char* what;
    int type, pelvisTag;
    bool expectAvatar;
  } const cases[] = {{"binary", kOutTrueSpace, 1, true},
                     {"ascii", kOutTrueSpaceAscii, 1, false},
                     {"no pelvis", kOutTrueSpace, 3, false}};
  for (const Case& k : cases) {
    Avatar_Model();
    // Avatar_Model has just set the tag to 1, so the override must follow it. With 3 no layer
    // carries the pelvis tag, and the file falls back to the ordinary form.
    LayerNamed("Pelvis")->origLD.avTag = int16_t(k.pelvisTag);
    const std::string file = Save(k.type, k.type == kOutTrueSpace ? "a.cob" : "a.coa");
    // Plain avatars keep the layer names and top group "avatar"; no markers.
    EXPECT_EQ(file.find("avatar") != std::string::npos, k.expectAvatar) << k.what;
    EXPECT_EQ(file.find("hidden"), std::string::npos) << k.what;
    int groups = 0;
    for (const TsHeader& h : TsWalk(file, k.type != kOutTrueSpace)) groups += h.type == "Grou";
    // An avatar has the top group and one for the leaf joint Back; the ordinary form needs just
    // one group for the three layers.
    EXPECT_EQ(groups, k.expectAvatar ? 2 : 1) << k.what;
  }
}

// Saved as bounding boxes, each chunk is its box: 8 corners and 12 triangles.
TEST_F(TsAvatarTest, BoundingBoxesReplaceEveryChunk) {
  Avatar_Model();
  core->set.out.saveAsBoundingBoxes = 1;
  Save(kOutTrueSpace, "boxes.cob");
  EXPECT_EQ(core->Io().dummyLimbVertexs, nullptr);  // freed after the write
  Clear();
  rwts->Read_TS_File((dir / "boxes.cob").string().c_str());
  ASSERT_EQ(Layers().size(), 3u);
  for (const LayerSummary& s : Layers()) {
    EXPECT_EQ(s.vertices, 8) << s.name;
    EXPECT_EQ(s.faces, 12) << s.name;
  }
  // Each chunk's box, corners as read: Pelvis raised by 2, Back moved 5 along y, Tail -3 along x.
  std::vector<std::vector<double>> boxes;
  for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next) {
    // Three minima, then three maxima, started far outside the model so that the first vertex
    // replaces them all.
    std::vector<double> box = {1e9, 1e9, 1e9, -1e9, -1e9, -1e9};
    for (int i = 0; i < c->vertexCount; ++i) {
      const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      const double q[3] = {p->x, p->y, p->z};
      for (int k = 0; k < 3; ++k) box[size_t(k)] = std::min(box[size_t(k)], q[k]), box[size_t(k + 3)] = std::max(box[size_t(k + 3)], q[k]);
    }
    boxes.push_back(box);
  }
  std::sort(boxes.begin(), boxes.end());
  // Whole-number corners survive the trip exactly, so doubles are compared with ==. The order is
  // by lowest x, then y, which puts Tail first, then Pelvis, then Back.
  EXPECT_EQ(boxes, (std::vector<std::vector<double>>{{-3, 0, 0, -2, 1, 1}, {0, 0, 2, 1, 1, 3}, {0, 5, 0, 1, 6, 1}}));
}
