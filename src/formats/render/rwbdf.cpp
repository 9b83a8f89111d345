#include "formats/render/rwbdf.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/vexabase.h"
#include "formats/kit/mesh_common.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "io/io_part.h"
#include "io/read_budget.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

TRwbdf* rwbdf = nullptr;

namespace {
constexpr char kNastranTitle[] = "Reading NASTRAN File";

enum CardKind { kNone, kBeginBulk, kEndData, kGrid, kTria, kQuad };

bool Blank(char c) { return c == ' ' || c == '\t'; }

// The text of a field with the blanks around it removed.
void Trimmed(const char* from, size_t length, char* out, size_t size) {
  while (length > 0 && Blank(*from)) ++from, --length;
  while (length > 0 && Blank(from[length - 1])) --length;
  if (length >= size) length = size - 1;
  std::memcpy(out, from, length);
  out[length] = 0;
}

// Integer fields: blanks, an optional sign, digits; anything else reads as 0.
// Values beyond int are clamped so that they fall outside every chunk.
int64_t Field_Int(const char* text) {
  char* end = nullptr;
  long long n = std::strtoll(text, &end, 10);
  if (end == text) return 0;
  if (n > INT_MAX) return INT_MAX;
  if (n < INT_MIN) return INT_MIN;
  return n;
}
}  // namespace

// What one card line says.
struct TRwbdf::Card {
  int kind = kNone;
  char fields[8][20] = {};  // fields 1 to 8, trimmed
};

// Card names are matched whole against field 1, so "GRID*" (large fields)
// and continuation lines are never taken for the short cards they resemble.
bool TRwbdf::Parse_Card(Card* card) const {
  const char* line = cardLine_;
  card->kind = kNone;
  if (my_strnicmp(line, "BEGIN BULK", 10) == 0) {
    card->kind = kBeginBulk;
    return true;
  }
  if (my_strnicmp(line, "ENDDATA", 7) == 0) {
    card->kind = kEndData;
    return true;
  }
  if (!std::isalpha(static_cast<unsigned char>(line[0]))) return false;
  const size_t length = std::strlen(line);
  if (std::strchr(line, ',')) {
    // Free form: every comma ends a field, so empty fields keep their place.
    const char* p = line;
    for (int i = 0; i < 8; ++i) {
      const char* end = std::strchr(p, ',');
      const size_t n = end ? size_t(end - p) : std::strlen(p);
      Trimmed(p, n, card->fields[i], sizeof card->fields[i]);
      if (!end) break;
      p = end + 1;
    }
    if (my_stricmp(card->fields[0], "CTRIA3") == 0) card->kind = kTria;
    if (my_stricmp(card->fields[0], "CQUAD4") == 0) card->kind = kQuad;
    return card->kind != kNone;
  }
  // Fixed form: fields of eight characters; a short card names no corners.
  if (length <= 40) return false;
  for (int i = 0; i < 8; ++i) {
    const size_t at = size_t(i) * 8;
    if (at >= length) break;
    Trimmed(line + at, std::min<size_t>(8, length - at), card->fields[i], sizeof card->fields[i]);
  }
  if (my_stricmp(card->fields[0], "GRID") == 0) card->kind = kGrid;
  if (my_stricmp(card->fields[0], "CTRIA3") == 0) card->kind = kTria;
  if (my_stricmp(card->fields[0], "CQUAD4") == 0) card->kind = kQuad;
  return card->kind != kNone;
}

// NASTRAN writes exponents with or without a letter (1.5-3, 1.5E-3, 1.5D-3,
// 2.+4); a sign after the first digit with no letter before it starts one.
double TRwbdf::GetDouble(const char* field) {
  if (!field) return 0;
  while (Blank(*field)) ++field;
  size_t n = std::strlen(field);
  while (n > 0 && Blank(field[n - 1])) --n;
  if (n == 0 || n > 19) return 0;
  char text[40];
  size_t k = 0;
  text[k++] = field[0];
  for (size_t i = 1; i < n; ++i) {
    const char c = field[i];
    const char before = field[i - 1];
    const bool afterLetter = before == 'E' || before == 'e' || before == 'D' || before == 'd';
    if (c == 'D' || c == 'd') {
      text[k++] = 'e';
    } else if ((c == '+' || c == '-') && !afterLetter) {
      text[k++] = 'e';
      if (c == '-') text[k++] = '-';
    } else {
      text[k++] = c;
    }
  }
  text[k] = 0;
  return my_atof_d(text);
}

// The next non-empty line; tabs stand for blanks up to the next field of eight.
void TRwbdf::Read_BDF_Line(uint64_t stream) {
  TVexaBase& v = *vexa_;
  cardLine_[0] = 0;
  for (;;) {
    v.lineBuffer[0] = 0;
    v.Io().Read_Ascii_Line(stream, v.lineBuffer, int(sizeof v.lineBuffer), &inBuf_);
    if (v.lineBuffer[0]) break;
    if (v.lastReadChar < 0) return;
  }
  const char* p = v.lineBuffer;
  size_t n = 0;
  const bool free = std::strchr(p, ',') != nullptr;
  for (; *p && n + 9 < sizeof cardLine_; ++p) {
    if (*p == '\t') {
      cardLine_[n++] = ' ';
      if (!free)
        while (n % 8) cardLine_[n++] = ' ';
    } else {
      cardLine_[n++] = *p;
    }
  }
  cardLine_[n] = 0;
}

