// Picking: a selection pass through a small region around the cursor for
// layers, faces and chunks, and the colour-coded read-back of one layer's faces.
#include <GL/gl.h>

#include <cstdint>

#include "app/vexabase.h"
#include "model/paged.h"
#include "model/setting_scope.h"
#include "platform/gl/gl_surface.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "render/render_util.h"
#include "render/vexaogl.h"
#include "view/view_settings.h"

namespace {
// Finds what lies under the cursor by drawing the model in OpenGL selection mode, and reads back
// pixels, if asked with each face of one layer drawn in a colour that encodes its number.
// Pick_Object sets pickPass, runs Draw_Objects and turns the hit records into the model's picked
// layer, chunk or face; Draw_Pick_Triangles issues the face names during that pass.
// ReadColorBuffer leaves its request in members, runs Draw_Display and clears them again. Names
// and colour codes start at 1, so 0 means nothing was hit.
constexpr int kMsgPick = 8;

// Faces a pick or a coded read leaves out.
bool HiddenFromTriangleTools(const tag_OBJECT_DATA* m, const tag_CONNECT* f) {
  return f->triStateFlag == 4 && (m->triangleToolMode || m->toolMode == kToolModifyQuads);
}
}  // namespace

void TVexaOGL::Pick_Object(int x, int y) {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  const int kind = vexa_->Render().oglPickFlag;
  if (!m || !kind || m->demActive == 2 || m->avMode == kAvPlaying || !m->openGLViewShown || vexa_->set.view.drawingSuspended ||
      drawing || !glSurface || !contextReady)
    return;
  // A layer pick that hits nothing leaves no layer picked.
  if (kind == 1) m->pickLayer = nullptr;
  // Face and chunk picks search within the layer that an earlier pick of kind 1 found.
  if ((kind == 2 || kind == 3) && !m->pickLayer) return;
  if (!glSurface->IsCurrent() && !glSurface->MakeCurrent()) {
    if (!contextMessagesShown[kMsgPick] && !vexa_->quietMode) {
      contextMessagesShown[kMsgPick] = 1;
      Show_OGL_Message("No display context for pick object.", "OpenGL Display");
    }
    return;
  }
  // When the projection pick has dealt with the request, no selection pass is drawn.
  if (Face_Pick_By_Projection(kind, x, y)) return;
  pickPass = kind;
  pickX = x;
  pickY = y;
  glGetIntegerv(GL_VIEWPORT, viewport);
  // OpenGL needs the buffer before selection mode is entered. A face record takes 5 words, so 512
  // words hold 102 of them; on overflow glRenderMode later returns -1 and the record loop does not
  // run.
  glSelectBuffer(512, selectBuffer);
  glRenderMode(GL_SELECT);
  glInitNames();
  // glLoadName needs a name on the stack to replace. This 0 also marks whatever is drawn before a
  // real name is loaded.
  glPushName(0);
  if (kind == 1) {
    pickLayers.Clear();
    // Fills slot 0, so that the first layer added while drawing sits at index 1, the same number
    // as its name.
    pickLayers.Add(m->firstLayer);
    nextLayerName = 1;
  } else {
    pickChunks.Clear();
    pickChunks.Add(m->firstDXF);
    nextChunkName = 1;
  }
  Draw_Objects();
  const GLint hits = glRenderMode(GL_RENDER);

  tag_DXF_LAYER* candidate = nullptr;
  uint32_t best = UINT32_MAX;
  // Hit records: name count, minimum depth, maximum depth, the names.
  const uint32_t* rec = selectBuffer;
  const uint32_t* end = selectBuffer + 512;
  for (GLint h = 0; h < hits && rec + 3 <= end; ++h) {
    const uint32_t names = rec[0];
    if (rec + 3 + names > end) break;
    const uint32_t depth = rec[1] < rec[2] ? rec[1] : rec[2];
    const uint32_t* name = rec + 3;
    if (kind == 1 && names > 0) {
      const uint32_t last = name[names - 1];
      // The strict comparison keeps the first of several records at equal depth.
      if (last && depth < best) {
        if (auto* l = static_cast<tag_DXF_LAYER*>(pickLayers.GetItem(int(last)))) {
          candidate = l;
          best = depth;
        }
      }
    } else if (kind == 3 && names > 0 && name[0]) {
      if (auto* c = static_cast<tag_DXF_DATA*>(pickChunks.GetItem(int(name[0])))) m->pickedChunk = c;
    } else if (kind == 2 && names > 1 && name[0] && name[1] && depth < best) {
      if (auto* c = static_cast<tag_DXF_DATA*>(pickChunks.GetItem(int(name[0])))) {
        m->pickedChunk = c;
        // Face names are index plus one: names 2 and 7 mean the chunk in slot 2 and its face 6.
        m->pickedFace = int(name[1]) - 1;
        best = depth;
      }
    }
    // Records vary in length, so the next one is found only by stepping over this one's names.
    rec += 3 + names;
  }
  if (kind == 1 && candidate) {
    m->pickLayer = candidate;
    // Selection depths are scaled to the full 32-bit range; the division brings them back to
    // window depth 0 to 1, so 2147483648 becomes about 0.5.
    Calc_foundVertex(x, y, double(best) / 4294967295.0);
  }
  if (hits > 0) {
    if (kind == 1) {
      pickLayers.Clear();
      nextLayerName = 0;
    } else {
      pickChunks.Clear();
      nextChunkName = 0;
    }
  }
  // Draw_Pick_Triangles draws nothing once this is 0, so ordinary drawing issues no face names.
  pickPass = 0;
}

