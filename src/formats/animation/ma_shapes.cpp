// Maya ASCII shapes: the mesh shape of a layer (texture coordinates,
// vertices, edges, faces in edge-loop form, normals) and the particle
// shape of a point layer. Long value lists are split into ranges. Every
// count declared ahead of a list is counted by the walk that writes it, so
// a face or edge that cannot be written never leaves a list unclosed.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "app/vexabase.h"
#include "formats/animation/rwmaya.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/grid_walk.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/io_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "textures/texture_types.h"

namespace {
// Turns one layer into a Maya mesh or particle node. Write_Shape emits texture coordinates,
// vertices, edges, faces and normals in that order, since faces name edges and coordinates by
// their place in earlier lists. Start_List opens each ranged list and sets the kind and total that
// Add_Item or Write_Face_Line then uses up item by item. The chunks of a layer share one
// numbering, so running offsets are added to chunk indices. Terrain grids use the same lists, but
// their items arrive through the aka_Write_MA callbacks.
struct List_Shape {
  // below is the smallest total that gets split, range the number of items under one setAttr,
  // perLine the items sharing a line after the first. below is range plus one in each row, so
  // exactly one full range stays undivided.
  int64_t below, range, perLine;
};
// Indexed by List_Kind, so the rows must keep the order of that enum. Write_Face_Line does not
// read perLine.
constexpr List_Shape kShapes[] = {{167, 166, 2}, {167, 166, 4}, {167, 166, 2}, {501, 500, 1}};

// Decided per chunk: with quads asked for, a chunk whose quadCount is 0 is still written as plain
// triangles.
bool Quad_Mode(bool quads, const tag_DXF_DATA* c) { return quads && c->quadCount != 0; }
}  // namespace

// Must run before the first item of a list, because it resets the counters that place headers and
// closing semicolons. With a range of 166, a total of 400 gives 0 to 165, 166 to 331 and 332 to
// 399.
void TRwmaya::Start_List(List_Kind kind, int64_t total) {
  kind_ = kind;
  total_ = total;
  rangeSize_ = kShapes[kind].range;
  ranged_ = total >= kShapes[kind].below;
  start_ = 0;
  // end_ is exclusive: headers print end_ - 1, and the item that brings written_ up to end_ closes
  // the range.
  end_ = ranged_ ? rangeSize_ : total;
  written_ = onLine_ = 0;
  header_ = false;
}

// The first item of a range shares the header's line, later ones fill lines of perLine items. With
// two per line and four items in all, the output is the header with item 0, a line with items 1
// and 2, then item 3 with the semicolon.
void TRwmaya::Add_Item(uint64_t stream, const char* item) {
  TVexaBase& v = *vexa_;
  // Items beyond the declared total are dropped, so the list cannot outgrow the count written
  // before it. With a total of zero not even a header is written.
  if (Failed() || written_ >= total_) return;
  ++written_;
  const bool last = written_ == end_;
  std::string text;
  if (!header_) {
    char head[120];
    const long long a = start_, b = end_ - 1;
    switch (kind_) {
      case kVertices: my_sprintf(head, sizeof head, "\tsetAttr \".vt[%lld:%lld]\"  ", a, b); break;
      case kEdges: my_sprintf(head, sizeof head, "\tsetAttr \".ed[%lld:%lld]\"  ", a, b); break;
      default: my_sprintf(head, sizeof head, "\tsetAttr \".uvst[0].uvsp[%lld:%lld]\" -type \"float2\" ", a, b); break;
    }
    text = std::string(head) + item + (last ? ";\r\n" : "\r\n");
    header_ = true;
    onLine_ = 0;
  } else {
    text = std::string(onLine_ == 0 ? "\t\t" : " ") + item;
    if (last) {
      text += ";\r\n";
      onLine_ = 0;
    } else if (++onLine_ == kShapes[kind_].perLine) {
      text += "\r\n";
      onLine_ = 0;
    }
  }
  v.lastWriteResult = v.Io().MyFileWrite(stream, text.data(), int64_t(text.size()));
  // The next range is only prepared here; its header comes with its first item. After the final
  // range start_ lies past the last index, but the check on written_ stops output before it is
  // used.
  if (last && ranged_) {
    header_ = false;
    onLine_ = 0;
    start_ += rangeSize_;
    end_ = std::min(end_ + rangeSize_, total_);
  }
}

