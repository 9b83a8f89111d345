// LightWave objects: real files, hostile files built in memory, the bytes
// the writers produce, and round trips through each written form.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "formats/kit/output_settings.h"
#include "formats/lightwave/lw_out.h"
#include "formats/terrain/grid_fixture.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "io/model_builder.h"
#include "layers/layers_part.h"
#include "lw_fixture.h"
#include "model/layer_chains.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "support/corpus.h"
#include "textures/textures_part.h"

namespace fs = std::filesystem;

namespace {

// ---- real files ----------------------------------------------------------------------------

TEST_F(LightWaveTest, EveryCorpusObjectReadsThroughTheConverter) {
  // The empty relative path makes `corpus` the root folder itself, which the names from
  // Corpus_Files are joined to below.
  CORPUS_PATH_OR_SKIP(corpus, "");
  std::vector<std::string> files;
  for (const char* folder : {"assimp-test-models/LWO", "public-samples/lwo", "public-samples/lxo"})
    for (const std::string& file : Corpus_Files(folder)) {
      const fs::path path(file);
      const std::string ext = path.extension().string();
      // The file formatDetection has no extension, so it is picked by its whole name.
      if (ext == ".lwo" || ext == ".lxo" || path.filename() == "formatDetection") files.push_back(corpus + "/" + file);
    }
  // The lower bound keeps the test from passing on an empty or shortened listing, where the loop
  // below would check little or nothing.
  EXPECT_GE(files.size(), 45u);
  for (const std::string& f : files) {
    Clear();
    std::string error;
    // Convert gives an empty string when a read fails. EXPECT rather than ASSERT lets the loop go
    // on, so one run names each file that fails, with its error.
    EXPECT_NE(Convert(f, "-", 0, &error), "") << f << ": " << error;
  }
}

// Points and polygons counted from the chunks by a separate script; faces are
// the triangles of the polygons (n - 2 each).
TEST_F(LightWaveTest, CrossCheckedFilesMatchTheirCounts) {
  // Edges are counted on the triangles, so the diagonals of split quads are among them. The 24
  // quads of the PTCH file form a closed shape: 48 edges of their own plus 24 diagonals give 72,
  // and 24 * 2 gives 48 faces.
  struct Case {
    const char* file;
    const char* totals;
  } cases[] = {
      // Four LAYR chunks, 290 points, 306 polygons.
      {"public-samples/lwo/hierarchy_lwo2.lwo", "layers=4 vertices=290 edges=846 faces=564"},
      // A PTCH polygon list: 26 points, 24 quads.
      {"public-samples/lwo/Subdivision_ptch_lwo2.lwo", "layers=1 vertices=26 edges=72 faces=48"},
      // A NORM vertex map, passed over in an LWO2 file: 266 points, 288 polygons.
      {"public-samples/lwo/ModoExport_vertNormals_lwo2.lwo", "layers=1 vertices=266 edges=792 faces=528"},
      {"public-samples/lxo/sphereWithVertMap.lxo", "layers=1 vertices=266 edges=792 faces=528"},
  };
  for (const Case& c : cases) {
    CORPUS_PATH_OR_SKIP(in, c.file);
    Clear();
    EXPECT_EQ(Convert(in), c.totals) << c.file;
  }
  // The hierarchy file's layers keep no parent links in an LWO2 read.
  Clear();
  // The loop above ended on another file, so the hierarchy file is read again before its layers
  // are looked at.
  Convert(Corpus_Path("public-samples/lwo/hierarchy_lwo2.lwo"));
  for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) EXPECT_EQ(l->parent, nullptr) << l->name;
}

// ---- hostile files -----------------------------------------------------------------------------

Iff Points(int n) {
  // Coordinates come from the bits and the remainder of the index: points 0, 1 and 2 are (0,0,0),
  // (1,0,1) and (0,1,2). They are distinct and not on one line, so three of them make a real
  // triangle.
  Iff p;
  for (int i = 0; i < n; ++i) p.F4(float(i & 1)).F4(float(i >> 1 & 1)).F4(float(i % 3));
  return p;
}
Iff Triangle(uint32_t a, uint32_t b, uint32_t c) {
  Iff f;
  f.Id("FACE").U2(3);
  // A point index takes two bytes below 0xFF00 and four bytes with a leading 0xFF from there on.
  // Index 70000 is 0x11170 and goes out as FF 01 11 70, which lets a test name a point far past
  // the list.
  for (uint32_t i : {a, b, c}) i < 0xFF00 ? f.U2(i) : f.U4(0xFF000000u | i);
  return f;
}
// A valid one-triangle LWO2 body with `extra` chunks after the tags.
Iff Lwo2_Body(const Iff& extra, const Iff& points, const Iff& pols) {
  // `extra` and `points` are added raw, so callers pass whole chunks with their headers, while
  // `pols` is only the body and gets its POLS header here. The PTAG entry gives polygon 0 the tag
  // 0, which is "Default", so a SURF chunk in `extra` must use that name to apply to the triangle.
  Iff b, layr, ptag;
  b.Chunk("TAGS", Iff().Str("Default"));
  b.Raw(extra.s);
  b.Chunk("LAYR", layr.U2(0).U2(0).F4(0).F4(0).F4(0).Str("L"));
  b.Raw(points.s);
  b.Chunk("POLS", pols);
  b.Chunk("PTAG", ptag.Id("SURF").U2(0).U2(0));
  return b;
}

