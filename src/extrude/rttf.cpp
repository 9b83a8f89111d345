// TrueType text into the work area: one closed outline per glyph contour,
// curves divided into straight pieces, holes joined into the outlines
// around them, faced, scaled to the text height and extruded to a solid.
#include "extrude/rttf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "extrude/extrude_part.h"
#include "formats/shared/dxf_part.h"
#include "io/read_budget.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "model/layer_chains.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/setting_scope.h"
#include "model/storage_part.h"

// Both ways in, a font found by name and a font handed over as bytes, pass Start_Read, fill font_
// and end in Build_From_Font, which builds the text or, while letterSlot_ is 0 or more, a table of
// reusable letters. Create_Glyph adds one glyph's outlines at the head of the current model's main
// list and faces that list, so its callers move finished glyphs aside in between. Scaling comes
// after facing, and extrusion after scaling. Failures travel in errorCount, which the loops and
// larger steps test before going on. Filled letter tables later serve Build_Text_From_TTF_Letters
// without the font.
TRttf* rttf = nullptr;

namespace {
// Closed outlines waiting to be joined and faced.
constexpr int kTtfOutline = 9019;
// Applied to x and y separately, so two points are one when neither coordinate differs by more
// than this.
constexpr double kTtfSame = 1e-12;

// The largest font file read; real fonts are a few megabytes.
constexpr uint64_t kTtfMaxFile = 256ull << 20;

bool Ttf_Read_Bytes(const std::string& path, std::vector<uint8_t>* out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  f.seekg(0, std::ios::end);
  const std::streamoff size = f.tellg();
  // The size is checked before the buffer is made, so an oversized file costs no memory. tellg
  // gives -1 on failure, which the first half refuses together with an empty file.
  if (size <= 0 || uint64_t(size) > kTtfMaxFile) return false;
  f.seekg(0);
  out->resize(size_t(size));
  return bool(f.read(reinterpret_cast<char*>(out->data()), size));
}

// The codes of the text as the build reads them: 8-bit while it holds
// any, else 16-bit.
std::vector<uint32_t> Ttf_Text_Codes(const tag_TTF_TEXT_SETTINGS& t) {
  std::vector<uint32_t> out;
  // Each char goes through uint8_t, so a byte such as 0xE9 becomes code 233 instead of a
  // sign-extended number.
  if (!t.TextEdit.empty())
    for (char c : t.TextEdit) out.push_back(uint8_t(c));
  else
    for (char16_t c : t.UnicodeText) out.push_back(c);
  return out;
}

// The characters of the text the font has no glyph for, each named with
// its code ("€ (U+20AC)"), once each; empty when it has them all.
std::string Ttf_Lacked_Characters(const TTtfFont& font, const tag_TTF_TEXT_SETTINGS& t) {
  std::string out;
  std::vector<uint32_t> named;
  for (uint32_t code : Ttf_Text_Codes(t)) {
    const int g = font.Glyph_Of(code);
    // Glyph 0 is TrueType's missing-character glyph, so an index counts only between 1 and the
    // last glyph. A space is passed over because it is never drawn, whatever the font holds for
    // it.
    if (code == 32 || (g > 0 && g < font.Glyph_Count()) ||
        std::find(named.begin(), named.end(), code) != named.end())
      continue;
    named.push_back(code);
    // The character is written as UTF-8 by hand: one byte below 0x80, two below 0x800, else three,
    // which is enough for 16-bit codes. Code 0x20AC gives 0xE0|2, 0x80|2 and 0x80|0x2C, the bytes
    // E2 82 AC. The longest name takes 12 characters.
    char name[48];
    // A control character is named by its code alone.
    if (code < 32)
      std::snprintf(name, sizeof name, "U+%04X", unsigned(code));
    else if (code < 0x80)
      std::snprintf(name, sizeof name, "%c (U+%04X)", char(code), unsigned(code));
    else if (code < 0x800)
      std::snprintf(name, sizeof name, "%c%c (U+%04X)", char(0xC0 | code >> 6), char(0x80 | (code & 63)),
                    unsigned(code));
    else
      std::snprintf(name, sizeof name, "%c%c%c (U+%04X)", char(0xE0 | code >> 12), char(0x80 | ((code >> 6) & 63)),
                    char(0x80 | (code & 63)), unsigned(code));
    out += (out.empty() ? "" : ", ") + std::string(name);
  }
  return out;
}

int Ttf_Count_Chunks(const tag_DXF_DATA* c) {
  int n = 0;
  for (; c; c = c->next) ++n;
  return n;
}

// Appends list b to list a; the combined list.
tag_DXF_DATA* Ttf_Append(tag_DXF_DATA* a, tag_DXF_DATA* b) {
  if (!a) return b;
  if (!b) return a;
  // List a is walked to its end on each call. b has to be the head of its list, because its prev
  // is overwritten.
  tag_DXF_DATA* last = a;
  while (last->next) last = last->next;
  last->next = b;
  b->prev = last;
  return a;
}

// The state of one outline during Divide_TTF_Outlines. filled tells a body from a hole, done takes
// it out of the search, and chunk turns null once a hole has become part of another outline.
struct TTtfBox {
  double minX, maxX, minY, maxY;
  tag_DXF_DATA* chunk;
  int filled, done;
};

// Compares bounding boxes, not the outlines themselves. The tests are strict, so an outline is not
// inside itself, and a box touching the outer one's side does not count as inside.
bool Ttf_Inside(const TTtfBox& in, const TTtfBox& out) {
  return in.minX > out.minX && in.maxX < out.maxX && in.minY > out.minY && in.maxY < out.maxY;
}
}  // namespace

TRttf::~TRttf() {
  for (auto& table : letters_) table.clear();
}

