/*
 * Constant data behind the Options dialog: rows that tie a control's name to its caption, its
 * parent page or group, and the place its value lives. Settings are reached through pointers to
 * members or small accessor functions, so no row holds a value or refers to a particular object;
 * whoever walks a table supplies the object. The tables refer to one another by control name, as a
 * plain string, so renaming a control means changing each row that spells it, and the compiler
 * won't catch a miss. Row order carries meaning in several tables, and the notes below say where.
 */
#include "app/forms/prefoptions_tables.h"

#include <cmath>
#include <iterator>
#include <limits>

#include "app/settings.h"
#include "commands/commands_part.h"
#include "formats/vrml/vrml_settings.h"
#include "meshops/tool_settings.h"
#include "platform/rtl/errors.h"

namespace prefoptions {

// Yields a pointer to member, not an address, so a row can be built before a TSettings object
// exists and works with whichever one it is applied to. The fields it feeds are declared int32_t
// TSettings::*, so naming a double or string setting in such a row fails to compile. As a macro it
// ignores the namespace and stays defined to the end of the file.
#define S(name) &TSettings::name

// The position is the page number: index 2 must stay "General", because kGeneralPage is 2 and
// picks the opening page. These are captions, not control names. The rows below name their pages
// separately, as in "MenusSheet" for "Menus and Buttons", so a parent name can't be formed from
// the caption.
const char* const kPages[8] = {"Colors", "Files", "General", "Import", "Menus and Buttons", "Messages", "Viewer", "Export"};

namespace {
// Row order is also the index into the dialog's checkCopy, which holds one entry per row, so a
// row's number must not change while a dialog is open. The last value is 1 only for FontBold and
// FontUnderline, the two styles applied at once; a plain setting takes 0. The parent may be a
// page, such as "GeneralSheet", or a group, such as "MonitorGroup". Values are positional, so a
// new row must keep the order name, caption, parent, setting, font.
const TCheckRow kCheckRows[] = {
    {"SearchTextureFolders", "Search Texture Folders", "FilesSheet", S(searchTextureFolders), 0},
    // General.
    {"DropZerosDisplay", "Drop zeros when displaying floating point numbers", "GeneralSheet", S(dropZerosDisplay), 0},
    {"VrmlInline", "Read VRML inline files", "GeneralSheet", S(vrmlInline), 0},
    {"ResetOsf", "Reset Output Scale Factor to 1.0 on startup", "GeneralSheet", S(resetOsf), 0},
    {"LayersList", "Use multiple columns for list of layer names", "GeneralSheet", S(layersList), 0},
    {"ResetZoomSpeed", "Reset zoom speed on file read or reload", "GeneralSheet", S(resetZoomSpeed), 0},
    {"FontBold", "Bold", "FontGroup", S(accentBold), 1},
    {"FontUnderline", "Underline", "FontGroup", S(accentUnderline), 1},
    {"MainForm_PrimaryMonitor", "'Vexamorph 3D' main window", "MonitorGroup", S(mainForm_PrimaryMonitor), 0},
    {"OglLightsDlg_PrimaryMonitor", "'Adjust Lights and Materials' dialog box", "MonitorGroup",
     S(oglLightsDlg_PrimaryMonitor), 0},
    {"MeasureDlg_PrimaryMonitor", "'Measure and Cameras' dialog box", "MonitorGroup", S(measureDlg_PrimaryMonitor), 0},
    {"CamerasDlg_PrimaryMonitor", "'Cameras' dialog box", "MonitorGroup", S(camerasDlg_PrimaryMonitor), 0},
    // Import.
    {"PrefixFileName", "Prefix File Name", "AddFileGroup", S(prefixFileName), 0},
    {"MadeByChiefArchitect", "Made By Chief Architect", "VrmlLightsGroup", S(madeByChiefArchitect), 0},
    {"CheckFixTransparencies", "Invert Transparencies If All Are Transparent", "ImportSheet",
     S(checkFixTransparencies), 0},
    {"KmzInputModelFactors", "Use KMZ Altitude, Rotations and Scale Factors", "ImportSheet", S(kmzInputModelFactors), 0},
    {"VrmlMiterJointExtrusion", "Miter Joint Extrusion", "Vrml97Group", S(vrmlMiterJointExtrusion), 0},
    // Menus and buttons.
    {"GhostedMenus", "Display disabled menus as ghosted", "MenusSheet", S(ghostedMenus), 0},
    {"GhostedButtons", "Display disabled buttons as ghosted", "MenusSheet", S(ghostedButtons), 0},
    {"TextButtonEdges", "Display boundary edges on buttons with text", "DialogButtonsGroup", S(textButtonEdges), 0},
    {"ImageButtonEdges", "Display boundary edges on buttons with image", "DialogButtonsGroup", S(imageButtonEdges), 0},
    {"TbButtonEdges", "Display boundary edges on buttons", "ToolbarsGroup", S(tbButtonEdges), 0},
    {"NoBeepEnterKey", "No Beep when pressing 'enter' key", "MenusSheet", S(noBeepEnterKey), 0},
    // Messages.
    {"ClearPromptMsg", "Warning message before clearing memory", "MessagesGroup", S(clearPromptMsg), 0},
    {"ExitPromptMsg", "Warning message when exiting program", "MessagesGroup", S(exitPromptMsg), 0},
    {"ReloadMsg", "Warning message before reloading file", "MessagesGroup", S(reloadMsg), 0},
    {"VrmlNodeMsg", "VRML node NOT used warning message", "MessagesGroup", S(vrmlNodeMsg), 0},
    {"AvatarMsg", "Avatar NOT saved warning message", "MessagesGroup", S(avatarMsg), 0},
    {"TextureSearchMsg", "Search for textures message", "MessagesGroup", S(textureSearchMsg), 0},
    {"StlZeroMsg", "STL less than zero warning message", "MessagesGroup", S(stlZeroMsg), 0},
    {"StlLayersMsg", "STL too many layers warning message", "MessagesGroup", S(stlLayersMsg), 0},
    {"OglErrorMsg", "OpenGL error message", "MessagesGroup", S(oglErrorMsg), 0},
    {"MakeQuadsAllMsg", "Make Quads on all layers warning message", "MessagesGroup", S(makeQuadsAllMsg), 0},
    {"DeleteQuadsAllMsg", "Free Quads on all layers warning message", "MessagesGroup", S(deleteQuadsAllMsg), 0},
    {"MakeQuadsOneMsg", "Make Quads on one layer warning message", "MessagesGroup", S(makeQuadsOneMsg), 0},
    {"DeleteQuadsOneMsg", "Free Quads on one layer warning message", "MessagesGroup", S(deleteQuadsOneMsg), 0},
    {"EraseSmoothingNormalsMsg", "Erase Smoothing Normals warning message", "MessagesGroup",
     S(eraseSmoothingNormalsMsg), 0},
    {"SetWhiteForUVLayerMsg", "Set White As Color For UV Layers warning message", "MessagesGroup",
     S(setWhiteForUVLayerMsg), 0},
    {"InvertAllLayerTransparenciesMsg", "Invert All Layer Transparencies warning message", "MessagesGroup",
     S(invertAllLayerTransparenciesMsg), 0},
    {"MakeAllLayersOpaqueMsg", "Make All Layers Opaque warning message", "MessagesGroup", S(makeAllLayersOpaqueMsg), 0},
    {"KmzInputModelFactorsMsg", "Use KMZ Altitude, Rotations, Scale Factors message", "MessagesGroup",
     S(kmzInputModelFactorsMsg), 0},
    {"MainForm_MonitorMsg", "'Vexamorph 3D' main window monitor message", "MessagesGroup", S(mainForm_MonitorMsg), 0},
    {"OglLightsDlg_MonitorMsg", "'Adjust Lights and Materials' dialog box monitor message", "MessagesGroup",
     S(oglLightsDlg_MonitorMsg), 0},
    {"Remove_Duplicates_Msg", "Remove Duplicate Vertices, Edges, Polygons message", "MessagesGroup",
     S(remove_Duplicates_Msg), 0},
    {"MeasureDlg_MonitorMsg", "'Measure and Cameras' dialog box monitor message", "MessagesGroup",
     S(measureDlg_MonitorMsg), 0},
    {"CamerasDlg_MonitorMsg", "'Cameras' dialog box monitor message", "MessagesGroup", S(camerasDlg_MonitorMsg), 0},
    // Viewer.
    {"FullDepthBuffer", "Use full screen depth buffer for non OpenGL viewer", "ViewerSheet", S(fullDepthBuffer), 0},
    {"UseOgl", "Use OpenGL", "ViewerSheet", S(useOgl), 0},
    {"Reset2Sided", "Reset for 2 sided rendering when reading new file", "ViewerSheet", S(reset2Sided), 0},
    {"OglCompileExecute", "OpenGL compile and execute display list", "ViewerSheet", S(oglCompileExecute), 0},
    {"ViewAxes", "Display view / camera axes", "ViewerSheet", S(viewAxes), 0},
    {"ReverseZoomDirection", "Reverse Direction of Camera Zoom", "ViewerSheet", S(reverseZoomDirection), 0},
    {"ReversePanDirection", "Reverse Direction of Camera Pan", "ViewerSheet", S(reversePanDirection), 0},
    {"AlwaysShowCameraCursor", "Always Show Camera Cursor", "ViewerSheet", S(alwaysShowCameraCursor), 0},
    {"TouchScreenInput", "Touch Screen Input Available", "ViewerSheet", S(touchScreenInput), 0},
    // Export.
    {"DropZerosOut", "Drop zeros when writing floating point numbers", "ExportSheet", S(dropZerosOut), 0},
    {"EmbeddedTexturesPartialPath", "Embedded textures partial path", "ExportSheet", S(embeddedTexturesPartialPath), 0},
};

// A pointer to member can't name one element of an array or a field inside a nested struct, so
// these doubles are reached through functions instead. Each returns the address of the live value
// in v: writing through it changes v directly, and the pointer must not outlive v. Element 0 is
// the angle between normals.
double* TriQuadNormal(TVexaBase& v) { return &v.triToQuadAngles[0]; }
// Element 1 is the angle between edges; swapping the two indexes would still compile but would put
// each limit on the wrong angle.
double* TriQuadEdge(TVexaBase& v) { return &v.triToQuadAngles[1]; }
// Lives two levels down, in set.tools, which is why S can't reach it.
double* Hard(TVexaBase& v) { return &v.set.tools.hardAngle; }
double* Soft(TVexaBase& v) { return &v.set.tools.softAngle; }
// The one double here kept with the VRML settings rather than the tool settings.
double* MergeDistance(TVexaBase& v) { return &v.set.vrml.vrmlLightsMergeDistance; }

// Each row fills exactly one of the two field pointers and leaves the other null, and that choice
// tells whether the value is a double or an int32_t. Integer rows pair a Whole_ range with -1
// decimals, double rows a Number_ range with 6 or 8. For example, TriQuadEdgeAngle goes through
// TriQuadEdge, accepts 90 to 180 and shows 8 decimals, while UvOutPrecision uses its settings
// member, accepts 2 to 15 and shows an integer. The hard and soft angles have only a lower limit
// of 1, and nothing here relates one to the other.
const TNumberRow kNumberRows[] = {
    {"FilmstripFPS", "AW Filmstrip Frames Per Second", "GeneralSheet", nullptr, S(filmstripFPS), Whole_At_Least(1), -1},
    {"TriQuadNormalAngle", "Angle (degrees) between normals", "TriQuadGroup", TriQuadNormal, nullptr, Number_From(0, 180), 8},
    {"TriQuadEdgeAngle", "Angle (degrees) between edges", "TriQuadGroup", TriQuadEdge, nullptr, Number_From(90, 180), 8},
    {"HardAngle", "Hard Angle (degrees)", "SmoothingGroup", Hard, nullptr, Number_At_Least(1), 6},
    {"SoftAngle", "Soft Angle (degrees)", "SmoothingGroup", Soft, nullptr, Number_At_Least(1), 6},
    {"VrmlLightsMergeDistance", "Merge Distance", "VrmlLightsGroup", MergeDistance, nullptr, Number_At_Least(0), 6},
    // The writers take 0 to 15 for vertices, as the label says.
    {"VertOutPrecision", "Vertices", "PrecisionGroup", nullptr, S(vertOutPrecision), Whole_From(0, 15), -1},
    {"NormOutPrecision", "Normals", "PrecisionGroup", nullptr, S(normOutPrecision), Whole_From(2, 15), -1},
    {"UvOutPrecision", "UV Texture Coordinates", "PrecisionGroup", nullptr, S(uvOutPrecision), Whole_From(2, 15), -1},
    {"AttrOutPrecision", "Layer Attributes", "PrecisionGroup", nullptr, S(attrOutPrecision), Whole_From(2, 15), -1},
};
}  // namespace

// The row arrays are private to this file, so other files see them only through these spans. Each
// span takes its length from its array, so adding a row needs no count changed elsewhere. The
// arrays have static storage, so the spans stay valid for the whole run.
const std::span<const TCheckRow> kChecks(kCheckRows);
const std::span<const TNumberRow> kNumbers(kNumberRows);

// The place of a name within its row is the stored value: "DxfTextFlat" is second, so picking it
// stores 1. Reordering the names would change the meaning of settings already saved. The rows run
// DXF then VRML, the same order as the dialog's textModeCopy, so index 0 must remain DXF.
const TTextModeRow kTextModes[2] = {
    {"DxfTextGroup", {"DxfTextNo", "DxfTextFlat", "DxfTextThick"}, S(dxfTextMode), 1100},
    {"VrmlTextGroup", {"VrmlTextNo", "VrmlTextFlat", "VrmlTextThick"}, S(vrmlTextMode), 1615},
};

// These names are members of TVexaBase, not TSettings, so S doesn't fit and the pointers are
// written out. The parents are the groups named in kTextModes and must match them. The topic
// belongs to the chooser button; the edit beside it has its own row in kHelp, so DxfFontName gives
// 1098 while its chooser SelectDxfFont gives 1099.
const TFontNameRow kFontNames[4] = {
    {"DxfFontName", "Font", "SelectDxfFont", "DxfTextGroup", &TVexaBase::dxfTextFontName, "Times New Roman", 1099},
    {"VrmlFontNameSerif", "Serif", "SelectVrmlFontSerif", "VrmlTextGroup", &TVexaBase::vrmlSerifFontName, "Times New Roman", 1616},
    {"VrmlFontNameSans", "Sans", "SelectVrmlFontSans", "VrmlTextGroup", &TVexaBase::vrmlSansFontName, "Microsoft Sans Serif",
     1616},
    {"VrmlFontNameTypewriter", "Typewriter", "SelectVrmlFontTypewriter", "VrmlTextGroup", &TVexaBase::vrmlTypewriterFontName,
     "Courier New", 1616},
};

// Commands are pointers to member functions, so a caller needs a TCommandsPart object to run one,
// and a new command must take no arguments and return void. The bound is repeated in the header
// and the two must agree. Raising it without adding a row would leave a last entry full of null
// pointers.
const TLaunchRow kLaunches[9] = {
    {"DxfColors", "Color Map", "ColorsSheet", &TCommandsPart::Cm_Prefs_Options_Color_Map},
    {"DemColors", "DEM Landscape Colors", "ColorsSheet", &TCommandsPart::Cm_Prefs_Options_Dem_Landscape_Colors},
    {"DrawPens", "Colors for Drawing Pens", "ColorsSheet", &TCommandsPart::Cm_Prefs_Options_Colors_For_Drawing_Pens},
    {"FileExtensions", "File Extensions", "FilesSheet", &TCommandsPart::Cm_Prefs_Options_File_Extensions},
    {"FileFormats", "File Formats To Display", "FilesSheet", &TCommandsPart::Cm_Prefs_Options_File_Formats_To_Display},
    {"SelectTextureFolders", "Texture Folders", "FilesSheet", &TCommandsPart::Cm_Prefs_Options_Texture_Directories},
    {"BatchAttributes", "Batch Attributes For Layers", "GeneralSheet", &TCommandsPart::Cm_Layers_Batch_Attributes},
    {"DxfSegments", "DXF Segments Per Arc", "ImportSheet", &TCommandsPart::Cm_Prefs_Options_Dxf_Segments},
    {"VrmlPrimitives", "VRML Primitives", "ImportSheet", &TCommandsPart::Cm_Prefs_Options_Vrml_Primitives},
};

// The second string must match a name in kNumberRows exactly, and the value should lie within that
// row's range: 130 fits the 90 to 180 of TriQuadEdgeAngle, and 25 fits HardAngle's minimum of 1.
// The topics repeat those kHelp gives for the same edits, so change both together.
const TResetRow kResets[4] = {
    {"ResetTriQuadNormalAngle", "TriQuadNormalAngle", 5.0, 755},
    {"ResetTriQuadEdgeAngle", "TriQuadEdgeAngle", 130.0, 1167},
    {"ResetHardAngle", "HardAngle", 25.0, 692},
    {"ResetSoftAngle", "SoftAngle", 40.0, 692},
};

// One row may list several controls, separated by single spaces, that share a topic: "HardAngle
// SoftAngle" sends both to 692. A control name therefore can't contain a space. Names such as
// FontSize and FontColor appear in no other table here. Topics for the text-mode buttons, 1100 and
// 1615, also stand in kTextModes and should be kept equal.
const THelpRow kHelp[] = {
    {"DropZerosDisplay", 225},
    {"LayersList", 1497},
    {"VrmlInline", 1161},
    {"ResetOsf", 1265},
    {"ResetZoomSpeed", 1498},
    {"TriQuadNormalAngle", 755},
    {"TriQuadEdgeAngle", 1167},
    {"FontName", 1093},
    {"FontSize", 1094},
    {"FontBold", 1095},
    {"FontUnderline", 1096},
    {"FontColor", 1097},
    {"VertOutPrecision NormOutPrecision UvOutPrecision AttrOutPrecision", 344},
    {"DropZerosOut", 958},
    {"EmbeddedTexturesPartialPath", 1720},
    {"FilmstripFPS", 1268},
    {"MainForm_PrimaryMonitor", 1755},
    {"OglLightsDlg_PrimaryMonitor", 1756},
    {"SearchTextureFolders", 762},
    {"DxfTextNo DxfTextFlat DxfTextThick", 1100},
    {"DxfFontName", 1098},
    {"HardAngle SoftAngle", 692},
    {"PrefixFileName", 1320},
    {"CheckFixTransparencies", 1701},
    {"KmzInputModelFactors", 1703},
    {"VrmlLightsMergeDistance", 390},
    {"MadeByChiefArchitect", 495},
    {"VrmlMiterJointExtrusion", 1719},
    {"VrmlTextNo VrmlTextFlat VrmlTextThick", 1615},
    {"VrmlFontNameSerif VrmlFontNameSans VrmlFontNameTypewriter", 1614},
    {"FullDepthBuffer", 972},
    {"Reset2Sided", 974},
    {"UseOgl", 737},
    {"OglCompileExecute", 975},
    {"ViewAxes", 1241},
    {"ReversePanDirection", 1717},
    {"ReverseZoomDirection", 1716},
    {"AlwaysShowCameraCursor", 1718},
    {"TouchScreenInput", 1767},
    {"ClearPromptMsg", 204},
    {"ExitPromptMsg", 210},
    {"ReloadMsg", 1472},
    {"VrmlNodeMsg", 12},
    {"AvatarMsg", 741},
    {"TextureSearchMsg", 621},
    {"StlZeroMsg", 1159},
    {"StlLayersMsg", 1160},
    {"OglErrorMsg", 1168},
    {"MakeQuadsAllMsg", 97},
    {"DeleteQuadsAllMsg", 98},
    {"MakeQuadsOneMsg", 155},
    {"DeleteQuadsOneMsg", 156},
    {"EraseSmoothingNormalsMsg", 1694},
    {"SetWhiteForUVLayerMsg", 1696},
    {"InvertAllLayerTransparenciesMsg", 1699},
    {"MakeAllLayersOpaqueMsg", 1698},
    {"KmzInputModelFactorsMsg", 1704},
    {"MainForm_MonitorMsg", 1757},
    {"OglLightsDlg_MonitorMsg", 1758},
    {"Remove_Duplicates_Msg", 1760},
    {"GhostedMenus", 953},
    {"GhostedButtons", 962},
    {"TextButtonEdges ImageButtonEdges TbButtonEdges", 963},
};
// The header declares kHelp without a bound, so its length can be computed only here, where the
// full array is visible. Counting the rows this way keeps the number right when one is added.
const int kHelpCount = int(std::size(kHelp));

}  // namespace prefoptions
