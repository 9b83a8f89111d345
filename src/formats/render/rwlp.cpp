/*
 * Exports the current model as a renderer text file, either as a full scene with defaults, a
 * camera view and stock tables, or as a single block for insertion elsewhere. Write_LP_File drives
 * the work: it prepares number format, scale, centre and layer names, then emits the tables in a
 * fixed order and hands the geometry to the face writers. Text output goes through one routine
 * that stops after the first failed write, so callers check the result only near the end. Layer
 * filters are shared between tables, which keeps the names in one table matching the references in
 * another. The helpers read state from the shared core and the current model, so they give correct
 * output only after that preparation.
 */
#include "formats/render/rwlp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/output_settings.h"
#include "formats/render/renderer_settings.h"
#include "formats/render/rwlp_corners.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "textures/textures_part.h"

TRwlp* rwlp = nullptr;

TRwlp::TRwlp(TVexaBase* core) : vexa_(core) { lineCopy_[0] = 0; }
TRwlp::~TRwlp() = default;

namespace {
// Indexed by the same length setting as kLengthFactors, so both tables must keep the same order
// and size.
const char* const kLengthLabels[7] = {"Millimeters", "Centimeters", "Meters", "Kilometers", "Inches", "Feet", "Miles"};
// Metres per unit. With a previous scale of 1, a coordinate of 2500 under the first entry is
// written as 2.5.
const double kLengthFactors[7] = {0.001, 0.01, 1, 1000, 0.0254, 0.3048, 1609.344};
const char* const kTimeLabels[3] = {"Seconds", "Minutes", "Hours"};

// Renderer defaults after the units: comment lines start a group, and each
// key carries its own run of tabs before the value.
const char* const kDefaults[] = {
    "", "# display", "displayAmbientOn:\tFalse", "displayAmbientStrength:\t100", "displayBrightness:\t50",
    "displayContrast:\t50", "displaySpeed:\t\t1", "displayBackgroundColor:\t0.000 0.000 0.000", "", "# geometry",
    "geometryLengthTolerance:\t0.0005", "", "# receiver", "receiverMinElementSize:\t\t\t0.187",
    "receiverMaxElementSize:\t\t\t0.935", "receiverSubdivisionContrastThreshold:\t0.65",
    "receiverBoundedSubdivision:\t\tFalse", "receiverCumulativeSubdivision:\t\tFalse", "", "# primary source",
    "sourceMinElementSize:\t\t0.187", "sourceSubdivisionThreshold:\t1.31527", "sourceAccuracy:\t\t\t0.5", "",
    "# secondary source", "spatchMinElementSize:\t\t0.374", "spatchSubdivisionThreshold:\t2.32494",
    "spatchSeparationFactor:\t\t5", "spatchUseTextures:\t\tTrue", "", "# visibility", "visibilityMode:\t\t\t0",
    "visibilityRayOffset:\t\t0.001", "visibilityGridSize:\t\t2", "visibilityUseTextures:\t\tTrue", "", "# fog",
    "fogFunction:\t0", "fogDensity:\t0", "fogColor:\t1.000 1.000 1.000", "", "# analysis grid",
    "analysisGridOn:\t\tFalse", "analysisGridPrecision:\t6", "analysisGridOrigin:\t0 0 0",
    "analysisGridSpacing:\t1 1 1", "", "# preparation", "preparationMinArea:\t0.01", "", "# path lists",
    "lidPathList:\t", "texturePathList:\t", "", "# auto LOD", "autoLODDynamicDegradeQuality:\t\t100",
    "autoLODAllRedrawsAtInteractiveRates:\tFalse", "autoLODRedrawOnMouseButtonUp:\t\tTrue", "",
    "# limit interactive display texture size", "textureLimitDispSize:\tFalse", "textureLimitDispWidth:\t128",
    "textureLimitDispHeight:\t128", "", "#EOF"};
// Fixed text written only for a full scene; none of it depends on the model.
const char* const kNaturalLight[] = {"",
                                     "Lightscape Natural Light Version 1, Release 3",
                                     "",
                                     "Natural light is: Off",
                                     "In/Out: In",
                                     "North: 0",
                                     "Latitude: 41.00000000256408",
                                     "Longitude: 73.99999750577815",
                                     "Day: 172",
                                     "Daylight Savings Time: Yes",
                                     "Local Time: 10",
                                     "Time Zone: 1.308996915817261",
                                     "Sky Cover: 0",
                                     "Sun Color: 1 0.949999988079071 0.8999999761581421",
                                     "Sky Color: 0.949999988079071 0.949999988079071 1",
                                     "Overwrite Solar Position: No",
                                     "Overwrite Solar Illuminance: No",
                                     "Sun Flags: 0x100",
                                     "Sky Flags: 0x0",
                                     "Sky Shadows Accuracy: 0.4"};
// The name in the first entry is what layerRecord refers to for layer 0 and for layers set to use
// the default, so the two spellings must stay identical.
const char* const kDefaultAttribute[] = {"\tAttr: .Default Attr",
                                         "\t\tFlags: 0x1",
                                         "\t\tDiffuse: 0.699999988079071 0.699999988079071 0.699999988079071",
                                         "\t\tGlow: 0 0 0 0",
                                         "\t\tK_dr: -1",
                                         "\t\tK_sr: 0",
                                         "\t\tK_dt: -1",
                                         "\t\tK_st: 0",
                                         "\t\tRefraction Index: 1",
                                         "\t\tBumpHeight: -0.75 BumpWidth: 40 BumpClamp: 1",
                                         "\t\tNoiseMag: 0.4000000059604645 NoiseFreq: 1 NoiseLayers: 1",
                                         "\t\tTexture: _NIL",
                                         "\t\tTexture Scale: 1",
                                         "\t\tTemplate Name: _NIL"};
const char* const kSources[] = {"\tSource: .AreaDefault",
                                "\t\tType: Area",
                                "\t\tFlags: 0x2",
                                "\t\tFilter: 1 1 1",
                                "\t\tColor: 1 1 1",
                                "\t\tlid(diffuse) { flux = 0.9999999874854737; }",
                                "\tSource: .LinearDefault",
                                "\t\tType: Linear",
                                "\t\tFlags: 0x2",
                                "\t\tFilter: 1 1 1",
                                "\t\tColor: 1 1 1",
                                "\t\tlid(isotropic) { flux = 0.9999999874854737; }",
                                "\tSource: .PointDefault",
                                "\t\tType: Point",
                                "\t\tFlags: 0x2",
                                "\t\tFilter: 1 1 1",
                                "\t\tColor: 1 1 1",
                                "\t\tlid(isotropic) { flux = 0.9999999874854737; }"};
// Takes the array by reference so that its length is deduced. Lines can be added to a table
// without updating a count, and passing a plain pointer does not compile.
template <size_t N>
constexpr int Count(const char* const (&)[N]) {
  return int(N);
}

// The glow of a material: its strongest emissive channel.
float Glow(const tag_LAYERDATA& ld) { return std::max({ld.emissiveRGB[0], ld.emissiveRGB[1], ld.emissiveRGB[2]}); }
// Used for both the attribute and the layer table, so a layer that names its own attribute finds
// one written. Layer 0 is left out because the scene branch writes its record by hand. It tests
// outName, so the output names must be assigned first.
bool Written_Layer(const tag_DXF_LAYER* l) { return l->display && my_stricmp(l->outName, "0") != 0; }
}  // namespace