// On success font_ holds the font and fontPath its file. On failure font_ is cleared and
// lastMessage says why, so the caller needs only the result.
bool TRttf::Load_Font() {
  TVexaBase& v = *vexa_;
  std::string name = text.FontName;
  // The vertical-writing alias of a family names the family itself.
  if (!name.empty() && name[0] == '@') name.erase(0, 1);
  fontPath = Find_Ttf_Path(name, text.FontBold != 0, text.FontItalic != 0, v.fontFolders);
  // The user may point at the folder that holds the font, as often as needed.
  bool asked = false;
  // The question comes back until a font is found or the user answers anything but Yes. Quiet and
  // unattended runs never enter the loop, so nothing there waits for an answer.
  while (fontPath.empty() && !v.quietMode && !v.unattendedRun) {
    asked = true;
    if (v.aka_MessageBox("Font file not found\nPick a new font folder?", "TrueType Font", MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
      break;
    v.Dialogs().Do_FontDirDlg();
    fontPath = Find_Ttf_Path(name, text.FontBold != 0, text.FontItalic != 0, v.fontFolders);
  }
  std::vector<uint8_t> bytes;
  if (fontPath.empty()) {
    lastMessage = "TrueType font not found: " + name + "\nThe text is not built.";
    // A user who was just asked knows the font is missing, so no second box follows; lastMessage
    // still holds the reason. A font that is found but cannot be read is reported either way.
    if (asked) {
      font_.Clear();
      return false;
    }
  } else if (!Ttf_Read_Bytes(fontPath, &bytes) || !font_.Read(bytes.data(), bytes.size())) {
    lastMessage = "TrueType font could NOT be read:\n" + fontPath + "\nThe text is not built.";
  } else {
    return true;
  }
  font_.Clear();
  v.aka_MessageBox(lastMessage.c_str(), "TrueType Font", MB_ICONWARNING);
  return false;
}

// A letter table being filled needs no text, so letterSlot_ decides first. Otherwise one character
// other than a space, tab or line break in either string is enough.
bool TRttf::Has_Text_To_Build() const {
  if (letterSlot_ >= 0) return true;
  auto blank = [](auto c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  for (char c : text.TextEdit)
    if (!blank(c)) return true;
  for (char16_t c : text.UnicodeText)
    if (!blank(c)) return true;
  return false;
}

// The order matters: Load_Font may put a question to the user, so it runs only after Start_Read
// has found something to build. Build_From_Font is called even when loading failed, to clear the
// status bar.
bool TRttf::Read_TTF_File() { return Start_Read() && Build_From_Font(Load_Font()); }

// Reads the font into a local object, so font_, fontPath and lastMessage stay as they are and no
// question is asked. An empty answer means that nothing is lacking, or that the font could not be
// found or read.
std::string TRttf::Characters_Font_Lacks(const tag_TTF_TEXT_SETTINGS& t) const {
  std::string name = t.FontName;
  if (!name.empty() && name[0] == '@') name.erase(0, 1);
  const std::string path = Find_Ttf_Path(name, t.FontBold != 0, t.FontItalic != 0, vexa_->fontFolders);
  std::vector<uint8_t> bytes;
  TTtfFont font;
  if (path.empty() || !Ttf_Read_Bytes(path, &bytes) || !font.Read(bytes.data(), bytes.size())) return {};
  return Ttf_Lacked_Characters(font, t);
}

// A failure here is recorded in lastMessage alone; unlike Load_Font this shows no message box.
bool TRttf::Read_TTF_Bytes(const uint8_t* data, size_t size) {
  if (!Start_Read()) return false;
  const bool loaded = font_.Read(data, size);
  if (!loaded) lastMessage = "TrueType font could NOT be read.\nThe text is not built.";
  return Build_From_Font(loaded);
}

// Sets errorCount to zero, so errors counted before are forgotten; Fill_TTF_Letters keeps its own
// copy for that reason. Two empty strings are refused here, while a text of blanks passes.
bool TRttf::Start_Read() {
  TVexaBase& v = *vexa_;
  v.errorCount = 0;
  v.viewAbort = 0;
  lastMessage.clear();
  if (letterSlot_ < 0 && text.TextEdit.empty() && text.UnicodeText.empty()) {
    lastMessage = "There is no text to build.";
    return false;
  }
  v.SetStatusbarText("Reading TrueType font");
  return true;
}

// The font is dropped whether or not anything was built, so no glyph can be read from font_
// afterwards. Success needs a loaded font and an errorCount still at zero.
bool TRttf::Build_From_Font(bool loaded) {
  TVexaBase& v = *vexa_;
  if (loaded) {
    if (letterSlot_ >= 0)
      Build_Letters(letterSlot_);
    else
      TTF_To_3D();
  }
  font_.Clear();
  v.SetStatusbarText(nullptr);
  return loaded && v.errorCount == 0;
}

// Drops points that repeat their neighbour, also across the end of the ring, and then makes one
// edge per point. Five points A A B C D become A B C D with edges 0-1, 1-2, 2-3 and 3-0. Removal
// stops at three points, so a collapsed outline is still there for Create_Letter_Outline to judge.
void TRttf::Check_TTF_Outline(tag_DXF_DATA* c) {
  TVexaBase& v = *vexa_;
  auto same = [&](int a, int b) {
    const tag_FVECTOR *p = Get_Vertex(c->vertexs, a), *q = Get_Vertex(c->vertexs, b);
    return std::fabs(p->x - q->x) <= kTtfSame && std::fabs(p->y - q->y) <= kTtfSame;
  };
  for (int pass = 0; pass < 2 && v.errorCount == 0; ++pass) {
    int n = c->vertexCount;
    for (int j = 0; n > 3 && j + 1 < n;) {
      if (!same(j, j + 1)) {
        ++j;
        continue;
      }
      // j stays where it is after the shift, so a run of several equal points shrinks to one
      // before the search moves on.
      for (int k = j + 1; k + 1 < n; ++k) Copy_Vertex(c->vertexs, k, c->vertexs, k + 1);
      --n;
    }
    while (n > 3 && same(n - 1, 0)) --n;
    c->vertexCount = c->edgeCount = n;
  }
  const int ring = c->vertexCount;
  // The number of points is held in ring across the free and set again, because Alloc_Edges is
  // given nothing but the chunk to size the edges by.
  v.Storage().Free_Edges(c);
  c->edgeCount = ring;
  if (ring <= 0) return;
  v.Storage().Alloc_Edges(c);
  if (v.errorCount) return;
  for (int i = 0; i < c->edgeCount; ++i) {
    tag_EDGE* e = Get_Edge(c->edges, i);
    e->startVertex = i;
    e->endVertex = i + 1 < c->edgeCount ? i + 1 : 0;
  }
}

// Glyph 0, an index past the last glyph and a glyph without contours add nothing. The outlines are
// built in the glyph's own coordinates, and the ones kept are shifted by xOffset at the very end.
void TRttf::Create_Letter_Outline(int glyph, int xOffset, tag_DXF_LAYER* layer) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (glyph <= 0 || glyph >= font_.Glyph_Count()) return;
  const tag_TTF_GLYPH& g = font_.Glyph(glyph);
  // A curve divided finer than this only makes the letters heavy.
  const int steps = std::clamp(text.Points, 1, 64);
  // New chunks go in at the head of the list, so everything ahead of this one was made by this
  // call. The clean-up loop below stops here and leaves older chunks alone.
  tag_DXF_DATA* const before = m->firstDXF;
  for (const tag_TTF_CONTOUR& k : g.contours) {
    const int n = int(k.points.size());
    if (n == 0 || v.errorCount) continue;
    // With OnCurve set, control points count as corners too, so curves turn into straight lines
    // through them.
    auto on = [&](int i) { return text.OnCurve || k.points[size_t(i)].onCurve; };
    int onCount = 0;
    for (int i = 0; i < n; ++i) onCount += on(i) ? 1 : 0;
    // An on-curve point gives one point and an off-curve point gives `steps`, the last being the
    // curve's end. If the contour ends off the curve, one is taken away, since that end closes
    // onto the start. Points on, off, on, off with 3 steps give 2 + 6 - 1 = 7.
    int count = onCount + steps * (n - onCount) - (on(n - 1) ? 0 : 1);
    if (count <= 0) continue;
    tag_DXF_DATA* c = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer);
    if (!c) return;
    c->layer = layer;
    c->entityType = kTtfOutline;
    c->vertexCount = count;
    v.Storage().Alloc_Vertexs(c);
    if (v.errorCount) return;
    int written = 0;
    auto put = [&](double x, double y) {
      // Stops at the allocated number, which is how the closing point of a final curve is left
      // out.
      if (written >= count) return;
      tag_FVECTOR* p = Get_Vertex(c->vertexs, written++);
      p->x = x;
      p->y = y;
      p->z = 0;
    };
    for (int i = 0; i < n; ++i) {
      const tag_TTF_POINT& p = k.points[size_t(i)];
      if (on(i)) {
        put(p.x, p.y);
        continue;
      }
      // Neighbours wrap around the contour's ends. Between two control points TrueType implies a
      // point on the curve halfway: controls at x = 100 and x = 300 meet at 200. That midpoint
      // ends one curve and starts the next.
      const int a = i > 0 ? i - 1 : n - 1, b = i + 1 < n ? i + 1 : 0;
      const tag_TTF_POINT &pa = k.points[size_t(a)], &pb = k.points[size_t(b)];
      const double sx = on(a) ? pa.x : (pa.x + p.x) / 2.0, sy = on(a) ? pa.y : (pa.y + p.y) / 2.0;
      const double ex = on(b) ? pb.x : (pb.x + p.x) / 2.0, ey = on(b) ? pb.y : (pb.y + p.y) / 2.0;
      // A quadratic curve u*u*S + 2*t*u*P + t*t*E. s starts at 1 because the start belongs to the
      // point before; at s = steps, t is 1 and the end comes out exactly. A following on-curve
      // point repeats it, and Check_TTF_Outline removes the double.
      for (int s = 1; s <= steps; ++s) {
        const double t = double(s) / steps, u = 1 - t;
        put(u * u * sx + 2 * t * u * p.x + t * t * ex, u * u * sy + 2 * t * u * p.y + t * t * ey);
      }
    }
    c->vertexCount = written;
    // The points are turned round before Check_TTF_Outline makes the edges, so the edges follow
    // the new order. Turning also swaps what Find_TTF_Fill reads as body and as hole.
    if (text.ReverseOutlines)
      for (int i = 0, j = written - 1; i < j; ++i, --j) std::swap(*Get_Vertex(c->vertexs, i), *Get_Vertex(c->vertexs, j));
    Check_TTF_Outline(c);
  }
  // Outlines of one point, or of fewer than three corners, enclose nothing.
  for (tag_DXF_DATA* c = m->firstDXF; c && c != before;) {
    tag_DXF_DATA* next = c->next;
    bool flat = true;
    const tag_FVECTOR* first = c->vertexCount > 0 ? Get_Vertex(c->vertexs, 0) : nullptr;
    for (int i = 1; first && i < c->vertexCount && flat; ++i) {
      const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      flat = std::fabs(p->x - first->x) <= kTtfSame && std::fabs(p->y - first->y) <= kTtfSame;
    }
    // Reducing can leave fewer than three points, so the count is tested after it and not before.
    if (!flat && text.ReduceVertices) v.Dxf().aka_Reduce_Outline_Points(c, 1);
    if (flat || c->vertexCount < 3) {
      m->firstDXF = v.Storage().Free_One_DXF_Data(c, m->firstDXF);
    } else {
      for (int i = 0; i < c->vertexCount; ++i) Get_Vertex(c->vertexs, i)->x += xOffset;
    }
    c = next;
  }
}

// Tells the direction in which an outline runs: 1 for clockwise, 0 for counterclockwise. A level
// ray leaves the first sloping edge on its right-hand side, and an odd number of crossings means
// the inside lies there. The square (0,0) (0,10) (10,10) (10,0) starts upward at x = 0 and the ray
// at y = 5 crosses x = 10 once: filled. The same square run the other way gives no crossing: a
// hole.
int TRttf::Find_TTF_Fill(tag_DXF_DATA* c) const {
  const int n = c->vertexCount;
  auto P = [&](int i) { return Get_Vertex(c->vertexs, i); };
  int i = 0;
  while (i + 1 < n && std::fabs(P(i)->y - P(i + 1)->y) < 1e-6) ++i;
  // An outline with only level edges counts as not filled, and CreateStencil does not turn that
  // round.
  if (i + 1 >= n) return 0;
  const tag_FVECTOR *a = P(i), *b = P(i + 1);
  const double dy = a->y - b->y;
  const double dx = std::fabs(a->x - b->x) < 1e-6 ? 0 : a->x - b->x;
  double e = (a->y + b->y) / 2;
  auto at = [&](double h) { return a->x - (a->y - h) * dx / dy; };
  const bool up = b->y > a->y;
  // A ray through a corner would be missed by the strict tests below. It is therefore lowered
  // halfway to the next corner height beneath it, or to the edge's lower end. For an edge from 0
  // to 10 with corners at 5 and 3, the ray moves from 5 to 4.
  bool onVertex = false;
  for (int k = 0; k < n && !onVertex; ++k) onVertex = std::fabs(P(k)->y - e) <= kTtfSame;
  if (onVertex) {
    const double low = std::min(a->y, b->y);
    double f = low;
    for (int k = 0; k < n; ++k)
      if (P(k)->y > low && P(k)->y < e) f = std::max(f, P(k)->y);
    e = (e + f) / 2;
  }
  const double g = at(e);
  int crossings = 0;
  for (int k = 0; k < n; ++k) {
    const int k1 = k + 1 < n ? k + 1 : 0;
    if (k == i) continue;  // the segment the ray starts on
    const tag_FVECTOR *p = P(k), *q = P(k1);
    if (!((p->y < e && q->y > e) || (p->y > e && q->y < e))) continue;
    const double ey = p->y - q->y;
    const double slope = std::fabs(ey) < 1e-6 ? 0 : (p->x - q->x) / ey;
    const double u = std::fabs(slope) > 1e-6 ? p->x - (p->y - e) * slope : p->x;
    if (up ? u > g : u < g) ++crossings;
  }
  int filled = crossings & 1;
  // In a stencil the plate is the body and the letters are the holes, so the answer is turned
  // round for both.
  if (text.CreateStencil) filled = !filled;
  return filled;
}

bool Join_Hole_Into_Outline(TVexaBase& v, tag_DXF_DATA* outline, tag_DXF_DATA* hole, tag_DXF_DATA* const* others,
                            int otherCount) {
  // The hole starts at its lowest corner among the leftmost ones.
  int start = 0;
  for (int i = 1; i < hole->vertexCount; ++i) {
    const tag_FVECTOR *p = Get_Vertex(hole->vertexs, i), *s = Get_Vertex(hole->vertexs, start);
    if (p->x <= s->x && p->y < s->y) start = i;
  }
  if (start) {
    // The ring is copied first, since writing in place would overwrite corners still to be read.
    // With five corners and start 2 the new order is 2, 3, 4, 0, 1.
    std::vector<tag_FVECTOR> ring;
    for (int i = 0; i < hole->vertexCount; ++i) ring.push_back(*Get_Vertex(hole->vertexs, (start + i) % hole->vertexCount));
    for (int i = 0; i < hole->vertexCount; ++i) *Get_Vertex(hole->vertexs, i) = ring[size_t(i)];
  }
  return v.Edit().Join_Closed_Polylines(outline, hole, 1, others, otherCount) != 0;
}

// Joins each hole into a filled outline around it and then faces the result. `count` limits how
// many chunks from the head of the list take part in the joining. Faces are made only when
// fillTest is 1 and text.Face is set; other values just join.
void TRttf::Divide_TTF_Outlines(int count, int fillTest) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (v.errorCount || !m->firstDXF || count <= 0) return;
  const bool face = fillTest == 1 && text.Face;
  if (count == 1) {
    if (face) v.Edit().Divide_Polygon(m->firstDXF);
    return;
  }
  std::vector<TTtfBox> boxes;
  for (tag_DXF_DATA* c = m->firstDXF; c && int(boxes.size()) < count; c = c->next) {
    TTtfBox b{1e300, -1e300, 1e300, -1e300, c, 0, 0};
    for (int i = 0; i < c->vertexCount; ++i) {
      const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      b.minX = std::min(b.minX, p->x), b.maxX = std::max(b.maxX, p->x);
      b.minY = std::min(b.minY, p->y), b.maxY = std::max(b.maxY, p->y);
    }
    if (fillTest) {
      b.filled = Find_TTF_Fill(c);
    } else {
      // Without the fill test the caller has marked the outlines in pen: 0 is a body, anything
      // else a hole. The mark is wiped once it has been read.
      b.filled = c->pen == 0;
      c->pen = 0;
    }
    boxes.push_back(b);
  }
  // Left to right, then bottom to top, so the leftmost hole of an outline is tried first.
  std::stable_sort(boxes.begin(), boxes.end(), [](const TTtfBox& a, const TTtfBox& b) {
    if (std::fabs(a.minX - b.minX) >= kTtfSame) return a.minX < b.minX;
    return a.minY < b.minY;
  });
  const size_t n = boxes.size();
  // Each round joins one hole or finishes one outline, and a hole that fails to join is marked
  // done, so the loop ends. In a nest of body, hole, body and hole, the inner body must go first,
  // because the inner hole lies in the outer body's box as well.
  for (;;) {
    size_t a = 0;
    while (a < n && !(boxes[a].chunk && boxes[a].filled && !boxes[a].done)) ++a;
    if (a == n) break;
    // The innermost filled outline of a nest takes its own holes first.
    for (size_t k = a + 1; k < n; ++k)
      if (boxes[k].chunk && boxes[k].filled && !boxes[k].done && Ttf_Inside(boxes[k], boxes[a])) a = k;
    bool joined = false;
    for (size_t h = 0; h < n && !joined; ++h) {
      TTtfBox& hole = boxes[h];
      if (!hole.chunk || hole.filled || hole.done || !Ttf_Inside(hole, boxes[a])) continue;
      if (Join_Hole_Into_Outline(v, boxes[a].chunk, hole.chunk)) {
        // The chunk now belongs to the outline and must not be touched again through this box. The
        // outline's own box stays right, since the hole lay within it.
        hole.chunk = nullptr;
        hole.done = 1;
        joined = true;
      } else {
        hole.done = 1;  // left as an outline of its own
      }
    }
    // The outline is faced only when no hole is left for it, because later joins would change the
    // points its faces refer to.
    if (!joined) {
      if (face) v.Edit().Divide_Polygon(boxes[a].chunk);
      boxes[a].done = 1;
    }
  }
  // Catches what the rounds above left without faces, such as holes no outline took in and chunks
  // beyond `count`.
  if (face)
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      if (!c->faces) v.Edit().Divide_Polygon(c);
}