TEST_F(LightWaveTest, HostileFilesEndWithAMessageOrAnErrorNeverACrash) {
  const Iff good = Iff().Chunk("PNTS", Points(3));
  Iff cutPolygon;
  cutPolygon.Id("FACE").U2(3).U2(0).U2(1);  // the third index is past the body
  Iff overSurface, surfBody, vcolNoNul;
  // The last argument replaces the true sub-chunk size: COLR holds 14 bytes (three floats and a
  // two-byte number) but claims 0xFFF0, far more than the SURF chunk around it has.
  surfBody.Str("Default").Str("").Sub("COLR", Iff().F4(1).F4(1).F4(1).U2(0), 0xFFF0);
  overSurface.Chunk("SURF", surfBody);
  // Raw adds the three letters without an ending zero, so a reader looking for the end of the map
  // name reaches the end of the sub-chunk first.
  vcolNoNul.Chunk("SURF", Iff().Str("Default").Str("").Sub("VCOL", Iff().F4(1).U2(0).Id("RGB ").Raw("abc")));
  // The file cut inside LAYR keeps 30 body bytes: TAGS takes 16 (header 8, text 8) and the LAYR
  // header 8, which leaves 6 of the 18 bytes that LAYR claims.
  struct Case {
    const char* what;
    const char* form;
    std::string body;
    // 1 where the damage lies outside the geometry and the triangle may survive, 0 where the
    // points, the polygon or the layer itself are broken.
    int maxFaces;  // the faces a read may keep
  } cases[] = {
      {"valid", "LWO2", Lwo2_Body({}, good, Triangle(0, 1, 2)).s, 1},
      {"PNTS claiming 0x7FFFFFF0 bytes", "LWO2",
       Iff().Chunk("TAGS", Iff().Str("Default")).Chunk("LAYR", Iff().U2(0).U2(0).F4(0).F4(0).F4(0).Str("L"))
               .Chunk("PNTS", Points(2), 0x7FFFFFF0).s,
       0},
      {"polygon running past its body", "LWO2", Lwo2_Body({}, good, cutPolygon).s, 0},
      {"point index 70000 of 3 points", "LWO2", Lwo2_Body({}, good, Triangle(0, 1, 70000)).s, 0},
      {"SURF sub-chunk over-claiming", "LWO2", Lwo2_Body(overSurface, good, Triangle(0, 1, 2)).s, 1},
      {"VCOL name without its zero", "LWO2", Lwo2_Body(vcolNoNul, good, Triangle(0, 1, 2)).s, 1},
      {"CHNM count 0xFFFFFFFF", "LXOB",
       Lwo2_Body(Iff().Chunk("CHNM", Iff().U4(0xFFFFFFFFu).Str("a")), good, Triangle(0, 1, 2)).s, 1},
      {"file cut inside LAYR", "LWO2", Lwo2_Body({}, good, Triangle(0, 1, 2)).s.substr(0, 30), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    // The second letter of the form picks the extension: 'X' in "LXOB" gives .lxo, 'W' in "LWO2"
    // gives .lwo.
    const std::string path = Write(std::string("h.") + (c.form[1] == 'X' ? "lxo" : "lwo"), Iff::Form(c.form, Iff().Raw(c.body)));
    const std::string totals = Convert(path);
    int faces = 0;
    for (tag_DXF_DATA* d = core->currentModel->firstDXF; d; d = d->next) faces += d->faceCount;
    EXPECT_LE(faces, c.maxFaces) << totals;
    // The bound above would also hold for a reader that drops everything, so cases with a good
    // triangle must keep exactly one face. The CHNM case is left out: there a read may keep the
    // face or refuse the file.
    if (c.maxFaces == 1 && std::string(c.what) != "CHNM count 0xFFFFFFFF") { EXPECT_EQ(faces, 1) << totals; }
    // A refused file must leave no layers of its own behind in the work area.
    if (totals.empty()) { EXPECT_EQ(core->currentModel->firstLayer, nullptr); }
  }
}

// Other readers take LightWave's points the other way round and split a
// quad from their first to their third: a bent quad read here split along
// its first and third points and came out another shape. Its two triangles
// share its second and fourth points (told apart by their x).
TEST_F(LightWaveTest, ABentQuadIsSplitAlongItsSecondAndFourthPoints) {
  // The third point is lifted by 0.4, so the four are not in one plane and the choice of diagonal
  // changes the shape. All four x values differ, which lets x alone identify a point after the
  // read.
  const float at[4][3] = {{0, 0, 0}, {2, 0, 0}, {2.5f, 0.4f, 1}, {0.5f, 0, 1}};
  Iff points, quad, lwob;
  for (const auto& p : at) points.F4(p[0]).F4(p[1]).F4(p[2]);
  quad.Id("FACE").U2(4).U2(0).U2(1).U2(2).U2(3);
  // The older form has no type id before its polygons and puts the surface number after each one.
  // That number counts from 1, so 1 is the first SRFS name, whereas PTAG in the LWO2 body counts
  // tags from 0.
  lwob.Chunk("PNTS", points).Chunk("SRFS", Iff().Str("Default")).Chunk("POLS", Iff().U2(4).U2(0).U2(1).U2(2).U2(3).U2(1));
  const struct {
    const char* form;
    Iff body;
  } cases[] = {{"LWO2", Lwo2_Body({}, Iff().Chunk("PNTS", points), quad)}, {"LWOB", lwob}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.form);
    Clear();
    ASSERT_NE(Convert(Write("bent.lwo", Iff::Form(k.form, k.body))), "");
    const tag_DXF_DATA* c = core->currentModel->firstDXF;
    // This must be an ASSERT: the lines below dereference the chunk and fetch its faces 0 and 1.
    ASSERT_TRUE(c && c->faceCount == 2);
    std::multiset<float> shared;
    const tag_CONNECT *f = Get_Connect(c->faces, 0), *g = Get_Connect(c->faces, 1);
    // Collects the corners of the first triangle that the second one uses too. For two halves of a
    // quad these are the ends of the diagonal.
    for (int v : f->verts)
      if (std::count(g->verts, g->verts + 3, v)) shared.insert(float(Get_Vertex(c->vertexs, v)->x));
    // The second point has x 2 and the fourth 0.5. A split from first to third would give {0, 2.5}
    // instead.
    EXPECT_EQ(shared, (std::multiset<float>{0.5f, 2}));
  }
}

