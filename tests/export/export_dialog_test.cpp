// "Save With Options" without a display: the type list, the pages and rows
// each type offers, the rules between boxes, the read-backs with their
// fallbacks and clamps, and clicks in context-help mode.
#include <cstring>
#include <string>
#include <vector>

#include "app/settings.h"
#include "export_fixture.h"
#include "formats/animation/animation_settings.h"
#include "formats/dxf/dxf_settings.h"
#include "formats/kit/output_settings.h"
#include "formats/mesh/mesh_settings.h"
#include "formats/render/renderer_settings.h"
#include "formats/scene/scene_settings.h"
#include "formats/vrml/vrml_settings.h"
#include "io/formattables.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "io/iotypes.h"
#include "model/mystring.h"
#include "support/avatar_rig.h"
#include "textures/texture_settings.h"
#include "ui/form_registry.h"

namespace {

// Every stored integer and double setting, and the few unstored ones.
std::vector<double> Settings(TVexaBase& v) {
  std::vector<double> all;
#define VEXA_KEEP(pos, name, def) all.push_back(double(v.set.all.name));
  VEXA_FLAGS(VEXA_KEEP)
  VEXA_DOUBLES(VEXA_KEEP)
#undef VEXA_KEEP
  for (int x : {v.set.out.saveAsBoundingBoxes, v.set.out.writeOneBlockPerFile, v.set.tex.textureOverwrite, v.set.tex.textureCopyFormat}) all.push_back(x);
  for (double f : v.outputScale) all.push_back(f);
  return all;
}

}  // namespace

TEST_F(ExportTest, TypeListReplacesAnUnlistedTypeAndFollowsTheExportList) {
  core->set.out.outputType = kOutDemToBinary;  // never listed
  // Saved before, the work area keeps the stored type rather than its own.
  my_strcpy(core->currentModel->saveName, sizeof core->currentModel->saveName, "/tmp/saved.obj");
  Open();
  EXPECT_EQ(core->set.out.outputType, kOut3dmfAscii);
  EXPECT_EQ(core->exportFileKind, Output_Type_Kind(kOut3dmfAscii));
  TComboBox* combo = Get<TComboBox>("ExportCombo");
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(combo->Items()->Strings(combo->Items()->Count() - 1).str().rfind("ZGL", 0), 0u);
  for (int hidden : {kOutDemToBinary, kOutBmp, kOutDemToAscii, kOutMayaRtg, kOutThumbnail, kOutLas, kOutVistaPro})
    for (int i = 0; i < core->Io().outLabelCount; ++i) EXPECT_NE(core->Io().outComboTypes[i], hidden);

  // "Use Export List" with an empty list offers Imagine 2 alone.
  std::memset(core->Io().outTypeShown, 0, sizeof core->Io().outTypeShown);
  Tick("FileTypeDisplay", true);
  EXPECT_EQ(core->set.io.useExportList, 1);
  ASSERT_EQ(combo->Items()->Count(), 1);
  EXPECT_EQ(combo->Items()->Strings(0).str().rfind("Imagine 2 (huge objects)", 0), 0u);
  EXPECT_EQ(core->Io().outTypeShown[kOutImagine2], 1);
  EXPECT_EQ(core->set.out.outputType, kOutImagine2);
}

// Save With Options proposed the stored type (Imagine at first) for a work
// area read from an OBJ file, as Save As did: until the work area is saved
// it proposes the form its model came in; once saved, the stored type.
TEST_F(ExportTest, AWorkAreaNotSavedYetProposesItsOwnFormat) {
  core->AreaUi(core->currentModel).areaInputType = kInObj;
  my_strcpy(core->AreaUi(core->currentModel).areaInputPath, sizeof core->AreaUi(core->currentModel).areaInputPath,
            (dir / "house.obj").string().c_str());
  core->set.out.outputType = kOutImagine1;
  core->Set_exportFlag();
  Open();
  EXPECT_EQ(core->set.out.outputType, kOutObj);
  EXPECT_EQ(core->exportFileKind, Output_Type_Kind(kOutObj));
  my_strcpy(core->currentModel->saveName, sizeof core->currentModel->saveName, (dir / "saved.stl").string().c_str());
  core->set.out.outputType = kOutStlAscii;
  core->Set_exportFlag();
  Open();
  EXPECT_EQ(core->set.out.outputType, kOutStlAscii);
}

