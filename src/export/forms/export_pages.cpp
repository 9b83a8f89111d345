// The pages of "Save With Options": the output scale factor page and the
// format pages, and the read-backs that take their edits into the core when
// the dialog is left.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/dialogs_part.h"
#include "app/settings.h"
#include "app/vexabase.h"
#include "export/forms/export_dialog.h"
#include "formats/kit/output_settings.h"
#include "formats/mesh/mesh_settings.h"
#include "formats/render/renderer_settings.h"
#include "geometry/geometry_part.h"
#include "io/io_part.h"
#include "model/lists.h"
#include "model/mystring.h"
#include "platform/vcl/formbuild.h"
#include "ui/forms/number_boxes.h"
#include "ui/look_settings.h"

using namespace exportdlg;

namespace {
// The Kerkythea page's number boxes and the lights' settings they hold.
struct TKerkytheaBox {
  const char *edit, *label;
  // A pointer to member, so one loop can read or write the settings without naming them one by
  // one. It is applied to the core's renderer settings.
  double TRendererSettings::*setting;
  TNumberRange range;
};
// Drives both the declaration of the boxes and their read-back, so a range stated here is the one
// the reader works with. The multipliers must be above 0, the radii may be 0, the angles end at
// 180, and the spot fraction runs from 0.01 to 1. The edit names must match those that
// BuildFormatPages puts together.
const TKerkytheaBox kKerkytheaBoxes[] = {
    {"KerkytheaDirectionalMultiplier", "the directional lights' multiplier", &TRendererSettings::kerkytheaDirectionalMultiplier, Number_Above(0)},
    {"KerkytheaPointMultiplier", "the point lights' multiplier", &TRendererSettings::kerkytheaPointMultiplier, Number_Above(0)},
    {"KerkytheaSpotMultiplier", "the spot lights' multiplier", &TRendererSettings::kerkytheaSpotMultiplier, Number_Above(0)},
    {"KerkytheaDirectionalFallOff", "the directional lights' fall off", &TRendererSettings::kerkytheaDirectionalFallOff, Number_From(1, 180)},
    {"KerkytheaDirectionalHotSpot", "the directional lights' hot spot", &TRendererSettings::kerkytheaDirectionalHotSpot, Number_From(0.01, 180)},
    {"KerkytheaPointFallOff", "the point lights' fall off", &TRendererSettings::kerkytheaPointFallOff, Number_From(1, 180)},
    {"KerkytheaPointHotSpot", "the point lights' hot spot", &TRendererSettings::kerkytheaPointHotSpot, Number_From(0.01, 180)},
    {"KerkytheaSpotFallOff", "the spot lights' fall off", &TRendererSettings::kerkytheaSpotFallOff, Number_From(1, 180)},
    {"KerkytheaSpotHotSpot", "the spot lights' hot spot", &TRendererSettings::kerkytheaSpotHotSpot, Number_From(0.01, 180)},
    {"KerkytheaSpotHotFraction", "the spot lights' hot spot fraction", &TRendererSettings::kerkytheaSpotHotFraction, Number_From(0.01, 1)},
    {"KerkytheaDirectionalRadius", "the directional lights' radius", &TRendererSettings::kerkytheaDirectionalRadius, Number_At_Least(0)},
    {"KerkytheaPointRadius", "the point lights' radius", &TRendererSettings::kerkytheaPointRadius, Number_At_Least(0)},
    {"KerkytheaSpotRadius", "the spot lights' radius", &TRendererSettings::kerkytheaSpotRadius, Number_At_Least(0)},
};

// An edit's text into an 80-byte setting; a longer text is cut to 79.
void Copy_Cut(char (&target)[80], const std::string& text) {
  // strncpy writes no terminator when the text has 79 characters or more, so the last byte is set
  // by hand. A text of 100 characters keeps its first 79.
  std::strncpy(target, text.c_str(), 79);
  target[79] = 0;
}

// An edit's text into an 80-byte setting only when it fits whole.
void Copy_Whole(char (&target)[80], const std::string& text) {
  // The copy includes the terminator, so 79 characters just fit in the 80 bytes. With 80 or more
  // nothing is written and the former setting stays whole, where Copy_Cut would have stored a
  // shortened one.
  if (text.size() < 80) std::memcpy(target, text.c_str(), text.size() + 1);
}
}  // namespace

