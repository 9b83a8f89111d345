/*
 * Turns model layers into the text parts of a Y-up scene file, for writers that supply their own
 * syntax. A write begins by opening the file and choosing the layout, which may move
 * drawingCentre; number patterns and per-corner lists must be ready before values are written.
 * Yup_Layer_Marks then tells which shapes a layer gives, and paired functions write values and the
 * indexes that refer to them, so both of a pair must pass over the same chunks in the same order.
 * The nested layout walks the layer tree with drawingCentre set to each node's pivot. Failures are
 * shared through lastWriteResult and errorCount, which stop the loops and decide whether
 * Yup_Finish takes the path.
 */
#include "formats/shared/yup_scene.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/vexabase.h"
#include "avatars/avatars_part.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/grid_walk.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "textures/texture_types.h"
#include "textures/textures_part.h"

// The three kind tests exclude one another: faces win over edges, and edges over bare vertices. A
// chunk with both faces and edges is therefore written as faces only.
bool Yup_Faces(const tag_DXF_DATA* c) { return c->vertexs && c->vertexCount > 0 && c->faces && c->faceCount > 0; }
bool Yup_Lines(const tag_DXF_DATA* c) {
  return c->vertexs && c->vertexCount > 0 && c->edges && c->edgeCount > 0 && !(c->faces && c->faceCount > 0);
}
bool Yup_Points(const tag_DXF_DATA* c) {
  return c->vertexs && c->vertexCount > 0 && !(c->edges && c->edgeCount > 0) && !(c->faces && c->faceCount > 0);
}

void Yup_Line(TVexaBase& v, uint64_t stream, int level, const char* format, ...) {
  // The lambda captures nothing, so it converts to a plain function pointer. The core comes back
  // through the void pointer, which must be the same TVexaBase passed as the second argument
  // below.
  const TLineRoutine::Put put = [](void* core, uint64_t s, int l) {
    static_cast<TVexaBase*>(core)->Io().Write_Text_Buffer(s, l, 1, 0);
  };
  va_list args;
  va_start(args, format);
  TLineRoutine::Put_Line(v, &v, 4, put, TLineRoutine::On_Failure, stream, level, format, args);
  va_end(args);
}

// Returns the slot itself, so the text lasts only until that slot is used again. Numbers that go
// into one Yup_Line call need different slots, because all of them are formatted before the line
// is put together.
const char* Yup_Num(TVexaBase& v, char (*slots)[40], int slot, const char* pattern, double value) {
  v.Io().FormatOutFloat(slots[slot], 40, pattern, value);
  return slots[slot];
}

bool Yup_Open(TVexaBase& v, TExportScope& out, const char* path, tag_DXF_DATA* first, int kind, const char* message) {
  if (!path || !*path || !first) return false;
  // Both counters must be cleared before the open: the open counts its own failure, and Yup_Finish
  // judges the whole write by them.
  v.lastWriteResult = 0;
  v.errorCount = 0;
  v.lineEnd = "\r\n";
  if (v.currentModel->demActive) v.TerrainFormats().Ask_DEM_Write_Step();
  out.Set(v.exportFileKind, kind);
  if (!out.Open(path)) {
    ++v.errorCount;  // the open has said why
    return false;
  }
  v.Display_OutMsg1(message);
  return true;
}

int Yup_Cloud_Colors(TVexaBase& v, TExportScope& out, tag_DXF_DATA* first, bool wanted) {
  if (v.currentModel->demActive || !v.set.out.savePointCloud || !v.set.out.vColorDivide || !wanted) return 0;
  const int made = v.Io().Setup_Cloud_Color_Output(first);
  // The cleanup is tied to the scope only when layers were made, so a write without them leaves
  // nothing to undo.
  if (made) out.Release(v.Io(), &TIoPart::Cleanup_Cloud_Color_Output);
  return made;
}