TEST_F(ExportTest, EachTypeShowsItsPageAndItsRows) {
  core->set.out.avatarOut = 1;
  Open();
  struct Case {
    int type;
    const char* page;  // "" none
    const char* shown;
    const char* hidden;
  } cases[] = {
      {kOutObj, "", "WriteOneLayerPerFile LessPivotPoint ObjGroupName SaveLines QuadFace UV TexturePath CopyTextures "
                    "VertexNormals WriteMaterialFile WriteScaleFactorFile",
       "OneObject Avatar DoubleSided EmbedTextures"},
      {kOutStlAscii, "", "WriteOneLayerPerFile OneObject", "SaveLines UV CopyTextures QuadFace"},
      {kOutSculpt, "", "WriteOneBlockPerFile SaveLines", "QuadFace UV OneObject"},
      {kOutRwx, "RenderWareSheet", "OneObject DoubleSided Avatar SaveAsBoundingBox ForWorldsPlayer QuadFace UV CopyTextures",
       "TexturePath VertexNormals AVLocationGroup"},
      {kOutXgl, "XglSheet", "OneObject DoubleSided SavePointCloud VColorDivide SaveLines Avatar HierarchyOutput UV "
                            "VertexNormals AVLocationGroup",
       "CopyTextures TexturePath QuadFace"},
      {kOutZgl, "XglSheet", "UV VertexNormals", "CopyTexturesGroup"},
      {kOutVrml2, "VrmlSheet", "EmbedTextures EmbedCount UV TexturePath VertexColors", "VrmlElevationGrid WhiteBase"},
      {kOutModo, "", "LxoCameraSunlight LxoWithJoints VertexRgb", "AVLocationGroup"},
      {kOutDxf, "DxfSheet", "ByColor Lightscape TextAsText", "UV"},
      {kOutTrueSpaceAscii, "", "OneObject UV TexturePath", "Avatar ForAW"},
      {kOutDirectX, "", "X_FramePrefixGroup WhiteBase", "WriteAnim"},  // no animation
      {kOutXaml, "", "DoubleSided UV TexturePath PartialPath WhiteBase XamlParentGroup", "CopyTextures_Overwrite9"},
      // Softimage always writes normals: its Vertex Normals box changed nothing.
      {kOutXsi, "SoftimageSheet", "UV", "VertexNormals"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Choose(c.type);
    EXPECT_EQ(core->set.out.outputType, c.type);
    EXPECT_EQ(core->exportFileKind, Output_Type_Kind(c.type));
    EXPECT_EQ(Get<TPageControl>("PageControl1")->ActivePage(), Get<TTabSheet>("OsfSheet"));
    for (const char* page : exportdlg::kFormatPages)
      EXPECT_EQ(Get<TTabSheet>(page)->TabVisible(), std::string(page) == c.page) << page;
    std::string names = c.shown;
    for (size_t at = 0, end; at < names.size(); at = end + 1) {
      end = names.find(' ', at);
      if (end == std::string::npos) end = names.size();
      const std::string n = names.substr(at, end - at);
      EXPECT_TRUE(Get(n.c_str())->Visible()) << n;
    }
    names = c.hidden;
    for (size_t at = 0, end; at < names.size(); at = end + 1) {
      end = names.find(' ', at);
      if (end == std::string::npos) end = names.size();
      const std::string n = names.substr(at, end - at);
      if (TControl* control = dlg->Find<TControl>(n.c_str())) {
        EXPECT_FALSE(control->Visible() && control->Parent()->Visible()) << n;
      }
    }
  }
  // XYZ swaps the whole column for its own group.
  Choose(kOutXyz);
  EXPECT_FALSE(Get("FlagsGroup")->Visible());
  EXPECT_TRUE(Get("XyzGroup")->Visible());
}

// Key Frames was offered only while the avatar page was open, so after it
// was closed no save could hold the animation: it is offered whenever the
// work area holds one, for the types that write key frames.
TEST_F(ExportTest, KeyFramesAreOfferedWheneverTheModelHoldsAnAnimation) {
  tag_DXF_LAYER* l = core->currentModel->firstLayer;
  ASSERT_TRUE(l && l->next && l->next->next);
  Rig_Figure(*core, l, l->next, l->next->next, 30);
  static_cast<tag_AV_ACTION*>(core->currentModel->avActionStack)[12].jointKey = 1;
  core->set.out.avatarOut = 1;
  Open();
  for (const int type : {int(kOutDirectX), int(kOutDirectXAscii), int(kOutViewpoint), int(kOutMayaMa)}) {
    SCOPED_TRACE(type);
    Choose(type);
    EXPECT_EQ(Get("WriteAnim")->Visible(), type != kOutMayaMa);
  }
}

TEST_F(ExportTest, BoxesThatExcludeEachOther) {
  core->set.out.writeOneLayerPerFile = core->set.out.writeOneBlockPerFile = 1;  // both on: only the layer one stays
  core->set.out.copyTexturesOnSave = 0;
  core->set.out.texturePathOut = 1;
  Open();
  EXPECT_EQ(core->set.out.writeOneBlockPerFile, 0);
  Choose(kOutObj);
  Tick("WriteOneBlockPerFile", true);
  EXPECT_FALSE(Get<TCheckBox>("WriteOneLayerPerFile")->Checked());
  EXPECT_EQ(core->set.out.writeOneLayerPerFile, 0);
  Tick("WriteOneLayerPerFile", true);
  EXPECT_EQ(core->set.out.writeOneBlockPerFile, 0);

  // Copying textures clears and disables the path boxes; unticking it
  // enables them again without ticking them.
  Tick("PartialPath", true);
  Tick("CopyTextures", true);
  EXPECT_EQ(core->set.out.texturePathOut, 0);
  EXPECT_EQ(core->set.out.partialPathOut, 0);
  EXPECT_FALSE(Get("TexturePath")->Enabled());
  EXPECT_TRUE(Get("CopyTextures_Overwrite2")->Enabled());
  EXPECT_TRUE(Get("CopyTextures_FormatCombo")->Enabled());
  Tick("CopyTextures", false);
  EXPECT_TRUE(Get("TexturePath")->Enabled());
  EXPECT_FALSE(Get<TCheckBox>("TexturePath")->Checked());
  EXPECT_FALSE(Get("CopyTextures_FormatCombo")->Enabled());
  // "Partial" follows "Texture Path"; Lightscape never offers it.
  EXPECT_FALSE(Get("PartialPath")->Visible());
  Tick("TexturePath", true);
  EXPECT_TRUE(Get("PartialPath")->Visible());
  Choose(kOutLightscape);
  EXPECT_FALSE(Get("PartialPath")->Visible());
  Tick("TexturePath", false);
  Tick("TexturePath", true);
  EXPECT_FALSE(Get("PartialPath")->Visible());

  // VRML with embedded pictures: no copying and no paths.
  Choose(kOutVrml1);
  Tick("EmbedTextures", true);
  for (const char* n : {"CopyTextures", "TexturePath", "PartialPath"}) EXPECT_FALSE(Get(n)->Enabled()) << n;

  // RenderWare bounding boxes take the texture rows away; no avatar, no boxes.
  Choose(kOutRwx);
  Tick("Avatar", true);
  Tick("SaveAsBoundingBox", true);
  EXPECT_FALSE(Get("UV")->Visible());
  EXPECT_FALSE(Get("CopyTextures")->Visible());
  Tick("Avatar", false);
  EXPECT_EQ(core->set.out.saveAsBoundingBoxes, 0);
  EXPECT_FALSE(Get("SaveAsBoundingBox")->Visible());
  EXPECT_TRUE(Get("UV")->Visible());

  // trueSpace (Binary) offers its avatar companions only with the avatar.
  Choose(kOutTrueSpace);
  EXPECT_FALSE(Get("ForAW")->Visible());
  Tick("Avatar", true);
  EXPECT_TRUE(Get("ForAW")->Visible());
  EXPECT_TRUE(Get("SaveAsBoundingBox")->Visible());

  // The directional light is a sun or a spot light, never both.
  Choose(kOutKerkythea);
  Tick("KerkytheaDirectionalAsSpot", true);
  EXPECT_EQ(core->set.renderer.kerkytheaDirectionalAs, 2);
  Tick("KerkytheaDirectionalAsSun", true);
  EXPECT_FALSE(Get<TCheckBox>("KerkytheaDirectionalAsSpot")->Checked());
  EXPECT_EQ(core->set.renderer.kerkytheaDirectionalAs, 1);

  // Bit boxes own one bit each.
  Choose(kOutDxf);
  Tick("DxfText", false);
  EXPECT_EQ(core->set.dxf.dxfEntityKinds, 31 & ~2);
  Choose(kOutVrml2);
  Tick("VrmlViewpointTop", false);
  EXPECT_EQ(core->set.vrml.vrmlHeaderNodes, 191);
  EXPECT_EQ(core->set.vrml.x3dHeaderNodes, 255);
  Choose(kOutRwx);
  Tick("RwxNoTexBegin", true);
  Tick("RwxNoLayerName", true);
  Tick("RwxNoTexBegin", false);
  EXPECT_EQ(core->set.mesh.rwxNameFlags, 4);
}

TEST_F(ExportTest, ThreeDMetafileQuadsAndGridChoice) {
  core->set.scene.tdmfGeometryType = 2;  // quads, but the model's chunks have none after this
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) c->quadCount = 0;
  Open();
  EXPECT_EQ(core->set.scene.tdmfGeometryType, 1);
  EXPECT_FALSE(Get("TdmfTypeQuad")->Visible());
  EXPECT_FALSE(Get("quadsPanel")->Visible());
  Click("Cancel");
  EXPECT_EQ(core->set.scene.tdmfGeometryType, 1);

  // A grid offers only "Mesh" while the dialog is open; leaving restores the choice.
  m->demActive = 1;
  core->set.scene.tdmfGeometryType = 3;
  Open();
  EXPECT_EQ(core->set.scene.tdmfGeometryType, 0);
  EXPECT_FALSE(Get("TdmfTypeTriMesh")->Visible());
  Click("Cancel");
  EXPECT_EQ(dlg->ModalResult(), mrCancel);
  EXPECT_EQ(core->set.scene.tdmfGeometryType, 3);
  m->demActive = 0;
}

