// The options column of "Save With Options": which boxes the output type
// offers and where they stand, what a click on each writes into the core,
// and putting every control back in step with the core.
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings.h"
#include "export/forms/export_dialog.h"
#include "formats/kit/output_settings.h"
#include "formats/render/renderer_settings.h"
#include "io/format_table.h"
#include "io/io_settings.h"
#include "io/iotypes.h"
#include "platform/vcl/formbuild.h"
#include "platform/vcl/stdctrls.h"

using namespace exportdlg;

namespace {
// Row r of the column stands at 18 + 20 · r, so row 3 is at 78. Place applies this; the boxes
// inside the other groups are stacked by Buttons_And_Lists instead.
constexpr int kRowTop = 18, kRowStep = 20;

// Empty text gives no parts at all. Two separators in a row give an empty part between them, but
// one at the very end adds nothing.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

// Column controls that are not check boxes of the settings table.
const char* const kColumnExtras[] = {"TdmfTypeGroup",      "TdmfPixelGroup",        "ColladaUpAxisGroup",
                                     "XamlParentGroup",    "X_FramePrefixGroup",    "X_MaterialPrefixGroup",
                                     "AVLocationGroup",    "CopyTexturesGroup",     "EmbedCount",
                                     "VNormalsAlwaysOutput"};

// Companions stand on their partner's row at a fixed place.
int Left_Of(const std::string& name, bool first) {
  static const std::map<std::string, int> lefts = {
      {"VColorDivide", 105}, {"VertexRgb", 120},    {"TexturePath", 50},   {"PartialPath", 150},
      {"ForAW", 78},         {"WriteAnim", 78},     {"LxoWithJoints", 100}, {"TdmfPixelGroup", 136},
      {"CopyTextures", 50},  {"WhiteBase", 50},     {"EmbedTextures", 50}, {"LessPivotPoint", 30}};
  // A name in the table keeps its fixed place wherever it comes in a row. Any other stands at 8 if
  // it opens the row and at 150 if it follows.
  auto it = lefts.find(name);
  return it != lefts.end() ? it->second : first ? 8 : 150;
}
// Check boxes and radio buttons as wide as their box and caption: some
// stand side by side.
void Fit_To_Caption(TControl* c) {
  if (auto* box = dynamic_cast<TCheckBox*>(c)) box->SetAutoSize(true);
  if (auto* button = dynamic_cast<TRadioButton*>(c)) button->SetAutoSize(true);
}

// The boxes of the "Output Scale Factor" page, below its groups.
struct TPlace {
  const char* name;
  int left, top;
};
constexpr TPlace kOsfBoxes[] = {{"AdjustCenterPoint", 8, 520}, {"HoldCenterPoint", 8, 540},
                                {"ResetOsfCheck", 8, 560},     {"DropZerosOut", 220, 520},
                                {"NoIndent", 220, 540}};
}  // namespace

