// The RWX writer's options, checked on whole small files.
#include <functional>
#include <string>
#include <vector>

#include "avatars/avatars_part.h"
#include "formats/kit/output_settings.h"
#include "formats/mesh/mesh_settings.h"
#include "formats/mesh/rwrwx.h"
#include "geometry/geometry_part.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/lists.h"
#include "mesh_fixture.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {
// The colour has three different components, so a swapped channel shows up in the expected text.
const char* kBox = "ClumpBegin #Layer: box\nColor 0.5 0.25 0\n"
                   "Vertex 0 0 0\nVertex 1 0 0\nVertex 0 0 1\nTriangle 1 2 3\nClumpEnd\n";
// The lid lies one unit above the box in the file's y. Its vertices are listed row by row, which
// is why the quad goes round them as 1 2 4 3.
const char* kTwo = "ClumpBegin #Layer: box\nColor 0.5 0.25 0\n"
                   "Vertex 0 0 0\nVertex 1 0 0\nVertex 0 0 1\nTriangle 1 2 3\nClumpEnd\n"
                   "ClumpBegin #Layer: lid\nColor 0 0 1\n"
                   "Vertex 0 1 0\nVertex 1 1 0\nVertex 0 1 1\nVertex 1 1 1\nQuad 1 2 4 3\nClumpEnd\n";

// Lets the expected texts be written with plain line feeds; the CR LF endings have a check of
// their own on the raw text.
std::string Lf(std::string s) {
  std::string out;
  for (char c : s)
    if (c != '\r') out += c;
  return out;
}
}  // namespace

// Compares what the writer puts out with text spelled out in the test. A test reads a small script
// into the model, changes options and layer data, and calls Out; the changes must follow Read,
// because Read replaces the layers they are made on.
class RwxWriteTest : public MeshTest {
protected:
  void SetUp() override {
    MeshTest::SetUp();
    // The options' stored defaults, minus the ones each case turns on.
    core->set.mesh.rwxOutputMode = 0;
    // Single-purpose options start at 0 here, so a test that wants one has to turn it on.
    core->set.mesh.rwxCollision = 0;
    core->set.out.rwxVertexLabel = 0;
    core->set.mesh.rwxPrelight = 1;
    core->set.mesh.rwxGroupClump1 = 1;
    core->set.mesh.rwxUsePrototypes = 1;
    core->set.mesh.rwxCenterPrototype = 1;
    // Sets the most decimals, not a fixed number: the expected texts have 0.25, a whole value as
    // 1.0 and zero as a bare 0.
    core->set.mesh.rwxPrecision = 10;
    core->set.out.quadFace = 1;
    core->set.out.uvOut = 1;
    core->set.out.avatarOut = 0;
  }
  // Ends with the quad counts and the layer tree, as the reader's tests do. The tree is filled
  // only when empty, so a test that changes a parent afterwards must clear and fill it again.
  void Read(const std::string& text) {
    Clear();
    rwrwx->Read_RWX_File(Write("in.rwx", text).c_str());
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next) core->Storage().Check_Quad_Count(c);
    if (TLayerTree* tree = core->Layers().LayersTree(); tree && !tree->GetFirstNode()) core->Layers().LayerTreeDlg_Transfer_To_LayersTree();
  }
  // The file is overwritten on each call and returned with its CR LF endings. Its base name
  // matters: "out" turns up as the layer name of the single clump and as the default prototype
  // name.
  std::string Out() {
    std::string out = (dir / "out.rwx").string();
    rwrwx->Write_RWX_File(out.c_str(), core->currentModel->firstDXF);
    return Slurp(out);
  }
};