TEST_F(LightWaveTest, HostileVideoScapeCountsAndIndexes) {
  // In order: a point count of two thousand million over three points, negative point indexes, a
  // negative corner count, and a negative colour followed by a huge number.
  const char* files[] = {
      "3DG1\n2000000000\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2 7\n",
      "3DG1\n3\n0 0 0\n1 0 0\n0 1 0\n3 0 -1 2 7\n3 -2000000000 1 2 7\n",
      "3DG1\n3\n0 0 0\n1 0 0\n0 1 0\n-3 0 1 2 7\n",
      "3DG1\n3\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2 -7 2000000000\n",
  };
  for (const char* text : files) {
    Clear();
    const std::string totals = Convert(Write("h.geo", text));
    int faces = 0;
    for (tag_DXF_DATA* d = core->currentModel->firstDXF; d; d = d->next) faces += d->faceCount;
    // Only an upper bound is checked, since a reader may refuse such a file or keep its one usable
    // triangle. The text is printed on failure because all four cases share one file name.
    EXPECT_LE(faces, 1) << text;
  }
}

TEST_F(LightWaveTest, AFailedReadUnderAddKeepsTheEarlierLayers) {
  CORPUS_PATH_OR_SKIP(sample, "public-samples/lwo/hierarchy_lwo2.lwo");
  ASSERT_NE(Convert(sample), "");
  // A second read into the same work area that fails takes only its own layers.
  core->currentModel->fileNumber = 2;
  // Forty bytes hold the 12-byte FORM header, the 16 bytes of TAGS, the LAYR header and 4 bytes of
  // its body, so the read breaks off after it has begun on a layer.
  const std::string bad =
      Write("bad.lwo", Iff::Form("LWO2", Lwo2_Body({}, Iff().Chunk("PNTS", Points(3)), Triangle(0, 1, 2))).substr(0, 40));
  // The reader is called directly and without Clear, so the sample's layers are still in the model
  // when this read fails.
  rwlw->Read_LW_File(bad.c_str());
  // Four layers and 290 points are the sample's own counts. A lower number would mean the failed
  // read's cleanup took earlier data, a higher one that it left some of its own.
  EXPECT_EQ(LayerCount(), 4);
  int vertices = 0;
  for (tag_DXF_DATA* d = core->currentModel->firstDXF; d; d = d->next) vertices += d->vertexCount;
  EXPECT_EQ(vertices, 290);
}

// ---- bytes written -------------------------------------------------------------------------------

TEST_F(LightWaveTest, IndexesAndTextsTakeTheirFieldWidths) {
  const std::string path = (dir / "fields.bin").string();
  {
    // The export scope has its own block and is closed in it, so the file is complete before Slurp
    // reads it.
    TExportScope out(*core);
    ASSERT_TRUE(out.Open(path.c_str()));
    for (uint32_t i : {0u, 65279u, 65280u, 0x123456u}) rwlw->Write_LWO2_VX(out.Handle(), i);
    for (const char* t : {"", "a", "ab", static_cast<const char*>(nullptr)}) rwlw->Write_LWO2_S0_String(out.Handle(), t);
    out.Close();
  }
  // The indexes give 00 00, FE FF, FF 00 FF 00 and FF 12 34 56, with 65279 the last to fit two
  // bytes. The texts end in a zero and are padded to an even length, and a null text is written
  // like an empty one: 12 + 10 = 22 bytes. The length is passed because the expected bytes contain
  // zeros.
  EXPECT_EQ(Slurp(path), std::string("\0\0\xFE\xFF\xFF\0\xFF\0\xFF\x12\x34\x56"
                                     "\0\0a\0ab\0\0\0\0",
                                     22));
  EXPECT_EQ(TRwlw::Get_LWO2_VX_Size(65279), 2);
  EXPECT_EQ(TRwlw::Get_LWO2_VX_Size(65280), 4);
  // Three letters and the zero are 4 bytes, already even. Four letters and the zero are 5, padded
  // to 6.
  EXPECT_EQ(TRwlw::Get_LWO2_S0_String_Length("abc"), 4);
  EXPECT_EQ(TRwlw::Get_LWO2_S0_String_Length("abcd"), 6);
}