// Each property adds its own bit. Refraction 1.5, transparency 0.3, no glow and a texture give 0x8
// | 0x40 = 0x48, while a plain opaque material with refraction 1 gives 0x1.
int TRwlp::Attribute_Flags(float refraction, float transparency, float glow, bool textured) {
  return (refraction <= 1 ? 0x1 : 0) | (transparency > 0 ? 0x8 : 0) | (glow > 0 ? 0x10 : 0) | (textured ? 0x40 : 0);
}

double TRwlp::Refraction_Index(double index, int mapped) {
  return mapped ? (index - 1) * 1.5 / 2.5 + 1 : std::min(index, 2.5);
}

// A negative lastWriteResult acts as a latch: once a write fails, later calls do nothing and the
// failure stays visible to the caller. The result is tested again before the line ending, so a
// failed text is not followed by a stray line break.
void TRwlp::Text(uint64_t stream, const char* text) {
  TVexaBase& v = *vexa_;
  if (v.lastWriteResult >= 0) v.lastWriteResult = v.Io().MyFileWrite(stream, text, int64_t(std::strlen(text)));
  if (v.lastWriteResult >= 0) v.lastWriteResult = v.Io().MyFileWrite(stream, "\r\n", 2);
}

void TRwlp::Lines(uint64_t stream, const char* const* lines, int count) {
  for (int i = 0; i < count; ++i) Text(stream, lines[i]);
}