// One layer, one triangle, under each option that shapes the text.
TEST_F(RwxWriteTest, OptionsShapeTheFile) {
  // The reference for the cases that should change nothing. The texbegin and texend lines stay in
  // the first column at any indent, and no grouping clump is written although rwxGroupClump1 is
  // on, since there is one layer.
  const std::string plain =
      "ModelBegin\n"
      "  ClumpBegin #Layer: box\n"
      "    Color 0.5 0.25 0\n"
      "#texbegin box\n"
      "    Vertex 0 0 0\n    Vertex 1.0 0 0\n    Vertex 0 0 1.0\n"
      "#texend box\n"
      "    Triangle 1 2 3\n"
      "  ClumpEnd\n"
      "ModelEnd\n";
  // The set function gets the box layer freshly read and the options back at their start values,
  // so a case states just its difference from plain.
  struct Case {
    const char* what;
    std::function<void(TVexaBase&, tag_DXF_LAYER*)> set;
    std::string expected;
  } cases[] = {
      {"defaults", [](TVexaBase&, tag_DXF_LAYER*) {}, plain},
      {"no ModelBegin", [](TVexaBase& v, tag_DXF_LAYER*) { v.set.mesh.rwxNoModelBegin = 1; },
       "ClumpBegin #Layer: box\n  Color 0.5 0.25 0\n#texbegin box\n"
       "  Vertex 0 0 0\n  Vertex 1.0 0 0\n  Vertex 0 0 1.0\n#texend box\n  Triangle 1 2 3\nClumpEnd\n"},
      {"no indent", [](TVexaBase& v, tag_DXF_LAYER*) { v.set.out.noIndent = 1; },
       "ModelBegin\nClumpBegin #Layer: box\nColor 0.5 0.25 0\n#texbegin box\n"
       "Vertex 0 0 0\nVertex 1.0 0 0\nVertex 0 0 1.0\n#texend box\nTriangle 1 2 3\nClumpEnd\nModelEnd\n"},
      {"title and comments",
       [](TVexaBase& v, tag_DXF_LAYER*) {
         // The two options are separate: the first gives the heading line, the second the lines of
         // rwxNameList. With the second off, a filled list is not written, as the next case shows.
         v.set.mesh.rwxTitleComment = 1;
         v.set.mesh.rwxComments = 1;
         // A line ends at its first carriage return, so the rest of this text must not reach the
         // file.
         v.rwxNameList->Add("# made by hand\rand cut here");
         // Longer lines are cut to 79 characters: 100 go in and 79 come out, with no comment sign
         // put in front.
         v.rwxNameList->Add(std::string(100, 'c').c_str());
       },
       "# RenderWare(TM) Script File\n\n# made by hand\n" + std::string(79, 'c') + "\n\n" + plain},
      {"comments off", [](TVexaBase& v, tag_DXF_LAYER*) { v.rwxNameList->Add("# not written"); }, plain},
      {"collision, tags, labels",
       [](TVexaBase& v, tag_DXF_LAYER* l) {
         v.set.mesh.rwxCollision = 1;
         v.set.out.rwxVertexLabel = 1;
         l->origLD.collision = 0;
         // Two tags that are easy to mix up: avTag becomes a Tag statement of the clump,
         // polygonTag a suffix on the face.
         l->origLD.avTag = 5;
         l->origLD.polygonTag = 7;
       },
       "ModelBegin\n  ClumpBegin #Layer: box\n    #! Collision off\n    Tag 5\n    Color 0.5 0.25 0\n#texbegin box\n"
       "    Vertex 0 0 0 #1\n    Vertex 1.0 0 0 #2\n    Vertex 0 0 1.0 #3\n#texend box\n"
       "    Triangle 1 2 3 Tag 7\n  ClumpEnd\nModelEnd\n"},
      {"tag zero, plain collision word",
       [](TVexaBase& v, tag_DXF_LAYER* l) {
         v.set.mesh.rwxCollision = 1;
         // The layer's avTag is 0 here, which normally writes no Tag line.
         v.set.mesh.rwxTagZero = 1;
         // Drops the "#!" in front, which turns the collision line from a comment into a
         // statement.
         v.set.out.noRwxSpecialChar = 1;
         l->origLD.collision = 0;
       },
       "ModelBegin\n  ClumpBegin #Layer: box\n    Collision off\n    Tag 0\n    Color 0.5 0.25 0\n#texbegin box\n"
       "    Vertex 0 0 0\n    Vertex 1.0 0 0\n    Vertex 0 0 1.0\n#texend box\n    Triangle 1 2 3\n  ClumpEnd\nModelEnd\n"},
      {"prelight on the first vertex",
       [](TVexaBase&, tag_DXF_LAYER* l) {
         // One non-zero component is enough for the prelight note, which then holds all three and
         // goes on the first vertex alone.
         l->origLD.emissiveRGB[0] = 0.5f;
       },
       "ModelBegin\n  ClumpBegin #Layer: box\n    Color 0.5 0.25 0\n#texbegin box\n"
       "    Vertex 0 0 0 #! prelight 0.5 0 0\n    Vertex 1.0 0 0\n    Vertex 0 0 1.0\n#texend box\n"
       "    Triangle 1 2 3\n  ClumpEnd\nModelEnd\n"},
      {"prelight off",
       [](TVexaBase& v, tag_DXF_LAYER* l) {
         // The emissive colour is set as before, so it is the option and not a black colour that
         // keeps the note out.
         v.set.mesh.rwxPrelight = 0;
         l->origLD.emissiveRGB[0] = 0.5f;
       },
       plain},
      {"no layer name, no texbegin",
       [](TVexaBase& v, tag_DXF_LAYER*) { v.set.mesh.rwxNameFlags = TRwrwx::kNoLayerName | TRwrwx::kNoTexBegin; },
       "ModelBegin\n  ClumpBegin\n    Color 0.5 0.25 0\n"
       "    Vertex 0 0 0\n    Vertex 1.0 0 0\n    Vertex 0 0 1.0\n    Triangle 1 2 3\n  ClumpEnd\nModelEnd\n"},
      {"texture with mask, factors, modes",
       [](TVexaBase&, tag_DXF_LAYER* l) {
         my_strcpy(l->origLD.textureName, 80, "wood");
         // Neither this extension nor the mask's is expected in the Texture line; that takes
         // rwxTextureExtension, used in the next case.
         my_strcpy(l->origLD.textureExt, 256, ".jpg");
         my_strcpy(l->origLD.maskName, 80, "wood_m");
         my_strcpy(l->origLD.maskExt, 256, ".bmp");
         // 5 is 4 + 1, two bits, and two mode words come out.
         l->origLD.textureModes = 5;
         l->origLD.ambient1 = 0.2f;
         l->origLD.diffuse1 = 0.8f;
         // Written as the complement, Opacity 1 - 0.25 = 0.75.
         l->origLD.transparency1 = 0.25f;
         l->origLD.smooth = 1;
         l->origLD.twoSided = 1;
       },
       "ModelBegin\n  ClumpBegin #Layer: box\n    Ambient 0.2\n    Diffuse 0.8\n    Color 0.5 0.25 0\n"
       "    Opacity 0.75\n    LightSampling Vertex\n    AddMaterialMode Double\n"
       "    Texture wood mask wood_m\n    TextureModes Lit Filter\n#texbegin box\n"
       "    Vertex 0 0 0\n    Vertex 1.0 0 0\n    Vertex 0 0 1.0\n#texend box\n    Triangle 1 2 3\n  ClumpEnd\nModelEnd\n"},
      {"texture extension, no modes",
       [](TVexaBase& v, tag_DXF_LAYER* l) {
         v.set.mesh.rwxTextureExtension = 1;
         my_strcpy(l->origLD.textureName, 80, "wood");
         my_strcpy(l->origLD.textureExt, 256, ".jpg");
         my_strcpy(l->origLD.maskName, 80, "wood_m");
         my_strcpy(l->origLD.maskExt, 256, ".bmp");
         // No modes at all is written out as NULL; the line is not dropped.
         l->origLD.textureModes = 0;
       },
       "ModelBegin\n  ClumpBegin #Layer: box\n    Color 0.5 0.25 0\n"
       "    Texture wood.jpg mask wood_m.bmp\n    TextureModes NULL\n#texbegin box\n"
       "    Vertex 0 0 0\n    Vertex 1.0 0 0\n    Vertex 0 0 1.0\n#texend box\n    Triangle 1 2 3\n  ClumpEnd\nModelEnd\n"},
      {"global attributes taken by the header",
       [](TVexaBase& v, tag_DXF_LAYER* l) {
         v.set.mesh.rwxGlobalAttributes = 1;
         v.set.out.doubleSidedOut = 1;
         // Blue must differ from its default of 0 for the colour to go into the header. The case
         // after this one leaves it at 0, and there the clump writes the colour itself.
         l->origLD.colorRGB[2] = 0.125f;
         // The cast assigns just the tag_LAYERDATA part of the entry. With the layer equal to
         // these preferences, its clump repeats nothing the header has said.
         static_cast<tag_LAYERDATA&>(v.defaultLayerPrefs[0]) = l->origLD;
       },
       "ModelBegin\n  Color 0.5 0.25 0.125\n  AddMaterialMode Double\n  ClumpBegin #Layer: box\n#texbegin box\n"
       "    Vertex 0 0 0\n    Vertex 1.0 0 0\n    Vertex 0 0 1.0\n#texend box\n    Triangle 1 2 3\n  ClumpEnd\nModelEnd\n"},
      {"global colour sharing a component with the default",
       [](TVexaBase& v, tag_DXF_LAYER* l) {
         v.set.mesh.rwxGlobalAttributes = 1;
         static_cast<tag_LAYERDATA&>(v.defaultLayerPrefs[0]) = l->origLD;
       },
       plain},
  };
  for (const Case& c : cases) {
    Read(kBox);
    tag_DXF_LAYER* box = LayerNamed("box");
    ASSERT_NE(box, nullptr);
    // The cases share one core, so what one of them turned on is turned off before the next.
    // defaultLayerPrefs is not put back: it counts only with rwxGlobalAttributes, and the last
    // case, which uses that too, fills it again.
    core->set.mesh.rwxNoModelBegin = core->set.out.noIndent = core->set.mesh.rwxTitleComment = core->set.mesh.rwxComments = 0;
    core->set.mesh.rwxTagZero = core->set.out.noRwxSpecialChar = core->set.mesh.rwxNameFlags = core->set.mesh.rwxTextureExtension = 0;
    core->set.mesh.rwxGlobalAttributes = core->set.out.doubleSidedOut = core->set.mesh.rwxCollision = core->set.out.rwxVertexLabel = 0;
    core->set.mesh.rwxPrelight = 1;
    core->rwxNameList->Clear();
    // Runs after the resets, which would otherwise undo it.
    c.set(*core, box);
    std::string out = Out();
    EXPECT_EQ(core->errorCount, 0) << c.what;
    EXPECT_EQ(Lf(out), c.expected) << c.what;
    // Looks at the first line end: in "ModelBegin" CR LF the CR is at 10 and the LF at 11. With no
    // CR LF in the text, npos + 1 wraps to 0 and the check fails.
    EXPECT_EQ(out.find("\n"), out.find("\r\n") + 1) << c.what << ": lines end in CR LF";
  }
}

