// Writers in one-object mode: all displayed layers as one object whose faces
// keep their layer's material, read back by the same format's reader.
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "formats/kit/output_settings.h"
#include "formats/mesh/rwrwx.h"
#include "formats/mesh/rwstl.h"
#include "support/checks.h"
#include "xgl_fixture.h"

namespace {
// Three layers of different colours: one, two and three triangles.
const char kThreeLayers[] =
    "<WORLD>"
    "<OBJECT><NAME>Red</NAME><MESH><MAT ID=\"0\"><DIFF>1,0,0</DIFF></MAT>"
    "<P ID=\"0\">1,1,1</P><P ID=\"1\">2,1,1</P><P ID=\"2\">1,2,1</P>"
    "<F><FV1><PREF>0</PREF></FV1><FV2><PREF>1</PREF></FV2><FV3><PREF>2</PREF></FV3></F></MESH></OBJECT>"
    "<OBJECT><NAME>Green</NAME><MESH><MAT ID=\"0\"><DIFF>0,1,0</DIFF></MAT>"
    "<P ID=\"0\">1,1,5</P><P ID=\"1\">2,1,5</P><P ID=\"2\">1,2,5</P><P ID=\"3\">2,2,5</P>"
    "<F><FV1><PREF>0</PREF></FV1><FV2><PREF>1</PREF></FV2><FV3><PREF>2</PREF></FV3></F>"
    "<F><FV1><PREF>1</PREF></FV1><FV2><PREF>3</PREF></FV2><FV3><PREF>2</PREF></FV3></F></MESH></OBJECT>"
    "<OBJECT><NAME>Blue</NAME><MESH><MAT ID=\"0\"><DIFF>0,0,1</DIFF></MAT>"
    "<P ID=\"0\">1,1,9</P><P ID=\"1\">2,1,9</P><P ID=\"2\">1,2,9</P><P ID=\"3\">2,2,9</P><P ID=\"4\">3,2,9</P>"
    "<F><FV1><PREF>0</PREF></FV1><FV2><PREF>1</PREF></FV2><FV3><PREF>2</PREF></FV3></F>"
    "<F><FV1><PREF>1</PREF></FV1><FV2><PREF>3</PREF></FV2><FV3><PREF>2</PREF></FV3></F>"
    "<F><FV1><PREF>1</PREF></FV1><FV2><PREF>4</PREF></FV2><FV3><PREF>3</PREF></FV3></F></MESH></OBJECT>"
    "</WORLD>";

using Colour = std::tuple<float, float, float>;

}  // namespace

// Saves three coloured layers as one merged object and checks that the faces keep their materials
// where the format carries them. SetUp loads the layers and switches one-object mode on; Save
// picks the writer by output type and Reread loads the file with the matching reader.
// FacesByColour reduces the model to face counts per colour, which can be compared with kSource
// before and after the trip. Reread discards the current model, so a test that needs the source
// layers again has to load them again.
class OneObjectTest : public XglTest {
protected:
  void SetUp() override {
    XglTest::SetUp();
    core->quietMode = 1;
    Read(kThreeLayers, "three.xgl");
    // A failed assertion in SetUp keeps the test body from running on a model that did not load
    // properly.
    ASSERT_EQ(Messages(), "");
    core->set.out.oneObject = 1;
  }
  // Faces per diffuse colour over the displayed layers.
  std::map<Colour, int> FacesByColour() const {
    // Layers of equal colour fall into one entry, and hidden or faceless ones give none. Exact
    // floats work as keys because the colours used are only 0 and 1.
    std::map<Colour, int> out;
    for (tag_DXF_DATA* c : Chunks())
      if (c->layer && c->layer->display && c->faceCount > 0) {
        const float* d = c->layer->origLD.diffuseRGB;
        out[{d[0], d[1], d[2]}] += c->faceCount;
      }
    return out;
  }
  // Type 13 goes to the STL writer, 24 to the RWX writer and any other value to the XGL writer.
  // The type is stored in the settings before the write.
  std::string Save(const std::string& name, int outputType) {
    std::string path = (dir / name).string();
    core->set.out.outputType = outputType;
    tag_DXF_DATA* first = core->currentModel->firstDXF;
    if (outputType == 13)
      rwstl->Write_STL_File(path.c_str(), first);
    else if (outputType == 24)
      rwrwx->Write_RWX_File(path.c_str(), first);
    else
      rwxgl->Write_XGL_File(path.c_str(), first);
    // Checked after each save, so a merged object left in the model fails the test that made it.
    EXPECT_EQ(core->currentModel->shrinkDXF, nullptr) << "the merged object outlives the write";
    return path;
  }
  void Reread(const std::string& path, int outputType) {
    // Emptied first, so that later counts come from the file alone.
    core->Free_Object_Data_Memory();
    if (outputType == 13)
      rwstl->Read_STL_File(path.c_str());
    else if (outputType == 24)
      rwrwx->Read_RWX_File(path.c_str());
    else
      rwxgl->Read_XGL_File(path.c_str());
  }
  // The counts 1, 2 and 3 all differ, so faces that end up with another layer's material change
  // the map.
  const std::map<Colour, int> kSource{{{1.f, 0.f, 0.f}, 1}, {{0.f, 1.f, 0.f}, 2}, {{0.f, 0.f, 1.f}, 3}};
};