ChunkSpec Cube() {
  ChunkSpec s;
  // The bits of the index are the coordinates: x is bit 0, y bit 1 and z bit 2, so corner 5 is (1,
  // 0, 1).
  for (int i = 0; i < 8; ++i) s.points.push_back({double(i & 1), double(i >> 1 & 1), double(i >> 2 & 1)});
  // Order matters: triangles 2k and 2k + 1 are the two halves of one side. The tests that ask for
  // quads pair them by these positions.
  s.faces = {{0, 1, 3}, {3, 2, 0}, {4, 6, 7}, {7, 5, 4}, {0, 4, 5}, {5, 1, 0},
             {2, 3, 7}, {7, 6, 2}, {0, 2, 6}, {6, 4, 0}, {1, 5, 7}, {7, 3, 1}};
  return s;
}

class LightWaveWriteTest : public LightWaveTest {
 protected:
  // Writes the current model in the form `type` and returns the file's bytes, or an empty string
  // when an error was counted. Tests of the limits rely on that empty string to recognise a
  // refusal.
  std::string WriteAs(int type, const char* name) {
    core->set.out.outputType = type;
    core->Set_exportFlag();
    core->Set_maxIndexFlag();
    const std::string path = (dir / name).string();
    my_strcpy(core->outputPath, sizeof core->outputPath, path.c_str());  // as a save sets it
    if (type == kOutVideoScape)
      rwlw->Write_VS_File(path.c_str(), core->currentModel->firstDXF);
    else
      rwlw->Write_LW_File(path.c_str(), core->currentModel->firstDXF);
    return core->errorCount ? std::string() : Slurp(path);
  }
  // A quiet run's refusal names the file, the count at fault and the limit.
  void Expect_Refusal_Named(const std::string& path, const char* count, const char* limit) {
    const std::string said = core->quietMessage;
    // rfind with position 0 matches only at the start, so this checks that the message opens with
    // the path on a line of its own.
    EXPECT_EQ(said.rfind(path + "\n", 0), 0u) << said;
    EXPECT_NE(said.find(count), std::string::npos) << said;
    EXPECT_NE(said.find(limit), std::string::npos) << said;
  }
};

TEST_F(LightWaveWriteTest, TheLwobCubeHasItsFormSize) {
  tag_DXF_LAYER* l = Add_Layer(*core, "Cube");
  Add_Chunk(*core, l, Cube());
  // The material values are fixed here because the test checks the exact size of the SURF chunk.
  l->origLD.specular1 = l->origLD.reflection1 = l->origLD.transparency1 = 0;
  l->origLD.refraction = 1;
  // Quads stay off, so the cube is written as 12 triangles and not as 6 four-corner polygons.
  core->set.out.quadFace = 0;
  const std::string file = WriteAs(kOutLightWave1, "cube.lwo");
  // The FORM header is 12 bytes and the four chunks take 8 + 96, 8 + 6, 8 + 120 and 8 + 32,
  // together 298. The FORM size leaves out its own first 8 bytes, which gives 290.
  ASSERT_EQ(file.size(), 298u);
  EXPECT_EQ(Be32(file, 4), 290u);
  const auto chunks = Chunks_Of(file);
  ASSERT_EQ(chunks.size(), 4u);
  // Eight points of three 4-byte floats.
  EXPECT_EQ(chunks[0].size, 96u);   // PNTS
  EXPECT_EQ(chunks[1].body, std::string("Cube\0\0", 6));
  // Twelve triangles of 10 bytes: a corner count, three indexes and a surface number, two bytes
  // each.
  EXPECT_EQ(chunks[2].size, 120u);  // POLS
  EXPECT_EQ(chunks[3].size, 32u);   // SURF
}

