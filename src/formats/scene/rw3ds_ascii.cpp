// The text form of 3D Studio (.asc): objects as lines of names, counts,
// vertices and faces with their materials.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "formats/kit/mesh_common.h"
#include "formats/scene/rw3ds.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {
bool Starts(const char* line, const char* word) { return my_strnicmp(line, word, std::strlen(word)) == 0; }

// The text between the first pair of double quotes.
std::string Quoted(const char* line) {
  const char* a = std::strchr(line, '"');
  if (!a) return {};
  ++a;
  const char* b = std::strchr(a, '"');
  return std::string(a, b ? size_t(b - a) : std::strlen(a));
}

// The next token after `at` delimited by any of `delims`; empty at the end.
const char* Token(const char* at, const char* delims, std::string* out) {
  out->clear();
  while (*at && std::strchr(delims, *at)) ++at;
  while (*at && !std::strchr(delims, *at)) out->push_back(*at++);
  return at;
}

// A count in 64 bits, held to what a chunk can take.
int Count(const std::string& text) {
  const long long n = std::strtoll(text.c_str(), nullptr, 10);
  return n < 0 ? 0 : n > INT_MAX / 3 ? INT_MAX / 3 : int(n);
}

struct Lines {
  const uint8_t* p;
  const uint8_t* end;
  std::string line;
  // Reads one line (CR, LF or both end it); false at the end of the data.
  bool Next() {
    if (p >= end) return false;
    line.clear();
    const uint8_t* q = p;
    while (q < end && *q != '\r' && *q != '\n') ++q;
    line.assign(reinterpret_cast<const char*>(p), size_t(std::min<ptrdiff_t>(q - p, 32767)));
    for (char& ch : line)
      if (ch == '\t') ch = ' ';
    if (q < end && *q == '\r') ++q;
    if (q < end && *q == '\n') ++q;
    p = q;
    return true;
  }
};

// One object of the file as it is read: its chunk, its counts and what the
// faces need once they are all read.
struct Asc3dsObject {
  tag_DXF_DATA* c = nullptr;
  int vertexCount = 0, faceCount = 0, vertexRead = 0, faceRead = 0;
  bool textured = false;
  std::vector<float> uv;
  std::vector<int32_t> numbers;
  int lastFace = -1;
  int abc[3] = {0, 0, 0};
};

// The "Tri-mesh, Vertices: n Faces: n" line: the chunk's arrays at those
// sizes. False when they could not be made.
bool Asc3ds_Counts(TVexaBase& v, Asc3dsObject& o, const Lines& in) {
  tag_DXF_DATA* c = o.c;
  const std::string& line = in.line;
  std::string tok;
  const char* at = std::strchr(line.c_str(), ':') + 1;
  at = Token(at, " ", &tok);
  // Each vertex or face needs a line of its own ("Vertex" or "Face" and a
  // line end), so no count can pass what the rest of the file holds.
  const int64_t rest = int64_t(in.end - in.p);
  o.vertexCount = int(std::min<int64_t>(Count(tok), rest / 7));
  const char* colon = std::strchr(at, ':');
  tok.clear();
  if (colon) Token(colon + 1, " ", &tok);
  o.faceCount = int(std::min<int64_t>(Count(tok), rest / 5));
  c->vertexCount = o.vertexCount;
  c->edgeCount = 3 * o.faceCount;
  c->faceCount = o.faceCount;
  if (o.vertexCount > 0) v.Storage().Alloc_Vertexs(c);
  if (o.faceCount > 0 && !v.errorCount) v.Storage().Alloc_Edges(c);
  if (o.faceCount > 0 && !v.errorCount) v.Storage().Alloc_Connects(c);
  if (v.errorCount) return false;
  try {
    o.uv.assign(size_t(2) * size_t(o.vertexCount), 0.0f);
    o.numbers.assign(size_t(o.faceCount), 0);
  } catch (const std::bad_alloc&) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64("3DS: vertices", uint64_t(o.vertexCount) * 8);
  }
  o.vertexRead = o.faceRead = 0;
  return true;
}

// A "Vertex n:  X: x Y: y Z: z [U: u V: v]" line.
void Asc3ds_Vertex(TVexaBase& v, Asc3dsObject& o, const std::string& line) {
  if (o.vertexRead >= o.vertexCount || !o.c->vertexs) return;
  tag_FVECTOR* p = Get_Vertex(o.c->vertexs, o.vertexRead);
  if (!p) return;
  const char* at = std::strchr(line.c_str(), ':');
  static const char* kLabels[5] = {"X", "Y", "Z", "U", "V"};
  std::string label, value;
  for (int k = 0; at && k < 5; ++k) {
    at = Token(at + (k == 0 ? 1 : 0), " :", &label);
    if (my_stricmp(label.c_str(), kLabels[k]) != 0) break;
    at = Token(at, " :", &value);
    const double d = my_atof_d(value.c_str());
    if (k == 0) p->x = d;
    if (k == 1) p->y = d;
    if (k == 2) p->z = d;
    if (k == 3) {
      o.textured = true;
      o.uv[size_t(2 * o.vertexRead)] = float(d);
    }
    if (k == 4) o.uv[size_t(2 * o.vertexRead + 1)] = float(d);
  }
  ++o.vertexRead;
  v.currentModel->runVertexCount = o.vertexRead;
}

