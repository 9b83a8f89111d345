// Elevation grids written by the 3D Studio and Imagine writers through the
// grid output, without a mesh, and read back.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "formats/kit/output_settings.h"
#include "formats/scene/rw3dmf.h"
#include "formats/scene/rw3ds.h"
#include "formats/scene/rwtddd.h"
#include "formats/scene/rwts.h"
#include "formats/scene/scene_settings.h"
#include "formats/terrain/grid_fixture.h"
#include "io/byte_reader.h"
#include "io/iotypes.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "tddd_fixture.h"

namespace {
// Heights that are exact binary fractions below 1, so no float of the file
// spells a chunk ID.
float Slope(int r, int c) { return float(r * 0.25 + c * 0.125); }

int Face_Total(TVexaBase& v) {
  int n = 0;
  for (tag_DXF_DATA* c = v.currentModel->firstDXF; c; c = c->next) n += c->faceCount;
  return n;
}
int Vertex_Total(TVexaBase& v) {
  int n = 0;
  for (tag_DXF_DATA* c = v.currentModel->firstDXF; c; c = c->next) n += c->vertexCount;
  return n;
}
// Above 0 when the face looks up: the model's faces turn clockwise seen
// from the side they face, as the grid's own mesh and every reader's do.
double Up(tag_DXF_DATA* c, const tag_CONNECT* f) {
  const tag_FVECTOR* p[3];
  for (int j = 0; j < 3; ++j) p[j] = Get_Vertex(c->vertexs, f->verts[j]);
  return (p[1]->y - p[0]->y) * (p[2]->x - p[0]->x) - (p[1]->x - p[0]->x) * (p[2]->y - p[0]->y);
}
}  // namespace

class SceneGridTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    core->demStepIndex = 0;  // every cell
    core->set.out.hierarchyOutput = 0;
    core->set.out.avatarOut = 0;
  }
  void Write3ds(int type, const std::string& path) {
    core->errorCount = 0;
    core->set.out.outputType = type;
    core->Set_exportFlag();
    rw3ds->Write_3DS_File(path.c_str(), core->currentModel->firstDXF);
  }
  // A fresh work area holding what the file reads as.
  void ReadBack(const std::string& path, bool imagine) {
    core->Free_Object_Data_Memory();
    core->errorCount = 0;
    if (imagine)
      rwtddd->Read_TDDD_File(path.c_str());
    else
      rw3ds->Read_3DS_File(path.c_str());
  }
};

TEST_F(SceneGridTest, ThreeDStudioGridFormsCarryTheStepCounts) {
  struct Case {
    int type;
    int keyframer;
    bool textured;
  } const cases[] = {{kOut3ds, 0, false}, {kOut3ds, 0, true}, {kOut3ds, 1, false}, {kOut3dsAscii, 0, false}};
  for (const Case& k : cases) {
    core->Free_Object_Data_Memory();  // the model read back last time
    MakeGrid(3, 4, 1, 1, Slope);
    tag_LAYERDATA& ld = core->currentModel->currentGrid->proxyLayer->origLD;
    my_strcpy(ld.textureDir, sizeof ld.textureDir, k.textured ? "/maps/" : "");
    my_strcpy(ld.textureName, sizeof ld.textureName, k.textured ? "rock" : "");
    core->set.out.hierarchyOutput = k.keyframer;
    const std::string path = Out(k.type == kOut3dsAscii ? "grid.asc" : "grid.3ds");
    Write3ds(k.type, path);
    ASSERT_EQ(core->errorCount, 0) << k.type;
    const std::string s = Slurp(path);
    if (k.type == kOut3ds) {
      // The file is as long as its outer chunk says; a keyframer file has no material.
      EXPECT_EQ(uint8_t(s[2]) | uint8_t(s[3]) << 8 | uint8_t(s[4]) << 16, int(s.size())) << k.keyframer;
      EXPECT_EQ(s.find(std::string("\xff\xaf", 2)) != std::string::npos, !k.keyframer) << k.keyframer;
      const size_t uv = s.find(std::string("\x40\x41", 2));
      ASSERT_EQ(uv != std::string::npos, k.textured);
      if (k.textured) {
        EXPECT_EQ(uint8_t(s[uv + 2]), 8 * 12 + 8);
      }
    }
    ReadBack(path, false);
    EXPECT_EQ(core->errorCount, 0) << k.type;
    EXPECT_EQ(Vertex_Total(*core), 12) << k.type << "/" << k.keyframer;
    EXPECT_EQ(Face_Total(*core), 12) << k.type << "/" << k.keyframer;
  }
}

