// XGL mesh content: positions, normals, points, lines and faces read into a
// node's mesh record, then built into mesh chunks grouped by material,
// texture and texture-coordinate presence.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "formats/mesh/xgl_internal.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

int TRwxgl::Handle_Mesh(int nodeIndex, int start) {
  tag_XGL_NODE* node = Node(nodeIndex);
  if (!node || !Valid_Start(start)) return start;
  if (!node->mesh) {
    node->mesh = Model_New<tag_XGL_MESH>(1);
    if (!node->mesh) {
      ++vexa_->errorCount;
      vexa_->Display_OutOfMemory_Msg("XGL Mesh List", unsigned(sizeof(tag_XGL_MESH)));
      return start;
    }
  }
  tag_XGL_MESH* mesh = node->mesh;
  // What the mesh holds ends at the mesh's end at the latest.
  struct Enclosing {
    TRwxgl& x;
    const int count;
    explicit Enclosing(TRwxgl& r) : x(r), count(r.enclosingCount) {
      if (count < int(std::size(x.enclosingEnds))) x.enclosingEnds[x.enclosingCount++] = kXglMesh + kXglClose;
    }
    ~Enclosing() { x.enclosingCount = count; }
  } enclosing(*this);
  for (int p = start; Valid_Start(p);) {
    int end = Get_XGL_Segment(p, 2);
    if (tagFound && tagNumber == kXglMesh + kXglClose) return end;
    if (tagEndsEnclosing) break;
    if (tagFound) {
      int t = tagNumber, id = tagId, w = tagWidth, h = tagHeight;
      switch (t) {
        case kXglF:
          end = Add_Face(mesh, end + 1);
          break;
        case kXglL:
          end = Add_Line(mesh, end + 1);
          break;
        case kXglPt:
          end = Add_Point(mesh, end + 1);
          break;
        case kXglP:
          end = Add_Vertex(mesh, end + 1, id);
          break;
        case kXglN:
          end = Add_Normal(mesh, end + 1, id);
          break;
        case kXglTexture:
          end = Add_Texture(nodeIndex, end + 1, id);
          break;
        case kXglTextureRgba:
          end = Add_TextureRgba(nodeIndex, end + 1, id, w, h);
          break;
        case kXglTextureRgb:
          end = Add_TextureRgb(nodeIndex, end + 1, id, w, h);
          break;
        case kXglMat:
          end = Add_Material(nodeIndex, end + 1, id);
          break;
        default:
          break;
      }
      if (vexa_->errorCount) return end;
    }
    p = end + 1;
  }
  return Open_Element_End();
}

namespace {
// Reads the first data segment of a P or N into up to three numbers.
template <class Num>
void Three_Numbers(char* text, Num* x, Num* y, Num* z) {
  char* context = nullptr;
  Num* out[3] = {x, y, z};
  char* token = my_strtok(text, ",", &context);
  for (int k = 0; k < 3 && token; ++k) {
    if constexpr (sizeof(Num) == sizeof(double))
      *out[k] = my_atof_d(token);
    else
      *out[k] = my_atof_f(token);
    token = my_strtok(nullptr, ",", &context);
  }
}

// A primitive's fields seen through one shape: 1, 2 or 3 corners.
struct Corners {
  int count;
  int* vertexIds;
  int* normalIds;
  float (*uv)[2];
  int16_t* hasTc;
  int16_t* hasNormal;  // set by NREF only for faces
  int* matRef;
  int* texRef;
};
}  // namespace

int TRwxgl::Add_Vertex(tag_XGL_MESH* mesh, int start, int id) {
  if (!mesh || !Valid_Start(start)) return start;
  auto* position = Add_Record<tag_XGL_POSITION>(&mesh->positions, "XGL Vertex List", "XGL Position");
  if (!position) return start;
  position->id = id;
  bool first = true;
  for (int p = start; Valid_Start(p);) {
    int end = Get_XGL_Segment(p, 5);
    if (tagFound && tagNumber == kXglP + kXglClose) return end;
    if (tagEndsEnclosing) break;
    if (!tagFound && first && segment[0] && segment[0] != '<') {
      first = false;
      Three_Numbers(segment, &position->x, &position->y, &position->z);
    }
    p = end + 1;
  }
  return Open_Element_End();
}

