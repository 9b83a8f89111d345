// Whole-object scaling and baking adjusted layers into a point cloud of
// 10,000,000 points (two layers, the second a child of the first): each
// figure is the wall time of the whole command, bounds included; the target
// is under 1 s each. Then the Object page's mirror, turn, move and scale on a
// rippled sheet of 1,000,000 triangles with a normal per corner, each with
// its CPU time: the target is under 0.5 s each.
#include <chrono>
#include <cstdio>
#include <ctime>

#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "sheet_model.h"

namespace {
constexpr int kPoints = 10000000;

double Seconds_Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

tag_DXF_LAYER* Cloud_Layer(TVexaBase& v, const char* name, int points, double offset) {
  tag_OBJECT_DATA* m = v.currentModel;
  my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, name);
  tag_DXF_LAYER* l = v.Layers().Find_Layer(0);
  l->used = l->display = 1;
  tag_DXF_DATA* c = v.Storage().Alloc_DXF_Data(1, nullptr, l);
  c->layer = l;
  c->vertexCount = points;
  v.Storage().Alloc_Vertexs(c);
  for (int i = 0; i < points; ++i) {
    tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
    p->x = offset + (i % 1000) * 0.01, p->y = (i / 1000 % 1000) * 0.01, p->z = (i / 1000000) * 0.01;
  }
  return l;
}

double Cpu_Seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

// The whole-object commands on a 1,000,000-triangle sheet.
void Sheet_Transforms() {
  auto* core = new TVexaBase;
  core->quietMode = 1;
  Load_Sheet(core, MakeSheet(1000000), 1);
  tag_OBJECT_DATA* m = core->currentModel;
  if (!m->currentCamera) m->currentCamera = &m->mainCamera;
  core->Geometry().Calculate_dwgDXF_Min_Max();
  core->Geometry().Set_objCenterPoint();
  struct Step {
    const char* name;
    void (*run)(TVexaBase&);
  };
  static const Step kSteps[] = {
      {"mirror on X", [](TVexaBase& v) { v.Edit().Object_DoFlip(0); }},
      {"turn 90 degrees about Z", [](TVexaBase& v) { v.Edit().Object_DoRotation(2, 1.5707963267948966, 1); }},
      {"move to the origin", [](TVexaBase& v) { v.Edit().Object_SetMinPosition(0, 0, 0, 0); }},
      {"scale whole object (inches to mm)", [](TVexaBase& v) { v.Edit().Object_SetMinPosition(3, 25.4, 25.4, 25.4); }},
  };
  std::printf("\n%-40s %10s %10s\n", "step (1,000,000 triangles)", "seconds", "CPU s");
  for (const Step& step : kSteps) {
    const auto start = std::chrono::steady_clock::now();
    const double cpu = Cpu_Seconds();
    step.run(*core);
    std::printf("%-40s %10.3f %10.3f\n", step.name, Seconds_Since(start), Cpu_Seconds() - cpu);
  }
  core->Close_vexabase();
  delete core;
  vexa = nullptr;
}
}  // namespace

int main() {
  auto* core = new TVexaBase;
  tag_OBJECT_DATA* m = core->currentModel;
  tag_DXF_LAYER* parent = Cloud_Layer(*core, "parent", kPoints / 2, 0);
  tag_DXF_LAYER* child = Cloud_Layer(*core, "child", kPoints / 2, 20);
  child->parent = parent;
  if (!m->currentCamera) m->currentCamera = &m->mainCamera;
  core->Geometry().Calculate_dwgDXF_Min_Max();
  core->Geometry().Set_objCenterPoint();

  auto start = std::chrono::steady_clock::now();
  core->Edit().Object_SetMinPosition(3, 25.4, 25.4, 25.4);
  const double scale = Seconds_Since(start);

  core->Commands().Cm_Tools_Adjust_Layers_Start();
  if (m->toolMode != 1) {
    std::fprintf(stderr, "adjusting did not start\n");
    return 1;
  }
  for (int k = 0; k < 3; ++k) parent->layerScale[k] = 2, child->adjustOffset[k] = 1;
  child->adjustRotate[2] = -90;
  start = std::chrono::steady_clock::now();
  core->Commands().Cm_Tools_Adjust_Layers_Okay();
  const double bake = Seconds_Since(start);

  std::printf("%-40s %10s\n", "step (10,000,000 points)", "seconds");
  std::printf("%-40s %10.3f\n", "scale whole object (inches to mm)", scale);
  std::printf("%-40s %10.3f\n", "bake layer matrices (scale, turn, move)", bake);
  core->quietMode = 1;
  core->Close_vexabase();
  delete core;
  vexa = nullptr;
  Sheet_Transforms();
  return 0;
}