TEST_F(OneObjectTest, XglAndRwxKeepEachFaceItsMaterial) {
  ASSERT_EQ(FacesByColour(), kSource);
  struct Case {
    const char* file;
    int type;
    const char* objectOpen;
  } cases[] = {{"all.xgl", 34, "<OBJECT>"}, {"all.rwx", 24, "ClumpBegin"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    // The previous pass ended with the model read back from its own output, so each format starts
    // again from the source layers.
    core->Free_Object_Data_Memory();
    Read(kThreeLayers, "three.xgl");
    core->set.out.oneObject = 1;
    const int lines = core->set.out.saveLines;
    const std::string text = Slurp(Save(k.file, k.type));
    EXPECT_EQ(core->set.out.saveLines, lines);  // switched off for the write only
    EXPECT_EQ(Count_Occurrences(text, k.objectOpen), 1) << text;
    Reread((dir / k.file).string(), k.type);
    EXPECT_EQ(Messages(), "");
    // The layers bring 3, 4 and 5 points at different heights; the sum of 12 shows that merging
    // neither drops nor doubles any.
    EXPECT_EQ(Total(&tag_DXF_DATA::vertexCount), 12);
    if (k.type == 24) {
      // The RWX reader gives each material a layer of its own, so the colours can be compared
      // directly.
      EXPECT_EQ(FacesByColour(), kSource);
      continue;
    }
    // XGL: the materials travel as MAT elements and per-face MATREFs; the
    // reader keeps one layer per object but one chunk per material.
    EXPECT_NE(text.find("<NAME>all</NAME>"), std::string::npos);
    // Materials are numbered from 0 in layer order, so number 1 is Green. The MATREF counts below,
    // 1, 2 and 3, are the face counts of Red, Green and Blue.
    EXPECT_NE(text.find("<MAT ID=\"1\">\r\n        <AMB>0,0,0</AMB>\r\n        <DIFF>0,1.0,0</DIFF>"), std::string::npos);
    EXPECT_EQ(Count_Occurrences(text, "<MAT ID="), 3);
    EXPECT_EQ(Count_Occurrences(text, "<MATREF>0</MATREF>"), 1);
    EXPECT_EQ(Count_Occurrences(text, "<MATREF>1</MATREF>"), 2);
    EXPECT_EQ(Count_Occurrences(text, "<MATREF>2</MATREF>"), 3);
    // A multiset ignores the order of the chunks but still notices one too many.
    std::multiset<int> faces;
    for (tag_DXF_DATA* c : Chunks()) faces.insert(c->faceCount);
    EXPECT_EQ(faces, (std::multiset<int>{1, 2, 3}));
  }
}

TEST_F(OneObjectTest, StlWritesOneSolidNamedAfterTheFile) {
  const std::string text = Slurp(Save("All_Parts.stl", 13));
  // The trailing blank matters: a bare "endsolid" line does not match, so only the opening line
  // counts.
  EXPECT_EQ(Count_Occurrences(text, "solid "), 1);
  // The solid's name is the file name in lower case without its extension.
  EXPECT_EQ(text.rfind("solid all_parts\r\n", 0), 0u);
  EXPECT_EQ(Count_Occurrences(text, "endfacet"), 6);
  EXPECT_EQ(core->set.out.stlLayersMsg, 1);
  Reread((dir / "All_Parts.stl").string(), 13);
  // Text STL carries no colours, so all six faces come back under a single one.
  EXPECT_EQ(FacesByColour().size(), 1u);
  EXPECT_EQ(Chunks().size(), 1u);
  EXPECT_EQ(Total(&tag_DXF_DATA::faceCount), 6);
}

TEST_F(OneObjectTest, WithOneLayerShownEachWriterWritesThatLayer) {
  // Only Green stays displayed; the name is compared without regard to case.
  for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) l->display = my_stricmp(l->name, "green") == 0;
  // One-object mode is still on, yet the solid is named after the layer and not after the file
  // "one". STL lowers the name, while XGL keeps "Green".
  EXPECT_EQ(Slurp(Save("one.stl", 13)).rfind("solid green\r\n", 0), 0u);
  EXPECT_NE(Slurp(Save("one.xgl", 34)).find("<NAME>Green</NAME>"), std::string::npos);
  const std::string rwx = Slurp(Save("one.rwx", 24));
  EXPECT_NE(rwx.find("ClumpBegin"), std::string::npos);
  // Reread comes after all three saves because it frees the layers they write.
  Reread((dir / "one.rwx").string(), 24);
  // Equality of the whole map also shows that no face of the hidden layers was written.
  EXPECT_EQ(FacesByColour(), (std::map<Colour, int>{{{0.f, 1.f, 0.f}, 2}}));
}
