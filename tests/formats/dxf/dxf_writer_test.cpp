// The DXF writer: group formats, the file frame, the entity writers and the
// DXF-to-DXF writer, checked by expected text and by reading the output back.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "dxf_fixture.h"
#include "formats/dxf/dxf_settings.h"
#include "formats/dxf/rwdxf.h"
#include "formats/kit/output_settings.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "meshops/tool_settings.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "support/corpus.h"

namespace {
// Two layers: A (colour 1) with a triangle and a quad on chunks of their
// own, and B (colour 5) with a triangle and a line.
std::string Tables() {
  // The 2 under group 70 goes with the two LAYER records that follow it, so a new layer here means
  // changing both. Group 62 of each record is the colour FacesAndColours later finds in
  // origLD.colorNumber.
  return "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n2\n" +
         Dxf({{0, "LAYER"}, {2, "A"}, {70, "0"}, {62, "1"}, {6, "CONTINUOUS"}}) +
         Dxf({{0, "LAYER"}, {2, "B"}, {70, "0"}, {62, "5"}, {6, "CONTINUOUS"}}) + "0\nENDTAB\n0\nENDSEC\n";
}
// Tests below rely on this exact mix: three 3DFACEs, one of them a quad, and one line on B.
// OneObjectGivesEveryLayerTheFileNameAndAColour counts 3 faces and 3 + 1 layer groups, and the
// read-back test expects one quad.
std::string House() { return Tables() + Entities(Face3("A", false) + Face3("A", true) + Face3("B", false) + Line("B")); }


class DxfWriteTest : public DxfTest {
 protected:
  void SetUp() override {
    DxfTest::SetUp();
    // With every scale at 1 the written coordinates equal the model's, which the expected texts
    // below assume, such as an insertion x of 2 written as 2.0.
    for (double& s : core->outputScale) s = 1;
    core->exportFileKind = kKindDxf;
    core->set.out.outputType = kOutDxf;
    // 1 ends lines with a bare LF; 0 gives CR LF and 2 a bare CR.
    core->set.dxf.dxfLineEnd = 1;
  }
  // Writes the current work area and returns the file's text.
  std::string Save(const char* name = "out.dxf") {
    const std::string path = (dir / name).string();
    // The counter is cleared first so that the check after the write sees errors of this save
    // alone, not those a test provoked earlier.
    core->errorCount = 0;
    rwdxf->Write_DXF_File(path.c_str(), core->currentModel->firstDXF);
    EXPECT_EQ(core->errorCount, 0) << name;
    return Slurp(path);
  }
  // Per layer: name, faces, and the layer's colour.
  std::map<std::string, std::pair<int, int>> FacesAndColours() {
    // Layers without faces are left out, so a layer holding nothing but lines would not appear in
    // the map.
    std::map<std::string, std::pair<int, int>> out;
    for (const LayerSummary& s : Layers())
      if (s.faces) out[s.name] = {s.faces, LayerNamed(s.name.c_str())->origLD.colorNumber};
    return out;
  }
  int Quads() {
    int n = 0;
    // Each chunk keeps its own quadCount, so the total needs a walk along the whole next chain.
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next) n += c->quadCount;
    return n;
  }
  // Group lines written straight to a file.
  template <class F>
  std::string Groups(F write) {
    const std::string path = (dir / "groups.txt").string();
    uint64_t h = core->Io().MyFile_OpenWrite(path.c_str());
    EXPECT_NE(h, 0u);
    // The group writers are called directly here, without Write_DXF_File around them, so the line
    // ending they use has to be set by hand.
    core->lineEnd = "\n";
    write(h);
    // The file is closed before it is read, so that the returned string holds everything written.
    core->Io().MyFileClose(h);
    return Slurp(path);
  }
};
}  // namespace

