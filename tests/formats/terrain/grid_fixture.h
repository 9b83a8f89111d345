// A work area holding a small elevation grid built in memory: heights,
// spacing, full region, and the proxy layer and chunk a grid reader makes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/conversion.h"
#include "app/vexabase.h"
#include "formats/terrain/rwdem.h"
#include "formats/kit/terrain_formats_part.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "render/render_settings.h"
#include "support/core_file_test.h"
#include "ui/my_bitmap.h"
#include "view/view_part.h"
#include "view/viewbase.h"

class GridTest : public CoreFileTest {
protected:
  void SetUp() override {
    CoreFileTest::SetUp();
    core->quietMode = 1;
    for (double& s : core->outputScale) s = 1;
  }

  void TearDown() override {
    if (map_) {
      viewbase->Delete_demBrush();
      if (viewbase->appTBM) viewbase->appTBM->SetBitmap(nullptr);
      map_.reset();
    }
    CoreFileTest::TearDown();
  }

  // The current grid shown as the 2D map in a view of width x height
  // pixels, a cell a pixel, as the window shows it: the pens, the brush and
  // the lakes work on it.
  void ShowMap(int width = 120, int height = 100) {
    tag_OBJECT_DATA* m = core->currentModel;
    m->demActive = 2;
    rwdem->Check_DEM_Min_Max();
    core->set.render.demVariableColorRange = 1;
    core->Geometry().Calculate_dwgDXF_Min_Max();
    core->Layers().Count_displayLayers();
    core->screenWidth = width;
    core->View().aka_Alloc_yBuffer();
    core->View().viewAreaWidth = width;
    core->View().viewAreaHeight = height;
    map_ = std::make_unique<TMy_Bitmap>(1);
    map_->CreateBitmap(width, height, pf8bit, bmDIB);
    viewbase->appTBM->SetBitmap(map_->GetBitmap());
    core->View().aka_Open_Viewer();
    core->View().aka_View_3D();
  }

  // rows x columns heights h(row, column), spaced dx by dy, on layer `name`.
  tag_SANM_DATA* MakeGrid(int rows, int columns, double dx, double dy, const std::function<float(int, int)>& h,
                          const char* name = "land") {
    core->Free_Object_Data_Memory();  // a grid or model held before goes
    tag_OBJECT_DATA* m = core->currentModel;
    m->currentGrid = &m->demMain;
    tag_SANM_DATA* g = m->currentGrid;
    g->rows = rows;
    g->columns = columns;
    g->regionWest = 0;
    g->regionEast = columns - 1;
    g->regionSouth = 0;
    g->regionNorth = rows - 1;
    g->xSpacing = dx;
    g->ySpacing = dy;
    g->textureSizeU = columns;
    g->textureSizeV = rows;
    rwdem->Set_SANM_Defaults();  // as every grid reader starts
    rwdem->Alloc_demHeights();
    if (!g->heights) return g;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) g->heights[int64_t(r) * g->side + c] = h(r, c);
    my_strncpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, name, 79);
    tag_DXF_LAYER* l = core->Layers().Find_Layer(0);
    l->display = l->used = 1;
    tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, l);
    c->layer = l;
    c->vertexCount = 4;
    c->edgeCount = 5;
    c->faceCount = 2;
    core->Storage().Alloc_Vertexs(c);
    core->Storage().Alloc_Edges(c);
    core->Storage().Alloc_Connects(c);
    g->proxyChunk = c;
    g->proxyLayer = l;
    m->demActive = 1;
    return g;
  }
  // Step 1, 2, 4 or 8, or any other value as the picked step.
  void Step(int s) {
    static const int index[9] = {-1, 0, 1, -1, 2, -1, -1, -1, 3};
    core->demStepIndex = s >= 1 && s <= 8 && index[s] >= 0 ? index[s] : 4;
    core->demPickedStep = s;
    core->demStepBySize = kGridStepPicked;  // as in the step dialog
    core->TerrainFormats().Set_DEM_Write_Step();
  }
  std::string Out(const char* name) { return (dir / name).string(); }

private:
  std::unique_ptr<TMy_Bitmap> map_;
};

// Reads grid files through the converter, as vexa_convert does.
class GridReadTest : public GridTest {
protected:
  // Reads `path` as input type `type`; 0 when a grid came out.
  int Read(const std::string& path, int type) {
    error.clear();
    return Vexa_Convert(*core, path.c_str(), "-", 0, &totals, &error, type);
  }
  // Reads a file expected to give nothing: no heights, no grid; what was said on stderr.
  std::string Refused(const std::string& path, int type) {
    testing::internal::CaptureStderr();
    EXPECT_NE(Read(path, type), 0) << path;
    EXPECT_EQ(core->currentModel->currentGrid->heights, nullptr) << path;
    EXPECT_EQ(core->currentModel->demActive, 0) << path;
    return testing::internal::GetCapturedStderr();
  }
  const tag_SANM_DATA& G() { return *core->currentModel->currentGrid; }
  float H(int row, int column) { return G().heights[int64_t(row) * G().side + column]; }
  std::string totals, error;
};

inline std::string Be16(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) {
    s += char((v >> 8) & 0xFF);
    s += char(v & 0xFF);
  }
  return s;
}
