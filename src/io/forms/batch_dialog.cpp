/*
 * Builds the batch conversion window and ties its controls to settings in the core. The
 * constructor creates the controls, wires their handlers and ends with Form_Setup, which fills
 * them from the core. After that a check box or a list choice writes its setting at the click, so
 * Cancel does not take such changes back. Folders reach the core when their box is left, on Browse
 * and on OK, and the three scale factors on OK alone. In help mode the buttons, check boxes and
 * lists leave the settings as they are, and Set_All_Radio_Buttons then shows the core's values
 * again.
 */
#include "io/forms/batch_dialog.h"
#include "app/dialogs_part.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"

#include "io/forms/form_common.h"
#include "io/forms/path_list.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>

#include <unistd.h>

#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "formats/dxf/dxf_settings.h"
#include "formats/kit/output_settings.h"
#include "formats/scene/scene_settings.h"
#include "io/format_table.h"
#include "io/io_settings.h"
#include "io/iotypes.h"
#include "model/mystring.h"
#include "platform/rtl/filestream.h"
#include "textures/texture_settings.h"
#include "ui/help_topic_names.h"
#include "ui/ui_part.h"

namespace {

// Picture and grid outputs a batch cannot write as models: VRML 1.0 instead.
bool Not_A_Model_Output(int type) {
  // The range test has to come first, because a type such as -1 has no row in the table. It counts
  // here as an ordinary output, so the callers leave it unchanged.
  return type >= 0 && type < kOutputTypes && (Output_Row(type).flags & kNotModelOutput);
}

using TField = int* (*)(TVexaBase&);
// One check box: its control name, caption and hint, its help topic, and the function that finds
// its setting in the core. The setting is an int: 0 shows as clear and other values as checked,
// while a click stores 1 or 0.
struct TCheckRow {
  const char *name, *caption, *hint;
  int topic;
  TField field;
};
// A lambda that captures nothing converts to a plain function pointer, so the tables can stay
// constant while the address is looked up in the core at each call. The expression must name an
// int that outlives the call, since its address is returned.
#define VEXA_FIELD(expr) [](TVexaBase& c) -> int* { return &(expr); }
// The order here is the order on screen, three boxes to a line. The name is also the key by which
// Set_All_Radio_Buttons finds the box, so it has to be unique in the form. The options group has
// room for eight lines, or 24 boxes: a 25th would start at 16 + 8 * 20 = 176 in a group 180 high.
const TCheckRow kChecks[] = {
    {"Parent", "Parent", "Use Imagine axis as the parent", 354, VEXA_FIELD(c.set.scene.writeParent)},
    {"DoubleSided", "Double Sided", "Make all faces double sided", 346, VEXA_FIELD(c.set.out.doubleSidedOut)},
    {"OverWrite", "Overwrite", "Overwrite an existing file", 281, VEXA_FIELD(c.batchOverwrite)},
    {"SaveLines", "Lines", "Save lines", 357, VEXA_FIELD(c.set.out.saveLines)},
    {"ByColor", "By Color", "Save DXF file by color number", 348, VEXA_FIELD(c.set.dxf.layersByColor)},
    {"QuadFace", "Quads", "Save quads (four sided polygons)", 355, VEXA_FIELD(c.set.out.quadFace)},
    {"Lightscape", "Lightscape", "Reverse order of vertices for faces for Lightscape", 352,
     VEXA_FIELD(c.set.out.lightscapeFaces)},
    {"UV", "UV", "Save UV texture coordinates", 759, VEXA_FIELD(c.set.out.uvOut)},
    {"VertexNormals", "Vertex Normals", "", 515, VEXA_FIELD(c.set.out.vertexNormalsOut)},
    {"TexturePath", "Texture Path", "", 1157, VEXA_FIELD(c.set.out.texturePathOut)},
    {"PartialPath", "Partial", "", 1325, VEXA_FIELD(c.set.out.partialPathOut)},
    {"OneObject", "1 Object - Multiple Materials", "", 1306, VEXA_FIELD(c.set.out.oneObject)},
    {"ExtrudeCombinations", "Extrude Combinations", "Extrude all combinations of bevels", 271,
     VEXA_FIELD(c.batchExtrudeCombinations)},
    {"UpperFaces", "Upper Faces", "Add faces to top of extrusion", 282, VEXA_FIELD(c.batchUpperFaces)},
    {"LowerFaces", "Lower Faces", "Add faces to bottom of extrusion", 276, VEXA_FIELD(c.batchLowerFaces)},
    {"TextureRelocate", "Relocate textures to new folder", "", 1482, VEXA_FIELD(c.Commands().relocateTextures)},
    {"ConvertLayerColor", "Convert Layer Color To UV and Texture", "", 1550, VEXA_FIELD(c.batchConvertLayerColor)},
    {"UseFixedSize", "Use fixed bitmap size", "", 1551, VEXA_FIELD(c.batchFixedSize)},
    {"White", "Set layer color to white", "", 1548, VEXA_FIELD(c.Commands().ColorTexture().white)},
    {"CheckFixTransparencies", "Invert if all are transparent", "", 1700, VEXA_FIELD(c.set.io.checkFixTransparencies)},
    {"MakeQuads", "Convert Triangles to Quads", "", 1710, VEXA_FIELD(c.set.io.batchMakeQuads)},
    {"ResetOsfCheck", "Reset to 1.0 on startup", "", 1265, VEXA_FIELD(c.set.out.resetOsf)},
};

using TRadioRow = TFormRadio;
// Buttons of one group share a field, and the number after the group name tells them apart. It is
// a position, not an amount: for the rotation 1 is -90 and 2 is +90, and for the bitmap size 0 to
// 3 are 64, 128, 256 and 512 pixels. The layer counts in the size captions come to one 8 by 8
// pixel square per layer: 128 / 8 = 16, and 16 * 16 = 256.
const TRadioRow kRadios[] = {
    {"NoCalculateSmoothNormals", "No", "", "NormalsGroup", 0, 1328, VEXA_FIELD(c.set.io.batchSmoothNormals)},
    {"CalculateHardSmoothNormals", "Hard", "", "NormalsGroup", 1, 1328, VEXA_FIELD(c.set.io.batchSmoothNormals)},
    {"CalculateSoftSmoothNormals", "Soft", "", "NormalsGroup", 2, 1328, VEXA_FIELD(c.set.io.batchSmoothNormals)},
    {"MergeNo", "No", "Do NOT merge layers", "MergeGroup", 0, 1149, VEXA_FIELD(c.set.io.batchMerge)},
    {"MergeAll", "All", "Merge all layers into one layer", "MergeGroup", 1, 1149, VEXA_FIELD(c.set.io.batchMerge)},
    {"MergeSame", "With Same Materials", "Merge layers with same materials", "MergeGroup", 2, 1149,
     VEXA_FIELD(c.set.io.batchMerge)},
    {"TextureOverwrite0", "Do NOT overwrite", "", "OverwriteTextureGroup", 0, 1338, VEXA_FIELD(c.set.tex.textureOverwrite)},
    {"TextureOverwrite1", "Overwrite", "", "OverwriteTextureGroup", 1, 1338, VEXA_FIELD(c.set.tex.textureOverwrite)},
    {"TextureOverwrite2", "Add number", "", "OverwriteTextureGroup", 2, 1338, VEXA_FIELD(c.set.tex.textureOverwrite)},
    {"SaveBmp", "BMP", "Save as a BMP file", "SaveAsGroup", 0, 1544, VEXA_FIELD(c.Commands().ColorTexture().format)},
    {"SaveJpg", "JPG", "Save as a JPG file", "SaveAsGroup", 1, 1544, VEXA_FIELD(c.Commands().ColorTexture().format)},
    {"SavePng", "PNG", "Save as a PNG file", "SaveAsGroup", 2, 1544, VEXA_FIELD(c.Commands().ColorTexture().format)},
    {"Size64", "64 x 64      - for     64 layers", "Set bitmap size to 64 by 64", "SizeGroup", 0, 1547,
     VEXA_FIELD(c.Commands().ColorTexture().size)},
    {"Size128", "128 x 128 - for   256 layers ", "Set bitmap size to 128 by 128", "SizeGroup", 1, 1547,
     VEXA_FIELD(c.Commands().ColorTexture().size)},
    {"Size256", "256 x 256 - for 1024 layers", "Set bitmap size to 256 by 256", "SizeGroup", 2, 1547,
     VEXA_FIELD(c.Commands().ColorTexture().size)},
    {"Size512", "512 x 512 - for 4096 layers", "Set bitmap size to 512 by 512", "SizeGroup", 3, 1547,
     VEXA_FIELD(c.Commands().ColorTexture().size)},
    {"RotateXNo", "No", "", "RotateGroup", 0, 1711, VEXA_FIELD(c.set.io.batchRotateX)},
    {"RotateXMinus", "-90", "", "RotateGroup", 1, 1711, VEXA_FIELD(c.set.io.batchRotateX)},
    {"RotateXPlus", "+90", "", "RotateGroup", 2, 1711, VEXA_FIELD(c.set.io.batchRotateX)},
};
#undef VEXA_FIELD

// A folder as typed into a box: blanks around it dropped, ending in '/'.
std::string Typed_Folder(const String& text) {
  std::string folder = text.str();
  const size_t first = folder.find_first_not_of(" \t"), last = folder.find_last_not_of(" \t");
  // Blanks inside the path are kept, so "  /my out " becomes "/my out/". A box holding nothing but
  // blanks gives npos and then an empty folder, which must stay empty: with a '/' added it would
  // name the root.
  folder = first == std::string::npos ? "" : folder.substr(first, last - first + 1);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// Whether the converted files can go into `folder`, made when it is
// missing; otherwise why not.
bool Folder_Ready(const std::string& folder, std::string* why) {
  // Fills in the reason and returns false in one step, so no refusal below can leave the reason
  // out. On success the string is not touched.
  auto refuse = [why](const std::string& reason) {
    *why = reason;
    return false;
  };
  if (folder.empty()) return refuse("No folder is given: type one, or choose it with Browse.");
  // The length includes the closing '/' that Typed_Folder adds. With the terminating zero, 259
  // characters make the 260 that Browse allows for a folder.
  if (folder.size() > 259) return refuse("The path is longer than 259 characters.");
  const UnicodeString path(folder.c_str());
  // Its name without the '/' that ends it: a file of that name is no folder.
  const std::string name = folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder;
  // Whatever exists under this name and is not a directory is refused before an attempt to make
  // the folder. A lone "/" was kept whole above, since cutting it would leave no name to look up.
  const TFileKind kind = FileKindOf(UnicodeString(name.c_str()));
  if (kind != fkDirectory && kind != fkNone) return refuse("A file of that name is in the way: it is no folder.");
  // Cleared so that the reason shown for a failed ForceDirectories does not come from some earlier
  // call.
  errno = 0;
  if (kind == fkNone && !ForceDirectories(path))
    return refuse(std::string("The folder could not be made: ") + std::strerror(errno));
  // Creating files in a directory takes search permission as well as write permission, so both are
  // asked for. The test covers folders that were there before as well as those just made.
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return refuse(std::string("Files cannot be written there: ") + std::strerror(errno));
  return true;
}

// The order X, Y, Z matters, because the index also picks the element of outputScale and the
// letter in the box's label: 1 means EditY, outputScale[1] and "the scale factor Y".
const char* const kScaleEdits[3] = {"EditX", "EditY", "EditZ"};
// Help topics of controls that are in neither kChecks nor kRadios. The buttons' topics appear a
// second time where their handlers are wired in the constructor, so a changed number has to be
// changed in both places.
const TFormTopic kTopics[] = {{"AddNewFile", 272},     {"DeleteSelectedFile", 274}, {"DeleteAllFiles", 273},
                          {"Wildcard", 1243},      {"WildOK", kTopicOk},             {"FilesList", 275},
                          {"OutputType", 360},     {"Path", 280},               {"Browse", 268},
                          {"DXFOutput", 270},      {"TexturePathEdit", 1483},   {"TextureBrowse", 268},
                          {"TextureFormatCombo", 1339}, {"EditX", 277},        {"EditY", 278},
                          {"EditZ", 279},          {"CopyXtoYZ", 269},          {"OK", kTopicOk},
                          {"Cancel", kTopicCancel},         {"Help", kTopicHelp}};

}  // namespace

// Fills inputTypes with the type behind each filter row, in row order, so the caller can turn a
// filter index back into a type. The array needs room for Type_Count(Batch_Input_Types()) entries.
std::string Batch_Add_File_Filter(const TVexaBase& core, int* inputTypes) {
  return Add_File_Filter(core, Batch_Input_Types(), inputTypes);
}

IVexaForm* Make_Batch_Form(int) { return new TBatchDialog(Application); }

// The order of the steps counts. The table's groups must exist before the check boxes and radio
// buttons that go into them, and the output labels must be made before Form_Setup, which copies
// them into the list and looks controls up by name. The handlers keep the core pointer taken here,
// so the core has to outlive the dialog.
TBatchDialog::TBatchDialog(TComponent* owner) : TVexaDialog(owner) {
  TVexaBase* core = vexa;
  SetCaption("Batch Convert");
  SetBounds(0, 0, 820, 760);
  // OpenGroup and WildcardGroup have the same position and size, and WildcardClick and WildOKClick
  // show one while hiding the other. Each group stands in the table before the controls that name
  // it as their parent.
  BuildControls(this, {
      {ckGroupBox, "OpenGroup", "Open", "", "", 12, 12, 796, 190},
      {ckListBox, "FilesList", "", "List of files for batch conversion", "OpenGroup", 8, 18, 780, 130},
      {ckButton, "AddNewFile", "Add New File", "", "OpenGroup", 8, 156, 110, 25},
      {ckButton, "Wildcard", "Wildcard", "", "OpenGroup", 124, 156, 90, 25},
      {ckButton, "DeleteSelectedFile", "Delete Selected File", "", "OpenGroup", 220, 156, 140, 25},
      {ckButton, "DeleteAllFiles", "Delete All Files", "", "OpenGroup", 366, 156, 120, 25},
      {ckGroupBox, "WildcardGroup", "Add wildcard charaters ( * and ?) to file name", "", "", 12, 12, 796, 190},
      {ckLabel, "WildPathLabel", "File Path", "", "WildcardGroup", 8, 20, 80, 16},
      {ckEdit, "WildPath", "", "", "WildcardGroup", 96, 18, 500, 21},
      {ckLabel, "WildNameLabel", "File Name", "", "WildcardGroup", 8, 50, 80, 16},
      {ckEdit, "WildName", "", "", "WildcardGroup", 96, 48, 300, 21},
      {ckLabel, "WildExtensionLabel", "File Extension", "", "WildcardGroup", 8, 80, 80, 16},
      {ckEdit, "WildExtension", "", "", "WildcardGroup", 96, 78, 100, 21},
      {ckButton, "WildOK", "OK", "", "WildcardGroup", 8, 150, 60, 25},
      {ckGroupBox, "SaveGroup", "Save", "", "", 12, 208, 796, 504},
      {ckComboBox, "OutputType", "", "", "SaveGroup", 8, 22, 300, 21},
      {ckLabel, "PathLabel", "Output Path", "", "SaveGroup", 8, 52, 80, 16},
      {ckEdit, "Path", "", "", "SaveGroup", 96, 50, 420, 21},
      {ckButton, "Browse", "Browse", "Search drives for output path", "SaveGroup", 524, 48, 80, 25},
      {ckButton, "DXFOutput", "DXF Output", "Set parameters for DXF output", "SaveGroup", 316, 20, 90, 25},
      {ckEdit, "TexturePathEdit", "", "", "SaveGroup", 96, 78, 420, 21},
      {ckButton, "TextureBrowse", "Browse", "Search drives for output path", "SaveGroup", 524, 76, 80, 25},
      {ckComboBox, "TextureFormatCombo", "", "", "SaveGroup", 412, 22, 100, 21},
      {ckGroupBox, "ScaleGroup", "Output Scale Factor", "", "SaveGroup", 8, 108, 200, 110},
      {ckLabel, "LabelX", "X", "", "ScaleGroup", 8, 20, 12, 16},
      {ckEdit, "EditX", "", "", "ScaleGroup", 24, 18, 80, 21},
      {ckLabel, "LabelY", "Y", "", "ScaleGroup", 8, 46, 12, 16},
      {ckEdit, "EditY", "", "", "ScaleGroup", 24, 44, 80, 21},
      {ckLabel, "LabelZ", "Z", "", "ScaleGroup", 8, 72, 12, 16},
      {ckEdit, "EditZ", "", "", "ScaleGroup", 24, 70, 80, 21},
      {ckButton, "CopyXtoYZ", "Copy X to Y, Z", "", "ScaleGroup", 110, 44, 84, 25},
      {ckGroupBox, "NormalsGroup", "Calculate Smooth Normals", "", "SaveGroup", 214, 108, 150, 84},
      {ckGroupBox, "MergeGroup", "Merge Layers", "", "SaveGroup", 370, 108, 150, 84},
      {ckGroupBox, "OverwriteTextureGroup", "Overwrite Texture", "", "SaveGroup", 526, 108, 130, 84},
      {ckGroupBox, "SaveAsGroup", "Save Texture As", "", "SaveGroup", 214, 200, 100, 84},
      {ckGroupBox, "SizeGroup", "Bitmap Size (pixels)", "", "SaveGroup", 320, 200, 200, 104},
      {ckGroupBox, "RotateGroup", "Rotate Around X Axis", "", "SaveGroup", 662, 108, 126, 84},
      {ckGroupBox, "OptionsGroup", "", "", "SaveGroup", 8, 312, 780, 180},
      {ckButton, "OK", "", "", "", 12, 720, 60, 30},
      {ckButton, "Cancel", "", "", "", 80, 720, 60, 30},
      {ckButton, "Help", "", "", "", 148, 720, 60, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "", 216, 720, 40, 30},
  });
  int row = 0;
  for (const TCheckRow& c : kChecks) {
    TCheckBox* box = static_cast<TCheckBox*>(CreateControl(ckCheckBox, this));
    box->SetName(c.name);
    box->SetParent(Find<TWinControl>("OptionsGroup"));
    box->SetCaption(c.caption);
    box->SetHint(c.hint);
    box->SetBounds(8 + (row % 3) * 256, 16 + (row / 3) * 20, 248, 17);
    ++row;
    // A click flips the box even when it was meant to ask for help. The setting is left alone in
    // that case, and DoContextSensitiveHelp later puts the box back.
    box->OnClick = [core, box, field = c.field](TObject*) {
      if (!core->helpMode) *field(*core) = box->Checked() ? 1 : 0;
    };
  }
  Make_Radio_Rows(this, kRadios, std::size(kRadios), *core);
  const int* batchTypes = Batch_Output_Types();
  for (int i = 0; i < kBatchOutputs; ++i) {
    const int type = batchTypes[i];
    // A label of more than 79 characters is cut by snprintf. The type and its label share the
    // index i, which is also the position in the list; the OnChange handler and
    // Set_All_Radio_Buttons depend on that.
    char label[80];
    std::snprintf(label, sizeof label, "%s (%s)", Output_Type_Label(*core, type), Output_Type_Pattern(*core, type));
    outputTypes[i] = type;
    outputLabels[i] = label;
  }
  // Puts a button's work behind the two special modes: in help mode the click shows the topic, in
  // customise mode it does nothing, and otherwise act runs. The handler holds its own copy of act,
  // since the parameter is gone once this call returns.
  auto action = [this, core](const char* name, int topic, std::function<void()> act) {
    Find<TControl>(name)->OnClick = [this, core, topic, act](TObject*) {
      if (core->helpMode) return DoContextSensitiveHelp(topic);
      if (!core->customiseMode) act();
    };
  };
  action("AddNewFile", 272, [this] { AddNewFileClick(); });
  action("DeleteSelectedFile", 274, [this] { DeleteSelectedFileClick(); });
  action("DeleteAllFiles", 273, [this] { DeleteAllFilesClick(); });
  action("Wildcard", 1243, [this] { WildcardClick(); });
  action("WildOK", kTopicOk, [this] { WildOKClick(); });
  // The core's browseFolder carries the folder both ways: it goes in as the present setting and
  // comes back as the choice. If the user cancels, the setting keeps its value, and the box is set
  // from it either way. The size 260 is written out because sizeof on this pointer would not give
  // the size of the array.
  auto browse = [this, core](char* setting, const char* edit) {
    my_strcpy(core->browseFolder, sizeof core->browseFolder, setting);
    if (core->Dialogs().Do_BrowseDlg()) my_strcpy(setting, 260, core->browseFolder);
    Find<TEdit>(edit)->SetText(setting);
  };
  // The typed text is taken first so that browsing starts from it. Without that step the box would
  // be overwritten with the older setting.
  action("Browse", 268, [this, browse, core] {
    Take_Typed_Folders();
    browse(core->Commands().batchOutputFolder, "Path");
  });
  action("TextureBrowse", 268, [this, browse, core] {
    Take_Typed_Folders();
    browse(core->relocateFolder, "TexturePathEdit");
  });
  // A folder typed into a box is the setting as soon as the box is left.
  for (const char* edit : {"Path", "TexturePathEdit"})
    Find<TEdit>(edit)->OnExit = [this](TObject*) { Take_Typed_Folders(); };
  for (const char* text : {"Path", "TexturePathEdit", "WildPath", "WildName", "WildExtension"}) Text_Box(this, text);
  for (int i = 0; i < 3; ++i)
    Number_Box(this, kScaleEdits[i], (std::string("the scale factor ") + "XYZ"[i]).c_str(), Number_Not_Zero());
  // The modified flag goes along with the text, so Y and Z count as typed when X does. The core's
  // factors do not change until OK.
  action("CopyXtoYZ", 269, [this] {
    TEdit* x = Find<TEdit>("EditX");
    for (const char* e : {"EditY", "EditZ"}) {
      Find<TEdit>(e)->SetText(x->Text());
      Find<TEdit>(e)->SetModified(x->Modified());
    }
  });
  action("DXFOutput", 270, [core] { core->Dialogs().Do_DxfOutDlg(); });
  action("OK", kTopicOk, [this] { OKClick(); });
  action("Cancel", kTopicCancel, [this] { SetModalResult(mrCancel); });
  action("Help", kTopicHelp, [core] { core->Ui().MainForm_DoHelpContext(682); });
  Find<TComboBox>("OutputType")->OnChange = [this, core](TObject*) {
    if (core->helpMode) return;
    // The index is negative when nothing is selected, and the setting then stays as it was.
    const int i = Find<TComboBox>("OutputType")->ItemIndex();
    if (i >= 0 && i < kBatchOutputs) core->set.out.outputType = outputTypes[i];
  };
  Find<TComboBox>("TextureFormatCombo")->OnChange = [this, core](TObject*) {
    if (core->helpMode) return;
    // Typed text selects no entry and leaves the setting as it was.
    const int i = Find<TComboBox>("TextureFormatCombo")->ItemIndex();
    // The limit of 4 matches the loops in Form_Setup and Set_All_Radio_Buttons, which list and
    // select at most four formats. The three places have to change together.
    if (i >= 0 && i < core->textureFormatCount && i < 4) core->set.tex.textureCopyFormat = core->textureFormatCodes[i];
  };
  Wire_Context_Help(this, *core, [this] { Set_All_Radio_Buttons(); });
  OnResize = [this](TObject*) { Fit_File_List(); };
  Form_Setup();
}

// Takes the margins off the visible width and keeps the result between 600 and 796. A visible
// width of 700 gives groups of 676 and a list of 660. At 820 the full 796 and 780 fit, and at 500
// the sizes stop at 600 and 584.
void TBatchDialog::Fit_File_List() {
  // On a screen narrower than the dialog the form scrolls: the file list
  // stays inside the part that shows, and its scroll bar with it.
  constexpr int kMargin = 12, kGroupWidth = 796, kNarrowest = 600, kListInset = 16;
  int seenWidth = 0, seenHeight = 0;
  SeenClient(seenWidth, seenHeight);
  const int width = std::clamp(seenWidth - 2 * kMargin, kNarrowest, kGroupWidth);
  for (const char* group : {"OpenGroup", "WildcardGroup"}) Find<TControl>(group)->SetWidth(width);
  Find<TControl>("FilesList")->SetWidth(width - kListInset);
}

// Brings the controls to their opening state. Both combo boxes must have their entries before
// Set_All_Radio_Buttons runs, because it selects them by position. The current model is read for
// the extrusion boxes, so one has to be set.
void TBatchDialog::Form_Setup() {
  TVexaBase* core = vexa;
  Find<TWinControl>("WildcardGroup")->Hide();
  core->errorCount = 0;
  core->viewAbort = 0;
  // The setting itself is changed, not just what is shown, so the list position selected further
  // down agrees with the core.
  if (Not_A_Model_Output(core->set.out.outputType)) core->set.out.outputType = kOutVrml1;
  TComboBox* types = Find<TComboBox>("OutputType");
  types->Clear();
  for (const std::string& l : outputLabels) types->Items()->Add(l.c_str());
  types->SetItemIndex(-1);
  Fill_Path_List(*core, Find<TListBox>("FilesList"));
  // With no folder set, the home folder serves, closed with '/' in the same form that Typed_Folder
  // gives: "/data" becomes "/data/". The test of n keeps an empty home folder from being read
  // before its first character.
  if (!core->Commands().batchOutputFolder[0]) {
    my_strcpy(core->Commands().batchOutputFolder, sizeof core->Commands().batchOutputFolder, core->homeFolder);
    const size_t n = my_strlen(core->Commands().batchOutputFolder);
    if (n && core->Commands().batchOutputFolder[n - 1] != '/')
      my_strcat(core->Commands().batchOutputFolder, sizeof core->Commands().batchOutputFolder, "/");
  }
  Find<TEdit>("Path")->SetText(core->Commands().batchOutputFolder);
  core->set.out.avatarOut = 0;
  // The boxes are disabled, not cleared, so their settings survive while the current model has no
  // extrusion.
  const bool extrude = core->currentModel->dxfExtrude == 1;
  for (const char* n : {"ExtrudeCombinations", "UpperFaces", "LowerFaces"}) Find<TControl>(n)->SetEnabled(extrude);
  for (int i = 0; i < 3; ++i)
    Find<TEdit>(kScaleEdits[i])->SetText(core->FormatShowFloat(0, 6, core->outputScale[i]).c_str());
  Find<TEdit>("TexturePathEdit")->SetText(core->relocateFolder);
  TComboBox* formats = Find<TComboBox>("TextureFormatCombo");
  formats->Clear();
  for (int i = 0; i < core->textureFormatCount && i < 4; ++i)
    formats->Items()->Add(core->textureFormatNames[i] ? core->textureFormatNames[i] : "");
  formats->SetItemIndex(-1);
  Set_All_Radio_Buttons();
  if (core->dialogFont) Font()->SetName(core->dialogFont->name);
  designHeight = Height();
  designWidth = Width();
}

// Carries values from the core to the controls, which is the opposite direction to the handlers.
// It runs at set-up and again after help, when a click may have moved a control without changing
// its setting.
void TBatchDialog::Set_All_Radio_Buttons() {
  TVexaBase* core = vexa;
  Check_Radio_Rows(this, kRadios, std::size(kRadios), *core);
  for (const TCheckRow& c : kChecks) Find<TCheckBox>(c.name)->SetChecked(*c.field(*core) != 0);
  // Stays -1 when the core's type is not among those offered. The list then shows no selection
  // instead of a wrong one.
  int selected = -1;
  for (int i = 0; i < kBatchOutputs; ++i)
    if (outputTypes[i] == core->set.out.outputType) selected = i;
  Find<TComboBox>("OutputType")->SetItemIndex(selected);
  int format = -1;
  for (int i = 0; i < core->textureFormatCount && i < 4; ++i)
    if (core->textureFormatCodes[i] == core->set.tex.textureCopyFormat) format = i;
  Find<TComboBox>("TextureFormatCombo")->SetItemIndex(format);
}

// Filter indexes count from 1 and types from 0: a remembered type found at types[4] opens the box
// on filter 5, and filter 5 coming back stores types[4]. A type that is not in the list starts on
// filter 1. If the user cancels, neither the remembered type nor the file list changes.
void TBatchDialog::AddNewFileClick() {
  TVexaBase* core = vexa;
  TListBox* files = Find<TListBox>("FilesList");
  const std::string folder = Add_File_Start_Folder(*core, files);
  int types[kInputTypes];
  const std::string filter = Batch_Add_File_Filter(*core, types);
  int index = 1;
  const int rows = Type_Count(Batch_Input_Types());
  for (int i = 0; i < rows; ++i)
    if (types[i] == core->set.io.batchAddFileType) index = i + 1;
  if (!core->Dialogs().Do_OpenFileDlg(1 | 2 | 4, filter.c_str(), index, folder.c_str(), "", "")) return;
  if (core->fileDlgFilterIndex >= 1 && core->fileDlgFilterIndex <= rows)
    core->set.io.batchAddFileType = types[core->fileDlgFilterIndex - 1];
  Add_Chosen_Paths(*core, core->batchPaths, files);
}

void TBatchDialog::DeleteSelectedFileClick() { Delete_Selected_Path(vexa->batchPaths, Find<TListBox>("FilesList")); }

void TBatchDialog::DeleteAllFilesClick() { Delete_All_Paths(*vexa, Find<TListBox>("FilesList")); }

void TBatchDialog::WildcardClick() {
  TListBox* files = Find<TListBox>("FilesList");
  if (files->ItemIndex() < 0) {
    vexa->aka_MessageBox("Select a file in the list first: Wildcard puts * and ? into the selected file's name.",
                         "Batch Convert", MB_OK);
    return;
  }
  Find<TWinControl>("OpenGroup")->Hide();
  Find<TWinControl>("WildcardGroup")->Show();
  char drive[3], dir[256], name[256], ext[256];
  // When the path cannot be split, the four parts are made empty, so the boxes come up blank and
  // are not filled from buffers that hold no text.
  if (!my_fnsplit(files->Items()->Strings(files->ItemIndex()).c_str(), drive, sizeof drive, dir, sizeof dir, name,
                  sizeof name, ext, sizeof ext))
    drive[0] = dir[0] = name[0] = ext[0] = 0;
  Find<TEdit>("WildPath")->SetText((std::string(drive) + dir).c_str());
  Find<TEdit>("WildName")->SetText(name);
  Find<TEdit>("WildExtension")->SetText(ext);
  // Wildcards go into the name alone. The folder and the extension are shown for reference and
  // return to the path unchanged.
  Find<TEdit>("WildPath")->SetReadOnly(true);
  Find<TEdit>("WildExtension")->SetReadOnly(true);
}

// Joins the three boxes with nothing between them, so the folder must bring its closing '/' and
// the extension its dot: "/m/", "car*" and ".3ds" give "/m/car*.3ds". The groups are swapped back
// before the tests, so an empty name, an unchanged path or one over 259 characters still closes
// the wildcard boxes and leaves the entry as it was.
void TBatchDialog::WildOKClick() {
  TVexaBase* core = vexa;
  Find<TWinControl>("WildcardGroup")->Hide();
  Find<TWinControl>("OpenGroup")->Show();
  TListBox* files = Find<TListBox>("FilesList");
  const int i = files->ItemIndex();
  const String name = Find<TEdit>("WildName")->Text();
  if (i < 0 || name.IsEmpty()) return;
  const std::string path = Find<TEdit>("WildPath")->Text().str() + name.str() + Find<TEdit>("WildExtension")->Text().str();
  // Copied before the list row is overwritten, because it is the key for finding the same entry in
  // batchPaths.
  const std::string old = files->Items()->Strings(i).str();
  // Paths of other letter case are other files, as in the list itself.
  if (path.size() > 259 || path == old) return;
  // The list box and batchPaths hold the same paths, so both are changed; otherwise the box would
  // show a path that the core does not have.
  files->Items()->SetString(i, path.c_str());
  for (tag_MY_FILE_PATH* p = core->batchPaths; p; p = p->next)
    if (old == p->path) {
      my_strcpy(p->path, sizeof p->path, path.c_str());
      break;
    }
}

// Reads both boxes, whichever of them was left. An emptied output box empties the setting, and the
// next Form_Setup then falls back on the home folder.
void TBatchDialog::Take_Typed_Folders() {
  TVexaBase* core = vexa;
  const std::string output = Typed_Folder(Find<TEdit>("Path")->Text());
  const std::string textures = Typed_Folder(Find<TEdit>("TexturePathEdit")->Text());
  // A path too long for the setting stays in its box, where OK refuses it.
  char* folder = core->Commands().batchOutputFolder;
  if (output.size() <= 259) my_strcpy(folder, sizeof core->Commands().batchOutputFolder, output.c_str());
  if (textures.size() <= 259) my_strcpy(core->relocateFolder, sizeof core->relocateFolder, textures.c_str());
}

// On success the box receives the folder as it was checked, trimmed and closed with '/', so
// Take_Typed_Folders reads the same text afterwards. On refusal the user gets the reason and the
// focus returns to the box.
bool TBatchDialog::Typed_Folder_Ready(const char* edit, const char* label) {
  TEdit* box = Find<TEdit>(edit);
  const std::string folder = Typed_Folder(box->Text());
  std::string why;
  if (Folder_Ready(folder, &why)) {
    box->SetText(folder.c_str());
    return true;
  }
  vexa->aka_MessageBox((std::string(label) + "\n" + folder + "\n\n" + why).c_str(), "Batch Convert", MB_OK);
  box->SetFocus();
  return false;
}

void TBatchDialog::OKClick() {
  TVexaBase* core = vexa;
  TTypedBoxes typed(this);
  // The factors wait in a local array until the numbers and folders have passed, so a refusal
  // leaves outputScale as it was.
  double scale[3];
  for (int i = 0; i < 3; ++i) scale[i] = typed.Number(kScaleEdits[i]);
  if (typed.Refused()) return;
  // The folders typed are the ones used: made when missing, refused with
  // the reason when they cannot be; the relocation folder only when used.
  if (!Typed_Folder_Ready("Path", "Output Path")) return;
  // With relocation off, its folder is neither checked nor made, so an empty or outdated one does
  // not hold up OK.
  if (core->Commands().relocateTextures && !Typed_Folder_Ready("TexturePathEdit", "Relocate textures to new folder"))
    return;
  Take_Typed_Folders();
  for (int i = 0; i < 3; ++i) core->outputScale[i] = scale[i];
  if (Not_A_Model_Output(core->set.out.outputType)) core->set.out.outputType = kOutVrml1;
  SetModalResult(mrOk);
}

// The topic is looked up in three tables in turn: the plain controls, the check boxes and the
// radio buttons, with each row lookup given the result so far. It is returned for any message, but
// help opens only when the left button is released, the topic is above 0 and customise mode is
// off.
int TBatchDialog::ContextSensitiveHelp(int message, HWND window) {
  int topic = Topic_For_Window(this, kTopics, std::size(kTopics), window);
  topic = Row_Topic(this, kChecks, std::size(kChecks), window, topic);
  topic = Row_Topic(this, kRadios, std::size(kRadios), window, topic);
  if (message == WM_LBUTTONUP && topic > 0 && !vexa->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}

void TBatchDialog::DoContextSensitiveHelp(int topic) {
  TVexaBase* core = vexa;
  if (!core->helpMode) return;
  core->Ui().MainForm_DoContextSensitiveHelp(topic);
  // The click that asked for help may have flipped a box whose setting was left alone, so the
  // controls are set from the core again.
  Set_All_Radio_Buttons();
}
