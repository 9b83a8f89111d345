#include "formats/render/rwkerkythea.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/vexabase.h"
#include "formats/kit/line_writer.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/xml_text.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/terrain_formats_part.h"
#include "formats/render/renderer_settings.h"
#include "geometry/geometry_part.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "textures/textures_part.h"

TRwkerkythea* rwkerkythea = nullptr;

namespace {
const char* const kModellerScale[][3] = {{"Import Scale", "Real", "0.01"}};
const char* const kObjModeller[][3] = {{"Import Scale", "Real", "1"}, {"Group by Material", "Boolean", "1"}};
const char* const kImageSupport[][3] = {{"Tone Mapping", "String", "External"}, {"Jpeg Quality", "String", "Higher"}};
const char* const kRayTracer[][3] = {
    {"Rasterization", "String", "Auto"},
    {"Antialiasing", "String", "None"},
    {"Antialiasing Filter", "String", "Mitchell-Netravali"},
    {"Antialiasing Threshold", "Real", "0.3"},
    {"Texture Filtering", "Boolean", "0"},
    {"Ambient Lighting", "Boolean", "1"},
    {"Direct Lighting", "Boolean", "1"},
    {"Sky Lighting", "Boolean", "1"},
    {"Brightness Threshold", "Real", "0.002"},
    {"Max Ray Tracing Depth", "Integer", "5"},
    {"Max Scatter Bounces", "Integer", "5"},
    {"Max Dirac Bounces", "Integer", "5"},
    {"Irradiance Precomputation", "Integer", "-1"},
    {"Irradiance Scale", "RGB", "1 1 1"},
    {"Linear Lightflow", "Boolean", "1"},
    {"Max Iterations", "Integer", "5"},
    {"Super Sampling", "String", "None"},
    {"Image Filename", "String", "temp.jpg"},
    {"./Sampling Criteria/Diffuse Samples", "Integer", "64"},
    {"./Sampling Criteria/Specular Samples", "Integer", "8"},
    {"./Sampling Criteria/Dispersion Samples", "Boolean", "1"},
    {"./Sampling Criteria/Trace Diffusers", "Boolean", "0"},
    {"./Sampling Criteria/Trace Translucencies", "Boolean", "0"},
    {"./Sampling Criteria/Trace Fuzzy Reflections", "Boolean", "1"},
    {"./Sampling Criteria/Trace Fuzzy Refractions", "Boolean", "1"},
    {"./Sampling Criteria/Trace Reflections", "Boolean", "1"},
    {"./Sampling Criteria/Trace Refractions", "Boolean", "1"},
    {"./Sampling Criteria/Random Generator", "String", "Pure"},
};
const char* const kDirectLight[][3] = {
    {"Enabled", "Boolean", "1"},
    {"PseudoCaustics", "Boolean", "0"},
    {"PseudoTranslucencies", "Boolean", "0"},
    {"Area Light Evaluation", "Boolean", "1"},
    {"Optimized Area Lights", "Boolean", "1"},
    {"Accurate Soft Shadows", "Boolean", "0"},
    {"Antialiasing", "String", "Low"},
    {"./Evaluation/Diffuse", "Boolean", "1"},
    {"./Evaluation/Specular", "Boolean", "1"},
    {"./Evaluation/Translucent", "Boolean", "1"},
    {"./Evaluation/Transmitted", "Boolean", "1"},
};
const char* const kEnvironment[][3] = {{"Max Objects per Cell", "Integer", "20"},
                                       {"Instancing Switch", "Integer", "1000000"},
                                       {"Caching Switch", "Integer", "6000000"}};
const char* const kToneMapping[][3] = {
    {"Enabled", "Boolean", "1"},        {"Method", "String", "Simple"},       {"Exposure", "Real", "1"},
    {"Gamma", "Real", "1"},             {"Dark Multiplier", "Real", "1"},     {"Bright Multiplier", "Real", "1"},
    {"Reverse Correction", "Boolean", "1"}, {"Reverse Gamma", "Real", "2.2"},
};
const char* const kGlobalSettings[][3] = {
    {"Ambient Light", "RGB", "0 0 0"},
    {"Background Color", "RGB", "0 0 0"},
    {"Compute Volume Transfer", "Boolean", "0"},
    {"Transfer Recursion Depth", "Integer", "1"},
    {"Background Type", "String", "Spherical Sky"},
    {"Sky Intensity", "Real", "1"},
    {"Sky Frame", "Transform", "1 0 0 0 0 1 0 0 0 0 1 0 "},
    {"Sun Direction", "String", "0 0 1"},
    {"Sky Turbidity", "Real", "2"},
    {"Sky Luminance Gamma", "Real", "1.2"},
    {"Sky Chromaticity Gamma", "Real", "1.8"},
    {"Linear Lightflow", "Boolean", "1"},
    {"Index of Refraction", "Real", "1"},
    {"Scatter Density", "Real", "0.1"},
    {"./Location/Latitude", "Real", "0"},
    {"./Location/Longitude", "Real", "0"},
    {"./Location/Timezone", "Integer", "0"},
    {"./Location/Date", "String", "0/0/2007"},
    {"./Location/Time", "String", "12:0:0"},
    // The work area keeps no background pictures.
    {"./Background Image/Filename", "String", "[No Bitmap]"},
    {"./Background Image/Projection", "String", "UV"},
    {"./Background Image/Offset X", "Real", "0"},
    {"./Background Image/Offset Y", "Real", "0"},
    {"./Background Image/Scale X", "Real", "1"},
    {"./Background Image/Scale Y", "Real", "1"},
    {"./Background Image/Rotation", "Real", "0"},
    {"./Background Image/Smooth", "Boolean", "1"},
    {"./Background Image/Inverted", "Boolean", "0"},
    {"./Background Image/Alpha Channel", "Boolean", "0"},
};
// The lens follows each camera's field of view: the focal length is written
// apart, on this film.
constexpr double kFilmHeightMm = 25;
const char* const kCameraHead[][3] = {{"Film Height (mm)", "Real", "25"}, {"Resolution", "String", "1024x600"}};
const char* const kCameraTail[][3] = {
    {"Focus Distance", "Real", "8.09373"}, {"f-number", "String", "Pinhole"}, {"Lens Samples", "Integer", "3"},
    {"Blades", "Integer", "6"},            {"Diaphragm", "String", "Circular"}, {"Projection", "String", "Planar"},
};
template <size_t N>
constexpr int Count(const char* const (&)[N][3]) {
  return int(N);
}

const char* Attenuation(int a) { return a == 0 ? "None" : a == 1 ? "Inverse" : "Inverse Square"; }
}  // namespace

