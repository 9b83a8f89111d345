// The format vocabulary: labels of the input and output types, option word
// lists, and the default open and save patterns of every file kind.
#include <cstring>

#include "app/vexabase.h"
#include "io/formattables.h"
#include "io/iotypes.h"
#include "model/mystring.h"

namespace {
const char* const kInputLabels[kInputTypes] = {
    "DXF", "_DXF To DXF", "Imagine/Turbo Silver 3.0", "LightWave", "VideoScape", "Sculpt 3D/4D (Amiga)",
    "3D Studio", "trueSpace", "Wavefront", "StereoLithography", "Scenery Animator", "VistaPro", "Binary To DEM",
    "USGS 1-degree (ASCII)", "USGS GTOPO30 / SRTM30", "IFF to 3D", "IFF to DEM", "BMP to 3D", "BMP to DEM", "VRML",
    "XYZ", "RealiMation", "Lightscape", "RenderWare", "ASCII To DEM", "3D Metafile", "Viewpoint Scene", "Maya RTG",
    "Maya MA", "_DXF Point Cloud", "USGS SDTS", "XYZ (No Mesh)", "DirectX", "Softimage", "XGL, ZGL", "MicroDEM",
    "USGS SRTM-1 / SRTM-3", "CDED", "X3D", "MaxNC Probe", "ShopBot Probe", "Open Inventor", "ArcInfo ASCII Grid",
    "Bitmap to 3D", "Bitmap to DEM", "NASTRAN", "Collada", "Tecplot ASCII", "Satellite Tool Kit", "CableMod",
    "Kerkythea", "MODO", "Google Earth KMZ", "Ordnance Survey DTM", "LAS (LiDAR)", "XAML", "GeoGratis Canada"};

const char* const kOutputLabels[kOutputTypes] = {
    "DXF", "Imagine 1 (original)", "Imagine 2 (huge objects)", "Turbo Silver 3.0", "LightWave 1 (original)",
    "LightWave 2 (huge objects)", "VideoScape (ASCII)", "Sculpt 3D/4D (Amiga)", "3D Studio (Binary)",
    "3D Studio (ASCII)", "trueSpace (Binary)", "trueSpace (ASCII)", "Wavefront", "StereoLithography (ASCII)",
    "StereoLithography (Binary)", "Scenery Animator", "VistaPro", "DEM To Binary", "BMP", "VRML 1.0",
    "VRML 2.0 (97)", "POV-Ray 3.5", "RealiMation V4.1", "Lightscape", "RenderWare", "DEM To ASCII",
    "3D Metafile (ASCII)", "3D Metafile (Binary)", "Viewpoint Scene", "Maya RTG", "Maya MA", "DirectX (ASCII)",
    "DirectX (Binary)", "Softimage", "XGL", "X3D", "ZGL", "Open Inventor", "ArcInfo ASCII Grid", "Thumbnail", "XYZ",
    "Collada", "Satellite Tool Kit", "CableMod", "Kerkythea", "MODO", "Google Earth KMZ", "LAS (LiDAR)", "XAML"};

// Option word lists, each ended by null, in their order behind the type labels.
const char* const kWordLists[] = {
    "um", "mm", "cm", "m", "mil", "inch", nullptr,
    "None", "Inverse", "Inverse Square", nullptr,
    "Millimeters", "Centimeters", "Meters", "Kilometers", "Inches", "Feet", "Miles", nullptr,
    "International", "American", nullptr,
    "Seconds", "Minutes", "Hours", nullptr,
    "millimeter", "centimeter", "meter", "kilometer", "inch", "foot", "yard", "mile", nullptr,
    "degree", "radian", nullptr,
    "hour", "min", "sec", "millisec", "game (15 fps)", "film (24 fps)", "pal (25 fps)", "ntsc (30 fps)",
    "show (48 fps)", "palf (50 fps)", "ntscf (60 fps)", nullptr};
static_assert(kOutputTypes + 1 + kInputTypes + 1 + sizeof kWordLists / sizeof kWordLists[0] == kTypeLabelCount);

struct KindPatterns {
  const char* name;  // row name of the file-extensions dialog; null for kind 39
  const char* open;
  const char* save;
};
const KindPatterns kKinds[kFileKinds] = {
    {"DXF", "*.dxf", "*.dxf"},
    {"Imagine", "*.iob", "*.iob"},
    {"LightWave", "*.lwo", "*.lwo"},
    {"VideoScape", "*.geo", "*.geo"},
    {"Sculpt 3D/4D", "*.scene", "*.scene"},
    {"3D Studio", "*.3ds;*.asc;*.prj", "*.3ds"},
    {"trueSpace", "*.cob;*.coa;*.scn", "*.cob"},
    {"Wavefront", "*.obj", "*.obj"},
    {"StereoLithography", "*.stl", "*.stl"},
    {"Scenery Animator", "*.land", "*.land"},
    {"VistaPro", "*.dem", "*.dem"},
    {"Binary DEM", "*.bil;*.bin;*.dem;*.flt;*.hgt", "*.bin"},
    {"USGS 1-degree (ASCII)", "*.dem", "*.dem"},
    {"IFF", "*.iff", "*.iff"},
    {"BMP", "*.bmp", "*.bmp"},
    {"VRML", "*.wrl", "*.wrl"},
    {"POV-Ray", "*.pov", "*.pov"},
    {"XYZ", "*.xyz", "*.xyz"},
    {"RealiMation", "*.rbs", "*.rbs"},
    {"Lightscape", "*.lp;*.blk", "*.lp"},
    {"RenderWare", "*.rwx", "*.rwx"},
    {"ASCII DEM", "*.txt", "*.txt"},
    {"3D Metafile", "*.3dm;*.3dmf", "*.3dmf"},
    {"Viewpoint", "*.mtx", "*.mtx"},
    {"Maya RTG", "*.rtg", "*.rtg"},
    {"Maya MA", "*.ma", "*.ma"},
    {"USGS SDTS", "*.ddf", "*.ddf"},
    {"DirectX", "*.x", "*.x"},
    {"Softimage", "*.xsi", "*.xsi"},
    {"XGL", "*.xgl;*.zgl", "*.xgl"},
    {"MicroDEM", "*.dem", "*.dem"},
    {"USGS GTOPO30/SRTM30", "*.dem", "*.dem"},
    {"USGS SRTM-1/SRTM-3", "*.hgt", "*.hgt"},
    {"CDED", "*.dem", "*.dem"},
    {"X3D", "*.x3d", "*.x3d"},
    {"MaxNC Probe", "*.txt", "*.txt"},
    {"ShopBot Probe", "*.sbp", "*.sbp"},
    {"Open Inventor", "*.iv", "*.iv"},
    {"ArcInfo ASCII Grid", "*.asc", "*.asc"},
    {nullptr, "*.bmp", ""},
    {"NASTRAN", "*.bdf", "*.bdf"},
    {"Collada", "*.dae", "*.dae"},
    {"Tecplot", "*.dat;*.plt", "*.dat"},
    {"Satellite Tool Kit", "*.mdl", "*.mdl"},
    {"CableMod", "*.xml", "*.xml"},
    {"Kerkythea", "*.xml", "*.xml"},
    {"MODO", "*.lxo;*.lxl", "*.lxo"},
    {"Goggle Earth", "*.kmz", "*.kmz"},
    {"Ordnance Survey DTM", "*.ntf", "*.ntf"},
    {"LAS (LiDAR)", "*.las", "*.las"},
    {"XAML", "*.xaml", "*.xaml"},
    {"GeoGratis Canada", "*.csv", "*.csv"},
};
}  // namespace