// Returns a pointer into a buffer owned by this object, valid until the same slot is used again.
// Values that appear in one formatted line need different slots, because the arguments are all
// evaluated before the text is built.
const char* TRwlp::Num(int slot, double value) {
  vexa_->Io().FormatOutFloat(number_[slot], 40, vexa_->vertOutFormatStr, value);
  return number_[slot];
}

// Decides both which pictures enter the texture table and which materials refer to one. With an
// active terrain grid only the grid's proxy layer can qualify, whatever its hasTexels says;
// otherwise the layer must have texels. A hidden layer or an empty texture name is refused in
// either case.
bool TRwlp::Texture_Qualifies(const tag_DXF_LAYER* layer) const {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!layer->display || !layer->origLD.textureName[0]) return false;
  if (m->demActive) return m->currentGrid && layer == m->currentGrid->proxyLayer;
  return layer->hasTexels != 0;
}

void TRwlp::Write_Defaults(uint64_t stream) {
  TVexaBase& v = *vexa_;
  char line[200];
  Text(stream, "");
  Text(stream, "#Lightscape LVS Defaults (Version 10)");
  Text(stream, "");
  Text(stream, "# units");
  // The clamp keeps a stored setting outside the lists from indexing past the labels: 9 selects
  // the last length label and -1 the first.
  const int length = std::clamp(v.set.renderer.lightscapeLengthUnits, 0, 6), time = std::clamp(v.set.renderer.lightscapeTimeUnits, 0, 2);
  my_sprintf(line, sizeof line, "unitsLength:\t%s", kLengthLabels[length]);
  Text(stream, line);
  my_sprintf(line, sizeof line, "unitsLight:\t%s", v.set.renderer.lightscapeLightingUnits ? "AS" : "SI");
  Text(stream, line);
  my_sprintf(line, sizeof line, "unitsTime:\t%s", kTimeLabels[time]);
  Text(stream, line);
  Lines(stream, kDefaults, Count(kDefaults));
}

// Derives a perspective camera from the model's bounds. It must run after Write_LP_File has
// applied the length factor to outputScale, otherwise the view is sized in other units than
// intended.
void TRwlp::Write_View(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  double lo[3], hi[3], mid[3], extent[3];
  for (int k = 0; k < 3; ++k) {
    lo[k] = (m->modelMin[k] - m->drawingCentre[k]) * v.outputScale[k];
    hi[k] = (m->modelMax[k] - m->drawingCentre[k]) * v.outputScale[k];
    mid[k] = 0.5 * (lo[k] + hi[k]);
    // The absolute value keeps the extents non-negative even if an output scale is negative. The
    // window line below depends on this, since it writes its minus signs as literal text.
    extent[k] = std::fabs(hi[k] - lo[k]);
  }
  double sorted[3] = {extent[0], extent[1], extent[2]};
  // Sorted largest first, so the weights below follow the size of an extent and not its axis.
  std::sort(sorted, sorted + 3, [](double a, double b) { return a > b; });
  const double deg = std::numbers::pi / 180.0, aspect = 2.020618556701031, zoom = std::tan((90 - 0.5 * 60) * deg);
  // With a 60 degree angle zoom is tan 60, about 1.732. Extents of 10, 8 and 3 give 4.5 + 2.4 +
  // 0.75 = 7.65, and so a size of about 13.25.
  const double size = zoom * (0.45 * sorted[0] + 0.3 * sorted[1] + 0.25 * sorted[2]);
  double W = std::max(extent[0], extent[1]);
  // Height counts as the width it would need at this aspect. Extents 10, 8, 3 keep W at 10, since
  // 3 becomes only 6.06; extents 4, 4, 3 raise W to 6.06.
  if (extent[2] * aspect > W) W = extent[2] * aspect;
  // For W = 10, d is 6 / tan 30, about 10.39. Half of W is then added, giving a distance of about
  // 15.39.
  const double d = 0.6 * W / std::tan(0.5 * 60 * deg), distance = d + 0.5 * W;
  // The window is measured at the near clip distance of 0.4 d, so the two must change together.
  // For W = 10 the half width is 2.4 and the half height about 1.19.
  const double halfWidth = 0.4 * d * std::tan(30 * deg), halfHeight = halfWidth / aspect;
  std::string line;
  auto out = [&](const std::string& text) { Text(stream, text.c_str()); };
  Text(stream, "");
  Text(stream, "Lightscape View (V1)");
  Text(stream, "projection: perspective");
  out(std::string("distance: ") + Num(0, distance));
  Text(stream, "pan offset: 0, 0, 0");
  out(std::string("aspect zoom size: ") + Num(0, aspect) + " " + Num(1, zoom) + " " + Num(2, size));
  out(std::string("center: ") + Num(0, mid[0]) + ", " + Num(1, mid[1]) + ", " + Num(2, mid[2]));
  Text(stream, "a i t: 0, 90, 0");
  out(std::string("window: -") + Num(0, halfWidth) + " " + Num(1, halfWidth) + " -" + Num(2, halfHeight) + " " +
      Num(3, halfHeight));
  // Near and far planes; for W = 10 they are about 4.16 and 26.63.
  out(std::string("clip: ") + Num(0, 0.4 * d) + " " + Num(1, 1.6 * d + W));
  Text(stream, "");
  out(std::string("MinExtents: ") + Num(0, lo[0]) + " " + Num(1, lo[1]) + " " + Num(2, lo[2]));
  out(std::string("MaxExtents: ") + Num(0, hi[0]) + " " + Num(1, hi[1]) + " " + Num(2, hi[2]));
}

