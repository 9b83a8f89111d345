/*
 * Feeds hand-built TDDD files to the reader and checks the layers, geometry and materials left in
 * core->currentModel. Nearly every test assembles its bytes with the fixture's chunk builders,
 * writes them to a file and calls Read_TDDD_File through ReadIob; one goes through Convert
 * instead, and the test for adding to a model calls the reader itself so that earlier layers
 * survive. All tests look at the same core state afterwards, so error count, default name and
 * allocation failure have to be put back by whoever changes them. The last test covers damaged and
 * truncated input.
 */
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "formats/scene/rwtddd.h"
#include "formats/scene/scene_settings.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "model/memory.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "tddd_fixture.h"
#include "tds_fixture.h"

using namespace tddd_test;

// Adds a one-step read to the shared test base. Tests call ReadIob first and then inspect core,
// since each call starts from a cleared model.
class TdddReadTest : public TdsTest {
 protected:
  void ReadIob(const std::string& bytes, const char* name = "in.iob") {
    Clear();
    // The count is reset so that a later check of errorCount speaks of this read alone.
    core->errorCount = 0;
    rwtddd->Read_TDDD_File(Write(name, bytes).c_str());
  }
  // Dereferences the lookup without a check, so the named layer must exist; tests that are unsure
  // assert on LayerNamed first.
  tag_LAYERDATA& Material(const char* layer) { return LayerNamed(layer)->origLD; }
};

TEST_F(TdddReadTest, ObjectBecomesLayerWithPointsEdgesFacesAndMaterial) {
  ReadIob(Iob_File({Iob_Object({Name("Cube"), Colour("COLR", 255, 0, 0), Colour("REFL", 0, 255, 0),
                        Colour("TRAN", 0, 0, 255), Colour("SPC1", 255, 255, 255),
                        K("PRP1", Bytes({255, 51, 0, 255, 33, 1, 0, 1})), Triangles(2)})}));
  ASSERT_EQ(core->errorCount, 0);
  // Two separate triangles share nothing, hence 6 points, 6 edges and 2 faces.
  EXPECT_EQ(Layers(), (std::vector<LayerSummary>{{"Cube", 1, 6, 6, 2}}));
  const tag_LAYERDATA& m = Material("Cube");
  EXPECT_FLOAT_EQ(m.diffuseRGB[0], 1);
  EXPECT_FLOAT_EQ(m.reflectionRGB[1], 1);
  EXPECT_FLOAT_EQ(m.transparencyRGB[2], 1);
  EXPECT_FLOAT_EQ(m.dithering, 1);
  // Hardness is the second PRP1 byte over 255: 51 / 255 = 0.2. The fifth byte is the refraction
  // index in hundredths above 1: 33 gives 1.33.
  EXPECT_FLOAT_EQ(m.hardness, 0.2f);
  EXPECT_FLOAT_EQ(m.refraction, 1.33f);
  EXPECT_EQ(m.iobQuickdraw, 1);
  EXPECT_EQ(m.smooth, 0);
  EXPECT_EQ(m.iobGenlock, 1);
  tag_DXF_DATA* c = core->currentModel->firstDXF;
  // Edge 4 is the middle edge of the second triangle, 3 * 1 + 1 to 3 * 1 + 2, so it runs from
  // point 4 to 5. That triangle's last edge is number 5, which shows that face entries are kept as
  // edge numbers.
  const tag_EDGE* e = Get_Edge(c->edges, 4);
  EXPECT_EQ(e->startVertex, 4);
  EXPECT_EQ(e->endVertex, 5);
  EXPECT_EQ(Get_Connect(c->faces, 1)->edges[2], 5);
}