void TExportDialog::BuildColumn() {
  // Each row names its container, and containers made here stand above what they hold. Several
  // groups share the spot (8, 18) in FlagsGroup: DoShowCheckBoxes hides them all and then shows
  // those the output type's layout names.
  BuildControls(
      this,
      {
          {ckGroupBox, "XyzGroup", "Flags", "", "MasterPanel", 12, 246, 213, 306},
          {ckGroupBox, "FlagsGroup", "Flags", "", "MasterPanel", 845, 24, 429, 612},
          {ckGroupBox, "TdmfTypeGroup", "Save As", "", "FlagsGroup", 8, 18, 120, 92},
          {ckGroupBox, "TdmfPixelGroup", "Pixel", "", "FlagsGroup", 136, 18, 90, 74},
          {ckGroupBox, "ColladaUpAxisGroup", "Up Axis", "", "FlagsGroup", 8, 18, 150, 74},
          {ckGroupBox, "XamlParentGroup", "XAML Parent Class", "", "FlagsGroup", 8, 18, 180, 56},
          {ckGroupBox, "X_FramePrefixGroup", "Frame Prefix", "", "FlagsGroup", 8, 18, 200, 40},
          {ckEdit, "X_FramePrefixName", "", "", "X_FramePrefixGroup", 60, 14, 130, 21},
          {ckGroupBox, "X_MaterialPrefixGroup", "Material Prefix", "", "FlagsGroup", 8, 18, 200, 40},
          {ckEdit, "X_MaterialPrefixName", "", "", "X_MaterialPrefixGroup", 60, 14, 130, 21},
          {ckGroupBox, "AVLocationGroup", "Avatar Location", "", "FlagsGroup", 220, 460, 190, 60},
          {ckGroupBox, "CopyTexturesGroup", "Copy Textures", "", "FlagsGroup", 220, 330, 190, 124},
          {ckGroupBox, "CopyTexturesOverwriteGroup", "Overwrite", "", "CopyTexturesGroup", 8, 18, 174, 74},
          {ckEdit, "EmbedCount", "", "", "FlagsGroup", 174, 18, 40, 21},
          {ckCheckBox, "VNormalsAlwaysOutput", "Vertex Normals Always Used", "", "FlagsGroup", 8, 18, 200, 17},
          {ckGroupBox, "XyzFileTypeGroup", "File Type", "", "XyzGroup", 8, 18, 95, 58},
          {ckGroupBox, "XyzByteOrderGroup", "Byte Order", "", "XyzGroup", 110, 18, 95, 58},
          {ckGroupBox, "XyzFloatGroup", "Floating Point", "", "XyzGroup", 8, 80, 197, 58},
          {ckPanel, "AxisGroup", "", "", "XyzGroup", 8, 142, 197, 30},
          {ckSpeedButton, "XYZ_Axis_CRHS", "", "", "AxisGroup", 4, 2, 60, 26},
          {ckSpeedButton, "XYZ_Axis_LHS", "", "", "AxisGroup", 68, 2, 60, 26},
          {ckSpeedButton, "XYZ_Axis_RHS", "", "", "AxisGroup", 132, 2, 60, 26},
      });
  // A notice in the shape of a check box: always ticked, never clickable, and tied to no setting.
  TCheckBox* always = Box("VNormalsAlwaysOutput");
  always->SetChecked(true);
  always->SetEnabled(false);
  for (const char* b : {"XYZ_Axis_CRHS", "XYZ_Axis_LHS", "XYZ_Axis_RHS"}) {
    // A common group index makes the three buttons exclude each other, and AllowAllUp permits none
    // of them to be down.
    C<TSpeedButton>(b)->SetGroupIndex(1);
    C<TSpeedButton>(b)->SetAllowAllUp(true);
  }
}