// A "Face n:  A:a B:b C:c" line.
void Asc3ds_Face(TVexaBase& v, Asc3dsObject& o, const char* l) {
  tag_OBJECT_DATA* m = v.currentModel;
  static const char* kCorner[3] = {"A", "B", "C"};
  std::string label, value;
  const char* at = std::strchr(l, ':');
  int* abc = o.abc;
  for (int k = 0; at && k < 3; ++k) {
    at = Token(at + (k == 0 ? 1 : 0), " :", &label);
    if (my_stricmp(label.c_str(), kCorner[k]) != 0) break;
    at = Token(at, " :", &value);
    const long corner = std::strtol(value.c_str(), nullptr, 10);
    abc[k] = corner < 0 || corner > INT_MAX ? -1 : int(corner);  // no wrap into range
  }
  // Corners outside the object's vertices are not kept.
  if (abc[0] < 0 || abc[1] < 0 || abc[2] < 0 || abc[0] >= o.vertexCount || abc[1] >= o.vertexCount ||
      abc[2] >= o.vertexCount) {
    return;
  }
  Mesh_Triangle(o.c, o.faceRead, 3 * o.faceRead, abc[2], abc[1], abc[0]);
  o.lastFace = o.faceRead++;
  m->runEdgeCount += 3;
  m->runFaceCount += 1;
}

// The faces as given, with the vertices' texture coordinates on their corners.
void Asc3ds_Finish_Faces(Asc3dsObject& o) {
  tag_DXF_DATA* c = o.c;
  // Faces the file declared but did not give are not kept.
  if (c->faces && o.faceRead < c->faceCount) {
    c->faceCount = o.faceRead;
    c->edgeCount = 3 * o.faceRead;
  }
  if (o.textured && c->faces) {
    c->layer->hasTexels = 1;
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* f = Get_Connect(c->faces, i);
      if (tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, i))
        for (int s = 0; s < 3; ++s) {
          x->uv[s][0] = o.uv[size_t(2 * f->verts[s])];
          x->uv[s][1] = o.uv[size_t(2 * f->verts[s] + 1)];
        }
      f->uvFlag = 1;
    }
  }
}
}  // namespace

void TRw3ds::Read_3DS_ASCII_File(const uint8_t* data, int64_t size) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  Lines in{data, data + size, {}};
  int lineCount = 0;
  bool pending = false;  // a "Named object:" line already read
  while (!v.errorCount && (pending || in.Next())) {
    pending = false;
    if (++lineCount % 5000 == 0) Progress(in.p);
    if (!Starts(in.line.c_str(), "Named object:")) continue;
    std::string name = Quoted(in.line.c_str());
    if (name.empty()) name = v.defaultObjectName;
    m->runVertexCount = m->runEdgeCount = m->runFaceCount = 0;
    tag_DXF_LAYER* layer = v.Layers().Find_Layer_Given(kNewLayer, name);
    if (!layer) break;
    tag_DXF_DATA* c = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer);
    if (!c) break;
    c->layer = layer;
    layer->used = layer->display = 1;

    // The object: counts, vertices, then faces up to the next object.
    Asc3dsObject o;
    o.c = c;
    bool facesDone = false;
    tag_TDS_MATERIAL* current = nullptr;
    while (!v.errorCount && !facesDone && in.Next()) {
      if (++lineCount % 5000 == 0) Progress(in.p);
      std::string& line = in.line;
      if (Starts(line.c_str(), "Tri-mesh") && line.size() > 8) line[8] = ',';
      if (Starts(line.c_str(), "Tri-mesh, Vertices:")) {
        // One object holds one mesh: a second count line would size arrays already filled.
        if (c->vertexs || c->faces) continue;
        if (!Asc3ds_Counts(v, o, in)) break;
      } else if (Starts(line.c_str(), "Vertex list:")) {
        o.vertexRead = 0;
      } else if (Starts(line.c_str(), "Vertex")) {
        Asc3ds_Vertex(v, o, line);
      } else if (Starts(line.c_str(), "Face list:")) {
        // The face section, up to the next object.
        while (!v.errorCount && in.Next()) {
          if (++lineCount % 5000 == 0) Progress(in.p);
          const char* l = in.line.c_str();
          if (Starts(l, "Named object:")) {
            pending = true;
            break;
          }
          if (Starts(l, "Material:")) {
            const std::string mat = Quoted(l).substr(0, 79);
            if (!current || std::strncmp(current->name, mat.c_str(), 16) != 0) current = Find_3DS_Material(mat.c_str(), 1);
            if (current && o.lastFace >= 0) o.numbers[size_t(o.lastFace)] = current->number;
            continue;
          }
          if (Starts(l, "Smoothing:") || !Starts(l, "Face") || o.faceRead >= o.faceCount || !c->faces) continue;
          Asc3ds_Face(v, o, l);
        }
        facesDone = true;
      }
    }
    // Vertices declared but not given stay at the origin. An object without
    // any vertices leaves nothing behind.
    if (!c->vertexs) {
      m->firstDXF = v.Storage().Free_One_DXF_Data(c, m->firstDXF);
      v.Layers().Free_One_Layer(layer, kKeepLayerNode);
      continue;
    }
    Asc3ds_Finish_Faces(o);
    if (c->faces && c->faceCount > 0) {
      o.numbers.resize(size_t(c->faceCount));
      Divide_3DS_Object(c, o.numbers);
    }
  }
}
