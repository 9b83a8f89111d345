// Off-screen buffers: a frame drawn at any size into a surface of the
// renderer's own context, and its pixels read back.
#include <GL/gl.h>

#include <string>

#include "app/vexabase.h"
#include "platform/gl/gl_surface.h"
#include "render/render_part.h"
#include "render/vexaogl.h"

int TVexaOGL::Is_PBuffer_Available() { return pbufferAvailable ? 1 : 0; }

int TVexaOGL::PBuffer_Max_Size(int* width, int* height) {
  *width = *height = 0;
  // Both sizes are already zero at this point, so a caller that ignores the result still reads 0
  // by 0.
  if (!pbufferAvailable || !glSurface || !contextReady) return 0;
  const bool known = glSurface->Context().OffscreenMaxSize(width, height);
  Check_For_OGL_Error();
  return known ? 1 : 0;
}

// A buffer that still holds a surface is refused, so PBuffer_Destroy has to come before a second
// creation.
int TVexaOGL::PBuffer_Create(tag_PBUFFER* buffer, int width, int height) {
  if (!pbufferAvailable || !buffer || buffer->surface || width < 1 || height < 1) return 0;
  if (!glSurface || !contextReady) return 0;
  std::string error;
  std::unique_ptr<TGLSurface> surface = glSurface->Context().CreateOffscreen(width, height, &error);
  Check_For_OGL_Error();
  // Only the exact size will do, because later steps read back width by height pixels. A surface
  // of another size is freed on return and the buffer stays as it was.
  if (!surface || surface->Width() != width || surface->Height() != height) {
    Show_OGL_Message(error.empty() ? "The off-screen buffer has another size than asked." : error.c_str(),
                     "OpenGL PBuffer: CreateOffscreen");
    return 0;
  }
  buffer->surface = std::move(surface);
  buffer->width = width;
  buffer->height = height;
  buffer->savedSurface = nullptr;
  buffer->active = 0;
  return 1;
}

void TVexaOGL::PBuffer_Destroy(tag_PBUFFER* buffer) {
  if (!buffer || !buffer->surface) return;
  // The saved surface has to be current again before this one is freed.
  if (buffer->active) PBuffer_Release(buffer);
  buffer->surface.reset();
  Check_For_OGL_Error();
  buffer->width = buffer->height = 0;
  buffer->savedSurface = nullptr;
  buffer->active = 0;
}

void TVexaOGL::PBuffer_Activate(tag_PBUFFER* buffer) {
  if (!pbufferAvailable || !buffer || !buffer->surface || buffer->active) return;
  buffer->savedSurface = glSurface;
  // On failure active stays 0, which later tells Draw_PBuffer's caller that no off-screen frame
  // was read.
  if (!buffer->surface->MakeCurrent()) return;
  buffer->active = 1;
  Check_For_OGL_Error();
}

void TVexaOGL::PBuffer_Release(tag_PBUFFER* buffer) {
  if (!pbufferAvailable || !buffer || !buffer->surface || !buffer->active) return;
  if (buffer->savedSurface) buffer->savedSurface->MakeCurrent();
  buffer->savedSurface = nullptr;
  buffer->active = 0;
  Check_For_OGL_Error();
}

void TVexaOGL::Draw_PBuffer(tag_PBUFFER* buffer, tag_PB_IMAGE* image) {
  if (!pbufferAvailable || !buffer || !image || !buffer->surface || !image->pixels) return;
  // glReadPixels writes four bytes for each pixel of the buffer, 20000 for 100 by 50, so an image
  // of another size could be overrun.
  if (buffer->width != image->width || buffer->height != image->height) return;
  // Kept because the first pass may clear the flag; the second pass has to start from the same
  // value to set its lights.
  const int lights = vexa_->lightsDirty;
  // The first pass builds whatever is out of date (lists, textures, stage)
  // on the window's surface; it is not shown.
  Draw_Objects();
  Check_For_OGL_Error();
  PBuffer_Activate(buffer);
  vexa_->lightsDirty = lights;
  Draw_Objects();
  Check_For_OGL_Error();
  glViewport(0, 0, buffer->width, buffer->height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, buffer->width, buffer->height, GL_RGBA, GL_UNSIGNED_BYTE, image->pixels);
  Check_For_OGL_Error();
  // Taken before PBuffer_Release, which sets active back to 0.
  pbufferFrameRead = buffer->active;
  PBuffer_Release(buffer);
}

int TVexaOGL::Read_PBuffer(int width, int height, uint8_t* pixels) {
  if (!pbufferAvailable || !pixels || width < 1 || height < 1) return kReadUnavailable;
  vexa_->Render().pbufferReading = 1;
  // A surface left in readPBuffer would make PBuffer_Create refuse.
  PBuffer_Destroy(&readPBuffer);
  if (!PBuffer_Create(&readPBuffer, width, height)) {
    vexa_->Render().pbufferReading = 0;
    return kReadNoBuffer;
  }
  readImage.pixels = pixels;
  readImage.width = width;
  readImage.height = height;
  readImage.callerOwned = 1;
  pbufferReadActive = 1;
  // Cleared before drawing, so that a result from an earlier read cannot pass for this one.
  pbufferFrameRead = 0;
  // The call takes no arguments: the target and the caller's memory are handed over through
  // readPBuffer, readImage and pbufferReadActive, which must all be set by now.
  Draw_Display();
  // Drops the pointer to the caller's pixels without freeing them; they stay the caller's.
  readImage = {};
  PBuffer_Destroy(&readPBuffer);
  pbufferReadActive = 0;
  vexa_->Render().pbufferReading = 0;
  // A refused frame (nothing shown, a frame already running, a GL error
  // waiting) leaves the caller's pixels untouched: that is no picture.
  return pbufferFrameRead ? 1 : kReadNoFrame;
}
