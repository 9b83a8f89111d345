// The renderer object: start and release of its context, the error drain and
// its messages.
#include <GL/gl.h>

#include <cstdio>

#include "app/ui_bridge.h"
#include "app/vexabase.h"
#include "platform/gl/gl_surface.h"
#include "render/render_settings.h"
#include "render/vexaogl.h"

// Starts the renderer on a window surface, reports OpenGL errors and releases everything at the
// end. Init accepts a surface only when its context can be made current and its pixel format
// passes, then sets contextReady, on which CloseContext and the extension check depend.
// CloseContext goes the other way: it deletes the OpenGL objects while the context is current,
// then lets the surface go.
TVexaOGL* vexaogl = nullptr;

TVexaOGL::TVexaOGL(TVexaBase* core) : vexa_(core) {
  vexa = core;
  listCompileMode = GL_COMPILE;
}

TVexaOGL::~TVexaOGL() = default;

void TVexaOGL::Show_OGL_Message(const char* text, const char* title) {
  if (vexa_ && vexa_->quietMode) return;
  VexaUi()->MessageBox(text ? text : "", title ? title : "", MB_ICONINFORMATION);
}

// Returns 1 when the renderer can draw. Each refusal returns 0 with glSurface null and shows why,
// unless quiet mode is on.
int TVexaOGL::Init(TGLSurface* surface) {
  constexpr const char* kTitle = "OpenGL Initialization";
  glSurface = surface;
  if (!surface) {
    Show_OGL_Message("OpenGL will NOT be started.\n\nWindow handle is NULL.", kTitle);
    return 0;
  }
  if (!surface->MakeCurrent()) {
    Show_OGL_Message("OpenGL will NOT be started.\n\nThe rendering context cannot be made current.", kTitle);
    glSurface = nullptr;
    return 0;
  }
  const TGLRefusal refusal = CheckPixelFormat(surface->Context().PixelFormat());
  if (refusal != TGLRefusal::Accepted) {
    Show_OGL_Message(GLRefusalText(refusal), kTitle);
    // The context was made current above, so a refusal from here on has to release it.
    surface->Context().ReleaseCurrent();
    glSurface = nullptr;
    return 0;
  }
  glErrorSeen = 0;
  // Must come before the extension check, which returns at once while this is 0.
  contextReady = 1;
  Check_OGL_Extensions();
  return 1;
}

void TVexaOGL::Check_OGL_Extensions() {
  // Once per renderer object: a reset keeps the first answer.
  if (!contextReady || extensionsChecked) return;
  extensionsChecked = 1;
  pbufferAvailable = glSurface->Context().OffscreenAvailable() ? 1 : 0;
}

bool TVexaOGL::MakeCurrentForDrawing() {
  if (!glSurface) return false;
  // An off-screen read in progress counts as current; switching to the window here would send its
  // drawing to the wrong surface.
  if (readPBuffer.active && readPBuffer.surface && readPBuffer.surface->IsCurrent()) return true;
  if (glSurface->IsCurrent()) return true;
  return glSurface->MakeCurrent();
}

void TVexaOGL::Check_For_OGL_Error() {
  glErrorSeen = 0;
  // Limits a call to one report, however many errors are waiting.
  int reported = 0;
  for (;;) {
    const GLenum e = glGetError();
    if (e == GL_NO_ERROR) return;
    if (!reported) {
      const char* name = nullptr;
      switch (e) {
        case GL_INVALID_ENUM: name = "GL_INVALID_ENUM"; break;
        case GL_INVALID_VALUE: name = "GL_INVALID_VALUE"; break;
        case GL_INVALID_OPERATION: name = "GL_INVALID_OPERATION"; break;
        case GL_STACK_OVERFLOW: name = "GL_STACK_OVERFLOW"; break;
        case GL_STACK_UNDERFLOW: name = "GL_STACK_UNDERFLOW"; break;
        case GL_OUT_OF_MEMORY: name = "GL_OUT_OF_MEMORY"; break;
        default: break;
      }
      char code[16];
      std::snprintf(code, sizeof code, "%u", unsigned(e));
      std::snprintf(vexa_->msgText, sizeof vexa_->msgText, "Error is %s", name ? name : code);
      tag_OBJECT_DATA* m = vexa_->currentModel;
      if (vexa_->set.render.oglErrorMsg && m) {
        // The box appears for a model's first counted error only; later ones just raise the count.
        if (m->oglError == 0 && !vexa_->quietMode) {
          std::snprintf(vexa_->msgTitle, sizeof vexa_->msgTitle, "OpenGL Error");
          vexa_->msgStyle = 0;
          vexa_->msgNoDisplayAgain = 0;
          vexa_->Do_MsgBoxDlg(1);
          if (vexa_->msgNoDisplayAgain) vexa_->set.render.oglErrorMsg = 0;
        }
        ++m->oglError;
      }
      reported = 1;
    }
    // These three mean the drawing itself went wrong; stack and memory errors are drained.
    if (e == GL_INVALID_ENUM || e == GL_INVALID_VALUE || e == GL_INVALID_OPERATION) {
      glErrorSeen = 1;
      return;
    }
  }
}

// Needs the context current, since OpenGL deletes names in the current one. Names are zeroed after
// deletion, so a repeated call does not delete them twice.
void TVexaOGL::Delete_Things_On_Close() {
  if (defaultTexName) {
    const GLuint t = defaultTexName;
    glDeleteTextures(1, &t);
    defaultTexName = 0;
  }
  DeleteBackgroundTextureList();
  DeleteStageTextureList();
  Delete_Background_DisplayList();
  Delete_Stage_DisplayLists();
  if (previewList) glDeleteLists(previewList, 1), previewList = 0;
  for (uint32_t* list : {&viewAxesList, &objectAxesList, &bboxList})
    if (*list) glDeleteLists(*list, 1), *list = 0;
}

void TVexaOGL::CloseContext() {
  if (!contextReady || !vexa_ || !vexa_->openGLStarted) return;
  // If the context cannot be made current, deletion is skipped: the names would mean nothing
  // elsewhere.
  if (glSurface && glSurface->MakeCurrent()) Delete_Things_On_Close();
  PBuffer_Destroy(&readPBuffer);
  // The arrays stand for lists that go with the context.
  listArrays.clear();
  openArrays = nullptr;
  sharedQuadsKept = false;
  if (glSurface) glSurface->Context().ReleaseCurrent();
  // The surface is only forgotten here, not deleted.
  glSurface = nullptr;
  contextReady = 0;
  vexa_->openGLStarted = 0;
}