// Every written file's FORM size is its length - 8, and POLS and PTAG hold
// one entry per polygon, over small models of several shapes.
TEST_F(LightWaveWriteTest, FormSizeIsTheFileLengthLessEight) {
  for (int layers = 1; layers <= 3; ++layers)
    for (int quads = 0; quads <= 1; ++quads)
      for (int type : {kOutLightWave1, kOutLightWave2}) {
        Clear();
        core->set.out.quadFace = quads;
        core->set.out.saveLines = 1;
        int polygons = 0;
        for (int k = 0; k < layers; ++k) {
          // The names are 6, 7 and 8 letters long. With the ending zero that is 7, 8 and 9 bytes,
          // so both padded and unpadded texts enter the size.
          const std::string name = "Layer" + std::string(size_t(k + 1), 'x');
          tag_DXF_LAYER* l = Add_Layer(*core, name.c_str());
          ChunkSpec s = Cube();
          // Joins each pair of triangles that Cube lists side by side into one quad, when quads
          // are on.
          for (int i = 0; i < 6 && quads; ++i) s.quads.push_back({2 * i, 2 * i + 1});
          Add_Chunk(*core, l, s);
          polygons += quads ? 6 : 12;
          // The second layer also gets a chunk of two lines. Lines are written as two-point
          // polygons, so they add 2 to the count: three layers give 38 polygons as triangles and
          // 20 as quads.
          if (k == 1) {
            Add_Chunk(*core, l, {{{0, 0, 0}, {3, 0, 0}, {3, 3, 0}}, {}, {{0, 1}, {1, 2}}, {}});
            polygons += 2;
          }
        }
        const std::string file = WriteAs(type, "p.lwo");
        SCOPED_TRACE(testing::Message() << "type " << type << " layers " << layers << " quads " << quads);
        // Stops here if the write failed, since the size field could not be read from an empty
        // string.
        ASSERT_GT(file.size(), 12u);
        EXPECT_EQ(Be32(file, 4), file.size() - 8);
        int written = 0, tagged = 0;
        for (const IffChunk& c : Chunks_Of(file)) {
          if (c.id == "POLS" && type == kOutLightWave2) {
            const auto counts = Pols_Counts(c.body);
            written += int(counts.size());
            // A mere count of polygons would not show their shape, so each layer's list must hold
            // exactly six with four corners, one for each side of the cube.
            if (quads) { EXPECT_EQ(std::count(counts.begin(), counts.end(), 4), 6); }
          }
          // After the 4-byte type id each entry is a two-byte polygon index and a two-byte tag, so
          // a chunk of 28 bytes holds 6 entries.
          if (c.id == "PTAG") tagged += int(c.size - 4) / 4;  // every index here takes 2 bytes
        }
        if (type == kOutLightWave2) {
          EXPECT_EQ(written, polygons);
          EXPECT_EQ(tagged, polygons);
        }
      }
}

TEST_F(LightWaveWriteTest, LwobLimitIs65530Points) {
  // The two counts lie on either side of the limit: 65530 must still be written and 65531 refused.
  for (int n : {65530, 65531}) {
    Clear();
    ChunkSpec s;
    for (int i = 0; i < n; ++i) s.points.push_back({double(i), 0, 0});
    s.faces = {{0, 1, 2}};
    Add_Chunk(*core, Add_Layer(*core, "Big"), s);
    const std::string file = WriteAs(kOutLightWave1, "big.lwo");
    EXPECT_EQ(file.empty(), n > 65530) << n;
  }
  // The last pass of the loop was the refused one, so the message still held is the one for 65531
  // points.
  Expect_Refusal_Named((dir / "big.lwo").string(), "65531", "at most 65530");
}

TEST_F(LightWaveWriteTest, VideoScapeExampleReadsAndTheWriterKeepsItsLimit) {
  // The polygon is broken over two lines, so the reader has to take its numbers one after another
  // whatever the line ends.
  const std::string path = Write("t.geo", "3DG1\n3\n0 0 0\n1 0 0\n0 1 0\n3 0 1\n2 7\n");
  ASSERT_EQ(Convert(path), "layers=1 vertices=3 edges=3 faces=1");
  tag_DXF_LAYER* l = LayerNamed("Object_07");
  ASSERT_NE(l, nullptr);
  // Colour 7 sets both the layer's name and its grey of 119 / 255, about 0.467.
  EXPECT_NEAR(l->origLD.diffuseRGB[0], 119 / 255.0, 1e-4);
  bool hasTop = false;
  for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next)
    for (int i = 0; i < c->vertexCount; ++i) {
      const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      // The file's point "0 1 0" must come out as (0, 0, 1): its second number becomes the height.
      hasTop = hasTop || (p->x == 0 && p->y == 0 && p->z == 1);
    }
  EXPECT_TRUE(hasTop);
  const std::string geo = WriteAs(kOutVideoScape, "back.geo");
  EXPECT_EQ(geo.substr(0, 7), "3DG1\n3\n");
  EXPECT_NE(geo.find("3 "), std::string::npos);
  // The polygon ends with its colour, so this shows that 7 survives the read and the write.
  EXPECT_EQ(geo.substr(geo.size() - 2), "7\n");

  // Again both sides of the limit: 30000 points are written, 30001 are refused.
  for (int n : {30000, 30001}) {
    Clear();
    ChunkSpec s;
    for (int i = 0; i < n; ++i) s.points.push_back({double(i), 0, 0});
    s.faces = {{0, 1, 2}};
    Add_Chunk(*core, Add_Layer(*core, "Big"), s);
    EXPECT_EQ(WriteAs(kOutVideoScape, "big.geo").empty(), n > 30000) << n;
  }
  Expect_Refusal_Named((dir / "big.geo").string(), "30001", "at most 30000");
}