TEST_F(RwxWriteTest, BodyForms) {
  struct Case {
    const char* what;
    std::function<void(TVexaBase&)> set;
    std::string expected;
  } cases[] = {
      {"prototypes in collision groups",
       [&](TVexaBase& v) {
         // Centred prototypes hold their points around zero and the instance carries the offset:
         // the box spans 0 to 1 in x and z, so its points become -0.5 and 0.5 and it is moved by
         // 0.5 0 0.5; the lid also gets 1.0 in y.
         v.set.mesh.rwxOutputMode = 2;
         v.set.mesh.rwxCollision = 1;
         // Layers that differ in collision cannot share a clump, so each instance gets its own
         // within the outer one. The layer is looked up when the case runs, as it does not exist
         // before Read.
         LayerNamed("lid")->origLD.collision = 0;
       },
       "ModelBegin\n"
       "  ProtoBegin box\n    Color 0.5 0.25 0\n#texbegin box\n"
       "    Vertex -0.5 0 -0.5\n    Vertex 0.5 0 -0.5\n    Vertex -0.5 0 0.5\n#texend box\n    Triangle 1 2 3\n"
       "  ProtoEnd\n"
       "  ProtoBegin lid\n    Color 0 0 1.0\n#texbegin lid\n"
       "    Vertex -0.5 0 -0.5\n    Vertex 0.5 0 -0.5\n    Vertex -0.5 0 0.5\n    Vertex 0.5 0 0.5\n#texend lid\n"
       "    Quad 1 2 4 3\n"
       "  ProtoEnd\n"
       "  ClumpBegin\n"
       "    ClumpBegin\n      TransformBegin\n        Translate 0.5 0 0.5\n        ProtoInstance box\n      TransformEnd\n"
       "    ClumpEnd\n"
       "    ClumpBegin\n      #! Collision off\n"
       "      TransformBegin\n        Translate 0.5 1.0 0.5\n        ProtoInstance lid\n      TransformEnd\n"
       "    ClumpEnd\n"
       "  ClumpEnd\n"
       "ModelEnd\n"},
      {"prototypes, all colliding, not centred",
       [&](TVexaBase& v) {
         v.set.mesh.rwxOutputMode = 2;
         v.set.mesh.rwxCollision = 1;
         // Without centring the points keep their places and no Translate is needed; as both
         // layers collide, one clump holds both instances.
         v.set.mesh.rwxCenterPrototype = 0;
         v.set.mesh.rwxNameFlags = TRwrwx::kNoTexBegin;
       },
       "ModelBegin\n"
       "  ProtoBegin box\n    Color 0.5 0.25 0\n"
       "    Vertex 0 0 0\n    Vertex 1.0 0 0\n    Vertex 0 0 1.0\n    Triangle 1 2 3\n"
       "  ProtoEnd\n"
       "  ProtoBegin lid\n    Color 0 0 1.0\n"
       "    Vertex 0 1.0 0\n    Vertex 1.0 1.0 0\n    Vertex 0 1.0 1.0\n    Vertex 1.0 1.0 1.0\n    Quad 1 2 4 3\n"
       "  ProtoEnd\n"
       "  ClumpBegin\n    ProtoInstance box\n    ProtoInstance lid\n  ClumpEnd\n"
       "ModelEnd\n"},
      {"one clump: running vertex base, prelight reset, material memory",
       [&](TVexaBase& v) {
         // All vertices come first and then all faces, so the lid's numbers go on after the box's
         // three: Quad 1 2 4 3 becomes 4 5 7 6. Colours belong to the faces and are written with
         // them.
         v.set.mesh.rwxOutputMode = 1;
         // The lid has no prelight, yet its first vertex must say 0 0 0, or the box's value would
         // stay in force within the shared clump.
         LayerNamed("box")->origLD.emissiveRGB[1] = 1;
       },
       "ModelBegin\n  ClumpBegin #Layer: out\n"
       "    #Layer: box\n#texbegin box\n"
       "    Vertex 0 0 0 #! prelight 0 1.0 0\n    Vertex 1.0 0 0\n    Vertex 0 0 1.0\n#texend box\n"
       "    #Layer: lid\n#texbegin lid\n"
       "    Vertex 0 1.0 0 #! prelight 0 0 0\n    Vertex 1.0 1.0 0\n    Vertex 0 1.0 1.0\n    Vertex 1.0 1.0 1.0\n"
       "#texend lid\n"
       "    #Layer: box\n    Color 0.5 0.25 0\n    Triangle 1 2 3\n"
       "    #Layer: lid\n    Color 0 0 1.0\n    Quad 4 5 7 6\n"
       "  ClumpEnd\nModelEnd\n"},
      {"one clump: equal layers write their material once; quads off",
       [&](TVexaBase& v) {
         v.set.mesh.rwxOutputMode = 1;
         // The quad over vertices 4 5 7 6 comes out as two triangles that share the edge from 5 to
         // 6.
         v.set.out.quadFace = 0;
         v.set.mesh.rwxNameFlags = TRwrwx::kNoLayerName | TRwrwx::kNoTexBegin;
         // With the same material in both layers, the second set of faces follows without another
         // Color line.
         LayerNamed("lid")->origLD = LayerNamed("box")->origLD;
       },
       "ModelBegin\n  ClumpBegin\n"
       "    Vertex 0 0 0\n    Vertex 1.0 0 0\n    Vertex 0 0 1.0\n"
       "    Vertex 0 1.0 0\n    Vertex 1.0 1.0 0\n    Vertex 0 1.0 1.0\n    Vertex 1.0 1.0 1.0\n"
       "    Color 0.5 0.25 0\n    Triangle 1 2 3\n    Triangle 5 7 6\n    Triangle 6 4 5\n"
       "  ClumpEnd\nModelEnd\n"},
      {"grouping clump left out for a single layer",
       [&](TVexaBase&) { LayerNamed("lid")->display = 0; },
       "ModelBegin\n  ClumpBegin #Layer: box\n    Color 0.5 0.25 0\n#texbegin box\n"
       "    Vertex 0 0 0\n    Vertex 1.0 0 0\n    Vertex 0 0 1.0\n#texend box\n    Triangle 1 2 3\n  ClumpEnd\nModelEnd\n"},
  };
  for (const Case& c : cases) {
    Read(kTwo);
    // Restores what the cases change. rwxGroupClump1 is not touched by them and stays 1 from
    // SetUp, so the single visible layer of the last case shows that grouping is dropped for it.
    core->set.mesh.rwxOutputMode = 0;
    core->set.mesh.rwxCollision = 0;
    core->set.mesh.rwxCenterPrototype = 1;
    core->set.mesh.rwxNameFlags = 0;
    core->set.out.quadFace = 1;
    c.set(*core);
    std::string out = Out();
    EXPECT_EQ(core->errorCount, 0) << c.what;
    EXPECT_EQ(Lf(out), c.expected) << c.what;
  }
}

