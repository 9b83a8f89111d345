// trueSpace writing, binary and ASCII: the layer tree as groups, one polygon
// object and material per visible layer, or one object of several materials.
// Each chunk's data is made in memory first, so its header goes out once
// with its final size; an elevation grid's object size is counted from the
// grid before the grid output streams its points and faces.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "avatars/avatars_part.h"
#include "formats/kit/box_faces.h"
#include "formats/kit/line_writer.h"
#include "formats/kit/mesh_common.h"
#include "formats/kit/output_settings.h"
#include "formats/scene/rwts.h"
#include "formats/kit/grid_walk.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/terrain_formats_part.h"
#include "formats/scene/scene_settings.h"
#include "io/byte_writer.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/read_budget.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "meshops/meshops_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "textures/texture_types.h"
#include "textures/textures_part.h"

namespace {

constexpr int64_t kAsciiSizeLimit = 100000000;  // eight digits in the header line
constexpr int64_t kBinarySizeLimit = 0x7fffffff;

bool Ts_Has_Faces(const tag_DXF_DATA* c) { return c->faces && c->faceCount > 0 && c->vertexs; }

struct Body {
  bool ascii;
  std::string s;
  // Text past `cap` bytes is only counted: a chunk that grows past what
  // its size field holds is refused, and need not be held whole first.
  int64_t cap = INT64_MAX, over = 0;
  int64_t Bytes() const { return int64_t(s.size()) + over; }
  // The binary form's numbers: 16 and 32 bits, little-endian.
  TByteWriter Numbers() { return TByteWriter(s, TByteWriter::kLittleEndian); }
  void I16(int v) { Numbers().I16(int16_t(v)); }
  void I32(int64_t v) { Numbers().I32(int32_t(v)); }
  void F32(float f) { Numbers().F32(f); }
  void Text(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    const size_t n = Print_Text(line, sizeof line, format, args);
    va_end(args);
    if (over || int64_t(s.size() + n) > cap)
      over += int64_t(n);
    else
      s.append(line, n);
  }
};

}  // namespace

struct TRwts::Writer {
  TVexaBase& v;
  uint64_t stream = 0;
  bool ascii = false;
  const TChunksByLayer* byLayer = nullptr;
  const char* path = nullptr;
  int32_t ids = 0, parent = 0;
  bool groupOpen = false;
  int groupNumber = 0;
  bool oneObject = false;
  char oneObjectName[80] = {};
  bool uv = false;
  // Avatar mode: a group per leaf joint; for Active Worlds the joints' own
  // names, y and z swapped and a hidden marker beside every leaf joint.
  bool avatar = false, forAW = false, boxes = false;
  int hiddenNumber = 0;