// The writers put lines in these files as two-point polygons, which the
// readers dropped: a model of lines came back as "Nothing could be read".
// Polygons of an outline surface or colour are lines too, closed.
TEST_F(LightWaveWriteTest, LinesOfLwobAndVideoScapeFilesAreKept) {
  // In these OBJ texts a face with two corners stands for a line. The first model has only lines,
  // the second has two lines beside a triangle.
  const std::string lines = Write("l.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2\nf 2 3\nf 3 4\n");
  const std::string mixed = Write("m.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nf 1 2\nf 2 3\nf 1 2 5\n");
  for (const std::string& model : {lines, mixed})
    for (int type : {kOutLightWave1, kOutVideoScape}) {
      Clear();
      const std::string read = Convert(model);
      const std::string out = (dir / (type == kOutVideoScape ? "back.geo" : "back.lwo")).string();
      // The file is written before Clear, while the model just read is still there, and under the
      // same name that `out` holds.
      ASSERT_FALSE(WriteAs(type, type == kOutVideoScape ? "back.geo" : "back.lwo").empty()) << type;
      Clear();
      EXPECT_EQ(Convert(out), read) << model << " type " << type;
    }
  // In the first text colour 50 turns the triangle into 3 closed lines, "2 1 3 7" adds a fourth,
  // and "2 3 3 7" joins a point to itself and adds nothing. In the second the face and the line
  // share a layer but not their points, hence 3 + 2 vertices.
  struct Case {
    const char* what;
    std::string file;
    const char* totals;
  } cases[] = {
      {"outline colour", "3DG1\n4\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n3 0 1 2 50\n2 1 3 7\n2 3 3 7\n",
       "layers=2 vertices=5 edges=4 faces=0"},
      {"line beside a face", "3DG1\n4\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n3 0 1 2 7\n2 1 3 7\n",
       "layers=1 vertices=5 edges=4 faces=1"},
  };
  for (const Case& c : cases) {
    Clear();
    EXPECT_EQ(Convert(Write("c.geo", c.file)), c.totals) << c.what;
  }
  // A layer drawn as outlines is written with the outline flag.
  Clear();
  Convert(Write("t.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"));
  core->currentModel->firstLayer->origLD.lwOutline = 1;
  ASSERT_FALSE(WriteAs(kOutLightWave1, "outline.lwo").empty());
  Clear();
  // The triangle returns as its three edges and no face, which shows that the flag was both
  // written and read.
  EXPECT_EQ(Convert((dir / "outline.lwo").string()), "layers=1 vertices=3 edges=3 faces=0");
}

// ---- round trips -----------------------------------------------------------------------------------

TEST_F(LightWaveTest, RoundTripsKeepLayersMapsAndTextures) {
  struct Case {
    const char* file;
    int type;
    bool uv, colour;
  } cases[] = {
      {"assimp-test-models/LWO/LWO2/uvtest.lwo", kOutLightWave2, true, false},
      {"colours.lwo", kOutLightWave2, false, true},
      {"public-samples/lwo/hierarchy_lwo2.lwo", kOutLightWave2, false, false},
      {"public-samples/lwo/hierarchy_lwo2.lwo", kOutLightWave1, false, false},
      {"public-samples/lxo/CrazyEngine.lxo", kOutLightWave2, false, false},
  };
  core->set.out.uvOut = 1;
  core->set.out.vertexColorsOut = 1;
  // One triangle whose surface takes its corner colours from an RGB map.
  Iff colours, surf;
  colours.Id("RGB ").U2(3).Str("C");
  // Each entry is a point index and three floats: point 0 is red, point 1 green and point 2 blue.
  for (int i = 0; i < 3; ++i) colours.U2(uint32_t(i)).F4(i == 0).F4(i == 1).F4(i == 2);
  // VCOL refers to the map by type and name, so "RGB " and "C" must match the VMAP built above.
  surf.Str("Default").Str("").Sub("VCOL", Iff().F4(1).U2(0).Id("RGB ").Str("C"));
  const std::string built = Write("colours.lwo", Iff::Form("LWO2", Lwo2_Body(Iff().Chunk("SURF", surf),
                                                                             Iff().Chunk("PNTS", Points(3)).Chunk("VMAP", colours),
                                                                             Triangle(0, 1, 2))));
  for (const Case& c : cases) {
    // colours.lwo is the file built above and not a corpus sample, so only the other cases look up
    // a path.
    std::string in = built;
    if (c.file != std::string("colours.lwo")) {
      CORPUS_PATH_OR_SKIP(sample, c.file);
      in = sample;
    }
    SCOPED_TRACE(c.file);
    Clear();
    const std::string out = (dir / "trip.lwo").string();
    const std::string first = Convert(in, out, c.type);
    ASSERT_NE(first, "");
    std::vector<std::string> names, textures;
    // The converted model is still in memory after the write. Names, textures and face counts are
    // taken now because Clear drops them before the file is read back.
    for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) {
      names.push_back(l->name);
      textures.push_back(l->origLD.textureName);
    }
    const int uvFaces = FacesWith(true), colourFaces = FacesWith(false);
    EXPECT_EQ(uvFaces > 0, c.uv);
    EXPECT_EQ(colourFaces > 0, c.colour);
    Clear();
    EXPECT_EQ(Convert(out), first);
    std::vector<std::string> names2, textures2;
    for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) {
      names2.push_back(l->name);
      textures2.push_back(l->origLD.textureName);
    }
    EXPECT_EQ(names2, names);
    // For the older form only the totals and the layer names are compared. Textures, texture
    // coordinates and vertex colours are compared for LWO2 alone.
    if (c.type == kOutLightWave2) {
      EXPECT_EQ(textures2, textures);
      EXPECT_EQ(FacesWith(true), uvFaces);
      EXPECT_EQ(FacesWith(false), colourFaces);
    }
  }
}

