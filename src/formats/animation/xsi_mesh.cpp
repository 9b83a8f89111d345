// The mesh of one dotXSI model: the shape (positions, normals, colours and
// texture coordinates, y up) and the polygon or triangle lists that index
// into it. An elevation grid streams its vertices, cell normals, texture
// coordinates and quads through the four grid callbacks at the end.
#include <cstring>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "formats/animation/rwxsi.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/grid_walk.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/io_part.h"
#include "model/paged.h"

namespace {
// Selects the attribute that Write_Indexes prints. kUvIndex has no case of its own there and is
// handled by the default branch.
enum Corner_List { kVertexIndex, kNormalIndex, kColorIndex, kUvIndex };

// The next three corners of a per-corner list (zeros when fewer remain,
// the position then stays), and a quad's fourth when one remains.
template <class Entry>
void Take_Corners(const Entry* list, int64_t count, int64_t& at, int n, int64_t* out) {
  if (list && count - at >= 3) {
    for (int j = 0; j < 3; ++j) out[j] = list[at + j].index;
    at += 3;
  } else {
    out[0] = out[1] = out[2] = 0;
  }
  // Reads on from where the first three left off. With at = 4 and eight entries, a quad takes
  // entries 4 to 7 and leaves at = 8. For a triangle out[3] is not touched.
  if (n == 4) out[3] = list && at < count ? list[at++].index : 0;
}
}  // namespace

// The mesh chunks a model writes: one-object mode takes the first mesh
// chunk of the merged list, else every mesh chunk of the layer.
static std::vector<tag_DXF_DATA*> Model_Chunks(TVexaBase& v, tag_DXF_LAYER* layer, tag_DXF_DATA* first, bool one) {
  std::vector<tag_DXF_DATA*> chunks;
  // In this mode the layer argument plays no part, so the result is the same whichever layer is
  // passed, and it holds one chunk at most.
  if (one) {
    for (tag_DXF_DATA* c = first; c; c = c->next)
      if (Is_Mesh(c)) {
        chunks.push_back(c);
        break;
      }
    return chunks;
  }
  For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
    if (Is_Mesh(c)) chunks.push_back(c);
  });
  return chunks;
}

// Writes the shape first and then the face lists that index into it. A layer with nothing to write
// returns true; false stands for a failure.
bool TRwxsi::Write_SI_Mesh(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int n) {
  TVexaBase& v = *vexa_;
  if (!layer || !first) return true;
  const bool grid = v.currentModel->demActive != 0;
  if (grid ? !Is_Grid_Layer(layer) : Model_Chunks(v, layer, first, oneObject_ != 0).empty()) return true;
  if (!grid) {
    // A section is announced only when some chunk has its list, so that
    // the shape's list count always matches the sections written.
    bool uvLists = false, colorLists = false;
    for (tag_DXF_DATA* c : Model_Chunks(v, layer, first, oneObject_ != 0)) {
      uvLists = uvLists || Chunk_Extra(c).uvListSort;
      colorLists = colorLists || Chunk_Extra(c).vertColorSort;
    }
    // Both flags can only be switched off here, not on. The shape and the face lists read the same
    // flags, so the section count, the attribute names and the index blocks agree.
    uvOut_ = uvOut_ && uvLists;
    colorsOut_ = colorsOut_ && colorLists;
  }
  if (!Line(stream, n, "SI_Mesh MSH-%s {", Model_Name(layer)) || !Write_SI_Shape(stream, layer, first, n + 1))
    return false;
  bool quads = false;
  for (tag_DXF_DATA* c : Model_Chunks(v, layer, first, oneObject_ != 0)) quads = quads || c->quadCount != 0;
  // A grid is made of quads and takes the polygon list. Other models need both the quad option and
  // at least one chunk with quads, else they become triangles.
  const bool polygons = grid || (v.set.out.quadFace && quads);
  if (!Write_Face_Lists(stream, layer, first, polygons, n + 1)) return false;
  return Line(stream, n, "}");
}

