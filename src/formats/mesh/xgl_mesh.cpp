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
      const int t = tagNumber, id = tagId, w = tagWidth, h = tagHeight;
      const int64_t name = tagIdName;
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
          end = Add_Vertex(mesh, end + 1, name);
          break;
        case kXglN:
          end = Add_Normal(mesh, end + 1, name);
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

int64_t Xgl_Id(const char* text) {
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  const bool sign = *p == '-' || *p == '+', negative = *p == '-';
  if (sign) ++p;
  // Gathered on the negative side, which holds one number more.
  int64_t value = 0;
  const char* const digits = p;
  for (; *p >= '0' && *p <= '9'; ++p)
    if (__builtin_mul_overflow(value, 10, &value) || __builtin_sub_overflow(value, *p - '0', &value)) return kXglNoId;
  const bool none = p == digits;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  // "1e1" or "1.5" is no whole number: read as 1 it took another point's
  // place. Blank text stays point 0, as a corner without a reference is.
  if (*p || (none && sign)) return kXglNoId;
  if (negative) return value;
  return value == INT64_MIN ? kXglNoId : -value;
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
  int64_t* vertexIds;
  int64_t* normalIds;
  float (*uv)[2];
  int16_t* hasTc;
  int16_t* hasNormal;  // set by NREF only for faces
  int* matRef;
  int* texRef;
};
}  // namespace