// Works on the whole main list. With Join off no faces are made at all, even when Face is set, and
// without faces nothing is extruded later.
void TRttf::Add_TTF_Faces() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (text.Join && m->firstDXF) Divide_TTF_Outlines(Ttf_Count_Chunks(m->firstDXF), 1);
}

// A faced outline becomes a prism from z = 0 to z = depth: both caps and a
// wall along every edge that only one triangle uses. Corners at the same
// place (the two ends of a hole's bridge) become one, so the walls close.
void TRttf::Extrude_Chunk(tag_DXF_DATA* c, double depth) {
  TVexaBase& v = *vexa_;
  if (!c->faces || c->faceCount <= 0) return;
  // Keyed by the exact coordinates, so only corners equal to the last bit become one. same[i]
  // gives the merged number of old corner i.
  std::map<std::pair<double, double>, int> place;
  std::vector<int> same(size_t(c->vertexCount));
  std::vector<tag_FVECTOR> ring;
  for (int i = 0; i < c->vertexCount; ++i) {
    const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
    auto [it, fresh] = place.emplace(std::make_pair(p->x, p->y), int(ring.size()));
    if (fresh) ring.push_back(*p);
    same[size_t(i)] = it->second;
  }
  std::vector<std::array<int, 3>> tris;
  double area = 0;
  for (int f = 0; f < c->faceCount; ++f) {
    const tag_CONNECT* t = Get_Connect(c->faces, f);
    std::array<int, 3> k{same[size_t(t->verts[0])], same[size_t(t->verts[1])], same[size_t(t->verts[2])]};
    // Merging can pull two corners of a triangle together; such a triangle has no area and would
    // add an edge from a corner to itself.
    if (k[0] == k[1] || k[1] == k[2] || k[0] == k[2]) continue;
    const tag_FVECTOR &a = ring[size_t(k[0])], &b = ring[size_t(k[1])], &d = ring[size_t(k[2])];
    // Sums twice the signed area, positive when the triangles run counterclockwise seen from +z.
    // The triangle (0,0) (1,0) (0,1) gives +1, so its last two corners are swapped below.
    area += (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
    tris.push_back(k);
  }
  // The top cap faces +z as every face of the program does: clockwise seen
  // from the side it faces (the normal is (C - A) x (B - A)). The walls
  // follow the cap's edges, so the whole letter faces out.
  if (area > 0)
    for (auto& t : tris) std::swap(t[1], t[2]);
  // Two neighbouring triangles run along their common edge in opposite directions. An edge whose
  // reverse is absent is therefore on the border, and the two sides of a hole's bridge cancel out
  // after the merge.
  std::map<std::pair<int, int>, int> directed;
  for (const auto& t : tris)
    for (int s = 0; s < 3; ++s) ++directed[{t[size_t(s)], t[size_t((s + 1) % 3)]}];
  const int n = int(ring.size());
  std::vector<std::array<int, 3>> out;
  for (const auto& t : tris) {
    // Corner i is at the bottom and i + n is the same corner at the top. The top keeps the cap's
    // direction, the bottom is reversed so that it faces down.
    out.push_back({t[0] + n, t[1] + n, t[2] + n});
    out.push_back({t[0], t[2], t[1]});
  }
  for (const auto& [e, uses] : directed) {
    if (directed.count({e.second, e.first})) continue;
    const int a = e.first, b = e.second;
    // With n = 4 the border edge 0 to 1 gives the triangles 0, 1, 5 and 0, 5, 4. The wall runs
    // against the caps along both shared edges, which keeps all faces turned the same way.
    out.push_back({a, b, b + n});
    out.push_back({a, b + n, a + n});
  }
  std::map<std::pair<int, int>, int> edgeOf;
  std::vector<std::pair<int, int>> edges;
  std::vector<std::array<int, 3>> faceEdges;
  for (const auto& t : out) {
    std::array<int, 3> fe{};
    for (int s = 0; s < 3; ++s) {
      int a = t[size_t(s)], b = t[size_t((s + 1) % 3)];
      // The smaller number goes first in the key, so two faces that use an edge in opposite
      // directions share one record. The edge itself keeps the direction of its first use.
      auto key = std::minmax(a, b);
      auto [it, fresh] = edgeOf.emplace(std::make_pair(key.first, key.second), int(edges.size()));
      if (fresh) edges.push_back({a, b});
      fe[size_t(s)] = it->second;
    }
    faceEdges.push_back(fe);
  }
  // ring, out and edges hold copies of all that is needed, so the old arrays can go. The new
  // counts have to be set before the allocations. A square of two triangles becomes 8 corners, 18
  // edges and 12 faces.
  v.Storage().Free_Vertexs(c);
  v.Storage().Free_Edges(c);
  v.Storage().Free_Connects(c);
  c->vertexCount = 2 * n;
  c->edgeCount = int(edges.size());
  c->faceCount = int(out.size());
  v.Storage().Alloc_Vertexs(c);
  if (v.errorCount == 0) v.Storage().Alloc_Edges(c);
  if (v.errorCount == 0) v.Storage().Alloc_Connects(c);
  if (v.errorCount) return;
  for (int i = 0; i < 2 * n; ++i) {
    tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
    *p = ring[size_t(i % n)];
    p->z = i < n ? 0 : depth;
  }
  for (size_t i = 0; i < edges.size(); ++i) {
    tag_EDGE* e = Get_Edge(c->edges, int(i));
    e->startVertex = edges[i].first;
    e->endVertex = edges[i].second;
    e->visible = 1;
  }
  for (size_t i = 0; i < out.size(); ++i) {
    tag_CONNECT* f = Get_Connect(c->faces, int(i));
    for (int s = 0; s < 3; ++s) {
      f->verts[s] = out[i][size_t(s)];
      f->edges[s] = faceEdges[i][size_t(s)];
    }
    f->visible = 1;
    f->owner = c->layer;
  }
  c->triangleCount = c->faceCount;
  c->entityType = 0;
}

namespace {
// The pieces of one character: its glyph, or a composite's components each
// moved as the composite says.
struct TTtfPlacer {
  TVexaBase& v;
  // Moves every vertex of the chunks from `c` up to `stop`.
  static void Move(tag_DXF_DATA* c, tag_DXF_DATA* stop, const tag_TTF_COMPONENT& k, int xOffset) {
    // Without bit 2 the arguments are not taken as an offset, and the component is not moved.
    const double dx = (k.flags & 2) ? k.argument1 : 0, dy = (k.flags & 2) ? k.argument2 : 0;
    for (; c && c != stop; c = c->next)
      for (int i = 0; i < c->vertexCount; ++i) {
        tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
        // The points already carry xOffset, so it is taken off before scaling and added again
        // after. With xOffset 100, scale 0.5 and dx 10, x = 150 becomes 50 * 0.5 + 10 + 100 = 135.
        // Both old coordinates are kept in u and y, as the skewed case needs them after p->x has
        // been replaced.
        const double u = p->x - xOffset, y = p->y;
        if (k.flags & (8 | 0x40)) {
          p->x = u * k.xScale + dx + xOffset;
          p->y = y * k.yScale + dy;
        } else if (k.flags & 0x80) {
          p->x = u * k.xScale + y * k.scale10 + dx + xOffset;
          p->y = u * k.scale01 + y * k.yScale + dy;
        } else {
          p->x += dx;
          p->y += dy;
        }
      }
  }
};
}  // namespace

void TRttf::Create_Glyph(int g, int pen, tag_DXF_LAYER* layer) {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  const tag_TTF_GLYPH& glyph = font_.Glyph(g);
  // Puts the glyph's left edge at the pen plus its side bearing. With pen 1000, xMin 80 and
  // bearing 60 the offset is 980, and the edge at 80 lands on 1060.
  const int xOffset = pen - glyph.xMin + font_.Left_Side_Bearing(g);
  if (glyph.numberOfContours > 0) {
    Create_Letter_Outline(g, xOffset, layer);
  } else {
    // Components that are composites themselves add nothing.
    for (const tag_TTF_COMPONENT& k : glyph.components) {
      // Marks where this component's chunks end, so that Move leaves the components placed before
      // it alone.
      tag_DXF_DATA* const before = m->firstDXF;
      Create_Letter_Outline(k.glyphIndex, xOffset, layer);
      TTtfPlacer::Move(m->firstDXF, before, k, xOffset);
    }
  }
  // Faces wait until all components are in place, since the list is joined and faced as one.
  Add_TTF_Faces();
}

// Estimates the cost before a single chunk is made; when it returns false the caller builds
// nothing. A glyph is counted each time it occurs, as it is built each time. One of 40 points with
// Points at 8 counts as 320 vertices, 320 edges and 320 faces. Components are counted one level
// deep, which is as deep as Create_Glyph goes.
bool TRttf::Weigh_Glyphs(const std::vector<int>& glyphs) {
  const int64_t steps = std::clamp(text.Points, 1, 64);
  auto points = [&](int g) {
    int64_t n = 0;
    if (g > 0 && g < font_.Glyph_Count())
      for (const tag_TTF_CONTOUR& k : font_.Glyph(g).contours) n += int64_t(k.points.size());
    return n;
  };
  int64_t total = 0;
  for (const int g : glyphs) {
    if (g <= 0 || g >= font_.Glyph_Count()) continue;
    const tag_TTF_GLYPH& glyph = font_.Glyph(g);
    total = Budget_Plus(total, points(g));
    for (const tag_TTF_COMPONENT& k : glyph.components) total = Budget_Plus(total, points(k.glyphIndex));
  }
  // Each point becomes up to `steps` outline points, with an edge each and
  // about as many faces.
  const int64_t vertices = Budget_Times(total, steps);
  return Read_Budget_Take(*vexa_, 1, TModelCost{vertices, vertices, vertices, 0},
                          "The letters of this text, with every part of each,");
}

namespace {
// Takes the chunks of one layer out of a list, keeping their order.
tag_DXF_DATA* Ttf_Take_Layer(tag_DXF_DATA** list, const tag_DXF_LAYER* layer) {
  tag_DXF_DATA *taken = nullptr, *takenLast = nullptr, *rest = nullptr, *restLast = nullptr;
  for (tag_DXF_DATA* c = *list; c;) {
    tag_DXF_DATA* next = c->next;
    // The references pick the list this chunk goes to, so the same lines below serve both. next
    // was read beforehand because the chunk's own link is cleared.
    tag_DXF_DATA*& head = c->layer == layer ? taken : rest;
    tag_DXF_DATA*& last = c->layer == layer ? takenLast : restLast;
    c->prev = last;
    c->next = nullptr;
    if (last)
      last->next = c;
    else
      head = c;
    last = c;
    c = next;
  }
  *list = rest;
  return taken;
}

// A closed ring of n edges over n vertices.
void Ttf_Ring_Edges(tag_DXF_DATA* c) {
  for (int i = 0; i < c->edgeCount; ++i) {
    tag_EDGE* e = Get_Edge(c->edges, i);
    e->startVertex = i;
    e->endVertex = i + 1 < c->edgeCount ? i + 1 : 0;
  }
}
}  // namespace

// Faces every layer's outlines on their own, so that a plate's holes are
// looked for among its own letters only.
tag_DXF_DATA* TRttf::Face_Per_Layer(tag_DXF_DATA* list) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // Facing works on the main list, so each layer's chunks take its place in turn and go to the end
  // of `list` afterwards. After an error the layers not yet reached are still in `list`, so no
  // chunk is lost. The caller has to put the returned list back as the main list.
  std::vector<tag_DXF_LAYER*> layers;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) layers.push_back(l);
  for (tag_DXF_LAYER* l : layers) {
    if (v.errorCount) break;
    tag_DXF_DATA* mine = Ttf_Take_Layer(&list, l);
    if (!mine) continue;
    m->firstDXF = mine;
    Add_TTF_Faces();
    list = Ttf_Append(list, m->firstDXF);
    m->firstDXF = nullptr;
  }
  Layer_Chains_Changed(m);
  return list;
}