// The radio buttons, check boxes and lists of the tables, once every
// container exists; then their handlers.
void TExportDialog::Buttons_And_Lists() {
  // The XYZ boxes go below the XYZ groups.
  std::map<std::string, int> nextTop = {{"XyzGroup", 178}};
  for (const TRadioRow& row : kRadios) {
    // Names are split at spaces and captions at bars, so a caption may hold spaces. Both lists
    // need the same length, since captions[i] is read for each name.
    const std::vector<std::string> names = Split(row.names, ' '), captions = Split(row.captions, '|');
    for (size_t i = 0; i < names.size(); ++i) {
      BuildControls(this, {{ckRadioButton, names[i].c_str(), captions[i].c_str(), "", row.container, 8,
                            16 + 18 * int(i), 180, 17}});
      // The button's place in the row is the value stored: the third button stands at 16 + 36 = 52
      // and writes 2. Reordering the names would change what a stored setting means.
      const int value = int(i);
      TRadioButton* button = C<TRadioButton>(names[i].c_str());
      Fit_To_Caption(button);
      button->OnClick = [this, row, value, button](TObject*) {
        // A button that loses its mark must not write its own value over the new choice, and in
        // help mode a click changes no setting.
        if (core()->helpMode || !button->Checked()) return;
        core()->set.all.*row.setting = value;
        const std::string group = row.container;
        // These two groups decide which other controls apply, so those are brought up to date at
        // once.
        if (group == "XyzFileTypeGroup") SetXyzControlsDisplay();
        if (group == "RwxOutputGroup") ShowHide_UV();
      };
    }
  }
  for (const TCheckRow& row : kChecks) {
    const char* parent = *row.parent ? row.parent : "FlagsGroup";
    // A reference into the map, so that each container keeps its own running height. A container
    // met for the first time yields 0 and starts at 20; XyzGroup starts at 178 and goes on to 198
    // and 218.
    int& top = nextTop[parent];
    if (!top) top = 20;
    BuildControls(this, {{ckCheckBox, row.name, row.caption, "", parent, 8, top, 200, 17}});
    Fit_To_Caption(Box(row.name));
    top += 20;
    // The handler holds a reference to the table's row, so the table has to live as long as the
    // dialog. Rows marked atClose get no handler here.
    if (!row.atClose) Box(row.name)->OnClick = [this, &row](TObject*) { CheckClick(row); };
  }
  // These boxes come out of the loop above, so this has to follow it. It replaces their stacked
  // places but keeps the width already fitted to the caption.
  for (const TPlace& p : kOsfBoxes) Box(p.name)->SetBounds(p.left, p.top, Box(p.name)->Width(), 17);
  for (const TComboRow& row : kCombos) {
    if (!row.setting) continue;
    // The same map as for the check boxes, so the lists carry on below them in the same container.
    int& top = nextTop[row.parent];
    if (!top) top = 20;
    // A captioned list has its caption on its left, as the pages' boxes do.
    if (row.caption) {
      const std::string label = std::string(row.name) + "Label";
      BuildControls(this, {{ckLabel, label.c_str(), row.caption, "", row.parent, 8, top + 3, 70, 15},
                           {ckComboBox, row.name, "", "", row.parent, 80, top, 128, 21, row.items}});
    } else {
      BuildControls(this, {{ckComboBox, row.name, "", "", row.parent, 8, top, 160, 21, row.items}});
    }
    top += 26;
    TComboBox* combo = C<TComboBox>(row.name);
    combo->SetStyle(csDropDownList);
    if (row.slot == kSlotCopyFormat)
      combo->OnChange = [this, &row](TObject*) { ComboClick(row); };
    else
      combo->OnClick = [this, &row](TObject*) { ComboClick(row); };
  }
  // Placed by hand after the loop, which had stacked it like any other list.
  C<TControl>("CopyTextures_FormatCombo")->SetBounds(8, 96, 174, 21);  // below the overwrite choices
  const char* axes[3] = {"XYZ_Axis_CRHS", "XYZ_Axis_LHS", "XYZ_Axis_RHS"};
  for (int i = 0; i < 3; ++i)
    C<TSpeedButton>(axes[i])->OnClick = [this, i, axes](TObject*) {
      if (Blocked(axes[i])) return;
      // The button's index is the stored axis system, and Set_All_Radio_Buttons maps it back in
      // the same order.
      core()->set.out.xyzAxisSystem = i;
    };
  // The directional light goes out as a sun or as a spot light, never both.
  TCheckBox* asSpot = Box("KerkytheaDirectionalAsSpot");
  TCheckBox* asSun = Box("KerkytheaDirectionalAsSun");
  asSpot->OnClick = [this, asSpot, asSun](TObject*) {
    if (core()->helpMode) return;
    if (asSpot->Checked()) asSun->SetChecked(false);
    // Written after the other box is cleared, so the setting ends with this box's value even if
    // clearing runs the other handler. 2 stands for the spot, 1 for the sun and 0 for neither.
    core()->set.renderer.kerkytheaDirectionalAs = asSpot->Checked() ? 2 : 0;
  };
  asSun->OnClick = [this, asSpot, asSun](TObject*) {
    if (core()->helpMode) return;
    if (asSun->Checked()) asSpot->SetChecked(false);
    core()->set.renderer.kerkytheaDirectionalAs = asSun->Checked() ? 1 : 0;
  };
}