// A box whose text is no number in its range was read as another number
// (a multiplier of 0 as 0.1, a fall off of 200 as 180, -20 decimals as 15):
// "Close" names the box and stays open, Cancel keeps the setting as it was.
TEST_F(ExportTest, ReadBacksNameABoxOutOfItsRangeAndCancelKeepsTheSetting) {
  core->set.out.avatarOut = 0;
  const struct {
    const char* edit;
    const char* text;
    const char* named;
  } refused[] = {
      {"KerkytheaDirectionalMultiplier", "0", "directional lights' multiplier"},
      {"KerkytheaPointMultiplier", "-3", "point lights' multiplier"},
      {"KerkytheaSpotMultiplier", "abc", "spot lights' multiplier"},
      {"KerkytheaDirectionalFallOff", "0.5", "directional lights' fall off"},
      {"KerkytheaPointFallOff", "200", "point lights' fall off"},
      {"KerkytheaSpotHotSpot", "0", "spot lights' hot spot"},
      {"KerkytheaDirectionalRadius", "-2.5", "directional lights' radius"},
      {"KerkytheaSpotRadius", "", "spot lights' radius"},
      {"KerkytheaSpotHotFraction", "5", "hot spot fraction"},
      {"VertOutPrecision", "-20", "vertex precision"},
      {"NormOutPrecision", "1", "normals precision"},
      {"UvOutPrecision", "abc", "UV precision"},
      {"RwxTransPrecision", "40", "RenderWare translation decimals"},
  };
  const TSettings before = core->set.all;
  for (const auto& c : refused) {
    SCOPED_TRACE(c.edit);
    Open();
    Type(c.edit, c.text);
    ui.messages.clear();
    Click("Clear");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find(c.named), std::string::npos) << ui.messages[0].text;
    EXPECT_EQ(dlg->ModalResult(), mrNone);
    EXPECT_EQ(Get(c.edit)->Text().str(), c.text);
    Click("Cancel");
    EXPECT_EQ(dlg->ModalResult(), mrCancel);
    EXPECT_EQ(ui.messages.size(), 1u) << "Cancel never stops at a box";
  }
  // The page's boxes are read by "Update" as by Save.
  Open();
  Type("EmbedCount", "-4");
  ui.messages.clear();
  Click("Update");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("textures to embed"), std::string::npos);
  EXPECT_EQ(core->set.renderer.kerkytheaDirectionalMultiplier, before.kerkytheaDirectionalMultiplier);
  EXPECT_EQ(core->set.renderer.kerkytheaPointFallOff, before.kerkytheaPointFallOff);
  EXPECT_EQ(core->set.renderer.kerkytheaSpotRadius, before.kerkytheaSpotRadius);
  EXPECT_EQ(core->set.out.vertOutPrecision, before.vertOutPrecision);
  EXPECT_EQ(core->set.mesh.rwxPrecision, before.rwxPrecision);

  // In range, each is taken as typed: a hot spot may exceed its fall-off.
  Open();
  Type("KerkytheaPointHotSpot", "150");
  Type("KerkytheaSpotMultiplier", "2,5");
  Type("VertOutPrecision", "0");
  Type("NormOutPrecision", "15");
  const std::string prefix79(79, 'p'), font100(100, 'f');
  Type("X_FramePrefixName", prefix79);
  Type("X_MaterialPrefixName", prefix79 + "q");  // 80 characters do not fit
  Type("DxfPrimaryFont", font100);
  Type("MayaVersion", font100);
  Get<TMemo>("RwxMemo")->Lines()->SetText("A\n\nB");
  Click("Cancel");  // every read-back runs on every way out
  EXPECT_EQ(core->set.renderer.kerkytheaPointHotSpot, 150);
  EXPECT_EQ(core->set.renderer.kerkytheaSpotMultiplier, 2.5);
  EXPECT_EQ(core->set.out.vertOutPrecision, 0);
  EXPECT_EQ(core->set.out.normOutPrecision, 15);
  EXPECT_EQ(std::string(core->directxFramePrefix), prefix79);
  EXPECT_EQ(std::string(core->directxMaterialPrefix), "Mat_");
  EXPECT_EQ(std::string(core->dxfPrimaryFont), font100.substr(0, 79));
  EXPECT_EQ(std::string(core->mayaVersion), font100.substr(0, 79));
  ASSERT_EQ(core->rwxNameList->GetCount(), 2);
  EXPECT_STREQ(core->rwxNameList->GetString(1), "B");
}