int TRwxgl::Add_Normal(tag_XGL_MESH* mesh, int start, int id) {
  if (!mesh || !Valid_Start(start)) return start;
  auto* normal = Add_Record<tag_XGL_NORMAL>(&mesh->normals, "XGL Normal List", "XGL Normal");
  if (!normal) return start;
  normal->id = id;
  bool first = true;
  for (int p = start; Valid_Start(p);) {
    int end = Get_XGL_Segment(p, 6);
    if (tagFound && tagNumber == kXglN + kXglClose) return end;
    if (tagEndsEnclosing) break;
    if (!tagFound && first && segment[0] && segment[0] != '<') {
      first = false;
      Three_Numbers(segment, &normal->x, &normal->y, &normal->z);
    }
    p = end + 1;
  }
  return Open_Element_End();
}

namespace {
// The shared walk of PT, L and F; returns the end tag's position, or where
// the primitive ends without one.
int Read_Primitive(TRwxgl& x, int start, int mode, int endTag, const int* cornerTags, Corners c) {
  int corner = -1;
  for (int p = start; p >= 0 && p < x.fileSize && x.fileText;) {
    int end = x.Get_XGL_Segment(p, mode);
    if (x.tagEndsEnclosing) break;
    if (!x.tagFound) {
      p = end + 1;
      continue;
    }
    int t = x.tagNumber;
    if (t == endTag) return end;
    bool handled = false;
    for (int k = 0; k < c.count; ++k) {
      if (t == cornerTags[k]) corner = k, handled = true;
      if (t == cornerTags[k] + kXglClose) corner = -1, handled = true;
    }
    if (!handled && (t == kXglPref || t == kXglNref || t == kXglTc || t == kXglMatRef || t == kXglTextureRef)) {
      if (end + 1 < x.fileSize && x.fileText[end + 1] != '<') end = x.Get_XGL_Segment(end + 1, 0);
      char* context = nullptr;
      char* token = Xgl_First_Token(x.segment, &context);
      if (t == kXglPref && corner >= 0) {
        c.vertexIds[corner] = std::atoi(token);
      } else if (t == kXglNref && corner >= 0) {
        c.normalIds[corner] = std::atoi(token);
        if (c.hasNormal) *c.hasNormal = 1;
      } else if (t == kXglTc && corner >= 0) {
        *c.hasTc = 1;
        c.uv[corner][0] = my_atof_f(token);
        char* second = my_strtok(nullptr, ",", &context);
        c.uv[corner][1] = second ? my_atof_f(second) : 0.0f;
      } else if (t == kXglMatRef) {
        *c.matRef = std::atoi(token);
      } else if (t == kXglTextureRef) {
        *c.texRef = std::atoi(token);
      }
    }
    p = end + 1;
  }
  return x.Open_Element_End();
}
}  // namespace

int TRwxgl::Add_Point(tag_XGL_MESH* mesh, int start) {
  if (!mesh || !Valid_Start(start)) return start;
  auto* r = Add_Record<tag_XGL_POINT>(&mesh->points, "XGL Point List", "XGL Point");
  if (!r) return start;
  float(*uv)[2] = reinterpret_cast<float(*)[2]>(&r->u);
  static const int kCorners[] = {kXglPv1};
  return Read_Primitive(*this, start, 7, kXglPt + kXglClose, kCorners,
                        {1, &r->vertexId, &r->normalId, uv, &r->hasTc, nullptr, &r->matRef, &r->texRef});
}

int TRwxgl::Add_Line(tag_XGL_MESH* mesh, int start) {
  if (!mesh || !Valid_Start(start)) return start;
  auto* r = Add_Record<tag_XGL_LINE>(&mesh->lines, "XGL Line List", "XGL Line");
  if (!r) return start;
  static const int kCorners[] = {kXglLv1, kXglLv2};
  return Read_Primitive(*this, start, 8, kXglL + kXglClose, kCorners,
                        {2, r->vertexIds, r->normalIds, r->uv, &r->hasTc, nullptr, &r->matRef, &r->texRef});
}

int TRwxgl::Add_Face(tag_XGL_MESH* mesh, int start) {
  if (!mesh || !Valid_Start(start)) return start;
  auto* r = Add_Record<tag_XGL_FACE>(&mesh->faces, "XGL Face List", "XGL Face");
  if (!r) return start;
  static const int kCorners[] = {kXglFv1, kXglFv2, kXglFv3};
  return Read_Primitive(*this, start, 9, kXglF + kXglClose, kCorners,
                        {3, r->vertexIds, r->normalIds, r->uv, &r->hasTc, &r->hasNormal, &r->matRef, &r->texRef});
}