// The setting is written first and the dependent controls are adjusted afterwards, because
// AvatarClick, ShowHide_UV and Set_Texture_Enabled read the settings and boxes as they are after
// the click.
void TExportDialog::CheckClick(const TCheckRow& row) {
  TVexaBase* v = core();
  if (v->helpMode) return;
  TCheckBox* box = Box(row.name);
  int& setting = v->set.all.*row.setting;
  // Rows with a bit share one integer, and only their own bit may change: with bit 4, a setting of
  // 3 becomes 7 when ticked and 3 again when cleared. Rows without a bit own the whole integer.
  if (row.bit)
    setting = box->Checked() ? setting | row.bit : setting & ~row.bit;
  else
    setting = box->Checked() ? 1 : 0;
  const std::string name = row.name;
  if (name == "QuadFace" || name == "SaveAsBoundingBox") {
    ShowHide_UV();
  } else if (name == "Avatar") {
    AvatarClick();
  } else if (name == "WriteOneLayerPerFile" || name == "WriteOneBlockPerFile") {
    TCheckBox* other = Box(name == "WriteOneLayerPerFile" ? "WriteOneBlockPerFile" : "WriteOneLayerPerFile");
    // Ticking one of the pair takes the mark off the other; clearing one leaves the other as it
    // is.
    if (box->Checked() && other->Checked()) other->SetChecked(false);
  } else if (name == "TexturePath") {
    // partialPathOffered was left by the last ShowHide_UV and keeps the box hidden for types that
    // don't offer it.
    Box("PartialPath")->SetVisible(box->Checked() && partialPathOffered);
  } else if (name == "CopyTextures" || name == "EmbedTextures") {
    Set_Texture_Enabled();
  } else if (name == "AdjustCenterPoint") {
    if (Take_Boxes(true, false)) ShowOSF();
  }
}

void TExportDialog::AvatarClick() {
  TVexaBase* v = core();
  const int type = v->set.out.outputType;
  const bool keyFrames = Is_One_Of(type, {kOutDirectXAscii, kOutDirectX, kOutViewpoint});
  // CheckClick has already stored the new state, so this reads the result of the click.
  if (v->set.out.avatarOut) {
    if (Is_One_Of(type, {kOutRwx, kOutTrueSpace, kOutTrueSpaceAscii})) Box("SaveAsBoundingBox")->Show();
    if (type == kOutTrueSpace) Box("ForAW")->Show();
    if (keyFrames) Box("WriteAnim")->SetVisible(animationHeld == 1);
  } else {
    // The option is cleared as well as hidden. Left on, it would come back into force with the
    // next tick of Avatar, and ShowHide_UV would then withhold the texture boxes for RWX and
    // trueSpace.
    v->set.out.saveAsBoundingBoxes = 0;
    Box("SaveAsBoundingBox")->SetChecked(false);
    Box("SaveAsBoundingBox")->Hide();
    if (type == kOutTrueSpace) Box("ForAW")->Hide();
    if (keyFrames) Box("WriteAnim")->Hide();
  }
  ShowHide_UV();
}

void TExportDialog::ComboClick(const TComboRow& row) {
  if (core()->helpMode) {
    // By now the list already shows the new choice, so all the controls are put back from the
    // stored values.
    Set_All_Radio_Buttons();
    return;
  }
  const int i = C<TComboBox>(row.name)->ItemIndex();
  if (i < 0) return;
  // The choice is kept in two places: the slot restores the list in Set_All_Radio_Buttons, the
  // setting holds the value for the output.
  lastComboIndex[row.slot] = i;
  core()->set.all.*row.setting = i;
}

bool TExportDialog::Offered(const char* name) const {
  const TVexaBase* v = core();
  const std::string n = name;
  if (n == "ForAW") return v->set.out.avatarOut && v->set.out.outputType == kOutTrueSpace;
  if (n == "SaveAsBoundingBox") return v->set.out.avatarOut != 0;
  if (n == "WriteAnim") return v->set.out.avatarOut && animationHeld;
  if (n == "VrmlElevationGrid" || n == "X3dElevationGrid") return v->currentModel->demActive != 0;
  // A name without a condition of its own is offered whenever the layout lists it.
  return true;
}