// Property chunks, each in an object of its own; specular and hardness
// checked where the case sets them (-1: not checked).
TEST_F(TdddReadTest, PropertyChunksDecode) {
  // One object per row. MTTR type 4 takes its index from the second byte, 1 + 250 / 100 = 3.5,
  // while type 2 gives 1.67 whatever that byte holds. An MTTR ahead of NAME has no layer to act
  // on, and the index stays 1.
  struct Case {
    const char* what;
    std::vector<std::string> chunks;
    // The {-1} in a row sets only the first element and leaves the other two at 0, so the test for
    // "not checked" below looks at specular[0] alone.
    float refraction, specular[3], hardness;
  } const cases[] = {
      {"PRP1 index byte 255", {Name("A"), K("PRP1", Bytes({0, 0, 0, 0, 255, 0, 0, 0}))}, 3.55f, {-1}, 0},
      {"MTTR custom 250", {Name("A"), K("MTTR", Bytes({4, 250}))}, 3.5f, {-1}, -1},
      {"MTTR type 2", {Name("A"), K("MTTR", Bytes({2, 250}))}, 1.67f, {-1}, -1},
      {"MTTR before any layer", {K("MTTR", Bytes({3, 0})), Name("A")}, 1.0f, {-1}, -1},
      {"SPEC 255", {Name("A"), K("SPEC", Bytes({255, 255}))}, 1.0f, {1 / 255.f, 15 / 255.f, 239 / 255.f}, 1},
      {"SPEC 0", {Name("A"), K("SPEC", Bytes({0, 0}))}, 1.0f, {0, 0, 0}, 0},
  };
  for (const Case& k : cases) {
    std::vector<std::string> subs = k.chunks;
    // Geometry is added last to every case, because an object without any leaves no layer to
    // inspect.
    subs.push_back(Triangles(1));
    ReadIob(Iob_File({Iob_Object(subs)}));
    ASSERT_NE(LayerNamed("A"), nullptr) << k.what;
    const tag_LAYERDATA& m = Material("A");
    EXPECT_FLOAT_EQ(m.refraction, k.refraction) << k.what;
    if (k.specular[0] >= 0) {
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(m.specularRGB[i], k.specular[i], 1e-6) << k.what;
    }
    if (k.hardness >= 0) {
      EXPECT_FLOAT_EQ(m.hardness, k.hardness) << k.what;
    }
  }
}

TEST_F(TdddReadTest, PerFaceColoursDivideTheObjectIntoLayers) {
  std::vector<std::vector<int>> three;
  // The red values run 0, 10, 20 and repeat, so each of the three colours falls on four of the
  // twelve faces.
  for (int i = 0; i < 12; ++i) three.push_back({i % 3 * 10, 0, 0});
  ReadIob(Iob_File({Iob_Object({Name("Cube"), Triangles(12), List("CLST", three)})}));
  ASSERT_EQ(core->errorCount, 0);
  std::vector<std::string> names;
  for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) names.push_back(l->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Cube", "Cube_1", "Cube_2"}));
  for (const LayerSummary& s : Layers()) EXPECT_EQ(s.faces, 4) << s.name;
  EXPECT_FLOAT_EQ(Material("Cube").diffuseRGB[0], 0);  // the smallest colour keeps the object's layer
  EXPECT_FLOAT_EQ(Material("Cube_2").diffuseRGB[0], 20 / 255.f);
  // Once the layers carry the colours, the chunk must no longer hold a per-face list.
  EXPECT_EQ(Chunk_Extra(core->currentModel->firstDXF).faceRGB, nullptr);

  // Ten further colours number with two digits.
  std::vector<std::vector<int>> eleven;
  // Eleven distinct colours: the first stays on "Cube" and the other ten become _01 to _10.
  // Dropping one colour below leaves nine further layers, and the suffix goes back to one digit,
  // _9.
  for (int i = 0; i < 11; ++i) eleven.push_back({i, 0, 0});
  ReadIob(Iob_File({Iob_Object({Name("Cube"), Triangles(11), List("CLST", eleven)})}));
  EXPECT_NE(LayerNamed("Cube_01"), nullptr);
  EXPECT_NE(LayerNamed("Cube_10"), nullptr);
  ReadIob(Iob_File({Iob_Object({Name("Cube"), Triangles(10), List("CLST", std::vector<std::vector<int>>(eleven.begin(), eleven.end() - 1))})}));
  EXPECT_NE(LayerNamed("Cube_9"), nullptr);

  // A list that does not match the face count is skipped.
  ReadIob(Iob_File({Iob_Object({Name("Cube"), Triangles(12), List("CLST", eleven)})}));
  EXPECT_EQ(Layers().size(), 1u);
}