// Keeps the same range counters as Add_Item, but a face takes one or two lines of its own. sides
// holds signed edge numbers, and a null uvs leaves out the mu line, so a face without usable
// texture coordinates keeps its geometry.
void TRwmaya::Write_Face_Line(uint64_t stream, const int64_t* sides, int count, const int64_t* uvs) {
  TVexaBase& v = *vexa_;
  if (Failed() || written_ >= total_) return;
  ++written_;
  const bool last = written_ == end_;
  std::string text;
  char part[200];
  if (!header_) {
    if (start_ == 0)
      my_sprintf(part, sizeof part, "\tsetAttr \".fc[0:%lld]\" -type \"polyFaces\"\r\n", (long long)(end_ - 1));
    else
      my_sprintf(part, sizeof part, "\tsetAttr \".fc[%lld:%lld]\"\r\n", (long long)start_, (long long)(end_ - 1));
    text = part;
    header_ = true;
  }
  text += count == 4 ? "\t\tf 4" : "\t\tf 3";
  for (int i = 0; i < count; ++i) text += " " + std::to_string(sides[i]);
  if (uvs) {
    text += count == 4 ? "\r\n\t\tmu 0 4" : "\r\n\t\tmu 0 3";
    // The corners in the order the sides start at (Face_Sides).
    static constexpr int kTriangle[] = {2, 1, 0}, kQuad[] = {0, 3, 2, 1};
    for (int i = 0; i < count; ++i) text += " " + std::to_string(uvs[count == 4 ? kQuad[i] : kTriangle[i]]);
  }
  text += last ? ";\r\n" : "\r\n";
  v.lastWriteResult = v.Io().MyFileWrite(stream, text.data(), int64_t(text.size()));
  if (last && ranged_) {
    header_ = false;
    start_ += rangeSize_;
    end_ = std::min(end_ + rangeSize_, total_);
  }
}

// The chunk's edge numbers as written. With quad output a pair's shared
// diagonal is left out: only the edges that faces mark keep a number.
void TRwmaya::Number_Edges(tag_DXF_DATA* c) {
  // One chunk's numbers are kept at a time and reused while the same chunk is asked for. The
  // pointer is the only key, so Write_MA_File clears it before any shape is written.
  if (numbered_ == c) return;
  numbered_ = c;
  const bool quadMode = Quad_Mode(quads_, c);
  // The array serves twice: first as a flag for edges in use, then the last loop replaces each
  // flag by the edge's number or -1.
  edgeNumbers_.assign(size_t(std::max(0, c->edgeCount)), quadMode ? 0 : 1);
  auto mark = [&](int e) {
    if (e >= 0 && e < c->edgeCount) edgeNumbers_[size_t(e)] = 1;
  };
  if (quadMode)
    for (int i = 0; i < c->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      if (!f || f->quadPart == 0) continue;
      // edges[2] of a paired triangle is the diagonal and stays unmarked. For halves with edges 0,
      // 1, 2 and 3, 4, 2 the five edges are numbered 0, 1, -1, 2 and 3.
      mark(f->edges[0]);
      mark(f->edges[1]);
      // A first half whose mate is out of range is written as a triangle by Face_Sides, so its
      // third edge is needed after all.
      if (f->quadPart == 1 && !(f->quadMate >= 1 && f->quadMate <= c->faceCount)) mark(f->edges[2]);
    }
  int32_t n = 0;
  for (int i = 0; i < c->edgeCount; ++i) {
    const tag_EDGE* e = Get_Edge(c->edges, i);
    // An edge with two equal ends, or with an end outside the chunk's vertices, gets no number.
    // Face_Sides then refuses a face that needs it.
    const bool ends = e && e->startVertex != e->endVertex && e->startVertex >= 0 && e->endVertex >= 0 &&
                      e->startVertex < c->vertexCount && e->endVertex < c->vertexCount;
    edgeNumbers_[size_t(i)] = edgeNumbers_[size_t(i)] && ends ? n++ : -1;
  }
}