// Belongs before any value is written, since the writers below read these pattern strings from the
// core at each call.
void Yup_Set_Patterns(TVexaBase& v) {
  v.Io().Set_vertOutFormatStr();
  v.Io().Set_normOutFormatStr();
  v.Io().Set_attrOutFormatStr();
  v.Textures().Set_uvOutFormatStr();
}

void Yup_Finish(TVexaBase& v, TExportScope& out, const char* path) {
  // Taken before the close, so it covers the lines written so far. A failure in the close itself
  // shows up in lastWriteResult and is counted below, unless an error was already counted.
  const bool complete = !Write_Failed(v);
  out.Close();
  if (v.lastWriteResult < 0 && v.errorCount == 0) ++v.errorCount;
  if (complete && v.errorCount == 0) my_strncpy(v.currentModel->saveName, sizeof v.currentModel->saveName, path, 259);
  // Index 259 is the last character the copy may reach, so the name ends there whether or not a
  // new path was taken.
  v.currentModel->saveName[259] = 0;
  v.Display_OutMsg1(".");
}

int Yup_Choose_Layout(TVexaBase& v, TExportScope& out, bool allowed) {
  tag_OBJECT_DATA* m = v.currentModel;
  out.Set(v.set.out.quadFace, 0);
  out.Keep(m->drawingCentre);
  out.Keep(m->modelCentre);
  // The options are read before the next two lines set them to 0. From there on the fields hold
  // the layout really chosen, not the one asked for.
  const int askedAvatar = v.set.out.avatarOut, askedHierarchy = v.set.out.hierarchyOutput;
  out.Set(v.set.out.avatarOut, 0);
  out.Set(v.set.out.hierarchyOutput, 0);
  if (!allowed) return 0;
  if (askedAvatar)
    for (tag_DXF_LAYER* l = m->firstLayer; l && !v.set.out.avatarOut; l = l->next)
      if (l->origLD.avTag == 1 && l->display) v.set.out.avatarOut = 1;
  // The avatar layout wins: the tree is considered only when no shown layer with tag 1 was found.
  if (askedHierarchy && !v.set.out.avatarOut && v.Layers().LayerTreeDlg_LayersTree_GetFirstNode()) v.set.out.hierarchyOutput = 1;
  if (!v.set.out.avatarOut && !v.set.out.hierarchyOutput) return 0;
  // The nested writers read centerMark and not jointValues, so this copy has to come before the
  // walk and before the origin is taken below.
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) std::memcpy(l->centerMark, l->jointValues, sizeof l->centerMark);
  for (double& c : m->drawingCentre) c = 0;
  if (v.set.out.avatarOut)
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (l->origLD.avTag == 1) {
        m->drawingCentre[0] = l->centerMark[0];
        m->drawingCentre[1] = l->centerMark[1];
        // With the pivot at (10, 20, 95) and a lowest model point of 0, location 1 gives the
        // origin (10, 20, 0); other values give (10, 20, 95).
        m->drawingCentre[2] = v.set.out.avatarLocation == 1 ? m->modelMin[2] : l->centerMark[2];
        break;
      }
  return 1;
}

void Yup_Build_Lists(TVexaBase& v, TExportScope& out, tag_DXF_DATA* first, bool colours) {
  auto freeAll = [&v, first] {
    v.Model().Free_vertNormLists(first);
    v.Textures().Free_vertexUVLists(first);
    v.Textures().Free_vertNormUVLists(first);
    v.Model().Free_vertColorLists(first);
  };
  // Clears lists left from earlier, then registers the same cleanup before anything is allocated,
  // so the early return for a grid is covered too. The cleanup keeps `first`, so that chunk must
  // outlive the scope.
  freeAll();
  out.Release(freeAll);
  if (v.currentModel->demActive) return;
  if (v.set.out.uvOut) v.Textures().Alloc_vertexUVLists(first);
  if (v.set.out.vertexNormalsOut) v.Model().Alloc_vertNormLists(first);
  if (colours && v.set.out.vertexColorsOut) v.Model().Alloc_vertColorLists(first);
}

