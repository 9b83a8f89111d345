// Draws one scene on every kind of surface: a lit, textured triangle from a
// display list, read back as colour and depth, picked in selection mode and
// unprojected. The list and the texture are made once per context, so the
// off-screen surfaces only pass when they share them with the main one.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
// After the test headers: the X headers define names they use.
#include <FL/x.H>

#include <cfenv>
#include <cmath>
#include <memory>
#include <string>

#include "platform/gl/display.h"
#include "platform/gl/gl_panel.h"
#include "platform/gl/gl_surface.h"

namespace {

struct TScene {
  GLuint texture = 0;
  GLuint list = 0;
};

// Texel colour; the light falls at 60 degrees, so the triangle shows half of it.
constexpr unsigned char kTexel[3] = {50, 200, 100};
constexpr unsigned char kLit[3] = {25, 100, 50};
constexpr GLuint kTriangleName = 7, kOtherName = 9;

TScene BuildScene(TGLSurface& surface) {
  EXPECT_TRUE(surface.MakeCurrent());
  TScene scene;
  unsigned char texels[2 * 2 * 4];
  for (int i = 0; i < 4; ++i) {
    for (int c = 0; c < 3; ++c) texels[i * 4 + c] = kTexel[c];
    texels[i * 4 + 3] = 255;
  }
  glGenTextures(1, &scene.texture);
  glBindTexture(GL_TEXTURE_2D, scene.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  glBindTexture(GL_TEXTURE_2D, 0);

  scene.list = glGenLists(1);
  glNewList(scene.list, GL_COMPILE);
  glBindTexture(GL_TEXTURE_2D, scene.texture);
  glBegin(GL_TRIANGLES);
  glNormal3f(0, 0, 1);
  glTexCoord2f(0, 0);
  glVertex3f(-0.5f, -0.5f, -2);
  glTexCoord2f(1, 0);
  glVertex3f(0.5f, -0.5f, -2);
  glTexCoord2f(0.5f, 1);
  glVertex3f(0, 0.5f, -2);
  glEnd();
  glEndList();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  EXPECT_NE(scene.list, 0u);
  return scene;
}

void SetUpFrame(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-1, 1, -1, 1, 1, 10);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void DrawScene(const TScene& scene, bool pick) {
  if (pick) glLoadName(kTriangleName);
  glCallList(scene.list);
  if (pick) glLoadName(kOtherName);
  glBegin(GL_TRIANGLES);  // away from the triangle's centre
  glNormal3f(0, 0, 1);
  glVertex3f(1.2f, 1.2f, -2);
  glVertex3f(1.8f, 1.2f, -2);
  glVertex3f(1.5f, 1.8f, -2);
  glEnd();
}

// Draws and checks the scene on `surface`, which must be current-able.
void CheckSurface(TGLSurface& surface, const TScene& scene, const char* what) {
  SCOPED_TRACE(what);
  ASSERT_TRUE(surface.MakeCurrent());
  ASSERT_TRUE(surface.IsCurrent());
  const int w = surface.Width(), h = surface.Height();
  SetUpFrame(w, h);

  const GLfloat lightPos[] = {0, 0.8660254f, 0.5f, 0}, white[] = {1, 1, 1, 1}, black[] = {0, 0, 0, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
  glLightfv(GL_LIGHT0, GL_POSITION, lightPos);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_AMBIENT, black);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  DrawScene(scene, false);
  glFinish();

  // Where the triangle's centre lands.
  GLdouble model[16], proj[16], wx, wy, wz;
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, proj);
  glGetIntegerv(GL_VIEWPORT, viewport);
  ASSERT_EQ(viewport[2], w);
  ASSERT_EQ(viewport[3], h);
  ASSERT_TRUE(gluProject(0, -1.0 / 6, -2, model, proj, viewport, &wx, &wy, &wz));
  const int px = int(wx), py = int(wy);

  unsigned char rgba[4] = {};
  glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(rgba[c], kLit[c], 3) << "channel " << c;
  unsigned char corner[4] = {1, 1, 1, 1};
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
  EXPECT_EQ(corner[0] + corner[1] + corner[2], 0);

  GLfloat depth = -1;
  glReadPixels(px, py, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  EXPECT_NEAR(depth, wz, 1e-3);
  GLdouble ox, oy, oz;
  ASSERT_TRUE(gluUnProject(px + 0.5, py + 0.5, depth, model, proj, viewport, &ox, &oy, &oz));
  const double pixelSize = 4.0 / std::min(w, h);
  EXPECT_NEAR(ox, 0, pixelSize);
  EXPECT_NEAR(oy, -1.0 / 6, pixelSize);
  EXPECT_NEAR(oz, -2, 1e-2);

  // Selection pass with a 3x3 pick box at the same pixel.
  GLuint select[512] = {};
  glSelectBuffer(512, select);
  glRenderMode(GL_SELECT);
  glInitNames();
  glPushName(0);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPickMatrix(px + 0.5, py + 0.5, 3, 3, viewport);
  glFrustum(-1, 1, -1, 1, 1, 10);
  glMatrixMode(GL_MODELVIEW);
  DrawScene(scene, true);
  const GLint hits = glRenderMode(GL_RENDER);
  ASSERT_EQ(hits, 1);
  EXPECT_EQ(select[0], 1u);  // one name on the stack
  EXPECT_EQ(select[3], kTriangleName);

  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  EXPECT_TRUE(surface.SwapBuffers());
  EXPECT_EQ(fegetexcept(), 0) << "a floating-point exception was unmasked";
}

// The main surface, an off-screen one of another size, and the main one
// again (the off-screen pass must not disturb it).
void CheckContext(TGLContext& context, const char* what) {
  SCOPED_TRACE(what);
  const TGLPixelFormat format = context.PixelFormat();
  EXPECT_EQ(CheckPixelFormat(format), TGLRefusal::Accepted);
  EXPECT_GE(format.depthBits, 16);
  EXPECT_GE(format.stencilBits, 1);
  TScene scene = BuildScene(context.Main());
  CheckSurface(context.Main(), scene, "main");
  ASSERT_TRUE(context.OffscreenAvailable());
  std::string error;
  int maxWidth = 0, maxHeight = 0;
  ASSERT_TRUE(context.OffscreenMaxSize(&maxWidth, &maxHeight));
  EXPECT_GE(maxWidth, 96);
  EXPECT_GE(maxHeight, 80);
  EXPECT_EQ(context.CreateOffscreen(maxWidth + 1, 8, &error), nullptr);
  auto offscreen = context.CreateOffscreen(96, 80, &error);
  ASSERT_NE(offscreen, nullptr) << error;
  EXPECT_EQ(offscreen->Width(), 96);
  EXPECT_EQ(offscreen->Height(), 80);
  CheckSurface(*offscreen, scene, "off-screen");
  EXPECT_FALSE(context.Main().IsCurrent());
  CheckSurface(context.Main(), scene, "main after off-screen");
  EXPECT_FALSE(offscreen->IsCurrent());
  // A second off-screen surface, made and destroyed while current.
  auto second = context.CreateOffscreen(130, 70, &error);
  ASSERT_NE(second, nullptr) << error;
  CheckSurface(*second, scene, "second off-screen");
  second.reset();
  EXPECT_FALSE(context.CreateOffscreen(0, 10, &error));
  EXPECT_FALSE(context.CreateOffscreen(10, 1 << 30, &error));
  offscreen.reset();
  CheckSurface(context.Main(), scene, "main after both");
}

TEST(GLSurface, PixelFormatRefusals) {
  TGLPixelFormat good;
  good.rgba = true;
  good.colorBits = 16;
  good.doubleBuffer = good.drawToWindow = good.openGL = true;
  struct {
    void (*spoil)(TGLPixelFormat&);
    TGLRefusal expected;
  } cases[] = {
      {[](TGLPixelFormat&) {}, TGLRefusal::Accepted},
      {[](TGLPixelFormat& f) { f.colorBits = 15; }, TGLRefusal::ColorQuality},
      {[](TGLPixelFormat& f) { f.rgba = false; }, TGLRefusal::ColorQuality},
      {[](TGLPixelFormat& f) { f.doubleBuffer = false; }, TGLRefusal::NoDoubleBuffer},
      {[](TGLPixelFormat& f) { f.drawToWindow = false; }, TGLRefusal::NoWindow},
      {[](TGLPixelFormat& f) { f.openGL = false; }, TGLRefusal::NoOpenGL},
      {[](TGLPixelFormat& f) { f.colorBits = 8, f.doubleBuffer = false; }, TGLRefusal::ColorQuality},
      {[](TGLPixelFormat& f) { f.memory = true, f.doubleBuffer = f.drawToWindow = false; }, TGLRefusal::Accepted},
  };
  for (const auto& c : cases) {
    TGLPixelFormat f = good;
    c.spoil(f);
    EXPECT_EQ(CheckPixelFormat(f), c.expected);
  }
  EXPECT_STREQ(GLRefusalText(TGLRefusal::ColorQuality),
               "OpenGL will NOT be started.\n\nSet Color Quality to Medium (16 bit) or High (32 bit).");
}

TEST(GLSurface, MemoryContext) {
  std::string error;
  EXPECT_EQ(TGLContext::CreateMemory(0, 5, &error), nullptr);
  auto context = TGLContext::CreateMemory(64, 64, &error);
  ASSERT_NE(context, nullptr) << error;
  CheckContext(*context, "memory");
  context->ReleaseCurrent();
  EXPECT_FALSE(context->Main().IsCurrent());
}

// A headless run opens no display even where one exists, and still has GL.
TEST(GLSurface, HeadlessProcessOpensNoDisplay) {
  SetHeadlessProcess(true);
  EXPECT_FALSE(EnsureDisplayOpen());
  std::string error;
  {
    TGLPanel panel(nullptr, 0, 0, 50, 40);
    EXPECT_FALSE(panel.Realize(&error));
    EXPECT_EQ(panel.Context(), nullptr);
  }
  auto context = TGLContext::CreateMemory(32, 32, &error);
  EXPECT_NE(context, nullptr) << error;
  SetHeadlessProcess(false);
  // Not headless, but no display reachable: refused, the process goes on.
  if (!EnsureDisplayOpen()) {
    TGLPanel panel(nullptr, 0, 0, 50, 40);
    EXPECT_FALSE(panel.Realize(&error));
  }
}

// A top-level window holding the panel, as the main form will.
struct TWindowFixture {
  std::unique_ptr<Fl_Window> top;
  std::unique_ptr<TGLPanel> panel;
  int paints = 0;

  bool Open(std::string* error) {
    top = std::make_unique<Fl_Window>(160, 140, "gl panel test");
    top->end();
    panel = std::make_unique<TGLPanel>(top.get(), 10, 20, 120, 100);
    panel->SetPaintHandler([this] { ++paints; });
    top->show();
    return panel->Realize(error);
  }
  ~TWindowFixture() {
    panel.reset();
    top.reset();
  }
};

bool DisplayOrSkipMessage() {
  if (EnsureDisplayOpen()) return true;
  std::fprintf(stderr, "no display can be opened (run under xvfb-run): window cases skipped\n");
  return false;
}

TEST(GLSurface, WindowPanel) {
  if (!DisplayOrSkipMessage()) GTEST_SKIP() << "no display can be opened; run under xvfb-run";
  TWindowFixture fx;
  std::string error;
  ASSERT_TRUE(fx.Open(&error)) << error;
  EXPECT_EQ(fx.panel->Width(), 120);
  const TGLPixelFormat format = fx.panel->Context()->PixelFormat();
  EXPECT_TRUE(format.doubleBuffer);
  EXPECT_GE(format.colorBits, 24);
  CheckContext(*fx.panel->Context(), "window");

  // A repaint from the window system only raises the request.
  const int before = fx.paints;
  static_cast<Fl_Window*>(fx.panel->Widget())->redraw();
  // The expose comes in its own time; a loaded machine can take seconds.
  for (int i = 0; i < 400 && fx.paints == before; ++i) Fl::wait(0.05);
  EXPECT_GT(fx.paints, before);

  // Toolkit events reach the handler first.
  int pushes = 0;
  fx.panel->SetEventHandler([&](int event) { return event == FL_PUSH && ++pushes > 0; });
  EXPECT_EQ(static_cast<Fl_Window*>(fx.panel->Widget())->handle(FL_PUSH), 1);
  EXPECT_EQ(pushes, 1);

  // Hiding keeps the context and its names.
  fx.panel->SetVisible(false);
  EXPECT_FALSE(fx.panel->Visible());
  EXPECT_TRUE(fx.panel->Context()->Main().MakeCurrent());
  fx.panel->SetVisible(true);
  fx.panel->SetBounds(0, 0, 140, 110);
  EXPECT_EQ(fx.panel->Context()->Main().Width(), 140);
}

// Memory and window contexts in one process, made in either order, used
// alternately, and each one destroyed while the other lives on.
TEST(GLSurface, MemoryAndWindowContextsTogether) {
  if (!DisplayOrSkipMessage()) GTEST_SKIP() << "no display can be opened; run under xvfb-run";
  std::string error;
  for (bool memoryFirst : {true, false}) {
    SCOPED_TRACE(memoryFirst ? "memory first" : "window first");
    std::unique_ptr<TGLContext> memory;
    TWindowFixture fx;
    if (memoryFirst) {
      memory = TGLContext::CreateMemory(64, 48, &error);
      ASSERT_NE(memory, nullptr) << error;
    }
    ASSERT_TRUE(fx.Open(&error)) << error;
    if (!memoryFirst) {
      memory = TGLContext::CreateMemory(64, 48, &error);
      ASSERT_NE(memory, nullptr) << error;
    }
    TGLContext& window = *fx.panel->Context();
    const TScene memoryScene = BuildScene(memory->Main());
    const TScene windowScene = BuildScene(window.Main());
    auto windowOffscreen = window.CreateOffscreen(50, 40, &error);
    ASSERT_NE(windowOffscreen, nullptr) << error;
    for (int round = 0; round < 2; ++round) {
      CheckSurface(memory->Main(), memoryScene, "memory");
      EXPECT_FALSE(window.Main().IsCurrent());
      CheckSurface(window.Main(), windowScene, "window");
      EXPECT_FALSE(memory->Main().IsCurrent());
      // Leaving the window's context from its off-screen surface: back on
      // the window, its own framebuffer is the target again.
      CheckSurface(*windowOffscreen, windowScene, "window off-screen");
      if (round == 0)
        CheckSurface(memory->Main(), memoryScene, "memory after window off-screen");
      else
        window.ReleaseCurrent();
      ASSERT_TRUE(window.Main().MakeCurrent());
      GLint framebuffer = -1;
      glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
      EXPECT_EQ(framebuffer, 0);
    }
    windowOffscreen.reset();
    if (memoryFirst) {
      memory.reset();
      CheckSurface(window.Main(), windowScene, "window after memory closed");
    } else {
      fx.panel.reset();
      CheckSurface(memory->Main(), memoryScene, "memory after window closed");
    }
  }
}

// A request the server refuses (here on a window already destroyed, as when
// another program destroys one of ours) is reported; the process goes on
// and its windows still work.
TEST(GLSurface, ARefusedRequestEndsNothing) {
  if (!DisplayOrSkipMessage()) GTEST_SKIP() << "no display can be opened; run under xvfb-run";
  Display* d = fl_display;
  const Window gone = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(d, gone);
  XMapWindow(d, gone);
  XSync(d, False);
  TWindowFixture fx;
  std::string error;
  EXPECT_TRUE(fx.Open(&error)) << error;
}

}  // namespace