// Lays out the scale factor page and wires its buttons. Most of them change the core and then call
// ShowOSF, which rewrites the boxes from it. The parents stand ahead of their children in the
// table, and the edit names are the ones used by ShowOSF, Form_Setup and the read-backs.
void TExportDialog::BuildOsfPage() {
  BuildControls(
      this,
      {
          {ckTabSheet, "OsfSheet", "Output Scale Factor", "", "PageControl1"},
          {ckGroupBox, "MinMaxGroup", "Min-Max", "", "OsfSheet", 8, 8, 410, 80},
          {ckEdit, "MinX", "", "", "MinMaxGroup", 8, 20, 120, 21},
          {ckEdit, "MinY", "", "", "MinMaxGroup", 140, 20, 120, 21},
          {ckEdit, "MinZ", "", "", "MinMaxGroup", 272, 20, 120, 21},
          {ckEdit, "MaxX", "", "", "MinMaxGroup", 8, 48, 120, 21},
          {ckEdit, "MaxY", "", "", "MinMaxGroup", 140, 48, 120, 21},
          {ckEdit, "MaxZ", "", "", "MinMaxGroup", 272, 48, 120, 21},
          {ckSpeedButton, "MinMaxCalc", "Calculate", "", "OsfSheet", 8, 92, 90, 24},
          {ckGroupBox, "OsfGroup", "Output Scale Factor", "", "OsfSheet", 8, 120, 410, 110},
          {ckEdit, "OsfX", "", "", "OsfGroup", 8, 20, 120, 21},
          {ckEdit, "OsfY", "", "", "OsfGroup", 140, 20, 120, 21},
          {ckEdit, "OsfZ", "", "", "OsfGroup", 272, 20, 120, 21},
          {ckSpeedButton, "CopyXtoYandZ", "Copy X to YZ", "", "OsfGroup", 8, 48, 96, 24},
          {ckSpeedButton, "ResetOSF", "Reset to 1.0", "", "OsfGroup", 108, 48, 96, 24},
          {ckSpeedButton, "UseUnits", "Use Units", "", "OsfGroup", 208, 48, 96, 24},
          {ckSpeedButton, "OSFSetTo", "OSF Set To", "", "OsfGroup", 8, 78, 96, 24},
          {ckEdit, "SetEdit", "", "", "OsfGroup", 108, 80, 96, 21},
          {ckGroupBox, "CenterPointGroup", "Center Point", "", "OsfSheet", 8, 234, 410, 110},
          {ckEdit, "DcpX", "", "", "CenterPointGroup", 8, 20, 120, 21},
          {ckEdit, "DcpY", "", "", "CenterPointGroup", 140, 20, 120, 21},
          {ckEdit, "DcpZ", "", "", "CenterPointGroup", 272, 20, 120, 21},
          {ckSpeedButton, "DcpCalc", "Center XYZ", "", "CenterPointGroup", 8, 48, 96, 24},
          {ckSpeedButton, "DcpCenterXYZ0", "Center XY and Z0", "Center on X and Y axes with Z at zero",
           "CenterPointGroup", 108, 48, 120, 24},
          {ckSpeedButton, "DcpCenterXYZNoChange", "Center XY - Z No Change",
           "Center on the X and Y axes with no change on Z axis", "CenterPointGroup", 232, 48, 150, 24},
          {ckSpeedButton, "DcpReset", "Reset", "", "CenterPointGroup", 8, 78, 96, 24},
          {ckGroupBox, "ScaledGroup", "Scaled Object", "", "OsfSheet", 8, 348, 410, 80},
          {ckEdit, "ScaledX", "", "", "ScaledGroup", 8, 20, 120, 21},
          {ckEdit, "ScaledY", "", "", "ScaledGroup", 140, 20, 120, 21},
          {ckEdit, "ScaledZ", "", "", "ScaledGroup", 272, 20, 120, 21},
          {ckEdit, "CenterX", "", "", "ScaledGroup", 8, 48, 120, 21},
          {ckEdit, "CenterY", "", "", "ScaledGroup", 140, 48, 120, 21},
          {ckEdit, "CenterZ", "", "", "ScaledGroup", 272, 48, 120, 21},
          {ckSpeedButton, "Update", "Update", "", "OsfSheet", 8, 432, 90, 24},
          {ckGroupBox, "PrecisionGroup", "Precision", "", "OsfSheet", 8, 462, 410, 50},
          {ckLabel, "VertPrecisionLabel", "Vertex", "", "PrecisionGroup", 8, 23, 44, 15},
          {ckEdit, "VertOutPrecision", "", "", "PrecisionGroup", 54, 20, 40, 21},
          {ckLabel, "NormPrecisionLabel", "Normals", "", "PrecisionGroup", 104, 23, 48, 15},
          {ckEdit, "NormOutPrecision", "", "", "PrecisionGroup", 154, 20, 40, 21},
          {ckLabel, "UvPrecisionLabel", "UV", "", "PrecisionGroup", 206, 23, 20, 15},
          {ckEdit, "UvOutPrecision", "", "", "PrecisionGroup", 228, 20, 40, 21},
          {ckLabel, "AttrPrecisionLabel", "Attributes", "", "PrecisionGroup", 280, 23, 64, 15},
          {ckEdit, "AttrOutPrecision", "", "", "PrecisionGroup", 346, 20, 40, 21},
          {ckSpeedButton, "OsfHelp", "", "Get Help on Changing DXF Colors", "OsfSheet", 380, 580, 30, 26},
      });
  // These boxes show results worked out by ShowOSF and are not read back, so typing in them would
  // have no effect.
  for (const char* name : {"MinX", "MinY", "MinZ", "MaxX", "MaxY", "MaxZ", "ScaledX", "ScaledY", "ScaledZ", "CenterX",
                           "CenterY", "CenterZ"})
    C<TEdit>(name)->SetReadOnly(true);
  TVexaBase* v = core();
  auto button = [this](const char* name, auto action) {
    // Gives the page's buttons one common guard, so an action does not run in help mode or while
    // customising. The name is kept as a pointer and the action as a copy, since both are used
    // long after this method has returned.
    C<TSpeedButton>(name)->OnClick = [this, name, action](TObject*) {
      if (Blocked(name)) return;
      action();
    };
  };
  // The extents are worked out before the drawing centre is set, and the page is refreshed last.
  // ShowOSF writes the factor and centre boxes as well, so text typed there and not yet taken is
  // replaced by the core's values.
  button("MinMaxCalc", [this, v] {
    v->Geometry().Calculate_dwgDXF_Min_Max();
    v->Geometry().Set_DwgCenterPoint();
    ShowOSF();
  });
  // X is read through Factor_Typed, so an untouched box passes on its full value and not the
  // rounded text. A refused X leaves the three factors as they were.
  button("CopyXtoYandZ", [this, v] {
    TTypedBoxes typed(this);
    const double x = Factor_Typed(typed, 0);
    if (typed.Refused()) return;
    for (double& f : v->outputScale) f = x;
    ShowOSF();
  });
  // Sets the core directly without reading the boxes, so text that the reader would refuse cannot
  // stop the reset.
  button("ResetOSF", [this, v] {
    for (double& f : v->outputScale) f = 1.0;
    ShowOSF();
  });
  button("UseUnits", [this, v] {
    // A result of 0 or less leaves the factors alone. Otherwise one unit factor goes to the three
    // axes, which keeps the proportions of the object.
    if (v->Dialogs().Do_MsfUnitsDlg() <= 0) return;
    for (double& f : v->outputScale) f = v->unitFactors[1];
    ShowOSF();
  });
  // Applies one typed number to the three axes. A refused text changes nothing. The number is also
  // kept in outputScaleSetTo, which fills this box the next time the dialog is set up, and the box
  // is rewritten in the display format.
  button("OSFSetTo", [this, v] {
    double to = 0;
    if (!Take_Typed(this, "SetEdit", to)) return;
    for (double& f : v->outputScale) f = to;
    v->outputScaleSetTo = to;
    C<TEdit>("SetEdit")->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, 6, to).c_str());
    ShowOSF();
  });
  button("DcpCalc", [this, v] {
    tag_OBJECT_DATA* m = v->currentModel;
    // Runs before the centre is read from the model. The same order is kept in the two handlers
    // below.
    v->Geometry().Set_objCenterPoint();
    CentreTail(m->modelCentre[0], m->modelCentre[1], m->modelCentre[2]);
  });
  button("DcpCenterXYZ0", [this, v] {
    tag_OBJECT_DATA* m = v->currentModel;
    v->Geometry().Set_objCenterPoint();
    // X and Y take the middle of the model, while Z takes its lowest value. For a model reaching
    // from 2 to 10 in Z, the center point gets 2 where "Center XYZ" would use the middle.
    CentreTail(m->modelCentre[0], m->modelCentre[1], m->modelMin[2]);
  });
  button("DcpCenterXYZNoChange", [this, v] {
    tag_OBJECT_DATA* m = v->currentModel;
    v->Geometry().Set_objCenterPoint();
    // Z is written as 0 whatever stood in the box before.
    CentreTail(m->modelCentre[0], m->modelCentre[1], 0);
  });
  button("DcpReset", [this] { CentreTail(0, 0, 0); });
  button("Update", [this] {
    // Takes the output type, the embed count, the factors and the center point. The precision
    // boxes on this page are not part of it; they are read by ReadAll when the user saves or
    // leaves. After a refusal the page is not redrawn, so the refused text stays there to be
    // corrected.
    if (Take_Boxes(true, false)) ShowOSF();
  });
}

