// The OpenGL view against a plain OpenGL program on the same triangles, off
// screen at 1280 x 1024: list building time and smooth-shaded frames per
// second at 100,000 and 1,000,000 triangles, and the peak memory.
//
// The plain program compiles the triangles, each corner with its normal,
// into one display list and draws it with one light on; the view builds its
// lists from a generated model and draws it in the smooth-shaded style.
// "flat list s" is the view's build for the same model without normals, as
// an STL file arrives: a normal per face makes every corner distinct, and
// Mesa's list compiler then keeps three vertices per triangle.
#include <GL/gl.h>
#include <GL/glu.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "model/mystring.h"
#include "platform/gl/gl_surface.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "render/vexaogl.h"
#include "sheet_model.h"

namespace {

constexpr int kWidth = 1280, kHeight = 1024;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// The camera both draw with: the sheet seen from above at an angle.
void Camera(double aspect) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(30, aspect, 0.01, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslated(0, 0, -2.2);
  glRotated(50, 1, 0, 0);
  glTranslated(-0.5, 0, 0.5);
}

struct TResult {
  double buildSeconds = 0, framesPerSecond = 0;
};

int FramesFor(int triangles) { return triangles >= 1000000 ? 8 : 30; }

TResult PlainProgram(const TSheet& s) {
  std::string why;
  auto gl = TGLContext::CreateMemory(kWidth, kHeight, &why);
  if (!gl) {
    std::fprintf(stderr, "no memory context: %s\n", why.c_str());
    std::exit(1);
  }
  TResult r;
  auto start = Clock::now();
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glBegin(GL_TRIANGLES);
  for (int v : s.corners) {
    const float* p = &s.points[size_t(v) * 3];
    const float* n = &s.normals[size_t(v) * 3];
    glNormal3f(n[0], n[2], -n[1]);
    glVertex3f(p[0], p[2], -p[1]);
  }
  glEnd();
  glEndList();
  glFinish();
  r.buildSeconds = Seconds(start);
  glViewport(0, 0, kWidth, kHeight);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const float position[4] = {0, 0, 1, 0}, diffuse[4] = {1, 1, 1, 1};
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glShadeModel(GL_SMOOTH);
  Camera(double(kWidth) / kHeight);
  const int frames = FramesFor(int(s.corners.size() / 3));
  glCallList(list);  // warm
  glFinish();
  start = Clock::now();
  for (int i = 0; i < frames; ++i) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glCallList(list);
    glFinish();
  }
  r.framesPerSecond = frames / Seconds(start);
  glDeleteLists(list, 1);
  return r;
}

// The list build of the view with face normals only: what the window does
// after reading a file without normals.
double OurFlatBuild(const TSheet& s) {
  TSheetView view(kWidth, kHeight, s, 1);
  tag_OBJECT_DATA* m = view.core->currentModel;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) c->hasNormals = 0;
  view.gl->Main().MakeCurrent();
  vexaogl->smoothShading = 0;
  m->displayListsDirty = 1;
  const auto start = Clock::now();
  vexaogl->Create_DisplayLists();
  glFinish();
  m->displayListsDirty = 0;
  return Seconds(start);
}

TResult OurView(const TSheet& s) {
  TResult r;
  TSheetView view(kWidth, kHeight, s, 1);
  TVexaBase* core = view.core;
  auto& gl = view.gl;
  core->set.render.oglDrawMode = kStyleSmooth;
  tag_OBJECT_DATA* m = core->currentModel;
  tag_DXF_DATA* c = m->firstDXF;

  // List building as a frame does it, in the smooth style.
  gl->Main().MakeCurrent();
  vexaogl->smoothShading = 1;
  m->displayListsDirty = 1;
  auto start = Clock::now();
  vexaogl->Create_DisplayLists();
  glFinish();
  r.buildSeconds = Seconds(start);
  m->displayListsDirty = 0;
  core->lightsDirty = 1;
  core->Render().MainForm_OGL_RenderScene();  // warm
  const int frames = FramesFor(c->faceCount);
  start = Clock::now();
  for (int i = 0; i < frames; ++i) core->Render().MainForm_OGL_RenderScene();
  r.framesPerSecond = frames / Seconds(start);
  return r;
}

}  // namespace

int main() {
  std::printf("%-12s %14s %14s %12s %12s %10s %10s %12s\n", "triangles", "plain fps", "view fps", "fps ratio",
              "plain list s", "view list s", "ratio", "flat list s");
  for (int triangles : {100000, 1000000}) {
    const TSheet sheet = MakeSheet(triangles);
    const TResult plain = PlainProgram(sheet);
    const TResult ours = OurView(sheet);
    const double flat = OurFlatBuild(sheet);
    std::printf("%-12zu %14.2f %14.2f %12.2f %12.3f %10.3f %10.2f %12.3f\n", sheet.corners.size() / 3,
                plain.framesPerSecond, ours.framesPerSecond, ours.framesPerSecond / plain.framesPerSecond,
                plain.buildSeconds, ours.buildSeconds, ours.buildSeconds / plain.buildSeconds, flat);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory: %.1f MB\n", usage.ru_maxrss / 1024.0);
  return 0;
}
