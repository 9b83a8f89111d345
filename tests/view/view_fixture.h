// A core with a software view of a chosen size over a model built in memory.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "geometry/geometry_part.h"
#include "io/model_builder.h"
#include "layers/layers_part.h"
#include "model/model_fixture.h"
#include "model/paged.h"
#include "view/view_part.h"
#include "view/viewbase.h"

// Triangles with their edges made from the faces (each side once).
inline tag_DXF_DATA* Add_Mesh(TVexaBase& v, tag_DXF_LAYER* layer, std::vector<std::array<double, 3>> points,
                              std::vector<std::array<int, 3>> faces) {
  ChunkSpec spec{std::move(points), faces, {}, {}};
  std::map<std::pair<int, int>, int> index;
  std::vector<std::array<int, 3>> faceEdges;
  for (const auto& f : faces) {
    std::array<int, 3> e{};
    for (int k = 0; k < 3; ++k) {
      int a = f[size_t(k)], b = f[size_t((k + 1) % 3)];
      auto key = std::minmax(a, b);
      auto [it, added] = index.emplace(key, int(spec.edges.size()));
      if (added) spec.edges.push_back({a, b});
      e[size_t(k)] = it->second;
    }
    faceEdges.push_back(e);
  }
  tag_DXF_DATA* c = Add_Chunk(v, layer, spec);
  for (size_t i = 0; i < faces.size(); ++i)
    for (int k = 0; k < 3; ++k) Get_Connect(c->faces, int(i))->edges[k] = faceEdges[i][size_t(k)];
  return c;
}

// An axis-aligned box as 12 triangles.
inline tag_DXF_DATA* Add_Box(TVexaBase& v, tag_DXF_LAYER* layer, std::array<double, 3> lo, std::array<double, 3> hi) {
  std::vector<std::array<double, 3>> p;
  for (int i = 0; i < 8; ++i) p.push_back({i & 1 ? hi[0] : lo[0], i & 2 ? hi[1] : lo[1], i & 4 ? hi[2] : lo[2]});
  return Add_Mesh(v, layer, p,
                  {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                   {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}});
}

class ViewTest : public CoreModelTest {
protected:
  // Bounds of the model as the after-read steps set them, then the view
  // opened at width x height and fitted.
  void OpenView(int width, int height) {
    core->Geometry().Calculate_dwgDXF_Min_Max();
    core->Geometry().SetObjectBoundingBox();
    core->Geometry().Set_objCenterPoint();
    core->Geometry().SetBoundingBoxAllLayers(m->firstDXF);
    core->Layers().Count_displayLayers();
    core->screenWidth = width;
    core->View().aka_Alloc_yBuffer();
    core->View().viewAreaWidth = width;
    core->View().viewAreaHeight = height;
    // The main window's software image, which the display bitmap borrows.
    screen_ = std::make_unique<TMy_Bitmap>(1);
    screen_->CreateBitmap(std::max(width, 1), std::max(height, 1), pf8bit, bmDIB);
    viewbase->appTBM->SetBitmap(screen_->GetBitmap());
    core->View().aka_Open_Viewer();
    core->View().aka_View_3D();
  }
  void TearDown() override {
    if (viewbase && viewbase->appTBM) viewbase->appTBM->SetBitmap(nullptr);
    CoreModelTest::TearDown();
  }
  TViewBase* view() const { return viewbase; }
  uint8_t Pixel(int x, int y) const { return viewbase->backTBM->GetScanLine(y)[x]; }
  // Palette indexes of the back bitmap, row by row.
  std::vector<uint8_t> Pixels() const {
    std::vector<uint8_t> out;
    for (int y = 0; y < viewbase->backHeight; ++y) {
      const uint8_t* row = viewbase->backTBM->GetScanLine(y);
      out.insert(out.end(), row, row + viewbase->backWidth);
    }
    return out;
  }
  std::unique_ptr<TMy_Bitmap> screen_;
};