bool TRwxsi::Write_Face_Lists(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, bool polygons, int n) {
  TVexaBase& v = *vexa_;
  // Puts a blank line before the list and passes on the form chosen by the caller, so the runs of
  // one model share the same form.
  auto list = [&](tag_DXF_LAYER* material, int start, int end) {
    return Write_BlankLine(stream) && (polygons ? Write_SI_PolygonList(stream, material, first, start, end, n)
                                                : Write_SI_TriangleList(stream, material, first, start, end, n));
  };
  // The range 0, 0 is not looked at outside one-object mode, where a list covers the faces of the
  // whole layer.
  if (!oneObject_) return list(layer, 0, 0);
  // One list per run of faces of one material, named after the layer the
  // run came from.
  const std::vector<tag_DXF_DATA*> chunks = Model_Chunks(v, layer, first, true);
  if (chunks.empty()) return true;
  tag_DXF_DATA* c = chunks[0];
  // Must be the same choice as in the list writers, so that the run limits are face numbers they
  // also visit.
  const bool quads = polygons && v.set.out.quadFace && c->quadCount != 0;
  std::vector<std::pair<int, int>> starts;  // (first face, material)
  For_Written_Faces(c, quads, [&](int i, const int*, int) {
    const tag_CONNECT* f = Get_Connect(c->faces, i);
    const int material = f ? f->surface : 0;
    // A new run starts when the material changes, even back to an earlier one. Materials
    // 2,2,5,5,5,2 give the starts 0, 2 and 5, and so three lists.
    if (starts.empty() || starts.back().second != material) starts.push_back({i, material});
    return true;
  });
  for (size_t r = 0; r < starts.size(); ++r) {
    // The end is exclusive: it is the first face of the next run, or faceCount for the last one.
    // Starts 0, 2 and 5 of six faces give 0-2, 2-5 and 5-6.
    const int end = r + 1 < starts.size() ? starts[r + 1].first : c->faceCount;
    // Finds the layer whose outputIndex equals the material number, since the list takes its
    // material name from it. A run that matches no layer gets no list.
    tag_DXF_LAYER* material = v.currentModel->firstLayer;
    while (material && material->outputIndex != starts[r].second) material = material->next;
    if (material && !list(material, starts[r].first, end)) return false;
  }
  return !Failed();
}