// Translations that read back as zero are not written.
TEST_F(RwxWriteTest, TranslationPrecision) {
  // 0.001 is 0.00 at two decimals and is left out, but stays 0.001 at three. The last row asks for
  // more decimals than the writer keeps and has a negative offset.
  struct Case {
    double offset;
    int decimals;
    bool written;
  } cases[] = {{1e-10, 10, false}, {0.001, 2, false}, {0.001, 3, true}, {-0.25, 20, true}};
  for (const Case& c : cases) {
    Read(kBox);
    tag_DXF_LAYER* box = LayerNamed("box");
    // Fills centerMark, which the loop below copies.
    core->Geometry().Mark_LayerCenter(core->currentModel->firstDXF);
    // Prototypes are placed from the centre point in force.
    for (int k = 0; k < 3; ++k) core->currentModel->drawingCentre[k] = box->centerMark[k];
    // The placement is the layer's centre less the drawing centre, c - (c - offset), so the offset
    // alone is left in x and the other two axes are zero.
    core->currentModel->drawingCentre[0] -= c.offset;
    core->set.mesh.rwxOutputMode = 2;
    core->set.mesh.rwxPrecision = c.decimals;
    std::string out = Out();
    EXPECT_EQ(out.find("Translate") != std::string::npos, c.written) << c.offset << " " << c.decimals << "\n" << out;
    // The writer lowers the option itself: 20 must have come down to 15 or less after the write.
    EXPECT_LE(core->set.mesh.rwxPrecision, 15);
  }
  // An empty prototype name becomes the file's base name; a given one stays.
  core->Io().rwxProtoName[0] = 0;
  // Called for its effect on the name; the text it returns is not needed.
  Out();
  EXPECT_STREQ(core->Io().rwxProtoName, "out");
  my_strcpy(core->Io().rwxProtoName, 80, "kept");
  Out();
  EXPECT_STREQ(core->Io().rwxProtoName, "kept");
}