void TExportDialog::Place(const char* name, int left, int row, bool show) {
  TControl* c = C<TControl>(name);
  if (!c) return;
  c->SetLeft(left);
  // The edit field is 21 high against 17 for a check box, so it is raised by 3 to sit level with
  // its row: row 4 gives 98 for a box and 95 for EmbedCount.
  c->SetTop(kRowTop + kRowStep * row - (std::strcmp(name, "EmbedCount") == 0 ? 3 : 0));
  if (show) c->Show();
}

void TExportDialog::DoShowCheckBoxes() {
  TVexaBase* v = core();
  const int type = v->set.out.outputType;
  const bool xyz = type == kOutXyz;
  C<TGroupBox>("FlagsGroup")->SetVisible(!xyz);
  C<TGroupBox>("XyzGroup")->SetVisible(xyz);
  // This box belongs to no layout row: it stays 25 above the bottom of its container and is left
  // out of the hiding below.
  TCheckBox* scaleLog = Box("WriteScaleFactorFile");
  scaleLog->SetTop(scaleLog->Parent()->Height() - 25);
  scaleLog->Show();
  for (const TCheckRow& row : kChecks)
    if (!*row.parent && std::strcmp(row.name, "WriteScaleFactorFile") != 0) {
      Box(row.name)->SetLeft(Left_Of(row.name, true));
      Box(row.name)->Hide();
    }
  for (const char* extra : kColumnExtras) C<TControl>(extra)->Hide();
  // −1 means that the layout has no texture rows, and PlaceTextureRows then moves nothing, even
  // when a later click runs ShowHide_UV.
  texRow_ = -1;
  texRows_ = 0;
  int r = 0;
  bool avatarShown = false;
  // Commas separate rows and plus signs the boxes sharing one. A layout of "Avatar+ForAW,TEX,VN"
  // would put Avatar at 8 and ForAW at 78 on row 0, start the texture rows at row 1, and set the
  // normals box on the row after them.
  for (const std::string& entry : Split(Layout_Of(type), ',')) {
    if (entry == "F3") {
      Place("WriteOneLayerPerFile", 8, r++);
      Place("LessPivotPoint", 30, r++);
      Place("WriteOneBlockPerFile", 8, r++);
      continue;
    }
    if (entry == "TEX") {
      // The start row must be known before ShowHide_UV runs, because that call places the boxes
      // and counts the rows which are added next.
      texRow_ = r;
      ShowHide_UV();
      r += texRows_;
      continue;
    }
    bool first = true;
    for (const std::string& name : Split(entry, '+')) {
      // A dash ends the entry, yet the row is still counted, so a dash alone leaves a gap.
      if (name == "-") break;
      if (name == "VN") {
        ShowHide_VertexNormals();
        Place("VertexNormals", 8, r, false);
      } else {
        const bool show = Offered(name.c_str());
        // A box is placed even when it isn't offered now, so AvatarClick can later show it without
        // working out its position.
        Place(name.c_str(), Left_Of(name, first), r, false);
        C<TControl>(name.c_str())->SetVisible(show);
        avatarShown = avatarShown || (name == "Avatar" && show);
      }
      first = false;
    }
    ++r;
  }
  if (avatarShown && type != kOutTrueSpace && type != kOutRwx) C<TGroupBox>("AVLocationGroup")->Show();
}