const char* File_Kind_Dialog_Name(int kind) { return kind >= 0 && kind < kFileKinds ? kKinds[kind].name : nullptr; }

void TVexaBase::Init_FileExtensions() {
  std::memset(defaultOpenPatterns, 0, sizeof defaultOpenPatterns);
  std::memset(defaultSavePatterns, 0, sizeof defaultSavePatterns);
  std::memset(defaultAttributePatterns, 0, sizeof defaultAttributePatterns);
  for (int k = 0; k < kFileKinds; ++k) {
    my_strcpy(defaultOpenPatterns[k], sizeof defaultOpenPatterns[k], kKinds[k].open);
    my_strcpy(defaultSavePatterns[k], sizeof defaultSavePatterns[k], kKinds[k].save);
  }
  my_strcpy(defaultAttributePatterns[0], sizeof defaultAttributePatterns[0], "*.iob");
  my_strcpy(defaultAttributePatterns[1], sizeof defaultAttributePatterns[1], "*.lwo");
  std::memcpy(openPatterns, defaultOpenPatterns, sizeof openPatterns);
  std::memcpy(savePatterns, defaultSavePatterns, sizeof savePatterns);
  std::memcpy(attributePatterns, defaultAttributePatterns, sizeof attributePatterns);
}

void TVexaBase::Init_Labels() {
  // The core's construction enables every type and empties the list maps
  // before the labels are made.
  std::memset(inTypeEnabled, 1, sizeof inTypeEnabled);
  std::memset(inTypeShown, 1, sizeof inTypeShown);
  std::memset(outTypeEnabled, 1, sizeof outTypeEnabled);
  std::memset(outTypeShown, 1, sizeof outTypeShown);
  std::memset(inComboTypes, 0, sizeof inComboTypes);
  std::memset(outComboTypes, 0, sizeof outComboTypes);
  std::memset(inRowIndex, 0, sizeof inRowIndex);
  inLabelCount = outLabelCount = 0;

  std::memset(inDisplayLabels, 0, sizeof inDisplayLabels);
  std::memset(outDisplayLabels, 0, sizeof outDisplayLabels);
  std::memset(outTypeFilters, 0, sizeof outTypeFilters);
  int n = 0;
  for (const char* label : kInputLabels) typeLabels[n++] = label;
  typeLabels[n++] = nullptr;
  for (const char* label : kOutputLabels) typeLabels[n++] = label;
  typeLabels[n++] = nullptr;
  for (const char* word : kWordLists) typeLabels[n++] = word;
}