TEST_F(ExportTest, ScaleFactorPage) {
  const double lo[3] = {1, 2, 3}, hi[3] = {11, 22, 33};
  std::memcpy(m->modelMin, lo, sizeof lo);
  std::memcpy(m->modelMax, hi, sizeof hi);
  for (double& f : core->outputScale) f = 2;
  Open();
  auto shown = [this](const char* edit) { return std::stod(Get(edit)->Text().str()); };
  // Each precision box is named by the label just before it on its row.
  for (auto [edit, caption] : {std::pair{"VertOutPrecision", "Vertex"}, {"NormOutPrecision", "Normals"},
                               {"UvOutPrecision", "UV"}, {"AttrOutPrecision", "Attributes"}}) {
    TEdit* box = Get<TEdit>(edit);
    // The nearest control to its left on its row.
    const TControl* named = nullptr;
    for (int i = 0; i < box->Parent()->ControlCount(); ++i) {
      TControl* c = box->Parent()->Controls(i);
      if (c != box && c->Left() + c->Width() <= box->Left() && c->Top() < box->Top() + box->Height() &&
          box->Top() < c->Top() + c->Height() && (!named || c->Left() > named->Left()))
        named = c;
    }
    ASSERT_TRUE(named && named->Kind() == ckLabel) << edit;
    EXPECT_EQ(named->Caption().str(), caption);
  }
  EXPECT_EQ(shown("ScaledX"), 20);
  EXPECT_EQ(shown("ScaledZ"), 60);
  EXPECT_EQ(shown("CenterY"), 24);
  Type("DcpX", "0.25"), Type("DcpY", "0.25"), Type("DcpZ", "0.25");
  Tick("AdjustCenterPoint", true);
  EXPECT_EQ(shown("CenterX"), 11.5);
  EXPECT_EQ(shown("CenterZ"), 35.5);
  EXPECT_EQ(m->drawingCentre[1], 0.25);

  // A triple below 0.01 shows nine decimals; a larger one six, with separators.
  const double tiny[3] = {1e-7, 0.002, 0.003}, big[3] = {1234.5, 0, 1e-7};
  std::memcpy(m->modelMin, tiny, sizeof tiny);
  std::memcpy(m->modelMax, big, sizeof big);
  dlg->ShowOSF();
  EXPECT_EQ(Get("MinX")->Text().str(), "0.0000001");
  EXPECT_EQ(Get("MaxX")->Text().str(), "1,234.5");
  EXPECT_EQ(Get("MaxZ")->Text().str(), "0");

  // "OSF Set To" without a number names its box and sets nothing.
  Type("SetEdit", "abc");
  ui.messages.clear();
  Click("OSFSetTo");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("OSF Set To"), std::string::npos);
  EXPECT_EQ(core->outputScale[2], 2);
  Type("SetEdit", "0.1");
  Click("OSFSetTo");
  EXPECT_EQ(core->outputScale[2], 0.1);
  EXPECT_EQ(core->outputScaleSetTo, 0.1);
  Click("ResetOSF");
  EXPECT_EQ(core->outputScale[0], 1.0);
  Type("OsfX", "3");
  Click("CopyXtoYandZ");
  EXPECT_EQ(core->outputScale[2], 3.0);

  // "Center XY and Z0" puts the lowest point at z = 0.
  const double box[2][3] = {{0, 0, -5}, {2, 4, 5}};
  std::memcpy(m->modelMin, box[0], sizeof box[0]);
  std::memcpy(m->modelMax, box[1], sizeof box[1]);
  Click("DcpCenterXYZ0");
  EXPECT_EQ(m->outputCentre[0], 1);
  EXPECT_EQ(m->outputCentre[2], -5);
  Click("DcpCenterXYZNoChange");
  EXPECT_EQ(m->outputCentre[2], 0);
  Click("DcpReset");
  EXPECT_EQ(m->outputCentre[1], 0);

  // A factor that is no number: Cancel keeps the old one.
  Type("OsfY", "x");
  Click("Cancel");
  EXPECT_EQ(core->outputScale[1], 3.0);
}