// Writes the sections in a fixed order: positions, normals, colours, texture coordinates. Each
// starts with its entry count, so the count is worked out before the data goes out. Without ready
// normals nothing is written and the result is still true.
bool TRwxsi::Write_SI_Shape(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int n) {
  TVexaBase& v = *vexa_;
  if (!layer || !first || !normalsReady_) return true;
  const bool grid = v.currentModel->demActive != 0;
  const char* name = Model_Name(layer);
  Grid_Walk walk;
  if (grid && !Make_Grid_Walk(v, &walk)) {
    ++v.errorCount;  // the grid went away since the step was chosen
    return false;
  }
  const std::vector<tag_DXF_DATA*> chunks = grid ? std::vector<tag_DXF_DATA*>() : Model_Chunks(v, layer, first, oneObject_ != 0);
  const bool uv = grid ? gridUV_ != 0 : uvOut_ != 0;
  const bool colors = !grid && colorsOut_;
  // The number of sections: positions and normals make 2, colours and texture coordinates add 1
  // each, so a model with both announces 4.
  if (!Line(stream, n, "SI_Shape SHP-%s-ORG {", name) || !Line(stream, n + 1, "%d,", 2 + (colors ? 1 : 0) + (uv ? 1 : 0)) ||
      !Line(stream, n + 1, "\"ORDERED\","))
    return false;

  // A grid has a vertex at each crossing: 5 columns and 4 rows give 20. For a grid the chunk list
  // is empty, so the loop below adds nothing.
  int64_t count = grid ? walk.Co * walk.Ro : 0;
  for (tag_DXF_DATA* c : chunks) count += c->vertexCount;
  if (!Write_BlankLine(stream) || !Line(stream, n + 1, "%lld,", (long long)count) ||
      !Line(stream, n + 1, "\"POSITION\","))
    return false;
  const char* vp = v.vertOutFormatStr;
  if (grid) {
    // The grid callbacks receive just the stream and the data, so the indent reaches them through
    // this member. It has to be set before the walk starts.
    gridIndent_ = n + 1;
    v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
  } else {
    for (tag_DXF_DATA* c : chunks)
      for (int i = 0; i < c->vertexCount && !Failed(); ++i) {
        const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
        if (!p) break;
        tag_FVECTOR s;
        // Scales in model axes and then turns to y up by writing x, z, -y, so a scaled point 1,2,3
        // is written as 1, 3, -2.
        v.Io().Scale_FVector_By_OutFactor(&s, p);
        Line(stream, n + 1, "%s, %s, %s,", Num(3, vp, s.x), Num(4, vp, s.z), Num(5, vp, -s.y));
      }
  }
  if (Failed()) return false;

  // A grid has one normal per cell, not per vertex: 5 by 4 crossings make 4 by 3 cells and 12
  // normals. Other models write their distinct normals, and chunks without a normal list add none.
  count = grid ? (walk.Co - 1) * (walk.Ro - 1) : 0;
  for (tag_DXF_DATA* c : chunks)
    if (Chunk_Extra(c).vertNormSort) count += Chunk_Extra(c).vertNormGroups;
  if (!Write_BlankLine(stream) || !Line(stream, n + 1, "%lld,", (long long)count) || !Line(stream, n + 1, "\"NORMAL\","))
    return false;
  if (grid) {
    gridIndent_ = n + 1;
    // The flag makes the face walk deliver cell normals in place of quads. It is cleared right
    // after, because the polygon list uses the same walk for its indexes.
    v.TerrainFormats().demNormalsPass = 1;
    v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
    v.TerrainFormats().demNormalsPass = 0;
  } else {
    const char* np = v.normOutFormatStr;
    for (tag_DXF_DATA* c : chunks)
      for (int i = 0; Chunk_Extra(c).vertNormSort && i < Chunk_Extra(c).vertNormGroups && !Failed(); ++i) {
        const tag_VERTNORM* e = Normal_Distinct(c)[i];
        // Normals are turned like the positions but not scaled.
        Line(stream, n + 1, "%s, %s, %s,", Num(3, np, e->x), Num(4, np, e->z), Num(5, np, -e->y));
      }
  }
  if (Failed()) return false;

  if (colors) {
    count = 0;
    // Adds up the same chunks, under the same test, as the loop that writes the colours, so the
    // count fits the lines that follow.
    for (tag_DXF_DATA* c : chunks)
      if (Chunk_Extra(c).vertColorSort) count += Chunk_Extra(c).vertColorGroups;
    if (!Write_BlankLine(stream) || !Line(stream, n + 1, "%lld,", (long long)count) ||
        !Line(stream, n + 1, "\"COLOR\","))
      return false;
    for (tag_DXF_DATA* c : chunks)
      for (int i = 0; Chunk_Extra(c).vertColorSort && i < Chunk_Extra(c).vertColorGroups && !Failed(); ++i) {
        const tag_VERTCOLOR* e = Color_Distinct(c)[i];
        // The four channels are printed with the vertex number format.
        Line(stream, n + 1, "%s, %s, %s, %s,", Num(3, vp, e->r), Num(4, vp, e->g), Num(5, vp, e->b), Num(6, vp, e->a));
      }
    if (Failed()) return false;
  }

  if (uv) {
    // Grid texture coordinates are one per vertex, so the count equals that of the positions and
    // the quads can serve as their indexes too.
    count = grid ? walk.Co * walk.Ro : 0;
    for (tag_DXF_DATA* c : chunks)
      if (Chunk_Extra(c).uvListSort) count += Chunk_Extra(c).uvListGroups;
    if (!Write_BlankLine(stream) || !Line(stream, n + 1, "%lld,", (long long)count) ||
        !Line(stream, n + 1, "\"TEX_COORD_UV0\",") || !Line(stream, n + 1, "\"Texture_Projection\","))
      return false;
    if (grid) {
      gridIndent_ = n + 1;
      v.TerrainFormats().aka_Write_UVs_From_DEM(stream);
    } else {
      const char* tp = v.uvOutFormatStr;
      for (tag_DXF_DATA* c : chunks)
        for (int i = 0; Chunk_Extra(c).uvListSort && i < Chunk_Extra(c).uvListGroups && !Failed(); ++i)
          Line(stream, n + 1, "%s, %s,", Num(3, tp, Uv_Distinct(c)[i]->u), Num(4, tp, Uv_Distinct(c)[i]->v));
    }
    if (Failed()) return false;
  }
  return Line(stream, n, "}");
}