// Finds the face's sides as signed edge numbers, walking against the order of its corners. It
// returns false, with count untouched, when the record is missing or a side has no numbered edge.
// In quad mode the callers pass first halves only, as a second half with a mate would give the
// quad again.
bool TRwmaya::Face_Sides(tag_DXF_DATA* c, int i, int64_t offset, int64_t sides[4], int* count) {
  const tag_CONNECT* f = Get_Connect(c->faces, i);
  if (!f) return false;
  Number_Edges(c);
  const tag_CONNECT* mate = nullptr;
  // quadMate is one-based; a value outside 1 to faceCount means there is no mate.
  if (Quad_Mode(quads_, c) && f->quadMate >= 1 && f->quadMate <= c->faceCount)
    mate = Get_Connect(c->faces, f->quadMate - 1);
  const int n = mate ? 4 : 3;
  // The fourth corner is the mate's second vertex, the one that is not on the shared diagonal.
  const int corner[4] = {f->verts[0], f->verts[1], f->verts[2], mate ? mate->verts[1] : 0};
  int a[4], b[4];  // sides in output order
  if (n == 3) {
    const int s[3][2] = {{2, 1}, {1, 0}, {0, 2}};
    for (int k = 0; k < 3; ++k) a[k] = corner[s[k][0]], b[k] = corner[s[k][1]];
  } else {
    // The other way round from the first corner: readers split a quad from
    // the first corner to the third, the diagonal its halves share.
    const int s[4][2] = {{0, 3}, {3, 2}, {2, 1}, {1, 0}};
    for (int k = 0; k < 4; ++k) a[k] = corner[s[k][0]], b[k] = corner[s[k][1]];
  }
  const int edges[4] = {f->edges[0], f->edges[1], mate ? mate->edges[0] : f->edges[2], mate ? mate->edges[1] : 0};
  int given[4] = {-1, -1, -1, -1};
  // Edges are matched to sides by their end vertices in either direction, so the slot an edge sits
  // in does not matter. Each edge fills at most one side.
  for (int k = 0; k < n; ++k) {
    if (edges[k] < 0 || edges[k] >= c->edgeCount) return false;
    const tag_EDGE* e = Get_Edge(c->edges, edges[k]);
    if (!e) return false;
    for (int s = 0; s < n; ++s)
      if (given[s] < 0 && ((e->startVertex == a[s] && e->endVertex == b[s]) ||
                           (e->startVertex == b[s] && e->endVertex == a[s]))) {
        given[s] = edges[k];
        break;
      }
  }
  for (int s = 0; s < n; ++s) {
    if (given[s] < 0 || edgeNumbers_[size_t(given[s])] < 0) return false;
    const int64_t number = edgeNumbers_[size_t(given[s])] + offset;
    // An edge walked from end to start is written as -number - 1, which keeps a reversed edge 0
    // distinct: 0 becomes -1 and 5 becomes -6. The offset has to be added before the sign is
    // applied.
    sides[s] = Get_Edge(c->edges, given[s])->startVertex == a[s] ? number : -number - 1;
  }
  *count = n;
  return true;
}

// Uses the same numbering as the writing loop, so the declared count equals the edges that pass
// the test there.
int64_t TRwmaya::Layer_Edges(tag_DXF_LAYER* layer, tag_DXF_DATA* first) {
  int64_t total = 0;
  For_Layer_Chunks(*vexa_, layer, first, [&](tag_DXF_DATA* c) {
    if (!Is_Mesh(c)) return;
    Number_Edges(c);
    for (int32_t n : edgeNumbers_) total += n >= 0;
  });
  return total;
}