// The number boxes and lists of the Kerkythea, Maya, RenderWare, Lightscape,
// CableMod, Softimage and Viewpoint pages stood without their captions:
// each has a label on its left on its row, or just above it.
TEST_F(ExportTest, OptionPagesCaptionTheirBoxes) {
  Open();
  int boxes = 0;
  for (const char* sheet : {"KerkytheaSheet", "MayaSheet", "RenderWareSheet", "LightscapeSheet", "CableModSheet",
                            "SoftimageSheet", "ViewpointSheet"}) {
    std::vector<TControl*> todo{Get(sheet)}, all;
    while (!todo.empty()) {
      TControl* c = todo.back();
      todo.pop_back();
      all.push_back(c);
      if (auto* w = dynamic_cast<TWinControl*>(c))
        for (int i = 0; i < w->ControlCount(); ++i) todo.push_back(w->Controls(i));
    }
    for (TControl* box : all) {
      if (box->Kind() != ckEdit && box->Kind() != ckComboBox) continue;
      ++boxes;
      bool named = false;
      for (TControl* c : all) {
        if (c->Kind() != ckLabel || c->Parent() != box->Parent() || c->Caption().str().empty()) continue;
        const bool left = c->Left() + c->Width() <= box->Left() && c->Top() < box->Top() + box->Height() &&
                          box->Top() < c->Top() + c->Height();
        const bool above = c->Top() + c->Height() <= box->Top() && box->Top() - (c->Top() + c->Height()) < 8 &&
                           c->Left() < box->Left() + box->Width() && box->Left() < c->Left() + c->Width();
        const bool right = c->Left() >= box->Left() + box->Width() && c->Left() - (box->Left() + box->Width()) < 12 &&
                           c->Top() < box->Top() + box->Height() && box->Top() < c->Top() + c->Height();
        named = named || left || above || right;
      }
      EXPECT_TRUE(named) << sheet << " " << box->Name().str();
    }
  }
  EXPECT_GE(boxes, 24);
}