// The index lines of one attribute for the faces a list covers, continued
// across chunks by the entries the earlier chunks gave the shape. A chunk
// without the list points its corners at the first entry.
bool TRwxsi::Write_Indexes(uint64_t stream, const std::vector<tag_DXF_DATA*>& chunks, bool polygons, int start,
                           int end, int what, int indent) {
  TVexaBase& v = *vexa_;
  // Two counters with different reach: offset runs over the chunks and counts shape entries, while
  // at starts again in each chunk and counts its corners.
  int64_t offset = 0;
  for (tag_DXF_DATA* c : chunks) {
    // The corner lists are read in the order the faces are visited, so the split into quads and
    // triangles has to be the same as in the caller's count.
    const bool quads = polygons && v.set.out.quadFace && c->quadCount != 0;
    int64_t at = 0;
    For_Written_Faces(c, quads, [&](int i, const int* k, int n) {
      int64_t idx[4] = {};
      int64_t base = offset;
      // The corners are taken before the range test below. Faces outside the range must still use
      // up their entries, or at would fall behind: a triangle run that starts at face 4 has to
      // pass over 12 entries first.
      switch (what) {
        case kVertexIndex:
          for (int j = 0; j < n; ++j) idx[j] = k[j];
          break;
        case kNormalIndex: Take_Corners(Normal_Corners(c), Chunk_Extra(c).vertNormCount, at, n, idx); break;
        case kColorIndex:
          Take_Corners(Color_Corners(c), Chunk_Extra(c).vertColorCount, at, n, idx);
          // The chunk added no colours to the shape, so its zeros must not be shifted by the
          // offset of the chunks before. Texture coordinates are treated the same way.
          if (!Chunk_Extra(c).vertColorSort) base = 0;
          break;
        default:
          Take_Corners(Uv_Corners(c), Chunk_Extra(c).uvListCount, at, n, idx);
          if (!Chunk_Extra(c).uvListSort) base = 0;
          break;
      }
      if (oneObject_ && (i < start || i >= end)) return true;
      // Turns chunk numbers into shape numbers. After a first chunk with 8 vertices, corner 3 of
      // the second chunk becomes 11.
      for (int j = 0; j < n; ++j) idx[j] += base;
      if (n == 4)
        return Line(stream, indent, "%lld,%lld,%lld,%lld,", (long long)idx[0], (long long)idx[1], (long long)idx[2],
                    (long long)idx[3]);
      return Line(stream, indent, "%lld,%lld,%lld,", (long long)idx[0], (long long)idx[1], (long long)idx[2]);
    });
    if (Failed()) return false;
    // Moves on by what Write_SI_Shape wrote for this chunk. A change to the entries there needs
    // the same change here.
    switch (what) {
      case kVertexIndex: offset += c->vertexCount; break;
      case kNormalIndex: offset += Chunk_Extra(c).vertNormSort ? Chunk_Extra(c).vertNormGroups : 0; break;
      case kColorIndex: offset += Chunk_Extra(c).vertColorSort ? Chunk_Extra(c).vertColorGroups : 0; break;
      default: offset += Chunk_Extra(c).uvListSort ? Chunk_Extra(c).uvListGroups : 0; break;
    }
  }
  return true;
}