// A plate per text layer reaching `TextBorder` beyond its letters, the
// letters cut out of it; with `PlusCore` the letters are kept as well, each
// layer's on a core layer of its own.
void TRttf::Build_Stencil(int chars, const std::vector<tag_DXF_LAYER*>& textLayers) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // Written as a negated test so that a NaN takes the default as well. The value is stored in the
  // settings, not just used here.
  if (!(text.TextBorder > 0)) text.TextBorder = 0.25;
  const double border = text.TextBorder;
  if (v.errorCount || !m->firstDXF) return;
  // Top and bottom are measured over all layers together, which gives the plates one common
  // height.
  double minY = 1e300, maxY = -1e300;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    for (int i = 0; i < c->vertexCount; ++i) {
      const double y = Get_Vertex(c->vertexs, i)->y;
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  minY -= border;
  maxY += border;
  // A long one-layer text gets points along the plate's long sides.
  const int k = !text.MultipleLayers && chars >= 2 ? chars : 0;
  // The left side of the next plate. Each plate starts where the last one ended, so the plates
  // stand side by side.
  double X = 0;
  int core = int(textLayers.size());
  tag_DXF_DATA* cores = nullptr;
  // Listed before the loop, because the loop may add core layers, and those must get no plate of
  // their own.
  std::vector<tag_DXF_LAYER*> layers;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) layers.push_back(l);
  for (tag_DXF_LAYER* layer : layers) {
    if (v.errorCount) break;
    double minX = 1e300, maxX = -1e300;
    std::vector<tag_DXF_DATA*> letters;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
      if (c->layer != layer || c->vertexCount <= 0 || c->edgeCount <= 0) continue;
      letters.push_back(c);
      for (int i = 0; i < c->vertexCount; ++i) {
        const double x = Get_Vertex(c->vertexs, i)->x;
        minX = std::min(minX, x), maxX = std::max(maxX, x);
      }
    }
    if (letters.empty()) continue;
    // Letters from x = 2 to 12 with border 0.25 and X = 0 are shifted by -1.75 to start at 0.25,
    // and the plate's right side R becomes 10.5.
    const double shift = X + border - minX;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      if (c->layer == layer)
        for (int i = 0; i < c->vertexCount; ++i) Get_Vertex(c->vertexs, i)->x += shift;
    const double R = X + (maxX - minX) + 2 * border;
    tag_DXF_DATA* plate = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer);
    if (!plate) break;
    plate->layer = layer;
    plate->entityType = kTtfOutline;
    plate->vertexCount = plate->edgeCount = 2 * k + 4;
    v.Storage().Alloc_Vertexs(plate);
    if (v.errorCount == 0) v.Storage().Alloc_Edges(plate);
    if (v.errorCount) break;
    // The corners run counterclockwise, against the usual direction of a letter's body.
    // Find_TTF_Fill calls that unfilled and turns it round for a stencil, so the plate becomes the
    // body. With k = 3 there are 10 corners, the extra ones at quarters of the long sides.
    std::vector<std::pair<double, double>> corners{{X, minY}};
    for (int i = 1; i <= k; ++i) corners.push_back({X + i * (R - X) / (k + 1), minY});
    corners.push_back({R, minY});
    corners.push_back({R, maxY});
    for (int i = 1; i <= k; ++i) corners.push_back({R - i * (R - X) / (k + 1), maxY});
    corners.push_back({X, maxY});
    for (size_t i = 0; i < corners.size(); ++i) {
      tag_FVECTOR* p = Get_Vertex(plate->vertexs, int(i));
      p->x = corners[i].first;
      p->y = corners[i].second;
      p->z = 0;
    }
    Ttf_Ring_Edges(plate);
    X = R;
    if (text.PlusCore) {
      char name[32];
      // Core numbers go on from the text layers: after Text0 to Text2 the first core is Text3, and
      // after the single layer Text it is Text1.
      std::snprintf(name, sizeof name, "Text%d", core);
      my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, name);
      tag_DXF_LAYER* coreLayer = v.Layers().Find_Layer(kLayerByName);
      if (!coreLayer) break;
      const int colour = (core + 1) % 255;
      v.Materials().Set_Layer_Attribute_ColorNumber_diffuseRGB(&coreLayer->origLD, colour ? colour : 1);
      coreLayer->tempLD = coreLayer->origLD;
      coreLayer->used = coreLayer->display = 1;
      for (tag_DXF_DATA* letter : letters) {
        tag_DXF_DATA* c = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, coreLayer);
        if (!c) break;
        // Made at the head of the main list; kept aside until the faces are made.
        m->firstDXF = c->next;
        if (m->firstDXF) m->firstDXF->prev = nullptr;
        Layer_Chains_Changed(m);
        c->next = nullptr;
        cores = Ttf_Append(cores, c);
        c->layer = coreLayer;
        c->entityType = kTtfOutline;
        c->vertexCount = letter->vertexCount;
        c->edgeCount = letter->edgeCount;
        v.Storage().Alloc_Vertexs(c);
        if (v.errorCount == 0) v.Storage().Alloc_Edges(c);
        if (v.errorCount) break;
        // Copied after the shift, so a core sits exactly in its hole, and before the facing, which
        // joins the letters into the plate.
        for (int i = 0; i < c->vertexCount; ++i) Copy_Vertex(c->vertexs, i, letter->vertexs, i);
        for (int i = 0; i < c->edgeCount; ++i) *Get_Edge(c->edges, i) = *Get_Edge(letter->edges, i);
      }
    }
    ++core;
  }
  if (text.Join && v.errorCount == 0) {
    m->firstDXF = Face_Per_Layer(m->firstDXF);
    if (cores && v.errorCount == 0) {
      // The cores are filled like letters.
      tag_DXF_DATA* plates = m->firstDXF;
      m->firstDXF = nullptr;
      // Switched off so that Find_TTF_Fill takes the letter bodies as filled again, and on again
      // straight after for the steps that follow.
      text.CreateStencil = 0;
      cores = Face_Per_Layer(cores);
      text.CreateStencil = 1;
      m->firstDXF = plates;
    }
  }
  if (cores) {
    // The cores go ahead of the plates. If no plates are left, the cores, which hang on no other
    // list, are freed.
    if (m->firstDXF) {
      m->firstDXF = Ttf_Append(cores, m->firstDXF);
      Layer_Chains_Changed(m);
    } else {
      for (tag_DXF_DATA* c = cores; c;) {
        tag_DXF_DATA* next = c->next;
        v.Storage().Free_DXF_Data(c);
        c = next;
      }
    }
  }
}