TRwkerkythea::TRwkerkythea(TVexaBase* core) : vexa_(core) { TGeometryPart::Matrix_Init(directionMatrix_); }

bool TRwkerkythea::Check() const { return vexa_->lastWriteResult >= 0 && vexa_->errorCount == 0; }

int64_t TRwkerkythea::Write_Buffer(uint64_t stream, int depth, int lineEnd) {
  TVexaBase& v = *vexa_;
  if (lineEnd) {
    for (int i = 0; i < depth && i < 200 && !v.set.out.noIndent; ++i) v.lastWriteResult = v.Io().MyFileWrite(stream, "  ", 2);
    my_strcat(v.lineBuffer, sizeof v.lineBuffer, v.lineEnd ? v.lineEnd : "\r\n");
  }
  v.lastWriteResult = v.Io().MyFileWrite(stream, v.lineBuffer, int64_t(std::strlen(v.lineBuffer)));
  return v.lastWriteResult;
}

void TRwkerkythea::Param(uint64_t stream, int depth, const char* name, const char* type, const char* value) {
  Line(stream, depth, "<Parameter Name=\"%s\" Type=\"%s\" Value=\"%s\"/>", name, type, value);
}

void TRwkerkythea::Block(uint64_t stream, int depth, const char* opening, const char* const (*rows)[3], int count) {
  Line(stream, depth, "%s", opening);
  for (int i = 0; i < count; ++i) Param(stream, depth + 1, rows[i][0], rows[i][1], rows[i][2]);
  Line(stream, depth, "</Object>");
}