TEST_F(TdddReadTest, NamesDefaultsAndDuplicates) {
  ReadIob(Iob_File({Iob_Object({Name("Cube"), Triangles(1)}), Iob_Object({Name("Cube"), Triangles(1)}),
                Iob_Object({Name(""), Triangles(1)})}));
  ASSERT_EQ(core->errorCount, 0);
  std::vector<std::string> names;
  for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) names.push_back(l->name);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], "Cube");
  // The second "Cube" must be renamed but still begin with the old name. The exact suffix is left
  // open.
  EXPECT_NE(names[1], "Cube");
  EXPECT_EQ(names[1].rfind("Cube", 0), 0u);
  EXPECT_EQ(names[2], "Object");

  // A default name that fills its ten characters leaves nothing of the last object's name.
  char kept[sizeof core->defaultObjectName];
  std::memcpy(kept, core->defaultObjectName, sizeof kept);
  // Eleven bytes are ten letters and the terminator. The first object's name is longer, so a stale
  // tail would show up as "ABCDEFGHIJklmnopq" on the second, unnamed object.
  std::memcpy(core->defaultObjectName, "ABCDEFGHIJ", 11);
  ReadIob(Iob_File({Iob_Object({Name("Abcdefghijklmnopq"), Triangles(1)}),
                    Iob_Object({Triangles(1), Colour("COLR", 255, 0, 0)})}));
  std::memcpy(core->defaultObjectName, kept, sizeof kept);
  ASSERT_EQ(core->errorCount, 0);
  ASSERT_NE(core->currentModel->firstLayer->next, nullptr);
  EXPECT_STREQ(core->currentModel->firstLayer->next->name, "ABCDEFGHIJ");
}

TEST_F(TdddReadTest, EmptyAxisIsRememberedAsTheOriginalParent) {
  // This reference points into currentModel and is used across two reads, so it relies on the
  // model object staying at the same address.
  tag_IMAGINE_PARENT& p = core->currentModel->imagineParent;
  ReadIob(Iob_File({Iob_Object({Name("Axis"), K("POSI", Vec(1, 2, 3)), K("AXIS", Vec(0, 1, 0) + Vec(-1, 0, 0) + Vec(0, 0, 1)),
                        K("SIZE", Vec(8, 8, 8)), Colour("COLR", 10, 20, 30)})}));
  // The only object has no geometry: nothing to keep, yet the parent is remembered.
  EXPECT_EQ(p.valid, 1);
  EXPECT_EQ(core->set.scene.useOriginalImagineParent, 1);
  EXPECT_STREQ(p.name, "Axis");
  EXPECT_EQ(p.position[2], 3);
  // AXIS holds three vectors in the order x, y, z; the second one is (-1, 0, 0).
  EXPECT_EQ(p.yAxis[0], -1);
  EXPECT_EQ(p.size[1], 8);
  EXPECT_EQ(p.color[1], 20);

  // A hierarchy whose last object to end has geometry clears it.
  ReadIob(Iob_File({Desc({Name("Axis")}), Desc({Name("Child"), Triangles(1)}), Tobj(), Tobj()}));
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(p.valid, 0);
  EXPECT_EQ(core->set.scene.useOriginalImagineParent, 0);
  EXPECT_NE(LayerNamed("Child"), nullptr);
}