// A picture in a folder beside the output's is named from the output's folder
// ("../models/tex.bmp") and found there again when read back, not taken from
// a picture of the same name beside the file.
TEST_F(LightWaveTest, TexturesInOtherFoldersAreFoundAgainWhenReadBack) {
  core->set.out.uvOut = 1;
  core->set.out.texturePathOut = 1;
  core->set.out.partialPathOut = 0;
  struct Case {
    int type;
    const char* out;
    const char* pictures;
  } cases[] = {
      {kOutLightWave2, "out/box.lwo", "models/"},
      {kOutModo, "out/box.lxo", "models/"},
      // Below a content folder the name is still the output folder's.
      {kOutLightWave2, "Content/Objects/box.lwo", "Content/Images/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    const std::string folder = c.pictures;
    // Two bytes are enough, as the test looks at where the picture is found and not at its
    // contents.
    Write(folder + "tex.bmp", "BM");
    Write(folder + "box.mtl", "newmtl skin\nmap_Kd tex.bmp\n");
    const std::string in = Write(folder + "box.obj", "mtllib box.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvt 1 0\n"
                                                     "vt 1 1\nusemtl skin\nf 1/1 2/2 3/3\n");
    const fs::path out = dir / c.out;
    // A decoy beside the output with the same base name but another extension. If it were taken,
    // the directory and extension checks below would fail.
    Write((fs::path(c.out).parent_path() / "tex.jpg").string(), "a picture of the same name");
    Clear();
    ASSERT_NE(Convert(in, out.string(), c.type), "");
    Clear();
    ASSERT_NE(Convert(out.string()), "");
    tag_DXF_LAYER* skin = core->currentModel->firstLayer;
    ASSERT_NE(skin, nullptr);
    EXPECT_STREQ(skin->origLD.textureName, "tex");
    // The folder is compared as text, so the trailing slash in `pictures` is part of what is
    // expected.
    EXPECT_EQ(std::string(skin->origLD.textureDir), (dir / c.pictures).string());
    EXPECT_STREQ(skin->origLD.textureExt, ".bmp");
  }
}

// ---- elevation grids and clip-map scenes ---------------------------------------------------------

class LightWaveGridTest : public GridTest {
 protected:
  // Reads `path` through the converter: its totals line, or "".
  std::string Convert(const std::string& path) {
    std::string totals, error;
    // On failure the error text is returned in place of the totals, so a comparison with expected
    // totals fails and shows the reason.
    return Vexa_Convert(*core, path.c_str(), "-", 0, &totals, &error) == 0 ? totals : error;
  }
  // Drops the grid, or what a read built.
  void Clear() {
    tag_OBJECT_DATA* m = core->currentModel;
    // With a grid active its data is freed first and the chunk list is emptied by hand, so the
    // loop below has nothing to free. The layer chains are told because the list was changed
    // directly. Layers go last, after the chunks.
    if (m->demActive) {
      core->TerrainFormats().aka_Free_SANM_Data(&m->demMain);
      m->firstDXF = nullptr;
      Layer_Chains_Changed(m);
    }
    while (m->firstDXF) m->firstDXF = core->Storage().Free_One_DXF_Data(m->firstDXF, m->firstDXF);
    core->Layers().Free_All_Layers();
  }
};

// A 3 x 3 grid with a texture: nine points, four quads in one PTAG entry
// each, and the grid's own TXUV map carrying the points in row order.
TEST_F(LightWaveGridTest, ThreeByThreeGridWritesItsPointsQuadsTagsAndTextureMap) {
  // The height is 10 * row + column, so each point has its own value and a swap of rows and
  // columns shows. The steps differ too, 1 along x and 2 along y.
  tag_SANM_DATA* g = MakeGrid(3, 3, 1, 2, [](int r, int c) { return float(10 * r + c); });
  tag_LAYERDATA& ld = g->proxyLayer->origLD;
  my_strcpy(ld.textureName, sizeof ld.textureName, "rock");
  my_strcpy(ld.textureDir, sizeof ld.textureDir, "/maps/");
  my_strcpy(ld.textureExt, sizeof ld.textureExt, ".png");
  core->set.out.uvOut = 1;
  core->demStepIndex = 0;
  core->set.out.outputType = kOutLightWave2;
  const std::string path = Out("grid.lwo");
  rwlw->Write_LW_File(path.c_str(), core->currentModel->firstDXF);
  ASSERT_EQ(core->errorCount, 0);
  const std::string file = Slurp(path);
  ASSERT_GE(file.size(), 12u);
  EXPECT_EQ(Be32(file, 4), file.size() - 8);
  std::map<std::string, std::string> body;
  // emplace keeps the first chunk of each id. An id that is absent gives an empty body below,
  // which the size and content checks catch.
  for (const IffChunk& c : Chunks_Of(file)) body.emplace(c.id, c.body);
  ASSERT_EQ(body["PNTS"].size(), 108u);
  auto f4 = [](const std::string& b, size_t o) {
    const uint32_t u = Be32(b, o);
    float f;
    // The four bytes are put together as a big-endian number and then copied into a float bit for
    // bit.
    std::memcpy(&f, &u, 4);
    return f;
  };
  // Point 5 is row 1, column 2: x 2, height 12 up, y 2 into z.
  EXPECT_EQ(f4(body["PNTS"], 60), 2.0f);
  EXPECT_EQ(f4(body["PNTS"], 64), 12.0f);
  EXPECT_EQ(f4(body["PNTS"], 68), 2.0f);
  Iff pols;
  pols.Id("FACE");
  // Points are numbered row * 3 + column. Each quad goes from its first point to the next row, one
  // column on, and back: 0, 3, 4, 1.
  for (auto [a, b, c, d] : {std::array{0, 3, 4, 1}, {1, 4, 5, 2}, {3, 6, 7, 4}, {4, 7, 8, 5}})
    pols.U2(4).U2(a).U2(b).U2(c).U2(d);
  EXPECT_EQ(body["POLS"], pols.s);
  Iff ptag;
  ptag.Id("SURF");
  for (int p = 0; p < 4; ++p) ptag.U2(p).U2(0);
  EXPECT_EQ(body["PTAG"], ptag.s);
  const std::string& vmap = body["VMAP"];
  ASSERT_EQ(vmap.substr(0, 6), std::string("TXUV\0\2", 6));
  // What is left after the type, the dimension and the padded name "land" are the entries: nine of
  // 10 bytes, a two-byte index and two floats.
  const size_t entries = vmap.size() - 6 - Lw_Out::S0_Size("land");
  ASSERT_EQ(entries, 9u * 10);
  const size_t first = vmap.size() - entries;
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(Be16(vmap, first + 10 * i), i);
    // Coordinates run from 0 to 1 over the two steps each way: point 5, in row 1 and column 2,
    // gets 1 and 0.5.
    EXPECT_FLOAT_EQ(f4(vmap, first + 10 * i + 2), float(i % 3) / 2) << i;
    EXPECT_FLOAT_EQ(f4(vmap, first + 10 * i + 6), float(i / 3) / 2) << i;
  }
  // And it reads back as the same nine points and four quads.
  Clear();
  // The grid has 6 edges along the rows and 6 along the columns, and the four split quads add a
  // diagonal each: 16 edges and 8 triangles.
  EXPECT_EQ(Convert(path), "layers=1 vertices=9 edges=16 faces=8");
}

