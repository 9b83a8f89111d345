/*
 * Runs COLLADA output end to end and checks both the text written and the model that comes back
 * from it. Most tests put a small input in the scratch folder, convert it through Vexa_Convert,
 * search the text for exact fragments, then free the model and read the output again to compare.
 * The switches that shape the output sit in core->set, so they have to be set before the
 * conversion. The model stays loaded after a conversion; points and layers are therefore collected
 * before Free_Object_Data_Memory and once more after the second read. The grid test builds its
 * surface in memory and calls Write_DAE_File directly.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "dae_fixture.h"
#include "formats/collada/collada_settings.h"
#include "formats/kit/output_settings.h"
#include "formats/terrain/grid_fixture.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "model/layer_chains.h"
#include "model/paged.h"
#include "support/checks.h"
#include "support/corpus.h"
#include "support/files.h"

namespace {
// Two materials that can be told apart after a round trip: ma is pure red with a transparency of
// 0.75, mb is pure green and gives no transparency. The geometries that use this text bind to the
// ids ma and mb.
const char kTwoLayers[] =
    "<library_effects><effect id=\"fa\" name=\"A\"><profile_COMMON><technique sid=\"c\"><phong><diffuse><color>1 0 0 "
    "1</color></diffuse><transparency><float>0.75</float></transparency></phong></technique></profile_COMMON></effect>"
    "<effect id=\"fb\" name=\"B\"><profile_COMMON><technique sid=\"c\"><phong><diffuse><color>0 1 0 1</color>"
    "</diffuse></phong></technique></profile_COMMON></effect></library_effects>"
    "<library_materials><material id=\"ma\"><instance_effect url=\"#fa\"/></material><material id=\"mb\">"
    "<instance_effect url=\"#fb\"/></material></library_materials>";

// Gathers the vertices of the whole chunk chain as plain triples. A vertex stored in two chunks
// appears twice, so equal lists also mean equal vertex counts.
std::vector<std::array<double, 3>> Points(TVexaBase& core) {
  std::vector<std::array<double, 3>> out;
  for (tag_DXF_DATA* c = core.currentModel->firstDXF; c; c = c->next)
    for (int i = 0; i < c->vertexCount; ++i) {
      tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      // Rounding to four decimals absorbs the small loss of going through text, so the lists can
      // be compared with ==.
      out.push_back({std::round(p->x * 1e4) / 1e4, std::round(p->y * 1e4) / 1e4, std::round(p->z * 1e4) / 1e4});
    }
  // Sorted because the output may group or order the vertices differently from the input.
  std::sort(out.begin(), out.end());
  return out;
}

// Adds the conversion step to the COLLADA fixture; the model it loads stays in core for the caller
// to inspect.
class DaeWriterTest : public DaeTest {
 protected:
  // Reads `input`, writes it as `type`, and returns the text written.
  std::string Convert(const std::string& input, const std::string& output, int type = kOutCollada) {
    std::string totals, error;
    // EXPECT rather than ASSERT, as ASSERT can't be used in a function that returns a value. After
    // a failed conversion the test goes on with whatever Slurp gives.
    EXPECT_EQ(Vexa_Convert(*core, input.c_str(), output.c_str(), type, &totals, &error), 0) << error;
    return Slurp(output);
  }
};
}  // namespace

// The input is Z_UP, so axis 2 leaves (1, 2, 3) alone. Y_UP writes (x, z, -y), which gives 1 3 -2,
// and X_UP writes (z, x, y), which gives 3 1 2.
TEST_F(DaeWriterTest, OneTriangleInEachUpAxis) {
  const std::string in = Write("in.dae", Doc("<library_geometries>" +
                                                 DaeGeometry("tri", "0 0 0 1 0 0 1 2 3", 3, DaeTriangles("tri", 1, "0 1 2")) +
                                                 "</library_geometries>",
                                             "Z_UP"));
  struct Case {
    int axis;
    const char* up;
    const char* point;  // the file point (1, 2, 3) as written
  } cases[] = {{2, "Z_UP", "1 2 3"}, {1, "Y_UP", "1 3 -2"}, {0, "X_UP", "3 1 2"}};
  for (const Case& c : cases) {
    core->set.collada.colladaUpAxis = c.axis;
    // The searched points are bare integers such as "1 3 -2", so this switch must be on for the
    // text to match.
    core->set.out.dropZerosOut = 1;
    core->set.out.vertexNormalsOut = 0;
    core->set.out.uvOut = 0;
    const std::string out = Convert(in, (dir / "out.dae").string());
    EXPECT_NE(out.find(std::string("<up_axis>") + c.up + "</up_axis>"), std::string::npos) << c.up;
    EXPECT_NE(out.find(c.point), std::string::npos) << c.up << "\n" << out;
    EXPECT_NE(out.find("<triangles count=\"1\" material=\"Material_tri\">"), std::string::npos);
    // With normals and texture coordinates off, a corner is a single index. The corners read as 0
    // 1 2 are written in the reverse order.
    EXPECT_NE(out.find("<p>2 1 0</p>"), std::string::npos) << out;
    core->Free_Object_Data_Memory();
  }
}

// One quad and one triangle with a material each, written plainly and then with one output switch
// on at a time, so a failure points to that switch.
TEST_F(DaeWriterTest, RoundTripsKeepPositionsMaterialsAndQuads) {
  const std::string geometry =
      "<library_geometries>" +
      DaeGeometry("a", "0 0 0 1 0 0 1 1 0 0 1 0", 4,
                  "<polylist count=\"1\" material=\"ma\"><input semantic=\"VERTEX\" source=\"#a-vtx\" offset=\"0\"/>"
                  "<vcount>4</vcount><p>0 1 2 3</p></polylist>") +
      DaeGeometry("b", "0 0 5 1 0 5 0 1 5", 3, DaeTriangles("b", 1, "0 1 2", "mb")) + "</library_geometries>";
  const std::string in = Write("in.dae", Doc(std::string(kTwoLayers) + geometry, "Z_UP"));
  struct Case {
    const char* name;
    int oneObject, quads, hierarchy;
  } cases[] = {{"plain", 0, 0, 0}, {"one object", 1, 0, 0}, {"quads", 0, 1, 0}, {"hierarchy", 0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core->Free_Object_Data_Memory();
    core->set.out.oneObject = c.oneObject;
    core->set.out.quadFace = c.quads;
    core->set.out.hierarchyOutput = c.hierarchy;
    core->set.out.vertexNormalsOut = 1;
    const std::string out = (dir / "out.dae").string();
    const std::string text = Convert(in, out);
    // Taken while the model of the first read is still loaded; the free below empties it.
    const auto before = Points(*core);
    if (c.quads) { EXPECT_NE(text.find("<vcount>4</vcount>"), std::string::npos) << text; }
    if (c.oneObject) { EXPECT_EQ(Count_Occurrences(text, "<geometry id="), 1); }
    core->Free_Object_Data_Memory();
    std::string totals, error;
    // With "-" and type 0 the file is loaded without asking for COLLADA output, and the model is
    // left in core for the checks.
    ASSERT_EQ(Vexa_Convert(*core, out.c_str(), "-", 0, &totals, &error), 0) << error << "\n" << text;
    EXPECT_EQ(Points(*core), before);
    // Materials come back by layer.
    int red = 0, translucent = 0;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
      red += l->origLD.diffuseRGB[0] > 0.99f && l->origLD.diffuseRGB[1] < 0.01f;
      // The 0.75 in the file is held as its complement, 1 - 0.75 = 0.25. The green layer must not
      // match, hence the count of one.
      translucent += std::abs(l->origLD.transparency1 - 0.25f) < 1e-4f;
    }
    EXPECT_EQ(red, 1);
    EXPECT_EQ(translucent, 1);
  }
  core->set.out.oneObject = core->set.out.quadFace = core->set.out.hierarchyOutput = 0;
}

// Needs the sample files and is skipped without them. Points are compared by number here, not by
// position.
TEST_F(DaeWriterTest, TexturesAndSpecialCharactersSurviveARoundTrip) {
  CORPUS_PATH_OR_SKIP(corpus, "assimp-test-models/Collada");
  for (const char* file : {"duck_triangulate.dae", "cube_xmlspecialchars.dae"}) {
    SCOPED_TRACE(file);
    core->Free_Object_Data_Memory();
    core->set.out.uvOut = 1;
    const std::string out = (dir / "out.dae").string();
    Convert(corpus + "/" + file, out);
    const auto before = Points(*core);
    std::string texture;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (l->origLD.textureName[0]) texture = l->origLD.textureName;
    core->Free_Object_Data_Memory();
    std::string totals, error;
    ASSERT_EQ(Vexa_Convert(*core, out.c_str(), "-", 0, &totals, &error), 0) << error;
    EXPECT_EQ(Points(*core).size(), before.size());
    std::string back;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (l->origLD.textureName[0]) back = l->origLD.textureName;
    EXPECT_EQ(back, texture);
  }
}

// A picture path with a blank was written as it stands, which an anyURI
// cannot hold: init_from escapes it as %20, and reads back as the name.
TEST_F(DaeWriterTest, PictureNameWithABlankIsWrittenAsAUri) {
  const std::string mtl = (dir / "m.mtl").string();
  ASSERT_TRUE(Write_File(mtl, "newmtl K\nmap_Kd check A#1.png\n"));
  // The picture's content is a dummy byte; the test looks at its name alone.
  ASSERT_TRUE(Write_File(dir / "check A#1.png", "x"));
  const std::string obj = (dir / "m.obj").string();
  ASSERT_TRUE(Write_File(obj, "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nusemtl K\nf 1/1 2/2 3/3\n"));
  core->set.out.uvOut = 1;
  const std::string out = (dir / "out.dae").string();
  const std::string text = Convert(obj, out);
  // The blank becomes %20 and the # becomes %23, since a bare # would start a fragment in a URI.
  EXPECT_NE(text.find("check%20A%231.png</init_from>"), std::string::npos) << text;
  core->Free_Object_Data_Memory();
  std::string totals, error;
  ASSERT_EQ(Vexa_Convert(*core, out.c_str(), "-", 0, &totals, &error), 0) << error;
  // The layer keeps the name without its extension, with both escapes undone.
  EXPECT_STREQ(m->firstLayer->origLD.textureName, "check A#1");
  // An escape needs two hex digits after the percent sign. "a%2" is cut short and "%zz" isn't hex,
  // so both stay as they are, while "%41" turns into A.
  EXPECT_EQ(Dae_Uri_Unescape("a%2"), "a%2");
  EXPECT_EQ(Dae_Uri_Unescape("100%zz%41"), "100%zzA");
}

// The input holds two polygons of one corner each, so there are points but no faces. The
// conversion must report failure and leave no empty file behind.
TEST_F(DaeWriterTest, NothingToWriteIsAFailureWithoutAFile) {
  // Points only: COLLADA output holds no point clouds.
  const std::string in = Write("in.dae", Doc("<library_geometries>" +
                                                 DaeGeometry("c", "0 0 0 1 0 0", 2,
                                                             "<polylist count=\"2\"><input semantic=\"VERTEX\" "
                                                             "source=\"#c-vtx\" offset=\"0\"/><vcount>1 1</vcount>"
                                                             "<p>0 1</p></polylist>") +
                                                 "</library_geometries>"));
  std::string totals, error;
  const std::string out = (dir / "none.dae").string();
  EXPECT_NE(Vexa_Convert(*core, in.c_str(), out.c_str(), kOutCollada, &totals, &error), 0);
  EXPECT_FALSE(std::filesystem::exists(out));
}

namespace {
// Adds nothing to GridTest; it gives the grid test here a suite name of its own.
class DaeGridTest : public GridTest {};
}  // namespace

// An elevation grid goes out through the grid output: its sampled points,
// one normal and one quad per cell, and reads back as the same surface.
TEST_F(DaeGridTest, GridWritesPointsNormalsAndQuads) {
  // Two rows of three points, 1 apart in x and 2 apart in y. The heights are 1 2 3 in the first
  // row and 11 12 13 in the second, so each value tells its row and column.
  MakeGrid(2, 3, 1, 2, [](int r, int c) { return float(10 * r + c + 1); });
  core->demStepIndex = 0;
  core->set.collada.colladaUpAxis = 2;
  core->set.out.dropZerosOut = 1;
  core->set.out.vertexNormalsOut = 1;
  core->set.out.uvOut = 0;
  core->exportFileKind = kKindCollada;
  const std::string path = Out("grid.dae");
  rwdae->Write_DAE_File(path.c_str(), core->currentModel->firstDXF, 0, nullptr);
  // Write_DAE_File is called directly here, so a failure is looked for in the error count.
  ASSERT_EQ(core->errorCount, 0);
  const std::string text = Slurp(path);
  // Returns "count:values" for the first array whose id ends in the given name, or an empty string
  // if there is none.
  auto array = [&](const char* what) {
    const std::string head = std::string("-") + what + "-array\" count=\"";
    const size_t at = text.find(head);
    if (at == std::string::npos) return std::string();
    const size_t from = text.find('>', at) + 1;
    return text.substr(at + head.size(), text.find('"', at + head.size()) - at - head.size()) + ":" +
           text.substr(from, text.find('<', from) - from);
  };
  // Six points of three coordinates make the count 18. They run along x first: the fourth point, 0
  // 2 11, starts the second row.
  EXPECT_EQ(array("positions"), "18:0 0 1 1 0 2 2 0 3 0 2 11 1 2 12 2 2 13") << text;
  const std::string normals = array("normals");
  EXPECT_EQ(normals.substr(0, 2), "6:") << text;
  // Two cells with one normal each give six numbers, and so five blanks between them.
  EXPECT_EQ(std::count(normals.begin(), normals.end(), ' '), 5) << normals;
  EXPECT_NE(text.find("<polylist count=\"2\""), std::string::npos) << text;
  EXPECT_NE(text.find("<vcount>4 4</vcount>"), std::string::npos) << text;
  // Indices come in pairs of point and normal. The first cell has corners 1, 4, 3, 0, all with
  // normal 0; the second has 2, 5, 4, 1 with normal 1. Seen from above, both run counterclockwise.
  EXPECT_NE(text.find("<p>1 0 4 0 3 0 0 0  2 1 5 1 4 1 1 1</p>"), std::string::npos) << text;

  // Empties the grid, chunks and layers by hand, so that the totals below come from the file.
  core->TerrainFormats().aka_Free_SANM_Data(&core->currentModel->demMain);
  core->currentModel->firstDXF = nullptr;
  Layer_Chains_Changed(core->currentModel);
  core->Layers().Free_All_Layers();
  std::string totals, error;
  EXPECT_EQ(Vexa_Convert(*core, path.c_str(), "-", 0, &totals, &error), 0) << error;
  // Reading splits each quad into two triangles, making 4 faces. The two cells have 7 distinct
  // sides, and the two diagonals bring the edges to 9.
  EXPECT_EQ(totals, "layers=1 vertices=6 edges=9 faces=4");
}