TEST_F(SceneGridTest, ThreeDStudioRefusesAGridPastSixteenBits) {
  MakeGrid(300, 300, 1, 1, Slope);  // 90,000 vertices at step 1
  const std::string path = Out("big.3ds");
  Write3ds(kOut3ds, path);
  EXPECT_NE(core->errorCount, 0);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SceneGridTest, ImagineGridIsOneObjectOfTheStepCounts) {
  for (int type : {kOutImagine1, kOutImagine2}) {
    core->Free_Object_Data_Memory();
    MakeGrid(3, 4, 1, 1, Slope);
    core->set.scene.writeParent = 0;
    core->errorCount = 0;
    core->set.out.outputType = type;
    core->Set_exportFlag();
    const std::string path = Out("grid.iob");
    Writer_For_Kind(kKindImagine)(*core, path.c_str(), core->currentModel->firstDXF);
    ASSERT_EQ(core->errorCount, 0) << type;
    const std::string s = Slurp(path);
    std::vector<size_t> at;
    const auto subs = tddd_test::Desc_Chunks(s, 20, &at);
    for (size_t i = 0; i < subs.size(); ++i) {
      const bool wide = type == kOutImagine2;
      if (subs[i].id == (wide ? "PNT2" : "PNTS")) {
        EXPECT_EQ(subs[i].size, 12u * 12 + (wide ? 4 : 2));
      }
      if (subs[i].id == (wide ? "FAC2" : "FACE")) {
        EXPECT_EQ(subs[i].size, 12u * (wide ? 12 : 6) + (wide ? 4 : 2));
      }
    }
    ReadBack(path, true);
    EXPECT_EQ(core->errorCount, 0) << type;
    EXPECT_EQ(Vertex_Total(*core), 12) << type;
    EXPECT_EQ(Face_Total(*core), 12) << type;
  }
}

// A 3D Metafile of a grid is one Mesh whatever the form setting; its texture
// coordinates are one attribute set per grid point.
TEST_F(SceneGridTest, MetafileGridIsOneMeshWithItsTextureCoordinates) {
  struct Case {
    int type;
    bool textured;
  } const cases[] = {{kOut3dmfAscii, false}, {kOut3dmfAscii, true}, {kOut3dmf, false}, {kOut3dmf, true}};
  for (const Case& k : cases) {
    core->Free_Object_Data_Memory();
    MakeGrid(3, 4, 1, 1, Slope);
    tag_LAYERDATA& ld = core->currentModel->currentGrid->proxyLayer->origLD;
    my_strcpy(ld.textureName, sizeof ld.textureName, k.textured ? "rock" : "");
    core->set.out.uvOut = 1;
    core->set.scene.tdmfGeometryType = 3;  // TriMesh
    core->errorCount = 0;
    core->set.out.outputType = k.type;
    core->Set_exportFlag();
    const std::string path = Out("grid.3dmf");
    rw3dmf->Write_3DMF_File(path.c_str(), core->currentModel->firstDXF);
    ASSERT_EQ(core->errorCount, 0) << k.type << k.textured;
    const std::string s = Slurp(path);
    // The attribute sets in the order of the points: u = column / 3, and v
    // down from the picture's top, 1 - row / 2 (four decimals in the text form).
    std::vector<std::pair<float, float>> uv;
    for (size_t at = 0; (at = s.find(k.type == kOut3dmfAscii ? "SurfaceUV ( " : "sruv", at)) != std::string::npos; ++at)
      if (k.type == kOut3dmfAscii) {
        float u = 0, w = 0;
        std::sscanf(s.c_str() + at + 12, "%f %f", &u, &w);
        uv.emplace_back(u, w);
      } else {
        TByteReader be(s.data(), s.size(), TByteReader::kBigEndian);
        uv.emplace_back(be.F32_At(at + 8), be.F32_At(at + 12));
      }
    ASSERT_EQ(uv.size(), k.textured ? 12u : 0u) << k.type;
    for (size_t i = 0; i < uv.size(); ++i) {
      EXPECT_NEAR(uv[i].first, float(i % 4) / 3, 1e-4) << k.type << " " << i;
      EXPECT_NEAR(uv[i].second, 1 - float(i / 4) / 2, 1e-4) << k.type << " " << i;
    }
    if (k.type == kOut3dmfAscii) {
      EXPECT_NE(s.find("\r\nland:\r\nContainer (\r\n  Mesh (\r\n    12 # nVertices\r\n"), std::string::npos) << s;
      EXPECT_NE(s.find("    12 # nFaces\r\n"), std::string::npos);
      EXPECT_EQ(s.find("TriMesh"), std::string::npos);
      EXPECT_EQ(s.find("SurfaceUV") != std::string::npos, k.textured);
    }
    core->Free_Object_Data_Memory();
    core->errorCount = 0;
    rw3dmf->Read_3DMF_File(path.c_str());
    ASSERT_EQ(core->errorCount, 0) << k.type << k.textured;
    EXPECT_EQ(Vertex_Total(*core), 12) << k.type << k.textured;
    EXPECT_EQ(Face_Total(*core), 12) << k.type << k.textured;
    // Faces look up.
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next)
      for (int i = 0; i < c->faceCount; ++i) {
        const tag_CONNECT* f = Get_Connect(c->faces, i);
        EXPECT_GT(Up(c, f), 0) << k.type << " face " << i;
      }
  }
  core->set.scene.tdmfGeometryType = 0;
}