// The old and the text forms take the grid through the same output.
TEST_F(LightWaveGridTest, GridWritesInEveryFormReadBack) {
  for (int type : {kOutLightWave1, kOutLightWave2, kOutVideoScape}) {
    MakeGrid(3, 3, 1, 1, [](int r, int c) { return float(r + c); });
    core->demStepIndex = 0;
    core->set.out.outputType = type;
    const std::string path = Out(type == kOutVideoScape ? "grid.geo" : "grid.lwo");
    if (type == kOutVideoScape)
      rwlw->Write_VS_File(path.c_str(), core->currentModel->firstDXF);
    else
      rwlw->Write_LW_File(path.c_str(), core->currentModel->firstDXF);
    EXPECT_EQ(core->errorCount, 0) << type;
    const std::string file = Slurp(path);
    // The VideoScape form is text and has no size field to check.
    if (type != kOutVideoScape) {
      EXPECT_EQ(Be32(file, 4), file.size() - 8) << type;
    }
    // The grid must be gone before the read, or its own points could stand in for those of the
    // file. The second Clear empties the model for the next MakeGrid.
    Clear();
    EXPECT_EQ(Convert(path), "layers=1 vertices=9 edges=16 faces=8") << type;
    Clear();
  }
}

TEST_F(LightWaveTest, ClipMapSceneTextCarriesTheObjectSize) {
  tag_DXF_LAYER* l = Add_Layer(*core, "Clip");
  tag_DXF_DATA* c = Add_Chunk(*core, l, {{{0, 0, 0}, {1.5, 0, 0}, {1.5, 2, 0}}, {{0, 1, 2}}, {}, {}});
  // These match the extent of the triangle above, 1.5 wide and 2 high.
  core->Textures().clipMapHeight = 2;
  core->Textures().clipMapWidth = 1.5;
  char path[260];
  my_strcpy(path, sizeof path, (dir / "clip.lws").string().c_str());
  rwlw->Write_ClipMap_LWS_File(path, c);
  ASSERT_EQ(core->errorCount, 0);
  std::vector<std::string> lines;
  std::istringstream in(Slurp((dir / "clip.lws").string()));
  for (std::string s; std::getline(in, s);) {
    // Line ends and indentation are removed so that the checks compare the text alone. A line of
    // spaces becomes an empty string.
    if (!s.empty() && s.back() == '\r') s.pop_back();
    lines.push_back(s.substr(s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' ')));
  }
  // Returns the line that follows the first exact match of `head`, or an empty string when it is
  // absent or is the last line.
  auto after = [&](const char* head) {
    auto it = std::find(lines.begin(), lines.end(), head);
    return it == lines.end() || it + 1 == lines.end() ? std::string() : *(it + 1);
  };
  // The centre lies at half the height, 2 / 2 = 1.0, while the size repeats the full width and
  // height.
  EXPECT_EQ(after("{ Center"), "0 1.0 0");
  EXPECT_EQ(after("{ Size"), "1.5 2.0 1");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Key 1.0 0 0 0 0 0 0 0 0"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Key -5.12 0 0 0 0 0 0 0 0"), lines.end());
}

}  // namespace
