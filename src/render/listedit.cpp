// The lists of the editing tools: vertex editing (with vertex colours, cloud
// deletion and the bevel outlines), modify quads and triangle select.
#include <GL/gl.h>

#include <memory>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "geometry/flat_normal.h"
#include "geometry/geometry_part.h"
#include "meshops/tool_settings.h"
#include "model/paged.h"
#include "model/setting_scope.h"
#include "render/render_util.h"
#include "render/vexaogl.h"

namespace {

constexpr int kEditPrimitivesPerList = 50000;

// One list of these builders: opened with a new chain of its kind, its
// glBegin made at the first primitive and closed only when it was made.
// A layer's list goes on in a further list of its chain every 50,000
// primitives (Begin is called once before each), each with its box, so a
// selection pass can leave out the parts far from the pointer.
class TLazyList {
 public:
  TLazyList(TVexaOGL& r, tag_DXF_LAYER* layer, int kind, GLenum primitive, int keep = 0)
      : r_(r), layer_(layer), kind_(kind), primitive_(primitive), made_(keep) {
    Open(keep);
  }
  // A work area's own overlay list: named once, recompiled in place.
  TLazyList(TVexaOGL& r, uint32_t* id, GLenum primitive) : r_(r), primitive_(primitive) {
    if (!*id) *id = glGenLists(1);
    ok_ = *id != 0;
    if (ok_) glNewList(*id, r.listCompileMode);
  }
  ~TLazyList() { End(); }
  bool Ok() const { return ok_; }
  // With `starts`, each list's name and where its first primitive comes
  // from (At, before that primitive's Begin) are noted there.
  void Note_Starts(std::vector<TVexaOGL::TEditPlaces::TStart>* starts) {
    starts_ = starts;
    if (starts_ && ok_) starts_->push_back({id_});
  }
  void At(int chunk, int index) { chunk_ = chunk, index_ = index; }
  void Begin() {
    if (ok_ && layer_ && begun_ && ++inList_ == kEditPrimitivesPerList) {
      End();
      Open(made_);
    }
    if (ok_ && !begun_) glBegin(primitive_), begun_ = true;
    if (ok_ && starts_) {
      TVexaOGL::TEditPlaces::TStart& s = starts_->back();
      if (!s.count++) s.chunk = chunk_, s.index = index_;
    }
  }
  void End() {
    if (!ok_) return;
    if (begun_) glEnd();
    glEndList();
    r_.End_List_Bounds();
    ok_ = begun_ = false;
  }

 private:
  void Open(int keep) {
    id_ = r_.Get_ListName_NewList(layer_, kind_, keep);
    ok_ = id_ != 0;
    inList_ = 0;
    if (!ok_) return;
    ++made_;
    r_.Begin_List_Bounds(id_);
    if (starts_) starts_->push_back({id_});
  }
  TVexaOGL& r_;
  tag_DXF_LAYER* layer_ = nullptr;
  int kind_ = 0;
  GLenum primitive_;
  int made_ = 0, inList_ = 0, chunk_ = -1, index_ = -1;
  uint32_t id_ = 0;
  std::vector<TVexaOGL::TEditPlaces::TStart>* starts_ = nullptr;
  bool ok_ = false, begun_ = false;
};

struct TChunkKinds {
  bool mesh = false, lines = false, points = false;
  bool Any() const { return mesh || lines || points; }
};

TChunkKinds Classify(const tag_OBJECT_DATA* m, const tag_DXF_LAYER* layer) {
  TChunkKinds k;
  ForEachLayerChunk(m, layer, [&](tag_DXF_DATA* c) {
    if (!c->vertexs || c->vertexCount <= 0) return;
    if (c->edgeCount >= 1 && c->faceCount >= 1 && c->faces)
      k.mesh = true;
    else if (c->edgeCount >= 1 && c->faceCount == 0)
      k.lines = true;
    else if (c->edgeCount == 0)
      k.points = true;
  });
  return k;
}

// Marks every edge of the chunk visible, then hides quad diagonals when asked.
void MarkVisibleEdges(tag_DXF_DATA* c, bool hideDiagonals) {
  for (int i = 0; i < c->edgeCount; ++i)
    if (tag_EDGE* e = Get_Edge(c->edges, i)) e->mark = 1;
  if (!hideDiagonals || !c->faces) return;
  for (int i = 0; i < c->faceCount; ++i) {
    tag_CONNECT* f = Get_Connect(c->faces, i);
    if (f && f->quadPart == 1 && f->quadMate >= 1 && f->quadMate <= c->faceCount)
      if (tag_EDGE* d = Get_Edge(c->edges, f->edges[2])) d->mark = 0;
  }
}

bool EmitEdge(TVexaOGL& r, tag_DXF_DATA* c, tag_EDGE* e, TLazyList& list) {
  tag_FVECTOR* a = Get_Vertex(c->vertexs, e->startVertex);
  tag_FVECTOR* b = Get_Vertex(c->vertexs, e->endVertex);
  if (!a || !b) return false;
  list.Begin();
  r.SetEditVertex(a);
  r.SetEditVertex(b);
  return true;
}

// The point colour of the vertex-colour modes: its own entry, the layer's
// diffuse colour when the chunk has colours but none for it, else a map entry.
void PointColour(TVexaBase* core, const tag_DXF_LAYER* layer, const tag_DXF_DATA* c, int i, bool edited,
                 float out[3]) {
  if (c->cloudColors) {
    if (const tag_CLOUD_COLOR_RGB* col = Get_Cloud_Color(c->cloudColors, i)) {
      out[0] = col->r, out[1] = col->g, out[2] = col->b;
      return;
    }
    for (int k = 0; k < 3; ++k) out[k] = layer->origLD.diffuseRGB[k];
    return;
  }
  MapColor(core, edited ? kColorVcNotPicked : kColorVcOtherLayerLines, out);
}

bool Selected(const tag_OBJECT_DATA* m, int i) {
  return m->pointMarkers && i < m->pointMarkerCount && m->pointMarkers[i].selected != 0;
}
bool EdgeSelected(const tag_OBJECT_DATA* m, int i) {
  return m->edgeMarkers && i < m->edgeMarkerCount && m->edgeMarkers[i] != 0;
}

}  // namespace