// ---- sorting
// -----------------------------------------------------------------------------------

namespace {
int Cmp(int a, int b) { return a < b ? -1 : a > b ? 1 : 0; }
}  // namespace

int TRwxgl::Compare_pointList(const void* a, const void* b) {
  auto* p = *static_cast<tag_XGL_POINT* const*>(a);
  auto* q = *static_cast<tag_XGL_POINT* const*>(b);
  if (!p || !q) return 0;
  if (int c = Cmp(p->matRef, q->matRef)) return c;
  return Cmp(p->texRef, q->texRef);
}

int TRwxgl::Compare_lineList(const void* a, const void* b) {
  auto* p = *static_cast<tag_XGL_LINE* const*>(a);
  auto* q = *static_cast<tag_XGL_LINE* const*>(b);
  if (!p || !q) return 0;
  if (int c = Cmp(p->matRef, q->matRef)) return c;
  return Cmp(p->texRef, q->texRef);
}

int TRwxgl::Compare_faceList(const void* a, const void* b) {
  auto* p = *static_cast<tag_XGL_FACE* const*>(a);
  auto* q = *static_cast<tag_XGL_FACE* const*>(b);
  if (!p || !q) return 0;
  if (int c = Cmp(p->matRef, q->matRef)) return c;
  if (int c = Cmp(p->hasTc, q->hasTc)) return c;
  return Cmp(p->texRef, q->texRef);
}

void TRwxgl::Sort_pointList(void* t, int n, int size) {
  if (t && n > 1) std::qsort(t, size_t(n), size_t(size), Compare_pointList);
}
void TRwxgl::Sort_lineList(void* t, int n, int size) {
  if (t && n > 1) std::qsort(t, size_t(n), size_t(size), Compare_lineList);
}
void TRwxgl::Sort_faceList(void* t, int n, int size) {
  if (t && n > 1) std::qsort(t, size_t(n), size_t(size), Compare_faceList);
}

// ---- building
// ------------------------------------------------------------------------------------

namespace {
// Lowest and highest of the IDs, as the reader's running values do.
template <class R>
void Id_Range(TMy_Pointer_List* list, int64_t* lowest, int64_t* highest) {
  *lowest = *highest = -1;
  if (!list) return;
  for (int i = 0; i < list->GetCount(); ++i) {
    auto* r = static_cast<R*>(list->GetItem(i));
    if (!r) continue;
    if (*lowest == -1) *lowest = r->id;
    if (*highest == -1) *highest = r->id;
    if (r->id < *lowest) *lowest = r->id;
    if (r->id > *highest) *highest = r->id;
  }
}

// id - base, or -1 when that leaves the int range (then it names nothing).
int Rebased(int id, int64_t base) {
  int64_t v = int64_t(id) - base;
  return v < INT32_MIN || v > INT32_MAX ? -1 : int(v);
}

// A direct table of n entries is refused when n is beyond what the list's
// records could sensibly fill (hostile IDs), as if memory had run out.
bool Table_Size_Ok(int64_t n, int count) { return n >= 0 && n <= INT32_MAX && n <= int64_t(count) * 16 + 65536; }

template <class R>
R** Table_Of(TRwxgl&, TMy_Pointer_List* list) {
  int n = list ? list->GetCount() : 0;
  R** table = Model_New<R*>(n);
  if (table)
    for (int i = 0; i < n; ++i) table[i] = static_cast<R*>(list->GetItem(i));
  return table;
}
}  // namespace

