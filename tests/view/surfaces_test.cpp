// The software surfaces: shade ramps, corner order, where crossing faces
// meet, which of two coplanar faces wins, and robustness on odd input.
#include <cmath>
#include <cstring>

#include "geometry/geometry_part.h"
#include "model/paged.h"
#include "view/view_fixture.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {

class Surfaces : public ViewTest {
protected:
  // A camera looking along +y at the origin from 64 units, on a 64 x 64
  // view: a point (x, 0, z) lands on pixel (31 + x, 31 - z).
  void Front() {
    tag_VIEW_CAMERA& c = *m->currentCamera;
    c.viewPoint[0] = c.viewPoint[1] = c.viewPoint[2] = 0;
    c.pivotPoint[0] = c.pivotPoint[1] = c.pivotPoint[2] = 0;
    c.rotateX = c.rotateY = c.rotateZ = 0;
    c.cameraDistance = 64;
    core->set.view.viewAxes = 0;
  }
  tag_DXF_LAYER* Layer(const char* name, int color) {
    tag_DXF_LAYER* l = Add_Layer(*core, name);
    l->origLD.colorNumber = color;
    return l;
  }
  // Palette index ranges of a colour's ramp.
  bool InRamp(uint8_t p, int color) {
    const auto& e = view()->shadeTable[view()->shadeTable[color].alias];
    return p >= e.rampStart && p < e.rampStart + e.rampCount;
  }
};

TEST_F(Surfaces, ShadeRampsPerColour) {
  core->colorMap[9][0] = core->colorMap[9][1] = core->colorMap[9][2] = 255;  // same as 7
  core->colorMap[20][0] = core->colorMap[20][1] = core->colorMap[20][2] = 0;
  Add_Box(*core, Layer("white", 7), {0, 0, 0}, {1, 1, 1});
  Add_Box(*core, Layer("white too", 9), {2, 0, 0}, {3, 1, 1});
  Add_Box(*core, Layer("black", 20), {4, 0, 0}, {5, 1, 1});
  OpenView(32, 32);
  view()->Set_Shade_Colors();
  const auto& t = view()->shadeTable;
  EXPECT_EQ(t[7].rampStart, 3);
  EXPECT_EQ(t[7].rampCount, 12);
  EXPECT_EQ(t[9].alias, 7);
  EXPECT_EQ(t[20].rampCount, 1);
  EXPECT_EQ(t[20].rampStart, 15);
  const uint8_t* c = view()->shadeColors[14];
  EXPECT_EQ(c[0] + c[1] + c[2], 3 * 255);
  EXPECT_EQ(view()->shadeColors[3][0], 79);
  // Every face of the white boxes lies on the white ramp.
  core->View().aka_PaintSolid();
  const int grey = core->View().greyPaint;
  for (tag_DXF_DATA* d = m->firstDXF; d; d = d->next)
    for (int i = 0; i < d->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(d->faces, i);
      core->View().greyPaint = 0;
      const int colour = view()->FaceShade(d, f);
      core->View().greyPaint = 1;
      const int greyShade = view()->FaceShade(d, f);
      if (d->layer->origLD.colorNumber == 20)
        EXPECT_EQ(colour, 15);
      else
        EXPECT_TRUE(colour >= 3 && colour <= 14);
      EXPECT_TRUE(greyShade >= 3 && greyShade <= 22);
    }
  core->View().greyPaint = grey;
}

TEST_F(Surfaces, CornerOrderDoesNotDependOnTheFaceListing) {
  tag_DXF_DATA* c = Add_Mesh(*core, Layer("t", 7), {{-10, 0, 5}, {6, 0, 5}, {0, 0, -8}, {-5, 0, 9}, {7, 0, -3}, {1, 0, -12}},
                             {{0, 1, 2}, {3, 4, 5}});
  OpenView(64, 64);
  Front();
  core->Geometry().Matrix_Calculate(0);
  const int perms[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};
  const int order[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};
  for (int face = 0; face < 2; ++face) {
    tag_CONNECT* f = Get_Connect(c->faces, face);
    const int corners[3] = {f->verts[0], f->verts[1], f->verts[2]};
    int want[3] = {-1, -1, -1};
    for (const auto& p : perms) {
      for (int k = 0; k < 3; ++k) f->verts[k] = corners[p[k]];
      view()->Arrange_Surface(c);
      int got[3];
      for (int k = 0; k < 3; ++k) got[k] = f->verts[order[f->drawOrder][k]];
      if (want[0] < 0) std::copy(got, got + 3, want);
      EXPECT_EQ(got[0], want[0]);
      EXPECT_EQ(got[1], want[1]);
      EXPECT_EQ(got[2], want[2]);
    }
    for (int k = 0; k < 3; ++k) f->verts[k] = corners[k];
  }
  // A flat top: A at its left end, C at its right end.
  tag_CONNECT* f = Get_Connect(c->faces, 0);
  view()->Arrange_Surface(c);
  EXPECT_EQ(f->verts[order[f->drawOrder][0]], 0);
  EXPECT_EQ(f->verts[order[f->drawOrder][2]], 1);
}