TEST_F(RwxWriteTest, AvatarsAsBoxes) {
  // Builds a two-limb figure with the lid below the box. The tree was already filled by Read with
  // the two side by side, so it is cleared and filled again after the parent changes. Tag 1 is
  // what makes the box the pelvis; with tag 2 the figure has none.
  auto avatar = [&](bool pelvis) {
    Read(kTwo);
    LayerNamed("lid")->parent = LayerNamed("box");
    core->Layers().LayersTree()->Clear();
    core->Layers().LayerTreeDlg_Transfer_To_LayersTree();
    LayerNamed("box")->origLD.avTag = pelvis ? 1 : 2;
    core->set.out.avatarOut = 1;
    core->set.out.saveAsBoundingBoxes = 1;
  };
  // Counts plain substrings, so a word that is part of a longer one counts as well.
  auto count = [](const std::string& text, const char* word) {
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
  };
  avatar(true);
  std::string out = Out();
  EXPECT_EQ(core->errorCount, 0);
  // Each limb becomes a box: eight corners, six sides.
  EXPECT_EQ(count(out, "Vertex"), 16) << out;
  // Two limbs with six sides each. The script's own triangle and quad must not appear beside them.
  EXPECT_EQ(count(out, "Quad"), 12) << out;
  EXPECT_EQ(count(out, "Triangle"), 0) << out;
  // The output mode is 0, yet prototypes are written: the avatar changes the mode for the duration
  // of the write, which the checks at the end of this part rely on.
  EXPECT_EQ(count(out, "ProtoInstance"), 2) << out;
  EXPECT_NE(out.find("Tag 1"), std::string::npos);
  EXPECT_EQ(out.find("    Tag 1\r\n  ProtoEnd"), std::string::npos) << "prototypes carry no tag for avatars";
  // The boxes are built in these buffers during the write, and nothing may be left in them for the
  // next one.
  EXPECT_EQ(core->Io().dummyLimbVertexs, nullptr);
  EXPECT_EQ(core->Io().dummyLimbFaces, nullptr);
  // What the avatar switched for the write is back.
  EXPECT_EQ(core->set.mesh.rwxOutputMode, 0);
  EXPECT_EQ(core->set.out.uvOut, 1);
  EXPECT_EQ(core->set.out.avatarOut, 1);

  // This form has its own layout, so the options set here against it must not show in the text and
  // must still be set afterwards.
  core->set.mesh.forWorldsPlayer = 1;
  core->set.mesh.rwxNoModelBegin = 1;
  core->set.mesh.rwxTitleComment = 1;
  core->set.mesh.rwxNameFlags = TRwrwx::kNoLayerName | TRwrwx::kNameAfterClumpEnd;
  out = Out();
  const std::string pelvis = core->Avatars().worldsPlayerTagNames[1];
  // With an empty name the searches below would look for a bare "#" and say little.
  ASSERT_FALSE(pelvis.empty());
  // A search backwards from position 0 can match only at the very start, so this also shows that
  // no title line comes first, although the title option is on.
  EXPECT_EQ(out.rfind("ModelBegin\r\n  ClumpBegin\r\n    TransformBegin\r\n      ClumpBegin #" + pelvis + "\r\n", 0), 0u)
      << out;
  // Limbs are named by their layer when they have no tag of their own, even with kNoLayerName set.
  EXPECT_NE(out.find("ClumpBegin #lid"), std::string::npos) << out;
  EXPECT_EQ(out.find("#texbegin"), std::string::npos) << out;
  EXPECT_EQ(out.find("ProtoBegin"), std::string::npos) << out;
  EXPECT_EQ(count(out, "Quad"), 12) << out;
  EXPECT_EQ(core->set.mesh.rwxNoModelBegin, 1);
  EXPECT_EQ(core->set.mesh.rwxTitleComment, 1);
  EXPECT_NE(out.find("ClumpEnd #" + pelvis + "\r\n"), std::string::npos) << out;
  EXPECT_EQ(core->set.mesh.rwxNameFlags, TRwrwx::kNoLayerName | TRwrwx::kNameAfterClumpEnd);
  core->set.mesh.forWorldsPlayer = 0;
  core->set.mesh.rwxNoModelBegin = core->set.mesh.rwxTitleComment = core->set.mesh.rwxNameFlags = 0;

  // Without a pelvis the file is written as if the option were off.
  avatar(false);
  // The box still has a tag, only not the pelvis one, and saveAsBoundingBoxes stays on for both
  // writes, so avatarOut is the one difference between them.
  std::string asAvatar = Out();
  core->set.out.avatarOut = 0;
  EXPECT_EQ(asAvatar, Out());
  core->set.out.saveAsBoundingBoxes = 0;
}