// A trueSpace grid is one object whose size is counted before the grid output
// writes its points and faces; each chunk's size must land on the next header.
TEST_F(SceneGridTest, TrueSpaceGridSizesLandOnTheNextChunk) {
  struct Case {
    int type;
    bool textured;
    int rows, columns, step;
  } const cases[] = {{kOutTrueSpace, false, 3, 4, 1},      {kOutTrueSpace, true, 3, 4, 1},
                     {kOutTrueSpaceAscii, false, 3, 4, 1}, {kOutTrueSpaceAscii, true, 3, 4, 1},
                     {kOutTrueSpaceAscii, true, 23, 19, 2}, {kOutTrueSpace, true, 23, 19, 2}};
  for (const Case& k : cases) {
    const bool ascii = k.type == kOutTrueSpaceAscii;
    const std::string label = std::to_string(k.type) + (k.textured ? " textured " : " plain ") +
                              std::to_string(k.rows) + "x" + std::to_string(k.columns);
    core->Free_Object_Data_Memory();
    // Heights below zero and past ten give vertex lines of several widths.
    MakeGrid(k.rows, k.columns, 1, 1, [](int r, int c) { return float(r * 0.75 - c * 0.5); });
    tag_LAYERDATA& ld = core->currentModel->currentGrid->proxyLayer->origLD;
    my_strcpy(ld.textureName, sizeof ld.textureName, k.textured ? "rock" : "");
    Step(k.step);
    core->set.out.uvOut = 1;
    core->errorCount = 0;
    core->set.out.outputType = k.type;
    core->Set_exportFlag();
    const std::string path = Out(ascii ? "grid.coa" : "grid.cob");
    rwts->Write_TS_File(path.c_str(), core->currentModel->firstDXF);
    ASSERT_EQ(core->errorCount, 0) << label;
    const int64_t Co = (k.columns - 2 + k.step) / k.step + 1, Ro = (k.rows - 2 + k.step) / k.step + 1;
    const int64_t vertices = Co * Ro, faces = 2 * (Co - 1) * (Ro - 1);

    const std::string s = Slurp(path);
    std::vector<std::string> types;
    size_t at = 32;
    if (ascii) {
      at = 31;
      while (at < s.size() && types.size() < 5) {
        ASSERT_EQ(s[at], '\n') << label << " at " << at;
        const size_t eol = s.find('\n', at + 1);
        const std::string line = s.substr(at + 1, eol == std::string::npos ? std::string::npos : eol - at - 1);
        types.push_back(line.substr(0, 4));
        const long long size = std::atoll(line.c_str() + line.find("Size ") + 5);
        if (types.back() == "END ") break;
        at += 1 + line.size() + size_t(size) - 1;  // the size counts one byte more than is written
      }
      EXPECT_EQ(at + 1 + std::strlen("END  V1.00 Id 0 Parent 0 Size        0\n"), s.size()) << label;
      EXPECT_NE(s.find("\nWorld Vertices " + std::to_string(vertices) + "\n"), std::string::npos) << label;
      EXPECT_NE(s.find("\nFaces " + std::to_string(faces) + "\n"), std::string::npos) << label;
    } else {
      while (at + 20 <= s.size() && types.size() < 5) {
        types.push_back(s.substr(at, 4));
        at += 20 + TByteReader(s.data(), s.size(), TByteReader::kLittleEndian).U32_At(at + 16);
      }
      EXPECT_EQ(at, s.size()) << label;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"PolH", "Mat1", "END "})) << label;
    EXPECT_EQ(s.find(ascii ? "\ntexture: " : "t:") != std::string::npos, k.textured) << label;

    core->Free_Object_Data_Memory();
    core->errorCount = 0;
    rwts->Read_TS_File(path.c_str());
    ASSERT_EQ(core->errorCount, 0) << label;
    EXPECT_EQ(Vertex_Total(*core), vertices) << label;
    EXPECT_EQ(Face_Total(*core), faces) << label;
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next)
      for (int i = 0; i < c->faceCount; ++i) {
        const tag_CONNECT* f = Get_Connect(c->faces, i);
        const tag_FVECTOR* p[3];
        for (int j = 0; j < 3; ++j) p[j] = Get_Vertex(c->vertexs, f->verts[j]);
        EXPECT_GT(Up(c, f), 0) << label << " face " << i;
        EXPECT_EQ(f->uvFlag != 0, k.textured) << label << " face " << i;
        // u = column / (columns - 1), v = row / (rows - 1); the grid spacing is 1.
        const tag_FACE_EXTRA& x = Face_Extra(c->faces, i);
        for (int j = 0; j < 3 && f->uvFlag; ++j) {
          EXPECT_NEAR(x.uv[j][0], p[j]->x / (k.columns - 1), 1e-5) << label << " face " << i;
          EXPECT_NEAR(x.uv[j][1], p[j]->y / (k.rows - 1), 1e-5) << label << " face " << i;
        }
      }
  }
}