TEST_F(Surfaces, CrossingFacesMeetWhereTheirSurfacesCross) {
  // Two squares that cross along x = 0: depth 64 + x/2 and 64 - x/2.
  Add_Mesh(*core, Layer("red", 1), {{-20, 10, -20}, {20, -10, -20}, {20, -10, 20}, {-20, 10, 20}}, {{0, 1, 2}, {0, 2, 3}});
  Add_Mesh(*core, Layer("blue", 5), {{-20, -10, -20}, {20, 10, -20}, {20, 10, 20}, {-20, -10, 20}}, {{0, 1, 2}, {0, 2, 3}});
  OpenView(64, 64);
  Front();
  for (int path = 0; path < 2; ++path) {
    if (path) core->View().aka_Alloc_depthBuffer();
    core->View().aka_PaintSolid();
    int checked = 0;
    for (int y = 14; y < 48; ++y)
      for (int x = 14; x < 48; ++x) {
        // The crossing column, and the centre where both faces' diagonals also
        // meet it: edge runs there carry their edge's depth for a pixel or two.
        if (std::abs(x - 31) <= 1 || (std::abs(x - 31) <= 3 && std::abs(y - 31) <= 3)) continue;
        // Left of the crossing the blue face is nearer, right of it the red one.
        const uint8_t p = Pixel(x, y);
        if (p == 2) continue;  // an outline
        EXPECT_TRUE(InRamp(p, x < 31 ? 5 : 1)) << x << "," << y << " path " << path << " index " << int(p);
        ++checked;
      }
    EXPECT_GT(checked, 800);
  }
}

TEST_F(Surfaces, LaterCoplanarFaceWinsUnlessTheEarlierIsDetail) {
  const std::vector<std::array<double, 3>> square = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
  Add_Mesh(*core, Layer("red", 1), square, {{0, 1, 2}, {0, 2, 3}});
  Add_Mesh(*core, Layer("blue", 5), square, {{0, 1, 2}, {0, 2, 3}});
  OpenView(64, 64);
  Front();
  tag_DXF_DATA* early = m->firstDXF;
  const int earlyColor = early->layer->origLD.colorNumber, lateColor = early->next->layer->origLD.colorNumber;
  for (int path = 0; path < 2; ++path) {
    if (path) core->View().aka_Alloc_depthBuffer();
    // Points inside either half, away from the shared diagonal.
    for (auto [x, y] : {std::pair{25, 35}, std::pair{36, 27}, std::pair{26, 24}}) {
      early->entityType = 0;
      core->View().aka_PaintSolid();
      EXPECT_TRUE(InRamp(Pixel(x, y), lateColor)) << path << " " << x << "," << y;
      early->entityType = 9018;
      core->View().aka_PaintSolid();
      EXPECT_TRUE(InRamp(Pixel(x, y), earlyColor)) << path << " " << x << "," << y;
    }
  }
}

TEST_F(Surfaces, EdgesShowInIndexTwoWithTheEdgeOption) {
  Add_Mesh(*core, Layer("white", 7), {{-10, 0, -10}, {10, 0, -10}, {0, 0, 10}}, {{0, 1, 2}});
  OpenView(64, 64);
  Front();
  core->set.view.addEdgesColorMode = 1;
  core->View().aka_PaintSolid();
  int edges = 0, inside = 0;
  for (uint8_t p : Pixels()) edges += p == 2, inside += p >= 3 && p <= 14;
  EXPECT_GT(edges, 20);
  EXPECT_GT(inside, 100);
  core->set.view.addEdgesColorMode = 0;
  core->View().aka_PaintSolid();
  edges = 0;
  for (uint8_t p : Pixels()) edges += p == 2;
  EXPECT_EQ(edges, 0);
}

