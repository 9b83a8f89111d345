/*
 * Describes the controls of an export dialog as constant tables and answers small lookups on them.
 * The tables refer to one another, and to sheets and groups, by control name; the compiler can't
 * check these strings, so a renamed control has to be changed in each table that mentions it. An
 * output type number leads along two separate paths, one to the list of option rows and one to a
 * format page, and a button name leads to a help topic. The lookups only read constant data, so
 * they keep no state and may be called in any order.
 */
#include "export/forms/export_tables.h"

#include <cstring>
#include <iterator>
#include <string>

#include "io/iotypes.h"

namespace exportdlg {

// Yields a pointer to member, not a value, so the tables below name settings without holding any
// TVexaBase object; whoever reads or writes a setting supplies the object. A misspelled member
// fails to compile, unlike a misspelled control name. Member names are not derived from control
// names: Parent goes with writeParent and Lightscape with lightscapeFaces. The one-letter macro is
// undefined again after the last table that needs it, so it can't interfere with later code.
#define S(name) &TVexaBase::name

// Each row ties a control name and caption to a setting, with an empty third string for the
// options column. Captions repeat ("Use", "Elevation Grid", "Shadow"), so only the name identifies
// a row. Where several rows share one setting, the first number is a distinct power of two: TEXT
// (2) and DIMENSION (16) together make 18 in dxfEntityKinds. Changing one box must therefore leave
// the other bits alone. The same node can have different bits per format: the front view is 4 for
// VRML 2 and X3D but 2 for Open Inventor, which has no NavigationInfo row.
const TCheckRow kCheckRows[] = {
    // The options column.
    {"WriteScaleFactorFile", "Write Scale Factor File", "", S(writeScaleFactorFile), 0, 0},
    {"UseOriginalImagineParent", "Use Original Imagine Parent", "", S(useOriginalImagineParent), 0, 0},
    {"Parent", "Parent", "", S(writeParent), 0, 0},
    {"ByColor", "By Color", "", S(layersByColor), 0, 0},
    {"QuadFace", "Quads", "", S(quadFace), 0, 0},
    {"SaveLines", "Lines", "", S(saveLines), 0, 0},
    {"Lightscape", "AutoCAD and Lightscape", "", S(lightscapeFaces), 0, 0},
    {"Avatar", "Avatar", "", S(avatarOut), 0, 0},
    {"SaveAsBoundingBox", "Save As Bounding Boxes", "", S(saveAsBoundingBoxes), 0, 0},
    {"UV", "UV", "", S(uvOut), 0, 0},
    {"WriteMaterialFile", "Write Material File", "", S(writeMaterialFile), 0, 0},
    {"DoubleSided", "Double Sided", "", S(doubleSidedOut), 0, 0},
    {"VrmlElevationGrid", "Elevation Grid", "", S(vrmlElevationGrid), 0, 0},
    {"SharpEdges", "Sharp Edges", "", S(sharpEdges), 0, 0},
    {"WriteOneLayerPerFile", "Write One Layer Per File", "", S(writeOneLayerPerFile), 0, 0},
    {"WriteOneBlockPerFile", "Write One Block Per File", "", S(writeOneBlockPerFile), 0, 0},
    {"LessPivotPoint", "Less Pivot Point", "", S(lessPivotPoint), 0, 0},
    {"ForAW", "For Active Worlds", "", S(forAW), 0, 0},
    {"ForWorldsPlayer", "For WorldsPlayer", "", S(forWorldsPlayer), 0, 0},
    {"WriteAnim", "Key Frames", "", S(writeAnim), 0, 0},
    {"TdmfDisplayGroup", "DisplayGroup", "", S(tdmfDisplayGroup), 0, 0},
    {"TdmfBackfacingStyle", "BackfacingStyle", "", S(tdmfBackfacingStyle), 0, 0},
    {"TdmfTableOfContents", "TableOfContents", "", S(tdmfTableOfContents), 0, 0},
    {"VertexNormals", "Vertex Normals", "", S(vertexNormalsOut), 0, 0},
    {"TexturePath", "Texture Path", "", S(texturePathOut), 0, 0},
    {"PartialPath", "Partial", "", S(partialPathOut), 0, 0},
    {"WhiteBase", "White Base", "", S(whiteBaseOut), 0, 0},
    {"SavePointCloud", "Point Cloud", "", S(savePointCloud), 0, 0},
    {"VColorDivide", "VColor Divide", "", S(vColorDivide), 0, 0},
    {"X3dElevationGrid", "Elevation Grid", "", S(x3dElevationGrid), 0, 0},
    {"VertexColors", "Vertex Colors", "", S(vertexColorsOut), 0, 0},
    {"VertexRgb", "RGB", "", S(vertexRgbOut), 0, 0},
    {"PovCamera", "Camera", "", S(povCamera), 0, 0},
    {"OneObject", "1 Object - Multiple Materials", "", S(oneObject), 0, 0},
    {"ObjGroupName", "Group Name (g)", "", S(objGroupName), 0, 0},
    {"KerkytheaUseRadiance", "Emissive As Radiance", "", S(kerkytheaUseRadiance), 0, 0},
    {"KerkytheaRadianceAsEmitter", "Radiance As Emitter", "", S(kerkytheaRadianceAsEmitter), 0, 0},
    {"KerkytheaUsePngAlphaMasks", "Use PNG Alpha Masks", "", S(kerkytheaUsePngAlphaMasks), 0, 0},
    {"TextAsText", "Text As Text", "", S(textAsText), 0, 0},
    {"HierarchyOutput", "Hierarchy", "", S(hierarchyOutput), 0, 0},
    {"LxoCameraSunlight", "Camera and Sunlight", "", S(lxoCameraSunlight), 0, 0},
    {"LxoWithJoints", "With Joints", "", S(lxoWithJoints), 0, 0},
    {"AlwaysWriteColladaTransparency", "Always Write Transparency", "", S(alwaysWriteColladaTransparency), 0, 0},
    {"X_FramePrefixUse", "Use", "X_FramePrefixGroup", S(xFramePrefixUse), 0, 0},
    {"X_MaterialPrefixUse", "Use", "X_MaterialPrefixGroup", S(xMaterialPrefixUse), 0, 0},
    {"CopyTextures", "Copy Textures", "", S(copyTexturesOnSave), 0, 0},
    {"EmbedTextures", "Embed Textures", "", S(embedTextures), 0, 0},
    {"XYZ_RemoveDuplicates", "XYZ Remove Duplicates", "XyzGroup", S(xyzRemoveDuplicates), 0, 0},
    {"XYZ_Prefix", "XYZ Prefix", "XyzGroup", S(xyzPrefix), 0, 0},
    {"XYZ_PlusRGB", "XYZ Plus RGB", "XyzGroup", S(xyzPlusRgb), 0, 0},
    {"XYZ_RgbAsInteger", "As Integer", "XyzGroup", S(xyzRgbAsInteger), 0, 0},
    // "Output Scale Factor".
    {"AdjustCenterPoint", "Adjust", "OsfSheet", S(adjustCenterPoint), 0, 0},
    {"HoldCenterPoint", "Hold", "OsfSheet", S(holdCenterPoint), 0, 0},
    {"ResetOsfCheck", "Reset to 1.0 on startup", "OsfSheet", S(resetOsf), 0, 0},
    {"DropZerosOut", "Drop Zeros", "OsfSheet", S(dropZerosOut), 0, 0},
    {"NoIndent", "No Indent", "OsfSheet", S(noIndent), 0, 0},
    // DXF.
    {"DxfShape", "Output Entity: SHAPE", "DxfSheet", S(dxfEntityKinds), 1, 0},
    {"DxfText", "Output Entity: TEXT", "DxfSheet", S(dxfEntityKinds), 2, 0},
    {"DxfAttdef", "Output Entity: ATTDEF", "DxfSheet", S(dxfEntityKinds), 4, 0},
    {"DxfAttrib", "Output Entity: ATTRIB", "DxfSheet", S(dxfEntityKinds), 8, 0},
    {"DxfDimension", "Output Entity: DIMENSION", "DxfSheet", S(dxfEntityKinds), 16, 0},
    {"DxfReplace", "Replace Font File Names", "DxfSheet", S(dxfReplace), 0, 0},
    // RenderWare.
    {"RwxCenterPrototype", "Center Prototype At Origin", "RenderWareSheet", S(rwxCenterPrototype), 0, 0},
    {"RwxUsePrototypes", "Use Prototypes", "RenderWareSheet", S(rwxUsePrototypes), 0, 0},
    {"RwxGroupClump1", "Use A Parent Grouping Clump", "RenderWareSheet", S(rwxGroupClump1), 0, 0},
    {"RwxVertexLabel", "Add Vertex Position Number", "RenderWareSheet", S(rwxVertexLabel), 0, 0},
    {"RwxCenterDEM", "Center DEM At Origin", "RenderWareSheet", S(rwxCenterDEM), 0, 0},
    {"RwxNoLayerName", "No Layer Name", "RenderWareSheet", S(rwxNameFlags), 4, 0},
    {"RwxNoTexBegin", "No #texbegin, #texend", "RenderWareSheet", S(rwxNameFlags), 8, 0},
    {"RwxNameAfterClumpEnd", "Name After ClumpEnd", "RenderWareSheet", S(rwxNameFlags), 16, 0},
    {"RwxGlobalAttributes", "Global Attributes", "RenderWareSheet", S(rwxGlobalAttributes), 0, 0},
    {"RwxNoModelBegin", "No ModelBegin, ModelEnd", "RenderWareSheet", S(rwxNoModelBegin), 0, 0},
    {"RwxTitleComment", "Title Comment", "RenderWareSheet", S(rwxTitleComment), 0, 0},
    {"RwxTextureExtension", "Texture Extension", "RenderWareSheet", S(rwxTextureExtension), 0, 0},
    {"RwxTagZero", "Tag Zero", "RenderWareSheet", S(rwxTagZero), 0, 0},
    {"RwxCommentsFlag", "Output Comments", "RwxCommentsGroup", S(rwxComments), 0, 0},
    {"RwxPrelight", "Prelight", "RenderWareSheet", S(rwxPrelight), 0, 0},
    {"NoRwxSpecialChar", "No #! Characters", "RenderWareSheet", S(noRwxSpecialChar), 0, 0},
    {"RwxCollision", "Collision", "RenderWareSheet", S(rwxCollision), 0, 0},
    // VRML, X3D, Open Inventor nodes.
    {"VrmlInfo", "Info", "Vrml1Group", S(vrmlInfo), 1, 0},
    {"VrmlWorldInfo", "WorldInfo", "Vrml2Group", S(vrmlHeaderNodes), 1, 0},
    {"VrmlNavigationInfo", "NavigationInfo", "Vrml2Group", S(vrmlHeaderNodes), 2, 0},
    {"VrmlViewpointFront", "Viewpoint - Front", "Vrml2Group", S(vrmlHeaderNodes), 4, 0},
    {"VrmlViewpointRight", "Viewpoint - Right", "Vrml2Group", S(vrmlHeaderNodes), 8, 0},
    {"VrmlViewpointBack", "Viewpoint - Back", "Vrml2Group", S(vrmlHeaderNodes), 16, 0},
    {"VrmlViewpointLeft", "Viewpoint - Left", "Vrml2Group", S(vrmlHeaderNodes), 32, 0},
    {"VrmlViewpointTop", "Viewpoint - Top", "Vrml2Group", S(vrmlHeaderNodes), 64, 0},
    {"VrmlViewpointBottom", "Viewpoint - Bottom", "Vrml2Group", S(vrmlHeaderNodes), 128, 0},
    {"X3dWorldInfo", "WorldInfo", "X3dSheet", S(x3dHeaderNodes), 1, 0},
    {"X3dNavigationInfo", "NavigationInfo", "X3dSheet", S(x3dHeaderNodes), 2, 0},
    {"X3dViewpointFront", "Viewpoint - Front", "X3dSheet", S(x3dHeaderNodes), 4, 0},
    {"X3dViewpointRight", "Viewpoint - Right", "X3dSheet", S(x3dHeaderNodes), 8, 0},
    {"X3dViewpointBack", "Viewpoint - Back", "X3dSheet", S(x3dHeaderNodes), 16, 0},
    {"X3dViewpointLeft", "Viewpoint - Left", "X3dSheet", S(x3dHeaderNodes), 32, 0},
    {"X3dViewpointTop", "Viewpoint - Top", "X3dSheet", S(x3dHeaderNodes), 64, 0},
    {"X3dViewpointBottom", "Viewpoint - Bottom", "X3dSheet", S(x3dHeaderNodes), 128, 0},
    {"IvInfo", "Info", "OpenInventorSheet", S(ivHeaderNodes), 1, 0},
    {"IvCameraFront", "PerspectiveCamera - Front", "OpenInventorSheet", S(ivHeaderNodes), 2, 0},
    {"IvCameraRight", "PerspectiveCamera - Right", "OpenInventorSheet", S(ivHeaderNodes), 4, 0},
    {"IvCameraBack", "PerspectiveCamera - Back", "OpenInventorSheet", S(ivHeaderNodes), 8, 0},
    {"IvCameraLeft", "PerspectiveCamera - Left", "OpenInventorSheet", S(ivHeaderNodes), 16, 0},
    {"IvCameraTop", "PerspectiveCamera - Top", "OpenInventorSheet", S(ivHeaderNodes), 32, 0},
    {"IvCameraBottom", "PerspectiveCamera - Bottom", "OpenInventorSheet", S(ivHeaderNodes), 64, 0},
    // Kerkythea.
    {"KerkytheaPointAsSpot", "Save As Spot Light", "KerkytheaPointGroup", S(kerkytheaPointAsSpot), 0, 0},
    {"KerkytheaPointUpVector", "Up Direction Vector", "KerkytheaPointGroup", S(kerkytheaPointUpVector), 0, 0},
    {"KerkytheaSpotReplace", "Replace existing with", "KerkytheaSpotGroup", S(kerkytheaSpotReplace), 0, 0},
    {"KerkytheaUseHotFraction", "Use Hot Spot Fraction", "KerkytheaSpotGroup", S(kerkytheaUseHotFraction), 0, 0},
#define VEXA_KT_SWITCHES(Kind, Group)                                                                   \
  {"Kerkythea" #Kind "Shadow", "Shadow", Group, S(kerkythea##Kind##Shadow), 0, 0},                       \
      {"Kerkythea" #Kind "SoftShadow", "Soft Shadow", Group, S(kerkythea##Kind##SoftShadow), 0, 0},      \
      {"Kerkythea" #Kind "GlobalPhotons", "Global Photons", Group, S(kerkythea##Kind##GlobalPhotons), 0, 0}, \
      {"Kerkythea" #Kind "CausticPhotons", "Caustic Photons", Group, S(kerkythea##Kind##CausticPhotons), 0, 0}, \
      {"Kerkythea" #Kind "Negative", "Negative Light", Group, S(kerkythea##Kind##Negative), 0, 0}
    VEXA_KT_SWITCHES(Directional, "KerkytheaDirectionalGroup"),
    VEXA_KT_SWITCHES(Point, "KerkytheaPointGroup"),
    VEXA_KT_SWITCHES(Spot, "KerkytheaSpotGroup"),
#undef VEXA_KT_SWITCHES
    // Lightscape, CableMod, Softimage, XGL.
    {"LightscapeFileType", "Output As Block", "LightscapeSheet", S(lightscapeOutputAsBlock), 0, 1},
    {"LightscapeCenterBlock", "Center Block At Origin", "LightscapeSheet", S(lightscapeCenterBlock), 0, 1},
    {"LightscapeLayerDefault", "Use Default Material For Layer", "LightscapeSheet", S(lightscapeLayerDefault), 0, 1},
    {"CableModNoReturn", "No Return and Line Feed", "CableModSheet", S(cableModNoReturn), 0, 0},
    {"XsiLights", "Lights", "SoftimageSheet", S(xsiLights), 0, 0},
    {"XglNoReturn", "No Return and Line Feed", "XglSheet", S(xglNoReturn), 0, 0},
};
// The span takes its length from the array, so a new row needs no count to be updated. It doesn't
// own the rows; that is sound here because the array has static storage and lives as long as the
// program. The macro-made Kerkythea rows are counted too: five switches for each of three light
// kinds, fifteen in all.
const std::span<const TCheckRow> kChecks(kCheckRows);

// Each row is one group of exclusive choices. Button names are separated by spaces, but captions
// contain spaces themselves and so are separated by a vertical bar; a caption may not contain that
// bar. Both lists must have the same length and order, since position alone pairs them: in
// TdmfTypeGroup the third name, TdmfTypeQuad, goes with the third caption, "Quads". Inserting a
// choice in the middle shifts the position of those after it. The runs of blanks in the
// DxfLineEndGroup captions are part of the text.
const TRadioRow kRadioRows[] = {
    {"AVLocationGroup", "AvLocationPelvis AvLocationFeet", "Pelvis at origin|Feet on ground", S(avatarLocation), 0},
    {"CopyTexturesOverwriteGroup", "CopyTextures_Overwrite0 CopyTextures_Overwrite1 CopyTextures_Overwrite2",
     "Do NOT overwrite|Overwrite|Add number", S(textureOverwrite), 0},
    {"TdmfTypeGroup", "TdmfTypeMesh TdmfTypeTriangle TdmfTypeQuad TdmfTypeTriMesh", "Mesh|Triangles|Quads|TriMesh",
     S(tdmfGeometryType), 0},
    {"TdmfPixelGroup", "TdmfPixel16 TdmfPixel24 TdmfPixel32", "RGB16|RGB24|RGB32", S(tdmfPixelDepth), 0},
    {"ColladaUpAxisGroup", "ColladaUpAxisX ColladaUpAxisY ColladaUpAxisZ", "X|Y|Z", S(colladaUpAxis), 0},
    {"XamlParentGroup", "XamlPage XamlViewport3D", "Page|Viewport3D", S(xamlRoot), 1},
    {"XyzFileTypeGroup", "XYZ_Ascii XYZ_Binary", "ASCII|Binary", S(xyzFormat), 0},
    {"XyzByteOrderGroup", "XYZ_Intel XYZ_Motorola", "Intel|Motorola", S(xyzByteOrder), 0},
    {"XyzFloatGroup", "XYZ_Float XYZ_Double", "Float (4 bytes)|Double (8 bytes)", S(xyzNumberType), 0},
    {"DxfFaceGroup", "DxfOutputPolyface DxfOutput3DFace", "Output As Polyface|Output As 3D Face", S(dxfFaceEntity), 0},
    {"DxfSectionsGroup", "DxfOutputE DxfOutputTBE DxfOutputHTBE",
     "Output Entites Section Only|Output Tables, Blocks and Entities|Output Header, Tables, Blocks and Entities",
     S(dxfSections), 0},
    {"DxfLineEndGroup", "DxfOutputCRLF DxfOutputLF DxfOutputCR",
     "Carriage Return and Line Feed (MS-DOS)|Line Feed                               (Amiga)|Carriage Return      "
     "                (Macintosh)",
     S(dxfLineEnd), 0},
    {"RwxOutputGroup", "RwxOutputManyClumps RwxOutputOneClump RwxOutputPrototype RwxOutputHierarchy",
     "Output One Clump Per Layer|Output All Layers As One Clump|Output As A Prototype|Output As A Hierarchy",
     S(rwxOutputMode), 0},
};
// Wraps the array with its length in the same way as kChecks, so code can walk the groups without
// a separate count.
const std::span<const TRadioRow> kRadios(kRadioRows);

// Choices are separated by newlines, because captions such as "Inverse Square" contain spaces.
// ExportCombo is the exception to the pattern: it has no choices here and a null member pointer,
// so code walking the table must test that pointer before applying it to an object. The last
// number is an explicit slot, not the row's index: the literal ones run from 2 to 11 without
// repeats and the first two rows use named constants. A new row needs a slot that no other row
// uses.
const TComboRow kComboRows[] = {
    {"ExportCombo", "GroupBox8", "", nullptr, kSlotExport},
    {"CopyTextures_FormatCombo", "CopyTexturesGroup", "Same Format\nBMP\nJPG\nPNG", S(textureCopyFormat),
     kSlotCopyFormat},
    {"CableModUnits", "CableModSheet", "um\nmm\ncm\nm\nmil\ninch", S(cableModUnits), 2},
    {"KerkytheaDirectionalAttenuation", "KerkytheaDirectionalGroup", "None\nInverse\nInverse Square",
     S(kerkytheaDirectionalAttenuation), 3},
    {"KerkytheaPointAttenuation", "KerkytheaPointGroup", "None\nInverse\nInverse Square",
     S(kerkytheaPointAttenuation), 4},
    {"KerkytheaSpotAttenuation", "KerkytheaSpotGroup", "None\nInverse\nInverse Square", S(kerkytheaSpotAttenuation),
     5},
    {"LightscapeLength", "LightscapeSheet", "Millimeters\nCentimeters\nMeters\nKilometers\nInches\nFeet\nMiles",
     S(lightscapeLengthUnits), 6},
    {"LightscapeLighting", "LightscapeSheet", "International\nAmerican", S(lightscapeLightingUnits), 7},
    {"LightscapeTime", "LightscapeSheet", "Seconds\nMinutes\nHours", S(lightscapeTimeUnits), 8},
    {"MayaLinear", "MayaSheet", "millimeter\ncentimeter\nmeter\nkilometer\ninch\nfoot\nyard\nmile",
     S(mayaLinearUnits), 9},
    {"MayaAngular", "MayaSheet", "degree\nradian", S(mayaAngularUnits), 10},
    {"MayaTime", "MayaSheet",
     "hour\nmin\nsec\nmillisec\ngame (15 fps)\nfilm (24 fps)\npal (25 fps)\nntsc (30 fps)\nshow (48 fps)\npalf (50 "
     "fps)\nntscf (60 fps)",
     S(mayaTimeUnits), 11},
};
// Rows may be reordered without renumbering, as each carries its own slot; code that needs a
// particular combo should go by slot or name and not by its index in this span.
const std::span<const TComboRow> kCombos(kComboRows);

#undef S

// The first string lists output types in decimal, separated by single spaces; the second lists
// what to show, separated by commas. A plus sign puts two names in one entry, as in
// SavePointCloud+VColorDivide, and a dash is an entry that names no control. Entries may be groups
// as well as check boxes, and a few, such as F3, TEX and VN, match no row name in the tables
// above. Long lists are split into adjacent literals, so the comma before each break must stay:
// without it type 20 would end in the single name VNVertexColors.
const TLayoutRow kLayouts[] = {
    {"0", "F3,OneObject,SavePointCloud,SaveLines,ByColor,Lightscape,QuadFace,TextAsText"},
    {"1 2", "F3,Parent,-,SavePointCloud+VColorDivide,SaveLines,UseOriginalImagineParent"},
    {"3", "F3,Parent,SavePointCloud+VColorDivide,SaveLines,UseOriginalImagineParent"},
    {"4", "F3,-,-,SavePointCloud+VColorDivide,SaveLines,QuadFace"},
    {"5", "F3,OneObject,DoubleSided,SavePointCloud+VColorDivide,SaveLines,QuadFace,TEX,VertexColors+VertexRgb"},
    {"6", "F3,SaveLines,QuadFace"},
    {"7 22", "F3,SaveLines"},
    {"8", "F3,DoubleSided,Avatar,HierarchyOutput,TEX"},
    {"9", "F3,TEX"},
    {"10", "F3,OneObject,Avatar+ForAW,SaveAsBoundingBox,TEX"},
    {"11", "F3,OneObject,-,-,TEX"},
    {"12", "F3,ObjGroupName,SaveLines,QuadFace,TEX,VN,WriteMaterialFile"},
    {"13 14", "F3,OneObject"},
    {"19", "F3,SavePointCloud+VColorDivide,SaveLines,DoubleSided,TEX,VN"},
    {"20",
     "F3,SavePointCloud+VColorDivide,SaveLines,DoubleSided,VrmlElevationGrid,Avatar,HierarchyOutput,TEX,VN,"
     "VertexColors"},
    {"21", "F3,TEX,VN,PovCamera"},
    {"23", "F3,QuadFace,TEX"},
    {"24", "F3,OneObject,DoubleSided,Avatar,SaveAsBoundingBox,ForWorldsPlayer,QuadFace,TEX"},
    {"26 27",
     "TdmfTypeGroup,-,-,-,-,F3,SaveLines,DoubleSided,TEX,VN+TdmfPixelGroup,-,-,-,TdmfDisplayGroup,"
     "TdmfBackfacingStyle,TdmfTableOfContents"},
    {"28", "OneObject,SaveLines,DoubleSided,Avatar+WriteAnim,HierarchyOutput,QuadFace,TEX,VN,WriteMaterialFile"},
    {"30", "SavePointCloud+VColorDivide,DoubleSided,Avatar,HierarchyOutput,QuadFace,TEX,VN"},
    {"31 32",
     "OneObject,Avatar+WriteAnim,HierarchyOutput,QuadFace,TEX,VN,X_FramePrefixGroup,-,X_MaterialPrefixGroup,-"},
    {"33", "OneObject,Avatar,HierarchyOutput,QuadFace,TEX,VN,VertexColors"},
    {"34 36", "F3,OneObject,DoubleSided,SavePointCloud+VColorDivide,SaveLines,Avatar,HierarchyOutput,TEX,VN"},
    {"35",
     "F3,SavePointCloud+VColorDivide,SaveLines,DoubleSided,X3dElevationGrid,Avatar,HierarchyOutput,TEX,VN,"
     "VertexColors"},
    {"37", "F3,SavePointCloud+VColorDivide,SaveLines,-,Avatar,HierarchyOutput,TEX,VN"},
    {"41",
     "F3,OneObject,Avatar,HierarchyOutput,SaveLines,QuadFace,TEX,VN,AlwaysWriteColladaTransparency,"
     "ColladaUpAxisGroup"},
    {"42", "F3,DoubleSided,QuadFace,TEX"},
    {"43", "HierarchyOutput"},
    {"44", "KerkytheaUseRadiance,KerkytheaRadianceAsEmitter,KerkytheaUsePngAlphaMasks,TEX,VN"},
    {"45",
     "F3,OneObject,DoubleSided,SavePointCloud+VColorDivide,SaveLines,QuadFace,TEX,VertexColors+VertexRgb,VN,"
     "LxoCameraSunlight,HierarchyOutput+LxoWithJoints"},
    {"46", "OneObject,SaveLines,DoubleSided,TEX,VNormalsAlwaysOutput"},
    {"48", "-,-,-,-,DoubleSided,-,-,TEX,VN,-,XamlParentGroup"},
};

// Finds the layout by scanning the rows in order, so if a type were listed twice the first row
// would win. The result is never null: it points at the row's own text or at an empty literal.
// Both have static storage, so the caller may keep the pointer and must not free it.
const char* Layout_Of(int outputType) {
  // The spaces on both sides make the search match whole numbers only. Type 1 becomes " 1 ", which
  // is not found in " 13 14 ", while a bare "1" would be.
  const std::string wanted = " " + std::to_string(outputType) + " ";
  // The row's list gets the same padding, so its first and last numbers can match as well. For
  // type 2 the row "1 2" becomes " 1 2 " and matches, whereas " 7 22 " does not, because the 2
  // after the space is followed by another 2. Starting from a std::string is needed because two C
  // strings can't be joined with a plus sign.
  for (const TLayoutRow& row : kLayouts)
    if ((std::string(" ") + row.types + " ").find(wanted) != std::string::npos) return row.rows;
  // Reached for types that no row lists, for example 15 to 18 or 47, and for negative numbers. The
  // caller gets an empty list and not an error.
  return "";
}

// Holds every name that Page_Of can return, plus ModoSheet, which it never returns. A new page
// must be added both here and in the switch. The size is written out, so a fourteenth name without
// a new size fails to compile, but removing a name without lowering the size leaves a null pointer
// at the end.
const char* const kFormatPages[13] = {"CableModSheet",   "DxfSheet",       "KerkytheaSheet", "LightscapeSheet",
                                      "MayaSheet",       "ModoSheet",      "OpenInventorSheet",
                                      "RenderWareSheet", "SoftimageSheet", "ViewpointSheet", "VrmlSheet",
                                      "X3dSheet",        "XglSheet"};

// Maps an output type to the name of its format page, or to null when it has none; unlike
// Layout_Of, the result must be checked before it is used as a string. Compare it with
// kFormatPages by content and not by address, because equal literals need not share storage. The
// cases use the named constants while kLayouts spells its types as numbers, so renumbering a
// constant moves the page but not the layout.
const char* Page_Of(int outputType) {
  switch (outputType) {
    case kOutCableMod: return "CableModSheet";
    case kOutDxf: return "DxfSheet";
    case kOutKerkythea: return "KerkytheaSheet";
    case kOutLightscape: return "LightscapeSheet";
    case kOutMayaMa: return "MayaSheet";
    case kOutOpenInventor: return "OpenInventorSheet";
    case kOutRwx: return "RenderWareSheet";
    case kOutXsi: return "SoftimageSheet";
    case kOutViewpoint: return "ViewpointSheet";
    // Both VRML versions share one page, though their check boxes belong to separate groups,
    // Vrml1Group and Vrml2Group.
    case kOutVrml1:
    case kOutVrml2: return "VrmlSheet";
    // XGL and ZGL get the same page, so the settings on it serve both.
    case kOutXgl:
    case kOutZgl: return "XglSheet";
    case kOutX3d: return "X3dSheet";
    default: return nullptr;  // MODO's page stays hidden too
  }
}

// Links control names to help topic numbers. Names that share a topic are separated by spaces in
// one string, so a lookup must compare whole names: a plain substring search for Parent would also
// hit UseOriginalImagineParent. The rows run in ascending topic order, not by name, which rules
// out a binary search on the name. Where a string is split over two lines, the space before the
// break keeps the neighbouring names apart, as after VrmlViewpointBack.
const THelpRow kHelp[] = {
    {"KerkytheaUseRadiance KerkytheaRadianceAsEmitter", 157},
    {"KerkytheaPointAsSpot", 159},
    {"KerkytheaDirectionalMultiplier KerkytheaPointMultiplier KerkytheaSpotMultiplier", 218},
    {"KerkytheaDirectionalAsSpot KerkytheaDirectionalAsSun", 220},
    {"KerkytheaDirectionalAttenuation KerkytheaPointAttenuation KerkytheaSpotAttenuation", 230},
    {"KerkytheaPointUpVector", 234},
    {"DxfShape DxfText DxfAttdef DxfAttrib DxfDimension", 340},
    {"DxfOutputPolyface DxfOutput3DFace", 341},
    {"DxfReplace DxfPrimaryFont DxfBigFont", 342},
    {"DxfOutputCRLF DxfOutputLF DxfOutputCR", 343},
    {"VertOutPrecision NormOutPrecision UvOutPrecision AttrOutPrecision RwxTransPrecision", 344},
    {"DxfOutputE DxfOutputTBE DxfOutputHTBE", 345},
    {"DoubleSided", 346},
    {"ByColor", 348},
    {"Lightscape", 352},
    {"Parent", 354},
    {"QuadFace", 355},
    {"SaveLines", 357},
    {"ExportCombo", 360},
    {"KerkytheaDirectionalFallOff KerkytheaPointFallOff KerkytheaSpotFallOff", 364},
    {"KerkytheaDirectionalHotSpot KerkytheaPointHotSpot KerkytheaSpotHotSpot", 373},
    {"LessPivotPoint", 417},
    {"LightscapeBlockName", 442},
    {"LightscapeCenterBlock", 443},
    {"LightscapeFileType", 444},
    {"LightscapeLayerDefault", 445},
    {"LightscapeLength", 446},
    {"LightscapeLighting", 447},
    {"LightscapeTime", 448},
    {"KerkytheaSpotReplace", 450},
    {"AdjustCenterPoint", 500},
    {"uvPanel quadsPanel vnPanel vcolorsPanel textPanel", 502},
    {"DcpX", 504},
    {"DcpY", 505},
    {"DcpZ", 506},
    {"WriteOneLayerPerFile", 507},
    {"HoldCenterPoint", 508},
    {"VertexNormals", 515},
    {"OsfX", 517},
    {"OsfY", 518},
    {"OsfZ", 519},
    {"Avatar", 520},
    {"WriteAnim", 521},
    {"SetEdit", 525},
    {"UseOriginalImagineParent", 526},
    {"WriteScaleFactorFile", 528},
    {"TdmfDisplayGroup", 563},
    {"VrmlElevationGrid", 589},
    {"RwxCenterDEM", 616},
    {"RwxCenterPrototype", 617},
    {"RwxOutputHierarchy", 618},
    {"RwxOutputManyClumps", 619},
    {"RwxOutputOneClump", 620},
    {"RwxProtoName", 622},
    {"RwxOutputPrototype", 623},
    {"RwxUsePrototypes", 624},
    {"RwxVertexLabel", 625},
    {"KerkytheaSpotHotFraction KerkytheaUseHotFraction", 732},
    {"UV", 759},
    {"FileTypeDisplay", 948},
    {"SaveAsBoundingBox", 949},
    {"WriteMaterialFile", 950},
    {"ForAW", 951},
    {"TdmfTypeMesh TdmfTypeTriangle TdmfTypeTriMesh TdmfTypeQuad", 952},
    {"MayaLinear", 954},
    {"MayaAngular", 955},
    {"MayaTime", 956},
    {"NoIndent", 957},
    {"DropZerosOut", 958},
    {"RwxNoLayerName", 959},
    {"RwxNoTexBegin", 960},
    {"RwxGroupClump1", 961},
    {"HierarchyOutput", 965},
    {"MtxAuthorName XsiAuthorName", 966},
    {"AvLocationPelvis", 968},
    {"AvLocationFeet", 969},
    {"VrmlInfo VrmlWorldInfo VrmlNavigationInfo VrmlViewpointFront VrmlViewpointRight VrmlViewpointBack "
     "VrmlViewpointLeft VrmlViewpointTop VrmlViewpointBottom",
     973},
    {"XsiLights", 1154},
    {"TexturePath", 1157},
    {"WhiteBase", 1158},
    {"SavePointCloud VColorDivide", 1162},
    {"XglNoReturn CableModNoReturn", 1204},
    {"TdmfPixel16 TdmfPixel24 TdmfPixel32", 1212},
    {"TdmfBackfacingStyle", 1249},
    {"X3dWorldInfo X3dNavigationInfo X3dViewpointFront X3dViewpointRight X3dViewpointBack X3dViewpointLeft "
     "X3dViewpointTop X3dViewpointBottom",
     1250},
    {"X3dElevationGrid", 1252},
    {"RwxMemo", 1262},
    {"RwxCommentsFlag", 1264},
    {"ResetOsfCheck", 1265},
    {"RwxGlobalAttributes", 1271},
    {"RwxTitleComment", 1272},
    {"RwxNoModelBegin", 1273},
    {"NoRwxSpecialChar", 1282},
    {"RwxPrelight", 1283},
    {"VertexColors", 1300},
    {"VertexRgb", 1301},
    {"PovCamera", 1303},
    {"OneObject", 1306},
    {"ObjGroupName", 1307},
    {"PartialPath", 1325},
    {"IvInfo IvCameraFront IvCameraRight IvCameraBack IvCameraLeft IvCameraTop IvCameraBottom", 1330},
    {"CopyTextures_Overwrite0 CopyTextures_Overwrite1 CopyTextures_Overwrite2", 1338},
    {"CopyTextures_FormatCombo", 1339},
    {"ForWorldsPlayer", 1340},
    {"RwxNameAfterClumpEnd", 1341},
    {"RwxTextureExtension", 1475},
    {"RwxCollision", 1476},
    {"XYZ_Ascii XYZ_Binary", 1477},
    {"XYZ_Intel XYZ_Motorola", 1478},
    {"XYZ_Float XYZ_Double", 1479},
    {"XYZ_RemoveDuplicates", 1481},
    {"RwxTagZero", 1515},
    {"XYZ_Prefix", 1517},
    {"TdmfTableOfContents", 1519},
    {"WriteOneBlockPerFile", 1522},
    {"CableModUnits", 1542},
    {"KerkytheaUsePngAlphaMasks", 1613},
    {"TextAsText", 1617},
    {"KerkytheaDirectionalShadow KerkytheaPointShadow KerkytheaSpotShadow", 1626},
    {"KerkytheaDirectionalSoftShadow KerkytheaPointSoftShadow KerkytheaSpotSoftShadow", 1627},
    {"KerkytheaDirectionalGlobalPhotons KerkytheaPointGlobalPhotons KerkytheaSpotGlobalPhotons", 1628},
    {"KerkytheaDirectionalCausticPhotons KerkytheaPointCausticPhotons KerkytheaSpotCausticPhotons", 1629},
    {"KerkytheaDirectionalNegative KerkytheaPointNegative KerkytheaSpotNegative", 1630},
    {"KerkytheaDirectionalRadius KerkytheaPointRadius KerkytheaSpotRadius", 1631},
    {"LxoCameraSunlight", 1660},
    {"LxoWithJoints", 1662},
    {"ColladaUpAxisX ColladaUpAxisY ColladaUpAxisZ", 1689},
    {"CopyTextures", 1690},
    {"MayaVersion", 1702},
    {"AlwaysWriteColladaTransparency", 1705},
    {"X_FramePrefixUse X_FramePrefixName", 1708},
    {"X_MaterialPrefixUse X_MaterialPrefixName", 1709},
    {"SharpEdges", 1712},
    {"EmbedTextures EmbedCount", 1713},
    {"XamlPage XamlViewport3D", 1761},
    {"XYZ_PlusRGB XYZ_RgbAsInteger", 1762},
};
// Counts rows, not control names; one row may hold nine names. It is computed from the array
// itself, so it follows when rows are added, and std::size would refuse to compile if kHelp were
// ever turned into a pointer.
const int kHelpCount = int(std::size(kHelp));

// Buttons carry two numbers each, because Button_Topic chooses between them by mode. The twelve
// help buttons pair a common 730 with a number of their own; the other buttons pair their topic
// with 0. The three XYZ_Axis buttons share topic 1480. None of these names appears in kHelp, so a
// button's topic has to be looked up here.
const THelpButton kHelpButtons[] = {
    {"Help", 730, 697},          {"OsfHelp", 730, 715},       {"CableModHelp", 730, 1541},
    {"DxfHelp", 730, 696},       {"LsHelp", 730, 710},        {"IvHelp", 730, 1327},
    {"RwxHelp", 730, 719},       {"XsiHelp", 730, 1151},      {"MtxHelp", 730, 736},
    {"VrmlHelp", 730, 728},      {"X3dHelp", 730, 1251},      {"XglHelp", 730, 1203},
    {"SelectLayers", 351, 0},    {"ClearImport", 356, 0},     {"ClearText", 359, 0},
    {"ClearModel", 353, 0},      {"Write", 362, 0},           {"Clear", 349, 0},
    {"Cancel", 680, 0},          {"MinMaxCalc", 514, 0},      {"DcpCalc", 501, 0},
    {"DcpCenterXYZ0", 771, 0},   {"DcpCenterXYZNoChange", 451, 0}, {"DcpReset", 522, 0},
    {"CopyXtoYandZ", 503, 0},    {"ResetOSF", 523, 0},        {"UseUnits", 527, 0},
    {"OSFSetTo", 524, 0},        {"Update", 361, 0},          {"XYZ_Axis_CRHS", 1480, 0},
    {"XYZ_Axis_LHS", 1480, 0},   {"XYZ_Axis_RHS", 1480, 0},
};

// Returns one of the row's two topics, chosen by helpMode. There are two kinds of result without a
// topic number to tell apart: 0 comes from a row that was found, while -1 means that the name has
// no row. Cancel, for instance, gives 680 in one mode and 0 in the other. The name must not be
// null, since strcmp reads it at once.
int Button_Topic(const char* name, bool helpMode) {
  // The comparison covers the whole name and is case-sensitive, so Clear does not pick up
  // ClearText or ClearModel, whatever the order of the rows.
  for (const THelpButton& b : kHelpButtons)
    if (std::strcmp(b.name, name) == 0) return helpMode ? b.helpModeTopic : b.topic;
  // Also the answer for controls that are listed in kHelp only, such as DoubleSided.
  return -1;
}

// Has the same four texts in the same order as the choices of CopyTextures_FormatCombo, so an
// index means the same format in both: index 2 is JPG. Change the two lists together, or a
// position in the combo will name another format here.
const char* const kCopyTextureFormats[4] = {"Same Format", "BMP", "JPG", "PNG"};

}  // namespace exportdlg