void TVexaOGL::Create_DisplayList_Edit(tag_DXF_LAYER* layer) {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!contextReady || !layer || !m || m->toolMode < kToolVertexColours || m->toolMode > kToolOutlines) return;
  const int mode = m->toolMode;
  const bool colourModes = mode == kToolVertexColours || mode == kToolCloudDelete;
  const TChunkKinds k = Classify(m, layer);
  if (!k.mesh) Delete_ListName_3D(layer);
  if (!k.mesh && !k.lines) Delete_ListName_2D(layer);
  Delete_ListName_3M_3U1_3U2(layer);
  Delete_ListName_4P(layer);
  Delete_ListName_4NP(layer);
  Delete_ListName_3S(layer);
  Delete_ListName_4S(layer);
  if (!k.Any()) {
    Delete_ListName_1D(layer);
    Delete_ListName_2S(layer);
    Delete_ListName_1S(layer);
    Free_DisplayList(layer);
    return;
  }
  auto colours = Keep_For(layer->hasVertexColors);
  if (!colourModes) layer->hasVertexColors = 0;
  const bool edited = layer == m->editLayer;
  // Where everything goes, for the moves of the edited layer's vertices.
  const bool record = edited && !colourModes;
  if (record) Begin_Edit_Places(layer);
  bool complete = true;

  if (k.mesh) Make_Object_3D(layer, kList3D);

  // The layer's lines and points hold every edge and vertex, marked or not:
  // the marks are drawn over them from lists of their own, so a pick that
  // moves nothing rebuilds only those.
  if (k.mesh || k.lines) {
    layer->oglCount2D = 0;
    TLazyList list(*this, layer, kList2D, GL_LINES);
    if (record) list.Note_Starts(&editPlaces.lines);
    if (list.Ok()) {
      int at = -1;
      ForEachLayerChunk(m, layer, [&](tag_DXF_DATA* c) {
        ++at;
        if (!c->edges) return;
        if (colourModes && c->faceCount > 0 && c->layer != m->editLayer) return;
        MarkVisibleEdges(c, vexa_->set.tools.showQuads && c->quadCount);
        for (int i = 0; i < c->edgeCount; ++i) {
          tag_EDGE* e = Get_Edge(c->edges, i);
          list.At(at, i);
          if (e && e->mark && EmitEdge(*this, c, e, list)) ++layer->oglCount2D;
        }
      });
    }
    complete = complete && list.Ok();
  }

  {
    layer->oglCount1D = 0;
    TLazyList list(*this, layer, kList1D, GL_POINTS);
    if (record) list.Note_Starts(&editPlaces.points);
    if (list.Ok()) {
      int at = -1;
      ForEachLayerChunk(m, layer, [&](tag_DXF_DATA* c) {
        ++at;
        if (!c->vertexs) return;
        if (colourModes && c->edgeCount > 0 && c->layer != m->editLayer) return;
        for (int i = 0; i < c->vertexCount; ++i) {
          tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
          if (!v) continue;
          list.At(at, i);
          list.Begin();
          if (colourModes) {
            float col[3];
            PointColour(vexa_, layer, c, i, edited, col);
            SetEditVertex_Plus_Color(v, col[0], col[1], col[2]);
          } else {
            SetEditVertex(v);
          }
        }
        layer->oglCount1D += c->vertexCount;
      });
    }
    complete = complete && list.Ok();
  }
  if (record) End_Edit_Places(complete);
  colours.Restore();
  Make_Edit_Marks(layer, false);
}