namespace {
// A run of faces, lines or points (phase 0, 1, 2) of one mesh from first to
// last, with the vertices it uses, into the chunk. -1 when memory failed,
// 0 when the run uses no vertex, 1 when filled.
int Fill_Xgl_Run(TVexaBase& v, tag_DXF_DATA* chunk, tag_XGL_POSITION** vertexTable, int64_t n, int phase, int first,
                 int last, tag_XGL_FACE** faces, tag_XGL_LINE** lines, tag_XGL_POINT** points) {
  const int groupSize = last - first;
  // The positions the run uses, numbered in order of ID. A run that names few
  // of many positions sorts its IDs instead of walking the whole table, so
  // many small runs of one large mesh cost what they hold.
  std::vector<int> ids;
  auto each = [&](auto&& use) {
    for (int i = first; i < last; ++i) {
      if (phase == 0 && faces[i])
        for (int id : faces[i]->vertexIds) use(id);
      if (phase == 1 && lines[i])
        for (int id : lines[i]->vertexIds) use(id);
      if (phase == 2 && points[i]) use(points[i]->vertexId);
    }
  };
  const int64_t corners = int64_t(groupSize) * (phase == 0 ? 3 : phase == 1 ? 2 : 1);
  if (n <= 8 * corners) {
    for (int64_t k = 0; k < n; ++k)
      if (vertexTable[k]) vertexTable[k]->newIndex = -1;
    each([&](int id) {
      if (id >= 0 && id < n && vertexTable[id]) vertexTable[id]->newIndex = 0;
    });
    for (int64_t k = 0; k < n; ++k)
      if (vertexTable[k] && vertexTable[k]->newIndex == 0) ids.push_back(int(k));
  } else {
    each([&](int id) {
      if (id >= 0 && id < n && vertexTable[id]) ids.push_back(id);
    });
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  }
  for (size_t k = 0; k < ids.size(); ++k) vertexTable[ids[k]]->newIndex = int(k);
  const int used = int(ids.size());
  if (used > 0) {
    chunk->vertexCount = used;
    v.Storage().Alloc_Vertexs(chunk);
    if (!chunk->vertexs) return -1;
    for (int k = 0; k < used; ++k) {
      const tag_XGL_POSITION* r = vertexTable[ids[size_t(k)]];
      tag_FVECTOR* vx = Get_Vertex(chunk->vertexs, k);
      vx->x = r->x;
      vx->y = r->y;
      vx->z = r->z;
    }
    auto newIndex = [&](int id) { return id >= 0 && id < n && vertexTable[id] ? vertexTable[id]->newIndex : 0; };
    if (phase == 0) {
      chunk->faceCount = groupSize;
      chunk->edgeCount = 3 * groupSize;
      v.Storage().Alloc_Edges(chunk);
      v.Storage().Alloc_Connects(chunk);
      if (!chunk->edges || !chunk->faces) return -1;
      for (int k = 0; k < groupSize; ++k) {
        tag_XGL_FACE* f = faces[first + k];
        tag_CONNECT* face = Get_Connect(chunk->faces, k);
        if (!f || !face) continue;
        face->uvFlag = uint8_t(f->hasTc ? 1 : 0);
        if (f->hasNormal) chunk->hasNormals = 1;
        // A face without coordinates or normals has only zeros to give.
        tag_FACE_CORNERS* x = f->hasTc || f->hasNormal ? Face_Extra_Set(chunk->faces, k) : nullptr;
        for (int c = 0; c < 3; ++c) {
          face->verts[c] = newIndex(f->vertexIds[c]);
          if (x) {
            x->uv[c][0] = f->uv[c][0];
            x->uv[c][1] = f->uv[c][1];
            for (int a = 0; a < 3; ++a) x->normals[c][a] = f->normals[c][a];
          }
          face->edges[c] = 3 * k + c;
          tag_EDGE* e = Get_Edge(chunk->edges, 3 * k + c);
          e->startVertex = newIndex(f->vertexIds[c]);
          e->endVertex = newIndex(f->vertexIds[(c + 1) % 3]);
        }
      }
    } else if (phase == 1) {
      chunk->edgeCount = groupSize;
      v.Storage().Alloc_Edges(chunk);
      if (!chunk->edges) return -1;
      for (int k = 0; k < groupSize; ++k) {
        tag_XGL_LINE* l = lines[first + k];
        tag_EDGE* e = Get_Edge(chunk->edges, k);
        if (!l || !e) continue;
        e->startVertex = newIndex(l->vertexIds[0]);
        e->endVertex = newIndex(l->vertexIds[1]);
      }
    }
    return 1;
  }
  return 0;
}
}  // namespace