void TRwbdf::Read_BDF_File(const char* path) {
  TVexaBase& v = *vexa_;
  TReadScope file(v, path, &inBuf_);
  if (!file.Enter(kKindNastran)) return;
  const uint64_t stream = file.Handle();

  // Both passes walk the same cards; `visit` gets each card read while bulk
  // data is on.
  auto pass = [&](auto&& visit) {
    v.Io().MyFileRewind(stream, &inBuf_);
    v.lastReadChar = 0;
    bool reading = true;
    Card card;
    for (Read_BDF_Line(stream); cardLine_[0] && v.errorCount == 0; Read_BDF_Line(stream)) {
      if (!Parse_Card(&card)) continue;
      if (card.kind == kBeginBulk) reading = true;
      else if (card.kind == kEndData) reading = false;
      else if (reading) visit(card);
    }
  };

  // Vertex slots go to the grid numbers a GRID card or an element names, in
  // number order, from the smallest grid number to the largest; a number
  // nothing names takes no slot, so far-apart numbers cost nothing.
  int64_t grids = 0, trias = 0, quads = 0, smallest = 0, largest = 0;
  std::vector<int64_t> numbers;
  pass([&](const Card& c) {
    if (c.kind == kGrid) {
      const int64_t id = Field_Int(c.fields[1]);
      if (grids++ == 0) smallest = largest = id;
      smallest = std::min(smallest, id);
      largest = std::max(largest, id);
      numbers.push_back(id);
      return;
    }
    if (c.kind == kTria) ++trias;
    if (c.kind == kQuad) ++quads;
    if (c.kind == kTria || c.kind == kQuad)
      for (int k = 3; k < (c.kind == kTria ? 6 : 7); ++k) numbers.push_back(Field_Int(c.fields[k]));
  });
  if (v.errorCount) return;
  if (grids == 0 || trias + quads == 0) {
    Refuse_Read(v, path, grids == 0 ? "The file holds no GRID cards." : "The file holds no CTRIA3 or CQUAD4 cards.",
                kNastranTitle);
    return;
  }
  // Numbers outside the grid numbers' range stay without a slot: the
  // after-read range check drops what uses them.
  numbers.erase(std::remove_if(numbers.begin(), numbers.end(),
                               [&](int64_t id) { return id < smallest || id > largest; }),
                numbers.end());
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  const int64_t points = int64_t(numbers.size());
  const int64_t faces = trias + 2 * quads, edges = 3 * trias + 5 * quads;
  if (points > INT_MAX || faces > INT_MAX || edges > INT_MAX) {
    Refuse_Read(v, path, "The file holds more points or elements than can be read.", kNastranTitle);
    return;
  }
  if (!Read_Budget_Take(v, 1, TModelCost{points, edges, faces, 1}, "The points and elements of this NASTRAN file"))
    return;

  tag_OBJECT_DATA* m = v.currentModel;
  my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, v.defaultObjectName);
  tag_DXF_LAYER* layer = v.Layers().Find_Layer(kNewLayer);
  tag_DXF_DATA* c = layer ? v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer) : nullptr;
  if (!c) {
    ++v.errorCount;
    return;
  }
  layer->origLD.colorNumber = 7;
  layer->used = layer->display = 1;
  c->layer = layer;
  c->vertexCount = int(points);
  c->faceCount = int(faces);
  c->edgeCount = int(edges);
  v.Storage().Alloc_Vertexs(c);
  if (!v.errorCount) v.Storage().Alloc_Edges(c);
  if (!v.errorCount) v.Storage().Alloc_Connects(c);
  if (v.errorCount || !c->vertexs || !c->edges || !c->faces) {
    if (!v.errorCount) ++v.errorCount;
    return;
  }

  // Numbers without a slot become -1, which the after-read range check drops.
  auto slot = [&](const char* field) {
    const int64_t id = Field_Int(field);
    const auto at = std::lower_bound(numbers.begin(), numbers.end(), id);
    return at != numbers.end() && *at == id ? int(at - numbers.begin()) : -1;
  };
  int e = 0, f = 0;
  pass([&](const Card& card) {
    if (card.kind == kGrid) {
      const int i = slot(card.fields[1]);
      if (tag_FVECTOR* p = i >= 0 ? Get_Vertex(c->vertexs, i) : nullptr) {
        p->x = GetDouble(card.fields[3]);
        p->y = GetDouble(card.fields[4]);
        p->z = GetDouble(card.fields[5]);
      }
    } else if (card.kind == kTria) {
      if (e + 2 >= c->edgeCount || f >= c->faceCount) return;
      Mesh_Triangle(c, f, e, slot(card.fields[3]), slot(card.fields[4]), slot(card.fields[5]));
      e += 3;
      f += 1;
    } else if (card.kind == kQuad) {
      if (e + 4 >= c->edgeCount || f + 1 >= c->faceCount) return;
      const int a = slot(card.fields[3]), b = slot(card.fields[4]), cc = slot(card.fields[5]),
                d = slot(card.fields[6]);
      tag_CONNECT* first = Mesh_Triangle(c, f, e, a, b, cc);
      Mesh_Edge(c, e + 3, cc, d);
      Mesh_Edge(c, e + 4, d, a);
      tag_CONNECT* second = Mesh_Face(c, f + 1, e + 3, e + 4, e + 2, cc, d, a);
      if (first && second) {
        first->quadPart = 1;
        first->quadMate = f + 2;
        second->quadPart = 2;
        second->quadMate = f + 1;
      }
      e += 5;
      f += 2;
    }
  });
  file.Close();
  Mesh_InMsg(v, ".");
}