void TRwkerkythea::Color(uint64_t stream, int depth, const float* rgb) {
  TVexaBase& v = *vexa_;
  for (int k = 0; k < 3; ++k) v.Io().FormatOutFloat(numText_[2 + k], 40, v.attrOutFormatStr, rgb[k]);
  Line(stream, depth, "<Parameter Name=\"Color\" Type=\"RGB\" Value=\"%s %s %s\"/>", numText_[2], numText_[3],
       numText_[4]);
}

void TRwkerkythea::Frame(uint64_t stream, int depth, const double m[4][4], const double* at) {
  TVexaBase& v = *vexa_;
  char n[12][40];
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) v.Io().FormatOutFloat(n[r * 4 + c], 40, v.vertOutFormatStr, m[r][c]);
    v.Io().FormatOutFloat(n[r * 4 + 3], 40, v.vertOutFormatStr, at[r]);
  }
  Line(stream, depth, "<Parameter Name=\"Frame\" Type=\"Transform\" Value=\"%s %s %s %s %s %s %s %s %s %s %s %s\"/>",
       n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], n[9], n[10], n[11]);
}

// A zero direction has no rotation; rounding must not take acos past 1.
void TRwkerkythea::Get_Direction_Matrix(double x, double y, double z) {
  const double L = std::sqrt(x * x + y * y + z * z), H = std::sqrt(x * x + z * z);
  if (L < 1e-12) {
    TGeometryPart::Matrix_Init(directionMatrix_);
    return;
  }
  double yaw = 0;
  if (H > 0.001) {
    yaw = -std::acos(std::clamp(z / H, -1.0, 1.0)) * 180.0 / M_PI;
    if (x < 0) yaw = -yaw;
  }
  double pitch = std::acos(std::clamp(H / L, -1.0, 1.0)) * 180.0 / M_PI;
  if (y < 0) pitch = -pitch;
  double ry[4][4], rx[4][4];
  TGeometryPart::Init_Set_Matrix_Rotate_Y(ry, yaw, kRotateTransposed);
  TGeometryPart::Init_Set_Matrix_Rotate_X(rx, pitch, kRotateTransposed);
  TGeometryPart::Matrix_Multiply(directionMatrix_, ry, rx);
}

// ---- kernel ---------------------------------------------------------------------------------

void TRwkerkythea::Do_Kernel(uint64_t stream) {
  struct Object {
    const char* opening;
    const char* const (*rows)[3];
    int count;
  };
  const Object kObjects[] = {
      {"<Object Identifier=\"./Modellers/XML Modeller\" Label=\"XML Modeller\" Name=\"XML Modeller\" Type=\"Modeller\">",
       nullptr, 0},
      {"<Object Identifier=\"./Modellers/3DS Modeller\" Label=\"3DS Modeller\" Name=\"3DS Modeller\" Type=\"Modeller\">",
       kModellerScale, Count(kModellerScale)},
      {"<Object Identifier=\"./Modellers/OBJ Modeller\" Label=\"OBJ Modeller\" Name=\"OBJ Modeller\" Type=\"Modeller\">",
       kObjModeller, Count(kObjModeller)},
      {"<Object Identifier=\"./Modellers/Silo Modeller\" Label=\"Silo Modeller\" Name=\"Silo Modeller\" "
       "Type=\"Modeller\">",
       nullptr, 0},
      {"<Object Identifier=\"./Image Handlers/Free Image Support\" Label=\"Free Image Support\" "
       "Name=\"Free Image Support\" Type=\"Image Handler\">",
       kImageSupport, Count(kImageSupport)},
      {"<Object Identifier=\"./Ray Tracers/Standard Ray Tracer\" Label=\"Standard Ray Tracer\" "
       "Name=\"Standard Ray Tracer\" Type=\"Ray Tracer\">",
       kRayTracer, Count(kRayTracer)},
      {"<Object Identifier=\"./Direct Light Estimators/Refraction Enhanced\" Label=\"Refraction Enhanced\" "
       "Name=\"Refraction Enhanced\" Type=\"Direct Light Estimator\">",
       kDirectLight, Count(kDirectLight)},
      {"<Object Identifier=\"./Environments/Octree Environment\" Label=\"Octree Environment\" "
       "Name=\"Octree Environment\" Type=\"Environment\">",
       kEnvironment, Count(kEnvironment)},
      {"<Object Identifier=\"./Filters/Simple Tone Mapping\" Label=\"Simple Tone Mapping\" Name=\"\" Type=\"Filter\">",
       kToneMapping, Count(kToneMapping)},
  };
  for (const Object& o : kObjects) {
    if (!Check()) return;
    Block(stream, 1, o.opening, o.rows, o.count);
  }
}