// A factor from "Use Units" is kept whole through a read-back of the page
// (millimetres to miles shows as 0.000000621); a decimal comma is a point.
TEST_F(ExportTest, FactorsAreReadBackWhole) {
  Open();
  ui.modalResults["MsfUnitsDlg"] = 1;
  core->unitFactors[1] = 0.001 / 1609.344;
  Click("UseUnits");
  Click("Update");
  for (double f : core->outputScale) EXPECT_EQ(f, 0.001 / 1609.344);
  Type("OsfX", "2,5");
  Type("OsfY", "1,000,5");
  ui.messages.clear();
  Click("Update");
  ASSERT_EQ(ui.messages.size(), 1u);  // no number: named, and kept
  EXPECT_NE(ui.messages[0].text.find("output scale factor Y (\"1,000,5\")"), std::string::npos);
  EXPECT_EQ(core->outputScale[0], 2.5);
  EXPECT_EQ(core->outputScale[1], 0.001 / 1609.344);
  EXPECT_EQ(core->outputScale[2], 0.001 / 1609.344);
  Type("OsfX", "0,25");
  Click("CopyXtoYandZ");
  EXPECT_EQ(core->outputScale[2], 0.25);
}

// A factor box that held no number was saved as 1 without a word ("2x",
// "1e400", and "1,000" beside sizes shown as "6,000.0"): Save says which
// axis and writes nothing.
TEST_F(ExportTest, SaveRefusesAFactorBoxThatHoldsNoNumber) {
  for (const char* text : {"2x", "1e400", "1,000", ""}) {
    SCOPED_TRACE(text);
    Open();
    Choose(kOutObj);
    Type("OsfY", text);
    ui.messages.clear();
    ui.saveAnswers = {(dir / "refused.obj").string()};
    Click("Write");
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_NE(ui.messages.back().text.find("output scale factor Y"), std::string::npos) << ui.messages.back().text;
    EXPECT_FALSE(std::filesystem::exists(dir / "refused.obj"));
  }
  Type("OsfY", "2,5");
  ui.saveAnswers = {(dir / "taken.obj").string()};
  Click("Write");
  EXPECT_TRUE(std::filesystem::exists(dir / "taken.obj"));
  EXPECT_EQ(core->outputScale[1], 2.5);
}

