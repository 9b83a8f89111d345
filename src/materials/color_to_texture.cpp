// Layer colours into one texture: each displayed mesh layer paints an 8 x 8
// cell of a colour chart, and its faces get texture coordinates inside the
// cell's inner 6 x 6 pixels, so the model looks as before but carries a
// texture instead of per-layer colours.
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "app/picture_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "geometry/geometry_part.h"
#include "materials/materials_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/setting_scope.h"
#include "textures/textures_part.h"
#include "ui/my_bitmap.h"
#include "view/view_part.h"

namespace {
constexpr int kCellPixels = 8;

bool Is_Mesh_Chunk(const tag_DXF_DATA* c) { return c->vertexs && c->faces; }

// Where the three corners of a triangle land once it is laid flat: corner 0
// at the origin, corner 1 straight up, corner 2 on the side of positive u at
// the triangle's angle; scaled into the unit square by the extent across.
void Flatten(const tag_DVECTOR p[3], double u[3], double v[3]) {
  const tag_DVECTOR e1{p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z};
  const tag_DVECTOR e2{p[2].x - p[0].x, p[2].y - p[0].y, p[2].z - p[0].z};
  const double l1 = std::sqrt(e1.x * e1.x + e1.y * e1.y + e1.z * e1.z);
  const double l2 = std::sqrt(e2.x * e2.x + e2.y * e2.y + e2.z * e2.z);
  const double angle = std::fabs(TGeometryPart::Angle_Between_DVectors(&e1, &e2));
  u[0] = v[0] = 0;
  u[1] = 0, v[1] = l1;
  if (angle <= 90) {
    const double a = (90 - angle) * M_PI / 180;
    u[2] = l2 * std::cos(a), v[2] = l2 * std::sin(a);
  } else {
    const double a = (angle - 90) * M_PI / 180;
    u[2] = l2 * std::cos(a), v[2] = -l2 * std::sin(a);
  }
  const double uLow = std::fmin(u[0], std::fmin(u[1], u[2])), uHigh = std::fmax(u[0], std::fmax(u[1], u[2]));
  const double vLow = std::fmin(v[0], std::fmin(v[1], v[2]));
  double extent = uHigh - uLow;
  if (!(extent >= 1e-8)) extent = 1;
  for (int k = 0; k < 3; ++k) {
    u[k] = std::fmin(1.0, std::fmax(0.0, (u[k] - uLow) / extent));
    v[k] = std::fmin(1.0, std::fmax(0.0, (v[k] - vLow) / extent));
  }
}
}  // namespace

