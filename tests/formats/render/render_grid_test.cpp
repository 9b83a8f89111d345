// Elevation grids written by the render writers through the grid output.
#include <gtest/gtest.h>

#include <string>

#include "formats/kit/output_settings.h"
#include "formats/render/renderer_settings.h"
#include "formats/render/rwcablemod.h"
#include "formats/render/rwpov.h"
#include "formats/render/rwstk.h"
#include "formats/kit/terrain_formats_part.h"
#include "grid_fixture.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "model/layer_chains.h"
#include "model/storage_part.h"

namespace {
// Puts a small elevation grid in the model as the source for the writers and counts what is in the
// model after a read.
class RenderGridTest : public GridTest {
protected:
  // A 2-row, 3-column grid, x spacing 1 and y spacing 2; height 10 r + c + 1.
  void SetUp() override {
    GridTest::SetUp();
    // The lambda gives row 0 the heights 1, 2, 3 and row 1 the heights 11, 12, 13, so no two
    // points share one.
    MakeGrid(2, 3, 1, 2, [](int r, int c) { return float(10 * r + c + 1); });
    core->demStepIndex = 0;
    core->set.out.dropZerosOut = 1;
  }
  // After this nothing of the written model is left, so counts taken after a read come from the
  // file alone. The chunk list is emptied by hand, hence the call that reports the change to the
  // layer chains.
  void ClearGrid() {
    tag_OBJECT_DATA* m = core->currentModel;
    core->TerrainFormats().aka_Free_SANM_Data(&m->demMain);
    m->firstDXF = nullptr;
    Layer_Chains_Changed(m);
    core->Layers().Free_All_Layers();
  }
  int Faces() {
    int n = 0;
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next) n += c->faceCount;
    return n;
  }
  int Vertices() {
    int n = 0;
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next) n += c->vertexCount;
    return n;
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};
}  // namespace

TEST_F(RenderGridTest, PovWritesTheGridAsOneMesh) {
  core->exportFileKind = kKindPov;
  core->set.renderer.povCamera = 1;
  const std::string path = Out("grid.pov");
  rwpov->Write_POV_File(path.c_str(), core->currentModel->firstDXF);
  EXPECT_EQ(core->errorCount, 0);
  const std::string text = Slurp(path);
  // Two rows of three points make 6 vertices and 2 cells, which split into 4 triangles. The first
  // point, height 1 at the origin, is written as 0, 1, 0, with the height in the middle.
  EXPECT_NE(text.find("  vertex_vectors {\r\n    6\r\n    <0, 1, 0>,\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  face_indices {\r\n    4\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("camera {"), std::string::npos);
  // Ten closings in all: one for each of the 6 vertices and the 4 faces.
  EXPECT_EQ(Count(text, ">,"), 6 + 4);
}

TEST_F(RenderGridTest, StkAndCableModGridsReadBack) {
  const struct {
    int kind;
    const char* file;
    void (*write)(const char*, tag_DXF_DATA*);
    void (*read)(const char*);
  } cases[] = {
      {kKindStk, "grid.mdl", [](const char* p, tag_DXF_DATA* f) { rwstk->Write_SatelliteToolKit_File(p, f); },
       [](const char* p) { rwstk->Read_SatelliteToolKit_File(p); }},
      {kKindCableMod, "grid.xml", [](const char* p, tag_DXF_DATA* f) { rwcablemod->Write_CableMod_File(p, f); },
       [](const char* p) { rwcablemod->Read_CableMod_File(p); }},
  };
  for (const auto& c : cases) {
    // ClearGrid removed the grid in the previous pass, so the next case needs a new one with the
    // same heights.
    if (!core->currentModel->demActive) MakeGrid(2, 3, 1, 2, [](int r, int col) { return float(10 * r + col + 1); });
    core->exportFileKind = c.kind;
    const std::string path = Out(c.file);
    c.write(path.c_str(), core->currentModel->firstDXF);
    EXPECT_EQ(core->errorCount, 0) << c.file;
    ClearGrid();
    c.read(path.c_str());
    EXPECT_EQ(core->errorCount, 0) << c.file;
    EXPECT_EQ(Vertices(), 6) << c.file << "\n" << Slurp(path);
    EXPECT_EQ(Faces(), 4) << c.file;
    // The chunks read are freed before their layers, and both before the next case, whose counts
    // would otherwise include them.
    tag_OBJECT_DATA* m = core->currentModel;
    while (m->firstDXF) m->firstDXF = core->Storage().Free_One_DXF_Data(m->firstDXF, m->firstDXF);
    core->Layers().Free_All_Layers();
  }
}