void TVexaOGL::Create_DisplayList_Edit_Marks(tag_DXF_LAYER* layer) {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!contextReady || !layer || !m || m->toolMode < kToolVertexColours || m->toolMode > kToolOutlines) return;
  // Without the layer's own lists there is nothing to draw the marks over.
  if (!Is_ListName_1D(layer)) return Create_DisplayList_Edit(layer);
  Make_Edit_Marks(layer, true);
}

// The marked edges and vertices of the picked chunk, the picked vertices and
// the add-triangle preview.
void TVexaOGL::Make_Edit_Marks(tag_DXF_LAYER* layer, bool markEdges) {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  const int mode = m->toolMode;
  const bool edited = layer == m->editLayer;
  tag_DXF_DATA* pc = m->markerChunk;
  const bool moving = edited && m->pickState && pc;
  layer->oglCount2S = layer->oglCount1S = 0;
  if (moving && m->edgeMarkers && pc->edges) {
    // Which edges show may have changed since the layer's lines were made.
    if (markEdges) MarkVisibleEdges(pc, vexa_->set.tools.showQuads && pc->quadCount);
    TLazyList sel(*this, layer, kList2S, GL_LINES);
    for (int i = 0; sel.Ok() && i < pc->edgeCount; ++i) {
      tag_EDGE* e = Get_Edge(pc->edges, i);
      if (!e) continue;
      const bool picked = m->pickTool == 2 && m->pickVertexCount == 1 && i == m->pickedEdge;
      if (((EdgeSelected(m, i) && e->mark) || picked) && EmitEdge(*this, pc, e, sel)) ++layer->oglCount2S;
    }
  }

  if (moving && m->foundVertex) {
    TLazyList p(*this, &m->pickVertexList, GL_POINTS);
    p.Begin();
    SetEditVertex(m->foundVertex);
    p.End();
    if (m->pickVertex2) {
      TLazyList q(*this, &m->multiPickList, GL_POINTS);
      q.Begin();
      SetEditVertex(m->pickVertex2);
    }
  } else if (edited && mode == kToolEditVertices && m->pickTool == 5 && m->pickVertexCount > 0) {
    const tag_FVECTOR* pts = m->addTrianglePoints;
    const int n = m->pickVertexCount > 3 ? 3 : m->pickVertexCount;
    {
      TLazyList p(*this, &m->pickVertexList, GL_POINTS);
      p.Begin();
      SetEditVertex(&pts[0]);
    }
    if (n >= 2) {
      {
        TLazyList q(*this, &m->multiPickList, GL_POINTS);
        q.Begin();
        for (int i = 1; i < n; ++i) SetEditVertex(&pts[i]);
      }
      TLazyList l(*this, &m->pickedLinesList, GL_LINES);
      l.Begin();
      for (int i = 0; i + 1 < (n == 3 ? 4 : n); ++i) {
        SetEditVertex(&pts[i % n]);
        SetEditVertex(&pts[(i + 1) % n]);
      }
    }
    if (n == 3) {
      TLazyList t(*this, &m->addTriangleList, GL_TRIANGLES);
      t.Begin();
      AddObject_Normal(const_cast<tag_FVECTOR*>(&pts[0]), const_cast<tag_FVECTOR*>(&pts[1]),
                       const_cast<tag_FVECTOR*>(&pts[2]));
      for (int i = 0; i < 3; ++i) SetEditVertex(&pts[i]);
    }
  }

  if (moving && m->multiPick && m->pointMarkers && pc->vertexs) {
    int made = 0, inList = 0;
    std::unique_ptr<TLazyList> list;
    for (int i = 0; i < pc->vertexCount; ++i) {
      tag_FVECTOR* v = Get_Vertex(pc->vertexs, i);
      if (!v || v == m->foundVertex || !Selected(m, i)) continue;
      if (!list || inList == 50000) {
        list.reset();
        list = std::make_unique<TLazyList>(*this, layer, kList1S, GL_POINTS, made);
        inList = 0;
        if (!list->Ok()) break;  // a chain that cannot grow ends the build here
        ++made;
      }
      list->Begin();
      SetEditVertex(v);
      ++inList;
      ++layer->oglCount1S;
    }
  }
}