// ---- cameras and lights ---------------------------------------------------------------------

void TRwkerkythea::Do_Cameras(uint64_t stream, int d) {
  TVexaBase& v = *vexa_;
  for (tag_SCENE_CAMERA* c = v.currentModel->sceneCameras; c; c = c->next) {
    const std::string name = Xml_Escape(c->name);
    Line(stream, d, "<Object Identifier=\"./Cameras/%s\" Label=\"Pinhole Camera\" Name=\"%s\" Type=\"Camera\">",
         name.c_str(), name.c_str());
    // A VRML field of view spans the picture's smaller side, the film's
    // height here; a camera without one keeps a lens as long as the film.
    const double fov = c->fieldOfView;
    const double focal = fov > 1e-6 && fov < M_PI - 1e-6 ? kFilmHeightMm / 2 / std::tan(fov / 2) : kFilmHeightMm;
    v.Io().FormatOutFloat(numText_[1], 40, v.vertOutFormatStr, focal);
    Param(stream, d + 1, "Focal Length (mm)", "Real", numText_[1]);
    for (const auto& row : kCameraHead) Param(stream, d + 1, row[0], row[1], row[2]);
    // The rows are the camera's axes in the world: a camera looking along -z
    // with y up is first turned to look along +y with z up, then by its own
    // orientation.
    double axis[3] = {c->orientation[0], c->orientation[1], c->orientation[2]};
    const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    double r[4][4];
    TGeometryPart::Matrix_Init(r);
    if (length > 1e-12) {
      for (double& a : axis) a /= length;
      const double t = c->orientation[3], cs = std::cos(t), sn = std::sin(t), k = 1 - cs;
      const double x = axis[0], y = axis[1], z = axis[2];
      const double m[3][3] = {{cs + x * x * k, x * y * k - z * sn, x * z * k + y * sn},
                              {y * x * k + z * sn, cs + y * y * k, y * z * k - x * sn},
                              {z * x * k - y * sn, z * y * k + x * sn, cs + z * z * k}};
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = m[j][i];
    }
    double x90[4][4];
    TGeometryPart::Init_Set_Matrix_Rotate_X(x90, 90, kRotateTransposed);
    TGeometryPart::Matrix_Multiply(directionMatrix_, x90, r);
    tag_FVECTOR p{}, s{};
    p.x = c->position[0], p.y = c->position[1], p.z = c->position[2];
    v.Io().Scale_FVector_By_OutFactor(&s, &p);
    const double at[3] = {s.x, s.y, s.z};
    Frame(stream, d + 1, directionMatrix_, at);
    for (const auto& row : kCameraTail) Param(stream, d + 1, row[0], row[1], row[2]);
    Line(stream, d, "</Object>");
  }
}