TEST_F(TdddReadTest, ReachedThroughTheReadDispatch) {
  const std::string in = Write("cube.iob", Iob_File({Iob_Object({Name("Cube"), Triangles(3)})}));
  // Only the output type is passed, so the input kind has to be found by Convert; importFileKind
  // shows which reader was chosen.
  EXPECT_EQ(Convert(in, (dir / "cube.obj").string(), kOutObj).find("error"), std::string::npos);
  EXPECT_EQ(core->importFileKind, int(kKindImagine));
  EXPECT_EQ(FaceTotal(), 3);
}

// Under "Add" the held chunks are set aside and the held layers stay: a read
// that fails takes only what it made, whether it finds no object or runs out
// of memory at any point.
TEST_F(TdddReadTest, AFailedReadUnderAddKeepsTheEarlierLayers) {
  ReadIob(Iob_File({Iob_Object({Name("Held"), Triangles(1)})}));
  ASSERT_EQ(core->errorCount, 0);
  tag_OBJECT_DATA* m = core->currentModel;
  // The held chunk is reachable only through this pointer while firstDXF is null. It has to be put
  // back at the end, or the model would lose it.
  tag_DXF_DATA* held = m->firstDXF;
  m->firstDXF = nullptr;
  const int keptNumber = m->fileNumber;
  m->fileNumber = 2;
  const std::string two = Write("two.iob", Iob_File({Iob_Object({Name("A"), Triangles(2)}),
                                                      Iob_Object({Name("B"), Colour("COLR", 1, 2, 3), Triangles(1)})}));
  const std::string none = Write("none.iob", Iob_File({}));
  int failures = 0;
  // Round -1 reads the file without objects and no allocation failure. Rounds 0 to 59 read two.iob
  // with the failure set up at k, moving it through the read.
  for (int k = -1; k < 60; ++k) {
    testing::internal::CaptureStderr();
    core->errorCount = 0;
    core->msgText[0] = 0;
    if (k >= 0) SetAllocFailure(k, -1);
    rwtddd->Read_TDDD_File((k < 0 ? none : two).c_str());
    // Switched off straight after the read, so that the checks and the clean-up can allocate.
    SetAllocFailure(-1, 0);
    testing::internal::GetCapturedStderr();
    if (core->errorCount == 0) {
      // Read whole: the new layers go again for the next round.
      while (m->firstDXF) m->firstDXF = core->Storage().Free_One_DXF_Data(m->firstDXF, m->firstDXF);
      while (m->lastLayer && std::strcmp(m->lastLayer->name, "Held") != 0) core->Layers().Free_One_Layer(m->lastLayer, 0);
      continue;
    }
    ++failures;
    EXPECT_NE(core->msgText[0], 0) << k;
    EXPECT_EQ(m->firstDXF, nullptr) << k;
    ASSERT_NE(m->firstLayer, nullptr) << k;
    EXPECT_STREQ(m->firstLayer->name, "Held") << k;
    EXPECT_EQ(m->firstLayer->next, nullptr) << k;
  }
  // The file without objects accounts for one failure, so more than one proves that an allocation
  // failure was reported as well.
  EXPECT_GT(failures, 1);
  m->firstDXF = held;
  m->fileNumber = keptNumber;
}

