#include "formats/mesh/rwtecplot.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "formats/kit/mesh_common.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/paged.h"
#include "model/storage_part.h"

TRwtecplot* rwtecplot = nullptr;

namespace {
bool Eq(const std::string& a, const char* b) { return my_stricmp(a.c_str(), b) == 0; }

// A record of the file or zone header: the keyword, then anything but a letter,
// digit or '_' (so "ZONE" is not "ZONETYPE").
bool Record(const char* text, const char* keyword) {
  const size_t n = std::strlen(keyword);
  if (my_strnicmp(text, keyword, n) != 0) return false;
  const char c = text[n];
  return !(std::isalnum(static_cast<unsigned char>(c)) || c == '_');
}

bool Data_Line(const char* t) { return t[0] == '+' || t[0] == '-' || t[0] == '.' || (t[0] >= '0' && t[0] <= '9'); }

// The keys and values of a header record: KEY = VALUE items separated by
// blanks or commas, spacing around '=' free; a value is quoted, in
// parentheses or one word. A word without '=' has an empty value.
std::vector<std::pair<std::string, std::string>> Pairs(const char* p) {
  std::vector<std::pair<std::string, std::string>> out;
  auto blank = [](char c) { return c == ' ' || c == ','; };
  while (*p) {
    while (*p && blank(*p)) ++p;
    if (!*p) break;
    const char* k = p;
    while (*p && !blank(*p) && *p != '=') ++p;
    std::string key(k, size_t(p - k));
    const char* q = p;
    while (*q == ' ') ++q;
    if (*q != '=') {
      out.emplace_back(key, std::string());
      continue;
    }
    p = q + 1;
    while (*p == ' ') ++p;
    const char* v = p;
    if (*p == '"') {
      v = ++p;
      while (*p && *p != '"') ++p;
      out.emplace_back(key, std::string(v, size_t(p - v)));
      if (*p) ++p;
      continue;
    }
    if (*p == '(') {
      int depth = 0;
      do {
        depth += *p == '(' ? 1 : *p == ')' ? -1 : 0;
        ++p;
      } while (*p && depth > 0);
    } else {
      while (*p && !blank(*p)) ++p;
    }
    out.emplace_back(key, std::string(v, size_t(p - v)));
  }
  return out;
}

// Variable names after "VARIABLES =" or on a continuation line: quoted names
// (which may hold blanks) or single words, separated by blanks or commas.
void Add_Names(const char* p, std::vector<std::string>* names) {
  auto blank = [](char c) { return c == ' ' || c == ','; };
  while (*p) {
    while (*p && blank(*p)) ++p;
    if (!*p) break;
    const char* s = p;
    if (*p == '"') {
      s = ++p;
      while (*p && *p != '"') ++p;
      names->emplace_back(s, size_t(p - s));
      if (*p) ++p;
    } else {
      while (*p && !blank(*p)) ++p;
      names->emplace_back(s, size_t(p - s));
    }
  }
}

int IndexOf(const std::vector<std::string>& names, const char* name) {
  for (size_t i = 0; i < names.size(); ++i)
    if (my_stricmp(names[i].c_str(), name) == 0) return int(i);
  return -1;
}

// The pieces of a line at any of the delimiters (no limit on their number).
std::vector<std::string> Pieces(const char* line, const char* delimiters) {
  std::vector<std::string> out;
  const char* p = line;
  while (*p) {
    while (*p && std::strchr(delimiters, *p)) ++p;
    if (!*p) break;
    const char* s = p;
    while (*p && !std::strchr(delimiters, *p)) ++p;
    out.emplace_back(s, size_t(p - s));
  }
  return out;
}
}  // namespace

TRwtecplot::TRwtecplot(TVexaBase* core) : vexa_(core) { lineText_[0] = 0; }

void TRwtecplot::Write_Tecplot_File(const char*, tag_DXF_DATA*) {
  // Said in quiet runs too, and counted: nothing written is no success.
  vexa_->Io().Report_Write_Problem("Not currently supported.", "Writing Techplot files");
  ++vexa_->errorCount;
}

void TRwtecplot::Read_Tecplot_Line(uint64_t stream) {
  TVexaBase& v = *vexa_;
  v.lineBuffer[0] = 0;
  lineText_[0] = 0;
  do {
    v.Io().Read_Ascii_Line(stream, v.lineBuffer, int(sizeof v.lineBuffer), &inBuf_);
    v.lineBuffer[sizeof v.lineBuffer - 1] = 0;
  } while (!v.lineBuffer[0] && v.lastReadChar >= 0);
  if (!v.lineBuffer[0]) return;
  for (char* q = v.lineBuffer; *q; ++q)
    if (*q == '\t') *q = ' ';
  const char* p = v.lineBuffer;
  while (*p == ' ') ++p;
  if (!*p) return;
  my_strcpy(lineText_, sizeof lineText_, p);
  ++lineCount_;
}