TEST_F(RwxWriteTest, FailedOpenRestoresOptions) {
  Read(kTwo);
  core->set.out.avatarOut = 1;
  core->set.out.saveAsBoundingBoxes = 1;
  core->set.out.quadFace = 1;
  // A pelvis is needed here: without it the write would not take the avatar path, and there would
  // be no switched options to restore.
  LayerNamed("box")->origLD.avTag = 1;
  // The folder "missing" is not created, so the file cannot be opened.
  const std::string path = (dir / "missing" / "out.rwx").string();
  rwrwx->Write_RWX_File(path.c_str(), core->currentModel->firstDXF);
  EXPECT_NE(core->errorCount, 0);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(core->set.out.avatarOut, 1);
  EXPECT_EQ(core->set.out.quadFace, 1);
  EXPECT_EQ(core->Io().dummyLimbVertexs, nullptr);
  // A path that could not be written must not be remembered as the saved file.
  EXPECT_STRNE(Mesh_SavedFileName(*core), path.c_str());
  core->set.out.saveAsBoundingBoxes = 0;
  core->set.out.avatarOut = 0;
}

// Texture coordinates go on the Vertex statements, one vertex per distinct
// position and coordinate pair, and the faces number those vertices.
TEST_F(RwxWriteTest, TextureCoordinatesOnVertices) {
  // Both settings must give the same number of vertices and faces; only the UV part of the lines
  // may differ.
  for (int uv : {1, 0}) {
    Read(kTwo);
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next)
      for (int i = 0; i < c->faceCount; ++i) {
        tag_CONNECT* f = Get_Connect(c->faces, i);
        // The coordinates are stored apart from the face, and the flag marks the face as having
        // them.
        f->uvFlag = 1;
        tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, i);
        // Corner 0 gets (0, 0), corner 1 gets (1, 0) and corner 2 gets (0, 0.5), the same in each
        // triangle.
        for (int k = 0; k < 3; ++k) x->uv[k][0] = float(k == 1), x->uv[k][1] = float(k == 2) * 0.5f;
      }
    core->set.out.uvOut = uv;
    // One clump makes the numbering run across both layers, so a wrong base would send the lid's
    // faces to the box's vertices.
    core->set.mesh.rwxOutputMode = 1;
    std::string out = Out();
    EXPECT_EQ(core->errorCount, 0);
    int withUv = 0, vertices = 0;
    for (size_t at = out.find("Vertex"); at != std::string::npos; at = out.find("Vertex", at + 1)) {
      ++vertices;
      // Cut at the CR, so a UV on a later line is not credited to this vertex.
      std::string line = out.substr(at, out.find('\r', at) - at);
      if (line.find(" UV ") != std::string::npos) ++withUv;
    }
    // With the option on, each vertex has to carry coordinates; with it off, none may.
    EXPECT_EQ(withUv, uv ? vertices : 0) << out;
    // The quad's two triangles share two corners with the same coordinates.
    EXPECT_EQ(vertices, 3 + 4) << out;
    EXPECT_EQ(core->set.out.uvOut, uv);
    // The list indexes read back as the same faces.
    Clear();
    rwrwx->Read_RWX_File((dir / "out.rwx").string().c_str());
    EXPECT_EQ(core->errorCount, 0);
    int faces = 0;
    for (const LayerSummary& l : Layers()) faces += l.faces;
    // One triangle from the box and two from the lid's quad.
    EXPECT_EQ(faces, 3) << out;
  }
}