TEST_F(SceneGridTest, TrueSpaceGridWriteFailureIsCounted) {
  MakeGrid(3, 4, 1, 1, Slope);
  for (int type : {kOutTrueSpace, kOutTrueSpaceAscii}) {
    core->currentModel->saveName[0] = 0;
    core->set.out.outputType = type;
    core->Set_exportFlag();
    rwts->Write_TS_File("/dev/full", core->currentModel->firstDXF);
    EXPECT_NE(core->errorCount, 0) << type;
    EXPECT_STREQ(core->currentModel->saveName, "") << type;
  }
}

// An object past the eight digits of the text Size field is refused before
// any of it is written.
TEST_F(SceneGridTest, TrueSpaceTextGridPastTheSizeFieldIsRefused) {
  MakeGrid(800, 800, 1, 1, Slope);
  // Textured, so each corner names a texture vertex of its own.
  tag_LAYERDATA& ld = core->currentModel->currentGrid->proxyLayer->origLD;
  my_strcpy(ld.textureName, sizeof ld.textureName, "rock");
  core->set.out.uvOut = 1;
  core->set.out.outputType = kOutTrueSpaceAscii;
  core->Set_exportFlag();
  const std::string path = Out("big.coa");
  rwts->Write_TS_File(path.c_str(), core->currentModel->firstDXF);
  EXPECT_NE(core->errorCount, 0);
  EXPECT_STREQ(core->currentModel->saveName, "");
  EXPECT_EQ(Slurp(path).find("PolH"), std::string::npos);
}