// The centre is taken relative to drawingCentre as it stands at the call, so this belongs after
// Yup_Choose_Layout and before a tree walk moves the origin. Scaled extents of 10, 4 and 2 give d
// = 15.
Yup_Frame Yup_Camera_Frame(const TVexaBase& v) {
  const tag_OBJECT_DATA* m = v.currentModel;
  const double* s = v.outputScale;
  const double ex = (m->modelMax[0] - m->modelMin[0]) * s[0];
  const double ey = (m->modelMax[1] - m->modelMin[1]) * s[1];
  const double ez = (m->modelMax[2] - m->modelMin[2]) * s[2];
  double d = std::max(ex, ey);
  if (ez > d) d = ez;
  Yup_Frame f;
  f.d = 1.5 * d;
  f.cx = (m->modelCentre[0] - m->drawingCentre[0]) * s[0];
  f.cy = (m->modelCentre[1] - m->drawingCentre[1]) * s[1];
  f.cz = (m->modelCentre[2] - m->drawingCentre[2]) * s[2];
  return f;
}

// The model's front faces -y, which becomes +z in the file. With the centre at 0 and d = 15, Front
// stands at (0, 0, 15) and needs no turn, because a camera looks along -z by default. Right stands
// at (15, 0, 0) and turns a quarter about the y axis to look along -x.
Yup_View Yup_Camera_View(const Yup_Frame& f, int which) {
  switch (which) {
    case 0: return {"Front", {f.cx, f.cz, f.d - f.cy}, "0 0 1 0"};
    case 1: return {"Right", {f.cx + f.d, f.cz, -f.cy}, "0 1 0 1.570796"};
    case 2: return {"Back", {f.cx, f.cz, -f.cy - f.d}, "0 1 0 3.141592"};
    case 3: return {"Left", {f.cx - f.d, f.cz, -f.cy}, "0 1 0 -1.570796"};
    case 4: return {"Top", {f.cx, f.cz + f.d, -f.cy}, "1 0 0 -1.570796"};
    default: return {"Bottom", {f.cx, f.cz - f.d, -f.cy}, "1 0 0 1.570796"};
  }
}

bool Yup_Is_Own_View(const char* defName, const char* description) {
  if (!defName || !description || std::strncmp(defName, "VP", 2) != 0) return false;
  const char* digit = defName + 2;
  // Exactly one digit is accepted, so "VP10" is not an own view. For "VP" alone the first test
  // already fails on the end of the string, and digit[1] is not read.
  if (digit[0] < '1' || digit[0] > '6' || digit[1]) return false;
  // The DEF number is one above the view number, as Yup_Write_Viewpoints writes it: "VP3" is view
  // 2 and matches only "Back". The name does not depend on the frame, so an empty one will do.
  return std::strcmp(description, Yup_Camera_View(Yup_Frame{}, digit[0] - '1').name) == 0;
}

void Yup_Write_Viewpoints(TVexaBase& v, uint64_t stream, int nodes, int level, const Yup_Viewpoint_Words& words,
                          char (*numberText)[40]) {
  const Yup_Frame frame = Yup_Camera_Frame(v);
  // A quarter of pi in radians, or 45 degrees. It is fixed text, so the option to drop leading
  // zeros has to be followed by hand.
  const char* fov = v.set.out.dropZerosOut ? ".785398" : "0.785398";
  const char* f = v.vertOutFormatStr;
  for (int i = 0; i < 6; ++i) {
    // View 0 answers to bit 4 and view 5 to bit 128. A view left out does not renumber the others:
    // with only bit 16 set, the one viewpoint written is number 3.
    if (!(nodes & (4 << i))) continue;
    const Yup_View view = Yup_Camera_View(frame, i);
    Yup_Line(v, stream, level, words.head, i + 1);
    Yup_Line(v, stream, level + 1, words.position, Yup_Num(v, numberText, 0, f, view.position[0]),
             Yup_Num(v, numberText, 1, f, view.position[1]), Yup_Num(v, numberText, 2, f, view.position[2]));
    Yup_Line(v, stream, level + 1, words.orientation, view.orientation);
    Yup_Line(v, stream, level + 1, words.fieldOfView, fov);
    Yup_Line(v, stream, level + 1, words.description, view.name);
    // The closing word goes through "%s" and is copied as it is, while the other words are format
    // strings and must match the arguments given with them.
    Yup_Line(v, stream, level, "%s", words.close);
  }
}

