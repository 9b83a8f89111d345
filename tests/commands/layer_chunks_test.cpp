// The chunks of each layer after the window's edits that add, split, move
// and delete chunks: the layers' chains hold them in list order, and every
// model writer writes what it writes from chains made fresh from the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "formats/kit/output_settings.h"
#include "io/format_table.h"
#include "io/iotypes.h"
#include "io/output_name.h"
#include "layers/layer_pages.h"
#include "meshops/mesh_fixture.h"
#include "model/layer_chains.h"
#include "model/model_part.h"
#include "support/files.h"

namespace {
namespace fs = std::filesystem;

class LayerChunksTest : public MeshTest {
 protected:
  void SetUp() override {
    MeshTest::SetUp();
    dir = Make_Scratch_Dir(std::string("layer_chunks_") +
                           testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    MeshTest::TearDown();
    Remove_Scratch_Dir(dir);
  }
  // A triangle (two when `two`) at x, alone in its chunk at the list's head.
  tag_DXF_DATA* Triangle(tag_DXF_LAYER* l, double x, bool two = false) {
    std::vector<Point> pts{{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}};
    std::vector<Tri> tris{{0, 2, 1}};
    if (two) pts.push_back({x + 1, 1, 0}), tris.push_back({1, 2, 3});
    return Mesh(l, pts, tris);
  }
  tag_DXF_DATA* Line(tag_DXF_LAYER* l, double x) {
    tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, l);
    c->layer = l;
    c->vertexCount = 2, c->edgeCount = 1;
    core->Storage().Alloc_Vertexs(c);
    core->Storage().Alloc_Edges(c);
    V(c, 0)->x = x, V(c, 1)->x = x + 1, V(c, 1)->y = 1;
    E(c, 0)->endVertex = 1;
    return c;
  }
  void Chains_Kept(const char* after) {
    Keep_Layer_Chains(m);
    EXPECT_TRUE(Layer_Chains_Match_List(m)) << "after " << after;
  }
  // Layers A, B and C with their chunks mixed in the list, the chains made
  // as a read leaves them; then a paste of B (add; a paste merges each
  // layer's chunks), a triangle of A relocated to a new layer (split), A
  // transferred to C (move), B's chunk relocated whole, a chunk's only
  // triangle deleted and C's lines erased (delete).
  void Edited_Model() {
    tag_DXF_LAYER *a = Layer("A"), *b = Layer("B"), *c = Layer("C");
    Triangle(a, 60), Triangle(b, 50), Line(c, 45), Triangle(a, 40, true), Triangle(c, 30), Triangle(b, 20);
    Triangle(a, 10);
    core->Storage().Put_firstDXF_In_Layers();
    core->Storage().Free_layerPtrs();
    core->Storage().Set_layerPtrs();

    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) l->display = l == b;
    core->Commands().Cm_Clipboard_Copy_Layers_To_Clipboard();
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) l->display = 1;
    core->Commands().Paste_Layers_From_Clipboard(&core->spareWorkArea, 0);
    Chains_Kept("paste");

    m->triangleToolMode = kTriangleToolRelocate, m->triangleLayer = a;
    F(First_Chunk_Of(a), 1)->triStateFlag = 1;
    my_strcpy(core->msgText, sizeof core->msgText, "N");
    core->Edit().Triangle_Relocation_Move_To_New();
    Chains_Kept("relocation to a new layer");

    Transfer_Layer_Data(*core, a, c, false);
    Chains_Kept("transfer");

    tag_DXF_DATA* whole = First_Chunk_Of(b);
    for (int i = 0; i < whole->faceCount; ++i) F(whole, i)->triStateFlag = 1;
    m->triangleLayer = b, m->triangleTargetLayer = Named("N");
    core->Edit().Triangle_Relocation_Move_To_Existing();
    Chains_Kept("relocation of a whole chunk");
    m->triangleToolMode = 0;

    For_Layer_Chunks(m, c, [&](tag_DXF_DATA* k) {
      if (k->faces && V(k, 0)->x == 30) F(k, 0)->triStateFlag = 2;
    });
    core->Edit().Delete_Triangles();
    Chains_Kept("deleting a chunk's triangles");

    EXPECT_EQ(core->Model().Free_Lines(c), 1);
    Chains_Kept("erasing lines");
  }
  // Every file of a save into an emptied folder, names and bytes: some
  // writers name their own path inside.
  std::string Saved(int type) {
    const fs::path folder = dir / "out";
    fs::remove_all(folder);
    fs::create_directories(folder);
    core->set.out.outputType = type;
    core->Set_exportFlag();
    const std::string out = (folder / "model").string() + Output_Extension(*core);
    std::string error;
    const int status = Vexa_Save(*core, out.c_str(), type, &error);
    std::string all = "status " + std::to_string(status) + "\n";
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) all += f.filename().string() + "\n" + Read_File(f.string()) + "\n";
    return all;
  }
  fs::path dir;
};
}  // namespace

TEST_F(LayerChunksTest, EditsKeepEveryLayersChunksInListOrder) {
  Edited_Model();
  // The Wavefront file's points, layer by layer: each chunk once, in list order.
  std::vector<double> expected;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    for (tag_DXF_DATA* k = m->firstDXF; k; k = k->next)
      if (k->layer == l && k->faces)
        for (int i = 0; i < k->vertexCount; ++i) expected.push_back(V(k, i)->x);
  std::istringstream obj(Saved(kOutObj));
  std::vector<double> written;
  int faces = 0;
  for (std::string line; std::getline(obj, line);) {
    if (line.rfind("v ", 0) == 0) written.push_back(std::stod(line.substr(2)));
    faces += line.rfind("f ", 0) == 0;
  }
  EXPECT_EQ(written, expected);
  EXPECT_EQ(faces, 8) << "the seven triangles, one of two, and the two pasted, less one deleted";
}

TEST_F(LayerChunksTest, EveryModelWriterWritesAsFromChainsMadeFresh) {
  for (int type = 0; type < kOutputTypes; ++type) {
    const tag_OUTPUT_ROW& row = Output_Row(type);
    if (row.kind < 0 || ((row.flags & kNotModelOutput) && type != kOutXyz)) continue;
    SCOPED_TRACE(row.label);
    // Files carry the time of day: both saves within one second.
    for (int attempt = 0; attempt < 3; ++attempt) {
      core->errorCount = 0;
      core->Free_Object_Data_Memory();
      core->Layers().Free_All_Layers();
      Edited_Model();
      const std::time_t start = std::time(nullptr);
      const std::string kept = Saved(type);
      core->Storage().Put_firstDXF_In_Layers();
      const std::string fresh = Saved(type);
      if (std::time(nullptr) != start) continue;
      EXPECT_EQ(kept, fresh);
      break;
    }
  }
}