// The file names a picture without its folder, so a picture not beside it
// is not found from it ("3 pictures could not be found" on reading it
// back): the save said nothing of it.
TEST_F(RwxWriteTest, PicturesNotBesideTheFileAreSaid) {
  // The picture name contains a space, and the whole of it must survive reading and writing.
  Read("ClumpBegin #Layer: box\nTexture check A\nVertex 0 0 0 UV 0 0\nVertex 1 0 0 UV 1 0\nVertex 0 0 1 UV 0 1\n"
       "Triangle 1 2 3\nClumpEnd\n");
  tag_DXF_LAYER* box = LayerNamed("box");
  ASSERT_NE(box, nullptr);
  Write("pics/check A.png", "png");
  // Points to the folder where the picture really is, so it is missing only as seen from out.rwx.
  my_strcpy(box->origLD.textureDir, sizeof box->origLD.textureDir, (dir / "pics/").string().c_str());
  my_strcpy(box->origLD.textureExt, sizeof box->origLD.textureExt, ".png");
  // Emptied first, so that the text checked below comes from this write.
  core->quietMessage[0] = 0;
  EXPECT_NE(Out().find("Texture check A"), std::string::npos);
  EXPECT_NE(std::string(core->quietMessage).find("1 is not there: check A.png."), std::string::npos) << core->quietMessage;
  // Beside the file it is found, whatever its type.
  Write("check A.png", "png");
  // Cleared again, or the message of the first write would still be there and the empty check
  // would fail.
  core->quietMessage[0] = 0;
  Out();
  EXPECT_STREQ(core->quietMessage, "");
}