  // The header with the chunk's final size. False, with a message and the
  // error counted, when the size field cannot hold the size.
  int64_t Size_Limit() const { return ascii ? kAsciiSizeLimit : kBinarySizeLimit; }
  // Whether a chunk of `dataBytes` (or more, when `atLeast`) fits its size
  // field; when not, the reason is said and the error counted.
  bool Fits(const char* type, int64_t dataBytes, bool atLeast) {
    const int64_t size = dataBytes + (ascii ? 1 : 0);
    const int64_t limit = Size_Limit();
    if (size < limit) return true;
    char text[1200];
    std::snprintf(text, sizeof text,
                  "%s\nA %s chunk of %s%lld bytes is too large for a trueSpace file: a chunk holds at most %lld "
                  "bytes.\nNothing was saved.",
                  path ? path : "", type, atLeast ? "at least " : "", (long long)size, (long long)(limit - 1));
    v.aka_MessageBox(text, "Write trueSpace File", MB_ICONWARNING);
    ++v.errorCount;
    return false;
  }
  bool Header(const char* type, int major, int minor, int32_t id, int32_t parentId, int64_t dataBytes) {
    if (v.errorCount || !Fits(type, dataBytes, false)) return false;
    const int64_t size = dataBytes + (ascii ? 1 : 0);
    std::string head;
    if (ascii) {
      char line[160];
      std::snprintf(line, sizeof line, "\n%s V%d.%02d Id %d Parent %d Size %8lld", type, major, minor, id, parentId,
                    (long long)size);
      head = line;
    } else {
      Body b{false, std::string(type, 4)};
      b.I16(major), b.I16(minor), b.I32(id), b.I32(parentId), b.I32(size);
      head = b.s;
    }
    Put(head);
    return v.errorCount == 0;
  }
  void Chunk(const char* type, int major, int minor, int32_t id, int32_t parentId, const std::string& data) {
    if (Header(type, major, minor, id, parentId, int64_t(data.size()))) Put(data);
  }
  void Chunk(const char* type, int major, int minor, int32_t id, int32_t parentId, const Body& b) {
    if (Header(type, major, minor, id, parentId, b.Bytes())) Put(b.s);
  }
  void Put(const std::string& bytes) {
    if (v.errorCount || bytes.empty()) return;
    // A failed write counts, so the save is reported failed and its file removed.
    if ((v.lastWriteResult = v.Io().MyFileWrite(stream, bytes.data(), int64_t(bytes.size()))) < 0) ++v.errorCount;
  }
  void File_Header() {
    Put(std::string(ascii ? "Caligari V00.01ALH" : "Caligari V00.01BLH") + std::string(13, ' ') + (ascii ? "" : "\n"));
  }
  // The end chunk; the file is kept as saved only when nothing failed.
  void End(TExportScope& out, const char* path) {
    if (ascii)
      Put("\nEND  V1.00 Id 0 Parent 0 Size        0\n");
    else
      Chunk("END ", 1, 0, 0, 0, "");
    // The last bytes reach the file only when it closes, and may fail there.
    out.Close();
    if (v.lastWriteResult >= 0 && v.errorCount == 0) my_strcpy(Mesh_SavedFileName(v), 260, path);
    Mesh_OutMsg(v, ".");
  }
  bool Upright() const { return avatar && forAW; }
  // A position as written: scaled for output; an Active Worlds avatar stands on its y axis.
  tag_FVECTOR Out(const tag_FVECTOR& p) {
    tag_FVECTOR q{};
    v.Io().Scale_FVector_By_OutFactor(&q, &p);
    if (Upright()) {
      const double y = q.y;
      q.y = q.z, q.z = -y;
    }
    return q;
  }
  void Position(const double in[3], float out[3]) {
    tag_FVECTOR p{};
    p.x = in[0], p.y = in[1], p.z = in[2];
    const tag_FVECTOR q = Out(p);
    out[0] = my_double_to_float(q.x), out[1] = my_double_to_float(q.y), out[2] = my_double_to_float(q.z);
  }
  void Point(Body& b, const tag_FVECTOR& p) {
    const tag_FVECTOR q = Out(p);
    if (ascii)
      b.Text("\n%.6f %.6f %.6f", q.x, q.y, q.z);
    else
      b.F32(my_double_to_float(q.x)), b.F32(my_double_to_float(q.y)), b.F32(my_double_to_float(q.z));
  }
  void Face(Body& b, int material, const int64_t vi[3], const int64_t ti[3]) {
    if (ascii) {
      b.Text("\nFace verts 3 flags 0 mat %d", material);
      b.Text("\n<%lld,%lld> <%lld,%lld> <%lld,%lld>", (long long)vi[0], (long long)ti[0], (long long)vi[1],
             (long long)ti[1], (long long)vi[2], (long long)ti[2]);
      return;
    }
    b.s.push_back(0);
    b.I16(3), b.I16(material);
    for (int k = 0; k < 3; ++k) b.I32(vi[k]), b.I32(ti[k]);
  }
  void Axes(Body& b, const double centre[3]) {
    float c[3];
    Position(centre, c);
    // Not -up: the plain y axis would be written (0, 1, -0).
    const bool upright = Upright();
    const float up = upright ? 1.0f : 0.0f, down = upright ? -1.0f : 0.0f;
    const float kAxes[9] = {1, 0, 0, 0, 1 - up, down, 0, up, 1 - up};
    if (ascii) {
      b.Text("\ncenter %.6f %.6f %.6f", c[0], c[1], c[2]);
      b.Text("\nx axis %.6f %.6f %.6f\ny axis %.6f %.6f %.6f\nz axis %.6f %.6f %.6f", 1.0, 0.0, 0.0, double(kAxes[3]),
             double(kAxes[4]), double(kAxes[5]), double(kAxes[6]), double(kAxes[7]), double(kAxes[8]));
      b.Text("\nTransform");
      for (int r = 0; r < 4; ++r)
        b.Text("\n%.6f %.6f %.6f %.6f", double(r == 0), double(r == 1), double(r == 2), double(r == 3));
      return;
    }
    for (float f : c) b.F32(f);
    for (float f : kAxes) b.F32(f);
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 4; ++k) b.F32(r == k ? 1.0f : 0.0f);
  }
  void Name(Body& b, const char* name, int number) {
    if (ascii) {
      if (number)
        b.Text("\nName %s, %d", name, number);
      else
        b.Text("\nName %s", name);
      return;
    }
    const size_t n = std::min<size_t>(std::strlen(name), 79);
    b.I16(number), b.I16(int(n));
    b.s.append(name, n);
  }

  void Group(const char* name, int number, const double centre[3]) {
    const int32_t id = ++ids;
    Body b{ascii, {}};
    Name(b, name, number);
    Axes(b, centre);
    Chunk("Grou", 0, 1, id, parent, b.s);
    parent = id;
    groupOpen = true;
  }

  // The layer's chunks with faces, in list order.
  std::vector<tag_DXF_DATA*> Counted(const tag_DXF_LAYER* layer) const {
    std::vector<tag_DXF_DATA*> chunks;
    for (tag_DXF_DATA* c : byLayer->Of(layer))
      if (Ts_Has_Faces(c)) chunks.push_back(c);
    return chunks;
  }
  static bool Has_UV_List(const tag_DXF_DATA* c) {
    const tag_CHUNK_EXTRA& x = Chunk_Extra(c);
    return x.uvList && x.uvListSort && x.uvListGroups > 0;
  }
  // Whether every corner of the chunk's faces has a listed coordinate.
  bool Listed_Everywhere(const tag_DXF_DATA* c) const {
    if (boxes || !uv || !Has_UV_List(c)) return false;
    const auto* corners = static_cast<const tag_VERTUV*>(Chunk_Extra(c).uvList);
    for (int64_t at = 0; at < 3 * int64_t(c->faceCount); ++at)
      if (at >= Chunk_Extra(c).uvListCount || corners[at].index < 0) return false;
    return true;
  }
  void Texel(Body& b, float u, float w) {
    if (ascii)
      b.Text("\n%f %f", u, w);
    else
      b.F32(u), b.F32(w);
  }

  void Material(const tag_DXF_LAYER* layer, int32_t id, int32_t owner, int number, int64_t texels) {
    const tag_LAYERDATA& d = layer->origLD;
    Body b{ascii, {}};
    const float alpha = 1.0f - d.transparency1;
    if (ascii) {
      b.Text("\nmat# %d", number);
      b.Text("\nshader: phong  facet: auto90");
      b.Text("\nrgb %.6f,%.6f,%.6f", d.diffuseRGB[0], d.diffuseRGB[1], d.diffuseRGB[2]);
      b.Text("\nalpha %.6f  ka %.6f  ks %.6f  exp %.6f  ior %.6f", alpha, d.ambient1, d.specular1, 0.0, d.refraction);
    } else {
      b.I16(number);
      b.s += "pa";
      b.s.push_back(char(90));
      for (float f : {d.diffuseRGB[0], d.diffuseRGB[1], d.diffuseRGB[2], alpha, d.ambient1, d.specular1, 0.0f,
                      d.refraction})
        b.F32(f);
    }
    if (d.textureName[0] && uv && texels > 0) {
      char name[260];
      v.Textures().Get_Texture_Mask_Output_Filename(path, d.textureDir, d.textureName, d.textureExt, name, sizeof name, 0);
      if (ascii) {
        b.Text("\ntexture: %s", name);
        b.Text("\noffset %f,%f  repeats %f,%f  flags %hd", d.tsValues[0], d.tsValues[1], d.tsValues[2], d.tsValues[3],
               short(int8_t(d.tsShader)));
      } else {
        const size_t n = std::strlen(name);
        b.s += "t:";
        b.s.push_back(char(d.tsShader));
        b.I16(int(n));
        b.s.append(name, n);
        for (int k = 0; k < 4; ++k) b.F32(d.tsValues[k]);
      }
    }
    Chunk("Mat1", 0, 5, id, owner, b.s);
  }

  static int Joint(const tag_DXF_LAYER* layer) { return layer->origLD.avTag; }
  // The Active Worlds name of a layer's joint, or null.
  const char* Joint_Name(const tag_DXF_LAYER* layer) const {
    const int tag = Joint(layer);
    if (!Upright() || tag < 1 || tag > 81 || !v.Avatars().awTagNames || tag >= v.Avatars().awTagNamesCount)
      return nullptr;
    return v.Avatars().awTagNames[tag];
  }
  // Each counted chunk in the bounding-box mode: the 8 corners of its box and
  // the 12 triangles of the dummy limb.
  int Chunk_Vertices(const tag_DXF_DATA* c) const { return boxes ? 8 : c->vertexCount; }
  int Chunk_Faces(const tag_DXF_DATA* c) const { return boxes ? 12 : c->faceCount; }

  // The fewest bytes an object's points, texture points and faces take:
  // exact in the binary form; in text each number takes at least its digits.
  int64_t Least_Object_Bytes(int64_t head, int64_t nv, int64_t nt, int64_t nf) const {
    // "\n0.000000 0.000000 0.000000", "\n0.000000 0.000000", and
    // "\nFace verts 3 flags 0 mat 0" with "\n<0,0> <0,0> <0,0>".
    const int64_t point = ascii ? 27 : 12, texel = ascii ? 18 : 8, face = ascii ? 45 : 29, counts = ascii ? 0 : 12;
    return Budget_Plus(Budget_Plus(head + counts, Budget_Times(nv, point)),
                       Budget_Plus(Budget_Times(nt, texel), Budget_Times(nf, face)));
  }

  void Object(tag_DXF_LAYER* layer) {
    if (!layer || v.errorCount) return;
    const std::vector<tag_DXF_DATA*> chunks = Counted(layer);
    int64_t nv = 0, nf = 0, nt = 0;
    for (tag_DXF_DATA* c : chunks) {
      nv += Chunk_Vertices(c);
      nf += Chunk_Faces(c);
      if (uv && Has_UV_List(c)) nt += Chunk_Extra(c).uvListGroups;
    }
    if (nv == 0 || nf == 0) return;
    // Corners without a coordinate of their own share one texture vertex at
    // (0, 0) after the listed ones: every index a face names must exist.
    bool blank = false;
    for (size_t k = 0; k < chunks.size() && !blank; ++k) blank = !Listed_Everywhere(chunks[k]);
    const int64_t blankIndex = nt;
    const int32_t id = ++ids;
    const int32_t parentId = parent;
    if (parent == 0) parent = id;
    Body b{ascii, {}};
    const char* joint = Joint_Name(layer);
    Name(b, joint ? joint : oneObject ? oneObjectName : layer->outName, 0);
    Axes(b, layer->position);
    // Weighed before it is made: a chunk its size field cannot hold is
    // refused at once instead of after it was held whole.
    const int64_t least = Least_Object_Bytes(b.Bytes(), nv, nt + blank, nf);
    if (!Fits("PolH", least, ascii)) return;
    b.s.reserve(size_t(least));
    b.cap = Size_Limit();
    if (ascii) b.Text("\nWorld Vertices %lld", (long long)nv); else b.I32(nv);
    for (tag_DXF_DATA* c : chunks) {
      if (boxes) v.Io().aka_SetVertices_DummyLimb(c);
      tag_FVECTORS* from = boxes ? v.Io().dummyLimbVertexs : c->vertexs;
      for (int i = 0; i < Chunk_Vertices(c); ++i) Point(b, *Get_Vertex(from, i));
    }
    if (ascii) b.Text("\nTexture Vertices %lld", (long long)(nt + blank)); else b.I32(nt + blank);
    for (tag_DXF_DATA* c : chunks) {
      if (!nt) break;
      if (!Has_UV_List(c)) continue;
      auto** sorted = static_cast<tag_VERTUV**>(Chunk_Extra(c).uvListSort);
      for (int i = 0; i < std::min(Chunk_Extra(c).uvListGroups, Chunk_Extra(c).uvListCount); ++i)
        Texel(b, sorted[i] ? sorted[i]->u : 0.0f, sorted[i] ? sorted[i]->v : 0.0f);
    }
    if (blank) Texel(b, 0.0f, 0.0f);
    if (ascii) b.Text("\nFaces %lld", (long long)nf); else b.I32(nf);
    int64_t vertexBase = 0, texelBase = 0;
    for (tag_DXF_DATA* c : chunks) {
      const bool listed = uv && Has_UV_List(c);
      const auto* corners = static_cast<const tag_VERTUV*>(Chunk_Extra(c).uvList);
      for (int i = 0; i < Chunk_Faces(c); ++i) {
        const tag_CONNECT* f = Get_Connect(boxes ? v.Io().dummyLimbFaces : c->faces, i);
        const int material = oneObject ? std::max(0, int(f->surface)) : 0;
        int64_t vi[3], ti[3];
        for (int k = 0; k < 3; ++k) {
          vi[k] = f->verts[k] + vertexBase;
          const int64_t at = 3 * int64_t(i) + k;
          ti[k] = listed && at < Chunk_Extra(c).uvListCount && corners[at].index >= 0 ? corners[at].index + texelBase : blankIndex;
        }
        Face(b, material, vi, ti);
      }
      vertexBase += Chunk_Vertices(c);
      if (listed) texelBase += Chunk_Extra(c).uvListGroups;
    }
    Chunk("PolH", 0, 2, id, parentId, b);
    if (oneObject) {
      for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next)
        if (l->display && l->outputIndex >= 0) Material(l, ++ids, id, l->outputIndex, nt);
    } else {
      const int32_t mat = ++ids;
      Material(layer, mat, id, 0, nt);
    }
    groupOpen = false;
  }

  // An elevation grid as one object: the grid output writes its vertices and
  // faces straight to the file, so the object's size is counted from the
  // walk before its header goes out.
  void Grid_Object(tag_DXF_LAYER* layer, const Grid_Walk& g) {
    if (v.errorCount) return;
    const int64_t nv = g.Co * g.Ro, nf = 2 * (g.Co - 1) * (g.Ro - 1);
    // Without the grid's own coordinates the faces share one at (0, 0).
    const int64_t nt = uv ? nv : 1;
    if (nv == 0 || nf == 0) return;
    const int32_t id = ++ids;
    const int32_t parentId = parent;
    if (parent == 0) parent = id;
    Body head{ascii, {}};
    Name(head, layer->outName, 0);
    Axes(head, layer->position);
    if (ascii) head.Text("\nWorld Vertices %lld", (long long)nv); else head.I32(nv);
    Body middle{ascii, {}};
    if (ascii) middle.Text("\nTexture Vertices %lld", (long long)nt); else middle.I32(nt);
    if (!uv) Texel(middle, 0.0f, 0.0f);
    if (uv) {
      const float du = g.g->textureSizeU > 1 ? 1.0f / float(g.g->textureSizeU - 1) : 0.0f;
      const float dv = g.g->textureSizeV > 1 ? 1.0f / float(g.g->textureSizeV - 1) : 0.0f;
      for (int64_t j = 0; j < g.Ro; ++j)
        for (int64_t k = 0; k < g.Co; ++k) {
          const float u = float(g.Col(k) + g.g->textureOffsetU) * du, w = float(g.Row(j) + g.g->textureOffsetV) * dv;
          if (ascii) middle.Text("\n%f %f", u, w); else middle.F32(u), middle.F32(w);
        }
    }
    if (ascii) middle.Text("\nFaces %lld", (long long)nf); else middle.I32(nf);
    const int64_t points = ascii ? TS_Grid_Vertex_Text_Bytes(v, g) : 12 * nv;
    const int64_t faces = ascii ? TS_Grid_Face_Text_Bytes(g, uv) : 29 * nf;
    if (!Header("PolH", 0, 2, id, parentId, int64_t(head.s.size()) + points + int64_t(middle.s.size()) + faces)) return;
    Put(head.s);
    if (!v.errorCount) v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
    Put(middle.s);
    if (!v.errorCount) v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
    Material(layer, ++ids, id, 0, uv ? nt : 0);
    groupOpen = false;
  }

  // A work area holding an elevation grid: the grid's layer alone, as one
  // object of the grid sampled at the write step.
  void Grid_File(TExportScope& out, const char* path) {
    tag_DXF_LAYER* layer = v.currentModel->currentGrid ? v.currentModel->currentGrid->proxyLayer : nullptr;
    if (!layer) return;
    out.Set(v.set.out.avatarOut, 0);
    // The texture coordinates are the grid's own; without a texture there are none.
    if (!layer->origLD.textureName[0]) out.Set(v.set.out.uvOut, 0);
    uv = v.set.out.uvOut != 0;
    v.TerrainFormats().Ask_DEM_Write_Step();
    Grid_Walk g;
    if (!Make_Grid_Walk(v, &g)) return;  // a stale step record is counted
    v.Layers().Set_All_OutName_Layer({.maxLength = 79, .caseMode = kOutNameLower});
    if (!out.Open(path)) {
      ++v.errorCount;  // the open has said why
      return;
    }
    stream = out.Handle();
    Mesh_OutMsg(v, "Writing trueSpace File");
    File_Header();
    Grid_Object(layer, g);
    End(out, path);
  }

  // The hidden marker beside a leaf joint: a box of 2 mm about the joint's
  // pivot, the joint's material without texture, and the mark that hides it.
  void Marker(tag_DXF_LAYER* layer) {
    if (v.errorCount) return;
    const int32_t id = ++ids;
    const int32_t parentId = parent;
    if (parent == 0) parent = id;
    Body b{ascii, {}};
    Name(b, "hidden", hiddenNumber++);
    Axes(b, layer->position);
    // Avatars are written in the binary form only.
    b.I32(8);
    for (int i = 0; i < 8; ++i) {
      tag_FVECTOR p{};
      p.x = layer->position[0] + (i & 1 ? 0.001 : -0.001);
      p.z = layer->position[2] + (i & 2 ? 0.001 : -0.001);
      p.y = layer->position[1] + (i & 4 ? 0.001 : -0.001);
      Point(b, p);
    }
    // One texture vertex that every corner names.
    b.I32(1), b.F32(0.0f), b.F32(0.0f), b.I32(12);
    for (const auto& f : kBoxFaces) {
      const int64_t vi[3] = {f[0], f[1], f[2]}, ti[3] = {0, 0, 0};
      Face(b, 0, vi, ti);
    }
    Chunk("PolH", 0, 2, id, parentId, b.s);
    const int32_t mat = ++ids;
    Material(layer, mat, id, 0, 0);
    // The mark shares the material's id; the next chunk skips one.
    ++ids;
    Body hidden{ascii, {}};
    hidden.I16(8);  // hidden
    Chunk("Hidn", 0, 1, mat, id, hidden.s);
    groupOpen = false;
  }

  void Tree_Level(TLayerTreeNode* node, int depth) {
    const int32_t kept = parent;
    for (; node && !v.errorCount; node = v.Layers().LayersTree()->GetNextSibling(node)) {
      tag_DXF_LAYER* layer = node->data;
      if (!layer || !layer->display) continue;  // a hidden layer hides its subtree too
      parent = kept;
      if (!node->children.empty() && depth < 10000) {
        if (!groupOpen) Group("NoName", groupNumber++, layer->position);
        Object(layer);
        Tree_Level(node->children.front(), depth + 1);
      } else {
        if (avatar && Joint(layer)) Group("NoName", groupNumber++, layer->position);
        Object(layer);
        if (Upright() && Joint(layer)) Marker(layer);
      }
      parent = kept;
    }
  }
};