bool Yup_Writable(const TVexaBase& v, const tag_DXF_LAYER* layer, const tag_DXF_DATA* first) {
  if (!layer || !layer->display || !first) return false;
  const tag_OBJECT_DATA* m = v.currentModel;
  return !m->demActive || (m->currentGrid && m->currentGrid->proxyLayer == layer);
}

Yup_Marks Yup_Layer_Marks(TVexaBase& v, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int cloudColorOutput) {
  Yup_Marks k;
  const bool grid = v.currentModel->demActive != 0;
  // A temporary colour layer gives points only. It returns before the chunks are looked at, and
  // pointColor stays off.
  if (!grid && cloudColorOutput && layer->cloudColorIndex > 0) {
    k.point = true;
    return k;
  }
  if (!grid)
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (Yup_Faces(c)) {
        k.face = true;
        k.normal = k.normal || (v.set.out.vertexNormalsOut && Chunk_Extra(c).vertNormList && Chunk_Extra(c).vertNormCount > 0);
        k.color = k.color || (v.set.out.vertexColorsOut && Chunk_Extra(c).vertColorList && Chunk_Extra(c).vertColorCount > 0);
        k.uv = k.uv || (v.set.out.uvOut && Chunk_Extra(c).uvList && Chunk_Extra(c).uvListCount > 0);
      } else if (Yup_Lines(c)) {
        k.line = k.line || v.set.out.saveLines;
      } else if (Yup_Points(c) && v.set.out.savePointCloud) {
        k.point = true;
        k.pointColor = k.pointColor || (v.set.out.vertexColorsOut && c->cloudColors && c->cloudColorCount > 0);
      }
    });
  // For a grid the chunks were not looked at, so the first three tests hold and the proxy layer
  // alone gets the face shape.
  if (!k.face && !k.line && !k.point && grid && v.currentModel->currentGrid &&
      v.currentModel->currentGrid->proxyLayer == layer) {
    k.face = true;
    k.gridUv = v.set.out.uvOut && layer->origLD.textureName[0];
  }
  return k;
}

namespace {
// `corners` counts the list's per-corner entries and `groups` the distinct values among them. A
// flat square of two triangles has 6 corners but may have a single normal group.
struct List_View {
  int64_t corners = 0;
  int groups = 0;
  bool present = false;
};

List_View View_Of(const tag_DXF_DATA* c, Yup_List list) {
  List_View l;
  switch (list) {
    case Yup_List::kNormal:
      l.present = Chunk_Extra(c).vertNormList && Chunk_Extra(c).vertNormSort && Chunk_Extra(c).vertNormCount > 0;
      l.corners = Chunk_Extra(c).vertNormCount, l.groups = Chunk_Extra(c).vertNormGroups;
      break;
    case Yup_List::kColor:
      l.present = Chunk_Extra(c).vertColorList && Chunk_Extra(c).vertColorSort && Chunk_Extra(c).vertColorCount > 0;
      l.corners = Chunk_Extra(c).vertColorCount, l.groups = Chunk_Extra(c).vertColorGroups;
      break;
    case Yup_List::kUv:
      l.present = Chunk_Extra(c).uvList && Chunk_Extra(c).uvListSort && Chunk_Extra(c).uvListCount > 0;
      l.corners = Chunk_Extra(c).uvListCount, l.groups = Chunk_Extra(c).uvListGroups;
      break;
  }
  // A negative count would pull the running base of the index writer backwards, so it is taken as
  // no groups.
  if (l.groups < 0) l.groups = 0;
  return l;
}

// Gives the number of the distinct value that corner `at` uses within its own chunk. The caller
// must keep `at` below the list's corner count and add the base of the earlier chunks.
int Corner_Number(const tag_DXF_DATA* c, Yup_List list, int64_t at) {
  switch (list) {
    case Yup_List::kNormal: return static_cast<const tag_VERTNORM*>(Chunk_Extra(c).vertNormList)[at].index;
    case Yup_List::kColor: return static_cast<const tag_VERTCOLOR*>(Chunk_Extra(c).vertColorList)[at].index;
    default: return static_cast<const tag_VERTUV*>(Chunk_Extra(c).uvList)[at].index;
  }
}
}  // namespace