// A dry run of the face loop: the bool from Face_Sides is added to the total. The edge offset
// shifts the numbers but not the outcome, so 0 serves here.
int64_t TRwmaya::Layer_Faces(tag_DXF_LAYER* layer, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  int64_t total = 0;
  For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
    if (!Is_Mesh(c)) return;
    for (int i = 0; i < c->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      if (!f || (Quad_Mode(quads_, c) && f->quadPart != 1)) continue;
      int64_t sides[4];
      int n;
      total += Face_Sides(c, i, 0, sides, &n);
    }
  });
  return total;
}

// ownTransform is false when the layer's transform has been written already; the shape is then
// only parented to it by name.
void TRwmaya::Write_Shape(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, bool ownTransform) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  const bool grid = m->demActive != 0;
  // In a grid model the proxy layer alone stands for the terrain. This test and the walk come
  // before createNode, so a return here leaves no half-made node.
  if (grid && !(m->currentGrid && m->currentGrid->proxyLayer == layer)) return;
  Grid_Walk walk;
  if (grid && !Make_Grid_Walk(v, &walk)) return;
  const char* name = layer->outName;
  if (ownTransform) Write_Transform(stream, name);
  Line(stream, 0, "createNode mesh -n \"%s_Shape\" -p \"%s\";", name, name);
  Line(stream, 1, "setAttr -k off \".v\";");
  // Maya meshes are double-sided by default, so a line is needed only to switch that off, when
  // neither the output setting nor the layer asks for it.
  if (!v.set.out.doubleSidedOut && !layer->origLD.twoSided) Line(stream, 1, "setAttr \"%s_Shape.doubleSided\" off;", name);
  const bool textured = Textured(layer, first);
  const char* tp = v.uvOutFormatStr;
  char item[160];
  if (textured && !Failed()) {
    int64_t total = 0;
    if (grid)
      total = walk.Co * walk.Ro;
    else
      For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
        // The same test guards the writing loop below and uvOffset in the face loop. The three
        // must agree, or the mu indices would point at other entries.
        if (Is_Mesh(c) && Chunk_Extra(c).uvListSort) total += Chunk_Extra(c).uvListGroups;
      });
    Line(stream, 1, "setAttr \".uvst[0].uvsn\" -type \"string\" \"map1\";");
    Line(stream, 1, "setAttr -s %lld \".uvst[0].uvsp\";", (long long)total);
    Start_List(kUVs, total);
    auto uv = [&](double u, double w) {
      my_sprintf(item, sizeof item, "%s %s", Num(0, tp, u), Num(1, tp, w));
      Add_Item(stream, item);
    };
    if (grid) {
      for (int64_t j = 0; j < walk.Ro && !Failed(); ++j)
        for (int64_t k = 0; k < walk.Co && !Failed(); ++k) uv(walk.U(walk.Col(k)), walk.V(walk.Row(j)));
    } else {
      For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
        if (!Is_Mesh(c) || !Chunk_Extra(c).uvListSort) return;
        auto** sorted = static_cast<tag_VERTUV**>(Chunk_Extra(c).uvListSort);
        for (int i = 0; i < Chunk_Extra(c).uvListGroups && !Failed(); ++i) uv(sorted[i]->u, sorted[i]->v);
      });
    }
    Line(stream, 1, "setAttr \".cuvs\" -type \"string\" \"map1\";");
  }
  if (Failed()) return;

  int64_t vertices = 0;
  if (grid)
    vertices = walk.Co * walk.Ro;
  else
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (Is_Mesh(c)) vertices += c->vertexCount;
    });
  Line(stream, 1, "setAttr -s %lld \".vt\";", (long long)vertices);
  Start_List(kVertices, vertices);
  if (grid) {
    // The vertices come back through aka_Write_MA_Vertex, so the list has to be started first.
    v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
  } else {
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (!Is_Mesh(c)) return;
      for (int i = 0; i < c->vertexCount && !Failed(); ++i) {
        tag_FVECTOR s;
        v.Io().Scale_FVector_By_OutFactor(&s, Get_Vertex(c->vertexs, i));
        Write_MA_Vertex(stream, &s);
      }
    });
  }
  if (Failed()) return;

  const int64_t edges = grid ? gridEdgeRoom_ : Layer_Edges(layer, first);
  Line(stream, 1, "setAttr -s %lld \".ed\";", (long long)edges);
  Start_List(kEdges, edges);
  if (grid) {
    v.TerrainFormats().aka_Write_Edges_From_DEM(stream);
  } else {
    int64_t base = 0;
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (!Is_Mesh(c) || Failed()) return;
      Number_Edges(c);
      for (int i = 0; i < c->edgeCount && !Failed(); ++i) {
        if (edgeNumbers_[size_t(i)] < 0) continue;
        const tag_EDGE* e = Get_Edge(c->edges, i);
        // Vertex indices are local to a chunk, while the vertex list runs through the layer. After
        // a first chunk of 4 vertices, an edge from 0 to 1 in the next is written as 4 5 0.
        my_sprintf(item, sizeof item, "%lld %lld 0", (long long)(e->startVertex + base), (long long)(e->endVertex + base));
        Add_Item(stream, item);
      }
      base += c->vertexCount;
    });
  }
  if (Failed()) return;

  // A grid has one cell fewer than points each way: 3 by 2 points give 2 faces.
  const int64_t faces = grid ? (walk.Co - 1) * (walk.Ro - 1) : Layer_Faces(layer, first);
  Line(stream, 1, "setAttr -s %lld \".fc\";", (long long)faces);
  Start_List(kFaces, faces);
  if (grid) {
    v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
  } else {
    int64_t edgeOffset = 0, uvOffset = 0;
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (!Is_Mesh(c) || Failed()) return;
      const bool quadMode = Quad_Mode(quads_, c);
      const auto* corners = textured ? static_cast<const tag_VERTUV*>(Chunk_Extra(c).uvList) : nullptr;
      int64_t cursor = 0;
      for (int i = 0; i < c->faceCount && !Failed(); ++i) {
        const tag_CONNECT* f = Get_Connect(c->faces, i);
        if (!f || (quadMode && f->quadPart != 1)) continue;
        int64_t sides[4];
        int n = 0;
        const bool ok = Face_Sides(c, i, edgeOffset, sides, &n);
        // The corner list holds every listed face, written or not.
        const bool quad = quadMode && f->quadMate >= 1 && f->quadMate <= c->faceCount;
        const int listed = quad ? 4 : 3;
        int64_t uvs[4] = {};
        const bool haveUv = corners && cursor + listed <= Chunk_Extra(c).uvListCount;
        if (haveUv)
          for (int k = 0; k < listed; ++k) uvs[k] = corners[cursor + k].index + uvOffset;
        // Moved on for a refused face too; otherwise the later faces of the chunk would read their
        // neighbour's corners.
        cursor += listed;
        // If the mate's record cannot be had, Face_Sides gives 3 sides while listed is 4. The
        // coordinates are then left out rather than paired with the wrong corners.
        if (ok) Write_Face_Line(stream, sides, n, haveUv && n == listed ? uvs : nullptr);
      }
      // A chunk without faces has not been through Face_Sides, so the stored numbers could still
      // be those of another chunk.
      Number_Edges(c);
      // Counts numbered edges, not edgeCount, since skipped edges take no place in the written
      // list.
      for (int32_t e : edgeNumbers_) edgeOffset += e >= 0;
      if (textured && Chunk_Extra(c).uvListSort) uvOffset += Chunk_Extra(c).uvListGroups;
    });
  }
  if (Failed()) return;
  if (!grid && v.set.out.vertexNormalsOut) Write_MA_VertNormals(stream, layer, first);
}

