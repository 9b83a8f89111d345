// What the view shows turned into flat outlines: every opaque displayed
// layer is drawn off screen in a colour that spells its number, the picture
// is read back, and the outline tracer turns each colour's region into
// outlines named and coloured after the layer it came from.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/tool_commands_part.h"
#include "app/vexabase.h"
#include "model/storage_part.h"
#include "extrude/extrude_part.h"
#include "io/io_part.h"
#include "materials/materials_part.h"
#include "meshops/convert_3d_2d.h"
#include "meshops/meshops_part.h"
#include "model/keep_values.h"
#include "model/layer_chains.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/setting_scope.h"
#include "render/render_settings.h"
#include "render/render_util.h"
#include "render/vexaogl.h"
#include "model/upcalls.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {
// Beyond this a side costs memory three times over (picture, cell grid,
// drawing buffer) without giving the outlines anything the view had.
constexpr int kLargestTraceSide = 4096;
constexpr int kFlatShading = kStyleFlat;

bool Opaque_Displayed(const tag_DXF_LAYER* l) {
  const float* t = l->origLD.transparencyRGB;
  return l->display && t[0] == 0 && t[1] == 0 && t[2] == 0;
}

// The render settings of the coded drawing, put back however it ends.
void Set_Coded_Drawing(TVexaBase& v, TKeepValues& kept) {
  tag_OBJECT_DATA* m = v.currentModel;
  auto redraw = [&v, m] {
    m->displayListsDirty = 1;
    v.redrawPending = 1;
    v.lightsDirty = 1;
  };
  kept.Then(redraw);
  for (uint8_t& c : v.colorMap[kColorBackground]) kept.Set(c, 0);
  kept.Set(v.set.render.oglDrawMode, kFlatShading);
  for (int* on : {&v.set.render.useTextures, &v.set.view.viewAxes, &v.set.view.showObjectBox, &v.set.render.useBackgroundImage, &v.set.view.useStage}) kept.Set(*on, 0);
  for (auto& l : v.lights.light) kept.Set(l.enabled, 0);
  // With no light on, only emission and the global ambient light a face:
  // the emission alone must reach the picture.
  for (float& a : v.lights.globalAmbient) kept.Set(a, 0.0f);
  redraw();
}

// The tracer's settings for this run: no dialog, no index 0, nothing saved, joined or faced.
void Set_Plain_Tracing(TVexaBase& v, TKeepValues& kept) {
  kept.Set(v.Extrude().skipBitmapTo3dDialog, 1);
  for (int* on : {&v.Extrude().decode0, &v.Extrude().saveOutlines, &v.Extrude().joinOutlines, &v.Extrude().addFaces, &v.Extrude().bitmapExtrude}) kept.Set(*on, 0);
}
}  // namespace

void Trace_Picture_Size(int viewWidth, int viewHeight, int maxWidth, int maxHeight, int* width, int* height) {
  int w = std::max(viewWidth, 1), h = std::max(viewHeight, 1);
  const double aspect = double(w) / h;
  for (;;) {
    const int nextHeight = h + 5;
    const double nextWidth = nextHeight * aspect;
    if (nextWidth > maxWidth || nextHeight > maxHeight) break;
    h = nextHeight;
    w = int(nextWidth);
  }
  *width = std::min(w, maxWidth);
  *height = std::min(h, maxHeight);
}

int Layers_Left_Out_Of_Outlines(tag_OBJECT_DATA* m, std::string* sentence) {
  std::vector<const char*> names;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (Opaque_Displayed(l)) continue;
    bool holds = false;
    For_Layer_Chunks(m, l, [&](tag_DXF_DATA*) { holds = true; });
    if (holds) names.push_back(l->name);
  }
  sentence->clear();
  const int n = int(names.size());
  if (n == 0) return 0;
  constexpr int kNamed = 3;
  std::string list;
  for (int i = 0; i < n && i < kNamed; ++i) list += std::string(i ? ", \"" : "\"") + names[size_t(i)] + "\"";
  if (n > kNamed) list += " and " + std::to_string(n - kNamed) + " more";
  *sentence = n == 1 ? "The hidden or see-through layer " + list + " is not converted and will be removed from the model."
                     : "The " + std::to_string(n) + " hidden or see-through layers " + list +
                           " are not converted and will be removed from the model.";
  return n;
}