namespace {
// Positions and normals are numbered from their lowest id on; the corners
// follow. n and h are the spans of the two numberings (h 0 without normals).
void Rebase_Xgl_Ids(tag_XGL_MESH* mesh, int64_t* nOut, int64_t* hOut) {
  int64_t low, high, nlow, nhigh;
  Id_Range<tag_XGL_POSITION>(mesh->positions, &low, &high);
  for (int i = 0; i < mesh->positions->GetCount(); ++i)
    if (auto* r = static_cast<tag_XGL_POSITION*>(mesh->positions->GetItem(i))) r->id = Rebased(r->id, low);
  const int64_t n = high - low + 1;
  Id_Range<tag_XGL_NORMAL>(mesh->normals, &nlow, &nhigh);
  const int64_t h = mesh->normals && mesh->normals->GetCount() > 0 ? nhigh - nlow + 1 : 0;
  if (mesh->normals)
    for (int i = 0; i < mesh->normals->GetCount(); ++i)
      if (auto* r = static_cast<tag_XGL_NORMAL*>(mesh->normals->GetItem(i))) r->id = Rebased(r->id, nlow);

  const int pointCount = mesh->points ? mesh->points->GetCount() : 0;
  const int lineCount = mesh->lines ? mesh->lines->GetCount() : 0;
  const int faceCount = mesh->faces ? mesh->faces->GetCount() : 0;
  for (int i = 0; i < pointCount; ++i)
    if (auto* r = static_cast<tag_XGL_POINT*>(mesh->points->GetItem(i))) r->vertexId = Rebased(r->vertexId, low);
  for (int i = 0; i < lineCount; ++i)
    if (auto* r = static_cast<tag_XGL_LINE*>(mesh->lines->GetItem(i)))
      for (int& id : r->vertexIds) id = Rebased(id, low);
  for (int i = 0; i < faceCount; ++i)
    if (auto* r = static_cast<tag_XGL_FACE*>(mesh->faces->GetItem(i))) {
      for (int& id : r->vertexIds) id = Rebased(id, low);
      if (r->hasNormal)
        for (int& id : r->normalIds) id = Rebased(id, nlow);
    }
  *nOut = n;
  *hOut = h;
}
}  // namespace

