// The LightWave scene ("LWSC", version 3) written beside a clip-map object
// saved as LWO: it loads the object, gives it a clip map of its mask
// picture, adds a light and a camera framed on the rectangle. The text is
// fixed but for the paths, the file names and five numbers of the size.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "formats/lightwave/rwlw.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "model/mystring.h"
#include "textures/textures_part.h"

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
  v.lastWriteResult = v.Io().MyFileWrite(stream, v.lineBuffer, int64_t(std::strlen(v.lineBuffer)));
  return v.lastWriteResult;
}

int64_t TRwlw::Write_LWS_Line(uint64_t stream, const char* text) {
  TVexaBase& v = *vexa_;
  my_strcpy(v.lineBuffer, sizeof v.lineBuffer, text ? text : "");
  return Write_LWS_Buffer(stream);
}

int64_t TRwlw::Write_LWS_BlankLine(uint64_t stream) { return Write_LWS_Line(stream, ""); }

namespace {
// The scene's lines, each at its indent; a failed write or a counted error
// ends the text.
class TClipMapSceneText {
 public:
  TClipMapSceneText(TRwlw& lw, TVexaBase& v, uint64_t stream, char (*numbers)[40])
      : lw_(lw), v_(v), stream_(stream), numbers_(numbers) {}
  void Line(int indent, const std::string& text, bool lightWavePath = false) {
    if (stopped_) return;
    std::string s(size_t(indent), ' ');
    s += text;
    my_strcpy(v_.lineBuffer, sizeof v_.lineBuffer, s.c_str());
    if (lightWavePath) my_check_slash_outFilePath(v_.lineBuffer, sizeof v_.lineBuffer);
    if (lw_.Write_LWS_Buffer(stream_) < 0 || v_.errorCount) stopped_ = true;
  }
  void Blank() { Line(0, ""); }
  void Lines(std::initializer_list<const char*> texts) {
    for (const char* text : texts) Line(0, text);
  }
  // A motion's channels, each one key of the value keyOf(channel).
  template <class KeyOf>
  void Channels(int count, KeyOf keyOf) {
    Line(0, "NumChannels " + std::to_string(count));
    for (int c = 0; c < count; ++c) {
      Line(0, "Channel " + std::to_string(c));
      Line(0, "{ Envelope");
      Line(2, "1");
      Line(2, std::string("Key ") + keyOf(c) + " 0 0 0 0 0 0 0 0");
      Line(2, "Behaviors 1 1");
      Line(0, "}");
    }
  }
  // A number in the writer's pattern, in one of two buffers.
  const char* Number(int slot, double value) {
    v_.Io().FormatOutFloat(numbers_[slot], sizeof numbers_[slot], v_.vertOutFormatStr, value);
    return numbers_[slot];
  }