// The common end of the center point buttons. The values go into the boxes first and reach the
// core by the same read-back that serves typed ones. Other boxes of that read-back are taken
// along, so a factor typed earlier takes effect too, and one refused box keeps the page from being
// redrawn.
void TExportDialog::CentreTail(double x, double y, double z) {
  TVexaBase* v = core();
  const double c[3] = {x, y, z};
  const char* edits[3] = {"DcpX", "DcpY", "DcpZ"};
  // Nine decimals are used here because the core gets its center point from this text. Fewer would
  // round the point more coarsely.
  for (int k = 0; k < 3; ++k) C<TEdit>(edits[k])->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, 9, c[k]).c_str());
  if (Take_Boxes(true, false)) ShowOSF();
}

// Builds the sheets and the controls with a fixed place on them. The sheet names are looked up
// again by DisplayTabSheets, and the edit names by Form_Setup, Declare_Boxes and the read-backs,
// so a renamed row has to be followed through these.
void TExportDialog::BuildFormatPages() {
  BuildControls(
      this,
      {
          {ckTabSheet, "CableModSheet", "CableMod", "", "PageControl1"},
          {ckSpeedButton, "CableModHelp", "", "Get Help on writing Viewpoint files", "CableModSheet", 380, 580, 30, 26},
          {ckTabSheet, "DxfSheet", "DXF", "", "PageControl1"},
          {ckGroupBox, "DxfFaceGroup", "", "", "DxfSheet", 8, 200, 400, 56},
          {ckGroupBox, "DxfSectionsGroup", "", "", "DxfSheet", 8, 260, 400, 74},
          {ckGroupBox, "DxfLineEndGroup", "", "", "DxfSheet", 8, 338, 400, 74},
          {ckLabel, "DxfPrimaryLabel", "Primary Font", "", "DxfSheet", 220, 20, 80, 15},
          {ckEdit, "DxfPrimaryFont", "", "", "DxfSheet", 300, 16, 110, 21},
          {ckLabel, "DxfBigLabel", "Big Font", "", "DxfSheet", 220, 44, 80, 15},
          {ckEdit, "DxfBigFont", "", "", "DxfSheet", 300, 40, 110, 21},
          {ckSpeedButton, "DxfHelp", "", "Get Help on writing DXF files", "DxfSheet", 380, 580, 30, 26},
          {ckTabSheet, "KerkytheaSheet", "Kerkythea", "", "PageControl1"},
          {ckGroupBox, "KerkytheaDirectionalGroup", "Directional Lights", "", "KerkytheaSheet", 8, 8, 410, 200},
          {ckGroupBox, "KerkytheaPointGroup", "Point Lights", "", "KerkytheaSheet", 8, 212, 410, 200},
          {ckGroupBox, "KerkytheaSpotGroup", "Spot Lights", "", "KerkytheaSheet", 8, 416, 410, 200},
          {ckCheckBox, "KerkytheaDirectionalAsSpot", "Save As Spot Light", "", "KerkytheaDirectionalGroup", 220, 120,
           170, 17},
          {ckCheckBox, "KerkytheaDirectionalAsSun", "Save As Sun", "", "KerkytheaDirectionalGroup", 220, 140, 170, 17},
          {ckTabSheet, "LightscapeSheet", "Lightscape", "", "PageControl1"},
          {ckLabel, "LightscapeBlockNameLabel", "Block Name", "", "LightscapeSheet", 220, 19, 74, 15},
          {ckEdit, "LightscapeBlockName", "", "", "LightscapeSheet", 296, 16, 114, 21},
          {ckSpeedButton, "LsHelp", "", "Get Help on writing Lightscape files ", "LightscapeSheet", 380, 580, 30, 26},
          {ckTabSheet, "MayaSheet", "Maya", "", "PageControl1"},
          {ckLabel, "MayaVersionLabel", "Version", "", "MayaSheet", 220, 19, 56, 15},
          {ckEdit, "MayaVersion", "", "", "MayaSheet", 280, 16, 100, 21},
          {ckTabSheet, "ModoSheet", "modo", "", "PageControl1"},
          {ckTabSheet, "OpenInventorSheet", "Open Inventor", "", "PageControl1"},
          {ckSpeedButton, "IvHelp", "", "Get Help on writing VRML files", "OpenInventorSheet", 380, 580, 30, 26},
          {ckTabSheet, "RenderWareSheet", "RenderWare", "", "PageControl1"},
          {ckGroupBox, "RwxOutputGroup", "", "", "RenderWareSheet", 220, 8, 200, 94},
          {ckLabel, "RwxProtoNameLabel", "Prototype Name", "", "RenderWareSheet", 220, 108, 190, 15},
          {ckEdit, "RwxProtoName", "", "", "RenderWareSheet", 220, 124, 190, 21},
          {ckEdit, "RwxTransPrecision", "", "", "RenderWareSheet", 220, 158, 40, 21},
          {ckLabel, "RwxPrecisionLabel1", "Decimal Places of", "", "RenderWareSheet", 266, 152, 150, 14},
          {ckLabel, "RwxPrecisionLabel2", "Translation", "", "RenderWareSheet", 266, 166, 150, 14},
          {ckLabel, "RwxPrecisionLabel3", "Accuracy ( 0 to 15)", "", "RenderWareSheet", 266, 180, 150, 14},
          {ckGroupBox, "RwxCommentsGroup", "Comments", "", "RenderWareSheet", 220, 400, 200, 170},
          {ckMemo, "RwxMemo", "", "", "RwxCommentsGroup", 8, 44, 184, 120},
          {ckSpeedButton, "RwxHelp", "", "Get Help on writing RenderWare files", "RenderWareSheet", 380, 580, 30, 26},
          {ckTabSheet, "SoftimageSheet", "Softimage", "", "PageControl1"},
          {ckLabel, "XsiAuthorLabel", "Author", "", "SoftimageSheet", 220, 19, 50, 15},
          {ckEdit, "XsiAuthorName", "", "", "SoftimageSheet", 272, 16, 138, 21},
          {ckSpeedButton, "XsiHelp", "", "Get Help on writing Viewpoint files", "SoftimageSheet", 380, 580, 30, 26},
          {ckTabSheet, "ViewpointSheet", "Viewpoint", "", "PageControl1"},
          {ckLabel, "MtxAuthorLabel", "Author", "", "ViewpointSheet", 220, 19, 50, 15},
          {ckEdit, "MtxAuthorName", "", "", "ViewpointSheet", 272, 16, 138, 21},
          {ckSpeedButton, "MtxHelp", "", "Get Help on writing Viewpoint files", "ViewpointSheet", 380, 580, 30, 26},
          {ckTabSheet, "VrmlSheet", "VRML", "", "PageControl1"},
          {ckGroupBox, "Vrml1Group", "Write VRML 1 Nodes", "", "VrmlSheet", 8, 8, 200, 50},
          {ckGroupBox, "Vrml2Group", "Write VRML 2 Nodes", "", "VrmlSheet", 8, 64, 200, 190},
          {ckSpeedButton, "VrmlHelp", "", "Get Help on writing VRML files", "VrmlSheet", 380, 580, 30, 26},
          {ckTabSheet, "X3dSheet", "X3D", "", "PageControl1"},
          {ckSpeedButton, "X3dHelp", "", "Get Help on writing VRML files", "X3dSheet", 380, 580, 30, 26},
          {ckTabSheet, "XglSheet", "XGL / ZGL", "", "PageControl1"},
          {ckSpeedButton, "XglHelp", "", "Get Help on writing Viewpoint files", "XglSheet", 380, 580, 30, 26},
      });
  // The second entry is the middle part of the control names. "Spot" and "FallOff" give the edit
  // "KerkytheaSpotFallOff" and its label "KerkytheaSpotFallOffLabel".
  const char* edits[][2] = {{"KerkytheaDirectionalGroup", "Directional"}, {"KerkytheaPointGroup", "Point"},
                            {"KerkytheaSpotGroup", "Spot"}};
  for (auto& group : edits) {
    int top = 20;
    const char* captions[4] = {"Multiplier", "Fall Off", "Hot Spot", "Radius"};
    int k = 0;
    // These name parts run in step with the captions above, which are picked by k. Adding or
    // moving one means doing the same in the other list.
    for (const char* what : {"Multiplier", "FallOff", "HotSpot", "Radius"}) {
      // Both strings must live until BuildControls returns, because the rows hold plain pointers
      // into them.
      const std::string name = std::string("Kerkythea") + group[1] + what, label = name + "Label";
      BuildControls(this, {{ckLabel, label.c_str(), captions[k++], "", group[0], 212, top + 3, 86, 15},
                           {ckEdit, name.c_str(), "", "", group[0], 300, top, 90, 21}});
      // The four edits land at 20, 44, 68 and 92, each with its label 3 pixels lower to line up
      // with the text.
      top += 24;
    }
  }
  // Only the spot lights have this fifth row. Its edit stands at 116, which is 20 + 4 * 24, the
  // next place after the radius.
  BuildControls(this, {{ckLabel, "KerkytheaSpotHotFractionLabel", "Hot Spot Fraction", "", "KerkytheaSpotGroup", 212,
                        119, 86, 15},
                       {ckEdit, "KerkytheaSpotHotFraction", "", "", "KerkytheaSpotGroup", 300, 116, 90, 21}});
  Buttons_And_Lists();
  // The limit matches the 80-byte settings with their terminator, so Copy_Cut has nothing to cut
  // from a typed name.
  C<TEdit>("LightscapeBlockName")->SetMaxLength(79);
  C<TEdit>("RwxProtoName")->SetMaxLength(79);
}