// The header holds the polygon count, the attribute names, the material and the corner total. A
// size line per polygon and the index blocks follow. Outside one-object mode a layer without quads
// writes nothing and returns true.
bool TRwxsi::Write_SI_PolygonList(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int start, int end,
                                  int n) {
  TVexaBase& v = *vexa_;
  if (!layer || !first) return true;
  const bool grid = v.currentModel->demActive != 0;
  const std::vector<tag_DXF_DATA*> chunks =
      grid ? std::vector<tag_DXF_DATA*>() : Model_Chunks(v, layer, first, oneObject_ != 0);
  bool quads = false;
  for (tag_DXF_DATA* c : chunks) quads = quads || c->quadCount != 0;
  if (!grid && !oneObject_ && !quads) return true;
  const bool uv = grid ? gridUV_ != 0 : uvOut_ != 0;
  const bool colors = !grid && colorsOut_;
  Grid_Walk walk;
  int64_t polygons = 0, corners = 0;
  if (grid) {
    if (!Make_Grid_Walk(v, &walk)) {
      ++v.errorCount;
      return false;
    }
    // Four corners per cell: a grid of 5 by 4 crossings has 12 polygons and 48 corners.
    polygons = (walk.Co - 1) * (walk.Ro - 1);
    corners = 4 * polygons;
  }
  // Each chunk writes its quads only when it holds some, as its lists do.
  auto each = [&](auto fn) {
    for (tag_DXF_DATA* c : chunks) {
      For_Written_Faces(c, v.set.out.quadFace && c->quadCount != 0, [&](int i, const int*, int k) {
        if (oneObject_ && (i < start || i >= end)) return true;
        return fn(k);
      });
      if (Failed()) return;
    }
  };
  // A pass that just counts, because the totals stand before the data. Three quads and two
  // triangles give 5 polygons and 18 corners.
  each([&](int k) {
    ++polygons;
    corners += k;
    return true;
  });
  if (!Line(stream, n, "SI_PolygonList {") || !Line(stream, n + 1, "%lld,", (long long)polygons) ||
      !Line(stream, n + 1, "\"NORMAL%s%s\",", colors ? "|COLOR" : "", uv ? "|TEX_COORD_UV0" : "") ||
      !Line(stream, n + 1, "\"MAT_%s\",", layer->outName) || !Line(stream, n + 1, "%lld,", (long long)corners))
    return false;
  if (grid) {
    for (int64_t c = 0; c < polygons; ++c)
      if (!Line(stream, n + 1, "4,")) return false;
  } else {
    each([&](int k) { return Line(stream, n + 1, "%d,", k); });
  }
  if (!Write_BlankLine(stream)) return false;
  if (grid) {
    // Makes sure that the walk delivers quads and not normals.
    v.TerrainFormats().demNormalsPass = 0;
    gridIndent_ = n + 1;
    v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
    if (Failed() || !Write_BlankLine(stream)) return false;
    // The four corners of cell c share the one normal the shape holds for it, so cell 7 writes
    // 7,7,7,7. This relies on the face walk visiting the cells in the same order for normals and
    // for quads.
    for (int64_t c = 0; c < polygons; ++c)
      if (!Line(stream, n + 1, "%lld,%lld,%lld,%lld,", (long long)c, (long long)c, (long long)c, (long long)c))
        return false;
    if (gridUV_) {
      // The texture coordinates follow the vertices one for one.
      if (!Write_BlankLine(stream)) return false;
      gridIndent_ = n + 1;
      v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
      if (Failed()) return false;
    }
    return Line(stream, n, "}");
  }
  // The blocks are separated by blank lines. Each call walks the same chunks and range again for
  // one attribute, so the nth line of a block belongs to the nth polygon.
  if (!Write_Indexes(stream, chunks, true, start, end, kVertexIndex, n + 1) || !Write_BlankLine(stream) ||
      !Write_Indexes(stream, chunks, true, start, end, kNormalIndex, n + 1))
    return false;
  if (colors && (!Write_BlankLine(stream) || !Write_Indexes(stream, chunks, true, start, end, kColorIndex, n + 1)))
    return false;
  if (uv && (!Write_BlankLine(stream) || !Write_Indexes(stream, chunks, true, start, end, kUvIndex, n + 1)))
    return false;
  return Line(stream, n, "}");
}