void Yup_Write_Distinct(TVexaBase& v, uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, Yup_List list,
                        int level) {
  char n[3][40];
  For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
    const List_View l = View_Of(c, list);
    // Yup_Write_Corner_Indexes must keep this same test. If one of them skipped a chunk that the
    // other wrote, the indexes of all later chunks would point at wrong values.
    if (!Yup_Faces(c) || !l.present) return;
    for (int g = 0; g < l.groups && !Write_Failed(v) && v.lastWriteResult >= 0; ++g) {
      switch (list) {
        case Yup_List::kNormal: {
          // The sort table holds one entry per distinct value. The line written for g is what
          // corner number g of this chunk refers to, so the order must not change.
          const tag_VERTNORM* e = static_cast<tag_VERTNORM**>(Chunk_Extra(c).vertNormSort)[g];
          const char* p = v.normOutFormatStr;
          // Normals get the same axis change as positions but neither origin nor scale, since they
          // are directions.
          Yup_Line(v, stream, level, "%s %s %s,", Yup_Num(v, n, 0, p, e->x), Yup_Num(v, n, 1, p, e->z),
                   Yup_Num(v, n, 2, p, -double(e->y)));
          break;
        }
        case Yup_List::kColor: {
          const tag_VERTCOLOR* e = static_cast<tag_VERTCOLOR**>(Chunk_Extra(c).vertColorSort)[g];
          const char* p = v.vertOutFormatStr;
          Yup_Line(v, stream, level, "%s %s %s,", Yup_Num(v, n, 0, p, e->r), Yup_Num(v, n, 1, p, e->g),
                   Yup_Num(v, n, 2, p, e->b));
          break;
        }
        case Yup_List::kUv: {
          const tag_VERTUV* e = static_cast<tag_VERTUV**>(Chunk_Extra(c).uvListSort)[g];
          const char* p = v.uvOutFormatStr;
          Yup_Line(v, stream, level, "%s %s,", Yup_Num(v, n, 0, p, e->u), Yup_Num(v, n, 1, p, e->v));
          break;
        }
      }
    }
  });
}

void Yup_Write_Corner_Indexes(TVexaBase& v, uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first,
                              Yup_List list, int level) {
  int64_t base = 0;
  For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
    const List_View l = View_Of(c, list);
    if (!Yup_Faces(c) || !l.present) return;
    int64_t at = 0;
    for (int i = 0; i < c->faceCount && !Write_Failed(v); ++i, at += 3) {
      int64_t k[3] = {base, base, base};
      // Faces take three list entries each, in order. If a square's corners are numbered 0, 1, 2
      // and 0, 2, 3 and the base is 0, the lines are "2, 1, 0, -1," and "3, 2, 0, -1,".
      if (at + 3 <= l.corners)
        for (int j = 0; j < 3; ++j) k[j] = base + Corner_Number(c, list, at + j);
      Yup_Line(v, stream, level, "%lld, %lld, %lld, -1,", static_cast<long long>(k[2]), static_cast<long long>(k[1]),
               static_cast<long long>(k[0]));
    }
    // Advances by the distinct values, not the corners, because that is how many lines
    // Yup_Write_Distinct gives this chunk. After a square with 4 texture pairs the next chunk
    // starts at 4.
    base += l.groups;
  });
}

