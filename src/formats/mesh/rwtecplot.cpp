#include "formats/mesh/rwtecplot.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "formats/mesh/mesh_common.h"
#include "io/filescope.h"
#include "model/mystring.h"
#include "model/names.h"

TRwtecplot* rwtecplot = nullptr;

namespace {
bool Starts(const char* text, const char* word) { return my_strnicmp(text, word, std::strlen(word)) == 0; }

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

TRwtecplot::TRwtecplot(TVexaBase* core) : vexa_(core) {}

void TRwtecplot::Write_Tecplot_File(const char*, tag_DXF_DATA*) {
  if (!vexa_->quietMode) vexa_->aka_MessageBox("Not currently supported.", "Writing Techplot files", 0);
}

void TRwtecplot::Read_Tecplot_Line(uint64_t stream) {
  TVexaBase& v = *vexa_;
  v.lineBuffer[0] = 0;
  lineText_[0] = 0;
  do {
    v.Read_Ascii_Line(stream, v.lineBuffer, int(sizeof v.lineBuffer), &inBuf_);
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

void TRwtecplot::Read_Tecplot_File(const char* path) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!path || !*path) return;
  TReadScope file(v, path, &inBuf_);
  if (!file) return;
  const uint64_t stream = file.Handle();
  v.inputFileSize = file.Size();
  file.Load();
  Mesh_InMsg(v, "Reading Tecplot File");
  v.errorCount = 0;
  v.viewAbort = 0;
  v.MyFileRewind(stream, &inBuf_);
  v.lastReadChar = 0;
  lineCount_ = 0;
  // Counts from the file can never exceed its number of lines.
  const int64_t lineLimit = v.inputFileSize;

  std::vector<std::string> names;
  Read_Tecplot_Line(stream);
  bool header = Starts(lineText_, "TITLE     =");
  if (header) {
    Read_Tecplot_Line(stream);
    header = Starts(lineText_, "VARIABLES =");
  }
  if (header) {
    std::vector<std::string> first = Pieces(lineText_, " ,=\"");
    if (first.size() > 1) names.push_back(first[1]);
    for (;;) {
      Read_Tecplot_Line(stream);
      if (lineText_[0] != '"') break;
      std::vector<std::string> p = Pieces(lineText_, " ,=\"");
      if (!p.empty()) names.push_back(p[0]);
    }
    const bool colors = IndexOf(names, "R") >= 0 && IndexOf(names, "G") >= 0 && IndexOf(names, "B") >= 0;
    if (IndexOf(names, "X") < 0 && IndexOf(names, "Y") < 0 && IndexOf(names, "Z") < 0 && IndexOf(names, "V1") >= 0 &&
        IndexOf(names, "V2") >= 0 && IndexOf(names, "V3") >= 0) {
      names[size_t(IndexOf(names, "V1"))] = "X";
      names[size_t(IndexOf(names, "V2"))] = "Y";
      names[size_t(IndexOf(names, "V3"))] = "Z";
    }
    // What each column feeds: 0..2 coordinates, 3..5 colours, -1 nothing.
    std::vector<int> role(names.size(), -1);
    const char* roles[6] = {"X", "Y", "Z", "R", "G", "B"};
    for (size_t i = 0; i < names.size(); ++i)
      for (int r = 0; r < 6; ++r)
        if (my_stricmp(names[i].c_str(), roles[r]) == 0) role[i] = r;

    int unnamed = 0;
    while (v.lastReadChar != -1 && v.errorCount == 0) {
      char zoneName[80] = {};
      int zoneCount = 0, pointCount = 0, zoneType = 0;
      int64_t nodes = 0, elements = 0;
      const int startLines = lineCount_;
      for (;;) {
        const char* t = lineText_;
        if (Starts(t, "ZONE T=")) {
          ++zoneCount;
          const char* rest = std::strlen(t) > 8 ? t + 8 : "";
          my_strncpy(zoneName, sizeof zoneName, rest, 79);
          size_t n = std::strlen(zoneName);
          if (n && zoneName[n - 1] == '"') zoneName[n - 1] = 0;
        } else if (Starts(t, "Nodes=") || Starts(t, "I=")) {
          std::vector<std::string> p = Pieces(t, " ,=");
          for (size_t i = 0; i + 1 < p.size(); ++i) {
            const char* key = p[i].c_str();
            const char* value = p[i + 1].c_str();
            if (!my_stricmp(key, "Nodes") || !my_stricmp(key, "I")) nodes = std::atoll(value);
            else if (!my_stricmp(key, "Elements") || !my_stricmp(key, "J")) elements = std::atoll(value);
            else if (!my_stricmp(key, "ZONETYPE"))
              zoneType = !my_stricmp(value, "Ordered") ? 1
                         : !my_stricmp(value, "FEQuadrilateral") ? 2
                         : !my_stricmp(value, "FETriangle") ? 3
                                                             : 0;
          }
        } else if (Starts(t, "DATAPACKING=POINT")) {
          ++pointCount;
          if (zoneType == 1) elements = 0;
        } else if (Starts(t, "DATAPACKING=BLOCK")) {
          // Block-packed data is not read.
        } else if (t[0] == '+' || t[0] == '-' || (t[0] >= '0' && t[0] <= '9')) {
          break;
        }
        if (v.lastReadChar == -1) break;
        Read_Tecplot_Line(stream);
      }
      // Counts that are negative or larger than the file could hold are refused.
      bool sane = nodes > 0 && elements >= 0 && nodes <= lineLimit && elements <= lineLimit;
      bool accepted = sane && zoneCount && pointCount &&
                      ((elements != 0 && (zoneType == 2 || zoneType == 3)) || (elements == 0 && zoneType == 1));
      if (accepted) {
        char* name = m->dxfCommon.currentLayerName;
        if (zoneName[0]) {
          my_strcpy(name, sizeof m->dxfCommon.currentLayerName, zoneName);
        } else if (unnamed++ == 0) {
          my_strcpy(name, sizeof m->dxfCommon.currentLayerName, v.defaultObjectName);
        } else {
          my_sprintf(name, sizeof m->dxfCommon.currentLayerName, "%s_%d", v.defaultObjectName, unnamed - 1);
        }
        Check_For_Illegal_Characters(name);
        const bool quads = zoneType == 2;
        const int64_t edgeCount = zoneType >= 2 ? (quads ? 5 : 3) * elements : 0;
        const int64_t faceCount = zoneType >= 2 ? (quads ? 2 : 1) * elements : 0;
        tag_DXF_LAYER* layer = v.Find_Layer(0);
        tag_DXF_DATA* c = layer ? v.Alloc_DXF_Data(1, nullptr, layer) : nullptr;
        float* rgb = nullptr;
        bool ok = c != nullptr;
        if (ok) {
          layer->origLD.colorNumber = 7;
          c->layer = layer;
          layer->used = 1;
          layer->display = 1;
          c->vertexCount = int(nodes);
          v.Alloc_Vertexs(c);
          ok = c->vertexs != nullptr;
        }
        if (ok && colors) {
          rgb = v.Alloc_floatArray(int(nodes * 4 > INT_MAX ? -1 : nodes * 4));
          ok = rgb != nullptr;
        }
        if (ok && zoneType >= 2) {
          if (edgeCount > INT_MAX) {
            ++v.errorCount;
            v.Display_OutOfMemory_Msg64("Tecplot: edges", uint64_t(edgeCount) * sizeof(tag_EDGE));
            ok = false;
          } else {
            c->edgeCount = int(edgeCount);
            c->faceCount = int(faceCount);
            v.Alloc_Edges(c);
            v.Alloc_Connects(c);
            ok = c->edges && c->faces;
          }
        }
        if (ok && rgb) layer->hasVertexColors = 1;
        if (!ok) ++v.errorCount;
        // Nodes: one line each, the k-th piece for the k-th variable.
        for (int64_t n = 0; ok && n < nodes; ++n) {
          std::vector<std::string> p = Pieces(lineText_, " ,");
          double xyz[3] = {0, 0, 0};
          float col[3] = {0, 0, 0};
          for (size_t k = 0; k < p.size() && k < role.size(); ++k) {
            if (role[k] >= 0 && role[k] < 3) xyz[role[k]] = my_atof_d(p[k].c_str());
            if (role[k] >= 3) col[role[k] - 3] = my_atof_f(p[k].c_str());
          }
          tag_FVECTOR* vx = v.Get_Vertex(c->vertexs, int(n));
          vx->x = xyz[0];
          vx->y = xyz[1];
          vx->z = xyz[2];
          if (rgb)
            for (int k = 0; k < 3; ++k) rgb[n * 4 + k] = col[k];
          Read_Tecplot_Line(stream);
        }
        // Elements: indexes count from 1; an element naming a node that is
        // not there is passed over like one with a missing index.
        int e = 0, f = 0;
        const int corners = quads ? 4 : 3;
        for (int64_t el = 0; ok && zoneType >= 2 && el < elements; ++el) {
          std::vector<std::string> p = Pieces(lineText_, " ,");
          int idx[4] = {0, 0, 0, 0};
          bool good = int(p.size()) >= corners;
          for (int k = 0; good && k < corners; ++k) {
            long long i = std::atoll(p[size_t(k)].c_str());
            good = i >= 1 && i <= nodes;
            idx[k] = int(i - 1);
          }
          Read_Tecplot_Line(stream);
          if (!good || e + (quads ? 5 : 3) > c->edgeCount || f + (quads ? 2 : 1) > c->faceCount) continue;
          auto paint = [&](tag_CONNECT* fc) {
            if (!rgb) return;
            fc->vColorFlag = 1;
            for (int k = 0; k < 3; ++k)
              for (int j = 0; j < 3; ++j) fc->colors[k][j] = rgb[int64_t(fc->verts[k]) * 4 + j];
          };
          const int a = idx[0], b = idx[1], cc = idx[2], d = idx[3];
          if (!quads) {
            paint(Mesh_Triangle(v, c, f, e, a, cc, b));
            e += 3;
            f += 1;
          } else {
            // Two halves sharing the diagonal a-cc (edge e + 2).
            tag_CONNECT* f1 = Mesh_Triangle(v, c, f, e, cc, b, a);
            Mesh_Edge(v, c, e + 3, a, d);
            Mesh_Edge(v, c, e + 4, d, cc);
            tag_CONNECT* f2 = Mesh_Face(v, c, f + 1, e + 3, e + 4, e + 2, a, d, cc);
            paint(f1);
            paint(f2);
            f1->quadPart = 1;
            f1->quadMate = f + 2;
            f2->quadPart = 2;
            f2->quadMate = f + 1;
            e += 5;
            f += 2;
          }
        }
        v.Free_floatArray(rgb);
      }
      if (lineCount_ == startLines) Read_Tecplot_Line(stream);
    }
  }
  file.Close();
  Mesh_InMsg(v, ".");
}
