// Elevation grids in the OpenGL view: drawn each frame in immediate mode,
// two sampled rows at a time, as lit or coloured triangles or as outlines.
#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "app/vexabase.h"
#include "geometry/flat_normal.h"
#include "platform/gl/gl_surface.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "render/render_util.h"
#include "render/vexaogl.h"
#include "ui/ui_part.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {
// The slot in contextMessagesShown that lets the missing-context message appear once instead of
// for each pair of rows.
constexpr int kMsgDem = 12;
}

// Opens the primitive, then has aka_DoDraw_DEM_3D sample the rows, which come back through the
// bridge to Draw_DEM_Polygons for their vertices. The type given to glBegin here must therefore
// match the vertex order there: pairs for outlines, threes for faces.
void TVexaOGL::Draw_3D_DEM() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  tag_SANM_DATA* grid = m ? m->currentGrid : nullptr;
  if (!grid) return;
  tag_DXF_LAYER* layer = grid->proxyLayer;
  int textured = 0;
  // Each layer added takes one name, so that a name found by the pick leads back to its entry. The
  // name must be loaded before glBegin, as OpenGL refuses it inside.
  if (pickPass == 1) {
    pickLayers.Add(layer);
    glLoadName(GLuint(nextLayerName++));
  }
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glShadeModel(vexa_->set.render.demSmoothShading ? GL_SMOOTH : GL_FLAT);
  // Here textured stays 0 even when textures are on, because the outlines read tx, ty and tz as a
  // colour.
  if (vexa_->set.render.demWireframe) {
    glDisable(GL_LIGHTING);
    glBegin(GL_LINES);
  } else {
    float colour[4] = {1, 1, 1, 1};
    if (!vexa_->set.render.whiteWithTextures && layer) {
      const tag_LAYERDATA& d = layer->origLD;
      for (int k = 0; k < 3; ++k) colour[k] = vexa_->set.render.useFractionDiffuse ? d.colorRGB[k] * d.diffuse1 : d.diffuseRGB[k];
    }
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colour);
    if (texturesOn) {
      textured = 1;
      glEnable(GL_TEXTURE_2D);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, vexa_->set.render.textureModeReplace ? GL_REPLACE : GL_MODULATE);
      if (layer && layer->oglTexture && layer->oglTexture->glTexture)
        glBindTexture(GL_TEXTURE_2D, layer->oglTexture->glTexture);
      else if (defaultTexName)
        glBindTexture(GL_TEXTURE_2D, defaultTexName);
    } else {
      // Without textures each vertex brings its colour from the colour map, which lighting would
      // replace with the material's.
      glDisable(GL_LIGHTING);
      glDisable(GL_TEXTURE_2D);
    }
    glBegin(GL_TRIANGLES);
  }
  vexa_->Render().aka_DoDraw_DEM_3D(textured);
  glEnd();
}

void TVexaOGL::Draw_DEM_Polygons(int count, const tag_SVECTOR* rowA, const tag_SVECTOR* rowB) {
  if (vexa_->set.view.drawingSuspended || !glSurface || !contextReady || !rowA || !rowB) return;
  if (!MakeCurrentForDrawing()) {
    if (!contextMessagesShown[kMsgDem] && !vexa_->quietMode) {
      contextMessagesShown[kMsgDem] = 1;
      Show_OGL_Message("No display context for drawing DEM polygon.", "OpenGL Display");
    }
    return;
  }
  auto vertex = [&](const tag_SVECTOR& p) {
    oglVertex[0] = my_double_to_float(p.x);
    oglVertex[1] = my_double_to_float(p.z);
    oglVertex[2] = my_double_to_float(-p.y);
    glVertex3fv(oglVertex);
  };
  const bool wire = vexa_->set.render.demWireframe != 0;
  for (int i = 0; i + 1 < count; ++i) {
    const tag_SVECTOR &A0 = rowA[i], &A1 = rowA[i + 1], &B0 = rowB[i], &B1 = rowB[i + 1];
    if (texturesOn) {
      // East step cross north step: up for a grid laid out east and north.
      const double e[3] = {A1.x - A0.x, A1.y - A0.y, A1.z - A0.z};
      const double n[3] = {B0.x - A0.x, B0.y - A0.y, B0.z - A0.z};
      // One normal serves the whole cell, taken at A0 from its neighbours A1 and B0; B1 has no
      // say. For a level cell with e = (1, 0, 0) and n = (0, 1, 0) it is (0, 0, 1), passed to
      // OpenGL as (0, 1, 0).
      double nx = e[1] * n[2] - e[2] * n[1], ny = e[2] * n[0] - e[0] * n[2], nz = e[0] * n[1] - e[1] * n[0];
      UnitVector(&nx, &ny, &nz);
      glNormal3f(float(nx), float(nz), float(-ny));
    }
    if (wire) {
      const tag_SVECTOR* ends[8] = {&B0, &B1, &B1, &A1, &A1, &A0, &A0, &B0};
      for (const tag_SVECTOR* p : ends) {
        glColor3f(float(p->tx), float(p->ty), float(p->tz));
        vertex(*p);
      }
    } else {
      // Two triangles that share the diagonal from A1 to B0. For them tx and ty are texture
      // coordinates when textures are on, and otherwise the first two parts of a colour.
      const tag_SVECTOR* corners[6] = {&B0, &A1, &A0, &B0, &B1, &A1};
      for (const tag_SVECTOR* p : corners) {
        if (texturesOn)
          glTexCoord2f(float(p->tx), float(p->ty));
        else
          glColor3f(float(p->tx), float(p->ty), float(p->tz));
        vertex(*p);
      }
    }
  }
}