TEST_F(Surfaces, LooseLinesAreHiddenByNearerFaces) {
  Add_Mesh(*core, Layer("face", 7), {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {{0, 1, 2}, {0, 2, 3}});
  // In the fitted view: a line behind the face on row 34, one in front of it
  // on row 23, and one across the middle (row 31) on a layer switched off.
  Add_Chunk(*core, Layer("lines", 3),
            {{{-20, -20, 5}, {20, -20, 5}, {-20, 20, -5}, {20, 20, -5}, {0, 0, 0}}, {}, {{0, 1}, {2, 3}, {4, 4}}, {}});
  Add_Chunk(*core, Layer("off", 5), {{{-20, 20, 0}, {20, 20, 0}}, {}, {{0, 1}}, {}})->layer->display = 0;
  OpenView(64, 64);
  Front();
  for (int path = 0; path < 2; ++path) {
    if (path) core->View().aka_Alloc_depthBuffer();
    core->View().aka_PaintSolid();
    for (int x : {17, 44}) {
      EXPECT_TRUE(InRamp(Pixel(x, 34), 3)) << path << " " << x;
      EXPECT_EQ(Pixel(x, 31), 0) << path << " " << x;
    }
    for (int x : {17, 31, 44}) EXPECT_TRUE(InRamp(Pixel(x, 23), 3)) << path << " " << x;
    for (int y : {31, 34}) EXPECT_TRUE(InRamp(Pixel(31, y), 7)) << path << " " << y;
  }
}

TEST_F(Surfaces, OddInputDrawsWithoutFault) {
  tag_DXF_LAYER* l = Layer("odd", 7);
  tag_DXF_DATA* c = Add_Mesh(*core, l,
                             {{-10, 0, -10}, {10, 0, -10}, {0, 0, 10}, {NAN, 0, 0}, {2e9, 1, -2e9}, {-2e9, 5, 2e9},
                              {0, -70, 0}},
                             {{0, 1, 2}, {0, 3, 1}, {4, 5, 0}, {0, 0, 1}, {0, 6, 2}, {4, 5, 6}});
  c->edgeCount = 0;  // edges of the faces only through the faces
  Add_Chunk(*core, l, {{{NAN, 1, 1}, {3e9, 0, 0}, {0, 0, 0}}, {}, {}, {}});  // a point cloud
  OpenView(40, 30);
  Front();
  core->screenWidth = 16;  // the row buffers follow the wider back bitmap
  core->View().aka_Alloc_yBuffer();
  for (int path = 0; path < 2; ++path) {
    if (path) core->View().aka_Alloc_depthBuffer();
    core->View().Draw_Mesh();
    core->View().aka_PaintShaded();
    core->View().aka_PaintSolid();
    // The sound triangle is there; the faces with a NaN corner are not.
    int drawn = 0;
    for (uint8_t p : Pixels()) drawn += p != 0;
    EXPECT_GT(drawn, 50) << path;
    EXPECT_EQ(Get_Connect(c->faces, 1)->backState, 0);
  }
  EXPECT_GT(view()->yBufferSize, 39);
}

TEST_F(Surfaces, TinyViewsAndTheOpenGLViewDrawNothingOdd) {
  Add_Box(*core, Layer("box", 7), {-1, -1, -1}, {1, 1, 1});
  for (auto [w, h] : {std::pair{1, 1}, std::pair{2, 3}, std::pair{5, 1}, std::pair{0, 0}}) {
    core->View().aka_Close_Viewer(0);
    core->View().aka_EvSize();
    OpenView(w, h);
    core->View().aka_PaintSolid();
    core->View().Draw_Mesh();
  }
  core->View().aka_Close_Viewer(0);
  OpenView(16, 16);
  m->openGLViewShown = 1;
  uint8_t before[4];
  view()->backTBM->GetColorTable(0, 1, reinterpret_cast<uint8_t(*)[4]>(before));
  core->View().aka_PaintSolid();
  view()->Set_Dwg_Dib_Colors();
  uint8_t after[4];
  view()->backTBM->GetColorTable(0, 1, reinterpret_cast<uint8_t(*)[4]>(after));
  EXPECT_EQ(std::memcmp(before, after, 4), 0);
  m->openGLViewShown = 0;
}

}  // namespace