void TMaterialsPart::Do_Convert_Layer_Color_To_Texture() {
  tag_OBJECT_DATA* m = core.currentModel;
  TCommandsPart::tag_COLOR_TEXTURE& options = core.Commands().ColorTexture(m);
  bool meshes = false;
  for (tag_DXF_DATA* c = m->firstDXF; c && !meshes; c = c->next) meshes = Is_Mesh_Chunk(c);
  if (!m->firstLayer || !meshes || m->demActive || !options.path[0]) return;
  char drive[3], folder[256], name[256], ext[256];
  if (!my_fnsplit(options.path, drive, sizeof drive, folder, sizeof folder, name, sizeof name, ext, sizeof ext)) return;
  if (my_stricmp(ext, ".bmp") && my_stricmp(ext, ".jpg") && my_stricmp(ext, ".png")) return;
  auto qualifies = [&](const tag_DXF_LAYER* l) {
    if (!l->display) return false;
    for (const tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      if (c->layer == l && Is_Mesh_Chunk(c)) return true;
    return false;
  };
  int layers = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) layers += qualifies(l) ? 1 : 0;
  if (layers == 0) return;

  static const int kCells[4] = {8, 16, 32, 64};
  const int cells = kCells[options.size >= 0 && options.size <= 2 ? options.size : 3];
  const int side = kCellPixels * cells;
  TMy_Bitmap chart(1);
  chart.CreateBitmap(side, side, pf24bit, bmDIB);
  if (chart.GetWidth() != side || chart.GetHeight() != side || chart.GetPixelFormat() != pf24bit) return;
  for (int y = 0; y < side; ++y) std::memset(chart.GetScanLine(y), 255, size_t(side) * 3);
  const double spanU = 6.0 / side, spanV = 6.0 / side;

  // The texture name field holds 79 characters: a longer name would leave
  // the layers pointing at some other picture.
  if (std::strlen(name) >= sizeof m->firstLayer->origLD.textureName) {
    char text[600];
    my_sprintf(text, sizeof text, "%s\n%s", options.path, "The picture's name is too long for a texture name.");
    core.aka_MessageBox(text, "Convert Layer Color To Texture", MB_ICONWARNING);
    return;
  }

  core.SetCursor_ScreenBusy();
  // Each layer's cell, in layer order; a full chart gives the later layers its last cell.
  std::vector<std::pair<tag_DXF_LAYER*, std::pair<int, int>>> cellOf;
  int column = -1, row = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (!qualifies(l)) continue;
    if (++column == cells) {
      if (row + 1 < cells) column = 0, ++row;
      else column = cells - 1;
    }
    cellOf.push_back({l, {column, row}});
    const uint8_t bgr[3] = {uint8_t(my_change_float_to_256_int(l->origLD.colorRGB[2])),
                            uint8_t(my_change_float_to_256_int(l->origLD.colorRGB[1])),
                            uint8_t(my_change_float_to_256_int(l->origLD.colorRGB[0]))};
    for (int y = 0; y < kCellPixels; ++y) {
      // Rows count from the bottom of the picture, scan lines from the top.
      uint8_t* line = chart.GetScanLine(side - 1 - (kCellPixels * row + y));
      for (int x = 0; x < kCellPixels; ++x) std::memcpy(line + size_t(kCellPixels * column + x) * 3, bgr, 3);
    }
  }
  // Layers are pointed at the chart only once it is on disk.
  if (!core.Pictures().Write_Bitmap(options.path, &chart)) {
    core.SetCursor_ScreenDefault();
    char text[600];
    my_sprintf(text, sizeof text, "%s\n%s", options.path, "The colour chart could not be written.");
    core.aka_MessageBox(text, "Convert Layer Color To Texture", MB_ICONERROR);
    return;
  }
  for (auto& [l, cell] : cellOf) {
    const double cornerU = (1.0 + kCellPixels * cell.first) / side, cornerV = (1.0 + kCellPixels * cell.second) / side;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
      if (c->layer != l || !Is_Mesh_Chunk(c)) continue;
      for (int i = 0; i < c->faceCount; ++i) {
        tag_CONNECT* f = Get_Connect(c->faces, i);
        if (!f) continue;
        f->uvFlag = 1;
        tag_DVECTOR p[3] = {};
        for (int k = 0; k < 3; ++k)
          if (const tag_FVECTOR* at = Get_Vertex(c->vertexs, f->verts[k])) p[k] = {at->x, at->y, at->z};
        double u[3], v[3];
        Flatten(p, u, v);
        tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, i);
        for (int k = 0; x && k < 3; ++k) {
          x->uv[k][0] = float(u[k] * spanU + cornerU);
          x->uv[k][1] = float(v[k] * spanV + cornerV);
        }
      }
    }
    l->hasTexels = 1;
    my_sprintf(l->origLD.textureDir, sizeof l->origLD.textureDir, "%s%s", drive, folder);
    my_strcpy(l->origLD.textureName, sizeof l->origLD.textureName, name);
    my_strcpy(l->origLD.textureExt, sizeof l->origLD.textureExt, ext);
    if (options.white) {
      float white[3] = {1.0f, 1.0f, 1.0f};
      Set_Layer_Attribute_colorRGB(&l->origLD, white);
      Set_Layer_Attribute_diffuse1(&l->origLD, 1.0f);
    }
  }
  core.Textures().Fill_OglTextureList();
  if (options.merge && layers >= 2) {
    const auto unasked = Switch_For(core.confirmMerge, 0);
    core.Commands().Cm_Tools_Combine_Layers(0, 0);
  } else {
    m->displayListsDirty = 1;
    core.View().Draw_Mesh();
  }
  core.SetCursor_ScreenDefault();
}