void Yup_Write_Face_Points(TVexaBase& v, uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int level) {
  // The generic writers take no level argument; the indent reaches them through this shared field,
  // which keeps its value afterwards.
  v.Io().textIndent = level;
  For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
    if (Yup_Faces(c) && !Write_Failed(v)) v.Io().WritePoints(stream, c, 0, 0);
  });
}

void Yup_Write_Face_Indexes(TVexaBase& v, uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int level) {
  v.Io().textIndent = level;
  // Called once for the whole layer, unlike WritePoints, which is called chunk by chunk.
  if (!Write_Failed(v)) v.Io().WriteFaces(stream, first, layer, 0, 0);
}

namespace {
// Scales into a local copy, then swaps axes: a scaled point (1, 2, 3) goes out as 1, 3, -2. A null
// point writes no line.
void Vertex_Line(TVexaBase& v, uint64_t stream, const tag_FVECTOR* p, int level) {
  if (!p) return;
  char n[3][40];
  tag_FVECTOR s;
  v.Io().Scale_FVector_By_OutFactor(&s, p);
  const char* f = v.vertOutFormatStr;
  Yup_Line(v, stream, level, "%s %s %s,", Yup_Num(v, n, 0, f, s.x), Yup_Num(v, n, 1, f, s.z),
           Yup_Num(v, n, 2, f, -s.y));
}
}  // namespace

void Yup_Write_Vertices(TVexaBase& v, uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, bool lines,
                        int cloudColorOutput, int level) {
  // Colour indexes count from 1 and pens from 0, so index 1 reads pen 0. An index of 0, or a call
  // for lines, gives -1 and takes the chunk path below.
  const int pen = !lines && cloudColorOutput && layer->cloudColorIndex > 0 ? layer->cloudColorIndex - 1 : -1;
  if (pen >= 0) {
    // A colour layer of a split cloud holds its points in its pen's table.
    if (pen >= 256 || !v.Io().cloudPenVertices[pen]) return;
    for (int i = 0; i < v.Io().cloudPenFills[pen] && !Write_Failed(v); ++i)
      Vertex_Line(v, stream, v.Io().cloudPenVertices[pen][i], level);
    return;
  }
  For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
    if (lines ? !Yup_Lines(c) : !Yup_Points(c)) return;
    for (int i = 0; i < c->vertexCount && !Write_Failed(v); ++i) Vertex_Line(v, stream, Get_Vertex(c->vertexs, i), level);
  });
}

void Yup_Write_Edge_Indexes(TVexaBase& v, uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int level) {
  int64_t base = 0;
  For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
    if (!Yup_Lines(c)) return;
    for (int i = 0; i < c->edgeCount && !Write_Failed(v); ++i) {
      const tag_EDGE* e = Get_Edge(c->edges, i);
      if (!e) continue;
      Yup_Line(v, stream, level, "%lld, %lld, -1,", static_cast<long long>(e->startVertex + base),
               static_cast<long long>(e->endVertex + base));
    }
    // Matches the vertices that Yup_Write_Vertices writes with `lines` on, so both must use the
    // same chunk test. After a chunk of 5 vertices, edge 0 to 1 of the next one is written as "5,
    // 6, -1,".
    base += c->vertexCount;
  });
}

void Yup_Write_Cloud_Colors(TVexaBase& v, uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int level) {
  char n[3][40];
  const char* f = v.vertOutFormatStr;
  For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
    if (!Yup_Points(c) || !c->cloudColors || c->cloudColorCount <= 0) return;
    // The two counts may differ; the smaller one keeps both the colour table and the vertex count
    // in bounds.
    const int count = std::min(c->vertexCount, c->cloudColorCount);
    for (int i = 0; i < count && !Write_Failed(v); ++i) {
      const tag_CLOUD_COLOR_RGB* rgb = Get_Cloud_Color(c->cloudColors, i);
      if (!rgb) continue;
      Yup_Line(v, stream, level, "%s %s %s,", Yup_Num(v, n, 0, f, rgb->r), Yup_Num(v, n, 1, f, rgb->g),
               Yup_Num(v, n, 2, f, rgb->b));
    }
  });
}