// "Close" used to ask "Do you want to CLEAR your work?" and clear the model.
TEST_F(ExportTest, CloseEndsTheDialogAndKeepsTheWork) {
  for (double& f : core->outputScale) f = 2;
  Open();
  Type("OsfX", "x");  // typed, never read by "Close"
  Click("Clear");
  EXPECT_NE(m->firstDXF, nullptr);
  EXPECT_EQ(dlg->ModalResult(), mrOk);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(core->outputScale[0], 2);
}

TEST_F(ExportTest, HelpModeClicksChangeNothing) {
  Open();
  struct Case {
    int type;
    const char* page;
  } pages[] = {{kOutObj, "OsfSheet"},         {kOutRwx, "RenderWareSheet"}, {kOutDxf, "DxfSheet"},
               {kOutKerkythea, "KerkytheaSheet"}, {kOutVrml2, "VrmlSheet"},   {kOutLightscape, "LightscapeSheet"},
               {kOutXyz, "OsfSheet"}};
  int clicked = 0;
  for (const Case& c : pages) {
    HelpMode(false);
    Choose(c.type);
    Get<TPageControl>("PageControl1")->SetActivePage(Get<TTabSheet>(c.page));
    HelpMode(true);
    const std::vector<double> before = Settings(*core);
    for (int i = 0; i < dlg->ComponentCount(); ++i) {
      auto* control = dynamic_cast<TWinControl*>(dlg->Components(i));
      const bool toggles = dynamic_cast<TCheckBox*>(control) || dynamic_cast<TRadioButton*>(control);
      if (!toggles || !control->Showing() || !control->Enabled()) continue;
      const int topic = exportdlg::kHelpCount ? HelpTopicOf(exportdlg::kHelp, exportdlg::kHelpCount, control->Name()) : -1;
      ui.trace.clear();
      Simulate::Click(control);
      ++clicked;
      if (topic > 0) {
        EXPECT_TRUE(Shown(topic)) << control->Name().str();
      }
      EXPECT_EQ(Settings(*core), before) << control->Name().str();
    }
    // The lists go back to their remembered item.
    Simulate::SelectItem(Get<TComboBox>("ExportCombo"), 0);
    EXPECT_NE(core->Io().outComboTypes[Get<TComboBox>("ExportCombo")->ItemIndex()], 26) << c.type;
  }
  EXPECT_GT(clicked, 60);
  const std::vector<double> before = Settings(*core);
  for (auto [button, topic] : {std::pair{"Write", 362}, std::pair{"ResetOSF", 523}, std::pair{"Help", 730},
                               std::pair{"Clear", 349}, std::pair{"XYZ_Axis_LHS", 1480}}) {
    ui.trace.clear();
    Click(button);
    EXPECT_TRUE(Shown(topic)) << button;
  }
  EXPECT_EQ(Settings(*core), before);
  // The toggle leaves the mode and the boxes show the core again.
  Click("ContextHelp");
  EXPECT_EQ(core->helpMode, 0);
  EXPECT_EQ(Get<TCheckBox>("X_FramePrefixUse")->Checked(), core->set.anim.xFramePrefixUse != 0);
}