// ---- the scale factor page -----------------------------------------------------------------------

void TExportDialog::ShowOSF() {
  // Writes the whole page from the core: extents, factors, center point, and the size and middle
  // after scaling. It also notes the factor texts for Factor_Typed, so code that changes
  // outputScale must call it afterwards.
  TVexaBase* v = core();
  tag_OBJECT_DATA* m = v->currentModel;
  const int dz = v->set.look.dropZerosDisplay;
  // A triple whose values are all below 0.01 shows nine decimals.
  auto triple = [&](const char* const names[3], const double values[3], bool comma) {
    // The three values are judged together so that a row has one format. With 0.005, 0.002 and
    // 0.009 the row gets nine decimals; with 0.005, 0.002 and 0.5 it gets six. The sign does not
    // matter, and a row of zeros counts as small.
    const bool small = std::fabs(values[0]) < 0.01 && std::fabs(values[1]) < 0.01 && std::fabs(values[2]) < 0.01;
    for (int k = 0; k < 3; ++k) {
      // Small values take the plain format even where the comma format was asked for. The comma
      // format is requested just for the read-only rows, so the boxes that are read back hold
      // plain numbers.
      const TMy_AnsiString text = small    ? v->FormatShowFloat(dz, 9, values[k])
                                  : comma ? v->FormatCommaFloat(dz, 6, values[k])
                                          : v->FormatShowFloat(dz, 6, values[k]);
      C<TEdit>(names[k])->SetText(text.c_str());
    }
  };
  const char* mins[3] = {"MinX", "MinY", "MinZ"};
  const char* maxs[3] = {"MaxX", "MaxY", "MaxZ"};
  const char* factors[3] = {"OsfX", "OsfY", "OsfZ"};
  const char* centre[3] = {"DcpX", "DcpY", "DcpZ"};
  const char* sizes[3] = {"ScaledX", "ScaledY", "ScaledZ"};
  const char* centres[3] = {"CenterX", "CenterY", "CenterZ"};
  triple(mins, m->modelMin, true);
  triple(maxs, m->modelMax, true);
  triple(factors, v->outputScale, false);
  // The text is read back from the box and not taken from the formatter, so that the later
  // comparison is against what the box really holds. The full value is stored beside it.
  for (int k = 0; k < 3; ++k) factorText_[k] = Text(factors[k]), factorValue_[k] = v->outputScale[k];
  for (int k = 0; k < 3; ++k)
    C<TEdit>(centre[k])->SetText(v->FormatShowFloat(dz, 9, m->outputCentre[k]).c_str());
  double size[3], middle[3];
  for (int k = 0; k < 3; ++k) {
    // The absolute difference keeps the extent from going negative, but a negative factor still
    // shows as a negative size. Extents of 0 and 10 with a factor of 3 give 30.
    size[k] = std::fabs(m->modelMax[k] - m->modelMin[k]) * v->outputScale[k];
    // The middle is measured from the drawing centre and then scaled. Extents of 0 and 10, a
    // drawing centre of 2 and a factor of 3 give (5 - 2) * 3 = 9.
    middle[k] = ((m->modelMin[k] + m->modelMax[k]) * 0.5 - m->drawingCentre[k]) * v->outputScale[k];
  }
  triple(sizes, size, true);
  triple(centres, middle, true);
}

