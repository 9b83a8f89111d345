// The RWX writer's options, checked on whole small files.
#include <functional>
#include <string>
#include <vector>

#include "formats/mesh/rwrwx.h"
#include "model/mystring.h"
#include "model/lists.h"
#include "mesh_fixture.h"

namespace {
const char* kBox = "ClumpBegin #Layer: box\nColor 0.5 0.25 0\n"
                   "Vertex 0 0 0\nVertex 1 0 0\nVertex 0 0 1\nTriangle 1 2 3\nClumpEnd\n";
const char* kTwo = "ClumpBegin #Layer: box\nColor 0.5 0.25 0\n"
                   "Vertex 0 0 0\nVertex 1 0 0\nVertex 0 0 1\nTriangle 1 2 3\nClumpEnd\n"
                   "ClumpBegin #Layer: lid\nColor 0 0 1\n"
                   "Vertex 0 1 0\nVertex 1 1 0\nVertex 0 1 1\nVertex 1 1 1\nQuad 1 2 4 3\nClumpEnd\n";

std::string Lf(std::string s) {
  std::string out;
  for (char c : s)
    if (c != '\r') out += c;
  return out;
}
}  // namespace

class RwxWriteTest : public MeshTest {
protected:
  void SetUp() override {
    MeshTest::SetUp();
    // The options' stored defaults, minus the ones each case turns on.
    core->rwxOutputMode = 0;
    core->rwxCollision = 0;
    core->rwxVertexLabel = 0;
    core->rwxPrelight = 1;
    core->rwxGroupClump1 = 1;
    core->rwxUsePrototypes = 1;
    core->rwxCenterPrototype = 1;
    core->rwxPrecision = 10;
    core->quadFace = 1;
    core->uvOut = 1;
    core->avatarOut = 0;
  }
  void Read(const std::string& text) {
    Clear();
    rwrwx->Read_RWX_File(Write("in.rwx", text).c_str());
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next) core->Check_Quad_Count(c);
    if (TLayerTree* tree = core->LayersTree(); tree && !tree->GetFirstNode()) core->LayerTreeDlg_Transfer_To_LayersTree();
  }
  std::string Out() {
    std::string out = (dir / "out.rwx").string();
    rwrwx->Write_RWX_File(out.c_str(), core->currentModel->firstDXF);
    return Slurp(out);
  }
};