// The grid's samples for the OpenGL view, two rows at a time from south to
// north. Grid row 0 is the southern edge; the colour map keeps the grid in
// its last rows, northern row first.
void TRenderPart::aka_DoDraw_DEM_3D(int textured) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_SANM_DATA* g = m ? m->currentGrid : nullptr;
  if (core.set.view.drawingSuspended || !g || !g->heights || g->side <= 0 || g->rows <= 0 || g->columns <= 0) return;
  // A region outside the grid is pulled back onto it, and east and north cannot fall below west
  // and south, so there is at least one sample a row.
  const int west = std::clamp(g->regionWest, 0, g->columns - 1), east = std::clamp(g->regionEast, west, g->columns - 1);
  const int south = std::clamp(g->regionSouth, 0, g->rows - 1), north = std::clamp(g->regionNorth, south, g->rows - 1);
  int step = std::max(1, core.View().aka_Get_demWriteStep());
  // While the left button is down large grids are thinned to keep the view moving: 6000 rows give
  // a step of at least 10.
  if (core.Ui().viewLeftDown) step = std::max({step, g->rows / 600, g->columns / 600});
  std::vector<tag_SVECTOR> rows[2];
  // Columns 0 to 10 at a step of 3 give 10 / 3 + 1 = 4 samples, at 0, 3, 6 and 9. What is left
  // over at the east edge is not drawn.
  const int count = (east - west) / step + 1;
  rows[0].resize(size_t(count));
  rows[1].resize(size_t(count));
  const int side = g->side;
  auto fill = [&](std::vector<tag_SVECTOR>& row, int r) {
    for (int i = 0; i < count; ++i) {
      const int c = west + i * step;
      tag_SVECTOR& s = row[size_t(i)];
      s = {};
      s.x = c * g->xSpacing;
      s.y = r * g->ySpacing;
      // The index is 64 bits wide, so a large grid does not overflow it. Rows lie side values
      // apart, which need not equal the column count, and a sample past the stored heights counts
      // as 0.
      const int64_t at = int64_t(r) * side + c;
      s.z = at < g->heightCount ? g->heights[at] : 0.0;
      if (textured) {
        // Dividing by the size less one puts the last texel at exactly 1: with a size of 101,
        // position 50 gives 0.5. A size of 1 would divide by zero, hence the test.
        s.tx = g->textureSizeU > 1 ? double(c + g->textureOffsetU) / (g->textureSizeU - 1) : 0.0;
        s.ty = g->textureSizeV > 1 ? double(r + g->textureOffsetV) / (g->textureSizeV - 1) : 0.0;
      } else {
        // With a map 200 rows high, grid row 0 reads map row 199. Samples off the map take pen 0.
        const int mapRow = g->demMapHeight - 1 - r;
        uint8_t pen = 0;
        if (g->demMap8 && mapRow >= 0 && mapRow < g->demMapHeight && c < g->demMapWidth)
          pen = g->demMap8[size_t(mapRow) * size_t(g->demMapRowBytes) + size_t(c)];
        s.tx = core.demColorMap[pen][0] / 255.0;
        s.ty = core.demColorMap[pen][1] / 255.0;
        s.tz = core.demColorMap[pen][2] / 255.0;
      }
    }
  };
  int prev = 0;
  fill(rows[prev], south);
  // The abort flag is looked at about ten times a drawing: 1000 rows at step 1 give every 100th
  // strip. The lower bound of 1 keeps the remainder below from dividing by zero.
  const int poll = std::max(1, (north - south) / step / 10);
  int done = 0;
  for (int r = south + step; r <= north; r += step) {
    fill(rows[1 - prev], r);
    MainForm_OGL_Draw_DEM_Polygons(count, rows[prev].data(), rows[1 - prev].data());
    // The northern row of this strip becomes the southern row of the next, so each row is sampled
    // once.
    prev = 1 - prev;
    if (++done % poll == 0 && core.viewAbort) break;
  }
}