TEST_F(DxfWriteTest, GroupLinesHaveTheirCodeWidthsAndDecimals) {
  // 100 characters in all. The expected name is the 79 n's, so a name that is too long loses its
  // front and keeps its end.
  const std::string longName = std::string(21, 'x') + std::string(79, 'n');
  // The rows pin down uneven widths: a text group writes code 100 as " 100", an integer group as
  // "100", and integer values are padded to six places. Each CR or LF inside a text becomes one
  // blank, so "a\r\nb\nc" gives two blanks and then one.
  struct Case {
    const char* what;
    int decimals;
    std::function<void(uint64_t)> write;
    std::string want;
  } cases[] = {
      {"text code 0", 6, [](uint64_t h) { rwdxf->Write_DXF_String(h, 0, "SECTION"); }, "  0\nSECTION\n"},
      {"text code 100", 6, [](uint64_t h) { rwdxf->Write_DXF_String(h, 100, "AcDb"); }, " 100\nAcDb\n"},
      {"null text", 6, [](uint64_t h) { rwdxf->Write_DXF_String(h, 1, nullptr); }, "  1\n\n"},
      {"line breaks in a value", 6, [](uint64_t h) { rwdxf->Write_DXF_String(h, 1, "a\r\nb\nc"); }, "  1\na  b c\n"},
      {"integer 70", 6, [](uint64_t h) { rwdxf->Write_DXF_Int(h, 70, 64); }, " 70\n    64\n"},
      {"integer code 100", 6, [](uint64_t h) { rwdxf->Write_DXF_Int(h, 100, -3); }, "100\n    -3\n"},
      {"real", 3, [](uint64_t h) { rwdxf->Write_DXF_Float(h, 10, 1.5); }, " 10\n1.500\n"},
      {"zero", 6, [](uint64_t h) { rwdxf->Write_DXF_Float(h, 10, 0); }, " 10\n0.000000\n"},
      {"tiny real", 2, [](uint64_t h) { rwdxf->Write_DXF_Float(h, 20, 0.0000005); },
       " 20\n0.0000005000000000\n"},
      {"extrusion", 2, [](uint64_t h) { rwdxf->Write_DXF_Float(h, 230, 1); }, "230\n1.0000000000000000\n"},
      {"decimals above 15", 100, [](uint64_t h) { rwdxf->Write_DXF_Float(h, 40, 0.5); },
       " 40\n0.500000000000000\n"},
      {"negative decimals", -3, [](uint64_t h) { rwdxf->Write_DXF_Float(h, 40, 2.25); }, " 40\n2\n"},
      {"long name", 6, [&](uint64_t h) { rwdxf->Write_DXF_Name(h, 8, longName.c_str()); },
       "  8\n" + std::string(79, 'n') + "\n"},
  };
  for (const Case& c : cases) {
    // The precision is set anew for each row. It is held to 0..15, so 100 gives 15 decimals and -3
    // writes 2.25 as 2. Code 230 and the tiny value 0.0000005 get 16 decimals in spite of a
    // setting of 2.
    core->set.out.vertOutPrecision = c.decimals;
    EXPECT_EQ(Groups(c.write), c.want) << c.what;
  }
}

TEST_F(DxfWriteTest, SavedFilesReadBackWithTheirFacesLayersAndColours) {
  ASSERT_EQ(Read(House()), 0);
  const auto want = FacesAndColours();
  ASSERT_EQ(want.size(), 2u);
  // Two entity forms, three line endings and three section choices make 18 round trips, each
  // compared with the one map taken from the house as first read.
  for (int face : {1, 0})
    for (int lineEnd : {0, 1, 2})
      for (int sections : {0, 1, 2}) {
        // The drawing is read again for every combination, because the previous pass left its own
        // written file loaded as the model.
        ASSERT_EQ(Read(House()), 0);
        core->set.out.dxfFaceEntity = face, core->set.dxf.dxfLineEnd = lineEnd, core->set.dxf.dxfSections = sections;
        // Without quadFace the polyface writer would store the quad as two triangles, and the
        // count of one quad at the end of the loop would fail.
        core->set.out.quadFace = 1;
        const std::string text = Save();
        const std::string where = "face " + std::to_string(face) + " end " + std::to_string(lineEnd) + " sections " +
                                  std::to_string(sections);
        // The first line is a blank-padded 0 plus its ending: five characters with CR LF, four
        // with LF or CR alone. Comparing the exact start shows which ending was used.
        EXPECT_EQ(text.substr(0, 4 + (lineEnd == 0 ? 1 : 0)), lineEnd == 0 ? "  0\r\n" : lineEnd == 1 ? "  0\n" : "  0\r")
            << where;
        // Lf brings the three line endings to one form before the search. The section choices 1
        // and 2 both write TABLES; 0 leaves it out.
        EXPECT_EQ(Count(Lf(text), "TABLES"), sections ? 1 : 0) << where;
        ASSERT_EQ(Read(text), 0) << where;
        auto got = FacesAndColours();
        if (!sections)  // without a LAYER table the colours are the reader's own
          for (auto& [name, faces] : got) faces.second = want.at(name).second;
        EXPECT_EQ(got, want) << where;
        if (!face) { EXPECT_EQ(Quads(), 1) << where; }
      }
}