 private:
  TRwlw& lw_;
  TVexaBase& v_;
  uint64_t stream_;
  char (*numbers_)[40];
  bool stopped_ = false;
};

// The scene's frames and the object it loads.
void Write_ClipMap_Scene_Object(TClipMapSceneText& t, const char* objectPath) {
  t.Line(0, "LWSC");
  t.Line(0, "3");
  t.Blank();
  t.Lines({"RenderRangeType 0", "FirstFrame 1", "LastFrame 60", "FrameStep 1", "RenderRangeArbitrary 1-60",
           "PreviewFirstFrame 0", "PreviewLastFrame 60", "PreviewFrameStep 1", "CurrentFrame 0",
           "FramesPerSecond 30"});
  t.Blank();
  t.Line(0, std::string("LoadObjectLayer 1 ") + objectPath, true);
  t.Line(0, "ShowObject 7 -1 0.376471 0.878431 0.941176");
  t.Line(0, "ObjectMotion");
  t.Channels(9, [](int c) { return c < 6 ? "0" : "1"; });
  t.Blank();
}

// The object's clip map: its mask picture projected along Z over the
// rectangle.
void Write_ClipMap_Scene_Texture(TClipMapSceneText& t, const tag_LAYERDATA& ld, double width, double height) {
  t.Line(0, "ClipMaps");
  t.Line(0, "{ TextureBlock");
  t.Line(2, "{ Texture");
  t.Line(4, "{ ImageMap");
  t.Line(6, "\"(-128)\"");
  t.Line(6, "Channel 1954051186");
  t.Line(6, "{ Opacity");
  t.Line(8, "0");
  t.Line(8, "1");
  t.Line(8, "0");
  t.Line(6, "}");
  t.Line(6, "Enable 1");
  t.Line(6, "Negative 0");
  t.Line(4, "}");
  t.Line(4, "{ TextureMap");
  t.Line(6, "{ Center");
  t.Line(8, std::string("0 ") + t.Number(0, height * 0.5) + " 0");
  t.Line(8, "0");
  t.Line(6, "}");
  t.Line(6, "{ Size");
  t.Line(8, std::string(t.Number(0, width)) + " " + t.Number(1, height) + " 1");
  t.Line(8, "0");
  t.Line(6, "}");
  t.Line(6, "{ Rotation");
  t.Line(8, "0 0 0");
  t.Line(8, "0");
  t.Line(6, "}");
  t.Line(6, "{ Falloff");
  t.Line(8, "0");
  t.Line(8, "0 0 0");
  t.Line(8, "0");
  t.Line(6, "}");
  t.Line(6, "RefObject \"(none)\"");
  t.Line(6, "Coordinates 0");
  t.Line(4, "}");
  t.Line(4, "Projection 0");
  t.Line(4, "Axis 2");
  t.Line(4, "{ Image");
  t.Line(6, "{ Clip");
  t.Line(8, "{ Still");
  t.Line(10, "\"" + Quotable(ld.maskDir, ld.maskName, ld.maskExt) + "\"", true);
  t.Line(8, "}");
  t.Line(8, "Flags 80");
  t.Line(6, "}");
  t.Line(4, "}");
  t.Line(4, "WrapOptions 1 1");
  t.Line(4, "{ WidthWrap");
  t.Line(6, "1");
  t.Line(6, "0");
  t.Line(4, "}");
  t.Line(4, "{ HeightWrap");
  t.Line(6, "1");
  t.Line(6, "0");
  t.Line(4, "}");
  t.Line(4, "AntiAliasing 1 1");
  t.Line(4, "PixelBlending 1");
  t.Line(2, "}");
  t.Line(0, "}");
  t.Line(0, "ShadowOptions 7");
  t.Blank();
}

// The ambient light and one light above the front left.
void Write_ClipMap_Scene_Light(TClipMapSceneText& t) {
  t.Line(0, "AmbientColor 1 1 1");
  t.Line(0, "AmbientIntensity 0.05");
  t.Blank();
  t.Line(0, "AddLight");
  t.Line(0, "LightName Light");
  t.Line(0, "ShowLight 1 -1 0.941176 0.376471 0.941176");
  t.Line(0, "LightMotion");
  t.Channels(9, [](int c) {
    const char* keys[9] = {"-2", "2", "-2", "0.78539813", "0.61086524", "0", "1", "1", "1"};
    return keys[c];
  });
  t.Blank();
  t.Lines({"LightColor 1 1 1", "LightIntensity 1", "AffectCaustics 1", "LightType 0", "ShadowType 1",
           "ShadowColor 0 0 0"});
  t.Blank();
}

// The camera, backed off far enough to frame the rectangle.
void Write_ClipMap_Scene_Camera(TClipMapSceneText& t, double width, double height) {
  t.Line(0, "AddCamera");
  t.Line(0, "CameraName Camera");
  t.Line(0, "ShowCamera 1 -1 0.125490 0.878431 0.125490");
  t.Line(0, "CameraMotion");
  const std::string up = t.Number(0, height * 0.5);
  const std::string back = t.Number(1, height > width ? height * -2.56 : width * -1.92);
  t.Channels(6, [&](int c) { return c == 1 ? up.c_str() : c == 2 ? back.c_str() : "0"; });
  t.Blank();
  t.Lines({"ZoomFactor 3.2", "ResolutionMultiplier 1.0", "FrameSize 640 480", "PixelAspect 1",
           "MaskPosition 0 0 640 480", "MotionBlur 0", "FieldRendering 0"});
  t.Blank();
  t.Lines({"ApertureHeight 0.015", "Antialiasing 0", "AntiAliasingLevel -1", "ReconstructionFilter 0",
           "AdaptiveSampling 0"});
  t.Blank();
}

// Backdrop, rendering, the layout's view and the editors' data, with the
// texture and mask pictures as the image editor's clips.
void Write_ClipMap_Scene_Settings(TClipMapSceneText& t, const tag_LAYERDATA& ld) {
  t.Lines({"SolidBackdrop 1", "BackdropColor 0 0 0", "ZenithColor 0 0.1569 0.3137", "SkyColor 0.4706 0.7059 0.9412",
           "GroundColor 0.1961 0.1569 0.1176", "NadirColor 0.3922 0.3137 0.2353", "FogType 0", "DitherIntensity 1",
           "AnimatedDither 0"});
  t.Blank();
  t.Lines({"RenderMode 2", "RayTraceEffects 0", "DepthBufferAA 0", "RayRecursionLimit 16", "RayTraceOptimization 1",
           "DataOverlayLabel", "SaveRGB 0", "SaveAlpha 0"});
  t.Blank();
  t.Lines({"ViewConfiguration 0", "DefineView 0", "ViewType 7", "ViewAimpoint 0 0 0", "ViewRotation -17.2 18 0",
           "ViewZoomFactor 4"});
  t.Blank();
  t.Lines({"GridNumber 80", "GridSize 1", "CameraViewBG 0", "ShowMotionPath 1", "ShowFogRadius 0", "ShowFogEffect 0",
           "ShowSafeAreas 0", "ShowFieldChart 0", "OverlayColor_fv 0 0 0"});
  t.Blank();
  t.Lines({"CurrentObject 0", "CurrentLight 0", "CurrentCamera 0", "GraphEditorData", "{ GraphEd_Favorites", "}",
           "{ GE_Expression_Lib"});
  t.Line(2, "1");
  t.Line(0, "}");
  t.Line(0, "ImageEditorData");
  t.Line(0, "NumberOfClips 2");
  auto clip = [&](int index, const std::string& name) {
    t.Line(0, "Clip " + std::to_string(index));
    t.Line(0, "{ ClipObject");
    t.Line(2, "\"" + name + "\"");
    t.Line(2, "128");
    t.Line(2, "0");
    t.Line(0, "}");
  };
  clip(0, Quotable(ld.textureName, ld.textureExt));
  clip(1, Quotable(ld.maskName, ld.maskExt));
}
}  // namespace