// Keeps a factor from losing digits just because the page was read. One third is shown with six
// decimals, and reading that text would store 0.333333; as long as the text is unchanged, the full
// value is returned instead.
double TExportDialog::Factor_Typed(TTypedBoxes& typed, int axis) {
  const char* names[3] = {"OsfX", "OsfY", "OsfZ"};
  // The factor shown whole while the box holds the text ShowOSF wrote.
  if (Text(names[axis]) == factorText_[axis]) return factorValue_[axis];
  // Reached only after the user has changed the text. The current factor is passed along as the
  // value to keep if the text is refused.
  return typed.Number(names[axis], core()->outputScale[axis]);
}

void TExportDialog::GetVertexPrecision(TTypedBoxes& typed) {
  TVexaBase* v = core();
  // The list holds the addresses of the settings, so the loop writes straight into the core. The
  // allowed ranges are those given in Declare_Boxes: 0 to 15 for vertices and 2 to 15 for the
  // others.
  for (auto [edit, setting] : {std::pair{"VertOutPrecision", &v->set.out.vertOutPrecision},
                               std::pair{"NormOutPrecision", &v->set.out.normOutPrecision},
                               std::pair{"UvOutPrecision", &v->set.out.uvOutPrecision},
                               std::pair{"AttrOutPrecision", &v->set.out.attrOutPrecision}})
    *setting = typed.Whole(edit, *setting);
}