// Hostile and cut-short files: a clean end, never a crash or a wild index.
TEST_F(TdddReadTest, HostileFilesEndCleanly) {
  std::string hugePoints;
  // PNT2 has a 32-bit count. This one claims over four billion points but brings data for one, and
  // one vertex is what the table expects.
  B32(hugePoints, 0xFFFFFFFFu);
  hugePoints += Vec(1, 2, 3);
  std::string edgeHigh;
  B16(edgeHigh, 1), B16(edgeHigh, 65535), B16(edgeHigh, 0);
  std::string eflg;
  // The list claims 60000 edge flags and supplies a single byte.
  B16(eflg, 60000);
  eflg += "\x80";
  const std::string longName = K("NAME", std::string(200, 'N'));
  // Most rows are expected to read without error: bad counts and indices are limited to what is
  // there. Only the file with no DESC must fail.
  struct Case {
    const char* what;
    std::string file;
    int error;        // 1: the read fails
    int vertices;     // -1: not checked
  } const cases[] = {
      {"huge PNT2 count", Iob_File({Iob_Object({Name("A"), K("PNT2", hugePoints)})}), 0, 1},
      {"edge index 65535 over 10 points",
       Iob_File({Iob_Object({Name("A"), Points(std::vector<std::vector<double>>(10, {0, 0, 0})), K("EDGE", edgeHigh)})}), 0, 10},
      {"edges before any point", Iob_File({Iob_Object({Name("A"), Edges({{5, 7}}), Iob_Faces({{0, 0, 0}})})}), 0, 0},
      {"faces over missing edges", Iob_File({Iob_Object({Name("A"), Points({{0, 0, 0}, {1, 0, 0}}), Iob_Faces({{3, 4, 9}})})}), 0, 2},
      {"EFLG count past its chunk", Iob_File({Iob_Object({Name("A"), Triangles(1), K("EFLG", eflg)})}), 0, 3},
      {"long unterminated NAME", Iob_File({Iob_Object({longName, Triangles(1)})}), 0, 3},
      {"no DESC", Iob_File({}), 1, -1},
      {"zero-size chunks", Iob_File({K("DESC", ""), K("PNTS", ""), K("FACE", ""), K("CLST", "")}), 0, -1},
      {"chunk size past the end", Iob_File({Desc({Name("A"), K("PNTS", Bytes({0, 5}), 1000000)})}), 0, -1},
  };
  for (const Case& k : cases) {
    testing::internal::CaptureStderr();
    ReadIob(k.file);
    testing::internal::GetCapturedStderr();
    // Compared as true or false, so several reported errors still count as one failed read.
    EXPECT_EQ(core->errorCount != 0, k.error != 0) << k.what;
    int vertices = 0;
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next) {
      vertices += c->vertexCount;
      // The rule behind all the rows: after any read, edges may name only points of their own
      // chunk and faces only its edges, since later code indexes with these numbers.
      for (int i = 0; i < c->edgeCount; ++i) {
        const tag_EDGE* e = Get_Edge(c->edges, i);
        EXPECT_TRUE(e->startVertex >= 0 && e->startVertex < c->vertexCount) << k.what;
        EXPECT_TRUE(e->endVertex >= 0 && e->endVertex < c->vertexCount) << k.what;
      }
      for (int i = 0; i < c->faceCount; ++i)
        for (int e : Get_Connect(c->faces, i)->edges) EXPECT_TRUE(e >= 0 && e < c->edgeCount) << k.what;
    }
    if (k.vertices >= 0) {
      EXPECT_EQ(vertices, k.vertices) << k.what;
    }
  }
  // The long name is cut to the layer name's buffer.
  ReadIob(Iob_File({Iob_Object({longName, Triangles(1)})}));
  ASSERT_NE(core->currentModel->firstLayer, nullptr);
  EXPECT_LT(std::strlen(core->currentModel->firstLayer->name), 80u);
  // EDGE 65535 is the last point.
  ReadIob(cases[1].file);
  EXPECT_EQ(Get_Edge(core->currentModel->firstDXF->edges, 0)->startVertex, 9);

  // Every cut of a good file.
  const std::string good = Iob_File({Iob_Object({Name("A"), Colour("COLR", 1, 2, 3), Triangles(2), List("CLST", {{1, 1, 1}, {2, 2, 2}})}),
                                 Iob_Object({Name("B"), Triangles(1)})});
  // Cuts at every length from 0 to one byte short. Nothing is asserted about the result, as some
  // cuts read and others fail; the read only has to return.
  for (size_t n = 0; n < good.size(); ++n) {
    testing::internal::CaptureStderr();
    ReadIob(good.substr(0, n), "cut.iob");
    testing::internal::GetCapturedStderr();
  }
}