// The same pattern as the polygon list with quads turned off. As a face here has three corners,
// neither a corner total nor size lines are written.
bool TRwxsi::Write_SI_TriangleList(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int start, int end,
                                   int n) {
  TVexaBase& v = *vexa_;
  if (!layer || !first) return true;
  const std::vector<tag_DXF_DATA*> chunks = Model_Chunks(v, layer, first, oneObject_ != 0);
  const bool uv = uvOut_ != 0;
  const bool colors = colorsOut_ != 0;
  int64_t triangles = 0;
  // Counts with the range test that Write_Indexes applies, so the number in the header matches the
  // index lines in each block.
  for (tag_DXF_DATA* c : chunks)
    For_Written_Faces(c, false, [&](int i, const int*, int) {
      if (!oneObject_ || (i >= start && i < end)) ++triangles;
      return true;
    });
  // The conditions are tried from left to right and stop at the first failure, so this chain also
  // fixes the order of the output.
  if (!Line(stream, n, "SI_TriangleList {") || !Line(stream, n + 1, "%lld,", (long long)triangles) ||
      !Line(stream, n + 1, "\"NORMAL%s%s\",", colors ? "|COLOR" : "", uv ? "|TEX_COORD_UV0" : "") ||
      !Line(stream, n + 1, "\"MAT_%s\",", layer->outName) ||
      !Write_Indexes(stream, chunks, false, start, end, kVertexIndex, n + 1) || !Write_BlankLine(stream) ||
      !Write_Indexes(stream, chunks, false, start, end, kNormalIndex, n + 1))
    return false;
  if (colors && (!Write_BlankLine(stream) || !Write_Indexes(stream, chunks, false, start, end, kColorIndex, n + 1)))
    return false;
  if (uv && (!Write_BlankLine(stream) || !Write_Indexes(stream, chunks, false, start, end, kUvIndex, n + 1)))
    return false;
  return Line(stream, n, "}");
}

// ---- grid callbacks ----

void TRwxsi::Write_XSI_Vertex(uint64_t stream, const tag_FVECTOR* p) {
  TVexaBase& v = *vexa_;
  if (!v.currentModel->demActive || !p) return;
  const char* vp = v.vertOutFormatStr;
  Line(stream, gridIndent_, "%s, %s, %s,", Num(3, vp, p->x), Num(4, vp, p->z), Num(5, vp, -p->y));
}

// Receives the cell normals during the pass that demNormalsPass switches on, and turns them the
// same way as the vertices.
void TRwxsi::Write_XSI_Normal(uint64_t stream, const tag_FNORMAL* p) {
  TVexaBase& v = *vexa_;
  if (!v.currentModel->demActive || !p) return;
  const char* np = v.normOutFormatStr;
  Line(stream, gridIndent_, "%s, %s, %s,", Num(3, np, p->x), Num(4, np, p->z), Num(5, np, -p->y));
}

// uv must point to two floats, the u and v of one grid vertex.
void TRwxsi::Write_XSI_UV_From_DEM(uint64_t stream, const float* uv) {
  TVexaBase& v = *vexa_;
  if (!v.currentModel->demActive || !uv) return;
  Line(stream, gridIndent_, "%s, %s,", Num(3, v.uvOutFormatStr, uv[0]), Num(4, v.uvOutFormatStr, uv[1]));
}

// Corner numbers go out in the order received and without an offset, since the grid is the only
// mesh in the shape. The polygon list uses this callback for the vertex indexes and again for the
// texture coordinates.
void TRwxsi::Write_XSI_Quad(uint64_t stream, const int* q) {
  if (!vexa_->currentModel->demActive || !q) return;
  Line(stream, gridIndent_, "%d,%d,%d,%d,", q[0], q[1], q[2], q[3]);
}

// This and the three functions after it hand the data of the grid walk to the writer, and do
// nothing when there is none.
void TTerrainFormatsPart::aka_Write_XSI_Vertex(uint64_t stream, tag_FVECTOR* vertex) {
  if (rwxsi) rwxsi->Write_XSI_Vertex(stream, vertex);
}
void TTerrainFormatsPart::aka_Write_XSI_Normal(uint64_t stream, const tag_FNORMAL* normal) {
  if (rwxsi) rwxsi->Write_XSI_Normal(stream, normal);
}
void TTerrainFormatsPart::aka_Write_XSI_UV_From_DEM(uint64_t stream, const float* uv) {
  if (rwxsi) rwxsi->Write_XSI_UV_From_DEM(stream, uv);
}
void TTerrainFormatsPart::aka_Write_XSI_Quad(uint64_t stream, const int* corners) {
  if (rwxsi) rwxsi->Write_XSI_Quad(stream, corners);
}
