// Text entities: the letters of the DXF font laid along +X at the origin,
// then stretched, mirrored, turned and placed as the entity says.
#include <cmath>
#include <cstring>
#include <numbers>

#include "formats/dxf/dxf_internal.h"
#include "formats/dxf/dxf_settings.h"
#include "formats/dxf/rwdxf.h"
#include "model/paged.h"

namespace {
// Text turned onto an axis lands exactly on it.
void Snap(double& d) {
  if (std::fabs(d) < 0.000001) d = 0;
}
}  // namespace

// The letters are made once, at height 1.0, in slot 0 and reused by later texts, so the font name
// and dxfTextMode count only while that slot is empty. Nothing is returned: the callers look at
// vertexCount, which stays 0 when no letters could be made.
void TRwdxf::Build_Text(const char* text, tag_DXF_DATA* chunk) {
  TVexaBase& v = *vexa_;
  if (!text || !chunk || chunk->vertexCount > 0 || !letters) return;
  if (!letters->Has_Letters(0)) {
    if (v.dxfTextFontName.IsEmpty()) v.dxfTextFontName = "Times New Roman";
    tag_TTF_SETUP setup{};
    setup.Points = 3;
    setup.Join = setup.Face = 1;
    setup.Extrude = v.set.dxf.dxfTextMode == 1 ? 0 : 1;
    setup.TextHeight = 1.0;
    setup.TextDepth = 0.01;
    setup.TextBorder = 0.25;
    letters->Fill_TTF_Letters(0, v.dxfTextFontName.c_str(), setup);
  }
  if (v.errorCount == 0 && letters->Has_Letters(0))
    letters->Build_Text_From_TTF_Letters(0, text, chunk, v.currentModel->dxfCommon.reals[0], 0);
}

// Turns about the origin, so it must run before Place_Text moves the letters away. A quarter turn
// takes (2, 0) to about (1.2e-16, 2), and Snap makes that x an exact 0.
void TRwdxf::Rotate_Text(double radians, tag_DXF_DATA* chunk) {
  if (radians == 0 || !chunk) return;
  const double co = std::cos(radians), si = std::sin(radians);
  auto turn = [&](double& x, double& y) {
    const double a = x, b = y;
    x = a * co - b * si;
    y = a * si + b * co;
    Snap(x);
    Snap(y);
  };
  for (int i = 0; i < chunk->vertexCount; ++i)
    if (tag_FVECTOR* p = Get_Vertex(chunk->vertexs, i)) {
      turn(p->x, p->y);
      Snap(p->z);
    }
  // The axes turn with the letters, because Write_Text works out the rotation from xAxis.
  if (tag_DXF_TEXT* t = chunk->text) {
    turn(t->xAxis[0], t->xAxis[1]);
    turn(t->yAxis[0], t->yAxis[1]);
  }
}

// The vertices are shifted but the insertion is overwritten, so a second call would part the two.
void TRwdxf::Place_Text(tag_DXF_DATA* chunk) {
  TVexaBase& v = *vexa_;
  if (!chunk) return;
  const tag_DXF_POINT3& at = v.currentModel->dxfCommon.points[0];
  for (int i = 0; i < chunk->vertexCount; ++i)
    if (tag_FVECTOR* p = Get_Vertex(chunk->vertexs, i)) p->x += at.x, p->y += at.y, p->z += at.z;
  if (tag_DXF_TEXT* t = chunk->text) t->insertion[0] = at.x, t->insertion[1] = at.y, t->insertion[2] = at.z;
}

// TEXT, ATTDEF and ATTRIB; invisible ones are built too.
void TRwdxf::Do_Text(tag_DXF_DATA* chunk) {
  TVexaBase& v = *vexa_;
  const tag_DXF_COMMON& c = v.currentModel->dxfCommon;
  if (!v.set.dxf.dxfTextMode || !c.text1 || !chunk) return;
  Build_Text(c.text1, chunk);
  if (chunk->vertexCount <= 0) return;
  // A stretch of 0 counts as none, since multiplying by it would flatten the letters. Stretching
  // and mirroring work about the origin, hence before the turn and the move.
  const double stretch = c.reals[1];
  const bool mirrorX = (c.int71 & 2) != 0, mirrorY = (c.int71 & 4) != 0;
  for (int i = 0; i < chunk->vertexCount; ++i)
    if (tag_FVECTOR* p = Get_Vertex(chunk->vertexs, i)) {
      if (stretch != 0 && stretch != 1) p->x *= stretch;
      if (mirrorX) p->x = -p->x;
      if (mirrorY) p->y = -p->y;
    }
  if (chunk->text) {
    if (mirrorX) chunk->text->mirrorX = 1;
    if (mirrorY) chunk->text->mirrorY = 1;
  }
  Rotate_Text(c.angles[0] * std::numbers::pi / 180, chunk);  // degrees for TEXT
  Place_Text(chunk);
  if (c.extrusionSet) RotateExtrusion(chunk, 0);
}

// MTEXT: its rotation is in radians; formatting codes other than a leading
// alignment code are drawn as letters.
void TRwdxf::Do_MText(tag_DXF_DATA* chunk) {
  TVexaBase& v = *vexa_;
  const tag_DXF_COMMON& c = v.currentModel->dxfCommon;
  // Unlike TEXT, an invisible MTEXT is left out.
  if (c.int60 != 0 || !v.set.dxf.dxfTextMode || !c.text1 || !chunk) return;
  // "\A1;Wall" is built as "Wall", while "\A0;Wall" keeps all its characters.
  const char* text = std::strncmp(c.text1, "\\A1;", 4) == 0 ? c.text1 + 4 : c.text1;
  Build_Text(text, chunk);
  if (chunk->vertexCount <= 0) return;
  Rotate_Text(c.angles[0], chunk);
  Place_Text(chunk);
  if (c.extrusionSet) RotateExtrusion(chunk, 0);
}
