// The LightWave scene ("LWSC", version 3) written beside a clip-map object
// saved as LWO: it loads the object, gives it a clip map of its mask
// picture, adds a light and a camera framed on the rectangle. The text is
// fixed but for the paths, the file names and five numbers of the size.
#include <cstring>
#include <string>

#include "app/vexabase.h"
#include "formats/lightwave/rwlw.h"
#include "io/filescope.h"
#include "model/mystring.h"

namespace {
// A name between double quotes: a quote or a control character would end
// the line or the text early, so each becomes a blank.
std::string Quotable(const char* a, const char* b = "", const char* c = "") {
  std::string s = std::string(a) + b + c;
  for (char& ch : s)
    if (ch == '"' || static_cast<unsigned char>(ch) < 32) ch = ' ';
  return s;
}
}  // namespace

int64_t TRwlw::Write_LWS_Buffer(uint64_t stream) {
  TVexaBase& v = *vexa_;
  my_strcat(v.lineBuffer, sizeof v.lineBuffer, v.lineEnd ? v.lineEnd : "\r\n");
  v.lastWriteResult = v.MyFileWrite(stream, v.lineBuffer, int64_t(std::strlen(v.lineBuffer)));
  return v.lastWriteResult;
}

int64_t TRwlw::Write_LWS_Line(uint64_t stream, const char* text) {
  TVexaBase& v = *vexa_;
  my_strcpy(v.lineBuffer, sizeof v.lineBuffer, text ? text : "");
  return Write_LWS_Buffer(stream);
}

int64_t TRwlw::Write_LWS_BlankLine(uint64_t stream) { return Write_LWS_Line(stream, ""); }