TEST_F(DxfWriteTest, EntitiesOnlyFileHoldsNothingElse) {
  ASSERT_EQ(Read(Entities(Face3("A", false))), 0);
  core->set.dxf.dxfSections = 0;
  const std::string text = Lf(Save());
  // A result of 0 from rfind with start position 0 means the text begins with this string, so no
  // other section or comment can come before ENTITIES.
  EXPECT_EQ(text.rfind("  0\nSECTION\n  2\nENTITIES\n  0\n3DFACE\n", 0), 0u) << text;
  // 19 is the length of the expected ending: 4 + 7 + 4 + 4 characters with their line feeds.
  EXPECT_EQ(text.substr(text.size() - 19), "  0\nENDSEC\n  0\nEOF\n");
  // ENDSEC does not contain the word SECTION, so a count of 1 means that a single section was
  // opened.
  EXPECT_EQ(Count(text, "SECTION"), 1);
  EXPECT_EQ(Count(text, "HEADER"), 0);
}

TEST_F(DxfWriteTest, PolyfaceIndexesRunOverChunksAndKeepQuads) {
  ASSERT_EQ(Read(Entities(Face3("A", false) + Face3("A", true))), 0);
  // The newest chunk, the quad, comes first; store its quad as (0, 3, 2) and (2, 1, 0).
  tag_DXF_DATA* quad = core->currentModel->firstDXF;
  // The checks below use the chunk order and sizes, so the test stops here unless there are
  // exactly two chunks, with the quad's four vertices and two triangles in the first.
  ASSERT_TRUE(quad && quad->next && !quad->next->next);
  ASSERT_EQ(quad->vertexCount, 4);
  ASSERT_EQ(quad->faceCount, 2);
  // The halves share the edge 0-2. Joined along it they give the outline 0, 3, 2, 1, which the
  // file, counting from 1, shows as 1, 4, 3, 2.
  const int corners[2][3] = {{0, 3, 2}, {2, 1, 0}};
  for (int f = 0; f < 2; ++f) {
    tag_CONNECT* t = Get_Connect(quad->faces, f);
    std::copy(corners[f], corners[f] + 3, t->verts);
    t->quadPart = uint8_t(f + 1);
    // The mate is numbered from 1: triangle 0 names 2 and triangle 1 names 1.
    t->quadMate = 2 - f;
  }
  core->set.out.dxfFaceEntity = 0;
  core->set.out.quadFace = 1;
  core->set.out.lightscapeFaces = 0;
  std::string text = Lf(Save());
  // The polyface head carries the totals of both chunks: 4 + 3 vertices and two faces, the quad
  // counting as one.
  EXPECT_NE(text.find(" 70\n    64\n 71\n     7\n 72\n     2\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" 70\n   128\n 71\n     1\n 72\n     4\n 73\n     3\n 74\n     2\n  0\n"), std::string::npos) << text;
  // The triangle's corners run on from the quad's four vertices.
  EXPECT_NE(text.find(" 71\n     5\n 72\n     7\n 73\n     6\n  0\n"), std::string::npos) << text;
  EXPECT_EQ(Count(text, "   128\n"), 2);

  // This setting turns the corner order round: the quad's 1 4 3 2 becomes 1 2 3 4, and the
  // triangle's 5 7 6 becomes 6 7 5, which is the cycle 5 6 7 started one corner later.
  core->set.out.lightscapeFaces = 1;
  text = Lf(Save());
  EXPECT_NE(text.find(" 71\n     1\n 72\n     2\n 73\n     3\n 74\n     4\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" 71\n     6\n 72\n     7\n 73\n     5\n  0\n"), std::string::npos) << text;

  core->set.out.lightscapeFaces = 0;
  // With quads off, each half is written as a face of its own: three records and no fourth corner
  // in group 74. The half stored as (2, 1, 0) appears as 3 2 1.
  core->set.out.quadFace = 0;
  text = Lf(Save());
  EXPECT_EQ(Count(text, "   128\n"), 3);
  EXPECT_EQ(Count(text, " 74\n"), 0);
  EXPECT_NE(text.find(" 71\n     3\n 72\n     2\n 73\n     1\n"), std::string::npos) << text;
}

TEST_F(DxfWriteTest, OneObjectGivesEveryLayerTheFileNameAndAColour) {
  ASSERT_EQ(Read(House()), 0);
  core->set.out.oneObject = 1;
  core->set.out.dxfFaceEntity = 1;
  const std::string text = Lf(Save("A very long file name for one object.dxf"));
  const std::string name = "A_very_long_file_name_for_one_o";  // 31 characters, blanks made legal
  // Layers A and B are merged, so the table announces one entry, and that entry bears the name
  // made from the file name.
  EXPECT_NE(text.find("  0\nTABLE\n  2\nLAYER\n 70\n     1\n  0\nLAYER\n  2\n" + name + "\n"), std::string::npos)
      << text;
  EXPECT_EQ(Count(text, "  0\n3DFACE\n"), 3);
  // The search covers group 8 followed directly by a colour group 62. The LAYER record gives its
  // name in group 2 and so does not add to the count.
  EXPECT_EQ(Count(text, "  8\n" + name + "\n 62\n"), 3 + 1);  // the faces and the line
  // The colour switch is shared state in Io(), so the writer has to put it back to 0 when it is
  // done.
  EXPECT_EQ(core->Io().dxfColorOut, 0);
}

TEST_F(DxfWriteTest, TextGetsExtrusionGroupsOnlyWhenNotFacingUp) {
  ASSERT_EQ(Read(Entities(Face3("A", false))), 0);
  tag_DXF_DATA* c = core->currentModel->firstDXF;
  core->Storage().Alloc_Text(c);
  ASSERT_TRUE(c->text);
  c->text->string = "Hi";
  c->text->insertion[0] = 2;
  c->text->height = 2;
  core->set.dxf.textAsText = 1;
  core->set.dxf.dxfSections = 0;
  core->set.out.vertOutPrecision = 1;
  std::string text = Lf(Save());
  // The 0 group straight after the string begins the next record, which proves that neither a
  // rotation nor extrusion groups were written for upright text.
  EXPECT_NE(text.find("  0\nTEXT\n  8\nA\n 10\n2.0\n 20\n0.0\n 30\n0.0\n 40\n2.0\n  1\nHi\n  0\n"),
            std::string::npos)
      << text;
  c->text->extrusion[2] = -1;
  text = Lf(Save());
  // Seen from the turned object axes the text runs at 180 degrees, hence group 50. Groups 210 to
  // 230 keep 16 decimals although the precision is 1.
  EXPECT_NE(text.find("  1\nHi\n 50\n180.0\n210\n0.0000000000000000\n220\n0.0000000000000000\n230\n-1.0000000000000000\n"),
            std::string::npos)
      << text;
  // The object x axis of (0, 0, -1) is (-1, 0, 0): the insertion point turns with it.
  EXPECT_NE(text.find(" 10\n-2.0\n"), std::string::npos);
}

TEST_F(DxfWriteTest, FailedOpenLeavesNoLastWrittenName) {
  ASSERT_EQ(Read(Entities(Face3("A", false))), 0);
  tag_OBJECT_DATA* m = core->currentModel;
  // The name is emptied first, so that an empty name after the failed write shows the writer did
  // not store the new path.
  m->saveName[0] = 0;
  // On Linux, data written to /dev/full is refused for lack of space, so the write cannot succeed
  // even though the path exists.
  rwdxf->Write_DXF_File("/dev/full", m->firstDXF);
  EXPECT_NE(core->errorCount, 0);
  EXPECT_STREQ(m->saveName, "");
  Save("good.dxf");
  EXPECT_EQ(std::filesystem::path(m->saveName).filename(), "good.dxf");
}

// The sample house and a corpus drawing through vexa_convert's path, as
// 3D faces and as polyface meshes.
TEST_F(DxfWriteTest, ConvertedModelsReadBackWithTheSameFacesAndLayers) {
  std::vector<std::string> inputs = {std::string(VEXA_SOURCE_DIR) + "/src/resources/models/vexa_sample.obj"};
  // The drawing joins where the corpus is there.
  if (const std::string drawing = Corpus_Path("public-samples/dxf/3dface_r2018.dxf"); !drawing.empty())
    inputs.push_back(drawing);
  for (const std::string& in : inputs) {
    std::string totals, error;
    // With "-" as output this call serves to load the input; the checks then look at the model it
    // leaves in core.
    ASSERT_EQ(Vexa_Convert(*core, in.c_str(), "-", 0, &totals, &error), 0) << error;
    const auto want = FacesAndColours();
    int faces = 0;
    for (const auto& [name, f] : want) faces += f.first;
    // A model without faces would make the comparisons below pass without testing anything.
    ASSERT_GT(faces, 0) << in;
    for (int face : {1, 0}) {
      core->set.out.dxfFaceEntity = face;
      const std::string out = (dir / ("out" + std::to_string(face) + ".dxf")).string();
      ASSERT_EQ(Vexa_Convert(*core, in.c_str(), out.c_str(), kOutDxf, &totals, &error), 0) << error;
      // Loading the written file replaces the model, so FacesAndColours below describes the output
      // and no longer the input.
      ASSERT_EQ(Vexa_Convert(*core, out.c_str(), "-", 0, &totals, &error), 0) << error;
      int got = 0;
      std::vector<std::string> names, wantNames;
      for (const auto& [name, f] : FacesAndColours()) got += f.first, names.push_back(name);
      for (const auto& [name, f] : want) wantNames.push_back(name);
      EXPECT_EQ(got, faces) << in << " face " << face;
      // Layers are compared by number, not by name; the face total is compared exactly.
      EXPECT_EQ(names.size(), wantNames.size()) << in << " face " << face;
    }
  }
}

// A polyface over the vertex limit: divided on request into meshes each
// within the limit, written whole in a quiet run; no face is lost either way.
TEST_F(DxfWriteTest, PolyfaceOverTheVertexLimitIsDividedWithoutLosingFaces) {
  std::string squares;
  // Twelve unit squares stand in a row from x = 0 to 12. Each becomes two triangles, giving the 24
  // used below, and their 26 distinct corners are well over the limit of 10.
  for (int i = 0; i < 12; ++i) {
    const std::string x = std::to_string(i), x1 = std::to_string(i + 1);
    squares += Dxf({{0, "3DFACE"}, {8, "A"}, {10, x}, {20, "0"}, {30, "0"}, {11, x1}, {21, "0"}, {31, "0"},
                    {12, x1}, {22, "1"}, {32, "0"}, {13, x}, {23, "1"}, {33, "0"}});
  }
  auto triangles = [&] {
    int n = 0;
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next) n += c->faceCount;
    return n;
  };
  // The vertex count (group 71) of each POLYLINE of a polyface file.
  auto meshSizes = [](const std::string& text) {
    std::vector<int> sizes;
    // The head ends just before the vertex count, which fills six places. Taking six characters
    // there and converting them gives the count, since stoi skips the leading blanks.
    const std::string head = " 70\n    64\n 71\n";
    for (size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1))
      sizes.push_back(std::stoi(text.substr(at + head.size(), 6)));
    return sizes;
  };
  const int limit = 10;
  // Lowering the limit to 10 lets a small drawing cross it.
  core->tdddMaximums[0][1] = limit;
  core->set.out.dxfFaceEntity = 0;
  // With quads off every triangle has its own face record, so the records marked 128 can be
  // compared with 24.
  core->set.out.quadFace = 0;
  for (int divide : {1, 0}) {
    SCOPED_TRACE(divide);
    // The pass before this one left its output loaded, so the undivided squares have to be read
    // again.
    ASSERT_EQ(Read(Entities(squares)), 0);
    ASSERT_EQ(triangles(), 24);
    ASSERT_GT(core->currentModel->firstDXF->vertexCount, limit);
    core->set.tools.splitWithoutPrompt = divide;
    const std::string text = Lf(Save());
    const std::vector<int> sizes = meshSizes(text);
    ASSERT_FALSE(sizes.empty());
    if (divide) {
      EXPECT_GT(sizes.size(), 1u);
      for (int s : sizes) EXPECT_LE(s, limit);
    } else {
      EXPECT_EQ(sizes.size(), 1u);
    }
    EXPECT_EQ(Count(text, "   128\n"), 24);
    ASSERT_EQ(Read(text), 0);
    EXPECT_EQ(triangles(), 24);
  }
}
