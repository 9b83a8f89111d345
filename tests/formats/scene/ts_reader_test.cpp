/*
 * Builds small trueSpace files in memory with the writers of ts_fixture.h, reads them through
 * TsTest::Read and checks the layers, corners, materials, tree and messages that come out. Many
 * tests run the binary and the ASCII form of one scene against a single expectation, so the two
 * reading paths have to agree. Others change counts, indices or sizes at computed byte positions,
 * which ties them to the exact layout the writers produce. The remaining ones convert sample files
 * from the corpus and compare the totals. Options set on core last until the test ends, so their
 * order relative to Read matters.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/kit/output_settings.h"
#include "formats/scene/scene_settings.h"
#include "layers/layertree.h"
#include "model/paged.h"
#include "support/corpus.h"
#include "ts_fixture.h"

using namespace ts_test;

namespace {

// The same scene in both forms: one textured square moved by (5, 0, 0).
std::string Scene(bool binary, const TsMat& mat, const TsMesh& mesh) {
  // The material's parent is 1, the id of the mesh, and that is what attaches it; its own id of 2
  // only has to differ.
  return binary ? Head(true) + BinMesh(mesh, 1, 0) + BinMat(mat, 2, 1) + BinEnd()
                : Head(false) + AscMesh(mesh, 1, 0) + AscMat(mat, 2, 1) + AscEnd();
}

}  // namespace

TEST_F(TsTest, BothFormsGiveTheSameLayerMaterialAndCorners) {
  TsMat red;
  red.rgb[1] = red.rgb[2] = 0;
  // Alpha is opacity while the layer stores transparency, so 0.75 has to come back as 1 - 0.75 =
  // 0.25.
  red.alpha = 0.75f;
  red.texture = "maps/wood.png";
  TsMesh square = TsSquare("box");
  square.move[0] = 5;
  for (bool binary : {true, false}) {
    Read(Scene(binary, red, square));
    // The numbers after the 1 are vertices, edges and faces: four corners, four sides plus the
    // diagonal, and two triangles.
    ASSERT_EQ(Layers(), (std::vector<LayerSummary>{{"box", 1, 4, 5, 2}})) << binary;
    tag_DXF_LAYER* l = LayerNamed("box");
    EXPECT_FLOAT_EQ(l->origLD.diffuseRGB[0], 1.0f);
    EXPECT_FLOAT_EQ(l->origLD.diffuseRGB[1], 0.0f);
    EXPECT_FLOAT_EQ(l->origLD.transparency1, 0.25f);
    // Both the folder and the extension of "maps/wood.png" are gone from the layer's texture name.
    EXPECT_STREQ(l->origLD.textureName, "wood");
    tag_DXF_DATA* c = ChunkOf(l);
    double minX = 1e9;
    for (int i = 0; i < c->vertexCount; ++i) minX = std::min(minX, Get_Vertex(c->vertexs, i)->x);
    EXPECT_DOUBLE_EQ(minX, 5.0);  // the transform moved every vertex
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* f = Get_Connect(c->faces, i);
      EXPECT_EQ(f->uvFlag, 1);
      const tag_FACE_EXTRA& x = Face_Extra(c->faces, i);
      for (int k = 0; k < 3; ++k) {
        tag_FVECTOR* p = Get_Vertex(c->vertexs, f->verts[k]);
        // The 5 is taken off again because the transform moves the vertices but not the texture
        // coordinates. Comparing through the position keeps the check independent of the order in
        // which the weld leaves the vertices.
        EXPECT_FLOAT_EQ(x.uv[k][0], float(p->x - 5));  // u follows x on this square
        EXPECT_FLOAT_EQ(x.uv[k][1], float(p->y));
      }
    }
  }
}

TEST_F(TsTest, SignatureDecidesTheForm) {
  // The same binary body follows every header, so a difference in the result can come only from
  // the 32 header bytes.
  const std::string body = BinMesh(TsSquare("sq"), 1, 0) + BinEnd();
  struct Case {
    const char* what;
    std::string head;
    int layers;
  } cases[] = {
      {"upper case binary", "Caligari V00.01BLH             \n", 1},
      {"lower case binary", "caligari v00.01blh             \n", 1},
      {"HL byte order", "Caligari V00.01BHL             \n", 0},
      {"another version", "Caligari V00.02BLH             \n", 0},
      {"ASCII header over binary data reads nothing", "Caligari V00.01ALH             \n", 0},
  };
  for (const Case& k : cases) {
    Read(k.head + body);
    EXPECT_EQ(int(Layers().size()), k.layers) << k.what;
  }
}

// Names, material layers and the merge, in both forms.
TEST_F(TsTest, MaterialsMakeLayersNamedAfterTheMesh) {
  // TsSquare supplies faces with materials 0 and 1, and the two pushed below add 0 and 2. Material
  // 0 therefore comes up twice but must still give one layer.
  TsMesh cube = TsSquare("Cube", 0, 1);
  cube.faces.push_back({{{0, 0}, {1, 1}, {3, 3}}, 0});
  cube.faces.push_back({{{1, 1}, {2, 2}, {3, 3}}, 2});
  TsMat m0, m1, m2;
  m1.number = 1, m1.rgb[0] = 0;
  m2.number = 2, m2.rgb[1] = 0;
  // Equal to m0 in everything except the number, which the merge has to ignore for the two faces
  // to share one layer.
  TsMat same = m0;
  same.number = 1;
  TsMesh numbered = TsSquare("Cube");
  // The name's number is appended with three digits, so 2 gives "Cube_002". The dash in "Cube-1"
  // is kept for layers split off by material.
  numbered.number = 2;
  TsMesh nameless = TsSquare("");
  struct Case {
    const char* what;
    bool binary;
    std::string file;
    std::vector<std::string> layers;
  } cases[] = {
      {"materials 0, 1, 0, 2", true,
       Head(true) + BinMesh(cube, 1, 0) + BinMat(m0, 2, 1) + BinMat(m1, 3, 1) + BinMat(m2, 4, 1) + BinEnd(),
       {"Cube", "Cube-1", "Cube-2"}},
      {"ASCII materials 0, 1, 0, 2", false,
       Head(false) + AscMesh(cube, 1, 0) + AscMat(m0, 2, 1) + AscMat(m1, 3, 1) + AscMat(m2, 4, 1) + AscEnd(),
       {"Cube", "Cube-1", "Cube-2"}},
      {"equal but for the number: merged", true,
       Head(true) + BinMesh(TsSquare("Cube", 0, 1), 1, 0) + BinMat(m0, 2, 1) + BinMat(same, 3, 1) + BinEnd(),
       {"Cube"}},
      {"name number", true, Head(true) + BinMesh(numbered, 1, 0) + BinEnd(), {"Cube_002"}},
      {"ASCII name number", false, Head(false) + AscMesh(numbered, 1, 0) + AscEnd(), {"Cube_002"}},
      {"no name", true, Head(true) + BinMesh(nameless, 1, 0) + BinEnd(), {"Object"}},
      {"Mat1 V0.08 has four more bytes", true,
       Head(true) + BinMesh(TsSquare("Cube", 0, 1), 1, 0) + BinMat(m0, 2, 1, 8) + BinMat(m1, 3, 1, 8) + BinEnd(),
       {"Cube", "Cube-1"}},
  };
  for (const Case& k : cases) {
    Read(k.file);
    std::vector<std::string> names;
    for (const LayerSummary& s : Layers()) names.push_back(s.name);
    EXPECT_EQ(names, k.layers) << k.what;
    // Only the cases built on the four-face cube give three layers; the others use a two-face
    // square. The total shows that splitting by material loses no face.
    EXPECT_EQ(FaceTotal(), k.layers.size() == 3 ? 4 : 2) << k.what;
  }
  // Merging off keeps the two records apart.
  core->set.scene.mergeTsInMaterials = 0;
  Read(Head(true) + BinMesh(TsSquare("Cube", 0, 1), 1, 0) + BinMat(m0, 2, 1) + BinMat(same, 3, 1) + BinEnd());
  EXPECT_EQ(Layers().size(), 2u);
  // Cube-1 takes material 1's colour.
  core->set.scene.mergeTsInMaterials = 1;
  Read(Head(true) + BinMesh(TsSquare("Cube", 0, 1), 1, 0) + BinMat(m0, 2, 1) + BinMat(m1, 3, 1) + BinEnd());
  EXPECT_FLOAT_EQ(LayerNamed("Cube-1")->origLD.diffuseRGB[0], 0.0f);
  EXPECT_FLOAT_EQ(LayerNamed("Cube")->origLD.diffuseRGB[0], 1.0f);
}

// trueSpace itself writes V0.08 materials whose texture record follows the
// eight floats at once (Size 67 = 37 + 30): a fixed four-byte skip lost it.
TEST_F(TsTest, Mat1V008TextureRightAfterTheFloatsIsKept) {
  TsMat skin, axe;
  skin.texture = "dwarf.jpg";
  axe.number = 1, axe.rgb[0] = 0, axe.texture = "axe.jpg";
  // The version is the same in both rounds, so the reader cannot tell from it whether the four
  // bytes are there and has to look at the data.
  for (bool fourMore : {false, true}) {
    const std::string mat = BinMat(skin, 2, 1, 8, fourMore);
    // 20 bytes of header, 37 of fixed fields, and a texture record of 21 plus the 9 characters of
    // "dwarf.jpg".
    EXPECT_EQ(mat.size(), 20u + 37 + 30 + (fourMore ? 4 : 0));
    Read(Head(true) + BinMesh(TsSquare("Dwarf", 0, 1), 1, 0) + mat + BinMat(axe, 3, 1, 8, fourMore) + BinEnd());
    // These two must be ASSERTs, since the lines below dereference the layers.
    ASSERT_NE(LayerNamed("Dwarf"), nullptr) << fourMore;
    ASSERT_NE(LayerNamed("Dwarf-1"), nullptr) << fourMore;
    EXPECT_STREQ(LayerNamed("Dwarf")->origLD.textureName, "dwarf") << fourMore;
    EXPECT_STREQ(LayerNamed("Dwarf-1")->origLD.textureName, "axe") << fourMore;
    EXPECT_FLOAT_EQ(LayerNamed("Dwarf-1")->origLD.diffuseRGB[0], 0.0f) << fourMore;
  }
}

TEST_F(TsTest, FaceWithoutMaterialIndexKeepsItsCorners) {
  TsMesh m = TsSquare("flagged");
  m.faces[1].flags = 8;  // no material index follows the corner count
  for (bool binary : {true, false}) {
    // A binary reader that expected an index here would take two bytes of the first corner for it
    // and shift the rest of the face. The ASCII form always has "mat", so it serves as the
    // reference.
    Read(binary ? Head(true) + BinMesh(m, 1, 0) + BinMat(TsMat(), 2, 1) + BinEnd()
                : Head(false) + AscMesh(m, 1, 0) + AscMat(TsMat(), 2, 1) + AscEnd());
    EXPECT_EQ(Layers(), (std::vector<LayerSummary>{{"flagged", 1, 4, 5, 2}})) << binary;
  }
}

// Text lines longer than most and with many words are split like short ones.
TEST_F(TsTest, LongFaceLineReadsLikeTheBinaryForm) {
  // One polygon of 40 corners becomes 38 triangles. The edges are 40 around the rim and 37
  // diagonals, which gives the expected 77.
  TsMesh m;
  m.name = "disc";
  TsFace fan;
  for (int k = 0; k < 40; ++k) {
    const float a = float(k) * 6.2831853f / 40;
    m.points.push_back({std::cos(a), std::sin(a), 0});
    m.uv.push_back({0, 0});
    // In text these corners fill a single line: ten of 6 characters and thirty of 8, so 300
    // characters in 40 words.
    fan.corners.emplace_back(k, k);
  }
  m.faces = {fan};
  for (bool binary : {true, false}) {
    Read(binary ? Head(true) + BinMesh(m, 1, 0) + BinMat(TsMat(), 2, 1) + BinEnd()
                : Head(false) + AscMesh(m, 1, 0) + AscMat(TsMat(), 2, 1) + AscEnd());
    EXPECT_EQ(Layers(), (std::vector<LayerSummary>{{"disc", 1, 40, 77, 38}})) << binary;
  }
}

TEST_F(TsTest, TextureOffsetAndRepeatsAreBaked) {
  TsMat t;
  t.texture = "skin.png";
  // Opposite signs in the offsets and different repeats make a swapped axis or a wrong sign show
  // up in the result.
  t.offset[0] = 0.25f, t.offset[1] = -0.25f;
  t.repeats[0] = 2, t.repeats[1] = 3;
  TsMesh m;
  m.name = "tri";
  m.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  m.uv = {{0.5f, 0.5f}};
  m.faces = {{{{0, 0}, {1, 0}, {2, 0}}, 0}};
  Read(Head(true) + BinMesh(m, 1, 0) + BinMat(t, 2, 1) + BinEnd());
  tag_DXF_LAYER* l = LayerNamed("tri");
  ASSERT_NE(l, nullptr);
  const tag_FACE_EXTRA& x = Face_Extra(ChunkOf(l)->faces, 0);
  // Starting from 0.5 in both directions, the expected values equal 0.5 * 2 + 0.75 for u and 0.5 *
  // 3 + 0.75 for v.
  EXPECT_FLOAT_EQ(x.uv[0][0], 1.75f);
  EXPECT_FLOAT_EQ(x.uv[0][1], 2.25f);
  // The layer must keep a neutral 0 and 1 instead of the file's 0.25 and 2, because the corners
  // already contain the mapping and it would otherwise count twice.
  EXPECT_FLOAT_EQ(l->origLD.tsValues[0], 0.0f);
  EXPECT_FLOAT_EQ(l->origLD.tsValues[2], 1.0f);
}

// Groups get no layer of their own once they have a mesh: the first mesh takes the group's place
// and the rest hang under it. A group with only subgroups vanishes, and an empty one appears under
// its chunk id, "ID_10", not under its name.
TEST_F(TsTest, GroupsBecomeTheLayerHierarchy) {
  struct Case {
    const char* what;
    std::string binary, ascii;
    std::string tree;
  } cases[] = {
      {"a group of two meshes: the second under the first",
       BinGroup("G1", 10, 0) + BinMesh(TsSquare("A"), 1, 10) + BinMesh(TsSquare("B"), 2, 10),
       AscGroup("G1", 10, 0) + AscMesh(TsSquare("A"), 1, 10) + AscMesh(TsSquare("B"), 2, 10), "A(B) "},
      {"nested groups dissolve to siblings",
       BinGroup("G0", 10, 0) + BinGroup("G1", 11, 10) + BinMesh(TsSquare("A"), 1, 11) + BinGroup("G2", 12, 10) +
           BinMesh(TsSquare("C"), 2, 12),
       AscGroup("G0", 10, 0) + AscGroup("G1", 11, 10) + AscMesh(TsSquare("A"), 1, 11) + AscGroup("G2", 12, 10) +
           AscMesh(TsSquare("C"), 2, 12),
       "A C "},
      {"a subgroup's mesh hangs under the group's mesh",
       BinGroup("G", 10, 0) + BinMesh(TsSquare("M"), 1, 10) + BinGroup("S", 11, 10) + BinMesh(TsSquare("A"), 2, 11),
       AscGroup("G", 10, 0) + AscMesh(TsSquare("M"), 1, 10) + AscGroup("S", 11, 10) + AscMesh(TsSquare("A"), 2, 11),
       "M(A) "},
      {"a group without meshes stays as a node", BinGroup("E", 10, 0) + BinMesh(TsSquare("A"), 1, 0),
       AscGroup("E", 10, 0) + AscMesh(TsSquare("A"), 1, 0), "ID_10 A "},
  };
  for (const Case& k : cases) {
    Read(Head(true) + k.binary + BinEnd());
    EXPECT_EQ(Tree(), k.tree) << k.what;
    Read(Head(false) + k.ascii + AscEnd());
    EXPECT_EQ(Tree(), k.tree) << "ASCII: " << k.what;
  }
  Read(Head(true) + cases[0].binary + BinEnd());
  // The tree's text is not enough here; the layer records must carry the same parent link.
  EXPECT_EQ(LayerNamed("B")->parent, LayerNamed("A"));
}

TEST_F(TsTest, AvatarJointsAreTaggedAndStoodUp) {
  // The avatar group's axes: y along -z, z along y.
  std::string g = NameBytes("aw_my_avatar", 0);
  // Written by hand because Axes gives only an identity. The order is the same: the centre, then
  // x, y and z.
  const float axes[12] = {0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 1, 0};
  for (float f : axes) TF(g, f);
  const float zero[3] = {0, 0, 0};
  g += Transform(zero);
  TsMesh pelvis;
  pelvis.name = "AW_PELVIS";
  pelvis.points = {{1, 2, 3}, {2, 2, 3}, {1, 3, 3}};
  pelvis.faces = {{{{0, 0}, {1, 0}, {2, 0}}, 0}};
  const std::string file = Head(true) + TB("Grou", 0, 1, 10, 0, g) + BinMesh(pelvis, 1, 10) + BinEnd();
  Read(file);
  tag_DXF_LAYER* l = LayerNamed("Pelvis");
  ASSERT_NE(l, nullptr);
  // Tag and name are separate results: the tag must be set in both naming modes, while "Pelvis"
  // replaces the file's name only when jointNamesMode is 1.
  EXPECT_EQ(l->origLD.avTag, 1);
  tag_FVECTOR* p = Get_Vertex(ChunkOf(l)->vertexs, 0);
  // Each result is the vertex measured along one of the group's axes. For (1, 2, 3), x gives 1, y
  // along (0, 0, -1) gives -3 and z along (0, 1, 0) gives 2.
  EXPECT_EQ((std::vector<double>{p->x, p->y, p->z}), (std::vector<double>{1, -3, 2}));
  // The option is consulted during the read, so the file has to be read again for the change to
  // show.
  core->set.out.jointNamesMode = 0;
  Read(file);
  ASSERT_NE(LayerNamed("AW_PELVIS"), nullptr);
  EXPECT_EQ(LayerNamed("AW_PELVIS")->origLD.avTag, 1);
}

// Hostile files get a message and never a crash.
TEST_F(TsTest, HostileMeshesAreRefusedCleanly) {
  TsMesh far = TsSquare("far");
  // The square has vertices 0 to 3, so only its second face becomes unusable; the first has to
  // survive.
  far.faces[1].corners[2].first = 1000;
  TsMesh farUv = TsSquare("faruv");
  // A bad texture index costs the face its mapping but not its geometry, so both faces are
  // expected to remain.
  farUv.faces[0].corners[0].second = 1000;
  std::string longName = NameBytes(std::string(32767, 'n'), 0) + Axes(far.centre) + Transform(far.move);
  TU32(longName, 0);
  std::string hugeCount = NameBytes("huge", 0) + Axes(far.centre) + Transform(far.move);
  // The chunk ends right after this count, so a reader that reserved or looped by it would go far
  // beyond the data.
  TU32(hugeCount, 0x7fffffff);
  std::string negative = NameBytes("neg", 0) + Axes(far.centre) + Transform(far.move);
  TU32(negative, 3);
  // The comparison yields 1 for k = 3 and k = 7, which makes the points (0, 0, 0), (1, 0, 0) and
  // (0, 1, 0).
  for (int k = 0; k < 9; ++k) TF(negative, float(k == 3 || k == 7));
  // No texture vertices, then two announced faces: the first is complete, the second stops at its
  // corner count.
  TU32(negative, 0), TU32(negative, 2);
  TU8(negative, 0), TU16(negative, 3), TU16(negative, 0);
  for (int k = 0; k < 3; ++k) TU32(negative, k), TU32(negative, 0);
  // Read as a signed 16-bit number, 0xFFFF is -1. The face before it has to stay.
  TU8(negative, 0), TU16(negative, 0xFFFF);
  // The square's face count, then its texture vertex count, raised past the chunk.
  std::string manyFaces = BinMesh(TsSquare("faces"), 1, 0), manyUv = BinMesh(TsSquare("uv"), 1, 0);
  // Both are distances from the end of the chunk. Two triangles of 29 bytes and the count itself
  // make 62; four texture vertices of 8 bytes and their count bring it to 98.
  const size_t faceCountBack = 2 * (1 + 2 + 2 + 3 * 8) + 4, uvCountBack = faceCountBack + 4 * 8 + 4;
  // The bytes spell 1000, low byte first. The explicit length of 4 is needed because the string
  // would otherwise end at the first zero.
  manyFaces.replace(manyFaces.size() - faceCountBack, 4, std::string("\xE8\x03\0\0", 4));
  manyUv.replace(manyUv.size() - uvCountBack, 4, std::string("\xE8\x03\0\0", 4));
  // faces is the total left after reading, so a case with 1 or 2 checks that the good part is
  // kept. The cut at 150 bytes falls inside the mesh's transform, which runs from byte 107 to 155,
  // so no vertex has been read by then.
  struct Case {
    const char* what;
    std::string file;
    int faces;
  } cases[] = {
      {"corner index 1000: the face is dropped", Head(true) + BinMesh(far, 1, 0) + BinEnd(), 1},
      {"ASCII corner index 1000", Head(false) + AscMesh(far, 1, 0) + AscEnd(), 1},
      {"texture index 1000: the face stays, untextured", Head(true) + BinMesh(farUv, 1, 0) + BinEnd(), 2},
      {"name length 32767 past the chunk", Head(true) + TB("PolH", 0, 8, 1, 0, longName) + BinEnd(), 0},
      {"vertex count beyond the chunk", Head(true) + TB("PolH", 0, 8, 1, 0, hugeCount) + BinEnd(), 0},
      {"negative corner count ends the mesh", Head(true) + TB("PolH", 0, 8, 1, 0, negative) + BinEnd(), 1},
      {"face count beyond the chunk: the faces there stay", Head(true) + manyFaces + BinEnd(), 2},
      {"texture vertex count beyond the chunk: no faces follow", Head(true) + manyUv + BinEnd(), 0},
      {"chunk size past the file", Head(true) + TB("PolH", 0, 8, 1, 0, "", 1 << 30), 0},
      {"truncated mid-chunk", (Head(true) + BinMesh(TsSquare("cut"), 1, 0)).substr(0, 150), 0},
      {"ASCII counts far beyond the file", Head(false) + TA("PolH", "V0.08", 1, 0,
                                                          "Name x\nWorld Vertices 2000000000\n1 2 3\n"
                                                          "Faces 2000000000\nFace verts 3 flags 0 mat 0\n"),
       0},
      // Found by fuzzing: the Size once overflowed the read position.
      {"ASCII Size at the 64-bit limit", Head(false) + "PolH V0.08 Id 1 Parent 0 Size 9223372036854775807\n" + AscEnd(),
       0},
  };
  for (const Case& k : cases) {
    Read(k.file);
    EXPECT_EQ(FaceTotal(), k.faces) << k.what;
    // A refused mesh must not add to the error count, even though it may give a message.
    EXPECT_EQ(core->errorCount, 0) << k.what;
  }
  Read(Head(true) + BinMesh(far, 1, 0) + BinEnd());
  ASSERT_NE(LayerNamed("far"), nullptr);
  // A count the chunk cannot hold keeps the mesh, and says so.
  testing::internal::CaptureStderr();
  Read(Head(true) + manyUv + BinEnd());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("more texture vertices"), std::string::npos);
  EXPECT_NE(LayerNamed("uv"), nullptr);
}

// A Mat1 whose Size lied (0, 36, -1, 2^31 - 1, 10^6) made the chunk walk
// read off the chunk boundaries and drop every mesh after it, saying
// nothing. The next chunk is found by its header, and the read says so.
TEST_F(TsTest, ChunkSizeThatLiesKeepsTheMeshesAfterIt) {
  TsMat red;
  red.rgb[1] = red.rgb[2] = 0;
  // A stands before the damaged material and B after it, so the test sees both what was already
  // read and what has to be found again.
  const std::string first = BinMesh(TsSquare("A"), 1, 0), rest = BinMesh(TsSquare("B"), 3, 0) + BinEnd();
  const std::string mat = BinMat(red, 2, 1, 8);
  // Skips the type, two version halves, id and parent: 4 + 2 + 2 + 4 + 4.
  const size_t sizeAt = 16;
  // The true Size is 41, the 37 fixed bytes and four more. 36 ends inside the last float, 0 leaves
  // no data, and the large ones reach past the end of the file.
  const int64_t sizes[] = {0, 36, -1, INT32_MAX, 1000000};
  for (const int64_t size : sizes) {
    SCOPED_TRACE(size);
    std::string lying = mat;
    // The Size is overwritten in a finished chunk because TB treats -1 as a request for the real
    // length.
    lying.replace(sizeAt, 4, [&] {
      std::string b;
      TU32(b, size);
      return b;
    }());
    testing::internal::CaptureStderr();
    Read(Head(true) + first + lying + rest);
    const std::string said = testing::internal::GetCapturedStderr();
    // The reported position is where the material's data begins: 32 bytes of file header, 271 of
    // mesh A and 20 of chunk header give 323.
    EXPECT_NE(said.find("The file is damaged after byte " + std::to_string(32 + first.size() + 20)), std::string::npos)
        << said;
    EXPECT_EQ(said.find("damaged"), said.rfind("damaged")) << said;  // once
    EXPECT_EQ(FaceTotal(), 4);
    ASSERT_NE(LayerNamed("B"), nullptr);
    ASSERT_NE(LayerNamed("A"), nullptr);
    EXPECT_FLOAT_EQ(LayerNamed("A")->origLD.diffuseRGB[1], 0.0f);  // the material itself is whole
  }
  // In the ASCII form a Size past the next header stops at that header.
  testing::internal::CaptureStderr();
  // The header is spelled out because TA always computes a correct Size. Only one short line
  // follows it before the next mesh.
  Read(Head(false) + AscMesh(TsSquare("A"), 1, 0) + "Mat1 V0.05 Id 2 Parent 1 Size  1000000\nmat# 0\n" +
       AscMesh(TsSquare("B"), 3, 0) + AscEnd());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("The file is damaged after byte"), std::string::npos);
  EXPECT_NE(LayerNamed("B"), nullptr);
  EXPECT_EQ(FaceTotal(), 4);
}

// A file cut short read part of its meshes with no word.
TEST_F(TsTest, FileCutShortSaysSo) {
  for (const bool binary : {true, false}) {
    const std::string mesh = binary ? BinMesh(TsSquare("A"), 1, 0) : AscMesh(TsSquare("A"), 1, 0);
    const std::string whole = Head(binary) + mesh + mesh + (binary ? BinEnd() : AscEnd());
    // The first cut falls exactly between two chunks, the second inside the next chunk's header
    // and the third in the middle of its data. The first mesh is whole in all three.
    for (const size_t cut : {Head(binary).size() + mesh.size(), Head(binary).size() + mesh.size() + 10,
                             Head(binary).size() + mesh.size() + mesh.size() / 2}) {
      SCOPED_TRACE(std::to_string(binary) + " " + std::to_string(cut));
      testing::internal::CaptureStderr();
      Read(whole.substr(0, cut));
      const std::string said = testing::internal::GetCapturedStderr();
      // Either message will do, since a cut inside a chunk can be noticed as damage before the
      // missing END is.
      EXPECT_TRUE(said.find("The file ends before its END chunk") != std::string::npos ||
                  said.find("The file is damaged after byte") != std::string::npos)
          << said;
      // A lower bound, because the cut mesh may or may not contribute faces of its own.
      EXPECT_GE(FaceTotal(), 2);
      EXPECT_EQ(core->errorCount, 0);
    }
    testing::internal::CaptureStderr();
    Read(whole);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
}

// The sample whose first Mat1 Size the testers changed: every mesh stays.
TEST_F(TsTest, CorpusSampleWithALyingMat1SizeKeepsItsMeshes) {
  CORPUS_PATH_OR_SKIP(sample, "public-samples/cob/molecule_binary.cob");
  std::ifstream in(sample, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t mat = bytes.find("Mat1");
  ASSERT_NE(mat, std::string::npos);
  // Offset 16 is the Size field of the first material, and four FF bytes read as -1.
  bytes.replace(mat + 16, 4, std::string("\xFF\xFF\xFF\xFF", 4));
  const std::string path = Write("lying.cob", bytes);
  // The 896 triangles have 3 * 896 = 2688 sides, and 1344 edges is exactly half of that: each edge
  // is shared by two faces, so no piece of the surface is lost.
  EXPECT_EQ(Convert(path, "-", 0), "layers=4 vertices=456 edges=1344 faces=896");
}

// Thousands of nested groups and of materials on one mesh read in moments.
TEST_F(TsTest, ManyGroupsAndMaterialsReadQuickly) {
  const int depth = 3000;
  std::string chain;
  // Group g has id 10 + g and the group before it as parent; the first has parent 0. Starting at
  // 10 leaves ids 1 and 2 free for the meshes, which hang under the last group, 9 + depth.
  for (int g = 0; g < depth; ++g) chain += BinGroup("G" + std::to_string(g), 10 + g, g ? 9 + g : 0);
  Read(Head(true) + chain + BinMesh(TsSquare("A"), 1, 9 + depth) + BinMesh(TsSquare("B"), 2, 9 + depth) + BinEnd());
  // All 3000 groups must dissolve, leaving the same tree as a single group with two meshes.
  EXPECT_EQ(Tree(), "A(B) ");

  const int materials = 3000;
  TsMesh strip;
  strip.name = "S";
  // Points alternate between y = 0 and y = 1, so any three in a row form a real triangle. Face i
  // uses points i to i + 2, hence two points more than faces.
  for (int i = 0; i < materials + 2; ++i) strip.points.push_back({float(i), float(i % 2), 0});
  for (int i = 0; i < materials; ++i) strip.faces.push_back({{{i, 0}, {i + 1, 0}, {i + 2, 0}}, i});
  std::string file = Head(true) + BinMesh(strip, 1, 0);
  for (int i = 0; i < materials; ++i) {
    TsMat mat;
    mat.number = i;
    // A different red for each material is essential: merging is on, and equal records would
    // collapse into one layer.
    mat.rgb[0] = float(i) / materials;
    file += BinMat(mat, 2 + i, 1);
  }
  Read(file + BinEnd());
  EXPECT_EQ(FaceTotal(), materials);
  EXPECT_EQ(int(Layers().size()), materials);
  EXPECT_NE(LayerNamed("S-2999"), nullptr);
}

TEST_F(TsTest, CorpusPairsGiveEqualTotals) {
  CORPUS_PATH_OR_SKIP(corpus, "assimp-test-models/COB");
  const std::filesystem::path root = Corpus_Path("");
  struct Case {
    std::filesystem::path binary, ascii;
    const char* faces;
  } cases[] = {
      // 128 triangles and 384 quads: 896 triangles (the peer's 448 is not a triangle count).
      {root / "assimp-test-models/COB/molecule.cob", root / "assimp-test-models/COB/molecule_ascii.cob",
       "faces=896"},
      // 1368 file triangles, of which the weld drops 56 that repeat a corner or another face.
      {root / "assimp-test-models/COB/spider_4_3.cob", root / "assimp-test-models/COB/spider_4_3_ascii.cob",
       "faces=1312"},
      {root / "public-samples/cob/spider_trueSpace66_binary.cob",
       root / "public-samples/cob/spider_trueSpace43_ascii.cob", "faces=1312"},
  };
  for (const Case& k : cases) {
    const std::string b = Convert(k.binary.string(), "-", 0), a = Convert(k.ascii.string(), "-", 0);
    // This pins the face count to a known number; without it two equally wrong results would pass
    // the comparison below.
    EXPECT_NE(b.find(k.faces), std::string::npos) << k.binary << ": " << b;
    // The whole summary is compared, so vertex and edge totals have to match as well as the faces.
    EXPECT_EQ(a, b) << k.ascii;
  }
}

// Progress is reported at every eleventh mesh, as a share of the file.
TEST_F(TsTest, ReadReportsProgressEveryEleventhMesh) {
  for (bool binary : {true, false}) {
    std::string file = Head(binary);
    // With 22 meshes the reports fall at the 11th and the 22nd, and a count that started from zero
    // in the wrong place would give other shares.
    for (int i = 0; i < 22; ++i)
      file += binary ? BinMesh(TsSquare("M" + std::to_string(i)), i + 1, 0) : AscMesh(TsSquare("M" + std::to_string(i)), i + 1, 0);
    file += binary ? BinEnd() : AscEnd();
    // Drops the status texts of the previous round, which would otherwise be counted with this
    // one.
    ui.status.clear();
    Read(file, binary ? "many.cob" : "many.coa");
    ASSERT_EQ(core->errorCount, 0);
    const std::vector<int> p = Percents();
    // An ASSERT, because p[0] and p[1] are indexed next.
    ASSERT_EQ(p.size(), 2u) << binary;
    // The meshes are nearly equal in size, so the 11th of 22 lies close to the middle of the file.
    // After the last one only the END chunk remains, which puts the second report above 90.
    EXPECT_GT(p[0], 30) << binary;
    EXPECT_LT(p[0], 60) << binary;
    EXPECT_GT(p[1], 90) << binary;
  }
}