// Gathers one normal per vertex from the face corners. Where faces share a vertex the last one
// walked sets the value, and a vertex that no face uses keeps 0 0 0.
void TRwmaya::Write_MA_VertNormals(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  bool normals = false;
  int64_t total = 0;
  For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
    if (!Is_Mesh(c)) return;
    normals = normals || c->hasNormals;
    // Chunks without normals are counted too, so that an index here names the same vertex as in
    // the vertex list.
    total += c->vertexCount;
  });
  if (!normals || !total) return;
  std::vector<float> table(size_t(total) * 3, 0.0f);
  int64_t base = 0;
  For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
    if (!Is_Mesh(c)) return;
    for (int i = 0; i < c->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      const tag_FACE_EXTRA& x = Face_Extra(c->faces, i);
      for (int k = 0; f && k < 3; ++k)
        if (f->verts[k] >= 0 && f->verts[k] < c->vertexCount)
          std::memcpy(&table[size_t(base + f->verts[k]) * 3], x.normals[k], 3 * sizeof(float));
    }
    base += c->vertexCount;
  });
  if (v.Io().Normals_Follow_OutFactor())
    for (int64_t i = 0; i < total; ++i) v.Io().Scale_Normal_By_OutFactor(&table[size_t(i) * 3]);
  const char* np = v.normOutFormatStr;
  Line(stream, 1, "setAttr -s %lld \".vn\";", (long long)total);
  for (int64_t i = 0; i < total && !Failed(); ++i) {
    const float* n = &table[size_t(i) * 3];
    // The same axis turn as for the vertices, x y z to x z -y: 0 0.6 0.8 comes out as 0 0.8 -0.6.
    Line(stream, 1, "setAttr \".vn[%lld].nxyz\" -type \"float3\" %s %s %s;", (long long)i, Num(0, np, n[0]),
         Num(1, np, n[2]), Num(2, np, -n[1]));
  }
}

