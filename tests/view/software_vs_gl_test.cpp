// The software surfaces against OpenGL: one model, one camera, drawn by our
// scan-line and depth-buffer paths and by OpenGL in memory with the same view
// matrix under a 30 degree vertical field of view. At 560 x 300 the two
// projections agree (560 is about 300 / (2 tan 15)), so the pixels the model
// covers must agree too, up to the rasterizers' edge rules.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "geometry/geometry_part.h"
#include "platform/gl/gl_surface.h"
#include "support/corpus.h"
#include "view/view_fixture.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {

constexpr int kCompareWidth = 560, kCompareHeight = 300;

struct TSoupModel {
  std::vector<std::array<double, 3>> points;
  std::vector<std::array<int, 3>> faces;
};

// The vertex lines of an ASCII STL, three to a facet.
TSoupModel Read_Ascii_Stl(const std::string& path) {
  TSoupModel s;
  std::ifstream in(path);
  std::string line, word;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    if (!(ls >> word) || word != "vertex") continue;
    std::array<double, 3> p{};
    ls >> p[0] >> p[1] >> p[2];
    s.points.push_back(p);
    if (s.points.size() % 3 == 0) {
      const int n = int(s.points.size());
      s.faces.push_back({n - 3, n - 2, n - 1});
    }
  }
  s.points.resize(s.faces.size() * 3);
  return s;
}

// A house: a 6 x 4 x 3 box under a gable roof reaching 5.
TSoupModel Make_House() {
  TSoupModel s;
  s.points = {{0, 0, 0}, {6, 0, 0}, {0, 4, 0}, {6, 4, 0}, {0, 0, 3}, {6, 0, 3},
              {0, 4, 3}, {6, 4, 3}, {0, 2, 5}, {6, 2, 5}};
  s.faces = {{0, 2, 1}, {1, 2, 3}, {0, 1, 5}, {0, 5, 4}, {2, 7, 3}, {2, 6, 7}, {0, 4, 6}, {0, 6, 2},
             {1, 3, 7}, {1, 7, 5}, {4, 5, 9}, {4, 9, 8}, {6, 8, 9}, {6, 9, 7}, {4, 8, 6}, {5, 7, 9}};
  return s;
}

