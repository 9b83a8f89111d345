/*
 * Keeps one record of which kind of context is current and calls the old kind's registered release
 * before another kind takes over.
 */
#include "platform/gl/gl_current.h"

#include <cfenv>

namespace {
TGLApi g_current = TGLApi::Nothing;
TGLReleaseFn g_release[3] = {nullptr, nullptr, nullptr};
}  // namespace

void GLRegisterRelease(TGLApi api, TGLReleaseFn release) { g_release[static_cast<int>(api)] = release; }

void GLBeginMakeCurrent(TGLApi api) {
  if (g_current != TGLApi::Nothing && g_current != api) {
    TGLReleaseFn release = g_release[static_cast<int>(g_current)];
    if (release) release();
  }
  g_current = api;
}

void GLNoteReleased(TGLApi api) {
  // A note from the other kind must not erase the record.
  if (g_current == api) g_current = TGLApi::Nothing;
}

TGLApi GLCurrentApi() { return g_current; }

void GLMaskFpExceptions() { fedisableexcept(FE_ALL_EXCEPT); }