void TMeshopsPart::Clear_Model_Keeping_Picture(const TFlattenSteps& steps) {
  const auto picture = Switch_For(core.input8Picture, tag_INPUTMAP8{});
  const auto unasked = Switch_For(core.confirmClear, 0);
  if (steps.beforeClear) steps.beforeClear(core);
  core.Model().CmClearObject();
}

int TMeshopsPart::Convert_3D_To_2D(const TFlattenSteps& steps) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!core.ToolCommands().Mesh_Tools_Idle() || upcall::MainForm_OGL_Is_PBuffer_Available(core) < 1) return 0;
  core.SetCursor_ScreenBusy();
  int result = 0;
  std::vector<tag_DXF_LAYER*> layers;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (Opaque_Displayed(l)) layers.push_back(l);
  int maxWidth = 0, maxHeight = 0;
  if (!layers.empty() && upcall::MainForm_OGL_PBuffer_Max_Size(core, &maxWidth, &maxHeight)) {
    int W = 0, H = 0;
    Trace_Picture_Size(core.View().viewAreaWidth, core.View().viewAreaHeight, std::min(maxWidth, kLargestTraceSide),
                       std::min(maxHeight, kLargestTraceSide), &W, &H);
    core.Storage().Free_inputMap8();
    core.errorCount = 0;
    core.Storage().Alloc_inputMap8(W, H, 1, int(layers.size()) + 1);
    tag_INPUTMAP8& map = core.input8Picture;
    if (core.errorCount == 0 && map.pixels) {
      std::memset(map.palette[0], 0, 4);
      map.colourNames->Add("Background");
      // The materials as they were, for a drawing that fails.
      std::vector<tag_LAYERPREFS> kept;
      kept.reserve(layers.size());
      float black[3] = {0, 0, 0};
      for (size_t i = 0; i < layers.size(); ++i) {
        tag_DXF_LAYER* l = layers[i];
        const uint32_t number = uint32_t(i + 1);
        kept.push_back(l->origLD);
        map.colourNames->Add(l->name);
        for (int k = 0; k < 3; ++k) map.palette[number][2 - k] = uint8_t(my_change_float_to_256_int(l->origLD.diffuseRGB[k]));
        map.palette[number][3] = 0;
        float code[3] = {float(number >> 16 & 0xFF) / 255.0f, float(number >> 8 & 0xFF) / 255.0f,
                         float(number & 0xFF) / 255.0f};
        core.Materials().Set_Layer_Attribute_diffuseRGB(&l->origLD, code);
        core.Materials().Set_Layer_Attribute_emissiveRGB(&l->origLD, code);
        core.Materials().Set_Layer_Attribute_ambientRGB(&l->origLD, black);
        core.Materials().Set_Layer_Attribute_reflectionRGB(&l->origLD, black);
        core.Materials().Set_Layer_Attribute_specularRGB(&l->origLD, black);
      }
      int drawn = 0;
      {
        TKeepValues coded;
        Set_Coded_Drawing(core, coded);
        drawn = upcall::MainForm_OGL_Read_PBuffer(core, W, H, map.pixels);
      }
      if (drawn <= 0 || !map.pixels) {
        for (size_t i = 0; i < layers.size(); ++i) layers[i]->origLD = kept[i];
        m->displayListsDirty = 1;
      } else {
        Clear_Model_Keeping_Picture(steps);
        // The drawing's rows come bottom up.
        for (int i = 0; i < H / 2; ++i)
          std::swap_ranges(map.pixels + int64_t(i) * map.rowBytes, map.pixels + int64_t(i + 1) * map.rowBytes,
                           map.pixels + int64_t(H - 1 - i) * map.rowBytes);
        {
          TKeepValues tracing;
          Set_Plain_Tracing(core, tracing);
          upcall::aka_Make_Outline_From_Bitmap(core);
        }
        core.Storage().Free_inputMap8();
        for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) c->entityType = c->pen = 0;
        core.Io().Post_Read_Processing();
        if (m->firstDXF) {
          steps.status("Open view window.");
          upcall::aka_Open_Viewer(core);
          upcall::aka_View_3D(core);
          steps.status(nullptr);
          result = 1;
        } else {
          Clear_Model_Keeping_Picture(steps);
        }
      }
    }
  }
  core.Storage().Free_inputMap8();
  core.SetCursor_ScreenDefault();
  return result;
}