// ---- particle shapes ----

namespace {
// One list of particle values: the head takes the first item; later items
// join the open line or start one of two tabs; a line is closed after the
// last item (with ";") or once it is longer than 70 characters.
class Particle_List {
 public:
  Particle_List(TVexaBase& v, uint64_t stream) : v_(v), stream_(stream) {}
  // head must already hold item 0, so item is first asked for index 1. The length is tested after
  // an item is added and a line may pass 70: with items of 0 0 0 it grows 7, 13 and so on to 73,
  // which makes 12 to a full line.
  void Write(const std::string& head, int64_t total, const std::function<std::string(int64_t)>& item,
             bool closeHead = false, const char* lineStart = "\t\t") {
    std::string line = head;
    bool open = true;
    for (int64_t i = 0; i < total && v_.lastWriteResult >= 0 && v_.errorCount == 0; ++i) {
      if (i > 0) {
        if (open)
          line += " " + item(i);
        else
          line = lineStart + item(i);
        open = true;
      }
      if (i + 1 == total) {
        Flush(line + ";\r\n");
        open = false;
      } else if ((i == 0 && closeHead) || line.size() > 70) {
        Flush(line + "\r\n");
        open = false;
      }
    }
  }

 private:
  void Flush(const std::string& text) {
    v_.lastWriteResult = v_.Io().MyFileWrite(stream_, text.data(), int64_t(text.size()));
  }
  TVexaBase& v_;
  uint64_t stream_;
};
}  // namespace