// Each source character is replaced once in a single pass, so the ampersand of an entity just
// added is not escaped again. A null text gives an empty string.
std::string Xml_Text(const char* text) {
  std::string out;
  for (; text && *text; ++text) {
    switch (*text) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would
      // otherwise be negative and turn into blanks.
      default: out += static_cast<unsigned char>(*text) < 0x20 ? ' ' : *text;
    }
  }
  return out;
}

std::string Quoted_Text(const char* text) {
  std::string out;
  for (; text && *text; ++text) {
    const char c = *text;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
  }
  return out;
}

std::string Yup_Texture_Name(TVexaBase& v, const char* outPath, const tag_DXF_LAYER* layer) {
  char name[600];
  const tag_LAYERDATA& ld = layer->origLD;
  // The texture call and the slash change are both told 260, which stays well within the buffer's
  // 600 bytes.
  v.Textures().Get_Texture_Mask_Output_Filename(outPath, ld.textureDir, ld.textureName, ld.textureExt, name, 260, 0);
  my_check_slash_outFilePath(name, 260);
  return name;
}

// Replaces character for character, so the length stays the same: "Wheel 1.5" becomes "Wheel_1_5".
// Bytes from 0x80 up are kept, and a null name gives an empty string.
std::string Yup_Identifier(const char* name) {
  std::string out = name ? name : "";
  for (char& c : out)
    if (static_cast<unsigned char>(c) <= 0x20 || std::strchr("\"#'+,.[\\]{}\x7f", c)) c = '_';
  return out;
}

// Changes outName in place, for the rest of the program as well. Running it again changes nothing,
// since '_' is not among the replaced characters.
void Yup_Identifier_Names(TVexaBase& v) {
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next)
    my_strcpy(l->outName, sizeof l->outName, Yup_Identifier(l->outName).c_str());
}

void Yup_Write_Grid_Uvs(TVexaBase& v, uint64_t stream, int level, bool fromTop) {
  Grid_Walk w;
  if (!Make_Grid_Walk(v, &w)) return;
  char n[2][40];
  const char* f = v.uvOutFormatStr;
  // Dividing by the size less one puts the last column at exactly 1: in a frame 5 wide with offset
  // 0, columns 0, 2 and 4 give 0, 0.5 and 1.
  const int64_t du = int64_t(w.g->textureSizeU) - 1, dv = int64_t(w.g->textureSizeV) - 1;
  std::string line;
  int pairs = 0;
  auto put = [&] {
    my_strcpy(v.lineBuffer, sizeof v.lineBuffer, line.c_str());
    v.Io().Write_Text_Buffer(stream, level, 1, 0);
    line.clear();
    pairs = 0;
  };
  for (int64_t j = 0; j < w.Ro && !Write_Failed(v); ++j) {
    const int64_t row = w.Row(j);
    double tv = dv > 0 ? double(row + w.g->textureOffsetV) / double(dv) : 0.0;
    // A frame one row high is left out of the flip, otherwise its 0 would become 1.
    if (fromTop && dv > 0) tv = 1.0 - tv;
    for (int64_t i = 0; i < w.Co && !Write_Failed(v); ++i) {
      const int64_t col = w.Col(i);
      const double tu = du > 0 ? double(col + w.g->textureOffsetU) / double(du) : 0.0;
      line += pairs ? " " : "";
      line += Yup_Num(v, n, 0, f, tu);
      line += ' ';
      line += Yup_Num(v, n, 1, f, tv);
      line += ',';
      // The count runs on across row ends, so a grid of 3 by 3 points gives lines of 4, 4 and 1
      // pairs. The last, shorter line is written after the loops.
      if (++pairs == 4) put();
    }
  }
  if (pairs && !Write_Failed(v)) put();
}