void TRttf::TTF_To_3D() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // Letters are faced together with their plate, not one by one.
  struct Kept {
    tag_TTF_TEXT_SETTINGS& t;
    int join, face, extrude;
    bool off;
    // Runs once: `off` is cleared with the first call. The destructor covers the early returns, so
    // the user's Join, Face and Extrude come back on those paths too.
    void Restore() {
      if (off) t.Join = join, t.Face = face, t.Extrude = extrude, off = false;
    }
    ~Kept() { Restore(); }
  } kept{text, text.Join, text.Face, text.Extrude, text.CreateStencil != 0};
  if (kept.off) text.Join = text.Face = text.Extrude = 0;
  const bool wide = text.TextEdit.empty();
  const int chars = wide ? int(text.UnicodeText.size()) : int(text.TextEdit.size());
  const bool several = text.MultipleLayers && chars >= 2;
  // With several layers every character gets one, blanks included, so a character's position is
  // also its layer's index.
  std::vector<tag_DXF_LAYER*> layers(size_t(several ? chars : 1), nullptr);
  for (size_t i = 0; i < layers.size() && v.errorCount == 0; ++i) {
    char name[32];
    if (several)
      std::snprintf(name, sizeof name, "Text%zu", i);
    else
      std::snprintf(name, sizeof name, "Text");
    my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, name);
    tag_DXF_LAYER* l = v.Layers().Find_Layer(kLayerByName);
    if (!l) return;
    // Colours run from 1 to 255 and start over: layer 254 gets 255, layer 255 gets 1.
    v.Materials().Set_Layer_Attribute_ColorNumber_diffuseRGB(&l->origLD, int(i % 255) + 1);
    l->tempLD = l->origLD;
    l->used = l->display = 1;
    layers[i] = l;
  }
  // A character the font has no glyph for builds nothing: the user is told which.
  if (const std::string lacked = Ttf_Lacked_Characters(font_, text); !lacked.empty()) {
    const std::string said = "The font \"" + text.FontName + "\" has no character for: " + lacked + ".\nIt is left out.";
    v.aka_MessageBox(said.c_str(), "TrueType Font", MB_ICONWARNING);
  }
  std::vector<int> glyphs;
  for (int p = 0; p < chars; ++p) {
    const uint32_t code = wide ? uint32_t(text.UnicodeText[size_t(p)]) : uint8_t(text.TextEdit[size_t(p)]);
    if (code != 32) glyphs.push_back(font_.Glyph_Of(code));
  }
  if (v.errorCount || !Weigh_Glyphs(glyphs)) return;
  tag_DXF_DATA* built = nullptr;
  v.SetStatusbarText("Creating characters");
  int pen = 0;
  for (int p = 0; p < chars && v.errorCount == 0; ++p) {
    const uint32_t code = wide ? uint32_t(text.UnicodeText[size_t(p)]) : uint8_t(text.TextEdit[size_t(p)]);
    int g = font_.Glyph_Of(code);
    // An index past the last glyph is treated as missing: no outline and no advance. A space draws
    // nothing but still moves the pen by its own advance.
    if (g >= font_.Glyph_Count()) g = 0;
    if (g > 0 && code != 32) {
      Create_Glyph(g, pen, layers[several ? size_t(p) : 0]);
      // Finished letters are kept in `built`, so the next glyph's holes are not looked for among
      // them.
      built = Ttf_Append(built, m->firstDXF);
      m->firstDXF = nullptr;
    }
    pen += g >= 1 ? font_.Advance(g) : 0;
  }
  m->firstDXF = Ttf_Append(m->firstDXF, built);
  Layer_Chains_Changed(m);
  m->drawDXF = nullptr;
  // The settings have to be back before scaling ends, since Build_Stencil reads Join and Face and
  // the extrusion reads Extrude.
  kept.Restore();
  if (v.errorCount || !m->firstDXF) return;

  // Unless KeepOriginal leaves the glyph coordinates alone, the left edge goes to x = 0 and the
  // full height becomes TextHeight. With y from -200 to 800 and TextHeight 2, the top lands at 1.6
  // and the lowest point at -0.4.
  if (!text.KeepOriginal) {
    double minX = 1e300, minY = 1e300, maxY = -1e300;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      for (int i = 0; i < c->vertexCount; ++i) {
        const tag_FVECTOR* q = Get_Vertex(c->vertexs, i);
        minX = std::min(minX, q->x), minY = std::min(minY, q->y), maxY = std::max(maxY, q->y);
      }
    // Taking the height from the font instead of the letters present gives texts with different
    // letters the same scale.
    if (text.UseAllChars) font_.Get_Max_Ascent_Descent(&maxY, &minY);
    double h = maxY - minY;
    if (std::fabs(h) < 1e-6) h = 1;
    // The baseline stays at y = 0.
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      for (int i = 0; i < c->vertexCount; ++i) {
        tag_FVECTOR* q = Get_Vertex(c->vertexs, i);
        q->x = text.TextHeight * (q->x - minX) / h;
        q->y = text.TextHeight * q->y / h;
      }
  }
  // Follows the scaling, so TextBorder is measured in the same units as TextHeight.
  if (text.CreateStencil) Build_Stencil(chars, layers);
  if (text.Extrude && v.errorCount == 0) {
    // An outline that could not be faced leaves the whole text flat.
    bool allFaced = true;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) allFaced = allFaced && c->faces;
    if (allFaced) {
      v.SetStatusbarText("Extruding Text");
      for (tag_DXF_DATA* c = m->firstDXF; c && v.errorCount == 0; c = c->next) Extrude_Chunk(c, text.TextDepth);
    }
  }
  v.SetStatusbarText(nullptr);
}