// Writes one material record for a layer. The path is needed only to form the texture's output
// name, and the record's name is the layer's outName, which the layer table repeats.
void TRwlp::Write_Attribute(uint64_t stream, tag_DXF_LAYER* layer, const char* path) {
  TVexaBase& v = *vexa_;
  const tag_LAYERDATA& ld = layer->origLD;
  const bool textured = Texture_Qualifies(layer);
  const float glow = Glow(ld);
  char line[600];
  my_sprintf(line, sizeof line, "\tAttr: %s", layer->outName);
  Text(stream, line);
  my_sprintf(line, sizeof line, "\t\tFlags: 0x%x", Attribute_Flags(ld.refraction, ld.transparency1, glow, textured));
  Text(stream, line);
  my_sprintf(line, sizeof line, "\t\tDiffuse: %s %s %s", Num(0, ld.diffuseRGB[0]), Num(1, ld.diffuseRGB[1]),
             Num(2, ld.diffuseRGB[2]));
  Text(stream, line);
  // The glow colour is taken from the diffuse channels; the emissive channels contribute only the
  // strength in the fourth value.
  if (glow > 0)
    my_sprintf(line, sizeof line, "\t\tGlow: %s %s %s %s", Num(0, ld.diffuseRGB[0]), Num(1, ld.diffuseRGB[1]),
               Num(2, ld.diffuseRGB[2]), Num(3, glow));
  else
    my_strcpy(line, sizeof line, "\t\tGlow: 0 0 0 0");
  Text(stream, line);
  Text(stream, "\t\tK_dr: -1");
  my_sprintf(line, sizeof line, "\t\tK_sr: %s", Num(0, ld.specular1));
  Text(stream, line);
  Text(stream, "\t\tK_dt: -1");
  my_sprintf(line, sizeof line, "\t\tK_st: %s", Num(0, ld.transparency1));
  Text(stream, line);
  // lsRatioIR selects the mapped form of the index; zero selects the capped one.
  my_sprintf(line, sizeof line, "\t\tRefraction Index: %s", Num(0, Refraction_Index(ld.refraction, ld.lsRatioIR)));
  Text(stream, line);
  Text(stream, "\t\tBumpHeight: -0.75 BumpWidth: 40 BumpClamp: 1");
  Text(stream, "\t\tNoiseMag: 0.4000000059604645 NoiseFreq: 1 NoiseLayers: 1");
  if (textured) {
    char texture[260];
    // Same call and arguments as for the texture table, so the material's reference matches the
    // table entry. Change both together.
    v.Textures().Get_Texture_Mask_Output_Filename(path, ld.textureDir, ld.textureName, ld.textureExt, texture, int(sizeof texture),
                                       0);
    my_sprintf(line, sizeof line, "\t\tTexture: %s", texture);
    Text(stream, line);
  } else {
    Text(stream, "\t\tTexture: _NIL");
  }
  Text(stream, "\t\tTexture Scale: 1");
  Text(stream, "\t\tTemplate Name: _NIL");
}