void TRwlw::Write_ClipMap_LWS_File(char* path, tag_DXF_DATA* chunk) {
  TVexaBase& v = *vexa_;
  if (!path || !chunk) return;
  v.errorCount = 0;
  v.lastWriteResult = 0;
  v.lineEnd = "\r\n";
  TExportScope out(v);
  if (!out.Open(path)) return;
  const uint64_t stream = out.Handle();
  out.Set(v.set.out.vertOutPrecision, 6);
  out.Set(v.set.out.dropZerosOut, 0);
  out.Keep(v.vertOutFormatStr);
  v.Io().Set_vertOutFormatStr();
  // The path now names the object the scene loads.
  const size_t pathLength = std::strlen(path);
  if (pathLength) path[pathLength - 1] = 'o';

  const tag_LAYERDATA empty{};
  const tag_LAYERDATA& ld = chunk->layer ? chunk->layer->origLD : empty;
  const double height = v.Textures().clipMapHeight, width = v.Textures().clipMapWidth;
  TClipMapSceneText text(*this, v, stream, numberText_);
  Write_ClipMap_Scene_Object(text, path);
  Write_ClipMap_Scene_Texture(text, ld, width, height);
  Write_ClipMap_Scene_Light(text);
  Write_ClipMap_Scene_Camera(text, width, height);
  Write_ClipMap_Scene_Settings(text, ld);
}