TEST_F(ExportTest, AuthorNameSurvivesATypeChange) {
  Open();
  Choose(kOutViewpoint);
  Type("MtxAuthorName", "Ada");
  Choose(kOutXsi);
  EXPECT_STREQ(core->exportAuthorName, "Ada");
  Type("XsiAuthorName", "Bob");
  Choose(kOutViewpoint);  // leaves with the Viewpoint page: its text is kept
  Click("Cancel");
  EXPECT_STREQ(core->exportAuthorName, "Ada");

  // Each new model proposes its own names.
  Open();
  EXPECT_STREQ(core->Io().lightscapeBlockName, "Bridge");
  EXPECT_STREQ(core->Io().rwxProtoName, "Bridge");
}

// After the save box chose another type, leaving the dialog sets the type
// back to the list's and derives its export flags again.
TEST_F(ExportTest, ExportFlagsFollowTheTypeAfterASave) {
  Open();
  Choose(kOutStlAscii);
  core->set.out.outputType = kOutObj;  // as the save box leaves it
  core->Set_exportFlag();
  Click("Cancel");
  EXPECT_EQ(core->set.out.outputType, kOutStlAscii);
  EXPECT_EQ(core->exportFileKind, Output_Type_Kind(kOutStlAscii));
}

// Save With Options: a name typed with another listed type's extension is
// saved as that type and the list shows it; a bare name gets the type's
// extension.
TEST_F(ExportTest, WriteTypedExtensionSelectsTheType) {
  Open();
  Choose(kOutObj);
  ui.saveAnswers = {(dir / "typed.stl").string(), (dir / "plain").string()};
  Click("Write");
  EXPECT_TRUE(std::filesystem::exists(dir / "typed.stl"));
  EXPECT_EQ(core->set.out.outputType, kOutStlAscii);
  const int shown = Get<TComboBox>("ExportCombo")->ItemIndex();
  ASSERT_GE(shown, 0);
  EXPECT_EQ(core->Io().outComboTypes[shown], kOutStlAscii);
  Click("Write");
  EXPECT_TRUE(std::filesystem::exists(dir / "plain.stl"));
  EXPECT_FALSE(std::filesystem::exists(dir / "plain"));
}

TEST_F(ExportTest, RunnerAndRegisteredForm) {
  Register_Export_Form();
  IVexaForm* form = MakeRegisteredForm("ExportDlg", 0);
  ASSERT_NE(dynamic_cast<TExportDialog*>(form), nullptr);
  delete form;
}