// Which pixels OpenGL covers with `model` under the core's view matrix, top row first.
std::vector<bool> Gl_Coverage(TVexaBase& core, const TSoupModel& model, std::string* error) {
  std::unique_ptr<TGLContext> context = TGLContext::CreateMemory(kCompareWidth, kCompareHeight, error);
  if (!context || !context->Main().MakeCurrent()) return {};
  glViewport(0, 0, kCompareWidth, kCompareHeight);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  const double distance = core.currentModel->currentCamera->cameraDistance;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(30.0, double(kCompareWidth) / kCompareHeight, distance / 100, distance * 100);
  // The software view looks along +y with z up; OpenGL's eye looks along -z with y up.
  double eye[16];
  const auto& v = core.Geometry().viewMatrix;
  for (int c = 0; c < 4; ++c) {
    eye[c * 4 + 0] = v[0][c];
    eye[c * 4 + 1] = v[2][c];
    eye[c * 4 + 2] = -v[1][c];
    eye[c * 4 + 3] = c == 3 ? 1.0 : 0.0;
  }
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(eye);
  glColor3f(1, 1, 1);
  glBegin(GL_TRIANGLES);
  for (const auto& f : model.faces)
    for (int k : f) glVertex3dv(model.points[size_t(k)].data());
  glEnd();
  glFinish();
  std::vector<uint8_t> rgba(size_t(kCompareWidth) * kCompareHeight * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kCompareWidth, kCompareHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  context->ReleaseCurrent();
  std::vector<bool> covered(size_t(kCompareWidth) * kCompareHeight);
  for (int y = 0; y < kCompareHeight; ++y)
    for (int x = 0; x < kCompareWidth; ++x)
      covered[size_t(kCompareHeight - 1 - y) * kCompareWidth + size_t(x)] =
          rgba[(size_t(y) * kCompareWidth + size_t(x)) * 4] != 0;
  return covered;
}

class SoftwareVsGl : public ViewTest {
protected:
  // `maxDiffer`: share of the union covered by one picture only; `maxApart`: share
  // covered by one picture with nothing of the other within a pixel.
  void Compare(const TSoupModel& model, double rotateX, double rotateZ, const char* what, double maxDiffer,
               double maxApart) {
    ASSERT_FALSE(model.faces.empty()) << what;
    tag_DXF_LAYER* layer = Add_Layer(*core, what);
    layer->origLD.colorNumber = 7;
    Add_Mesh(*core, layer, model.points, model.faces);
    OpenView(kCompareWidth, kCompareHeight);
    // A fixed scale, the largest extent over 2 tan 12 degrees: the
    // rasterizers' agreement is measured, not the camera fit.
    double extent = 0;
    for (int k = 0; k < 3; ++k) extent = std::max(extent, m->modelMax[k] - m->modelMin[k]);
    m->currentCamera->cameraDistance = m->currentCamera->homeDistance = 0.5 * extent / std::tan(12.0 * M_PI / 180.0);
    core->set.view.useStage = 0;
    core->set.view.viewAxes = 0;
    m->currentCamera->rotateX = rotateX;
    m->currentCamera->rotateZ = rotateZ;
    for (int path = 0; path < 2; ++path) {
      if (path) core->View().aka_Alloc_depthBuffer();
      core->View().aka_PaintSolid();
      std::string error;
      std::vector<bool> gl = Gl_Coverage(*core, model, &error);
      ASSERT_FALSE(gl.empty()) << error;
      const std::vector<uint8_t> soft = Pixels();
      ASSERT_EQ(soft.size(), gl.size());
      size_t either = 0, differ = 0, apart = 0;
      for (size_t i = 0; i < gl.size(); ++i) {
        const bool s = soft[i] != 0;
        either += s || gl[i];
        differ += s != gl[i];
      }
      // A covered pixel with no pixel of the other picture covered within one pixel.
      auto near = [&](int x, int y, bool wantSoft) {
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int xx = x + dx, yy = y + dy;
            if (xx < 0 || yy < 0 || xx >= kCompareWidth || yy >= kCompareHeight) continue;
            const size_t j = size_t(yy) * kCompareWidth + size_t(xx);
            if (wantSoft ? soft[j] != 0 : bool(gl[j])) return true;
          }
        return false;
      };
      for (int y = 0; y < kCompareHeight; ++y)
        for (int x = 0; x < kCompareWidth; ++x) {
          const size_t i = size_t(y) * kCompareWidth + size_t(x);
          if ((soft[i] != 0 && !near(x, y, false)) || (gl[i] && !near(x, y, true))) ++apart;
        }
      EXPECT_GT(either, size_t(kCompareWidth * kCompareHeight / 20)) << what << " path " << path;
      const std::string figures = std::string(what) + " path " + std::to_string(path) + ": " +
                                  std::to_string(differ) + " differ, " + std::to_string(apart) + " apart, of " +
                                  std::to_string(either);
      EXPECT_LT(double(differ), maxDiffer * double(either)) << figures;
      EXPECT_LT(double(apart), maxApart * double(either)) << figures;
    }
  }
};

TEST_F(SoftwareVsGl, HouseCoversTheSamePixels) { Compare(Make_House(), 70, 30, "house", 0.03, 0.01); }

TEST_F(SoftwareVsGl, SpiderCoversTheSamePixels) {
  CORPUS_PATH_OR_SKIP(path, "assimp-test-models/STL/Spider_ascii.stl");
  // The legs are a few pixels wide: the software picture sits up to a pixel
  // up and left of OpenGL's (its centre is the integer middle, (width - 1) / 2)
  // and the scan lines draw each edge chain as a connected line, so most of
  // the legs' outline differs by a pixel; within a pixel they must agree.
  Compare(Read_Ascii_Stl(path), 60, -40, "spider", 0.25, 0.08);
}

}  // namespace