void TRwkerkythea::Do_Lights(uint64_t stream, int d) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  int suns = 0, others = 0;
  const bool asSun = v.set.renderer.kerkytheaDirectionalAs == 1, dirAsSpot = v.set.renderer.kerkytheaDirectionalAs == 2;
  for (tag_SCENE_LIGHT* light = m->sceneLights; light; light = light->next) {
    const int kind = light->kind;
    if (kind < 0 || kind > 2) continue;
    // The options of the light's kind: point, directional, spot.
    const double multiplier[3] = {v.set.renderer.kerkytheaPointMultiplier, v.set.renderer.kerkytheaDirectionalMultiplier, v.set.renderer.kerkytheaSpotMultiplier};
    const int attenuation[3] = {v.set.renderer.kerkytheaPointAttenuation, v.set.renderer.kerkytheaDirectionalAttenuation, v.set.renderer.kerkytheaSpotAttenuation};
    const double radius[3] = {v.set.renderer.kerkytheaPointRadius, v.set.renderer.kerkytheaDirectionalRadius, v.set.renderer.kerkytheaSpotRadius};
    const int flags[3][5] = {
        {v.set.renderer.kerkytheaPointShadow, v.set.renderer.kerkytheaPointSoftShadow, v.set.renderer.kerkytheaPointNegative, v.set.renderer.kerkytheaPointGlobalPhotons,
         v.set.renderer.kerkytheaPointCausticPhotons},
        {v.set.renderer.kerkytheaDirectionalShadow, v.set.renderer.kerkytheaDirectionalSoftShadow, v.set.renderer.kerkytheaDirectionalNegative,
         v.set.renderer.kerkytheaDirectionalGlobalPhotons, v.set.renderer.kerkytheaDirectionalCausticPhotons},
        {v.set.renderer.kerkytheaSpotShadow, v.set.renderer.kerkytheaSpotSoftShadow, v.set.renderer.kerkytheaSpotNegative, v.set.renderer.kerkytheaSpotGlobalPhotons,
         v.set.renderer.kerkytheaSpotCausticPhotons}};
    const bool sun = kind == 1 && asSun;
    char name[40];
    if (sun) ++suns;
    if (sun && suns == 1)
      my_strcpy(name, sizeof name, "Sun");
    else if (sun)
      my_sprintf(name, sizeof name, "Sun #%d", suns - 1);
    else
      my_sprintf(name, sizeof name, "Light #%d", others++);
    Line(stream, d, "<Object Identifier=\"./Lights/%s\" Label=\"Default Light\" Name=\"%s\" Type=\"Light\">", name,
         name);
    double fallOff = 2.0 * light->cutOffAngle, hotSpot = 2.0 * light->beamWidth;
    if (v.set.renderer.kerkytheaUseHotFraction) hotSpot = fallOff * v.set.renderer.kerkytheaSpotHotFraction;
    double dir[3] = {light->direction[0], light->direction[1], light->direction[2]};
    double at[3] = {light->position[0], light->position[1], light->position[2]};
    bool spot = kind == 2, scaled = true;
    if (kind == 2 && v.set.renderer.kerkytheaSpotReplace) hotSpot = v.set.renderer.kerkytheaSpotHotSpot, fallOff = v.set.renderer.kerkytheaSpotFallOff;
    if (kind == 0 && v.set.renderer.kerkytheaPointAsSpot) {
      spot = true;
      hotSpot = v.set.renderer.kerkytheaPointHotSpot;
      fallOff = v.set.renderer.kerkytheaPointFallOff;
      dir[0] = dir[1] = 0;
      dir[2] = v.set.renderer.kerkytheaPointUpVector ? 1 : -1;
    }
    if (kind == 1) {
      double extent = 0, centre[3] = {0, 0, 0};
      for (int k = 0; k < 3; ++k) {
        extent = std::max(extent, m->modelMax[k] - m->modelMin[k]);
        if (!asSun) centre[k] = (m->modelMin[k] + m->modelMax[k]) / 2;
      }
      Get_Direction_Matrix(-dir[0], -dir[1], -dir[2]);
      for (int k = 0; k < 3; ++k) at[k] = centre[k] + 2 * extent * directionMatrix_[k][2];
      scaled = !asSun;
      if (dirAsSpot) spot = true, hotSpot = v.set.renderer.kerkytheaDirectionalHotSpot, fallOff = v.set.renderer.kerkytheaDirectionalFallOff;
    }
    const char* emittance = spot ? "Spot Light" : "Omni Light";
    Line(stream, d + 1, "<Object Identifier=\"%s\" Label=\"%s\" Name=\"\" Type=\"Emittance\">", emittance, emittance);
    Line(stream, d + 2, "<Object Identifier=\"./Radiance/Constant Texture\" Label=\"Constant Texture\" Name=\"\" Type=\"Texture\">");
    Color(stream, d + 3, light->color);
    Line(stream, d + 2, "</Object>");
    Line(stream, d + 2, "<Parameter Name=\"Attenuation\" Type=\"String\" Value=\"%s\"/>", Attenuation(attenuation[kind]));
    if (spot) {
      v.Io().FormatOutFloat(numText_[1], 40, v.attrOutFormatStr, fallOff);
      Line(stream, d + 2, "<Parameter Name=\"Fall Off\" Type=\"Real\" Value=\"%s\"/>", numText_[1]);
      v.Io().FormatOutFloat(numText_[1], 40, v.attrOutFormatStr, hotSpot);
      Line(stream, d + 2, "<Parameter Name=\"Hot Spot\" Type=\"Real\" Value=\"%s\"/>", numText_[1]);
    }
    Line(stream, d + 1, "</Object>");
    Line(stream, d + 1, "<Parameter Name=\"Enabled\" Type=\"Boolean\" Value=\"%d\"/>", light->on ? 1 : 0);
    static const char* const kFlagNames[5] = {"Shadow", "Soft Shadow", "Negative Light", "Global Photons",
                                              "Caustic Photons"};
    for (int k = 0; k < 5; ++k)
      Line(stream, d + 1, "<Parameter Name=\"%s\" Type=\"Boolean\" Value=\"%d\"/>", kFlagNames[k], flags[kind][k] ? 1 : 0);
    v.Io().FormatOutFloat(numText_[1], 40, v.attrOutFormatStr, multiplier[kind] * light->intensity);
    Line(stream, d + 1, "<Parameter Name=\"Multiplier\" Type=\"Real\" Value=\"%s\"/>", numText_[1]);
    double rotation[4][4];
    TGeometryPart::Matrix_Init(rotation);
    if (kind == 0 && !spot) {
      if (!v.set.renderer.kerkytheaPointUpVector) rotation[1][1] = rotation[2][2] = -1;
    } else if (!(std::fabs(dir[0]) < 0.001 && std::fabs(dir[1]) < 0.001 &&
                 (std::fabs(dir[2] - 1) < 0.001 || std::fabs(dir[2]) < 0.001))) {
      Get_Direction_Matrix(dir[0], dir[1], dir[2]);
      std::memcpy(rotation, directionMatrix_, sizeof rotation);
    }
    if (scaled) {
      tag_FVECTOR p{}, s{};
      p.x = at[0], p.y = at[1], p.z = at[2];
      v.Io().Scale_FVector_By_OutFactor(&s, &p);
      at[0] = s.x, at[1] = s.y, at[2] = s.z;
    }
    Frame(stream, d + 1, rotation, at);
    Param(stream, d + 1, "Focus Distance", "Real", "3");
    v.Io().FormatOutFloat(numText_[1], 40, v.attrOutFormatStr, radius[kind]);
    Line(stream, d + 1, "<Parameter Name=\"Radius\" Type=\"Real\" Value=\"%s\"/>", numText_[1]);
    Param(stream, d + 1, "Shadow Color", "RGB", "0 0 0");
    Line(stream, d, "</Object>");
  }
}