void TRwxgl::Do_Mesh(int meshNode, int viaReference, int nameNode) {
  tag_XGL_NODE* node = Node(meshNode);
  if (!node || !node->mesh || !node->mesh->positions) return;
  tag_XGL_MESH* mesh = node->mesh;
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;

  int64_t n = 0, h = 0;
  Rebase_Xgl_Ids(mesh, &n, &h);
  const int pointCount = mesh->points ? mesh->points->GetCount() : 0;
  const int lineCount = mesh->lines ? mesh->lines->GetCount() : 0;
  const int faceCount = mesh->faces ? mesh->faces->GetCount() : 0;
  if (n < 1 || (!pointCount && !lineCount && !faceCount)) return;

  const int positionCount = mesh->positions->GetCount();
  if (!Table_Size_Ok(n, positionCount)) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64("XGL Vertex Array", Model_ByteCount(n, 8));
    return;
  }
  // The look-up tables live for this mesh only.
  Model_Ptr<tag_XGL_POSITION*[]> vertexTable(v.Storage().Alloc_Counted<tag_XGL_POSITION*>(n, "XGL Vertex Array"));
  if (!vertexTable) return;
  for (int i = 0; i < positionCount; ++i) {
    auto* r = static_cast<tag_XGL_POSITION*>(mesh->positions->GetItem(i));
    if (r && r->id >= 0 && r->id < n) vertexTable[r->id] = r;
  }
  Model_Ptr<tag_XGL_NORMAL*[]> normalTable;
  Model_Ptr<tag_XGL_POINT*[]> points;
  Model_Ptr<tag_XGL_LINE*[]> lines;
  Model_Ptr<tag_XGL_FACE*[]> faces;
  if (h > 0) {
    if (!Table_Size_Ok(h, mesh->normals->GetCount())) {
      ++v.errorCount;
      v.Display_OutOfMemory_Msg64("XGL Normal Array", Model_ByteCount(h, 8));
      return;
    }
    normalTable.reset(v.Storage().Alloc_Counted<tag_XGL_NORMAL*>(h, "XGL Normal Array"));
    if (!normalTable) return;
    for (int i = 0; i < mesh->normals->GetCount(); ++i) {
      auto* r = static_cast<tag_XGL_NORMAL*>(mesh->normals->GetItem(i));
      if (r && r->id >= 0 && r->id < h) normalTable[r->id] = r;
    }
  }
  if (pointCount) {
    points.reset(Table_Of<tag_XGL_POINT>(*this, mesh->points));
    if (!points) {
      ++v.errorCount;
      v.Display_OutOfMemory_Msg64("XGL Point List", Model_ByteCount(pointCount, 8));
      return;
    }
    for (int i = 0; i < pointCount; ++i)
      if (points[i] && points[i]->vertexId < 0) points[i]->vertexId = 0;
    Sort_pointList(points.get(), pointCount, sizeof points[0]);
  }
  if (lineCount) {
    lines.reset(Table_Of<tag_XGL_LINE>(*this, mesh->lines));
    if (!lines) {
      ++v.errorCount;
      v.Display_OutOfMemory_Msg64("XGL Line List", Model_ByteCount(lineCount, 8));
      return;
    }
    for (int i = 0; i < lineCount; ++i)
      if (lines[i])
        for (int& id : lines[i]->vertexIds)
          if (id < 0) id = 0;
    Sort_lineList(lines.get(), lineCount, sizeof lines[0]);
  }
  if (faceCount) {
    faces.reset(Table_Of<tag_XGL_FACE>(*this, mesh->faces));
    if (!faces) {
      ++v.errorCount;
      v.Display_OutOfMemory_Msg64("XGL Face List", Model_ByteCount(faceCount, 8));
      return;
    }
    for (int i = 0; i < faceCount; ++i) {
      tag_XGL_FACE* f = faces[i];
      if (!f) continue;
      for (int& id : f->vertexIds)
        if (id < 0) id = 0;
      if (normalTable && f->hasNormal)
        for (int c = 0; c < 3; ++c)
          if (f->normalIds[c] >= 0 && f->normalIds[c] < h)
            if (tag_XGL_NORMAL* nr = normalTable[f->normalIds[c]]) {
              f->normals[c][0] = nr->x;
              f->normals[c][1] = nr->y;
              f->normals[c][2] = nr->z;
            }
    }
    Sort_faceList(faces.get(), faceCount, sizeof faces[0]);
  }

  // One chunk per run of equal material, texture and coordinate flag: faces,
  // lines, points.
  struct Key {
    int mat, tex, tc;
    bool operator==(const Key& o) const { return mat == o.mat && tex == o.tex && tc == o.tc; }
  };
  for (int phase = 0; phase < 3; ++phase) {
    const int count = phase == 0   ? (faces ? faceCount : 0)
                      : phase == 1 ? (lines ? lineCount : 0)
                                   : (points ? pointCount : 0);
    auto keyOf = [&](int i) -> Key {
      if (phase == 0) return faces[i] ? Key{faces[i]->matRef, faces[i]->texRef, faces[i]->hasTc} : Key{0, 0, 0};
      if (phase == 1) return lines[i] ? Key{lines[i]->matRef, lines[i]->texRef, lines[i]->hasTc} : Key{0, 0, 0};
      return points[i] ? Key{points[i]->matRef, points[i]->texRef, points[i]->hasTc} : Key{0, 0, 0};
    };
    for (int first = 0; first < count;) {
      Key key = keyOf(first);
      int last = first + 1;
      while (last < count && keyOf(last) == key) ++last;

      int nameIndex = viaReference ? nameNode : node->parent;
      tag_XGL_NODE* named = Node(nameIndex);
      char* layerName = m->dxfCommon.currentLayerName;
      if (named && named->name) {
        if (std::strlen(named->name) < sizeof m->dxfCommon.currentLayerName)
          my_strcpy(layerName, sizeof m->dxfCommon.currentLayerName, named->name);
      } else {
        my_sprintf(layerName, sizeof m->dxfCommon.currentLayerName, "%s_%04d", v.defaultObjectName, objectCounter++);
      }
      tag_DXF_LAYER* layer = v.Layers().Find_Layer(kLayerByName);
      if (!layer) return;
      Apply_Material_And_Texture(layer, meshNode, key.mat, key.tex, key.tc);
      tag_DXF_DATA* chunk = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, nullptr);
      if (!chunk) return;
      chunk->layer = layer;
      chunk->sourceIndex = currentElement;

      const int filled = Fill_Xgl_Run(v, chunk, vertexTable.get(), n, phase, first, last, faces.get(), lines.get(),
                                       points.get());
      if (filled < 0) return;
      if (filled > 0) {
        layer->display = 1;
        layer->used = 1;
      }
      first = last;
    }
  }
}