void Yup_Walk_Tree(TVexaBase& v, TLayerTreeNode* top, double* origin,
                   const std::function<void(const Yup_Tree_Visit&)>& open,
                   const std::function<void(const Yup_Tree_Visit&)>& close) {
  const double* scale = v.outputScale;
  // Holds the nodes that are open but not yet closed. For A with children B and C, followed by D,
  // the calls are open A, open B, close B, open C, close C, close A, open D, close D.
  std::vector<Yup_Tree_Visit> stack;
  TLayerTreeNode* cur = top;
  int depth = 0;
  double parent[3] = {origin[0], origin[1], origin[2]};
  for (;;) {
    if (cur && !v.errorCount) {
      // A node without a layer passes its parent's origin on to its children and has no offset of
      // its own.
      Yup_Tree_Visit t{cur, v.Layers().aka_Get_Layer_From_Node_Data(cur), depth, {parent[0], parent[1], parent[2]},
                       {parent[0], parent[1], parent[2]}, {0, 0, 0}};
      if (t.layer) {
        const double* p = t.layer->centerMark;
        // Pivots are absolute, so the parent's is taken off first. A pivot of (1, 2, 5) under a
        // parent at (1, 2, 3), with scale 1, gives the offset (0, 2, 0).
        t.offset[0] = (p[0] - parent[0]) * scale[0];
        t.offset[1] = (p[2] - parent[2]) * scale[2];
        t.offset[2] = -((p[1] - parent[1]) * scale[1]);
        std::memcpy(t.own, p, sizeof t.own);
      }
      // Set before `open`, so shapes written there are relative to this node. It is not set again
      // before `close`, which runs with the origin of the node opened last.
      std::memcpy(origin, t.own, sizeof t.own);
      open(t);
      stack.push_back(t);
      if (TLayerTreeNode* child = v.Layers().aka_Get_FirstChild_Node(cur)) {
        cur = child;
        ++depth;
        std::memcpy(parent, t.own, sizeof parent);
        continue;
      }
    }
    // On a counted error the walk ends at once, and nodes still open get no `close` call.
    if (stack.empty() || v.errorCount) return;
    const Yup_Tree_Visit t = stack.back();
    stack.pop_back();
    close(t);
    cur = v.Layers().aka_Get_NextSibling_Node(t.node);
    depth = t.depth;
    // The next sibling shares the closed node's parent, so the origin saved in the visit comes
    // back, not the node's own.
    std::memcpy(parent, t.parent, sizeof parent);
  }
}

void Yup_Write_Along_Tree(TVexaBase& v, const std::function<void()>& tree,
                          const std::function<void(tag_DXF_LAYER*)>& rest) {
  double* origin = v.currentModel->drawingCentre;
  // The origin is copied first because the tree walk overwrites drawingCentre through this same
  // pointer.
  const double root[3] = {origin[0], origin[1], origin[2]};
  tree();
  for (tag_DXF_LAYER* l : Layers_Off_Tree(v)) {
    if (Write_Failed(v) || v.errorCount) return;
    // Restored for each layer, so neither the walk nor an earlier `rest` call can shift where this
    // one is placed.
    std::memcpy(origin, root, sizeof root);
    rest(l);
  }
}

// The pointer belongs to the name table or to the layer and must not be freed or kept beyond them.
// Tag 0 or a tag past the table's end falls back to outName.
const char* Yup_Node_Name(const TVexaBase& v, const tag_DXF_LAYER* layer) {
  const int tag = layer->origLD.avTag;
  if (tag > 0 && v.Avatars().seqTagNames && tag < v.Avatars().seqTagNamesCount) return v.Avatars().seqTagNames[tag];
  return layer->outName;
}

std::string Yup_Base_Name(const char* path) {
  char drive[3], dir[256], name[256], ext[256];
  // A path that cannot be split gives an empty name rather than a partly filled buffer.
  if (!my_fnsplit(path, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext)) return "";
  return name;
}