// The file header: TITLE, FILETYPE and VARIABLES records in any order,
// keywords in any case and comments ('#') between them. The names may run on
// over lines that begin with a quote. Leaves the first line after it current.
bool TRwtecplot::Read_Header(uint64_t stream, std::vector<std::string>* names) {
  TVexaBase& v = *vexa_;
  bool variables = false;
  while (lineText_[0]) {
    const char* t = lineText_;
    if (t[0] == '#' || Record(t, "TITLE") || Record(t, "FILETYPE")) {
      Read_Tecplot_Line(stream);
      continue;
    }
    if (!Record(t, "VARIABLES") || variables) break;
    const char* equals = std::strchr(t, '=');
    if (!equals) break;
    variables = true;
    Add_Names(equals + 1, names);
    for (;;) {
      Read_Tecplot_Line(stream);
      if (lineText_[0] != '"') break;
      Add_Names(lineText_, names);
    }
    if (v.lastReadChar == -1 && !lineText_[0]) break;
  }
  return variables && !names->empty();
}

// A zone record: "ZONE" and its items, on one line or on several (every line
// up to the first data line belongs to it). Old and new keywords both count:
// T, I/J/K, N/NODES, E/ELEMENTS, F/DATAPACKING, ET/ZONETYPE.
void TRwtecplot::Read_Zone_Header(uint64_t stream, Zone* zone) {
  TVexaBase& v = *vexa_;
  int64_t ijk[3] = {0, 0, 0};
  int64_t n = -1, e = -1;
  bool finite = false;
  std::string type;
  for (;;) {
    const char* t = lineText_;
    if (Data_Line(t)) break;
    if (Record(t, "ZONE")) {
      if (zone->seen) break;  // the next zone
      zone->seen = true;
      t += 4;
    }
    if (zone->seen) {
      for (const auto& [key, value] : Pairs(t)) {
        const int64_t number = std::atoll(value.c_str());
        if (Eq(key, "T")) zone->name = value;
        else if (Eq(key, "I")) ijk[0] = number;
        else if (Eq(key, "J")) ijk[1] = number;
        else if (Eq(key, "K")) ijk[2] = number;
        else if (Eq(key, "N") || Eq(key, "NODES")) n = number;
        else if (Eq(key, "E") || Eq(key, "ELEMENTS")) e = number;
        else if (Eq(key, "F") || Eq(key, "DATAPACKING")) {
          zone->block = Eq(value, "BLOCK") || Eq(value, "FEBLOCK");
          finite = finite || Eq(value, "FEPOINT") || Eq(value, "FEBLOCK");
        } else if (Eq(key, "ET") || Eq(key, "ZONETYPE")) {
          type = value;
        } else if (Eq(key, "VARLOCATION")) {
          // Cell-centred values do not follow the nodes' layout.
          for (const char* c = value.c_str(); *c; ++c)
            if (my_strnicmp(c, "CELLCENTERED", 12) == 0) zone->usable = false;
        } else if (Eq(key, "VARSHARELIST") || Eq(key, "CONNECTIVITYSHAREZONE") || Eq(key, "D")) {
          zone->usable = false;  // values kept in another zone
        }
      }
    }
    if (v.lastReadChar == -1) break;
    Read_Tecplot_Line(stream);
  }
  const bool ordered = Eq(type, "ORDERED") || (type.empty() && !finite && n < 0 && e < 0);
  if (ordered) {
    // I, J and K are the sizes of the grid; a node count given outright wins.
    zone->shape = Shape::kOrdered;
    zone->nodes = ijk[0] > 0 ? 1 : 0;
    for (int64_t d : ijk) {
      if (d < 0 || (d > 0 && zone->nodes > INT64_MAX / d)) zone->nodes = -1;
      if (zone->nodes > 0 && d > 0) zone->nodes *= d;
    }
    if (n >= 0) zone->nodes = n;
    return;
  }
  zone->nodes = n >= 0 ? n : ijk[0];
  zone->elements = e >= 0 ? e : ijk[1];
  const char* ty = type.c_str();
  if (Eq(type, "FETRIANGLE") || Eq(type, "TRIANGLE")) zone->shape = Shape::kTriangle;
  else if (Eq(type, "FEQUADRILATERAL") || Eq(type, "QUADRILATERAL")) zone->shape = Shape::kQuad;
  else if (Eq(type, "FETETRAHEDRON") || Eq(type, "TETRAHEDRON") || Eq(type, "FEBRICK") || Eq(type, "BRICK"))
    zone->shape = Shape::kVolume;
  else if (*ty) zone->shape = Shape::kOther;
  // No element type at all: the first element line tells (after the nodes).
}