bool TRttf::Has_Letters(int slot) const { return slot >= 0 && slot < 13 && !letters_[slot].empty(); }

void TRttf::Free_TTF_Letters(int slot) {
  // Swapping with an empty vector gives the memory back; clear would keep the table's capacity.
  if (slot >= 0 && slot < 13) std::vector<tag_TTF_LETTER>().swap(letters_[slot]);
}

void TRttf::Free_All_TTF_Letters() {
  for (int s = 0; s < 13; ++s) Free_TTF_Letters(s);
}

void TRttf::Fill_TTF_Letters(int slot, const char* font, const tag_TTF_SETUP& setup) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // A filled slot is kept as it is, even when another font is asked for; it has to be freed first.
  if (slot < 0 || slot >= 13 || Has_Letters(slot)) return;
  letters_[slot].resize(255);
  for (int i = 0; i < 255; ++i) letters_[slot][size_t(i)].code = i + 1;
  // The table is built aside: the user's text settings, the reader's error
  // count, chunks and layers are all as they were afterwards.
  const auto keptText = Keep_For(text);
  const auto keptFont = Keep_For(fontPath);
  const int keptErrors = v.errorCount;
  const tag_MAIN_LIST_ASIDE aside = Set_Main_List_Aside(m);
  tag_DXF_LAYER *firstLayer = m->firstLayer, *lastLayer = m->lastLayer;
  const std::string layerName = m->dxfCommon.currentLayerName;
  // With an empty layer list, the layer made for the letters does not mix with the user's layers.
  m->firstLayer = m->lastLayer = nullptr;
  text = tag_TTF_TEXT_SETTINGS{};
  text.FontName = font ? font : "Times New Roman";
  text.TwoByteUnicode = int(setup.TwoByteUnicode);
  text.Points = int(setup.Points);
  text.FontBold = int(setup.FontBold);
  text.FontItalic = int(setup.FontItalic);
  text.ReduceVertices = int(setup.ReduceVertices);
  text.Join = int(setup.Join);
  text.Face = int(setup.Face);
  text.Extrude = int(setup.Extrude);
  text.OnCurve = int(setup.OnCurve);
  text.TextHeight = setup.TextHeight;
  text.TextDepth = setup.TextDepth;
  text.TextBorder = setup.TextBorder;
  // Turns Start_Read and Build_From_Font to the letter table for the one call below. It has to go
  // back to -1, or the next text would be built as a table too.
  letterSlot_ = slot;
  lettersRefused_ = false;
  Read_TTF_File();
  letterSlot_ = -1;
  const bool refused = lettersRefused_;
  lettersRefused_ = false;
  // The table holds copies, so the chunks can go. They are freed before the layers they point to,
  // and both before the user's lists are put back.
  for (tag_DXF_DATA* c = m->firstDXF; c;) {
    tag_DXF_DATA* next = c->next;
    v.Storage().Free_DXF_Data(c);
    c = next;
  }
  while (m->firstLayer) v.Layers().Free_One_Layer(m->firstLayer, kKeepLayerNode);
  Put_Main_List_Back(m, aside);
  m->firstLayer = firstLayer;
  m->lastLayer = lastLayer;
  my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, layerName.c_str());
  // A font that cannot be found leaves the letters empty; that is no error of
  // the read. Letters past the read's budget are: the read was refused.
  v.errorCount = keptErrors + (refused ? 1 : 0);
  // Emptied so that Has_Letters is false. A font that was not found keeps its 255 empty entries
  // instead, so the slot counts as filled and the font is not looked for again.
  if (refused) Free_TTF_Letters(slot);
}