void TRwlw::Write_ClipMap_LWS_File(char* path, tag_DXF_DATA* chunk) {
  TVexaBase& v = *vexa_;
  if (!path || !chunk) return;
  v.errorCount = 0;
  v.lastWriteResult = 0;
  v.lineEnd = "\r\n";
  TExportScope out(v);
  if (!out.Open(path)) return;
  const uint64_t stream = out.Handle();
  out.Set(v.vertOutPrecision, 6);
  out.Set(v.dropZerosOut, 0);
  out.Keep(v.vertOutFormatStr);
  v.Set_vertOutFormatStr();
  const size_t pathLength = std::strlen(path);
  if (pathLength) path[pathLength - 1] = 'o';

  const tag_LAYERDATA empty{};
  const tag_LAYERDATA& ld = chunk->layer ? chunk->layer->origLD : empty;
  const double height = v.clipMapHeight, width = v.clipMapWidth;
  auto number = [&](int slot, double value) {
    v.FormatOutFloat(numberText_[slot], sizeof numberText_[slot], v.vertOutFormatStr, value);
    return numberText_[slot];
  };
  bool stopped = false;
  // Writes one line at its indent; a failed write or a counted error ends the text.
  auto line = [&](int indent, const std::string& text, bool lightWavePath = false) {
    if (stopped) return;
    std::string s(size_t(indent), ' ');
    s += text;
    my_strcpy(v.lineBuffer, sizeof v.lineBuffer, s.c_str());
    if (lightWavePath) my_check_slash_outFilePath(v.lineBuffer, sizeof v.lineBuffer);
    if (Write_LWS_Buffer(stream) < 0 || v.errorCount) stopped = true;
  };
  auto blank = [&] { line(0, ""); };
  auto channels = [&](int count, auto keyOf) {
    line(0, "NumChannels " + std::to_string(count));
    for (int c = 0; c < count; ++c) {
      line(0, "Channel " + std::to_string(c));
      line(0, "{ Envelope");
      line(2, "1");
      line(2, std::string("Key ") + keyOf(c) + " 0 0 0 0 0 0 0 0");
      line(2, "Behaviors 1 1");
      line(0, "}");
    }
  };

  line(0, "LWSC");
  line(0, "3");
  blank();
  for (const char* text : {"RenderRangeType 0", "FirstFrame 1", "LastFrame 60", "FrameStep 1",
                           "RenderRangeArbitrary 1-60", "PreviewFirstFrame 0", "PreviewLastFrame 60",
                           "PreviewFrameStep 1", "CurrentFrame 0", "FramesPerSecond 30"})
    line(0, text);
  blank();
  line(0, std::string("LoadObjectLayer 1 ") + path, true);
  line(0, "ShowObject 7 -1 0.376471 0.878431 0.941176");
  line(0, "ObjectMotion");
  channels(9, [](int c) { return c < 6 ? "0" : "1"; });
  blank();
  line(0, "ClipMaps");
  line(0, "{ TextureBlock");
  line(2, "{ Texture");
  line(4, "{ ImageMap");
  line(6, "\"(-128)\"");
  line(6, "Channel 1954051186");
  line(6, "{ Opacity");
  line(8, "0");
  line(8, "1");
  line(8, "0");
  line(6, "}");
  line(6, "Enable 1");
  line(6, "Negative 0");
  line(4, "}");
  line(4, "{ TextureMap");
  line(6, "{ Center");
  line(8, std::string("0 ") + number(0, height * 0.5) + " 0");
  line(8, "0");
  line(6, "}");
  line(6, "{ Size");
  line(8, std::string(number(0, width)) + " " + number(1, height) + " 1");
  line(8, "0");
  line(6, "}");
  line(6, "{ Rotation");
  line(8, "0 0 0");
  line(8, "0");
  line(6, "}");
  line(6, "{ Falloff");
  line(8, "0");
  line(8, "0 0 0");
  line(8, "0");
  line(6, "}");
  line(6, "RefObject \"(none)\"");
  line(6, "Coordinates 0");
  line(4, "}");
  line(4, "Projection 0");
  line(4, "Axis 2");
  line(4, "{ Image");
  line(6, "{ Clip");
  line(8, "{ Still");
  line(10, "\"" + Quotable(ld.maskDir, ld.maskName, ld.maskExt) + "\"", true);
  line(8, "}");
  line(8, "Flags 80");
  line(6, "}");
  line(4, "}");
  line(4, "WrapOptions 1 1");
  line(4, "{ WidthWrap");
  line(6, "1");
  line(6, "0");
  line(4, "}");
  line(4, "{ HeightWrap");
  line(6, "1");
  line(6, "0");
  line(4, "}");
  line(4, "AntiAliasing 1 1");
  line(4, "PixelBlending 1");
  line(2, "}");
  line(0, "}");
  line(0, "ShadowOptions 7");
  blank();
  line(0, "AmbientColor 1 1 1");
  line(0, "AmbientIntensity 0.05");
  blank();
  line(0, "AddLight");
  line(0, "LightName Light");
  line(0, "ShowLight 1 -1 0.941176 0.376471 0.941176");
  line(0, "LightMotion");
  channels(9, [](int c) {
    const char* keys[9] = {"-2", "2", "-2", "0.78539813", "0.61086524", "0", "1", "1", "1"};
    return keys[c];
  });
  blank();
  for (const char* text : {"LightColor 1 1 1", "LightIntensity 1", "AffectCaustics 1", "LightType 0", "ShadowType 1",
                           "ShadowColor 0 0 0"})
    line(0, text);
  blank();
  line(0, "AddCamera");
  line(0, "CameraName Camera");
  line(0, "ShowCamera 1 -1 0.125490 0.878431 0.125490");
  line(0, "CameraMotion");
  const std::string up = number(0, height * 0.5);
  const std::string back = number(1, height > width ? height * -2.56 : width * -1.92);
  channels(6, [&](int c) { return c == 1 ? up.c_str() : c == 2 ? back.c_str() : "0"; });
  blank();
  for (const char* text : {"ZoomFactor 3.2", "ResolutionMultiplier 1.0", "FrameSize 640 480", "PixelAspect 1",
                           "MaskPosition 0 0 640 480", "MotionBlur 0", "FieldRendering 0"})
    line(0, text);
  blank();
  for (const char* text :
       {"ApertureHeight 0.015", "Antialiasing 0", "AntiAliasingLevel -1", "ReconstructionFilter 0", "AdaptiveSampling 0"})
    line(0, text);
  blank();
  for (const char* text : {"SolidBackdrop 1", "BackdropColor 0 0 0", "ZenithColor 0 0.1569 0.3137",
                           "SkyColor 0.4706 0.7059 0.9412", "GroundColor 0.1961 0.1569 0.1176",
                           "NadirColor 0.3922 0.3137 0.2353", "FogType 0", "DitherIntensity 1", "AnimatedDither 0"})
    line(0, text);
  blank();
  for (const char* text : {"RenderMode 2", "RayTraceEffects 0", "DepthBufferAA 0", "RayRecursionLimit 16",
                           "RayTraceOptimization 1", "DataOverlayLabel", "SaveRGB 0", "SaveAlpha 0"})
    line(0, text);
  blank();
  for (const char* text : {"ViewConfiguration 0", "DefineView 0", "ViewType 7", "ViewAimpoint 0 0 0",
                           "ViewRotation -17.2 18 0", "ViewZoomFactor 4"})
    line(0, text);
  blank();
  for (const char* text : {"GridNumber 80", "GridSize 1", "CameraViewBG 0", "ShowMotionPath 1", "ShowFogRadius 0",
                           "ShowFogEffect 0", "ShowSafeAreas 0", "ShowFieldChart 0", "OverlayColor_fv 0 0 0"})
    line(0, text);
  blank();
  for (const char* text : {"CurrentObject 0", "CurrentLight 0", "CurrentCamera 0", "GraphEditorData",
                           "{ GraphEd_Favorites", "}", "{ GE_Expression_Lib"})
    line(0, text);
  line(2, "1");
  line(0, "}");
  line(0, "ImageEditorData");
  line(0, "NumberOfClips 2");
  auto clip = [&](int index, const std::string& name) {
    line(0, "Clip " + std::to_string(index));
    line(0, "{ ClipObject");
    line(2, "\"" + name + "\"");
    line(2, "128");
    line(2, "0");
    line(0, "}");
  };
  clip(0, Quotable(ld.textureName, ld.textureExt));
  clip(1, Quotable(ld.maskName, ld.maskExt));
}