// One layer, one triangle, under each option that shapes the text.
TEST_F(RwxWriteTest, OptionsShapeTheFile) {
  const std::string plain =
      "ModelBegin\n"
      "  ClumpBegin #Layer: box\n"
      "    Color 0.5 0.25 0\n"
      "#texbegin box\n"
      "    Vertex 0 0 0\n    Vertex 1.0 0 0\n    Vertex 0 0 1.0\n"
      "#texend box\n"
      "    Triangle 2 3 1\n"
      "  ClumpEnd\n"
      "ModelEnd\n";
  struct Case {
    const char* what;
    std::function<void(TVexaBase&, tag_DXF_LAYER*)> set;
    std::string expected;
  } cases[] = {
      {"defaults", [](TVexaBase&, tag_DXF_LAYER*) {}, plain},
      {"no ModelBegin", [](TVexaBase& v, tag_DXF_LAYER*) { v.rwxNoModelBegin = 1; },
       "ClumpBegin #Layer: box\n  Color 0.5 0.25 0\n#texbegin box\n"
       "  Vertex 0 0 0\n  Vertex 1.0 0 0\n  Vertex 0 0 1.0\n#texend box\n  Triangle 2 3 1\nClumpEnd\n"},
      {"no indent", [](TVexaBase& v, tag_DXF_LAYER*) { v.noIndent = 1; },
       "ModelBegin\nClumpBegin #Layer: box\nColor 0.5 0.25 0\n#texbegin box\n"
       "Vertex 0 0 0\nVertex 1.0 0 0\nVertex 0 0 1.0\n#texend box\nTriangle 2 3 1\nClumpEnd\nModelEnd\n"},
      {"title and comments",
       [](TVexaBase& v, tag_DXF_LAYER*) {
         v.rwxTitleComment = 1;
         v.rwxComments = 1;
         v.rwxNameList->Add("# made by hand\rand cut here");
         v.rwxNameList->Add(std::string(100, 'c').c_str());
       },
       "# RenderWare(TM) Script File\n\n# made by hand\n" + std::string(79, 'c') + "\n\n" + plain},
      {"comments off", [](TVexaBase& v, tag_DXF_LAYER*) { v.rwxNameList->Add("# not written"); }, plain},
      {"collision, tags, labels",
       [](TVexaBase& v, tag_DXF_LAYER* l) {
         v.rwxCollision = 1;
         v.rwxVertexLabel = 1;
         l->origLD.collision = 0;
         l->origLD.avTag = 5;
         l->origLD.polygonTag = 7;
       },
       "ModelBegin\n  ClumpBegin #Layer: box\n    #! Collision off\n    Tag 5\n    Color 0.5 0.25 0\n#texbegin box\n"
       "    Vertex 0 0 0 #1\n    Vertex 1.0 0 0 #2\n    Vertex 0 0 1.0 #3\n#texend box\n"
       "    Triangle 2 3 1 Tag 7\n  ClumpEnd\nModelEnd\n"},
      {"tag zero, plain collision word",
       [](TVexaBase& v, tag_DXF_LAYER* l) {
         v.rwxCollision = 1;
         v.rwxTagZero = 1;
         v.noRwxSpecialChar = 1;
         l->origLD.collision = 0;
       },
       "ModelBegin\n  ClumpBegin #Layer: box\n    Collision off\n    Tag 0\n    Color 0.5 0.25 0\n#texbegin box\n"
       "    Vertex 0 0 0\n    Vertex 1.0 0 0\n    Vertex 0 0 1.0\n#texend box\n    Triangle 2 3 1\n  ClumpEnd\nModelEnd\n"},
      {"prelight on the first vertex",
       [](TVexaBase&, tag_DXF_LAYER* l) {
         l->origLD.emissiveRGB[0] = 0.5f;
       },
       "ModelBegin\n  ClumpBegin #Layer: box\n    Color 0.5 0.25 0\n#texbegin box\n"
       "    Vertex 0 0 0 #! prelight 0.5 0 0\n    Vertex 1.0 0 0\n    Vertex 0 0 1.0\n#texend box\n"
       "    Triangle 2 3 1\n  ClumpEnd\nModelEnd\n"},
      {"prelight off",
       [](TVexaBase& v, tag_DXF_LAYER* l) {
         v.rwxPrelight = 0;
         l->origLD.emissiveRGB[0] = 0.5f;
       },
       plain},
      {"no layer name, no texbegin",
       [](TVexaBase& v, tag_DXF_LAYER*) { v.rwxNameFlags = TRwrwx::kNoLayerName | TRwrwx::kNoTexBegin; },
       "ModelBegin\n  ClumpBegin\n    Color 0.5 0.25 0\n"
       "    Vertex 0 0 0\n    Vertex 1.0 0 0\n    Vertex 0 0 1.0\n    Triangle 2 3 1\n  ClumpEnd\nModelEnd\n"},
      {"texture with mask, factors, modes",
       [](TVexaBase&, tag_DXF_LAYER* l) {
         my_strcpy(l->origLD.textureName, 80, "wood");
         my_strcpy(l->origLD.textureExt, 256, ".jpg");
         my_strcpy(l->origLD.maskName, 80, "wood_m");
         my_strcpy(l->origLD.maskExt, 256, ".bmp");
         l->origLD.textureModes = 5;
         l->origLD.ambient1 = 0.2f;
         l->origLD.diffuse1 = 0.8f;
         l->origLD.transparency1 = 0.25f;
         l->origLD.smooth = 1;
         l->origLD.twoSided = 1;
       },
       "ModelBegin\n  ClumpBegin #Layer: box\n    Ambient 0.2\n    Diffuse 0.8\n    Color 0.5 0.25 0\n"
       "    Opacity 0.75\n    LightSampling Vertex\n    AddMaterialMode Double\n"
       "    Texture wood mask wood_m\n    TextureModes Lit Filter\n#texbegin box\n"
       "    Vertex 0 0 0\n    Vertex 1.0 0 0\n    Vertex 0 0 1.0\n#texend box\n    Triangle 2 3 1\n  ClumpEnd\nModelEnd\n"},
      {"texture extension, no modes",
       [](TVexaBase& v, tag_DXF_LAYER* l) {
         v.rwxTextureExtension = 1;
         my_strcpy(l->origLD.textureName, 80, "wood");
         my_strcpy(l->origLD.textureExt, 256, ".jpg");
         my_strcpy(l->origLD.maskName, 80, "wood_m");
         my_strcpy(l->origLD.maskExt, 256, ".bmp");
         l->origLD.textureModes = 0;
       },
       "ModelBegin\n  ClumpBegin #Layer: box\n    Color 0.5 0.25 0\n"
       "    Texture wood.jpg mask wood_m.bmp\n    TextureModes NULL\n#texbegin box\n"
       "    Vertex 0 0 0\n    Vertex 1.0 0 0\n    Vertex 0 0 1.0\n#texend box\n    Triangle 2 3 1\n  ClumpEnd\nModelEnd\n"},
      {"global attributes taken by the header",
       [](TVexaBase& v, tag_DXF_LAYER* l) {
         v.rwxGlobalAttributes = 1;
         v.doubleSidedOut = 1;
         l->origLD.colorRGB[2] = 0.125f;
         static_cast<tag_LAYERDATA&>(v.defaultLayerPrefs[0]) = l->origLD;
       },
       "ModelBegin\n  Color 0.5 0.25 0.125\n  AddMaterialMode Double\n  ClumpBegin #Layer: box\n#texbegin box\n"
       "    Vertex 0 0 0\n    Vertex 1.0 0 0\n    Vertex 0 0 1.0\n#texend box\n    Triangle 2 3 1\n  ClumpEnd\nModelEnd\n"},
      {"global colour sharing a component with the default",
       [](TVexaBase& v, tag_DXF_LAYER* l) {
         v.rwxGlobalAttributes = 1;
         static_cast<tag_LAYERDATA&>(v.defaultLayerPrefs[0]) = l->origLD;
       },
       plain},
  };
  for (const Case& c : cases) {
    Read(kBox);
    tag_DXF_LAYER* box = LayerNamed("box");
    ASSERT_NE(box, nullptr);
    core->rwxNoModelBegin = core->noIndent = core->rwxTitleComment = core->rwxComments = 0;
    core->rwxTagZero = core->noRwxSpecialChar = core->rwxNameFlags = core->rwxTextureExtension = 0;
    core->rwxGlobalAttributes = core->doubleSidedOut = core->rwxCollision = core->rwxVertexLabel = 0;
    core->rwxPrelight = 1;
    core->rwxNameList->Clear();
    c.set(*core, box);
    std::string out = Out();
    EXPECT_EQ(core->errorCount, 0) << c.what;
    EXPECT_EQ(Lf(out), c.expected) << c.what;
    EXPECT_EQ(out.find("\n"), out.find("\r\n") + 1) << c.what << ": lines end in CR LF";
  }
}

TEST_F(RwxWriteTest, Scratch) {
  Read(kTwo);
  std::cerr << Out();
}