namespace {
// A quad of the modify-quads lists: one GL_QUADS quad, or its two halves as
// triangles (each lit by its own normal) with "Light As Triangles".
void EmitQuad(TVexaOGL& r, tag_DXF_DATA* c, tag_CONNECT* f, bool asTriangles) {
  if (asTriangles) {
    r.AddObject_Triangle(c, f);
    r.AddObject_Triangle(c, Get_Connect(c->faces, f->quadMate - 1));
  } else {
    r.AddObject_Quad(c, f);
  }
}
bool IsQuad(const tag_DXF_DATA* c, const tag_CONNECT* f) {
  return f->quadPart == 1 && f->quadMate >= 1 && f->quadMate <= c->faceCount;
}
}  // namespace

namespace {
// What one build of the modify-quads lists works on.
struct TModifyQuadsBuild {
  TVexaOGL& r;
  TVexaBase* core;
  tag_OBJECT_DATA* m;
  tag_DXF_LAYER* layer;
  tag_DXF_DATA* pc;  // the chunk whose vertices are picked
  tag_DXF_DATA* fc;  // the chunk of the picked triangle or quad
  bool edited;
  TChunkKinds k;
  int triangles = 0, quads = 0;

  void Count_Faces();
  bool Drop_Unused_Lists();
  void Make_Triangle_Lists();
  void Make_Quad_Lists();
  void Make_Edge_Lists();
  void Make_Point_Lists();
};

// Counts the lone triangles and the quads, and marks the quads whose halves
// are not coplanar; the edited layer shows its bent count and the picked
// quad's bend.
void TModifyQuadsBuild::Count_Faces() {
  int bent = 0;
  ForEachLayerChunk(m, layer, [&](tag_DXF_DATA* c) {
    if (!c->faces || c->faceCount < 1 || c->edgeCount < 1) return;
    if (!c->quadCount) {
      triangles += c->faceCount;
      return;
    }
    for (int i = 0; i < c->faceCount; ++i)
      if (tag_CONNECT* f = Get_Connect(c->faces, i)) f->bentFlag = 0;
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* f = Get_Connect(c->faces, i);
      if (!f || f->quadPart != 1) continue;
      if (f->quadMate == 0) {
        ++triangles;
        continue;
      }
      if (!IsQuad(c, f)) continue;
      tag_CONNECT* mate = Get_Connect(c->faces, f->quadMate - 1);
      if (!mate) continue;
      ++quads;
      auto normal = [&](tag_CONNECT* face) {
        const tag_FNORMAL n = Get_Normal(Get_Vertex(c->vertexs, face->verts[0]),
                                               Get_Vertex(c->vertexs, face->verts[1]),
                                               Get_Vertex(c->vertexs, face->verts[2]));
        return tag_DVECTOR{n.x, n.y, n.z};
      };
      const tag_DVECTOR a = normal(f), b = normal(mate);
      const double angle = TGeometryPart::Angle_Between_DVectors(&a, &b);
      if (angle > 0.001) {
        f->bentFlag = 1;
        ++bent;
      }
      if (edited && c == fc && i == m->quadToolQuad) m->pickedQuadBend = angle;
    }
  });
  // Shown also when no quad is picked: the page then empties the bend.
  if (edited) {
    m->bentQuadCount = bent;
    core->Dialogs().ModifyQuadsDlg_Show_Quad_Bend_Degrees();
    core->Dialogs().ModifyQuadsDlg_Show_Bent_Count();
  }
}

// Drops the lists the layer no longer needs; false when it needs none (its
// display list is then freed too).
bool TModifyQuadsBuild::Drop_Unused_Lists() {
  if (!k.mesh || !triangles) r.Delete_ListName_3D(layer);
  if (!k.mesh || !quads) {
    r.Delete_ListName_4P(layer);
    r.Delete_ListName_4NP(layer);
  }
  if (!k.mesh || (edited && m->quadToolTriangle < 0)) r.Delete_ListName_3S(layer);
  if (!k.mesh || (edited && m->quadToolQuad < 0)) r.Delete_ListName_4S(layer);
  if (!k.mesh && !k.lines) r.Delete_ListName_2D(layer);
  r.Delete_ListName_3M_3U1_3U2(layer);
  if (k.Any()) return true;
  r.Delete_ListName_1D(layer);
  r.Delete_ListName_2S(layer);
  r.Delete_ListName_1S(layer);
  r.Free_DisplayList(layer);
  return false;
}