// ---- the format pages' read-backs ----------------------------------------------------------------

void TExportDialog::GetCableModOut() {
  const int i = C<TComboBox>("CableModUnits")->ItemIndex();
  // With nothing selected, both the setting and the remembered index stay as they are.
  if (i < 0) return;
  // The slot is written as a plain 2 here, so it has to stay in step with the slot numbers used
  // for the other lists.
  lastComboIndex[2] = i;
  core()->set.renderer.cableModUnits = i;
}

void TExportDialog::GetDirectxOut() {
  // Prefixes are taken whole or not at all. One of 80 characters or more leaves the former prefix
  // in place, and nothing is reported here.
  Copy_Whole(core()->directxFramePrefix, Text("X_FramePrefixName"));
  Copy_Whole(core()->directxMaterialPrefix, Text("X_MaterialPrefixName"));
}

void TExportDialog::GetDxfOut() {
  // Font names are cut to 79 characters and not refused. An empty box clears the setting.
  Copy_Cut(core()->dxfPrimaryFont, Text("DxfPrimaryFont"));
  Copy_Cut(core()->dxfBigFont, Text("DxfBigFont"));
}

// Reads the Lightscape page whether or not it is showing. That is harmless for other output types
// because Form_Setup has filled the block name and lists from the same settings.
void TExportDialog::GetLsOut() {
  TVexaBase* v = core();
  v->set.renderer.lightscapeOutputAsBlock = Box("LightscapeFileType")->Checked() ? 1 : 0;
  v->set.renderer.lightscapeCenterBlock = Box("LightscapeCenterBlock")->Checked() ? 1 : 0;
  v->set.renderer.lightscapeLayerDefault = Box("LightscapeLayerDefault")->Checked() ? 1 : 0;
  Copy_Cut(v->Io().lightscapeBlockName, Text("LightscapeBlockName"));
  for (const TComboRow& row : kCombos)
    if (row.slot >= 6 && row.slot <= 8) {
      const int i = C<TComboBox>(row.name)->ItemIndex();
      // The remembered index and the setting are changed together. An unselected list touches
      // neither.
      if (i >= 0) lastComboIndex[row.slot] = i, v->set.all.*row.setting = i;
    }
}