void TExportDialog::ShowHide_UV() {
  TVexaBase* v = core();
  const int type = v->set.out.outputType;
  // All texture controls are hidden first, so the cases below only say what to show, and a type
  // that isn't listed shows none.
  for (const char* name : {"EmbedTextures", "EmbedCount", "WhiteBase", "PartialPath", "UV", "TexturePath",
                           "CopyTextures", "CopyTexturesGroup"})
    C<TControl>(name)->Hide();
  // Reset before the switch, since only the path helper sets it again.
  partialPathOffered = 0;
  auto show = [this](std::initializer_list<const char*> names) {
    for (const char* name : names) C<TControl>(name)->Show();
  };
  auto uvSet = [&] { show({"CopyTexturesGroup", "CopyTextures", "UV"}); };
  auto path = [&] {
    show({"TexturePath"});
    // The partial path is a refinement of the texture path, so it appears only while that box is
    // ticked.
    Box("PartialPath")->SetVisible(Box("TexturePath")->Checked());
    partialPathOffered = 1;
  };
  // Bounding boxes instead of avatar geometry take the texture choices away, but only for the RWX
  // and trueSpace cases that test this.
  const bool boxes = v->set.out.avatarOut && v->set.out.saveAsBoundingBoxes;
  switch (type) {
    case kOutKerkythea: uvSet(), path(), show({"WhiteBase"}); break;
    case kOutLightscape: uvSet(), show({"TexturePath"}); break;
    case kOutLightWave2:
    case kOutModo: uvSet(), path(); break;
    case kOutRwx:
      if (!boxes) uvSet();
      break;
    case kOutTrueSpace:
    case kOutTrueSpaceAscii:
      if (!boxes) uvSet(), path();
      break;
    case kOut3ds:
    case kOut3dsAscii:
    case kOutPov:
    case kOutStk: uvSet(); break;
    case kOut3dmfAscii:
    case kOut3dmf:
    case kOutKmz:
    case kOutXgl:
    case kOutZgl: show({"UV"}); break;
    case kOutXaml: uvSet(), show({"TexturePath", "PartialPath", "WhiteBase"}); break;
    case kOutCollada:
    case kOutDirectXAscii:
    case kOutDirectX:
    case kOutMayaMa:
    case kOutOpenInventor:
    case kOutXsi:
    case kOutViewpoint:
    case kOutVrml1:
    case kOutVrml2:
    case kOutObj:
    case kOutX3d:
      uvSet();
      if (type == kOutVrml1 || type == kOutVrml2) show({"EmbedTextures", "EmbedCount"});
      if (Is_One_Of(type, {kOutDirectXAscii, kOutDirectX, kOutMayaMa, kOutOpenInventor, kOutXsi}))
        show({"WhiteBase"});
      path();
      break;
    default: break;
  }
  if (Box("UV")->Visible()) Set_Texture_Enabled();
  // This comes last because the rows are worked out from which boxes ended up visible.
  PlaceTextureRows();
}

void TExportDialog::PlaceTextureRows() {
  if (texRow_ < 0) return;
  int r = texRow_;
  const bool uv = Box("UV")->Visible(), path = Box("TexturePath")->Visible();
  Place("UV", 8, r, false);
  Place("TexturePath", 50, r, false);
  Place("PartialPath", 150, r, false);
  if (uv && path) ++r;
  // Without a texture path the copy box shares the UV row at 50; with one it moves to the next row
  // at 8. UV, path, copy and WhiteBase together take 3 rows, while UV and copy alone take 1.
  Place("CopyTextures", path || !uv ? 8 : 50, r, false);
  if (uv || Box("CopyTextures")->Visible()) ++r;
  if (Box("WhiteBase")->Visible()) Place("WhiteBase", 50, r++, false);
  if (Box("EmbedTextures")->Visible()) {
    Place("EmbedTextures", 50, r, false);
    Place("EmbedCount", 174, r++, false);
  }
  // DoShowCheckBoxes adds this count to its own row, so the entries after the texture block start
  // below it. If nothing is visible it is 0.
  texRows_ = r - texRow_;
}

// Only where the option acts: a type that always writes normals (Softimage)
// or never does offers no box.
void TExportDialog::ShowHide_VertexNormals() {
  Box("VertexNormals")->SetVisible(Output_Carries(core()->set.out.outputType, kCarriesNormals));
}