// ---- the file -------------------------------------------------------------------------------

void TRwkerkythea::Write_Kerkythea_File(const char* path, tag_DXF_DATA* chunks) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!path || !*path || !chunks) return;
  v.lastWriteResult = 0;
  v.errorCount = 0;
  v.Storage().Get_Layer_Totals(chunks);
  meshLayerCount_ = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    bool mesh = false;
    For_Layer_Chunks(v, l, chunks, [&](tag_DXF_DATA* c) { mesh = mesh || Is_Mesh(c); });
    if (l->display && mesh) ++meshLayerCount_;
  }
  if (m->demActive && m->currentGrid && m->currentGrid->proxyLayer) meshLayerCount_ = 1;
  if (meshLayerCount_ == 0) {
    v.Io().Report_Write_Problem("No data for output", "Writing Kerkythea File");
    ++v.errorCount;
    return;
  }
  v.errorCount = 0;
  v.viewAbort = 0;
  TExportScope out(v);
  out.Set(v.exportFileKind, int(kKindKerkythea));
  if (!out.Open(path)) {
    ++v.errorCount;
    return;
  }
  const uint64_t stream = out.Handle();
  v.Display_OutMsg1("Writing Kerkythea File");
  const std::string scene = Xml_Escape(std::filesystem::path(path).stem().string().c_str());
  out.Prepare(kKindKerkythea, chunks);
  if (m->demActive) v.TerrainFormats().Ask_DEM_Write_Step();
  // The corner lists serve only models written with normals or a texture:
  // a large untextured model is not sorted corner by corner for nothing.
  bool cornerLists = v.set.out.vertexNormalsOut != 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l && !cornerLists; l = l->next)
    cornerLists = v.set.out.uvOut && l->hasTexels && l->origLD.textureName[0];
  if (!m->demActive && cornerLists) v.Textures().Alloc_vertNormUVLists(chunks);
  v.Geometry().Mark_LayerCenter(chunks);
  v.Storage().Get_Layer_Totals(chunks);
  v.Layers().Set_All_OutName_Layer({.maxLength = 79, .capitalFirst = true});

  // A comment must not hold "--": the path's dashes are kept apart.
  std::string comment = path;
  for (size_t at = comment.find("--"); at != std::string::npos; at = comment.find("--", at)) comment.insert(at + 1, " ");
  Line(stream, 0, "<!-- \"%s\" -->", comment.c_str());
  Line(stream, 0, "<Root Label=\"Default Kernel\" Name=\"\" Type=\"Kernel\">");
  Do_Kernel(stream);
  if (Check()) {
    Line(stream, 1, "<Object Identifier=\"./Scenes/%s\" Label=\"Default Scene\" Name=\"%s\" Type=\"Scene\">",
         scene.c_str(), scene.c_str());
    Block(stream, 2,
          "<Object Identifier=\"Default Global Settings\" Label=\"Default Global Settings\" Name=\"\" "
          "Type=\"Global Settings\">",
          kGlobalSettings, Count(kGlobalSettings));
  }
  if (Check()) {
    Do_Objects(stream, chunks, 2, path);
    Do_Cameras(stream, 2);
    Do_Lights(stream, 2);
    static const char* const kSceneTail[][3] = {
        {"./Instances/Surface/Active", "String", "Null Surface"},
        {"./Instances/Material/Active", "String", "Null Material"},
        {"./Instances/Model/Active", "String", "Default Model"},
        {"./Models/Active", "String", "Box"},
        {"./Lights/Active", "String", "Default Light"},
        {"./Cameras/Active", "String", "## Current View ##"}};
    for (const auto& row : kSceneTail) Param(stream, 2, row[0], row[1], row[2]);
    Line(stream, 1, "</Object>");
    static const char* const kRootTail[][3] = {
        {"Mip Mapping", "Boolean", "1"},
        {"./Interfaces/Active", "String", "Null Interface"},
        {"./Modellers/Active", "String", "XML Modeller"},
        {"./Image Handlers/Active", "String", "Free Image Support"},
        {"./Ray Tracers/Active", "String", "Standard Ray Tracer"},
        {"./Irradiance Estimators/Active", "String", "Null Irradiance Estimator"},
        {"./Direct Light Estimators/Active", "String", "Refraction Enhanced"},
        {"./Environments/Active", "String", "Octree Environment"},
        {"./Filters/Active", "String", "Simple Tone Mapping"}};
    for (const auto& row : kRootTail) Param(stream, 1, row[0], row[1], row[2]);
    Param(stream, 1, "./Scenes/Active", "String", scene.c_str());
    Param(stream, 1, "./Libraries/Active", "String", "Material Librarian");
    Line(stream, 0, "</Root>");
  }
  out.Close();
  if (v.lastWriteResult < 0 && v.errorCount == 0) ++v.errorCount;
  v.Display_OutMsg1(".");
}