void TRttf::Build_Letters(int slot) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  std::vector<tag_TTF_LETTER>& table = letters_[slot];
  my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "Text");
  tag_DXF_LAYER* layer = v.Layers().Find_Layer(kLayerByName);
  if (!layer) return;
  layer->used = layer->display = 1;
  std::vector<int> glyphs;
  for (const tag_TTF_LETTER& letter : table)
    if (letter.code != 32) glyphs.push_back(font_.Glyph_Of(uint32_t(letter.code)));
  if (!Weigh_Glyphs(glyphs)) {
    lettersRefused_ = true;
    return;
  }
  std::vector<tag_DXF_DATA*> made(table.size(), nullptr);
  std::vector<int> advance(table.size(), 0);
  for (size_t i = 0; i < table.size() && v.errorCount == 0; ++i) {
    const uint32_t code = uint32_t(table[i].code);
    int g = font_.Glyph_Of(code);
    if (g >= font_.Glyph_Count()) g = 0;
    if (g <= 0) continue;
    // Taken before the test for a space, so a space keeps its width although it has no points.
    advance[i] = font_.Advance(g);
    if (code == 32) continue;
    // Each letter is built at pen 0; the spacing is applied when a text is laid out.
    Create_Glyph(g, 0, layer);
    made[i] = m->firstDXF;
    m->firstDXF = nullptr;
  }
  // Measured over the whole table, so all letters share one scale and one left edge and keep their
  // relative sizes. With the highest point at 1000 and TextHeight 11, h is 1100 and s is 0.01, so
  // that point ends up at 10.
  double minX = 1e300, maxY = 0;
  bool allFaced = true;
  for (tag_DXF_DATA* head : made)
    for (tag_DXF_DATA* c = head; c; c = c->next) {
      allFaced = allFaced && c->faces;
      for (int i = 0; i < c->vertexCount; ++i) {
        const tag_FVECTOR* q = Get_Vertex(c->vertexs, i);
        minX = std::min(minX, q->x), maxY = std::max(maxY, q->y);
      }
    }
  double h = 1.1 * maxY;
  if (std::fabs(h) < 1e-6) h = 1;
  const double s = text.TextHeight / h;
  for (size_t i = 0; i < table.size(); ++i) {
    tag_TTF_LETTER& letter = table[i];
    letter.height = text.TextHeight;
    letter.advance = advance[i] * s;
    for (tag_DXF_DATA* c = made[i]; c && v.errorCount == 0; c = c->next) {
      for (int k = 0; k < c->vertexCount; ++k) {
        tag_FVECTOR* q = Get_Vertex(c->vertexs, k);
        q->x = (q->x - minX) * s;
        q->y *= s;
      }
      // Has to come after the scaling, as the depth is in final units, and before the copying, as
      // it replaces the chunk's points, edges and faces.
      if (text.Extrude && allFaced) Extrude_Chunk(c, text.TextDepth);
      // A letter of several chunks, such as a dot and a stem, becomes one set of arrays. If the
      // first chunk has 8 vertices, vertex 0 of the second becomes 8 in its edges and faces.
      const int vb = int(letter.vertices.size()), eb = int(letter.edges.size());
      for (int k = 0; k < c->vertexCount; ++k) letter.vertices.push_back(*Get_Vertex(c->vertexs, k));
      for (int k = 0; k < c->edgeCount; ++k) {
        tag_EDGE e = *Get_Edge(c->edges, k);
        e.startVertex += vb, e.endVertex += vb;
        letter.edges.push_back(e);
      }
      for (int k = 0; k < c->faceCount; ++k) {
        tag_CONNECT f = *Get_Connect(c->faces, k);
        for (int j = 0; j < 3; ++j) f.verts[j] += vb, f.edges[j] += eb;
        // The layer used here is freed once the table is filled, so no pointer to it may stay in
        // the table. Build_Text_From_TTF_Letters enters the layer of the target chunk.
        f.owner = nullptr;
        letter.faces.push_back(f);
      }
    }
    // Handed back to the main list, from which Fill_TTF_Letters frees them.
    m->firstDXF = Ttf_Append(m->firstDXF, made[i]);
  }
  Layer_Chains_Changed(m);
}

