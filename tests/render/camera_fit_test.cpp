// The camera fit shows the whole model: after the fit, and turned to any
// angle about its pivot, nothing of it reaches the picture's edge.
#include <GL/gl.h>

#include <string>
#include <vector>

#include "geometry/geometry_part.h"
#include "model/model_part.h"
#include "render/render_fixture.h"
#include "view/view_part.h"

namespace {

using CameraFit = RenderFixture;

// A box from `lo` to `hi` as twelve faces.
void AddBox(RenderFixture& f, tag_DXF_LAYER* layer, std::array<double, 3> lo, std::array<double, 3> hi) {
  std::vector<std::array<double, 3>> p;
  // The bits of i choose each corner's coordinates: bit 0 for x, bit 1 for y, bit 2 for z. Corner
  // 5, binary 101, is high x, low y, high z; the face table below relies on this numbering.
  for (int i = 0; i < 8; ++i) p.push_back({i & 1 ? hi[0] : lo[0], i & 2 ? hi[1] : lo[1], i & 4 ? hi[2] : lo[2]});
  const std::vector<std::array<int, 3>> faces = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                                 {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  std::vector<std::array<int, 2>> edges;
  for (const auto& t : faces)
    for (int k = 0; k < 3; ++k) edges.push_back({t[size_t(k)], t[size_t((k + 1) % 3)]});
  // The edges come from the faces, three each, so the list has 36 entries and names every edge
  // twice, once from each face that shares it.
  f.AddChunk(layer, p, faces, edges);
}

TEST_F(CameraFit, CameraFitKeepsTheWholeModelInView) {
  // A pixel counts as model when it differs from this blue, so the boxes must not be drawn in a
  // colour near it.
  const Rgb background{0, 0, 255};
  SetColor(272, background);
  struct {
    const char* what;
    std::array<double, 3> lo, hi;
  } models[] = {{"wide house", {0, 0, 0}, {6, 4, 5}},
                {"tall pole", {0, 0, 0}, {1, 1, 10}},
                {"long bar", {-10, 0, 0}, {10, 1, 1}},
                {"cube", {0, 0, 0}, {3, 3, 3}}};
  const double angles[][2] = {{0, 0}, {35, 40}, {90, 0}, {-60, 135}};
  for (const auto& model : models) {
    tag_DXF_LAYER* layer = AddLayer(model.what, 1, 1, 1);
    AddBox(*this, layer, model.lo, model.hi);
    Finish();
    // Extents come first, then the centre, and both before the fit, so that it works from this
    // box.
    core->Geometry().Calculate_dwgDXF_Min_Max();
    core->Geometry().Set_objCenterPoint();
    m->viewOpen = 0;
    m->viewSetupState = 0;
    core->View().aka_View_3D();  // the full fit
    // The fit is not repeated between angles: one fit has to hold for all four.
    for (const auto& angle : angles) {
      SCOPED_TRACE(std::string(model.what) + " at " + std::to_string(angle[0]) + ", " + std::to_string(angle[1]));
      m->currentCamera->rotateX = angle[0];
      m->currentCamera->rotateZ = angle[1];
      Draw();
      ASSERT_TRUE(gl->Main().MakeCurrent());
      std::vector<unsigned char> rgba(size_t(W) * H * 4);
      // Rows of four-byte pixels need no padding at alignment 1, so the picture fills the buffer
      // exactly, whatever was set before.
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
      int edge = 0, covered = 0;
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          const unsigned char* p = &rgba[(size_t(y) * W + size_t(x)) * 4];
          const bool shown = !Near({p[0], p[1], p[2]}, background, 8);
          covered += shown;
          edge += shown && (x == 0 || y == 0 || x == W - 1 || y == H - 1);
        }
      EXPECT_EQ(edge, 0);
      // An empty picture would also have no pixel on the edge, so this proves that the box was
      // drawn.
      EXPECT_GT(covered, 20);
    }
    // Removes this box, or the next one would be fitted together with it.
    core->Model().Clear_Memory();
  }
}

}  // namespace