// The lone triangles, and the picked triangle in a list of its own.
void TModifyQuadsBuild::Make_Triangle_Lists() {
  if (k.mesh && triangles) {
    r.listItemCount = 0;
    TLazyList list(r, layer, kList3D, GL_TRIANGLES);
    ForEachLayerChunk(m, layer, [&](tag_DXF_DATA* c) {
      if (!c->faces || !list.Ok()) return;
      for (int i = 0; i < c->faceCount; ++i) {
        tag_CONNECT* f = Get_Connect(c->faces, i);
        if (!f || f->triStateFlag == 4 || (edited && c == fc && i == m->quadToolTriangle)) continue;
        if (c->quadCount && !(f->quadPart == 1 && f->quadMate == 0)) continue;
        list.Begin();
        r.AddObject_Triangle(c, f);
        ++r.listItemCount;
      }
    });
    layer->oglCount3D = r.listItemCount;
  }
  if (edited && fc && fc->faces && m->quadToolTriangle >= 0 && m->quadToolTriangle < fc->faceCount) {
    if (tag_CONNECT* f = Get_Connect(fc->faces, m->quadToolTriangle)) {
      TLazyList list(r, layer, kList3S, GL_TRIANGLES);
      list.Begin();
      r.AddObject_Triangle(fc, f);
    }
  }
}

// The quads: planar ones, bent ones apart in the edited layer, and the
// picked quad in a list of its own.
void TModifyQuadsBuild::Make_Quad_Lists() {
  const bool asTriangles = m->lightAsTriangles != 0;
  if (k.mesh && quads) {
    for (int planar = 1; planar >= 0; --planar) {
      if (!planar && !edited) break;  // bent quads get a list of their own only in the edited layer
      r.listItemCount = 0;
      TLazyList list(r, layer, planar ? kList4P : kList4NP, asTriangles ? GL_TRIANGLES : GL_QUADS);
      ForEachLayerChunk(m, layer, [&](tag_DXF_DATA* c) {
        if (!c->faces || !c->quadCount || !list.Ok()) return;
        for (int i = 0; i < c->faceCount; ++i) {
          tag_CONNECT* f = Get_Connect(c->faces, i);
          if (!f || !IsQuad(c, f) || f->triStateFlag == 4 || (edited && c == fc && i == m->quadToolQuad)) continue;
          if (edited && (f->bentFlag != 0) == (planar != 0)) continue;
          list.Begin();
          EmitQuad(r, c, f, asTriangles);
          ++r.listItemCount;
        }
      });
      (planar ? layer->oglCount4P : layer->oglCount4NP) = r.listItemCount;
    }
  }
  if (edited && fc && fc->faces && m->quadToolQuad >= 0 && m->quadToolQuad < fc->faceCount) {
    tag_CONNECT* f = Get_Connect(fc->faces, m->quadToolQuad);
    if (f && IsQuad(fc, f) && Get_Connect(fc->faces, f->quadMate - 1)) {
      m->pickedQuadPlanar = f->bentFlag == 0 ? 1 : 0;
      TLazyList list(r, layer, kList4S, asTriangles ? GL_TRIANGLES : GL_QUADS);
      list.Begin();
      EmitQuad(r, fc, f, asTriangles);
    }
  }
}