// Fills an empty chunk with copies of the table's letters; one that already has vertices is left
// alone. Direction 0 sets the letters side by side, 1 stacks them upward and -1 downward.
void TRttf::Build_Text_From_TTF_Letters(int slot, const char* chars, tag_DXF_DATA* chunk, double height,
                                        int direction) {
  TVexaBase& v = *vexa_;
  if (slot < 0 || slot >= 13 || !chars || !chunk || chunk->vertexCount > 0) return;
  if (height == 0) height = 1;
  const std::vector<tag_TTF_LETTER>& table = letters_[slot];
  auto entry = [&](uint8_t code) -> const tag_TTF_LETTER* {
    return code >= 1 && size_t(code) <= table.size() ? &table[code - 1u] : nullptr;
  };
  const size_t length = std::strlen(chars);
  int64_t vertices = 0, edges = 0, faces = 0;
  Count_Text(slot, chars, &vertices, &edges, &faces);
  if (vertices == 0) return;
  // Letters times their points, weighed before any is made: the text of a
  // file may repeat a letter of thousands of points many thousand times.
  if (!Read_Budget_Take(v, 1, TModelCost{vertices, edges, faces, 0}, "The text of this file, in letters,")) return;
  // The chunk holds its counts as int, so larger sums are turned into an error instead of being
  // cut off.
  if (vertices > INT32_MAX || edges > INT32_MAX || faces > INT32_MAX) {
    ++v.errorCount;
    return;
  }
  chunk->vertexCount = int(vertices);
  chunk->edgeCount = int(edges);
  chunk->faceCount = chunk->triangleCount = int(faces);
  v.Storage().Alloc_Vertexs(chunk);
  if (v.errorCount == 0 && edges) v.Storage().Alloc_Edges(chunk);
  if (v.errorCount == 0 && faces) v.Storage().Alloc_Connects(chunk);
  if (v.errorCount == 0) v.Storage().Alloc_Text(chunk);
  if (v.errorCount) return;
  chunk->text->string = chars;
  chunk->text->height = height;
  // X and Y run in the table's units and are scaled along with the points. With letters made at
  // height 2 and a wanted height of 5, s is 2.5 and a downward step T is -2.2, so the first letter
  // sits at Y = -2.2 and the second at -4.4.
  double X = 0, Y = 0, T = 1, s = 1;
  const double F = direction == 1 ? 1.1 : -1.1;
  bool first = true;
  int vb = 0, eb = 0, fb = 0;
  for (size_t i = 0; i < length; ++i) {
    const tag_TTF_LETTER* e = entry(uint8_t(chars[i]));
    if (!e) continue;
    if (!e->vertices.empty()) {
      if (first) {
        first = false;
        s = e->height != 0 ? height / e->height : height;
        T = e->height * F;
        if (direction == -1) Y = T;
      }
      for (size_t k = 0; k < e->vertices.size(); ++k) {
        tag_FVECTOR* q = Get_Vertex(chunk->vertexs, vb + int(k));
        *q = e->vertices[k];
        const tag_FVECTOR& p = e->vertices[k];
        q->x = direction == 0 ? (p.x + X) * s : p.x * s;
        q->y = direction == 0 ? p.y * s : (p.y + Y) * s;
        q->z = p.z * s;
      }
      for (size_t k = 0; k < e->edges.size(); ++k) {
        tag_EDGE* q = Get_Edge(chunk->edges, eb + int(k));
        *q = e->edges[k];
        // vb, eb and fb count what earlier letters have used, so each copy refers to its own
        // points and edges.
        q->startVertex += vb, q->endVertex += vb;
      }
      for (size_t k = 0; k < e->faces.size(); ++k) {
        tag_CONNECT* q = Get_Connect(chunk->faces, fb + int(k));
        *q = e->faces[k];
        for (int j = 0; j < 3; ++j) q->verts[j] += vb, q->edges[j] += eb;
        q->owner = chunk->layer;
      }
      vb += int(e->vertices.size());
      eb += int(e->edges.size());
      fb += int(e->faces.size());
    }
    // Also reached for letters without points, which is how a space leaves its gap.
    X += e->advance;
    Y += T;
  }
}

// The totals size the arrays that Build_Text_From_TTF_Letters fills, so both must skip the same
// codes. Counting fewer letters here than are laid out there would write past the end.
void TRttf::Count_Text(int slot, const char* chars, int64_t* vertices, int64_t* edges, int64_t* faces) const {
  *vertices = *edges = *faces = 0;
  if (slot < 0 || slot >= 13 || !chars) return;
  const std::vector<tag_TTF_LETTER>& table = letters_[slot];
  for (const char* p = chars; *p; ++p) {
    const uint8_t code = uint8_t(*p);
    if (code < 1 || size_t(code) > table.size()) continue;
    const tag_TTF_LETTER& e = table[code - 1u];
    *vertices += int64_t(e.vertices.size());
    *edges += int64_t(e.edges.size());
    *faces += int64_t(e.faces.size());
  }
}

void TExtrudePart::aka_Divide_TTF_Outlines(int count, int fillTest) {
  // Does nothing while no rttf object exists.
  if (rttf) rttf->Divide_TTF_Outlines(count, fillTest);
}

void TExtrudePart::Free_TTF_Letters(int slot) {
  if (rttf) rttf->Free_TTF_Letters(slot);
}