void TExportDialog::Set_Texture_Enabled() {
  TVexaBase* v = core();
  // Enabled first and perhaps disabled again at the end; otherwise the box would stay grey once
  // embedding had been switched off.
  Box("CopyTextures")->SetEnabled(true);
  const bool copy = Box("CopyTextures")->Checked();
  if (copy) {
    // Copying textures and writing texture paths never hold together.
    for (const char* name : {"TexturePath", "PartialPath"}) {
      // Copying wins over paths that were already chosen: both the setting and the box are
      // cleared, so a greyed box can't leave its option in force.
      if (std::strcmp(name, "TexturePath") == 0 ? v->set.out.texturePathOut : v->set.out.partialPathOut) {
        (std::strcmp(name, "TexturePath") == 0 ? v->set.out.texturePathOut : v->set.out.partialPathOut) = 0;
        Box(name)->SetChecked(false);
      }
    }
  }
  Box("TexturePath")->SetEnabled(!copy);
  Box("PartialPath")->SetEnabled(!copy);
  for (const char* name : {"CopyTextures_Overwrite0", "CopyTextures_Overwrite1", "CopyTextures_Overwrite2",
                           "CopyTextures_FormatCombo"})
    C<TControl>(name)->SetEnabled(copy);
  // Embedding in VRML overrules the states set above, which is why it is tested last.
  if (v->set.out.embedTextures && (v->set.out.outputType == kOutVrml1 || v->set.out.outputType == kOutVrml2))
    for (const char* name : {"CopyTextures", "TexturePath", "PartialPath"}) Box(name)->SetEnabled(false);
}

void TExportDialog::SetXyzControlsDisplay() {
  // Byte order and number size matter only to binary output, the prefix and colour choices only to
  // text, so one half is always grey.
  const bool binary = core()->set.out.xyzFormat == 1;
  for (const char* name : {"XYZ_Intel", "XYZ_Motorola", "XYZ_Float", "XYZ_Double"})
    C<TControl>(name)->SetEnabled(binary);
  for (const char* name : {"XYZ_Prefix", "XYZ_PlusRGB", "XYZ_RgbAsInteger"}) C<TControl>(name)->SetEnabled(!binary);
  Box("XYZ_RemoveDuplicates")->SetEnabled(true);
}

void TExportDialog::Set_All_Radio_Buttons() {
  TVexaBase* v = core();
  C<TComboBox>("ExportCombo")->SetItemIndex(lastComboIndex[kSlotExport]);
  Box("FileTypeDisplay")->SetChecked(v->set.io.useExportList != 0);
  // Lists are restored from the last index chosen, not from the setting.
  for (const TComboRow& row : kCombos)
    if (row.setting) C<TComboBox>(row.name)->SetItemIndex(lastComboIndex[row.slot]);
  for (const TRadioRow& row : kRadios) {
    const std::vector<std::string> names = Split(row.names, ' ');
    const int n = int(names.size()), value = v->set.all.*row.setting;
    // A value outside the row's buttons normally marks the last one: with three buttons, 7 marks
    // the third. A keepOther row is left untouched in that case.
    if (row.keepOther && (value < 0 || value >= n)) continue;
    C<TRadioButton>(names[value >= 0 && value < n ? value : n - 1].c_str())->SetChecked(true);
  }
  for (const TCheckRow& row : kChecks) {
    const int value = v->set.all.*row.setting;
    // The mirror of CheckClick: a row with a bit looks at that bit alone, any other is ticked for
    // every value but 0.
    Box(row.name)->SetChecked(row.bit ? (value & row.bit) != 0 : value != 0);
  }
  const int as = v->set.renderer.kerkytheaDirectionalAs;
  if (as == 2) {
    Box("KerkytheaDirectionalAsSpot")->SetChecked(true);
    Box("KerkytheaDirectionalAsSun")->SetChecked(false);
  } else {
    Box("KerkytheaDirectionalAsSpot")->SetChecked(false);
    Box("KerkytheaDirectionalAsSun")->SetChecked(as == 1);
  }
  const int axis = v->set.out.xyzAxisSystem;
  // Any value other than 0 or 1 presses the RHS button.
  C<TSpeedButton>(axis == 0 ? "XYZ_Axis_CRHS" : axis == 1 ? "XYZ_Axis_LHS" : "XYZ_Axis_RHS")->SetDown(true);
  // Runs after the settings are shown, so that the greying of the XYZ controls fits the file type
  // just restored.
  SetXyzControlsDisplay();
}
