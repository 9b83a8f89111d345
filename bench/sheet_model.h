// A generated model for the view benchmarks: a rippled sheet of a given
// number of triangles with a normal per corner, and its load into a core's
// current work area as one or more layers (the faces split evenly).
#pragma once

#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "platform/gl/gl_surface.h"
#include "render/render_settings.h"
#include "render/vexaogl.h"
#include "view/view_part.h"

// The clock's reading in seconds: CPU time of the process with CLOCK_PROCESS_CPUTIME_ID.
inline double Clock_Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

// A rippled sheet of `triangles` triangles over 0..1 x 0..1 with a normal per corner.
struct TSheet {
  int columns = 0, rows = 0;
  std::vector<float> points;   // x, y, z per grid point
  std::vector<float> normals;  // per grid point
  std::vector<int> corners;    // three grid points per triangle
};

TSheet MakeSheet(int triangles) {
  TSheet s;
  s.columns = int(std::sqrt(triangles / 2.0));
  s.rows = triangles / 2 / s.columns;
  const int n = (s.columns + 1) * (s.rows + 1);
  s.points.resize(size_t(n) * 3);
  s.normals.resize(size_t(n) * 3);
  for (int r = 0; r <= s.rows; ++r)
    for (int c = 0; c <= s.columns; ++c) {
      const double x = double(c) / s.columns, y = double(r) / s.rows;
      const double z = 0.03 * std::sin(20 * x) * std::cos(20 * y);
      const double dx = 0.6 * std::cos(20 * x) * std::cos(20 * y), dy = -0.6 * std::sin(20 * x) * std::sin(20 * y);
      const double len = std::sqrt(dx * dx + dy * dy + 1);
      float* p = &s.points[size_t(r * (s.columns + 1) + c) * 3];
      float* q = &s.normals[size_t(r * (s.columns + 1) + c) * 3];
      p[0] = float(x), p[1] = float(y), p[2] = float(z);
      q[0] = float(-dx / len), q[1] = float(-dy / len), q[2] = float(1 / len);
    }
  for (int r = 0; r < s.rows; ++r)
    for (int c = 0; c < s.columns; ++c) {
      const int a = r * (s.columns + 1) + c, b = a + 1, d = a + s.columns + 1, e = d + 1;
      for (int v : {a, b, e, e, d, a}) s.corners.push_back(v);
    }
  return s;
}

// The sheet as `layers` layers, each one chunk with every point and its
// share of the faces; the view is left open in OpenGL.
inline void Load_Sheet(TVexaBase* core, const TSheet& s, int layers) {
  tag_OBJECT_DATA* m = core->currentModel;
  const int faces = int(s.corners.size() / 3);
  for (int l = 0; l < layers; ++l) {
    const std::string name = "Sheet" + std::to_string(l + 1);
    my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, name.c_str());
    tag_DXF_LAYER* layer = core->Layers().Find_Layer(0);
    layer->used = layer->display = 1;
    tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, layer);
    c->layer = layer;
    const int first = faces / layers * l, last = l == layers - 1 ? faces : faces / layers * (l + 1);
    c->vertexCount = int(s.points.size() / 3);
    c->faceCount = last - first;
    core->Storage().Alloc_Vertexs(c);
    core->Storage().Alloc_Connects(c);
    c->edgeCount = 1;
    core->Storage().Alloc_Edges(c);
    c->hasNormals = 1;
    for (int i = 0; i < c->vertexCount; ++i) {
      tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
      v->x = s.points[size_t(i) * 3], v->y = s.points[size_t(i) * 3 + 1], v->z = s.points[size_t(i) * 3 + 2];
    }
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* f = Get_Connect(c->faces, i);
      tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, i);
      for (int k = 0; k < 3; ++k) {
        const int v = s.corners[size_t(first + i) * 3 + size_t(k)];
        f->verts[k] = v;
        for (int a = 0; x && a < 3; ++a) x->normals[k][a] = s.normals[size_t(v) * 3 + size_t(a)];
      }
      f->quadPart = 1;
      f->owner = layer;
    }
  }
  core->Storage().Put_firstDXF_In_Layers();
  m->drawDXF = m->firstDXF;
  core->Geometry().SetObjectBoundingBox();
  core->Storage().Get_Layer_Totals(m->firstDXF);
  m->openGLViewShown = 1;
  m->viewOpen = 1;
  core->Layers().Count_displayLayers();
}

// A core whose renderer draws into a memory surface of the given size; the
// sheet is loaded and seen from above at an angle. Closed when it goes.
struct TSheetView {
  TSheetView(int width, int height, const TSheet& s, int layers) {
    std::string why;
    gl = TGLContext::CreateMemory(width, height, &why);
    if (!gl) {
      std::fprintf(stderr, "no memory context: %s\n", why.c_str());
      std::exit(1);
    }
    core = new TVexaBase;
    core->quietMode = 1;
    core->View().viewAreaWidth = width;
    core->View().viewAreaHeight = height;
    core->openGLStarted = vexaogl->Init(&gl->Main());
    core->set.render.useOgl = 1;
    Load_Sheet(core, s, layers);
    tag_VIEW_CAMERA* cam = core->currentModel->currentCamera;
    cam->pivotPoint[0] = cam->viewPoint[0] = 0.5;
    cam->pivotPoint[1] = cam->viewPoint[1] = 0.5;
    cam->homeDistance = cam->cameraDistance = 2.2;
    cam->fieldOfView = 30;
    cam->rotateX = 50;
  }
  ~TSheetView() {
    vexaogl->CloseContext();
    core->Close_vexabase();
    delete core;
    vexa = nullptr;
  }
  TSheetView(const TSheetView&) = delete;
  TSheetView& operator=(const TSheetView&) = delete;

  std::unique_ptr<TGLContext> gl;
  TVexaBase* core = nullptr;
};