// The nodes: point packing gives one line per node, the k-th value for the
// k-th variable; block packing gives all values of one variable, then the
// next, running over as many lines as they need.
bool TRwtecplot::Read_Nodes(uint64_t stream, const Zone& zone, const std::vector<int>& roles, tag_DXF_DATA* c,
                            float* rgb) {
  TVexaBase& v = *vexa_;
  auto store = [&](int64_t node, int role, const char* text) {
    if (role < 0) return;
    tag_FVECTOR* vx = Get_Vertex(c->vertexs, int(node));
    if (role == 0) vx->x = my_atof_d(text);
    else if (role == 1) vx->y = my_atof_d(text);
    else if (role == 2) vx->z = my_atof_d(text);
    else if (rgb) rgb[node * 4 + role - 3] = my_atof_f(text);
  };
  if (!zone.block) {
    for (int64_t n = 0; n < zone.nodes; ++n) {
      std::vector<std::string> p = Pieces(lineText_, " ,");
      for (size_t k = 0; k < p.size() && k < roles.size(); ++k) store(n, roles[k], p[k].c_str());
      Read_Tecplot_Line(stream);
    }
    return true;
  }
  std::vector<std::string> p = Pieces(lineText_, " ,");
  size_t at = 0;
  for (size_t k = 0; k < roles.size(); ++k)
    for (int64_t n = 0; n < zone.nodes; ++n) {
      while (at >= p.size()) {
        if (v.lastReadChar == -1) return false;  // the file ends inside the block
        Read_Tecplot_Line(stream);
        p = Pieces(lineText_, " ,");
        at = 0;
      }
      store(n, roles[k], p[at++].c_str());
    }
  Read_Tecplot_Line(stream);
  return true;
}

// Elements of triangle and quadrilateral zones, one line each, indexes from
// 1; an element naming a node that is not there is passed over. Other zones
// only have their element lines passed over.
void TRwtecplot::Read_Elements(uint64_t stream, const Zone& zone, tag_DXF_DATA* c, const float* rgb) {
  const bool quads = zone.shape == Shape::kQuad;
  const bool mesh = zone.shape == Shape::kTriangle || quads;
  int e = 0, f = 0;
  const int corners = quads ? 4 : 3;
  for (int64_t el = 0; el < zone.elements; ++el) {
    if (!mesh) {
      Read_Tecplot_Line(stream);
      continue;
    }
    std::vector<std::string> p = Pieces(lineText_, " ,");
    int idx[4] = {0, 0, 0, 0};
    bool good = int(p.size()) >= corners;
    for (int k = 0; good && k < corners; ++k) {
      // A whole number naming one of the zone's nodes; "1.5" names none,
      // and "1e3" is 1000, not 1.
      const char* text = p[size_t(k)].c_str();
      char* end = nullptr;
      const double i = std::strtod(text, &end);
      good = end != text && !*end && i >= 1 && i <= double(zone.nodes) && i == std::floor(i);
      if (good) idx[k] = int(i - 1);
      else ++missingVertexFaces_;
    }
    Read_Tecplot_Line(stream);
    if (!good || e + (quads ? 5 : 3) > c->edgeCount || f + (quads ? 2 : 1) > c->faceCount) continue;
    auto paint = [&](tag_CONNECT* fc, int at) {
      if (!rgb) return;
      fc->vColorFlag = 1;
      tag_FACE_COLOURS* x = Face_Colours_Set(c->faces, at);
      if (!x) return;
      for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j) (*x)[k][j] = rgb[int64_t(fc->verts[k]) * 4 + j];
    };
    const int a = idx[0], b = idx[1], cc = idx[2], d = idx[3];
    if (!quads) {
      paint(Mesh_Triangle(c, f, e, a, cc, b), f);
      e += 3;
      f += 1;
    } else {
      // Two halves sharing the diagonal a-cc (edge e + 2).
      tag_CONNECT* f1 = Mesh_Triangle(c, f, e, cc, b, a);
      Mesh_Edge(c, e + 3, a, d);
      Mesh_Edge(c, e + 4, d, cc);
      tag_CONNECT* f2 = Mesh_Face(c, f + 1, e + 3, e + 4, e + 2, a, d, cc);
      paint(f1, f);
      paint(f2, f + 1);
      f1->quadPart = 1;
      f1->quadMate = f + 2;
      f2->quadPart = 2;
      f2->quadMate = f + 1;
      e += 5;
      f += 2;
    }
  }
}