void TVexaOGL::Draw_Pick_Triangles() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (pickPass != 2 || !m || !m->pickLayer) return;
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  ForEachLayerChunk(m, m->pickLayer, [&](tag_DXF_DATA* c) {
    if (!c->faces || c->faceCount <= 0) return;
    // Added only after the empty-chunk test, together with the name below: list index and name
    // must advance in step, or a hit would resolve to another chunk.
    pickChunks.Add(c);
    glLoadName(GLuint(nextChunkName++));
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* f = Get_Connect(c->faces, i);
      if (!f || HiddenFromTriangleTools(m, f)) continue;
      if ((f->triStateFlag == 2 || f->triStateFlag == 3) && m->triangleToolMode == kTriangleToolDelete &&
          !vexa_->set.render.showTriDeleteUndo)
        continue;
      // Names cannot change between glBegin and glEnd, so each face gets a pair of its own.
      glPushName(GLuint(i + 1));
      glBegin(GL_TRIANGLES);
      AddObject_Triangle(c, f);
      glEnd();
      glPopName();
    }
  });
}

void TVexaOGL::Draw_ColorBuffer_Object() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!codedLayer || !m) return;
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  if (codedLayer->display) {
    // The layer's own face colours would overwrite the codes.
    const auto plain = Switch_For(codedLayer->hasVertexColors, 0);
    const int tool = m->triangleToolMode;
    // Codes run on from chunk to chunk: a layer of several chunks still
    // gives every face a colour of its own.
    uint32_t base = 0;
    ForEachLayerChunk(m, codedLayer, [&](tag_DXF_DATA* c) {
      if (!c->faces || c->faceCount <= 0) return;
      const uint32_t first = base;
      // Counts skipped faces too, so a code depends only on position: after a chunk of 100 faces,
      // face 5 of the next has code 106.
      base += uint32_t(c->faceCount);
      for (int i = 0; i < c->faceCount; ++i) {
        tag_CONNECT* f = Get_Connect(c->faces, i);
        if (!f) continue;
        if (f->triStateFlag == 4 && (tool == kTriangleToolCopy || tool == kTriangleToolDelete ||
                                     tool == kTriangleToolFracture || tool == kTriangleToolRelocate))
          continue;
        const uint32_t n = first + uint32_t(i) + 1;
        // The code is split into bytes, red highest: 70000 gives 1, 17, 112. Red is held at 255 so
        // that it cannot wrap.
        const uint32_t red = n / 65536 > 255 ? 255 : n / 65536;
        glColor3ub(GLubyte(red), GLubyte((n % 65536) / 256), GLubyte(n % 256));
        glBegin(GL_TRIANGLES);
        AddObject_Triangle(c, f);
        glEnd();
      }
    });
    glFlush();
  }
  // Every other layer in black, so that nearer faces hide the coded ones.
  glColor3ub(0, 0, 0);
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (l == codedLayer || !l->display || !Is_ListName_3D(l)) continue;
    const auto plain = Switch_For(l->hasVertexColors, 0);
    Do_CallList_3D(l);
  }
}

void TVexaOGL::ReadColorBuffer(int x, int y, int width, int height, uint8_t* pixels, int coded) {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!pixels || width < 1 || height < 1 || !m) return;
  codedLayer = nullptr;
  if (vexa_->AreaUi(m).alignMode && m->alignLayer)
    codedLayer = m->alignLayer;
  else if (m->triangleToolMode && m->triangleLayer)
    codedLayer = m->triangleLayer;
  // A coded read without a layer to code leaves the caller's pixels untouched; a plain read goes
  // on without one.
  if (coded && !codedLayer) return;
  readX = x, readY = y, readWidth = width, readHeight = height;
  readDest = pixels;
  if (coded)
    colorReadPending = 1;
  else
    plainReadPending = 1;
  Draw_Display();
  // The request lasts for one drawing only. Clearing the pointer to the caller's buffer keeps
  // later drawings from writing to it.
  colorReadPending = plainReadPending = 0;
  readX = readY = readWidth = readHeight = 0;
  readDest = nullptr;
  codedLayer = nullptr;
}