void TRwmaya::Write_PointCloud(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, bool ownTransform) {
  TVexaBase& v = *vexa_;
  // A pen layer of a split coloured cloud holds its points in the pen's table.
  const int pen = cloudColor_ && layer->cloudColorIndex > 0 ? layer->cloudColorIndex - 1 : -1;
  std::vector<const tag_FVECTOR*> points;
  // A pen layer without a table gathers no points and writes nothing; its chunks are not used
  // instead.
  if (pen >= 0 && pen < 256 && v.Io().cloudPenVertices[pen]) {
    for (int i = 0; i < v.Io().cloudPenFills[pen]; ++i) points.push_back(v.Io().cloudPenVertices[pen][i]);
  } else if (pen < 0) {
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (!Is_Points(c) || (c->faceCount > 0 && c->faces)) return;
      for (int i = 0; i < c->vertexCount; ++i) points.push_back(Get_Vertex(c->vertexs, i));
    });
  }
  const int64_t total = int64_t(points.size());
  // Leaves before a node is created, and before point(0) below would read an empty vector.
  if (!total) return;
  const char* name = layer->outName;
  if (ownTransform) Write_Transform(stream, name);
  Line(stream, 0, "createNode particle -n \"%s_particleShape\" -p \"%s\";", name, name);
  Line(stream, 1, "addAttr -ci true -sn \"lifespanPP\" -ln \"lifespanPP\" -bt \"life\" -dt \"doubleArray\";");
  Line(stream, 1, "addAttr -ci true -sn \"lifespanPP0\" -ln \"lifespanPP0\" -bt \"life\"");
  Line(stream, 2, "-dt \"doubleArray\";");
  Line(stream, 1, "addAttr -ci true -sn \"lifespan\" -ln \"lifespan\" -bt \"life\" -at \"double\";");
  Line(stream, 1, "setAttr -k off \".v\";");
  if (Failed()) return;
  const char* vp = v.vertOutFormatStr;
  const std::string t = std::to_string(total);
  Particle_List list(v, stream);
  // Each Num slot has one buffer, so the coordinates take different slots and are copied into the
  // string before the next point reuses them. A scaled point 1 2 3 is written as 1 3 -2.
  auto point = [&](int64_t i) {
    tag_FVECTOR s;
    v.Io().Scale_FVector_By_OutFactor(&s, points[size_t(i)]);
    return std::string(Num(0, vp, s.x)) + " " + Num(1, vp, s.z) + " " + Num(2, vp, -s.y);
  };
  // Later lines of the position list start with a blank after the tabs.
  list.Write("\tsetAttr \".pos0\" -type \"vectorArray\" " + t + " " + point(0), total,
             [&](int64_t i) { return point(i); }, true, "\t\t ");
  auto constant = [](const char* text) { return [text](int64_t) { return std::string(text); }; };
  list.Write("\tsetAttr \".vel0\" -type \"vectorArray\" " + t + " 0 0 0", total, constant("0 0 0"));
  list.Write("\tsetAttr \".acc0\" -type \"vectorArray\" " + t + " 0 0 0", total, constant("0 0 0"));
  list.Write("\tsetAttr \".mas0\" -type \"doubleArray\" " + t + " 1", total, constant("1"));
  list.Write("\tsetAttr \".id0\" -type \"doubleArray\" " + t + " 0", total, [](int64_t i) { return std::to_string(i); });
  Line(stream, 1, "setAttr \".nid\" %lld;", (long long)total);
  Line(stream, 1, "setAttr \".nid0\" %lld;", (long long)total);
  const std::string birth = Num(3, vp, 1.0 / 24.0);
  list.Write("\tsetAttr \".bt0\" -type \"doubleArray\" " + t + " " + birth, total, [&](int64_t) { return birth; });
  list.Write("\tsetAttr \".ag0\" -type \"doubleArray\" " + t + " 0", total, constant("0"));
  Line(stream, 1, "setAttr \".icx\" -type \"string\" \"\";");
  Line(stream, 1, "setAttr \".chw\" 500;");
  // Only the mantissa goes through the number pattern; the exponent is joined on as text.
  const std::string life = std::string(Num(4, vp, 3.4028234663852888)) + "e+38";
  list.Write("\tsetAttr \".lifespanPP0\" -type \"doubleArray\" " + t + " " + life, total, [&](int64_t) { return life; });
  Line(stream, 1, "setAttr -k on \".lifespan\" 1;");
}

// ---- grid callbacks ----

void TRwmaya::Write_MA_Vertex(uint64_t stream, const tag_FVECTOR* p) {
  // A vertex sent while another list is open is ignored, as it would count against that list's
  // total.
  if (!p || kind_ != kVertices) return;
  const char* vp = vexa_->vertOutFormatStr;
  char item[160];
  my_sprintf(item, sizeof item, "%s %s %s", Num(0, vp, p->x), Num(1, vp, p->z), Num(2, vp, -p->y));
  Add_Item(stream, item);
}