int TRwxgl::Add_Vertex(tag_XGL_MESH* mesh, int start, int64_t id) {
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

int TRwxgl::Add_Normal(tag_XGL_MESH* mesh, int start, int64_t id) {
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
      // Without text of its own the element's value is blank, not its tag's name.
      if (end + 1 < x.fileSize && x.fileText[end + 1] != '<')
        end = x.Get_XGL_Segment(end + 1, 0);
      else
        x.segment[0] = 0;
      char* context = nullptr;
      char* token = Xgl_First_Token(x.segment, &context);
      if (t == kXglPref && corner >= 0) {
        c.vertexIds[corner] = Xgl_Id(token);
      } else if (t == kXglNref && corner >= 0) {
        c.normalIds[corner] = Xgl_Id(token);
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
  r->texRef = kXglNoTextureRef;
  float(*uv)[2] = reinterpret_cast<float(*)[2]>(&r->u);
  static const int kCorners[] = {kXglPv1};
  return Read_Primitive(*this, start, 7, kXglPt + kXglClose, kCorners,
                        {1, &r->vertexId, &r->normalId, uv, &r->hasTc, nullptr, &r->matRef, &r->texRef});
}

int TRwxgl::Add_Line(tag_XGL_MESH* mesh, int start) {
  if (!mesh || !Valid_Start(start)) return start;
  auto* r = Add_Record<tag_XGL_LINE>(&mesh->lines, "XGL Line List", "XGL Line");
  if (!r) return start;
  r->texRef = kXglNoTextureRef;
  static const int kCorners[] = {kXglLv1, kXglLv2};
  return Read_Primitive(*this, start, 8, kXglL + kXglClose, kCorners,
                        {2, r->vertexIds, r->normalIds, r->uv, &r->hasTc, nullptr, &r->matRef, &r->texRef});
}

int TRwxgl::Add_Face(tag_XGL_MESH* mesh, int start) {
  if (!mesh || !Valid_Start(start)) return start;
  auto* r = Add_Record<tag_XGL_FACE>(&mesh->faces, "XGL Face List", "XGL Face");
  if (!r) return start;
  r->texRef = kXglNoTextureRef;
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
// The records of a position or normal list by ID, in order of ID, the last
// record of an ID standing for it. IDs are names: sparse, large and negative
// ones cost what their records do, and only equal IDs meet.
template <class R>
class TXglIds {
 public:
  // False, counted and reported, when memory ran out.
  bool Build(TVexaBase& v, TMy_Pointer_List* list, const char* what) {
    const int n = list ? list->GetCount() : 0;
    if (n == 0) return true;
    table_.reset(v.Storage().Alloc_Counted<R*>(n, what));
    if (!table_) return false;
    R** t = table_.get();
    int kept = 0;
    for (int i = 0; i < n; ++i)
      if (auto* r = static_cast<R*>(list->GetItem(i)); r && r->id != kXglNoId) t[kept++] = r;
    std::stable_sort(t, t + kept, [](const R* a, const R* b) { return a->id < b->id; });
    // Of a run of one ID the last in file order stays; the IDs given twice
    // are counted, and the lowest of them kept to be named.
    count_ = 0;
    repeated_ = 0;
    bool runCounted = false;
    for (int i = 0; i < kept; ++i) {
      const bool again = count_ > 0 && t[count_ - 1]->id == t[i]->id;
      if (again && !runCounted && repeated_++ == 0) firstRepeated_ = t[i]->id;
      runCounted = again;
      if (again) --count_;
      t[count_++] = t[i];
    }
    int64_t span = 0;
    dense_ = count_ > 0 && !__builtin_sub_overflow(t[count_ - 1]->id, t[0]->id, &span) && span == count_ - 1;
    return true;
  }
  int Count() const { return count_; }
  int64_t Repeated() const { return repeated_; }
  int64_t First_Repeated() const { return firstRepeated_; }
  R* At(int slot) const { return table_[slot]; }
  // The slot of the record with `id`; -1 when there is none.
  int Slot(int64_t id) const {
    if (count_ == 0 || id == kXglNoId) return -1;
    const R* const* t = table_.get();
    if (dense_) {
      int64_t k = 0;
      if (__builtin_sub_overflow(id, t[0]->id, &k) || k < 0 || k >= count_) return -1;
      return int(k);
    }
    const R* const* at = std::lower_bound(t, t + count_, id, [](const R* r, int64_t x) { return r->id < x; });
    return at != t + count_ && (*at)->id == id ? int(at - t) : -1;
  }

 private:
  Model_Ptr<R*[]> table_;
  int count_ = 0;
  int64_t repeated_ = 0, firstRepeated_ = 0;
  bool dense_ = false;  // IDs one after another: the slot is a subtraction
};

using TXglPositions = TXglIds<tag_XGL_POSITION>;

// A table of a primitive list's records, without those that name a point
// that is not there; `leftOut` counts them. Null when memory ran out.
template <class R, class Named>
R** Kept_Primitives(TMy_Pointer_List* list, int* count, int64_t* leftOut, Named named) {
  const int n = list ? list->GetCount() : 0;
  R** table = Model_New<R*>(n);
  if (!table) return nullptr;
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    auto* r = static_cast<R*>(list->GetItem(i));
    if (!r) continue;
    if (named(*r))
      table[kept++] = r;
    else
      ++*leftOut;
  }
  *count = kept;
  return table;
}

// A run of faces, lines or points (phase 0, 1, 2) of one mesh from first to
// last, with the vertices it uses, into the chunk. -1 when memory failed,
// 0 when the run uses no vertex, 1 when filled. Every point the run names is
// there.
int Fill_Xgl_Run(TVexaBase& v, tag_DXF_DATA* chunk, const TXglPositions& positions, int phase, int first, int last,
                 tag_XGL_FACE** faces, tag_XGL_LINE** lines, tag_XGL_POINT** points) {
  const int groupSize = last - first;
  const int n = positions.Count();
  // The positions the run uses, numbered in order of ID. A run that names few
  // of many positions sorts its slots instead of walking the whole table, so
  // many small runs of one large mesh cost what they hold.
  std::vector<int> slots;
  auto each = [&](auto&& use) {
    for (int i = first; i < last; ++i) {
      if (phase == 0 && faces[i])
        for (int64_t id : faces[i]->vertexIds) use(positions.Slot(id));
      if (phase == 1 && lines[i])
        for (int64_t id : lines[i]->vertexIds) use(positions.Slot(id));
      if (phase == 2 && points[i]) use(positions.Slot(points[i]->vertexId));
    }
  };
  const int64_t corners = int64_t(groupSize) * (phase == 0 ? 3 : phase == 1 ? 2 : 1);
  if (n <= 8 * corners) {
    for (int k = 0; k < n; ++k) positions.At(k)->newIndex = -1;
    each([&](int slot) { positions.At(slot)->newIndex = 0; });
    for (int k = 0; k < n; ++k)
      if (positions.At(k)->newIndex == 0) slots.push_back(k);
  } else {
    each([&](int slot) { slots.push_back(slot); });
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
  }
  for (size_t k = 0; k < slots.size(); ++k) positions.At(slots[k])->newIndex = int(k);
  const int used = int(slots.size());
  if (used == 0) return 0;
  chunk->vertexCount = used;
  v.Storage().Alloc_Vertexs(chunk);
  if (!chunk->vertexs) return -1;
  for (int k = 0; k < used; ++k) {
    const tag_XGL_POSITION* r = positions.At(slots[size_t(k)]);
    tag_FVECTOR* vx = Get_Vertex(chunk->vertexs, k);
    vx->x = r->x;
    vx->y = r->y;
    vx->z = r->z;
  }
  auto newIndex = [&](int64_t id) { return positions.At(positions.Slot(id))->newIndex; };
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
}  // namespace

void TRwxgl::Do_Mesh(int meshNode, int viaReference, int nameNode) {
  tag_XGL_NODE* node = Node(meshNode);
  if (!node || !node->mesh) return;
  tag_XGL_MESH* mesh = node->mesh;
  TVexaBase& v = *vexa_;
  if (!(mesh->points && mesh->points->GetCount()) && !(mesh->lines && mesh->lines->GetCount()) &&
      !(mesh->faces && mesh->faces->GetCount()))
    return;

  // The look-up tables live for this mesh only.
  TXglPositions positions;
  if (!positions.Build(v, mesh->positions, "XGL Vertex Array")) return;
  TXglIds<tag_XGL_NORMAL> normals;
  if (!normals.Build(v, mesh->normals, "XGL Normal Array")) return;

  // A primitive that names a point that is not there is left out; what a
  // MESHREF builds again is counted once.
  int64_t leftOut = 0;
  auto there = [&](int64_t id) { return positions.Slot(id) >= 0; };
  int pointCount = 0, lineCount = 0, faceCount = 0;
  Model_Ptr<tag_XGL_POINT*[]> points;
  Model_Ptr<tag_XGL_LINE*[]> lines;
  Model_Ptr<tag_XGL_FACE*[]> faces;
  if (mesh->points && mesh->points->GetCount()) {
    points.reset(Kept_Primitives<tag_XGL_POINT>(mesh->points, &pointCount, &leftOut,
                                                [&](const tag_XGL_POINT& r) { return there(r.vertexId); }));
    if (!points) {
      ++v.errorCount;
      v.Display_OutOfMemory_Msg64("XGL Point List", Model_ByteCount(mesh->points->GetCount(), 8));
      return;
    }
    Sort_pointList(points.get(), pointCount, sizeof points[0]);
  }
  if (mesh->lines && mesh->lines->GetCount()) {
    lines.reset(Kept_Primitives<tag_XGL_LINE>(mesh->lines, &lineCount, &leftOut, [&](const tag_XGL_LINE& r) {
      return there(r.vertexIds[0]) && there(r.vertexIds[1]);
    }));
    if (!lines) {
      ++v.errorCount;
      v.Display_OutOfMemory_Msg64("XGL Line List", Model_ByteCount(mesh->lines->GetCount(), 8));
      return;
    }
    Sort_lineList(lines.get(), lineCount, sizeof lines[0]);
  }
  if (mesh->faces && mesh->faces->GetCount()) {
    faces.reset(Kept_Primitives<tag_XGL_FACE>(mesh->faces, &faceCount, &leftOut, [&](const tag_XGL_FACE& r) {
      return there(r.vertexIds[0]) && there(r.vertexIds[1]) && there(r.vertexIds[2]);
    }));
    if (!faces) {
      ++v.errorCount;
      v.Display_OutOfMemory_Msg64("XGL Face List", Model_ByteCount(mesh->faces->GetCount(), 8));
      return;
    }
    for (int i = 0; i < faceCount; ++i) {
      tag_XGL_FACE* f = faces[i];
      if (!f->hasNormal) continue;
      for (int c = 0; c < 3; ++c)
        if (const int k = normals.Slot(f->normalIds[c]); k >= 0) {
          const tag_XGL_NORMAL* nr = normals.At(k);
          f->normals[c][0] = nr->x;
          f->normals[c][1] = nr->y;
          f->normals[c][2] = nr->z;
        }
    }
    Sort_faceList(faces.get(), faceCount, sizeof faces[0]);
  }
  if (!mesh->built) {
    primitivesLeftOut += leftOut;
    if (positions.Repeated() && !pointIdsRepeated) firstRepeatedPointId = positions.First_Repeated();
    pointIdsRepeated += positions.Repeated();
  }
  mesh->built = 1;

  // One chunk per run of equal material, texture and coordinate flag: faces,
  // lines, points.
  struct Key {
    int mat, tex, tc;
    bool operator==(const Key& o) const { return mat == o.mat && tex == o.tex && tc == o.tc; }
  };
  for (int phase = 0; phase < 3; ++phase) {
    const int count = phase == 0 ? faceCount : phase == 1 ? lineCount : pointCount;
    auto keyOf = [&](int i) -> Key {
      if (phase == 0) return Key{faces[i]->matRef, faces[i]->texRef, faces[i]->hasTc};
      if (phase == 1) return Key{lines[i]->matRef, lines[i]->texRef, lines[i]->hasTc};
      return Key{points[i]->matRef, points[i]->texRef, points[i]->hasTc};
    };
    for (int first = 0; first < count;) {
      Key key = keyOf(first);
      int last = first + 1;
      while (last < count && keyOf(last) == key) ++last;

      int nameIndex = viaReference ? nameNode : node->parent;
      tag_XGL_NODE* named = Node(nameIndex);
      std::string layerName;
      if (named && named->name) {
        layerName = named->name;
      } else {
        char numbered[96];
        my_sprintf(numbered, sizeof numbered, "%s_%04d", v.defaultObjectName, objectCounter++);
        layerName = numbered;
      }
      tag_DXF_LAYER* layer = v.Layers().Find_Layer_Given(kLayerByName, layerName);
      if (!layer) return;
      Apply_Material_And_Texture(layer, meshNode, key.mat, key.tex, key.tc);
      tag_DXF_DATA* chunk = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, nullptr);
      if (!chunk) return;
      chunk->layer = layer;
      chunk->sourceIndex = currentElement;

      const int filled = Fill_Xgl_Run(v, chunk, positions, phase, first, last, faces.get(), lines.get(), points.get());
      if (filled < 0) return;
      if (filled > 0) {
        layer->display = 1;
        layer->used = 1;
      }
      first = last;
    }
  }
}