void TExportDialog::GetMayaOut() {
  TVexaBase* v = core();
  Copy_Cut(v->mayaVersion, Text("MayaVersion"));
  for (const TComboRow& row : kCombos)
    if (row.slot >= 9 && row.slot <= 11) {
      const int i = C<TComboBox>(row.name)->ItemIndex();
      if (i >= 0) lastComboIndex[row.slot] = i, v->set.all.*row.setting = i;
    }
}

// Reads the name, the decimals and the comment lines of the RenderWare page. The decimals keep
// their former value when the box is refused, and the comment lines are still taken in that case.
void TExportDialog::GetRwxOut(TTypedBoxes& typed) {
  TVexaBase* v = core();
  Copy_Cut(v->Io().rwxProtoName, Text("RwxProtoName"));
  v->set.mesh.rwxPrecision = typed.Whole("RwxTransPrecision", v->set.mesh.rwxPrecision);
  // Without a list there is nowhere to put the comment lines. The name and the decimals have been
  // taken by then.
  if (!v->rwxNameList) return;
  // The list is emptied and filled again from the memo, so repeated saves do not pile up copies.
  // Empty lines are dropped: "a", an empty line and "b" leave two entries, and the gap is gone the
  // next time the form is set up.
  v->rwxNameList->Clear();
  TStrings* lines = C<TMemo>("RwxMemo")->Lines();
  for (int i = 0; i < lines->Count(); ++i)
    if (!lines->Strings(i).str().empty()) v->rwxNameList->Add(lines->Strings(i).c_str());
}

