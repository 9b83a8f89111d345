// A core with the renderer started on a memory surface, a small scene built
// in the test, a camera looking at it from the front, and pixel reads.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "platform/gl/gl_surface.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "render/vexaogl.h"
#include "support/fake_ui.h"
#include "textures/textures_part.h"
#include "view/view_part.h"
#include "view/view_settings.h"

struct Rgb {
  int r, g, b;
};

class RenderFixture : public testing::Test {
public:
  static constexpr int W = 160, H = 120;

  void SetUp() override {
    core = new TVexaBase;
    core->quietMode = 1;
    // Pictures named with absolute folders stay where they are.
    my_strcpy(core->inputPath, sizeof core->inputPath, (testing::TempDir() + "scene.dxf").c_str());
    m = core->currentModel;
    std::string why;
    gl = TGLContext::CreateMemory(W, H, &why);
    ASSERT_TRUE(gl) << why;
    core->View().viewAreaWidth = W;
    core->View().viewAreaHeight = H;
    ASSERT_EQ(vexaogl->Init(&gl->Main()), 1);
    core->openGLStarted = 1;
    core->set.render.useOgl = 1;
    core->set.view.viewAxes = 0;
    SetColor(272, {0, 0, 0});
  }
  void TearDown() override {
    vexaogl->CloseContext();
    core->Close_vexabase();
    delete core;
    vexa = nullptr;
    gl.reset();
  }

  void SetColor(int entry, Rgb c) {
    core->colorMap[entry][0] = uint8_t(c.r);
    core->colorMap[entry][1] = uint8_t(c.g);
    core->colorMap[entry][2] = uint8_t(c.b);
  }

  tag_DXF_LAYER* AddLayer(const char* name, float r, float g, float b) {
    my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, name);
    tag_DXF_LAYER* l = core->Layers().Find_Layer(0);
    l->used = l->display = 1;
    float rgb[3] = {r, g, b};
    core->Materials().Set_Layer_Attribute_diffuseRGB(&l->origLD, rgb);
    return l;
  }

  // A chunk of the layer: points, faces (corner triples) and edges (pairs).
  tag_DXF_DATA* AddChunk(tag_DXF_LAYER* layer, const std::vector<std::array<double, 3>>& points,
                         const std::vector<std::array<int, 3>>& faces, const std::vector<std::array<int, 2>>& edges) {
    tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, layer);
    c->layer = layer;
    c->vertexCount = int(points.size());
    core->Storage().Alloc_Vertexs(c);
    for (size_t i = 0; i < points.size(); ++i) {
      tag_FVECTOR* v = Get_Vertex(c->vertexs, int(i));
      v->x = points[i][0], v->y = points[i][1], v->z = points[i][2];
    }
    c->faceCount = int(faces.size());
    core->Storage().Alloc_Connects(c);
    for (size_t i = 0; i < faces.size(); ++i) {
      tag_CONNECT* f = Get_Connect(c->faces, int(i));
      for (int k = 0; k < 3; ++k) f->verts[k] = faces[i][size_t(k)];
      f->quadPart = 1;
      f->owner = layer;
    }
    c->edgeCount = int(edges.size());
    core->Storage().Alloc_Edges(c);
    for (size_t i = 0; i < edges.size(); ++i) {
      tag_EDGE* e = Get_Edge(c->edges, int(i));
      e->startVertex = edges[i][0];
      e->endVertex = edges[i][1];
    }
    return c;
  }

  // A square in the x-z plane at depth y, from (x0, z0) to (x1, z1), as two
  // faces with its four edges.
  tag_DXF_DATA* AddSquare(tag_DXF_LAYER* layer, double x0, double z0, double x1, double z1, double y) {
    return AddChunk(layer, {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}}, {{0, 1, 2}, {2, 3, 0}},
                    {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 0}});
  }

  // After the scene is built: chains, boxes and totals as a read leaves them, the view opened and a
  // camera 10 units in front of the origin (the model's -y side).
  void Finish(double distance = 10) {
    core->Storage().Put_firstDXF_In_Layers();
    m->drawDXF = m->firstDXF;
    core->Geometry().SetObjectBoundingBox();
    core->Geometry().SetBoundingBoxAllLayers(m->firstDXF);
    core->Model().Set_VColorFlag_All_Layers();
    core->Textures().Set_TexelFlag_All_Layers();
    core->Storage().Get_Layer_Totals(m->firstDXF);
    core->Textures().Fill_OglTextureList();
    m->openGLViewShown = 1;
    m->displayListsDirty = 1;
    m->viewOpen = 1;
    core->Layers().Count_displayLayers();
    tag_VIEW_CAMERA* cam = m->currentCamera;
    for (int k = 0; k < 3; ++k) cam->pivotPoint[k] = cam->viewPoint[k] = 0;
    cam->homeDistance = cam->cameraDistance = distance;
    cam->fieldOfView = 30;
    cam->rotateX = cam->rotateY = cam->rotateZ = 0;
  }

  void Draw() {
    core->lightsDirty = 1;
    vexaogl->glErrorSeen = 0;
    core->Render().MainForm_OGL_RenderScene();
  }

  // The pixel at (x, y), y counted from the top.
  Rgb Pixel(int x, int y) {
    EXPECT_TRUE(gl->Main().MakeCurrent());
    unsigned char p[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, H - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
  }
  // The window pixel of a model point (x, y counted from the top), with the
  // frame drawn afresh for the pixels to read.
  std::array<int, 2> WindowOf(double x, double y, double z) {
    vexaogl->GetDisplayMatrices();
    double wx, wy, wz;
    TVexaOGL::Do_Project(x, z, -y, vexaogl->modelviewMatrix, vexaogl->projectionMatrix, vexaogl->viewport, &wx, &wy,
                         &wz);
    core->Render().MainForm_OGL_RenderScene();
    return {int(wx), H - 1 - int(wy)};
  }

  FakeUi ui;
  TVexaBase* core = nullptr;
  tag_OBJECT_DATA* m = nullptr;
  std::unique_ptr<TGLContext> gl;
};

inline bool Near(Rgb a, Rgb b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
inline std::ostream& operator<<(std::ostream& o, Rgb c) { return o << "(" << c.r << "," << c.g << "," << c.b << ")"; }