void TRwts::Write_TS_File(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!Mesh_Begin_Write(v, path, first)) return;
  TExportScope out(v);
  out.Keep_One_Object_Switches();
  out.Set(v.exportFileKind, int(kKindTrueSpace));
  Writer w{v};
  w.ascii = v.set.out.outputType == kOutTrueSpaceAscii;
  w.path = path;
  if (m->demActive) {
    w.Grid_File(out, path);
    return;
  }
  v.Storage().Get_Layer_Totals(first);
  v.Model().Free_shrinkDXF();
  if (Mesh_OneObject(v)) {
    int index = 0;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      l->outputIndex = l->display && l->meshVertexTotal > 0 ? index++ : -1;
    v.Meshops().MakeMultiMaterialObject(first);
    if (m->shrinkDXF) {
      out.Set(v.set.out.hierarchyOutput, 0);
      out.Set(v.set.out.saveLines, 0);
      out.Set(v.set.out.savePointCloud, 0);
      Mesh_OneObject_Name(v, path, 0, 0, w.oneObjectName, sizeof w.oneObjectName);
      out.Set(v.set.out.avatarOut, 0);
      w.oneObject = true;
      first = m->shrinkDXF;
      v.Storage().Get_Layer_Totals(first);
    }
  }
  const TChunksByLayer byLayer(first);
  w.byLayer = &byLayer;
  int layers = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (!l->display) continue;
    for (tag_DXF_DATA* c : byLayer.Of(l))
      if (Ts_Has_Faces(c)) {
        ++layers;
        break;
      }
  }
  if (layers == 0) return;
  // A jointed avatar: binary, several layers, and a visible pelvis joint.
  bool pelvis = false;
  for (tag_DXF_LAYER* l = m->firstLayer; l && !pelvis; l = l->next) pelvis = l->display && l->origLD.avTag == 1;
  w.avatar = v.set.out.avatarOut && !w.ascii && layers > 1 && pelvis;
  if (!w.avatar) out.Set(v.set.out.avatarOut, 0);
  w.forAW = w.avatar && v.set.scene.forAW;
  w.boxes = w.avatar && v.set.out.saveAsBoundingBoxes;
  if (w.boxes) {
    v.Io().aka_Alloc_DummyLimb();
    if (!v.Io().dummyLimbVertexs) return;  // the allocation has said why
    out.Release(v.Io(), &TIoPart::aka_Free_DummyLimb);
    out.Set(v.set.out.uvOut, 0);
  }
  out.Set(v.set.out.quadFace, 0);  // triangles only
  v.Textures().Free_vertexUVLists(first);
  if (v.set.out.uvOut) v.Textures().Alloc_vertexUVLists(first);
  struct UvLists {
    TVexaBase& v;
    tag_DXF_DATA* first;
    ~UvLists() { v.Textures().Free_vertexUVLists(first); }
  } uvLists{v, first};
  w.uv = v.set.out.uvOut != 0;
  v.Layers().Set_All_OutName_Layer({.maxLength = 79, .caseMode = kOutNameLower});
  if (!out.Open(path)) {
    ++v.errorCount;  // the open has said why
    return;
  }
  w.stream = out.Handle();
  Mesh_OutMsg(v, "Writing trueSpace File");
  w.File_Header();
  TLayerTree* tree = v.Layers().LayersTree();
  TLayerTreeNode* top = tree ? tree->GetFirstNode() : nullptr;
  if (layers > 1 && top && !w.oneObject) {
    char name[80] = "NoName";
    if (w.avatar) {
      my_strcpy(name, sizeof name, w.forAW ? "aw_avatar" : "avatar");
    } else if (!v.quietMode && !v.unattendedRun) {
      v.lineBuffer[0] = 0;
      if (v.Dialogs().Do_TsNameDlg() && v.lineBuffer[0]) my_strncpy(name, sizeof name, v.lineBuffer, 11);
    }
    const double* centre = top->data ? top->data->position : m->drawingCentre;
    w.Group(name, 0, centre);
    w.groupNumber = 1;
    w.Tree_Level(top, 0);
  } else {
    for (tag_DXF_LAYER* l = m->firstLayer; l && !v.errorCount; l = l->next) {
      if (!l->display) continue;
      w.Object(l);
      v.Model().CheckCancelAbort();
    }
  }
  w.End(out, path);
}