void TExportDialog::GetMtxOut() {
  // The Viewpoint and Softimage pages share one author name. The visibility test lets just the
  // page on offer write it; without the test, the reader that runs last would put its own text
  // over the other's.
  if (C<TTabSheet>("ViewpointSheet")->TabVisible()) Copy_Whole(core()->exportAuthorName, Text("MtxAuthorName"));
}

void TExportDialog::GetXsiOut() {
  // The counterpart of GetMtxOut for the Softimage page. ReadAll calls it second, which makes no
  // difference while at most one of the two sheets is visible.
  if (C<TTabSheet>("SoftimageSheet")->TabVisible()) Copy_Whole(core()->exportAuthorName, Text("XsiAuthorName"));
}

void TExportDialog::GetKerkytheaOut(TTypedBoxes& typed) {
  TVexaBase* v = core();
  // The current setting is passed as the value to keep, so one refused box does not disturb the
  // others. The loop goes on after a refusal and the remaining boxes are still read.
  for (const TKerkytheaBox& b : kKerkytheaBoxes) v->set.renderer.*b.setting = typed.Number(b.edit, v->set.renderer.*b.setting);
  for (const TComboRow& row : kCombos)
    if (row.slot >= 3 && row.slot <= 5) {
      const int i = C<TComboBox>(row.name)->ItemIndex();
      if (i >= 0) lastComboIndex[row.slot] = i, v->set.all.*row.setting = i;
    }
}

// ---- the boxes ---------------------------------------------------------------------------------------

void TExportDialog::Declare_Boxes() {
  // Gives the number boxes a range and a name for messages, and marks the plain text boxes. It
  // looks the edits up by name, so Build must have run. The ranges set here are what Take_Boxes
  // later relies on when it reports a refusal.
  const char* const axes[3] = {"X", "Y", "Z"};
  for (int k = 0; k < 3; ++k) {
    // The joined strings are temporaries that last until the end of this call. "Osf" and "X" give
    // the edit "OsfX", described to the user as "the output scale factor X".
    Number_Box(this, (std::string("Osf") + axes[k]).c_str(), (std::string("the output scale factor ") + axes[k]).c_str(),
               Any_Number());
    Number_Box(this, (std::string("Dcp") + axes[k]).c_str(), (std::string("the center point ") + axes[k]).c_str(),
               Any_Number());
  }
  Number_Box(this, "SetEdit", "OSF Set To", Any_Number());
  // Vertices may be written without decimals, while the three other precisions start at 2. A 1 is
  // therefore accepted here and refused in the boxes below.
  Number_Box(this, "VertOutPrecision", "the vertex precision", Whole_From(0, 15));
  Number_Box(this, "NormOutPrecision", "the normals precision", Whole_From(2, 15));
  Number_Box(this, "UvOutPrecision", "the UV precision", Whole_From(2, 15));
  Number_Box(this, "AttrOutPrecision", "the attributes precision", Whole_From(2, 15));
  Number_Box(this, "EmbedCount", "the number of textures to embed", Whole_At_Least(0));
  Number_Box(this, "RwxTransPrecision", "the RenderWare translation decimals", Whole_From(0, 15));
  // Uses the same table as GetKerkytheaOut, so a box cannot be read without having been given its
  // range.
  for (const TKerkytheaBox& b : kKerkytheaBoxes) Number_Box(this, b.edit, b.label, b.range);
  // These boxes hold names and not numbers, so they have no range. Their length is dealt with on
  // reading, by Copy_Cut or Copy_Whole.
  for (const char* name : {"X_FramePrefixName", "X_MaterialPrefixName", "DxfPrimaryFont", "DxfBigFont",
                           "LightscapeBlockName", "MayaVersion", "RwxProtoName", "XsiAuthorName", "MtxAuthorName"})
    Text_Box(this, name);
  Number_Boxes_Confirm_With(this, "Write");
}