void TRwtecplot::Read_Tecplot_File(const char* path) {
  TVexaBase& v = *vexa_;
  TReadScope file(v, path, &inBuf_);
  if (!file.Enter(kKindTecplot)) return;
  const uint64_t stream = file.Handle();
  missingVertexFaces_ = 0;
  v.Io().MyFileRewind(stream, &inBuf_);
  v.lastReadChar = 0;
  lineCount_ = 0;
  // Counts from the file can never exceed its number of bytes.
  const int64_t limit = v.inputFileSize;

  std::vector<std::string> names;
  Read_Tecplot_Line(stream);
  if (Read_Header(stream, &names)) {
    const bool colors = IndexOf(names, "R") >= 0 && IndexOf(names, "G") >= 0 && IndexOf(names, "B") >= 0;
    if (IndexOf(names, "X") < 0 && IndexOf(names, "Y") < 0 && IndexOf(names, "Z") < 0 && IndexOf(names, "V1") >= 0 &&
        IndexOf(names, "V2") >= 0 && IndexOf(names, "V3") >= 0) {
      names[size_t(IndexOf(names, "V1"))] = "X";
      names[size_t(IndexOf(names, "V2"))] = "Y";
      names[size_t(IndexOf(names, "V3"))] = "Z";
    }
    // What each variable feeds: 0..2 coordinates, 3..5 colours, -1 nothing.
    std::vector<int> roles(names.size(), -1);
    const char* roleNames[6] = {"X", "Y", "Z", "R", "G", "B"};
    for (size_t i = 0; i < names.size(); ++i)
      for (int r = 0; r < 6; ++r)
        if (my_stricmp(names[i].c_str(), roleNames[r]) == 0) roles[i] = r;

    int unnamed = 0;
    while (v.lastReadChar != -1 && v.errorCount == 0) {
      const int startLines = lineCount_;
      Zone zone;
      Read_Zone_Header(stream, &zone);
      // Counts that are negative or larger than the file could hold are refused.
      const bool sane = zone.nodes > 0 && zone.elements >= 0 && zone.nodes <= limit && zone.elements <= limit &&
                        zone.nodes <= INT_MAX;
      const bool accepted = zone.seen && zone.usable && sane && zone.shape != Shape::kOther && Data_Line(lineText_) &&
                            !((zone.shape == Shape::kTriangle || zone.shape == Shape::kQuad) && zone.elements == 0);
      if (accepted) {
        std::string name = zone.name;
        if (name.empty()) {
          name = v.defaultObjectName;
          if (unnamed++ > 0) name += "_" + std::to_string(unnamed - 1);
        }
        tag_DXF_LAYER* layer = v.Layers().Find_Layer_Given(kNewLayer, name);
        tag_DXF_DATA* c = layer ? v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer) : nullptr;
        float* rgb = nullptr;
        bool ok = c != nullptr;
        if (ok) {
          layer->origLD.colorNumber = 7;
          c->layer = layer;
          layer->used = 1;
          layer->display = 1;
          c->vertexCount = int(zone.nodes);
          v.Storage().Alloc_Vertexs(c);
          ok = c->vertexs != nullptr;
        }
        if (ok && colors) {
          rgb = v.Storage().Alloc_floatArray(int(zone.nodes * 4 > INT_MAX ? -1 : zone.nodes * 4));
          ok = rgb != nullptr;
        }
        if (ok && rgb) layer->hasVertexColors = 1;
        if (!ok) ++v.errorCount;
        if (ok) ok = Read_Nodes(stream, zone, roles, c, rgb);
        if (ok && zone.shape == Shape::kNone) {
          // No element type given: the first element line has one index per
          // corner; anything but triangles and quadrilaterals keeps its nodes.
          const size_t corners = zone.elements > 0 ? Pieces(lineText_, " ,").size() : 0;
          zone.shape = corners == 3 ? Shape::kTriangle : corners == 4 ? Shape::kQuad : Shape::kVolume;
        }
        const bool quads = zone.shape == Shape::kQuad;
        if (ok && (zone.shape == Shape::kTriangle || quads)) {
          const int64_t edgeCount = (quads ? 5 : 3) * zone.elements;
          if (edgeCount > INT_MAX) {
            v.Display_OutOfMemory_Msg64("Tecplot: edges", uint64_t(edgeCount) * sizeof(tag_EDGE));
            ok = false;
          } else {
            c->edgeCount = int(edgeCount);
            c->faceCount = int((quads ? 2 : 1) * zone.elements);
            v.Storage().Alloc_Edges(c);
            v.Storage().Alloc_Connects(c);
            ok = c->edges && c->faces;
          }
          if (!ok) ++v.errorCount;
        }
        if (ok) Read_Elements(stream, zone, c, rgb);
        v.Storage().Free_floatArray(rgb);
      }
      if (lineCount_ == startLines) Read_Tecplot_Line(stream);
    }
  }
  file.Close();
  Mesh_InMsg(v, ".");
  if (missingVertexFaces_ && !v.errorCount) {
    char text[160];
    my_sprintf(text, sizeof text, "%lld faces name vertices that are not there; they were left out.",
               static_cast<long long>(missingVertexFaces_));
    v.aka_MessageBox(text, "Read Tecplot File", MB_ICONWARNING);
  }
}