// Without a path or a first record it returns before touching any state, so an earlier error count
// remains. Otherwise the outcome is left in errorCount and lastWriteResult.
void TRwlp::Write_LP_File(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!path || !*path || !first) return;
  // Clears the latch that Text obeys; a negative value left from an earlier export would suppress
  // all output here.
  v.lastWriteResult = 0;
  v.errorCount = 0;
  const bool block = v.set.renderer.lightscapeOutputAsBlock != 0;
  // File name without folder or extension, used as the block's name: "out/lamp.lp" gives "lamp".
  const std::string base = std::filesystem::path(path).stem().string();
  TExportScope out(v);
  out.Set(v.exportFileKind, int(kKindLightscape));
  // The format, scale and centre are handed to the scope before the code below overwrites them, so
  // these calls have to stay ahead of those changes.
  out.Keep(v.vertOutFormatStr);
  out.Keep(v.outputScale);
  out.Keep(m->drawingCentre);
  // A failed open counts as one error and leaves before the format, scale, centre or layer names
  // are changed.
  if (!out.Open(path)) {
    ++v.errorCount;
    return;
  }
  const uint64_t stream = out.Handle();
  v.Display_OutMsg1("Writing Lightscape File");
  v.lineEnd = "\r\n";
  // Num formats with this string, so it has to be set before the first number is written.
  my_strcpy(v.vertOutFormatStr, sizeof v.vertOutFormatStr, "0.###############;;0");
  v.Textures().Set_uvOutFormatStr();
  if (v.set.out.uvOut) v.Textures().Set_TexelFlag_All_Layers();
  v.Storage().Get_Layer_Totals(first);
  // Assigns the outName values that the layer filter, the materials and the layer records all
  // read, so it precedes every table.
  v.Layers().Set_All_OutName_Layer({.maxLength = 79, .caseMode = kOutNameUpper, .capitalFirst = true});
  if (m->demActive) v.TerrainFormats().Ask_DEM_Write_Step();
  const int length = v.set.renderer.lightscapeLengthUnits;
  // A setting outside the table leaves the scale as it was.
  const double factor = length >= 0 && length < 7 ? kLengthFactors[length] : 1;
  // Multiplies into the existing scale instead of replacing it: a scale of 2 with centimetres
  // becomes 0.02.
  for (double& s : v.outputScale) s *= factor;
  // Moves the centre to the middle of the bounds on each axis; bounds of -2 and 10 give 4. A full
  // scene keeps the centre it came with.
  if (block && v.set.renderer.lightscapeCenterBlock)
    for (int k = 0; k < 3; ++k) m->drawingCentre[k] = 0.5 * (m->modelMin[k] + m->modelMax[k]);

  char line[600];
  if (!block) {
    Text(stream, "");
    Text(stream, "Lightscape Prep (V5)");
  }
  Text(stream, "");
  my_sprintf(line, sizeof line, "%s%s", block ? "Block Table: " : "Model File: ", path);
  Text(stream, line);
  if (!block) {
    // The writer's words mark the file as this program's own when read back.
    Text(stream, ("# File produced by " + std::string(v.producerName.c_str())).c_str());
    Write_Defaults(stream);
    Write_View(stream);
    Lines(stream, kNaturalLight, Count(kNaturalLight));
  }

  // Textures: one entry per distinct picture a written layer uses.
  Text(stream, "");
  Text(stream, "Lightscape Texture Table (V3)");
  Text(stream, "");
  Text(stream, "Texture Table:");
  // When texture coordinates are off the table is still written, with its heading and end but no
  // entries.
  if (v.set.out.uvOut) {
    std::vector<std::string> textures;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
      if (!Texture_Qualifies(l)) continue;
      // Named as the materials name them.
      char texture[260];
      v.Textures().Get_Texture_Mask_Output_Filename(path, l->origLD.textureDir, l->origLD.textureName, l->origLD.textureExt,
                                         texture, int(sizeof texture), 0);
      const std::string name = texture;
      bool seen = false;
      // Names are compared without regard to case, so "Wood.tga" and "WOOD.TGA" share one entry
      // and the first spelling found is kept.
      for (const std::string& t : textures) seen = seen || my_stricmp(t.c_str(), name.c_str()) == 0;
      if (seen) continue;
      textures.push_back(name);
      my_sprintf(line, sizeof line, "\tTexture: %s", name.c_str());
      Text(stream, line);
      Text(stream, "\t\tFlags: 0x0");
      Text(stream, "\t\tFilters: 0 0");
    }
  }
  Text(stream, "");
  Text(stream, "Table End");

  Text(stream, "");
  Text(stream, "Lightscape Attribute Table (V7)");
  Text(stream, "");
  if (block) {
    Text(stream, "Attribute Table: Temp Attr Table");
  } else {
    Text(stream, "Attribute Table: Local Attr DB");
    Lines(stream, kDefaultAttribute, Count(kDefaultAttribute));
  }
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (Written_Layer(l)) Write_Attribute(stream, l, path);
  Text(stream, "");
  Text(stream, "Table End");

  Text(stream, "");
  Text(stream, "Lightscape Layer Table (V1)");
  Text(stream, "");
  Text(stream, "Layer Table:");
  // Formats into the same line buffer as the surrounding code, so neither argument may point into
  // that buffer.
  auto layerRecord = [&](const char* name, const char* attribute) {
    my_sprintf(line, sizeof line, "\tLayer: %s", name);
    Text(stream, line);
    Text(stream, "\t\tFlags: 0x2300");
    my_sprintf(line, sizeof line, "\t\tAttr: %s", attribute);
    Text(stream, line);
    Text(stream, "\t\tFocus Point: 0 0 0");
  };
  // Stands in for the layer 0 that Written_Layer filters out; a block gets no such record.
  if (!block) layerRecord("0", ".Default Attr");
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (Written_Layer(l)) layerRecord(l->outName, v.set.renderer.lightscapeLayerDefault ? ".Default Attr" : l->outName);
  Text(stream, "");
  Text(stream, "Table End");

  Text(stream, "");
  Text(stream, "Lightscape Source Table (V5)");
  Text(stream, "");
  Text(stream, block ? "Source Table: Temp Lamp Table" : "Source Table: Local Source DB");
  Text(stream, "Light Units: SI");
  if (!block) Lines(stream, kSources, Count(kSources));
  Text(stream, "");
  Text(stream, "Table End");

  Text(stream, "");
  Text(stream, "Lightscape Block Table (V5)");
  Text(stream, "");
  Text(stream, "Block Table:");
  // A block leaves its table open here so that the faces land inside the block record. A scene
  // closes the empty table first, and its faces follow after it.
  if (block) {
    my_sprintf(line, sizeof line, "\tBlock: %s", base.c_str());
    Text(stream, line);
    Text(stream, "\t\tFlags: 0x0");
    Text(stream, "\t\tBase Point: 0 0 0");
    Text(stream, "\t\tFocus Point: 0 0 0");
  } else {
    Text(stream, "");
    Text(stream, "Table End");
    Text(stream, "");
  }
  // Skips the geometry, the longest part, once a write has failed.
  if (v.lastWriteResult >= 0) {
    if (m->demActive) v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
    else
      v.Io().WriteAllFaces(stream, first, 0);
  }
  // Closes the table left open above; this must come after the faces.
  if (block) {
    Text(stream, "");
    Text(stream, "Table End");
    Text(stream, "");
  }
  Text(stream, "");
  // Taken before closing, so it records whether everything up to this point was written.
  const bool complete = v.lastWriteResult >= 0 && v.errorCount == 0;
  out.Close();
  // Turns a failed write into a counted error, but only if nothing was counted already, so one
  // failure is not reported twice.
  if (v.lastWriteResult < 0 && v.errorCount == 0) ++v.errorCount;
  // The model takes the new name only after a complete export. errorCount is tested again so that
  // an error counted since the first test also keeps the old name.
  if (complete && v.errorCount == 0) my_strcpy(m->saveName, sizeof m->saveName, path);
  v.Display_OutMsg1(".");
}