void TRwmaya::Write_MA_Edge(uint64_t stream, int a, int b) {
  if (kind_ != kEdges) return;
  // The ends of edge e are kept at 2e and 2e + 1, because grid faces arrive as edge numbers and
  // must be turned back into corners.
  if (int64_t(gridEdges_.size()) < gridEdgeRoom_ * 2) {
    gridEdges_.push_back(a);
    gridEdges_.push_back(b);
  }
  char item[80];
  my_sprintf(item, sizeof item, "%d %d 0", a, b);
  Add_Item(stream, item);
}

// A grid cell: the first record names the cell's edge along its row and
// the edge up from its first corner, the second the next row's edge and the
// edge up from its second corner.
void TRwmaya::Write_MA_Grid_Face(uint64_t stream, const int* first, const int* second, int withUV) {
  if (kind_ != kFaces || !first || !second) return;
  // A face may name only edges already recorded, so the edge pass has to come before the face
  // pass.
  const int64_t known = int64_t(gridEdges_.size()) / 2;
  const int names[4] = {first[0], first[1], second[0], second[1]};
  for (int e : names)
    if (e < 0 || e >= known) return;
  auto end = [&](int e, int k) { return gridEdges_[size_t(e) * 2 + size_t(k)]; };
  auto other = [&](int e, int vtx) { return end(e, 0) == vtx ? end(e, 1) : end(e, 0); };
  const int e1 = first[0], e2 = first[1], e3 = second[0];
  // The corners follow from shared ends: c1 is where the first two edges meet, the others are far
  // ends. With edge 0 from 0 to 1, edge 4 from 0 to 3 and edge 2 from 3 to 4, c1 is 0, c0 is 1, c2
  // is 3 and c3 is 4.
  const int c1 = (end(e1, 0) == end(e2, 0) || end(e1, 0) == end(e2, 1)) ? end(e1, 0) : end(e1, 1);
  const int c0 = other(e1, c1), c2 = other(e2, c1), c3 = other(e3, c2);
  const int a[4] = {c3, c2, c1, c0}, b[4] = {c2, c1, c0, c3};
  int64_t sides[4];
  bool given[4] = {};
  for (int e : names)
    for (int s = 0; s < 4; ++s)
      if (!given[s] && ((end(e, 0) == a[s] && end(e, 1) == b[s]) || (end(e, 0) == b[s] && end(e, 1) == a[s]))) {
        given[s] = true;
        // Signed as in Face_Sides. In the example above, with edge 5 from 1 to 4 as the last one,
        // the sides are -3 -5 0 5.
        sides[s] = end(e, 0) == a[s] ? e : -int64_t(e) - 1;
        break;
      }
  // A side without an edge would leave its entry in sides unset, so the face is given up.
  for (bool g : given)
    if (!g) return;
  const int64_t uvs[4] = {c0, c1, c2, c3};
  Write_Face_Line(stream, sides, 4, withUV ? uvs : nullptr);
}

void TTerrainFormatsPart::aka_Write_MA_Vertex(uint64_t stream, tag_FVECTOR* vertex) {
  if (rwmaya) rwmaya->Write_MA_Vertex(stream, vertex);
}

void TTerrainFormatsPart::aka_Write_MA_Edge(uint64_t stream, int a, int b) {
  if (rwmaya) rwmaya->Write_MA_Edge(stream, a, b);
}

void TTerrainFormatsPart::aka_Write_MA_Face(uint64_t stream, int count, const int* edges, const int* first,
                                            const int* second, int uv) {
  // Handles only four-cornered faces described by the two edge records; a call with a plain edge
  // list is ignored.
  if (rwmaya && count == 4 && !edges) rwmaya->Write_MA_Grid_Face(stream, first, second, uv);
}