// The visible edges; while a chunk is being picked, its selected edges go
// in a list of their own.
void TModifyQuadsBuild::Make_Edge_Lists() {
  if (!k.mesh && !k.lines) return;
  layer->oglCount2D = layer->oglCount2S = 0;
  TLazyList list(r, layer, kList2D, GL_LINES);
  if (!list.Ok()) return;
  const bool moving = edited && m->pickState && pc;
  ForEachLayerChunk(m, layer, [&](tag_DXF_DATA* c) {
    if (!c->edges || (c == pc && m->pickState)) return;
    MarkVisibleEdges(c, c->quadCount != 0);
    for (int i = 0; i < c->edgeCount; ++i) {
      tag_EDGE* e = Get_Edge(c->edges, i);
      if (e && e->mark && EmitEdge(r, c, e, list)) ++layer->oglCount2D;
    }
  });
  if (moving && m->edgeMarkers && pc->edges) {
    MarkVisibleEdges(pc, pc->quadCount != 0);
    for (int i = 0; i < pc->edgeCount; ++i) {
      tag_EDGE* e = Get_Edge(pc->edges, i);
      if (e && e->mark && !EdgeSelected(m, i) && EmitEdge(r, pc, e, list)) ++layer->oglCount2D;
    }
  }
  list.End();
  if (moving && m->edgeMarkers && pc->edges) {
    TLazyList sel(r, layer, kList2S, GL_LINES);
    for (int i = 0; sel.Ok() && i < pc->edgeCount; ++i) {
      tag_EDGE* e = Get_Edge(pc->edges, i);
      if (e && e->mark && EdgeSelected(m, i) && EmitEdge(r, pc, e, sel)) ++layer->oglCount2S;
    }
  }
}

// The found vertex of a pick, then every vertex (the picked chunk's
// unselected ones only, when its points are marked).
void TModifyQuadsBuild::Make_Point_Lists() {
  if (edited && m->pickState && pc && m->foundVertex) {
    TLazyList p(r, &m->pickVertexList, GL_POINTS);
    p.Begin();
    r.SetEditVertex(m->foundVertex);
  }
  layer->oglCount1D = layer->oglCount1S = 0;
  TLazyList list(r, layer, kList1D, GL_POINTS);
  if (!list.Ok()) return;
  ForEachLayerChunk(m, layer, [&](tag_DXF_DATA* c) {
    if (!c->vertexs || (c == pc && m->pointMarkers)) return;
    for (int i = 0; i < c->vertexCount; ++i)
      if (tag_FVECTOR* v = Get_Vertex(c->vertexs, i)) {
        list.Begin();
        r.SetEditVertex(v);
      }
    layer->oglCount1D += c->vertexCount;
  });
  if (edited && pc && m->pointMarkers && pc->vertexs) {
    for (int i = 0; i < pc->vertexCount; ++i) {
      tag_FVECTOR* v = Get_Vertex(pc->vertexs, i);
      if (!v || Selected(m, i)) continue;
      list.Begin();
      r.SetEditVertex(v);
      ++layer->oglCount1D;
    }
  }
}
}  // namespace

void TVexaOGL::Create_DisplayList_ModifyQuads(tag_DXF_LAYER* layer) {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!contextReady || !layer || !m || m->toolMode != kToolModifyQuads) return;
  TModifyQuadsBuild b{*this, vexa_, m, layer, m->markerChunk, m->editChunk, layer == m->editLayer, Classify(m, layer)};
  b.Count_Faces();
  if (!b.Drop_Unused_Lists()) return;
  const auto plain = Switch_For(layer->hasVertexColors, 0);
  b.Make_Triangle_Lists();
  b.Make_Quad_Lists();
  b.Make_Edge_Lists();
  b.Make_Point_Lists();
}

void TVexaOGL::Create_DisplayList_TriangleSelect(tag_DXF_LAYER* layer) {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!contextReady || !layer || !m || !m->triangleToolMode) return;
  bool mesh = false;
  ForEachLayerChunk(m, layer, [&](tag_DXF_DATA* c) {
    if (c->vertexs && c->edges && c->faces) mesh = true;
  });
  if (!mesh) {
    Delete_ListName_3D(layer);
    Delete_ListName_3M_3U1_3U2(layer);
  }
  Delete_ListName_2D(layer);
  Delete_ListName_1D(layer);
  Delete_ListName_2S(layer);
  Delete_ListName_1S(layer);
  if (!mesh) {
    Free_DisplayList(layer);
    return;
  }
  const auto plain = Switch_For(layer->hasVertexColors, 0);
  layer->oglCount3D = layer->oglCount3M = layer->oglCount3U1 = layer->oglCount3U2 = 0;
  struct {
    int filter, kind;
    int32_t* count;
  } lists[] = {{1, kList3D, &layer->oglCount3D},
               {2, kList3M, &layer->oglCount3M},
               {3, kList3U1, &layer->oglCount3U1},
               {4, kList3U2, &layer->oglCount3U2}};
  const int n = m->triangleToolMode == kTriangleToolDelete ? 4 : 2;
  for (int i = 0; i < n; ++i) {
    triangleSelectState = lists[i].filter;
    listItemCount = 0;
    Make_Object_3D(layer, lists[i].kind);
    *lists[i].count = listItemCount;
  }
}
